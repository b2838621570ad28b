#pragma once

#include "store/periodosDeclaracao.h"
#include "store/regNova.h"

#include <QString>

namespace zovi::teste {

inline const QString CnpjTeste = "11222333000181";

// The new-declaration record as the dialog hands it over for an ordinary declaration: normal
// situation, whole year, real profit with annual assessment, original.
inline void PreencheNova(const QString &cnpj = CnpjTeste) {
    RegNova = TypeNova();
    for (int grupo = 1; grupo <= 11; ++grupo)
        LimpaTypeNova(grupo);
    TypeNova &r = RegNova;
    r.Nu_CNPJ = cnpj;
    r.In_Situacao_Declaracao = "0";
    r.In_Retificadora = "0";
    r.Da_Periodo_Inicial = "0101";
    r.Da_Periodo_Final = "3112";
    r.In_Forma_Tributacao = "1";
    r.In_Forma_Apuracao = "1";
    r.In_Qualificacao_PJ = "1";
    r.In_PisPasepCofinsRegimeCumulativo = "1";
    r.In_IPI = "0";
    r.In_IPI_Mensal = "0";
    CalculaPeriodosDeclaracao(r.Da_Periodo_Inicial, r.Da_Periodo_Final, r.In_IPI, r.In_IPI_Mensal);
}

} // namespace zovi::teste
