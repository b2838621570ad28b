/*
 * Reads a foreign company's name, type and country from LE_LUCROS_EXTERIOR, puts the type into
 * words, and stores the sum of two grid items back into the same table. The sum comes from the
 * sheet held in memory, not from the database, so sheet 44 has to be loaded before the total is
 * written.
 */
#include "sheets/screens/lucroExterior.h"

#include "sheets/engine/estadoFicha.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"

#include <QSqlQuery>

namespace zovi {

namespace {

constexpr int ItemLucro = 11;
constexpr int ItemAjuste = 14;
constexpr int ColunaValor = 2;

Moeda ValorDoItem(const FichaEmMontagem &montagem, int item) {
    const int linha = montagem.LinhaDoItem(item);
    return Moeda::DeTexto(montagem.ArrayGrid(linha, ColunaValor).trimmed()).value_or(Moeda());
}

} // namespace

EmpresaExterior LeEmpresaExterior(qint64 declaracao, qint64 empresa) {
    QSqlQuery q = Executa("SELECT No_Empresa, In_Tipo_Empresa, No_PAIS FROM LE_LUCROS_EXTERIOR "
                          "WHERE In_Declaracao = ? AND In_Seq_Empresa = ?",
                          {declaracao, empresa});
    if (!q.next())
        return {};
    return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
            q.value(2).toString().trimmed()};
}

QString NomeTipoEmpresa(const QString &tipo) {
    // The empty entry at index 0 lets the type number index the list directly: "3" gives
    // "Controlada", while "0" and "5" fail the range test.
    static const QStringList nomes = {"", "Filial", "Sucursal", "Controlada", "Coligada"};
    bool ok = false;
    const int n = tipo.toInt(&ok);
    return ok && n >= 1 && n < nomes.size() ? nomes[n] : QString();
}

Moeda LucroLiquidoDaGrade(const FichaEmMontagem &montagem) {
    return ValorDoItem(montagem, ItemLucro) + ValorDoItem(montagem, ItemAjuste);
}

void GravaLucroLiquidoDaGrade(const FichaEmMontagem &montagem) {
    if (montagem.FichaCarregada != "44")
        return;
    // The row is picked by the current declaration and company, so both must still be those the
    // sheet was loaded for.
    ExecutaComando("UPDATE LE_LUCROS_EXTERIOR SET Va_Lucro_Liquido_Per_Base = ? "
                   "WHERE In_Declaracao = ? AND In_Seq_Empresa = ?",
                   {LucroLiquidoDaGrade(montagem).ParaVariant(), RegDeclaracao.In_Declaracao,
                    SeqEmpresaCorrente});
}

} // namespace zovi
