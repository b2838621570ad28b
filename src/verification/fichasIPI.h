#pragma once

#include <QSqlRecord>
#include <QString>

namespace zovi {

// State of the excise-tax checks, set per establishment and sheet.
inline QString SeqEstabelecimentoVerificado;
inline QString RotuloEstabelecimento; // " / 0001-91"
inline QString InicioEstabelecimento;
inline QString FimEstabelecimento;
inline QString RotuloColunaIPI;
inline QString UltimoCNPJRepetido;

// Every excise-tax check of the open declaration, establishment by establishment.
void VerificaFichasIPI();

void VerificaFicha28(const QSqlRecord &estabelecimento);
void VerificaFicha29();
void VerificaFichas30e31(const QString &ficha);
void VerificaFichas32e34(const QString &ficha);
void VerificaFichas33e35(const QString &ficha);

// The label of a sheet-30/31 row's column: "Coluna Com Créditos" ... "Coluna IPI Debitado".
QString MontaRotuloColunaIPI(const QString &ficha, int coluna);

} // namespace zovi
