/*
 * Exercises VerificaLimitesLegais by storing sheet rows and carried values in the declaration's
 * tables, running the pass and comparing the recorded findings as exact, ordered strings. The
 * fixture first resets the global declaration record and parameter strings; each test then picks
 * its sheets with Indice, inserts rows through Mes, Trimestre and Transporte, and calls Verifica
 * or Codigos. Rows outlive a run, so a test can change one flag or amount and verify again, or
 * must empty the table before its next case. One test skips the pass and calls the monthly product
 * totals directly.
 */
#include "apoioVerificacao.h"
#include "support/declaracaoVerificacao.h"
#include "support/linhasTeste.h"
#include "support/textoLegivel.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/moeda.h"
#include "store/pendencias.h"
#include "store/tabelasDeclaracao.h"
#include "verification/limitesFichas20a58.h"
#include "verification/limitesLegais.h"

#include <QSqlQuery>

using namespace zovi;

namespace {

// An amount written as in the data files: "16.51".
QVariant V(const char *texto) {
    // The parse result is dereferenced unchecked, so the text must be a valid amount with a point
    // as decimal separator.
    return Moeda::DeTextoPonto(texto)->ParaVariant();
}
// Pads to two digits to match the column names: L(5) gives "Linha_05" and L(28) gives "Linha_28".
QString L(int linha) {
    return QString("Linha_%1").arg(linha, 2, 10, QLatin1Char('0'));
}

// Shared state is the global RegDeclaracao and parameter strings, plus the database rows stored
// under chave. Tests overwrite single fields after SetUp, so a field they don't touch keeps the
// value set there or by the base fixture.
class LimitesFichas20a58 : public teste::TesteFichasVerificacao {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the assignments below replace fields of the
        // record it leaves behind.
        TesteFichasVerificacao::SetUp();
        RegDeclaracao.In_Forma_Apuracao = "2";
        RegDeclaracao.In_Forma_Tributacao = "1";
        // One character per month, January first; twelve zeros mean no month is flagged, and tests
        // switch on the months they need.
        RegDeclaracao.In_Meses_Real = "000000000000";
        RegDeclaracao.In_PisPasepCofinsDiferenciadas = "0";
        // One '0' per fiscal parameter. Verifica expects this same string after each run, so a
        // test that changed it would fail there.
        ParametroFiscal = QString(QtdParametrosFiscais, QLatin1Char('0'));
        ParametroValor = ParametroFiscal;
    }
    void TearDown() override {
        // Closes the limit tables while the base fixture is still up; this also covers the test
        // that opens them itself with AbreTabelasLimites.
        FechaTabelasLimites();
        TesteFichasVerificacao::TearDown();
    }
    // A row of a sheet table: the period field (In_Mes or In_Trimestre), the column and lines.
    void Linha(const QString &tabela, const char *campoPeriodo, int periodo, int coluna,
               const QVariantMap &linhas) {
        QVariantMap valores = linhas;
        // Key, period and column are written after the copy of the caller's map, so they win over
        // entries of the same name in linhas.
        valores["In_Declaracao"] = chave;
        valores[campoPeriodo] = periodo;
        valores["In_Coluna"] = coluna;
        // Only some sheet tables have In_Ficha, and naming a missing column would break the
        // insert, so the table's own column list decides.
        if (NomesColunas(tabela).contains("In_Ficha", Qt::CaseInsensitive))
            valores["In_Ficha"] = "X";
        teste::InsereLinha(tabela, valores);
    }
    void Mes(const QString &tabela, int mes, int coluna, const QVariantMap &linhas) {
        Linha(tabela, "In_Mes", mes, coluna, linhas);
    }
    void Trimestre(const QString &tabela, int trimestre, int coluna, const QVariantMap &linhas) {
        Linha(tabela, "In_Trimestre", trimestre, coluna, linhas);
    }
    // The value carried into a line of the sheet for the period and column.
    void Transporte(const QString &ficha, int linha, int periodo, int coluna, const char *valor) {
        const int seq = 100 + linha;
        if (ValorUnico("SELECT COUNT(*) FROM TRANSPORTE WHERE In_Declaracao = ? AND In_Ficha = ? "
                       "AND Seq_Campo = ? AND In_Periodo = 0",
                       {chave, ficha, seq})
                .toInt() == 0)
            teste::InsereLinha("TRANSPORTE",
                               {{"In_Declaracao", chave},
                                {"In_Ficha", ficha},
                                {"Seq_Campo", seq},
                                {"In_Periodo", 0},
                                {"In_Coluna", 0},
                                {"Va_Transporte", Moeda::DeInteiro(linha).ParaVariant()}});
        teste::InsereLinha("TRANSPORTE", {{"In_Declaracao", chave},
                                          {"In_Ficha", ficha},
                                          {"Seq_Campo", seq},
                                          {"In_Periodo", periodo},
                                          {"In_Coluna", coluna},
                                          {"Va_Transporte", V(valor)}});
    }
    // Runs the legal-limit pass; the findings in the order recorded as
    // "code|sheet|sequence|line|column|kind", then forgets them and the sheet rows.
    QStringList Verifica() {
        teste::ProgressoGravado progresso;
        VerificaLimitesLegais(progresso);
        // In the expected strings the fifth field follows the month or quarter (2 for Fevereiro, 0
        // for findings on the whole year), while the sheet's column shows only in the label text.
        const QStringList pendencias = teste::PendenciasNaOrdem(chave);
        EXPECT_EQ(ParametroFiscal, QString(QtdParametrosFiscais, QLatin1Char('0')));
        // Only the findings are deleted. Sheet and TRANSPORTE rows stay, so calling Verifica again
        // checks the same data under whatever the test has changed since; use Esvazia to start
        // from empty tables.
        ExecutaComando("DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = ?", {chave});
        return pendencias;
    }
    // Runs a full Verifica, clearing the findings too, and keeps just the text before the first
    // '|'. Call it once and store the list when several codes are to be checked.
    QStringList Codigos() {
        QStringList codigos;
        for (const QString &p : Verifica())
            codigos << p.section('|', 0, 0);
        return codigos;
    }
    // The table name is joined into the SQL because a name can't be bound as a parameter; the key
    // is bound.
    void Esvazia(const QString &tabela) {
        ExecutaComando("DELETE FROM " + tabela + " WHERE In_Declaracao = ?", {chave});
    }
};

