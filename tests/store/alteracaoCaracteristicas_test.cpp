// The change of characteristics end to end: include beside a stored declaration or replace it,
// on a fresh database whose declarations are built through the store's own routines.
#include "support/alteracaoTeste.h"
#include "support/baseTeste.h"
#include "support/declaracoesTeste.h"
#include "support/linhasTeste.h"

#include "declarations/existenciaDeclaracao.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/erros.h"
#include "store/indiceFichas.h"
#include "store/marcadores.h"
#include "store/regNova.h"

#include <algorithm>

using namespace zovi;
using namespace zovi::teste;

namespace {

// Grid tables of FichasDeTeste and of the replacement cases below, with the fields the copy
// sets to 0 on sheets 09 and 47 (checked on their own in the migration tests).
const QStringList TabelasGrade = {"PJ_DESPESAS_CUSTOS",
                                  "PJ_LUCRO_INFLACIONARIO",
                                  "PJ_LUCRO_EXPLORACAO",
                                  "PJ_LUCRO_REAL",
                                  "PJ_CALCULO_ISENCAO_REDUCAO",
                                  "PJ_IR_MENSAL_ESTIMATIVA",
                                  "PJ_RECEITAS_INCENTIVADAS",
                                  "PJ_IR_LUCRO_PRESUMIDO",
                                  "PJ_CSLL_LUCRO_REAL",
                                  "PJ_APURACAO_PIS_PASEP",
                                  "PJ_CALCULO_COFINS_NAO_CUMULATIVO",
                                  "PJ_CALCULO_PIS_PASEP_COMBUSTIVEIS",
                                  "PJ_CALCULO_PIS_PASEP_FARMACEUTICOS",
                                  "PJ_BALANCO_PATRIMONIAL_ATIVO",
                                  "PJ_LUCROS_PREJUIZOS_ACUMULADOS",
                                  "PJ_INFORMACOES_GERAIS_LUCRO_REAL",
                                  "PJ_INFORMACOES_REFIS",
                                  "PJ_INFORMACOES_PAES"};

// Names the fields to leave out of a row comparison. The replacement cases pass it when reading
// E's rows and again when reading N's, so a field the copy sets to 0 does not count as a
// difference.
QStringList Zeradas(const QString &tabela) {
    return CamposZeradosNaCopia(tabela);
}

// E is the stored declaration and N the one created with the changed characteristics. A case
// builds E, takes its snapshots, creates N, calls Altera and compares. The snapshots have to come
// first, because a replacement removes E and its rows.
class AlteracaoCaracteristicas : public TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        LimpaDeclaracaoEEstabelecimento();
        DefineRecalculoDeclaracao([this](int &gravar) {
            // All three values are copied at the moment of the call. The flag and the current
            // declaration are globals that may differ again by the time the case looks at them.
            recalculos.append({gravar, RecalculandoDeclaracao, RegDeclaracao.In_Declaracao});
        });
    }
    void TearDown() override {
        DefineRecalculoDeclaracao({});
        LimpaDeclaracaoEEstabelecimento();
        IndiceFichas = {};
        TesteComBase::TearDown();
    }

    // E with blank rows filled with values of their own and every kind of record list.
    qint64 CriaExistente(const QVariantMap &perfil) {
        const qint64 e = CriaDeclaracaoPreenchida(perfil);
        CriaListas(e);
        return e;
    }

    // Runs the change with the characteristics read from the database by key. Both are read before
    // the call starts, so E and N must have their rows by then, and E's characteristics are still
    // at hand when a replacement deletes it.
    void Altera(int operacao, qint64 e, qint64 n) {
        AlteraCaracteristicasDeclaracao(operacao, e, CaracteristicasDeclaracao(e), n,
                                        CaracteristicasDeclaracao(n));
    }

    // Gives the two marks as "operation|excluded". "0|0" is a declaration with neither mark set,
    // while "sem linha" means the row itself is gone, so a deleted declaration is not mistaken for
    // one that is merely marked.
    QString Marcadores(qint64 chave) {
        QSqlQuery q = Executa("SELECT In_Operacao, In_Decla_Excluida FROM DECLARACAO WHERE "
                              "In_Declaracao = ?",
                              {chave});
        return q.next() ? q.value(0).toString() + "|" + q.value(1).toString() : "sem linha";
    }

    // Counts with the store's own filter for listed declarations, so a row left with the wrong
    // marks shows up here as a wrong total.
    int Listadas() {
        return ValorUnico("SELECT count(*) FROM DECLARACAO WHERE " + FiltroDeclaracoesListadas)
            .toInt();
    }

    static QStringList Registros(qint64 chave) { return RegistrosDeclaracao(chave); }
    static QString ResultadoEmBranco() { return ResultadoExteriorEmBranco(); }

    // One request for a recalculation: the argument received, the state of RecalculandoDeclaracao
    // during the call and the declaration current at that time. The defaulted equality lets whole
    // lists be compared in order.
    struct Recalculo {
        int gravar;
        bool recalculando;
        qint64 declaracao;
        bool operator==(const Recalculo &) const = default;
    };
    QList<Recalculo> recalculos;
};

