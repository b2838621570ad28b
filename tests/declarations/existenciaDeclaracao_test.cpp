// The new-declaration dialog's Ok after its checks: the question of each case and what each
// answer creates, includes, replaces or opens.
#include "apoioAnoAnterior.h"

#include "declarations/criacaoDeclaracao.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/marcasFichas.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "store/mensagens.h"
#include "support/declaracoesTeste.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <tuple>

using namespace zovi;

namespace {

using Ajuste = std::function<void()>;

// The event falls on 30 June 2005 and the period ends on the same day, "3006". Like the other
// adjustments, it changes the global RegNova, so it has to run after PreencheNova has filled the
// record.
const Ajuste Especial = [] {
    RegNova.In_Situacao_Declaracao = "1";
    RegNova.In_Evento = "1";
    RegNova.Da_Evento = "30062005";
    RegNova.Da_Periodo_Final = "3006";
};
const Ajuste Retificadora = [] { RegNova.In_Retificadora = "1"; };
const Ajuste Presumido = [] { RegNova.In_Forma_Tributacao = "2"; };

// The tests share the global records RegNova, the declaration being asked for, and RegDeclaracao,
// the open one. Grava prepares what is already stored and Nova prepares the request.
// TestaExistenciaDeclaracao then runs against the answers set in caixa and comparacao.
class ExistenciaDeclaracao : public teste::TesteCriacao {
protected:
    // A stored declaration made from the ordinary record changed by the adjustment, with its
    // representative row and a company name.
    static qint64 Grava(const Ajuste &ajuste = {}, const QString &nome = "GRAVADA") {
        teste::PreencheNova();
        if (ajuste)
            ajuste();
        CriaNovaDeclaracao(0, 0, 7);
        // The creation leaves the new key in RegNova, and it is read here because the record is
        // reset before returning.
        const qint64 chave = RegNova.In_Declaracao;
        // The name and the method '3' mark this row. A declaration created without copying has an
        // empty name and method "0", so the tests can tell a copy from a blank creation.
        Executa("UPDATE DECLARACAO SET No_Nome_Empresarial = ?, In_Metodo = '3' WHERE "
                "In_Declaracao = ?",
                {nome, chave});
        Executa("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, No_Representante) "
                "VALUES (?, ?)",
                {chave, "REPRESENTANTE " + nome});
        // Puts the key back to 0 so that the stored declaration's key is not carried into the
        // request that the test prepares next.
        RegNova.In_Declaracao = 0;
        return chave;
    }
    // Prepares the request without storing anything. The periods are computed last because they
    // depend on the dates and IPI fields that the adjustment may have changed.
    static void Nova(const Ajuste &ajuste = {}) {
        teste::PreencheNova();
        if (ajuste)
            ajuste();
        CalculaPeriodosDeclaracao(RegNova.Da_Periodo_Inicial, RegNova.Da_Periodo_Final,
                                  RegNova.In_IPI, RegNova.In_IPI_Mensal);
    }
    // The rows of every table that a creation writes.
    static QList<int> Contagens() {
        // The order of the tables is the order of the expected lists. Comparing the list taken
        // before an action with the one taken after shows whether rows were added or left behind
        // in any of these tables.
        QList<int> contagens;
        for (const char *tabela : {"DECLARACAO", "REPRESENTANTE_RESPONSAVEL", "GRUPO_INFO",
                                   "GRUPO_IRPJ", "GRUPO_PISPASEP_COFINS", "PJ_BENS_EXTERIOR"})
            contagens.append(Linhas(tabela));
        return contagens;
    }
    // Makes a stored declaration the current one by loading its row into RegDeclaracao. The key
    // must exist, as the record is read without checking that a row was found.
    static void AbreDeclaracao(qint64 chave) {
        QSqlQuery q = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {chave});
        q.next();
        CarregaDeclaracaoCorrente(q.record());
    }
    // Reading with value() gives an empty text when fewer messages were shown, so a missing
    // message fails the comparison instead of indexing past the list.
    QString Exibida(int i = 0) const { return caixa.exibidas.value(i).texto; }
};

// Only the first 12 characters are compared, because the text on screen has its arguments filled
// in and the stored text does not.
QString Inicio(const char *codigo) {
    return TextoMensagem(codigo).left(12);
}

