/*
 * Covers the building of a sheet from the current declaration: which periods become columns, what
 * the grid is told to show, and which other sheets are rebuilt first. The tests set up a
 * declaration, build on screen through Configura_Ficha with a recording grid or off-screen through
 * Monta_Ficha_Oculta, then read the montagem, the recorder and the stored tables. Much of the
 * state is global, such as RegDeclaracao, FichaCorrente, GridFicha and the change marks in
 * aFichaAlterada, so the order of steps in a test matters. A save sets marks, and opening a
 * dependent sheet with its cascade consumes them. The last test follows one edited cell through
 * recalculation, save and rebuild.
 */
#include "apoioMotor.h"

#include "sheets/engine/colunasPeriodo.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/marcasFichas.h"
#include "sheets/engine/regrasLinhas.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/consulta.h"
#include "store/erros.h"
#include "store/indiceFichas.h"
#include "store/perfilFicha.h"
#include "store/periodosFicha.h"

#include <QSet>
#include <QSqlQuery>

#include <functional>

namespace zovi::teste {
namespace {

class ConfiguracaoFicha : public TesteMotor {
protected:
    // Line 31 of sheet 20 is not applicable in value column 1: a save of sheet 20 leaves it at
    // 0. Sets it, opens FichaCorrente with its cascade, and gives what it holds after.
    qint64 Linha31DaFicha20AposAbrir(qint64 chave) {
        // The value is written straight to the table, bypassing the sheet. It can survive only if
        // sheet 20 is not saved again, which makes it a probe for the rebuild.
        ExecutaComando("UPDATE PJ_APURACAO_PIS_PASEP SET Linha_31 = 10000 WHERE In_Declaracao = ?",
                       {chave});
        // Without the third argument the marked source sheets are rebuilt before the current one.
        Configura_Ficha(montagem, &grade);
        // The sum takes the months together, so one month left unwritten is enough to make it
        // nonzero.
        return ValorUnico("SELECT sum(Linha_31) FROM PJ_APURACAO_PIS_PASEP WHERE In_Declaracao = "
                          "? AND In_Coluna = 1",
                          {chave})
            .toLongLong();
    }
    // Builds FichaCorrente on the recorded grid, without the opening cascade.
    void MontaNaTela(const QString &ficha) {
        // The current sheet has to be set first, since Configura_Ficha receives no code and builds
        // whatever FichaCorrente names.
        FichaCorrente = ficha;
        Configura_Ficha(montagem, &grade, true);
    }

