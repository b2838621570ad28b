#pragma once

#include <QString>

#include <array>

namespace zovi {

// The heading of sheets 40 and 42, taken from the operation of sheet 39 or 41 they list:
// 0 the NCM or CNC code line (blank when none), 1 the kind of operation, 2 the total or
// interest value, 3 the description, 4 the order number.
inline std::array<QString, 5> aCabecalhoOperacao;

// Fills aCabecalhoOperacao from the operation with that In_Seq_Ent_Sai on the sheet before the
// current one (39 for sheet 40, 41 for 42) of the current declaration. An operation that no
// longer exists leaves every text empty.
void TC_MontaCabecalhoOperacao(qint64 seqEntSai);

} // namespace zovi