TEST_F(ExistenciaDeclaracao, NormalSemNadaGravadoCriaSemPergunta) {
    // The return value alone is not enough: the function also returns true when OK just closes the
    // dialog. DeclaracaoCriada is what tells that a declaration was created or opened.
    EXPECT_TRUE(TestaExistenciaDeclaracao() && DeclaracaoCriada);
    EXPECT_TRUE(DeclaracaoCriada);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    const qint64 nova = RegDeclaracao.In_Declaracao;
    ASSERT_NE(nova, 0);
    EXPECT_EQ(RegNova.In_Declaracao, nova);
    EXPECT_EQ(Coluna(nova, "In_Operacao").toInt(), 0);
    EXPECT_EQ(Coluna(nova, "In_Decla_Excluida").toInt(), 0);
    // One row in each of the first five tables and none in PJ_BENS_EXTERIOR, following the order
    // used by Contagens.
    EXPECT_EQ(Contagens(), (QList<int>{1, 1, 1, 1, 1, 0}));
    // The blank period rows of the sheets of its tree.
    EXPECT_EQ(IndiceFichas[0][IndiceFicha::Ficha], "01");
    EXPECT_EQ(Coluna(nova, "In_Coluna", "PJ_BALANCO_PATRIMONIAL_ATIVO").toInt(), 1);
    // The total equals the count for this key and quarter 4, so no row was written for another
    // quarter or another declaration.
    EXPECT_EQ(Linhas("PJ_LUCRO_REAL"), ValorUnico("SELECT count(*) FROM PJ_LUCRO_REAL WHERE "
                                                  "In_Declaracao = ? AND In_Trimestre = 4",
                                                  {nova})
                                           .toInt());
    // Without this check the equality above would also hold with no rows at all, as 0 equals 0.
    EXPECT_GT(Linhas("PJ_LUCRO_REAL"), 0);
}

TEST_F(ExistenciaDeclaracao, CancelarEmCadaPerguntaNaoGravaNada) {
    // The case depends on what is stored against what is asked. A special situation gives 000170
    // with nothing stored and 000171 beside an ordinary declaration. An ordinary request gives
    // 000175 beside a special one and 000160 beside an equal one. A different tax form or a
    // rectifying request goes to the comparison dialog.
    struct Caso {
        const char *codigo; // message shown, or empty for the comparison dialog
        Ajuste gravadas;
        Ajuste nova;
    } casos[] = {
        {"000170", {}, Especial},
        {"000171", [] { Grava(); }, Especial},
        {"000175", [] { Grava(Especial); }, {}},
        {"000160", [] { Grava(); }, {}},
        {"", [] { Grava(); }, Presumido},
        {"", [] { Grava(); }, Retificadora},
    };
    for (const Caso &c : casos) {
        Executa("DELETE FROM DECLARACAO");
        if (c.gravadas)
            c.gravadas();
        // The open declaration belongs to another CNPJ, so it does not take part in the case, and
        // it gives RegDeclaracao contents that a cancelled request must preserve.
        const qint64 aberta = teste::InsereDeclaracao(0, 0, teste::OutroCnpj);
        AbreDeclaracao(aberta);
        const TypeDeclaracao antes = RegDeclaracao;
        Nova(c.nova);
        // Taken after the stored and the open declarations are in place, so any difference later
        // comes from the cancelled request.
        const QList<int> contagens = Contagens();
        caixa.exibidas.clear();
        // Both the message box and the comparison dialog are set to cancel, so the same loop body
        // serves the two kinds of case.
        caixa.Responde(Caixa::RespCancela);
        comparacao.exibidas.clear();
        comparacao.resposta = RespostaCancelar;
        // The flag is global, so it is cleared here to keep the check below independent of an
        // earlier pass.
        DeclaracaoCriada = false;

        EXPECT_FALSE(TestaExistenciaDeclaracao()) << c.codigo;
        EXPECT_EQ(Contagens(), contagens) << c.codigo;
        EXPECT_EQ(RegDeclaracao, antes) << c.codigo;
        EXPECT_FALSE(DeclaracaoCriada);
        if (*c.codigo) {
            ASSERT_EQ(caixa.exibidas.size(), 1) << c.codigo;
            EXPECT_TRUE(Exibida().startsWith(Inicio(c.codigo))) << c.codigo;
            EXPECT_EQ(comparacao.exibidas.size(), 0);
        } else {
            EXPECT_TRUE(caixa.exibidas.isEmpty());
            EXPECT_EQ(comparacao.exibidas.size(), 1);
        }
        // In the comparison cases the message box is never shown and its queued Cancel stays
        // unused. Left there, it would answer a question of a later pass.
        caixa.respostas.clear();
    }
}

