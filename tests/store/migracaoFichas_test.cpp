// The rules by which each sheet of a changed declaration is carried over or given blank rows.
#include "support/alteracaoTeste.h"
#include "support/baseTeste.h"
#include "support/linhasTeste.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estabelecimentoCorrente.h"
#include "store/indiceFichas.h"
#include "store/migracaoFichas.h"

#include <map>

using namespace zovi;
using namespace zovi::teste;

namespace {

using Mudancas = std::map<int, QString>; // position -> new text

// Positions count from 1, and each text overwrites as many characters as it has, so {4, "12"} sets
// positions 4 and 5 and the length stays the same. A text running past the end would lengthen the
// string and no longer be a pure overwrite.
QString Com(QString caracteristicas, const Mudancas &mudancas) {
    for (const auto &[posicao, texto] : mudancas)
        caracteristicas.replace(posicao - 1, texto.size(), texto);
    return caracteristicas;
}

// Starts from the standard test profile and overrides it key by key. A misspelt key is added as a
// new entry instead of failing, and the standard value stays in force.
QVariantMap ComPerfil(const QVariantMap &alteracoes) {
    QVariantMap perfil = PerfilDeclaracao();
    for (auto it = alteracoes.begin(); it != alteracoes.end(); ++it)
        perfil[it.key()] = it.value();
    return perfil;
}

// Shared ground for the migration tests, in which e is the filled existing declaration and n the
// new one that receives its sheets. The helpers look sheets up in the global IndiceFichas, so a
// test must declare its IndicesDeTeste before calling them.
class MigracaoFichas : public TesteComBase {
protected:
    // The current declaration and establishment, the sheet index and the earlier IPI months are
    // globals that outlive a test. They are reset here so that the next test does not start from
    // this one's values.
    void TearDown() override {
        LimpaDeclaracaoEEstabelecimento();
        IndiceFichas = {};
        IPIMesesAnterior.clear();
        TesteComBase::TearDown();
    }

    static qint64 CriaExistente(const QVariantMap &perfil) {
        return CriaDeclaracaoPreenchida(perfil);
    }

    // Returns a copy of the sheet's index row. An ASSERT cannot be used in a function that returns
    // a value, so an unknown sheet records a failure and yields empty strings, and the caller runs
    // on.
    static std::array<QString, ColunasIndiceFichas> Entrada(const QString &ficha) {
        for (const auto &entrada : IndiceFichas)
            if (entrada[IndiceFicha::Ficha] == ficha)
                return entrada;
        ADD_FAILURE() << "sem a ficha " << qPrintable(ficha);
        return {};
    }

    static QString Tabela(const QString &ficha) { return Entrada(ficha)[IndiceFicha::Tabela]; }

