#pragma once

#include <QString>

namespace zovi {

struct LeituraEmCurso;

// The four arbitrated-quarter flags of a declaration read from R01: for forms of taxation 8 and
// 9 "1" for each quarter assessed by code 4; for the other forms the file's flags as they stand.
QString TrimestresArbitramentoR01(const QString &forma, const QString &indicadores,
                                  const QString &codigos);

// Reads R01 at the reading's PosicaoArquivo: a temporary DECLARACAO row for its checks, then, when
// they pass and any declaration of the same identity may be replaced, the new declaration
// (In_Operacao 1) with its periods, representative row, sheet index and empty rows, made current.
void LerR01(LeituraEmCurso &leitura);

} // namespace zovi