TEST_F(ExistenciaDeclaracao, PerguntasComEstiloEArgumentos) {
    Grava();
    Nova();
    caixa.Responde(Caixa::RespCancela);
    TestaExistenciaDeclaracao();
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].estilo, 65);
    // The expected text is built by the same function from the stored message, so this checks the
    // arguments and their order: the formatted CNPJ, the situation and the type of declaration.
    EXPECT_EQ(Exibida(), MontaTextoMensagem(TextoMensagem("000160"), "11.222.333/0001-81", "Normal",
                                            "Original"));

    // The ordinary declaration has to go first. If it stayed, the request would match it and ask
    // 000160 again instead of 000175.
    Executa("DELETE FROM DECLARACAO");
    Grava(Especial);
    Nova();
    caixa.exibidas.clear();
    caixa.Responde(Caixa::RespCancela);
    TestaExistenciaDeclaracao();
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].estilo, 67);
    EXPECT_EQ(Exibida(), MontaTextoMensagem(TextoMensagem("000175"), "na pasta"));
}

TEST_F(ExistenciaDeclaracao, OutraSituacaoCopiaSoComSim) {
    const qint64 gravada = Grava();
    // Both answers run against the same stored declaration, and only Sim may bring its data into
    // the new one.
    for (int resposta : {Caixa::RespSim, Caixa::RespNao}) {
        Nova(Especial);
        caixa.Responde(resposta);
        ASSERT_TRUE(TestaExistenciaDeclaracao() && DeclaracaoCriada);
        const qint64 nova = RegDeclaracao.In_Declaracao;
        ASSERT_NE(nova, gravada);
        const bool copia = resposta == Caixa::RespSim;
        EXPECT_EQ(Coluna(nova, "No_Nome_Empresarial").toString(), copia ? "GRAVADA" : "");
        // '3' was written by Grava after the creation, so it can only come from a copy. A
        // declaration created with Não keeps "0".
        EXPECT_EQ(Coluna(nova, "In_Metodo").toString(), copia ? "3" : "0");
        EXPECT_EQ(Coluna(nova, "No_Representante", "REPRESENTANTE_RESPONSAVEL").toString(),
                  copia ? "REPRESENTANTE GRAVADA" : "");
        // The situation comes from the request whatever the answer: copying must not bring over
        // the ordinary situation of the stored declaration.
        EXPECT_EQ(Coluna(nova, "In_Situacao_Declaracao").toString(), "1");
        EXPECT_EQ(Coluna(nova, "In_Declaracao", "GRUPO_INFO").toInt(), nova);
        // Removes the special declaration just created. Otherwise the second pass would find one
        // with the same characteristics and get a different question.
        Executa("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {nova});
    }
}

TEST_F(ExistenciaDeclaracao, MesmasCaracteristicasAbreOuSoFecha) {
    const qint64 gravada = Grava();
    const qint64 aberta = Grava(Presumido);

    // Another CNPJ is open: OK opens the stored declaration.
    AbreDeclaracao(aberta);
    // The row and the record in memory are both moved to the other CNPJ. The record was loaded
    // before the update and would otherwise still hold the old one.
    Executa("UPDATE DECLARACAO SET Nu_CNPJ = ? WHERE In_Declaracao = ?",
            {teste::OutroCnpj, aberta});
    RegDeclaracao.Nu_CNPJ = teste::OutroCnpj;
    Nova();
    const QList<int> contagens = Contagens();
    EXPECT_TRUE(TestaExistenciaDeclaracao() && DeclaracaoCriada);
    EXPECT_TRUE(DeclaracaoCriada);
    EXPECT_EQ(RegDeclaracao.In_Declaracao, gravada);
    EXPECT_EQ(RegDeclaracao.No_Nome_Empresarial.semBrancos(), "GRAVADA");
    // Opening adds no rows: the counts are the same as before the question.
    EXPECT_EQ(Contagens(), contagens);

    // Its own CNPJ is open: OK only closes the dialog.
    const TypeDeclaracao antes = RegDeclaracao;
    Nova();
    // The true result lets the dialog close, while the false flag tells that nothing was created
    // or opened, since the declaration found belongs to the CNPJ already open.
    EXPECT_TRUE(TestaExistenciaDeclaracao() && !DeclaracaoCriada);
    EXPECT_FALSE(DeclaracaoCriada);
    EXPECT_EQ(RegDeclaracao, antes);
    EXPECT_EQ(Contagens(), contagens);
}

TEST_F(ExistenciaDeclaracao, AbrirNoDialogoDeComparacao) {
    const qint64 gravada = Grava();
    comparacao.resposta = RespostaAbrir;
    Nova(Retificadora);
    EXPECT_TRUE(TestaExistenciaDeclaracao() && DeclaracaoCriada);
    EXPECT_EQ(RegDeclaracao.In_Declaracao, gravada);

    // The open declaration's CNPJ: Abrir leaves it current and closes the dialog.
    const TypeDeclaracao antes = RegDeclaracao;
    // The first Abrir made the stored declaration current, so the same request now meets its own
    // CNPJ already open and takes the other path without further setup.
    Nova(Retificadora);
    EXPECT_TRUE(TestaExistenciaDeclaracao() && !DeclaracaoCriada);
    EXPECT_EQ(RegDeclaracao, antes);
    EXPECT_EQ(Linhas("DECLARACAO"), 1);
}

TEST_F(ExistenciaDeclaracao, DialogoDeComparacaoPorCaso) {
    // The upper message, the lower message and the middle button follow the differences. Only
    // rectifying gives 000180, 000185 and Incluir. Rectifying with another tax form gives 000190,
    // 000200 and Incluir. Another tax form alone gives 000190, 000195 and Alterar.
    struct Caso {
        Ajuste gravada;
        Ajuste nova;
        const char *superior;
        const char *inferior;
        const char *botao;
    } casos[] = {
        {{}, Retificadora, "000180", "000185", "&Incluir"},
        {{},
         [] {
             Retificadora();
             Presumido();
         },
         "000190",
         "000200",
         "&Incluir"},
        {{}, Presumido, "000190", "000195", "A&lterar"},
    };
    for (const Caso &c : casos) {
        Executa("DELETE FROM DECLARACAO");
        Grava(c.gravada);
        Nova(c.nova);
        comparacao.exibidas.clear();
        // The result is not used: what is tested is the summary handed to the comparison dialog,
        // which is recorded whatever the answer.
        TestaExistenciaDeclaracao();
        ASSERT_EQ(comparacao.exibidas.size(), 1);
        const auto &e = comparacao.exibidas[0];
        EXPECT_EQ(e[ResumoMensagemSuperior], c.superior);
        EXPECT_EQ(e[ResumoPainel], "1");
        EXPECT_EQ(e[ResumoMensagemInferior], c.inferior);
        EXPECT_EQ(e[ResumoBotaoMeio], c.botao);
        EXPECT_FALSE(e[ResumoNova].isEmpty());
        EXPECT_FALSE(e[ResumoExistente].isEmpty());
        EXPECT_TRUE(e[ResumoIdentificacao].startsWith("11.222.333/0001-81"));
    }
}

TEST_F(ExistenciaDeclaracao, IncluirCopiaOCadastroEORepresentanteDaGravada) {
    const qint64 gravada = Grava();
    // A rebuild the stored declaration's sheet 24 awaits.
    aFichaAlterada.Limpa();
    // The mark below is made while RegDeclaracao carries the stored declaration's key, and the
    // former key is put back afterwards. Only the key is swapped; the rest of the record stays as
    // it was.
    const qint64 aberta = std::exchange(RegDeclaracao.In_Declaracao, gravada);
    aFichaAlterada[24] = 1;
    RegDeclaracao.In_Declaracao = aberta;
    comparacao.resposta = RespostaIncluirAlterar;
    Nova(Retificadora);
    EXPECT_TRUE(TestaExistenciaDeclaracao() && DeclaracaoCriada);
    const qint64 nova = RegDeclaracao.In_Declaracao;
    ASSERT_NE(nova, gravada);
    EXPECT_EQ(Coluna(nova, "In_Operacao").toInt(), 0);
    // The rectifying flag comes from the request, whereas the name and the representative below
    // come from the stored declaration.
    EXPECT_EQ(Coluna(nova, "In_Retificadora").toString(), "1");
    EXPECT_EQ(Coluna(nova, "No_Nome_Empresarial").toString(), "GRAVADA");
    EXPECT_EQ(Coluna(nova, "No_Representante", "REPRESENTANTE_RESPONSAVEL").toString(),
              "REPRESENTANTE GRAVADA");
    // Including leaves the stored declaration in place with its operation state unchanged, unlike
    // the replacing case, where it disappears.
    EXPECT_EQ(Coluna(gravada, "In_Operacao").toInt(), 0);
    // Read with the new declaration current, so the 1 must have been passed on from the stored
    // one. Losing it would leave the copied sheet without the rebuild it still needs.
    EXPECT_EQ(aFichaAlterada[24], 1) << "as fichas copiadas esperam o que a gravada esperava";
}

TEST_F(ExistenciaDeclaracao, FalhaNaCriacaoNaoDeixaDeclaracaoEAvisa) {
    const qint64 aberta = teste::InsereDeclaracao(0, 0, teste::OutroCnpj);
    AbreDeclaracao(aberta);
    const TypeDeclaracao antes = RegDeclaracao;
    // The trigger makes the insert into GRUPO_IRPJ fail, one of the tables a creation writes. The
    // equal counts below then show that rows written to the other tables do not survive the
    // failure.
    Executa("CREATE TRIGGER falha BEFORE INSERT ON GRUPO_IRPJ BEGIN SELECT RAISE(ABORT, "
            "'falha'); END");
    const QList<int> contagens = Contagens();

    EXPECT_FALSE(TestaExistenciaDeclaracao());
    EXPECT_FALSE(DeclaracaoCriada);
    EXPECT_EQ(Contagens(), contagens);
    EXPECT_EQ(RegDeclaracao, antes);
    // The request must not keep the key of a declaration that was not created.
    EXPECT_EQ(RegNova.In_Declaracao, 0);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(Exibida().startsWith(Inicio("000176")));
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
}

TEST_F(ExistenciaDeclaracao, SubstituirApagaAGravadaEDeixaANovaListada) {
    // Both the stored declaration and the request have assets abroad, so the tax form is their
    // only difference and the case is the replacing one.
    const Ajuste ativos = [] { RegNova.In_Ativo_Exterior = "1"; };
    const qint64 gravada = Grava(ativos);
    Executa("INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao, No_Descricao) VALUES (?, 'BEM')",
            {gravada});
    comparacao.resposta = RespostaIncluirAlterar;
    Nova([&] {
        ativos();
        Presumido();
    });
    EXPECT_TRUE(TestaExistenciaDeclaracao() && DeclaracaoCriada);
    const qint64 nova = RegDeclaracao.In_Declaracao;
    // A single row is left, with the new key, operation 0, not marked as deleted and with tax form
    // 2. The stored declaration is gone, not just hidden.
    EXPECT_EQ(teste::DespejaTabela("DECLARACAO", {"In_Declaracao", "In_Operacao",
                                                  "In_Decla_Excluida", "In_Forma_Tributacao"}),
              QStringList{QString("%1|0|0|2").arg(nova)});
    EXPECT_EQ(Coluna(nova, "No_Nome_Empresarial").toString(), "GRAVADA");
    EXPECT_EQ(Coluna(nova, "No_Representante", "REPRESENTANTE_RESPONSAVEL").toString(),
              "REPRESENTANTE GRAVADA");
    // The asset was inserted under the replaced declaration's key. Finding it under the new key
    // shows that it was copied before the old rows were removed.
    EXPECT_EQ(Coluna(nova, "No_Descricao", "PJ_BENS_EXTERIOR").toString(), "BEM");
}

TEST_F(ExistenciaDeclaracao, RecalculoSoGravaAsFichasQuandoOPerfilMuda) {
    // What the recalculation saw when it was called: the argument received and the value of the
    // global RecalculandoDeclaracao at that moment. The flag has to be copied then because it is
    // false again afterwards.
    struct Chamada {
        int gravar;
        bool recalculando;
    };
    QList<Chamada> chamadas;
    // Puts a recorder in the place of the recalculation. The argument arrives by reference but is
    // only read, so the caller's value does not change.
    DefineRecalculoDeclaracao([&](int &gravar) {
        chamadas.append({gravar, RecalculandoDeclaracao});
    });
    struct Caso {
        const char *nome;
        Ajuste nova;
        int gravar;
        bool recalculando;
    } casos[] = {
        {"mesmo perfil (4)", Retificadora, 0, true},
        {"perfil diferente (5)",
         [] {
             Retificadora();
             Presumido();
         },
         -1, false},
        {"substituicao (9)", Presumido, -1, false},
    };
    for (const Caso &c : casos) {
        Executa("DELETE FROM DECLARACAO");
        Grava();
        comparacao.resposta = RespostaIncluirAlterar;
        chamadas.clear();
        Nova(c.nova);
        EXPECT_TRUE(TestaExistenciaDeclaracao()) << c.nome;
        // Exactly one recalculation is expected for each creation. The check also has to pass
        // before the first call is read.
        ASSERT_EQ(chamadas.size(), 1) << c.nome;
        EXPECT_EQ(chamadas[0].gravar, c.gravar) << c.nome;
        EXPECT_EQ(chamadas[0].recalculando, c.recalculando) << c.nome;
        // In the first case the flag is true during the call, so this shows that it is lowered
        // again before the function returns.
        EXPECT_FALSE(RecalculandoDeclaracao);
    }
    // The recorder refers to the local list of calls, so it is taken out before that list goes out
    // of scope.
    DefineRecalculoDeclaracao({});
}

TEST_F(ExistenciaDeclaracao, SituacaoEspecialComIPIPerdeOsEstabelecimentosSeOPeriodoMuda) {
    const Ajuste especialComIPI = [] {
        Especial();
        RegNova.In_IPI = "1";
    };
    // The first pass keeps the period of the stored declaration, ending on "3006". The second ends
    // it on "3105", which is enough to lose the establishments.
    for (const bool mudaPeriodo : {false, true}) {
        Executa("DELETE FROM DECLARACAO");
        const qint64 gravada = Grava(especialComIPI);
        // The establishment covers 0101 to 3006, the period of the stored declaration, so it fits
        // the new one only when the period is kept.
        Executa("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Da_Periodo_Inicial, "
                "Da_Periodo_Final) VALUES (?, '0101', '3006')",
                {gravada});
        comparacao.resposta = RespostaIncluirAlterar;
        // The rectifying flag is set in both passes, so both include a new declaration beside the
        // stored one and differ only in the end of the period.
        Nova([&] {
            especialComIPI();
            Retificadora();
            if (mudaPeriodo)
                RegNova.Da_Periodo_Final = "3105";
        });
        ASSERT_TRUE(TestaExistenciaDeclaracao() && DeclaracaoCriada);
        const int estabelecimentos =
            ValorUnico("SELECT count(*) FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?",
                       {RegDeclaracao.In_Declaracao})
                .toInt();
        EXPECT_EQ(estabelecimentos, mudaPeriodo ? 0 : 1) << mudaPeriodo;
    }
}

TEST_F(ExistenciaDeclaracao, FalhaNaAlteracaoDeCaracteristicasNaoMexeEmNada) {
    const qint64 gravada = Grava();
    // Created only after Grava, which makes a declaration through the same creation and would be
    // stopped by the trigger itself.
    Executa("CREATE TRIGGER falha BEFORE INSERT ON GRUPO_IRPJ BEGIN SELECT RAISE(ABORT, "
            "'falha'); END");
    // The dump complements the counts: a change inside the stored row would not alter the number
    // of rows.
    const QStringList antes = teste::DespejaTabela("DECLARACAO");
    const QList<int> contagens = Contagens();
    comparacao.resposta = RespostaIncluirAlterar;
    Nova(Presumido);
    EXPECT_FALSE(TestaExistenciaDeclaracao());
    EXPECT_FALSE(DeclaracaoCriada);
    EXPECT_EQ(teste::DespejaTabela("DECLARACAO"), antes);
    EXPECT_EQ(Contagens(), contagens);
    // No declaration was opened before the request, so the current record must still be blank
    // after the failure.
    EXPECT_EQ(RegDeclaracao, TypeDeclaracao());
    EXPECT_EQ(Coluna(gravada, "In_Operacao").toInt(), 0);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(Exibida().startsWith(Inicio("000176")));
}

class ExistenciaAnoAnterior : public teste::TesteAnoAnterior {};

TEST_F(ExistenciaAnoAnterior, CancelarNaPerguntaDoAnoAnteriorNaoGravaNada) {
    InsereAnterior("0", "0", "EMPRESA ANTERIOR");
    caixa.Responde(Caixa::RespCancela);
    EXPECT_FALSE(TestaExistenciaDeclaracao());
    EXPECT_EQ(Linhas("DECLARACAO"), 0);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].estilo, 67);
    // The question names the folder of last year's program, so the text is compared in full and
    // not only by its beginning.
    EXPECT_EQ(caixa.exibidas[0].texto,
              MontaTextoMensagem(TextoMensagem("000172"), "na pasta " + pastaAnterior.path()));
    // Cancelling must also release the connection to last year's database, which the creation
    // opens under this name.
    EXPECT_FALSE(QSqlDatabase::contains("BaseAnoAnterior"));
}

