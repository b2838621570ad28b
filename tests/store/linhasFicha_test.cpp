/*
 * Checks the creation of a declaration's blank rows, laid out by period and value column of a
 * sheet, and the later trimming of rows and months outside the period. The code under test works
 * from two globals, the current declaration and the sheet index, so the fixture resets both and
 * inserts a declaration before each test. Single sheets are created directly, and whole sets
 * through CriaGruposDeclaracao, which walks the index. Results are compared as lines of values
 * joined by '|', and by rowid where the order of insertion counts.
 */
#include "support/baseTeste.h"
#include "support/declaracoesTeste.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/indiceFichas.h"
#include "store/linhasFicha.h"
#include "store/periodosFicha.h"

using namespace zovi;
using teste::DespejaTabela;
using teste::GaranteTabela;

namespace {

class LinhasFicha : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        const QString dono = "In_Declaracao INTEGER REFERENCES DECLARACAO (In_Declaracao) ON "
                             "DELETE CASCADE";
        // Test tables whose key columns stand apart from the walk's stops.
        Executa("CREATE TABLE TESTE_TRIMESTRAL (" + dono +
                ", In_Ficha TEXT, In_Trimestre INTEGER, In_Forma_Calc TEXT DEFAULT '0', "
                "In_Coluna INTEGER, Linha_01 INTEGER DEFAULT 0, In_Coluna_Extra INTEGER, "
                "Linha_02 INTEGER DEFAULT 0)");
        Executa("CREATE TABLE TESTE_MENSAL (" + dono +
                ", In_Mes INTEGER, In_Coluna INTEGER, Linha_01 INTEGER DEFAULT 0)");
        for (const QString grupo : {"GRUPO_INFO", "GRUPO_IRPJ", "GRUPO_PISPASEP_COFINS"})
            GaranteTabela(grupo, dono);
        // AUTOINCREMENT keeps new keys above all earlier ones, which lets the tests read back the
        // newest with max().
        GaranteTabela("IPI_ESTABELECIMENTOS",
                      dono + ", In_Seq_Estabelecimento INTEGER PRIMARY KEY AUTOINCREMENT");
        const QString estabelecimento =
            "In_Seq_Estabelecimento INTEGER REFERENCES IPI_ESTABELECIMENTOS "
            "(In_Seq_Estabelecimento) ON DELETE CASCADE";
        GaranteTabela("IPI_CREDITOS_DEBITOS", estabelecimento +
                                                  ", In_Ficha TEXT, In_Trimestre INTEGER, "
                                                  "In_Coluna INTEGER, Linha_01 INTEGER");
        GaranteTabela("IPI_APURACAO_SALDO",
                      estabelecimento + ", In_Mes TEXT, In_Periodo TEXT, Linha_01 INTEGER");
        GaranteTabela("LE_LUCROS_EXTERIOR",
                      dono + ", In_Seq_Empresa INTEGER PRIMARY KEY AUTOINCREMENT");
        GaranteTabela("LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO",
                      "In_Seq_Empresa INTEGER REFERENCES LE_LUCROS_EXTERIOR (In_Seq_Empresa) ON "
                      "DELETE CASCADE, Linha_01 INTEGER");
        QStringList meses;
        for (int m = 1; m <= 12; ++m)
            meses.append(QString("Linha_%1 INTEGER").arg(m, 2, 10, QLatin1Char('0')));
        GaranteTabela("PJ_INFORMACOES_PAES",
                      dono + ", In_Trimestre INTEGER, In_Coluna INTEGER, " + meses.join(", "));

        RegDeclaracao = TypeDeclaracao();
        // The key has to belong to a real DECLARACAO row, as the tables above reference it.
        RegDeclaracao.In_Declaracao = teste::InsereDeclaracao();
        RegDeclaracao.In_Forma_Tributacao = "1";
        RegDeclaracao.In_Meses_Periodo = "111111111111";
        IndiceFichas = {};
    }

    QString Chave() const { return QString::number(RegDeclaracao.In_Declaracao); }

    // In_Coluna_Extra begins like In_Coluna but is a different column; dumping it shows that it
    // stays NULL, while In_Forma_Calc shows the column default of 0.
    QStringList Trimestrais() {
        return DespejaTabela("TESTE_TRIMESTRAL",
                             {"In_Declaracao", "In_Ficha", "In_Trimestre", "In_Coluna",
                              "In_Forma_Calc", "Linha_01", "In_Coluna_Extra"});
    }
};

