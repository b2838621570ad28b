/*
 * Checks how the resources ticked for a plan decide which of the seven lines of sheet 19 are
 * typed, computed or blank, and how those lines travel between the grid and PJ_CALCULO_RET. The
 * fixture builds the sheet in memory for a new declaration and loads the plan records beside it. A
 * test that stores begins an inclusion, fills the identification, types cells, copies them into
 * the record and then stores it. Loading goes the other way and finds its plan through the global
 * SeqPlanoCorrente.
 */
#include "apoioRegistros.h"

#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gradeFicha.h"
#include "sheets/records/planosRET.h"
#include "support/declaracaoCompleta.h"

using namespace zovi;

namespace {

const QString Patrocinador = "11222333000181";

class Planos : public teste::TesteRegistros {
protected:
    void SetUp() override {
        TesteRegistros::SetUp();
        teste::PreparaMotorFichas();
        Abre("1111", 1, 4, "0");
    }
    // GridFicha and SeqPlanoCorrente are globals, so a plan number left by one test would still be
    // set in the next.
    void TearDown() override {
        GridFicha = nullptr;
        SeqPlanoCorrente = 0;
        TesteRegistros::TearDown();
    }
    // The sheet opened in a declaration of those quarters and situation.
    void Abre(const QString &trimestres, int primeiro, int ultimo, const QString &situacao) {
        declaracao = CriaDeclaracao({{"Nu_CNPJ", Declarante},
                                     {"In_Situacao_Declaracao", situacao},
                                     {"Da_Periodo_Inicial", "0101"},
                                     {"Da_Periodo_Final", "3112"},
                                     {"In_Trimestres_Periodo", trimestres},
                                     {"Pri_Trimestre_Periodo", primeiro},
                                     {"Ult_Trimestre_Periodo", ultimo}});
        // Configura_Ficha gets no sheet number, so FichaCorrente is set first. Calling Abre again
        // replaces the declaration, which lets a test reopen the sheet under other quarters or
        // another situation.
        FichaCorrente = "19";
        Configura_Ficha(montagem, nullptr, true);
        ret.Carrega();
    }
    int Captacao(int item) const {
        return montagem.LinhasFicha[montagem.LinhaDoItem(item)].Coluna(1).captacao;
    }
    QString &Celula(int item, int coluna) {
        return montagem.ArrayGrid(montagem.LinhaDoItem(item), coluna);
    }
    Moeda Valor(int item, int coluna) {
        // Text that can't be read as an amount becomes -1, which no test here expects, so it can't
        // pass for a zero.
        return Moeda::DeTexto(Celula(item, coluna)).value_or(Moeda::DeInteiro(-1));
    }
    // Needs an inclusion already begun. The last call applies the ticks to the sheet, so callers
    // type their cells after it.
    void Identifica(bool fisica, bool juridica, bool imune) {
        ret.DefineValor("No_Identificacao_Plano", "PLANO");
        ret.DefineValor("Nu_Planos", "2");
        ret.DefineValor("In_Pessoa_Fisica", fisica ? 1 : 0);
        ret.DefineValor("In_Pessoa_Juridica", juridica ? 1 : 0);
        ret.DefineValor("In_Pessoa_Imune", imune ? 1 : 0);
        ret.DefineValor("Nu_CNPJ_Patrocinador", Patrocinador);
        ret.VerificaCampo19(montagem, true);
    }

