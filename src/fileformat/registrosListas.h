#pragma once

#include "fileformat/registrosFichas.h"

namespace zovi {

// The builders of the record-list sheets: each parent row's record, then the records of its
// child sheets, taken from the declaration's rows. True when every record was written (also
// without rows).
bool Monta_FICHA_IPI(const QString &ficha, const QList<RegistroTabela> &registros, int tamanho,
                     LinhasDeclaracao &linhas);
bool Monta_FICHA_IPI_29(const QList<RegistroTabela> &registros, const QString &sufixo,
                        int sequencia, int tamanho);
bool Monta_FICHA_TC(const QString &ficha, const QList<RegistroTabela> &registros, int tamanho,
                    LinhasDeclaracao &linhas);
bool Monta_FICHA_LE(const QString &ficha, const QList<RegistroTabela> &registros, int tamanho,
                    LinhasDeclaracao &linhas);
bool Monta_FICHA_RET(const QString &ficha, const QList<RegistroTabela> &registros, int tamanho);
bool Monta_FICHA_BE(const QString &ficha, const QList<RegistroTabela> &registros, int tamanho);
// Sheet 37's fixed record, rows numbered from sequencia.
bool Monta_Aplic_Fiscais(const QString &ficha, const QList<RegistroTabela> &registros,
                         int sequencia, int tamanho);

} // namespace zovi
