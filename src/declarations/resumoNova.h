#pragma once

#include "declarations/existenciaDeclaracao.h"

#include <QString>

class QSqlRecord;

namespace zovi {

class CodigosDeclaracao;

// The lines of a declaration's summary, each ending in CR LF. The new and the stored
// declaration differ only in the blanks before "Data do Evento".
QString TextoResumoDeclaracao(const CodigosDeclaracao &codigos, bool nova);

// Elements 0 and 6 from RegNova.
void Guarda_aNovaResumo0();
// Element 1 from a DECLARACAO row.
void Guarda_aNovaResumo1(const QSqlRecord &registro);

} // namespace zovi