// Operation 2 includes N beside E. The two differ only in In_Retificadora, so no grid sheet has a
// reason to be dropped and each table must match row for row.
TEST_F(AlteracaoCaracteristicas, InclusaoCopiaTudoESemTocarNaExistente) {
    IndicesDeTeste indices(FichasDeTeste());
    const qint64 e = CriaExistente(PerfilDeclaracao());
    // The dump is taken before N exists and compared after the change, which catches a write to E
    // at any step in between.
    const QStringList antes = DespejaDeclaracao(e);
    QVariantMap retificadora = PerfilDeclaracao();
    retificadora["In_Retificadora"] = "1";
    const qint64 n = CriaDeclaracaoNova(retificadora, 0);

    Altera(2, e, n);

    EXPECT_EQ(DespejaDeclaracao(e), antes);
    EXPECT_EQ(Marcadores(e), "0|0");
    EXPECT_EQ(Marcadores(n), "0|0");
    EXPECT_EQ(Listadas(), 2);
    // The change leaves N as the current declaration, with its own characteristics loaded and not
    // those of E.
    EXPECT_EQ(RegDeclaracao.In_Declaracao, n);
    EXPECT_EQ(RegDeclaracao.In_Retificadora, "1");
    for (const QString grupo : {"GRUPO_INFO", "GRUPO_IRPJ", "GRUPO_PISPASEP_COFINS"})
        EXPECT_EQ(
            ValorUnico("SELECT count(*) FROM " + grupo + " WHERE In_Declaracao = ?", {n}).toInt(),
            1)
            << qPrintable(grupo);
    // Four quarterly and twelve monthly rows prove that E has something to copy. Without this, two
    // empty lists would compare as equal further down.
    ASSERT_EQ(LinhasDeclaracao("PJ_LUCRO_REAL", e).size(), 4);
    ASSERT_EQ(LinhasDeclaracao("PJ_IR_MENSAL_ESTIMATIVA", e).size(), 12);
    // Rows are compared whole here, with no field left out, whereas the replacement cases pass
    // Zeradas.
    for (const QString &tabela : TabelasGrade)
        EXPECT_EQ(LinhasDeclaracao(tabela, n), LinhasDeclaracao(tabela, e)) << qPrintable(tabela);

    // Every record with its dependent records, except sheet 50A's, which is not in the index,
    // and a foreign company without a result row, which gets a blank one.
    ASSERT_EQ(Registros(e).size(), 50);
    // The expected list starts from the one line E does not have, the blank result row, and then
    // takes E's lines except those of sheet 50A.
    QStringList esperados = {ResultadoEmBranco()};
    for (const QString &registro : Registros(e))
        if (!registro.startsWith("PJ_DIRIGENTES_SOCIOS_TITULAR|50A|"))
            esperados.append(registro);
    // List equality depends on order, and the blank result was put in front, so the list is sorted
    // before it is compared with N's.
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(Registros(n), esperados);
    // The change itself asks for no recalculation. Requests come from
    // ConcluiAlteracaoCaracteristicas, which has its own case below.
    EXPECT_TRUE(recalculos.isEmpty());
}

// Operation 7 replaces E by N. Only one flag differs, so a single grid table may come out blank,
// and the others must hold what E held.
TEST_F(AlteracaoCaracteristicas, SubstituicaoPeloLucroInflacionarioSoDescartaEssaFicha) {
    IndicesDeTeste indices(FichasDeTeste());
    // Whatever E holds in the table of sheet 07 is left behind once the flag changes.
    const qint64 e = CriaExistente(PerfilDeclaracao());
    // E's rows are read now because they no longer exist after the replacement. The same goes for
    // its records below.
    QMap<QString, QStringList> antes;
    for (const QString &tabela : TabelasGrade)
        antes[tabela] = LinhasDeclaracao(tabela, e, Zeradas(tabela));
    const QStringList registros = Registros(e);
    QVariantMap perfil = PerfilDeclaracao();
    perfil["In_Lucro_Inflacionario"] = "1";
    const qint64 n = CriaDeclaracaoNova(perfil, 7);
    // N's index lacks sheet 54: its asset abroad stays behind with E.
    QStringList fichasNova = FichasDeTeste();
    fichasNova.removeAll("54");
    // Gives N an index of its own by key, while E keeps the default one. The missing sheet then
    // comes from N's index and not from its characteristics.
    indices.Define(n, fichasNova);

    Altera(7, e, n);

    // The replaced declaration must be deleted outright, not just marked as excluded, and none of
    // its data may remain under the old key.
    EXPECT_EQ(Marcadores(e), "sem linha");
    EXPECT_TRUE(DespejaDeclaracao(e).isEmpty());
    EXPECT_EQ(Marcadores(n), "0|0");
    EXPECT_EQ(Listadas(), 1);
    EXPECT_EQ(RegDeclaracao.In_Declaracao, n);
    // MontaIndice writes to the global index, so the one the change left is copied first. Building
    // the index again from N's sheets then gives the value to compare it with.
    const auto indiceNova = IndiceFichas;
    MontaIndice(fichasNova);
    EXPECT_EQ(indiceNova, IndiceFichas);

    EXPECT_TRUE(SoLinhasEmBranco("PJ_LUCRO_INFLACIONARIO", n));
    // A dropped sheet is not left without rows: N has as many as E had, all of them blank.
    EXPECT_EQ(LinhasDeclaracao("PJ_LUCRO_INFLACIONARIO", n).size(),
              antes["PJ_LUCRO_INFLACIONARIO"].size());
    for (const QString &tabela : TabelasGrade)
        if (tabela != "PJ_LUCRO_INFLACIONARIO")
            EXPECT_EQ(LinhasDeclaracao(tabela, n, Zeradas(tabela)), antes[tabela])
                << qPrintable(tabela);

    // Two groups of E's records are left out: the assets abroad, because N's index lacks sheet 54,
    // and the lines of sheet 50A.
    QStringList esperados = {ResultadoEmBranco()};
    for (const QString &registro : registros)
        if (!registro.startsWith("PJ_BENS_EXTERIOR|") &&
            !registro.startsWith("PJ_DIRIGENTES_SOCIOS_TITULAR|50A|"))
            esperados.append(registro);
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(Registros(n), esperados);
}

