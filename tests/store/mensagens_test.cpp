/*
 * Checks the path from a message code or error number to the box the user sees and the answer the
 * caller gets. Texts come from the CB_MENSAGENS table, have their parameters filled in and are
 * shown through the fixture's box, which records each one in caixa.exibidas and gives back answers
 * queued with Responde. Global state such as ModoPrograma, MensagemHabilitada and the shell
 * environment steers what is shown, so tests set it before the call. Some tests close, lock or
 * fill the database to see that errors are still reported.
 */
#include "support/bancoPreso.h"
#include "support/baseTeste.h"

#include "store/ambiente.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "store/textoErro.h"

#include <QElapsedTimer>
#include <QScopeGuard>

using namespace zovi;

namespace {

// Records the calls a message makes on the shell, in order, so a test can tell "disabled, then
// enabled again" from "left disabled".
class AmbienteGravado : public AmbienteShell {
public:
    void HabilitaAmbiente(bool h) override { estados.append(h); }
    void DevolveFocoPasta() override { ++focos; }
    QList<bool> estados;
    int focos = 0;
};

class Mensagens : public teste::TesteComBase {
protected:
    // Adds a message or replaces the one with the same code, so a test can use its own wording
    // whether or not the code is already there.
    void Texto(const QString &codigo, const QString &texto) {
        ExecutaComando("INSERT OR REPLACE INTO CB_MENSAGENS (CO_MENSAGEM, No_Mensagem, "
                       "In_Mensagem) VALUES (?, ?, '4')",
                       {codigo, texto});
    }
    void TearDown() override {
        // The tests register an environment that lives on their own stack and is gone by now, so
        // the global pointer is cleared before the base teardown runs.
        DefineAmbienteShell(nullptr);
        MensagemHabilitada = true;
        teste::TesteComBase::TearDown();
    }
};

TEST_F(Mensagens, SubstituiParametrosEmOrdemEQuebraLinha) {
    // "##" stands for a line break and becomes "\r\n", while "#1" and "#2" take the parameters in
    // order.
    Texto("000901", "Valor #1 maior que #2.##Corrija.");
    EXPECT_EQ(ExibeMensagem("000901", 0, {}, 10, 5), 1);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, "Valor 10 maior que 5.\r\nCorrija.");
    EXPECT_EQ(caixa.exibidas[0].titulo, "ZOVI 2005");
}

TEST_F(Mensagens, ParametrosRegrasDeSubstituicao) {
    struct Caso {
        QString texto;
        QVariant p1, p2;
        QString esperado;
    } casos[] = {
        {"A #1 e #2", "x", QVariant(), "A x e #2"},  // second kept
        {"A #1 e #2", QVariant(), "y", "A #1 e #2"}, // first missing: none replaced
        {"A #1", "#1#1", QVariant(), "A #1#1"},      // no endless replacement
        {"#1 e #2", "##", "b", "\r\n e b"},          // a brought "##" breaks too
    };
    for (const auto &c : casos)
        EXPECT_EQ(MontaTextoMensagem(c.texto, c.p1, c.p2), c.esperado) << c.texto.toStdString();
}

TEST_F(Mensagens, CodigoAusenteMostraTextoNaoDisponivel) {
    ExibeMensagem("123987");
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, "**** Mensagem não disponível **** \r\n Código: 123987");
}

TEST_F(Mensagens, CodigoComAspasESqlEhApenasNaoEncontrado) {
    // The quotes must reach the query as data: read as SQL, the condition would match every row
    // and return some message instead of the fallback text.
    const QString codigo = "' OR '1'='1";
    EXPECT_TRUE(TextoMensagem(codigo).startsWith("**** Mensagem não disponível"));
    EXPECT_EQ(TextoMensagem("x'; DROP TABLE CB_MENSAGENS; --"),
              "**** Mensagem não disponível **** \r\n Código: x'; DROP TABLE CB_MENSAGENS; --");
    EXPECT_TRUE(ValorUnico("SELECT count(*) FROM CB_MENSAGENS").toInt() > 0);
}

// The texts read when the database opened serve an error report once the database no longer
// reads.
TEST_F(Mensagens, ErroReportadoComOBancoQueNaoLe) {
    // Read while the database is still open, to have the expected text once it is closed.
    const QString texto =
        ValorUnico("SELECT No_Mensagem FROM CB_MENSAGENS WHERE CO_MENSAGEM = '990057'").toString();
    ASSERT_FALSE(texto.isEmpty());
    FechaBancoPrincipal();
    ExibeErro(Erro::ErroEntradaSaida);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, texto);
}

