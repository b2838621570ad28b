#include "verification/limitesFichas20a58.h"

#include "store/declaracaoCorrente.h"
#include "store/pendencias.h"

namespace zovi {

namespace {
const QString AnoDeclaracao = "Ano da Declaração";
constexpr int TrimestreAnual = 4;
// An annual sheet has one period column: the store keeps its carried values under period 1.
constexpr int PeriodoTransporteAnual = 1;

Moeda LinhaAnual(const QString &ficha, int linha, int coluna) {
    return LeValorLinha(TabelaFichaLimites(ficha), linha, coluna, TrimestreAnual);
}

// The total lines of the balance sheet by variant, asset (sheet 45) and liability (sheet 46),
// with the codes of a zero asset total, of totals that differ and of a zero liability total.
struct TotalBalanco {
    QChar variante;
    int linhaAtivo;
    int linhaPassivo;
    QString ativoZero;
    QString diferentes;
    QString passivoZero;
};
const std::vector<TotalBalanco> TotaisBalanco = {{'A', 53, 42, "450010", "450020", "460010"},
                                                 {'B', 50, 41, "451010", "451020", "461010"},
                                                 {'C', 60, 48, "452010", "452020", "462010"},
                                                 {'D', 16, 26, "453010", "453020", "463010"}};

const TotalBalanco *TotalDaVariante() {
    for (const TotalBalanco &total : TotaisBalanco)
        if (NumeroFichaVerificada.size() == 3 && NumeroFichaVerificada[2] == total.variante)
            return &total;
    return nullptr;
}

void LimiteFicha45Total() {
    const TotalBalanco *total = TotalDaVariante();
    if (!total)
        return;
    const Moeda ativo = LinhaAnual("45", total->linhaAtivo, 2);
    if (ativo.EhZero())
        GravaPendencia(total->ativoZero, FichaVerificada, AnoDeclaracao);
    if (ativo != LinhaAnual("46", total->linhaPassivo, 2))
        GravaPendencia(total->diferentes, FichaVerificada, AnoDeclaracao);
}

void LimiteFicha46Total() {
    const TotalBalanco *total = TotalDaVariante();
    if (!total || !LinhaAnual("46", total->linhaPassivo, 2).EhZero())
        return;
    // Only 46D names its line in the finding.
    if (total->variante == 'D')
        GravaPendencia(total->passivoZero, FichaVerificada, AnoDeclaracao, total->linhaPassivo);
    else
        GravaPendencia(total->passivoZero, FichaVerificada, AnoDeclaracao);
}

void LimiteFicha47Linhas09e14() {
    if (LinhaAnual("47", 9, 1).EhZero() && LinhaAnual("47", 14, 1).EhZero())
        GravaPendencia("470010", FichaVerificada);
}

void LimiteFicha47Linhas16a18() {
    int vazias = 0;
    for (const char *campo : {"Linha_16", "Linha_17", "Linha_18"}) {
        const QVariant valor = LeCampoPeriodo(TabelaFichaLimites("47"), campo, 1);
        if (valor.isNull() || valor.toString().isEmpty())
            ++vazias;
    }
    if (vazias == 3)
        GravaPendencia("470020", FichaVerificada);
    else if (vazias > 0)
        GravaPendencia("470030", FichaVerificada);
}

void TransportesFicha47() {
    if (RegDeclaracao.In_Forma_Tributacao != "1" || RegDeclaracao.In_Forma_Apuracao != "1")
        return;
    for (const int linha : {5, 8})
        if (LinhaAnual("47", linha, 1) != LeValorTransporte(linha, 1, PeriodoTransporteAnual))
            GravaPendencia("001430", FichaVerificada, {}, linha);
}

// Lines 1 to 17 of sheet 57 in the month under examination.
Moeda TotalMes57() {
    Moeda total;
    for (int linha = 1; linha <= 17; ++linha)
        total += LeValorLinha(TabelaFichaLimites("57"), linha, 1);
    return total;
}
} // namespace

void LimitesFicha45() {
    LimiteFicha45Total();
}

void LimitesFicha46() {
    LimiteFicha46Total();
}

void LimitesFicha47() {
    TrimestreVerificado = TrimestreAnual;
    LimiteFicha47Linhas09e14();
    LimiteFicha47Linhas16a18();
    TransportesFicha47();
}

void LimitesFicha48() {
    // A finding on a sheet the declaration lacks could never be cleared.
    PosicionaFicha("48");
    if (FichaVerificada.isEmpty())
        return;
    TrimestreVerificado = TrimestreAnual;
    if (LinhaAnual("48", 7, 1).EhZero() && LinhaAnual("48", 14, 1).EhZero())
        GravaPendencia("480010", "48");
}

// Called for each month with a row: the whole sheet's total decides, in the first such month,
// the one finding of an empty sheet; otherwise each empty month is reported in a normal
// declaration.
void LimitesFicha57() {
    const TabelaLimites &tabela = TabelaFichaLimites("57");
    const int mes = MesVerificado;
    const Moeda doMes = TotalMes57();
    Moeda total;
    int primeiroMes = 0;
    for (MesVerificado = 1; MesVerificado <= 12; ++MesVerificado)
        if (PosicionaMes(tabela)) {
            total += TotalMes57();
            if (primeiroMes == 0)
                primeiroMes = MesVerificado;
        }
    MesVerificado = mes;
    if (total.EhZero()) {
        if (mes == primeiroMes)
            GravaPendencia("570010", FichaVerificada);
        return;
    }
    if (RegDeclaracao.In_Situacao_Declaracao == "0" && doMes.EhZero())
        GravaPendencia("570020", FichaVerificada, RotuloPeriodoVerificado, 0, mes);
}

void LimitesFicha58() {
    Moeda total;
    for (int linha = 1; linha <= 12; ++linha)
        total += LinhaAnual("58", linha, 1);
    if (total.EhZero())
        GravaPendencia("580010", FichaVerificada);
}

} // namespace zovi
