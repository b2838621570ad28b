#include "sheets/engine/regrasGravacao.h"

#include <QHash>

namespace zovi {

namespace {

CamposDeOpcoes FormaCalculoDoMes(const OpcoesCabecalho &opcoes, int mes) {
    return {{"In_Forma_Calc", opcoes.formaCalculoMensal.at(std::size_t(mes))}};
}

// The three options of sheet 56A's window are kept in value fields, not in grid lines.
CamposDeOpcoes OpcoesFicha56A(const OpcoesCabecalho &opcoes, int) {
    return {{"linha_16", opcoes.linha16Ficha56A},
            {"linha_17", opcoes.linha17Ficha56A},
            {"Linha_18", opcoes.linha18Ficha56A}};
}

const QHash<QString, RegrasGravacao> &TabelaRegrasGravacao() {
    static const QHash<QString, RegrasGravacao> regras = {
        // Their rules run at a save without recomputing the column.
        {"14A", {.semCalculo = true}},
        {"14B", {.semCalculo = true}},
        {"15", {.semCalculo = true}},
        // No row for January, value column 1.
        {"25", {.semJaneiroColuna1 = true}},
        // Each month's row keeps the month's calculation basis.
        {"11", {.opcoes = FormaCalculoDoMes}},
        {"16", {.opcoes = FormaCalculoDoMes}},
        {"56A", {.opcoes = OpcoesFicha56A}},
    };
    return regras;
}

} // namespace

RegrasGravacao RegrasGravacaoDe(const QString &ficha) {
    return TabelaRegrasGravacao().value(ficha);
}

} // namespace zovi
