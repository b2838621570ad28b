#include "sheets/engine/regrasGravacao.h"

#include <QHash>

namespace zovi {

namespace {

// The three options of sheet 56A's window are kept in value fields, not in grid lines.
CamposDeOpcoes OpcoesFicha56A(const OpcoesCabecalho &opcoes) {
    return {{"linha_16", opcoes.linha16Ficha56A},
            {"linha_17", opcoes.linha17Ficha56A},
            {"Linha_18", opcoes.linha18Ficha56A}};
}

const QHash<QString, RegrasGravacao> &TabelaRegrasGravacao() {
    // clang-format off
    static const QHash<QString, RegrasGravacao> regras = {
        {"14A", {.semCalculo = true}},
        {"14B", {.semCalculo = true}},
        {"15",  {.semCalculo = true}},
        {"25",  {.semJaneiroColuna1 = true}},
        {"56A", {.opcoes = OpcoesFicha56A}},
    };
    // clang-format on
    return regras;
}

} // namespace

RegrasGravacao RegrasGravacaoDe(const QString &ficha) {
    RegrasGravacao regras = TabelaRegrasGravacao().value(ficha);
    regras.periodo = PeriodoDasRegras(ficha);
    return regras;
}

} // namespace zovi
