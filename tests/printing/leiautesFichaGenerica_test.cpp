#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracoesFormas.h"
#include "support/paginaGravada.h"
#include "printing/jobs/fichaGenerica.h"
#include "printing/paginaFicha.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/indiceFichas.h"
#include "store/periodosFicha.h"
#include "store/tabelasDeclaracao.h"

#include <gtest/gtest.h>

#include <QMap>
#include <optional>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace zovi;
using namespace zovi::teste;

namespace {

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
    // Quarters, two a page (14A, which puts a quarter line between them, is built by no
    // profile of the fixtures).
    {"04B", 2},
    {"04C", 2},
    {"05C", 2},
    {"07", 2},
    {"07R", 2},
    {"09B", 2},
    {"12A", 2},
    {"12B", 2},
    {"18A", 2},
    // Quarters, all on the first page.
    {"18B", 0},
    {"36", 0},
};

QSqlRecord LinhaDeclaracao(qint32 chave) {
    QSqlQuery consulta = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {chave});
    consulta.next();
    return consulta.record();
}

// A typed cell of a full declaration: line `item`, value column n and period p hold
// item * 1000 + n * 100 + p reais, and 25 centavos where the mask has decimals.
struct Celula {
    int item = 0;
    int coluna = 0;
    qlonglong Valor(int periodo) const { return item * 1000 + coluna * 100 + periodo; }
};

// The cells of the sheet that keep their typed value in the period, line by line from the
// first (lines that the engine computes, carries over or clears are passed by).
QList<Celula> CelulasDigitadas(const QString &ficha, qint32 chave, int periodo) {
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

class LeiautesFichaGenerica : public TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        PreparaMotorFichas();
        CarregaTabelasFichas();
    }
    void TearDown() override {
        IndiceFichas = {};
        LimpaDeclaracaoCorrente();
        TesteComBase::TearDown();
    }

    // Prints the sheet; what differs from its layout, empty when none; nothing when no typed
    // value of the sheet is printed once in each period.
    std::optional<QStringList> Confere(const Leiaute &leiaute, qint32 chave,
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

        // The sheet headers under which a value is printed, counted from 1 (a page that a long
        // period runs over onto has none).
        const auto paginasDe = [&](qlonglong valor) {
            const QRegularExpression padrao = PadraoValor(valor);
            QList<int> paginas;
            int cabecalhos = 0;
            for (const Impresso &i : impressos) {
                if (i.texto.startsWith("ZOVI 2005"))
                    ++cabecalhos;
                else if (padrao.match(i.texto).hasMatch())
                    paginas.append(cabecalhos);
            }
            return paginas;
        };
        // The known cell: a typed one whose values are printed once each; the first line, or
        // the last where a forced break splits each period.
        QList<Celula> celulas = CelulasDigitadas(ficha, chave, int(periodos.indexOf('1')) + 1);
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

        QStringList diferencas;
        int ordem = 0;
        for (int p = 1; p <= periodos.size(); ++p) {
            if (periodos[p - 1] != '1')
                continue;
            const int pagina = (leiaute.porPagina == 0 ? 0 : ordem / leiaute.porPagina) *
                                   leiaute.paginasPorPeriodo +
                               leiaute.paginasPorPeriodo;
            ++ordem;
            const QList<int> paginas = paginasDe(celula->Valor(p));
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

    QTemporaryDir pasta;
    FormImpressao form;
};

// Each sheet of the layout lists, filled in the profiles that have it with more periods than fit
// on one page: the sheet header (the page the layout starts) under which each period's known
// typed value is printed.
TEST_F(LeiautesFichaGenerica, PaginasEValoresDeCadaPeriodo) {
    QMap<QString, Leiaute> pendentes;
    for (const Leiaute &l : Leiautes)
        pendentes.insert(l.ficha, l);
    QList<DeclaracaoForma> formas = DeclaracoesFormas();
    DeclaracaoForma financeiraTrimestral;
    financeiraTrimestral.nome = "Real_InstituicaoFinanceira_Trimestral";
    financeiraTrimestral.qualificacao = "2";
    financeiraTrimestral.apuracao = "2";
    formas.append(financeiraTrimestral);
    for (const DeclaracaoForma &d : formas) {
        if (pendentes.isEmpty())
            break;
        const qint32 chave = CriaDeclaracaoForma(d);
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

} // namespace
