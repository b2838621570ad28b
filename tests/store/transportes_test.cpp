/*
 * Tests the store that holds a sheet's carried values in memory and moves them to and from the
 * database. Values are put in the store by sheet, code, period and column, saved to TRANSPORTE,
 * and then checked either by reading the table in insertion order or by loading the store again. A
 * code gets a numbered slot, and a heading row at period 0, column 0 holds the code itself. Sheet
 * "29" takes another path: its values live in columns of the current establishment's row. The
 * fixture keeps the current declaration and establishment, which are shared global state, from
 * passing between tests.
 */
#include "support/baseTeste.h"
#include "support/linhasTeste.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"
#include "store/transportes.h"

#include <QSqlQuery>

using namespace zovi;

namespace {

class Transportes : public teste::TesteComBase {
protected:
    // The globals are cleared before the new key is set, so In_Declaracao is the one field of the
    // current declaration that the tests start with.
    void SetUp() override {
        teste::TesteComBase::SetUp();
        LimpaDeclaracaoEEstabelecimento();
        aTransportes.clear();
        RegDeclaracao.In_Declaracao =
            qint64(teste::InsereLinha("DECLARACAO", {{"Nu_CNPJ", "11222333000181"}}));
    }
    // The globals are cleared while the base fixture is still set up, so its own teardown comes
    // last.
    void TearDown() override {
        LimpaDeclaracaoEEstabelecimento();
        aTransportes.clear();
        teste::TesteComBase::TearDown();
    }

    // The sheet's TRANSPORTE rows in insertion order: "slot/period/column=value".
    QStringList Linhas(const QString &ficha) {
        QStringList linhas;
        // Ordering by rowid shows the order in which rows were inserted. A row updated in place
        // keeps its position, while one deleted and inserted again may move.
        QSqlQuery q = Executa("SELECT Seq_Campo, In_Periodo, In_Coluna, Va_Transporte "
                              "FROM TRANSPORTE WHERE In_Declaracao = ? AND In_Ficha = ? "
                              "ORDER BY rowid",
                              {RegDeclaracao.In_Declaracao, ficha});
        while (q.next())
            linhas.append(QString("%1/%2/%3=%4")
                              .arg(q.value(0).toInt())
                              .arg(q.value(1).toInt())
                              .arg(q.value(2).toInt())
                              .arg(Moeda::DeVariant(q.value(3)).TextoRegional()));
        return linhas;
    }

