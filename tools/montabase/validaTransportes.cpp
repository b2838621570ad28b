// Transport sources of the sheet lines: a cell reference names an existing sheet, item and
// value column; a coded source names a rule the engine has for the line.
#include "montabase/fichas.h"
#include "montabase/linhasFichas.h"
#include "montabase/notacaoLinhas.h"
#include "montabase/referencias.h"

namespace zovi::montagem {

namespace {
// Loads the lines of the sheets once, keyed by sheet, because a reference may point to a sheet
// other than the one being checked. The first bad source throws and ends the validation.
void ValidaTransportes(const ContextoMontagem &ctx) {
    const RegrasCodificadas regras(ctx);
    const auto fichas = LeLinhasFichas(ctx);
    for (auto f = fichas.begin(); f != fichas.end(); ++f)
        for (const auto &l : f.value())
            for (int n = 0; n < ColunasValor(f.key()); ++n) {
                // An empty source means the column has none, so there is nothing to check.
                if (l.transporte[n].isEmpty())
                    continue;
                const auto falha = [&](const QString &mensagem) {
                    throw ErroDados(
                        l.Local() +
                        QString(" coluna %1: transporte \"%2\": ").arg(n + 1).arg(l.transporte[n]) +
                        mensagem);
                };
                const TransporteAnalisado t = AnalisaTransporte(l.transporte[n]);
                if (!t.erro.isEmpty())
                    falha(t.erro);
                // A coded source must belong to the line's own sheet, whose key is l.ficha with an
                // "F" in front. It names a rule and not a cell, so the continue below skips the
                // cell checks.
                if (t.codificado) {
                    if (t.ficha != "F" + l.ficha)
                        falha(QString("a regra %1 não é da ficha %2").arg(t.ficha, l.ficha));
                    // Item 0 means none was written, and the rule is then looked up by the line's
                    // own item.
                    if (t.item && t.item != l.item)
                        falha("o item escrito não é o da linha");
                    if (!regras.Existe("transporte", t.ficha, l.item, n + 1))
                        falha("o motor não tem esse transporte codificado para o item e a "
                              "coluna");
                    continue;
                }
                if (!ProcuraFicha(t.ficha))
                    falha("ficha inexistente " + t.ficha);
                // A known sheet may still have no lines loaded. The end() test must come first,
                // since origem.value() is invalid there; both cases are reported as a missing
                // item, with 7 shown as 07.
                const auto origem = fichas.find(t.ficha);
                if (origem == fichas.end() || !LinhaDoItem(origem.value(), t.item))
                    falha(QString("a ficha %1 não tem o item %2")
                              .arg(t.ficha)
                              .arg(t.item, 2, 10, QChar('0')));
                // Columns count from 1, so with three value columns 3 passes and 4 fails.
                if (t.coluna > ColunasValor(t.ficha))
                    falha(QString("a ficha %1 não tem a coluna de valor %2")
                              .arg(t.ficha)
                              .arg(t.coluna));
            }
}

RegistroValidacao transportes("transportes das linhas das fichas", ValidaTransportes);
} // namespace

} // namespace zovi::montagem
