// The items that the engine's rules, the checks, the file and the receipt name on each sheet
// exist with a capture type fit for that use (data/reference/itens_referenciados.txt).
#include "montabase/linhasFichas.h"
#include "montabase/referencias.h"

namespace zovi::montagem {

namespace {
constexpr int CamposReferencia = 7; // sheet, item, column, capture types, formula, source, use
const QString SemExigencia = "-";

// Checks each reference line in file order and throws at the first mismatch, so one run reports
// one fault. A field that holds "-" puts no demand on the formula or the source.
void ValidaItensReferenciados(const ContextoMontagem &ctx) {
    const auto fichas = LeLinhasFichas(ctx);
    for (const auto &r : LeReferencia(ctx, "itens_referenciados.txt")) {
        // Must come first, since the code below indexes fields 0 to 6 directly.
        if (r.campos.size() != CamposReferencia)
            throw ErroDados(r.origem + ": esperados ficha, item, coluna, captações, fórmula, "
                                       "transporte e uso");
        const QString ficha = r.campos[0];
        const int item = r.campos[1].toInt();
        const int coluna = r.campos[2].toInt();
        const QString itemTexto = QString("%1").arg(item, 2, 10, QChar('0'));
        const auto linhas = fichas.find(ficha);
        // An unknown sheet and an unknown item both end as a null pointer, so one message covers
        // the two cases.
        const LinhaFicha *l = linhas == fichas.end() ? nullptr : LinhaDoItem(linhas.value(), item);
        if (!l)
            throw ErroDados(
                r.origem +
                QString(": a ficha %1 não tem o item %2 (%3)").arg(ficha, itemTexto, r.campos[6]));
        // Keeps n inside the sheet's own value columns. Column text that is not a number becomes 0
        // in toInt and is refused here too.
        if (coluna < 1 || coluna > ColunasValor(ficha))
            throw ErroDados(
                r.origem +
                QString(": a ficha %1 não tem a coluna de valor %2").arg(ficha).arg(coluna));
        const int n = coluna - 1;
        const auto falha = [&](const QString &mensagem) {
            throw ErroDados(l->Local() + QString(" coluna %1: ").arg(coluna) + mensagem + " (" +
                            r.campos[6] + "; " + r.origem + ")");
        };
        // The admitted types are written as one run of digits: "23" admits a line of type 2 or of
        // type 3.
        if (!r.campos[3].contains(l->captacao[n]))
            falha(QString("tipo de captação %1; admitidos: %2").arg(l->captacao[n], r.campos[3]));
        // The formula is compared as exact text, so a different spelling of the same formula is
        // refused.
        if (r.campos[4] != SemExigencia && l->total[n] != r.campos[4])
            falha(QString("Ds_Total deve ser \"%1\"").arg(r.campos[4]));
        if (r.campos[5] != SemExigencia && l->transporte[n] != r.campos[5])
            falha(QString("Ds_Transp deve ser \"%1\"").arg(r.campos[5]));
    }
}

RegistroValidacao itens("itens referenciados das fichas", ValidaItensReferenciados);
} // namespace

} // namespace zovi::montagem
