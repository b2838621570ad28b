/*
 * Feeds hand-built sheet rows to Criticas_Cruzadas and compares the error rows it leaves in the
 * store with the expected texts, in order. A table of Caso goes to Roda, which restores the
 * default declaration, lets the case change it and calls Critica to build the row, run the checks
 * and read the findings back. The global RegDeclaracao, leitura and the store are shared by these
 * steps, so they are set before the checks run. The last two tests go to the walk over a sheet's
 * values and to NaoZero directly.
 */
#include "fileformat/leiauteFichas.h"
#include "import/checks/criticaDominio.h"
#include "import/checks/criticasCruzadas.h"
#include "import/checks/regrasCruzadas.h"
#include "import/leituraEmCurso.h"
#include "import/records/importacaoRegistro.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "support/declaracoesTeste.h"
#include "support/importacaoTeste.h"
#include "support/linhasTeste.h"

#include <limits>

namespace zovi {
namespace {

// A CNPJ is an eight-digit root, a four-digit establishment number and two check digits. The
// establishment rows below carry just the last six digits, whose check digits hold only with this
// root 11222333: 0001 takes 81, 0002 takes 62 and 0003 takes 43.
const QString CNPJCruzadas = "11222333000181";
const qint64 Um = 10000; // 1.00 as stored

using Colunas = QList<QPair<QString, QVariant>>;

// One row for the checks and what they should report. declaracao runs after the defaults are
// restored, so it states just the differences. An empty erros means that the record must be
// accepted.
struct Caso {
    const char *nome;
    std::function<void()> declaracao;
    const char *ficha;
    Colunas colunas;
    // Each text is sequence, R with the sheet's number, field order, error code and a last figure:
    // 00007|R50|09|900915|4 is record 7, sheet 50, field 09. Sheets 50A and 50B both come out as
    // R50.
    QStringList erros;
};

// Calling an empty std::function throws std::bad_function_call, so a case that keeps the default
// declaration passes this.
void Nada() {}

// A row of a sheet given column by column, through the sheet's cross checks, over a
// declaration of the import.
class CriticasFichas : public teste::TesteImportacao {
protected:
    // The declaration row is inserted before DeclaracaoPadrao, which copies its key; the other way
    // round, RegDeclaracao.In_Declaracao would hold 0 and not the key Critica reads the findings
    // by.
    void SetUp() override {
        TesteImportacao::SetUp();
        declaracao = teste::InsereDeclaracao();
        DeclaracaoPadrao();
    }

    // A real-profit declaration of the whole year 2004, quarterly, without event.
    void DeclaracaoPadrao() {
        // A fresh TypeDeclaracao also clears the fields not listed here, such as In_AtivRural or
        // In_Isencao_Reducao; without it a value set by one case would reach the next.
        RegDeclaracao = TypeDeclaracao();
        RegDeclaracao.In_Declaracao = declaracao;
        RegDeclaracao.Nu_CNPJ = CNPJCruzadas;
        RegDeclaracao.In_Situacao_Declaracao = "0";
        RegDeclaracao.In_Forma_Tributacao = "1";
        RegDeclaracao.In_Qualificacao_PJ = "1";
        RegDeclaracao.In_Forma_Apuracao = "2";
        // One character a quarter, 1 when it lies in the period: 1011 leaves out the second. The
        // dates below are day, then month.
        RegDeclaracao.In_Trimestres_Periodo = "1111";
        RegDeclaracao.Da_Periodo_Inicial = "0101";
        RegDeclaracao.Da_Periodo_Final = "3112";
        RegDeclaracao.Co_Atividade_Economica = "0111202";
        RegDeclaracao.In_Evento = "0";
        RegDeclaracao.In_Refis = "0";
    }

    // The error rows of the record; valido tells whether it may still be stored.
    QStringList Critica(const QString &ficha, const Colunas &colunas, bool *valido = nullptr) {
        // Just the findings are cleared, so that those of the previous call are not read again.
        // Rows a test inserted in other tables stay, and the repetition tests count on that.
        Executa("DELETE FROM ERRO_PENDENCIA");
        leitura.RsDicLayout = SQLDicFichasDicLinhas(ficha);
        EXPECT_TRUE(leitura.RsDicLayout.has_value());
        RegistroTabela linha = NovaLinhaImportada(leitura.RsDicLayout->No_Tabela);
        for (const auto &[coluna, valor] : colunas)
            DefineValorColuna(linha, coluna, valor);
        // leitura outlives the call, so a refusal left by the last record has to be undone before
        // the checks run.
        leitura.RegistroValido = true;
        leitura.SequenciaRegistro = 7;
        Criticas_Cruzadas(leitura, ficha, linha);
        const QStringList erros = Erros(declaracao);
        if (valido)
            *valido = leitura.RegistroValido;
        else
            EXPECT_EQ(leitura.RegistroValido, erros.isEmpty()) << erros.join("\n").toStdString();
        return erros;
    }

    // Each case over the default declaration that the case changes.
    void Roda(const QList<Caso> &casos) {
        // The order matters: defaults, the case's change, then the checks, which read the global
        // declaration. SCOPED_TRACE adds the case's name to the failures raised in this pass,
        // those inside Critica included.
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.nome);
            DeclaracaoPadrao();
            c.declaracao();
            EXPECT_EQ(Critica(c.ficha, c.colunas), c.erros);
        }
    }

    qint64 declaracao = 0;
};

// Sheet 19's amounts sit twelve fields after their line number: Linha_01 is field 13, Linha_08
// field 20 and Linha_28 field 40. Field 12 is the sponsor's CNPJ. The flags for physical, legal
// and immune persons decide which of them may be filled.
TEST_F(CriticasFichas, SpecialRegimeSheet19) {
    const auto valores = [](Colunas c) {
        c.append({{"Linha_01", Um}, {"Linha_02", Um}, {"Linha_08", Um}, {"Linha_28", Um}});
        return c;
    };
    // With no flag set, each filled field gives 900850. With In_Pessoa_Fisica alone Linha_01
    // passes, Linha_02 and Linha_28 give 900870, and Linha_08, which belongs to the missing second
    // quarter, gives 900050 instead. In the last case, period 0011, Linha_01 and Linha_09 fall in
    // missing quarters while Linha_15 falls in one that is kept.
    const QList<Caso> casos = {
        {"no kind: every value refused",
         Nada,
         "19",
         valores({{"Nu_CNPJ_Patrocinador", CNPJCruzadas}}),
         {"00007|R19|12|900850|4", "00007|R19|13|900850|4", "00007|R19|14|900850|4",
          "00007|R19|20|900850|4", "00007|R19|40|900850|4"}},
        {"no sponsor's CNPJ: no finding at 12",
         Nada,
         "19",
         {{"Nu_CNPJ_Patrocinador", ""}, {"Linha_05", Um}},
         {"00007|R19|17|900850|4"}},
        {"physical persons only, quarter 2 outside the period",
         [] { RegDeclaracao.In_Trimestres_Periodo = "1011"; },
         "19",
         valores({{"Nu_CNPJ_Patrocinador", CNPJCruzadas}, {"In_Pessoa_Fisica", true}}),
         {"00007|R19|12|900860|4", "00007|R19|14|900870|4", "00007|R19|20|900050|4",
          "00007|R19|40|900870|4"}},
        {"immune only: lines 01 of the quarters in the period pass",
         Nada,
         "19",
         {{"In_Pessoa_Imune", true}, {"Linha_01", Um}, {"Linha_08", Um}},
         {}},
        {"legal entities: every value of a quarter outside the period",
         [] { RegDeclaracao.In_Trimestres_Periodo = "0011"; },
         "19",
         {{"In_Pessoa_Juridica", true}, {"Linha_01", Um}, {"Linha_09", Um}, {"Linha_15", Um}},
         {"00007|R19|13|900050|4", "00007|R19|21|900050|4"}},
    };
    Roda(casos);
}

