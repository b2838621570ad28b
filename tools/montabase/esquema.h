#pragma once

#include "montabase/tsv.h"

#include <QHash>
#include <QVariant>

namespace zovi::montagem {

struct Coluna {
    QString nome;
    int posicao = 0;
    QString tipo;
    int tamanho = 0;
    bool chave = false;
    bool contador = false;
    QString referencia; // TABLE.Column
    QString padrao;
    bool temPadrao = false;
    QString origem; // file:line
};

struct Tabela {
    QString nome;
    QString tipo; // declaration, grid, list, child, code, dictionary, control, work
    int posicaoCopia = 0;
    QString colunaArquivo;
    // The columns of the key's index in the order the declaration file reads the rows (a term
    // may end in DESC); empty: the key columns in table order.
    QStringList ordemChave;
    QList<Coluna> colunas;
    QString origem;

    const Coluna *Procura(const QString &coluna) const;
};

struct Esquema {
    QList<Tabela> tabelas;      // in the order read
    QHash<QString, int> indice; // upper-case name -> position in tabelas

    const Tabela *Procura(const QString &tabela) const;
};

// Reads every schema/<group>/tables.tsv and columns.tsv below the data folder and checks them.
Esquema LeEsquema(const QString &pastaDados);

// SQL that creates the table (and its indexes).
QStringList ComandosCriacao(const Tabela &tabela);

// Converts a data-file field to the value stored in a column; throws a message on bad input.
QVariant ConverteValor(const Coluna &coluna, const QString &texto, bool ehNulo);

} // namespace zovi::montagem