TEST_F(ExistenciaAnoAnterior, CriacaoCopiaCadastroESaldosDoAnoAnterior) {
    const qint64 anterior = InsereAnterior("0", "0", "EMPRESA ANTERIOR");
    InsereBem(anterior, 100, 250);
    InsereBalanco("PJ_BALANCO_PATRIMONIAL_ATIVO", anterior, 58);
    InsereBalanco("PJ_BALANCO_PATRIMONIAL_PASSIVO", anterior, 46);
    // Two answers are queued because there are two questions: the first Sim copies the
    // registration data and the second the balances.
    caixa.Responde(Caixa::RespSim);
    caixa.Responde(Caixa::RespSim);
    EXPECT_TRUE(TestaExistenciaDeclaracao() && DeclaracaoCriada);
    const qint64 nova = RegDeclaracao.In_Declaracao;
    ASSERT_EQ(caixa.exibidas.size(), 2);
    EXPECT_EQ(caixa.exibidas[1].estilo, 68);
    EXPECT_TRUE(caixa.exibidas[1].texto.startsWith(Inicio("000173")));
    EXPECT_EQ(Coluna(nova, "No_Nome_Empresarial").toString(), "EMPRESA ANTERIOR");
    EXPECT_EQ(RegDeclaracao.No_Nome_Empresarial.semBrancos(), "EMPRESA ANTERIOR");
    // Of the asset's two amounts, 100 and 250, the 250 is the one that becomes the previous year's
    // value in the new declaration.
    EXPECT_EQ(Moeda::DeVariant(Coluna(nova, "Va_AnoAnterior", "PJ_BENS_EXTERIOR")),
              Moeda::DeInteiro(250));
    // Each expected amount equals the number of its line, so a value copied into the wrong line
    // would be noticed. Both are read from quarter 4, column 1 of the new declaration.
    for (const auto &[tabela, linha, valor] :
         {std::tuple{"PJ_BALANCO_PATRIMONIAL_ATIVO", "Linha_58", 58},
          std::tuple{"PJ_BALANCO_PATRIMONIAL_PASSIVO", "Linha_46", 46}})
        EXPECT_EQ(Moeda::DeVariant(ValorUnico(QString("SELECT ") + linha + " FROM " + tabela +
                                                  " WHERE In_Declaracao = ? AND In_Trimestre = 4 "
                                                  "AND In_Coluna = 1",
                                              {nova})),
                  Moeda::DeInteiro(valor))
            << tabela;
    EXPECT_FALSE(QSqlDatabase::contains("BaseAnoAnterior"));
}

