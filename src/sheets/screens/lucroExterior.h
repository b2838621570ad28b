#pragma once

#include "store/moeda.h"

#include <QString>

#include <cstdint>

namespace zovi {

// A company abroad as sheet 44 names it.
struct EmpresaExterior {
    QString nome;
    QString tipo;
    QString pais;
};

EmpresaExterior LeEmpresaExterior(qint64 declaracao, qint64 empresa);

// "Filial", "Sucursal", "Controlada", "Coligada" for types 1 to 4; empty for any other.
QString NomeTipoEmpresa(const QString &tipo);

// Items 11 plus 14 of the open sheet 44, value column of grid column 2; a cell that is not a
// number (an empty one) counts as 0.
Moeda LucroLiquidoDaGrade();

// Writes the current company's Va_Lucro_Liquido_Per_Base from sheet 44 as the working set
// holds it; nothing when the working set holds another sheet.
void GravaLucroLiquidoDaGrade();

} // namespace zovi
