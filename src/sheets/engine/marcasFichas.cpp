/*
 * Finds or copies dependency marks by declaration key.
 */
#include "sheets/engine/marcasFichas.h"

#include "store/declaracaoCorrente.h"

namespace zovi {

MarcasFichas::Marcas &MarcasFichas::DaAberta() {
    // A key's first use inserts all-zero marks.
    return porDeclaracao[RegDeclaracao.In_Declaracao];
}

void MarcasFichas::HerdaDe(qint64 origem) {
    const auto marcas = porDeclaracao.find(origem);
    // An origin without marks changes nothing; DaAberta's insertion leaves the iterator valid.
    if (marcas != porDeclaracao.end())
        DaAberta() = marcas->second;
}

} // namespace zovi
