/*
 * Checks the values one sheet takes from others through the database: coded rules, direct
 * references such as "F06A  I53C1", and the routine that carries the results to the grid and to
 * the transported values. Tests call Recomeca, write source cells with Poe, adjust the global
 * declaration record where a rule depends on it, and then ask for the value. Rows read from a
 * source table are kept until that table is written, so some tests alternate readings and writes
 * and the order of their steps matters. Faults reach a direct caller as ErroZovi, but the routine
 * that fills a whole sheet shows a message box instead.
 */
#include "apoioMotor.h"
#include "fichaSintetica.h"

#include "support/linhasTeste.h"

#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/regrasCalculo.h"
#include "sheets/engine/regrasTransporte.h"
#include "sheets/engine/transportesFicha.h"
#include "sheets/engine/trimestreRegistros.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/dicionarioFichas.h"
#include "store/erros.h"
#include "store/indiceFichas.h"

#include <functional>

namespace zovi::teste {
namespace {

// The source tables that the coded transports read.
const QStringList TabelasFonte = {"PJ_DEMONSTRACAO_RESULTADO",
                                  "PJ_LUCRO_INFLACIONARIO",
                                  "PJ_LUCRO_EXPLORACAO",
                                  "PJ_LUCRO_REAL",
                                  "PJ_RECEITAS_INCENTIVADAS",
                                  "PJ_IR_LUCRO_PRESUMIDO",
                                  "PJ_IR_LUCRO_ARBITRADO",
                                  "PJ_CALCULO_PIS_PASEP_NAO_CUMULATIVO",
                                  "PJ_CALCULO_PIS_PASEP_CUMULATIVO"};

// One stored cell of a sheet: sheet, line, value column, period, value.
struct Celula {
    QString ficha;
    int linha;
    int coluna;
    int periodo;
    const char *valor;
};

class TransportesFicha : public TesteMotor {
protected:
    void SetUp() override {
        TesteMotor::SetUp();
        Declaracao(PerfilDeclaracao());
        original = RegDeclaracao;
    }
    void TearDown() override {
        LimpaFichaSintetica(montagem);
        TesteMotor::TearDown();
    }

    // Empties the source tables of the declaration and restores its record and its (empty)
    // sheet index.
    void Recomeca() {
        IndiceFichas = {};
        // The declaration number comes from the saved record, so the rows deleted are the right
        // ones whatever a case did to the global one. Rows of other declarations stay.
        for (const QString &tabela : TabelasFonte)
            ExecutaComando("DELETE FROM " + tabela + " WHERE In_Declaracao = ?",
                           {original.In_Declaracao});
        // Undoes the adjustments of the previous case, so rural activity, qualification or form of
        // taxation never leak into the next.
        RegDeclaracao = original;
    }

    // Writes a cell of a sheet's table, creating its row when needed.
    static void Poe(const Celula &c) {
        // The table comes from the sheet's configuration, and the key is put together from the
        // columns that table really has.
        const QString tabela = ConfigDaFicha(c.ficha).No_Tabela;
        const QStringList nomes = NomesColunas(tabela);
        QStringList campos = {"In_Declaracao", "In_Coluna"};
        QVariantList valores = {RegDeclaracao.In_Declaracao, c.coluna};
        // Only some tables tell their sheets apart by In_Ficha. The comma operator keeps both
        // appends under this one if, so campos and valores stay the same length and in the same
        // order.
        if (nomes.contains("In_Ficha"))
            campos << "In_Ficha", valores << c.ficha;
        // Monthly tables are keyed by month and the others by quarter; periodo holds whichever
        // applies.
        campos << (nomes.contains("In_Mes") ? "In_Mes" : "In_Trimestre");
        valores << c.periodo;
        // An existing row is left as it is, so several cells of one row can be written one after
        // the other without losing the earlier ones.
        ExecutaComando("INSERT OR IGNORE INTO " + tabela + " (" + campos.join(", ") + ") VALUES (" +
                           ListaMarcadores(campos.size()) + ")",
                       valores);
        const QString campo = QString("Linha_%1").arg(c.linha, 2, 10, QLatin1Char('0'));
        // The new value goes first because its marker, in the SET, comes before those of the key.
        QVariantList chave = valores;
        chave.prepend(M(c.valor).ParaVariant());
        // The join puts " = ? AND " between the key columns and the last " = ?" closes the final
        // one, giving for instance "In_Declaracao = ? AND In_Coluna = ? AND In_Trimestre = ?".
        ExecutaComando("UPDATE " + tabela + " SET " + NomeColuna(tabela, campo) + " = ? WHERE " +
                           campos.join(" = ? AND ") + " = ?",
                       chave);
    }

