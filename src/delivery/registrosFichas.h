#pragma once

#include "store/consulta.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>

namespace zovi {

// One row of a sheet's table, its values in the table's column order.
struct RegistroTabela {
    std::shared_ptr<const QList<ColunaEsquema>> colunas;
    QVariantList valores;

    QVariant Valor(int posicao) const { return valores.value(posicao); }
    // By name, without regard to case; invalid when the table has no such column.
    QVariant Valor(const QString &nome) const;
};

// The rows of a table "WHERE condicao" (with its bound values) in the given order; table and
// column names come from the program's own lists.
QList<RegistroTabela> LeRegistros(const QString &tabela, const QString &condicao,
                                  const QVariantList &valores, const QString &ordem = {});

// Forgets the sheet layouts read so far; they are kept while the same database is open.
void EsqueceLeiautes();

// The key of a sheet record: "R", the sheet number, the row's sub-key, the declaration's CNPJ,
// situation and rectification flag, then the suffix.
QString Monta_CHAVE_OVN(const QString &ficha, const RegistroTabela &registro, const QString &sufixo,
                        int sequencia);

// R01, the identity of the declaration.
bool Grava_R01(int tamanho);

// The records of one sheet of the sheet list, through its builder; False ends the file. A
// sheet without its dictionary row says so in a box.
bool Grava_FICHA_OVN(const QString &ficha, const QString &tabela);

// One record per row, keys numbered from sequencia; False at the first record not written.
bool Monta_FICHA_GERAL(const QString &ficha, const QList<RegistroTabela> &registros,
                       const QString &sufixo, int sequencia, int tamanho);

// One row into one record by the sheet's layout (key and fields, no check value); an empty
// text when the row could not be laid out (the user gave up at an error, or a field's format
// is unknown).
QString Monta_REG_OVN(const QString &ficha, const RegistroTabela &registro, const QString &sufixo,
                      int sequencia);

} // namespace zovi
