#pragma once

#include "montabase/esquema.h"

#include <QHash>
#include <QSqlDatabase>

#include <functional>

namespace zovi::montagem {

struct OpcoesMontagem {
    QString pastaDados;
    QString pastaFontes; // sources scanned for message codes; empty skips the scan
    QString pastaSaida;
    QString usuario;
    QString senha;
};

// What a validation sees: the database just filled, the schema, and where each row came from.
struct ContextoMontagem {
    const OpcoesMontagem &opcoes;
    const Esquema &esquema;
    QSqlDatabase db;
    QHash<QString, QHash<qlonglong, QString>> origens; // upper-case table -> rowid -> file:line

    // "file:line" of a row, or the table's name when unknown.
    QString Origem(const QString &tabela, qlonglong rowid) const;
};

// A check over the filled database; throws ErroDados on the first fault.
using Validacao = std::function<void(const ContextoMontagem &)>;

// Registers a check; each validation file registers its own at load time.
struct RegistroValidacao {
    RegistroValidacao(const char *nome, Validacao validacao);
};

// Builds ZOVI2005.mdb (and the workgroup and setting files) into the output folder. The new
// database replaces an old one only when complete. Throws ErroDados on invalid data.
void MontaBase(const OpcoesMontagem &opcoes);

} // namespace zovi::montagem
