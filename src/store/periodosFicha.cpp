#include "store/periodosFicha.h"

#include "store/declaracaoCorrente.h"
#include "store/estabelecimentoCorrente.h"
#include "store/textos.h"

#include <QStringList>

namespace zovi {

namespace {

// Position by position, "1" where either text has "1".
QString Uniao(const QString &a, const QString &b) {
    QString uniao(a.size(), QLatin1Char('0'));
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] == QLatin1Char('1') || b.mid(i, 1) == "1")
            uniao[i] = QLatin1Char('1');
    return uniao;
}

bool Entre(const QString &ficha, const QStringList &fichas) {
    return fichas.contains(ficha);
}

// The PIS/Pasep and Cofins sheets whose months follow the regimes under the non-cumulative
// regime, and the product sheets whose first months are always out.
const QStringList FichasApuracaoPisCofins = {"20", "21", "24", "25"};
const QStringList FichasCumulativasPisCofins = {"22A", "26A"};

struct MesesExcluidos {
    QStringList fichas;
    int ultimoMes; // months 1 to this one are cleared
};
const MesesExcluidos MesesForaDaFicha[] = {
    {{"23F", "23J", "27F", "27J"}, 4},
    {{"23G", "24", "27G"}, 1},
    {{"23H", "27H"}, 3},
    {{"23I", "27I"}, 11},
};

} // namespace

QString TrimestresDaFicha(const QString &ficha) {
    const TypeDeclaracao &d = RegDeclaracao;
    const QString forma = d.In_Forma_Tributacao;
    const QStringList presumidas = {"13", "14A", "14B"};
    QString trimestres;
    if (forma == "1") {
        trimestres = d.In_Trimestres_Real;
    } else if (forma == "2") {
        trimestres = d.In_Trimestres_Presumido;
    } else if (forma == "3") {
        trimestres = d.In_Trimestres_Arbitramento;
    } else if (forma == "4") {
        trimestres = Entre(ficha, {"15", "18A"}) ? d.In_Trimestres_Arbitramento.texto()
                                                 : d.In_Trimestres_Real.texto();
    } else if (forma == "5") {
        if (Entre(ficha, presumidas))
            trimestres = d.In_Trimestres_Presumido;
        else if (ficha == "15")
            trimestres = d.In_Trimestres_Arbitramento;
        else
            trimestres = d.In_Trimestres_Periodo;
    } else if (forma == "8") {
        if (Entre(ficha, presumidas) || ficha == "18A")
            trimestres = d.In_Trimestres_Presumido;
        else
            trimestres = Uniao(d.In_Trimestres_Real, d.In_Periodos_Estimativa);
    } else if (forma == "9") {
        if (Entre(ficha, presumidas))
            trimestres = d.In_Trimestres_Presumido;
        else if (ficha == "15")
            trimestres = d.In_Trimestres_Arbitramento;
        else if (ficha == "18A")
            trimestres = Uniao(d.In_Trimestres_Arbitramento, d.In_Trimestres_Presumido);
        else
            trimestres = Uniao(d.In_Trimestres_Real, d.In_Periodos_Estimativa);
    } else {
        trimestres = d.In_Trimestres_Periodo;
    }
    // The special taxation regime is filled in every quarter of the period.
    if (ficha == "19")
        trimestres = d.In_Trimestres_Periodo;
    return trimestres;
}

QString MesesDaFicha(const QString &ficha) {
    const TypeDeclaracao &d = RegDeclaracao;
    const QString forma = d.In_Forma_Tributacao;
    QString meses;
    if (ficha == "29")
        meses = RegEstabelecimento.In_Cria_IPI_Meses;
    else if ((forma == "4" || forma == "8" || forma == "9") && Entre(ficha, {"11", "16"}))
        meses = d.In_Meses_Real;
    else
        meses = d.In_Meses_Periodo;

    // Under the non-cumulative regime the PIS/Pasep and Cofins sheets follow the regime of
    // each month.
    const bool naoCumulativo = (d.In_Qualificacao_PJ == "1" || d.In_Qualificacao_PJ == "4") &&
                               d.In_PisPasepCofinsRegimeCumulativo == "2";
    if (naoCumulativo && (forma == "4" || forma == "8" || forma == "9")) {
        if (Entre(ficha, FichasApuracaoPisCofins))
            meses = d.In_Meses_Real;
        else if (Entre(ficha, FichasCumulativasPisCofins))
            meses = forma == "4"   ? d.In_Meses_Arbitramento.texto()
                    : forma == "8" ? d.In_Meses_Presumido.texto()
                                   : Uniao(d.In_Meses_Arbitramento, d.In_Meses_Presumido);
    }

    for (const auto &excluidos : MesesForaDaFicha)
        if (Entre(ficha, excluidos.fichas))
            for (int m = 1; m <= excluidos.ultimoMes && m <= meses.size(); ++m)
                meses[m - 1] = QLatin1Char('0');
    return meses;
}

int ColunasDeValor(const QString &nuMaxColunas) {
    switch (ValorTexto(nuMaxColunas)) {
    case 2:
    case 5:
    case 13:
        return 1;
    case 3:
    case 9:
    case 25:
        return 2;
    case 4:
    case 37:
        return 3;
    default:
        return 0;
    }
}

} // namespace zovi
