#pragma once

#include <QString>

#include <functional>

namespace zovi {

struct FichaEmMontagem;

// The walks over the current declaration's calculated sheets, in the order of IndiceFichas.

// Which sheets a walk builds: the whole recalculation covers every calculated sheet; the
// verification's leaves out 24, 30, 31 and 57.
enum class PercursoFichas { Recalculo, Verificacao };

// Whether the walk builds the sheet, as its profile tells.
bool FichaDoPercurso(const QString &ficha, PercursoFichas percurso);

// Builds each sheet of the walk off screen into a value of its own, with its saved rows, under
// each IPI establishment (sheets 30, 31) or foreign company (sheet 44) it is kept per, and hands
// the value to `trata` only when the build left that sheet loaded: a sheet that was not built is
// never saved or checked in place of the previous one. A calculated sheet that the walk leaves out
// (24 in the verification's) is rebuilt and saved in its place, unchecked, when the dependency
// marks say that sheets it depends on were saved after it (the opening cascade's rule). A fault in
// one sheet is shown and the walk goes on; after each sheet of the walk, `avanca` gets the sheets
// done of the walk's sheets. The establishment is cleared after the last one;
// SeqEmpresaCorrente keeps the last company. False when a fault ended some sheet's work.
bool PercorreFichas(PercursoFichas percurso,
                    const std::function<void(FichaEmMontagem &, const QString &)> &trata,
                    const std::function<void(int feitas, int total)> &avanca = {});

// Makes the current declaration's walk ready at its opening, so that its first walk costs what
// the next ones do: each sheet's table described, its load prepared and its dictionary lines
// read. A fault is left for the sheet's build to meet and report.
void PreparaFichasDoPercurso();

} // namespace zovi
