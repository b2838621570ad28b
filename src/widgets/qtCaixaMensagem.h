#pragma once

#include "platform/caixaMensagem.h"

namespace zovi {

// The program's message box: QMessageBox with the numeric styles mapped to buttons and icons.
class QtCaixaMensagem : public CaixaMensagem {
public:
    int Mostra(const QString &texto, int estilo, const QString &titulo) override;
};

} // namespace zovi
