#pragma once

#include <QSqlDatabase>
#include <QString>

namespace zovi::montagem {

// Folder of the generated sheet pages inside the help folder.
constexpr const char *PastaPaginasFichas = "fichas";

// A formula of the line dictionary in words: "01+02-03" gives "soma das linhas 01 e 02, menos
// a linha 03"; a coded rule names its rule.
QString FormulaEmPalavras(const QString &formula);
// Where a transported value comes from, in words; with a link to the sheet's page.
QString TransporteEmPalavras(const QString &transporte, bool comColuna);

// Writes the help folder: the hand-written pages of the source folder, one page per sheet code
// of the database's DIC_FICHAS (title, lines with how each value arises, periods, fields of the
// record sheets) under "fichas/", the list of sheets "fichas.html", and the index: the
// hand-written lines followed by each sheet's context number. The folder is replaced whole.
void MontaAjuda(const QSqlDatabase &db, const QString &pastaFontes, const QString &destino);

} // namespace zovi::montagem