// Goes through the characteristics one change at a time and checks both sides of the rule: the
// listed tables come out blank and the other tables in the index are copied.
TEST_F(AlteracaoCaracteristicas, SubstituicaoDescartaSoAsFichasQueAsNovasCaracteristicasDispensam) {
    // E and N share this fixed index, so a table that comes out blank does so because of the
    // characteristics and not because its sheet is missing from N.
    IndicesDeTeste indices({"04A", "07", "08", "09A", "10", "13", "14A", "17", "20", "23A", "23B",
                            "45A", "47", "56A", "57", "58"});
    const QStringList irpj = {"PJ_DESPESAS_CUSTOS",         "PJ_LUCRO_INFLACIONARIO",
                              "PJ_LUCRO_EXPLORACAO",        "PJ_LUCRO_REAL",
                              "PJ_CALCULO_ISENCAO_REDUCAO", "PJ_RECEITAS_INCENTIVADAS",
                              "PJ_IR_LUCRO_PRESUMIDO"};
    const QStringList csll = {"PJ_CSLL_LUCRO_REAL"};
    const QStringList pisCofins = {"PJ_APURACAO_PIS_PASEP", "PJ_CALCULO_PIS_PASEP_COMBUSTIVEIS",
                                   "PJ_CALCULO_PIS_PASEP_FARMACEUTICOS"};
    const QStringList balanco = {"PJ_BALANCO_PATRIMONIAL_ATIVO"};
    const QStringList lucrosAcumulados = {"PJ_LUCROS_PREJUIZOS_ACUMULADOS"};
    const QStringList informacoesGerais = {"PJ_INFORMACOES_GERAIS_LUCRO_REAL"};
    // `existente` holds changes over PerfilDeclaracao and `nova` holds changes over the resulting
    // profile of E. A characteristic that `nova` does not name is therefore the same in both
    // declarations. `emBranco` is the full list of tables expected to be blank.
    struct Caso {
        const char *nome;
        QVariantMap existente, nova;
        QStringList emBranco;
    };
    // For "forma 2 para 3", E is created with form 2 and N with form 3, and 7 + 1 + 1 = 9 tables
    // must be blank while the others keep E's rows. "forma 1 para 4" expects none. For
    // "diferenciadas", mid(1) skips PJ_APURACAO_PIS_PASEP, which must be copied, and leaves the
    // fuel and pharmaceutical tables.
    const Caso casos[] = {
        {"lucro inflacionario", {}, {{"In_Lucro_Inflacionario", "1"}}, {"PJ_LUCRO_INFLACIONARIO"}},
        {"forma 1 para 4", {}, {{"In_Forma_Tributacao", "4"}}, {}},
        {"forma 2 para 3",
         {{"In_Forma_Tributacao", "2"}},
         {{"In_Forma_Tributacao", "3"}},
         irpj + csll + informacoesGerais},
        {"forma 1 para 2",
         {},
         {{"In_Forma_Tributacao", "2"}},
         irpj + csll + informacoesGerais + balanco + lucrosAcumulados},
        {"imune 06 para isenta 13",
         {{"In_Forma_Tributacao", "6"}, {"In_Tipo_Entidade_Imunes_Isentas", "06"}},
         {{"In_Forma_Tributacao", "7"}, {"In_Tipo_Entidade_Imunes_Isentas", "13"}},
         irpj + csll + informacoesGerais + pisCofins + balanco},
        {"isenta 11 para 12",
         {{"In_Forma_Tributacao", "7"}, {"In_Tipo_Entidade_Imunes_Isentas", "11"}},
         {{"In_Forma_Tributacao", "7"}, {"In_Tipo_Entidade_Imunes_Isentas", "12"}},
         balanco},
        {"isenta 11 para 06",
         {{"In_Forma_Tributacao", "7"}, {"In_Tipo_Entidade_Imunes_Isentas", "11"}},
         {{"In_Forma_Tributacao", "7"}, {"In_Tipo_Entidade_Imunes_Isentas", "06"}},
         pisCofins + balanco},
        {"isenta 13 para 12",
         {{"In_Forma_Tributacao", "7"}, {"In_Tipo_Entidade_Imunes_Isentas", "13"}},
         {{"In_Forma_Tributacao", "7"}, {"In_Tipo_Entidade_Imunes_Isentas", "12"}},
         pisCofins + balanco},
        {"qualificacao 1 para 2",
         {},
         {{"In_Qualificacao_PJ", "2"}},
         irpj + csll + pisCofins + balanco + lucrosAcumulados},
        {"qualificacao 1 para 4", {}, {{"In_Qualificacao_PJ", "4"}}, irpj + csll + pisCofins},
        {"apuracao anual", {}, {{"In_Forma_Apuracao", "1"}}, irpj + csll},
        {"codigos por trimestre", {}, {{"In_Trimestres_Apuracao_IR_CSLL", "1111"}}, irpj + csll},
        {"atividade rural", {}, {{"In_AtivRural", "1"}}, irpj + csll},
        {"diferenciadas", {}, {{"In_PisPasepCofinsDiferenciadas", "1"}}, pisCofins.mid(1)},
        {"combustiveis", {}, {{"In_Combustiveis", "1"}}, {"PJ_CALCULO_PIS_PASEP_COMBUSTIVEIS"}},
        {"lucro da exploracao",
         {},
         {{"In_Lucro_Exploracao", "1"}},
         {"PJ_LUCRO_EXPLORACAO", "PJ_CALCULO_ISENCAO_REDUCAO", "PJ_RECEITAS_INCENTIVADAS"}},
        {"isencao ou reducao",
         {},
         {{"In_Isencao_Reducao", "1"}},
         {"PJ_RECEITAS_INCENTIVADAS", "PJ_IR_LUCRO_PRESUMIDO"}},
        {"refis", {}, {{"In_Refis", "1"}}, {"PJ_INFORMACOES_REFIS"}},
        {"refis com lucro da exploracao",
         {{"In_Lucro_Exploracao", "1"}},
         {{"In_Lucro_Exploracao", "1"}, {"In_Refis", "1"}},
         {"PJ_INFORMACOES_REFIS", "PJ_IR_LUCRO_PRESUMIDO"}},
        {"paes", {}, {{"In_Paes", "1"}}, {"PJ_INFORMACOES_PAES"}},
    };
    // Lays the changes over a fresh standard profile, where a key that is already present takes
    // the new value.
    const auto comPerfil = [](const QVariantMap &alteracoes) {
        QVariantMap perfil = PerfilDeclaracao();
        for (auto it = alteracoes.begin(); it != alteracoes.end(); ++it)
            perfil[it.key()] = it.value();
        return perfil;
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each pass starts with no declarations, so nothing from the previous pair can be found by
        // this one.
        ExecutaComando("DELETE FROM DECLARACAO");
        const qint64 e = CriaExistente(comPerfil(c.existente));
        QMap<QString, QStringList> antes;
        // The index is read before N is created. Its unused entries have an empty table name and
        // are skipped.
        for (const auto &entrada : IndiceFichas)
            if (!entrada[IndiceFicha::Tabela].isEmpty())
                antes[entrada[IndiceFicha::Tabela]] = LinhasDeclaracao(
                    entrada[IndiceFicha::Tabela], e, Zeradas(entrada[IndiceFicha::Tabela]));
        // N starts from E's profile, not from the standard one. In "isenta 11 para 12" only the
        // kind of entity therefore differs.
        QVariantMap perfilNova = comPerfil(c.existente);
        for (auto it = c.nova.begin(); it != c.nova.end(); ++it)
            perfilNova[it.key()] = it.value();
        const qint64 n = CriaDeclaracaoNova(perfilNova, 9);

        Altera(9, e, n);

        EXPECT_EQ(Marcadores(n), "0|0");
        for (auto it = antes.begin(); it != antes.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            // An empty snapshot would satisfy the comparison below without proving anything, so it
            // stops the case.
            ASSERT_FALSE(it.value().isEmpty());
            // The braceless chain has three outcomes: listed tables must be blank, the others must
            // equal E's rows, and when N turns to annual assessment the unlisted tables are not
            // compared. That last case still checks its blank tables.
            if (c.emBranco.contains(it.key()))
                EXPECT_TRUE(SoLinhasEmBranco(it.key(), n));
            else if (c.nova.value("In_Forma_Apuracao") != "1")
                EXPECT_EQ(LinhasDeclaracao(it.key(), n, Zeradas(it.key())), it.value());
        }
    }
}

