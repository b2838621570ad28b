/*
 * Checks which cached values are dropped when the database changes. The fixture makes two
 * temporary tables and holds caches tied to one table, to no table, or keyed by table name. Each
 * case is a function that writes to the database and picks the moment the caches are filled; the
 * test then compares the caches found empty with the expected list. Cases share one connection and
 * its rows, so each starts from what the ones before it left.
 */
#include "support/baseTeste.h"

#include "store/avisosMudanca.h"
#include "store/consulta.h"

#include <QStringList>

#include <functional>

using namespace zovi;

namespace {

// Values kept by owners of every kind, each filled before a write and looked at after it: a write
// through each of the store's paths drops exactly those read from what it changed.
class AvisosMudanca : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        Executa("CREATE TEMP TABLE aviso_a (v)");
        Executa("CREATE TEMP TABLE aviso_b (v)");
        // Lets one insert into aviso_a also change aviso_b, a table the statement does not name.
        Executa("CREATE TEMP TRIGGER aviso_copia AFTER INSERT ON aviso_a WHEN new.v = 'copia' "
                "BEGIN INSERT INTO aviso_b (v) VALUES (new.v); END");
        ExecutaComando("INSERT INTO aviso_a (v) VALUES (1)");
    }

    void Enche() {
        deA.Itens().insert(1, 1);
        deB.Itens().insert(1, 1);
        doEsquema.Itens().insert(1, 1);
        porTabela.Itens().insert("AVISO_A", 1);
        porTabela.Itens().insert("AVISO_B", 1);
    }
    // Names come out in a fixed order, and the lists are compared in order, so expected lists must
    // follow it.
    QStringList Caidos() {
        QStringList caidos;
        if (deA.Itens().isEmpty())
            caidos << "A";
        if (deB.Itens().isEmpty())
            caidos << "B";
        if (doEsquema.Itens().isEmpty())
            caidos << "esquema";
        if (!porTabela.Itens().contains("AVISO_A"))
            caidos << "porTabela A";
        if (!porTabela.Itens().contains("AVISO_B"))
            caidos << "porTabela B";
        return caidos;
    }

    Guardados<int, int> deA{{"aviso_a"}};
    // The case differs from the created table's name on purpose: a write to aviso_b must still
    // empty this cache.
    Guardados<int, int> deB{{"Aviso_B"}};
    Guardados<int, int> doEsquema{TabelasLidas::Nenhuma()};
    GuardadosPorTabela<int> porTabela;
};

struct Caso {
    const char *nome;
    // Writes, calling enche where the owners are to hold their values.
    std::function<void(const std::function<void()> &enche)> escreve;
    QStringList caidos;
};

const QStringList Todos = {"A", "B", "esquema", "porTabela A", "porTabela B"};

TEST_F(AvisosMudanca, CadaEscritaDerrubaOQueFoiLidoDoQueMudou) {
    teste::PastaProgramaTemporaria outraPasta;
    const Caso casos[] = {
        {"comando",
         [](auto enche) {
             enche();
             ExecutaComando("UPDATE aviso_a SET v = v + 1");
         },
         {"A", "porTabela A"}},
        {"comando que não muda linha",
         [](auto enche) {
             enche();
             // The only row holds 2 by now (1, plus 1 in the case before), so the WHERE matches
             // nothing and no value may fall.
             ExecutaComando("UPDATE aviso_a SET v = 0 WHERE v IS NULL");
         },
         {}},
        {"inserção",
         [](auto enche) {
             enche();
             ExecutaInsercao("INSERT INTO aviso_b (v) VALUES (?)", {2});
         },
         {"B", "porTabela B"}},
        {"inserção que dispara gatilho",
         [](auto enche) {
             enche();
             ExecutaInsercao("INSERT INTO aviso_a (v) VALUES (?)", {"copia"});
         },
         {"A", "B", "porTabela A", "porTabela B"}},
        {"inserção em lote",
         [](auto enche) {
             enche();
             InsercaoEmLote lote("aviso_b", {"v"});
             for (int i = 0; i < 40; ++i)
                 *lote.NovaLinha() = i;
             lote.Conclui();
         },
         {"B", "porTabela B"}},
        {"Executa, DELETE sem WHERE",
         [](auto enche) {
             enche();
             // SQLite can clear a whole table without visiting its rows, which skips its per-row
             // update hook, so this path needs its own case.
             Executa("DELETE FROM aviso_a");
         },
         {"A", "porTabela A"}},
        {"consulta",
         [](auto enche) {
             enche();
             ValorUnico("SELECT count(*) FROM aviso_a");
             Executa("SELECT * FROM aviso_b");
         },
         {}},
        {"transação desfeita",
         [](auto enche) {
             Transacao transacao;
             ExecutaComando("INSERT INTO aviso_b (v) VALUES (3)");
             // Filled after the write and before the guard's destructor rolls back: values read in
             // between may come from undone rows, so even those of the untouched aviso_a must
             // fall.
             enche();
         },
         Todos},
        {"transação de leitura desfeita",
         [](auto enche) {
             Transacao transacao;
             ValorUnico("SELECT count(*) FROM aviso_a");
             enche();
         },
         {}},
        {"etapa isolada desfeita",
         [](auto enche) {
             Transacao transacao(BaseDados, Transacao::Etapas::Isoladas);
             {
                 Transacao etapa;
                 ExecutaComando("INSERT INTO aviso_b (v) VALUES (4)");
                 // Filled inside the inner step, whose rollback alone must empty the caches
                 // although the outer transaction is confirmed.
                 enche();
             }
             transacao.Confirma();
         },
         Todos},
        {"esquema mudado",
         [](auto enche) {
             enche();
             Executa("CREATE TEMP TABLE aviso_c (v)");
         },
         Todos},
        {"outro arquivo aberto sob o mesmo nome",
         [&outraPasta](auto enche) {
             enche();
             // Temporary tables end with their connection, so a case placed after this one would
             // not find aviso_a or aviso_b.
             teste::AbreBancoNaPasta(outraPasta.Caminho());
         },
         Todos},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        caso.escreve([this] { Enche(); });
        EXPECT_EQ(Caidos(), caso.caidos);
    }
}

} // namespace
