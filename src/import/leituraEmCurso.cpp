/*
 * Makes a reading the interruptible one while it lives and then restores the one before, so nested
 * readings must end in reverse order.
 */
#include "import/leituraEmCurso.h"

namespace zovi {

LeituraEmCurso::LeituraEmCurso() : anterior(DefineLeituraInterrompivel(this)) {}

LeituraEmCurso::~LeituraEmCurso() {
    DefineLeituraInterrompivel(anterior);
}

void LeituraEmCurso::VoltaAoRegistro() {
    PosicaoArquivo = PosicaoUltimoRegistro;
}

void LeituraEmCurso::Para() {
    TipoRegistro = TipoRegistroTrailer;
    PosicaoArquivo = PosicaoFimLeitura;
}

} // namespace zovi