TEST_F(LimitesFichas20a58, Ficha20CreditoAUmPorCentoESessentaECinco) {
    Indice({"20"});
    struct Caso {
        const char *base;
        const char *credito;
        QStringList pendencias;
    };
    const QString mi = "Janeiro - Receita no Mercado Interno - Linha 15";
    const std::vector<Caso> casos = {
        {"1000", "16.50", {}},
        {"1000", "16.51", {"200010|20|" + mi + "|15|1|4", "001430|20|" + mi + "|15|1|4"}},
        {"1000", "16.49", {"001430|20|" + mi + "|15|1|4"}},
        // 16.50495 is 16.50 at once, not 16.5050 and then 16.51
        {"1000.30", "16.50", {}},
        // an exact half cent goes away from zero
        {"10", "0.17", {}},
        {"10", "0.16", {"001430|20|" + mi + "|15|1|4"}},
    };
    for (const Caso &c : casos) {
        Mes(aTabelasFichas[20], 1, 1, {{L(14), V(c.base)}, {L(15), V(c.credito)}});
        EXPECT_EQ(Verifica(), c.pendencias) << c.base << " " << c.credito;
        Esvazia(aTabelasFichas[20]);
    }
    // Same excess in column 2: only the label changes to the export text, while the numeric fields
    // stay as for column 1.
    Mes(aTabelasFichas[20], 1, 2, {{L(14), V("1000")}, {L(15), V("16.51")}});
    const QString ex = "Janeiro - Receita de Exportação - Linha 15";
    EXPECT_EQ(Verifica(),
              QStringList({"200010|20|" + ex + "|15|1|4", "001430|20|" + ex + "|15|1|4"}));
}

TEST_F(LimitesFichas20a58, Ficha20SaldoNaoTransportadoNoPrimeiroMesReal) {
    Indice({"20"});
    // The first flagged month is March. February and March hold identical rows, yet only February
    // is reported.
    RegDeclaracao.In_Meses_Real = "001111111111";
    for (int mes = 2; mes <= 3; ++mes)
        Mes(aTabelasFichas[20], mes, 1, {{L(28), V("5")}, {L(29), V("5")}});
    const QString mi = "Fevereiro - Receita no Mercado Interno - Linha 28";
    EXPECT_EQ(Verifica(),
              QStringList({"200050|20|" + mi + "|28|2|4", "001430|20|" + mi + "|28|2|4"}));
    Transporte("20", 28, 2, 1, "5");
    EXPECT_EQ(Verifica(), QStringList());
}

