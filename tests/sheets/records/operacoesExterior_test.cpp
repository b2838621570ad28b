/*
 * Exercises how operations are typed, refused, stored, ordered and deleted on sheets 39 and 41,
 * which share the table TC_ENTRADAS_SAIDAS_EXTERIOR and are told apart there by In_Ficha. The
 * fixture loads one OperacoesExterior per sheet, and its helpers follow one path: start an
 * inclusion, set the type, let LiberaCampos reset the panel, fill the columns that type asks for,
 * then call Grava. The tests then read the boxes shown, the last failure, the open fields and the
 * table rows. A refused Grava leaves the edit open, to be corrected, cancelled or replaced by a
 * new inclusion.
 */
#include "apoioRegistros.h"

#include "sheets/records/operacoesExterior.h"

using namespace zovi;

namespace {

class Operacoes : public teste::TesteRegistros {
protected:
    void SetUp() override {
        TesteRegistros::SetUp();
        exportacoes.Carrega();
        importacoes.Carrega();
    }
    // Fills a type 1 operation into an inclusion the caller has already started, and leaves Grava
    // to the caller. The type and LiberaCampos come first because LiberaCampos empties the panel;
    // called last, it would wipe the description, total and NCM code. The adjustment columns stay
    // unset, so sheet 41 refuses the result until a method and prices are added.
    static void Bens(OperacoesExterior &tc, const QString &total) {
        tc.DefineValor("Co_Tipo_Operacao", "1");
        tc.LiberaCampos();
        tc.DefineValor("No_Descricao", "PARAFUSOS");
        // The result of DeTexto is dereferenced unchecked, so total has to be text it can parse,
        // such as "100,00".
        tc.DefineMoeda("Va_Total", *Moeda::DeTexto(total));
        tc.DefineValor("Co_Produto_NCM", "01012100");
        tc.DefineValor("Qt_produto_NCM", "10");
        tc.DefineValor("Co_Unidade_Medida", "10");
    }
    // Returns what Grava says. Type 4 takes juros and ignores total; the other types take total
    // and ignore juros. No adjustment method is filled in, so on sheet 41 types 1 to 3 come back
    // refused with 410120.
    static bool Inclui(OperacoesExterior &tc, const QString &tipo, const QString &total,
                       const QString &juros = "0") {
        tc.IniciaInclusao();
        tc.DefineValor("Co_Tipo_Operacao", tipo);
        tc.LiberaCampos();
        // Bens sets the type and clears the panel a second time, which loses nothing because no
        // other column is filled yet.
        if (tipo == "1")
            Bens(tc, total);
        if (tipo == "2" || tipo == "3")
            tc.DefineValor("No_Descricao", "SERVICO");
        if (tipo == "4") {
            tc.DefineMoeda("Va_Juros", *Moeda::DeTexto(juros));
            tc.DefineValor("Co_Natureza_CNC", "10100");
            tc.DefineValor("Co_Moeda", "012");
        } else {
            tc.DefineMoeda("Va_Total", *Moeda::DeTexto(total));
        }
        return tc.Grava();
    }
    // Gives one sheet's rows as "order|type|total", so a type 2 operation of 30 in first place
    // reads "1|2|30,00". Interest is left out: a type 4 row shows 0,00 whatever its Va_Juros.
    QStringList Ordem(const QString &ficha) const {
        QStringList linhas;
        QSqlQuery q = Executa("SELECT Nu_Ordem, Co_Tipo_Operacao, Va_Total FROM "
                              "TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Ficha = ? ORDER BY Nu_Ordem",
                              {ficha});
        while (q.next())
            linhas.append(q.value(0).toString() + "|" + q.value(1).toString() + "|" +
                          Moeda::DeVariant(q.value(2)).Formata(2));
        return linhas;
    }

