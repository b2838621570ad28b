#pragma once

#include <QList>
#include <QString>

class QLineEdit;

namespace zovi {

// Shows a stored CPF or CNPJ with the input mask that fits its trimmed length (14 CNPJ, 11
// CPF); any other length leaves the field's mask and value alone.
void MascaraCnpjCpf(const QString &texto, QLineEdit *campo);

// The field's value without the separators of its input mask (the digits of a masked CPF or
// CNPJ); the text as it stands when the field has no mask.
QString TextoSemMascara(const QLineEdit *campo);

// What a masked field holds: its typed characters by position, a blank where none was typed
// (the mask's literals left out).
QString ValorMascarado(const QLineEdit *campo);
// Puts those characters back into the field's typed positions.
void DefineValorMascarado(QLineEdit *campo, const QString &valor);

// Positions of the mask that take typed characters, in the field's text.
QList<int> PosicoesDigitadas(const QString &mascara);

// Whether the text, put in where the field's caret (or selection) stands, finds a typed position
// for each of its characters that is not one of the mask's literals.
bool CabeNaMascara(const QLineEdit *campo, const QString &texto);

// Gives the field its input mask. Typing then starts at the first free position (the first
// typed position still blank; the first typed position when none is): the caret goes there
// when the field takes the focus and when the program sets a text that leaves the caret at the
// end (a refused value emptied), and a character typed with the caret past the last typed
// position goes there too.
void DefineMascara(QLineEdit *campo, const QString &mascara);
// The first free position of a masked field; -1 without a mask.
int PosicaoLivre(const QLineEdit *campo);

} // namespace zovi