    // The record as SetUp left it, to which Recomeca returns.
    TypeDeclaracao original;
};

struct CasoTransporte {
    QString nome;
    QString codigo;
    // The line asked for in the target sheet; the lines it is computed from are those in celulas.
    int item;
    int colunaValor;
    int periodo;
    QList<Celula> celulas;
    const char *esperado;
    // Changes the global record or the sheet index for this case alone. It runs after Recomeca,
    // which would undo it, and is empty when the default record serves.
    std::function<void()> ajuste = {};
};

// The tax cases can be followed by hand. In 12A 1, 15 percent of 1000 is 150; in 12A 2, 6 percent
// is 60; in 12A 3, 10 percent of what passes 60000 gives 1000 for 70000. The two cases of 10 3
// start from 80000, whose excess of 20000 gives 2000: by revenue the share is 250 / 1000, hence
// 500, and by profit it is 40000 / 80000, hence 1000.
TEST_F(TransportesFicha, RegrasCodificadas) {
    const auto rural = [] { RegDeclaracao.In_AtivRural = "1"; };
    // The lambda keeps the pointer and not the text, which is enough because the callers pass
    // string literals.
    const auto qualificacao = [](const char *q) {
        return [q] { RegDeclaracao.In_Qualificacao_PJ = q; };
    };
    // Sets the form of taxation together with one flag per quarter: the first two quarters are
    // presumed and the last two arbitrated. With form "5" this makes 18A read sheet 14A in quarter
    // 1 and sheet 15 in quarter 3. The sheet 47 cases pass "1" as apuracao, since with the default
    // record that sheet gives 0.
    const auto forma = [](const char *f, const char *apuracao = "2") {
        return [f, apuracao] {
            RegDeclaracao.In_Forma_Tributacao = f;
            RegDeclaracao.In_Forma_Apuracao = apuracao;
            RegDeclaracao.In_Trimestres_Presumido = "1100";
            RegDeclaracao.In_Trimestres_Arbitramento = "0011";
        };
    };
    // A full row of sheet 13 for quarter 1, all 72 lines at zero, on which the amounts below are
    // then placed. The element at index i is line i + 1.
    QList<Celula> incentivos;
    for (int l = 1; l <= 72; ++l)
        incentivos.append({"13", l, 1, 1, "0"});
    // The lines go in nine blocks of eight. The first line of every block gets 1 and the seventh
    // gets 2, so a sum over the blocks gives 9 for 14B 1 and 18 for 14B 10; a block left out or
    // counted twice would show.
    for (int bloco = 0; bloco < 9; ++bloco) {
        incentivos[8 * bloco] = {"13", 1 + 8 * bloco, 1, 1, "1"};
        incentivos[8 * bloco + 6] = {"13", 7 + 8 * bloco, 1, 1, "2"};
    }
    incentivos[15] = {"13", 16, 1, 1, "100"};
    incentivos[47] = {"13", 48, 1, 1, "100"};
    incentivos[55] = {"13", 56, 1, 1, "-3"};
    const QList<CasoTransporte> casos = {
        {"08 11", "F08", 11, 1, 1, {{"06A", 53, 1, 1, "100"}}, "100"},
        {"08 11 rural",
         "F08",
         11,
         1,
         1,
         {{"06AR", 53, 1, 1, "100"}, {"06AR", 53, 2, 1, "-30"}},
         "70",
         [] { RegDeclaracao.In_AtivRural = "2"; }},
        {"08 12 rural",
         "F08",
         12,
         1,
         1,
         {{"06AR", 44, 1, 1, "10"}, {"06AR", 45, 1, 1, "5"}},
         "15",
         rural},
        {"08 13 rural",
         "F08",
         13,
         1,
         1,
         {{"06AR", 52, 1, 1, "100"}, {"06AR", 52, 2, 1, "-40"}},
         "100",
         rural},
        {"08 15", "F08", 15, 1, 1, {{"06A", 38, 1, 1, "10"}, {"06A", 39, 1, 1, "-30"}}, "0"},
        {"08 25 rural",
         "F08",
         25,
         1,
         1,
         {{"06AR", 26, 1, 1, "5"},
          {"06AR", 26, 2, 1, "5"},
          {"06AR", 27, 1, 1, "5"},
          {"06AR", 27, 2, 1, "5"}},
         "20",
         rural},
        {"09A 4", "F09A", 4, 1, 1, {{"06A", 52, 1, 1, "-5"}}, "0"},
        {"09A 16", "F09A", 16, 1, 1, {{"07", 14, 1, 1, "5"}, {"07", 15, 1, 1, "6"}}, "11"},
        {"09A 25", "F09A", 25, 1, 1, {{"08", 38, 1, 1, "9"}}, "9"},
        {"09AR 4 coluna 2", "F09AR", 4, 2, 1, {{"06AR", 52, 2, 1, "40"}}, "40"},
        {"09AR 16 coluna 2", "F09AR", 16, 2, 1, {{"07R", 18, 1, 1, "12"}}, "12"},
        {"09AR 16 coluna 1",
         "F09AR",
         16,
         1,
         1,
         {{"07R", 14, 1, 1, "3"}, {"07R", 15, 1, 1, "4"}},
         "7"},
        {"09B 3", "F09B", 3, 1, 1, {{"06B", 60, 1, 1, "8"}}, "8", qualificacao("2")},
        {"09C 15", "F09C", 15, 1, 1, {{"07", 14, 1, 1, "5"}, {"07", 15, 1, 1, "6"}}, "11"},
        {"10 1", "F10", 1, 1, 1, {{"08", 32, 1, 1, "50"}}, "50"},
        {"10 26", "F10", 26, 1, 1, {{"08", 37, 1, 1, "-50"}}, "0"},
        {"10 3 pela receita",
         "F10",
         3,
         1,
         1,
         {{"09A", 48, 1, 1, "80000"},
          {"08", 31, 1, 1, "100000"},
          {"08", 10, 1, 1, "1000"},
          {"08", 1, 1, 1, "250"}},
         "500"},
        {"10 3 pelo lucro",
         "F10",
         3,
         1,
         1,
         {{"09A", 48, 1, 1, "80000"},
          {"08", 31, 1, 1, "80000"},
          {"08", 32, 1, 1, "40000"},
          {"08", 10, 1, 1, "1000"}},
         "1000"},
        {"12A 1", "F12A", 1, 1, 1, {{"09A", 48, 1, 1, "1000"}}, "150"},
        {"12A 1 rural",
         "F12A",
         1,
         1,
         1,
         {{"09AR", 48, 1, 1, "-500"}, {"09AR", 48, 2, 1, "800"}},
         "120",
         rural},
        {"12A 2", "F12A", 2, 1, 1, {{"09A", 49, 1, 1, "1000"}}, "60"},
        {"12A 3", "F12A", 3, 1, 1, {{"09A", 48, 1, 1, "70000"}}, "1000"},
        {"12B 1 geral", "F12B", 1, 1, 1, {{"09B", 37, 1, 1, "1000"}}, "0"},
        {"12B 1 financeira",
         "F12B",
         1,
         1,
         1,
         {{"09B", 37, 1, 1, "1000"}},
         "150",
         qualificacao("2")},
        {"12B 1 seguradora",
         "F12B",
         1,
         1,
         1,
         {{"09C", 38, 1, 1, "1000"}},
         "150",
         qualificacao("3")},
        {"12B 2", "F12B", 2, 1, 1, {{"09B", 37, 1, 1, "70000"}}, "1000", qualificacao("2")},
        {"14B 1", "F14B", 1, 1, 1, incentivos, "9"},
        {"14B 10", "F14B", 10, 1, 1, incentivos, "18"},
        {"14B 21", "F14B", 21, 1, 1, incentivos, "0"},
        {"14B 28", "F14B", 28, 1, 1, incentivos, "100"},
        {"14B 49", "F14B", 49, 1, 1, incentivos, "33,33"},
        {"17 1", "F17", 1, 1, 1, {{"06A", 51, 1, 1, "10"}}, "10"},
        {"17 5", "F17", 5, 1, 1, {{"09A", 5, 1, 1, "11"}}, "11"},
        {"17 15", "F17", 15, 1, 1, {{"09A", 20, 1, 1, "12"}}, "12"},
        {"17 17 geral", "F17", 17, 1, 1, {{"09A", 17, 1, 1, "12"}}, "0"},
        {"17 5 financeira", "F17", 5, 1, 1, {{"09B", 4, 1, 1, "13"}}, "13", qualificacao("2")},
        {"17 13 financeira", "F17", 13, 1, 1, {{"09B", 13, 1, 1, "13"}}, "0", qualificacao("2")},
        {"17 27 financeira", "F17", 27, 1, 1, {{"09B", 30, 1, 1, "14"}}, "14", qualificacao("2")},
        {"17 14 seguradora", "F17", 14, 1, 1, {{"09C", 13, 1, 1, "15"}}, "15", qualificacao("3")},
        {"17 27 seguradora", "F17", 27, 1, 1, {{"09C", 32, 1, 1, "16"}}, "16", qualificacao("3")},
        {"17R 1", "F17R", 1, 1, 1, {{"06AR", 51, 1, 1, "17"}}, "17", rural},
        {"17R 7", "F17R", 7, 1, 1, {{"09AR", 7, 1, 1, "18"}}, "18", rural},
        {"17R 22", "F17R", 22, 1, 1, {{"09AR", 29, 1, 1, "19"}}, "19", rural},
        {"17R financeira", "F17R", 7, 1, 1, {{"09AR", 7, 1, 1, "18"}}, "0", qualificacao("2")},
        {"18A presumido",
         "F18A",
         4,
         1,
         1,
         {{"14A", 6, 1, 1, "20"}, {"15", 7, 1, 1, "21"}},
         "20",
         forma("5")},
        {"18A arbitrado",
         "F18A",
         12,
         1,
         3,
         {{"14A", 18, 1, 3, "20"}, {"15", 19, 1, 3, "21"}},
         "21",
         forma("5")},
        // With incentivised revenue the presumed profit is computed on 14B, whose lines 1 to 20
        // are those of 14A.
        {"18A presumido com 14B",
         "F18A",
         4,
         1,
         2,
         {{"14A", 6, 1, 2, "20"}, {"14B", 6, 1, 2, "65432,1"}},
         "65432,1",
         [] {
             // The index lists 14B and not 14A, so the 20 stored for 14A must be passed over.
             RegDeclaracao.In_Forma_Tributacao = "2";
             MontaIndice({"13", "14B", "18A"});
         }},
        {"18A real", "F18A", 4, 1, 1, {{"14A", 6, 1, 1, "20"}}, "0", forma("1")},
        {"18A forma 3", "F18A", 4, 1, 1, {{"15", 7, 1, 1, "21"}}, "21", forma("3")},
        {"25 coluna 1", "F25", 1, 1, 1, {{"21", 1, 1, 1, "5"}}, "0"},
        {"25 janeiro", "F25", 1, 2, 1, {{"21", 1, 1, 1, "5"}, {"21", 1, 2, 1, "6"}}, "11"},
        {"25 janeiro 11",
         "F25",
         11,
         2,
         1,
         {{"21", 10, 1, 1, "1"}, {"21", 11, 1, 1, "2"}, {"21", 11, 2, 1, "4"}},
         "7"},
        {"25 janeiro 10", "F25", 10, 2, 1, {{"21", 10, 1, 1, "1"}}, "0"},
        {"25 janeiro 12 forma 7", "F25", 12, 2, 1, {{"21", 12, 1, 1, "1"}}, "0", forma("7")},
        {"25 fevereiro", "F25", 5, 2, 2, {{"21", 5, 1, 2, "5"}, {"21", 5, 2, 2, "6"}}, "6"},
        {"25 fevereiro 19", "F25", 19, 2, 2, {{"21", 19, 2, 2, "6"}}, "6"},
        {"26A 10 com a 21",
         "F26A",
         10,
         1,
         3,
         {{"21", 10, 1, 3, "5"}, {"21", 11, 1, 3, "6"}, {"22A", 10, 1, 3, "7"}},
         "11",
         [] {
             MontaIndice({"20", "21", "22A", "24", "25", "26A"});
         }},
        // Without sheet 21 the cancelled sales come from 22A, as every other exclusion.
        {"26A 10 sem a 21",
         "F26A",
         10,
         1,
         3,
         {{"21", 10, 1, 3, "5"}, {"21", 11, 1, 3, "6"}, {"22A", 10, 1, 3, "7"}},
         "7",
         [] {
             // The rows of sheet 21 are stored here just as in the case before. Only the index
             // differs, so it is the index and not the presence of rows that chooses the source.
             MontaIndice({"22A", "26A"});
         }},
        {"47 5", "F47", 5, 1, 1, {{"06A", 55, 1, 1, "-100"}}, "0", forma("1", "1")},
        {"47 8", "F47", 8, 1, 1, {{"06A", 55, 1, 1, "-100"}}, "100", forma("1", "1")},
        {"47 5 financeira",
         "F47",
         5,
         1,
         1,
         {{"06B", 63, 1, 1, "50"}},
         "50",
         [] {
             RegDeclaracao.In_Qualificacao_PJ = "2";
             RegDeclaracao.In_Forma_Apuracao = "1";
         }},
        {"47 trimestral", "F47", 5, 1, 1, {{"06A", 55, 1, 1, "100"}}, "0"},
        {"sem regra", "F04A", 1, 1, 1, {}, "0"},
    };
    for (const CasoTransporte &caso : casos) {
        Recomeca();
        // Calling an empty std::function throws, so cases without an adjustment must skip the
        // call.
        if (caso.ajuste)
            caso.ajuste();
        for (const Celula &c : caso.celulas)
            Poe(c);
        // The rule gets its period and value column as arguments, so no sheet is built for these
        // cases.
        EXPECT_EQ(Calcula_Transporte_Codificado(montagem, caso.codigo, caso.item, caso.colunaValor,
                                                caso.periodo),
                  M(caso.esperado))
            << caso.nome.toStdString();
    }
    // 14B without its row of incentivised revenue is a fault for its caller.
    Recomeca();
    EXPECT_THROW(Calcula_Transporte_Codificado(montagem, "F14B", 1, 1, 1), ErroZovi);
}

// The two coded rules that read stored rows: the exploitation result of sheet 08 from sheet 06,
// and the incentive reductions of sheet 14B from sheet 13.
TEST_F(TransportesFicha, RegrasQueLeemOutrasFichas) {
    // Hides the type of the same name above within this test. These rules also read cells of the
    // sheet being computed, so a case carries grid texts besides the stored source cells.
    struct CasoTransporte {
        QString nome;
        QString ficha;
        int item;
        QMap<int, QString> celulas; // of the sheet being computed, grid column 2
        QList<Celula> fontes;
        const char *esperado;
        // Makes the sources the two columns of 06AR instead of 06A: 100 + 40 - 30 = 110.
        bool rural = false;
    };
    const QList<CasoTransporte> casos = {
        {"08 29",
         "08",
         29,
         {},
         {{"06A", 20, 1, 1, "100"}, {"06A", 21, 1, 1, "50"}, {"06A", 32, 1, 1, "30"}},
         "120"},
        {"08 29 com ajustes",
         "08",
         29,
         {{17, "10"}, {28, "5"}},
         {{"06A", 20, 1, 1, "100"}, {"06A", 21, 1, 1, "50"}, {"06A", 32, 1, 1, "30"}},
         "55"},
        {"08 29 rural",
         "08",
         29,
         {},
         {{"06AR", 20, 1, 1, "100"}, {"06AR", 20, 2, 1, "40"}, {"06AR", 36, 2, 1, "30"}},
         "110",
         true},
        {"08 29 negativo", "08", 29, {}, {{"06A", 32, 1, 1, "30"}}, "0"},
        {"14B 25", "14B", 25, {{22, "100000"}}, {{"13", 8, 1, 1, "50000"}}, "7500"},
        {"14B 26", "14B", 26, {{22, "100000"}}, {{"13", 8, 1, 1, "50000"}}, "2000"},
        {"14B 30", "14B", 30, {{22, "100000"}}, {{"13", 16, 1, 1, "20000"}}, "2250"},
        {"14B 31", "14B", 31, {{22, "100000"}}, {{"13", 16, 1, 1, "20000"}}, "600"},
        {"14B 50", "14B", 50, {{22, "100000"}}, {{"13", 48, 1, 1, "100000"}}, "4999,5"},
        // The share is over the whole presumed profit: the base and the BEFIEX part.
        {"14B 25 com BEFIEX",
         "14B",
         25,
         {{21, "25000"}, {22, "100000"}},
         {{"13", 8, 1, 1, "50000"}},
         "6000"},
        {"14B 26 com BEFIEX",
         "14B",
         26,
         {{21, "25000"}, {22, "100000"}},
         {{"13", 8, 1, 1, "50000"}},
         "1600"},
        {"14B 26 sem adicional", "14B", 26, {{22, "60000"}}, {{"13", 8, 1, 1, "60000"}}, "0"},
        {"14B 25 sem base", "14B", 25, {{22, "-1"}}, {}, "0"},
    };
    for (const CasoTransporte &caso : casos) {
        Recomeca();
        RegDeclaracao.In_AtivRural = caso.rural ? "1" : "0";
        for (const Celula &c : caso.fontes)
            Poe(c);
        // The sheet is built anew for every case, before its cells are filled, so no text of an
        // earlier case remains.
        MontaFichaSintetica(montagem, caso.ficha, 60, 5);
        for (auto it = caso.celulas.begin(); it != caso.celulas.end(); ++it)
            CelulaSintetica(montagem, it.key(), 2) = it.value();
        // The 2 is a grid column, the first quarter, and not a value column as in the coded
        // transports above.
        EXPECT_EQ(Calcula_Regra_Codificada(montagem, "F" + caso.ficha, caso.item, 2, caso.ficha),
                  M(caso.esperado))
            << caso.nome.toStdString();
    }
    // A quarter without its row of sheet 13 is a fault of the rule.
    Recomeca();
    MontaFichaSintetica(montagem, "14B", 60, 5);
    // A positive base makes the rule need sheet 13. With the base of -1 in the table above the
    // answer is 0 and the missing row is no fault.
    CelulaSintetica(montagem, 22, 2) = "1000";
    EXPECT_THROW(Calcula_Regra_Codificada(montagem, "F14B", 25, 2, "14B"), ErroZovi);
}

TEST_F(TransportesFicha, CompensacaoDePrejuizoSomaAsColunasPositivas) {
    Recomeca();
    RegDeclaracao.In_AtivRural = "1";
    Poe({"09AR", 48, 1, 2, "-500"});
    Poe({"09AR", 48, 2, 2, "800"});
    // Only the positive column counts. Adding both would give 300.
    EXPECT_EQ(Base_Compensacao_Prejuizo(montagem, 2), M("800"));
    RegDeclaracao.In_AtivRural = "0";
    // Without rural activity the rows of 09AR are no longer the source, and the declaration has no
    // others, so the base is zero.
    EXPECT_EQ(Base_Compensacao_Prejuizo(montagem, 2), Moeda());
}

TEST_F(TransportesFicha, CelulaDeOutraFicha) {
    Recomeca();
    Poe({"06A", 53, 1, 1, "12,3456"});
    // The sheet code is padded to six characters, so the item begins at the same place for codes
    // of any length. The amount comes back with its four decimals, not rounded as in the grid.
    EXPECT_EQ(Le_Celula_Outra_Ficha(montagem, "F06A  I53C1", 1), M("12,3456"));
    EXPECT_EQ(Le_Celula_Outra_Ficha(montagem, "F06A  I53C1", 2), Moeda()); // no row for the period
    EXPECT_EQ(Le_Celula_Outra_Ficha(montagem, "", 1), Moeda());
    ExecutaComando("UPDATE PJ_DEMONSTRACAO_RESULTADO SET Linha_53 = NULL WHERE In_Declaracao = ?",
                   {RegDeclaracao.In_Declaracao});
    // A Null in an existing row reads as 0, just like a row that does not exist.
    EXPECT_EQ(Le_Celula_Outra_Ficha(montagem, "F06A  I53C1", 1), Moeda());
    // A line that the table has no column for is a fault, unlike a missing row or a Null.
    EXPECT_THROW(Le_Celula_Outra_Ficha(montagem, "F06A  I99C1", 1), ErroZovi);
}

// The rows of another sheet are read once and kept until their table is written: by a save of
// that sheet or by any other write.
TEST_F(TransportesFicha, LeiturasGuardadasAteAGravacaoDaFicha) {
    Recomeca();
    Poe({"06A", 53, 1, 1, "10"});
    // Reads the stored field with its own query, past the rows kept by the reading under test, to
    // have something independent to compare with.
    const auto gravado = [this] {
        return Moeda::DeVariant(
            ValorUnico("SELECT Linha_53 FROM PJ_DEMONSTRACAO_RESULTADO WHERE In_Declaracao = ? AND "
                       "In_Ficha = '06A' AND In_Trimestre = ? AND In_Coluna = 1",
                       {RegDeclaracao.In_Declaracao, TrimestreDosRegistros(montagem, 1)}));
    };
    EXPECT_EQ(Le_Celula_Outra_Ficha(montagem, "F06A  I53C1", 1), M("10"));
    // The 10 read above is kept by now, so this write must drop it for the next reading to give
    // 20.
    Poe({"06A", 53, 1, 1, "20"});
    EXPECT_EQ(Le_Celula_Outra_Ficha(montagem, "F06A  I53C1", 1), M("20"));
    // The build of 06A ends with its save, which rewrites line 53 of its rows.
    Monta_Ficha_Oculta(montagem, "06A", ApresentacaoTela);
    ASSERT_EQ(montagem.FichaCarregada, "06A");
    // The save must really have changed the field. If it still held 20, the next check would pass
    // with an old row too.
    ASSERT_NE(gravado(), M("20"));
    EXPECT_EQ(Le_Celula_Outra_Ficha(montagem, "F06A  I53C1", 1), gravado());
    // This write goes straight to the table, with no sheet being saved, and must drop the kept
    // rows all the same.
    ExecutaComando("UPDATE PJ_DEMONSTRACAO_RESULTADO SET Linha_53 = ? WHERE In_Declaracao = ?",
                   {M("40").ParaVariant(), RegDeclaracao.In_Declaracao});
    EXPECT_EQ(Le_Celula_Outra_Ficha(montagem, "F06A  I53C1", 1), M("40"));
    // The text after the check is evaluated only when the check fails, so first() is not called on
    // an empty list.
    EXPECT_TRUE(caixa.exibidas.isEmpty()) << caixa.exibidas.first().texto.toStdString();
}

// The rows a build of 06A loaded, then those its save wrote, serve the readings of its lines by
// other sheets: each line, in each period, reads as it does from the table once a write makes
// the rows be read again; values of every kind a field may hold come through a load alike.
TEST_F(TransportesFicha, LinhasDaFichaMontadaComoATabelaAsDa) {
    Recomeca();
    // Every line typed in each quarter; the build computes some of them again.
    for (const LinhaFicha &linha : LinhasDoDicionario("06A", ApresentacaoTela))
        if (linha.item > 0)
            for (int trimestre = 1; trimestre <= 4; ++trimestre)
                Poe({"06A", linha.item, 1, trimestre, trimestre % 2 ? "10,25" : "-3"});
    // Goes through lines and periods in a fixed order, so two lists can be compared position by
    // position. Entries of the dictionary without an item number have no field to read.
    const auto leituras = [this] {
        QList<Moeda> lidas;
        for (const LinhaFicha &linha : LinhasDoDicionario("06A", ApresentacaoTela))
            if (linha.item > 0)
                for (int periodo = 1; periodo <= 4; ++periodo)
                    lidas.append(Le_Celula_Outra_Ficha(
                        montagem, QString("F06A  I%1C1").arg(linha.item), periodo));
        return lidas;
    };
    // Setting In_Coluna to itself changes no value but is still a write, which is all that is
    // needed to drop the rows.
    const auto relidas = [&] {
        // A write of the table drops what was kept: the rows are read again.
        ExecutaComando("UPDATE PJ_DEMONSTRACAO_RESULTADO SET In_Coluna = In_Coluna WHERE "
                       "In_Declaracao = ?",
                       {RegDeclaracao.In_Declaracao});
        return leituras();
    };
    Monta_Ficha_Oculta(montagem, "06A", ApresentacaoTela);
    ASSERT_EQ(montagem.FichaCarregada, "06A");
    // Must be taken before relidas runs, because relidas drops the rows that the build and its
    // save left, and those are the ones under test.
    const QList<Moeda> gravadas = leituras();
    EXPECT_EQ(gravadas, relidas());
    // Two lists of zeros would also be equal. Typed lines of the odd quarters, 10,25, and of the
    // even ones, -3, must have come through.
    EXPECT_TRUE(gravadas.contains(M("10,25")) && gravadas.contains(M("-3")));

    // Writes the same value in every row of the declaration, so in all four quarters. The line
    // number is not padded with a zero and must have two digits.
    const auto grava = [](int linha, const QVariant &valor) {
        ExecutaComando(QString("UPDATE PJ_DEMONSTRACAO_RESULTADO SET Linha_%1 = ? WHERE "
                               "In_Declaracao = ?")
                           .arg(linha),
                       {valor, RegDeclaracao.In_Declaracao});
    };
    grava(41, 7.25);
    grava(42, QString("3.5"));
    grava(43, QString("3,5"));
    // Comes after the three writes, so that the rows loaded hold the number and the two texts just
    // stored.
    Carrega_Registros_Ficha(montagem, "06A");
    ASSERT_EQ(montagem.FichaCarregada, "06A");
    const QList<Moeda> carregadas = leituras();
    EXPECT_EQ(carregadas, relidas());
    // 7,25 comes from the number and 3,5 from the text with a point. Without these the equality
    // above could hold between lists that lost both.
    EXPECT_TRUE(carregadas.contains(M("7,25")) && carregadas.contains(M("3,5")));
    EXPECT_TRUE(caixa.exibidas.isEmpty()) << caixa.exibidas.first().texto.toStdString();
}

// A line asked of a table after its rows were read for other lines, then read with them, and
// each kind of value a field may hold, read as the stored amount (0 for Null and for text that
// is no number).
TEST_F(TransportesFicha, LinhaPedidaDepoisDasOutrasLeCadaValorGuardado) {
    struct Caso {
        int linha; // one not asked before
        QVariant guardado;
        Moeda esperado;
    };
    // Stored text uses the point as decimal separator, so "3.5" is 3,5 but "3,5" is no number and
    // gives 0. M, in these tests, reads the comma instead.
    const Caso casos[] = {
        {40, M("12,3456").ParaVariant(), M("12,3456")},
        {41, 7.25, M("7,25")},
        {42, QString("3.5"), M("3,5")},
        {43, QString("3,5"), Moeda()},
        {44, QString("  "), Moeda()},
        {45, QVariant(QMetaType::fromType<QString>()), Moeda()},
    };
    Recomeca();
    Poe({"06A", 53, 1, 1, "10"});
    const auto grava = [](int linha, const QVariant &valor) {
        ExecutaComando(QString("UPDATE PJ_DEMONSTRACAO_RESULTADO SET Linha_%1 = ? WHERE "
                               "In_Declaracao = ?")
                           .arg(linha),
                       {valor, RegDeclaracao.In_Declaracao});
    };
    for (const Caso &caso : casos) {
        // Adds the line number to the message of any check that fails in this turn.
        SCOPED_TRACE(caso.linha);
        const QString referencia = QString("F06A  I%1C1").arg(caso.linha);
        EXPECT_EQ(Le_Celula_Outra_Ficha(montagem, "F06A  I53C1", 1), M("10"));
        grava(caso.linha, caso.guardado); // the write drops the rows read
        EXPECT_EQ(Le_Celula_Outra_Ficha(montagem, "F06A  I53C1", 1), M("10"));
        EXPECT_EQ(Le_Celula_Outra_Ficha(montagem, referencia, 1), caso.esperado);
        grava(53, M("10").ParaVariant());
        EXPECT_EQ(Le_Celula_Outra_Ficha(montagem, "F06A  I53C1", 1), M("10"));
        EXPECT_EQ(Le_Celula_Outra_Ficha(montagem, referencia, 1), caso.esperado);
        EXPECT_THROW(Le_Celula_Outra_Ficha(montagem, "F06A  I99C1", 1), ErroZovi);
    }
}

// How a sheet's table is read comes from the dictionary and schema of the database open: opened
// again, the database is read by its own.
TEST_F(TransportesFicha, LeiturasSeguemABaseAbertaDeNovo) {
    Recomeca();
    Poe({"06A", 53, 1, 1, "10"});
    EscondeDoDicionario("06A");
    // The stored 10 is still there. What is lacking is the dictionary's entry for 06A, without
    // which its table cannot be read.
    EXPECT_THROW(Le_Celula_Outra_Ficha(montagem, "F06A  I53C1", 1), ErroZovi);
    // The dictionaries are loaded again only once the database is open, as they come from it.
    // Neither the hidden entry nor the failed reading may outlive the reopening.
    FechaBancoPrincipal();
    AbreBancoPrincipal();
    CarregaDicionarios();
    EXPECT_EQ(Le_Celula_Outra_Ficha(montagem, "F06A  I53C1", 1), M("10"));
}

TEST_F(TransportesFicha, ValoresLevadosAGradeEAosTransportes) {
    Recomeca();
    Poe({"06A", 53, 1, 1, "12,3456"});
    MontaFichaSintetica(montagem, "08", 12, 5);
    CaptacaoSintetica(montagem, 11, CaptacaoTransporte, "#F08   I11");
    CaptacaoSintetica(montagem, 10, CaptacaoTransporte, "F06A  I53C1");
    CaptacaoSintetica(montagem, 9, CaptacaoTransporte, "");
    CelulaSintetica(montagem, 9, 2) = "mantido";
    Calcula_Transportes_Ficha(montagem, "08");
    EXPECT_EQ(CelulaSintetica(montagem, 11, 2), "12,35");
    EXPECT_EQ(CelulaSintetica(montagem, 10, 2), "12,35");
    EXPECT_EQ(LeTransporteMemoria(montagem.aTransportes, "08", 11, 1, 1), "12,35");
    // A line without a source keeps its value and is not stored.
    EXPECT_EQ(CelulaSintetica(montagem, 9, 2), "mantido");
    EXPECT_EQ(LeTransporteMemoria(montagem.aTransportes, "08", 9, 1, 1), TextoTransporteAusente);
    // A value equal to the stored one writes nothing.
    CelulaSintetica(montagem, 11, 2) = "igual";
    Calcula_Transportes_Ficha(montagem, "08");
    EXPECT_EQ(CelulaSintetica(montagem, 11, 2), "igual");
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

// A line's source is found once and read in every period: each period its own row (none: 0); a
// line the table lacks is a fault at the first period with a row, after the lines before it.
TEST_F(TransportesFicha, OrigemLidaEmCadaPeriodo) {
    Recomeca();
    // Only quarters 2 and 4 have a row, which tells a missing row apart from a fault in the lines
    // below.
    Poe({"06A", 53, 1, 2, "20"});
    Poe({"06A", 53, 1, 4, "40,125"});
    MontaFichaSintetica(montagem, "08", 12, 5);
    CaptacaoSintetica(montagem, 10, CaptacaoTransporte, "F06A  I53C1");
    CaptacaoSintetica(montagem, 11, CaptacaoTransporte, "F06A  I99C1");
    Calcula_Transportes_Ficha(montagem, "08");
    // Quarters 1 and 3 have no row and give 0; 40,125 is rounded up to 40,13. Quarter n is in grid
    // column n + 1.
    const QStringList esperados = {"0", "20", "0", "40,13"};
    for (int trimestre = 1; trimestre <= 4; ++trimestre) {
        EXPECT_EQ(CelulaSintetica(montagem, 10, trimestre + 1), esperados[trimestre - 1])
            << trimestre;
        EXPECT_EQ(CelulaSintetica(montagem, 11, trimestre + 1), "0") << trimestre;
    }
    EXPECT_EQ(LeTransporteMemoria(montagem.aTransportes, "08", 10, 4, 1), "40,13");
    // Quarter 4 would fail in the same way, so a single box shows that the first fault ended the
    // routine. Item 10 comes earlier and was already complete in all four quarters.
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Ok + Caixa::Critico);
}

TEST_F(TransportesFicha, RecalculoDaDeclaracaoETotaisTransportados) {
    Recomeca();
    Poe({"06A", 53, 1, 1, "1000"});
    MontaFichaSintetica(montagem, "08", 12, 5);
    CaptacaoSintetica(montagem, 11, CaptacaoTransporte, "#F08   I11");
    // The source is the same 1000 that the rule of item 11 reads. The two lines differ only in how
    // they are captured, and that decides whether the grid or the transported values receive it.
    CaptacaoSintetica(montagem, 10, CaptacaoTransporteTotal, "F06A  I53C1");
    RecalculandoDeclaracao = true;
    Calcula_Transportes_Ficha(montagem, "08");
    // The grid keeps the stored value; the transported values get the new one.
    EXPECT_EQ(CelulaSintetica(montagem, 11, 2), "0");
    EXPECT_EQ(LeTransporteMemoria(montagem.aTransportes, "08", 11, 1, 1), "1000");
    // A line drawn as a total is rewritten, formatted, and never stored.
    EXPECT_EQ(CelulaSintetica(montagem, 10, 2), "1.000,00");
    EXPECT_EQ(LeTransporteMemoria(montagem.aTransportes, "08", 10, 1, 1), TextoTransporteAusente);
}

TEST_F(TransportesFicha, SituacaoEspecialSoNasFichas06) {
    Recomeca();
    Poe({"05A", 25, 1, 1, "7"});
    RegDeclaracao.In_Situacao_Declaracao = "1";
    // Both sheets use the same reference and the same stored 7, so the sheet code alone decides.
    // In this situation 04A keeps its "0" and 06A still takes the value.
    for (const QString ficha : {"04A", "06A"}) {
        MontaFichaSintetica(montagem, ficha, 5, 5);
        CaptacaoSintetica(montagem, 1, CaptacaoTransporte, "F05A  I25C1");
        Calcula_Transportes_Ficha(montagem, ficha);
        EXPECT_EQ(CelulaSintetica(montagem, 1, 2), ficha == "06A" ? "7" : "0")
            << ficha.toStdString();
    }
}

TEST_F(TransportesFicha, FalhaTerminaARotinaComACaixa) {
    Recomeca();
    // Sheet 13 has no row here, so the rules of both lines fail. The routine must catch the fault
    // itself and end at the first line: going on to the second would show another box.
    MontaFichaSintetica(montagem, "14B", 3, 5);
    CaptacaoSintetica(montagem, 1, CaptacaoTransporte, "#F14B  I01");
    CaptacaoSintetica(montagem, 2, CaptacaoTransporte, "#F14B  I02");
    Calcula_Transportes_Ficha(montagem, "14B");
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Ok + Caixa::Critico);
}

} // namespace
} // namespace zovi::teste