TEST_F(ExistenciaAnoAnterior, SaldosSoParaODeclaranteDoAnoInteiroNaMesmaForma) {
    // Only the first case offers the balances. The others each break a condition: a tax form
    // different from last year's, presumido even when both years have it, a period starting on 1
    // February, or another qualification.
    struct Caso {
        const char *nome;
        Ajuste nova;
        const char *formaAnterior;
        bool oferece;
    } casos[] = {
        {"lucro real o ano todo", {}, "1", true},
        {"forma diferente no ano anterior", {}, "2", false},
        {"presumido", Presumido, "2", false},
        {"periodo que nao comeca em janeiro", [] { RegNova.Da_Periodo_Inicial = "0102"; }, "1",
         false},
        {"qualificacao diferente", [] { RegNova.In_Qualificacao_PJ = "2"; }, "1", false},
    };
    for (const Caso &c : casos) {
        Executa("DELETE FROM DECLARACAO");
        Executa2004("DELETE FROM DECLARACAO");
        // Last year has an asset in every case, so a missing offer comes from the declaration's
        // characteristics and not from having nothing to copy.
        InsereBem(InsereAnterior("0", "0", "EMPRESA", c.formaAnterior), 100, 250);
        teste::PreencheNova();
        if (c.nova)
            c.nova();
        caixa.exibidas.clear();
        caixa.Responde(Caixa::RespNao);
        caixa.Responde(Caixa::RespNao);
        EXPECT_TRUE(TestaExistenciaDeclaracao() && DeclaracaoCriada) << c.nome;
        // One message is the question about the registration data alone; the second is the offer
        // of the balances.
        EXPECT_EQ(caixa.exibidas.size(), c.oferece ? 2 : 1) << c.nome;
        EXPECT_EQ(Linhas("PJ_BENS_EXTERIOR"), 0) << c.nome;
        // Where the balances are not offered, the second Não remains in the queue and would
        // otherwise answer a question of the next case.
        caixa.respostas.clear();
    }
}

