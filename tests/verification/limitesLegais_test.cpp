/*
 * Tests the run of the legal limit checks over the sheets of one declaration, and the helpers that
 * give those checks their values, sums, labels and limits. The fixture inserts a fresh
 * declaration; tests then add rows and index entries and either call VerificaLimitesLegais or open
 * the tables themselves and call a helper. Input and results also travel through globals such as
 * RegDeclaracao, IndiceFichas, FichaVerificada, TrimestreVerificado and MesVerificado. Tests that
 * look at the run itself put recorders or a failing check in PassosLimites, and the fixture
 * restores the original steps afterwards.
 */
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracoesTeste.h"
#include "support/linhasTeste.h"
#include "support/recuosProgresso.h"
#include "verification/apoioVerificacao.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/indiceFichas.h"
#include "store/pendencias.h"
#include "store/tabelasDeclaracao.h"
#include "verification/limitesLegais.h"

using namespace zovi;

namespace {

using teste::ProgressoGravado;

// Starts a test from a declaration in situation "0" with quarterly assessment ("2"). What it
// changes is global, so TearDown has to undo it, or the next test would inherit replaced steps.
class LimitesLegais : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        teste::PreparaMotorFichas();
        CarregaTabelasFichas();
        LimpaDeclaracaoCorrente();
        // The same key goes to the database row, to RegDeclaracao and, through Linha, to the sheet
        // rows, which ties them together for the code under test.
        chave = teste::InsereDeclaracao();
        RegDeclaracao.In_Declaracao = chave;
        RegDeclaracao.In_Situacao_Declaracao = "0";
        RegDeclaracao.In_Forma_Apuracao = "2";
        RegDeclaracao.In_Forma_Tributacao = "1";
        IndiceFichas = {};
        // A copy, taken before a test overwrites verifica in the shared list.
        originais = PassosLimites();
    }
    void TearDown() override {
        // PassosLimites gives a reference, so this assignment also drops the test's lambdas, which
        // point into the fixture or at a test's locals.
        PassosLimites() = originais;
        // Some tests call AbreTabelasLimites and leave the tables open. This also runs after tests
        // that opened none or whose run already released them.
        FechaTabelasLimites();
        IndiceFichas = {};
        LimpaDeclaracaoCorrente();
        teste::TesteComBase::TearDown();
    }

    // Puts the sheets in the index: code and printed number ("05", "05A").
    void Indice(const QList<std::pair<QString, QString>> &fichas) {
        // Entries take the slots from 0 in list order. {"05", "05A"} in first place gives slot 0
        // the code "05" and the description "Ficha 05A - Teste", so the printed number is found
        // only inside the description.
        int i = 0;
        for (const auto &[codigo, numero] : fichas) {
            IndiceFichas[size_t(i)][IndiceFicha::Ficha] = codigo;
            IndiceFichas[size_t(i)][IndiceFicha::Descricao] = "Ficha " + numero + " - Teste";
            ++i;
        }
    }
    void Linha(const QString &tabela, const QString &campoPeriodo, int periodo, int coluna,
               const QVariantMap &valores = {}) {
        // The key columns are written after the caller's values and therefore win over equal names
        // in valores.
        QVariantMap linha = valores;
        linha["In_Declaracao"] = chave;
        // Set only where the table has the column, since an insert naming an unknown column would
        // fail.
        if (NomesColunas(tabela).contains("In_Ficha"))
            linha["In_Ficha"] = "X";
        linha[campoPeriodo] = periodo;
        linha["In_Coluna"] = coluna;
        teste::InsereLinha(tabela, linha);
    }
    // Each driver records the sheet and period it examines.
    void GravaExecucoes() {
        // The lambdas outlive this method, so they hold a pointer to the fixture's list and their
        // own copy of the sheet code.
        QStringList *log = &execucoes;
        // Steps with an empty ficha keep their real check. An entry reads step sheet, verified
        // sheet, quarter/month and label: "05:05:2/12:2° Trimestre" is sheet 05 in quarter 2.
        for (auto &p : PassosLimites())
            if (!p.ficha.isEmpty())
                p.verifica = [log, ficha = p.ficha] {
                    log->append(ficha + ":" + FichaVerificada + ":" +
                                QString::number(TrimestreVerificado) + "/" +
                                QString::number(MesVerificado) + ":" + RotuloPeriodoVerificado);
                };
    }

    qint64 chave = 0;
    std::vector<PassoLimite> originais;
    ProgressoGravado progresso;
    QStringList execucoes;
};

