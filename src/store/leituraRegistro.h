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

// The columns that a loader reads by name from many rows, found in a row in one pass over its
// names: each where ValorColuna finds it (the first column of the name, whatever the case), -1
// where the row has none. Looking each up by itself walks the row's fields once per name. The
// names differ in more than case and have no table before them.
class ColunasLidas {
public:
    explicit ColunasLidas(QStringList nomes);
    const QString &Nome(qsizetype i) const { return nomes[i]; }
    QList<int> Posicoes(const QSqlRecord &registro) const;

private:
    QStringList nomes;
    QHash<QString, int> porNome; // as the loader spells them
};

// The value at a position that ColunasLidas found for the column; -1 throws as ValorColuna
// does for a missing column.
QVariant ValorNaPosicao(const QSqlRecord &registro, int posicao, const QString &coluna);

// A whole number read from a column's value: Null throws 94, a non-number 13 and a number
// outside [minimo, maximo] 6, as the original's conversions did.
qint64 LeInteiroColuna(const QVariant &valor, const QString &coluna, qint64 minimo, qint64 maximo);

} // namespace zovi