// Sheet 28 compares an establishment's activity and dates with the declaration, with separate
// codes for the head office (0001) and a branch. Sheets 29 to 31 check which lines may be filled
// for the movement flag or the column.
TEST_F(CriticasFichas, ExciseTaxSheets) {
    const auto filial = [](const char *inicio, const char *fim) {
        return Colunas{{"Nu_CNPJ_Estabelecimento", "000262"},
                       {"Co_Tipo_Estabelecimento", "00"},
                       {"Co_Atividade_Economica", "0111202"},
                       {"Da_Periodo_Inicial", inicio},
                       {"Da_Periodo_Final", fim}};
    };
    const auto matriz = [](const char *atividade, const char *inicio, const char *fim) {
        return Colunas{{"Nu_CNPJ_Estabelecimento", "000181"},
                       {"Co_Tipo_Estabelecimento", "00"},
                       {"Co_Atividade_Economica", atividade},
                       {"Da_Periodo_Inicial", inicio},
                       {"Da_Periodo_Final", fim}};
    };
    // From 15 January to 30 November. As text 0102 sorts before 1501 although 1 February is the
    // later date, so the first case passes only if the month is compared before the day; 1001, 10
    // January, is truly earlier and is refused.
    const auto de1501 = [] {
        RegDeclaracao.Da_Periodo_Inicial = "1501";
        RegDeclaracao.Da_Periodo_Final = "3011";
    };
    // On sheet 29 the flag and the lines must agree, so movement without amounts and an amount
    // without movement both give 900835. The field of a finding is not derived in one way: on
    // sheet 30 Linha_09 is reported at 16, its number plus 7, whereas Linha_13 and Linha_18, like
    // the lines of sheet 31, are reported at their own numbers.
    const QList<Caso> casos = {
        {"branch from 0102 in a declaration from 1501", de1501, "28", filial("0102", "3011"), {}},
        {"branch from 1001 in a declaration from 1501",
         de1501,
         "28",
         filial("1001", "3011"),
         {"00007|R28|12|900812|4"}},
        {"branch to 3112 in a declaration to 3011",
         de1501,
         "28",
         filial("0102", "3112"),
         {"00007|R28|13|900814|4"}},
        {"head office with the declaration's dates",
         Nada,
         "28",
         matriz("0111202", "0101", "3112"),
         {}},
        {"head office of another activity and other dates",
         Nada,
         "28",
         matriz("0000000", "0201", "3011"),
         {"00007|R28|09|900805|4", "00007|R28|12|900807|4", "00007|R28|13|900809|4"}},
        {"branch of an unknown activity",
         Nada,
         "28",
         {{"Nu_CNPJ_Estabelecimento", "000262"},
          {"Co_Tipo_Estabelecimento", "00"},
          {"Co_Atividade_Economica", "9999999"},
          {"Da_Periodo_Inicial", "0101"},
          {"Da_Periodo_Final", "3112"}},
         {"00007|R28|09|900804|4"}},
        {"check digits and type",
         Nada,
         "28",
         {{"Nu_CNPJ_Estabelecimento", "000299"},
          {"Co_Tipo_Estabelecimento", "99"},
          {"Co_Atividade_Economica", "0111202"},
          {"Da_Periodo_Inicial", "0101"},
          {"Da_Periodo_Final", "3112"}},
         {"00007|R28|07|900806|4", "00007|R28|08|900806|4"}},
        {"29 with movement and no lines",
         Nada,
         "29",
         {{"In_Movimento", "1"}, {"Linha_02", 0}, {"Linha_03", 0}},
         {"00007|R29|09|900835|4"}},
        {"29 without movement and no lines",
         Nada,
         "29",
         {{"In_Movimento", "0"}, {"Linha_02", 0}, {"Linha_03", 0}},
         {}},
        {"29 without movement, line 02",
         Nada,
         "29",
         {{"In_Movimento", "0"}, {"Linha_02", Um}, {"Linha_03", 0}},
         {"00007|R29|09|900835|4"}},
        {"30 column 3: line 09 only",
         Nada,
         "30",
         {{"In_Coluna", 3}, {"Linha_09", Um}, {"Linha_13", Um}},
         {"00007|R30|16|900800|4"}},
        {"30 column 2: lines 13 to 18 by their numbers",
         Nada,
         "30",
         {{"In_Coluna", 2}, {"Linha_09", Um}, {"Linha_13", Um}, {"Linha_18", Um}},
         {"00007|R30|13|900810|4", "00007|R30|18|900810|4"}},
        {"31 column 1",
         Nada,
         "31",
         {{"In_Coluna", 1}, {"Linha_07", Um}, {"Linha_12", Um}, {"Linha_19", Um}},
         {"00007|R31|07|900230|4", "00007|R31|19|900230|4"}},
    };
    Roda(casos);
}

