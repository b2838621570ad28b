#pragma once

namespace zovi::teste {
class GravacaoSemTela;
}

namespace zovi::bench {

// Writes the current declaration's file and imports it from where it was written (the listed
// declaration replaced): whether the file was written.
bool GravaEImporta(teste::GravacaoSemTela &dialogo);

} // namespace zovi::bench
