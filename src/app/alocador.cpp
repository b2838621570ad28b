#include "app/alocador.h"

#ifdef ZOVI_MIMALLOC
#include <mimalloc.h>
#endif

#include <cstddef>

namespace zovi {

namespace {
// Committed up front, so that the allocator keeps what is freed there instead of handing it back
// page by page; the system gives physical pages only as they are first touched. Room for the PDF
// engine's buffers and the program's own blocks.
constexpr std::size_t MemoriaReservada = std::size_t(256) << 20;
} // namespace

void ReservaMemoriaAlocador() {
#ifdef ZOVI_MIMALLOC
    static const bool reservada = mi_reserve_os_memory(MemoriaReservada, true, true) == 0;
    (void)reservada;
#endif
}

} // namespace zovi