// The result statements and the income-tax and social-contribution sheets: a rule a case, its
// line filled alone, found under the field of that line (the line's number plus 7).
TEST_F(CriticasFichas, ResultAndTaxSheets) {
    // Turns a change to a declaration into the argumentless function a Caso holds. RegDeclaracao
    // is reached when the case runs, after Roda has reset it, not when the table is built.
    const auto com = [](std::function<void(TypeDeclaracao &)> muda) {
        return [muda] { muda(RegDeclaracao); };
    };
    const auto rural = com([](TypeDeclaracao &d) { d.In_AtivRural = "1"; });
    const auto financeira = com([](TypeDeclaracao &d) { d.In_Qualificacao_PJ = "2"; });
    const auto isencao = com([](TypeDeclaracao &d) { d.In_Isencao_Reducao = "1"; });
    const auto refis = com([](TypeDeclaracao &d) { d.In_Refis = "1"; });
    const auto arbitrado = com([](TypeDeclaracao &d) { d.In_Forma_Tributacao = "3"; });
    const auto imune = com([](TypeDeclaracao &d) {
        d.In_Forma_Tributacao = "6";
        d.In_Qualificacao_PJ = "0";
        d.In_Tipo_Entidade_Imunes_Isentas = "01";
    });
    // For the monthly sheets 11 and 16, whose findings sit at the line number plus 8, not 7:
    // Linha_06 comes out at field 14.
    const auto mensal = [](const char *linha, const char *forma, int mes) {
        return Colunas{{linha, Um}, {"In_Forma_Calc", forma}, {"In_Mes", mes}};
    };
    // The quarter is a rule of its own on some lines: Linha_38 of sheet 17 gives 900620 in quarter
    // 3 but, in quarter 4 and column 2, just the column's 900230. A new case should pick quarter
    // and column so that one rule fires.
    const auto trimestre = [](const char *linha, const char *t, int coluna = 1) {
        return Colunas{{linha, Um}, {"In_Trimestre", t}, {"In_Coluna", coluna}};
    };
    // Some lines appear twice to separate the rules behind them. Linha_13 of sheet 14B gives
    // 900624 without exemption and 900634 with it; Linha_07 of sheet 18A gives 900780 outside
    // Refis and 900230 inside. Linha_12 of sheet 11 marks a limit: month 7 is refused, month 8
    // passes.
    const QList<Caso> casos = {
        {"04 line 41 outside arbitrated annual",
         Nada,
         "04A",
         {{"Linha_41", Um}},
         {"00007|R04|48|900570|2"}},
        {"04 line 52 of rural activity",
         rural,
         "04A",
         {{"Linha_52", Um}},
         {"00007|R04|59|900570|2"}},
        {"06 column 1 line 10", Nada, "06A", trimestre("Linha_10", "4"), {"00007|R06|17|900230|2"}},
        {"07 line 16 without rural activity",
         Nada,
         "07",
         trimestre("Linha_16", "4"),
         {"00007|R07|23|900580|2"}},
        {"09A column 1 line 42 without rural activity",
         Nada,
         "09A",
         trimestre("Linha_42", "4"),
         {"00007|R09|49|900603|2"}},
        {"09A column 1 line 43", Nada, "09A", trimestre("Linha_43", "4"), {}},
        {"11 line 06 without a form of calculation",
         Nada,
         "11",
         mensal("Linha_06", "0", 9),
         {"00007|R11|14|900640|2"}},
        {"11 line 06 on balance in the first month",
         Nada,
         "11",
         mensal("Linha_06", "1", 1),
         {"00007|R11|14|900630|2"}},
        {"11 line 11 without a form of calculation",
         Nada,
         "11",
         mensal("Linha_11", "0", 9),
         {"00007|R11|19|900640|2"}},
        {"11 line 12 in July", Nada, "11", mensal("Linha_12", "1", 7), {"00007|R11|20|900645|2"}},
        {"11 line 12 in August", Nada, "11", mensal("Linha_12", "1", 8), {}},
        {"12 line 17 quarterly",
         Nada,
         "12A",
         trimestre("Linha_17", "4"),
         {"00007|R12|24|900650|2"}},
        {"12 line 18 quarterly",
         Nada,
         "12A",
         trimestre("Linha_18", "4"),
         {"00007|R12|25|900650|2"}},
        {"12 line 12 of a financial company",
         financeira,
         "12A",
         trimestre("Linha_12", "4"),
         {"00007|R12|19|900650|2"}},
        {"12 line 13 of a financial company",
         financeira,
         "12A",
         trimestre("Linha_13", "4"),
         {"00007|R12|20|900650|2"}},
        {"12 line 19 in quarter 2",
         Nada,
         "12A",
         trimestre("Linha_19", "2"),
         {"00007|R12|26|900655|2"}},
        {"14 line 13 without exemption",
         Nada,
         "14B",
         trimestre("Linha_13", "4"),
         {"00007|R14|20|900624|2"}},
        {"14 line 14 without Refis",
         Nada,
         "14B",
         trimestre("Linha_14", "4"),
         {"00007|R14|21|900625|2"}},
        {"14 line 13 of an exemption without profits abroad",
         isencao,
         "14B",
         trimestre("Linha_13", "4"),
         {"00007|R14|20|900634|2"}},
        {"14 line 30 in quarter 1",
         Nada,
         "14B",
         trimestre("Linha_30", "1"),
         {"00007|R14|37|900655|2"}},
        {"14 line 65 of an exemption in quarter 2",
         isencao,
         "14B",
         trimestre("Linha_65", "2"),
         {"00007|R14|72|900655|2"}},
        {"15 line 32 in quarter 1",
         Nada,
         "15",
         trimestre("Linha_32", "1"),
         {"00007|R15|39|900655|2"}},
        {"16 line 04 in September",
         Nada,
         "16",
         mensal("Linha_04", "1", 9),
         {"00007|R16|12|900635|2"}},
        {"16 line 05 without a form of calculation",
         Nada,
         "16",
         mensal("Linha_05", "0", 12),
         {"00007|R16|13|900750|2"}},
        {"16 line 05 on balance in the first month",
         Nada,
         "16",
         mensal("Linha_05", "1", 1),
         {"00007|R16|13|900630|2"}},
        {"16 line 11 in July", Nada, "16", mensal("Linha_11", "1", 7), {"00007|R16|19|900645|2"}},
        {"17 line 13 of a financial company",
         financeira,
         "17",
         trimestre("Linha_13", "4"),
         {"00007|R17|20|900250|2"}},
        {"17 column 1 line 31", Nada, "17", trimestre("Linha_31", "4"), {"00007|R17|38|900230|2"}},
        {"17 column 2 line 38",
         Nada,
         "17",
         trimestre("Linha_38", "4", 2),
         {"00007|R17|45|900230|2"}},
        {"17 line 32 without rural activity",
         Nada,
         "17",
         trimestre("Linha_32", "4"),
         {"00007|R17|39|900629|2"}},
        {"17 line 38 in quarter 3",
         Nada,
         "17",
         trimestre("Linha_38", "3"),
         {"00007|R17|45|900620|2"}},
        {"17 line 41 in quarter 3",
         Nada,
         "17",
         trimestre("Linha_41", "3"),
         {"00007|R17|48|900620|2"}},
        {"17 line 50 in quarter 2",
         Nada,
         "17",
         trimestre("Linha_50", "2"),
         {"00007|R17|57|900655|2"}},
        {"17 line 43 quarterly", Nada, "17", trimestre("Linha_43", "4"), {"00007|R17|50|900770|2"}},
        {"17 line 44 quarterly", Nada, "17", trimestre("Linha_44", "4"), {"00007|R17|51|900770|2"}},
        {"18 line 07 without Refis",
         Nada,
         "18A",
         trimestre("Linha_07", "4"),
         {"00007|R18|14|900780|2"}},
        {"18 line 08 without Refis",
         Nada,
         "18A",
         trimestre("Linha_08", "4"),
         {"00007|R18|15|900780|2"}},
        {"18 line 07 in Refis without assets abroad",
         refis,
         "18A",
         trimestre("Linha_07", "4"),
         {"00007|R18|14|900230|2"}},
        {"18 line 17 of arbitrated profit",
         arbitrado,
         "18A",
         trimestre("Linha_17", "4"),
         {"00007|R18|24|900250|2"}},
        {"18 line 15 in quarter 3",
         Nada,
         "18A",
         trimestre("Linha_15", "3"),
         {"00007|R18|22|900620|2"}},
        {"18 line 23 in quarter 2",
         Nada,
         "18A",
         trimestre("Linha_23", "2"),
         {"00007|R18|30|900655|2"}},
        {"18B line 03 of an immune entity",
         imune,
         "18B",
         trimestre("Linha_03", "4"),
         {"00007|R18|10|900775|2"}},
        {"18B line 04 quarterly",
         imune,
         "18B",
         trimestre("Linha_04", "4"),
         {"00007|R18|11|900770|2"}},
        {"18B line 05 quarterly",
         imune,
         "18B",
         trimestre("Linha_05", "4"),
         {"00007|R18|12|900770|2"}},
    };
    Roda(casos);
}

