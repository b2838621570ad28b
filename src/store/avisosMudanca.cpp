#include "store/avisosMudanca.h"

#include <deque>
#include <vector>

namespace zovi {

namespace {
// The listeners in the order they were made; constant-initialized, so that listeners made before
// main() find it ready.
OuvinteMudancas *primeiro = nullptr;
OuvinteMudancas *ultimo = nullptr;

// A table the notice knows: its name, and the listeners told of its changes in the order they
// were made (those told of every table among them).
struct TabelaConhecida {
    QString nome;
    std::vector<OuvinteMudancas *> ouvintes;
};
struct TabelasConhecidas {
    QHash<QString, int> porNome;            // upper case -> place
    std::deque<TabelaConhecida> porPosicao; // grows without moving what it holds
};
// Made at the first table named (owners are made before main()) and never freed: statements and
// owners hold places in it until the process ends.
TabelasConhecidas *conhecidas = nullptr;

TabelasConhecidas &Conhecidas() {
    if (!conhecidas)
        conhecidas = new TabelasConhecidas;
    return *conhecidas;
}
} // namespace

TabelaAvisada::TabelaAvisada(QStringView nome) {
    TabelasConhecidas &tabelas = Conhecidas();
    const QString maiuscula = nome.toString().toUpper();
    const auto conhecida = tabelas.porNome.constFind(maiuscula);
    if (conhecida != tabelas.porNome.constEnd()) {
        posicao = *conhecida;
        return;
    }
    posicao = int(tabelas.porPosicao.size());
    TabelaConhecida &nova = tabelas.porPosicao.emplace_back();
    nova.nome = maiuscula;
    for (OuvinteMudancas *ouvinte = primeiro; ouvinte; ouvinte = ouvinte->proximo)
        if (ouvinte->lidas.todas)
            nova.ouvintes.push_back(ouvinte);
    tabelas.porNome.insert(maiuscula, posicao);
}

QString TabelaAvisada::Nome() const {
    return conhecidas->porPosicao[size_t(posicao)].nome;
}

TabelasLidas::TabelasLidas(std::initializer_list<QString> nomes) {
    for (const QString &nome : nomes) {
        const TabelaAvisada tabela(nome);
        if (!tabelas.contains(tabela))
            tabelas.append(tabela);
    }
}

TabelasLidas TabelasLidas::Todas() {
    TabelasLidas lidas({});
    lidas.todas = true;
    return lidas;
}

OuvinteMudancas::OuvinteMudancas(const TabelasLidas &tabelas) : anterior(ultimo), lidas(tabelas) {
    (ultimo ? ultimo->proximo : primeiro) = this;
    ultimo = this;
    TabelasConhecidas &conhecidasAgora = Conhecidas();
    if (lidas.todas) {
        for (TabelaConhecida &tabela : conhecidasAgora.porPosicao)
            tabela.ouvintes.push_back(this);
    } else {
        for (const TabelaAvisada tabela : std::as_const(lidas.tabelas))
            conhecidasAgora.porPosicao[size_t(tabela.posicao)].ouvintes.push_back(this);
    }
}

OuvinteMudancas::~OuvinteMudancas() {
    (anterior ? anterior->proximo : primeiro) = proximo;
    (proximo ? proximo->anterior : ultimo) = anterior;
    if (lidas.todas) {
        for (TabelaConhecida &tabela : conhecidas->porPosicao)
            std::erase(tabela.ouvintes, this);
    } else {
        for (const TabelaAvisada tabela : std::as_const(lidas.tabelas))
            std::erase(conhecidas->porPosicao[size_t(tabela.posicao)].ouvintes, this);
    }
}

void AvisaMudanca(const Mudanca &mudanca) {
    if (!mudanca.avisada) {
        for (OuvinteMudancas *ouvinte = primeiro; ouvinte; ouvinte = ouvinte->proximo)
            ouvinte->Mudou(mudanca);
        return;
    }
    const std::vector<OuvinteMudancas *> &ouvintes =
        conhecidas->porPosicao[size_t(mudanca.avisada->posicao)].ouvintes;
    for (size_t i = 0; i < ouvintes.size(); ++i)
        ouvintes[i]->Mudou(mudanca);
}

} // namespace zovi
