#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"
#include "support/recuosProgresso.h"
#include "verification/apoioVerificacao.h"

#include "shell/arvoreFichas.h"
#include "store/tabelasDeclaracao.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/indiceFichas.h"
#include "store/pendencias.h"
#include "verification/verificacao.h"

#include <QTemporaryDir>

using namespace zovi;

namespace {

const QString Dados = QString(ZOVI_SRC_DIR) + "/../tests/verification/dados/";

class DeclaracaoCheia : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        montagemAnterior = DefineMontagemIndiceFichas(MontaArvoreFichas);
        teste::PreparaMotorFichas();
        CarregaTabelasFichas();
        chave = teste::CriaDeclaracaoCheia(teste::PerfilCompleto(1));
        CarregaDeclaracaoPorChave(chave);
        teste::DefineRegistrosCorrentes(chave);
        originais = PassosVerificacao();
    }
    void TearDown() override {
        PassosVerificacao() = originais;
        DefineMontagemIndiceFichas(montagemAnterior);
        // The index the loaded declaration built.
        IndiceFichas = {};
        LimpaDeclaracaoCorrente();
        teste::TesteComBase::TearDown();
    }
    int Conta(const QString &sql) { return ValorUnico(sql, {chave}).toInt(); }

    qint64 chave = 0;
    std::function<void()> montagemAnterior;
    std::vector<PassoVerificacao> originais;
    teste::ProgressoGravado progresso;
};

TEST_F(DeclaracaoCheia, TemOsRegistrosDeUmaGrandeEmpresaEVerificaSemPendencias) {
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?"), 10);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM IPI_CREDITOS_DEBITOS c JOIN IPI_ESTABELECIMENTOS e "
                    "USING (In_Seq_Estabelecimento) WHERE e.In_Declaracao = ? GROUP BY "
                    "e.In_Seq_Estabelecimento LIMIT 1"),
              Conta("SELECT COUNT(*) FROM IPI_CREDITOS_DEBITOS c JOIN IPI_ESTABELECIMENTOS e "
                    "USING (In_Seq_Estabelecimento) WHERE e.In_Declaracao = ? GROUP BY "
                    "e.In_Seq_Estabelecimento ORDER BY e.In_Seq_Estabelecimento DESC LIMIT 1"));
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Declaracao = ? "
                    "AND In_Ficha = '39'"),
              50);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Declaracao = ? "
                    "AND In_Ficha = '41'"),
              50);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ?"), 50);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM PJ_BENS_EXTERIOR WHERE In_Declaracao = ?"), 50);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM PJ_DIRIGENTES_SOCIOS_TITULAR WHERE In_Declaracao = ?"),
              100);

    EXPECT_EQ(VerificaPendencias(progresso), 0);
    EXPECT_EQ(QtdErros, 0);
    EXPECT_EQ(QtdAvisos, 0);
    EXPECT_TRUE(teste::PendenciasConferem(chave, Dados + "declaracaoCheia.tsv"));
    EXPECT_TRUE(caixa.exibidas.isEmpty())
        << (caixa.exibidas.isEmpty() ? "" : caixa.exibidas.first().texto.toStdString());
}

// Each of the run's two bars, the calculations' and the checks', goes from 0 to 100 under its
// caption and never back.
TEST_F(DeclaracaoCheia, BarraDeCadaParteSoAvanca) {
    VerificaPendencias(progresso);
    EXPECT_EQ(teste::RecuosProgresso(progresso.passos), QStringList());
    const QStringList legendas = {LegendaCalculosTransportes, LegendaPendencias};
    for (const QString &legenda : legendas) {
        const qsizetype inicio = progresso.passos.indexOf(legenda);
        ASSERT_GE(inicio, 0) << legenda.toStdString();
        const qsizetype fim = legenda == legendas.last()
                                  ? progresso.passos.size()
                                  : progresso.passos.indexOf(legendas.last());
        const QStringList barra = progresso.passos.mid(inicio + 1, fim - inicio - 1);
        EXPECT_EQ(barra.first(), "0");
        EXPECT_EQ(barra.last(), "100");
        // Many steps between, none of them a fifth of the way.
        EXPECT_GE(barra.size(), 10);
        for (qsizetype i = 1; i < barra.size(); ++i)
            EXPECT_LE(barra[i].toInt() - barra[i - 1].toInt(), 20) << barra.join(' ').toStdString();
    }
}

TEST_F(DeclaracaoCheia, ConferenciaApontaPendenciasQueFaltamOuSobram) {
    const QString ficha = CodigoFichaDeclaracao("49");
    teste::DefinePasso("VerificaFicha49", [ficha](Progresso &) {
        GravaPendencia("001450", ficha, "", 3);
        GravaPendencia("001430", ficha, "Janeiro", 12, 1);
    });
    VerificaPendencias(progresso);
    EXPECT_EQ(
        teste::PendenciasVerificadas(chave),
        QStringList({"001450\t49\tLinha 03\t3\t0\t2", "001430\t49\tJaneiro - Linha 12\t12\t1\t4"}));
    EXPECT_FALSE(teste::PendenciasConferem(chave, Dados + "declaracaoCheia.tsv"));

    QTemporaryDir pasta;
    QFile esperado(pasta.filePath("esperado.tsv"));
    ASSERT_TRUE(esperado.open(QIODevice::WriteOnly));
    esperado.write("Nu_Mensagem\tCo_Ficha\tCO_SEQUENCIA\tCo_Linha\tCo_Coluna\tIn_Mensagem\n"
                   "# one finding of each kind\n"
                   "001450\t49\tLinha 03\t3\t0\t2\n"
                   "001430\t49\tJaneiro - Linha 12\t12\t1\t4\n");
    esperado.close();
    EXPECT_TRUE(teste::PendenciasConferem(chave, esperado.fileName()));
}