// Another program holds the database when an error is reported after the table changed: the
// texts read last serve without the statements' wait, which the next statements keep; once the
// database is free the texts are read again.
TEST_F(Mensagens, ErroReportadoComOBancoEmUsoSemEsperarPorEle) {
    const QString emUso = TextoMensagem("993260");
    ASSERT_TRUE(emUso.startsWith("O Banco de Dados está em uso")) << emUso.toStdString();
    // Changes the table after texts were read from it, so the report below has to manage with the
    // older texts while the database is held.
    Texto("000001", "Texto novo");
    teste::BancoPreso preso;
    preso.Prende();
    QElapsedTimer relogio;
    relogio.start();
    ExibeErro(Erro::BancoBloqueado, "database is locked");
    EXPECT_LT(relogio.elapsed(), EsperaBancoEmUsoMs);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(caixa.exibidas[0].texto.startsWith("O Banco de Dados está em uso"));
    EXPECT_TRUE(caixa.exibidas[0].texto.contains("database is locked"));
    preso.Solta();
    // The report must not leave a shortened wait behind on the connection.
    EXPECT_EQ(ValorUnico("PRAGMA busy_timeout").toInt(), EsperaBancoEmUsoMs);
    // With the lock gone the changed table is read again, so the new text appears instead of the
    // older set.
    EXPECT_EQ(TextoMensagem("000001"), "Texto novo");
}

// A failure of the database or of its disk is said in the program's words, the error's own text
// below them; any other failure keeps its own text. A disk really full (the database may not
// grow) is one of them.
TEST_F(Mensagens, TextoDoErroDizOBancoEODiscoNasPalavrasDoPrograma) {
    struct Caso {
        long numero;
        const char *codigo; // empty: the error's own text alone
        const char *comeco;
    } casos[] = {
        {Erro::BancoBloqueado, "993260", "O Banco de Dados está em uso"},
        {Erro::PermissaoNegada, "991070", "Permissão negada"},
        {Erro::DiscoCheio, "990061", "Disco cheio"},
        {Erro::ErroEntradaSaida, "990057", "Erro de entrada/saída"},
        {Erro::ChaveDuplicada, "", "texto do banco"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero);
        const QString texto = TextoDoErro(c.numero, "texto do banco");
        EXPECT_TRUE(texto.startsWith(QString::fromUtf8(c.comeco))) << texto.toStdString();
        EXPECT_TRUE(texto.endsWith("texto do banco")) << texto.toStdString();
        // Only the first 20 characters are compared, since the full text also carries the error's
        // own words.
        if (*c.codigo)
            EXPECT_TRUE(texto.contains(MontaTextoMensagem(TextoMensagem(c.codigo)).left(20)));
        else
            EXPECT_EQ(texto, "texto do banco");
    }

    const int paginas = ValorUnico("PRAGMA page_count").toInt();
    // Caps the database at its present size, so that a write needing more pages fails as on a full
    // disk.
    Executa(QString("PRAGMA max_page_count = %1").arg(paginas));
    // Runs however the test ends, also when an exception leaves it, so later statements can grow
    // the database again.
    const auto devolve = qScopeGuard([] { Executa("PRAGMA max_page_count = 1073741823"); });
    try {
        // 200000 characters exceed the largest page SQLite allows (65536 bytes), so the row needs
        // several pages.
        ExecutaComando("INSERT INTO CB_MENSAGENS (CO_MENSAGEM, No_Mensagem, In_Mensagem) "
                       "VALUES ('000999', ?, '4')",
                       {QString(200000, 'x')});
        FAIL() << "the database grew past its last page";
    } catch (const ErroZovi &erro) {
        EXPECT_EQ(erro.Numero, Erro::DiscoCheio);
        const QString texto = TextoDoErro(erro.Numero, erro.Descricao);
        EXPECT_TRUE(texto.startsWith("Disco cheio. Libere espaço")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("full")) << texto.toStdString();
    }
}

TEST_F(Mensagens, ModoEdicaoSemMensagemHabilitadaNaoMostraEReabilitaAmbiente) {
    AmbienteGravado ambiente;
    DefineAmbienteShell(&ambiente);
    ModoPrograma = ModoEdicao;
    MensagemHabilitada = false;
    // No box opens and the result is 0, but the environment is still disabled and enabled again
    // and the focus goes back once, so the shell does not stay locked.
    EXPECT_EQ(ExibeMensagem("990052", 37), 0);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(ambiente.estados, (QList<bool>{false, true}));
    EXPECT_EQ(ambiente.focos, 1);
    EXPECT_FALSE(MensagemAberta);
}

