/*
 * Checks the printed report of a declaration's findings by printing it to a PDF and reading that
 * back with the pdftotext and pdffonts programs, which must be installed. Verifica plugs in a
 * verification step that inserts the wanted findings, Paginas prints and extracts the text page by
 * page, and Linhas reduces a page to comparable lines. Verifica has to come first, since the
 * report reads its findings from the database. Message boxes are collected in caixa, and a failed
 * or stopped print shows in the global ImpressaoCancelada. The last tests measure where words fall
 * on the page and try the line breaking without a printer.
 */
#include "support/bancoPreso.h"
#include "support/baseTeste.h"
#include "support/declaracoesTeste.h"
#include "verification/apoioVerificacao.h"

#include "printkit/paginaImpressao.h"
#include "printkit/trabalhosImpressao.h"
#include "store/bancoDados.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "verification/relatorioPendencias.h"
#include "verification/verificacao.h"

#include <QCoreApplication>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zovi;

namespace {

// A PDF page without margins, so that the report's columns and lines start at its corner.
class ArquivoPdf : public QPdfWriter {
public:
    explicit ArquivoPdf(const QString &caminho) : QPdfWriter(caminho) {
        setPageSize(QPageSize(QPageSize::A4));
        setPageMargins(QMarginsF(0, 0, 0, 0));
    }
    // Runs before a page is fed; a false result is a printer fault.
    std::function<bool()> antesDaPagina = [] { return true; };
    // When the hook returns false the base class is not called, so no page is added to the file
    // and the caller sees the failure.
    bool newPage() override { return antesDaPagina() && QPdfWriter::newPage(); }
};

// Gives a text of exactly tamanho characters made of whole words and a cut last one. A blank at
// the end becomes 'x', because trimming would shorten the text: 8 gives "palavrax", 20 gives
// "palavra palavra pala".
QString Palavras(int tamanho) {
    QString texto;
    while (texto.size() < tamanho)
        texto += "palavra ";
    texto = texto.left(tamanho);
    if (texto.endsWith(' '))
        texto[tamanho - 1] = 'x';
    return texto;
}

class RelatorioPendencias : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        LimpaDeclaracaoCorrente();
        RegDeclaracao.In_Declaracao = teste::InsereDeclaracao();
        RegDeclaracao.Nu_CNPJ = "11222333000181";
        RegDeclaracao.No_Nome_Empresarial = "EMPRESA DE TESTE LTDA";
        RegDeclaracao.In_Situacao_Declaracao = "0";
        AnoCalendario = "2004";
        AnoExercicio = "2005";
        // Copied before the checks are emptied, so that TearDown can put the real ones back.
        originais = PassosVerificacao();
        // Only the findings the test plugs in.
        for (auto &p : PassosVerificacao())
            p.verifica = {};
        caminho = pasta.filePath("relatorio.pdf");
    }
    void TearDown() override {
        PassosVerificacao() = originais;
        LimpaDeclaracaoCorrente();
        // The flag is global and some tests end with it set; left on, it would reach the next
        // print.
        ImpressaoCancelada = false;
        teste::TesteComBase::TearDown();
    }

    // Verifies with these findings, in this order.
    void Verifica(const QList<QVariantMap> &pendencias) {
        // The step holds a reference to the caller's list, so it is good only while this method
        // runs, which covers the verification below.
        const qint64 chave = RegDeclaracao.In_Declaracao;
        teste::DefinePasso("VerificaFicha01", [&pendencias, chave](Progresso &) {
            int n = 0;
            // Taken by copy, because the defaults are filled in on it.
            for (QVariantMap p : pendencias) {
                p.insert("Co_Ficha", "01");
                // Numbers run 980001, 980002 and so on, distinct and rising in the order of the
                // list.
                p.insert("Nu_Mensagem", QString("98%1").arg(++n, 4, 10, QChar('0')));
                if (!p.contains("In_Mensagem"))
                    p["In_Mensagem"] = "2";
                if (!p.contains("No_Pasta"))
                    p["No_Pasta"] = "Cadastro";
                if (!p.contains("No_Descricao"))
                    p["No_Descricao"] = "Ficha 01 - Dados Iniciais";
                teste::InserePendencia(chave, p);
            }
        });
        teste::ProgressoGravado progresso;
        // A failed ASSERT leaves only this method; the test that called it goes on.
        ASSERT_EQ(VerificaPendencias(progresso), pendencias.size());
    }
    // "Mensagem 001 " takes 13 characters, so the filler gets the other tamanho - 13. The default
    // of 20 gives "Mensagem 001 palavra".
    static QList<QVariantMap> Mensagens(int quantidade, int tamanho = 20) {
        QList<QVariantMap> lista;
        for (int i = 0; i < quantidade; ++i)
            lista.append({{"No_Mensagem", QString("Mensagem %1 ").arg(i + 1, 3, 10, QChar('0')) +
                                              Palavras(tamanho - 13)}});
        return lista;
    }
    // The report's pages as pdftotext reads them.
    QStringList Paginas(ArquivoPdf *pdf = nullptr) {
        {
            // The block destroys this writer before pdftotext opens the file. When the caller
            // passes its own writer, this one is not printed to.
            ArquivoPdf proprio(caminho);
            ImprimeRelatorioPendencias(pdf ? pdf : &proprio);
        }
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", caminho, "-"});
        EXPECT_TRUE(pdftotext.waitForFinished(30000));
        // pdftotext ends each page with a form feed, which leaves an empty piece after the last
        // page. It is removed below so that the list's size is the number of pages; with no output
        // the list ends up empty.
        QStringList paginas = QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\f');
        if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
            paginas.removeLast();
        return paginas;
    }
    // The text's line of the page, simplified.
    static QStringList Linhas(const QString &pagina) {
        // Blank lines are dropped and runs of blanks become one, so column padding does not
        // matter. Expected texts must be simplified in the same way.
        QStringList linhas;
        for (const QString &l : pagina.split('\n'))
            if (!l.trimmed().isEmpty())
                linhas.append(l.simplified());
        return linhas;
    }

    QTemporaryDir pasta;
    QString caminho;
    std::vector<PassoVerificacao> originais;
};

