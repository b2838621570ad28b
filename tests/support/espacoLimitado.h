#pragma once

#include <QByteArray>

#include <functional>

namespace zovi::teste {

// How a child process ended and what its operation told the parent.
struct ResultadoFilho {
    bool terminou = false; // ended by its own exit, not by a signal
    int codigo = -1;       // exit code: 0 when the operation returned, 1 when it threw
    QByteArray relato;     // the operation's text, or what() of what it threw
};

// Runs the operation in a child process (fork) in which no file can grow past `limite` bytes:
// RLIMIT_FSIZE with SIGXFSZ ignored, so that every write past the limit fails with EFBIG as it
// would on a full disk. The child shares the parent's state as it stood at the fork (the open
// database included: no transaction may be open) and ends without running the parent's exit
// code; the parent waits for it. Files and database rows are what the parent then checks.
ResultadoFilho ExecutaComEspacoLimitado(qint64 limite, const std::function<QByteArray()> &operacao);

// Runs the operation in a child process as ExecutaComEspacoLimitado does, without a limit on the
// files, ended by SIGALRM when it takes more than `segundos` (terminou false): a hang or a
// runaway read fails the test instead of holding the runner.
ResultadoFilho ExecutaComPrazo(unsigned segundos, const std::function<QByteArray()> &operacao);

// In the operation of ExecutaComEspacoLimitado: lifts the limit for what the child does next, as
// when the user frees room and goes on in the same session.
void LiberaEspaco();

} // namespace zovi::teste
