#pragma once

#include <QString>

#include <functional>

namespace zovi {

// What a printed document is, as its PDF file is named.
namespace DocumentoPdf {
inline const QString Declaracao = "Declaracao";
inline const QString Ficha = "Ficha";
inline const QString Recibo = "Recibo";
inline const QString Pendencias = "Pendencias";
inline const QString ErrosImportacao = "ErrosImportacao";
} // namespace DocumentoPdf

// The name a PDF is suggested under: what the document is and the declaration's CNPJ
// ("Recibo-11222333000181.pdf").
QString NomeArquivoPdf(const QString &documento, const QString &cnpj);

// The title of a printed document (the PDF's Title, the printer's job name): the program's year,
// what the document is and the declaration's CNPJ ("ZOVI 2005 - Recibo - CNPJ 11.222.333/0001-81").
QString TituloDocumento(const QString &documento, const QString &cnpj);

// The file a PDF printout goes to: the suggested name in the folder of the set-up's file, as the
// user confirms or changes it, and only with the user's consent when it already exists; "" when
// the user gives none or refuses to replace it.
QString ConfirmaArquivoPdf(const QString &arquivoConfiguracao, const QString &documento,
                           const QString &cnpj);

// Lets the user confirm or change the suggested file ("" cancels); the program installs a file
// dialog, without one the suggestion stands. Returns the one it replaces.
using EscolhaArquivoPdf = std::function<QString(const QString &sugerido)>;
EscolhaArquivoPdf DefineEscolhaArquivoPdf(EscolhaArquivoPdf escolha);

} // namespace zovi
