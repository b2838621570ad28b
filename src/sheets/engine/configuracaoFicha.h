#pragma once

#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gradeFicha.h"
#include "store/tipoPeriodo.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zovi {

struct FichaEmMontagem;

// Period type (monthly, quarterly or annual) and value columns per period of a grid sheet of
// the current declaration; the sheets by assessment are annual under annual assessment, else
// quarterly. None for the list sheets and every code that is not a grid sheet.
struct FormatoFicha {
    Periodicidade tipoPeriodo;
    int colunasValor = 1;
};
std::optional<FormatoFicha> FormatoGradeFicha(const QString &ficha);

// The list sheets, laid out by the list-sheet engine.
bool FichaDeLista(const QString &ficha);
// The list-sheet engine's layout of a grid, installed by it at start; nothing until then.
void DefineConfiguracaoLista(std::function<void(GradeFicha *)> configuracao);

// Builds FichaCorrente into the window's value and grid: first rebuilds the marked sheets it
// depends on (unless semCascata), then lays out and fills the grid of a grid sheet, or hands a
// list sheet to the list-sheet engine. Other codes build nothing. The grid is told the value it
// shows. The pointer is the hourglass meanwhile.
void Configura_Ficha(FichaEmMontagem &montagem, GradeFicha *grade, bool semCascata = false);

// The opening cascade: rebuilds off-screen each marked sheet that the opened sheet depends on (a
// build ends with its save), clearing its mark; a sheet that must be in the declaration and is
// not keeps its mark. True when a sheet was rebuilt: the opened sheet's sources changed since it
// was saved.
bool ReconstroiFichasMarcadas(const QString &fichaAberta);

// One sheet that an opened sheet depends on, as the cascade takes them: its mark, its code
// (which depends on the declaration's characteristics) and whether it is rebuilt only when the
// declaration has it.
struct FonteDaFicha {
    int marca;
    QString ficha;
    bool seExistir = false;
};
// The sheets the cascade rebuilds before the opened one, in order, for the open declaration.
QList<FonteDaFicha> FontesDaFicha(const QString &aberta);

// Builds a sheet into the value: without a code FichaCorrente on GridFicha; with one, that
// sheet off-screen, ending with its save. An unknown code throws ErroZovi 9 and builds nothing.
void Monta_Ficha_Grid(FichaEmMontagem &montagem, int tipoApresentacao, Periodicidade tipoPeriodo,
                      int colunasValor, const QString &ficha = {});

// The recomputation after an edit of a grid column, so that the grid holds what a save would
// store, each period computed as a build computes it: the column's period under its own line
// rules, and on sheets 06AR, 09AR and 17R, whose value columns compensate each other, the
// paired column and the column once more (the result of the last pass counts); then, unless a
// value left the money range, every later period, which carries from the earlier ones. The
// lines go back to the state of the period the rules ran for last (the one in view). Returns
// "-1", or the item of the first line of the edited period out of range.
QString Recalcula_Coluna_Editada(FichaEmMontagem &montagem, const QString &ficha, int colunaGrade);

// Builds a grid sheet off-screen into the value and saves it; a code that is not a grid sheet
// does nothing.
void Monta_Ficha_Oculta(FichaEmMontagem &montagem, const QString &ficha, int tipoApresentacao);

// Copies the sheet's dictionary entry into the value's RegConfigFicha; a code without an entry
// throws ErroZovi 9 and leaves RegConfigFicha as it was.
void Carrega_Config_Ficha(FichaEmMontagem &montagem, int tipoApresentacao, const QString &ficha);

// The grid's fixed look.
void Configura_Aparencia_Grid();

} // namespace zovi