// The maximum picks the number of value columns: 2 gives one, 3 gives two, 37 gives three and 7
// none. Type T takes every quarter marked 1, so 1011 with two columns gives six rows. Type A
// writes quarter 4 only, even for 0110, provided some quarter is marked. Type TA writes only
// quarter 4 under assessment 1 and follows the marks under assessment 2.
TEST_F(LinhasFicha, LinhasTrimestraisEAnuais) {
    struct Caso {
        const char *nome, *maximo, *tipo, *apuracao, *trimestres;
        QStringList linhas; // quarter/column
    };
    const Caso casos[] = {
        {"trimestral", "3", "T", "2", "1011", {"1/1", "1/2", "3/1", "3/2", "4/1", "4/2"}},
        {"trimestral ou anual, apuracao anual", "3", "TA", "1", "1111", {"4/1", "4/2"}},
        {"trimestral ou anual, apuracao trimestral", "2", "TA", "2", "0110", {"2/1", "3/1"}},
        {"trimestral com apuracao anual", "2", "T", "1", "0110", {"2/1", "3/1"}},
        {"anual", "2", "A", "2", "0110", {"4/1"}},
        {"anual sem trimestre", "2", "A", "2", "0000", {}},
        {"maximo fora da tabela", "7", "T", "2", "1111", {}},
        {"tres colunas", "37", "T", "2", "0001", {"4/1", "4/2", "4/3"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Executa("DELETE FROM TESTE_TRIMESTRAL");
        RegDeclaracao.In_Forma_Apuracao = c.apuracao;
        RegDeclaracao.In_Trimestres_Real = c.trimestres;
        CriaLinhasTrimestrais(c.maximo, "09A", "TESTE_TRIMESTRAL", c.tipo);
        QStringList esperadas;
        // A case such as 1/2 becomes the declaration's key, 09A, quarter 1 and column 2, then the
        // two defaults of 0 and the NULL.
        for (const QString &l : c.linhas)
            esperadas.append(Chave() + "|09A|" + QString(l).replace('/', '|') + "|0|0|NULL");
        EXPECT_EQ(Trimestrais(), esperadas);
    }
}

TEST_F(LinhasFicha, LinhasMensais) {
    // The name starts with In_Ficha without being it; the column must stay NULL, as the expected
    // lines show.
    Executa("ALTER TABLE TESTE_MENSAL ADD COLUMN In_Ficha_Ausente_Nao TEXT");
    struct Caso {
        const char *ficha, *maximo, *meses;
        int linhas;
        const char *primeira;
    };
    // Two columns over twelve months give 24 rows. Sheet 25 leaves out column 1 of January, hence
    // 23 and a start at 1/2; sheet 24 starts in February, giving 11 with one column. Sheet 23I has
    // rows for December alone, three with three columns, and none when December is closed. Maximum
    // 1 gives no columns and so no rows.
    const Caso casos[] = {
        {"20", "3", "111111111111", 24, "NULL|1|1"},  {"25", "3", "111111111111", 23, "NULL|1|2"},
        {"25", "2", "011111111111", 11, "NULL|2|1"},  {"24", "2", "111111111111", 11, "NULL|2|1"},
        {"23I", "4", "111111111111", 3, "NULL|12|1"}, {"23I", "4", "111111111110", 0, ""},
        {"20", "1", "111111111111", 0, ""},           {"20", "37", "111111111111", 36, "NULL|1|1"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.ficha) + " " + c.meses);
        Executa("DELETE FROM TESTE_MENSAL");
        RegDeclaracao.In_Meses_Periodo = c.meses;
        CriaLinhasMensais(c.maximo, c.ficha, "TESTE_MENSAL", "M");
        // Stored month by month, column by column, however many rows go to a statement.
        const auto linhasEm = [](const char *ordem) {
            QSqlQuery q = Executa(QString("SELECT In_Ficha_Ausente_Nao, In_Mes, In_Coluna FROM "
                                          "TESTE_MENSAL ORDER BY ") +
                                  ordem);
            QStringList linhas;
            while (q.next())
                linhas.append((q.value(0).isNull() ? QString("NULL") : q.value(0).toString()) +
                              "|" + q.value(1).toString() + "|" + q.value(2).toString());
            return linhas;
        };
        const QStringList linhas = linhasEm("In_Mes, In_Coluna");
        EXPECT_EQ(linhas.size(), c.linhas);
        EXPECT_EQ(linhas.value(0), c.primeira);
        // Sorting by rowid shows the order of insertion, which must already be that of month and
        // column.
        EXPECT_EQ(linhasEm("rowid"), linhas);
    }
}

TEST_F(LinhasFicha, GruposEFichasDoIndice) {
    RegDeclaracao.In_Forma_Apuracao = "2";
    RegDeclaracao.In_Trimestres_Real = "1100";
    IndiceFichas[0] = {"5", "01", "0", "DECLARACAO", "C", "Dados Iniciais", "Cadastro"};
    IndiceFichas[1] = {"2", "09A", "1", "TESTE_TRIMESTRAL", "T", "", "IRPJ"};
    IndiceFichas[2] = {"2", "11", "1", "TESTE_MENSAL", "M", "", "IRPJ"};
    IndiceFichas[3] = {"2", "28", "5", "IPI_ESTABELECIMENTOS", "L", "", "IPI"};
    // Slot 4 stays blank and ends the walk, so the missing table in slot 5 is not touched and no
    // error is raised.
    IndiceFichas[5] = {"2", "12A", "1", "TABELA_QUE_NAO_EXISTE", "T", "", "IRPJ"};
    CriaGruposDeclaracao();
    for (const QString grupo : {"GRUPO_INFO", "GRUPO_IRPJ", "GRUPO_PISPASEP_COFINS"})
        EXPECT_EQ(DespejaTabela(grupo, {"In_Declaracao"}), QStringList({Chave()}))
            << qPrintable(grupo);
    // One column in the two open quarters gives 2 rows, and in twelve months 12. The sheet of type
    // L gets no blank rows.
    EXPECT_EQ(Trimestrais().size(), 2);
    EXPECT_EQ(DespejaTabela("TESTE_MENSAL").size(), 12);
    EXPECT_TRUE(DespejaTabela("IPI_ESTABELECIMENTOS").isEmpty());
}

// Sheets of one table, one after another or apart, keep their rows in the order of the sheets,
// period by period and column by column, however many go to a statement.
TEST_F(LinhasFicha, FichasDaMesmaTabelaNaOrdemDoIndice) {
    Executa("CREATE TABLE TESTE_MENSAL_FICHAS (In_Declaracao INTEGER, In_Ficha TEXT, In_Mes "
            "INTEGER, In_Coluna INTEGER, Linha_01 INTEGER DEFAULT 0)");
    RegDeclaracao.In_Forma_Apuracao = "2";
    RegDeclaracao.In_Trimestres_Real = "1001";
    struct Ficha {
        const char *maximo, *ficha, *tabela, *tipo;
        // The number of value columns the maximum stands for, kept here so the expected rows are
        // worked out apart from the code under test.
        int colunas;
    } fichas[] = {
        {"37", "20", "TESTE_MENSAL_FICHAS", "M", 3}, {"3", "21", "TESTE_MENSAL_FICHAS", "M", 2},
        {"3", "09A", "TESTE_TRIMESTRAL", "T", 2},    {"2", "22A", "TESTE_MENSAL_FICHAS", "M", 1},
        {"3", "09B", "TESTE_TRIMESTRAL", "TA", 2},
    };
    QMap<QString, QStringList> esperadas;
    for (int i = 0; i < int(std::size(fichas)); ++i) {
        const Ficha &f = fichas[i];
        IndiceFichas[i] = {f.maximo, f.ficha, "1", f.tabela, f.tipo, "", "IRPJ"};
        const bool mensal = QString(f.tipo) == "M";
        // The expected order nests sheet, period and column. With 1001 each quarterly sheet adds 2
        // quarters by 2 columns, 4 rows, while the monthly ones add 36, 24 and 12.
        for (int periodo = 1; periodo <= (mensal ? 12 : 4); ++periodo)
            for (int coluna = 1; coluna <= f.colunas; ++coluna)
                if (mensal || RegDeclaracao.In_Trimestres_Real.texto()[periodo - 1] == '1')
                    esperadas[f.tabela].append(
                        QString("%1|%2|%3").arg(f.ficha).arg(periodo).arg(coluna));
    }
    CriaGruposDeclaracao();
    for (const auto &[tabela, periodo] :
         {std::pair{"TESTE_MENSAL_FICHAS", "In_Mes"}, {"TESTE_TRIMESTRAL", "In_Trimestre"}}) {
        // Sheet 22A follows a sheet of the other table, and its rows must still land after those
        // of 20 and 21.
        QSqlQuery q = Executa(
            QString("SELECT In_Ficha, %1, In_Coluna FROM %2 ORDER BY rowid").arg(periodo, tabela));
        QStringList linhas;
        while (q.next())
            linhas.append(
                QString("%1|%2|%3")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString()));
        EXPECT_EQ(linhas, esperadas[tabela]) << tabela;
    }
}

