#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/paginaGravada.h"
#include "printing/jobs/fichaGenerica.h"
#include "printing/paginaFicha.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/periodosFicha.h"
#include "store/tabelasDeclaracao.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace zovi;
using namespace zovi::teste;

namespace {

QSqlRecord LinhaDeclaracao(qint32 chave) {
    QSqlQuery consulta = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {chave});
    consulta.next();
    return consulta.record();
}

// The value-grid printer over fully filled declarations, each print logged.
class FichaGenerica : public TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        PreparaMotorFichas();
        CarregaTabelasFichas();
    }
    void TearDown() override {
        if (impressora)
            impressora->Aborta();
        IndiceFichas = {};
        LimpaDeclaracaoCorrente();
        TesteComBase::TearDown();
    }
    void Declaracao(int forma) {
        chave = CriaDeclaracaoCompleta(PerfilCompleto(forma));
        form.RsDeclaracao = LinhaDeclaracao(chave);
    }
    // Prints the sheet into a fresh document and returns what was printed.
    const QList<Impresso> &Imprime(const QString &ficha) {
        if (impressora)
            impressora->Aborta();
        impressora = std::make_unique<PaginaGravada>(pasta.filePath(ficha + ".pdf"));
        form.impressora = impressora.get();
        form.PaginaImpressao = 0;
        ImprimeFichaGenerica(form, ficha, ColunasFichaGenerica(ficha));
        EXPECT_TRUE(caixa.exibidas.isEmpty()) << ficha.toStdString();
        return impressora->impressos;
    }
    QStringList Textos() const { return impressora->Textos(); }
    int Cabecalhos() const {
        return int(Textos().filter(QRegularExpression("^ZOVI .* Pag\\.")).size());
    }
    // The text printed right after the one that starts so.
    QString Seguinte(const QString &inicio) const {
        const QStringList textos = Textos();
        for (qsizetype i = 0; i + 1 < textos.size(); ++i)
            if (textos[i].startsWith(inicio))
                return textos[i + 1];
        return "<não impresso>";
    }
    QString Tabela(const QString &ficha) const {
        for (const auto &linha : IndiceFichas)
            if (linha[IndiceFicha::Ficha] == ficha)
                return linha[IndiceFicha::Tabela].trimmed();
        return {};
    }
    bool NoIndice(const QString &ficha) const { return !Tabela(ficha).isEmpty(); }

    qint32 chave = 0;
    QTemporaryDir pasta;
    std::unique_ptr<PaginaGravada> impressora;
    FormImpressao form;
};

// The second heading line of the rural variants cuts both column headings.
TEST_F(FichaGenerica, CabecalhoDe06ARAnual) {
    Declaracao(1);
    impressora = std::make_unique<PaginaGravada>(pasta.filePath("c.pdf"));
    form.impressora = impressora.get();
    Carrega_Config_Ficha(2, "06AR");
    int colunas = 1;
    ImprimeCabecalhoColunas(form, "06AR", colunas, {});
    EXPECT_EQ(colunas, 2);
    EXPECT_TRUE(Textos().contains(" Geral       Rural   ")) << Textos().join("|").toStdString();
}

// Annual real profit: the monthly estimate three months a page, each with the form of
// calculation; sheet 07's percentage and dates formatted; two-column rows in 18-character
// fields; the option lines of 56A and 38A by the stored options.
TEST_F(FichaGenerica, LucroRealAnual) {
    Declaracao(1);
    ASSERT_EQ(MesesDaFicha("11"), "111111111111");
    Imprime("11");
    EXPECT_EQ(Cabecalhos(), 4);
    EXPECT_EQ(Textos()
                  .filter(QRegularExpression("^FORMA DE DETERMINAÇÃO DA BASE DE CÁLCULO DO "
                                             "IMPOSTO DE RENDA$"))
                  .size(),
              12);
    // Long descriptions wrap, so three months may need more than their page.
    EXPECT_GE(impressora->Pagina(), 4);

    ASSERT_TRUE(NoIndice("07"));
    Imprime("07");
    EXPECT_TRUE(QRegularExpression("^\\d{1,3},\\d{4} %$")
                    .match(Seguinte("Percentual de Realização"))
                    .hasMatch())
        << Seguinte("Percentual de Realização").toStdString();
    for (const QString &data : {Seguinte("Data da Incorporação"), Seguinte("Data do Evento")})
        EXPECT_TRUE(data.isEmpty() ||
                    QRegularExpression("^\\d\\d/\\d\\d/2004$").match(data).hasMatch())
            << data.toStdString();

    Imprime("04A");
    int linhasDuasColunas = 0;
    for (const QString &texto : Textos())
        if (QRegularExpression("^ +\\S+ +\\S+$").match(texto).hasMatch() && texto.contains(',')) {
            ++linhasDuasColunas;
            EXPECT_EQ(texto.size(), 37) << texto.toStdString();
        }
    EXPECT_GT(linhasDuasColunas, 0);

    ASSERT_TRUE(NoIndice("56A"));
    ExecutaComando("UPDATE " + Tabela("56A") + " SET linha_16 = '0' WHERE In_Declaracao = ?",
                   {chave});
    Imprime("56A");
    EXPECT_TRUE(Textos().contains("16.Escrituração em Meio Magnético:  Não"));
    EXPECT_EQ(Textos().filter("CSLL (MP 1.807/1999, Art. 8º):  ").size(), 1);
}

