#pragma once

#include <QString>

namespace zovi {

// The forms of taxation (In_Forma_Tributacao): 1 real profit, 2 presumed profit, 3 arbitrated
// profit, 4 real and arbitrated, 5 presumed and arbitrated, 6 immune, 7 exempt, 8 real and
// presumed, 9 real, presumed and arbitrated. Each group below is told once here.

// A form that assesses real profit in some period: 1, 4, 8, 9.
inline bool ComLucroReal(const QString &forma) {
    return forma == u"1" || forma == u"4" || forma == u"8" || forma == u"9";
}

// A known form that never assesses real profit: 2, 3, 5, 6, 7.
inline bool SemLucroReal(const QString &forma) {
    return forma == u"2" || forma == u"3" || forma == u"5" || forma == u"6" || forma == u"7";
}

// A form that assesses presumed profit in some period: 2, 5, 8, 9.
inline bool ComLucroPresumido(const QString &forma) {
    return forma == u"2" || forma == u"5" || forma == u"8" || forma == u"9";
}

// A form that assesses arbitrated profit in some period: 3, 4, 5, 9.
inline bool ComLucroArbitrado(const QString &forma) {
    return forma == u"3" || forma == u"4" || forma == u"5" || forma == u"9";
}

// The form of an immune (6) or an exempt (7) entity.
inline bool ImuneOuIsenta(const QString &forma) {
    return forma == u"6" || forma == u"7";
}

} // namespace zovi
