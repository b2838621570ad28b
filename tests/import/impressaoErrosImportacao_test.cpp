/*
 * Prints a declaration's import errors through a recording page and checks the recorded texts,
 * positions, pages and boldness. Each test stores rows with grava_erro, runs the report through
 * Imprime and inspects the list it returns. The fixture fills the global declaration record and
 * years beforehand, because the report takes no declaration argument. Message boxes are checked
 * through the caixa recorder.
 */
#include "import/errosImportacao.h"
#include "import/impressaoErrosImportacao.h"
#include "printkit/trabalhosImpressao.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/pendencias.h"
#include "support/declaracoesTeste.h"
#include "support/importacaoTeste.h"
#include "support/paginaGravada.h"

#include <QTemporaryDir>

namespace zovi {
namespace {

using teste::Impresso;
using teste::PaginaGravada;

// The import errors of a declaration printed on the recording canvas.
class ImpressaoErros : public teste::TesteImportacao {
protected:
    void SetUp() override {
        TesteImportacao::SetUp();
        declaracao = teste::InsereDeclaracao();
        // These are globals shared between tests, so the record is emptied before being filled and
        // no field survives from an earlier test.
        RegDeclaracao = TypeDeclaracao();
        RegDeclaracao.In_Declaracao = declaracao;
        RegDeclaracao.Nu_CNPJ = "11222333000181";
        RegDeclaracao.In_Situacao_Declaracao = "0";
        RegDeclaracao.In_Retificadora = "0";
        AnoCalendario = "2004";
        AnoExercicio = "2005";
        // Also global: a cancellation left set by other code would carry over into this report.
        ImpressaoCancelada = false;
    }

    // Each call prints to a new page object, so results never mix between calls. The recorded list
    // is returned by value and outlives the page.
    QList<Impresso> Imprime() {
        PaginaGravada pagina(pasta.filePath("erros.pdf"));
        ImprimeErrosImportacao(pagina);
        return pagina.impressos;
    }

    // Drops entries without text, leaving the strings in recorded order.
    static QStringList Textos(const QList<Impresso> &impressos) {
        QStringList textos;
        for (const Impresso &i : impressos)
            if (!i.texto.isEmpty())
                textos.append(i.texto);
        return textos;
    }

