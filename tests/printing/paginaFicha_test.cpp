/*
 * Drives the sheet-printing routines on a recording page and checks what they put down: headers,
 * titles, the cover, wrapped text and reported faults. The fixture opens a numbered PDF and hands
 * it to the print form. A test sets the page counter, title or declaration, calls a routine, then
 * searches the recorded texts and rules for position, font and page. Message boxes are captured as
 * well, so a fault is checked by its text. The table tests rerun the set-up for each case, which
 * is why it has to rebuild all the fixture's state.
 */
#include "support/baseTeste.h"
#include "printing/paginaFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "support/paginaGravada.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QSqlField>
#include <QTemporaryDir>

using namespace zovi;
using namespace zovi::teste;

namespace {

// Slack, in columns, for positions that depend on a measured text width; positions that do not are
// compared exactly or within 1e-9.
constexpr double Tolerancia = 0.05;

class PaginaFicha : public TesteComCaixa {
protected:
    void SetUp() override {
        TesteComCaixa::SetUp();
        form = FormImpressao{};
        AnoCalendario = "2004";
        AnoExercicio = "2005";
        montagem = {};
        montagem.RegConfigFicha.No_Descricao_Impressao = "FICHA DE TESTE";
        // The old page goes first, because a plain assignment would build the new document while
        // the previous one was still open.
        impressora.reset();
        // The counter starts at 0 in each test, so the first document is doc1.pdf, the name the
        // pdftotext check opens.
        impressora =
            std::make_unique<PaginaGravada>(pasta.filePath(QString("doc%1.pdf").arg(++documentos)));
        // Size 12 differs from the 9 of the header line and the 11 of the title, so a routine that
        // forgot to set its own font would show.
        impressora->DefineFonte("Courier New", 12);
        // The form only borrows the page; the pointer has to be renewed whenever the page is
        // rebuilt.
        form.impressora = impressora.get();
        Declaracao("0");
    }
    // Situation "0" makes the header show AnoCalendario (2004), "1" makes it show AnoExercicio
    // (2005).
    void Declaracao(const QString &situacao) {
        QSqlRecord registro;
        registro.append(QSqlField("Nu_CNPJ", QMetaType(QMetaType::QString)));
        registro.append(QSqlField("In_Situacao_Declaracao", QMetaType(QMetaType::QString)));
        registro.setValue("Nu_CNPJ", "12345678000195");
        registro.setValue("In_Situacao_Declaracao", situacao);
        form.RsDeclaracao = registro;
    }
    // Returns the first recorded text with this prefix. The reference points into the page's list,
    // so use it before anything more is printed. A missing text throws, which fails the test with
    // the prefix in the message.
    const Impresso &Achado(const QString &inicio) const {
        for (const Impresso &impresso : impressora->impressos)
            if (impresso.texto.startsWith(inicio))
                return impresso;
        throw std::runtime_error(("não impresso: " + inicio).toStdString());
    }
    // The lines of the title, in order.
    QStringList Titulo() const {
        QStringList linhas;
        // Size 11 is what singles out the title; the rules around it are recorded with an empty
        // text and are passed over.
        for (const Impresso &impresso : impressora->impressos)
            if (!impresso.texto.isEmpty() && impresso.tamanho == 11)
                linhas.append(impresso.texto);
        return linhas;
    }

