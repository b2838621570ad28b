/*
 * Checks the five heading texts that TC_MontaCabecalhoOperacao writes to the global array
 * aCabecalhoOperacao for one foreign operation. Each test inserts the operation, sets
 * FichaCorrente to the sheet that lists it and passes its sequence number. The sheet decides
 * whether the operation is found and whether it is titled as export or import; the kind of
 * operation decides which other texts are filled.
 */
#include "sheets/records/apoioRegistros.h"

#include "sheets/screens/cabecalhoOperacao.h"
#include "store/moeda.h"

namespace zovi::teste {
namespace {

class CabecalhoOperacaoTest : public TesteRegistros {
protected:
    // The array is global and the base fixture does not reset it, so texts would otherwise carry
    // over into the next test.
    void TearDown() override {
        aCabecalhoOperacao.fill(QString());
        TesteRegistros::TearDown();
    }
    qint64 Operacao(const QString &ficha, const Campos &campos) {
        Executa("INSERT INTO TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, Nu_Ordem) "
                "VALUES (?, ?, 3)",
                {declaracao, ficha});
        // The highest sequence number is taken as that of the row just inserted; the updates below
        // and the callers rely on it.
        const qint64 seq = ValorUnico("SELECT max(In_Seq_Ent_Sai) FROM "
                                      "TC_ENTRADAS_SAIDAS_EXTERIOR")
                               .toInt();
        for (const auto &[coluna, valor] : campos)
            Executa("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET " +
                        NomeColuna("TC_ENTRADAS_SAIDAS_EXTERIOR", coluna) +
                        " = ? WHERE In_Seq_Ent_Sai = ?",
                    {valor, seq});
        return seq;
    }
};

TEST_F(CabecalhoOperacaoTest, TC_MontaCabecalhoOperacao_FillsTheTextsByKindOfOperation) {
    const QVariant total = Moeda::DeInteiro(1234567).ParaVariant();
    const QVariant juros = Moeda::DeBruto(15000).ParaVariant();
    struct Caso {
        QString ficha;
        QString tipo;
        // Every case stores the same fields, so a blank text comes from the kind and not from
        // missing data. Kind 4 shows interest instead of the total: the raw 15000 has four
        // decimals and reads 1,50. The code 12345678 is printed as 1234.56.78.
        std::array<QString, 5> esperado;
    } casos[] = {
        {"40",
         "1",
         {"Código NCM: 1234.56.78", "Exportações: Bens", "Total da Operação: 1.234.567,00",
          "Descrição: Soja", "Número de Ordem: 3"}},
        {"42",
         "3",
         {"", "Importações: Direitos", "Total da Operação: 1.234.567,00", "Descrição: Soja",
          "Número de Ordem: 3"}},
        {"42",
         "4",
         {"Código CNC: 12345", "Importações: Operações Financeiras", "Juros: 1,50", "",
          "Número de Ordem: 3"}},
        {"40",
         "5",
         {"", "Exportações: Não Especificadas", "Total da Operação: 1.234.567,00", "",
          "Número de Ordem: 3"}},
        {"40",
         "",
         {"", "Exportações: ", "Total da Operação: 1.234.567,00", "", "Número de Ordem: 3"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE((c.ficha + "/" + c.tipo).toStdString());
        FichaCorrente = c.ficha;
        // An operation is stored under the sheet just before the one listing it: 39 for 40, 41 for
        // 42.
        const QString operacao = QString::number(c.ficha.toInt() - 1);
        const qint64 seq = Operacao(operacao, {{"Co_Tipo_Operacao", c.tipo},
                                               {"No_Descricao", "Soja"},
                                               {"Va_Total", total},
                                               {"Va_Juros", juros},
                                               {"Co_Produto_NCM", "12345678"},
                                               {"Co_Natureza_CNC", "12345"}});
        TC_MontaCabecalhoOperacao(seq);
        EXPECT_EQ(aCabecalhoOperacao, c.esperado);
    }
}

TEST_F(CabecalhoOperacaoTest, TC_MontaCabecalhoOperacao_ReadsOnlyTheOperationOfTheListedSheet) {
    const qint64 seq = Operacao("41", {{"Co_Tipo_Operacao", "2"}});
    // Leftover text planted on purpose: an operation that is not found must blank the array, not
    // leave it untouched.
    aCabecalhoOperacao[4] = "antigo";
    FichaCorrente = "40"; // sheet 40 lists operations of 39, not 41
    TC_MontaCabecalhoOperacao(seq);
    EXPECT_EQ(aCabecalhoOperacao, (std::array<QString, 5>{}));
    FichaCorrente = "42";
    TC_MontaCabecalhoOperacao(seq);
    EXPECT_EQ(aCabecalhoOperacao[1], "Importações: Serviços");
    // No row has this number, so the texts filled by the previous call must be gone.
    TC_MontaCabecalhoOperacao(seq + 100); // deleted meanwhile
    EXPECT_EQ(aCabecalhoOperacao, (std::array<QString, 5>{}));
}

} // namespace
} // namespace zovi::teste