    // The sheet number also leads the codes of the boxes: a zero total is 390040 on one object and
    // 410040 on the other.
    OperacoesExterior exportacoes{"39"};
    OperacoesExterior importacoes{"41"};
};

TEST_F(Operacoes, Sheet41AsksMethodAndPricesForGoodsServicesAndRights) {
    for (const QString tipo : {"1", "2", "3"}) {
        caixa.exibidas.clear();
        importacoes.IniciaInclusao();
        importacoes.DefineValor("Co_Tipo_Operacao", tipo);
        // Setting the type is enough to open the method column; LiberaCampos has not been called
        // yet.
        EXPECT_TRUE(importacoes.CamposAbertos().contains("In_Metodo_Ajuste"));
        EXPECT_FALSE(importacoes.CamposAbertos().contains("In_Op_Sujeita_Ajuste"));
        // Inclui starts the inclusion over with everything but the method filled in, so 410120 is
        // the one box expected.
        EXPECT_FALSE(Inclui(importacoes, tipo, "100,00"));
        EXPECT_EQ(Textos(), TextosDe({"410120"}));
    }
    importacoes.IniciaInclusao();
    Bens(importacoes, "100,00");
    importacoes.DefineValor("In_Metodo_Ajuste", "1");
    // A practised price of 5 with no price found is refused with 410140. Adding 4, below the total
    // of 100, lets the same open edit be stored.
    importacoes.DefineMoeda("Va_Preco_Medio_Praticado", Moeda::DeInteiro(5));
    caixa.exibidas.clear();
    EXPECT_FALSE(importacoes.Grava());
    EXPECT_EQ(Textos(), TextosDe({"410140"}));
    importacoes.DefineMoeda("Va_Preco_Medio_Apurado", Moeda::DeInteiro(4));
    caixa.exibidas.clear();
    ASSERT_TRUE(importacoes.Grava());
    // This box comes with a successful Grava: it informs and does not refuse.
    EXPECT_EQ(Textos(), TextosDe({"410170"}));

    // Sheet 39 asks them only when the box is checked.
    exportacoes.IniciaInclusao();
    exportacoes.DefineValor("Co_Tipo_Operacao", "2");
    EXPECT_FALSE(exportacoes.CamposAbertos().contains("In_Metodo_Ajuste"));
    EXPECT_TRUE(exportacoes.CamposAbertos().contains("In_Op_Sujeita_Ajuste"));
    exportacoes.DefineValor("In_Op_Sujeita_Ajuste", 1);
    EXPECT_TRUE(exportacoes.CamposAbertos().contains("In_Metodo_Ajuste"));
    exportacoes.Cancela();
    // With the box unchecked, sheet 39 stores a type 2 operation without method or prices, which
    // sheet 41 refused above.
    EXPECT_TRUE(Inclui(exportacoes, "2", "100,00"));
}

TEST_F(Operacoes, AFinancialOperationHasNoTotal) {
    caixa.exibidas.clear();
    // Total and interest are both zero, yet the one box is about the interest.
    EXPECT_FALSE(Inclui(exportacoes, "4", "0", "0"));
    EXPECT_EQ(Caixas(), QStringList{"390060"});
    caixa.exibidas.clear();
    ASSERT_TRUE(Inclui(exportacoes, "4", "0", "12,50"));
    EXPECT_EQ(Caixas(), QStringList{"390170"});
    // Amounts are stored as integers with four decimal places: 12,50 becomes 12.50 x 10000 =
    // 125000. Inclui sets just the currency code, so the name in No_Moeda has to come from the
    // sheet itself.
    EXPECT_EQ(
        teste::DespejaTabela("TC_ENTRADAS_SAIDAS_EXTERIOR",
                             {"In_Ficha", "Va_Total", "Va_Juros", "No_Moeda"}),
        QStringList{"39|0|125000|" +
                    ValorUnico("SELECT No_Moeda FROM CB_MOEDA WHERE Co_Moeda = '012'").toString()});
}

TEST_F(Operacoes, OneUnspecifiedOperationPerSheet) {
    ASSERT_TRUE(Inclui(exportacoes, "5", "10,00"));
    caixa.exibidas.clear();
    EXPECT_FALSE(Inclui(exportacoes, "5", "20,00"));
    EXPECT_EQ(Caixas(), QStringList{"390010"});
    EXPECT_EQ(exportacoes.Texto("Co_Tipo_Operacao"), ""); // the type list is cleared
    exportacoes.Cancela();
    ASSERT_TRUE(Inclui(exportacoes, "2", "30,00"));
    // Changed to type 5: refused; the type-5 operation itself may change.
    exportacoes.IniciaAlteracao(exportacoes.LinhaDoSeq(exportacoes.SeqGravado()));
    exportacoes.DefineValor("Co_Tipo_Operacao", "5");
    exportacoes.LiberaCampos();
    // LiberaCampos has emptied the total along with the rest, so it is typed again; a zero total
    // would be a second reason to refuse.
    exportacoes.DefineMoeda("Va_Total", Moeda::DeInteiro(30));
    caixa.exibidas.clear();
    EXPECT_FALSE(exportacoes.Grava());
    EXPECT_EQ(Caixas(), QStringList{"390010"});
    exportacoes.Cancela();
    const int linha5 = exportacoes.Lista().ProcuraLinha("Co_Tipo_Operacao", "5");
    exportacoes.IniciaAlteracao(linha5);
    // The type is left at 5 and the total goes from 10 to 15. The check must leave out the record
    // being changed, or a type 5 operation could never be stored again.
    exportacoes.DefineMoeda("Va_Total", Moeda::DeInteiro(15));
    EXPECT_TRUE(exportacoes.Grava());
    // Sheet 41 has its own.
    EXPECT_TRUE(Inclui(importacoes, "5", "10,00"));
}

TEST_F(Operacoes, NCMAndCNCCodes) {
    EXPECT_EQ(exportacoes.CriticaNCM("01012100"), std::nullopt);
    // The code 01012199 is not accepted outright, but its first six digits, 010121, are those of
    // the valid 01012100. It gets an exclamation box, and the Grava further down still stores it,
    // unlike 99999999 or the short 0101.
    const auto seisDigitos = exportacoes.CriticaNCM("01012199");
    ASSERT_TRUE(seisDigitos);
    EXPECT_EQ(seisDigitos->codigo, "390185");
    EXPECT_EQ(seisDigitos->estilo, Caixa::Exclamacao);
    EXPECT_EQ(importacoes.CriticaNCM("99999999")->codigo, "410180");
    EXPECT_EQ(importacoes.CriticaNCM("0101")->codigo, "410180");
    EXPECT_EQ(exportacoes.CriticaCNC("10100"), std::nullopt);
    EXPECT_EQ(exportacoes.CriticaCNC("99999")->codigo, "390190");

    exportacoes.IniciaInclusao();
    Bens(exportacoes, "100,00");
    exportacoes.DefineValor("Co_Produto_NCM", "01012199");
    EXPECT_TRUE(exportacoes.Grava());
    exportacoes.IniciaInclusao();
    Bens(exportacoes, "100,00");
    exportacoes.DefineValor("Co_Produto_NCM", "99999999");
    caixa.exibidas.clear();
    EXPECT_FALSE(exportacoes.Grava());
    EXPECT_EQ(Caixas(), QStringList{"390180"});
    exportacoes.Cancela();

    // A special situation takes codes the tables do not have.
    CriaDeclaracao({{"Nu_CNPJ", Declarante}, {"In_Situacao_Declaracao", "1"}});
    // Both codes were refused by these same objects before the declaration changed, and the test
    // makes no new Carrega call, so the check cannot rest on a situation remembered from SetUp.
    EXPECT_EQ(exportacoes.CriticaNCM("99999999"), std::nullopt);
    EXPECT_EQ(exportacoes.CriticaCNC("99999"), std::nullopt);
}

// Quantities are rounded to the nearest whole number: 10,6 becomes 11, which truncation would
// miss, and 7,2 becomes 7, which rounding up would miss.
TEST_F(Operacoes, TheQuantityIsWholeOnChangeAsOnInclusion) {
    exportacoes.IniciaInclusao();
    Bens(exportacoes, "100,00");
    exportacoes.DefineValor("Qt_produto_NCM", "10,6");
    ASSERT_TRUE(exportacoes.Grava());
    EXPECT_EQ(teste::DespejaTabela("TC_ENTRADAS_SAIDAS_EXTERIOR", {"Qt_produto_NCM"}),
              QStringList{"11"});
    exportacoes.IniciaAlteracao(0);
    exportacoes.DefineValor("Qt_produto_NCM", "7,2");
    ASSERT_TRUE(exportacoes.Grava());
    EXPECT_EQ(teste::DespejaTabela("TC_ENTRADAS_SAIDAS_EXTERIOR", {"Qt_produto_NCM"}),
              QStringList{"7"});
}

TEST_F(Operacoes, TypeChangesResetThePanel) {
    exportacoes.IniciaInclusao();
    Bens(exportacoes, "100,00");
    exportacoes.DefineValor("Co_Tipo_Operacao", "4");
    exportacoes.LiberaCampos();
    EXPECT_EQ(exportacoes.Texto("Co_Produto_NCM"), "");
    EXPECT_EQ(exportacoes.Texto("No_Descricao"), "");
    EXPECT_EQ(exportacoes.ValorMoeda("Va_Total"), Moeda());
    // The type itself stays open, so the choice can still be changed. The total and the adjustment
    // method are absent for type 4.
    EXPECT_EQ(exportacoes.CamposAbertos(),
              (QSet<QString>{"Co_Tipo_Operacao", "Va_Juros", "Va_Taxa_Juros_Minimo",
                             "Va_Taxa_Juros_Maximo", "Co_Natureza_CNC", "Co_Moeda", "Va_Ajuste"}));
    // Opened for change, a record keeps its values once.
    exportacoes.Cancela();
    ASSERT_TRUE(Inclui(exportacoes, "3", "50,00"));
    exportacoes.IniciaAlteracao(0);
    // PulaLimpeza spares the values from one LiberaCampos and no more: the first call below keeps
    // the description, the second empties it.
    exportacoes.PulaLimpeza();
    exportacoes.LiberaCampos();
    EXPECT_EQ(exportacoes.Texto("No_Descricao"), "SERVICO");
    exportacoes.LiberaCampos();
    EXPECT_EQ(exportacoes.Texto("No_Descricao"), "");
}

// Numbers run by type ascending and, within a type, by total descending: the 30,00 entered after
// the 10,00 comes before it.
TEST_F(Operacoes, FiftyPerSheetAndNumberedByTypeTotalAndInterest) {
    ASSERT_TRUE(Inclui(exportacoes, "2", "10,00"));
    ASSERT_TRUE(Inclui(exportacoes, "2", "30,00"));
    ASSERT_TRUE(Inclui(exportacoes, "4", "0", "5,00"));
    ASSERT_TRUE(Inclui(exportacoes, "3", "20,00"));
    EXPECT_EQ(Ordem("39"), (QStringList{"1|2|30,00", "2|2|10,00", "3|3|20,00", "4|4|0,00"}));
    caixa.Responde(Caixa::RespSim);
    // Row 0 is the 30,00 operation. The rows behind it move up by one, leaving no gap in Nu_Ordem.
    ASSERT_TRUE(exportacoes.Exclui(0));
    EXPECT_EQ(Ordem("39"), (QStringList{"1|2|10,00", "2|3|20,00", "3|4|0,00"}));
    // Three operations are left after the deletion, so 47 more reach the limit of 50. Sheet 41
    // keeps its own count and can still include.
    for (int i = 0; i < 47; ++i)
        ASSERT_TRUE(Inclui(exportacoes, "2", "1,00"));
    EXPECT_EQ(exportacoes.Quantidade(), 50);
    EXPECT_FALSE(exportacoes.PodeIncluir());
    EXPECT_TRUE(importacoes.PodeIncluir());
    ASSERT_TRUE(Inclui(importacoes, "5", "1,00"));
    EXPECT_EQ(importacoes.Quantidade(), 1);
}

TEST_F(Operacoes, DeletingAnOperationTakesItsCounterparties) {
    ASSERT_TRUE(Inclui(exportacoes, "2", "10,00"));
    // Read right after its own Grava, because the next store replaces the value.
    const qint64 apagada = exportacoes.SeqGravado();
    ASSERT_TRUE(Inclui(exportacoes, "3", "20,00"));
    const qint64 mantida = exportacoes.SeqGravado();
    // Both operations get a counterparty row, so the deletion is also seen to spare the one that
    // belongs to the other operation.
    for (qint64 seq : {apagada, mantida})
        Executa("INSERT INTO TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, In_Ficha, "
                "No_Empresa) VALUES (?, '40', 'CONTRATANTE')",
                {seq});
    caixa.exibidas.clear();
    caixa.Responde(Caixa::RespSim);
    ASSERT_TRUE(exportacoes.Exclui(exportacoes.LinhaDoSeq(apagada)));
    EXPECT_EQ(Caixas(), QStringList{"001460"});
    EXPECT_EQ(teste::DespejaTabela("TC_REMETENTES_DESTINATARIO_DIVISAS", {"In_Seq_Ent_Sai"}),
              QStringList{QString::number(mantida)});
}

// One bad value over a valid operation of its type: the code and the column Ok refuses.
TEST_F(Operacoes, EachCheckOfOkNamesItsColumn) {
    // Leaves a complete edit open without storing it, with a total of 100 or, for type 4, interest
    // of 5.
    const auto valida = [](OperacoesExterior &tc, const QString &tipo) {
        tc.IniciaInclusao();
        tc.DefineValor("Co_Tipo_Operacao", tipo);
        tc.LiberaCampos();
        if (tipo == "1")
            Bens(tc, "100,00");
        if (tipo == "2" || tipo == "3")
            tc.DefineValor("No_Descricao", "SERVICO");
        if (tipo == "4") {
            tc.DefineMoeda("Va_Juros", Moeda::DeInteiro(5));
            tc.DefineValor("Co_Natureza_CNC", "10100");
            tc.DefineValor("Co_Moeda", "012");
        } else {
            tc.DefineMoeda("Va_Total", Moeda::DeInteiro(100));
        }
        // When the adjustment applies, the method and both prices are filled too. On sheet 39 it
        // waits for In_Op_Sujeita_Ajuste, which is not set here, so the cases that need it check
        // the box themselves.
        if (tc.AplicaAjuste()) {
            tc.DefineValor("In_Metodo_Ajuste", "1");
            tc.DefineMoeda("Va_Preco_Medio_Praticado", Moeda::DeInteiro(5));
            tc.DefineMoeda("Va_Preco_Medio_Apurado", Moeda::DeInteiro(4));
        }
    };
    // Joins code and column as in "390040|Va_Total". With no failure recorded the text is empty
    // and matches no case.
    const auto falha = [](const OperacoesExterior &tc) {
        const auto &f = tc.UltimaFalha();
        return f ? (f->codigo + "|" + f->campo).toStdString() : std::string();
    };
    const QVariant zero = Moeda().ParaVariant();
    // The values are applied in order over a valid edit. In the sheet 39 price cases the fault is
    // the price left out, the listed values being good. For 390150 and 410150 the price of 101
    // exceeds the total of 100 by one, and on sheet 39 that is refused without the box being
    // checked.
    struct Caso {
        const char *ficha, *tipo;
        QList<std::pair<QString, QVariant>> valores;
        const char *codigo, *campo;
    } casos[] = {
        {"39", "1", {{"Co_Tipo_Operacao", "6"}}, "390030", "Co_Tipo_Operacao"},
        {"41", "1", {{"Co_Tipo_Operacao", "0"}}, "410030", "Co_Tipo_Operacao"},
        {"39", "2", {{"Va_Total", zero}}, "390040", "Va_Total"},
        {"41", "5", {{"Va_Total", zero}}, "410040", "Va_Total"},
        {"39", "3", {{"No_Descricao", " "}}, "390050", "No_Descricao"},
        {"41", "2", {{"No_Descricao", ""}}, "410050", "No_Descricao"},
        {"39", "4", {{"Va_Juros", zero}}, "390060", "Va_Juros"},
        {"41", "4", {{"Va_Juros", zero}}, "410060", "Va_Juros"},
        {"39", "1", {{"Co_Produto_NCM", ""}}, "390070", "Co_Produto_NCM"},
        {"41", "1", {{"Co_Produto_NCM", ""}}, "410070", "Co_Produto_NCM"},
        {"39", "1", {{"Qt_produto_NCM", "0"}}, "390080", "Qt_produto_NCM"},
        {"41", "1", {{"Qt_produto_NCM", "0"}}, "410080", "Qt_produto_NCM"},
        {"39", "1", {{"Co_Unidade_Medida", "0"}}, "390090", "Co_Unidade_Medida"},
        {"41", "1", {{"Co_Unidade_Medida", ""}}, "410090", "Co_Unidade_Medida"},
        {"39", "4", {{"Co_Natureza_CNC", ""}}, "390100", "Co_Natureza_CNC"},
        {"41", "4", {{"Co_Natureza_CNC", ""}}, "410100", "Co_Natureza_CNC"},
        {"39", "4", {{"Co_Moeda", "0"}}, "390110", "Co_Moeda"},
        {"41", "4", {{"Co_Moeda", ""}}, "410110", "Co_Moeda"},
        {"39",
         "2",
         {{"In_Op_Sujeita_Ajuste", 1}, {"In_Metodo_Ajuste", "0"}},
         "390120",
         "In_Metodo_Ajuste"},
        {"41", "3", {{"In_Metodo_Ajuste", "0"}}, "410120", "In_Metodo_Ajuste"},
        {"39",
         "3",
         {{"In_Op_Sujeita_Ajuste", 1},
          {"In_Metodo_Ajuste", "1"},
          {"Va_Preco_Medio_Apurado", Moeda::DeInteiro(4).ParaVariant()}},
         "390130",
         "Va_Preco_Medio_Praticado"},
        {"41", "2", {{"Va_Preco_Medio_Praticado", zero}}, "410130", "Va_Preco_Medio_Praticado"},
        {"39",
         "1",
         {{"In_Op_Sujeita_Ajuste", 1},
          {"In_Metodo_Ajuste", "1"},
          {"Va_Preco_Medio_Praticado", Moeda::DeInteiro(5).ParaVariant()}},
         "390140",
         "Va_Preco_Medio_Apurado"},
        {"41", "1", {{"Va_Preco_Medio_Apurado", zero}}, "410140", "Va_Preco_Medio_Apurado"},
        // The price found above the total.
        {"39",
         "2",
         {{"Va_Preco_Medio_Apurado", Moeda::DeInteiro(101).ParaVariant()}},
         "390150",
         "Va_Preco_Medio_Apurado"},
        {"41",
         "3",
         {{"Va_Preco_Medio_Apurado", Moeda::DeInteiro(101).ParaVariant()}},
         "410150",
         "Va_Preco_Medio_Apurado"},
        {"39", "1", {{"Co_Produto_NCM", "99999999"}}, "390180", "Co_Produto_NCM"},
        {"41", "1", {{"Co_Produto_NCM", "99999999"}}, "410180", "Co_Produto_NCM"},
        {"39", "4", {{"Co_Natureza_CNC", "99999"}}, "390190", "Co_Natureza_CNC"},
        {"41", "4", {{"Co_Natureza_CNC", "99999"}}, "410190", "Co_Natureza_CNC"},
    };
    for (const Caso &c : casos) {
        OperacoesExterior &tc = QString(c.ficha) == "39" ? exportacoes : importacoes;
        SCOPED_TRACE(c.codigo);
        valida(tc, c.tipo);
        for (const auto &[coluna, valor] : c.valores)
            tc.DefineValor(coluna, valor);
        // Cleared after the values are set, so the boxes compared below are those of Grava alone.
        caixa.exibidas.clear();
        EXPECT_FALSE(tc.Grava());
        EXPECT_EQ(falha(tc), std::string(c.codigo) + "|" + c.campo);
        EXPECT_EQ(Textos(), TextosDe({c.codigo}));
        tc.Cancela();
    }
    // None of the refused cases may have left a row. The type 5 check below also needs both sheets
    // empty, or its first Grava would be refused.
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM TC_ENTRADAS_SAIDAS_EXTERIOR").toInt(), 0);
    // Each sheet takes one operation of type 5.
    for (auto &[tc, codigo] : {std::pair<OperacoesExterior *, const char *>{&exportacoes, "390010"},
                               {&importacoes, "410010"}}) {
        valida(*tc, "5");
        ASSERT_TRUE(tc->Grava());
        valida(*tc, "5");
        EXPECT_FALSE(tc->Grava());
        EXPECT_EQ(falha(*tc), std::string(codigo) + "|Co_Tipo_Operacao");
        tc->Cancela();
    }
}

} // namespace