TEST_F(LimitesFichas20a58, Ficha21TextosDasColunasEDoTransporte) {
    Indice({"21"});
    Mes(aTabelasFichas[21], 1, 1, {{L(27), V("10")}, {L(28), V("10")}});
    // The two rules spell the regime differently, "Não Cumulativo" and "Não-Cumulativo". The
    // strings are compared exactly, so the hyphen matters.
    EXPECT_EQ(Verifica(),
              QStringList({"210010|21|Janeiro - Regime Não Cumulativo|0|1|4",
                           "001430|21|Janeiro - Regime Não-Cumulativo - Linha 27|27|1|4"}));
    // column 2 without revenue gives neither 210010 nor 210020
    Esvazia(aTabelasFichas[21]);
    Mes(aTabelasFichas[21], 1, 1, {{L(1), V("100")}, {L(26), V("1")}});
    Mes(aTabelasFichas[21], 1, 2, {{L(31), V("2")}});
    EXPECT_EQ(Verifica(), QStringList({"001430|21|Janeiro - Regime Cumulativo - Linha 31|31|1|4"}));
}

TEST_F(LimitesFichas20a58, Ficha22PorFormulario) {
    Indice({"22A"});
    // The same stored row is checked under two forms of taxation: "6" gives nothing, "1" gives
    // 220020.
    RegDeclaracao.In_Forma_Tributacao = "6";
    Mes(aTabelasFichas[22], 1, 1, {{L(1), V("100")}});
    EXPECT_EQ(Verifica(), QStringList());
    RegDeclaracao.In_Forma_Tributacao = "1";
    EXPECT_EQ(Verifica(), QStringList({"220020|22A|Janeiro - Linha 24|24|1|4"}));
}

TEST_F(LimitesFichas20a58, TotaisDosProdutosContamCadaLetraDesdeSeuMes) {
    for (const char *familia : {"23", "27"}) {
        const QString base =
            familia == QString("23") ? "PJ_CALCULO_PIS_PASEP_" : "PJ_CALCULO_COFINS_";
        // Every table gets a row in all twelve months, so the steps in the totals below come from
        // the functions' own starting months and not from gaps in the data.
        for (int mes = 1; mes <= 12; ++mes) {
            Mes(base + "COMBUSTIVEIS", mes, 1, {{L(33), V("100")}, {L(1), V("1000")}});
            Mes(base + "AUTOPECAS", mes, 1, {{L(12), V("1")}, {L(1), V("20")}, {L(6), V("0")}});
            Mes(base + "BEBIDAS", mes, 1, {{L(37), V("0.5")}});
            Mes(base + "ZF_MANAUS", mes, 1, {{L(12), V("10")}, {L(17), V("3")}});
        }
    }
    // The totals are called without the pass, so the tables must be opened by hand first.
    AbreTabelasLimites();
    for (const char *familia : {"23", "27"})
        for (MesVerificado = 1; MesVerificado <= 12; ++MesVerificado) {
            const int m = MesVerificado;
            // Fuels count 100 from January, drinks add 0.5 from February, auto parts 1 from May
            // and ZF_MANAUS 10 in December: 100, 100.5, 101.5, 111.5. Revenue likewise rises from
            // 1000 to 1020 when auto parts join in May, and the export 3 appears only in December.
            const char *interno = m == 1 ? "100" : m < 5 ? "100.5" : m < 12 ? "101.5" : "111.5";
            EXPECT_EQ(MercadoInternoProdutosMes(familia), *Moeda::DeTextoPonto(interno))
                << familia << " " << m;
            EXPECT_EQ(ExportacaoProdutosMes(familia), *Moeda::DeTextoPonto(m == 12 ? "3" : "0"));
            EXPECT_EQ(ReceitaProdutosMes(familia), *Moeda::DeTextoPonto(m < 5 ? "1000" : "1020"));
        }
}

