#include "store/periodosDeclaracao.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/formasTributacao.h"
#include "store/perfilFicha.h"
#include "store/regNova.h"
#include "store/textos.h"

#include <algorithm>

namespace zovi {

namespace {

constexpr int Trimestres = 4;
constexpr int Meses = 12;

int TrimestreDoMes(int mes) {
    return (mes - 1) / 3 + 1;
}

void Marca(QString &flags, int posicao, QChar valor = QLatin1Char('1')) {
    flags[posicao - 1] = valor;
}

// The months of quarter q that lie in the period get "1".
void MarcaMesesDoTrimestre(QString &meses, int trimestre, const QString &mesesPeriodo) {
    for (int m = 3 * trimestre - 2; m <= 3 * trimestre; ++m)
        if (Marcado(mesesPeriodo, m))
            Marca(meses, m);
}

int PrimeiroMarcado(const QString &flags) {
    return static_cast<int>(flags.indexOf('1')) + 1;
}
int UltimoMarcado(const QString &flags) {
    return static_cast<int>(flags.lastIndexOf('1')) + 1;
}

// The estimate periods of an allowed per-quarter combination of forms 8 and 9; "0000" when
// the combination is not in the table.
QString PeriodosEstimativa(const TypeNova &r, const QString &codigos) {
    const QVariant estimativa = ValorUnico(
        "SELECT Trimestres_Estimativa FROM CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL WHERE In_Refis = ? "
        "AND In_Forma_Tributacao = ? AND In_Situacao = ? AND Trimestre1 = ? AND Trimestre2 = ? "
        "AND Trimestre3 = ? AND Trimestre4 = ?",
        {r.In_Refis.texto(), r.In_Forma_Tributacao.texto(), r.In_Situacao_Declaracao.texto(),
         codigos.mid(0, 1), codigos.mid(1, 1), codigos.mid(2, 1), codigos.mid(3, 1)});
    if (!estimativa.isValid())
        return "0000";
    return estimativa.toString().left(Trimestres).leftJustified(Trimestres, QLatin1Char(' '));
}

} // namespace

void CalculaPeriodosDeclaracao(const QString &periodoInicial, const QString &periodoFinal,
                               const QString &indicadorIPI, const QString &indicadorLimiteIPI) {
    TypeNova &r = RegNova;
    const QString forma = r.In_Forma_Tributacao.texto();
    const bool formaMista = forma == "8" || forma == "9";

    // 1. The months of the period; a month outside 1..12 lies in no period.
    const QString inicio = periodoInicial.trimmed().isEmpty() ? QString("0101") : periodoInicial;
    const int mesInicial = std::max(int(ValorTexto(inicio.mid(2, 2))), 1);
    const int mesFinal = std::min(int(ValorTexto(periodoFinal.mid(2, 2))), Meses);

    // 2.
    r.In_IPI_Muda_Mes = indicadorIPI == "1" && indicadorLimiteIPI == "1"
                            ? static_cast<qint16>(ValorTexto(r.MesLimiteIPI.texto()))
                            : 0;

    // 3-5. Everything derived starts from "0"; forms 3, 4 and 5 keep the dialog's arbitration.
    const QString zeroTrimestres(Trimestres, '0');
    const QString zeroMeses(Meses, '0');
    QString real = zeroTrimestres, presumido = zeroTrimestres, periodo = zeroTrimestres;
    QString estimativa = zeroTrimestres;
    QString arbitramento = (forma == "3" || forma == "4" || forma == "5")
                               ? r.In_Trimestres_Arbitramento.texto()
                               : zeroTrimestres;
    QString mesesReal = zeroMeses, mesesPresumido = zeroMeses, mesesArbitramento = zeroMeses;
    QString mesesPeriodo = zeroMeses;
    r.In_Meses_Apuracao_IR_CSLL = zeroMeses;

    // 6. Quarters of the period.
    for (int m = mesInicial; m <= mesFinal; ++m)
        Marca(periodo, TrimestreDoMes(m));
    r.In_Qtd_Trimestres_Periodo = QString::number(periodo.count('1'));
    r.Pri_Trimestre_Periodo = static_cast<qint16>(PrimeiroMarcado(periodo));
    r.Ult_Trimestre_Periodo = static_cast<qint16>(UltimoMarcado(periodo));

    // 7. Regime of each quarter.
    const QString codigosAntes = r.In_Trimestres_Apuracao_IR_CSLL.texto();
    for (int q = 1; q <= Trimestres; ++q) {
        const bool noPeriodo = Marcado(periodo, q);
        if (forma == "1" || ImuneOuIsenta(forma)) {
            Marca(real, q, periodo[q - 1]);
        } else if (forma == "2") {
            Marca(presumido, q, periodo[q - 1]);
        } else if (forma == "3") {
            Marca(arbitramento, q, periodo[q - 1]);
        } else if (forma == "4" || forma == "5") {
            const bool livre = arbitramento.mid(q - 1, 1) == "0" && noPeriodo;
            Marca(forma == "4" ? real : presumido, q, livre ? '1' : '0');
        } else if (formaMista) {
            const QString codigo = codigosAntes.mid(q - 1, 1);
            if (codigo == "2")
                Marca(real, q);
            else if (codigo == "3")
                Marca(presumido, q);
            else if (codigo == "4" && forma == "9")
                Marca(arbitramento, q);
        }
    }

    // 8.
    r.Pri_Trimestre_Arbitramento = static_cast<qint16>(PrimeiroMarcado(arbitramento));

    // 9. Months of the period.
    for (int m = mesInicial; m <= mesFinal; ++m)
        Marca(mesesPeriodo, m);
    r.In_Qtd_Meses_Periodo = QString::number(mesesPeriodo.count('1'));
    r.Pri_Mes_Periodo = static_cast<qint16>(PrimeiroMarcado(mesesPeriodo));
    r.Ult_Mes_Periodo = static_cast<qint16>(UltimoMarcado(mesesPeriodo));

    // 10.
    for (int q = 1; q <= Trimestres; ++q) {
        if (Marcado(presumido, q))
            MarcaMesesDoTrimestre(mesesPresumido, q, mesesPeriodo);
        if (Marcado(arbitramento, q))
            MarcaMesesDoTrimestre(mesesArbitramento, q, mesesPeriodo);
    }

    // 11. Per-quarter codes, derived for every form but 8 and 9; a quarter under no regime
    // keeps its code.
    QString codigos = codigosAntes;
    if (!formaMista) {
        for (int q = 1; q <= Trimestres; ++q) {
            if (Marcado(arbitramento, q))
                Marca(codigos, q, '4');
            else if (Marcado(presumido, q))
                Marca(codigos, q, '3');
            else if (Marcado(real, q))
                Marca(codigos, q, r.In_Forma_Apuracao == "1" ? '1' : '2');
        }
    }

    // 12.
    if (forma == "2" || forma == "3" || forma == "5" || formaMista)
        r.In_Forma_Apuracao = "2";

    if (!formaMista) {
        // 13. Real-profit months; the annual assessment is recorded under quarter 4 alone.
        for (int q = 1; q <= Trimestres; ++q)
            if (Marcado(real, q))
                MarcaMesesDoTrimestre(mesesReal, q, mesesPeriodo);
        if (r.In_Forma_Apuracao == "1")
            real = "0001";
    } else {
        // 14. Estimate periods from the allowed combinations; real-profit months.
        estimativa = PeriodosEstimativa(r, codigos);
        for (int q = 1; q <= Trimestres; ++q) {
            const QString codigo = codigos.mid(q - 1, 1);
            if (codigo == "1" || codigo == "2")
                MarcaMesesDoTrimestre(mesesReal, q, mesesPeriodo);
        }
        if (codigos.mid(0, 1) == "1" && codigos.mid(1, 1) == "3")
            Marca(mesesReal, 3, '0');
    }

    r.In_Trimestres_Real = real;
    r.In_Trimestres_Presumido = presumido;
    r.In_Trimestres_Arbitramento = arbitramento;
    r.In_Trimestres_Periodo = periodo;
    r.In_Periodos_Estimativa = estimativa;
    r.In_Meses_Real = mesesReal;
    r.In_Meses_Presumido = mesesPresumido;
    r.In_Meses_Arbitramento = mesesArbitramento;
    r.In_Meses_Periodo = mesesPeriodo;
    r.In_Trimestres_Apuracao_IR_CSLL = codigos;
}

qint16 TrimestreEmEstimativa(qint16 trimestre) {
    const QString estimativa = RegDeclaracao.In_Periodos_Estimativa;
    if (!estimativa.contains('1'))
        return 0;
    return trimestre <= PrimeiroMarcado(estimativa) ? 1 : 0;
}

QString TituloColunaPeriodo(int trimestre) {
    const QString estimativa = RegDeclaracao.In_Periodos_Estimativa;
    int periodos = 0;
    for (const QChar c : estimativa)
        periodos += c.isDigit() ? c.digitValue() : 0;
    if (!Marcado(estimativa, trimestre))
        return QString::number(trimestre) + "º Trimestre";
    if (periodos < 2)
        return ColunasDoCodigo(FichaCorrente).percentualEValor ? " " : "";
    return trimestre <= 2 ? "1º Período" : "2º Período";
}

} // namespace zovi
