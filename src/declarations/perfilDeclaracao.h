#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class QSqlRecord;

namespace zovi {

// Twelve month flags of the excise tax: month m is "1" when the limit month (a two-character
// number, blanks ignored) is at least m and month m lies in the period, else "0".
QString MesesIPI(const QString &mesLimite, const QString &mesesPeriodo);

// The text columns of DECLARACAO that a new row takes from RegNova, in table order, with
// In_IPI_Meses built from the limit month and the period's months.
QList<QPair<QString, QString>> ColunasTextoNova();

// The codes of a declaration by column name, as the search compares and summarises them: the
// new-declaration record's fields or the columns of a DECLARACAO row (a Null column as empty
// text). An unknown name gives empty text.
class CodigosDeclaracao {
public:
    static CodigosDeclaracao DaNova();
    static CodigosDeclaracao DoRegistro(const QSqlRecord &registro);

    QString operator[](const QString &coluna) const;

private:
    QHash<QString, QString> valores; // by column name in capitals
};

// The comparison profile: event, period, taxation, option and period-flag codes run together;
// two declarations with equal profiles have the same characteristics.
QString PerfilDeclaracao(const CodigosDeclaracao &codigos);

// The characteristic string that the change of characteristics compares position by position,
// ending with the receipt number given.
QString CaracteristicasDeclaracao(const CodigosDeclaracao &codigos, const QString &recibo);

} // namespace zovi