    // Columns that a copy may set to zero. Comparisons between the two declarations leave them
    // out, since a difference there does not mean that the row was not copied.
    static QStringList Zeradas(const QString &ficha) { return CamposZeradosNaCopia(Tabela(ficha)); }
};

// Each case edits the same base string twice, once for each declaration, migrates one sheet and
// checks for one of two outcomes: rows equal to the existing ones, or the same number of blank
// rows.
TEST_F(MigracaoFichas, InclusaoCopiaOuDaLinhasEmBrancoConformeAFicha) {
    IndicesDeTeste indices({"09A", "13", "14A", "38A", "45A", "56A", "11", "20", "22A"});
    const qint64 e = CriaExistente(PerfilDeclaracao());
    const QString base = CaracteristicasDeclaracao(e);
    // The two maps are edits to the base string, not whole strings; an empty map leaves it as it
    // is. With copia false, blank rows are expected.
    struct Caso {
        const char *ficha;
        Mudancas existente, nova;
        bool substituicao, copia;
    };
    // The outcome can depend on the old value as well as the new one: in sheet 45A, writing "2" at
    // position 1 over the base gives blank rows, but going from "2" to "5" there copies. Likewise
    // 22A goes blank from "06" to "12" at position 4 and copies from "12" to "13".
    const Caso casos[] = {
        {"09A", {}, {{1, "4"}}, false, false},
        {"09A", {}, {{2, "1"}}, false, false},
        {"09A", {}, {{3, "2"}}, false, false},
        {"09A", {{16, "1"}}, {{16, "1"}, {18, "1111"}}, false, false},
        {"09A", {{16, "1"}}, {{18, "1111"}}, false, true},
        {"09A", {}, {{15, "1"}}, false, true},
        {"09A", {}, {{1, "2"}}, true, true},
        {"14A", {}, {{15, "1"}}, false, false},
        {"13", {}, {{1, "2"}}, false, true},
        {"45A", {}, {{3, "2"}}, false, false},
        {"45A", {}, {{3, "4"}}, false, true},
        {"45A", {}, {{1, "2"}, {3, "4"}}, false, false},
        {"45A", {}, {{1, "4"}}, false, true},
        {"45A", {}, {{1, "2"}}, false, false},
        {"45A", {{1, "2"}}, {{1, "5"}}, false, true},
        {"56A", {}, {{1, "4"}}, false, false},
        {"38A", {}, {{1, "2"}}, false, true},
        {"11", {}, {{2, "1"}}, false, false},
        {"11", {}, {{15, "1"}}, false, true},
        {"22A", {{1, "7"}, {4, "06"}}, {{1, "7"}, {4, "12"}}, false, false},
        {"22A", {{1, "7"}, {4, "12"}}, {{1, "7"}, {3, "2"}, {4, "13"}}, false, true},
        {"22A", {{1, "6"}, {4, "06"}}, {{1, "7"}, {4, "12"}}, false, false},
        {"22A", {}, {{24, "1"}}, false, false},
        {"22A", {}, {{1, "2"}}, false, true},
        {"20", {}, {{1, "2"}, {2, "1"}, {3, "2"}}, false, true},
    };
    for (const auto &c : casos) {
        const QString existente = Com(base, c.existente);
        // The cases are const, so the rectifying flag goes into a copy of the map.
        Mudancas mudancasNova = c.nova;
        // emplace leaves an entry already present at that position alone, so a case that set the
        // flag itself would keep its own value.
        mudancasNova.emplace(Caracteristica::Retificadora, c.substituicao ? "0" : "1");
        const QString nova = Com(base, mudancasNova);
        SCOPED_TRACE(std::string(c.ficha) + " " + existente.toStdString() + " -> " +
                     nova.toStdString());
        // The new declaration is stored with the standard profile in each case. The change under
        // test reaches the migration through the two edited strings, not through this row.
        const qint64 n = CriaDeclaracaoNova(PerfilDeclaracao(), 0);
        const QString tabela = Tabela(c.ficha);

        // Operation 7 stands for a substitution and 4 for an include, matching the flag "0" or "1"
        // written into the new string above.
        MigraDadosFicha(Entrada(c.ficha),
                        {c.substituicao ? 7 : 4, e, n, ComparacaoCaracteristicas(existente, nova)});

        const QStringList daExistente = LinhasDeclaracao(tabela, e, Zeradas(c.ficha));
        // Without rows in the source, the copy comparison would hold between two empty lists and
        // prove nothing.
        ASSERT_FALSE(daExistente.isEmpty());
        if (c.copia) {
            EXPECT_EQ(LinhasDeclaracao(tabela, n, Zeradas(c.ficha)), daExistente);
        } else {
            // The row count is compared too, so a table left empty or only partly filled with
            // blank rows fails.
            EXPECT_TRUE(SoLinhasEmBranco(tabela, n));
            EXPECT_EQ(LinhasDeclaracao(tabela, n).size(), daExistente.size());
        }
        // Removes the new declaration before the next case; the existing one stays as the common
        // source.
        ExecutaComando("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {n});
    }
}

// Here the sheets are copied and the question is which fields of the copy become zero. Sheets 09A
// and 47 are checked separately because their rules differ: the last two cases zero fields in 47
// and none in 09A.
TEST_F(MigracaoFichas, CopiaZeraOsValoresQueAsNovasCaracteristicasRecalculam) {
    IndicesDeTeste indices({"09A", "47"});
    const qint64 e = CriaExistente(PerfilDeclaracao());
    struct Caso {
        int operacao;
        const char *forma, *apuracao;
        int primeiroArbitrado;
        QList<int> zerados09; // quarters of N's sheet-09 rows whose two fields are zeroed
        bool zera47;
    };
    // With arbitration starting in quarter 3, the quarters before it, 1 and 2, are zeroed. With
    // apuracao "1" sheet 09A has a single row, which the fourth case shows to be quarter 4.
    const Caso casos[] = {
        {2, "1", "2", 0, {}, false},          {4, "2", "2", 0, {}, false},
        {3, "1", "2", 0, {1, 2, 3, 4}, true}, {7, "1", "1", 0, {4}, false},
        {9, "4", "2", 3, {1, 2}, true},       {9, "4", "1", 2, {}, true},
        {7, "2", "2", 0, {}, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.operacao) + c.forma + c.apuracao);
        // Operations 2, 3 and 4 are includes and carry the rectifying flag "1"; 7 and 9 carry "0".
        const bool inclusao = c.operacao < 7;
        const qint64 n =
            CriaDeclaracaoNova(ComPerfil({{"In_Forma_Tributacao", c.forma},
                                          {"In_Forma_Apuracao", c.apuracao},
                                          {"Pri_Trimestre_Arbitramento", c.primeiroArbitrado},
                                          {"In_Retificadora", inclusao ? "1" : "0"}}),
                               c.operacao);
        // Both strings are read back from the stored declarations, so the comparison agrees with
        // the profile just written.
        const AlteracaoDeclaracao alteracao{
            c.operacao, e, n,
            ComparacaoCaracteristicas(CaracteristicasDeclaracao(e), CaracteristicasDeclaracao(n))};

        MigraFichaTrimestral(Entrada("09A"), alteracao);
        MigraFichaTrimestral(Entrada("47"), alteracao);

        // Pairs each new row with the existing row of the same quarter and column. The last two
        // columns tell whether Linha_14 came over unchanged and whether the source's Linha_15 was
        // nonzero.
        QSqlQuery q = Executa("SELECT n.In_Trimestre, n.Linha_15, n.Linha_19, n.Linha_14 = "
                              "e.Linha_14, e.Linha_15 <> 0 FROM PJ_LUCRO_REAL n JOIN "
                              "PJ_LUCRO_REAL e ON e.In_Trimestre = n.In_Trimestre AND "
                              "e.In_Coluna = n.In_Coluna AND e.In_Declaracao = ? WHERE "
                              "n.In_Declaracao = ? ORDER BY n.In_Trimestre",
                              {e, n});
        QList<int> zerados;
        int linhas = 0;
        while (q.next()) {
            ++linhas;
            EXPECT_TRUE(q.value(3).toBool()) << "Linha_14 copiada";
            // Were the source already zero, a plain copy would be indistinguishable from a zeroed
            // field.
            ASSERT_TRUE(q.value(4).toBool());
            // A quarter is listed only when both fields are zero.
            if (q.value(1).toLongLong() == 0 && q.value(2).toLongLong() == 0)
                zerados.append(q.value(0).toInt());
        }
        // The join drops new rows that have no partner, so the count shows that the expected
        // quarters were matched. The QString makes this a comparison of text, not of two pointers.
        EXPECT_EQ(linhas, c.apuracao == QString("1") ? 1 : 4);
        EXPECT_EQ(zerados, c.zerados09);
        // Linha_06 must remain nonzero, which separates a copy with two zeroed fields from a
        // wholly blank row.
        const QString zeros47 = "Linha_05 = 0 AND Linha_08 = 0 AND Linha_06 <> 0";
        EXPECT_EQ(LinhasDeclaracao("PJ_LUCROS_PREJUIZOS_ACUMULADOS", n, {}, zeros47).size(),
                  c.zera47 ? 1 : 0);
        // Whatever was zeroed, the remaining columns must equal the source.
        EXPECT_EQ(LinhasDeclaracao("PJ_LUCROS_PREJUIZOS_ACUMULADOS", n, Zeradas("47")),
                  LinhasDeclaracao("PJ_LUCROS_PREJUIZOS_ACUMULADOS", e, Zeradas("47")));
        ExecutaComando("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {n});
    }
}

TEST_F(MigracaoFichas, SoOsPeriodosDaNovaDeclaracaoEOsQueFaltamNaExistenteFicamEmBranco) {
    IndicesDeTeste indices({"09A", "11", "25", "58"});
    // The flag strings hold one character per quarter or month, so "1100" is quarters 1 and 2 and
    // "111111000000" is months 1 to 6. They must agree with the closing date and the last month
    // and quarter.
    const QVariantMap primeiroSemestre = {{"Da_Periodo_Final", "3006"},
                                          {"In_Trimestres_Real", "1100"},
                                          {"In_Trimestres_Periodo", "1100"},
                                          {"In_Meses_Periodo", "111111000000"},
                                          {"Ult_Mes_Periodo", 6},
                                          {"Ult_Trimestre_Periodo", 2}};
    // The mirror image, months 7 to 12 and quarters 3 and 4; the closing fields keep their
    // standard values.
    const QVariantMap segundoSemestre = {{"Da_Periodo_Inicial", "0107"},
                                         {"In_Trimestres_Real", "0011"},
                                         {"In_Trimestres_Periodo", "0011"},
                                         {"In_Meses_Periodo", "000000111111"},
                                         {"Pri_Mes_Periodo", 7},
                                         {"Pri_Trimestre_Periodo", 3}};
    // The four conditions are SQL filters on the new declaration's rows. "0" is a condition that
    // is never true, for a case that expects no blank rows.
    struct Caso {
        const char *nome;
        QVariantMap existente, nova;
        const char *copiados09, *emBranco09, *copiados11, *emBranco11;
    };
    const Caso casos[] = {
        {"periodo encurtado", {}, primeiroSemestre, "In_Trimestre <= 2", "0", "In_Mes <= 6", "0"},
        {"periodo alongado",
         segundoSemestre,
         {},
         "In_Trimestre >= 3",
         "In_Trimestre <= 2",
         "In_Mes >= 7",
         "In_Mes <= 6"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Both profiles change from case to case, so the existing declaration is rebuilt as well.
        ExecutaComando("DELETE FROM DECLARACAO");
        const qint64 e = CriaExistente(ComPerfil(c.existente));
        const qint64 n = CriaDeclaracaoNova(ComPerfil(c.nova), 7);
        // The same string serves both sides, so the period is the only difference and no sheet is
        // blanked for a changed characteristic.
        const QString caracteristicas = CaracteristicasDeclaracao(e);
        const AlteracaoDeclaracao alteracao{
            7, e, n, ComparacaoCaracteristicas(caracteristicas, caracteristicas)};
        for (const QString ficha : {"09A", "11", "25", "58"})
            MigraDadosFicha(Entrada(ficha), alteracao);

        // Checks one table in two parts: rows matching copiados must equal the source, and the
        // rest must fit emBranco and have zero in Linha_01.
        const auto confere = [&](const QString &tabela, const QString &copiados,
                                 const QString &emBranco, const QStringList &omitidas) {
            SCOPED_TRACE(tabela.toStdString());
            const QStringList daExistente = LinhasDeclaracao(tabela, e, omitidas, copiados);
            // An ASSERT inside a lambda leaves only the lambda, so the checks on the other tables
            // still run.
            ASSERT_FALSE(daExistente.isEmpty());
            EXPECT_EQ(LinhasDeclaracao(tabela, n, omitidas, copiados), daExistente);
            const QString naoCopiados = "NOT (" + copiados + ")";
            const QStringList brancas = LinhasDeclaracao(tabela, n, {}, naoCopiados);
            // For the shortened period the right side is 0, so a row kept for quarter 3 or 4, or
            // for months 7 to 12, fails here.
            EXPECT_EQ(brancas.size(), LinhasDeclaracao(tabela, n, {}, emBranco).size());
            EXPECT_EQ(LinhasDeclaracao(tabela, n, {}, naoCopiados + " AND Linha_01 <> 0").size(),
                      0);
        };
        confere("PJ_LUCRO_REAL", c.copiados09, c.emBranco09, Zeradas("09A"));
        confere("PJ_IR_MENSAL_ESTIMATIVA", c.copiados11, c.emBranco11, {});
        // Sheet 25 has no row for January's first column, neither copied nor created.
        EXPECT_EQ(LinhasDeclaracao("PJ_CALCULO_COFINS_NAO_CUMULATIVO", n, {},
                                   "In_Mes = 1 AND In_Coluna = 1")
                      .size(),
                  0);
        EXPECT_EQ(LinhasDeclaracao("PJ_CALCULO_COFINS_NAO_CUMULATIVO", n, {}, c.copiados11),
                  LinhasDeclaracao("PJ_CALCULO_COFINS_NAO_CUMULATIVO", e, {}, c.copiados11));
    }

    // The PAES months outside the shortened period are cleared in N's copy.
    ExecutaComando("DELETE FROM DECLARACAO");
    const qint64 e = CriaExistente(PerfilDeclaracao());
    const qint64 n = CriaDeclaracaoNova(ComPerfil(primeiroSemestre), 7);
    const QString caracteristicas = CaracteristicasDeclaracao(e);
    MigraDadosFicha(Entrada("58"),
                    {7, e, n, ComparacaoCaracteristicas(caracteristicas, caracteristicas)});
    // With no row, value(0) is an empty string that splits into one part, and the size check below
    // stops the test before the indexing.
    QStringList meses = LinhasDeclaracao("PJ_INFORMACOES_PAES", e).value(0).split('|');
    ASSERT_EQ(meses.size(), 14); // quarter, column and the twelve months
    // Quarter and column take indexes 0 and 1, so month m sits at m + 1: July is 8 and December
    // 13.
    for (int m = 7; m <= 12; ++m)
        meses[m + 1] = "0";
    EXPECT_EQ(LinhasDeclaracao("PJ_INFORMACOES_PAES", n), QStringList{meses.join('|')});
}

// Covers three things: a different declaration period brings no establishments over, copies leave
// the source rows untouched, and a missing credit sheet is filled with blank rows.
TEST_F(MigracaoFichas, EstabelecimentosCopiadosTomamOPeriodoDaNovaEOsDaExistenteFicamComoEstao) {
    IndicesDeTeste indices({"28"});
    const qint64 e = CriaExistente(PerfilDeclaracao());
    CriaListas(e);
    // A head office stored with a shorter period and a branch without sheet-30 rows.
    const qint64 matriz =
        ValorUnico("SELECT min(In_Seq_Estabelecimento) FROM IPI_ESTABELECIMENTOS").toInt();
    const qint64 filial =
        ValorUnico("SELECT max(In_Seq_Estabelecimento) FROM IPI_ESTABELECIMENTOS").toInt();
    // The months flagged run from 3 to 10, in step with the dates 0103 to 3110.
    ExecutaComando("UPDATE IPI_ESTABELECIMENTOS SET Da_Periodo_Inicial = '0103', "
                   "Da_Periodo_Final = '3110', In_Cria_IPI_Meses = '001111111100' WHERE "
                   "In_Seq_Estabelecimento = ?",
                   {matriz});
    ExecutaComando("DELETE FROM IPI_CREDITOS_DEBITOS WHERE In_Seq_Estabelecimento = ? AND "
                   "In_Ficha = '30'",
                   {filial});
    const QString caracteristicas = CaracteristicasDeclaracao(e);

    // Another declaration period: N gets no establishments at all.
    const qint64 outroPeriodo = CriaDeclaracaoNova(ComPerfil({{"Da_Periodo_Inicial", "0102"}}), 7);
    MigraDadosFicha(Entrada("28"), {7, e, outroPeriodo,
                                    ComparacaoCaracteristicas(caracteristicas, caracteristicas)});
    EXPECT_EQ(LinhasDeclaracao("IPI_ESTABELECIMENTOS", outroPeriodo).size(), 0);

    // An include: the kept declaration's establishments are not touched.
    const qint64 n = CriaDeclaracaoNova(ComPerfil({{"In_Retificadora", "1"}}), 3);
    // The migration works with this global as the existing declaration's IPI months, so it is set
    // by hand before the call.
    IPIMesesAnterior = "111111111111";
    MigraDadosFicha(
        Entrada("28"),
        {3, e, n, ComparacaoCaracteristicas(caracteristicas, CaracteristicasDeclaracao(n))});

    // In the copy the head office widens to the new declaration's full year, while the branch
    // keeps April to September. The existing declaration still shows the shortened head office.
    const std::map<qint64, QStringList> periodos = {
        {e, {"000191|0103|3110|001111111100", "000272|0104|3009|000111111000"}},
        {n, {"000191|0101|3112|111111111111", "000272|0104|3009|000111111000"}}};
    // The order must match the fields of the expected strings above.
    const QStringList colunas = {"Nu_CNPJ_Estabelecimento", "Da_Periodo_Inicial",
                                 "Da_Periodo_Final", "In_Cria_IPI_Meses"};
    for (const auto &[chave, esperados] : periodos) {
        QSqlQuery q = Executa("SELECT " + colunas.join(", ") +
                                  " FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? ORDER BY "
                                  "In_Seq_Estabelecimento",
                              {chave});
        QStringList lidos;
        while (q.next())
            lidos.append(QStringList{q.value(0).toString(), q.value(1).toString(),
                                     q.value(2).toString(), q.value(3).toString()}
                             .join('|'));
        EXPECT_EQ(lidos, esperados) << chave;
    }
    // The current establishment record ends up with the branch's months, not the head office's.
    EXPECT_EQ(RegEstabelecimento.In_Cria_IPI_Meses, "000111111000");

    // The branch without sheet-30 rows gets three blank ones; its sheet-31 rows are copied.
    const qint64 filialNova =
        ValorUnico("SELECT max(In_Seq_Estabelecimento) FROM IPI_ESTABELECIMENTOS").toInt();
    QSqlQuery q = Executa("SELECT In_Ficha, In_Trimestre, In_Coluna, Linha_01 FROM "
                          "IPI_CREDITOS_DEBITOS WHERE In_Seq_Estabelecimento = ? ORDER BY "
                          "In_Ficha, In_Coluna",
                          {filialNova});
    QStringList creditos;
    while (q.next())
        creditos.append(QStringList{q.value(0).toString(), q.value(1).toString(),
                                    q.value(2).toString(), q.value(3).toString()}
                            .join('|'));
    // Fields are sheet, quarter, column and Linha_01. The zeros mark created rows, while values
    // such as 20002 for column 2 come from the source.
    EXPECT_EQ(creditos, QStringList({"30|4|1|0", "30|4|2|0", "30|4|3|0", "31|4|1|10002",
                                     "31|4|2|20002", "31|4|3|30002"}));
}

// Calls the establishment step directly, with establishment keys instead of declaration keys, so
// the month strings can be chosen freely.
TEST_F(MigracaoFichas, SaldoIPISegueOsMesesDeIPIDasDuasDeclaracoes) {
    IndicesDeTeste indices({"28"});
    const qint64 e = CriaExistente(PerfilDeclaracao());
    CriaListas(e);
    const qint64 matriz =
        ValorUnico("SELECT min(In_Seq_Estabelecimento) FROM IPI_ESTABELECIMENTOS").toInt();
    // Months 2 and 4 have no IPI flag in the new declaration; the others do.
    const qint64 n = CriaDeclaracaoNova(ComPerfil({{"In_IPI_Meses", "101011111111"}}), 7);
    const qint64 nova = static_cast<qint64>(InsereLinha(
        "IPI_ESTABELECIMENTOS", {{"In_Declaracao", n}, {"Nu_CNPJ_Estabelecimento", "000191"}}));
    // Month 5 has no flag of E's; month 6 is outside the establishment's months.
    IPIMesesAnterior = "1100";

    MigraFichasEstabelecimento(matriz, nova, "111110000000");

    QSqlQuery q = Executa("SELECT In_Mes, In_Periodo, In_Movimento, Linha_01, Linha_04, "
                          "In_Credor_Devedor FROM IPI_APURACAO_SALDO WHERE "
                          "In_Seq_Estabelecimento = ? ORDER BY In_Mes",
                          {nova});
    QStringList saldos;
    while (q.next()) {
        QStringList valores;
        // The bound must equal the number of columns selected above.
        for (int i = 0; i < 6; ++i)
            valores.append(q.value(i).toString());
        saldos.append(valores.join('|'));
    }
    // Flags that agree copy the month: 1 is set on both sides and 4 on neither. Flags that differ
    // give a blank row: 2 is set only in the existing declaration and 3 only in the new one.
    // Months 5 and 6 get no row.
    EXPECT_EQ(saldos, QStringList({"01|1|2|10000|10000|1", "02|1|0|0|0|0", "03|1|0|0|0|0",
                                   "04|1|2|40000|10000|1"}));
}

} // namespace