    GradeGravada grade;
};

// Calls the column lookups without building a sheet: the fields they read are set by hand.
TEST_F(ConfiguracaoFicha, ColunasDaGradeVoltamAoPeriodoEAColunaDeValor) {
    montagem.QtdColunasValor = 1;
    // Only flagged quarters get a column, packed from column 2 on. With 0110, column 3 is the
    // second flagged quarter, the 3rd, and column 5 would need a fourth one, so it gives 0.
    montagem.MascaraTrimestres = "0110";
    EXPECT_EQ(Trimestre_Da_Coluna(montagem, 5), 0);
    EXPECT_EQ(Trimestre_Da_Coluna(montagem, 3), 3);
    montagem.MascaraTrimestres = "1111";
    EXPECT_EQ(Trimestre_Da_Coluna(montagem, 5), 4);
    montagem.QtdColunasValor = 3;
    // Column 4 is the third value column of the first quarter. A kind that is neither quarterly
    // nor monthly, X here, gives 0.
    EXPECT_EQ(Coluna_Valor_Da_Coluna(montagem, 4, "T"), 3);
    EXPECT_EQ(Coluna_Valor_Da_Coluna(montagem, 4, "X"), 0);
    montagem.QtdColunasValor = 2;
    // With two value columns, columns 4 and 5 are the pair of the second month.
    EXPECT_EQ(Coluna_Valor_Da_Coluna(montagem, 4, "M"), 1);
    EXPECT_EQ(Coluna_Valor_Da_Coluna(montagem, 5, "M"), 2);

    // The period starts on 1 March, so column 2 of sheet 57 is month 3 and the columns count on
    // from there.
    RegDeclaracao.Da_Periodo_Inicial = "0103";
    EXPECT_EQ(Mes_Da_Coluna(montagem, 2, "57"), 3);
    EXPECT_EQ(Mes_Da_Coluna(montagem, 3, "57"), 4);
    // With no month flagged, a sheet by flagged months falls back to month 1.
    RegDeclaracao.In_Meses_Periodo = "000000000000";
    EXPECT_EQ(Mes_Da_Coluna(montagem, 2, "23B"), 1);
}

TEST_F(ConfiguracaoFicha, MesDaColunaSegueCadaCampoDosMesesDaFicha) {
    // Column 2 of a sheet by flagged months shows its first flagged month (5 here) while the
    // sheet has a month at all, else month 1. Each step follows a query of the step before and
    // changes one thing the sheet's months are made of.
    montagem.aMesesFicha.fill(0);
    // Set by hand to a month that differs from the fallback, so that the answers 5 and 1 tell
    // whether the sheet was found to have months.
    montagem.aMesesFicha[1] = 5;
    TypeDeclaracao &d = RegDeclaracao;
    d.In_Forma_Tributacao = "1";
    d.In_Qualificacao_PJ = "1";
    d.In_PisPasepCofinsRegimeCumulativo = "1";
    d.In_Meses_Periodo = "000100000000";
    d.In_Meses_Real = "000000000000";
    d.In_Meses_Presumido = "000000000000";
    d.In_Meses_Arbitramento = "001000000000";
    // The steps capture this by reference and replace it, and the changes to the record add up
    // too: a step's expectation depends on those before it.
    QString ficha = "23B";
    struct Passo {
        const char *nome;
        std::function<void()> muda;
        int mes;
    };
    // Most steps flip the answer. April alone serves 23B but not 23F, which has no months 1 to 4.
    // Sheet 11 stops following the period when the form becomes 4: it turns to the months of real
    // profit, so emptying the period afterwards no longer affects it, while 22A, which still
    // follows the period, goes to 1.
    const QList<Passo> passos = {
        {"meses do período", [] {}, 5},
        {"23F sem os meses 1 a 4", [&] { ficha = "23F"; }, 1},
        {"23B de volta", [&] { ficha = "23B"; }, 5},
        {"período vazio", [&] { d.In_Meses_Periodo = "000000000000"; }, 1},
        {"período com abril", [&] { d.In_Meses_Periodo = "000100000000"; }, 5},
        {"11 pelo período", [&] { ficha = "11"; }, 5},
        {"11 pelo lucro real", [&] { d.In_Forma_Tributacao = "4"; }, 1},
        {"lucro real com janeiro", [&] { d.In_Meses_Real = "100000000000"; }, 5},
        {"período vazio na 11", [&] { d.In_Meses_Periodo = "000000000000"; }, 5},
        {"22A pelo período", [&] { ficha = "22A"; }, 1},
        {"não cumulativo: arbitramento", [&] { d.In_PisPasepCofinsRegimeCumulativo = "2"; }, 5},
        {"qualificação cumulativa", [&] { d.In_Qualificacao_PJ = "2"; }, 1},
        {"qualificação não cumulativa", [&] { d.In_Qualificacao_PJ = "4"; }, 5},
        {"presumido vazio", [&] { d.In_Forma_Tributacao = "8"; }, 1},
        {"presumido com fevereiro", [&] { d.In_Meses_Presumido = "010000000000"; }, 5},
    };
    for (const Passo &p : passos) {
        p.muda();
        EXPECT_EQ(Mes_Da_Coluna(montagem, 2, ficha), p.mes) << p.nome;
        // The same question again with nothing changed: a repeated query must agree with the first
        // one.
        EXPECT_EQ(Mes_Da_Coluna(montagem, 2, ficha), p.mes) << p.nome << ", de novo";
    }
}

// The last column is 1 plus periods times value columns: two quarters of one column end at 3, four
// quarters of two at 9, twelve months of two at 25, and March to December at 11.
TEST_F(ConfiguracaoFicha, ColunasDePeriodoPorTipoDeFicha) {
    struct Caso {
        const char *nome;
        QVariantMap perfil;
        QString ficha;
        int ultimaColuna;
        // Only the captions listed are compared. Likewise an empty divisao or a trimestreCorrente
        // of 0 means that the case does not check it.
        QMap<int, QString> legendas;
        QString divisao;
        int trimestreCorrente = 0;
    };
    // Lays the changes over the standard profile; a key present in both takes the changed value.
    const auto perfil = [](QVariantMap mudancas) {
        QVariantMap p = PerfilDeclaracao();
        p.insert(mudancas);
        return p;
    };
    const QVariantMap presumido0110 =
        perfil({{"In_Forma_Tributacao", "2"}, {"In_Trimestres_Presumido", "0110"}});
    const QVariantMap naoCumulativo = perfil({{"In_PisPasepCofinsRegimeCumulativo", "2"}});
    const QVariantMap deMarco = perfil({{"Da_Periodo_Inicial", "0103"}, {"In_Refis", "1"}});
    const QVariantMap deMaio = perfil({{"In_Meses_Periodo", "000011111111"},
                                       {"In_PisPasepCofinsDiferenciadas", "1"},
                                       {"In_Produtos_Farmaceuticos", "1"}});
    const QString total = "Total", naoDedutiveis = "Parcelas Não Dedutíveis";
    // The cases cover quarterly, monthly and annual sheets. In the estimate case the heading of
    // the first division is a period number, not a quarter, though the column count stays the
    // same.
    const QList<Caso> casos = {
        {"trimestral de uma coluna",
         presumido0110,
         "14A",
         3,
         {{2, "2º Trimestre"}, {3, "3º Trimestre"}},
         {},
         2},
        {"trimestral de duas colunas",
         PerfilDeclaracao(),
         "05A",
         9,
         {{2, total}, {3, naoDedutiveis}, {8, total}, {9, naoDedutiveis}},
         "1º Trimestre",
         1},
        {"duas colunas com estimativa",
         perfil({{"In_Periodos_Estimativa", "0011"}}),
         "05A",
         9,
         {{2, total}, {9, naoDedutiveis}},
         "2º Período",
         1},
        {"mensal de duas colunas",
         naoCumulativo,
         "20",
         25,
         {{2, "Vinculados Mercado Interno"}, {25, "Vinculados Exportação"}},
         {}},
        {"mensal pelo período", deMarco, "57", 11, {{2, "Março"}, {11, "Dezembro"}}, {}},
        {"mensal pelos meses marcados", deMaio, "23B", 9, {{2, "Maio"}, {9, "Dezembro"}}, {}},
        {"anual de uma coluna", perfil({{"In_Oper_Exterior", "1"}}), "38A", 2, {{2, "Valor"}}, {}},
        {"Paes", perfil({{"In_Paes", "1"}}), "58", 2, {{2, "2004"}}, {}},
        {"IPI", perfil({{"In_IPI", "1"}}), "30", 4, {}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Declaracao(c.perfil);
        // A fresh recorder for each case, since columns shown by the previous sheet would
        // otherwise pass for this one's.
        grade = GradeGravada();
        MontaNaTela(c.ficha);
        EXPECT_EQ(montagem.RegConfigFicha.Nu_Max_Colunas, c.ultimaColuna);
        EXPECT_EQ(montagem.ArrayGrid.UltimaColuna(), c.ultimaColuna);
        QList<int> esperadas;
        for (int col = 2; col <= c.ultimaColuna; ++col)
            esperadas.append(col);
        EXPECT_EQ(grade.Visiveis(), esperadas);
        // The default is true, so this passes only when the build explicitly hid the column after
        // the last one.
        EXPECT_FALSE(grade.visiveis.value(c.ultimaColuna + 1, true));
        for (auto it = c.legendas.begin(); it != c.legendas.end(); ++it)
            EXPECT_EQ(grade.legendas.value(it.key()), it.value()) << it.key();
        if (!c.divisao.isEmpty())
            EXPECT_EQ(grade.divisoes.value(1), c.divisao);
        if (c.trimestreCorrente)
            EXPECT_EQ(montagem.TrimestreColunaCorrente, c.trimestreCorrente);
        EXPECT_EQ(grade.linhas, montagem.ArrayGrid.Linhas());
        // The appearance is applied once per build, not once per column or period.
        EXPECT_EQ(grade.aparencias, 1);
    }
}

TEST_F(ConfiguracaoFicha, EstadoDePeriodoDasColunas) {
    Declaracao(PerfilDeclaracao());
    // The record is changed in memory after the declaration is made; each build below must take
    // its periods from the record as it stands then.
    RegDeclaracao.In_Forma_Tributacao = "2";
    RegDeclaracao.In_Trimestres_Presumido = "0110";
    MontaNaTela("14A");
    EXPECT_EQ(montagem.PrimeiroPeriodoFicha, 2);
    EXPECT_EQ(montagem.UltimoPeriodoFicha, 3);
    EXPECT_EQ(Trimestre_Da_Coluna(montagem, 3), 3);

    RegDeclaracao.In_Meses_Periodo = "000011111111";
    MontaNaTela("23B");
    // Slots 1 to 9 are read: the eight months from May to December, then a 0 that marks the end.
    // Slot 0 is not used for a column.
    EXPECT_EQ(QList<int>(montagem.aMesesFicha.begin() + 1, montagem.aMesesFicha.begin() + 10),
              QList<int>({5, 6, 7, 8, 9, 10, 11, 12, 0}));
    EXPECT_EQ(Mes_Da_Coluna(montagem, 2, "23B"), 5);

    RegDeclaracao.In_Meses_Periodo = "111111111111";
    MontaNaTela("20");
    // Sheet 20 has two value columns, so columns 2 and 3 are January and columns 4 and 5 are both
    // February.
    EXPECT_EQ(Mes_Da_Coluna(montagem, 4, "20"), 2);
    EXPECT_EQ(Mes_Da_Coluna(montagem, 5, "20"), 2);
    EXPECT_EQ(Coluna_Valor_Da_Coluna(montagem, 5, "M"), 2);

    RegDeclaracao.In_Situacao_Declaracao = "1";
    MontaNaTela("58");
    EXPECT_EQ(grade.legendas.value(2), AnoExercicio);
}

// An off-screen build must arrive at the same columns and periods as the one on screen, for each
// grid sheet of a full declaration.
TEST_F(ConfiguracaoFicha, MontagemOcultaIgualATelaSemTocarAGrade) {
    const qint64 chave = Declaracao(PerfilCompleto(8));
    CriaListas(chave);
    DefineRegistrosCorrentes(chave);
    for (const QString &ficha : FichasDeGrade()) {
        SCOPED_TRACE(ficha.toStdString());
        grade = GradeGravada();
        MontaNaTela(ficha);
        // Copied before the second build, because both builds write to the same montagem.
        const int naTela = montagem.RegConfigFicha.Nu_Max_Colunas;
        const QString trimestres = montagem.MascaraTrimestres;
        const int primeiro = montagem.PrimeiroPeriodoFicha, ultimo = montagem.UltimoPeriodoFicha;
        GradeGravada outra;
        // The global grid now points at a second, untouched recorder. Any call that the off-screen
        // build made to the grid would leave a trace there.
        GridFicha = &outra;
        Monta_Ficha_Oculta(montagem, ficha, 1);
        EXPECT_EQ(montagem.RegConfigFicha.Nu_Max_Colunas, naTela);
        EXPECT_EQ(montagem.MascaraTrimestres, trimestres);
        EXPECT_EQ(montagem.PrimeiroPeriodoFicha, primeiro);
        EXPECT_EQ(montagem.UltimoPeriodoFicha, ultimo);
        EXPECT_TRUE(outra.visiveis.isEmpty());
        // -1 is the recorder's row count before anyone sets it.
        EXPECT_EQ(outra.linhas, -1);
    }
}

TEST_F(ConfiguracaoFicha, VerificandoPendenciasNaoEscondeColunas) {
    Declaracao(PerfilDeclaracao());
    // While pending items are being checked, the build does not hide the columns beyond the last.
    // Column 10 is therefore not recorded as hidden, and the eight shown are columns 2 to 9.
    VerificandoPendencias = true;
    MontaNaTela("05A");
    EXPECT_EQ(grade.visiveis.value(10, true), true);
    EXPECT_EQ(grade.Visiveis().size(), 8);
}

TEST_F(ConfiguracaoFicha, CodigoForaDaTabelaNaoMontaNada) {
    Declaracao(PerfilDeclaracao());
    // A valid sheet is built first, so that there is a state for the refused codes to leave
    // intact.
    MontaNaTela("05A");
    for (const QString ficha : {"29", "01", "28", "XX"}) {
        // The recorder is emptied by assignment and keeps its address, so the comparison with
        // GridFicha below remains meaningful.
        grade = GradeGravada();
        MontaNaTela(ficha);
        EXPECT_EQ(montagem.RegConfigFicha.Nu_Ficha, "05A");
        EXPECT_EQ(montagem.FichaCarregada, "05A");
        EXPECT_EQ(GridFicha, &grade);
        EXPECT_TRUE(grade.visiveis.isEmpty());
    }
    // A code without its dictionary entry is refused, not built as entry 0.
    try {
        // Called directly, the builder throws an index error for an unknown code, and it must do
        // so before replacing the sheet already in the montagem.
        Monta_Ficha_Grid(montagem, 1, "A", 1, "99Z");
        ADD_FAILURE() << "montou uma ficha inexistente";
    } catch (const ErroZovi &e) {
        EXPECT_EQ(e.Numero, Erro::IndiceForaDoIntervalo);
    }
    EXPECT_EQ(montagem.RegConfigFicha.Nu_Ficha, "05A");
    // Saving is refused for a code that has no sheet behind it, while 05A can still be saved after
    // all the failed attempts.
    EXPECT_FALSE(Grava_Ficha(montagem, "99Z"));
    EXPECT_TRUE(Grava_Ficha(montagem, "05A")) << "a ficha montada por último continua gravável";
}

// Opening sheet 24 rebuilds sheet 20 first when 20 is marked. The mark array is indexed by the
// sheet's number without its letter.
TEST_F(ConfiguracaoFicha, CascataReconstroiAsFichasMarcadas) {
    const qint64 chave = Declaracao(PerfilCompleto(1));
    ASSERT_TRUE(Ficha_Na_Declaracao("20"));
    aFichaAlterada[20] = 1;
    FichaCorrente = "24";
    // The third argument asks for a refresh of the current sheet only, so the mark must outlive
    // it.
    Configura_Ficha(montagem, &grade, true);
    EXPECT_EQ(aFichaAlterada[20], 1) << "a atualização da ficha corrente não reconstrói";

    EXPECT_EQ(Linha31DaFicha20AposAbrir(chave), 0) << "a ficha 20 foi regravada";
    EXPECT_EQ(aFichaAlterada[20], 0);
    // Saving the source clears its own mark but sets those of the sheets that depend on it.
    EXPECT_EQ(aFichaAlterada[24], 1) << "a gravação da ficha 20 marca a 24";
    // The cascade builds sheet 20 in the same montagem; the sheet asked for must be the one left
    // there at the end.
    EXPECT_EQ(montagem.RegConfigFicha.Nu_Ficha, "24");
    EXPECT_EQ(montagem.FichaCarregada, "24");

    // Sheet 20 outside the declaration: its mark stays and nothing is rebuilt.
    aFichaAlterada.Limpa();
    aFichaAlterada[20] = 1;
    IndicesDeTeste indices({"24"});
    // Loaded again after the index is reduced to sheet 24, so that the declaration no longer
    // includes sheet 20. The mark set above has to survive this load.
    CarregaDeclaracaoPorChave(chave);
    EXPECT_NE(Linha31DaFicha20AposAbrir(chave), 0);
    EXPECT_EQ(aFichaAlterada[20], 1);
    // Sheet 24 gets no mark either, because its mark would come from the save of sheet 20 that did
    // not happen.
    EXPECT_EQ(aFichaAlterada[24], 0);
}

// The marks the cascade reads are those the saves set: a source's save marks itself and every
// source the cascade takes after it, and each source names a sheet of the dictionary, for each
// kind of declaration the sources depend on.
TEST_F(ConfiguracaoFicha, CascataLeAsMarcasQueAsGravacoesPoem) {
    QStringList fichas;
    for (QSqlQuery q = Executa("SELECT DISTINCT Nu_Ficha FROM DIC_FICHAS"); q.next();)
        fichas.append(q.value(0).toString());
    struct Tipo {
        const char *rural, *qualificacao, *forma;
    };
    int fontes = 0;
    // Each row varies the rural activity, the qualification or the form of taxation, which are the
    // fields FontesDaFicha chooses its sources by.
    for (const auto &[rural, qualificacao, forma] : {Tipo{"0", "1", "1"},
                                                     {"1", "1", "1"},
                                                     {"0", "2", "1"},
                                                     {"0", "3", "1"},
                                                     {"0", "1", "9"},
                                                     {"0", "1", "3"},
                                                     {"0", "1", "2"}}) {
        // FontesDaFicha receives only the sheet code, so the kind of declaration has to be put in
        // the global record before each round.
        RegDeclaracao.In_AtivRural = rural;
        RegDeclaracao.In_Qualificacao_PJ = qualificacao;
        RegDeclaracao.In_Forma_Tributacao = forma;
        for (const QString &aberta : fichas) {
            // The list is in the order in which the cascade rebuilds the sources, and the inner
            // loop relies on it.
            const QList<FonteDaFicha> cascata = FontesDaFicha(aberta);
            for (qsizetype i = 0; i < cascata.size(); ++i, ++fontes) {
                const PerfilFicha perfil = PerfilDaFicha(cascata[i].ficha);
                const QString onde =
                    aberta + " <- " + cascata[i].ficha + " (" + rural + qualificacao + forma + ")";
                // Sheet 12B is only in the declarations of qualifications 2 and 3.
                const bool naDeclaracao =
                    aberta != "12B" || QStringList{"2", "3"}.contains(qualificacao);
                EXPECT_TRUE(perfil.noDicionario || !naDeclaracao) << qPrintable(onde);
                // Starts at i, not 0: with three sources the first must mark all three, the second
                // itself and the third, and the last only itself. Without those marks a later
                // source would be skipped although an earlier one had just changed.
                for (qsizetype j = i; j < cascata.size(); ++j)
                    EXPECT_TRUE(perfil.dependentes.contains(cascata[j].marca))
                        << qPrintable(onde) << " não marca " << cascata[j].marca;
            }
        }
    }
    // Guards against empty lists, with which the loops above would pass without checking anything.
    EXPECT_GT(fontes, 100);
}

// Marks belong to the declaration that was current when they were set, and a change of declaration
// swaps them.
TEST_F(ConfiguracaoFicha, MarcasDeUmaDeclaracaoSoAElaServem) {
    const qint64 a = Declaracao(PerfilCompleto(1));
    aFichaAlterada[20] = 1; // sheet 20 of a saved: 20 awaits its rebuild
    // Another declaration opened: its sheet 24 rebuilds nothing of its own, and leaves a's mark.
    Declaracao(PerfilCompleto(1));
    // The new declaration starts without the mark, although both have a sheet 20.
    EXPECT_EQ(aFichaAlterada[20], 0);
    FichaCorrente = "24";
    // Opened with the cascade on purpose: if it worked on the other declaration's mark, it would
    // clear it here and the check after the reload would fail.
    Configura_Ficha(montagem, &grade);
    CarregaDeclaracaoPorChave(a);
    // Stops the test if the mark was lost, since the rebuild below would then have nothing to
    // start from.
    ASSERT_EQ(aFichaAlterada[20], 1);
    // Back in a, opening 24 rebuilds a's sheet 20.
    EXPECT_EQ(Linha31DaFicha20AposAbrir(a), 0) << "a ficha 20 de a foi regravada";
    EXPECT_EQ(aFichaAlterada[20], 0);
}

// With qualification 3 the source of sheet 17 under number 12 is sheet 12B. Its save clears mark
// 12 and sets mark 17.
TEST_F(ConfiguracaoFicha, CascataDaQualificacaoSeguradoraUsaA12B) {
    Declaracao(PerfilCompleto(1, "3"));
    aFichaAlterada[12] = 1;
    FichaCorrente = "17";
    Configura_Ficha(montagem, &grade);
    EXPECT_EQ(aFichaAlterada[12], 0);
    EXPECT_EQ(aFichaAlterada[17], 1);
    EXPECT_EQ(montagem.RegConfigFicha.Nu_Ficha, "17");
}

// 14A and 14B share mark 14, because marks carry only the number. Which of them is rebuilt depends
// on the declaration.
TEST_F(ConfiguracaoFicha, CascataDoLucroPresumidoComReceitasIncentivadasUsaA14B) {
    QVariantMap perfil = PerfilDeclaracao();
    perfil["In_Forma_Tributacao"] = "2";
    perfil["In_Refis"] = "1";
    perfil["In_Isencao_Reducao"] = "1";
    perfil["In_Trimestres_Apuracao_IR_CSLL"] = "3333";
    Declaracao(perfil);
    // These two conditions give the result its meaning: with 14A absent, a cleared mark 14 can
    // only come from the rebuild of 14B.
    ASSERT_TRUE(Ficha_Na_Declaracao("14B"));
    ASSERT_FALSE(Ficha_Na_Declaracao("14A"));
    aFichaAlterada[14] = 1;
    FichaCorrente = "18A";
    Configura_Ficha(montagem, &grade);
    EXPECT_EQ(aFichaAlterada[14], 0) << "a 14B foi reconstruída";
    EXPECT_EQ(aFichaAlterada[18], 1) << "a gravação da 14B marca a 18A";
    EXPECT_EQ(montagem.RegConfigFicha.Nu_Ficha, "18A");
}

// Builds each grid sheet off-screen for a set of full profiles, then compares what was built with
// the dictionary so that no sheet goes untested.
TEST_F(ConfiguracaoFicha, TodaFichaDeGradeMontaForaDaTelaEmDeclaracaoNova) {
    QSet<QString> montadas;
    for (const PerfilTeste &p : PerfisCompletos()) {
        SCOPED_TRACE(p.nome.toStdString());
        const qint64 chave = Declaracao(p.perfil);
        // The lists and current records are prepared after the declaration exists, since both are
        // tied to its key.
        CriaListas(chave);
        DefineRegistrosCorrentes(chave);
        for (const auto &entrada : IndiceFichas) {
            const QString ficha = entrada[IndiceFicha::Ficha];
            // The first empty code ends the table; the entries after it are not sheets.
            if (ficha.isEmpty())
                break;
            if (!FormatoGradeFicha(ficha))
                continue;
            SCOPED_TRACE(ficha.toStdString());
            // Emptied for each sheet, so that a message is reported against the sheet that raised
            // it and not against the following ones.
            caixa.exibidas.clear();
            Monta_Ficha_Oculta(montagem, ficha, 1);
            EXPECT_TRUE(caixa.exibidas.isEmpty()) << caixa.exibidas.value(0).texto.toStdString();
            // Sheet 19 is the exception: it is built like the others, but no sheet counts as
            // loaded afterwards.
            EXPECT_EQ(montagem.FichaCarregada, ficha == "19" ? QString() : ficha);
            EXPECT_EQ(montagem.RegConfigFicha.Nu_Ficha, ficha);
            EXPECT_GE(montagem.RegConfigFicha.Nu_Max_Colunas, 2);
            EXPECT_EQ(montagem.ArrayGrid.Linhas(), montagem.LinhasFicha.size());
            EXPECT_GT(montagem.LinhasFicha.size(), 0);
            montadas.insert(ficha);
        }
    }
    // Works in the opposite direction: a grid sheet of the dictionary that none of the profiles
    // brought up is listed by its code in the failure.
    QSqlQuery q = Executa("SELECT Nu_Ficha FROM DIC_FICHAS");
    QStringList faltam;
    while (q.next())
        if (FormatoGradeFicha(q.value(0).toString()) && !montadas.contains(q.value(0).toString()))
            faltam.append(q.value(0).toString());
    EXPECT_TRUE(faltam.isEmpty()) << faltam.join(' ').toStdString();
}

// What the grid draws its cells by: each line's symbol and, per value column, its capture type
// and formula.
QStringList EstadoDasLinhas(const FichaEmMontagem &montagem) {
    QStringList estado;
    for (const LinhaFicha &l : montagem.LinhasFicha) {
        QString linha = QString::number(l.item) + " " + l.simbolo;
        for (const ColunaLinha &c : l.colunas)
            linha += QString(" | %1 %2").arg(c.captacao).arg(c.formula);
        estado.append(linha);
    }
    return estado;
}

// Every value cell of the grid as a number, or as its text when it holds none.
QStringList ValoresDaGrade(const FichaEmMontagem &montagem) {
    QStringList valores;
    // Goes row by row and, within a row, from column 2 on. The edit test below depends on this
    // order to work out a cell's column from its position in the list.
    for (int r = 0; r < montagem.ArrayGrid.Linhas(); ++r)
        for (int c = 2; c <= montagem.ArrayGrid.UltimaColuna(); ++c) {
            // Comparing numbers avoids false differences between cells that hold one value under
            // different texts.
            const std::optional<Moeda> numero = montagem.ArrayGrid.Numero(r, c);
            valores.append(QString("item %1, coluna %2: %3")
                               .arg(montagem.LinhasFicha[r].item)
                               .arg(c)
                               .arg(numero ? numero->TextoRegional() : montagem.ArrayGrid(r, c)));
        }
    return valores;
}

// An edit in a later month than the one in view: that month and the following ones, which
// carry from it, come out as the save stores them and a new build shows them, and the lines
// stay in the state of the month in view.
TEST_F(ConfiguracaoFicha, EdicaoRecalculaOMesEOsSeguintesComoAGravacao) {
    CriaDeclaracaoCompleta(PerfilCompleto(1));
    // Monthly sheets with differing numbers of value columns, so the column arithmetic below
    // cannot assume one.
    for (const QString ficha : {"11", "16", "20", "24"}) {
        SCOPED_TRACE(ficha.toStdString());
        MontaNaTela(ficha);
        // The window runs the rules of the month in view, the first.
        montagem.UltimaColunaRegras = RegrasPendentes;
        ExecutaRegrasLinhas(montagem, ficha, PeriodoRegrasDaColuna(montagem, ficha, 2), 2, false);
        // The lines' state belongs to the month in view; it is kept to show that recalculating
        // another month puts it back.
        const QStringList estado = EstadoDasLinhas(montagem);
        // First value column of the fourth month: column 5 with one value column, column 8 with
        // two.
        const int coluna = 2 + 3 * montagem.QtdColunasValor;
        const QStringList antes = ValoresDaGrade(montagem);
        // Only a typed line may be edited, hence the first row of that list. The value is large,
        // so that the effect carries into the months after it.
        montagem.ArrayGrid(montagem.aListasLinhas[0].Digitaveis.Elementos().first(), coluna) =
            "987654,32";

        EXPECT_EQ(Recalcula_Coluna_Editada(montagem, ficha, coluna), "-1");
        EXPECT_EQ(EstadoDasLinhas(montagem), estado);
        // The rules last run still count as those of column 2, the month in view, not of the
        // column that was edited.
        EXPECT_EQ(montagem.UltimaColunaRegras, 2);
        const QStringList editada = ValoresDaGrade(montagem);
        // Cells of the following months changed.
        const int colunas = montagem.ArrayGrid.UltimaColuna() - 1;
        // A position i lies in column 2 + i % colunas. With two value columns and an edit in
        // column 8, only changes from column 10 on are counted, so the edited month itself cannot
        // satisfy the check.
        int seguintes = 0;
        for (qsizetype i = 0; i < antes.size(); ++i)
            seguintes +=
                antes[i] != editada[i] && 2 + i % colunas >= coluna + montagem.QtdColunasValor;
        EXPECT_GT(seguintes, 0);
        // A failed save must stop here: the rebuild would show the old stored values and produce
        // misleading differences.
        ASSERT_TRUE(Grava_Ficha(montagem, ficha));
        MontaNaTela(ficha);
        const QStringList gravada = ValoresDaGrade(montagem);
        // Both lists are walked with one index below, so a difference in length has to end the
        // test first.
        ASSERT_EQ(editada.size(), gravada.size());
        for (qsizetype i = 0; i < editada.size(); ++i)
            EXPECT_EQ(editada[i], gravada[i]);
    }
}

} // namespace
} // namespace zovi::teste