// The bar goes by the tables read and the sheets of the situation checked: one value after
// each, the last 100.
TEST_F(LimitesLegais, ProgressoPorSituacao) {
    for (const char *situacao : {"0", "1"}) {
        SCOPED_TRACE(situacao);
        RegDeclaracao.In_Situacao_Declaracao = situacao;
        // The recorder accumulates, so the first situation's values must go before the second run
        // is counted.
        progresso.passos.clear();
        VerificaLimitesLegais(progresso);
        ASSERT_EQ(progresso.passos.size(), PartesLimitesLegais());
        EXPECT_EQ(progresso.passos.last(), "100");
        EXPECT_EQ(teste::RecuosProgresso(progresso.passos), QStringList());
    }
}

// A step runs once for each period that has a row, in the order of the step list and not of the
// index: 16 comes before 05. In situation "0" sheets 57 and 58 stay out although they have rows
// and index entries.
TEST_F(LimitesLegais, DriversPorSituacaoTabelaEIndice) {
    GravaExecucoes();
    Indice({{"05", "05A"}, {"16", "16"}, {"38", "38"}, {"57", "57"}, {"58", "58"}});
    Linha(aTabelasFichas[5], "In_Trimestre", 2, 1);
    Linha(aTabelasFichas[5], "In_Trimestre", 4, 1);
    Linha(aTabelasFichas[16], "In_Mes", 3, 1);
    Linha(aTabelasFichas[38], "In_Trimestre", 4, 1);
    Linha(aTabelasFichas[57], "In_Mes", 1, 1);
    Linha(aTabelasFichas[58], "In_Trimestre", 4, 1);
    // Sheet 07 has rows but is not in the index; 48 is run without its position.
    Linha(aTabelasFichas[7], "In_Trimestre", 1, 1);
    Linha(aTabelasFichas[48], "In_Trimestre", 4, 1);

    // The period globals keep what an earlier sheet left. Sheet 16 goes through the months, so the
    // quarterly sheets after it show month 12; sheet 16 itself shows quarter 0 because no
    // quarterly sheet came before it.
    VerificaLimitesLegais(progresso);
    EXPECT_EQ(execucoes,
              QStringList({"16:16:0/3:Março", "05:05:2/12:2° Trimestre", "05:05:4/12:4° Trimestre",
                           "38:38:4/12:4° Trimestre", "48:48:4/12:4° Trimestre"}))
        << execucoes.join(" ").toStdString();

    execucoes.clear();
    RegDeclaracao.In_Situacao_Declaracao = "1";
    RegDeclaracao.In_Refis = "1";
    RegDeclaracao.In_Paes = "1";
    // Quarter 0 on sheet 16 shows that a new run resets the period, as the run above ended in
    // quarter 4. Sheet 57 then carries quarter 4 from sheet 38, and sheet 58 still carries the
    // label "Janeiro" from sheet 57.
    VerificaLimitesLegais(progresso);
    EXPECT_EQ(execucoes, QStringList({"16:16:0/3:Março", "38:38:4/12:4° Trimestre",
                                      "57:57:4/1:Janeiro", "58:58:4/12:Janeiro"}));

    // Annual assessment: quarter 4 only, with an empty label.
    execucoes.clear();
    RegDeclaracao.In_Situacao_Declaracao = "0";
    RegDeclaracao.In_Forma_Apuracao = "1";
    RegDeclaracao.In_Refis = "0";
    RegDeclaracao.In_Paes = "0";
    VerificaLimitesLegais(progresso);
    // On the list, contains compares whole entries, so this also demands the empty label. The next
    // line searches the joined text for a fragment instead.
    EXPECT_TRUE(execucoes.contains("05:05:4/12:")) << execucoes.join(" ").toStdString();
    EXPECT_FALSE(execucoes.join(" ").contains("05:05:2")) << execucoes.join(" ").toStdString();
}

