#pragma once

#include <QString>

namespace zovi {

// Names of codes, read from the code tables for display, printing, import and the file
// writer. A code without its row throws ErroZovi (no current record).
QString NomePais(const QString &codigo);
QString NomeTipoBem(const QString &codigo);
// "Exportações: " on sheets 39 and 40, else "Importações: ", then the kind of operation.
QString NomeTipoOperacao(const QString &ficha, const QString &codigo);
// Choice 1 the name shown, 2 the name written in the declaration file.
QString NomeFormaTributacao(const QString &codigo, int escolha);
QString NomeSituacao(const QString &codigo, int escolha);
// The method of a foreign-trade operation: flag 1 exports, 2 imports.
QString NomeMetodo(int entradaSaida, const QString &codigo);

// The event's name by its number, as text or as a number ("0" Normal to "7" Desenquadramento);
// "" out of range.
QString NomeSituacaoEspecial(const QString &evento);
QString NomeEvento(qint64 numero);

} // namespace zovi
