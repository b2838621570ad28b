#pragma once

#include <QString>

namespace zovi {

// The workgroup file holds the database account: its user name and a salted hash of its
// password. The account's values the program uses come from the program's setting file.
struct ContaGrupoTrabalho {
    QString usuario;
    QString senha;
};

constexpr const char *ArquivoConfiguracao = "ZOVI2005.ini";

// Writes the workgroup file for the account (a fresh salt each time); false with the system's
// reason in motivo (when given), the old file untouched.
bool GravaArquivoGrupoTrabalho(const QString &caminho, const ContaGrupoTrabalho &conta,
                               QString *motivo = nullptr);

// Writes the program's setting with the account's values, in the same way.
bool GravaConfiguracaoConta(const QString &caminho, const ContaGrupoTrabalho &conta,
                            QString *motivo = nullptr);

// Reads the account from the setting file of the program folder (empty when absent or not read
// as a small file).
ContaGrupoTrabalho LeConfiguracaoConta(const QString &pasta);

enum class ResultadoConta { Aceita, ArquivoIlegivel, Recusada };

// Checks an account against the workgroup file, read as a small file; ArquivoIlegivel with the
// sentence that names the file in motivo (when given).
ResultadoConta VerificaConta(const QString &caminho, const ContaGrupoTrabalho &conta,
                             QString *motivo = nullptr);

} // namespace zovi
