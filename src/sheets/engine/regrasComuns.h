#pragma once

#include <QHash>
#include <QString>

#include <initializer_list>

namespace zovi {
struct FichaEmMontagem;
} // namespace zovi

namespace zovi::regras {

// What the per-sheet line rules share, over the sheet being built. Value column 2 of a period
// sits at the grid column after value column 1's.

// Mask codes of the lines the rules enable: amounts and quantities (three places).
constexpr int MascaraValor = 1;
constexpr int MascaraQuantidade = 37;

// Step 1 of every rule: false when the rules already ran for this grid column; otherwise the
// column is recorded.
bool IniciaRegras(FichaEmMontagem &montagem, int colunaGrade);

// The capture states of the rules, through Habilita_Linha_Grid and Desabilita_Linha_Grid: the
// item's line in value column 1 at grid column c, or in value column 2 at c + 1.
void Digitavel(FichaEmMontagem &montagem, int item, int colunaGrade, int colunaValor = 1,
               int mascara = MascaraValor);
void NaoAplicavel(FichaEmMontagem &montagem, int item, int colunaGrade, int colunaValor = 1);
void Formula(FichaEmMontagem &montagem, int item, int colunaGrade, const QString &formula,
             int colunaValor = 1);
void Total(FichaEmMontagem &montagem, int item, int colunaGrade, const QString &formula);
void Transportado(FichaEmMontagem &montagem, int item, int colunaGrade, const QString &fonte,
                  int mascara = MascaraValor);

// The fields of a line's value column set by the rule itself (sheets 04A, 11, 12A): typed with
// the value mask, or not applicable with empty masks. Lists and cells are left to the caller.
void CamposDigitavel(FichaEmMontagem &montagem, int item, int colunaValor,
                     const QString &tipoValor);
void CamposNaoAplicavel(FichaEmMontagem &montagem, int item, int colunaValor);
// The cell of the item's line in a grid column: "0" when empty, or emptied.
void ZeraCelulaVazia(FichaEmMontagem &montagem, int item, int colunaGrade);
void EsvaziaCelula(FichaEmMontagem &montagem, int item, int colunaGrade);
// The formula of the item's line in a value column.
void DefineFormula(FichaEmMontagem &montagem, int item, int colunaValor, const QString &formula);

// Step 4: recomputes the column, unless semCalculo.
void Recalcula(FichaEmMontagem &montagem, const QString &ficha, int colunaGrade, bool semCalculo);

// Character p (from 1) of a flag string; a position below 1 throws ErroZovi 5, as the quarter
// 0 of a column without period does.
QString Caractere(const QString &flags, int posicao);

// A formula's or source's reference to an item: antes, the item in at least two digits ("05"),
// depois. Made in one piece: the rules make many for every column.
QString TextoDoItem(QStringView antes, int item, QStringView depois = {});

// The texts TextoDoItem makes with one antes and depois, each made once: a rule gives them
// column after column, and the lines then hold the very same text.
class TextosDoItem {
public:
    TextosDoItem(QStringView antes, QStringView depois = {})
        : antes(antes.toString()), depois(depois.toString()) {}
    const QString &operator()(int item);

private:
    QString antes;
    QString depois;
    QHash<int, QString> feitos;
};

// The state that several months share: lists of items taking one state.
void Digitaveis(FichaEmMontagem &montagem, std::initializer_list<int> itens, int colunaGrade,
                int mascara = MascaraValor);
void NaoAplicaveis(FichaEmMontagem &montagem, std::initializer_list<int> itens, int colunaGrade);

} // namespace zovi::regras