// Last year's database comes from outside: a balance or an asset abroad that cannot be read as an
// amount, or a table that cannot be read, leaves last year's balances aside with the notice that
// they are not copied; the declaration is created with the registration data already copied.
TEST_F(ExistenciaAnoAnterior, SaldosIlegiveisDoAnoAnteriorNaoImpedemACriacao) {
    // Each case names a kind of damage and the SQL that causes it in last year's database: a
    // missing table, text or bytes where an amount belongs, and numbers too large to be one.
    struct Caso {
        const char *nome;
        const char *estraga;
    } casos[] = {
        {"sem tabela do ativo", "DROP TABLE PJ_BALANCO_PATRIMONIAL_ATIVO"},
        {"texto no ativo", "UPDATE PJ_BALANCO_PATRIMONIAL_ATIVO SET Linha_01 = 'abc'"},
        {"bytes no passivo", "UPDATE PJ_BALANCO_PATRIMONIAL_PASSIVO SET Linha_46 = x'00ff'"},
        {"real enorme no ativo", "UPDATE PJ_BALANCO_PATRIMONIAL_ATIVO SET Linha_58 = 1e300"},
        {"inteiro fora da faixa", "UPDATE PJ_BALANCO_PATRIMONIAL_ATIVO SET Linha_02 = 1e17"},
        {"bem com texto", "UPDATE PJ_BENS_EXTERIOR SET Va_AnoCalendario = 'muito'"},
    };
    for (const Caso &c : casos) {
        Executa("DELETE FROM DECLARACAO");
        Executa2004("DELETE FROM DECLARACAO");
        // Last year's file is rebuilt for every case because deleting rows would not bring back a
        // dropped table. The connection is closed before the file is removed and opened again on
        // the fresh copy.
        FechaConexao(ConexaoFixture);
        ASSERT_TRUE(QFile::remove(Arquivo(ArquivoBancoAnoAnterior)));
        ASSERT_TRUE(QFile::copy(QDir(teste::PastaBaseMontada()).filePath(ArquivoBanco),
                                Arquivo(ArquivoBancoAnoAnterior)));
        ASSERT_TRUE(AbreConexao(ConexaoFixture, Arquivo(ArquivoBancoAnoAnterior)));
        const qint64 anterior = InsereAnterior("0", "0", "EMPRESA ANTERIOR");
        InsereBem(anterior, 100, 250);
        InsereBalanco("PJ_BALANCO_PATRIMONIAL_ATIVO", anterior, 58);
        InsereBalanco("PJ_BALANCO_PATRIMONIAL_PASSIVO", anterior, 46);
        Executa2004(c.estraga);
        caixa.exibidas.clear();
        // Sim accepts the registration data and Ok dismisses the notice, so the offer of the
        // balances is never answered in these cases.
        caixa.Responde(Caixa::RespSim);
        caixa.Responde(Caixa::RespOk);

        EXPECT_TRUE(TestaExistenciaDeclaracao() && DeclaracaoCriada) << c.nome;
        const qint64 nova = RegDeclaracao.In_Declaracao;
        EXPECT_EQ(Coluna(nova, "No_Nome_Empresarial").toString(), "EMPRESA ANTERIOR") << c.nome;
        ASSERT_EQ(caixa.exibidas.size(), 2) << c.nome;
        EXPECT_EQ(caixa.exibidas[1].texto,
                  MontaTextoMensagem(TextoMensagem("000174"),
                                     pastaAnterior.path() + "/" + ArquivoBancoAnoAnterior))
            << c.nome;
        // Both balance sheets must stay at zero even when only one is damaged, or only the asset:
        // the balances are copied as a whole or not at all.
        for (const char *tabela :
             {"PJ_BALANCO_PATRIMONIAL_ATIVO", "PJ_BALANCO_PATRIMONIAL_PASSIVO"})
            EXPECT_TRUE(Moeda::DeVariant(ValorUnico(QString("SELECT Linha_01 FROM ") + tabela +
                                                        " WHERE In_Declaracao = ? AND "
                                                        "In_Trimestre = 4 AND In_Coluna = 1",
                                                    {nova}))
                            .EhZero())
                << c.nome << " " << tabela;
        // The asset is left out too, even in the cases where it is readable and the damage is in a
        // balance sheet.
        EXPECT_EQ(
            ValorUnico("SELECT count(*) FROM PJ_BENS_EXTERIOR WHERE In_Declaracao = ?", {nova})
                .toInt(),
            0)
            << c.nome;
        EXPECT_FALSE(QSqlDatabase::contains("BaseAnoAnterior")) << c.nome;
    }
}

} // namespace
