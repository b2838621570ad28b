#pragma once

#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zovi {

// The value of a named column of a row; a missing column throws ErroZovi 3265.
QVariant ValorColuna(const QSqlRecord &registro, const QString &coluna);

// The columns that a loader reads by name from many rows, read from a row in one pass over its
// fields: each where ValorColuna finds it (the first column of the name, whatever the case).
// Looking each up by itself walks the row's fields once per name. The names differ in more than
// case and have no table before them.
class ColunasLidas {
public:
    explicit ColunasLidas(QStringList nomes);
    const QString &Nome(qsizetype i) const { return nomes[i]; }

    // The values of one row, by the position of their names in the list.
    class Linha {
    public:
        // A column the row lacks throws as ValorColuna does.
        QVariant Valor(qsizetype i) const;
        // Where the row holds the column, -1 where it has none.
        int Posicao(qsizetype i) const { return posicoes[i]; }

    private:
        friend class ColunasLidas;
        const ColunasLidas *colunas = nullptr;
        QList<int> posicoes;
        QVariantList valores;
    };
    Linha Le(const QSqlRecord &registro);

private:
    // The place in the list of a row's column name, -1 when it is none of them.
    qsizetype Indice(const QString &nome) const;

    QStringList nomes;
    QHash<QString, int> porNome; // as the loader spells them
    // The names of the row read last and their places in the list, by column: the rows of a
    // loader mostly come from one query, and comparing a name costs less than hashing it.
    struct Visto {
        QString nome;
        qsizetype indice;
    };
    QList<Visto> vistos;
};

// A whole number read from a column's value: Null throws 94, a non-number 13 and a number
// outside [minimo, maximo] 6, as the original's conversions did.
qint64 LeInteiroColuna(const QVariant &valor, const QString &coluna, qint64 minimo, qint64 maximo);

} // namespace zovi
