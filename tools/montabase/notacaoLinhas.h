#pragma once

#include <QList>
#include <QString>

namespace zovi::montagem {

// A formula text (Ds_Total_ColN) read by the notation of the formula evaluator.
struct FormulaAnalisada {
    QString erro;     // empty when the text follows the notation
    QList<int> itens; // items named by a simple or parenthesised expression
    QString regra;    // coded rule: its code ("F07"); empty otherwise
    int itemRegra = 0;
};
FormulaAnalisada AnalisaFormula(const QString &texto);

// A transport source (Ds_Transp_ColN): a cell of another sheet or a coded rule.
struct TransporteAnalisado {
    QString erro;
    bool codificado = false;
    QString ficha; // cell: the sheet code; coded: the rule's code ("F08")
    int item = 0;  // cell: the line; coded: the item written after "I", 0 when none
    int coluna = 0;
};
TransporteAnalisado AnalisaTransporte(const QString &texto);

} // namespace zovi::montagem
