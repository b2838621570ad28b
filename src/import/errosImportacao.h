#pragma once

#include <QString>
#include <QStringList>

namespace zovi {

// Kinds of an import error row: on R01 either refuses the declaration, elsewhere the record.
inline const QString ErroImportacao = "2";
inline const QString AvisoImportacao = "4";

// Appends one import error row to ERRO_PENDENCIA (module ModuloImportacao): the message text
// of a six-digit code (kept in Nu_Mensagem) or the text given, the layout order as two digits
// (none for 0) and the line number. A declaration of 0 stands for the current one, and the
// caller's variable receives that key.
void grava_erro(const QString &tipo, int sequencia, const QString &chave, int ordem,
                const QString &codigoOuTexto, qint64 &declaracao);
// The same for the current declaration.
void grava_erro(const QString &tipo, int sequencia, const QString &chave, int ordem,
                const QString &codigoOuTexto);

// The profile warnings, listed with the errors but left out of the window's total.
inline const QStringList AvisosPerfil = {"900025", "900027"};

// Import error rows of the declaration that count as errors in the error window.
int ContaErrosImportacao(qint64 declaracao);
// Every import error row of kind "2" or "4" of the declaration (the printout's total).
int ContaPendenciasImportacao(qint64 declaracao);
// True when the declaration has any import error row.
bool ExistemErrosImportacao(qint64 declaracao);
// Deletes the declaration's import error rows.
void ExcluiErrosImportacao(qint64 declaracao);

// The lines in which the printout shows a message: one line below 75 characters; otherwise the
// first ends at the last blank at or before position 80, each further one at the last blank at
// or before 75 of what remains (trimmed). A piece without such a blank ends the list with
// PalavraExcedeLinha.
QStringList QuebraMensagemImportacao(const QString &mensagem);
inline const QString PalavraExcedeLinha =
    QString::fromUtf8("PALAVRA EXCEDE O TAMANHO DA LINHA DE IMPRESSÃO");

} // namespace zovi
