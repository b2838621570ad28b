#pragma once

#include <QList>
#include <QString>

namespace zovi {

struct FichaEmMontagem;
struct LinhaFicha;

// Presentation types of the line dictionary: the screen and the off-screen builds, printing.
constexpr int ApresentacaoTela = 1;
constexpr int ApresentacaoImpressao = 2;

// Loads the lines of the sheet (those of presentation 0 and of the type given) into the value's
// LinhasFicha with the changes that the declaration's characteristics and special situation
// impose, rebuilds aItemLinha and the line lists, and sizes ArrayGrid to the lines and to the
// columns 0 to Nu_Max_Colunas, with each line's description and symbol and empty value cells.
// Expects RegConfigFicha loaded and Nu_Max_Colunas set by the period columns. The dictionary's
// lines are read once per sheet and presentation and kept until the database's schema is read
// again (a database opened). Sheet 56A keeps
// its first 15 lines (its last three are options of its window). A symbol or mask code without
// its entry throws ErroZovi 9; a query error throws too.
void Carrega_Dic_Linhas(FichaEmMontagem &montagem, int tipoApresentacao, const QString &ficha);

// The lines of the sheet (those of presentation 0 and of the type given) as DIC_LINHAS holds them,
// before any change of the declaration's: those that Carrega_Dic_Linhas starts from, kept as it
// keeps them. The list holds until another sheet's lines are read or the dictionary is dropped.
const QList<LinhaFicha> &LinhasDoDicionario(const QString &ficha, int tipoApresentacao);

// In a special-situation declaration, the formula and transported cells of the row become
// typed cells with a blank symbol, and the first focus line of value column 1 moves up to the
// row when it stood below.
void Ajusta_Situacao_Especial(FichaEmMontagem &montagem, int linha);

// The display mask of the date lines of sheet 07: day and month typed, the year of the
// declaration (the calendar year, or the exercise year in a special situation) fixed.
QString MascaraDataFicha07();

} // namespace zovi