TEST_F(LimitesFichas20a58, Ficha23LinhaMenorQueOutraSemFolga) {
    Indice({"23D"});
    const QString tabela = "PJ_CALCULO_PIS_PASEP_MAQUINAS";
    Transporte("23D", 5, 1, 1, "10");
    Mes(tabela, 1, 1, {{L(1), V("100")}, {L(2), V("1")}, {L(5), V("10")}, {L(6), V("10")}});
    EXPECT_EQ(Verifica(), QStringList());
    Esvazia(tabela);
    Mes(tabela, 1, 1, {{L(1), V("100")}, {L(2), V("1")}, {L(5), V("10")}, {L(6), V("10.01")}});
    EXPECT_EQ(Verifica(), QStringList({"233030|23D|Janeiro - Linha 05|5|1|4"}));
    // a negative line 1 gives neither 010 nor 020; a month without a row nothing
    Esvazia(tabela);
    Mes(tabela, 3, 1, {{L(1), V("-1")}});
    EXPECT_EQ(Verifica(), QStringList());
}

TEST_F(LimitesFichas20a58, Ficha23SomaTodasAsColunasSemLinhaNula) {
    Indice({"23D"});
    const QString tabela = "PJ_CALCULO_PIS_PASEP_MAQUINAS";
    Mes(tabela, 1, 1,
        {{L(1), V("1")}, {L(2), V("1")}, {L(7), V("4")}, {L(8), V("5")}, {L(9), QVariant()}});
    Mes(tabela, 1, 2, {{L(8), V("1")}});
    EXPECT_EQ(Codigos(), QStringList());
    // Without a WHERE clause the zero reaches the rows of both columns.
    ExecutaComando("UPDATE " + tabela + " SET Linha_09 = 0");
    EXPECT_EQ(Codigos(), QStringList({"233040"}));
}

TEST_F(LimitesFichas20a58, Ficha23ASemReceitaSoRegistraARegra010) {
    Indice({"23A"});
    Mes("PJ_CALCULO_PIS_PASEP_COMBUSTIVEIS", 1, 1,
        {{L(1), V("5")}, {L(8), V("-5")}, {L(33), V("1")}, {L(35), V("1")}});
    EXPECT_EQ(Verifica(),
              QStringList({"230010|23A|Janeiro|0|1|4", "230070|23A|Janeiro - Linha 33|33|1|4",
                           "230080|23A|Janeiro - Linha 34|34|1|4"}));
}

TEST_F(LimitesFichas20a58, RegrasProprias27Fe27H) {
    Indice({"23F", "23H", "27F", "27H"});
    RegDeclaracao.In_Forma_Tributacao = "4";
    RegDeclaracao.In_Trimestres_Apuracao_IR_CSLL = "1111";
    RegDeclaracao.In_Trimestres_Real = "0000";
    // Both families get identical rows, so any difference in the codes comes from the rules: 055
    // shows up only for 27F and 120 only for 23H.
    for (const char *produto : {"PJ_CALCULO_PIS_PASEP_", "PJ_CALCULO_COFINS_"}) {
        Mes(QString(produto) + "AUTOPECAS", 1, 1, {{L(12), V("1")}});
        Mes(QString(produto) + "EMBALAGENS", 1, 1, {{L(36), V("1")}});
    }
    const QStringList codigos = Codigos();
    EXPECT_TRUE(codigos.contains("275055"));
    EXPECT_FALSE(codigos.contains("235055"));
    EXPECT_TRUE(codigos.contains("237120"));
    EXPECT_FALSE(codigos.contains("277120"));

    // the regime rule of March reads the first quarter, April the second
    RegDeclaracao.In_Trimestres_Apuracao_IR_CSLL = "0111";
    // With the flags now 0111 and 1111, the sides swap: 23F is reported and 27F is not. January's
    // rows from the first half are still stored, so January appears beside March, while April
    // falls under the second quarter's flag and stays out.
    RegDeclaracao.In_Trimestres_Real = "1111";
    Mes("PJ_CALCULO_PIS_PASEP_AUTOPECAS", 3, 1, {{L(12), V("1")}});
    Mes("PJ_CALCULO_PIS_PASEP_AUTOPECAS", 4, 1, {{L(12), V("1")}});
    QStringList regime;
    for (const QString &p : Verifica())
        if (p.startsWith("235055") || p.startsWith("275055"))
            regime << p;
    EXPECT_EQ(regime, QStringList({"235055|23F|Janeiro - Linha 12|12|1|4",
                                   "235055|23F|Março - Linha 12|12|3|4"}));
}