// Uses the real dictionary of sheets in place of a fixed index, so a change of characteristics may
// alter both the contents and the set of sheets.
TEST_F(AlteracaoCaracteristicas, SubstituicaoSegueOIndiceDaArvoreDeFichasDaNova) {
    // The tree of sheets builds each declaration's index from its characteristics.
    CarregaDicionarioFichas();
    const qint64 e = CriaExistente(PerfilDeclaracao());
    QStringList fichasExistente;
    QMap<QString, QStringList> antes;
    // Walks E's index while it is still the current one. Only entries with a periodicity of the
    // grid kinds give a snapshot; the other entries are only noted by sheet.
    for (const auto &entrada : IndiceFichas) {
        fichasExistente.append(entrada[IndiceFicha::Ficha]);
        const QString &tabela = entrada[IndiceFicha::Tabela];
        const QString &tipo = entrada[IndiceFicha::Periodicidade];
        if (tipo == "T" || tipo == "A" || tipo == "TA" || tipo == "M")
            antes[tabela] = LinhasDeclaracao(tabela, e, Zeradas(tabela));
    }
    // Sheet 09A has to be there at the start, otherwise its absence from N's index at the end
    // would say nothing.
    ASSERT_TRUE(fichasExistente.contains("09A"));
    QVariantMap rural = PerfilDeclaracao();
    rural["In_AtivRural"] = "1";
    const qint64 n = CriaDeclaracaoNova(rural, 9);

    Altera(9, e, n);

    QStringList fichasNova;
    for (const auto &entrada : IndiceFichas)
        fichasNova.append(entrada[IndiceFicha::Ficha]);
    // The rural variant takes the place of the ordinary sheet in the index. Both checks are
    // needed, since an index holding the two at once would pass the first alone.
    EXPECT_TRUE(fichasNova.contains("09AR"));
    EXPECT_FALSE(fichasNova.contains("09A"));
    // A change of rural activity drops E's IRPJ sheets and real-profit CSLL: N's have blank
    // rows, two value columns a quarter on the rural variants; the other sheets are copied.
    const QStringList descartadas = {"PJ_DESPESAS_CUSTOS",        "PJ_DESPESAS_OPERACIONAIS",
                                     "PJ_DEMONSTRACAO_RESULTADO", "PJ_LUCRO_REAL",
                                     "PJ_IR_LUCRO_REAL",          "PJ_CSLL_LUCRO_REAL"};
    for (const QString &tabela : descartadas) {
        SCOPED_TRACE(tabela.toStdString());
        EXPECT_TRUE(SoLinhasEmBranco(tabela, n));
    }
    // Four quarters with two value columns each give 4 x 2 = 8 rows, against the 4 of the ordinary
    // sheet.
    EXPECT_EQ(LinhasDeclaracao("PJ_LUCRO_REAL", n).size(), 8);
    // Tables in which E had no rows are skipped, so the ones really compared are counted. The
    // check after the loop fails if three or fewer were.
    int copiadas = 0;
    for (auto it = antes.begin(); it != antes.end(); ++it) {
        if (descartadas.contains(it.key()) || it.value().isEmpty())
            continue;
        ++copiadas;
        EXPECT_EQ(LinhasDeclaracao(it.key(), n, Zeradas(it.key())), it.value())
            << qPrintable(it.key());
    }
    EXPECT_GT(copiadas, 3);
    EXPECT_EQ(Marcadores(n), "0|0");
    EXPECT_EQ(Marcadores(e), "sem linha");
}