TEST_F(Mensagens, ModoEdicaoComOutroModoDeixaAmbienteDesabilitado) {
    AmbienteGravado ambiente;
    DefineAmbienteShell(&ambiente);
    ModoPrograma = ModoEdicao;
    caixa.Responde(1);
    // With messages enabled and "INCLUIR" as the last argument, the box is shown and its answer
    // returned, but the environment stays disabled and no focus is given back: enabling it is left
    // to others.
    EXPECT_EQ(ExibeMensagem("990052", 0, {}, {}, {}, {}, {}, "INCLUIR"), 1);
    EXPECT_EQ(ambiente.estados, (QList<bool>{false}));
    EXPECT_EQ(ambiente.focos, 0);
}

TEST_F(Mensagens, PerguntaDoReciboEmEdicaoViraNao) {
    Texto("000902", "Deseja imprimir o recibo agora?");
    ModoPrograma = ModoEdicao;
    caixa.Responde(6);
    // The user's answer 6 comes back as 7, after a second box says that printing is not available,
    // so the caller does not go on to print.
    EXPECT_EQ(ExibeMensagem("000902", 36), 7);
    ASSERT_EQ(caixa.exibidas.size(), 2);
    EXPECT_EQ(caixa.exibidas[1].texto, "Impressão não disponível");
    EXPECT_EQ(caixa.exibidas[1].estilo, 0);
}

// Each row gives an error number, the queued answer, the expected result and the box style. Some
// results follow the answer (71 with 4 gives 4), others are fixed: 3163 gives 7 though the box
// answered 1. Numbers 9 and 3022 open no box and give 2010. The message code cannot be worked out
// from the number by one rule: 71 uses 990071 but 70 uses 991070.
TEST_F(Mensagens, ExibeErroPelaTabelaDeErros) {
    struct Caso {
        long numero;
        int resposta;
        int esperado;
        int estilo; // -1: no box
        const char *codigo;
    } casos[] = {
        {71, 4, 4, 37, "990071"},   {52, 2, 2, 37, "990052"}, {57, 4, 4, 21, "990057"},
        {3163, 1, 7, 16, "993163"}, {55, 1, 7, 16, "990055"}, {62, 1, 1, 16, "999993"},
        {70, 2, 2, 21, "991070"},   {9, 1, 2010, -1, ""},     {3022, 1, 2010, -1, ""},
        {3260, 1, 7, 16, "993260"},
    };
    for (const auto &c : casos) {
        caixa.exibidas.clear();
        caixa.Responde(c.resposta);
        EXPECT_EQ(ExibeErro(c.numero, "x"), c.esperado) << c.numero;
        if (c.estilo < 0) {
            EXPECT_TRUE(caixa.exibidas.isEmpty()) << c.numero;
            // No box took the queued answer, so it is dropped; otherwise the next case would
            // receive it in place of its own.
            caixa.respostas.clear();
            continue;
        }
        ASSERT_EQ(caixa.exibidas.size(), 1) << c.numero;
        EXPECT_EQ(caixa.exibidas[0].estilo, c.estilo) << c.numero;
        // Only a database in use shows the error's own text, below the message.
        EXPECT_EQ(caixa.exibidas[0].texto, MontaTextoMensagem(TextoMensagem(c.codigo), "x"));
        EXPECT_EQ(caixa.exibidas[0].texto.endsWith("\r\nDetalhe: x"), c.numero == 3260);
        EXPECT_FALSE(caixa.exibidas[0].texto.contains("não disponível")) << c.codigo;
    }
}

// An error outside the table is shown by its number and text, in a box that only informs: its
// OK is no answer that a caller could take for a retry.
TEST_F(Mensagens, ErroForaDaTabelaMostraNumeroETexto) {
    // Error 71 is in the table, so the box's answer passes through unchanged, in contrast to 3022
    // below.
    caixa.Responde(Caixa::RespRepete);
    EXPECT_EQ(ExibeErroOuTexto(71, "x"), Caixa::RespRepete);
    caixa.exibidas.clear();
    EXPECT_EQ(ExibeErroOuTexto(3022, "chave duplicada"), ErroNaoReportado);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, "3022 - chave duplicada");
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
}

TEST_F(Mensagens, TrataErroUmaVezMostraSoOPrimeiro) {
    // The caller owns this marker: zero means nothing reported yet. The first call shows the box
    // and sets it, and the second sees it set and stays silent.
    int reportado = 0;
    TrataErroUmaVez(reportado, 3163);
    TrataErroUmaVez(reportado, 3163);
    EXPECT_NE(reportado, 0);
    EXPECT_EQ(caixa.exibidas.size(), 1);
}

// Left is (12000 - 4000) / 2 = 4000. Top is (9000 - 2000) / 2 = 3500, plus 500, which gives 4000.
TEST(CentralizaFormulario, TopoQuinhentosTwipsAbaixoDoCentro) {
    const auto p = PosicaoCentralizada(12000, 9000, 4000, 2000);
    EXPECT_EQ(p.topo, 4000);
    EXPECT_EQ(p.esquerda, 4000);
}

} // namespace
