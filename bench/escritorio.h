#pragma once

// An office's database for the benchmarks: a program folder holding many fully filled
// declarations, made once per size and kept for the run.
#include "shell/apoioShell.h"
#include "support/baseTeste.h"

#include "platform/caixaMensagem.h"

#include <QtGlobal>

namespace zovi::bench {

struct Escritorio {
    // The fully filled declaration (CriaDeclaracaoCheia) with the rows given on each of its
    // list sheets, and its copies under other companies up to the declarations given; the
    // database compacted and closed. With ZOVI_BENCH_GUARDA_PASTA set, its files are also
    // copied to <that folder>/<declarations> for a measured launch of the program.
    Escritorio(int declaracoes, int linhasPorLista);
    // Opens the database and loads the dictionaries and sheet tables, as the main window does.
    void Abre();

    teste::PastaProgramaTemporaria pasta;
    CaixaRoteirizada caixa;
    teste::AmbienteFalso ambiente;
    qint64 chave = 0;
    double megabytes = 0;
};

// The office of that size, made at its first use; its message box and machine made current.
Escritorio &EscritorioDe(int declaracoes, int linhasPorLista);

} // namespace zovi::bench
