/*
 * Runs the legal-limit checks on small declarations for sheets 05 to 18 and 56, mostly with a
 * value at the edge of a limit and another one cent past it. LimitesFichas puts the regime into
 * the global RegDeclaracao, the sheets into IndiceFichas and the amounts into the tables; Roda
 * then runs the checks, returns the findings as text and deletes them. The flag strings are not
 * reset by Roda, so a test that reads flags after several runs has to call LimpaParametros between
 * them. DeclaracoesLimpas instead loads a fully filled declaration, verifies it whole and expects
 * no finding from these sheets.
 */
#include "support/declaracaoVerificacao.h"
#include "support/declaracaoCompleta.h"
#include "support/linhasTeste.h"
#include "verification/apoioVerificacao.h"

#include "shell/arvoreFichas.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/pendencias.h"
#include "store/tabelasDeclaracao.h"
#include "verification/limitesFichas05a18.h"
#include "verification/limitesLegais.h"
#include "verification/verificacao.h"

#include <set>

using namespace zovi;

namespace {

// Declared ahead because Roda, inside the class, calls it before its definition.
std::string Lista(const QStringList &achados);

// The legal-limit run of one declaration built line by line: its findings as the list shows them
// (code, sheet, sequence text, line, column, kind) and the flags they set.
class LimitesFichas : public teste::TesteFichasVerificacao {
protected:
    // The base fixture goes first, since the fields set here are laid over what it prepares. Tests
    // change RegDeclaracao directly afterwards, and the next Roda works with the changed values.
    void SetUp() override {
        TesteFichasVerificacao::SetUp();
        AnoCalendario = "2004";
        AnoExercicio = "2005";
        RegDeclaracao.In_Forma_Apuracao = "2";
        RegDeclaracao.In_Forma_Tributacao = "1";
        RegDeclaracao.In_Qualificacao_PJ = "1";
        RegDeclaracao.Da_Periodo_Inicial = "0101";
        RegDeclaracao.In_Trimestres_Arbitramento = "0000";
        RegDeclaracao.In_Trimestres_Presumido = "0000";
        LimpaParametros();
    }
    void TearDown() override {
        FechaTabelasLimites();
        TesteFichasVerificacao::TearDown();
    }
    // Both strings need their full length before a run, since Fiscal and Valor index them by
    // position.
    static void LimpaParametros() {
        ParametroFiscal = QString(QtdParametrosFiscais, '0');
        ParametroValor = QString(QtdParametrosFiscais, '0');
    }
    // The index: code and printed number of each sheet.
    static void Fichas(const QList<std::pair<QString, QString>> &fichas) {
        // Emptying the index first drops the sheets of an earlier call, so a test can change the
        // set between two runs. Code and printed number may differ: 05AR is printed as 05A, and
        // the findings show the printed one.
        IndiceFichas = {};
        int i = 0;
        for (const auto &[codigo, numero] : fichas) {
            IndiceFichas[size_t(i)][IndiceFicha::Ficha] = codigo;
            IndiceFichas[size_t(i)][IndiceFicha::Descricao] = "Ficha " + numero + " - Teste";
            ++i;
        }
    }
    // One row of a sheet table: the period, the column and line values (in reais).
    void Valores(const QString &tabela, int periodo, int coluna,
                 const std::map<int, double> &linhas, const QVariantMap &campos = {}) {
        // The extra fields go in first, so the key and line values written below win over an entry
        // of the same name. Lines not given are left out of the insert rather than written as
        // zero.
        QVariantMap linha = campos;
        linha["In_Declaracao"] = chave;
        const QStringList colunas = NomesColunas(tabela);
        if (colunas.contains("In_Ficha", Qt::CaseInsensitive))
            linha["In_Ficha"] = "X";
        // The table decides what the period means: 3 is March where there is an In_Mes column and
        // the third quarter elsewhere.
        linha[colunas.contains("In_Mes", Qt::CaseInsensitive) ? "In_Mes" : "In_Trimestre"] =
            periodo;
        linha["In_Coluna"] = coluna;
        for (const auto &[numero, valor] : linhas)
            linha[QString("Linha_%1").arg(numero, 2, 10, QLatin1Char('0'))] =
                Moeda::DeDouble(valor).ParaVariant();
        teste::InsereLinha(tabela, linha);
    }
    void Valores(int ficha, int periodo, int coluna, const std::map<int, double> &linhas,
                 const QVariantMap &campos = {}) {
        Valores(aTabelasFichas[size_t(ficha)], periodo, coluna, linhas, campos);
    }
    // The value carried into the line of the sheet for the period and column.
    void Transporte(const QString &ficha, int linha, int periodo, int coluna, double valor) {
        const int seq = 100 + linha;
        if (mapas.insert({ficha, linha}).second)
            Insere(ficha, seq, 0, 0, Moeda::DeInteiro(linha));
        Insere(ficha, seq, periodo, coluna, Moeda::DeDouble(valor));
    }
    // Runs the legal-limit checks; the findings of the run, one per line, then cleared.
    std::string Roda() {
        teste::ProgressoGravado progresso;
        VerificaLimitesLegais(progresso);
        const QStringList achados = teste::PendenciasVerificadas(chave);
        // Without this delete the findings of one run would show up again in the next one of the
        // same test.
        ExecutaComando("DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = ?", {chave});
        return Lista(achados);
    }
    // The value is bound, but table, field and condition are pasted into the statement. The
    // default condition holds for every row, so a sheet with several quarters or columns needs its
    // own to change just one.
    void Muda(const QString &tabela, const QString &campo, const QVariant &valor,
              const QString &onde = "1 = 1") {
        ExecutaComando("UPDATE " + tabela + " SET " + campo + " = ? WHERE In_Declaracao = ? AND " +
                           onde,
                       {valor, chave});
    }
    // Positions count from 1, as in the flag names, while the string counts from 0.
    static bool Fiscal(int posicao) { return ParametroFiscal[posicao - 1] == '1'; }
    static bool Valor(int posicao) { return ParametroValor[posicao - 1] == '1'; }

