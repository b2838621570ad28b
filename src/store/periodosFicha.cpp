#include "store/periodosFicha.h"

#include "store/declaracaoCorrente.h"
#include "store/estabelecimentoCorrente.h"
#include "store/perfilFicha.h"
#include "store/textos.h"

#include <QStringList>

#include <algorithm>
#include <initializer_list>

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

// Sheet codes compared where they stand: these run for every period column of a walk.
using Codigos = std::initializer_list<QStringView>;

bool Entre(const QString &ficha, Codigos fichas) {
    return std::find(fichas.begin(), fichas.end(), QStringView(ficha)) != fichas.end();
}

// The months cleared on the product sheets whose first months are always out: 1 to this one.
int UltimoMesForaDaFicha(const QString &ficha) {
    if (Entre(ficha, {u"23F", u"23J", u"27F", u"27J"}))
        return 4;
    if (Entre(ficha, {u"23G", u"24", u"27G"}))
        return 1;
    if (Entre(ficha, {u"23H", u"27H"}))
        return 3;
    if (Entre(ficha, {u"23I", u"27I"}))
        return 11;
    return 0;
}

} // namespace

QString TrimestresDaFicha(const QString &ficha) {
    const TypeDeclaracao &d = RegDeclaracao;
    const QString forma = d.In_Forma_Tributacao;
    const Codigos presumidas = {u"13", u"14A", u"14B"};
    QString trimestres;
    if (forma == "1") {
        trimestres = d.In_Trimestres_Real;
    } else if (forma == "2") {
        trimestres = d.In_Trimestres_Presumido;
    } else if (forma == "3") {
        trimestres = d.In_Trimestres_Arbitramento;
    } else if (forma == "4") {
        trimestres = Entre(ficha, {u"15", u"18A"}) ? d.In_Trimestres_Arbitramento.texto()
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
    const QChar forma = d.In_Forma_Tributacao[0];
    QString meses;
    if (ficha == u"29")
        meses = RegEstabelecimento.In_Cria_IPI_Meses;
    else if ((forma == u'4' || forma == u'8' || forma == u'9') &&
             ColunasDoCodigo(ficha).estimativa != Estimativa::Nenhuma)
        meses = d.In_Meses_Real;
    else
        meses = d.In_Meses_Periodo;

    // Under the non-cumulative regime the PIS/Pasep and Cofins sheets follow the regime of
    // each month.
    const bool naoCumulativo = (d.In_Qualificacao_PJ == "1" || d.In_Qualificacao_PJ == "4") &&
                               d.In_PisPasepCofinsRegimeCumulativo == "2";
    if (naoCumulativo && (forma == u'4' || forma == u'8' || forma == u'9')) {
        if (Entre(ficha, {u"20", u"21", u"24", u"25"}))
            meses = d.In_Meses_Real;
        else if (Entre(ficha, {u"22A", u"26A"}))
            meses = forma == u'4'   ? d.In_Meses_Arbitramento.texto()
                    : forma == u'8' ? d.In_Meses_Presumido.texto()
                                    : Uniao(d.In_Meses_Arbitramento, d.In_Meses_Presumido);
    }

    const int ultimoFora = UltimoMesForaDaFicha(ficha);
    for (int m = 1; m <= ultimoFora && m <= meses.size(); ++m)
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
