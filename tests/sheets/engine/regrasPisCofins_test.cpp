#include "fichaSintetica.h"

#include "sheets/engine/aritmeticaCalculo.h"
#include "sheets/engine/regrasCalculo.h"

#include <QHash>

namespace zovi::teste {
namespace {

class RegrasPisCofins : public TesteFichaSintetica {};

// The rates found for a code and item are those of that code and item, however often and in
// whatever order they are asked.
TEST_F(RegrasPisCofins, TaxasGuardadasSaoAsDoCodigoEDoItem) {
    Monta("27A", 40, 13, 1, "M");
    for (int item = 1; item <= 40; ++item)
        Celula(item, 9) = QString::number(1000 + item) + ",00";
    // Fixed and monthly rates, codes of these rules without a rate, codes of other rules.
    struct Caso {
        const char *codigo;
        int item;
        bool dasRegras; // a code of these rules: a value, 0 when it has no rate
    };
    const Caso casos[] = {
        {"F27A", 5, true},
        {"F27A", 12, true},
        {"F27A", 19, true},
        {"F27A", 26, true},
        {"F27A", 6, true},
        {"F20", 15, true},
        {"F22B", 28, true},
        {"F27F", 9, true},
        {"F26A", 30, true},
        {"F07", 5, false},
        {"F12", 12, false},
        {"", 0, false},
        // Items far apart of one code: no rate after the one with a rate.
        {"F27A", 69, true},
        {"F27A", 133, true},
    };
    const qsizetype quantos = std::size(casos);
    // One text per code, kept as a compiled formula keeps it, whatever the item.
    QHash<QByteArray, QString> textos;
    QList<QString> codigos;
    for (const Caso &c : casos) {
        if (!textos.contains(c.codigo))
            textos.insert(c.codigo, QString::fromLatin1(c.codigo));
        codigos.append(textos.value(c.codigo));
    }
    const ColunaRegra coluna(montagem, 9, "27A");
    // Each asked first with a text of its own, never kept.
    QList<std::optional<Moeda>> esperados;
    for (const Caso &c : casos)
        esperados.append(Calcula_Regra_PisCofins(QString::fromLatin1(c.codigo), c.item, coluna));
    for (qsizetype i = 0; i < quantos; ++i)
        EXPECT_EQ(esperados[i].has_value(), casos[i].dasRegras) << casos[i].codigo;
    EXPECT_EQ(esperados[0], Produto({M("1.002"), M("0,2344")}));
    EXPECT_EQ(esperados[12], M("0"));
    for (int passo = 0; passo < 3; ++passo)
        for (qsizetype k = 0; k < quantos; ++k) {
            // Forwards, backwards, and every fifth: the items alternate.
            const qsizetype i = passo == 1 ? quantos - 1 - k : passo == 2 ? (k * 5) % quantos : k;
            const Caso &c = casos[i];
            EXPECT_EQ(Calcula_Regra_PisCofins(codigos[i], c.item, coluna), esperados[i])
                << c.codigo << ' ' << c.item;
            EXPECT_EQ(Calcula_Regra_PisCofins(QString::fromLatin1(c.codigo), c.item, coluna),
                      esperados[i])
                << c.codigo << ' ' << c.item;
        }
    EXPECT_EQ(Caixas(), 0);
}

} // namespace
} // namespace zovi::teste