TEST_F(RelatorioPendencias, CabecalhoComTotaisEPaginas) {
    QList<QVariantMap> pendencias = Mensagens(30);
    // "4" makes this finding a notice; the others keep the default "2", an error. Hence 29 errors
    // and 1 notice in the totals.
    pendencias[0]["In_Mensagem"] = "4";
    Verifica(pendencias);
    const QStringList paginas = Paginas();
    ASSERT_GE(paginas.size(), 3);
    const QString primeira = Linhas(paginas[0]).join('\n');
    EXPECT_TRUE(primeira.contains("MINISTÉRIO DA QUORELA SECRETARIA DA ORVENA"));
    EXPECT_TRUE(primeira.contains("CNPJ: 11.222.333/0001-81 Ano-calendário: 2004"));
    EXPECT_TRUE(primeira.contains("Nome Empresarial: EMPRESA DE TESTE LTDA"));
    EXPECT_TRUE(primeira.contains("Tipo: Original"));
    EXPECT_TRUE(primeira.contains("TOTAL DE ERROS = 29 TOTAL DE AVISOS = 1"));
    EXPECT_TRUE(primeira.contains("Aviso - Mensagem 001"));
    EXPECT_TRUE(primeira.contains("Erro - Mensagem 002"));
    // The heading must be on every page with that page's own number, counted from 1, and nothing
    // may follow the number on its line.
    for (int i = 0; i < paginas.size(); ++i)
        EXPECT_TRUE(paginas[i].contains(
            QRegularExpression(QString("RELATÓRIO DE VERIFICAÇÃO DE PENDÊNCIAS DA ZOVI 2005 +"
                                       "Página %1\\n")
                                   .arg(i + 1))))
            << i + 1;
    QProcess pdffonts;
    pdffonts.start("pdffonts", {caminho});
    ASSERT_TRUE(pdffonts.waitForFinished(30000));
    const QString fontes = QString::fromUtf8(pdffonts.readAllStandardOutput());
    EXPECT_TRUE(fontes.contains("LiberationMono-Bold")) << fontes.toStdString();
    // The blank after the name keeps the bold font from matching here, so the regular face must be
    // present as well.
    EXPECT_TRUE(fontes.contains(QRegularExpression("LiberationMono +CID"))) << fontes.toStdString();
    // Every finding printed once, in order.
    const QString tudo = paginas.join('\n');
    // Starting at -1 makes a missing first message fail too, since indexOf gives -1 and the
    // position must be greater than the one before.
    int anterior = -1;
    for (int i = 1; i <= 30; ++i) {
        const int posicao = tudo.indexOf(QString("Mensagem %1").arg(i, 3, 10, QChar('0')));
        EXPECT_GT(posicao, anterior) << i;
        anterior = posicao;
    }
}

