#pragma once

namespace zovi {

// Readers of the records whose row exists from the creation of the declaration: each finds the
// row by its full key, fills it from the record and updates it in place (a missing row is a
// run-time error of the import, never an insert). idx is the record's sheet index.
void LerTrimestreColuna(int &idx);
void LerMesColuna(int &idx);
void LerMesColuna_PIS_PASEP(int &idx);
void LerFicha56(int &idx);
void LerR02();
void LerR03();

// Installs these readers for their record types.
void InstalaLeitoresPeriodo();

} // namespace zovi
