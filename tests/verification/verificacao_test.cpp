#include "support/alteracaoTeste.h"
#include "support/baseTeste.h"
#include "support/declaracoesTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/linhasTeste.h"
#include "verification/apoioVerificacao.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/erros.h"
#include "store/indiceFichas.h"
#include "store/pendencias.h"
#include "verification/passosVerificacao.h"
#include "verification/verificacao.h"

#include <QSqlQuery>

using namespace zovi;

namespace {

using teste::ProgressoGravado;

const QString Zeros(QtdParametrosFiscais, '0');

class Verificacao : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        teste::PreparaMotorFichas();
        LimpaDeclaracaoCorrente();
        chave = teste::InsereDeclaracao();
        RegDeclaracao.In_Declaracao = chave;
        RegDeclaracao.In_Situacao_Declaracao = "0";
        originais = PassosVerificacao();
        // The driver is tested on its own: each test plugs in the checks it needs.
        for (auto &p : PassosVerificacao())
            p.verifica = {};
    }
    void TearDown() override {
        PassosVerificacao() = originais;
        LimpaDeclaracaoCorrente();
        teste::TesteComBase::TearDown();
    }

    void Passo(const QString &nome, std::function<void(Progresso &)> rotina) {
        teste::DefinePasso(nome, std::move(rotina));
    }
    void Mensagem(const QString &codigo, const QString &tipo, int parametro = 0) {
        ExecutaComando("INSERT OR REPLACE INTO CB_MENSAGENS "
                       "(CO_MENSAGEM, No_Mensagem, In_Mensagem, IN_LINHA, nu_parametro) "
                       "VALUES (?, ?, ?, 0, ?)",
                       {codigo, "Mensagem " + codigo, tipo, parametro});
    }
    QStringList Parametros(qint64 declaracao) {
        return teste::DespejaTabela("PARAMETROS_FISCAIS").filter(QString::number(declaracao) + "|");
    }

    qint64 chave = 0;
    std::vector<PassoVerificacao> originais;
    ProgressoGravado progresso;
};

TEST_F(Verificacao, SemPendenciasZeraContadoresEGravaParametros) {
    QtdErros = 5;
    QtdAvisos = 5;
    ExecutaComando("UPDATE DECLARACAO SET Co_UF_Logradouro = 'SP' WHERE In_Declaracao = ?",
                   {chave});
    EXPECT_EQ(VerificaPendencias(progresso), 0);
    EXPECT_EQ(RegDeclaracao.Co_UF_Logradouro, "SP");
    EXPECT_EQ(QtdErros, 0);
    EXPECT_EQ(QtdAvisos, 0);
    EXPECT_FALSE(SQLPendencias.sql.isEmpty());
    EXPECT_EQ(Parametros(chave), QStringList{QString("%1|%2|%2").arg(chave).arg(Zeros)});
    EXPECT_EQ(progresso.passos, QStringList({"Executando cálculos e transportes", "0", "100",
                                             "Verificando pendências da declaração", "0", "100"}));
}

TEST_F(Verificacao, ContaErrosAvisosEMarcaParametro) {
    Mensagem("981010", "2", 7);
    Mensagem("981020", "3");
    Mensagem("981030", "5");
    Mensagem("981040", "9");
    Passo("VerificaFicha01", [](Progresso &) {
        GravaPendencia("981010", "01");
        GravaPendencia("981020", "01");
        GravaPendencia("981030", "01");
        GravaPendencia("981040", "01"); // a kind of its own: neither counted nor listed
        GravaPendencia("981099", "01"); // no text: a listed warning
    });
    EXPECT_EQ(VerificaPendencias(progresso), 4);
    EXPECT_EQ(QtdErros, 2);
    EXPECT_EQ(QtdAvisos, 2);
    QString esperado = Zeros;
    esperado[6] = '1';
    EXPECT_EQ(Parametros(chave), QStringList{QString("%1|%2|%3").arg(chave).arg(esperado, Zeros)});
    QSqlQuery listadas = Executa(SQLPendencias.sql, SQLPendencias.valores);
    QStringList codigos;
    while (listadas.next())
        codigos.append(listadas.value("Nu_Mensagem").toString());
    EXPECT_EQ(codigos, QStringList({"981010", "981020", "981030", "981099"}));
}

TEST_F(Verificacao, NovaExecucaoApagaSoPendenciasDaVerificacaoDaDeclaracao) {
    const qint64 outra = teste::InsereDeclaracao();
    for (auto [declaracao, modulo] :
         {std::pair{chave, ModuloVerificacao}, std::pair{chave, ModuloImportacao},
          std::pair{outra, ModuloVerificacao}})
        teste::InsereLinha("ERRO_PENDENCIA", {{"In_Declaracao", declaracao},
                                              {"In_Modulo", modulo},
                                              {"Nu_Mensagem", "981010"},
                                              {"In_Mensagem", "2"}});
    EXPECT_EQ(VerificaPendencias(progresso), 0);
    EXPECT_EQ(teste::DespejaTabela("ERRO_PENDENCIA", {"In_Declaracao", "In_Modulo"}),
              QStringList({QString("%1|3").arg(chave), QString("%1|1").arg(outra)}));
}