TEST_F(RelatorioPendencias, QuebraMensagensEDescricoesLongas) {
    // The prefixes count towards the length: "M71 " plus 67 makes 71 characters, "D78 " plus 74
    // makes 78 and "D79 " plus 75 makes 79, each just at or past its width.
    Verifica({
        {{"No_Mensagem", Palavras(70)}, {"No_Descricao", "D78 " + Palavras(74)}},
        {{"No_Mensagem", "M71 " + Palavras(67)}, {"No_Descricao", "D79 " + Palavras(75)}},
        {{"No_Mensagem", "Longa " + QString(90, 'a')},
         {"CO_SEQUENCIA", "Linha 07"},
         {"No_Pasta", "IPI"},
         {"CO_ESTABELECIMENTO", " / 0001-91"}},
        {{"No_Mensagem", "Primeira parte.\r\nSegunda parte."}},
    });
    const QStringList linhas = Linhas(Paginas().value(0));
    // Gives the first line that starts with the text, or -1 when there is none.
    auto indice = [&](const QString &inicio) {
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].startsWith(inicio))
                return i;
        return -1;
    };
    // 70 characters stay on the kind's line; 71 wrap.
    EXPECT_GE(indice("Erro - " + Palavras(70).simplified()), 0);
    const int m71 = indice("Erro - M71 ");
    ASSERT_GE(m71, 0);
    EXPECT_FALSE(linhas[m71].endsWith(Palavras(67).simplified()));
    // The two printed lines joined by a blank must give the whole message again, so the break
    // loses no word.
    EXPECT_TRUE((linhas[m71] + " " + linhas[m71 + 1]).endsWith(Palavras(67).simplified()));
    // 78 characters on one line; 79 wrap.
    EXPECT_GE(indice("D78 " + Palavras(74).simplified()), 0);
    const int d79 = indice("D79 ");
    ASSERT_GE(d79, 0);
    EXPECT_NE(linhas[d79], "D79 " + Palavras(75).simplified());
    // The excise-tax folder with its establishment, the sequence, a word cut at the width.
    const int ipi = indice("IPI / 0001-91");
    ASSERT_GE(ipi, 0);
    // The line skipped, ipi + 1, is the sheet description that Verifica fills in by default.
    EXPECT_EQ(linhas[ipi + 2], "Linha 07");
    EXPECT_EQ(linhas[ipi + 3], "Erro - Longa");
    // The 90 letters do not fit after "Longa" and start a line of their own, cut at 70, with the
    // other 20 on the next.
    EXPECT_EQ(linhas[ipi + 4], QString(70, 'a'));
    EXPECT_EQ(linhas[ipi + 5], QString(20, 'a'));
    // A message's line break prints as a blank.
    EXPECT_GE(indice("Erro - Primeira parte. Segunda parte."), 0);
}

TEST_F(RelatorioPendencias, SemImpressoraOuSemPendencias) {
    // A null printer is answered with a critical box before any finding exists.
    ImprimeRelatorioPendencias(nullptr);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, "Não há impressora instalada.");
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);

    Verifica({});
    Paginas();
    // The list of boxes keeps growing within a test, so the second box is at index 1.
    ASSERT_EQ(caixa.exibidas.size(), 2);
    EXPECT_EQ(caixa.exibidas[1].texto, "Não existe Pendência.");
    EXPECT_EQ(caixa.exibidas[1].estilo, Caixa::Informacao);
}

// After a page feed fails the report must stop at once: one request, one box, and the cancel flag
// set. Forty findings are enough to need a second page.
TEST_F(RelatorioPendencias, FalhaDaImpressoraMostraUmaCaixaEPara) {
    Verifica(Mensagens(40));
    ArquivoPdf pdf(caminho);
    int paginasPedidas = 0;
    pdf.antesDaPagina = [&] {
        ++paginasPedidas;
        return false;
    };
    const QStringList paginas = Paginas(&pdf);
    EXPECT_EQ(paginasPedidas, 1);
    // The first page needs no newPage call, so it is in the file although the only feed failed.
    EXPECT_EQ(paginas.size(), 1);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, "Não foi possível imprimir, verifique a impressora.");
    EXPECT_EQ(caixa.exibidas[0].titulo, "Atenção!");
    EXPECT_TRUE(ImpressaoCancelada);
}

