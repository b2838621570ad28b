#pragma once

#include <QString>

namespace zovi {

// Derives RegNova's quarter and month flags, counts and first/last periods from the period
// (start and end DDMM), the form of taxation, the per-quarter choices and the two IPI boxes
// ("1" ticked). The four texts are left unchanged.
void CalculaPeriodosDeclaracao(const QString &periodoInicial, const QString &periodoFinal,
                               const QString &indicadorIPI, const QString &indicadorLimiteIPI);

// 1 when quarter q lies within the current declaration's estimate periods (up to the first
// quarter flagged), else 0; 0 for every quarter when there are none.
qint16 TrimestreEmEstimativa(qint16 trimestre);

// Title of a quarter's column: "2º Trimestre", or the estimate period that the quarter belongs
// to ("1º Período", "2º Período") when the declaration has two of them.
QString TituloColunaPeriodo(int trimestre);

// A period flags text ("0101..."): whether the character at posicao (from 1) is "1".
inline bool Marcado(const QString &flags, int posicao) {
    return posicao >= 1 && posicao <= flags.size() && flags[posicao - 1] == u'1';
}

} // namespace zovi
