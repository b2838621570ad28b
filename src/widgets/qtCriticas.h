#pragma once

#include <QString>

class QAbstractButton;
class QLineEdit;
class QSqlRecord;
class QWidget;

namespace zovi {

// Ticking "Declaração Retificadora" shows the notice on what a rectifying declaration holds.
void AvisaRetificadora(const QAbstractButton *caixa, const QString &titulo);

// Checks the CPF typed into a representative or responsible-person field of sheet 03 against
// the stored row (the data control's current row). True when the CPF was refused: the stored
// value is put back and the field keeps the focus. A representative's stored CPF replaced by
// another is noticed; a first entry is not.
bool CriticaCPFRepreRespo(QWidget *janela, const QSqlRecord &registro, QLineEdit *entrada,
                          const QString &tag);

} // namespace zovi
