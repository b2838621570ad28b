#pragma once

#include <QString>

namespace zovi {

struct LeituraEmCurso;

// Readers of the record-list sheets: each stored record adds a row. idx is the sheet index of
// the record at the reading position; the readers that peek past their records update it.
void LerFicha19(LeituraEmCurso &leitura, int &idx);
// A run of records of one sheet among 37, 49, 50, 51, 52, 53 and 55.
void LerFichaRegistros(LeituraEmCurso &leitura, int &idx, QString &tipo);
// An operation (R39, R41) or a company abroad (R43) and the child records that follow it.
void LerFicha39_40(LeituraEmCurso &leitura, int &idx);
void LerFicha41_42(LeituraEmCurso &leitura, int &idx);
void LerFicha43_44(LeituraEmCurso &leitura, int &idx);
void LerFicha54(LeituraEmCurso &leitura, int &idx);

// Installs these readers for their record types.
void InstalaLeitoresLista();

} // namespace zovi
