#pragma once

#include "store/moeda.h"

#include <QString>

#include <cstdint>

namespace zovi {

struct FichaEmMontagem;

// A company abroad as sheet 44 names it.
struct EmpresaExterior {
    QString nome;
    QString tipo;
    QString pais;
};

EmpresaExterior LeEmpresaExterior(qint64 declaracao, qint64 empresa);

// "Filial", "Sucursal", "Controlada", "Coligada" for types 1 to 4; empty for any other.
QString NomeTipoEmpresa(const QString &tipo);

// Items 11 plus 14 of sheet 44 as the value holds it, value column of grid column 2; a cell that
// is not a number (an empty one) counts as 0.
Moeda LucroLiquidoDaGrade(const FichaEmMontagem &montagem);

// Writes the current company's Va_Lucro_Liquido_Per_Base from sheet 44 as the value holds it;
// nothing when the sheet loaded last is another.
void GravaLucroLiquidoDaGrade(const FichaEmMontagem &montagem);

} // namespace zovi
