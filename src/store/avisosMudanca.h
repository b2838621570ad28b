#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace zovi {

// What changed in a database, as the store's write path tells it: rows of one table written, or
// the whole connection (opened, closed, its schema forgotten, a transaction or savepoint rolled
// back, a transaction SQLite abandoned, a statement that changes the schema).
struct Mudanca {
    enum class Alcance { Tabela, Conexao };
    Alcance alcance = Alcance::Conexao;
    QString conexao; // the connection's name
    QString tabela;  // upper case; empty for the whole connection
};

// The tables a kept value was read from: what a change must name to drop it. Nenhuma keeps
// values built from the schema alone (only a change of the whole connection drops them); Todas,
// values read from any table.
class TabelasLidas {
public:
    TabelasLidas(std::initializer_list<QString> tabelas);
    static TabelasLidas Nenhuma() { return TabelasLidas({}); }
    static TabelasLidas Todas();

    // Whether the change may leave a value read from these tables stale.
    bool Atingidas(const Mudanca &mudanca) const;

private:
    QStringList nomes; // upper case
    bool todas = false;
};

// Told of every change the store makes, from its construction to its destruction. The store's
// write path (consulta.cpp, bancoDados.cpp) is the one sender; listeners are told in the order
// they were made.
class OuvinteMudancas {
public:
    OuvinteMudancas();
    virtual ~OuvinteMudancas();
    OuvinteMudancas(const OuvinteMudancas &) = delete;
    OuvinteMudancas &operator=(const OuvinteMudancas &) = delete;

    virtual void Mudou(const Mudanca &mudanca) = 0;

private:
    friend void AvisaMudanca(const Mudanca &mudanca);
    OuvinteMudancas *anterior = nullptr;
    OuvinteMudancas *proximo = nullptr;
};

// Tells every listener of a change. Called by the store's write path only.
void AvisaMudanca(const Mudanca &mudanca);

// Values read from the database and kept by key, built on demand by their one owner; dropped, all
// of them, when the store tells of a change to a table they were read from or to the connection.
template <typename Chave, typename Valor> class Guardados final : public OuvinteMudancas {
public:
    explicit Guardados(TabelasLidas tabelas) : tabelas(std::move(tabelas)) {}

    QHash<Chave, Valor> &Itens() { return itens; }
    void Mudou(const Mudanca &mudanca) override {
        if (!itens.isEmpty() && tabelas.Atingidas(mudanca))
            itens.clear();
    }

private:
    TabelasLidas tabelas;
    QHash<Chave, Valor> itens;
};

// Values read each from the one table that is their key (its name in upper case): a change to a
// table drops its own values, one to the connection drops them all.
template <typename Valor> class GuardadosPorTabela final : public OuvinteMudancas {
public:
    // The values kept for the table; tabela in upper case.
    QHash<QString, Valor> &Itens() { return itens; }
    void Mudou(const Mudanca &mudanca) override {
        if (itens.isEmpty())
            return;
        if (mudanca.alcance == Mudanca::Alcance::Conexao)
            itens.clear();
        else
            itens.remove(mudanca.tabela);
    }

private:
    QHash<QString, Valor> itens;
};

} // namespace zovi
