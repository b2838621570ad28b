/*
 * Simulates a full disk by capping the database at its present page count, and answers the message
 * box that follows. With Repete(true) the box lifts the cap before it returns Repetir, so the
 * retried write finds room.
 */
#include "support/bancoCheio.h"

#include "store/consulta.h"

#include <algorithm>

namespace zovi::teste {

namespace {
bool EhDoDiscoCheio(const QString &texto) {
    return texto.startsWith("Disco cheio");
}
} // namespace

void BancoCheio::Enche() {
    Executa(QString("PRAGMA max_page_count = %1").arg(ValorUnico("PRAGMA page_count").toInt()));
}

void BancoCheio::Libera() {
    Executa("PRAGMA max_page_count = 1073741823");
}

void BancoCheio::PesaNasEscritas(const QString &tabela) {
    // Call this before Enche, as the table and triggers may need pages themselves. The triggers
    // run inside the statement that fires them, so when the blob finds no room the small change
    // fails with it.
    Executa("CREATE TABLE IF NOT EXISTS lastro_teste (b BLOB)");
    for (const char *acao : {"INSERT", "UPDATE", "DELETE"})
        Executa(QString("CREATE TRIGGER IF NOT EXISTS pesa_%1_%2 AFTER %2 ON %1 BEGIN "
                        "INSERT INTO lastro_teste VALUES (zeroblob(1000000)); END")
                    .arg(tabela, acao));
}

int CaixaDoDiscoCheio::Mostra(const QString &texto, int estilo, const QString &titulo) {
    // Other boxes keep their scripted answers.
    if (!EhDoDiscoCheio(texto))
        return CaixaRoteirizada::Mostra(texto, estilo, titulo);
    exibidas.append({texto, estilo, titulo});
    aoDiscoCheio();
    return resposta;
}

void CaixaDoDiscoCheio::Repete(bool repete) {
    exibidas.clear();
    resposta = repete ? Caixa::RespRepete : Caixa::RespCancela;
    aoDiscoCheio = repete ? std::function<void()>(BancoCheio::Libera) : [] {};
}

int CaixaDoDiscoCheio::DiscoCheio() const {
    return int(std::count_if(exibidas.begin(), exibidas.end(),
                             [](const Exibida &e) { return EhDoDiscoCheio(e.texto); }));
}

} // namespace zovi::teste
