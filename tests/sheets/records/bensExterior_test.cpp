/*
 * Drives the record sheet of assets abroad through the fixture's BensExterior object. A record is
 * started, filled field by field and handed to Grava, which either refuses it with a coded message
 * or stores it and renumbers the list. Results are read back from PJ_BENS_EXTERIOR, from the boxes
 * collected in caixa, or from the returned values. Tests that store records call Carrega first.
 */
#include "apoioRegistros.h"

#include "sheets/records/bensExterior.h"

using namespace zovi;

namespace {

class Bens : public teste::TesteRegistros {
protected:
    // Works on the record already being edited, so the callers run IniciaInclusao first. Both
    // amounts are dereferenced without a check and must be readable text with a decimal comma,
    // such as "1.000,50".
    void Preenche(const QString &tipo, const QString &pais, const QString &descricao,
                  const QString &anterior, const QString &calendario) {
        be.DefineValor("Co_Tipo_Bem", tipo);
        be.DefineValor("Co_Pais", pais);
        be.DefineValor("No_Descricao", descricao);
        be.DefineMoeda("Va_AnoAnterior", *Moeda::DeTexto(anterior));
        be.DefineMoeda("Va_AnoCalendario", *Moeda::DeTexto(calendario));
    }
    // The previous value is fixed at 0, so calendario has to be non-zero: Grava refuses a record
    // whose two values are both zero.
    bool Inclui(const QString &tipo, const QString &pais, const QString &calendario) {
        be.IniciaInclusao();
        Preenche(tipo, pais, "IMOVEL", "0", calendario);
        return be.Grava();
    }
    // Order number, type and country of every asset, by order number.
    QStringList Ordem() const {
        // Country names are read rather than the codes entered, so an asset entered with 250 shows
        // as "1|0101|FRANCA". The query has no filter by declaration, which suits a fixture that
        // creates just one.
        QStringList linhas;
        QSqlQuery q = Executa("SELECT Nu_Ordem, Co_Tipo_Bem, No_PAIS FROM PJ_BENS_EXTERIOR "
                              "ORDER BY Nu_Ordem");
        while (q.next())
            linhas.append(q.value(0).toString() + "|" + q.value(1).toString() + "|" +
                          q.value(2).toString());
        return linhas;
    }