    FichaEmMontagem montagem;
    PlanosRET ret;
};

TEST_F(Planos, LinesByTheResourcesTicked) {
    struct Caso {
        bool fisica, juridica, imune;
        QList<int> captacoes; // lines 1 to 7
        bool grade, patrocinador;
    };
    const QList<Caso> casos = {
        {false, false, false, {6, 6, 6, 6, 6, 6, 6}, false, false},
        {true, false, false, {1, 6, 6, 6, 6, 6, 6}, true, false},
        {true, false, true, {1, 6, 6, 6, 6, 6, 6}, true, true},
        {false, true, false, {1, 1, 3, 3, 1, 3, 3}, true, true},
        {true, false, false, {1, 6, 6, 6, 6, 6, 6}, true, false},
    };
    for (const Caso &c : casos) {
        const auto r = PlanosRET::VerificaCampo19(montagem, c.fisica, c.juridica, c.imune, true);
        QList<int> captacoes;
        for (int item = 1; item <= 7; ++item)
            captacoes.append(Captacao(item));
        EXPECT_EQ(captacoes, c.captacoes) << c.fisica << c.juridica << c.imune;
        EXPECT_EQ(r.grade, c.grade);
        EXPECT_EQ(r.patrocinador, c.patrocinador);
    }
    EXPECT_EQ(Celula(2, 2), ""); // a line switched off is blank
    PlanosRET::VerificaCampo19(montagem, false, true, false, false);
    EXPECT_EQ(montagem.LinhasFicha[montagem.LinhaDoItem(3)].Coluna(1).formula, "#F19   I03");
    EXPECT_EQ(montagem.LinhasFicha[montagem.LinhaDoItem(1)].Coluna(1).tipoValor, "4");
    EXPECT_EQ(montagem.LinhasFicha[montagem.LinhaDoItem(2)].Coluna(1).tipoValor, "1");
    EXPECT_TRUE(montagem.ListasDaColuna(1).Formulas.Contem(montagem.LinhaDoItem(7)));
    EXPECT_TRUE(montagem.ListasDaColuna(1).Digitaveis.Contem(montagem.LinhaDoItem(5)));

    // In a special situation a legal entity types all seven lines.
    Abre("1111", 1, 4, "1");
    PlanosRET::VerificaCampo19(montagem, false, true, false, false);
    for (int item = 1; item <= 7; ++item)
        EXPECT_EQ(Captacao(item), CaptacaoDigitavel) << item;
}

TEST_F(Planos, TheSheetBuiltAgainStartsFromZeroCells) {
    PlanosRET::VerificaCampo19(montagem, true, false, false, true);
    for (int item = 1; item <= 7; ++item)
        Celula(item, 2) = "";
    // The second build starts from what the first one left, and neither may raise a message over
    // the blanked cells.
    Configura_Ficha(montagem, nullptr, true);
    Configura_Ficha(montagem, nullptr, true);
    EXPECT_EQ(Caixas(), QStringList());
    EXPECT_EQ(Valor(7, 2), Moeda());
}

TEST_F(Planos, LegalEntitiesHaveLines3467Computed) {
    PlanosRET::VerificaCampo19(montagem, false, true, false, false);
    Celula(1, 2) = "1.000,00";
    Celula(2, 2) = "100,00";
    Celula(5, 2) = "500,00";
    PlanosRET::VerificaCampo19(montagem, false, true, false, true);
    EXPECT_EQ(Valor(3, 2).Formata(2), "900,00");
    EXPECT_EQ(Valor(4, 2).Formata(2), "180,00");
    EXPECT_EQ(Valor(6, 2).Formata(2), "60,00");
    EXPECT_EQ(Valor(7, 2).Formata(2), "60,00");
}

TEST_F(Planos, ThePlanIsStoredQuarterByQuarterAndLoadedBack) {
    ret.IniciaInclusao();
    Identifica(true, false, false);
    for (int c = 2; c <= 5; ++c)
        Celula(1, c) = QString("%1,50").arg(c * 100);
    ret.RET_GravaLinhasPlano(montagem);
    ASSERT_TRUE(ret.Grava());
    EXPECT_EQ(Caixas(), QStringList());
    EXPECT_EQ(
        teste::DespejaTabela("PJ_CALCULO_RET", {"N", "Linha_01", "Linha_08", "Linha_15", "Linha_22",
                                                "Linha_02", "Nu_CNPJ_Patrocinador"}),
        QStringList{"1|2005000|3005000|4005000|5005000|0|"});
    // Other amounts overwrite the cells, so the values read below can only come from the stored
    // row.
    for (int c = 2; c <= 5; ++c)
        Celula(1, c) = "7,00";
    SeqPlanoCorrente = ret.SeqGravado();
    ASSERT_TRUE(PlanosRET::RET_CarregaLinhasPlano(montagem));
    EXPECT_EQ(Valor(1, 2).Formata(2), "200,50");
    EXPECT_EQ(Valor(1, 5).Formata(2), "500,50");
    EXPECT_EQ(Celula(2, 2), "");
    SeqPlanoCorrente = 9999;
    EXPECT_FALSE(PlanosRET::RET_CarregaLinhasPlano(montagem));
}

TEST_F(Planos, TheThirdAndFourthQuartersGoIntoTheirOwnLines) {
    // With two quarters the grid has the third in column 2 and the fourth in column 3, yet they
    // are stored in Linha_15 and Linha_22, and Linha_01 stays 0.
    Abre("0011", 3, 4, "0");
    ret.IniciaInclusao();
    Identifica(true, false, false);
    Celula(1, 2) = "10,00";
    Celula(1, 3) = "20,00";
    ret.RET_GravaLinhasPlano(montagem);
    ASSERT_TRUE(ret.Grava());
    EXPECT_EQ(teste::DespejaTabela("PJ_CALCULO_RET", {"Linha_01", "Linha_15", "Linha_22"}),
              QStringList{"0|100000|200000"});
    Celula(1, 2) = Celula(1, 3) = "";
    SeqPlanoCorrente = ret.SeqGravado();
    ASSERT_TRUE(PlanosRET::RET_CarregaLinhasPlano(montagem));
    EXPECT_EQ(Valor(1, 2).Formata(2), "10,00");
    EXPECT_EQ(Valor(1, 3).Formata(2), "20,00");
}

TEST_F(Planos, ChecksOfOkAndTheWarningOfAZeroLine1) {
    struct Caso {
        bool fisica, juridica, imune;
        QString cnpj, planos, codigo, campo;
    };
    const QList<Caso> casos = {
        {false, true, false, "", "1", "190040", "Nu_CNPJ_Patrocinador"},
        {false, false, true, "11222333000100", "1", "190040", "Nu_CNPJ_Patrocinador"},
        {true, false, false, "", "0", "190060", "Nu_Planos"},
        {false, false, false, "", "1", "190070", "In_Pessoa_Fisica"},
    };
    for (const Caso &c : casos) {
        caixa.exibidas.clear();
        ret.IniciaInclusao();
        Identifica(c.fisica, c.juridica, c.imune);
        // Identifica leaves a valid record; these two lines then put in the case's own number and
        // plan count, so that one rule fails.
        ret.DefineValor("Nu_CNPJ_Patrocinador", c.cnpj);
        ret.DefineValor("Nu_Planos", c.planos);
        EXPECT_FALSE(ret.Grava()) << c.codigo.toStdString();
        EXPECT_EQ(Caixas(), QStringList{c.codigo});
        EXPECT_EQ(ret.UltimaFalha().value_or(FalhaRegistro{}).campo, c.campo);
    }
    caixa.exibidas.clear();
    ret.IniciaInclusao();
    Identifica(false, true, false);
    ret.RET_GravaLinhasPlano(montagem);
    ASSERT_TRUE(ret.Grava());
    EXPECT_EQ(Caixas(), QStringList{"190080"});
    EXPECT_EQ(caixa.exibidas.value(0).estilo, Caixa::Exclamacao);
    EXPECT_EQ(Conta("PJ_CALCULO_RET"), 1);
}

TEST_F(Planos, TwoHundredPlansAtOpeningFiftyAfterAStore) {
    // Sixty rows lie between the two limits: under 200 when loaded, over 50 once a plan has been
    // stored. They go in by SQL, so ret must load them again to see them.
    for (int i = 0; i < 60; ++i)
        Executa("INSERT INTO PJ_CALCULO_RET (In_Declaracao, No_Identificacao_Plano, Nu_Planos, "
                "In_Pessoa_Fisica) VALUES (?, 'P', 1, 1)",
                {declaracao});
    ASSERT_TRUE(ret.Carrega());
    EXPECT_TRUE(ret.PodeIncluir());
    ret.IniciaInclusao();
    Identifica(true, false, false);
    Celula(1, 2) = "1,00";
    ret.RET_GravaLinhasPlano(montagem);
    ASSERT_TRUE(ret.Grava());
    EXPECT_FALSE(ret.PodeIncluir());
    EXPECT_EQ(ValorUnico("SELECT max(N) FROM PJ_CALCULO_RET").toInt(), 61);
}

} // namespace