// The first sheet alone would give four rows, one for each quarter, but the second names a table
// that doesn't exist. The call has to be all or nothing: the error reaches the caller and neither
// the sheet's rows nor the group row remain.
TEST_F(LinhasFicha, FalhaNoMeioNaoDeixaLinhasPelaMetade) {
    RegDeclaracao.In_Forma_Apuracao = "2";
    RegDeclaracao.In_Trimestres_Real = "1111";
    IndiceFichas[0] = {"2", "09A", "1", "TESTE_TRIMESTRAL", "T", "", "IRPJ"};
    IndiceFichas[1] = {"2", "12A", "1", "TABELA_QUE_NAO_EXISTE", "T", "", "IRPJ"};
    EXPECT_THROW(CriaGruposDeclaracao(), ErroZovi);
    EXPECT_TRUE(Trimestrais().isEmpty());
    EXPECT_TRUE(DespejaTabela("GRUPO_IRPJ").isEmpty());
}

// The column is the outer loop and the sheet the inner one, so sheets 30 and 31 alternate within
// each of three columns, all in quarter 4. Reading by rowid makes the alternation visible, which a
// sort by sheet would hide.
TEST_F(LinhasFicha, CreditosEDebitosIPIIntercalados) {
    Executa("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao) VALUES (?)",
            {RegDeclaracao.In_Declaracao});
    const qint64 seq =
        ValorUnico("SELECT max(In_Seq_Estabelecimento) FROM IPI_ESTABELECIMENTOS").toInt();
    CriaCreditosDebitosIPI(seq);
    QSqlQuery q = Executa("SELECT In_Seq_Estabelecimento, In_Ficha, In_Trimestre, In_Coluna FROM "
                          "IPI_CREDITOS_DEBITOS ORDER BY rowid");
    QStringList linhas;
    while (q.next())
        linhas.append(QString("%1|%2|%3|%4")
                          .arg(q.value(0).toInt())
                          .arg(q.value(1).toString())
                          .arg(q.value(2).toInt())
                          .arg(q.value(3).toInt()));
    const QString s = QString::number(seq);
    EXPECT_EQ(linhas, QStringList({s + "|30|4|1", s + "|31|4|1", s + "|30|4|2", s + "|31|4|2",
                                   s + "|30|4|3", s + "|31|4|3"}));
}

