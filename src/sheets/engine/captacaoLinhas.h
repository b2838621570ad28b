#pragma once

#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gradeFicha.h"

#include <QString>

namespace zovi {

// The value column (1 to 3) that a grid column shows, by the sheet's value columns per period:
// with two, even columns show 1 and odd ones 2; with three, by column mod 3 (2, 0, 1 give 1,
// 2, 3). 0 when the sheet has another count.
inline int ColunaValorDaGrade(const FichaEmMontagem &montagem, int colunaGrade) {
    switch (montagem.QtdColunasValor) {
    case 1:
        return 1;
    case 2:
        return colunaGrade % 2 == 1 ? 2 : 1;
    case 3: {
        const int resto = colunaGrade % 3;
        return resto == 2 ? 1 : resto == 0 ? 2 : 3;
    }
    default:
        return 0;
    }
}

// Whether rows are in one list of a value column, asked for rows in increasing order: a walk
// along the list rather than a search for each row. The list must not change meanwhile.
class PercursoLista {
public:
    PercursoLista() = default;
    explicit PercursoLista(const ListaLinhas &lista) : atual(lista.begin()), fim(lista.end()) {}
    bool Contem(int linha) {
        while (atual != fim && *atual < linha)
            ++atual;
        return atual != fim && *atual == linha;
    }

private:
    QList<int>::const_iterator atual{};
    QList<int>::const_iterator fim{};
};

// The protected, transported and total lists of the value column that a grid column shows, as
// Linha_E_Protegida, Linha_E_Transporte and Linha_E_Total read them (all empty without one).
struct ListasDaGrade {
    ListasDaGrade(const FichaEmMontagem &montagem, int colunaGrade) {
        if (const int n = ColunaValorDaGrade(montagem, colunaGrade)) {
            const ListasColuna &l = montagem.ListasDaColuna(n);
            protegidas = PercursoLista(l.Protegidas);
            transportadas = PercursoLista(l.Transportadas);
            totais = PercursoLista(l.Totais);
        }
    }
    PercursoLista protegidas, transportadas, totais;
};

// Gives a line's value column the mask of the code as its display and input mask, with its
// analysis; a column that already shows it is left as it is.
void DefineMascaraDoCodigo(ColunaLinha &coluna, int codigo);

// Puts a line in the lists of its value column that its capture type belongs to: those of the
// value's aListasLinhas, or the lists given.
void IncluiNasListas(FichaEmMontagem &montagem, int linha, int colunaValor, int captacao);
void IncluiNasListas(ListasColuna &listas, int linha, int captacao);

// The list primitives, on LinhasFicha rows. Insert and remove leave a list unchanged when the
// row is already in it or missing from it; a move inserts into the target even when the row is
// not in the source.
void Inclui_Lista_Total_Col1(FichaEmMontagem &montagem, int linha);
void Inclui_Lista_Formula_Col1(FichaEmMontagem &montagem, int linha);
void Inclui_Lista_Transporte_Col1(FichaEmMontagem &montagem, int linha);
void Retira_Lista_Total_Col1(FichaEmMontagem &montagem, int linha);
void Retira_Lista_Formula_Col1(FichaEmMontagem &montagem, int linha);
void Retira_Lista_Transporte_Col1(FichaEmMontagem &montagem, int linha);
void Move_Protegida_Digitavel_Col1(FichaEmMontagem &montagem, int linha);
void Move_Protegida_Digitavel_Col2(FichaEmMontagem &montagem, int linha);
void Move_Protegida_Calculada_Col1(FichaEmMontagem &montagem, int linha);
void Move_Protegida_Calculada_Col2(FichaEmMontagem &montagem, int linha);
void Move_Digitavel_Protegida_Col1(FichaEmMontagem &montagem, int linha);
void Move_Digitavel_Protegida_Col2(FichaEmMontagem &montagem, int linha);
void Move_Digitavel_Calculada_Col1(FichaEmMontagem &montagem, int linha);
void Move_Digitavel_Calculada_Col2(FichaEmMontagem &montagem, int linha);
void Move_Calculada_Protegida_Col1(FichaEmMontagem &montagem, int linha);
void Move_Calculada_Protegida_Col2(FichaEmMontagem &montagem, int linha);
void Move_Calculada_Digitavel_Col1(FichaEmMontagem &montagem, int linha);
void Move_Calculada_Digitavel_Col2(FichaEmMontagem &montagem, int linha);

// Gives the line of the item a new capture type (1 to 4; 5 and 7 move no list) in value column
// 1 (colunaValor "1") or 2 (any other text), with mask number `mascara` as its display and
// input mask, and the formula and transport source given; keeps the lists in step. An empty
// cell of the grid column becomes "0". A type without a symbol (6 and beyond 7) throws
// ErroZovi 5.
void Habilita_Linha_Grid(FichaEmMontagem &montagem, int tipo, int item, int colunaGrade,
                         const QString &formula, const QString &transporte,
                         const QString &colunaValor, int mascara);

// Makes the line of the item not applicable in value column 1 ("1") or 2 and blanks its cell.
void Desabilita_Linha_Grid(FichaEmMontagem &montagem, int item, int colunaGrade,
                           const QString &colunaValor);

// The two above with the value column as a number: 1, or 2 for any other.
void HabilitaLinha(FichaEmMontagem &montagem, int tipo, int item, int colunaGrade,
                   const QString &formula, const QString &transporte, int colunaValor, int mascara);
void DesabilitaLinha(FichaEmMontagem &montagem, int item, int colunaGrade, int colunaValor);

// Keeps the lines' state in the value column that a grid column shows, as the rules just left
// it for the column's period (aEstadoColunas).
void GuardaEstadoDaColuna(FichaEmMontagem &montagem, int colunaGrade);

// A row's state in a grid column, or the lists of the value column that a grid column shows:
// those kept for the column, else the current ones of the value column it shows.
const ColunaLinha &EstadoDaCelula(const FichaEmMontagem &montagem, int linha, int colunaGrade);
const ListasColuna &ListasDoPeriodo(const FichaEmMontagem &montagem, int colunaGrade);

// The capture type of a row in the value column that the grid column shows; 0 when the sheet
// has no 1 to 3 value columns. A row outside the sheet throws ErroZovi 9.
int Tipo_Captacao_Linha(const FichaEmMontagem &montagem, int linha, int colunaGrade);

// Whether the row is in the total, transported or protected list of the value column that the
// grid column shows.
bool Linha_E_Total(const FichaEmMontagem &montagem, int linha, int colunaGrade);
bool Linha_E_Transporte(const FichaEmMontagem &montagem, int linha, int colunaGrade);
bool Linha_E_Protegida(const FichaEmMontagem &montagem, int linha, int colunaGrade);

// The cell style of a row: blue text for totals (symbol "=") and lines transported as totals,
// black otherwise; rows 19 to 21 of sheet 47 get the further attribute. Nothing while sheets
// are built off-screen or for a row outside the sheet (false). Never shows a box: it runs
// inside painting.
bool MudaCor_Total(const FichaEmMontagem &montagem, int linha, EstiloCelula &estilo);

} // namespace zovi