// E is annual and N quarterly, included by operation 3. One sheet is carried over in spite of that
// and the other starts blank, so the two tables show both treatments.
TEST_F(AlteracaoCaracteristicas, AnualParaTrimestralDeixaEmBrancoOsTresPrimeirosTrimestres) {
    IndicesDeTeste indices({"09A", "13"});
    QVariantMap anual = PerfilDeclaracao();
    anual["In_Forma_Apuracao"] = "1";
    anual["In_Trimestres_Apuracao_IR_CSLL"] = "0001";
    const qint64 e = CriaDeclaracaoComLinhas(anual);
    // Values are needed in both tables: in the first to show that they are not taken over, in the
    // second to show that they are.
    PreencheValores("PJ_LUCRO_REAL", e);
    PreencheValores("PJ_RECEITAS_INCENTIVADAS", e);
    QVariantMap trimestral = PerfilDeclaracao();
    trimestral["In_Retificadora"] = "1";
    const qint64 n = CriaDeclaracaoNova(trimestral, 0);

    Altera(3, e, n);

    // Sheet 13 is carried over whatever the assessment: E's annual row stands under quarter 4.
    const auto trimestre = [](const QString &tabela, qint64 chave, const QString &condicao) {
        // Counts N's rows under an extra condition. The table and the condition are joined into
        // the SQL text because only values can be bound, so both must be literals of this case.
        return ValorUnico("SELECT count(*) FROM " + tabela + " WHERE In_Declaracao = ? AND " +
                              condicao,
                          {chave})
            .toInt();
    };
    EXPECT_EQ(trimestre("PJ_RECEITAS_INCENTIVADAS", n, "In_Trimestre < 4"), 3);
    EXPECT_EQ(trimestre("PJ_RECEITAS_INCENTIVADAS", n,
                        "In_Trimestre < 4 AND Linha_01 = 0 AND Linha_15 = 0"),
              3);
    // With quarters 1 to 3 removed, N should be left with just the row of quarter 4, which can
    // then be compared whole with E's single annual row.
    ExecutaComando("DELETE FROM PJ_RECEITAS_INCENTIVADAS WHERE In_Declaracao = ? AND "
                   "In_Trimestre < 4",
                   {n});
    EXPECT_EQ(LinhasDeclaracao("PJ_RECEITAS_INCENTIVADAS", n),
              LinhasDeclaracao("PJ_RECEITAS_INCENTIVADAS", e));
    // Sheet 09 follows the assessment: an include into quarterly gets blank rows.
    EXPECT_TRUE(SoLinhasEmBranco("PJ_LUCRO_REAL", n));
    EXPECT_EQ(LinhasDeclaracao("PJ_LUCRO_REAL", n).size(), 4);
}

