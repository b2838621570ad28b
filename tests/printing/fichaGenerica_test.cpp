#include "support/baseTeste.h"
#include "printing/jobs/fichaGenerica.h"
#include "printing/paginaFicha.h"
#include "printkit/paginaImpressao.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/periodosFicha.h"
#include "store/tabelasDeclaracao.h"
#include "store/tipoPeriodo.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracoesFormas.h"
#include "support/paginaGravada.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>

using namespace zovi;
using namespace zovi::teste;

namespace {

QSqlRecord LinhaDeclaracao(qint64 chave) {
    QSqlQuery consulta = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {chave});
    consulta.next();
    return consulta.record();
}

// How a sheet's periods share the pages: periods a page (0: every period on the first page) and
// the pages one period takes (a forced break inside it).
struct Leiaute {
    const char *ficha;
    int porPagina;
    int paginasPorPeriodo = 1;
    int periodosMinimos = 0; // periods a profile must fill; 0: more than fit on one page
};

const Leiaute Leiautes[] = {
    // Months, three a page.
    {"11", 3},
    {"16", 3},
    {"57", 3},
    {"23B", 3},
    {"23C", 3},
    {"23D", 3},
    {"23E", 3},
    {"23J", 3},
    {"27B", 3},
    {"27C", 3},
    {"27D", 3},
    {"27E", 3},
    {"27J", 3},
    // Months, two a page.
    {"22C", 2},
    {"26C", 2},
    {"23F", 2},
    {"27F", 2},
    // Months, one a page (the free-trade zone's products come in December alone).
    {"20", 1},
    {"21", 1},
    {"22A", 1},
    {"22B", 1},
    {"23A", 1},
    {"23G", 1},
    {"23H", 1},
    {"23I", 1, 1, 1},
    {"24", 1},
    {"25", 1},
    {"26A", 1},
    {"26B", 1},
    {"27A", 1},
    {"27G", 1},
    {"27H", 1},
    {"27I", 1, 1, 1},
    // Quarters, one a page; 13 and 14B break after a row of their own.
    {"17", 1},
    {"17R", 1},
    {"04A", 1},
    {"04AR", 1},
    {"05A", 1},
    {"05AR", 1},
    {"05B", 1},
    {"06A", 1},
    {"06AR", 1},
    {"06B", 1},
    {"06C", 1},
    {"08", 1},
    {"09A", 1},
    {"09AR", 1},
    {"09C", 1},
    {"10", 1},
    {"13", 1, 2},
    {"14B", 1, 2},
    {"15", 1},
    // Quarters, two a page (14A puts a quarter line between them).
    {"04B", 2},
    {"04C", 2},
    {"05C", 2},
    {"07", 2},
    {"07R", 2},
    {"09B", 2},
    {"12A", 2},
    {"12B", 2},
    {"18A", 2},
    {"14A", 2},
    // Quarters, all on the first page.
    {"18B", 0},
    {"36", 0},
};

// A typed cell of a full declaration: line `item`, value column n and period p hold
// item * 1000 + n * 100 + p reais, and 25 centavos where the mask has decimals.
struct Celula {
    int item = 0;
    int coluna = 0;
    qlonglong Valor(int periodo) const { return item * 1000 + coluna * 100 + periodo; }
};

// The cells of the sheet that keep their typed value in the period, line by line from the
// first (lines that the engine computes, carries over or clears are passed by).
QList<Celula> CelulasDigitadas(const QString &ficha, qint64 chave, int periodo) {
    const QString tabela = ConfigDaFicha(ficha).No_Tabela.trimmed();
    const QStringList colunas = NomesColunas(tabela);
    const bool porColuna = colunas.contains("In_Coluna", Qt::CaseInsensitive);
    QString filtro = " WHERE In_Declaracao = ?";
    QVariantList valores = {chave};
    if (colunas.contains("In_Ficha", Qt::CaseInsensitive)) {
        filtro += " AND In_Ficha = ?";
        valores.append(ficha);
    }
    filtro += colunas.contains("In_Mes", Qt::CaseInsensitive) ? " AND In_Mes = ?"
                                                              : " AND In_Trimestre = ?";
    valores.append(periodo);
    QList<Celula> celulas;
    for (int item = 1; item <= 99; ++item)
        for (int n = 1; n <= (porColuna ? 3 : 1); ++n) {
            const Celula celula{item, n};
            const QString campo = QString("Linha_%1").arg(item, 2, 10, QLatin1Char('0'));
            if (!colunas.contains(campo, Qt::CaseInsensitive))
                continue;
            const QVariant guardado =
                ValorUnico("SELECT " + campo + " FROM " + tabela + filtro +
                               (porColuna ? QString(" AND In_Coluna = %1").arg(n) : QString()),
                           valores);
            if (guardado.toLongLong() / 10000 == celula.Valor(periodo))
                celulas.append(celula);
        }
    return celulas;
}