    // Declared before the page so that it is destroyed after it: the PDF is closed while its
    // folder still exists.
    QTemporaryDir pasta;
    int documentos = 0;
    std::unique_ptr<PaginaGravada> impressora;
    FormImpressao form;
    FichaEmMontagem montagem;
};

// The header line of page 3 ends at ScaleWidth - 1; the CNPJ starts at the margin.
TEST_F(PaginaFicha, CabecalhoDaTerceiraPagina) {
    // Two sheets counted as printed on a device still at its page 1: the header reads Pag. 3 while
    // the device moves only to page 2.
    form.PaginaImpressao = 2;
    Ident_Ficha(montagem, form, "07");
    EXPECT_EQ(form.PaginaImpressao, 3);
    EXPECT_EQ(impressora->Pagina(), 2);      // a page fed
    EXPECT_TRUE(impressora->Fonte().bold()); // 11 bold left behind
    EXPECT_EQ(impressora->Fonte().pointSizeF(), 11);
    const Impresso &linha = Achado("ZOVI");
    EXPECT_EQ(linha.texto, "ZOVI 2005  Ano-Calendário 2004  Pag. 3");
    EXPECT_EQ(linha.tamanho, 9);
    EXPECT_FALSE(linha.negrito);
    // The title left 11 bold behind, so the header line's own font must be set again before its
    // width is measured.
    impressora->DefineFonte("Courier New", 9);
    EXPECT_NEAR(linha.coluna + impressora->LarguraTexto(linha.texto),
                impressora->LarguraEscala() - 1, Tolerancia);
    const Impresso &cnpj = Achado("CNPJ");
    EXPECT_EQ(cnpj.texto, "CNPJ 12.345.678/0001-95");
    EXPECT_EQ(cnpj.coluna, 3);
    EXPECT_EQ(cnpj.linha, linha.linha);
    EXPECT_TRUE(caixa.exibidas.isEmpty());

    const Impresso &titulo = Achado("FICHA DE TESTE");
    EXPECT_EQ(titulo.coluna, 3);
    EXPECT_TRUE(titulo.negrito);
    EXPECT_EQ(titulo.tamanho, 11);
    // Two rules from column 3 to ScaleWidth - 1 around the title.
    QList<Impresso> regras;
    for (const Impresso &impresso : impressora->impressos)
        if (impresso.texto.isEmpty())
            regras.append(impresso);
    ASSERT_EQ(regras.size(), 2);
    for (const Impresso &regra : regras) {
        EXPECT_NEAR(regra.coluna, 3, 1e-9);
        EXPECT_NEAR(regra.colunaFim, impressora->LarguraEscala() - 1, 1e-9);
    }
    EXPECT_LT(regras[0].linha, titulo.linha);
    EXPECT_GT(regras[1].linha, titulo.linha);
}

TEST_F(PaginaFicha, SituacaoEspecialMostraOExercicio) {
    Declaracao("1");
    Ident_Ficha(montagem, form, "07");
    EXPECT_EQ(Achado("ZOVI").texto, "ZOVI 2005  Ano-Calendário 2005  Pag. 1");
}

// The first header prints where the document begins; the next feeds a page.
TEST_F(PaginaFicha, PrimeiroCabecalhoSemNovaPagina) {
    Ident_Ficha(montagem, form, "07");
    Ident_Ficha(montagem, form, "08");
    QList<int> paginas;
    QStringList textos;
    for (const Impresso &impresso : impressora->impressos)
        if (impresso.texto.startsWith("ZOVI")) {
            paginas.append(impresso.pagina);
            textos.append(impresso.texto.right(6));
        }
    EXPECT_EQ(paginas, QList<int>({1, 2}));
    EXPECT_EQ(textos, QStringList({"Pag. 1", "Pag. 2"}));

    // The ended PDF holds both pages, each with its header.
    impressora->Termina();
    QProcess pdftotext;
    // The form feed after the last page would give an empty third part, hence SkipEmptyParts. The
    // -layout option keeps columns apart with runs of blanks, which the pattern below accepts.
    pdftotext.start("pdftotext", {"-layout", pasta.filePath("doc1.pdf"), "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QStringList paginasPdf =
        QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(paginasPdf.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(paginasPdf[i].contains("CNPJ 12.345.678/0001-95"))
            << paginasPdf[i].toStdString();
        EXPECT_TRUE(paginasPdf[i].contains(
            QRegularExpression(QString("ZOVI 2005 +Ano-Calendário 2004 +Pag\\. %1").arg(i + 1))))
            << paginasPdf[i].toStdString();
    }
}

// After the cover the first header stays on page 1.
TEST_F(PaginaFicha, CapaEPrimeiraFichaNaMesmaPagina) {
    // The cover leaves the counter at 0, and that is how the first header knows not to feed a
    // page.
    ImprimeCabecalhoDeclaracao(form);
    EXPECT_EQ(form.PaginaImpressao, 0);
    Ident_Ficha(montagem, form, "01");
    EXPECT_EQ(Achado("ZOVI").pagina, 1);
    EXPECT_EQ(Achado("ZOVI").texto, "ZOVI 2005  Ano-Calendário 2004  Pag. 1");
    const Impresso &ministerio = Achado("MINISTÉRIO DA QUORELA");
    EXPECT_EQ(ministerio.coluna, 3);
    EXPECT_TRUE(ministerio.negrito);
    EXPECT_EQ(ministerio.tamanho, 12);
    const Impresso &titulo = Achado("QUINTAREL");
    EXPECT_EQ(titulo.linha, Achado("SECRETARIA DA ORVENA").linha);
    // Both measurements below need the cover's 12 bold.
    impressora->DefineFonte("Courier New", 12, true);
    EXPECT_NEAR(titulo.coluna + impressora->LarguraTexto("QUINTAREL"),
                impressora->LarguraEscala() - 1, Tolerancia);
    const Impresso &zovi = Achado("Z O V I  2005");
    // Centred on the full width, then moved right by the margin of 3: 13 characters of 1.2 columns
    // are 15.6, so on a scale of 93.2 the text starts near 41.8.
    EXPECT_NEAR(zovi.coluna,
                (impressora->LarguraEscala() - impressora->LarguraTexto(zovi.texto)) / 2 + 3,
                Tolerancia);
    EXPECT_LT(zovi.linha, Achado("CNPJ").linha);
}

TEST_F(PaginaFicha, CancelamentoNaoImprimeCabecalho) {
    form.CancelaImpressao = true;
    // Starting from 1, a header that was not cancelled would feed a page and count 2.
    form.PaginaImpressao = 1;
    Ident_Ficha(montagem, form, "07");
    EXPECT_TRUE(impressora->impressos.isEmpty());
    EXPECT_EQ(form.PaginaImpressao, 1);
}

// Titles: up to 81 characters one line; longer ones cut at the last blank within 81, the
// last piece behind 12 blanks (11 on sheets 10, 19, 21, 25); with no blank, cut at 81.
TEST_F(PaginaFicha, TitulosLongos) {
    // 40 + 1 + 40 = 81 characters, the longest title kept on one line. A trailing blank makes it
    // 82: it is then handled as long, loses that blank and comes out whole as an indented last
    // piece.
    const QString oitentaUm = QString(40, 'A') + " " + QString(40, 'B');
    // 92 characters with blanks at 51 and 72: the cut falls after the 72nd, leaving the 20 C's for
    // the last piece.
    const QString palavras = QString(50, 'A') + " " + QString(20, 'B') + " " + QString(20, 'C');
    const QString semBranco = QString(90, 'X');
    struct Caso {
        QString ficha;
        QString titulo;
        QStringList linhas;
    } casos[] = {
        {"07", oitentaUm, {oitentaUm}},
        {"07", oitentaUm + " ", {QString(12, ' ') + oitentaUm}},
        {"07",
         oitentaUm + "C",
         {QString(40, 'A') + " ", QString(12, ' ') + QString(40, 'B') + "C"}},
        {"07",
         palavras,
         {QString(50, 'A') + " " + QString(20, 'B') + " ", QString(12, ' ') + QString(20, 'C')}},
        {"19",
         palavras,
         {QString(50, 'A') + " " + QString(20, 'B') + " ", QString(11, ' ') + QString(20, 'C')}},
        {"07", semBranco, {QString(81, 'X'), QString(12, ' ') + QString(9, 'X')}},
    };
    for (const Caso &caso : casos) {
        SetUp();
        // Set after SetUp, which puts the default title back.
        montagem.RegConfigFicha.No_Descricao_Impressao = caso.titulo;
        Ident_Ficha(montagem, form, caso.ficha);
        EXPECT_EQ(Titulo(), caso.linhas) << caso.titulo.size();
    }
}

TEST_F(PaginaFicha, TextoQuebrado) {
    struct Caso {
        double largura;
        QString texto;
        // At width 10, "ab cd ef gh" has 11 characters and breaks after "ef "; a piece keeps the
        // blank it was cut at, while blanks around the whole text are dropped.
        QStringList linhas;
        // Lines advanced, not texts recorded: an empty text prints nothing yet counts 1 and moves
        // down one line.
        int contagem;
        // A word wider than the line is replaced by a bold message, and the bold stays set for
        // whatever the caller prints next.
        bool aviso;
    } casos[] = {
        {10, "ab cd ef gh", {"ab cd ef ", "gh"}, 2, false},
        {10, "abcdefghijkl", {"PALAVRA EXCEDE O TAMANHO DA LINHA DE IMPRESSÃO"}, 1, true},
        {10, "ab abcdefghijkl", {"ab ", "PALAVRA EXCEDE O TAMANHO DA LINHA DE IMPRESSÃO"}, 2, true},
        {10, "  curto  ", {"curto"}, 1, false},
        {10, "", {}, 1, false},
        {5, "abcd efgh ij", {"abcd ", "efgh ", "ij"}, 3, false},
    };
    for (const Caso &caso : casos) {
        SetUp();
        impressora->DefineFonte("Courier New", 9);
        const double y0 = impressora->Y;
        EXPECT_EQ(ImprimeTextoQuebrado(form, caso.largura, caso.texto, 7), caso.contagem)
            << caso.texto.toStdString();
        EXPECT_EQ(impressora->Textos(), caso.linhas) << caso.texto.toStdString();
        for (const Impresso &impresso : impressora->impressos) {
            EXPECT_EQ(impresso.coluna, 7);
            EXPECT_EQ(impresso.negrito, impresso.texto.startsWith("PALAVRA"));
        }
        EXPECT_EQ(impressora->Fonte().bold(), caso.aviso);
        EXPECT_NEAR(impressora->Y - y0, caso.contagem * impressora->AlturaTexto(), 1e-9);
    }
}

TEST_F(PaginaFicha, ErrosDeImpressao) {
    // The handler is given no exception; it picks up the one being handled, so it has to be called
    // from within a catch block.
    try {
        throw ErroZovi(ErroImpressora, "falha do dispositivo");
    } catch (...) {
        TrataErroImpressao(form);
    }
    try {
        // An error that is not the printer's is shown with its own description, whereas the
        // printer's text gives way to a general message.
        throw ErroZovi(3704, "A operação não é permitida com o objeto fechado.");
    } catch (...) {
        TrataErroImpressao(form);
    }
    TrataErroImpressao(form); // nothing pending
    ASSERT_EQ(caixa.exibidas.size(), 2);
    EXPECT_EQ(caixa.exibidas[0].texto, "Não foi possível imprimir, verifique a impressora.");
    EXPECT_EQ(caixa.exibidas[1].texto, "A operação não é permitida com o objeto fechado.");
    for (const auto &exibida : caixa.exibidas) {
        EXPECT_EQ(exibida.titulo, "Atenção!");
        EXPECT_EQ(exibida.estilo, Caixa::Critico);
    }
}

// A printer fault inside the header is reported, not thrown to the caller.
TEST_F(PaginaFicha, FalhaNoCabecalhoEReportada) {
    // Printing on an ended document throws, which stands in for a device failing halfway through
    // the header.
    impressora->Termina();
    EXPECT_NO_THROW(Ident_Ficha(montagem, form, "07"));
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, "Não foi possível imprimir, verifique a impressora.");
}

} // namespace