// Every check of the run reaches the records of the large declaration: one fault planted in
// each sheet is found by its check.
TEST_F(DeclaracaoCheia, CadaVerificacaoExaminaSuaFicha) {
    const QString rendimentos = CodigoFichaDeclaracao("50");
    const QString estabelecimento = "(SELECT min(In_Seq_Estabelecimento) FROM "
                                    "IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?)";
    struct Falha {
        QString sql;
        QString codigo;
    } falhas[] = {
        {"UPDATE DECLARACAO SET In_Metodo = '0' WHERE In_Declaracao = ?", "000300"},
        {"UPDATE DECLARACAO SET No_Email = 'x@y' WHERE In_Declaracao = ?", "020260"},
        {"UPDATE REPRESENTANTE_RESPONSAVEL SET No_Representante = 'AB' WHERE In_Declaracao = ?",
         "030020"},
        {"UPDATE PJ_CALCULO_RET SET Nu_Planos = 0 WHERE In_Declaracao = ?", "190060"},
        {"UPDATE PJ_ATIVIDADES_INCENTIVADAS SET Co_Projeto = '5' WHERE In_Declaracao = ? AND "
         "Co_Beneficio_Fiscal = '1'",
         "370110"},
        {"UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET No_Descricao = '' WHERE In_Declaracao = ? AND "
         "In_Ficha = '41' AND Nu_Ordem = 3",
         "410050"},
        {"UPDATE TC_REMETENTES_DESTINATARIO_DIVISAS SET No_Empresa = 'AB' WHERE In_Seq_Ent_Sai = "
         "(SELECT max(In_Seq_Ent_Sai) FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Declaracao = ? "
         "AND In_Ficha = '39')",
         "400030"},
        {"UPDATE LE_LUCROS_EXTERIOR SET No_PAIS = 'BRASIL' WHERE In_Seq_Empresa = (SELECT "
         "max(In_Seq_Empresa) FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ?)",
         "430045"},
        {"UPDATE PJ_DIRIGENTES_SOCIOS_TITULAR SET In_Qualificacao_Socio = NULL WHERE "
         "In_Declaracao = ? AND In_Ficha = '49' AND N = 2",
         "490140"},
        {"UPDATE PJ_DIRIGENTES_SOCIOS_TITULAR SET Va_Rendimentos = 0, Va_Juros_Capital = 0, "
         "Va_Lucro = 0 WHERE In_Declaracao = ? AND In_Ficha = '" +
             rendimentos + "' AND N = 1",
         rendimentos == "50A" ? "500150" : "501150"},
        {"UPDATE PJ_BENS_EXTERIOR SET No_Descricao = 'AB' WHERE In_Declaracao = ? AND "
         "Nu_Ordem = 5",
         "540040"},
        {"UPDATE PJ_FUNDOS_CLUBES_INVESTIMENTO SET Nu_Quotas = 0 WHERE In_Declaracao = ?",
         "550050"},
        {"UPDATE IPI_ESTABELECIMENTOS SET In_Escrit_Eletronico = '0' WHERE "
         "In_Seq_Estabelecimento = " +
             estabelecimento,
         "280095"},
        {"UPDATE IPI_REMETENTE_DESTINATARIO_MERC_INS SET IN_SUBSTITUICAO_TRIBUTARIA = NULL "
         "WHERE In_Ficha = '32' AND N = 1 AND In_Seq_Estabelecimento = " +
             estabelecimento,
         "320040"},
        {"UPDATE IPI_ENTRADAS_SAIDAS_MERC_INS SET CO_CLASSIFICACAO_FISCAL = '00000000' WHERE "
         "In_Ficha = '35' AND N = 2 AND In_Seq_Estabelecimento = " +
             estabelecimento,
         "350020"},
    };
    for (const auto &f : falhas)
        EXPECT_GT(ExecutaComando(f.sql, {chave}), 0) << f.codigo.toStdString();
    VerificaPendencias(progresso);
    const QStringList pendencias = teste::PendenciasVerificadas(chave);
    QStringList codigos;
    for (const QString &p : pendencias)
        codigos.append(p.section('\t', 0, 0));
    for (const auto &f : falhas)
        EXPECT_TRUE(codigos.contains(f.codigo))
            << f.codigo.toStdString() << " not in " << codigos.join(" ").toStdString();
    codigos.removeDuplicates();
    EXPECT_EQ(codigos.size(), std::size(falhas)) << pendencias.join("\n").toStdString();
}

} // namespace