    TransportesFicha aTransportes;
};

TEST_F(Transportes, LeituraDeCodigoAusenteDaValorQueEhZeroComoMoeda) {
    GravaTransporteMemoria(aTransportes, "04A", 17, 1, 1, "10");
    // An absent code answers with a tiny number in text form, which differs from "0" as text but
    // converts to zero as money. A known code with no value in the cell asked for gives plain "0".
    EXPECT_EQ(LeTransporteMemoria(aTransportes, "04A", 18, 1, 1), "1,2E-13");
    EXPECT_TRUE(
        MoedaDoTextoTransporte(LeTransporteMemoria(aTransportes, "04A", 18, 1, 1)).EhZero());
    EXPECT_EQ(LeTransporteMemoria(aTransportes, "04A", 17, 2, 1), "0");
    EXPECT_EQ(LeTransporteMemoria(aTransportes, "04A", 17, 1, 1), "10");
}

TEST_F(Transportes, ValoresEmTextoRegionalSaoGuardadosExatos) {
    // Reading back drops the thousands separator, so "1.234,56" returns as "1234,56". Four
    // decimals survive, and a value far below them, such as "1,2E-13", becomes "0".
    struct Caso {
        const char *dado, *lido;
    } casos[] = {{"1.234,56", "1234,56"},
                 {"-0,0001", "-0,0001"},
                 {"999999999999,99", "999999999999,99"},
                 {"7", "7"},
                 {"1,2E-13", "0"}};
    // A fresh code for each case keeps one case from overwriting the cell of another.
    int16_t campo = 1;
    for (const auto &c : casos) {
        GravaTransporteMemoria(aTransportes, "05A", campo, 3, 2, c.dado);
        EXPECT_EQ(LeTransporteMemoria(aTransportes, "05A", campo, 3, 2), c.lido) << c.dado;
        ++campo;
    }
}

TEST_F(Transportes, CodigoNovoOcupaOPrimeiroLugarLivreESalvaCabecalhoAntesDoValorUmaVez) {
    GravaTransporteMemoria(aTransportes, "04A", 17, 1, 1, "10");
    GravaTransporteMemoria(aTransportes, "04A", 23, 2, 2, "5,5");
    GravaTransportes(aTransportes, "04A");
    // Codes 17 and 23 land in slots 1 and 2. "1/0/0=17" is the heading row of slot 1, and its
    // value row follows it.
    EXPECT_EQ(Linhas("04A"), (QStringList{"1/0/0=17", "1/1/1=10", "2/0/0=23", "2/2/2=5,5"}));

    // An existing cell is updated in place; a new cell of a saved slot adds only its value row.
    GravaTransporteMemoria(aTransportes, "04A", 17, 1, 1, "11");
    // Slot 1 already has its heading row, so this cell adds one row at the end of the table, after
    // those of slot 2.
    GravaTransporteMemoria(aTransportes, "04A", 17, 4, 1, "3");
    GravaTransportes(aTransportes, "04A");
    EXPECT_EQ(Linhas("04A"),
              (QStringList{"1/0/0=17", "1/1/1=11", "2/0/0=23", "2/2/2=5,5", "1/4/1=3"}));

    // After a load, a new code takes the first slot whose code is free.
    aTransportes.clear();
    // The load brings back slots 1 and 2 with their codes. Without it the cleared store would give
    // code 40 slot 1, which the table already uses for code 17.
    CarregaTransportes(aTransportes, "04A");
    GravaTransporteMemoria(aTransportes, "04A", 40, 1, 1, "1");
    GravaTransportes(aTransportes, "04A");
    // Skips the five rows checked above.
    EXPECT_EQ(Linhas("04A").mid(5), (QStringList{"3/0/0=40", "3/1/1=1"}));
}

TEST_F(Transportes, CarregarDevolveOQueFoiSalvoComTerceiraColunaEMaisDe62Codigos) {
    for (int16_t campo = 1; campo <= 70; ++campo)
        GravaTransporteMemoria(aTransportes, "30", campo, 12, 3, QString::number(campo) + ",25");
    GravaTransportes(aTransportes, "30");
    aTransportes.clear();
    GravaTransporteMemoria(aTransportes, "31", 1, 1, 1,
                           "9"); // another sheet's store is emptied by the load

    CarregaTransportes(aTransportes, "30");
    // The value put under sheet "31" is gone, as a count of 71 would show otherwise.
    EXPECT_EQ(aTransportes.size(), 70);
    // Codes 62 and 63 stand on both sides of the size named in the test, and 1 and 70 are the ends
    // of the range.
    for (int16_t campo : {1, 62, 63, 70})
        EXPECT_EQ(LeTransporteMemoria(aTransportes, "30", campo, 12, 3),
                  QString::number(campo) + ",25");
    // Code 1 exists but this cell was not written, hence "0" and not the text given for an absent
    // code.
    EXPECT_EQ(LeTransporteMemoria(aTransportes, "30", 1, 1, 1), "0");
    // 70 heading rows and 70 value rows.
    EXPECT_EQ(Linhas("30").size(), 140);
}

// New rows are stored in the order of the store (slot, its heading row first, period, column),
// however many there are and whichever stored rows are updated among them.
TEST_F(Transportes, LinhasNovasNaOrdemDoArmazenamento) {
    // Odd codes take slots 1 to 23; the even ones come later and take slots 24 to 45.
    for (int16_t campo = 1; campo <= 45; campo += 2)
        GravaTransporteMemoria(aTransportes, "04A", campo, 1, 1, "1");
    GravaTransportes(aTransportes, "04A");
    QStringList esperadas;
    // Slot s holds code 2s - 1, so slot 1 has code 1 and slot 23 has code 45.
    for (int slot = 1; slot <= 23; ++slot)
        esperadas << QString("%1/0/0=%2").arg(slot).arg(2 * slot - 1)
                  << QString("%1/1/1=1").arg(slot);
    EXPECT_EQ(Linhas("04A"), esperadas);

    // Going through the codes in numeric order mixes stored slots with new ones. An odd code
    // updates its 1/1 cell and adds a 7/2 cell, while an even code takes a new slot and adds three
    // rows.
    for (int16_t campo = 1; campo <= 45; ++campo) {
        GravaTransporteMemoria(aTransportes, "04A", campo, 1, 1, "2");
        GravaTransporteMemoria(aTransportes, "04A", campo, 7, 2, QString::number(campo));
    }
    GravaTransportes(aTransportes, "04A");
    // Updated rows keep their place, so the expected list changes in place and new rows are
    // appended after it. This must run before the next loops add further rows.
    esperadas.replaceInStrings("/1/1=1", "/1/1=2");
    // The store is walked by slot, so the new cells of slots 1 to 23 come before anything of slot
    // 24.
    for (int slot = 1; slot <= 23; ++slot)
        esperadas << QString("%1/7/2=%2").arg(slot).arg(2 * slot - 1);
    for (int slot = 24; slot <= 45; ++slot) {
        // Even codes follow from slot 24 on: slot 24 has code 2 and slot 45 has code 44.
        const int campo = 2 * (slot - 23);
        esperadas << QString("%1/0/0=%2").arg(slot).arg(campo) << QString("%1/1/1=2").arg(slot)
                  << QString("%1/7/2=%2").arg(slot).arg(campo);
    }
    EXPECT_EQ(Linhas("04A"), esperadas);
}

// A place stored twice (rows not written by the save) has both of its rows updated, read by the
// save itself or by the load of the scope; the other places keep their rows.
TEST_F(Transportes, LugarGuardadoDuasVezesTemAsDuasLinhasAtualizadas) {
    for (const bool noEscopo : {false, true}) {
        // The second pass must start from an empty table, or the rows of the first would add to
        // the four expected ones.
        teste::EsvaziaTabela("TRANSPORTE");
        // Period 0 is the heading row with code 17. Period 1 appears twice, with 10 and 11, which
        // is the doubled place.
        for (const auto &[periodo, valor] : {std::pair{0, 17}, {1, 10}, {1, 11}, {2, 20}})
            teste::InsereLinha("TRANSPORTE",
                               {{"In_Declaracao", RegDeclaracao.In_Declaracao},
                                {"In_Ficha", "04A"},
                                {"Seq_Campo", 1},
                                {"In_Periodo", periodo},
                                {"In_Coluna", periodo == 0 ? 0 : 1},
                                {"Va_Transporte", Moeda::DeInteiro(valor).ParaVariant()}});
        // The optional lets the same body run with and without a scope, and closes the scope at
        // the end of the pass.
        std::optional<EscopoTransportesLidos> escopo;
        if (noEscopo)
            escopo.emplace();
        aTransportes.clear();
        CarregaTransportes(aTransportes, "04A");
        GravaTransporteMemoria(aTransportes, "04A", 17, 1, 1, "12");
        GravaTransporteMemoria(aTransportes, "04A", 17, 2, 1, "21");
        GravaTransportes(aTransportes, "04A");
        // Both rows of period 1 hold 12 and no fifth row appears, so neither duplicate is left
        // stale nor replaced by an insert.
        EXPECT_EQ(Linhas("04A"), (QStringList{"1/0/0=17", "1/1/1=12", "1/1/1=12", "1/2/1=21"}))
            << noEscopo;
    }
}

// In a scope, the first save of the sheet takes the rows that its load read; a second save reads
// them again and updates what the first one added.
TEST_F(Transportes, SegundaGravacaoNoEscopoLeOQueAPrimeiraGravou) {
    GravaTransporteMemoria(aTransportes, "04A", 17, 1, 1, "10");
    GravaTransportes(aTransportes, "04A");
    // Opened after the first save, so that save lies outside the scope and merely supplies the
    // rows to load.
    EscopoTransportesLidos escopo;
    CarregaTransportes(aTransportes, "04A");
    // Code 18 is new and takes slot 2, whose rows were not in the table when the load read it.
    GravaTransporteMemoria(aTransportes, "04A", 18, 2, 1, "20");
    GravaTransportes(aTransportes, "04A");
    // The same cell again with another value: the result must be one changed row, not a second row
    // for 2/2/1.
    GravaTransporteMemoria(aTransportes, "04A", 18, 2, 1, "30");
    GravaTransportes(aTransportes, "04A");
    EXPECT_EQ(Linhas("04A"), (QStringList{"1/0/0=17", "1/1/1=10", "2/0/0=18", "2/2/1=30"}));
}

// In a scope, the rows the load read serve the save only while nothing else writes TRANSPORTE:
// after another path's write (a value changed; the rows deleted, as a restore or the
// declaration's deletion does) the save leaves the store's values in the table.
TEST_F(Transportes, GravacaoNoEscopoDepoisDeOutraEscritaGravaOQueEstaNaMemoria) {
    for (const QString escrita :
         {"UPDATE TRANSPORTE SET Va_Transporte = 990000", "DELETE FROM TRANSPORTE"}) {
        teste::EsvaziaTabela("TRANSPORTE");
        aTransportes.clear();
        GravaTransporteMemoria(aTransportes, "04A", 17, 1, 1, "10");
        GravaTransportes(aTransportes, "04A");
        // Opened anew in each pass, so nothing read for the first command is left for the second.
        EscopoTransportesLidos escopo;
        CarregaTransportes(aTransportes, "04A");
        // Written straight to the table, past the store. The filter on period 1 spares the heading
        // row, so one pass needs an update and the other an insert, and both must end in the same
        // two rows.
        ExecutaComando(escrita + " WHERE In_Declaracao = ? AND In_Periodo = 1",
                       {RegDeclaracao.In_Declaracao});
        GravaTransportes(aTransportes, "04A");
        EXPECT_EQ(Linhas("04A"), (QStringList{"1/0/0=17", "1/1/1=10"})) << escrita.toStdString();
    }
}

TEST_F(Transportes, ForaDosLimitesOuTextoNaoNumericoLancaErro) {
    // The range depends on the sheet: column 4 is refused on "04A", while "29" takes five columns
    // and refuses column 6. Periods run from 1 to 12. An empty text counts as not numeric.
    struct Caso {
        const char *ficha;
        int16_t periodo, coluna;
        const char *valor;
        long erro;
    } casos[] = {
        {"04A", 13, 1, "1", Erro::IndiceForaDoIntervalo},
        {"04A", 0, 1, "1", Erro::IndiceForaDoIntervalo},
        {"04A", 1, 4, "1", Erro::IndiceForaDoIntervalo},
        {"29", 1, 6, "1", Erro::IndiceForaDoIntervalo},
        {"04A", 1, 1, "abc", Erro::TiposIncompativeis},
        {"29", 1, 1, "", Erro::TiposIncompativeis},
    };
    for (const auto &c : casos) {
        try {
            GravaTransporteMemoria(aTransportes, c.ficha, 1, c.periodo, c.coluna, c.valor);
            // Reached when the call does not throw, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << c.ficha << " " << c.periodo << " " << c.coluna << " " << c.valor;
        } catch (const ErroZovi &e) {
            EXPECT_EQ(e.Numero, c.erro) << c.ficha << " " << c.periodo << " " << c.coluna;
        }
    }
    // A refused write must leave nothing behind, not even a slot for code 1.
    EXPECT_TRUE(aTransportes.isEmpty());
}

TEST_F(Transportes, Ficha29GravaSessentaValoresNumericosExatosDoEstabelecimento) {
    const QVariantMap linha = {{"In_Declaracao", RegDeclaracao.In_Declaracao},
                               {"Co_Tipo_Estabelecimento", "05"},
                               {"In_Substituto", 0},
                               {"In_Substituido", 0},
                               {"In_Escrit_Eletronico", "0"}};
    const qint64 seq = qint64(teste::InsereLinha("IPI_ESTABELECIMENTOS", linha));
    // A twin row with the same contents and another key, used at the end to show that the save
    // touches the current establishment alone.
    const qint64 vizinho = qint64(teste::InsereLinha("IPI_ESTABELECIMENTOS", linha));
    // Makes a stored row the current establishment, from which sheet "29" reads and to which it
    // writes.
    auto carrega = [](qint64 s) {
        QSqlQuery q =
            Executa("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Seq_Estabelecimento = ?", {s});
        q.next();
        CarregaEstabelecimentoCorrente(q.record());
    };
    carrega(seq);
    GravaTransporteMemoria(aTransportes, "31", 1, 1, 1, "2");
    CarregaTransportes(aTransportes, "29");
    // Loading "29" leaves the store as it was, with the entry of sheet "31" still there. For a
    // sheet kept in TRANSPORTE the load would have emptied it.
    EXPECT_EQ(aTransportes.size(), 1);

    // Month and column lead the digits, so the sixty values all differ: month 12, column 5 gives
    // "125.345,6789".
    auto valor = [](int mes, int coluna) { return QString("%1%2.345,6789").arg(mes).arg(coluna); };
    for (int16_t mes = 1; mes <= 12; ++mes)
        for (int16_t coluna = 1; coluna <= 5; ++coluna)
            GravaTransporteMemoria(aTransportes, "29", 99, mes, coluna, valor(mes, coluna));
    // Written under code 99 and read under code 0: on this sheet month and column alone pick the
    // value.
    EXPECT_EQ(LeTransporteMemoria(aTransportes, "29", 0, 12, 5), "125345,6789");
    GravaTransportes(aTransportes, "29");

    for (int mes = 1; mes <= 12; ++mes)
        for (int coluna = 1; coluna <= 5; ++coluna) {
            // A column name cannot be a bound parameter, so it is joined into the statement. Month
            // 12, column 5 is VaTransp_125.
            const QString nome = ColunaVaTransp(mes, coluna);
            QSqlQuery q = Executa("SELECT typeof(" + nome + "), " + nome +
                                      " FROM IPI_ESTABELECIMENTOS WHERE In_Seq_Estabelecimento = ?",
                                  {seq});
            ASSERT_TRUE(q.next());
            // An integer column keeps the four decimals exact, which a floating-point one could
            // not promise.
            EXPECT_EQ(q.value(0).toString(), "integer") << nome.toStdString();
            EXPECT_EQ(Moeda::DeVariant(q.value(1)), *Moeda::DeTexto(valor(mes, coluna)));
        }
    // The record in memory after the save is kept, cleared and loaded again. Equality shows that
    // memory and table agree on the whole record, not just on the sixty values.
    const TypeEstabelecimento gravado = RegEstabelecimento;
    LimpaEstabelecimentoCorrente();
    carrega(seq);
    EXPECT_TRUE(RegEstabelecimento == gravado);
    EXPECT_TRUE(Moeda::DeVariant(ValorUnico("SELECT VaTransp_125 FROM IPI_ESTABELECIMENTOS "
                                            "WHERE In_Seq_Estabelecimento = ?",
                                            {vizinho}))
                    .EhZero());
}

} // namespace
