#pragma once

#include "sheets/engine/estadoFicha.h"

namespace zovi {

class GradeValores;

// List primitives over a line list (an empty list is the single element -1).
// -1 when the value is in the list, else 0.
int Lista_Contem(const ListaLinhas &lista, int valor);
// The first element above the value; -1 when none.
int Lista_Proximo(const ListaLinhas &lista, int valor);
// The last element below the value; -1 when none.
int Lista_Anterior(const ListaLinhas &lista, int valor);
// The value when it is in the list, else the next element above, else the last below.
int Lista_Mais_Proximo(const ListaLinhas &lista, int valor);
// The value when it is in the list given, else the sheet's nearest calculated row of value
// column 1 above it, else below it.
int Calculada_Mais_Proxima(const FichaEmMontagem &montagem, const ListaLinhas &lista, int valor);


// Moves over input cells for the keys of Grid_KeyDown; each sets the key code to 0 when it
// handled the key.
void Move_Celula_Seguinte(GradeValores &grade, int &tecla);
void Move_Celula_Anterior(GradeValores &grade, int &tecla, int shift);
void Move_Linha_Abaixo(GradeValores &grade, int &tecla);
void Move_Coluna_Direita(GradeValores &grade, int &tecla);
void Move_Coluna_Esquerda(GradeValores &grade, int &tecla);

// Sheet 36's own moves over its pairs of percentage (value column 1) and value (value column 2)
// columns: Tab and Enter, Up and Shift+Tab, Down. Each first checks a percentage being left; a
// value that check reset is committed and the key does nothing more.
void Avanca_Ficha36(GradeValores &grade, int &tecla);
void Sobe_Ficha36(GradeValores &grade, int &tecla, int shift);
void Desce_Ficha36(GradeValores &grade, int &tecla);

// Moves to rows of a list.
void Move_Primeira_Linha(GradeValores &grade, const ListaLinhas &lista);
void Move_Ultima_Linha(GradeValores &grade, const ListaLinhas &lista);
void Move_Pagina_Acima(GradeValores &grade, const ListaLinhas &lista);
void Move_Pagina_Abaixo(GradeValores &grade, const ListaLinhas &lista);
void Ajusta_Linha_Digitavel(GradeValores &grade, const ListaLinhas &lista);
void Ajusta_Linha_Calculada(GradeValores &grade, const ListaLinhas &lista);

// After any change of row or column: brings the cursor back onto an input cell (formula and
// transported lines keep it) and refreshes the period caption after a column move by arrow.
void Grid_RowColChange(GradeValores &grade);

// The cursor to a row, scrolling it into view.
void VaiParaLinha(GradeValores &grade, int linha);

} // namespace zovi
