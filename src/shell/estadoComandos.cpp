#include "shell/estadoComandos.h"

namespace zovi {

bool RegistroEmEdicao() {
    for (const QString *modo :
         {&ModoIPI28, &ModoIPI29, &ModoRET, &ModoTC, &ModoLE, &ModoBE, &ModoSO, &ModoDS}) {
        const QString m = modo->toUpper();
        if (!m.isEmpty() && m != "GRID")
            return true;
    }
    return false;
}

} // namespace zovi
