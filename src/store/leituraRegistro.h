#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace zovi {

// The value of a named column of a row; a missing column throws ErroZovi 3265.
QVariant ValorColuna(const QSqlRecord &registro, const QString &coluna);

// A whole number read from a column's value: Null throws 94, a non-number 13 and a number
// outside [minimo, maximo] 6, as the original's conversions did.
qint64 LeInteiroColuna(const QVariant &valor, const QString &coluna, qint64 minimo, qint64 maximo);

} // namespace zovi