// The sheet's printed number in the index decides which table stands for "56": 56A takes the
// LUCRO_REAL one, while 56B and a missing entry both take PRESUMIDO.
TEST_F(LimitesLegais, Ficha56EscolheTabelaPeloNumero) {
    struct Caso {
        QString numero;
        QString tabela;
    } casos[] = {{"56A", "PJ_INFORMACOES_GERAIS_LUCRO_REAL"},
                 {"56B", "PJ_INFORMACOES_GERAIS_PRESUMIDO"},
                 {"", "PJ_INFORMACOES_GERAIS_PRESUMIDO"}};
    for (const auto &c : casos) {
        // Without this the last case would still find the 56B entry of the case before it.
        IndiceFichas = {};
        if (!c.numero.isEmpty())
            Indice({{c.numero, c.numero}});
        AbreTabelasLimites();
        EXPECT_EQ(TabelaFichaLimites("56").tabela, c.tabela) << c.numero.toStdString();
        FechaTabelasLimites();
    }
}

// In annual assessment ("1") the label of quarter 4 depends on the sheet: empty for 05, "4°
// Trimestre" for 15. The period letter works in either case, and an unknown letter or assessment
// "0" gives an empty label.
TEST_F(LimitesLegais, RotulosDoPeriodo) {
    RegDeclaracao.In_Forma_Apuracao = "1";
    TrimestreVerificado = 4;
    FichaVerificada = "05";
    EXPECT_EQ(RotuloPeriodo("T"), "");
    FichaVerificada = "15";
    EXPECT_EQ(RotuloPeriodo("T"), "4° Trimestre");
    EXPECT_EQ(RotuloPeriodo("t"), RotuloPeriodo("T"));
    RegDeclaracao.In_Forma_Apuracao = "2";
    TrimestreVerificado = 2;
    EXPECT_EQ(RotuloPeriodo("t"), "2° Trimestre");
    EXPECT_EQ(RotuloPeriodo("X"), "");
    RegDeclaracao.In_Forma_Apuracao = "0";
    EXPECT_EQ(RotuloPeriodo("T"), "");

    // The activity is appended to the period label with " - " in quarterly assessment. In annual
    // assessment it stands alone, although RotuloPeriodoVerificado still holds "2° Trimestre", and
    // without rural activity the label is empty.
    RegDeclaracao.In_Forma_Apuracao = "2";
    RegDeclaracao.In_AtivRural = "1";
    RotuloPeriodoVerificado = "2° Trimestre";
    EXPECT_EQ(MontaRotuloAtividadeGeral(), "2° Trimestre - Atividade Geral");
    EXPECT_EQ(MontaRotuloAtividadeRural(), "2° Trimestre - Atividade Rural");
    RegDeclaracao.In_Forma_Apuracao = "1";
    EXPECT_EQ(MontaRotuloAtividadeRural(), "Atividade Rural");
    RegDeclaracao.In_AtivRural = "0";
    EXPECT_EQ(MontaRotuloAtividadeGeral(), "");
}

TEST_F(LimitesLegais, LeitoresLeemZeroNoQueFalta) {
    const QString tabela = aTabelasFichas[5];
    Linha(tabela, "In_Trimestre", 1, 1,
          {{"Linha_01", Moeda::DeInteiro(7).ParaVariant()}, {"Linha_02", QVariant()}});
    Linha(tabela, "In_Trimestre", 1, 2, {{"Linha_01", ""}});
    AbreTabelasLimites();
    const TabelaLimites &ficha = TabelaFichaLimites("05");
    // The readers take this quarter unless a fourth argument names another, as the 3 below does.
    TrimestreVerificado = 1;
    EXPECT_EQ(LeValorLinha(ficha, 1, 1), Moeda::DeInteiro(7));
    EXPECT_EQ(LeValorLinha(ficha, 2, 1), Moeda());                    // Null
    EXPECT_EQ(LeValorLinha(ficha, 1, 2), Moeda());                    // empty text
    EXPECT_EQ(LeValorLinha(ficha, 1, 1, 3), Moeda());                 // a quarter without a row
    EXPECT_EQ(LeValorLinha(TabelaFichaLimites("16"), 1, 1), Moeda()); // no rows at all
    // "X" is what the helper Linha writes to In_Ficha. With 3 no row matches, and the result
    // converts to empty text.
    EXPECT_EQ(LeCampoPeriodo(ficha, "In_Ficha", 1).toString(), "X");
    EXPECT_EQ(LeCampoPeriodo(ficha, "In_Ficha", 3).toString(), "");
    // Rows exist for quarter 1 only, so positioning on quarter 2 has to report failure.
    TrimestreVerificado = 2;
    EXPECT_TRUE(!PosicionaTrimestre(ficha));
}

