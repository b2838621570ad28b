// Formulas of the sheet lines: the notation, the items they name, the coded rules, and no
// formula that depends on itself.
#include "montabase/linhasFichas.h"
#include "montabase/notacaoLinhas.h"
#include "montabase/referencias.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace zovi::montagem {

namespace {

// A coded rule belongs to the sheet of its code, and to the line's own item.
void ValidaRegra(const RegrasCodificadas &regras, const QString &tipo, const LinhaFicha &l, int n,
                 const QString &codigo, int item) {
    // Always throws, so each check below can assume the earlier ones held. Here n counts from 0,
    // while messages and the engine's rules count columns from 1.
    const auto falha = [&](const QString &mensagem) {
        throw ErroDados(l.Local() + QString(" coluna %1: ").arg(n + 1) + mensagem);
    };
    if (codigo != "F" + l.ficha)
        falha(QString("a regra %1 não é da ficha %2").arg(codigo, l.ficha));
    // An item of 0 means that the code names no item, and the rule is then taken to be for the
    // line it stands on.
    if (item && item != l.item)
        falha(QString("a regra %1 do item %2 está noutro item").arg(codigo).arg(item));
    if (!regras.Existe(tipo, codigo, l.item, n + 1))
        falha(QString("o motor não tem %1 codificada %2 para o item %3 na coluna %4")
                  .arg(tipo == "formula" ? "fórmula" : "transporte", codigo)
                  .arg(l.item, 2, 10, QChar('0'))
                  .arg(n + 1));
}

// Depth-first walk over the formula lines of one value column; a line met again while its
// own formula is being walked closes a cycle.
class Ciclos {
public:
    // Keeps references to the caller's maps, which must outlive it. One object serves a whole
    // column, so lines finished from one start are not walked again from the next.
    Ciclos(const QHash<int, const LinhaFicha *> &linhas, const QHash<int, QList<int>> &usa, int n)
        : linhas(linhas), usa(usa), n(n) {}

    // The path holds the lines whose formulas are still open, from the start down to this one.
    void Visita(int item, QList<int> &caminho) {
        if (feitos.contains(item))
            return;
        // If 03 uses 05, 05 uses 07 and 07 uses 05, the path is 03, 05, 07 when 05 comes up again.
        // The text starts at its first place in the path and gives "05 -> 07 -> 05", leaving out
        // 03, which merely leads to the cycle.
        if (caminho.contains(item)) {
            QStringList texto;
            for (int i = int(caminho.indexOf(item)); i < caminho.size(); ++i)
                texto.append(QString("%1").arg(caminho[i], 2, 10, QChar('0')));
            texto.append(QString("%1").arg(item, 2, 10, QChar('0')));
            throw ErroDados(
                linhas[item]->Local() +
                QString(" coluna %1: fórmula circular %2").arg(n + 1).arg(texto.join(" -> ")));
        }
        caminho.append(item);
        // Items without an entry in usa have no formula to follow and end the walk.
        for (int usado : usa.value(item))
            if (usa.contains(usado))
                Visita(usado, caminho);
        // Removing the line on the way out keeps two formulas that share a term from being taken
        // for a cycle.
        caminho.removeLast();
        // Marked only after its terms are done; marked earlier, the first test would return before
        // a cycle could be noticed.
        feitos.insert(item);
    }

private:
    const QHash<int, const LinhaFicha *> &linhas;
    const QHash<int, QList<int>> &usa;
    int n;
    QSet<int> feitos;
};

void ValidaFormulas(const ContextoMontagem &ctx) {
    const RegrasCodificadas regras(ctx);
    const auto fichas = LeLinhasFichas(ctx);
    for (auto f = fichas.begin(); f != fichas.end(); ++f) {
        QHash<int, const LinhaFicha *> porItem;
        // Lines with item 0 are left out, so no formula can name them.
        for (const auto &l : f.value())
            if (l.item)
                porItem.insert(l.item, &l);
        for (int n = 0; n < ColunasValor(f.key()); ++n) {
            QHash<int, QList<int>> usa; // formula line -> items its formula names
            for (const auto &l : f.value()) {
                if (l.total[n].isEmpty())
                    continue;
                const FormulaAnalisada a = AnalisaFormula(l.total[n]);
                if (!a.erro.isEmpty())
                    throw ErroDados(l.Local() + QString(" coluna %1: fórmula \"%2\": %3")
                                                    .arg(n + 1)
                                                    .arg(l.total[n], a.erro));
                // A coded rule adds nothing to usa, so the cycle walk treats its line as an end
                // point.
                if (!a.regra.isEmpty()) {
                    ValidaRegra(regras, "formula", l, n, a.regra, a.itemRegra);
                    continue;
                }
                // Checked before the walk, so each item followed there has a line in porItem to
                // report.
                for (int item : a.itens)
                    if (!porItem.contains(item))
                        throw ErroDados(l.Local() + QString(" coluna %1: a fórmula cita o item "
                                                            "%2, que a ficha não tem")
                                                        .arg(n + 1)
                                                        .arg(item, 2, 10, QChar('0')));
                // With any other capture type the formula's notation and items are still checked,
                // but the line takes no part in the cycle search.
                if (CaptacoesComFormula.contains(l.captacao[n]))
                    usa.insert(l.item, a.itens);
            }
            Ciclos ciclos(porItem, usa, n);
            QList<int> itens = usa.keys();
            // QHash returns its keys in no fixed order; sorting makes the same cycle be reported
            // on each run.
            std::sort(itens.begin(), itens.end());
            for (int item : itens) {
                QList<int> caminho;
                ciclos.Visita(item, caminho);
            }
        }
    }
}

// Registered during static initialisation, like the other validations.
RegistroValidacao formulas("fórmulas das linhas das fichas", ValidaFormulas);
} // namespace

} // namespace zovi::montagem
