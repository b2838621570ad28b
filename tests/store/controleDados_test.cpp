/*
 * Checks a query model from its source to what the views and a bound combo show. DefineFonte takes
 * the SQL and its values, and Atualiza then runs it, so rows are read only after both calls. The
 * same model can be given another source and run again, and the combo bound to it shows the new
 * rows.
 */
#include "support/baseTeste.h"

#include "store/consulta.h"
#include "store/controleDados.h"
#include "store/erros.h"
#include "store/moeda.h"
#include "widgets/qtComboCodigos.h"

#include <QComboBox>

using namespace zovi;

namespace {

class ControleDadosBase : public teste::TesteComBase {};

TEST_F(ControleDadosBase, ValoresLigadosEMoedaParaAsVistas) {
    const qint64 declaracao = Executa("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES ('11222333000181')")
                                  .lastInsertId()
                                  .toLongLong();
    // The amount 1234,5 is stored as the integer 12345000, that is, 1234.5 times 10000; the second
    // amount stays null to check that no zero is shown for it.
    ExecutaComando("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                   "VaTransp_011, VaTransp_012) VALUES (?, '000181', ?, NULL)",
                   {declaracao, Moeda::DeTexto("1234,5")->ParaVariant()});
    ControleDados controle;
    controle.DefineFonte("select * from IPI_ESTABELECIMENTOS where In_Declaracao = ?", {declaracao},
                         "IPI_ESTABELECIMENTOS");
    controle.Atualiza();
    ASSERT_EQ(controle.rowCount(), 1);
    const int coluna = controle.record().indexOf("VaTransp_011");
    // The cell gives a Moeda for display, while record(0) below still gives the raw integer, so
    // code reading the record must allow for the scale.
    const QVariant mostrado = controle.data(controle.index(0, coluna));
    ASSERT_EQ(mostrado.metaType(), QMetaType::fromType<Moeda>());
    EXPECT_EQ(mostrado.value<Moeda>(), Moeda::DeTexto("1234,5"));
    EXPECT_EQ(controle.record(0).value(coluna).toLongLong(), 12345000); // stored value
    EXPECT_TRUE(
        controle.data(controle.index(0, controle.record().indexOf("VaTransp_012"))).isNull());
    EXPECT_EQ(controle.ProcuraLinha("Nu_CNPJ_Estabelecimento", "000181"), 0);
    EXPECT_EQ(controle.ProcuraLinha("Nu_CNPJ_Estabelecimento", "000999"), -1);
    // An unknown column gives the same -1 as a value not found, with no error raised.
    EXPECT_EQ(controle.ProcuraLinha("Coluna_Inexistente", "000181"), -1);
}

TEST_F(ControleDadosBase, FonteInvalidaEhErro) {
    ControleDados controle;
    // Setting a bad source raises nothing here; the error comes when Atualiza runs it.
    controle.DefineFonte("select * from TABELA_QUE_NAO_EXISTE");
    EXPECT_THROW(controle.Atualiza(), ErroZovi);
}

TEST_F(ControleDadosBase, ComboMostraNomeEDevolveCodigo) {
    ControleDados controle;
    controle.DefineFonte("select * from CB_Tipo_Operacao order by Co_Tipo_Operacao");
    controle.Atualiza();
    QComboBox combo;
    VinculaComboCodigos(&combo, &controle, "No_Tipo_Operacao", "Co_Tipo_Operacao");
    EXPECT_EQ(combo.itemText(1), "Serviços");
    EXPECT_TRUE(SelecionaCodigoCombo(&combo, "3"));
    EXPECT_EQ(combo.currentText(), "Direitos");
    EXPECT_EQ(CodigoCombo(&combo), "3");
    // A code not in the list also drops the earlier choice: the combo goes from 3 to an empty
    // code.
    EXPECT_FALSE(SelecionaCodigoCombo(&combo, "9"));
    EXPECT_EQ(CodigoCombo(&combo), "");
    // Run again with other rows, the combo follows.
    controle.DefineFonte("select * from CB_Tipo_Operacao where Co_Tipo_Operacao > ? order by "
                         "Co_Tipo_Operacao",
                         {"3"});
    controle.Atualiza();
    // The combo isn't bound again: the condition leaves two rows, and its first item is now the
    // first code after 3.
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "Operações Financeiras");
}

} // namespace
