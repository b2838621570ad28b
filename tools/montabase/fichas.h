#pragma once

#include "montabase/montabase.h"

#include <QSqlRecord>

namespace zovi::montagem {

// A sheet code as the program knows it: its folder in the tree, how the sheet engine builds it
// and whether a new declaration gets its blank period rows.
struct FichaConhecida {
    const char *codigo;
    int pasta;           // Nu_Pasta: 1 Cadastro ... 7 Informações
    const char *periodo; // engine period: "T", "A", "M", "TA" by assessment; "" no value grid
    int colunas;         // value columns per period
    bool criaLinhas;     // blank rows made with the declaration
};

// Fixed parts of a sheet record in the declaration file.
constexpr int TamanhoChave = 24;
constexpr int TamanhoEstabelecimento = 6; // establishment code after the key of 29 to 35
constexpr int TamanhoFimRegistro = 12;    // check value and CR LF

extern const QList<FichaConhecida> FichasConhecidas;
extern const QStringList NomesPastas; // DIC_PASTAS names by Nu_Pasta 1 to 7

const FichaConhecida *ProcuraFicha(const QString &codigo);

// Grid columns of one period's value columns: 4 quarters, 12 months or the year.
int PeriodosFicha(const FichaConhecida &ficha);

struct LinhaDicFichas {
    QSqlRecord campos;
    QString origem; // file:line
};

// The DIC_FICHAS rows in the order read.
QList<LinhaDicFichas> LeDicFichas(const ContextoMontagem &ctx);

} // namespace zovi::montagem