// Repetition is checked against stored rows by number and by sequence, each with its own field and
// code: 900017 at field 07 for the number, 900016 at field 03 for the sequence.
TEST_F(CriticasFichas, ExciseTaxEstablishmentSavedEarlierIsARepetition) {
    teste::InsereLinha("IPI_ESTABELECIMENTOS",
                       {{"In_Declaracao", declaracao}, {"Nu_CNPJ_Estabelecimento", "000262"}});
    EXPECT_EQ(Critica("28", {{"Nu_CNPJ_Estabelecimento", "000262"},
                             {"Co_Tipo_Estabelecimento", "00"},
                             {"Co_Atividade_Economica", "0111202"},
                             {"Da_Periodo_Inicial", "0101"},
                             {"Da_Periodo_Final", "3112"}}),
              QStringList{"00007|R28|07|900017|4"});
    // The sequence of a stored establishment, under another number.
    teste::InsereLinha("IPI_ESTABELECIMENTOS", {{"In_Declaracao", declaracao},
                                                {"In_Seq_Estabelecimento", 5},
                                                {"Nu_CNPJ_Estabelecimento", "000343"}});
    // 000181 is not stored, so only the shared sequence 5 is found. As it is the head office, its
    // activity and dates repeat the declaration's, which keeps the head office rules quiet.
    EXPECT_EQ(Critica("28", {{"In_Seq_Estabelecimento", 5},
                             {"Nu_CNPJ_Estabelecimento", "000181"},
                             {"Co_Tipo_Estabelecimento", "00"},
                             {"Co_Atividade_Economica", "0111202"},
                             {"Da_Periodo_Inicial", "0101"},
                             {"Da_Periodo_Final", "3112"}}),
              QStringList{"00007|R28|03|900016|4"});
}

// An operation whose fields suit its type; the case's columns replace some.
Colunas Operacao(const char *tipo, const Colunas &outras) {
    // The base is a type 1 goods operation that passes on sheet 39: goods fields filled, no
    // adjustment, no interest, no nature and currency 000.
    Colunas c = {{"Co_Tipo_Operacao", tipo},
                 {"No_Descricao", "CAFE"},
                 {"Va_Total", Um},
                 {"Co_Produto_NCM", "09011110"},
                 {"Qt_produto_NCM", 5},
                 {"Co_Unidade_Medida", "10"},
                 {"In_Op_Sujeita_Ajuste", false},
                 {"In_Metodo_Ajuste", "0"},
                 {"Va_Preco_Medio_Praticado", 0},
                 {"Va_Preco_Medio_Apurado", 0},
                 {"Va_Ajuste", 0},
                 {"Va_Juros", 0},
                 {"Va_Taxa_Juros_Minimo", 0},
                 {"Va_Taxa_Juros_Maximo", 0},
                 {"Co_Natureza_CNC", ""},
                 {"Co_Moeda", "000"}};
    // Columns are applied in turn, so when outras names one twice the last value stays; the cases
    // that extend a shared list rely on it. The inner binding is a reference and writes into c. A
    // name missing from c is dropped in silence, so a new column has to join the base list first.
    for (const auto &[coluna, valor] : outras)
        for (auto &[nome, v] : c)
            if (nome == coluna)
                v = valor;
    return c;
}

// The type of an operation decides which fields must be filled and which must be empty, and sheets
// 39 and 41 differ in both rules and codes. The rows of sheets 40, 43, 44 and 54 are given
// directly, without Operacao.
TEST_F(CriticasFichas, ForeignTradeAndAbroadSheets) {
    const Colunas semMercadoria = {{"No_Descricao", ""},      {"Va_Total", 0},
                                   {"Co_Produto_NCM", ""},    {"Qt_produto_NCM", 0},
                                   {"Co_Unidade_Medida", ""}, {"Va_Juros", Um}};
    // The flag is set while the method and both prices stay at the zeros of the base, so the type
    // 4 case reports the flag at 13 and the three unfilled fields at 14, 15 and 16.
    Colunas ajuste = semMercadoria;
    ajuste.append({{"In_Op_Sujeita_Ajuste", true}});
    // An NCM of eight zeros gives 900671 for type 1 and 900675 for type 2 on sheet 39, while type
    // 2 of sheet 41 accepts it. On sheet 41 type 5 refuses interest and type 4 requires it. On
    // sheet 54 the outer blanks of the description do not count, and one filled year is enough to
    // keep field 10 quiet; with both at 0 it gives 900940.
    const QList<Caso> casos = {
        {"39 type 1 as filled", Nada, "39", Operacao("1", {}), {}},
        {"39 type 1, nature of zeros as the file keeps an empty one",
         Nada,
         "39",
         Operacao("1", {{"Co_Natureza_CNC", "00000"}}),
         {}},
        {"39 type 1 with a nature and a currency",
         Nada,
         "39",
         Operacao("1", {{"Co_Natureza_CNC", "10100"}, {"Co_Moeda", "008"}}),
         {"00007|R39|21|900704|4", "00007|R39|22|900704|4"}},
        {"39 type 4 subject to adjustment, method 0, prices 0",
         Nada,
         "39",
         Operacao("4", ajuste),
         {"00007|R39|13|900666|4", "00007|R39|14|900700|4", "00007|R39|15|900700|4",
          "00007|R39|16|900700|4"}},
        {"39 type 1, NCM of zeros",
         Nada,
         "39",
         Operacao("1", {{"Co_Produto_NCM", "00000000"}}),
         {"00007|R39|10|900671|4"}},
        {"39 type 2, NCM of zeros",
         Nada,
         "39",
         Operacao(
             "2",
             {{"Co_Produto_NCM", "00000000"}, {"Qt_produto_NCM", 0}, {"Co_Unidade_Medida", ""}}),
         {"00007|R39|10|900675|4"}},
        {"41 type 2, NCM of zeros",
         Nada,
         "41",
         Operacao("2", {{"Co_Produto_NCM", "00000000"},
                        {"Qt_produto_NCM", 0},
                        {"Co_Unidade_Medida", ""},
                        {"In_Metodo_Ajuste", "1"},
                        {"Va_Preco_Medio_Praticado", Um},
                        {"Va_Preco_Medio_Apurado", Um}}),
         {}},
        {"41 type 5 without interest",
         Nada,
         "41",
         Operacao("5", {{"Co_Produto_NCM", ""},
                        {"Qt_produto_NCM", 0},
                        {"Co_Unidade_Medida", ""},
                        {"No_Descricao", ""}}),
         {}},
        {"41 type 5 with interest",
         Nada,
         "41",
         Operacao("5", {{"Co_Produto_NCM", ""},
                        {"Qt_produto_NCM", 0},
                        {"Co_Unidade_Medida", ""},
                        {"No_Descricao", ""},
                        {"Va_Juros", Um}}),
         {"00007|R41|18|900708|4"}},
        {"41 type 4: the interest is required",
         Nada,
         "41",
         Operacao("4", {{"Co_Produto_NCM", ""},
                        {"Qt_produto_NCM", 0},
                        {"Co_Unidade_Medida", ""},
                        {"No_Descricao", ""},
                        {"Va_Total", 0}}),
         {"00007|R41|18|900709|4"}},
        {"40 in the home country", Nada, "40", {{"Co_pais", "105"}}, {"00007|R40|08|900685|4"}},
        {"43 in the home country", Nada, "43", {{"Co_pais", "105"}}, {"00007|R43|08|900685|4"}},
        {"44 has no rules", Nada, "44", {{"Linha_01", Um}}, {}},
        {"54 description of two characters",
         Nada,
         "54",
         {{"Co_pais", "004"},
          {"No_Descricao", " AB "},
          {"Va_AnoAnterior", Um},
          {"Va_AnoCalendario", 0}},
         {"00007|R54|09|900900|4"}},
        {"54 in the home country without values",
         Nada,
         "54",
         {{"Co_pais", "105"},
          {"No_Descricao", "CASA"},
          {"Va_AnoAnterior", 0},
          {"Va_AnoCalendario", 0}},
         {"00007|R54|08|900685|4", "00007|R54|10|900940|4"}},
    };
    Roda(casos);
}