TEST_F(LimitesFichas20a58, Ficha24CreditoESaldoDoMesAnterior) {
    Indice({"24"});
    // Carrying the same 76.01 keeps 001430 out, leaving only the limit: 7.6% of 1000 is 76.00,
    // exceeded by one cent.
    Transporte("24", 15, 1, 1, "76.01");
    Mes(aTabelasFichas[24], 1, 1, {{L(14), V("1000")}, {L(15), V("76.01")}});
    EXPECT_EQ(Verifica(),
              QStringList({"240010|24|Janeiro - Receita no Mercado Interno - Linha 15|15|1|4"}));
    ExecutaComando("UPDATE " + aTabelasFichas[24] + " SET Linha_15 = ?", {V("76")});
    // Matching on the amount removes only the period row. The heading row holds 15, so it survives
    // and the next Transporte call doesn't add another.
    ExecutaComando("DELETE FROM TRANSPORTE WHERE Va_Transporte = ?", {V("76.01")});
    Transporte("24", 15, 1, 1, "76");
    EXPECT_EQ(Verifica(), QStringList());

    // every month real: February starts afresh, January compares with 0
    Esvazia(aTabelasFichas[24]);
    // This removes the heading rows too; the first Transporte call in the loop creates a new one.
    Esvazia("TRANSPORTE");
    RegDeclaracao.In_Meses_Real = "111111111111";
    for (int mes = 1; mes <= 3; ++mes) {
        Mes(aTabelasFichas[24], mes, 1, {{L(28), V("5")}, {L(29), V("5")}});
        Transporte("24", 28, mes, 1, "5");
    }
    const QString rotulo = " - Receita no Mercado Interno - Linha 28|28|";
    EXPECT_EQ(Verifica(), QStringList({"240050|24|Janeiro" + rotulo + "1|4",
                                       "240050|24|Março" + rotulo + "3|4"}));
}

TEST_F(LimitesFichas20a58, Ficha25EmJaneiroSoACumulativa) {
    Indice({"25"});
    Mes(aTabelasFichas[25], 1, 1, {{L(21), V("1")}});
    Mes(aTabelasFichas[25], 2, 1, {{L(21), V("1")}, {L(1), V("1")}, {L(26), V("1")}});
    for (const int linha : {1, 21})
        Transporte("25", linha, 2, 1, "1");
    const QString ambos = "Regime Não Cumulativo / Regime Cumulativo - Linha 21|21|";
    EXPECT_EQ(Verifica(), QStringList({"250037|25|Janeiro - " + ambos + "1|4",
                                       "250037|25|Fevereiro - " + ambos + "2|4"}));
}

TEST_F(LimitesFichas20a58, Ficha26TransportePorVariante) {
    Indice({"26A"});
    RegDeclaracao.In_Forma_Tributacao = "6";
    Mes(aTabelasFichas[26], 1, 1, {{L(1), V("10")}, {L(24), V("1")}, {L(11), V("2")}});
    Transporte("26A", 1, 1, 1, "10");
    EXPECT_EQ(Verifica(), QStringList());
    RegDeclaracao.In_Forma_Tributacao = "1";
    EXPECT_EQ(Verifica(), QStringList({"001430|26A|Janeiro - Linha 11|11|1|4"}));
}

TEST_F(LimitesFichas20a58, Ficha36Percentuais) {
    Indice({"36"});
    struct Caso {
        const char *linha04;
        const char *linha05;
        QStringList pendencias;
    };
    const std::vector<Caso> casos = {
        {"12", "0", {}},
        {"100", "0", {"360030|36|1° Trimestre - Linha 04|4|1|4", "360070|36|1° Trimestre|0|1|4"}},
        {"100.01",
         "0",
         {"360020|36|1° Trimestre - Linha 04|4|1|2", "360070|36|1° Trimestre|0|1|4"}},
        {"7", "6", {"360070|36|1° Trimestre|0|1|4"}},
    };
    for (const Caso &c : casos) {
        Trimestre(aTabelasFichas[36], 1, 1, {{L(4), V(c.linha04)}, {L(5), V(c.linha05)}});
        Trimestre(aTabelasFichas[36], 1, 2, {{L(3), V("1000")}});
        EXPECT_EQ(Verifica(), c.pendencias) << c.linha04;
        Esvazia(aTabelasFichas[36]);
    }
    RegDeclaracao.Co_UF_Logradouro = "ES";
    Trimestre(aTabelasFichas[36], 1, 1, {{L(7), V("5")}});
    Trimestre(aTabelasFichas[36], 1, 2, {{L(3), V("500")}, {L(6), V("60")}, {L(7), V("1")}});
    EXPECT_EQ(Verifica(), QStringList({"360080|36|1° Trimestre|0|1|4"}));
    RegDeclaracao.Co_UF_Logradouro = "SP";
    EXPECT_EQ(Verifica(), QStringList({"360050|36|1° Trimestre - Linha 07|7|1|4",
                                       "360080|36|1° Trimestre|0|1|4"}));
}