// An amount as printed, with or without the thousands separator, and any decimals.
QRegularExpression PadraoValor(qlonglong reais) {
    QString digitos = QString::number(reais), padrao;
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        if (i > 0 && (digitos.size() - i) % 3 == 0)
            padrao += "\\.?";
        padrao += digitos[i];
    }
    return QRegularExpression("(^|\\s)" + padrao + "(,\\d+)?($|\\s)");
}

// A declaration the layout table is checked on, made and left current by its maker.
struct DeclaracaoLeiaute {
    QString nome;
    std::function<qint64()> cria;
};

// Every form of DeclaracoesFormas, a financial company of quarterly assessment, and presumed
// profit without Refis (the one whose sheet 14A the engine builds).
QList<DeclaracaoLeiaute> DeclaracoesLeiautes() {
    QList<DeclaracaoForma> formas = DeclaracoesFormas();
    DeclaracaoForma financeiraTrimestral;
    financeiraTrimestral.nome = "Real_InstituicaoFinanceira_Trimestral";
    financeiraTrimestral.qualificacao = "2";
    financeiraTrimestral.apuracao = "2";
    formas.append(financeiraTrimestral);
    QList<DeclaracaoLeiaute> declaracoes;
    for (const DeclaracaoForma &d : formas)
        declaracoes.append({d.nome, [d] { return CriaDeclaracaoForma(d); }});
    declaracoes.append({"Presumido_SemRefis", [] {
                            QVariantMap perfil = PerfilCompleto(2);
                            perfil["In_Refis"] = "0";
                            return CriaDeclaracaoCompleta(perfil);
                        }});
    return declaracoes;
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
    // The text printed right after the one that starts so, past its line's number.
    QString Seguinte(const QString &inicio) const {
        static const QRegularExpression numero("^\\d+\\.");
        const QStringList textos = Textos();
        for (qsizetype i = 0; i + 1 < textos.size(); ++i)
            if (QString(textos[i]).remove(numero).startsWith(inicio))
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

    // Prints the sheet; what differs from its layout, empty when none; nothing when no typed
    // value of the sheet is printed once in each period.
    std::optional<QStringList> Confere(const Leiaute &leiaute, qint64 declaracao,
                                       const QString &periodos) {
        const QString ficha = leiaute.ficha;
        PaginaGravada impressora(pasta.filePath(ficha + ".pdf"));
        form.impressora = &impressora;
        form.PaginaImpressao = 0;
        ImprimeFichaGenerica(form, ficha, ColunasFichaGenerica(ficha));
        const QList<Impresso> impressos = impressora.impressos;
        impressora.Aborta();
        if (!caixa.exibidas.isEmpty())
            return QStringList{"mensagem " + caixa.exibidas[0].texto};

        // The sheet headers the layout opens under which a value is printed, counted from 1 (the
        // header of a page that a long period runs over onto is not counted).
        const QList<int> passadas = impressora.paginasPassadas;
        const auto paginasDe = [&](qlonglong valor) {
            const QRegularExpression padrao = PadraoValor(valor);
            QList<int> paginas;
            int cabecalhos = 0;
            for (const Impresso &i : impressos) {
                if (i.texto.startsWith("ZOVI 2005")) {
                    if (!passadas.contains(i.pagina))
                        ++cabecalhos;
                } else if (padrao.match(i.texto).hasMatch()) {
                    paginas.append(cabecalhos);
                }
            }
            return paginas;
        };
        // The known cell: a typed one whose values are printed once each; the first line, or
        // the last where a forced break splits each period.
        QList<Celula> celulas = CelulasDigitadas(ficha, declaracao, int(periodos.indexOf('1')) + 1);
        if (leiaute.paginasPorPeriodo > 1)
            std::reverse(celulas.begin(), celulas.end());
        const auto unica = [&](const Celula &c) {
            for (int p = 1; p <= periodos.size(); ++p)
                if (periodos[p - 1] == '1' && paginasDe(c.Valor(p)).size() != 1)
                    return false;
            return true;
        };
        const auto celula = std::find_if(celulas.begin(), celulas.end(), unica);
        if (celula == celulas.end())
            return std::nullopt;

        // Where a period runs over onto a page, the periods that follow fill that page first:
        // the count of periods a header opens a page for holds up to there, and later periods
        // keep their order under the headers that follow.
        QStringList diferencas;
        int ordem = 0;
        int anterior = 0;
        const bool passam = !passadas.isEmpty() && leiaute.paginasPorPeriodo == 1;
        for (int p = 1; p <= periodos.size(); ++p) {
            if (periodos[p - 1] != '1')
                continue;
            const int pagina = (leiaute.porPagina == 0 ? 0 : ordem / leiaute.porPagina) *
                                   leiaute.paginasPorPeriodo +
                               leiaute.paginasPorPeriodo;
            ++ordem;
            const QList<int> paginas = paginasDe(celula->Valor(p));
            if (passam) {
                if (paginas.size() != 1 || paginas[0] < anterior || paginas[0] > pagina)
                    diferencas.append(QString("período %1: linha %2/%3 sob o cabeçalho %4, "
                                              "depois do %5, até o %6")
                                          .arg(p)
                                          .arg(celula->item)
                                          .arg(celula->coluna)
                                          .arg(paginas.value(0))
                                          .arg(anterior)
                                          .arg(pagina));
                anterior = paginas.value(0);
                continue;
            }
            if (paginas != QList<int>{pagina})
                diferencas.append(QString("período %1: linha %2/%3 sob o cabeçalho %4, esperado %5")
                                      .arg(p)
                                      .arg(celula->item)
                                      .arg(celula->coluna)
                                      .arg(paginas.value(0))
                                      .arg(pagina));
        }
        return diferencas;
    }

    qint64 chave = 0;
    QTemporaryDir pasta;
    std::unique_ptr<PaginaGravada> impressora;
    FormImpressao form;
};

// Headings of two columns: the second heading line of the rural variants cuts both column
// headings; the balance sheets tell the two years under one heading.
TEST_F(FichaGenerica, CabecalhoDe06ARAnual) {
    Declaracao(1);
    const struct {
        QString ficha;
        int colunas; // as the sheet's print asks
        QString texto;
    } casos[] = {
        {"06AR", 1, " Geral       Rural   "},
        {"45A", 2, "  Anterior       da Declaração"},
        {"46C", 2, "  Anterior       da Declaração"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ficha.toStdString());
        impressora = std::make_unique<PaginaGravada>(pasta.filePath(c.ficha + ".pdf"));
        form.impressora = impressora.get();
        FichaEmMontagem montagem;
        Carrega_Config_Ficha(montagem, 2, c.ficha);
        int colunas = c.colunas;
        ImprimeCabecalhoColunas(montagem, form, c.ficha, colunas, {});
        EXPECT_EQ(colunas, 2);
        EXPECT_TRUE(Textos().contains(c.texto)) << Textos().join("|").toStdString();
    }
}

// Annual real profit: the monthly estimate three months a page (a page a month runs over onto
// filled first), each with the form of calculation; sheet 07's percentage and dates formatted;
// two-column rows in 18-character fields; the option lines of 56A and 38A by the stored options.
TEST_F(FichaGenerica, LucroRealAnual) {
    Declaracao(1);
    ASSERT_EQ(MesesDaFicha("11"), "111111111111");
    Imprime("11");
    // Three months a page under a sheet header; the months after one that runs over onto a
    // page fill that page first, so the twelve months take five pages, not eight.
    EXPECT_EQ(Cabecalhos() - impressora->paginasPassadas.size(), 2);
    EXPECT_EQ(Cabecalhos(), impressora->Pagina()); // a page three months run over onto too
    EXPECT_LE(impressora->Pagina(), 5);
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
    // The accounting office's CNPJ and the closing date print through their masks, as the grid
    // shows them, not as the digits they are kept as.
    const QStringList textos = Textos();
    const auto valorDaLinha = [&](const QString &inicio) {
        const qsizetype i = textos.indexOf(QRegularExpression("^" + inicio + ".*"));
        return i >= 0 && i + 1 < textos.size() ? textos[i + 1].trimmed() : QString();
    };
    EXPECT_EQ(valorDaLinha("16\\.CNPJ do Escritório"), "11.222.333/0001-81");
    EXPECT_EQ(valorDaLinha("17\\.Data do Encerramento"), "01/03/2004");
}

// Arbitrated profit: no bookkeeping line on 56B.
TEST_F(FichaGenerica, LucroArbitradoSemEscrituracao) {
    Declaracao(3);
    ASSERT_TRUE(NoIndice("56B"));
    Imprime("56B");
    EXPECT_TRUE(Textos().filter("Escrituração: ").isEmpty());
}

// Quarterly assessment: sheet 13 continues after its row 59 on a new page under a short
// heading, once per quarter; every page has its header, and a page its rows run onto repeats
// the quarter's column heading.
TEST_F(FichaGenerica, QuebraDaFicha13) {
    Declaracao(5);
    ASSERT_TRUE(NoIndice("13"));
    const int trimestres = int(TrimestresDaFicha("13").count('1'));
    ASSERT_GT(trimestres, 0);
    Imprime("13");
    EXPECT_EQ(Cabecalhos() - impressora->paginasPassadas.size(), 2 * trimestres);
    EXPECT_EQ(Cabecalhos(), impressora->Pagina());
    EXPECT_EQ(Textos().filter(QRegularExpression(" Valor $")).size(),
              2 * trimestres + impressora->paginasPassadas.size());
}

// Each sheet of the layout lists, filled in the profiles that have it with more periods than fit
// on one page: the sheet header (the page the layout starts) under which each period's known
// typed value is printed.
TEST_F(FichaGenerica, PaginasEValoresDeCadaPeriodo) {
    QMap<QString, Leiaute> pendentes;
    for (const Leiaute &l : Leiautes)
        pendentes.insert(l.ficha, l);
    for (const DeclaracaoLeiaute &d : DeclaracoesLeiautes()) {
        if (pendentes.isEmpty())
            break;
        chave = d.cria();
        form.RsDeclaracao = LinhaDeclaracao(chave);
        for (const auto &linha : IndiceFichas) {
            const QString ficha = linha[IndiceFicha::Ficha].trimmed();
            if (!pendentes.contains(ficha))
                continue;
            const Leiaute leiaute = pendentes.value(ficha);
            const QString tipo = ConfigDaFicha(ficha).In_Mensal_Trimestral_Anual.trimmed();
            const bool mensal = tipo == "M" || tipo == "DM";
            if (!mensal && tipo != "T" && RegDeclaracao.In_Forma_Apuracao == "1")
                continue; // printed as one annual column
            const QString periodos = mensal ? MesesDaFicha(ficha) : TrimestresDaFicha(ficha);
            const int minimo = leiaute.periodosMinimos > 0 ? leiaute.periodosMinimos
                                                           : std::max(leiaute.porPagina, 1) + 1;
            if (periodos.count('1') < minimo)
                continue;
            const std::optional<QStringList> diferencas = Confere(leiaute, chave, periodos);
            if (!diferencas)
                continue;
            for (const QString &diferenca : *diferencas)
                ADD_FAILURE() << ficha.toStdString() << " (" << d.nome.toStdString()
                              << "): " << diferenca.toStdString();
            pendentes.remove(ficha);
        }
        IndiceFichas = {};
        LimpaDeclaracaoCorrente();
    }
    EXPECT_TRUE(pendentes.isEmpty()) << "sem perfil: " << pendentes.keys().join(" ").toStdString();
}

// Each printed line starts with the number the grid shows beside it; headings have none.
TEST_F(FichaGenerica, LinhasImpressasComSeuNumero) {
    Declaracao(1);
    Imprime("09A");
    const QStringList textos = Textos();
    int numeradas = 0;
    for (const LinhaFicha &linha : form.FichaImpressa->LinhasFicha) {
        const QString inicio = linha.descricao.section(' ', 0, 0);
        const QString numerado = QString::number(linha.item) + "." + inicio;
        const bool impresso = std::any_of(textos.begin(), textos.end(), [&](const QString &t) {
            return t.startsWith(linha.item > 0 ? numerado : inicio);
        });
        EXPECT_TRUE(impresso) << numerado.toStdString();
        numeradas += linha.item > 0;
    }
    EXPECT_GT(numeradas, 10);
}

struct PalavraPdf {
    int pagina;
    QRectF caixa;
    QString texto;
};

// The words of a PDF with their boxes in points, through pdftotext -bbox; the page size too.
QList<PalavraPdf> PalavrasPdf(const QString &arquivo, QSizeF &tamanho) {
    QProcess processo;
    processo.start("pdftotext", {"-bbox", arquivo, "-"});
    processo.waitForFinished();
    const QString html = QString::fromUtf8(processo.readAllStandardOutput());
    static const QRegularExpression marca("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\"|<word "
                                          "xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                          "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    QList<PalavraPdf> palavras;
    int pagina = 0;
    for (const QRegularExpressionMatch &m : marca.globalMatch(html)) {
        if (!m.captured(1).isEmpty()) {
            ++pagina;
            tamanho = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        palavras.append({pagina,
                         QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                                QPointF(m.captured(5).toDouble(), m.captured(6).toDouble())),
                         m.captured(7)});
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
            QSizeF tamanho;
            const QList<PalavraPdf> palavras = PalavrasPdf(pasta.filePath(ficha + ".pdf"), tamanho);
            const double largura = tamanho.width();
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

// Points of a PDF page below its printable area (the 0.25-inch margin); points that a period's
// tallest heading, the form of calculation and three rows take in size 9.
constexpr double MargemPdf = 18;
constexpr double EspacoPeriodo = 125;

// What the pages of a printed sheet show of how its periods share them.
struct PeriodosNasPaginas {
    QStringList diferencas;
    // A page holds the count; of a one-period sheet, a page that had room for the next.
    bool mostra = false;
};

// Reads the periods of a sheet from the words of its pages (numbered from 1). A period begins
// under its heading ("Discriminação" and the period's title); a page that a period ran onto
// opens with the same heading. The pages a header opens for its periods go on over those a
// period ran onto by a forced break (`quebraForcada`); elsewhere a page that a period ran onto
// is opened for as many again. Where a page's periods leave room for another one's heading and
// first rows and the next one starts on a new page, the page holds the count.
PeriodosNasPaginas LePeriodosNasPaginas(QList<PalavraPdf> palavras, double altura, int porPagina,
                                        bool quebraForcada) {
    std::sort(palavras.begin(), palavras.end(), [](const PalavraPdf &a, const PalavraPdf &b) {
        return std::tuple(a.pagina, a.caixa.top(), a.caixa.left()) <
               std::tuple(b.pagina, b.caixa.top(), b.caixa.left());
    });
    struct Pagina {
        QStringList cabecalhos;
        double fim = 0; // the bottom of its last line
    };
    QList<Pagina> paginas;
    QString linha;
    double topo = -1;
    const auto fechaLinha = [&] {
        if (linha.startsWith("Discriminação "))
            paginas.last().cabecalhos.append(linha);
        linha.clear();
    };
    for (const PalavraPdf &p : palavras) {
        if (p.pagina != paginas.size()) {
            if (!paginas.isEmpty())
                fechaLinha();
            paginas.resize(p.pagina);
            topo = -1;
        } else if (p.caixa.top() - topo > 5) {
            fechaLinha();
        }
        if (linha.isEmpty())
            topo = p.caixa.top();
        linha += (linha.isEmpty() ? "" : " ") + p.texto;
        paginas.last().fim = std::max(paginas.last().fim, p.caixa.bottom());
    }
    if (!paginas.isEmpty())
        fechaLinha();

    PeriodosNasPaginas lido;
    bool vistoComEspaco = false, contagemVista = false;
    int inicios = 0, grupos = 0;
    for (qsizetype k = 0; k < paginas.size(); ++k) {
        const Pagina &pagina = paginas[k];
        const bool continua = k > 0 && !pagina.cabecalhos.isEmpty() &&
                              !paginas[k - 1].cabecalhos.isEmpty() &&
                              pagina.cabecalhos[0] == paginas[k - 1].cabecalhos.last();
        if (!(continua && quebraForcada)) {
            inicios = 0;
            ++grupos;
        }
        inicios += int(pagina.cabecalhos.size()) - (continua ? 1 : 0);
        if (inicios > porPagina)
            lido.diferencas.append(QString("página %1: %2 períodos").arg(k + 1).arg(inicios));
        contagemVista = contagemVista || inicios == porPagina;
        const bool proximoNovo =
            k + 1 < paginas.size() && !paginas[k + 1].cabecalhos.isEmpty() &&
            paginas[k + 1].cabecalhos[0] != pagina.cabecalhos.value(pagina.cabecalhos.size() - 1);
        if (proximoNovo && altura - MargemPdf - pagina.fim >= EspacoPeriodo) {
            vistoComEspaco = true;
            if (inicios != porPagina)
                lido.diferencas.append(
                    QString("página %1: %2 períodos e espaço para outro").arg(k + 1).arg(inicios));
        }
    }
    lido.mostra = contagemVista && (porPagina > 1 || vistoComEspaco || grupos == 1);
    return lido;
}

// One-period sheets whose periods never leave a page room for the next one's heading and first
// rows: their pages are the same whatever the count, and show only that no page holds two.
const QStringList PeriodosSemEspacoAoFim = {"04AR", "06AR", "06B", "09AR", "17", "17R", "21", "25"};

// Every sheet that prints by period has its entry in the layout table; printed to PDF in the
// declarations until its pages show the count, each page holds as many periods as its entry
// says, no more, and that many where the next would have fitted.
TEST_F(FichaGenerica, PeriodosPorPaginaNoPdf) {
    QMap<QString, Leiaute> pendentes;
    for (const Leiaute &l : Leiautes)
        pendentes.insert(l.ficha, l);
    int porPeriodo = 0;
    for (const EntradaDicFichas &entrada : aDicFichas) {
        const QString ficha = entrada[ValorFicha::Nu_Ficha].toString().trimmed();
        const Periodicidade tipo(ConfigDaFicha(ficha).In_Mensal_Trimestral_Anual.trimmed());
        if (ColunasFichaGenerica(ficha) == 0 || tipo.UmaColunaAnual(false))
            continue;
        ++porPeriodo;
        EXPECT_TRUE(pendentes.contains(ficha)) << ficha.toStdString() << " sem leiaute";
    }
    EXPECT_EQ(porPeriodo, pendentes.size());
    for (const DeclaracaoLeiaute &d : DeclaracoesLeiautes()) {
        if (pendentes.isEmpty())
            break;
        chave = d.cria();
        form.RsDeclaracao = LinhaDeclaracao(chave);
        // The pending sheets of the declaration, one after the other in one PDF.
        struct Impressa {
            QString ficha;
            int primeira = 0, ultima = 0; // pages
        };
        QList<Impressa> impressas;
        const QString arquivo = pasta.filePath(d.nome + ".pdf");
        {
            PaginaImpressao impressora(arquivo);
            form.impressora = &impressora;
            form.PaginaImpressao = 0;
            for (const auto &linha : IndiceFichas) {
                const QString ficha = linha[IndiceFicha::Ficha].trimmed();
                if (!pendentes.contains(ficha))
                    continue;
                const int minimos = pendentes.value(ficha).periodosMinimos;
                const Periodicidade tipo(ConfigDaFicha(ficha).In_Mensal_Trimestral_Anual.trimmed());
                if (tipo.UmaColunaAnual(RegDeclaracao.In_Forma_Apuracao == "1") ||
                    (tipo.ColunasPorMes() ? MesesDaFicha(ficha) : TrimestresDaFicha(ficha))
                            .count('1') < (minimos > 0 ? minimos : 2))
                    continue;
                const int primeira = form.PaginaImpressao == 0 ? 1 : impressora.Pagina() + 1;
                ImprimeFichaGenerica(form, ficha, ColunasFichaGenerica(ficha));
                ASSERT_TRUE(caixa.exibidas.isEmpty()) << ficha.toStdString();
                impressas.append({ficha, primeira, impressora.Pagina()});
            }
            impressora.Termina();
        }
        QSizeF tamanho;
        const QList<PalavraPdf> palavras =
            impressas.isEmpty() ? QList<PalavraPdf>{} : PalavrasPdf(arquivo, tamanho);
        for (const Impressa &impressa : impressas) {
            QList<PalavraPdf> daFicha;
            for (PalavraPdf palavra : palavras)
                if (palavra.pagina >= impressa.primeira && palavra.pagina <= impressa.ultima) {
                    palavra.pagina -= impressa.primeira - 1;
                    daFicha.append(palavra);
                }
            const Leiaute leiaute = pendentes.value(impressa.ficha);
            const bool quebraForcada = leiaute.paginasPorPeriodo > 1;
            const PeriodosNasPaginas lido =
                LePeriodosNasPaginas(daFicha, tamanho.height(),
                                     leiaute.porPagina == 0 ? 4 : leiaute.porPagina, quebraForcada);
            for (const QString &diferenca : lido.diferencas)
                ADD_FAILURE() << impressa.ficha.toStdString() << " (" << d.nome.toStdString()
                              << "): " << diferenca.toStdString();
            if (lido.mostra || PeriodosSemEspacoAoFim.contains(impressa.ficha))
                pendentes.remove(impressa.ficha);
        }
        IndiceFichas = {};
        LimpaDeclaracaoCorrente();
    }
    EXPECT_TRUE(pendentes.isEmpty())
        << "sem páginas que mostrem: " << pendentes.keys().join(" ").toStdString();
}

} // namespace