// Quarterly presumed profit: a sheet off the one-quarter list prints quarters 1 and 2 on one
// page, 3 and 4 on the next; 56B has its bookkeeping line. (The engine refuses to build 14A of
// this profile, so 18A serves.)
TEST_F(FichaGenerica, LucroPresumidoTrimestral) {
    Declaracao(2);
    ASSERT_EQ(TrimestresDaFicha("18A"), "1111");
    Imprime("18A");
    EXPECT_EQ(Cabecalhos(), 2);
    const QRegularExpression titulo("^\\dº Trimestre Valor $");
    QList<int> paginas;
    for (const Impresso &impresso : impressora->impressos)
        if (titulo.match(impresso.texto).hasMatch())
            paginas.append(impresso.pagina);
    EXPECT_EQ(paginas, QList<int>({1, 1, 2, 2}));

    ASSERT_TRUE(NoIndice("56B"));
    Imprime("56B");
    EXPECT_EQ(Textos().filter("   Escrituração: ").size(), 1);
}

// Arbitrated profit: no bookkeeping line on 56B.
TEST_F(FichaGenerica, LucroArbitradoSemEscrituracao) {
    Declaracao(3);
    ASSERT_TRUE(NoIndice("56B"));
    Imprime("56B");
    EXPECT_TRUE(Textos().filter("Escrituração: ").isEmpty());
}

// Quarterly assessment: sheet 13 continues after its row 59 on a new page under a short
// heading, once per quarter.
TEST_F(FichaGenerica, QuebraDaFicha13) {
    Declaracao(5);
    ASSERT_TRUE(NoIndice("13"));
    const int trimestres = int(TrimestresDaFicha("13").count('1'));
    ASSERT_GT(trimestres, 0);
    Imprime("13");
    EXPECT_EQ(Cabecalhos(), 2 * trimestres);
    EXPECT_EQ(Textos().filter(QRegularExpression(" Valor $")).size(), 2 * trimestres);
}

struct PalavraPdf {
    int pagina;
    QRectF caixa;
    QString texto;
};

// The words of a PDF with their boxes in points, through pdftotext -bbox; the page width too.
QList<PalavraPdf> PalavrasPdf(const QString &arquivo, double &largura) {
    QProcess processo;
    processo.start("pdftotext", {"-bbox", arquivo, "-"});
    processo.waitForFinished();
    const QString html = QString::fromUtf8(processo.readAllStandardOutput());
    static const QRegularExpression marca(
        "<page width=\"([\\d.]+)\"|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
        "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    QList<PalavraPdf> palavras;
    int pagina = 0;
    for (const QRegularExpressionMatch &m : marca.globalMatch(html)) {
        if (!m.captured(1).isEmpty()) {
            ++pagina;
            largura = m.captured(1).toDouble();
            continue;
        }
        palavras.append({pagina,
                         QRectF(QPointF(m.captured(2).toDouble(), m.captured(3).toDouble()),
                                QPointF(m.captured(4).toDouble(), m.captured(5).toDouble())),
                         m.captured(6)});
    }
    return palavras;
}

// No word of a printed value-grid sheet overlaps another or runs past the page: a long
// description wraps before the value column.
TEST_F(FichaGenerica, DescricoesNaoInvademValores) {
    int conferidas = 0;
    for (int forma : {1, 5}) {
        Declaracao(forma);
        for (const QString &ficha : {"12A", "04A", "05A", "09A", "13"}) {
            if (!NoIndice(ficha))
                continue;
            Imprime(ficha);
            impressora->Termina();
            double largura = 0;
            const QList<PalavraPdf> palavras = PalavrasPdf(pasta.filePath(ficha + ".pdf"), largura);
            ASSERT_FALSE(palavras.isEmpty()) << ficha.toStdString();
            ++conferidas;
            for (qsizetype i = 0; i < palavras.size(); ++i) {
                const PalavraPdf &a = palavras[i];
                EXPECT_LE(a.caixa.right(), largura)
                    << ficha.toStdString() << " " << a.texto.toStdString();
                const QRectF dentro = a.caixa.adjusted(0.3, 0.3, -0.3, -0.3);
                for (qsizetype j = i + 1; j < palavras.size(); ++j)
                    if (palavras[j].pagina == a.pagina && dentro.intersects(palavras[j].caixa))
                        ADD_FAILURE() << ficha.toStdString() << " forma " << forma << ": \""
                                      << a.texto.toStdString() << "\" over \""
                                      << palavras[j].texto.toStdString() << "\"";
            }
        }
    }
    EXPECT_GE(conferidas, 4);
}

} // namespace