// Each rule of the operations of sheets 39 and 41: one field of a passing operation changed,
// found under that field.
TEST_F(CriticasFichas, OperationRulesOneFieldEach) {
    // Type 4 (interest) carries no goods and its interest; type 1 of sheet 41 its adjustment.
    const Colunas juros = {{"No_Descricao", ""},  {"Va_Total", 0},           {"Co_Produto_NCM", ""},
                           {"Qt_produto_NCM", 0}, {"Co_Unidade_Medida", ""}, {"Va_Juros", Um}};
    // Sheet 41 requires a method and both prices for type 1, while sheet 39 refuses them when the
    // operation is not subject to adjustment, so tipo1 adds these for sheet 41 only.
    const Colunas importacao = {{"In_Metodo_Ajuste", "1"},
                                {"Va_Preco_Medio_Praticado", Um},
                                {"Va_Preco_Medio_Apurado", Um}};
    // The case's columns go after the shared ones because Operacao keeps the last value: juros
    // followed by No_Descricao CAFE gives CAFE, not the empty text of juros.
    const auto mais = [](Colunas c, const Colunas &outras) {
        c.append(outras);
        return c;
    };
    const auto juros39 = [&](const Colunas &outras) { return Operacao("4", mais(juros, outras)); };
    const auto tipo1 = [&](const char *ficha, const Colunas &outras) {
        // ficha is a char pointer; going through QString compares the text and not the address.
        return Operacao("1", QString(ficha) == "41" ? mais(importacao, outras) : outras);
    };
    // The same slip has its own code by sheet: a missing total of type 1 is 900667 on sheet 39 and
    // 900668 on sheet 41, and a total on type 4 is 900665 and 900669. Unit 00 counts as no unit
    // and gives the 900730 of a missing product. The prices are separate fields, 15 and 16, that
    // share a code.
    const QList<Caso> casos = {
        {"39 type 4 as filled", Nada, "39", juros39({}), {}},
        {"39 type 4 with a description",
         Nada,
         "39",
         juros39({{"No_Descricao", "CAFE"}}),
         {"00007|R39|08|900660|4"}},
        {"39 type 1 without a total",
         Nada,
         "39",
         tipo1("39", {{"Va_Total", 0}}),
         {"00007|R39|09|900667|4"}},
        {"39 type 4 with a total",
         Nada,
         "39",
         juros39({{"Va_Total", Um}}),
         {"00007|R39|09|900665|4"}},
        {"39 type 4 with a unit",
         Nada,
         "39",
         juros39({{"Co_Unidade_Medida", "10"}}),
         {"00007|R39|12|900670|4"}},
        {"39 type 1 not subject, with a method",
         Nada,
         "39",
         tipo1("39", {{"In_Metodo_Ajuste", "1"}}),
         {"00007|R39|14|900702|4"}},
        {"39 type 1 not subject, with a practised price",
         Nada,
         "39",
         tipo1("39", {{"Va_Preco_Medio_Praticado", Um}}),
         {"00007|R39|15|900702|4"}},
        {"39 type 1 not subject, with a found price",
         Nada,
         "39",
         tipo1("39", {{"Va_Preco_Medio_Apurado", Um}}),
         {"00007|R39|16|900702|4"}},
        {"39 type 1 not subject, with an adjustment",
         Nada,
         "39",
         tipo1("39", {{"Va_Ajuste", Um}}),
         {"00007|R39|17|900664|4"}},
        {"39 type 4 without interest",
         Nada,
         "39",
         juros39({{"Va_Juros", 0}}),
         {"00007|R39|18|900673|4"}},
        {"41 type 1 as filled", Nada, "41", tipo1("41", {}), {}},
        {"41 type 4 as filled", Nada, "41", Operacao("4", juros), {}},
        {"41 type 1 without a description",
         Nada,
         "41",
         tipo1("41", {{"No_Descricao", ""}}),
         {"00007|R41|08|900672|4"}},
        {"41 type 4 with a description",
         Nada,
         "41",
         Operacao("4", mais(juros, {{"No_Descricao", "CAFE"}})),
         {"00007|R41|08|900710|4"}},
        {"41 type 1 without a total",
         Nada,
         "41",
         tipo1("41", {{"Va_Total", 0}}),
         {"00007|R41|09|900668|4"}},
        {"41 type 4 with a total",
         Nada,
         "41",
         Operacao("4", mais(juros, {{"Va_Total", Um}})),
         {"00007|R41|09|900669|4"}},
        {"41 type 1 without a product",
         Nada,
         "41",
         tipo1("41", {{"Co_Produto_NCM", ""}}),
         {"00007|R41|10|900730|4"}},
        {"41 type 1 without a quantity",
         Nada,
         "41",
         tipo1("41", {{"Qt_produto_NCM", 0}}),
         {"00007|R41|11|900730|4"}},
        {"41 type 1 with unit 00",
         Nada,
         "41",
         tipo1("41", {{"Co_Unidade_Medida", "00"}}),
         {"00007|R41|12|900730|4"}},
        {"41 type 4 with a product",
         Nada,
         "41",
         Operacao("4", mais(juros, {{"Co_Produto_NCM", "09011110"}})),
         {"00007|R41|10|900680|4"}},
        {"41 type 4 with a quantity",
         Nada,
         "41",
         Operacao("4", mais(juros, {{"Qt_produto_NCM", 5}})),
         {"00007|R41|11|900680|4"}},
        {"41 type 4 with a unit",
         Nada,
         "41",
         Operacao("4", mais(juros, {{"Co_Unidade_Medida", "10"}})),
         {"00007|R41|12|900720|4"}},
        {"41 type 4 with a method",
         Nada,
         "41",
         Operacao("4", mais(juros, {{"In_Metodo_Ajuste", "1"}})),
         {"00007|R41|14|900690|4"}},
        {"41 type 1 without a method",
         Nada,
         "41",
         tipo1("41", {{"In_Metodo_Ajuste", "0"}}),
         {"00007|R41|14|900740|4"}},
        {"41 type 1 without a practised price",
         Nada,
         "41",
         tipo1("41", {{"Va_Preco_Medio_Praticado", 0}}),
         {"00007|R41|15|900706|4"}},
        {"41 type 1 without a found price",
         Nada,
         "41",
         tipo1("41", {{"Va_Preco_Medio_Apurado", 0}}),
         {"00007|R41|16|900706|4"}},
        {"41 type 4 with a practised price",
         Nada,
         "41",
         Operacao("4", mais(juros, {{"Va_Preco_Medio_Praticado", Um}})),
         {"00007|R41|15|900707|4"}},
        {"41 type 4 with a found price",
         Nada,
         "41",
         Operacao("4", mais(juros, {{"Va_Preco_Medio_Apurado", Um}})),
         {"00007|R41|16|900707|4"}},
    };
    Roda(casos);
}

// Type and description are both empty. Sheet 39 still applies a description rule, 900663, and
// sheet 41 applies none. Other fields may have findings for such a row, so the lists are narrowed
// to field 08.
TEST_F(CriticasFichas, EmptyOperationTypeIsInEveryListOnSheet39Only) {
    const Colunas vazio = {{"Co_Tipo_Operacao", ""}, {"No_Descricao", ""}};
    // The bars on both sides tie the pattern to the field order; a bare 08 would also match a code
    // such as 900708.
    EXPECT_EQ(Critica("39", Operacao("", vazio)).filter("|08|"),
              QStringList{"00007|R39|08|900663|4"});
    EXPECT_EQ(Critica("41", Operacao("", vazio), nullptr).filter("|08|"), QStringList{});
}

