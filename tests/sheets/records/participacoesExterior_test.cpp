/*
 * Checks the list of companies held by ParticipacoesExterior: what Grava refuses, what it writes,
 * and what is left when the database fails. Storing a new company writes two rows under one
 * sequence number, in LE_LUCROS_EXTERIOR and in LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO, and both
 * must appear or vanish together. The fixture does not load the list, so the tests that work on it
 * call Carrega themselves. Modo shows where an edit stands: GRID once stored or cancelled, INCLUIR
 * while a refused inclusion is still open.
 */
#include "apoioRegistros.h"

#include "sheets/records/participacoesExterior.h"
#include "support/bancoCheio.h"

#include <QScopeGuard>

using namespace zovi;

namespace {

class Participacoes : public teste::TesteRegistros {
protected:
    // Fills the record being edited; the participation as typed ("12,5").
    void Preenche(const QString &nome, const QString &tipo, const QString &pais,
                  const QString &participacao) {
        le.DefineValor("No_Empresa", nome);
        le.DefineValor("In_Tipo_Empresa", tipo);
        le.DefineValor("Co_Pais", pais);
        le.DefineMoeda("Va_Participacao", *Moeda::DeTexto(participacao));
    }
    // Type 3 and country 250 pass the checks, so the outcome hangs on the name and the
    // participation. After a false return the typed values are still in the edit.
    bool Inclui(const QString &nome, const QString &participacao = "10") {
        le.IniciaInclusao();
        Preenche(nome, "3", "250", participacao);
        return le.Grava();
    }

