#pragma once

namespace zovi {

// Reserves the allocator's memory for the process, once, before the work starts. Qt's PDF engine
// takes and frees two 10 MiB buffers for every page it writes; from a reserved arena they come
// back without mapping, faulting and unmapping fresh pages from the system each time. Without
// the reservation (no room, or a build without mimalloc) the program runs as before, slower.
void ReservaMemoriaAlocador();

} // namespace zovi
