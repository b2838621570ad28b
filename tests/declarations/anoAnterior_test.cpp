// Last year's database: finding the CNPJ's declaration and copying registration data, the
// closing balance and the assets abroad.
#include "apoioAnoAnterior.h"

#include "declarations/criacaoDeclaracao.h"
#include "support/declaracoesTeste.h"

using namespace zovi;

namespace {

// Adds the current-year side to the base fixture. Tests that copy data need both a row from last
// year, inserted with InsereAnterior, and the id of a new declaration to receive it.
class AnoAnterior : public teste::TesteAnoAnterior {
protected:
    // This year's new declaration with its representative row.
    qint64 NovaDeclaracao() {
        // The id is read back from the shared RegNova, so the creation call has to run before the
        // return.
        CriaNovaDeclaracao(0, 0, 7);
        CarregaFields(false);
        return RegNova.In_Declaracao;
    }
};

// In both cases the preferred row is inserted second, so insertion order alone cannot satisfy the
// test. The second case also ranks the criteria: a special declaration with rectifying 0 beats a
// normal one with rectifying 1.
TEST_F(AnoAnterior, PreferenciaPelaEspecialEPelaRetificadora) {
    struct Caso {
        const char *nome;
        QList<std::array<const char *, 3>> declaracoes; // situation, rectifying, name
        const char *escolhida;
    } casos[] = {
        {"retificadora antes da original", {{"0", "0", "ORIGINAL"}, {"0", "1", "RETIF"}}, "RETIF"},
        {"especial antes da normal", {{"0", "1", "NORMAL"}, {"1", "0", "ESPECIAL"}}, "ESPECIAL"},
    };
    for (const Caso &c : casos) {
        // Rows left by the previous case would break the size check of 2 below.
        Executa2004("DELETE FROM DECLARACAO");
        for (const auto &d : c.declaracoes)
            InsereAnterior(d[0], d[1], d[2]);
        BancoAnoAnterior banco;
        const QString pasta = banco.LocalizaDeclaracaoAnoAnterior(teste::CnpjTeste);
        EXPECT_EQ(pasta, pastaAnterior.path()) << c.nome;
        // The declaration not chosen stays in the list. Preference is expressed by position, with
        // the chosen one first.
        ASSERT_EQ(banco.DeclaracaoAnoAnterior.size(), 2) << c.nome;
        EXPECT_EQ(banco.DeclaracaoAnoAnterior.first().value("No_Nome_Empresarial").toString(),
                  c.escolhida)
            << c.nome;
    }
}

TEST_F(AnoAnterior, CnpjAusenteOuArquivoAusenteNaoAvisaNada) {
    InsereAnterior("0", "0", "OUTRA", "1", teste::OutroCnpj);
    BancoAnoAnterior banco;
    EXPECT_EQ(banco.LocalizaDeclaracaoAnoAnterior(teste::CnpjTeste), "");
    // The second lookup uses the CNPJ that does have a row, so its empty result comes from the
    // missing file and not from an unknown CNPJ.
    ASSERT_TRUE(QFile::remove(Arquivo(ArquivoBancoAnoAnterior)));
    EXPECT_EQ(banco.LocalizaDeclaracaoAnoAnterior(teste::OutroCnpj), "");
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

// Unlike a missing database file, which is silent, each of these failures must return an empty
// folder and show exactly one message.
TEST_F(AnoAnterior, BancoQueNaoAbreValeComoNadaACopiarComAviso) {
    InsereAnterior("0", "0", "EMPRESA");
    struct Caso {
        const char *nome;
        std::function<void()> estraga;
    } casos[] = {
        {"sem arquivo de grupo", [&] { QFile::remove(Arquivo(ArquivoGrupoAnoAnterior)); }},
        {"conta recusada",
         [&] {
             GravaArquivoGrupoTrabalho(Arquivo(ArquivoGrupoAnoAnterior), {"OUTRO", "SENHA"});
         }},
        {"arquivo que nao e banco",
         [&] {
             QFile arquivo(Arquivo(ArquivoBancoAnoAnterior));
             // Truncation discards the real database. The local QFile closes and flushes when the
             // lambda ends, before the lookup runs. Nothing restores this file between cases, so
             // this case must stay last.
             arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate);
             arquivo.write("nada de banco aqui");
         }},
    };
    for (const Caso &c : casos) {
        // QFile::copy does not overwrite an existing file, so the group file altered by the
        // previous case is removed before a good one is copied in.
        QFile::remove(Arquivo(ArquivoGrupoAnoAnterior));
        QFile::copy(QDir(teste::PastaBaseMontada()).filePath(ArquivoGrupoTrabalho),
                    Arquivo(ArquivoGrupoAnoAnterior));
        c.estraga();
        caixa.exibidas.clear();
        BancoAnoAnterior banco;
        EXPECT_EQ(banco.LocalizaDeclaracaoAnoAnterior(teste::CnpjTeste), "") << c.nome;
        ASSERT_EQ(caixa.exibidas.size(), 1) << c.nome;
        EXPECT_TRUE(caixa.exibidas[0].texto.contains("ano anterior")) << c.nome;
    }
}

TEST_F(AnoAnterior, CopiaCadastralVaiAoBancoEAoRegistroCorrente) {
    InsereAnterior("0", "0", "EMPRESA ANTERIOR");
    const qint64 nova = NovaDeclaracao();
    // Blanked so that the check below can show that the copy brings the code 2062 but leaves its
    // description empty.
    RegDeclaracao.No_Natureza_Juridica = "";
    BancoAnoAnterior banco;
    ASSERT_FALSE(banco.LocalizaDeclaracaoAnoAnterior(teste::CnpjTeste).isEmpty());
    banco.CopiaDadosCadastraisAnoAnterior(nova);

    EXPECT_EQ(Coluna(nova, "No_Nome_Empresarial").toString(), "EMPRESA ANTERIOR");
    EXPECT_EQ(Coluna(nova, "No_Logradouro").toString(), "RUA A");
    EXPECT_EQ(Coluna(nova, "No_Email").toString(), "x@y.br");
    EXPECT_EQ(Coluna(nova, "No_Representante", "REPRESENTANTE_RESPONSAVEL").toString(),
              "REPRESENTANTE EMPRESA ANTERIOR");
    EXPECT_EQ(Coluna(nova, "Nu_CRC_Responsavel", "REPRESENTANTE_RESPONSAVEL").toString(), "SP-123");
    // The same copy must also refresh the in-memory record, not only the database row.
    EXPECT_EQ(RegDeclaracao.No_Nome_Empresarial.semBrancos(), "EMPRESA ANTERIOR");
    EXPECT_EQ(RegDeclaracao.Co_Natureza_Juridica.texto(), "2062");
    EXPECT_EQ(RegDeclaracao.Co_Atividade_Economica.texto(), "4712100");
    EXPECT_EQ(RegDeclaracao.Co_UF_Logradouro.texto(), "SP");
    EXPECT_EQ(RegDeclaracao.No_Natureza_Juridica.semBrancos(), "");
    EXPECT_EQ(RegDeclaracao.No_Atividade.semBrancos(), "");
    // The copy leaves the list of found declarations empty.
    EXPECT_TRUE(banco.DeclaracaoAnoAnterior.isEmpty());
}

TEST_F(AnoAnterior, SaldoFinalViraSaldoInicialAteAsUltimasLinhas) {
    const qint64 original = InsereAnterior("0", "0", "ORIGINAL");
    InsereBalanco("PJ_BALANCO_PATRIMONIAL_ATIVO", original, 60);
    InsereBalanco("PJ_BALANCO_PATRIMONIAL_PASSIVO", original, 48);
    const qint64 nova = NovaDeclaracao();
    // The destination rows start without line values, so the amounts checked later come from the
    // copy.
    for (const char *tabela : {"PJ_BALANCO_PATRIMONIAL_ATIVO", "PJ_BALANCO_PATRIMONIAL_PASSIVO"})
        Executa(QString("INSERT INTO ") + tabela +
                    " (In_Declaracao, In_Ficha, In_Trimestre, In_Coluna) VALUES (?, 'X', 4, ?)",
                {nova, 1});

    BancoAnoAnterior banco;
    ASSERT_FALSE(banco.LocalizaDeclaracaoAnoAnterior(teste::CnpjTeste).isEmpty());
    // The copy receives only the new id and takes the balances from these two members, so they
    // must be filled first.
    banco.AtivoAnoAnterior = banco.ConsultaBalancoAtivoAnoAnterior(teste::CnpjTeste);
    banco.PassivoAnoAnterior = banco.ConsultaBalancoPassivoAnoAnterior(teste::CnpjTeste);
    banco.CopiaSaldosBalancoAnoAnterior(nova);

    const auto linha = [&](const char *tabela, const char *coluna) {
        return Moeda::DeVariant(ValorUnico(QString("SELECT ") + coluna + " FROM " + tabela +
                                               " WHERE In_Declaracao = ? AND In_Coluna = 1",
                                           {nova}));
    };
    EXPECT_EQ(linha("PJ_BALANCO_PATRIMONIAL_ATIVO", "Linha_01"), Moeda::DeInteiro(1));
    EXPECT_EQ(linha("PJ_BALANCO_PATRIMONIAL_ATIVO", "Linha_58"), Moeda::DeInteiro(58));
    EXPECT_EQ(linha("PJ_BALANCO_PATRIMONIAL_ATIVO", "Linha_59"), Moeda());
    EXPECT_EQ(linha("PJ_BALANCO_PATRIMONIAL_PASSIVO", "Linha_46"), Moeda::DeInteiro(46));
    EXPECT_EQ(linha("PJ_BALANCO_PATRIMONIAL_PASSIVO", "Linha_47"), Moeda());
}

// Both declarations have an asset, but only the rectifying one's may arrive. Of its 100 and 250,
// the 250 becomes the previous-year value, the calendar-year value starts at 0 and the 100 is
// dropped.
TEST_F(AnoAnterior, BensNoExteriorLevamOValorDoAnoCalendarioParaOAnoAnterior) {
    const qint64 original = InsereAnterior("0", "0", "ORIGINAL");
    const qint64 retificadora = InsereAnterior("0", "1", "RETIFICADORA");
    InsereBem(original, 1, 2);
    InsereBem(retificadora, 100, 250);
    const qint64 nova = NovaDeclaracao();

    BancoAnoAnterior banco;
    ASSERT_FALSE(banco.LocalizaDeclaracaoAnoAnterior(teste::CnpjTeste).isEmpty());
    banco.BensAnoAnterior = banco.ConsultaBensExteriorAnoAnterior(teste::CnpjTeste);
    banco.CopiaBensExteriorAnoAnterior(nova);

    // The dump is compared as a whole, so an extra or duplicate row also fails. The first 250 in
    // the expected text is Co_Pais; the amount is the second one, in the raw form given by Bruto.
    EXPECT_EQ(teste::DespejaTabela("PJ_BENS_EXTERIOR",
                                   {"In_Declaracao", "Co_Tipo_Bem", "Co_Pais", "No_Descricao",
                                    "Va_AnoAnterior", "Va_AnoCalendario", "Nu_Ordem"}),
              QStringList{
                  QString("%1|01|250|IMOVEL|%2|0|1").arg(nova).arg(Moeda::DeInteiro(250).Bruto())});
}

TEST_F(AnoAnterior, FechamentoSoPelaPastaDoAnoAnterior) {
    InsereAnterior("0", "0", "EMPRESA");
    BancoAnoAnterior banco;
    const QString pasta = banco.LocalizaDeclaracaoAnoAnterior(teste::CnpjTeste);
    banco.FechaBancoAnoAnterior("");
    // Passing false stops Qt from opening the connection during the query, which would make this
    // check pass by itself.
    EXPECT_TRUE(QSqlDatabase::database("BaseAnoAnterior", false).isOpen());
    banco.FechaBancoAnoAnterior(pasta);
    // The connection must be gone from Qt's registry, not merely closed.
    EXPECT_FALSE(QSqlDatabase::contains("BaseAnoAnterior"));
}

} // namespace