// A partner of sheet 49 or 50A whose fields pass.
Colunas Socio(const Colunas &outras) {
    // A physical person (02) in the home country 105, with 10 percent and no representative. The
    // CPF 12345678909 is valid: its weighted sums 210 and 255 leave 1 and 2 modulo 11, which give
    // the check digits 0 and 9. The cases that want a bad CPF end it in 00.
    Colunas c = {{"Co_pais", "105"},
                 {"In_PF_PJ", "02"},
                 {"Nu_CPF_CNPJ", "12345678909"},
                 {"No_Nome_Empresarial", "JOSE DA SILVA"},
                 {"In_Qualificacao_Socio", "01"},
                 {"Va_Percentual_Total", 10 * Um},
                 {"Nu_CPF_Representante", ""},
                 {"In_Qualificacao_Repre", "0"}};
    for (const auto &[coluna, valor] : outras) {
        // achou tells a replaced column from a new one, which is added at the end; Operacao would
        // drop it.
        bool achou = false;
        for (auto &[nome, v] : c)
            if (nome == coluna) {
                v = valor;
                achou = true;
            }
        if (!achou)
            c.append({coluna, valor});
    }
    return c;
}

// Sheets 49 and 50A share Socio and their field orders but not all their rules, so several slips
// are tried on both. Sheet 50B has another shape: CPF at field 07 and name at 08, where 50A has
// them at 09 and 10.
TEST_F(CriticasFichas, PartnersAndManagers) {
    const auto imune = [] { RegDeclaracao.In_Forma_Tributacao = "6"; };
    // A CPF of ten digits passes on 49 and gives 900915 on 50A; an unknown country gives 900920 on
    // 49 and 900240 on 50A. The qualification has to suit the partner: 01 passes for a person at
    // home, 05 for one abroad and 03 for a company, and a mismatch gives 900965. Abroad, a missing
    // number is accepted once a representative with a qualification is given. 901000 covers the
    // declarant itself and, on 50A, a company that represents itself.
    const QList<Caso> casos = {
        {"49 as filled", Nada, "49", Socio({}), {}},
        {"49 abroad without number nor representative",
         Nada,
         "49",
         Socio({{"Co_pais", "004"}, {"Nu_CPF_CNPJ", ""}, {"In_Qualificacao_Socio", "05"}}),
         {"00007|R49|09|900980|4"}},
        {"49 abroad without number, with a representative",
         Nada,
         "49",
         Socio({{"Co_pais", "004"},
                {"Nu_CPF_CNPJ", ""},
                {"In_Qualificacao_Socio", "05"},
                {"Nu_CPF_Representante", "98765432100"},
                {"In_Qualificacao_Repre", "1"}}),
         {}},
        {"49 physical person of ten characters",
         Nada,
         "49",
         Socio({{"Nu_CPF_CNPJ", "1234567890"}}),
         {}},
        {"50A physical person of ten characters",
         Nada,
         "50A",
         Socio({{"Nu_CPF_CNPJ", "1234567890"}}),
         {"00007|R50|09|900915|4"}},
        {"49 unknown country, company qualification, bad representative",
         Nada,
         "49",
         Socio({{"Co_pais", "999"},
                {"In_Qualificacao_Socio", "03"},
                {"Nu_CPF_Representante", "12345678900"},
                {"In_Qualificacao_Repre", "0"}}),
         {"00007|R49|07|900920|4", "00007|R49|11|900965|4", "00007|R49|14|900915|4",
          "00007|R49|15|900900|4"}},
        {"49 the declarant itself",
         Nada,
         "49",
         Socio(
             {{"In_PF_PJ", "01"}, {"Nu_CPF_CNPJ", CNPJCruzadas}, {"In_Qualificacao_Socio", "03"}}),
         {"00007|R49|09|901000|4"}},
        {"49 company of a bad CNPJ",
         Nada,
         "49",
         Socio({{"In_PF_PJ", "01"},
                {"Nu_CPF_CNPJ", "11444777000162"},
                {"In_Qualificacao_Socio", "03"}}),
         {"00007|R49|09|900910|4"}},
        {"50A company of a bad CNPJ",
         Nada,
         "50A",
         Socio({{"In_PF_PJ", "01"},
                {"Nu_CPF_CNPJ", "11444777000162"},
                {"In_Qualificacao_Socio", "03"}}),
         {"00007|R50|09|900910|4"}},
        {"49 company represented by a qualification of persons",
         Nada,
         "49",
         Socio({{"In_PF_PJ", "01"},
                {"Nu_CPF_CNPJ", "11444777000161"},
                {"In_Qualificacao_Socio", "03"},
                {"Nu_CPF_Representante", "98765432100"},
                {"In_Qualificacao_Repre", "2"}}),
         {"00007|R49|15|900975|4"}},
        {"49 in Brazil without a number",
         Nada,
         "49",
         Socio({{"Nu_CPF_CNPJ", ""}}),
         {"00007|R49|09|900900|4"}},
        {"49 without a name",
         Nada,
         "49",
         Socio({{"No_Nome_Empresarial", ""}}),
         {"00007|R49|10|900900|4"}},
        {"49 without a qualification",
         Nada,
         "49",
         Socio({{"In_Qualificacao_Socio", ""}}),
         {"00007|R49|11|900900|4"}},
        {"49 without a percentage",
         Nada,
         "49",
         Socio({{"Va_Percentual_Total", 0}}),
         {"00007|R49|12|900900|4"}},
        {"50A without a country",
         Nada,
         "50A",
         Socio({{"Co_pais", ""}, {"In_Qualificacao_Socio", "05"}}),
         {"00007|R50|07|900920|4"}},
        {"50A of an unknown country",
         Nada,
         "50A",
         Socio({{"Co_pais", "999"}, {"In_Qualificacao_Socio", "05"}}),
         {"00007|R50|07|900240|4"}},
        {"50A in Brazil without a number",
         Nada,
         "50A",
         Socio({{"Nu_CPF_CNPJ", ""}}),
         {"00007|R50|09|900900|4"}},
        {"50A company that is its own representative",
         Nada,
         "50A",
         Socio({{"In_PF_PJ", "01"},
                {"Nu_CPF_CNPJ", "11444777000161"},
                {"In_Qualificacao_Socio", "03"},
                {"Nu_CPF_Representante", "11444777000161"}}),
         {"00007|R50|09|901000|4"}},
        {"50A the declarant itself",
         Nada,
         "50A",
         Socio(
             {{"In_PF_PJ", "01"}, {"Nu_CPF_CNPJ", CNPJCruzadas}, {"In_Qualificacao_Socio", "03"}}),
         {"00007|R50|09|901000|4"}},
        {"50A without a name",
         Nada,
         "50A",
         Socio({{"No_Nome_Empresarial", ""}}),
         {"00007|R50|10|900900|4"}},
        {"50A qualification of a person abroad",
         Nada,
         "50A",
         Socio({{"In_Qualificacao_Socio", "05"}}),
         {"00007|R50|11|900965|4"}},
        {"50B of an immune entity, bad CPF",
         imune,
         "50B",
         {{"Nu_CPF_CNPJ", "12345678900"}, {"No_Nome_Empresarial", "JOSE"}},
         {"00007|R50|07|900915|4"}},
        {"50A qualification 00",
         Nada,
         "50A",
         Socio({{"In_Qualificacao_Socio", "00"}}),
         {"00007|R50|11|900900|2"}},
        {"50A qualification allowed on 50A only",
         Nada,
         "50A",
         Socio({{"In_Qualificacao_Socio", "10"}}),
         {}},
        {"50B of an immune entity without CPF nor name",
         imune,
         "50B",
         {{"Nu_CPF_CNPJ", ""}, {"No_Nome_Empresarial", ""}},
         {"00007|R50|07|900900|4", "00007|R50|08|900900|4"}},
    };
    Roda(casos);
}

