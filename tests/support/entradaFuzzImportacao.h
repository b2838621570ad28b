#pragma once

// Shared by the import's fuzz target and the test that replays its corpus: only the core.
#include "platform/caixaMensagem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zovi::teste {

// Answers No or Cancel, OK where that is the only button: a fault met again at every retry
// would otherwise loop. Keeps the texts shown.
class CaixaRecusa : public CaixaMensagem {
public:
    int Mostra(const QString &texto, int estilo, const QString &titulo) override;
    QStringList textos;
};

// The bytes written as a declaration file in the folder and imported through the dialog's
// rules (Ok, the error list closed, the dialog closed), with CaixaRecusa installed. Then checks
// what the run left: every declaration listed at 0/0, at most one, and one exactly when the
// import said it ended well; no import error left once the list was closed; and after every
// declaration is deleted, no row in any per-declaration table. Leaves the database empty of
// declarations, import errors and duplicate keys. Empty when all holds, else what broke.
// A file that the import refuses whole for its check values is imported again with them made
// again (RefazValoresControle), so that its records reach the readers; the same checks hold.
// ZOVI_FUZZ_CAIXAS=1 prints the boxes shown and the import errors listed.
QString ImportaEntradaFuzz(const QByteArray &bytes, const QString &pasta);

} // namespace zovi::teste
