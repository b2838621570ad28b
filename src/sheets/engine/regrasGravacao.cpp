#include "sheets/engine/regrasGravacao.h"

#include "sheets/engine/estadoFicha.h"
#include "store/perfilFicha.h"

#include <QHash>

namespace zovi {

namespace {

// The three options of sheet 56A's window.
const CampoDeOpcao OpcoesFicha56A[] = {{"linha_16", &FichaEmMontagem::Linha16Ficha56A},
                                       {"linha_17", &FichaEmMontagem::Linha17Ficha56A},
                                       {"Linha_18", &FichaEmMontagem::Linha18Ficha56A}};

const QHash<QString, RegrasGravacao> &TabelaRegrasGravacao() {
    // clang-format off
    static const QHash<QString, RegrasGravacao> regras = {
        {"14A", {.semCalculo = true}},
        {"14B", {.semCalculo = true}},
        {"15",  {.semCalculo = true}},
        {"56A", {.opcoes = OpcoesFicha56A}},
    };
    // clang-format on
    return regras;
}

} // namespace

int PrimeiraColunaComRegistro(const FichaEmMontagem &montagem, const RegrasGravacao &regras) {
    // The rows are made by the sheet's months, so January is looked for among them.
    return !regras.TemRegistro(1, 1) && montagem.aMesesFicha[1] == 1 ? PrimeiraColunaValor + 1
                                                                     : PrimeiraColunaValor;
}

RegrasGravacao RegrasGravacaoDe(const QString &ficha) {
    RegrasGravacao regras = TabelaRegrasGravacao().value(ficha);
    regras.periodo = PeriodoDasRegras(ficha);
    regras.semJaneiroColuna1 = ColunasDoCodigo(ficha).semJaneiroNaPrimeira;
    return regras;
}

} // namespace zovi