// A sheet line is translated to a field number before its value is read. The map is kept in
// TRANSPORTE itself, in rows of period 0 and column 0 whose value is the line number.
TEST_F(LimitesLegais, ValorTransportadoPeloMapaDaLinha) {
    const auto transporte = [this](const QString &ficha, int seq, int periodo, int coluna,
                                   Moeda valor) {
        teste::InsereLinha("TRANSPORTE", {{"In_Declaracao", chave},
                                          {"In_Ficha", ficha},
                                          {"Seq_Campo", seq},
                                          {"In_Periodo", periodo},
                                          {"In_Coluna", coluna},
                                          {"Va_Transporte", valor.ParaVariant()}});
    };
    transporte("09A", 3, 0, 0, Moeda::DeInteiro(12)); // line 12 is field 3
    transporte("09A", 3, 2, 1, Moeda::DeInteiro(500));
    transporte("09A", 4, 2, 1, Moeda::DeInteiro(900)); // a field without a map row
    AbreTabelasLimites();
    FichaVerificada = "09A";
    EXPECT_EQ(LeValorTransporte(12, 1, 2), Moeda::DeInteiro(500));
    EXPECT_EQ(LeValorTransporte(12, 1, 3), Moeda());
    EXPECT_EQ(LeValorTransporte(4, 1, 2), Moeda());
    FichaVerificada = "09B";
    EXPECT_EQ(LeValorTransporte(12, 1, 2), Moeda());
}

// The expression is summed in SQL, where a null term makes the whole row's expression null and SUM
// skips it. Quarter 1 gives 10 + 1 = 11; quarter 2 has 20 plus null and adds nothing.
TEST_F(LimitesLegais, SomasDeixamDeForaTermoNulo) {
    const QString tabela = aTabelasFichas[5];
    Linha(tabela, "In_Trimestre", 1, 1,
          {{"Linha_01", Moeda::DeInteiro(10).ParaVariant()},
           {"Linha_02", Moeda::DeInteiro(1).ParaVariant()}});
    Linha(tabela, "In_Trimestre", 2, 1,
          {{"Linha_01", Moeda::DeInteiro(20).ParaVariant()}, {"Linha_02", QVariant()}});
    // A second declaration in the same table tells the two functions apart: SomaCampoDeclaracao
    // must leave its 100 out, while SomaCamposTabela takes in the whole table, 10 + 20 + 100 =
    // 130.
    const qint64 outra = teste::InsereDeclaracao();
    teste::InsereLinha(tabela, {{"In_Declaracao", outra},
                                {"In_Ficha", "X"},
                                {"In_Trimestre", 1},
                                {"In_Coluna", 1},
                                {"Linha_01", Moeda::DeInteiro(100).ParaVariant()},
                                {"Linha_02", 0}});
    EXPECT_EQ(SomaCampoDeclaracao(tabela, "Linha_01 + Linha_02"), Moeda::DeInteiro(11));
    EXPECT_EQ(SomaCampoDeclaracao(tabela, "Linha_01", "In_Trimestre = ?", {2}),
              Moeda::DeInteiro(20));
    // No row matches quarter 3, and the null sum is read as zero.
    EXPECT_EQ(SomaCampoDeclaracao(tabela, "Linha_01", "In_Trimestre = ?", {3}), Moeda());
    EXPECT_EQ(SomaCamposTabela(tabela, "Linha_01"), Moeda::DeInteiro(130));
    EXPECT_EQ(SomaCamposTabela(tabela, "Linha_01", "In_Declaracao = ?", {outra}),
              Moeda::DeInteiro(100));
}

