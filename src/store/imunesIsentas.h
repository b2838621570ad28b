#pragma once

#include <QString>
#include <QStringList>

namespace zovi {

// The types of immune or exempt entity (In_Tipo_Entidade_Imunes_Isentas) of the pension funds
// (06, closed; 12, open) and of the savings and loan associations (11).
inline const QStringList TiposEntidadeDeFundos = {"06", "11", "12"};

inline bool EntidadeDeFundos(const QString &tipo) {
    return TiposEntidadeDeFundos.contains(tipo);
}

// The pension funds: their declaration may opt for the special taxation regime (RET).
inline bool EntidadeComRET(const QString &tipo) {
    return tipo == u"06" || tipo == u"12";
}

} // namespace zovi