    ParticipacoesExterior le;
};

TEST_F(Participacoes, ChecksOfOkInOrder) {
    struct Caso {
        QString nome, tipo, pais, participacao, codigo, campo;
    };
    // Each row has one fault. " AB " has four characters but two once trimmed, below the three of
    // "ABC", which passes. Type 9 and country 999 are refused with the same codes as blank ones,
    // and 100,01 is just past the limit of 100.
    const QList<Caso> casos = {
        {"", "3", "250", "10", "430020", "No_Empresa"},
        {" AB ", "3", "250", "10", "430025", "No_Empresa"},
        {"ABC", "", "250", "10", "430030", "In_Tipo_Empresa"},
        {"ABC", "3", "", "10", "430040", "Co_Pais"},
        {"ABC", "9", "250", "10", "430030", "In_Tipo_Empresa"},
        {"ABC", "3", "999", "10", "430040", "Co_Pais"},
        {"ABC", "3", "250", "0", "430050", "Va_Participacao"},
        {"ABC", "3", "250", "100,01", "430070", "Va_Participacao"},
    };
    le.Carrega();
    for (const Caso &c : casos) {
        caixa.exibidas.clear();
        le.IniciaInclusao();
        Preenche(c.nome, c.tipo, c.pais, c.participacao);
        EXPECT_FALSE(le.Grava()) << c.codigo.toStdString();
        EXPECT_EQ(Caixas(), QStringList{c.codigo});
        // A missing failure yields an empty column name, which fails the comparison instead of
        // reading an empty optional.
        EXPECT_EQ(le.UltimaFalha().value_or(FalhaRegistro{}).campo, c.campo);
        EXPECT_EQ(le.Modo(), "INCLUIR");
        EXPECT_EQ(ambiente.habilitado, false); // the box leaves the shell locked
    }
    EXPECT_EQ(Conta("LE_LUCROS_EXTERIOR"), 0);
}

TEST_F(Participacoes, AnInclusionStoresTheCompanyWithItsSheet44Row) {
    le.Carrega();
    ASSERT_TRUE(Inclui("ACME HOLDINGS", "100"));
    // The box 430060 is a notice: the company is stored all the same.
    EXPECT_EQ(Caixas(), QStringList{"430060"});
    EXPECT_EQ(le.Modo(), "GRID");
    const qint64 seq = le.SeqGravado();
    // Preenche gives just the country code, so FRANCA is filled in by the sheet. The participation
    // has four implied decimals: 100 x 10000 = 1000000.
    EXPECT_EQ(
        teste::DespejaTabela("LE_LUCROS_EXTERIOR",
                             {"In_Declaracao", "In_Seq_Empresa", "No_Empresa", "In_Tipo_Empresa",
                              "Co_Pais", "No_PAIS", "Va_Participacao"}),
        QStringList{QString("%1|%2|ACME HOLDINGS|3|250|FRANCA|1000000").arg(declaracao).arg(seq)});
    EXPECT_EQ(teste::DespejaTabela("LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO", {"In_Seq_Empresa"}),
              QStringList{QString::number(seq)});

    // A change creates no second sheet-44 row.
    le.IniciaAlteracao(0);
    le.DefineValor("No_Empresa", "ACME SA");
    ASSERT_TRUE(le.Grava());
    EXPECT_EQ(Conta("LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO"), 1);
    EXPECT_EQ(le.Lista().record(0).value("No_Empresa").toString(), "ACME SA");

    // Deleting the company deletes its sheet-44 row with it.
    caixa.Responde(Caixa::RespSim);
    ASSERT_TRUE(le.Exclui(0));
    EXPECT_EQ(Conta("LE_LUCROS_EXTERIOR"), 0);
    EXPECT_EQ(Conta("LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO"), 0);
}

TEST_F(Participacoes, ParticipationTypedAboveOneHundredIsRefused) {
    EXPECT_FALSE(ParticipacoesExterior::CriticaParticipacaoDigitada(Moeda::DeInteiro(100)));
    EXPECT_EQ(ParticipacoesExterior::CriticaParticipacaoDigitada(*Moeda::DeTexto("100,01")),
              "430070");
}

TEST_F(Participacoes, FiftyCompaniesAtMost) {
    EXPECT_EQ(le.Limite(), 50);
    // These rows go straight into the table, so Carrega has to follow for the sheet to count them.
    for (int i = 0; i < 50; ++i)
        Executa("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa) VALUES (?, ?)",
                {declaracao, QString("EMPRESA %1").arg(i, 2, 10, QChar('0'))});
    le.Carrega();
    EXPECT_FALSE(le.PodeIncluir());
    caixa.Responde(Caixa::RespSim);
    ASSERT_TRUE(le.Exclui(10));
    EXPECT_TRUE(le.PodeIncluir());
}

TEST_F(Participacoes, AFailedStoreLeavesTheTablesAndTheEditAsTheyWere) {
    le.Carrega();
    // The trigger fails the second of the two inserts. In SQLite, ABORT undoes the failing
    // statement alone, so the company row disappears only if the store rolls back its whole
    // transaction.
    Executa("CREATE TRIGGER falha BEFORE INSERT ON LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO "
            "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    caixa.exibidas.clear();
    EXPECT_FALSE(Inclui("ACME HOLDINGS"));
    ASSERT_EQ(caixa.exibidas.size(), 2); // the notice, then one error box
    EXPECT_TRUE(caixa.exibidas[1].texto.contains("disco cheio"));
    EXPECT_EQ(Conta("LE_LUCROS_EXTERIOR"), 0);
    EXPECT_EQ(le.Modo(), "INCLUIR");
    EXPECT_EQ(le.Texto("No_Empresa"), "ACME HOLDINGS");
    // SQLite refuses to begin a transaction inside another, so success here shows that the failed
    // store closed its own.
    EXPECT_TRUE(BaseDados.transaction()); // none was left open
    BaseDados.rollback();

    le.Cancela();
    EXPECT_EQ(le.Modo(), "GRID");
    EXPECT_EQ(le.Quantidade(), 0);
}

// The disk fills up (the database may not grow) at Ok: the box offers Repetir. With room given
// back, Repetir stores the company; Cancelar leaves the tables and the edit as they were.
TEST_F(Participacoes, AFullDiskAtOkIsRetriedOnRequest) {
    le.Carrega();
    teste::CaixaDoDiscoCheio disco;
    DefineCaixa(&disco);
    // Puts the fixture's box back even when an ASSERT leaves the test early. Being declared after
    // disco, the guard runs before disco is destroyed, so no pointer to a dead box remains.
    const auto caixaDoTeste = qScopeGuard([this] { DefineCaixa(&caixa); });
    teste::BancoCheio cheio;
    // Cancelar comes first, while the table is still empty, so the counts expected below are 0 and
    // then 1.
    for (const int resposta : {Caixa::RespCancela, Caixa::RespRepete}) {
        SCOPED_TRACE(resposta);
        const bool repete = resposta == Caixa::RespRepete;
        disco.Repete(repete);
        // A long name in every row the store writes needs pages the database may not take.
        teste::BancoCheio::Enche();
        le.IniciaInclusao();
        Preenche(QString(200000, 'A'), "3", "250", "10");
        EXPECT_EQ(le.Grava(), repete);
        // Space is given back before the checks, so the queries and the next round do not run
        // against a full database.
        teste::BancoCheio::Libera();
        ASSERT_EQ(disco.exibidas.size(), 2); // the notice, then the full disk's box, once
        EXPECT_EQ(disco.DiscoCheio(), 1);
        EXPECT_EQ(Conta("LE_LUCROS_EXTERIOR"), repete ? 1 : 0);
        EXPECT_EQ(le.Modo(), repete ? "GRID" : "INCLUIR");
        // The refused inclusion is still open and has to be closed before the next round.
        if (!repete)
            le.Cancela();
    }
}

} // namespace
