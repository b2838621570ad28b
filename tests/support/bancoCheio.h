#pragma once

#include "platform/caixaMensagem.h"

#include <QString>

#include <functional>

namespace zovi::teste {

// A full disk under the program's database (BaseDados): from Enche to Libera the database takes
// no page beyond those it has (PRAGMA max_page_count), so that a write that needs one fails with
// SQLITE_FULL as on a full disk. The destructor gives the room back.
class BancoCheio {
public:
    BancoCheio() = default;
    ~BancoCheio() { Libera(); }
    BancoCheio(const BancoCheio &) = delete;
    BancoCheio &operator=(const BancoCheio &) = delete;

    static void Enche();
    static void Libera();

    // A table whose rows are small: every insert, update or delete of one of its rows also
    // writes a large blob to a table of the test's own, so that with the disk full the change
    // fails, as its journal would on a full disk.
    static void PesaNasEscritas(const QString &tabela);
};

// Records the boxes as CaixaRoteirizada does. The full disk's box ("Disco cheio…") calls
// aoDiscoCheio, then is answered with `resposta`.
struct CaixaDoDiscoCheio : CaixaRoteirizada {
    std::function<void()> aoDiscoCheio = [] {};
    int resposta = Caixa::RespCancela;
    int Mostra(const QString &texto, int estilo, const QString &titulo) override;
    // The full disk's boxes answered with Repetir, the room given back first, or with Cancelar;
    // the boxes recorded so far are forgotten.
    void Repete(bool repete);
    // The full disk's boxes shown so far.
    int DiscoCheio() const;
};

} // namespace zovi::teste