// Forces an error halfway through an include (3) and a replacement (9). In both, E must stay as it
// was, N must disappear and the connection must accept a new transaction.
TEST_F(AlteracaoCaracteristicas, ErroNoMeioDesfazTudoEDeixaAConexaoUtilizavel) {
    IndicesDeTeste indices(FichasDeTeste());
    const int operacoes[] = {3, 9};
    for (const int operacao : operacoes) {
        SCOPED_TRACE(operacao);
        // The trigger from the previous pass is still in the database and would abort inserts into
        // its table while the new E is being built.
        ExecutaComando("DROP TRIGGER IF EXISTS Falha");
        ExecutaComando("DELETE FROM DECLARACAO");
        const qint64 e = CriaExistente(PerfilDeclaracao());
        const QStringList antes = DespejaDeclaracao(e);
        QVariantMap perfil = PerfilDeclaracao();
        perfil["In_Retificadora"] = operacao == 3 ? "1" : "0";
        perfil["In_RET"] = "1";
        const qint64 n = CriaDeclaracaoNova(perfil, operacao);
        // Gives N rows in the work tables as well, so the checks below can tell whether undoing
        // the change reaches them.
        InsereLinhasDeTrabalho(n);
        // A failure while the foreign companies are carried over, after the grid sheets.
        ExecutaComando("CREATE TRIGGER Falha BEFORE INSERT ON "
                       "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO BEGIN SELECT RAISE(ABORT, "
                       "'falha provocada'); END");

        EXPECT_THROW(Altera(operacao, e, n), ErroZovi);

        // The state of E is the same for both operations: a failed replacement must not have
        // deleted or marked it.
        EXPECT_EQ(DespejaDeclaracao(e), antes);
        EXPECT_EQ(Marcadores(e), "0|0");
        // N was created before the change was called, yet it must be gone too, along with its
        // sheets and its rows in the work tables. Only E is still listed.
        EXPECT_EQ(Marcadores(n), "sem linha");
        EXPECT_TRUE(DespejaDeclaracao(n).isEmpty());
        EXPECT_EQ(TabelasComLinhasDaDeclaracao(n), QStringList());
        EXPECT_EQ(Listadas(), 1);
        // No declaration is current after the failure: the key is 0 and the first entry of the
        // index is empty, so nothing still points at the N that was removed.
        EXPECT_EQ(RegDeclaracao.In_Declaracao, 0);
        EXPECT_TRUE(IndiceFichas[0][IndiceFicha::Ficha].isEmpty());

        // Opening, writing and committing a transaction here would fail if the change had left its
        // own open on the connection.
        Transacao gravacao;
        ExecutaComando("UPDATE DECLARACAO SET No_Nome_Empresarial = 'Gravada' WHERE "
                       "In_Declaracao = ?",
                       {e});
        gravacao.Confirma();
        EXPECT_EQ(
            ValorUnico("SELECT No_Nome_Empresarial FROM DECLARACAO WHERE In_Declaracao = ?", {e})
                .toString(),
            "Gravada");
    }
}

TEST_F(AlteracaoCaracteristicas, SubstituicaoLevaTudoDaSubstituidaComElaAteAsTabelasDeTrabalho) {
    IndicesDeTeste indices(FichasDeTeste());
    const qint64 e = CriaExistente(PerfilDeclaracao());
    // These rows are outside the sheets that the change copies. Once E is replaced, no table may
    // hold a row with its key.
    InsereLinhasDeTrabalho(e);
    QVariantMap perfil = PerfilDeclaracao();
    perfil["In_RET"] = "1";
    const qint64 n = CriaDeclaracaoNova(perfil, 9);

    Altera(9, e, n);

    EXPECT_EQ(TabelasComLinhasDaDeclaracao(e), QStringList());
    EXPECT_EQ(Marcadores(n), "0|0");
}