// Stored persons are matched by sheet and number, with the full sheet code: 50A and 50B are kept
// apart although both report as R50. Rows pile up through the test, each insert preparing the next
// expectation, so the order of the steps matters.
TEST_F(CriticasFichas, PersonSavedEarlierIsARepetitionOfItsSheetOnly) {
    teste::InsereLinha(
        "PJ_DIRIGENTES_SOCIOS_TITULAR",
        {{"In_Declaracao", declaracao}, {"In_Ficha", "49"}, {"Nu_CPF_CNPJ", "12345678909"}});
    EXPECT_EQ(Critica("49", Socio({})), QStringList{"00007|R49|09|900990|4"});
    EXPECT_EQ(Critica("50A", Socio({})), QStringList{});
    // An invalid CPF is not looked up.
    teste::InsereLinha(
        "PJ_DIRIGENTES_SOCIOS_TITULAR",
        {{"In_Declaracao", declaracao}, {"In_Ficha", "49"}, {"Nu_CPF_CNPJ", "12345678900"}});
    // The number is stored by now, yet the sole finding is that of its check digits; a lookup
    // would have added 900990.
    EXPECT_EQ(Critica("49", Socio({{"Nu_CPF_CNPJ", "12345678900"}})),
              QStringList{"00007|R49|09|900915|4"});
    // Sheet 50 of the partners and that of the managers, each its own.
    teste::InsereLinha(
        "PJ_DIRIGENTES_SOCIOS_TITULAR",
        {{"In_Declaracao", declaracao}, {"In_Ficha", "50A"}, {"Nu_CPF_CNPJ", "12345678909"}});
    EXPECT_EQ(Critica("50A", Socio({})), QStringList{"00007|R50|09|900990|4"});
    RegDeclaracao.In_Forma_Tributacao = "6";
    const Colunas dirigente = {{"Nu_CPF_CNPJ", "12345678909"}, {"No_Nome_Empresarial", "JOSE"}};
    // By now the number is stored under 49 and 50A, and still it is no repetition on 50B.
    EXPECT_EQ(Critica("50B", dirigente), QStringList{});
    teste::InsereLinha(
        "PJ_DIRIGENTES_SOCIOS_TITULAR",
        {{"In_Declaracao", declaracao}, {"In_Ficha", "50B"}, {"Nu_CPF_CNPJ", "12345678909"}});
    EXPECT_EQ(Critica("50B", dirigente), QStringList{"00007|R50|07|900990|4"});
}

// The event decides what the percentage may be: a split (5) refuses 0 and 100.5, while an
// incorporation (3) refuses the 40 that a split accepts. The successor must be a head office other
// than the declarant.
TEST_F(CriticasFichas, Successors) {
    const auto evento = [](const char *e) { return [e] { RegDeclaracao.In_Evento = e; }; };
    // The percentage is stored in ten-thousandths: 40 * Um is 400000 for 40 percent, and 1005000
    // is 100.5.
    const auto sucessora = [](const char *cnpj, QVariant percentual) {
        return Colunas{{"Nu_CNPJ_Sucessora", cnpj},
                       {"No_Empresarial", "SUCESSORA SA"},
                       {"Va_Percentual_Patrimonio_Liquido", percentual}};
    };
    // 11444777000242 has correct check digits, so its finding comes from the establishment number
    // 0002. The declarant's case passes a pointer into a temporary byte array, which lives until
    // the table is built; by then sucessora has copied the text into a QVariant.
    const QList<Caso> casos = {
        {"split, 40 percent", evento("5"), "52", sucessora("11444777000161", 40 * Um), {}},
        {"split, 0 percent",
         evento("5"),
         "52",
         sucessora("11444777000161", 0),
         {"00007|R52|11|900240|4"}},
        {"split, 100.5 percent",
         evento("5"),
         "52",
         sucessora("11444777000161", 1005000),
         {"00007|R52|11|900240|4"}},
        {"split, a branch",
         evento("5"),
         "52",
         sucessora("11444777000242", 40 * Um),
         {"00007|R52|09|900240|4"}},
        {"the declarant itself",
         evento("6"),
         "52",
         sucessora(CNPJCruzadas.toLatin1().constData(), 40 * Um),
         {"00007|R52|09|901010|4"}},
        {"incorporation with a percentage",
         evento("3"),
         "52",
         sucessora("11444777000161", 40 * Um),
         {"00007|R52|11|900230|4"}},
        {"short name",
         evento("3"),
         "52",
         {{"Nu_CNPJ_Sucessora", "11444777000161"},
          {"No_Empresarial", "AB"},
          {"Va_Percentual_Patrimonio_Liquido", 0}},
         {"00007|R52|10|900900|4"}},
    };
    Roda(casos);
}

// One stored successor serves both events. An incorporation refuses a second one even with a new
// CNPJ; a split accepts another and refuses the same number again.
TEST_F(CriticasFichas, SecondSuccessorOfAnIncorporationAndRepeatedSuccessorOfASplit) {
    teste::InsereLinha("PJ_DADOS_SUCESSORAS",
                       {{"In_Declaracao", declaracao}, {"Nu_CNPJ_Sucessora", "55444333000100"}});
    const Colunas segunda = {{"Nu_CNPJ_Sucessora", "11444777000161"},
                             {"No_Empresarial", "SUCESSORA SA"},
                             {"Va_Percentual_Patrimonio_Liquido", 0}};
    RegDeclaracao.In_Evento = "3";
    EXPECT_EQ(Critica("52", segunda), QStringList{"00007|R52|09|901020|4"});
    RegDeclaracao.In_Evento = "5";
    Colunas parte = segunda;
    // Index 2 is the percentage and index 0 the CNPJ, by their order in segunda; a column inserted
    // there would shift them. The 60 percent is needed because a split refuses 0.
    parte[2].second = 60 * Um;
    EXPECT_EQ(Critica("52", parte), QStringList{});
    parte[0].second = "55444333000100";
    EXPECT_EQ(Critica("52", parte), QStringList{"00007|R52|09|900950|4"});
}

