#pragma once

namespace zovi {
struct LeituraEmCurso;
}

namespace zovi::teste {
class GravacaoSemTela;
}

namespace zovi::bench {

// Writes the current declaration's file and imports it from where it was written (the listed
// declaration replaced) in the reading given: whether the file was written.
bool GravaEImporta(teste::GravacaoSemTela &dialogo, LeituraEmCurso &leitura);

} // namespace zovi::bench