TEST_F(LinhasFicha, SaldoIPIForaDoPeriodoSaiDoEstabelecimento) {
    QList<qint64> estabelecimentos;
    // Two establishments get all twelve months each, so a deletion that ignores the key would show
    // in the other one.
    for (int i = 0; i < 2; ++i) {
        Executa("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao) VALUES (?)",
                {RegDeclaracao.In_Declaracao});
        estabelecimentos.append(
            ValorUnico("SELECT max(In_Seq_Estabelecimento) FROM IPI_ESTABELECIMENTOS").toInt());
        for (int m = 1; m <= 12; ++m)
            Executa("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo) "
                    "VALUES (?, ?, '00')",
                    {estabelecimentos.last(), QString("%1").arg(m, 2, 10, QLatin1Char('0'))});
    }
    const auto meses = [](qint64 seq) {
        QSqlQuery q = Executa("SELECT In_Mes FROM IPI_APURACAO_SALDO WHERE "
                              "In_Seq_Estabelecimento = ? ORDER BY In_Mes",
                              {seq});
        QStringList lista;
        while (q.next())
            lista.append(q.value(0).toString());
        return lista;
    };
    // The month is the third and fourth digit whether or not a year follows: 0104 and 3009 keep
    // months 04 to 09, six rows, and 01052004 with 30112004 keep 05 to 11.
    ExcluiSaldoIPIForaDoPeriodo(estabelecimentos[0], "0104", "3009");
    EXPECT_EQ(meses(estabelecimentos[0]), QStringList({"04", "05", "06", "07", "08", "09"}));
    EXPECT_EQ(meses(estabelecimentos[1]).size(), 12);
    ExcluiSaldoIPIForaDoPeriodo(estabelecimentos[1], "01052004", "30112004");
    EXPECT_EQ(meses(estabelecimentos[1]).first(), "05");
    EXPECT_EQ(meses(estabelecimentos[1]).last(), "11");
}