// The plans follow N only while N keeps the regime, whether E is replaced or stays beside it.
// Without the regime N must have none at all, not blank ones.
TEST_F(AlteracaoCaracteristicas, PlanosDoRETSeguemEnquantoANovaMantemORegime) {
    // The real tree of sheets: sheet 19 is there only with the regime.
    struct Caso {
        const char *nome;
        int operacao;
        const char *retNova;
        bool levados;
    };
    const Caso casos[] = {
        {"substituição que mantém o RET", 9, "1", true},
        {"inclusão que mantém o RET", 2, "1", true},
        {"substituição sem o RET", 9, "0", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ExecutaComando("DELETE FROM DECLARACAO");
        QVariantMap perfil = PerfilDeclaracao();
        perfil["In_RET"] = "1";
        const qint64 e = CriaDeclaracaoComLinhas(perfil);
        for (const char *plano : {"Plano A", "Plano B"})
            ExecutaComando("INSERT INTO PJ_CALCULO_RET (In_Declaracao, No_Identificacao_Plano, "
                           "Nu_Planos, Linha_01, Linha_28) VALUES (?, ?, 2, 1500000, 250000)",
                           {e, plano});
        // In_Seq is left out on both sides, so a copied plan may have a different number and still
        // count as equal.
        const QStringList planos = LinhasDeclaracao("PJ_CALCULO_RET", e, {"In_Seq"});
        // This flag changes in all three cases, so the characteristics of E and N differ even
        // where the regime is kept.
        perfil["In_Lucro_Inflacionario"] = "1";
        perfil["In_RET"] = c.retNova;
        const qint64 n = CriaDeclaracaoNova(perfil, c.operacao);

        Altera(c.operacao, e, n);

        EXPECT_EQ(LinhasDeclaracao("PJ_CALCULO_RET", n, {"In_Seq"}),
                  c.levados ? planos : QStringList());
    }
}

TEST_F(AlteracaoCaracteristicas, CarregaDeclaracaoPorChaveMontaOIndiceDaDeclaracao) {
    IndicesDeTeste indices({"09A"});
    const qint64 chave = static_cast<qint64>(InsereLinha("DECLARACAO", PerfilDeclaracao()));
    // The declaration gets an index unlike the default one, so finding sheet 20 proves that the
    // index was built for this key.
    indices.Define(chave, {"04A", "20"});
    CarregaDeclaracaoPorChave(chave);
    EXPECT_EQ(RegDeclaracao.In_Declaracao, chave);
    // The order of the sheets is kept, 04A in entry 0 and 20 in entry 1, and entry 2 must be
    // empty, which marks the end of the index.
    EXPECT_EQ(IndiceFichas[1][IndiceFicha::Ficha], "20");
    EXPECT_TRUE(IndiceFichas[2][IndiceFicha::Ficha].isEmpty());
    // Only one declaration was inserted, so the next key has no row, and loading it must raise an
    // error instead of giving an empty declaration.
    EXPECT_THROW(CarregaDeclaracaoPorChave(chave + 1), ErroZovi);
}

// The conclusion receives no key and works on the current declaration. Depending on the situation
// it either asks for a recalculation or decides whether the establishments are removed.
TEST_F(AlteracaoCaracteristicas, ConclusaoRecalculaOuDescartaOsEstabelecimentos) {
    IndicesDeTeste indices({"28"});
    struct Caso {
        const char *situacao, *ipi;
        int caso;
        bool excluiEstabelecimentos;
        QList<int> gravar; // the recalculations asked for
        bool recalculando; // RecalculandoDeclaracao while it ran
        int estabelecimentosFicam;
    };
    // With situation 0, cases 2 and 4 ask for a recalculation with 0 and the flag on, cases 3 and
    // 9 with -1 and the flag off, and both establishments stay even when removal is requested.
    // With situation 1 nothing is recalculated. The establishments go from 2 to 0 only in the row
    // where In_IPI is 1 and removal is requested.
    const Caso casos[] = {
        {"0", "1", 2, true, {0}, true, 2},   {"0", "1", 4, false, {0}, true, 2},
        {"0", "1", 3, true, {-1}, false, 2}, {"0", "1", 9, false, {-1}, false, 2},
        {"1", "1", 7, true, {}, false, 0},   {"1", "1", 7, false, {}, false, 2},
        {"1", "0", 9, true, {}, false, 2},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.situacao) + c.ipi + std::to_string(c.caso));
        ExecutaComando("DELETE FROM DECLARACAO");
        // The list belongs to the fixture and lasts for the whole loop, so requests from the
        // previous row must be cleared.
        recalculos.clear();
        QVariantMap perfil = PerfilDeclaracao();
        perfil["In_Situacao_Declaracao"] = c.situacao;
        perfil["In_IPI"] = c.ipi;
        const qint64 n = CriaDeclaracaoNova(perfil, 0);
        CriaListas(n);

        ConcluiAlteracaoCaracteristicas(c.caso, c.excluiEstabelecimentos);

        QList<Recalculo> esperados;
        // Each expected request carries N's key, which also checks that N was the current
        // declaration during the recalculation.
        for (const int gravar : c.gravar)
            esperados.append({gravar, c.recalculando, n});
        EXPECT_EQ(recalculos, esperados);
        // The flag must be off again afterwards, including in the rows where it was on during the
        // recalculation.
        EXPECT_FALSE(RecalculandoDeclaracao);
        EXPECT_EQ(
            ValorUnico("SELECT count(*) FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?", {n})
                .toInt(),
            c.estabelecimentosFicam);
    }
}