    std::set<std::pair<QString, int>> mapas;

private:
    void Insere(const QString &ficha, int seq, int periodo, int coluna, Moeda valor) {
        teste::InsereLinha("TRANSPORTE", {{"In_Declaracao", chave},
                                          {"In_Ficha", ficha},
                                          {"Seq_Campo", seq},
                                          {"In_Periodo", periodo},
                                          {"In_Coluna", coluna},
                                          {"Va_Transporte", valor.ParaVariant()}});
    }
};

// Each finding stands on its own line, which keeps a failed comparison readable. An empty list
// gives an empty string, with no line breaks.
std::string Lista(const QStringList &achados) {
    return achados.isEmpty() ? std::string() : "\n" + achados.join('\n').toStdString() + "\n";
}

// The column of a finding is the period, not the column of the table: quarter 2 gives "2" and
// March gives "3". The closing "4" is the kind, the same for the findings expected here.
QString Achado(const QString &codigo, const QString &ficha, const QString &sequencia, int linha,
               const QString &coluna) {
    return QStringList{codigo, ficha, sequencia, QString::number(linha), coluna, "4"}.join('\t');
}

TEST_F(LimitesFichas, Ficha05DoacoesComFolgaDeUmReal) {
    // With a base of 100,000, 1.5 % is 1,500 and the extra real makes 1,501. Column 1 holds 3,000,
    // so column 2 may go down to 1,499.00; at 1,498.99 the difference is 1,501.01 and is reported.
    // Rural activity changes the code, not the limit.
    struct Caso {
        double coluna2;
        bool rural;
        QString codigo; // empty: no finding
    } casos[] = {{1499.00, false, ""},
                 {1498.99, false, "050510"},
                 {1499.00, true, ""},
                 {1498.99, true, "053510"}};
    Fichas({{"05A", "05A"}});
    for (const Caso &c : casos) {
        // Valores inserts and never replaces, so the rows of the previous case must go before the
        // same quarter and column are written again.
        ExecutaComando("DELETE FROM " + aTabelasFichas[5]);
        ExecutaComando("DELETE FROM " + aTabelasFichas[6]);
        RegDeclaracao.In_AtivRural = c.rural ? "1" : "0";
        Valores(6, 2, 1, {{41, 97000}}); // base: 97,000 + 3,000 of line 7
        Valores(5, 2, 1, {{7, 3000}});
        Valores(5, 2, 2, {{7, c.coluna2}});
        // Needed for the flag check below: a flag left from a case with a finding would fail the
        // next case without one.
        LimpaParametros();
        const QStringList esperado =
            c.codigo.isEmpty()
                ? QStringList()
                : QStringList{Achado(c.codigo, "05A", "2° Trimestre - Linha 07", 7, "2")};
        EXPECT_EQ(Roda(), Lista(esperado)) << c.coluna2 << " rural " << c.rural;
        EXPECT_EQ(Fiscal(1), !c.codigo.isEmpty());
    }
}

TEST_F(LimitesFichas, Ficha05BaseNegativaComparaAsColunas) {
    Fichas({{"05B", "05B"}});
    Valores(6, 2, 1, {{49, -5000}});
    Valores(5, 2, 1, {{8, 100}, {24, 50}});
    Valores(5, 2, 2, {{8, 99.99}, {24, 50}});
    EXPECT_EQ(Roda(),
              Lista(QStringList{Achado("051510", "05B", "2° Trimestre - Linha 08", 8, "2")}));
}

TEST_F(LimitesFichas, Ficha05RuralConfereAsLinhasDaAtividadeRural) {
    RegDeclaracao.In_AtivRural = "1";
    Fichas({{"05AR", "05A"}});
    Valores(6, 1, 1, {{51, 1}});
    Valores(5, 1, 1, {{23, 10}, {24, 10}, {46, 10}, {47, 10}});
    // The list is compared as one text, so order counts. It follows the line numbers, which is why
    // 053550 comes before 053545.
    EXPECT_EQ(Roda(),
              Lista(QStringList({Achado("053540", "05A", "1° Trimestre - Linha 23", 23, "1"),
                                 Achado("053550", "05A", "1° Trimestre - Linha 24", 24, "1"),
                                 Achado("053545", "05A", "1° Trimestre - Linha 46", 46, "1"),
                                 Achado("053555", "05A", "1° Trimestre - Linha 47", 47, "1")})));
    for (int pf : {4, 5, 6, 7})
        EXPECT_TRUE(Fiscal(pf)) << pf;
}

TEST_F(LimitesFichas, Ficha07PercentualERegime) {
    Fichas({{"07", "07"}});
    RegDeclaracao.In_Forma_Tributacao = "4";
    RegDeclaracao.In_Forma_Apuracao = "1";
    // The annual findings have no quarter in their text and carry column 4, the period of the row.
    Valores(7, 4, 1, {{4, 100}, {10, 1000}, {14, 5}, {12, 5}});
    // Annual assessment: L10 is 1,000 % of L04 and line 14 is positive.
    EXPECT_EQ(Roda(), Lista(QStringList({Achado("070010", "07", "Linha 10", 10, "4"),
                                         Achado("070040", "07", "Linha 14", 14, "4")})));
    Muda(aTabelasFichas[7], "Linha_04", 0);
    Muda(aTabelasFichas[7], "Linha_10", 0);
    Muda(aTabelasFichas[7], "Linha_14", 0);
    Muda(aTabelasFichas[7], "Linha_12", 0);
    EXPECT_EQ(Roda(), Lista(QStringList()));
}

TEST_F(LimitesFichas, Ficha08SemReceitasDoTrimestre) {
    Fichas({{"08", "08"}});
    Valores(8, 3, 1, {{31, 5}});
    EXPECT_EQ(Roda(),
              Lista(QStringList{Achado("080010", "08", "3° Trimestre - Linha 31", 31, "3")}));
}

TEST_F(LimitesFichas, Ficha09CompensacaoAte30PorCentoMaisUm) {
    Fichas({{"09A", "09A"}});
    Valores(9, 2, 1, {{40, 100000}, {43, 100000}, {44, 20000}, {46, 10001}});
    EXPECT_EQ(Roda(), Lista(QStringList()));
    EXPECT_FALSE(Fiscal(19));
    Muda(aTabelasFichas[9], "Linha_46", Moeda::DeDouble(10001.01).ParaVariant());
    EXPECT_EQ(Roda(),
              Lista(QStringList{Achado("090610", "09A", "2° Trimestre - Linha 44", 44, "2")}));
    EXPECT_TRUE(Fiscal(19));
}

TEST_F(LimitesFichas, Ficha09ValorTransportadoDaLinha25) {
    Fichas({{"09A", "09A"}});
    // Written once, before the loop: the cases clear the sheet table but leave TRANSPORTE alone,
    // so a call in each case would add the same carried value again.
    Transporte("09A", 25, 2, 1, 100);
    struct Caso {
        double valor;
        bool finding, pv11;
    } casos[] = {{100, false, false}, {150, true, true}, {50, true, false}};
    // A value above or below the carried 100 gives the same finding; flag 11 tells them apart,
    // being set for 150 and not for 50.
    for (const Caso &c : casos) {
        ExecutaComando("DELETE FROM " + aTabelasFichas[9]);
        Valores(9, 2, 1, {{25, c.valor}});
        LimpaParametros();
        const QStringList esperado =
            c.finding ? QStringList{Achado("001430", "09A", "2° Trimestre - Linha 25", 25, "2")}
                      : QStringList();
        EXPECT_EQ(Roda(), Lista(esperado)) << c.valor;
        EXPECT_EQ(Valor(11), c.pv11) << c.valor;
    }
}

TEST_F(LimitesFichas, Ficha09RuralLinhasSemAtividadeRural) {
    RegDeclaracao.In_AtivRural = "1";
    Fichas({{"09AR", "09A"}});
    Valores(9, 2, 1, {});
    // Column 2 is the rural one, and its name enters the message text. The 2 at the end of the
    // findings is still the quarter.
    Valores(9, 2, 2, {{5, 3}, {35, 1}});
    EXPECT_EQ(
        Roda(),
        Lista(QStringList(
            {Achado("093150", "09A", "2° Trimestre - Atividade Rural - Linha 05", 5, "2"),
             Achado("093210", "09A", "2° Trimestre - Atividade Rural - Linha 35", 35, "2")})));
}

TEST_F(LimitesFichas, Ficha09LucrosDoExteriorRuralLevaORotuloDaFicha06) {
    RegDeclaracao.In_AtivRural = "1";
    teste::InsereLinha(aTabelasFichas[43],
                       {{"In_Declaracao", chave},
                        {"In_Seq_Empresa", 1},
                        {"Va_Lucros_Disponibilizados", Moeda::DeInteiro(150).ParaVariant()}});
    Valores(9, 3, 1, {{5, 149}});
    // Without sheet 06 in the run the label is empty.
    Fichas({{"09AR", "09A"}});
    EXPECT_EQ(Roda(), Lista(QStringList{Achado("093510", "09A", "", 0, "0")}));
    EXPECT_TRUE(Fiscal(8));
    // With it, the label of its last quarter.
    Fichas({{"06AR", "06A"}, {"09AR", "09A"}});
    Valores(6, 3, 1, {{51, 1}});
    EXPECT_EQ(Roda(), Lista(QStringList{
                          Achado("093510", "09A", "3° Trimestre - Atividade Geral", 0, "0")}));
}

TEST_F(LimitesFichas, Ficha12LimitesDasDeducoes) {
    Fichas({{"12A", "12A"}});
    Transporte("12A", 1, 2, 1, 600);
    Transporte("12A", 2, 2, 1, 400);
    Valores(12, 2, 1, {{1, 600}, {2, 400}, {4, 41}});
    EXPECT_EQ(Roda(), Lista(QStringList()));
    Muda(aTabelasFichas[12], "Linha_04", Moeda::DeDouble(41.01).ParaVariant());
    EXPECT_EQ(Roda(),
              Lista(QStringList{Achado("120510", "12A", "2° Trimestre - Linha 04", 4, "2")}));
    EXPECT_TRUE(Fiscal(21));

    // Check 5 takes line 1 alone as its base.
    ExecutaComando("DELETE FROM " + aTabelasFichas[12]);
    ExecutaComando("DELETE FROM TRANSPORTE");
    // Must go with the delete above. Otherwise Transporte would take the rows that tie fields to
    // lines as already written and leave them out.
    mapas.clear();
    Transporte("12A", 1, 2, 1, 1000);
    Transporte("12A", 2, 2, 1, 500);
    Valores(12, 2, 1, {{1, 1000}, {2, 500}, {6, 90}});
    EXPECT_EQ(Roda(),
              Lista(QStringList{Achado("120550", "12A", "2° Trimestre - Linha 06", 6, "2")}));
    EXPECT_TRUE(Fiscal(25));
}

TEST_F(LimitesFichas, Ficha12BSemPosicao18) {
    Fichas({{"12B", "12B"}});
    Transporte("12B", 2, 2, 1, 100);
    Valores(12, 2, 1, {{2, 50}});
    EXPECT_EQ(Roda(),
              Lista(QStringList{Achado("001430", "12B", "2° Trimestre - Linha 02", 2, "2")}));
    EXPECT_TRUE(Valor(19));
    EXPECT_FALSE(Valor(18));
}

TEST_F(LimitesFichas, Ficha14LucrosDoExteriorEmCadaTrimestre) {
    RegDeclaracao.In_Forma_Tributacao = "2";
    Fichas({{"14A", "14A"}});
    teste::InsereLinha(aTabelasFichas[43],
                       {{"In_Declaracao", chave},
                        {"In_Seq_Empresa", 1},
                        {"Va_Lucros_Disponibilizados", Moeda::DeInteiro(150).ParaVariant()}});
    // Each quarter holds 25, which makes 100 over the year, still short of 150. The finding is
    // repeated for each of the four quarters, with the quarter as its column.
    for (int q = 1; q <= 4; ++q)
        Valores(14, q, 1, {{13, 25}, {17, 1000}});
    QStringList esperado;
    for (int q = 1; q <= 4; ++q)
        esperado << Achado("140520", "14A", QString("%1° Trimestre - Linha 13").arg(q), 13,
                           QString::number(q));
    EXPECT_EQ(Roda(), Lista(esperado));
    EXPECT_TRUE(Fiscal(33));
}

TEST_F(LimitesFichas, Ficha14BAbatimentoComFolgaDeUmReal) {
    Fichas({{"14B", "14B"}});
    Transporte("14B", 54, 2, 1, 5);
    Transporte("14B", 55, 2, 1, 5);
    Valores(14, 2, 1, {{17, 1000}, {54, 5}, {55, 5}, {56, 5}, {57, 11}});
    EXPECT_EQ(Roda(), Lista(QStringList()));
    Muda(aTabelasFichas[14], "Linha_57", Moeda::DeDouble(11.01).ParaVariant());
    EXPECT_EQ(Roda(),
              Lista(QStringList{Achado("141545", "14B", "2° Trimestre - Linha 57", 57, "2")}));
    EXPECT_TRUE(Fiscal(36));
}

TEST_F(LimitesFichas, Ficha16TrintaPorCentoSemFolga) {
    RegDeclaracao.In_Qualificacao_PJ = "2";
    RegDeclaracao.In_Meses_Periodo = "111111111111";
    Fichas({{"16", "16"}});
    Transporte("16", 2, 3, 1, 1000);
    Valores(16, 3, 1, {{2, 1000}, {3, 300}}, {{"In_Forma_Calc", "1"}});
    EXPECT_EQ(Roda(), Lista(QStringList()));
    Muda(aTabelasFichas[16], "Linha_03", Moeda::DeDouble(300.01).ParaVariant());
    EXPECT_EQ(Roda(), Lista(QStringList{Achado("160070", "16", "Março - Linha 03", 3, "3")}));
}

TEST_F(LimitesFichas, SituacaoEspecialSo160010E560005) {
    RegDeclaracao.In_Situacao_Declaracao = "1";
    Fichas({{"11", "11"}, {"12A", "12A"}, {"16", "16"}, {"56A", "56A"}});
    Valores(16, 3, 1, {{1, -10}, {12, 1}, {13, 5}}, {{"In_Forma_Calc", "0"}});
    Valores(11, 3, 1, {}, {{"In_Forma_Calc", "1"}});
    Valores(12, 4, 1, {{7, 10}});
    // Given by name because sheet 56 has one table for real profit and another for presumed
    // profit.
    Valores("PJ_INFORMACOES_GERAIS_LUCRO_REAL", 4, 1, {});
    EXPECT_EQ(Roda(), Lista(QStringList({Achado("160010", "16", "Março", 0, "3"),
                                         Achado("560005", "56A", "", 0, "0")})));
    // The normal situation runs the rest as well.
    RegDeclaracao.In_Situacao_Declaracao = "0";
    // The rows are the same as in the run above; the situation alone brings in the other checks.
    // This part looks for five codes and accepts further findings.
    const std::string normal = Roda();
    for (const char *codigo : {"160040", "160110", "160010", "560010", "560005"})
        EXPECT_NE(normal.find(codigo), std::string::npos) << codigo;
}

TEST_F(LimitesFichas, Ficha17CompensacaoAte30PorCentoSemFolga) {
    RegDeclaracao.In_Qualificacao_PJ = "2";
    Fichas({{"17", "17"}});
    Valores(17, 2, 1, {{39, 1000}, {40, 300}});
    EXPECT_EQ(Roda(), Lista(QStringList()));
    Muda(aTabelasFichas[17], "Linha_40", Moeda::DeDouble(300.01).ParaVariant());
    EXPECT_EQ(Roda(),
              Lista(QStringList{Achado("170570", "17", "2° Trimestre - Linha 40", 40, "2")}));
    EXPECT_TRUE(Fiscal(48));
}

TEST_F(LimitesFichas, Ficha18BonusDeUmPorCentoDosTrimestresPresumidos) {
    RegDeclaracao.In_Forma_Tributacao = "2";
    RegDeclaracao.In_Trimestres_Presumido = "1111";
    Fichas({{"18A", "18A"}});
    // Four quarters of 100 make 400 and 1 % of that is 4, so 3.99 in the last quarter is one cent
    // short. The sum runs over the year, while the finding stands in quarter 4.
    for (int q = 1; q <= 4; ++q)
        Valores(18, q, 1, {{13, 100}, {15, q == 4 ? 3.99 : 0}});
    // Both forms of assessment must give the same finding; clearing the flags in each turn shows
    // that each run sets flag 53 itself.
    for (const QString apuracao : {"2", "1"}) {
        RegDeclaracao.In_Forma_Apuracao = apuracao;
        LimpaParametros();
        EXPECT_EQ(Roda(),
                  Lista(QStringList{Achado("180540", "18A", "4° Trimestre - Linha 15", 15, "4")}))
            << apuracao.toStdString();
        EXPECT_TRUE(Fiscal(53));
    }
    // The condition keeps the 4 in the last quarter; without it all four quarters would receive
    // it.
    Muda(aTabelasFichas[18], "Linha_15", Moeda::DeInteiro(4).ParaVariant(), "In_Trimestre = 4");
    EXPECT_EQ(Roda(), Lista(QStringList()));
}

TEST_F(LimitesFichas, Ficha18DeducoesSemOTotalAPagar) {
    RegDeclaracao.In_Forma_Tributacao = "2";
    Fichas({{"18A", "18A"}});
    // Line 21 is the total to pay: it is not a deduction of line 16.
    Valores(18, 1, 1, {{16, 100}, {17, 40}, {20, 40}, {21, 20}});
    EXPECT_EQ(Roda(), Lista(QStringList()));
    Muda(aTabelasFichas[18], "Linha_23", Moeda::DeDouble(20.01).ParaVariant());
    EXPECT_EQ(Roda(),
              Lista(QStringList{Achado("180050", "18A", "1° Trimestre - Linha 16", 16, "1")}));
}

} // namespace