TEST_F(LinhasFicha, MesesForaDoPeriodoZerados) {
    const qint64 outra = teste::InsereDeclaracao();
    // All months start at 1 in both declarations, so a zero can only come from the call.
    QStringList colunas, uns;
    for (int m = 1; m <= 12; ++m) {
        colunas.append(QString("Linha_%1").arg(m, 2, 10, QLatin1Char('0')));
        uns.append("1");
    }
    for (const qint64 k : {RegDeclaracao.In_Declaracao, outra})
        Executa("INSERT INTO PJ_INFORMACOES_PAES (In_Declaracao, In_Trimestre, In_Coluna, " +
                    colunas.join(", ") + ") VALUES (?, 4, 1, " + uns.join(", ") + ")",
                {k});
    // With months 3 to 10 open, Linha_01, Linha_02, Linha_11 and Linha_12 turn to 0 and the eight
    // between keep their 1. The key passed limits the change to one declaration.
    RegDeclaracao.Pri_Mes_Periodo = 3;
    RegDeclaracao.Ult_Mes_Periodo = 10;
    ZeraMesesForaDoPeriodo("PJ_INFORMACOES_PAES", {{"In_Declaracao", RegDeclaracao.In_Declaracao}});
    EXPECT_EQ(DespejaTabela("PJ_INFORMACOES_PAES", QStringList{"In_Declaracao"} + colunas),
              QStringList({Chave() + "|0|0|1|1|1|1|1|1|1|1|0|0",
                           QString::number(outra) + "|1|1|1|1|1|1|1|1|1|1|1|1"}));
}

TEST_F(LinhasFicha, ResultadoDaEmpresaNoExterior) {
    Executa("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao) VALUES (?)",
            {RegDeclaracao.In_Declaracao});
    const qint64 seq = ValorUnico("SELECT max(In_Seq_Empresa) FROM LE_LUCROS_EXTERIOR").toInt();
    // One call gives exactly one row, carrying the key it was passed.
    InsereResultadoExercicioLE(seq);
    EXPECT_EQ(DespejaTabela("LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO", {"In_Seq_Empresa"}),
              QStringList({QString::number(seq)}));
}

} // namespace
