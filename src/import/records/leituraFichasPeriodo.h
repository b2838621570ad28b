#pragma once

namespace zovi {

struct LeituraEmCurso;

// Readers of the records whose row exists from the creation of the declaration: each finds the
// row by its full key, fills it from the record and updates it in place (a missing row is a
// run-time error of the import, never an insert). idx is the record's sheet index.
void LerTrimestreColuna(LeituraEmCurso &leitura, int &idx);
void LerMesColuna(LeituraEmCurso &leitura, int &idx);
void LerMesColuna_PIS_PASEP(LeituraEmCurso &leitura, int &idx);
void LerFicha56(LeituraEmCurso &leitura, int &idx);
void LerR02(LeituraEmCurso &leitura);
void LerR03(LeituraEmCurso &leitura);

// Installs these readers for their record types.
void InstalaLeitoresPeriodo();

} // namespace zovi
