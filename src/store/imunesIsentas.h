#pragma once

#include <QString>
#include <QStringList>

namespace zovi {

// What the codes of an immune or exempt entity's declaration tell.

// The forms of taxation (In_Forma_Tributacao) of an immune (6) or an exempt (7) entity.
inline bool ImuneOuIsenta(const QString &forma) {
    return forma == u"6" || forma == u"7";
}

// The types of immune or exempt entity (In_Tipo_Entidade_Imunes_Isentas) that administer
// investment funds and clubs.
inline const QStringList TiposEntidadeDeFundos = {"06", "11", "12"};

inline bool EntidadeDeFundos(const QString &tipo) {
    return TiposEntidadeDeFundos.contains(tipo);
}

// Those of them whose declaration may opt for the special taxation regime (RET).
inline bool EntidadeComRET(const QString &tipo) {
    return tipo == u"06" || tipo == u"12";
}

} // namespace zovi
