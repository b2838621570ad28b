// The capture fields of each sheet line: types, value kinds, and the formula or transport source
// that a type needs.
#include "montabase/linhasFichas.h"

#include <QHash>

namespace zovi::montagem {

namespace {
constexpr int MaiorApresentacao = 3; // 0 screen, print and file; 1 screen; 2 print; 3 file
// Serves as a set of one-character codes. A substring search alone would also accept "12" or an
// empty text, so ValidaColuna tests the length first.
const QString Captacoes = "1234567";
const QString Valores = "01234";
const QString NaoAplicavel = "6";
const QStringList CaptacoesComTransporte = {"4", "7"};
const QStringList CaptacoesSemValor = {"5", "6"}; // what a line without item may have

// Checks one value column that the sheet really has; ValidaLinhas handles the columns beyond
// those. The code tests come first because the later rules depend on the type.
void ValidaColuna(const LinhaFicha &l, int n) {
    const QString &tipo = l.captacao[n];
    const auto falha = [&](const QString &mensagem) {
        throw ErroDados(l.Local() + QString(" coluna %1: ").arg(n + 1) + mensagem);
    };
    if (tipo.size() != 1 || !Captacoes.contains(tipo))
        falha("In_Captacao deve ser de 1 a 7");
    if (l.valor[n].size() != 1 || !Valores.contains(l.valor[n]))
        falha("In_Valor deve ser de 0 a 4");
    // A cell that does not apply must hold no leftovers: a value kind other than 0 or either mask
    // is refused.
    if (tipo == NaoAplicavel && (l.valor[n] != "0" || l.mascaraV[n] || l.mascaraI[n]))
        falha("linha não aplicável tem In_Valor 0 e máscaras 0");
    if (l.item == 0 && !CaptacoesSemValor.contains(tipo))
        falha("linha sem item só pode ser protegida (5) ou não aplicável (6)");
    const bool temFormula = !l.total[n].isEmpty();
    const bool temTransporte = !l.transporte[n].isEmpty();
    // The rule works both ways: type 2 without a formula fails, and so does type 1 with one. The
    // message depends on which half is present. The transport test below follows the same pattern.
    if (CaptacoesComFormula.contains(tipo) != temFormula)
        falha(temFormula ? "só linhas de total (2) ou fórmula (3) têm Ds_Total"
                         : "linha de total ou fórmula sem Ds_Total");
    if (CaptacoesComTransporte.contains(tipo) != temTransporte)
        falha(temTransporte ? "só linhas transportadas (4 ou 7) têm Ds_Transp"
                            : "linha transportada sem Ds_Transp");
}

void ValidaLinhas(const ContextoMontagem &ctx) {
    const auto fichas = LeLinhasFichas(ctx);
    for (auto f = fichas.begin(); f != fichas.end(); ++f) {
        const int colunas = ColunasValor(f.key());
        // Made anew for each sheet, so the same item number may appear on different sheets. It
        // holds where each item was first seen, for the message.
        QHash<int, QString> itens;
        for (const auto &l : f.value()) {
            if (l.apresentacao < 0 || l.apresentacao > MaiorApresentacao)
                throw ErroDados(l.Local() + ": In_Tipo_Apresentacao deve ser de 0 a 3");
            if (l.item < 0 || l.item > 99)
                throw ErroDados(l.Local() + ": Nu_item deve ser de 0 a 99");
            // Item 0 marks a line without item and may repeat.
            if (l.item && itens.contains(l.item))
                throw ErroDados(l.Local() + ": item repetido (já em " + itens[l.item] + ")");
            itens.insert(l.item, l.origem);
            // Runs past the sheet's own columns on purpose: the unused ones must have type 6 and
            // neither formula nor source.
            for (int n = 0; n < MaxColunasValor; ++n) {
                if (n < colunas)
                    ValidaColuna(l, n);
                else if (l.captacao[n] != NaoAplicavel || !l.total[n].isEmpty() ||
                         !l.transporte[n].isEmpty())
                    throw ErroDados(l.Local() +
                                    QString(": a ficha não tem a coluna de valor %1").arg(n + 1));
            }
        }
    }
}

RegistroValidacao linhas("captação das linhas das fichas", ValidaLinhas);
} // namespace

} // namespace zovi::montagem