    QTemporaryDir pasta;
    qint64 declaracao = 0;
};

TEST_F(ImpressaoErros, ProfileWarningsArePrintedAndCounted) {
    grava_erro(AvisoImportacao, 4, "R04", 1, "900025");
    // Field order 0 means no field: the heading ends at "Tipo R20", while order 1 above adds
    // "Ordem do Campo 01".
    grava_erro(AvisoImportacao, 5, "R20", 0, "900027");
    // Rows of another declaration and of the verification are left out.
    qint64 outra = teste::InsereDeclaracao(0, 0, "55444333000100");
    grava_erro(AvisoImportacao, 6, "R99", 1, "900010", outra);
    Executa("INSERT INTO ERRO_PENDENCIA (In_Declaracao, In_Modulo, In_Mensagem, No_Mensagem) "
            "VALUES (?, ?, '2', 'Pendência da verificação')",
            {declaracao, ModuloVerificacao});
    const QStringList textos = Textos(Imprime());
    // contains compares whole strings, so the headings must match exactly, with no suffix. The
    // filter calls further down search for substrings.
    EXPECT_TRUE(textos.contains("TOTAL DE ERROS: 2")) << textos.join("\n").toStdString();
    EXPECT_TRUE(textos.contains("Registro 00004 Tipo R04  Ordem do Campo 01"));
    EXPECT_TRUE(textos.contains("Registro 00005 Tipo R20"));
    EXPECT_TRUE(textos.contains(QString::fromUtf8("RELAÇÃO DE ERROS DA IMPORTAÇÃO DO ZOVI 2005")));
    EXPECT_TRUE(textos.contains("CNPJ: 11.222.333/0001-81"));
    EXPECT_TRUE(textos.contains(QString::fromUtf8("Ano-calendário:  2004")));
    EXPECT_TRUE(textos.filter("R99").isEmpty());
    EXPECT_TRUE(textos.filter(QString::fromUtf8("verificação")).isEmpty());
}

TEST_F(ImpressaoErros, MessageOf75CharactersWrapsAndOf74DoesNot) {
    // Nine times "palavra " gives 72 characters and "pa" completes 74. The other message adds "x"
    // to reach 75, one past what fits on a line.
    const QString curta = QString("palavra ").repeated(10).left(74);
    const QString longa = QString("palavra ").repeated(10).left(74) + "x";
    ASSERT_EQ(longa.size(), 75);
    grava_erro(ErroImportacao, 1, "R12", 3, curta);
    grava_erro(ErroImportacao, 2, "R12", 4, longa);
    const QList<Impresso> impressos = Imprime();
    QList<Impresso> mensagens;
    // Messages start at column 9 and the "Registro" headings at column 8, so the column alone
    // separates them.
    for (const Impresso &i : impressos)
        if (!i.texto.isEmpty() && i.coluna == 9)
            mensagens.append(i);
    // One line for the short message plus two for the long one; the indexing below depends on this
    // count.
    ASSERT_EQ(mensagens.size(), 3);
    EXPECT_EQ(mensagens[0].texto, curta);
    // The break falls on a space, which is dropped, so joining both pieces with one space restores
    // the message.
    EXPECT_EQ(mensagens[1].texto + " " + mensagens[2].texto, longa.simplified());
    for (const Impresso &m : mensagens)
        EXPECT_FALSE(m.negrito);
    EXPECT_GT(mensagens[2].linha, mensagens[1].linha);
}

TEST_F(ImpressaoErros, EntriesBelowLine54GoToANewPageWithoutTheTotal) {
    // Thirty entries are enough to overflow the first page.
    for (int i = 1; i <= 30; ++i)
        grava_erro(ErroImportacao, i, "R12", 3, "Valor inválido.");
    const QList<Impresso> impressos = Imprime();
    QList<Impresso> pagina2;
    for (const Impresso &i : impressos)
        if (i.pagina == 2 && !i.texto.isEmpty())
            pagina2.append(i);
    ASSERT_FALSE(pagina2.isEmpty());
    EXPECT_TRUE(Textos(pagina2).contains("Página 2"));
    EXPECT_TRUE(Textos(pagina2).filter("TOTAL DE ERROS").isEmpty());
    EXPECT_TRUE(Textos(pagina2).filter("ERROS:").isEmpty());
    // Only the first entry of page 2 is checked, since it shows where the body restarts under the
    // header.
    for (const Impresso &i : pagina2)
        if (i.texto.startsWith("Registro ")) {
            EXPECT_EQ(i.linha, 13);
            EXPECT_EQ(i.coluna, 8);
            EXPECT_TRUE(i.negrito);
            break;
        }
    for (const Impresso &i : impressos)
        if (i.pagina == 1 && i.texto.startsWith("Registro "))
            EXPECT_LE(i.linha, 55);
}

TEST_F(ImpressaoErros, NoRowsNoPrinterAndAWordLongerThanTheLine) {
    // This must run before any row is stored: an empty report still prints a zero total and also
    // shows one message box.
    EXPECT_TRUE(Textos(Imprime()).contains("TOTAL DE ERROS: 0"));
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, "Não existe Pendência.");
    // The recorder accumulates boxes, so it is cleared before each new count.
    caixa.exibidas.clear();
    Impr_VerifImportacao(nullptr);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, "Não há impressora instalada.");
    caixa.exibidas.clear();
    // Ninety letters without a space exceed the 74 that fit and offer no place to break, so a bold
    // notice is printed.
    grava_erro(ErroImportacao, 1, "R12", 3, QString(90, 'A'));
    const QList<Impresso> impressos = Imprime();
    const auto excede = std::find_if(impressos.begin(), impressos.end(), [](const Impresso &i) {
        return i.texto == PalavraExcedeLinha;
    });
    ASSERT_NE(excede, impressos.end());
    EXPECT_TRUE(excede->negrito);
}

} // namespace
} // namespace zovi
