#include "support/baseTeste.h"

#include "store/consulta.h"
#include "store/escritaLinhas.h"

#include <QSqlQuery>

#include <vector>

using namespace zovi;

namespace {

// A save's writes over rows kept by rowid: a selection's rows deleted first, a changed row
// rewritten in its changed columns alone, an unchanged one left as it is, a row gone from the
// table added whole again, the kept rows past the new ones deleted. Values bind as they are held:
// a Null text as Null, an empty one as ''.
class EscritaLinhas : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        Executa("CREATE TEMP TABLE linhas (id INTEGER PRIMARY KEY, k, a, b)");
    }
    // Each row as "rowid|k|a|b", a Null as "~", the rows apart by "; ".
    QString Linhas() {
        QStringList lidas;
        QSqlQuery q = Executa("SELECT rowid, k, IFNULL(a, '~'), IFNULL(b, '~') FROM linhas "
                              "ORDER BY rowid");
        while (q.next())
            lidas << QString("%1|%2|%3|%4")
                         .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).toString());
        return lidas.join("; ");
    }

    const QList<ColunaEsquema> colunas = {
        {"id", "Long", 0, true, true}, {"k", "Long"}, {"a", "Text", 10}, {"b", "Currency"}};
    const TextosEscrita textos{"linhas", colunas, " WHERE k = ?"};
};

TEST_F(EscritaLinhas, SoOQueMudouSobreAsLinhasGuardadas) {
    ExecutaComando(
        "INSERT INTO linhas (id, k, a, b) VALUES (5, 1, 'velha', 1), (6, 2, 'outra', 2)");
    // Three new rows of k = 1, the old one of k = 1 deleted first.
    std::vector<ValorSqlite> novas = {std::monostate(), qint64(1), QString(),    qint64(10),
                                      std::monostate(), qint64(1), QString(""),  2.5,
                                      std::monostate(), qint64(1), QString("c"), qint64(30)};
    std::vector<LinhaEscrita> escritas;
    for (std::size_t k = 0; k < 3; ++k)
        escritas.push_back({std::span<const ValorSqlite>(novas).subspan(k * 4, 4)});
    const QVariantList selecao = {1};
    const QList<qint64> rowids = EscreveLinhas(textos, colunas, &selecao, escritas, {});
    ASSERT_EQ(rowids.size(), 3);
    EXPECT_EQ(Linhas(), QString("6|2|outra|2; %1|1|~|10; %2|1||2.5; %3|1|c|30")
                            .arg(rowids[0])
                            .arg(rowids[1])
                            .arg(rowids[2]));

    // Over the kept rows: the first changes a, the second holds other values but none changed,
    // the third was deleted behind the save's back; a fourth kept row is left over.
    ExecutaComando("DELETE FROM linhas WHERE rowid = ?", {rowids[2]});
    ExecutaComando("INSERT INTO linhas (id, k, a, b) VALUES (50, 1, 'sobra', 0)");
    std::vector<ValorSqlite> depois = {std::monostate(), qint64(1), QString("a2"), qint64(10),
                                       std::monostate(), qint64(1), QString("x"),  qint64(99),
                                       std::monostate(), qint64(1), QString("c2"), qint64(31)};
    const std::vector<int> soA = {2}, nenhuma = {}, ambas = {2, 3};
    escritas.clear();
    const std::vector<int> *mudadas[] = {&soA, &nenhuma, &ambas};
    for (std::size_t k = 0; k < 3; ++k)
        escritas.push_back(
            {std::span<const ValorSqlite>(depois).subspan(k * 4, 4), rowids[k], *mudadas[k]});
    const qint64 sobra[] = {50};
    const QList<qint64> reescritas = EscreveLinhas(textos, colunas, nullptr, escritas, sobra);
    ASSERT_EQ(reescritas.size(), 3);
    EXPECT_EQ(reescritas.mid(0, 2), rowids.mid(0, 2));
    EXPECT_NE(reescritas[2], rowids[2]) << "added again";
    EXPECT_EQ(Linhas(), QString("6|2|outra|2; %1|1|a2|10; %2|1||2.5; %3|1|c2|31")
                            .arg(rowids[0])
                            .arg(rowids[1])
                            .arg(reescritas[2]));
}

} // namespace