TEST_F(LimitesFichas20a58, Ficha38VaziaNaSituacaoEspecial) {
    Indice({"38A"});
    RegDeclaracao.In_Situacao_Declaracao = "1";
    // A stored row of zeros counts as blank here. The finding concerns the whole sheet, hence the
    // empty label and line and period 0.
    Trimestre(aTabelasFichas[38], 4, 1, {{L(1), V("0")}});
    EXPECT_EQ(Verifica(), QStringList({"380005|38A||0|0|4"}));
}

TEST_F(LimitesFichas20a58, BalancoAtivoEPassivo) {
    Indice({"45A", "46D"});
    // Assets of 999.99 against 1000 of liabilities: one cent of difference gives 450020.
    Trimestre(aTabelasFichas[45], 4, 2, {{L(53), V("999.99")}});
    Trimestre(aTabelasFichas[46], 4, 2, {{L(42), V("1000")}, {L(26), V("0")}});
    EXPECT_EQ(Verifica(), QStringList({"450020|45A|Ano da Declaração - Linha 53|53|0|4",
                                       "463010|46D|Ano da Declaração - Linha 26|26|0|4"}));
    ExecutaComando("UPDATE " + aTabelasFichas[45] + " SET Linha_53 = 0");
    ExecutaComando("UPDATE " + aTabelasFichas[46] + " SET Linha_26 = ?, Linha_42 = 0", {V("1")});
    EXPECT_EQ(Verifica(), QStringList({"450010|45A|Ano da Declaração - Linha 53|53|0|4"}));
}

TEST_F(LimitesFichas20a58, Fichas47e48) {
    // lines 16 and 18 left blank
    Trimestre(aTabelasFichas[47], 4, 1,
              {{L(16), QVariant()}, {L(17), V("1")}, {L(18), QVariant()}});
    Trimestre(aTabelasFichas[48], 4, 1, {{L(1), V("1")}});
    // sheet 48 outside the declaration records nothing
    Indice({"47"});
    EXPECT_EQ(Verifica(), QStringList({"470010|47|Linha 09|9|0|4", "470030|47|Linha 16|16|0|4"}));
    // Calling Indice again replaces the list of sheets: the rows of sheet 47 are still stored but
    // no longer reported.
    Indice({"48"});
    EXPECT_EQ(Verifica(), QStringList({"480010|48|Linha 07|7|0|4"}));
}

TEST_F(LimitesFichas20a58, Ficha47TransporteSoNoLucroRealAnual) {
    Indice({"47"});
    RegDeclaracao.In_Forma_Apuracao = "1";
    Trimestre(aTabelasFichas[47], 4, 1,
              {{L(5), V("3")},
               {L(8), V("2")},
               {L(9), V("1")},
               {L(16), V("1")},
               {L(17), V("1")},
               {L(18), V("1")}});
    Transporte("47", 5, 1, 1, "3");
    EXPECT_EQ(Verifica(), QStringList({"001430|47|Linha 08|8|0|4"}));
    RegDeclaracao.In_Forma_Tributacao = "2";
    EXPECT_EQ(Verifica(), QStringList());
}