TEST_F(Verificacao, SemDeclaracaoDevolveMenosUmENaoTocaParametros) {
    ExecutaComando("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {chave});
    teste::InsereLinha(
        "PARAMETROS_FISCAIS",
        {{"In_Declaracao", chave}, {"ParametroFiscal", "1"}, {"ParametroValor", "1"}});
    ParametroFiscal[0] = '1';
    EXPECT_EQ(VerificaPendencias(progresso), -1);
    EXPECT_EQ(ParametroFiscal, Zeros);
    EXPECT_EQ(Parametros(chave), QStringList{QString("%1|1|1").arg(chave)});
    EXPECT_EQ(progresso.passos, QStringList({"Executando cálculos e transportes", "0"}));
}

TEST_F(Verificacao, FichaCalculadaQueNaoSeMontaNaoDaVeredito) {
    // Sheet 05A's dictionary entry renamed: its build fails, its stored rows stay as they were.
    teste::MontaIndice({"05A"});
    for (EntradaDicFichas &entrada : aDicFichas)
        if (entrada[ValorFicha::Nu_Ficha].toString().trimmed() == "05A")
            entrada[ValorFicha::Nu_Ficha] = "?05A";
    bool verificada = false;
    Passo("VerificaFicha01", [&verificada](Progresso &) { verificada = true; });
    EXPECT_EQ(VerificaPendencias(progresso), -1);
    // The fault was shown and the checks still ran; but no count stands for the declaration.
    EXPECT_TRUE(verificada);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(caixa.exibidas[0].texto.endsWith("(05A)")) << caixa.exibidas[0].texto.toStdString();
    IndiceFichas = {};
}

TEST_F(Verificacao, ErroNumPassoDesfazExecucaoEPropaga) {
    Mensagem("981010", "2");
    Passo("VerificaFicha01", [](Progresso &) { GravaPendencia("981010", "01"); });
    ASSERT_EQ(VerificaPendencias(progresso), 1);
    const QStringList pendencias = teste::DespejaTabela("ERRO_PENDENCIA");
    const QStringList parametros = teste::DespejaTabela("PARAMETROS_FISCAIS");

    Passo("VerificaFicha01", [](Progresso &) {
        GravaPendencia("981010", "01");
        GravaPendencia("981010", "01");
    });
    Passo("VerificaFicha54", [](Progresso &) { Executa("SELECT * FROM TABELA_INEXISTENTE"); });
    EXPECT_THROW(VerificaPendencias(progresso), ErroZovi);
    EXPECT_EQ(teste::DespejaTabela("ERRO_PENDENCIA"), pendencias);
    EXPECT_EQ(teste::DespejaTabela("PARAMETROS_FISCAIS"), parametros);
    ASSERT_TRUE(BaseDados.transaction()) << "left inside a transaction";
    BaseDados.rollback();
}

TEST_F(Verificacao, PassosPorSituacaoDaDeclaracao) {
    QStringList executados;
    for (auto &p : PassosVerificacao())
        p.verifica = [&executados, nome = p.nome](Progresso &) { executados.append(nome); };
    struct Caso {
        const char *situacao;
        const char *forma;
        QStringList ausentes;
    } casos[] = {
        {"0", "1", {"VerificaFicha52"}},
        {"0", "6", {"VerificaFicha52", "VerificaFicha51"}},
        {"1", "1", {"VerificaFicha37", "VerificaFicha53", "VerificaFicha51"}},
    };
    for (const auto &c : casos) {
        RegDeclaracao.In_Situacao_Declaracao = c.situacao;
        RegDeclaracao.In_Forma_Tributacao = c.forma;
        executados.clear();
        VerificaPendencias(progresso);
        QStringList esperados;
        for (const auto &p : originais)
            if (!c.ausentes.contains(p.nome))
                esperados.append(p.nome);
        EXPECT_EQ(executados, esperados) << c.situacao << c.forma;
    }
}

TEST_F(Verificacao, CodigoFichaDeclaracaoProcuraNoIndice) {
    IndiceFichas = {};
    IndiceFichas[0][IndiceFicha::Ficha] = "01";
    IndiceFichas[1][IndiceFicha::Ficha] = "50A";
    IndiceFichas[2][IndiceFicha::Ficha] = "50B";
    EXPECT_EQ(CodigoFichaDeclaracao("50"), "50A");
    EXPECT_EQ(CodigoFichaDeclaracao("01"), "01");
    EXPECT_EQ(CodigoFichaDeclaracao("49"), "");
    IndiceFichas = {};
}

} // namespace
