#include "store/avisosMudanca.h"

namespace zovi {

namespace {
// The listeners in the order they were made; constant-initialized, so that listeners made before
// main() find it ready.
OuvinteMudancas *primeiro = nullptr;
OuvinteMudancas *ultimo = nullptr;
} // namespace

TabelasLidas::TabelasLidas(std::initializer_list<QString> tabelas) {
    for (const QString &tabela : tabelas)
        nomes.append(tabela.toUpper());
}

TabelasLidas TabelasLidas::Todas() {
    TabelasLidas lidas({});
    lidas.todas = true;
    return lidas;
}

bool TabelasLidas::Atingidas(const Mudanca &mudanca) const {
    return mudanca.alcance == Mudanca::Alcance::Conexao || todas || nomes.contains(mudanca.tabela);
}

OuvinteMudancas::OuvinteMudancas() : anterior(ultimo) {
    (ultimo ? ultimo->proximo : primeiro) = this;
    ultimo = this;
}

OuvinteMudancas::~OuvinteMudancas() {
    (anterior ? anterior->proximo : primeiro) = proximo;
    (proximo ? proximo->anterior : ultimo) = anterior;
}

void AvisaMudanca(const Mudanca &mudanca) {
    for (OuvinteMudancas *ouvinte = primeiro; ouvinte; ouvinte = ouvinte->proximo)
        ouvinte->Mudou(mudanca);
}

} // namespace zovi
