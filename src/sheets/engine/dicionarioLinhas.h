#pragma once

#include "store/mascarasExibicao.h"

#include <QList>
#include <QString>

namespace zovi {

struct ColunaLinha;
struct LinhaFicha;

// Presentation types of the line dictionary: the screen and the off-screen builds, printing.
constexpr int ApresentacaoTela = 1;
constexpr int ApresentacaoImpressao = 2;

// Loads the lines of the sheet (those of presentation 0 and of the type given) into
// LinhasFicha with the changes that the declaration's characteristics and special situation
// impose, rebuilds aItemLinha and the line lists, and sizes ArrayGrid to the lines and to the
// columns 0 to Nu_Max_Colunas, with each line's description and symbol and empty value cells.
// Expects RegConfigFicha loaded and Nu_Max_Colunas set by the period columns. The dictionary's
// lines are read once per sheet and presentation and kept until the database's schema is read
// again (a database opened). Sheet 56A keeps
// its first 15 lines (its last three are options of its window). A symbol or mask code without
// its entry throws ErroZovi 9; a query error throws too.
void Carrega_Dic_Linhas(int tipoApresentacao, const QString &ficha);

// The lines of the sheet (those of presentation 0 and of the type given) as DIC_LINHAS holds them,
// before any change of the declaration's: those that Carrega_Dic_Linhas starts from, kept as it
// keeps them. The list holds until another sheet's lines are read or the dictionary is dropped.
const QList<LinhaFicha> &LinhasDoDicionario(const QString &ficha, int tipoApresentacao);

// In a special-situation declaration, the formula and transported cells of the row become
// typed cells with a blank symbol, and the first focus line of value column 1 moves up to the
// row when it stood below.
void Ajusta_Situacao_Especial(int linha);

// The mask without the separators ",. \/%-" (a numeric mask, not starting with "@", keeps its
// decimal point) and without the fixed characters written after "\\", its length and its
// decimal places.
void Analisa_Mascara(const QString &mascara, int &tamanho, int &decimais, QString &limpa);

// The DIC_MASCARA text of a mask code; a code without one throws ErroZovi 9.
const QString &MascaraDoCodigo(int codigo);

// A display mask with what Analisa_Mascara finds in it: made once for each text, kept for the
// run (the same one for the same text).
struct MascaraAnalisada {
    QString texto;
    int tamanho = 0;
    int decimais = 0;
    QString limpa;
    const MascaraLida *lida = nullptr; // LidaDaMascara's of the text
};
const MascaraAnalisada &AnaliseDaMascara(const QString &mascara);
// Gives the column the display mask with its analysis.
void DefineExibicao(ColunaLinha &c, const MascaraAnalisada &m);

// The display mask of the date lines of sheet 07: day and month typed, the year of the
// declaration (the calendar year, or the exercise year in a special situation) fixed.
QString MascaraDataFicha07();

} // namespace zovi
