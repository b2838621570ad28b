#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace zovi {

// One column that a row must match; the value is always bound, never written into the SQL.
struct CondicaoCampo {
    QString coluna;
    QVariant valor;
};
// All the columns must match (an empty list selects every row).
using CondicaoCampos = QList<CondicaoCampo>;

// " WHERE c1 = ? AND ..." over a table's checked column names, with the values to bind
// appended to valores; "" for an empty condition.
QString FiltroCondicao(const QString &tabela, const CondicaoCampos &condicao,
                       QVariantList &valores);

// The field of the first row that the condition selects, trimmed of blanks on both sides; ""
// when no row matches or the field is Null. An unknown table or column raises ErroZovi.
QString BuscaCampoTabela(const QString &tabela, const CondicaoCampos &condicao,
                         const QString &campo);

// Counts the entries of a folder (files and folders, but not those the system keeps on a
// volume, EntradaDoSistema): 1 when there are some, 0 when there are none, with the number in
// quantidade; otherwise the error number of a folder that cannot be read, quantidade
// unchanged. Never throws.
qint16 ContaArquivosDiretorio(const QString &caminho, qint16 &quantidade);

} // namespace zovi