// One case per record list that the change carries, on the tree of sheets of each declaration:
// E holds records of every list; N holds the sheet's records as E held them, and none of the
// sheets that N's characteristics drop.
TEST_F(AlteracaoCaracteristicas, CadaListaSegueParaANovaEAsQueElaDispensaFicamSemRegistros) {
    CarregaDicionarioFichas();
    // A sheet's lines of RegistrosDeclaracao, by how they start: the table, and the sheet where
    // sheets share a table.
    const QMap<QString, QStringList> inicios = {
        {"19", {"PJ_CALCULO_RET|"}},
        {"28",
         {"IPI_ESTABELECIMENTOS|", "IPI_APURACAO_SALDO|", "IPI_CREDITOS_DEBITOS|",
          "IPI_ENTRADAS_SAIDAS_MERC_INS|", "IPI_REMETENTE_DESTINATARIO_MERC_INS|"}},
        {"37", {"PJ_ATIVIDADES_INCENTIVADAS|"}},
        {"39", {"TC_ENTRADAS_SAIDAS_EXTERIOR|39|", "TC_REMETENTES_DESTINATARIO_DIVISAS|40|"}},
        {"41", {"TC_ENTRADAS_SAIDAS_EXTERIOR|41|", "TC_REMETENTES_DESTINATARIO_DIVISAS|42|"}},
        {"43", {"LE_LUCROS_EXTERIOR|", "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO|"}},
        {"49", {"PJ_DIRIGENTES_SOCIOS_TITULAR|49|"}},
        {"50A", {"PJ_DIRIGENTES_SOCIOS_TITULAR|50A|"}},
        {"50B", {"PJ_DIRIGENTES_SOCIOS_TITULAR|50B|"}},
        {"51", {"PJ_COLIGADAS_CONTROLADAS|"}},
        {"53", {"PJ_IR_FONTE|"}},
        {"54", {"PJ_BENS_EXTERIOR|"}},
        {"55", {"PJ_FUNDOS_CLUBES_INVESTIMENTO|"}},
    };
    // Picks a sheet's lines by prefix and keeps their order. The closing bar in each prefix
    // matters: without it "LE_LUCROS_EXTERIOR" would also match the lines of
    // LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO and count them twice. Sheets 39 and 41 take the lines
    // of 40 and 42 with them.
    const auto daFicha = [&](const QStringList &registros, const QString &ficha) {
        QStringList linhas;
        for (const QString &registro : registros)
            for (const QString &inicio : inicios.value(ficha))
                if (registro.startsWith(inicio))
                    linhas.append(registro);
        return linhas;
    };
    // Real profit with every list ticked; an immune entity.
    const QVariantMap listas = {{"In_RET", "1"},
                                {"In_Lucro_Exploracao", "1"},
                                {"In_Oper_Exterior", "1"},
                                {"In_Oper_Exterior_Pessoa", "1"},
                                {"In_Lucro_Exterior", "1"},
                                {"In_Ativo_Exterior", "1"},
                                {"In_Fundos_Clubes", "1"}};
    const QVariantMap imune = {{"In_Forma_Tributacao", "6"},
                               {"In_Qualificacao_PJ", "0"},
                               {"In_Tipo_Entidade_Imunes_Isentas", "01"}};
    struct Caso {
        const char *ficha;           // the sheet carried
        int operacao;                // 2 and 3 include beside E, 9 replaces it
        QVariantMap existente, nova; // over PerfilDeclaracao, then `listas`
        QStringList descartadas;     // sheets N has no records of
    };
    // In the row for sheet 28, E has the regime through `listas` and N turns it off, so the
    // establishments must follow and the plans of sheet 19 must not. The row for 54 turns E into
    // an immune entity, which drops nine sheets at once and still keeps the assets abroad.
    const Caso casos[] = {
        {"19", 9, {}, {{"In_IPI", "0"}}, {"28"}},
        {"28", 9, {}, {{"In_RET", "0"}}, {"19"}},
        {"37", 9, {}, {{"In_Fundos_Clubes", "0"}}, {"55"}},
        {"39", 9, {}, {{"In_Lucro_Exterior", "0"}}, {"43"}},
        {"41", 2, {}, {{"In_Retificadora", "1"}}, {}},
        {"43", 9, {}, {{"In_Oper_Exterior_Pessoa", "0"}}, {"39", "41"}},
        {"49", 9, {}, {{"In_Lucro_Exploracao", "0"}}, {"37"}},
        {"50A", 9, {}, {{"In_Qualificacao_PJ", "2"}}, {"37"}},
        {"50B", 9, imune, {{"In_Forma_Tributacao", "7"}}, {"49", "50A", "51", "53"}},
        {"51", 3, {}, {{"In_Retificadora", "1"}, {"In_Forma_Tributacao", "3"}}, {"37"}},
        {"53", 9, {}, {{"In_Forma_Tributacao", "2"}}, {"37", "51"}},
        {"54", 9, {}, imune, {"39", "41", "43", "49", "50A", "50B", "51", "53", "55"}},
        {"55", 9, {}, {{"In_Ativo_Exterior", "0"}}, {"54"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ficha);
        ExecutaComando("DELETE FROM DECLARACAO");
        QVariantMap perfil = PerfilDeclaracao();
        // The layers go from general to particular, and a later one overrides an earlier one:
        // standard profile, all lists ticked, E's own changes and, further down, N's. That is how
        // a "0" in `nova` unticks a single list.
        perfil.insert(listas);
        perfil.insert(c.existente);
        Transacao criacao;
        const qint64 e = CriaDeclaracaoComLinhas(perfil);
        CriaListas(e);
        CriaListasRestantes(e);
        criacao.Confirma();
        // Read before the change, since E's records are gone after operation 9.
        const QStringList registros = Registros(e);
        perfil.insert(c.nova);
        const qint64 n = CriaDeclaracaoNova(perfil, c.operacao);

        Altera(c.operacao, e, n);

        const QStringList levados = daFicha(registros, c.ficha);
        // E must have had records of the carried sheet, otherwise an empty N would pass.
        ASSERT_FALSE(levados.isEmpty());
        QStringList esperados = levados;
        // The foreign company without a result row gets a blank one.
        if (QString(c.ficha) == "43")
            esperados.append(ResultadoEmBranco());
        std::sort(esperados.begin(), esperados.end());
        EXPECT_EQ(daFicha(Registros(n), c.ficha), esperados);
        for (const QString &ficha : c.descartadas) {
            // The same guard for a dropped sheet: its absence from N only means something if E had
            // records of it.
            ASSERT_FALSE(daFicha(registros, ficha).isEmpty()) << qPrintable(ficha);
            EXPECT_EQ(daFicha(Registros(n), ficha), QStringList()) << qPrintable(ficha);
        }
    }
}

} // namespace