// Another program holds the database when the report reads its findings: the box says so in
// the program's words, and the print is cancelled (its window announces nothing).
TEST_F(RelatorioPendencias, BancoEmUsoEDitoNasPalavrasDoPrograma) {
    // Must come before the database is held, since it writes the findings.
    Verifica(Mensagens(3));
    teste::BancoPreso preso;
    SemEsperaPeloBanco semEspera;
    preso.Prende();
    Paginas();
    preso.Solta();
    EXPECT_TRUE(ImpressaoCancelada);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    // Only the first 20 characters are compared, so the rest of the box's text is not checked
    // here.
    EXPECT_TRUE(caixa.exibidas[0].texto.startsWith(TextoMensagem("993260").left(20)))
        << caixa.exibidas[0].texto.toStdString();
    EXPECT_EQ(caixa.exibidas[0].titulo, "Atenção!");
}

TEST_F(RelatorioPendencias, CancelarParaAntesDoProximoRegistro) {
    Verifica(Mensagens(5));
    // Set by the eighth yield: the header's six, the one before the first record, then the
    // one before the second.
    auto cancela = std::make_shared<std::function<void(int)>>();
    *cancela = [cancela](int faltam) {
        // Each run queues the next with one less, so starting at 7 the flag is set on the eighth
        // run.
        if (faltam == 0)
            ImpressaoCancelada = true;
        else
            QMetaObject::invokeMethod(
                qApp, [cancela, faltam] { (*cancela)(faltam - 1); }, Qt::QueuedConnection);
    };
    // The stored function holds a shared pointer to itself, so the two would keep each other
    // alive; the reset to nullptr at the end of the test breaks that cycle.
    QMetaObject::invokeMethod(
        qApp, [cancela] { (*cancela)(7); }, Qt::QueuedConnection);
    const QString texto = Paginas().join('\n');
    EXPECT_TRUE(texto.contains("Mensagem 001"));
    EXPECT_FALSE(texto.contains("Mensagem 002"));
    // Cancelling is not a fault, so it shows no box.
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    *cancela = nullptr;
}

// Where each word was printed: page (from 0) and top, in lines.
struct Palavra {
    int pagina;
    double linha;
};
// Positions are kept by the word's text and a repeated word keeps only its last place, so only
// words that occur once, such as "P007" or "F007", are useful to look up.
QHash<QString, Palavra> PosicoesPalavras(const QString &caminho) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-bbox", caminho, "-"});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Matches either a page's opening tag or a word with its top and text, in document order, so a
    // word belongs to the last page tag seen.
    static const QRegularExpression marca(
        R"re(<page |<word xMin="[\d.]+" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
    // pdftotext gives tops in points, 72 to the inch. A top of 210 points is 210 / 12 = 17.5
    // lines.
    constexpr double PontosPorLinha = 12; // 1/6 inch
    QHash<QString, Palavra> posicoes;
    // The first page tag raises this to 0.
    int pagina = -1;
    for (auto it = marca.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page"))
            ++pagina;
        else
            posicoes.insert(m.captured(2), {pagina, m.captured(1).toDouble() / PontosPorLinha});
    }
    return posicoes;
}

