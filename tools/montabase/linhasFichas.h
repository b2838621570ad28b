#pragma once

#include "montabase/montabase.h"

#include <QMap>

namespace zovi::montagem {

constexpr int MaxColunasValor = 3;

// Captures whose value comes from Ds_Total: total (2) and formula (3).
inline const QStringList CaptacoesComFormula = {"2", "3"};

// A DIC_LINHAS row as the checks of the sheet lines read it; arrays by value column 1 to 3.
struct LinhaFicha {
    QString origem; // file:line
    QString ficha;
    int corrida = 0;
    int item = 0;
    int apresentacao = 0;
    QString captacao[MaxColunasValor];
    QString valor[MaxColunasValor];
    int mascaraV[MaxColunasValor] = {};
    int mascaraI[MaxColunasValor] = {};
    QString total[MaxColunasValor];
    QString transporte[MaxColunasValor];
    int ordem = 0;
    int tamanho = 0;
    int posInicial = 0;
    int posFinal = 0;
    int formato[MaxColunasValor] = {};

    // "file:line: ficha 04A item 41" for messages.
    QString Local() const;
};

// The lines of every sheet, by sheet code, each sheet in Nu_Linha_Corrida order.
QMap<QString, QList<LinhaFicha>> LeLinhasFichas(const ContextoMontagem &ctx);

// Value columns of a sheet; a sheet without a value grid writes its records as column 1.
int ColunasValor(const QString &ficha);

// The line of an item, or nullptr.
const LinhaFicha *LinhaDoItem(const QList<LinhaFicha> &linhas, int item);

} // namespace zovi::montagem
