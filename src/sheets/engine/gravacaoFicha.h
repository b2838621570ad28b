#pragma once

#include "store/consulta.h"
#include "store/instrucaoSqlite.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

namespace zovi {

struct FichaEmMontagem;

// The sheet whose save a message box held back; the open window's value is saved once the box
// is gone.
inline QString GravacaoAdiada;

// Writes the sheet's rows from the value's ArrayGrid in one transaction (with its transported
// values) and marks the sheets that depend on it. The row of each grid column goes over the kept
// row of its rank, rewritten only when a field differs (a field the save does not fill takes its
// default, as in a new row); rows past the kept ones are added and kept rows past the grid's
// removed. Under another establishment or company than the load's the rows are written anew. Writes
// only the sheet that the value holds, fully loaded, and for a sheet kept per establishment or
// foreign company only under a current one (false otherwise); while a message box is up the save
// waits for it to close (false). A failure rolls everything back and passes the error on.
bool Grava_Ficha(FichaEmMontagem &montagem, const QString &ficha);

// Grava_Ficha of a sheet whose columns were all just computed, from the first to the last: the
// line rules set each column's lines for its period without computing it again.
bool Grava_Ficha_Calculada(FichaEmMontagem &montagem, const QString &ficha);

// The save that a message box held back, if the open window's value (GridFicha's) still holds
// that sheet.
void Grava_Ficha_Adiada();

// Saves the open sheet, the value of the open window (GridFicha's), when it is a grid sheet and
// no blocking notice stands in its place; a sheet kept per foreign company (44) with its
// company's net profit, under one commit.
void Grava_Ficha_Corrente();

// The key and header fields of the row of a grid column, in table order up to the first value
// field, with their values.
QList<QPair<QString, QVariant>> Preenche_Chaves_Registro(const FichaEmMontagem &montagem,
                                                         int colunaGrade, const QString &ficha);

// The value that a cell's text stores in a value field: 0 for an empty or bare-sign number,
// the trimmed text otherwise (a number in pt-BR form). Text that is not a number, in a number
// field, throws ErroZovi 13.
QVariant Grava_Valor_Linha(const ColunaEsquema &campo, const QString &valor);

// Whether writing novo into a column that holds guardado leaves what the column holds as it is:
// texts in a text column, numbers (or texts that read as one) in a number column. The save
// compares its rows typed, as the load reads them and the save makes them (the first form,
// over the variants the driver gives and the save binds, is what the typed one answers).
bool MesmoValorGravado(const QVariant &guardado, const QVariant &novo, const ColunaEsquema &c);
bool MesmoValorGravado(const ValorSqlite &guardado, const ValorSqlite &novo,
                       const ColunaEsquema &c);

// Sets the dependency marks of the sheets that depend on the saved one.
void MarcaFichasDependentes(const QString &ficha);

// Installs the engine's hooks into the store: a save held back by a coded box is written as
// the box closes. Called once at start.
void InstalaMotorFichas();

// Hooks of the sheet windows: whether the blocking notice stands in place of the open sheet,
// and the update of the net profit of the foreign company shown on sheet 44.
void DefineJanelaImpeditivaAberta(std::function<bool()> aberta);
bool JanelaImpeditivaAberta();
void DefineAtualizaLucroLiquido(std::function<void(const FichaEmMontagem &)> atualiza);

} // namespace zovi
