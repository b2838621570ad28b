/*
 * Moves the current cell of a value grid in answer to keys, and pulls the cursor back to a
 * permitted row when it lands elsewhere. The key handlers set tecla to Nenhuma once they have
 * dealt with a key, then look up the target row in the column's lists of input and calculated
 * rows. Moves across columns depend on QtdColunasValor, the value columns per period; the
 * two-column layout scrolls by whole pairs and refreshes the period title. Sheet 36 has its own
 * handlers, which check the percentage being left before they move. Grid_RowColChange corrects the
 * row after a change and refreshes LimiteSuperiorGrid, which the page-down move reads.
 */
#include "sheets/screens/navegacaoGrade.h"

#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/colunasPeriodo.h"
#include "sheets/engine/tabelaFicha.h"
#include "sheets/screens/celulasGrade.h"
#include "sheets/screens/estadoGrade.h"
#include "sheets/screens/gradeValores.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoMontagem.h"
#include "store/estadoPrograma.h"
#include "store/perfilFicha.h"

#include <algorithm>

namespace zovi {

namespace {

// Beyond every row of a sheet: the search for the last row of a list.
constexpr int AlemDaUltimaLinha = 99;

int Primeiro(const ListaLinhas &lista) {
    return lista.Elementos().first();
}
int Ultimo(const ListaLinhas &lista) {
    return lista.Elementos().last();
}

// The page-scroll rule: with the cursor on one of the two last displayed rows the grid scrolls
// down by a page, or to the end of the sheet.
void RolaPagina(GradeValores &grade) {
    const FichaEmMontagem &montagem = grade.Montagem();
    if (VerificandoPendencias)
        return;
    const int v = grade.LinhasExibidas();
    const int r = grade.LinhaCorrente();
    // With 10 rows displayed, offsets 0 to 7 return here and 8 or 9 scroll. A page is 9 rows, one
    // less than displayed; on a sheet of 30 rows with the cursor on row 24, only 5 remain and the
    // grid scrolls by 5.
    if (grade.DeslocamentoLinha() + 1 < v - 1)
        return;
    const int restantes = montagem.RegConfigFicha.Nu_Max_Linhas - (r + 1);
    const int n = std::min(v - 1, restantes);
    if (n > 0)
        grade.RolaLinhas(n);
}

// Goes to the first row, then down to the row (nothing more when it is -1).
void VaiDoTopo(GradeValores &grade, int linha) {
    // Starting from row 0 makes the relative move that follows equal to the absolute row number.
    grade.PrimeiraLinha();
    if (linha > 0)
        grade.MoveLinhas(linha);
}

// The sheet's top lines come into view; the cursor stays on its row.
void MostraTopo(GradeValores &grade) {
    const int f = grade.PrimeiraLinhaExibida();
    if (f > 0)
        grade.RolaLinhas(-f);
}

// The header option that Shift+Tab at the top of the first value column reaches: the one the
// sheet's rows carry (a window without its control, 38B's, keeps the cell).
void FocaOpcaoCabecalho(GradeValores &grade, int colunaGrade) {
    const FichaEmMontagem &montagem = grade.Montagem();
    const QString &ficha = FichaCorrente;
    bool focou = false;
    // The first matching key role decides which control is tried. The cell marker is switched off
    // only if that control took the focus, so a failed attempt leaves the cell visibly current.
    if (TabelaTemChave(montagem, PapelChave::FormaCalculo)) {
        const int mes = Mes_Da_Coluna(montagem, colunaGrade, ficha);
        focou = grade.FocaControle("Optbaserecbruta", montagem.aFormaCalculoMensal[mes].toInt());
    } else if (TabelaTemChave(montagem, PapelChave::PJEnquadrada)) {
        focou = grade.FocaControle("optSimNao", montagem.PJEnquadrada38A.toInt());
    } else if (TabelaTemChave(montagem, PapelChave::Escrituracao)) {
        focou = grade.FocaControle("OptLivroContabil",
                                   std::max(0, montagem.Escrituracao56B.toInt() - 1));
    } else if (ficha == "19") {
        // Sheet 19 tries a second control when the first cannot take the focus. Whatever the
        // outcome, the grid is put back at its first value column and the marker is switched off.
        if (!grade.FocaControle("TDBMNu_CNPJ_Patrocinador"))
            grade.FocaControle("chkIn_Pessoa_Imune");
        grade.DefineDeslocamentoLinha(0);
        grade.DefineColunaEsquerda(PrimeiraColunaValor);
        grade.DefineColunaCorrente(PrimeiraColunaValor);
        grade.DefineMarcaCelula(false);
        return;
    }
    if (focou)
        grade.DefineMarcaCelula(false);
}

void FocaEscrituracao56A(GradeValores &grade) {
    grade.FocaControle("optEscrituracao", grade.Montagem().Linha16Ficha56A.toInt());
    grade.DefineMarcaCelula(false);
}

} // namespace

// Returns -1 for found and 0 for not found, so the result works as a truth value but must not be
// compared with 1.
int Lista_Contem(const ListaLinhas &lista, int valor) {
    return lista.Elementos().contains(valor) ? -1 : 0;
}

// Takes the first greater element in list order, which is the nearest one only while the list is
// ascending. For rows 3, 5 and 9, a value of 5 gives 9, and 9 gives -1.
int Lista_Proximo(const ListaLinhas &lista, int valor) {
    for (int e : lista.Elementos())
        if (e > valor)
            return e;
    return -1;
}

int Lista_Anterior(const ListaLinhas &lista, int valor) {
    const QList<int> elementos = lista.Elementos();
    for (auto it = elementos.crbegin(); it != elementos.crend(); ++it)
        if (*it < valor)
            return *it;
    return -1;
}

// The next row wins over the previous one even when it is farther away: for rows 3 and 9, a value
// of 4 gives 9. The previous row is used only past the last element.
int Lista_Mais_Proximo(const ListaLinhas &lista, int valor) {
    if (Lista_Contem(lista, valor))
        return valor;
    const int proximo = Lista_Proximo(lista, valor);
    return proximo != -1 ? proximo : Lista_Anterior(lista, valor);
}

// Membership is tested in the given list, but the search for a neighbour runs over the calculated
// rows of column 1, whichever column the cursor is in.
int Calculada_Mais_Proxima(const FichaEmMontagem &montagem, const ListaLinhas &lista, int valor) {
    if (Lista_Contem(lista, valor))
        return valor;
    const int proximo = Lista_Proximo(montagem.ListasDaColuna(1).Calculadas, valor);
    return proximo != -1 ? proximo : Lista_Anterior(montagem.ListasDaColuna(1).Calculadas, valor);
}

// Turns an absolute row into the relative move the grid offers. A target of -1, which the list
// searches return when they find nothing, is ignored, so callers can pass their result straight
// on.
void VaiParaLinha(GradeValores &grade, int linha) {
    const int r = grade.LinhaCorrente();
    if (linha < 0 || r < 0 || linha == r)
        return;
    grade.MoveLinhas(linha - r);
}

void Move_Celula_Seguinte(GradeValores &grade, int &tecla) {
    const FichaEmMontagem &montagem = grade.Montagem();
    tecla = TeclaGrade::Nenhuma;
    const int r = grade.LinhaCorrente();
    const int c = grade.ColunaCorrente();
    const ListaLinhas &digitaveis = ListasDoPeriodo(montagem, c).Digitaveis;
    if (r < Ultimo(digitaveis)) {
        // The target is worked out from r as read before the scroll, while VaiParaLinha reads the
        // current row again, so the move is right even if scrolling shifted the cursor.
        RolaPagina(grade);
        VaiParaLinha(grade, Lista_Proximo(digitaveis, r));
    } else if (c < montagem.RegConfigFicha.Nu_Max_Colunas) {
        int nova = c + 1;
        // Leaving the second column of a pair means entering the next period, so the split scrolls
        // by both columns and the cursor takes the leftmost one shown.
        if (montagem.QtdColunasValor == 2 && ColunaValorDaGrade(montagem, c) == 2) {
            grade.RolaColunas(2);
            nova = grade.ColunaEsquerda();
        }
        grade.DefineColunaCorrente(nova);
        const ListaLinhas &destino = montagem.QtdColunasValor == 3
                                         ? montagem.ListasDaColuna(1).Digitaveis
                                         : ListasDoPeriodo(montagem, nova).Digitaveis;
        VaiDoTopo(grade, Primeiro(destino));
        if (montagem.QtdColunasValor == 2)
            Titulo_Coluna_Periodo(grade);
    } else {
        // There is no cell after this one, so re-entering the row is what commits the edit.
        grade.ReentraLinha();
        if (FichaCorrente == "19") {
            grade.FocaControle("cmdOk");
            grade.DefineDeslocamentoLinha(0);
            grade.DefineColunaEsquerda(PrimeiraColunaValor);
            grade.DefineColunaCorrente(PrimeiraColunaValor);
            grade.DefineMarcaCelula(false);
        }
    }
    if (FichaCorrente == "56A") {
        const int agora = grade.LinhaCorrente();
        // Row 0, or a row that did not change, means the cursor found no further line to go to;
        // sheet 56A then hands the focus to its option above the grid.
        if (agora == 0 || agora == r) {
            grade.PrimeiraLinha();
            FocaEscrituracao56A(grade);
        }
    }
}

void Move_Celula_Anterior(GradeValores &grade, int &tecla, int shift) {
    const FichaEmMontagem &montagem = grade.Montagem();
    // Read before tecla is cleared, since the test needs the original key.
    const bool shiftTab = tecla == TeclaGrade::Tab && (shift & TeclaGrade::Shift);
    tecla = TeclaGrade::Nenhuma;
    if (MontagemOculta)
        return;
    const int r = grade.LinhaCorrente();
    const int c = grade.ColunaCorrente();
    const ListasColuna &listas = ListasDoPeriodo(montagem, c);
    const int p = Lista_Anterior(listas.Digitaveis, r);
    const int q = Lista_Anterior(listas.Calculadas, r);
    if (p != -1 || q != -1) {
        // Going back also stops on calculated rows, unlike going forward. The larger of the two
        // results is the nearer row above: input row 4 and calculated row 7 give 7, and a -1 loses
        // to any row found.
        VaiParaLinha(grade, std::max(p, q));
    } else if (shiftTab && c != PrimeiraColunaValor) {
        int nova = c - 1;
        // From the first column of a pair the previous period is scrolled in, and the cursor lands
        // on its second column, one to the right of the leftmost.
        if (montagem.QtdColunasValor == 2 && ColunaValorDaGrade(montagem, c) == 1) {
            grade.RolaColunas(-2);
            nova = grade.ColunaEsquerda() + 1;
        }
        grade.DefineColunaCorrente(nova);
        const ListasColuna &destino = montagem.QtdColunasValor == 3
                                          ? montagem.ListasDaColuna(1)
                                          : ListasDoPeriodo(montagem, nova);
        // Searching back from 99 yields the last input or calculated row, so the cursor enters the
        // previous column at its bottom.
        VaiDoTopo(grade, std::max(Lista_Anterior(destino.Digitaveis, AlemDaUltimaLinha),
                                  Lista_Anterior(destino.Calculadas, AlemDaUltimaLinha)));
    } else if (shiftTab) {
        MostraTopo(grade);
        FocaOpcaoCabecalho(grade, c);
    } else {
        // The bookkeeping option above the grid, where the sheet's rows carry it.
        if (TabelaTemChave(montagem, PapelChave::Escrituracao)) {
            grade.FocaControle("OptLivroContabil",
                               std::max(0, montagem.Escrituracao56B.toInt() - 1));
            grade.DefineMarcaCelula(false);
        }
        MostraTopo(grade);
    }
    if (montagem.QtdColunasValor == 2)
        Titulo_Coluna_Periodo(grade);
}

void Move_Linha_Abaixo(GradeValores &grade, int &tecla) {
    const FichaEmMontagem &montagem = grade.Montagem();
    tecla = TeclaGrade::Nenhuma;
    if (MontagemOculta)
        return;
    RolaPagina(grade);
    // Read after the page scroll, so the next input row is counted from wherever the cursor now
    // stands.
    const int r = grade.LinhaCorrente();
    const int proxima =
        Lista_Proximo(ListasDoPeriodo(montagem, grade.ColunaCorrente()).Digitaveis, r);
    if (proxima != -1) {
        VaiParaLinha(grade, proxima);
    } else if (FichaCorrente == "56A") {
        FocaEscrituracao56A(grade);
        grade.MoveLinhas(1);
    }
}

void Move_Coluna_Direita(GradeValores &grade, int &tecla) {
    const FichaEmMontagem &montagem = grade.Montagem();
    // While a cell is being edited the arrow belongs to the caret. Only at the end of the text is
    // the key swallowed, and the cursor stays in the cell either way.
    if (grade.Editando()) {
        if (grade.CursorEditor() >= grade.TextoEditor().size())
            tecla = TeclaGrade::Nenhuma;
        return;
    }
    tecla = TeclaGrade::Nenhuma;
    ColunaEsquerdaGrid = grade.ColunaEsquerda();
    const int c = grade.ColunaCorrente();
    if (c >= montagem.RegConfigFicha.Nu_Max_Colunas)
        return;
    switch (montagem.QtdColunasValor) {
    case 1:
        // The split scrolls one period on; where every column already shows, it does not,
        // and the next column is taken as it is.
        grade.RolaColunas(1);
        grade.DefineColunaCorrente(std::max(c + 1, grade.ColunaEsquerda()));
        break;
    case 2:
        // The current column can lie to the left of the columns shown after a scroll; the cursor
        // then joins the leftmost visible one instead of advancing from its hidden place.
        if (c < ColunaEsquerdaGrid) {
            grade.DefineColunaCorrente(ColunaEsquerdaGrid);
        } else if (ColunaValorDaGrade(montagem, c) == 2) {
            grade.RolaColunas(2);
            grade.DefineColunaCorrente(std::max(c + 1, grade.ColunaEsquerda()));
        } else {
            grade.DefineColunaCorrente(c + 1);
        }
        if (ColunasDoCodigo(FichaCorrente).percentualEValor)
            grade.PrimeiraLinha();
        Titulo_Coluna_Periodo(grade);
        break;
    default:
        grade.DefineColunaCorrente(c + 1);
    }
}

void Move_Coluna_Esquerda(GradeValores &grade, int &tecla) {
    FichaEmMontagem &montagem = grade.Montagem();
    if (grade.Editando()) {
        if (grade.CursorEditor() <= 0)
            tecla = TeclaGrade::Nenhuma;
        return;
    }
    tecla = TeclaGrade::Nenhuma;
    ColunaEsquerdaGrid = grade.ColunaEsquerda();
    // When the month text begins with '1' on such a sheet, the leftmost reachable column becomes
    // 3. The limit is written into the sheet's configuration, so it stays in force after this key.
    if (ColunasDoCodigo(FichaCorrente).semJaneiroNaPrimeira &&
        RegDeclaracao.In_Meses_Real.texto().indexOf('1') == 0)
        montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1 = 3;
    const int c = grade.ColunaCorrente();
    if (c <= montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1)
        return;
    // The column just before, scrolled into view, however many periods the split shows.
    switch (montagem.QtdColunasValor) {
    case 1:
        grade.DefineColunaCorrente(c - 1);
        break;
    case 2:
        // Into the previous period from its right: the period's pair comes whole into view.
        if (ColunaValorDaGrade(montagem, c) == 1 && c - 2 < ColunaEsquerdaGrid)
            grade.DefineColunaEsquerda(c - 2);
        grade.DefineColunaCorrente(c - 1);
        if (ColunasDoCodigo(FichaCorrente).percentualEValor)
            grade.PrimeiraLinha();
        Titulo_Coluna_Periodo(grade);
        break;
    default:
        grade.DefineColunaCorrente(c - 1);
    }
}

namespace {

// The percentage check of sheet 36 on the cell being left. Only the percentage column holds
// percentages: the value column's lines of the same rows are amounts and are not checked. A
// reset value is committed by leaving and re-entering the row.
bool PercentualZerado(GradeValores &grade) {
    const int r = grade.LinhaCorrente();
    const int c = grade.ColunaCorrente();
    // The order of the tests matters: the check runs only for the percentage column. A true result
    // tells the caller that the value was reset and that the cursor must stay on the cell.
    if (ColunaValorDaGrade(grade.Montagem(), c) != 1 ||
        !Critica_Percentual_Ficha36(grade, r, c, grade.TextoEditor()))
        return false;
    grade.ReentraLinha();
    return true;
}

} // namespace

// Walks each period through its value column first and then its percentage column. The last row of
// the value column leads to the top of the percentage column on its left, and the last percentage
// row leads to the next period.
void Avanca_Ficha36(GradeValores &grade, int &tecla) {
    const FichaEmMontagem &montagem = grade.Montagem();
    tecla = TeclaGrade::Nenhuma;
    if (PercentualZerado(grade))
        return;
    const int r = grade.LinhaCorrente();
    const int c = grade.ColunaCorrente();
    const ListaLinhas &digitaveis = ListasDoPeriodo(montagem, c).Digitaveis;
    const int ultima = Ultimo(digitaveis);
    if (r < ultima) {
        grade.MoveLinhas(1);
    } else if (ColunaValorDaGrade(montagem, c) == 2) {
        grade.DefineColunaCorrente(c - 1);
        VaiDoTopo(grade, Primeiro(montagem.ListasDaColuna(1).Digitaveis));
    } else if (r == ultima && c + 1 == montagem.RegConfigFicha.Nu_Max_Colunas) {
        grade.ReentraLinha();
        return;
    } else {
        // The next period's value column, also when the grid shows more than one period.
        grade.RolaColunas(2);
        // From percentage column 2, the next period's pair is columns 4 and 5, and its value
        // column is 2 + 3 = 5.
        const int nova = c + 3;
        grade.DefineColunaCorrente(nova);
        grade.DefineDeslocamentoLinha(montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col2);
        VaiDoTopo(grade, Primeiro(ListasDoPeriodo(montagem, nova).Digitaveis));
    }
    Titulo_Coluna_Periodo(grade);
}

void Sobe_Ficha36(GradeValores &grade, int &tecla, int shift) {
    const FichaEmMontagem &montagem = grade.Montagem();
    const bool shiftTab = tecla == TeclaGrade::Tab && (shift & TeclaGrade::Shift);
    tecla = TeclaGrade::Nenhuma;
    if (PercentualZerado(grade))
        return;
    const int r = grade.LinhaCorrente();
    const int c = grade.ColunaCorrente();
    if (ColunaValorDaGrade(montagem, c) == 1) {
        const int anterior = Lista_Anterior(montagem.ListasDaColuna(1).Digitaveis, r);
        if (anterior != -1) {
            VaiParaLinha(grade, anterior);
        } else {
            grade.DefineColunaCorrente(c + 1);
            const int valor = Lista_Anterior(montagem.ListasDaColuna(2).Digitaveis, r);
            grade.RolaLinhas(valor != -1 ? valor : -1);
        }
    } else if (r != 0) {
        VaiParaLinha(grade, 0);
    } else if (shiftTab && c != PrimeiraColunaValor + 1) {
        // The previous period's percentage column.
        grade.RolaColunas(-2);
        // From value column 5 this gives column 2, the percentage column of the period before. The
        // cursor is on row 0 here, so the last input row found serves directly as the distance to
        // move.
        grade.DefineColunaCorrente(c - 3);
        grade.MoveLinhas(Lista_Anterior(montagem.ListasDaColuna(1).Digitaveis, AlemDaUltimaLinha));
    } else {
        grade.RolaLinhas(-1);
    }
}

void Desce_Ficha36(GradeValores &grade, int &tecla) {
    const FichaEmMontagem &montagem = grade.Montagem();
    tecla = TeclaGrade::Nenhuma;
    if (PercentualZerado(grade))
        return;
    const int r = grade.LinhaCorrente();
    const int c = grade.ColunaCorrente();
    // At or beyond the last input row, the edit is committed here, because the move below may find
    // no other row to go to.
    if (r >= UltimaLinhaDigitavel)
        grade.ReentraLinha();
    if (ColunaValorDaGrade(montagem, c) == 1) {
        VaiParaLinha(grade, Lista_Proximo(montagem.ListasDaColuna(1).Digitaveis, r));
    } else if (r == 1) {
        grade.DefineDeslocamentoLinha(5);
        grade.DefineColunaCorrente(c - 1);
        const int proxima = Lista_Proximo(montagem.ListasDaColuna(2).Digitaveis, 1);
        // The cursor is on row 1, so the distance is the target less 1: a next row of 6 means
        // moving by 5.
        if (proxima != -1)
            grade.MoveLinhas(proxima - 1);
    } else {
        VaiParaLinha(grade, 1);
    }
}

void Move_Primeira_Linha(GradeValores &grade, const ListaLinhas &lista) {
    const int primeira = Primeiro(lista);
    if (primeira < 0)
        return;
    const QString &ficha = FichaCorrente;
    // Sheet 09 keeps the cursor where it is.
    if (ficha.startsWith("09"))
        return;
    VaiParaLinha(grade, primeira);
    // On these sheets the scroll position is left as the move to the first row made it.
    if (ficha == "25" || ficha == "27A" || ficha == "27G" || ficha == "27H" ||
        ficha.startsWith("26"))
        return;
    // The lines above the first input line come into view.
    MostraTopo(grade);
}

void Move_Ultima_Linha(GradeValores &grade, const ListaLinhas &lista) {
    VaiParaLinha(grade, Ultimo(lista));
}

void Move_Pagina_Acima(GradeValores &grade, const ListaLinhas &lista) {
    const int r = grade.LinhaCorrente();
    const int v = grade.LinhasExibidas();
    // With 10 rows displayed, row 25 aims at row 15 and settles on the closest listed row by
    // Lista_Mais_Proximo. Rows 0 to 9 have no full page above them and go to the first listed row.
    if (r >= v)
        VaiParaLinha(grade, Lista_Mais_Proximo(lista, r - v));
    else
        Move_Primeira_Linha(grade, lista);
}

void Move_Pagina_Abaixo(GradeValores &grade, const ListaLinhas &lista) {
    const int r = grade.LinhaCorrente();
    const int v = grade.LinhasExibidas();
    // With a last row of 29 and 10 rows displayed, row 19 can still move a full page to 29, while
    // row 20 goes to the last listed row. The limit must be current, which Grid_RowColChange sees
    // to.
    if (LimiteSuperiorGrid - r >= v)
        VaiParaLinha(grade, Lista_Mais_Proximo(lista, r + v));
    else
        Move_Ultima_Linha(grade, lista);
}

// Brings the cursor onto an input row: outside the list it goes to the nearer end, inside it to
// the row itself or a neighbour. An empty list has to return first, since Primeiro and Ultimo need
// an element.
void Ajusta_Linha_Digitavel(GradeValores &grade, const ListaLinhas &lista) {
    if (lista.Vazia())
        return;
    const int r = grade.LinhaCorrente();
    if (r < Primeiro(lista))
        Move_Primeira_Linha(grade, lista);
    else if (r > Ultimo(lista))
        Move_Ultima_Linha(grade, lista);
    else
        VaiParaLinha(grade, Lista_Mais_Proximo(lista, r));
}

void Ajusta_Linha_Calculada(GradeValores &grade, const ListaLinhas &lista) {
    if (lista.Vazia())
        return;
    const int r = grade.LinhaCorrente();
    if (r < Primeiro(lista))
        Move_Primeira_Linha(grade, lista);
    else if (r > Ultimo(lista))
        Move_Ultima_Linha(grade, lista);
    else
        VaiParaLinha(grade, Calculada_Mais_Proxima(grade.Montagem(), lista, r));
}

void Grid_RowColChange(GradeValores &grade) {
    const FichaEmMontagem &montagem = grade.Montagem();
    if (MontagemOculta || !montagem.GridPronto)
        return;
    // Set before the row is checked, so the limit follows the sheet's size even when there is no
    // valid current row.
    LimiteSuperiorGrid = montagem.ArrayGrid.Linhas() - 1;
    const int r = grade.LinhaCorrente();
    if (r < 0 || r >= montagem.LinhasFicha.size())
        return;
    const int c = grade.ColunaCorrente();
    const int tipo = EstadoDaCelula(montagem, r, c).captacao;
    const bool calculada = tipo == CaptacaoFormula || tipo == CaptacaoTransporte;
    // Only the three-column layout moves a cursor on a calculated cell, and then among calculated
    // rows. In the other layouts such a cell may stay current, which lets the backward moves stop
    // there.
    if (montagem.QtdColunasValor == 3) {
        if (calculada)
            Ajusta_Linha_Calculada(grade, ListasDoPeriodo(montagem, c).Calculadas);
        else
            Ajusta_Linha_Digitavel(grade, ListasDoPeriodo(montagem, c).Digitaveis);
        return;
    }
    if (!calculada)
        Ajusta_Linha_Digitavel(grade, ListasDoPeriodo(montagem, c).Digitaveis);
    // Only the left and right arrows refresh the title from here; the handlers that change period
    // by other keys do it themselves.
    if (montagem.QtdColunasValor == 2 &&
        (UltimaTeclaGrid == TeclaGrade::Esquerda || UltimaTeclaGrid == TeclaGrade::Direita))
        Titulo_Coluna_Periodo(grade);
}

} // namespace zovi
