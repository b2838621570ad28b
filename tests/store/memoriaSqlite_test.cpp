#include "store/memoriaSqlite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include <sqlite3.h>

using namespace zovi;

namespace {

const sqlite3_mem_methods &metodosMemoria = MemoriaSqlite();

// Fills the block with a pattern of its own and tells whether it still holds it.
void MarcaBloco(void *p, int n, unsigned char semente) {
    auto *b = static_cast<unsigned char *>(p);
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(semente + i);
}
bool BlocoMarcado(const void *p, int n, unsigned char semente) {
    const auto *b = static_cast<const unsigned char *>(p);
    for (int i = 0; i < n; ++i)
        if (b[i] != static_cast<unsigned char>(semente + i))
            return false;
    return true;
}

// Blocks of every kind, held at once: each is aligned, at least as large as asked and as large
// as the rounding says, and none overlaps another (in a pool, at its edge, from the system).
TEST(MemoriaSqlite, BlocosAlinhadosDoTamanhoArredondadoSemSobreposicao) {
    const int tamanhos[] = {1, 7, 8, 15, 16, 17, 100, 1008, 1016, 1017, 1024, 1025, 4296, 70000};
    std::vector<std::pair<void *, int>> blocos;
    for (int volta = 0; volta < 3; ++volta) {
        for (const int n : tamanhos) {
            void *p = metodosMemoria.xMalloc(n);
            ASSERT_NE(p, nullptr) << n;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u) << n;
            EXPECT_GE(metodosMemoria.xSize(p), n);
            EXPECT_EQ(metodosMemoria.xSize(p), metodosMemoria.xRoundup(n)) << n;
            MarcaBloco(p, metodosMemoria.xSize(p), static_cast<unsigned char>(blocos.size()));
            blocos.emplace_back(p, metodosMemoria.xSize(p));
        }
    }
    for (size_t i = 0; i < blocos.size(); ++i)
        EXPECT_TRUE(BlocoMarcado(blocos[i].first, blocos[i].second, static_cast<unsigned char>(i)))
            << blocos[i].second;
    for (const auto &[p, n] : blocos)
        metodosMemoria.xFree(p);
    metodosMemoria.xFree(nullptr);
    EXPECT_EQ(metodosMemoria.xSize(nullptr), 0);
}

// A block grown or shrunk keeps its first bytes, within a pool, between pools and the system, and
// between blocks of the system.
TEST(MemoriaSqlite, RedimensionarGuardaOConteudo) {
    struct Caso {
        int de, para;
    } casos[] = {{16, 10},    {10, 40},     {40, 10},     {1000, 1024}, {1024, 1025},
                 {1025, 900}, {2000, 8000}, {8000, 2001}, {70000, 24}};
    for (const auto &c : casos) {
        void *p = metodosMemoria.xMalloc(c.de);
        ASSERT_NE(p, nullptr);
        MarcaBloco(p, c.de, 7);
        void *q = metodosMemoria.xRealloc(p, c.para);
        ASSERT_NE(q, nullptr) << c.de << " -> " << c.para;
        EXPECT_TRUE(BlocoMarcado(q, std::min(c.de, c.para), 7)) << c.de << " -> " << c.para;
        EXPECT_GE(metodosMemoria.xSize(q), c.para) << c.de << " -> " << c.para;
        MarcaBloco(q, metodosMemoria.xSize(q), 9);
        metodosMemoria.xFree(q);
    }
}

// Threads that take and give back blocks at once never get the same block.
TEST(MemoriaSqlite, VariasThreadsAoMesmoTempo) {
    std::vector<std::thread> threads;
    std::vector<int> falhas(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &falhas] {
            std::vector<std::pair<void *, int>> blocos;
            for (int i = 0; i < 20000; ++i) {
                const int n = 1 + (i * 37 + t * 11) % 1200;
                void *p = metodosMemoria.xMalloc(n);
                MarcaBloco(p, n, static_cast<unsigned char>(t * 50 + i));
                blocos.emplace_back(p, n);
                if (blocos.size() == 64) {
                    for (size_t k = 0; k < blocos.size(); ++k) {
                        const int j = i - int(blocos.size()) + 1 + int(k);
                        if (!BlocoMarcado(blocos[k].first, blocos[k].second,
                                          static_cast<unsigned char>(t * 50 + j)))
                            ++falhas[t];
                        metodosMemoria.xFree(blocos[k].first);
                    }
                    blocos.clear();
                }
            }
            for (const auto &[p, n] : blocos)
                metodosMemoria.xFree(p);
        });
    }
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(falhas, std::vector<int>(4, 0));
}

} // namespace
