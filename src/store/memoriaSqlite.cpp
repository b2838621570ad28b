#include "store/memoriaSqlite.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <sqlite3.h>

namespace zovi {

namespace {
// Pooled sizes go up in steps of Passo; a block carries its size in the 8 bytes before it, as
// SQLite's own use of the system allocator does (SQLite asks for 8-byte alignment only).
constexpr size_t Passo = 16;
constexpr size_t MaiorEmPool = 1024; // the pages of the cache and anything larger: the system's
constexpr size_t Cabecalho = sizeof(uint64_t);
constexpr size_t TamanhoLote = 64 * 1024; // taken from the system, carved as blocks are asked for

struct BlocoLivreSqlite {
    BlocoLivreSqlite *proximo;
};

// The pools: one list of freed blocks per size, and what is left of the last batch. Freed
// blocks go back to their list, never to the system.
struct PoolsSqlite {
    BlocoLivreSqlite *livres[MaiorEmPool / Passo] = {};
    char *lote = nullptr;
    size_t restante = 0;
};
PoolsSqlite poolsSqlite;
std::atomic_flag poolsEmUso = ATOMIC_FLAG_INIT;

// Held for a few instructions at a time, by any thread that uses SQLite.
class TravaPools {
public:
    TravaPools() {
        while (poolsEmUso.test_and_set(std::memory_order_acquire))
            std::this_thread::yield();
    }
    ~TravaPools() { poolsEmUso.clear(std::memory_order_release); }
    TravaPools(const TravaPools &) = delete;
    TravaPools &operator=(const TravaPools &) = delete;
};

size_t TamanhoArredondado(size_t n) {
    if (n <= MaiorEmPool)
        return std::max(Passo, (n + Passo - 1) / Passo * Passo);
    return (n + 7) / 8 * 8;
}

uint64_t *CabecalhoDe(void *p) {
    return static_cast<uint64_t *>(p) - 1;
}

void *ReservaBloco(int n) {
    const size_t tamanho = TamanhoArredondado(size_t(n));
    if (tamanho > MaiorEmPool) {
        auto *bloco = static_cast<uint64_t *>(std::malloc(tamanho + Cabecalho));
        if (!bloco)
            return nullptr;
        *bloco = tamanho;
        return bloco + 1;
    }
    TravaPools trava;
    BlocoLivreSqlite *&livre = poolsSqlite.livres[tamanho / Passo - 1];
    if (BlocoLivreSqlite *bloco = livre) {
        livre = bloco->proximo;
        return bloco;
    }
    if (poolsSqlite.restante < tamanho + Cabecalho) {
        // The rest of the batch (less than one block of this size) stays unused.
        char *lote = static_cast<char *>(std::malloc(TamanhoLote));
        if (!lote)
            return nullptr;
        poolsSqlite.lote = lote;
        poolsSqlite.restante = TamanhoLote;
    }
    auto *bloco = reinterpret_cast<uint64_t *>(poolsSqlite.lote);
    poolsSqlite.lote += tamanho + Cabecalho;
    poolsSqlite.restante -= tamanho + Cabecalho;
    *bloco = tamanho;
    return bloco + 1;
}

void LiberaBloco(void *p) {
    if (!p)
        return;
    const size_t tamanho = *CabecalhoDe(p);
    if (tamanho > MaiorEmPool) {
        std::free(CabecalhoDe(p));
        return;
    }
    TravaPools trava;
    BlocoLivreSqlite *&livre = poolsSqlite.livres[tamanho / Passo - 1];
    auto *bloco = static_cast<BlocoLivreSqlite *>(p);
    bloco->proximo = livre;
    livre = bloco;
}

int TamanhoBloco(void *p) {
    return p ? int(*CabecalhoDe(p)) : 0;
}

// A failure leaves the block as it was, as SQLite expects.
void *RedimensionaBloco(void *p, int n) {
    const size_t atual = *CabecalhoDe(p);
    const size_t novo = TamanhoArredondado(size_t(n));
    if (novo == atual)
        return p;
    if (atual > MaiorEmPool && novo > MaiorEmPool) {
        auto *bloco = static_cast<uint64_t *>(std::realloc(CabecalhoDe(p), novo + Cabecalho));
        if (!bloco)
            return nullptr;
        *bloco = novo;
        return bloco + 1;
    }
    void *outro = ReservaBloco(n);
    if (!outro)
        return nullptr;
    std::memcpy(outro, p, std::min(atual, novo));
    LiberaBloco(p);
    return outro;
}

int ArredondaPedido(int n) {
    return int(TamanhoArredondado(size_t(n)));
}

int IniciaMemoria(void *) {
    return SQLITE_OK;
}

void EncerraMemoria(void *) {}

const sqlite3_mem_methods metodos = {ReservaBloco,   LiberaBloco,     RedimensionaBloco,
                                     TamanhoBloco,   ArredondaPedido, IniciaMemoria,
                                     EncerraMemoria, nullptr};
} // namespace

const sqlite3_mem_methods &MemoriaSqlite() {
    return metodos;
}

} // namespace zovi
