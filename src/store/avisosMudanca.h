#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <initializer_list>
#include <optional>

namespace zovi {

struct Mudanca;

// A table as the change notice knows it, by its name in upper case: found by name once (where a
// statement is prepared, an owner made), then told apart by its place among the tables known,
// which holds for the run.
class TabelaAvisada {
public:
    explicit TabelaAvisada(QStringView nome); // in any case
    QString Nome() const;                     // upper case

    friend bool operator==(TabelaAvisada a, TabelaAvisada b) { return a.posicao == b.posicao; }
    friend size_t qHash(TabelaAvisada tabela, size_t semente = 0) {
        return qHash(tabela.posicao, semente);
    }

private:
    friend class OuvinteMudancas;
    friend void AvisaMudanca(const Mudanca &mudanca);
    int posicao;
};

// What changed in a database, as the store's write path tells it: rows of one table written, or
// the whole connection (opened, closed, its schema changed or forgotten). A transaction or
// savepoint rolled back, or abandoned by SQLite, tells again the tables the transaction wrote (the
// whole connection when it changed the schema).
struct Mudanca {
    enum class Alcance { Tabela, Conexao };
    // The whole connection.
    explicit Mudanca(QString conexao) : conexao(std::move(conexao)) {}
    // Rows of the table.
    Mudanca(QString conexao, TabelaAvisada tabela)
        : alcance(Alcance::Tabela), conexao(std::move(conexao)), tabela(tabela.Nome()),
          avisada(tabela) {}

    Alcance alcance = Alcance::Conexao;
    QString conexao;                      // the connection's name
    QString tabela;                       // upper case; empty for the whole connection
    std::optional<TabelaAvisada> avisada; // the table; none for the whole connection
};

// The tables a kept value was read from: what a change must name to drop it. Nenhuma keeps
// values built from the schema alone (only a change of the whole connection drops them); Todas,
// values read from any table.
class TabelasLidas {
public:
    TabelasLidas(std::initializer_list<QString> nomes);
    static TabelasLidas Nenhuma() { return TabelasLidas({}); }
    static TabelasLidas Todas();

private:
    friend class OuvinteMudancas;
    friend class TabelaAvisada;
    QList<TabelaAvisada> tabelas;
    bool todas = false;
};

// Told of every change the store makes to the tables it names (every table unless it names
// some) and to the connection, from its construction to its destruction. The store's write path
// (consulta.cpp, bancoDados.cpp) is the one sender; listeners are told in the order they were
// made.
class OuvinteMudancas {
public:
    explicit OuvinteMudancas(const TabelasLidas &tabelas = TabelasLidas::Todas());
    virtual ~OuvinteMudancas();
    OuvinteMudancas(const OuvinteMudancas &) = delete;
    OuvinteMudancas &operator=(const OuvinteMudancas &) = delete;

    virtual void Mudou(const Mudanca &mudanca) = 0;

private:
    friend class TabelaAvisada;
    friend void AvisaMudanca(const Mudanca &mudanca);
    OuvinteMudancas *anterior = nullptr;
    OuvinteMudancas *proximo = nullptr;
    TabelasLidas lidas;
};

// Tells the listeners of a change: those of its table, or every one for the connection. Called
// by the store's write path only.
void AvisaMudanca(const Mudanca &mudanca);

// Values read from the database and kept by key, built on demand by their one owner; dropped, all
// of them, when the store tells of a change to a table they were read from or to the connection.
template <typename Chave, typename Valor> class Guardados final : public OuvinteMudancas {
public:
    explicit Guardados(const TabelasLidas &tabelas) : OuvinteMudancas(tabelas) {}

    QHash<Chave, Valor> &Itens() { return itens; }
    // Told only of its tables and the connection.
    void Mudou(const Mudanca &) override {
        if (!itens.isEmpty())
            itens.clear();
    }

private:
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