TEST_F(LimitesFichas20a58, Fichas22Be22C) {
    Indice({"22B"});
    Mes(aTabelasFichas[22], 2, 1, {{L(4), V("1")}, {L(28), V("1")}});
    Transporte("22B", 28, 2, 1, "1");
    EXPECT_EQ(Verifica(),
              QStringList({"221010|22B|Fevereiro - Linha 01|1|2|4", "221030|22B|Fevereiro|0|2|4"}));
    Indice({"22C"});
    // 22B and 22C share one table, so the first row must go before the second variant is tested.
    // The carried value may stay, as it is keyed by sheet "22B".
    Esvazia(aTabelasFichas[22]);
    Mes(aTabelasFichas[22], 2, 1, {{L(4), V("1")}, {L(17), V("1")}, {L(22), V("2")}});
    EXPECT_EQ(Verifica(), QStringList({"222020|22C|Fevereiro - Linha 16|16|2|4",
                                       "222040|22C|Fevereiro - Linha 17|17|2|4",
                                       "001430|22C|Fevereiro - Linha 17|17|2|4"}));
}

TEST_F(LimitesFichas20a58, Ficha26BSoComSeusCodigos) {
    Indice({"26B"});
    Mes(aTabelasFichas[26], 1, 1, {{L(4), V("1")}});
    Transporte("26B", 4, 1, 1, "1");
    EXPECT_EQ(Verifica(),
              QStringList({"261010|26B|Janeiro - Linha 01|1|1|4", "261030|26B|Janeiro|0|1|4"}));
}

TEST_F(LimitesFichas20a58, Ficha38AConfereComOsRegistros) {
    Indice({"38A"});
    Trimestre(aTabelasFichas[38], 4, 1, {{L(1), V("60")}, {L(15), V("5")}});
    Trimestre(aTabelasFichas[38], 4, 2, {{L(2), V("40")}});
    // Sheets 39 and 41 share one table and are told apart by In_Ficha; ordem fills both the
    // sequence and the order number, so it must differ per call.
    const auto operacao = [this](int ordem, const char *ficha, const char *total,
                                 const char *juros) {
        teste::InsereLinha(aTabelasFichas[39], {{"In_Declaracao", chave},
                                                {"In_Seq_Ent_Sai", ordem},
                                                {"In_Ficha", ficha},
                                                {"Nu_Ordem", ordem},
                                                {"Co_Tipo_Operacao", "2"},
                                                {"No_Descricao", "Consultoria"},
                                                {"Va_Total", V(total)},
                                                {"Va_Juros", V(juros)},
                                                {"In_Op_Sujeita_Ajuste", 0},
                                                {"Qt_Remetentes_Destinatarios", 1}});
    };
    operacao(1, "39", "90", "10");
    operacao(2, "41", "5", "0");
    EXPECT_EQ(Verifica(), QStringList());
    ExecutaComando("UPDATE " + aTabelasFichas[39] + " SET Va_Juros = ? WHERE In_Ficha = '41'",
                   {V("0.01")});
    EXPECT_EQ(Verifica(), QStringList({"380020|38A||0|0|4"}));
}

TEST_F(LimitesFichas20a58, Ficha58DoPaes) {
    Indice({"58"});
    Trimestre(aTabelasFichas[58], 4, 1, {{L(1), V("0")}});
    EXPECT_EQ(Verifica(), QStringList());
    // The zero row alone is accepted; it becomes a finding only once In_Paes is set.
    RegDeclaracao.In_Paes = "1";
    EXPECT_EQ(Verifica(), QStringList({"580010|58||0|0|4"}));
}

TEST_F(LimitesFichas20a58, Ficha57EmBrancoOuMesVazio) {
    Indice({"57"});
    RegDeclaracao.In_Refis = "1";
    Mes(aTabelasFichas[57], 1, 1, {{L(1), V("0")}});
    Mes(aTabelasFichas[57], 2, 1, {{L(1), V("0")}});
    // Two blank months give one finding for the whole sheet, not one per month. Once January holds
    // an amount, the sheet is no longer blank and February is reported by itself.
    EXPECT_EQ(Verifica(), QStringList({"570010|57||0|0|4"}));
    ExecutaComando("UPDATE " + aTabelasFichas[57] + " SET Linha_17 = ? WHERE In_Mes = 1", {V("3")});
    EXPECT_EQ(Verifica(), QStringList({"570020|57|Fevereiro|0|2|4"}));
    // Under this situation the blank February is accepted, with the stored rows unchanged.
    RegDeclaracao.In_Situacao_Declaracao = "1";
    EXPECT_EQ(Verifica(), QStringList());
}

} // namespace
