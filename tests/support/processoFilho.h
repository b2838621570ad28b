#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace zovi::teste {

// The line a child process prints when it has reached its stop.
inline const QByteArray SinalParado = "PARADO";

// Runs this test program again as a child process on one disabled test, with the environment
// variables given (and the folder of the child's database in ZOVI_TESTE_FILHO_PASTA); once it
// has printed the signal, waits atrasoMs, kills it (SIGKILL) and waits for its end. A child that
// does not start or never signals is a test failure.
void MataFilhoNoSinal(const QString &testeFilho, const QString &pasta,
                      const QMap<QString, QString> &variaveis,
                      const QByteArray &sinal = SinalParado, int atrasoMs = 0);

// In the child: the folder the parent gave it, and the opening of its database there.
void AbreBancoDoFilho();

// In the child: tells the parent that it has reached its stop and waits to be killed.
[[noreturn]] void ParaEEsperaAMorte();

} // namespace zovi::teste
