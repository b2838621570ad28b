/*
 * Runs Atualiza_Lucro_Liquido_LE over three companies in two declarations and reads their stored
 * profits back from the table. The insert helper returns each company's key, which links a result
 * row to its company. The rows have to be in place before the update runs, and the profits are
 * read only after it.
 */
#include "sheets/engine/recalculoDeclaracao.h"
#include "store/consulta.h"
#include "support/declaracoesTeste.h"
#include "support/importacaoTeste.h"
#include "support/linhasTeste.h"

namespace zovi {
namespace {

class LucroLiquido : public teste::TesteImportacao {};

// At the end of an import each foreign company takes items 11 plus 14 of its result row; one
// without a result row, and the companies of other declarations, keep theirs.
TEST_F(LucroLiquido, CompaniesTakeItems11And14OfTheirResult) {
    const qint64 d = teste::InsereDeclaracao();
    const qint64 outra = teste::InsereDeclaracao(0, 0, "55444333000100");
    const auto empresa = [](qint64 declaracao, qlonglong lucro) {
        return teste::InsereLinha("LE_LUCROS_EXTERIOR", {{"In_Declaracao", declaracao},
                                                         {"No_Empresa", "Beta"},
                                                         {"Va_Lucro_Liquido_Per_Base", lucro}});
    };
    const qint64 comResultado = empresa(d, 1);
    const qint64 semResultado = empresa(d, 70000);
    const qint64 daOutra = empresa(outra, 5);
    // 10000000 and -2500000 give the 7500000 expected below; the 800 in item 01 must stay out of
    // the sum.
    teste::InsereLinha("LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO", {{"In_Seq_Empresa", comResultado},
                                                                  {"Linha_01", 800},
                                                                  {"Linha_11", 10000000},
                                                                  {"Linha_14", -2500000}});
    // If the update were not limited to declaration d, this row would change the 5 of the other
    // company.
    teste::InsereLinha("LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO",
                       {{"In_Seq_Empresa", daOutra}, {"Linha_11", 9}});
    Atualiza_Lucro_Liquido_LE(d);
    const auto lucro = [](qint64 empresa) {
        return ValorUnico("SELECT Va_Lucro_Liquido_Per_Base FROM LE_LUCROS_EXTERIOR WHERE "
                          "In_Seq_Empresa = ?",
                          {empresa})
            .toLongLong();
    };
    EXPECT_EQ(lucro(comResultado), 7500000);
    EXPECT_EQ(lucro(semResultado), 70000);
    EXPECT_EQ(lucro(daOutra), 5);
}

} // namespace
} // namespace zovi