// 900240 at field 08 is recorded and leaves the record valid, whereas 900715 and 900725 refuse it.
// Sheet 56B thus breaks what Critica asserts by default, and each case carries its expected
// acceptance.
TEST_F(CriticasFichas, BookkeepingFindingsNeverChangeTheRecordsAcceptance) {
    struct CasoEscrituracao {
        const char *nome;
        const char *tributacao;
        const char *refis;
        Colunas colunas;
        QStringList erros;
        bool valido;
    };
    // Under presumed profit (2), column 2 passes with bookkeeping 2 and reports 0, column 1
    // reports 1, and column 3 accepts even 9. In the Refis case Linha_03 is found at field 11 and
    // Linha_13 at 21, while Linha_08 may be filled.
    const QList<CasoEscrituracao> casos = {
        {"presumed, column 2, no bookkeeping: recorded, stored",
         "2",
         "0",
         {{"In_Coluna", 2}, {"In_Escrituracao", "0"}},
         {"00007|R56|08|900240|4"},
         true},
        {"arbitrated, column 2, cash book: the arbitrated finding refuses",
         "3",
         "0",
         {{"In_Coluna", 2}, {"In_Escrituracao", "1"}},
         {"00007|R56|08|900715|4", "00007|R56|08|900240|4"},
         false},
        {"Refis, column 2: lines by number plus 8",
         "5",
         "1",
         {{"In_Coluna", 2},
          {"In_Escrituracao", "2"},
          {"Linha_03", Um},
          {"Linha_13", Um},
          {"Linha_08", Um}},
         {"00007|R56|11|900725|4", "00007|R56|21|900725|4"},
         false},
        {"column 1 with bookkeeping",
         "2",
         "0",
         {{"In_Coluna", 1}, {"In_Escrituracao", "1"}},
         {"00007|R56|08|900240|4"},
         true},
        {"column 3: no bookkeeping rule",
         "2",
         "0",
         {{"In_Coluna", 3}, {"In_Escrituracao", "9"}},
         {},
         true},
        {"presumed, column 2, full bookkeeping",
         "2",
         "0",
         {{"In_Coluna", 2}, {"In_Escrituracao", "2"}},
         {},
         true},
    };
    for (const CasoEscrituracao &c : casos) {
        SCOPED_TRACE(c.nome);
        // Roda is not used here, so nothing is reset between cases; each one sets both fields that
        // vary.
        RegDeclaracao.In_Forma_Tributacao = c.tributacao;
        RegDeclaracao.In_Refis = c.refis;
        bool valido = true;
        EXPECT_EQ(Critica("56B", c.colunas, &valido), c.erros);
        EXPECT_EQ(valido, c.valido);
    }
    // Sheet 56A has no rules.
    RegDeclaracao.In_Forma_Tributacao = "2";
    // Sheet 56B reports these same values as 900240, so the silence comes from the sheet and not
    // from the row.
    EXPECT_EQ(Critica("56A", {{"In_Coluna", 1}, {"In_Escrituracao", "1"}}), QStringList{});
}

TEST_F(CriticasFichas, MunicipalityOfAnotherStateWithBoundValues) {
    // Municipality 0001 belongs to RO, so SP has no match. The state with a quote must simply fail
    // to match as well; pasted into the SQL text, the quote would end the string early and break
    // the statement. An empty municipality gives no finding whatever the state.
    const QList<Caso> casos = {
        {"of the state", Nada, "02", {{"Co_Municipio", "0001"}, {"Co_UF_Logradouro", "RO"}}, {}},
        {"of another state",
         Nada,
         "02",
         {{"Co_Municipio", "0001"}, {"Co_UF_Logradouro", "SP"}},
         {"00007|R02|14|900555|2"}},
        {"a quote in the state",
         Nada,
         "02",
         {{"Co_Municipio", "0001"}, {"Co_UF_Logradouro", "S'"}},
         {"00007|R02|14|900555|2"}},
        {"no municipality", Nada, "02", {{"Co_Municipio", ""}, {"Co_UF_Logradouro", "SP"}}, {}},
    };
    Roda(casos);
}

// A rule that fails (a lookup on a store not ready) is run again on Retry, and its finding
// recorded once.
TEST_F(CriticasFichas, ARuleThatFailsRunsAgainOnRetry) {
    int execucoes = 0;
    // A reference to the table the checks themselves use, so the rule added here takes part in the
    // next Critica call.
    QList<RegraCruzada> &regras = zovi::RegrasCruzadas()["02"];
    regras.prepend(Regra("900555", 14, [&](const LinhaCritica &) {
        if (++execucoes == 1)
            throw ErroZovi(Erro::DiscoNaoPronto, "Disco não pronto");
        return true;
    }));
    // The answer has to be given beforehand, because the question comes up inside Critica.
    caixa.Responde(Caixa::RespRepete);
    // 0001 with RO passes the sheet's own rule, so the 900555 expected below comes from the added
    // one, on its second run.
    const QStringList erros = Critica("02", {{"Co_Municipio", "0001"}, {"Co_UF_Logradouro", "RO"}});
    // The added rule holds a reference to execucoes, a local of this test, and the table outlives
    // it; left there, the rule would make later checks of sheet 02 write to a dead variable.
    regras.removeFirst();
    EXPECT_EQ(execucoes, 2);
    EXPECT_EQ(erros, QStringList{"00007|R02|14|900555|2"});
    EXPECT_EQ(caixa.exibidas.size(), 1);
}

// Sheet 19 walks its values from Linha_01, paired with layout order 13.
TEST_F(CriticasFichas, Sheet19WalkPairsLinesWithTheirOrders) {
    leitura.RsDicLayout = SQLDicFichasDicLinhas("19");
    ASSERT_TRUE(leitura.RsDicLayout.has_value());
    const RegistroTabela linha = NovaLinhaImportada(leitura.RsDicLayout->No_Tabela);
    const QString codigo = "19";
    const LinhaCritica x{codigo, linha, nullptr, &*leitura.RsDicLayout};
    int j = 8;
    // The walk starts at order 13 and column 8, and j follows the column by one step a call. The
    // line is the order minus 12 in two digits: 13 is linha_01, 22 is linha_10.
    x.CaminhaDesde(13, 8, [&](const QVariant &, int ordem) {
        EXPECT_EQ(linha.colunas->at(j).nome.toLower(),
                  QString("linha_%1").arg(ordem - 12, 2, 10, QChar('0')));
        ++j;
    });
    // Catches a walk that stops short or runs over: the last column visited must have index
    // Nu_Ult_Cpo_Tabela.
    EXPECT_EQ(j, leitura.RsDicLayout->Nu_Ult_Cpo_Tabela + 1);
}

// A value is zero or not as its number says, whatever type the row holds it in: the integers
// and reals read as they stand agree with the conversion of every other type.
TEST(NaoZeroRegras, AgreesWithTheNumberOfEveryType) {
    // Chosen for the edges: the smallest qlonglong, whose negation does not fit; -0.0, which
    // equals 0; 0.00001, finer than the four decimals of a stored amount yet not zero; abc, which
    // converts to 0; and, at the end, two variants that have a type but no value and are null.
    const QVariant valores[] = {QVariant(),
                                QVariant(qlonglong(0)),
                                QVariant(qlonglong(5)),
                                QVariant(qlonglong(-10000)),
                                QVariant(std::numeric_limits<qlonglong>::min()),
                                QVariant(0),
                                QVariant(-3),
                                QVariant(0.0),
                                QVariant(-0.0),
                                QVariant(0.00001),
                                QVariant(true),
                                QVariant(false),
                                QVariant(QString()),
                                QVariant(QString("")),
                                QVariant(QString("0")),
                                QVariant(QString(" 12")),
                                QVariant(QString("abc")),
                                QVariant(QMetaType(QMetaType::LongLong)),
                                QVariant(QMetaType(QMetaType::Double))};
    for (const QVariant &v : valores) {
        SCOPED_TRACE(v.typeName() ? v.typeName() : "invalid");
        EXPECT_EQ(NaoZero(v), !v.isNull() && v.toDouble() != 0) << v.toString().toStdString();
    }
    // Texts of plain decimals, as text columns hold amounts, and their near misses, which the
    // conversion reads its own way.
    const char *const textos[] = {"0.0000",
                                  "-0.0000",
                                  "0.0001",
                                  "-00012.3400",
                                  "00000000",
                                  "000000000000000000000000000001",
                                  "0000000000000000000000000000000.1",
                                  "0.00000000000000000000000000000",
                                  "12.",
                                  ".5",
                                  "-",
                                  "-.5",
                                  "1.2.3",
                                  "1e5",
                                  "+1",
                                  "0,5",
                                  "0 "};
    for (const char *texto : textos) {
        const QVariant v(QString::fromLatin1(texto));
        EXPECT_EQ(NaoZero(v), v.toDouble() != 0) << texto;
    }
}

} // namespace
} // namespace zovi