    BensExterior be;
};

TEST_F(Bens, ChecksOfOkInOrder) {
    struct Caso {
        QString tipo, pais, descricao, anterior, calendario, codigo, campo;
    };
    // Each row passes the checks of the rows above it, which pins their order. " AB " has four
    // characters but counts as two once trimmed. Type 9998 gives 540050 while both values are
    // zero, and 540015 as soon as one of them is 1.
    const QList<Caso> casos = {
        {"", "250", "CASA", "1", "1", "540010", "Co_Tipo_Bem"},
        {"0105", "", "CASA", "1", "1", "540020", "Co_Pais"},
        {"0105", "250", " ", "1", "1", "540030", "No_Descricao"},
        {"0105", "250", " AB ", "1", "1", "540040", "No_Descricao"},
        // before the type is looked up
        {"9998", "250", "CASA", "0", "0", "540050", "Va_AnoAnterior"},
        {"9998", "250", "CASA", "0", "1", "540015", "Co_Tipo_Bem"},
        {"0000", "250", "CASA", "1", "0", "540015", "Co_Tipo_Bem"},
    };
    be.Carrega();
    for (const Caso &c : casos) {
        // Boxes pile up across cases; without clearing, Caixas() would also return the codes of
        // earlier rows.
        caixa.exibidas.clear();
        be.IniciaInclusao();
        Preenche(c.tipo, c.pais, c.descricao, c.anterior, c.calendario);
        EXPECT_FALSE(be.Grava()) << c.codigo.toStdString();
        EXPECT_EQ(Caixas(), QStringList{c.codigo});
        EXPECT_EQ(be.UltimaFalha().value_or(FalhaRegistro{}).campo, c.campo);
    }
    be.IniciaInclusao();
    // Three characters are enough for a description, and one non-zero value is enough for the
    // pair.
    Preenche("0105", "250", "ABC", "0", "1");
    EXPECT_TRUE(be.Grava());
}

TEST_F(Bens, LongTypeNamesAreCutAtThirtyFiveCharacters) {
    // The limit itself is already shortened: 35 characters gain the dots and become 38, while 34
    // stay as they are.
    const QString trintaECinco = QString(35, 'x');
    EXPECT_EQ(BensExterior::NomeTipoAbreviado(trintaECinco), trintaECinco + "...");
    EXPECT_EQ(BensExterior::NomeTipoAbreviado(QString(34, 'y')), QString(34, 'y'));

    Executa("INSERT INTO CB_TIPO_BEM (Co_Tipo_Classe, Co_Tipo_Bem, No_Tipo_Bem) "
            "VALUES ('01', '0198', ?)",
            {trintaECinco});
    be.Carrega();
    ASSERT_TRUE(Inclui("0198", "250", "10"));
    EXPECT_EQ(teste::DespejaTabela("PJ_BENS_EXTERIOR", {"No_Tipo_Bem", "No_PAIS"}),
              QStringList{trintaECinco + "...|FRANCA"});
}

TEST_F(Bens, OrderFollowsEndValueCountryAndTypeAfterEveryStoreAndDelete) {
    be.Carrega();
    ASSERT_TRUE(Inclui("0105", "250", "10"));
    ASSERT_TRUE(Inclui("0101", "250", "10"));
    ASSERT_TRUE(Inclui("0101", "276", "10"));
    // All three end values are 10, so country decides, by name and not by code: ALEMANHA (276)
    // precedes FRANCA (250). Within FRANCA, 0101 precedes 0105.
    EXPECT_EQ(Ordem(), (QStringList{"1|0101|ALEMANHA", "2|0101|FRANCA", "3|0105|FRANCA"}));
    // Higher end values come first, so the asset of 20 takes number 1 and the others move down.
    ASSERT_TRUE(Inclui("0105", "250", "20"));
    EXPECT_EQ(Ordem(),
              (QStringList{"1|0105|FRANCA", "2|0101|ALEMANHA", "3|0101|FRANCA", "4|0105|FRANCA"}));

    // Index 0 is the asset numbered 1, here the one of 20. Lowered to 5, it falls behind the three
    // of 10.
    be.IniciaAlteracao(0);
    be.DefineMoeda("Va_AnoCalendario", Moeda::DeInteiro(5));
    ASSERT_TRUE(be.Grava());
    EXPECT_EQ(Ordem(),
              (QStringList{"1|0101|ALEMANHA", "2|0101|FRANCA", "3|0105|FRANCA", "4|0105|FRANCA"}));

    // Answering no must leave the row in place: the three rows expected at the end allow for one
    // deletion out of four.
    caixa.Responde(Caixa::RespNao);
    EXPECT_FALSE(be.Exclui(0));
    caixa.Responde(Caixa::RespSim);
    ASSERT_TRUE(be.Exclui(0));
    EXPECT_EQ(Ordem(), (QStringList{"1|0101|FRANCA", "2|0105|FRANCA", "3|0105|FRANCA"}));
}

TEST_F(Bens, TotalsOfEveryAssetOfTheDeclaration) {
    be.Carrega();
    // With no assets there is no total at all, rather than a pair of zeros.
    EXPECT_FALSE(be.BE_TotalizaColunas());
    be.IniciaInclusao();
    Preenche("0105", "250", "CASA", "1.000,50", "2.000,25");
    ASSERT_TRUE(be.Grava());
    be.IniciaInclusao();
    Preenche("0101", "276", "PREDIO", "0", "0,25");
    ASSERT_TRUE(be.Grava());
    const auto totais = be.BE_TotalizaColunas();
    ASSERT_TRUE(totais);
    EXPECT_EQ(totais->anterior.Formata(2), "1.000,50");
    EXPECT_EQ(totais->calendario.Formata(2), "2.000,50");
}

TEST_F(Bens, ValueCaptionsFollowThePeriod) {
    // The argument is day and month. A period starting on 1 January shows the last day of the
    // previous year; other dates keep their own day in 2004.
    EXPECT_EQ(BensExterior::TituloValor("0101"), "Valor em 31/12/2003 (R$)");
    EXPECT_EQ(BensExterior::TituloValor("1503"), "Valor em 15/03/2004 (R$)");
    EXPECT_EQ(BensExterior::TituloValor("3112"), "Valor em 31/12/2004 (R$)");
}

TEST_F(Bens, TypeTreeClassesThenTheirTypes) {
    const auto nos = BensExterior::BE_MontaArvoreTipoAtivo();
    // Stops the test here if the list is short, since the nodes are then read by index.
    ASSERT_GE(nos.size(), 3);
    EXPECT_EQ(nos[0].chave, "BE01");
    EXPECT_EQ(nos[0].texto, "Bens Imóveis");
    EXPECT_TRUE(nos[0].pai.isEmpty());
    EXPECT_EQ(nos[1].chave, "BEGR011");
    EXPECT_EQ(nos[1].texto, "0101 - Prédio residencial");
    EXPECT_EQ(nos[1].pai, "BE01");
    EXPECT_FALSE(BensExterior::TipoDoNo(nos[0])); // a class changes nothing
    const auto tipo = BensExterior::TipoDoNo(nos[1]);
    ASSERT_TRUE(tipo);
    EXPECT_EQ(tipo->codigo, "0101");
    EXPECT_EQ(tipo->nome, "Prédio residencial");
    // The result is the code of the message, or empty when the type is accepted. A blank type
    // passes here, although Grava refuses it with 540010.
    EXPECT_EQ(be.CriticaTipoDigitado("0000"), "540015");
    EXPECT_FALSE(be.CriticaTipoDigitado(""));
    EXPECT_FALSE(be.CriticaTipoDigitado("0101"));
}

} // namespace