namespace {

// Findings of the checks of sheets 05 to 18 and 56 (and the sheet-53 rules they record).
QStringList AchadosDasFichas05a18(const QStringList &achados) {
    // Compared with the first two characters of the printed number, so 05A and 05B both count as
    // 05. Sheet 53 is not listed because just its codes starting with 5300 are kept.
    static const QStringList fichas = {"05", "06", "07", "08", "09", "10", "11", "12",
                                       "13", "14", "15", "16", "17", "18", "56"};
    QStringList meus;
    for (const QString &a : achados) {
        const QStringList campos = a.split('\t');
        if (fichas.contains(campos.value(1).left(2)) ||
            (campos.value(1) == "53" && campos.value(0).startsWith("5300")))
            meus << a;
    }
    return meus;
}

// A fully filled declaration of presumed and arbitrated quarters with rural activity, verified
// whole: the checks of these sheets find nothing in it.
class DeclaracoesLimpas : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        // The call returns the function that was set before; it is kept so that TearDown can put
        // it back for the tests that follow.
        montagemAnterior = DefineMontagemIndiceFichas(MontaArvoreFichas);
        teste::PreparaMotorFichas();
        CarregaTabelasFichas();
    }
    void TearDown() override {
        DefineMontagemIndiceFichas(montagemAnterior);
        // The index the loaded declaration built.
        IndiceFichas = {};
        LimpaDeclaracaoCorrente();
        teste::TesteComBase::TearDown();
    }
    std::function<void()> montagemAnterior;
};

TEST_F(DeclaracoesLimpas, PresumidoEArbitradoComAtividadeRural) {
    const qint64 chave = teste::CriaDeclaracaoCheia(teste::PerfilCompleto(9, "1", true));
    CarregaDeclaracaoPorChave(chave);
    teste::DefineRegistrosCorrentes(chave);
    // Makes sure these sheets are part of the declaration: if they were missing, the empty result
    // at the end would prove nothing about them.
    for (const char *ficha : {"14", "15", "17", "18"})
        EXPECT_FALSE(CodigoFichaDeclaracao(ficha).isEmpty()) << ficha;
    teste::ProgressoGravado progresso;
    // The revenue of 18A follows that of the presumed-profit sheet, computed by the first run.
    VerificaPendencias(progresso);
    teste::IgualaReceitasFicha18A(chave);
    VerificaPendencias(progresso);
    // Findings on other sheets may exist and are filtered out; an empty text means that none is
    // left for these.
    EXPECT_EQ(Lista(AchadosDasFichas05a18(teste::PendenciasVerificadas(chave))), "");
}

} // namespace
