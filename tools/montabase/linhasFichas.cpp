/*
 * Loads the sheet lines from DIC_LINHAS into lists grouped by sheet code and answers small
 * questions about them. LeLinhasFichas needs the table already filled and keeps each row's source
 * place, which Local puts in messages. LinhaDoItem searches one such list, while ColunasValor
 * relies on the fixed sheet table instead of the database.
 */
#include "montabase/linhasFichas.h"

#include "montabase/fichas.h"

#include <QSqlQuery>

namespace zovi::montagem {

QString LinhaFicha::Local() const {
    return QString("%1: ficha %2 item %3").arg(origem, ficha).arg(item, 2, 10, QChar('0'));
}

QMap<QString, QList<LinhaFicha>> LeLinhasFichas(const ContextoMontagem &ctx) {
    QMap<QString, QList<LinhaFicha>> fichas;
    QSqlQuery q(ctx.db);
    // The reads below go by position, so a column added or moved here shifts the indexes after it.
    q.exec("SELECT rowid, Nu_Ficha, Nu_Linha_Corrida, Nu_item, In_Tipo_Apresentacao, "
           "In_Captacao_Col1, In_Captacao_Col2, In_Captacao_Col3, In_Valor_Col1, In_Valor_Col2, "
           "In_Valor_Col3, Co_Mascara_VCol1, Co_Mascara_VCol2, Co_Mascara_VCol3, "
           "Co_Mascara_ICol1, Co_Mascara_ICol2, Co_Mascara_ICol3, Ds_Total_Col1, Ds_Total_Col2, "
           "Ds_Total_Col3, Ds_Transp_Col1, Ds_Transp_Col2, Ds_Transp_Col3, Nu_Ordem_Layout, "
           "Nu_Tamanho, Nu_Pos_Inicial, Nu_Pos_Final, Co_FormatoCol1, Co_FormatoCol2, "
           "Co_FormatoCol3 FROM DIC_LINHAS ORDER BY Nu_Ficha, Nu_Linha_Corrida");
    while (q.next()) {
        LinhaFicha l;
        l.origem = ctx.Origem("DIC_LINHAS", q.value(0).toLongLong());
        l.ficha = q.value(1).toString();
        l.corrida = q.value(2).toInt();
        l.item = q.value(3).toInt();
        l.apresentacao = q.value(4).toInt();
        // Each group is three neighbouring columns: for n = 1, captacao comes from 6, valor from 9
        // and formato from 28, since the formats follow the four single fields at 23 to 26.
        for (int n = 0; n < MaxColunasValor; ++n) {
            l.captacao[n] = q.value(5 + n).toString().trimmed();
            l.valor[n] = q.value(8 + n).toString().trimmed();
            l.mascaraV[n] = q.value(11 + n).toInt();
            l.mascaraI[n] = q.value(14 + n).toInt();
            l.total[n] = q.value(17 + n).toString();
            l.transporte[n] = q.value(20 + n).toString();
            l.formato[n] = q.value(27 + n).toInt();
        }
        l.ordem = q.value(23).toInt();
        l.tamanho = q.value(24).toInt();
        l.posInicial = q.value(25).toInt();
        l.posFinal = q.value(26).toInt();
        fichas[l.ficha].append(l);
    }
    return fichas;
}

int ColunasValor(const QString &ficha) {
    const FichaConhecida *f = ProcuraFicha(ficha);
    // An unknown sheet and one with 0 columns both give 1; sheet 30 gives 3.
    return f && f->colunas ? f->colunas : 1;
}

const LinhaFicha *LinhaDoItem(const QList<LinhaFicha> &linhas, int item) {
    // Item 0 never matches, and the first of equal items wins. The pointer leads into the caller's
    // list and lasts only while that list is unchanged.
    for (const auto &l : linhas)
        if (l.item == item && item != 0)
            return &l;
    return nullptr;
}

} // namespace zovi::montagem
