#pragma once

#include <QString>

namespace zovi {

struct LeituraEmCurso;

// Record R01 as read from the file (111 characters), for the R01 checks and LerR01.
inline QString RegR01;

// The R01 field of a layout order (1 to 49), cut from RegR01.
QString CampoR01(int ordem);

// Decides whether R01 may become a declaration: phase 1 tests every field's form ("900240"
// by its layout order), and only when that found nothing phase 2 tests the fields against one
// another. Each finding is an error row of kind "2" under DeclaracaoTemporaria and sets
// ImportacaoRejeitada.
void CriticaR01(LeituraEmCurso &leitura);

} // namespace zovi
