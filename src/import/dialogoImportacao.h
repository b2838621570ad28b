#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zovi {

// The file names that the import dialog offers: the program's own delivery files (".dec"), and
// the names of the earlier edition's rule: ending in "OVN", or "ZOVI" & the exercise year &
// ".TXT"; any case.
bool ArquivoOferecidoImportacao(const QString &nome);

// The offered files of a folder, sorted; errors leave the list as far as it got.
QStringList ArquivosImportacao(const QString &pasta);

// The rules of frmImportar around one run of LerDisquete.
class DialogoImportacao {
public:
    // Shows the import error list of the key (modal); the window deletes the rows it shows.
    using MostraErros = std::function<void(qint64 chave)>;
    explicit DialogoImportacao(MostraErros mostraErros) : mostraErros(std::move(mostraErros)) {}

    // Ok: clears the old import errors and the declarations an earlier run left unfinished,
    // imports pasta/nome, shows the error list when the run recorded any, and removes the
    // temporary row of a refused or unfinished R01. A failure of the clearing (the database
    // held by another program) is said, and nothing is imported.
    void Importa(const QString &pasta, const QString &nome);

    // The dialog's unload: every declaration left unfinished by an import (In_Operacao 1) is
    // removed and the one it was replacing given back. False when that failed (it is said).
    static bool RemoveImportacoesInacabadas();

private:
    MostraErros mostraErros;
};

} // namespace zovi
