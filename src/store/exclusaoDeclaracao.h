#pragma once

#include <QtGlobal>

#include <functional>

namespace zovi {

// Deletes a declaration and everything of it: its DECLARACAO row, which takes the rows of every
// per-declaration table with it, and its rows of the work tables that have no relation to it
// (pending issues, fiscal flags, import keys). Runs inside the caller's transaction, or in one
// of its own when there is none; an error is thrown and fails the whole transaction. `avanca`
// is told the statements run of all it runs.
void ExcluiDeclaracao(qint64 In_Declaracao,
                      const std::function<void(qsizetype feitos, qsizetype total)> &avanca = {});

} // namespace zovi
