#pragma once

#include "fileformat/registrosFichas.h"

#include <QString>

namespace zovi {

struct LeituraEmCurso;

// The cross-field rules of a sheet ("02", "04A", "23C") over the row just mapped from its
// record: every rule of the sheet runs; each broken rule records an import error row naming its
// field and, unless the rule only records, refuses the record (the reading's RegistroValido False).
// tabela, when given, is the row's table as the readers made it: the rules find its columns by the
// positions kept with it.
void Criticas_Cruzadas(LeituraEmCurso &leitura, const QString &ficha, RegistroTabela &linha,
                       const QString &tabela = {});

} // namespace zovi
