#pragma once

#include "fileformat/linhasDeclaracao.h"

#include <QList>
#include <QString>

#include <functional>

namespace zovi {

// The key of a sheet record: "R", the sheet number, the row's sub-key, the declaration's CNPJ,
// situation and rectification flag, then the suffix.
QString Monta_CHAVE_OVN(const QString &ficha, const RegistroTabela &registro, const QString &sufixo,
                        int sequencia);

// R01, the identity of the declaration.
bool Grava_R01(int tamanho);

// The records of one sheet of the sheet list, through its builder, its rows taken from the
// declaration's rows read for this writing; False ends the file. A sheet without its
// dictionary row says so in a box.
bool Grava_FICHA_OVN(const QString &ficha, const QString &tabela, LinhasDeclaracao &linhas);
// The same for one sheet on its own.
bool Grava_FICHA_OVN(const QString &ficha, const QString &tabela);

// One record per row, keys numbered from sequencia; False at the first record not written. The
// rows are of one reading of one table (they share its column list). With depois, it is called
// with each row once its record is written (its children's records follow it); False from it
// ends the writing.
bool Monta_FICHA_GERAL(const QString &ficha, const QList<RegistroTabela> &registros,
                       const QString &sufixo, int sequencia, int tamanho,
                       const std::function<bool(const RegistroTabela &)> &depois = {});

// One row into one record by the sheet's layout (key and fields, no check value); an empty
// text when the row could not be laid out (the user gave up at an error, or a field's format
// is unknown). The record takes over the room of espaco (an earlier record's text).
QString Monta_REG_OVN(const QString &ficha, const RegistroTabela &registro, const QString &sufixo,
                      int sequencia, QString espaco = {});

} // namespace zovi