// A record opens a new page exactly when the line after the previous record plus the lines that
// record's message reserved passes 60: 2 after a message of up to 70 characters, 3 after one
// of 71 to 140.
TEST_F(RelatorioPendencias, NovaPaginaPelasLinhasReservadas) {
    constexpr int Quantidade = 40;
    // Two of every three messages are long: 95 characters plus the five of " F001" make 100 and
    // reserve 3 lines. The short ones have 25 and reserve 2. The mix moves the break to different
    // heights.
    auto longa = [](int i) { return i % 3 != 0; };
    QList<QVariantMap> pendencias;
    for (int i = 0; i < Quantidade; ++i)
        pendencias.append({{"No_Pasta", QString("P%1").arg(i, 3, 10, QChar('0'))},
                           {"No_Mensagem", Palavras(longa(i) ? 95 : 20) +
                                               QString(" F%1").arg(i, 3, 10, QChar('0'))}});
    Verifica(pendencias);
    Paginas();
    const QHash<QString, Palavra> posicoes = PosicoesPalavras(caminho);

    // A separate file, used only to learn the height of the report's font in lines without
    // touching the report.
    QPdfWriter medida(pasta.filePath("medida.pdf"));
    double alturaLinha = 0;
    {
        PaginaImpressao pagina(medida);
        pagina.DefineFonte("Courier New", 10);
        alturaLinha = pagina.AlturaTexto();
    }
    auto registro = [](int i) { return QString("P%1").arg(i, 3, 10, QChar('0')); };
    auto fim = [](int i) { return QString("F%1").arg(i, 3, 10, QChar('0')); };
    // The first record of page 2 starts one line below 16.5: the offset of the reader's tops.
    double deslocamento = 0;
    int quebras = 0;
    // Finds the record that opens the second page, whose index is 1. Its expected top is 16.5 + 1
    // = 17.5, and the difference is taken off the tops read below.
    for (int i = 1; i < Quantidade; ++i)
        if (posicoes[registro(i)].pagina == 1 && posicoes[registro(i - 1)].pagina == 0)
            deslocamento = posicoes[registro(i)].linha - 17.5;
    constexpr double Tolerancia = 0.05;
    for (int i = 1; i < Quantidade; ++i) {
        ASSERT_TRUE(posicoes.contains(registro(i)) && posicoes.contains(fim(i - 1))) << i;
        // The F word ends the previous message, so its top plus one text height is the line after
        // that record.
        const double depoisAnterior = posicoes[fim(i - 1)].linha - deslocamento + alturaLinha;
        // The reservation comes from the previous record's message, not from the one about to be
        // printed. With the line at 57.5, 3 reserved lines give 60.5 and a new page, while 2 give
        // 59.5 and stay.
        const int reservadas = longa(i - 1) ? 3 : 2;
        if (posicoes[registro(i)].pagina != posicoes[fim(i - 1)].pagina) {
            ++quebras;
            EXPECT_GT(depoisAnterior + reservadas, 60 - Tolerancia) << i;
        } else {
            EXPECT_LE(depoisAnterior + reservadas, 60 + Tolerancia) << i;
            // On the same page the folder name must start exactly one line further down.
            EXPECT_NEAR(posicoes[registro(i)].linha - deslocamento - 1, depoisAnterior, Tolerancia);
        }
    }
    // Makes sure the new page branch above was really taken several times.
    EXPECT_GE(quebras, 3);
}

// Lines break at blanks, and a word longer than the width is cut. The rest of a cut word shares
// its line with the next word: twelve letters at width 10 leave "aa bb".
TEST(TextoPendencia, QuebraEContaLinhas) {
    struct Caso {
        QString texto;
        int largura;
        QStringList linhas;
        int reservadas;
    } casos[] = {
        {"", 70, {}, 0},
        {"aaaa bbbb cccc", 10, {"aaaa bbbb", "cccc"}, 3},
        {"aaaaaaaaaaaa bb", 10, {"aaaaaaaaaa", "aa bb"}, 3},
        {"aa bbbbbbbbbbbbbbbbbbbbbbb", 10, {"aa", "bbbbbbbbbb", "bbbbbbbbbb", "bbb"}, 0},
    };
    for (const auto &c : casos) {
        const TextoQuebrado q = QuebraTextoPendencia(c.texto, c.largura);
        EXPECT_EQ(q.linhas, c.linhas) << c.texto.toStdString();
        // ContaLinhasTexto takes no width, so its count is compared only for the case that uses
        // 70.
        if (c.largura == 70)
            EXPECT_EQ(ContaLinhasTexto(c.texto), c.reservadas);
    }
    // The count is one more than the lines of 70 needed: 70 characters give 1 + 1, 71 give 2 + 1
    // and 150 give 3 + 1. Empty text is the exception and reserves nothing.
    EXPECT_EQ(ContaLinhasTexto(Palavras(70)), 2);
    EXPECT_EQ(ContaLinhasTexto(Palavras(71)), 3);
    EXPECT_EQ(ContaLinhasTexto(Palavras(150)), 4);
}

} // namespace
