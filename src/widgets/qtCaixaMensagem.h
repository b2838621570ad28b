#pragma once

#include "platform/caixaMensagem.h"

namespace zovi {

// The program's message box: QMessageBox with the numeric styles mapped to buttons and icons.
// Once it has gone, the window the user is left with (the modal one on top, else the box's
// owner) is active again, so the next key reaches it.
class QtCaixaMensagem : public CaixaMensagem {
public:
    int Mostra(const QString &texto, int estilo, const QString &titulo) override;
};

} // namespace zovi
