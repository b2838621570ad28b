#pragma once

#include <QString>

namespace zovi {

// Our stand-in for the receipt-conversion component: it turns the coded part of a line of the
// receiving agent's receipt complement back into readable text, character for character, so
// the result has the length of the text. Each character from blank (32) to "~" (126) at
// position i (from 0) was coded by moving it forward (7 * i + 13) places in that range of 95
// characters, wrapping round; the conversion moves it back. Other characters stay as they are.
class ConversorRecibo {
public:
    QString Converte(const QString &texto) const;
};

} // namespace zovi
