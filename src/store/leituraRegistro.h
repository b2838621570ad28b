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

// The name that a code table gives a code, trimmed; "" when the code is not there or the name
// is Null. The code is a bound value; the table and columns are the program's own names.
QString BuscaNomeDoCodigo(const QString &tabela, const QString &colunaNome,
                          const QString &colunaCodigo, const QVariant &codigo);

} // namespace zovi
