/*
 * Builds the five heading texts that sheets 40 and 42 show above their list, from one operation
 * stored by the sheet before them. The array is emptied, the operation is read with a single
 * query, and its kind then decides which texts are filled and from which columns. The result stays
 * in the shared aCabecalhoOperacao, so a later call replaces it.
 */
#include "sheets/screens/cabecalhoOperacao.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"
#include "store/moeda.h"
#include "store/nomesCodigos.h"
#include "store/perfilFicha.h"

namespace zovi {

namespace {

const QString TipoBens = "1";
const QString TipoOperacoesFinanceiras = "4";

} // namespace

void TC_MontaCabecalhoOperacao(qint64 seqEntSai) {
    // Emptied before the query, so that an operation not found, or a text its kind does not use,
    // cannot show the previous heading.
    aCabecalhoOperacao.fill(QString());
    // Sheet 40 lists the operations of 39, sheet 42 those of 41.
    const QString fichaOperacao = QString::number(FichaCorrente.left(2).toInt() - 1);
    QSqlQuery q = Executa("SELECT Co_Tipo_Operacao, No_Descricao, Va_Total, Co_Produto_NCM, "
                          "Va_Juros, Co_Natureza_CNC, Nu_Ordem FROM TC_ENTRADAS_SAIDAS_EXTERIOR "
                          "WHERE In_Declaracao = ? AND In_Ficha = ? AND In_Seq_Ent_Sai = ?",
                          {RegDeclaracao.In_Declaracao, fichaOperacao, seqEntSai});
    if (!q.next())
        return;
    const QString tipo = q.value(0).toString().trimmed();
    if (tipo == TipoOperacoesFinanceiras)
        aCabecalhoOperacao[0] = "Código CNC: " + q.value(5).toString();
    else if (tipo == TipoBens)
        aCabecalhoOperacao[0] =
            "Código NCM: " + FormataMascara(q.value(3).toString(), Mascara::NCM);

    // An operation without a kind shows the direction alone.
    if (tipo.isEmpty())
        aCabecalhoOperacao[1] =
            OperacaoDeExportacao(fichaOperacao) ? "Exportações: " : "Importações: ";
    else
        aCabecalhoOperacao[1] = NomeTipoOperacao(fichaOperacao, tipo).trimmed();
    // Reads the column as Moeda before masking it, so both amounts get the same value format.
    const auto valor = [&](int coluna) {
        return FormataMascara(QVariant::fromValue(Moeda::DeVariant(q.value(coluna))),
                              Mascara::Valor);
    };
    aCabecalhoOperacao[2] =
        tipo == TipoOperacoesFinanceiras ? "Juros: " + valor(4) : "Total da Operação: " + valor(2);
    // Kinds 1 to 3 have a description. An empty kind converts to 0 and kind 4 is outside the
    // range, so both leave the text blank.
    if (tipo.toInt() >= 1 && tipo.toInt() < 4)
        aCabecalhoOperacao[3] = "Descrição: " + q.value(1).toString();
    aCabecalhoOperacao[4] = "Número de Ordem: " + q.value(6).toString();
}

} // namespace zovi