// The key is passed as a bound value and does not appear in the SQL text.
TEST_F(LimitesLegais, ChavesDaDeclaracaoLigadas) {
    const ConsultaChaves ficha = MontaSQLChavesDeclaracao(aTabelasFichas[9]);
    EXPECT_EQ(ficha.sql, "SELECT * FROM " + aTabelasFichas[9] + " WHERE In_Declaracao = ?");
    EXPECT_EQ(ficha.valores, QVariantList{chave});
}

// A value may miss the limit by exactly 1 on either side. The limit is 10% of 1000 = 100, so 101
// and 99 still pass. Raw values count ten-thousandths: 1010001 is 101.0001 and 989999 is 98.9999,
// the first steps outside.
TEST_F(LimitesLegais, LimitesComFolgaDeUm) {
    const Moeda limite = LimitePercentual(Moeda::DeInteiro(1000), 0.1);
    EXPECT_EQ(limite, Moeda::DeInteiro(100));
    EXPECT_FALSE(AcimaDoLimite(Moeda::DeInteiro(101), limite));
    EXPECT_TRUE(AcimaDoLimite(Moeda::DeBruto(1010001), limite));
    EXPECT_FALSE(AbaixoDoLimite(Moeda::DeInteiro(99), limite));
    EXPECT_TRUE(AbaixoDoLimite(Moeda::DeBruto(989999), limite));
}

TEST_F(LimitesLegais, MarcadoresDatasEArbitramento) {
    ParametroFiscal = QString(QtdParametrosFiscais, '0');
    // Positions count from 1. Position 0 changes nothing, and position 3 sets the character at
    // index 2.
    MarcaParametroFiscal(0);
    EXPECT_EQ(ParametroFiscal, QString(QtdParametrosFiscais, '0'));
    MarcaParametroFiscal(3);
    EXPECT_EQ(ParametroFiscal.indexOf('1'), 2);
    ParametroFiscal = QString(QtdParametrosFiscais, '0');

    // Dates are written day, month, year. Compared as text, "31012005" would come after
    // "01022005", so the parts have to be put in calendar order first.
    EXPECT_TRUE(ComparaDatasOperador("31012005", "01022005", "<"));
    EXPECT_TRUE(ComparaDatasOperador("01022005", "31012005", ">"));
    EXPECT_TRUE(ComparaDatasOperador("01022005", "01022005", "="));
    EXPECT_FALSE(ComparaDatasOperador("01022005", "01022005", "<="));

    // One character per quarter; this marks the second. Only quarters before the verified one
    // count, so the answer is false in quarter 2 and true in quarter 3.
    RegDeclaracao.In_Trimestres_Arbitramento = "0100";
    TrimestreVerificado = 2;
    EXPECT_FALSE(ArbitramentoAnterior());
    TrimestreVerificado = 3;
    EXPECT_TRUE(ArbitramentoAnterior());
    RegDeclaracao.In_Trimestres_Arbitramento = "0000";
    EXPECT_FALSE(ArbitramentoAnterior());
}

TEST_F(LimitesLegais, EstadoReiniciadoETabelasLiberadas) {
    Indice({{"05", "05A"}});
    Linha(aTabelasFichas[5], "In_Trimestre", 1, 1);
    // Values left from another declaration, which the run must replace before a check sees them.
    FichaVerificada = "99";
    NumeroFichaVerificada = "99A";
    RotuloPeriodoVerificado = "de outra declaração";
    MesVerificado = 7;
    // The step below keeps a reference to this local, so it may be called only while the test body
    // runs; TearDown takes it out of the list.
    QStringList vistos;
    VerificaLimitesLegais(progresso);
    EXPECT_TRUE(TabelaFichaLimites("05").Vazia());

    // A failing check still releases the tables.
    for (auto &p : PassosLimites())
        if (p.ficha == "05")
            p.verifica = [&vistos] {
                vistos.append(FichaVerificada + "|" + QString::number(MesVerificado));
                Executa("SELECT * FROM TABELA_INEXISTENTE");
            };
    EXPECT_THROW(VerificaLimitesLegais(progresso), ErroZovi);
    // Sheet 05 is quarterly and does not set the month, and sheet 16 is not in the index here, so
    // no pass over the months comes first. The month is therefore the reset 0, not 7 or 12.
    EXPECT_EQ(vistos, QStringList{"05|0"});
    EXPECT_TRUE(TabelaFichaLimites("05").Vazia());
}

} // namespace
