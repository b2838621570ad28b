/*
 * Drives the sheet engine between its SQLite tables and the in-memory grid: a load fills
 * `montagem`, a test changes a cell, an option or the table itself, a save writes the grid back,
 * and plain SQL reads what is stored. The order is a declaration first, then `Monta_Ficha_Oculta`,
 * then `Grava_Ficha`; mounting may itself write rows, so counters, marks and failure triggers are
 * set after it. Amounts are stored as integers with four implied decimals, so 123,45 is 1234500.
 * The fixture's tests also share global state, such as the change marks, the current sheet and the
 * installed callbacks. Two tests without the fixture check the conversion of a cell's text and the
 * comparison of stored values.
 */
#include "apoioMotor.h"

#include "sheets/engine/colunasPeriodo.h"
#include "support/declaracoesTeste.h"
#include "support/linhasTeste.h"

#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/marcasFichas.h"
#include "store/consulta.h"
#include "store/dicionarioFichas.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"
#include "store/mascarasExibicao.h"
#include "store/moeda.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

namespace zovi::teste {
namespace {

class RegistrosFicha : public TesteMotor {
protected:
    QVariant Valor(const QString &sql, const QVariantList &valores = {}) {
        return ValorUnico(sql, valores);
    }
    // Scans the flags upwards from 1 to `UltimaFichaMarcada` inclusive, so the list comes out
    // ascending and can be compared with an ordered literal: flags 5 and 7 set give {5, 7}. Index
    // 0 is not looked at.
    QList<int> Marcas() {
        QList<int> marcas;
        for (int n = 1; n <= UltimaFichaMarcada; ++n)
            if (aFichaAlterada[n])
                marcas.append(n);
        return marcas;
    }
};

// The marks after the first step come from the mount of sheet 05A alone, with no explicit save.
// Sheet 11 is then mounted and saved with nothing typed, and that must mark no sheet.
TEST_F(RegistrosFicha, GravarMarcaAsFichasDependentes) {
    Declaracao(PerfilDeclaracao());
    Monta_Ficha_Oculta(montagem, "05A", ApresentacaoTela);
    EXPECT_EQ(Marcas(), QList<int>({5, 6, 7, 8, 9, 10, 12, 17, 47}));
    // Marks add up until cleared. Without this the empty list expected at the end would still hold
    // those of sheet 05A.
    aFichaAlterada.Limpa();
    Monta_Ficha_Oculta(montagem, "11", ApresentacaoTela);
    EXPECT_TRUE(Grava_Ficha(montagem, "11"));
    EXPECT_TRUE(Marcas().isEmpty());
}

// A save writes over the rows its load read: an unchanged sheet writes nothing and keeps its
// rows, a changed cell changes its field in its row alone.
TEST_F(RegistrosFicha, GravarEscreveSoOQueMudouNasLinhasLidas) {
    const qint64 chave = Declaracao(PerfilCompleto(1));
    Monta_Ficha_Oculta(montagem, "27A", ApresentacaoTela);
    const auto linhas = [chave] {
        QList<QVariantList> lidas;
        // The rowid comes first in the result, ahead of the table's own fields, so `first()` of a
        // row is its identity and comparing two lists also compares which rows hold the values.
        QSqlQuery q = Executa("SELECT rowid, * FROM PJ_CALCULO_COFINS_COMBUSTIVEIS "
                              "WHERE In_Declaracao = ? AND In_Ficha = '27A' ORDER BY rowid",
                              {chave});
        while (q.next()) {
            QVariantList linha;
            for (int i = 0; i < q.record().count(); ++i)
                linha.append(q.value(i));
            lidas.append(linha);
        }
        return lidas;
    };
    // SQLite's `total_changes()` counts the rows inserted, updated or deleted through this
    // connection since it was opened. Two equal readings show that no row was touched, even by a
    // write that put the same values back, which comparing contents would miss.
    const auto alteracoes = [] { return ValorUnico("SELECT total_changes()").toLongLong(); };
    const QList<QVariantList> antes = linhas();
    // More than one row is needed, or the check at the end that the other rows kept their values
    // would compare two empty lists.
    ASSERT_GT(antes.size(), 1);

    const qint64 feitas = alteracoes();
    EXPECT_TRUE(Grava_Ficha(montagem, "27A"));
    EXPECT_EQ(alteracoes(), feitas) << "nada mudou";
    EXPECT_EQ(linhas(), antes);

    // Grid column 2 is the first one that holds values. Here it is backed by the first row in
    // rowid order, whose `Linha_01` must become 1234500.
    montagem.ArrayGrid(montagem.LinhaDoItem(1), 2) = "123,45";
    EXPECT_TRUE(Grava_Ficha(montagem, "27A"));
    const QList<QVariantList> depois = linhas();
    ASSERT_EQ(depois.size(), antes.size());
    EXPECT_EQ(depois.first().first(), antes.first().first()) << "a mesma linha";
    EXPECT_EQ(Valor("SELECT Linha_01 FROM PJ_CALCULO_COFINS_COMBUSTIVEIS WHERE rowid = ?",
                    {antes.first().first()})
                  .toLongLong(),
              1234500);
    // `mid(1)` drops the changed row; the others must match in full, rowid included.
    EXPECT_EQ(depois.mid(1), antes.mid(1));
}

// The rows a load read are the save's to write over only while nothing else writes the table:
// after another path's write (a value changed; the rows deleted, as the declaration's deletion
// does) the save leaves the table holding what the grid shows.
TEST_F(RegistrosFicha, GravarDepoisDeOutraEscritaDaTabelaGravaOQueAGradeMostra) {
    const QString tabela = "PJ_CALCULO_COFINS_COMBUSTIVEIS";
    const qint64 chave = Declaracao(PerfilCompleto(1));
    // Both passes start with a new mount, so the save has freshly read rows to rely on before the
    // table is changed behind it. The second pass works on the rows that the first one restored.
    for (const QString &escrita :
         {"UPDATE " + tabela + " SET Linha_01 = 9990000", "DELETE FROM " + tabela}) {
        Monta_Ficha_Oculta(montagem, "27A", ApresentacaoTela);
        const QStringList antes = LinhasDeclaracao(tabela, chave);
        ASSERT_GT(antes.size(), 1);
        ExecutaComando(escrita + " WHERE In_Declaracao = ? AND In_Ficha = '27A'", {chave});
        // Makes sure the outside write did change the rows. If it had not, the final comparison
        // would hold even for a save that wrote nothing.
        ASSERT_NE(LinhasDeclaracao(tabela, chave), antes);
        EXPECT_TRUE(Grava_Ficha(montagem, "27A"));
        EXPECT_EQ(LinhasDeclaracao(tabela, chave), antes) << escrita.toStdString();
    }
}

// A save undone with its caller's transaction leaves the next save nothing to write over: that
// one writes the grid again.
TEST_F(RegistrosFicha, GravarDepoisDeGravacaoDesfeitaGravaOQueAGradeMostra) {
    const qint64 chave = Declaracao(PerfilCompleto(1));
    Monta_Ficha_Oculta(montagem, "27A", ApresentacaoTela);
    montagem.ArrayGrid(montagem.LinhaDoItem(1), 2) = "123,45";
    {
        // No commit is called on this transaction, so leaving the block undoes the save made
        // inside it, although `Grava_Ficha` had already answered true.
        Transacao desfeita;
        ASSERT_TRUE(Grava_Ficha(montagem, "27A"));
    }
    // The grid has not changed since the undone save. A save that compared it with what it last
    // wrote, instead of what the table holds, would find nothing to do and the old amount would
    // stay.
    EXPECT_TRUE(Grava_Ficha(montagem, "27A"));
    EXPECT_EQ(Valor("SELECT Linha_01 FROM PJ_CALCULO_COFINS_COMBUSTIVEIS WHERE In_Declaracao = ? "
                    "AND In_Ficha = '27A' ORDER BY rowid LIMIT 1",
                    {chave})
                  .toLongLong(),
              1234500);
}

// A field that the save does not write (a line not applicable in the period) holds what a new
// row would: its default, whatever was stored there before.
TEST_F(RegistrosFicha, CampoNaoGravadoFicaComOPadrao) {
    const qint64 chave = Declaracao(PerfilCompleto(1));
    Monta_Ficha_Oculta(montagem, "04A", ApresentacaoTela);
    ASSERT_EQ(montagem.LinhasFicha[montagem.LinhaDoItem(41)].Coluna(1).captacao,
              CaptacaoNaoAplicavel);
    const QString filtro = " FROM PJ_DESPESAS_CUSTOS WHERE In_Declaracao = ? AND In_Ficha = '04A'";
    // Plants 5,00 (50000) in the line's field in the rows of the sheet, straight in the table,
    // since the grid offers no way to type it.
    ExecutaComando("UPDATE PJ_DESPESAS_CUSTOS SET Linha_41 = 50000 WHERE In_Declaracao = ? "
                   "AND In_Ficha = '04A'",
                   {chave});
    ASSERT_GT(Valor("SELECT COUNT(*)" + filtro + " AND Linha_41 <> 0", {chave}).toInt(), 0);
    // No `Grava_Ficha` follows: the mount loads the rows and writes them back, and that write is
    // what puts the default over the planted 50000.
    Monta_Ficha_Oculta(montagem, "04A", ApresentacaoTela);
    EXPECT_EQ(Valor("SELECT COUNT(*)" + filtro + " AND Linha_41 <> 0", {chave}).toInt(), 0);
}

// The money column turns texts with no usable number into 0, while the text column keeps such
// texts and just loses the blanks around them.
TEST(GravaValorLinha, NumeroSemDigitosEZeroTextoFicaComoEsta) {
    const ColunaEsquema moeda{"Linha_01", "Currency"};
    const ColunaEsquema texto{"Linha_22", "Text", 4};
    // Besides blanks and lone punctuation, two texts with a digit count as zero: "-,5", where the
    // minus is directly followed by the comma, and ".5", which starts with a point.
    for (const QString vazio : {"", " ", ".", "-.", "-", ",", "-,5", ".5"})
        EXPECT_EQ(Grava_Valor_Linha(moeda, vazio).toLongLong(), 0) << vazio.toStdString();
    // Outer blanks go, the point is dropped as a thousands separator and the comma marks the
    // decimals: 1234,56 times 10000 is 12345600. In the next line the digit between minus and
    // comma is what makes "-0,5" a number, -5000.
    EXPECT_EQ(Grava_Valor_Linha(moeda, " 1.234,56 ").toLongLong(), 12345600);
    EXPECT_EQ(Grava_Valor_Linha(moeda, "-0,5").toLongLong(), -5000);
    // Letters are an error and not a zero, so a mistyped amount cannot silently be stored as 0.
    EXPECT_THROW(Grava_Valor_Linha(moeda, "abc"), ErroZovi);
    EXPECT_EQ(Grava_Valor_Linha(texto, "").toString(), "");
    EXPECT_EQ(Grava_Valor_Linha(texto, " 0103 ").toString(), "0103");
    EXPECT_EQ(Grava_Valor_Linha(texto, ".").toString(), ".");
}

// The save compares its rows typed, as the load reads them and the save makes them: the answer
// is the one the variants give, for every column type and every pair of the values that reach it.
TEST(MesmoValorGravado, TipadoComoOsVariantes) {
    // Each entry holds one value twice, as a variant and as the typed `ValorSqlite`. The number
    // five appears as integer, double, text and bytes, so pairs that differ in type alone are
    // covered, as are null against empty text and 0.0 against -0.0.
    const QList<std::pair<QVariant, ValorSqlite>> valores = {
        {QVariant(QMetaType::fromType<QString>()), std::monostate()}, // the driver's Null
        {QVariant(), std::monostate()},
        {0, qint64(0)},
        {5, qint64(5)},
        {qlonglong(5), qint64(5)},
        {qlonglong(-1), qint64(-1)},
        {qlonglong(50000), qint64(50000)},
        {0.0, 0.0},
        {-0.0, -0.0},
        {5.0, 5.0},
        {5.5, 5.5},
        {QString("5"), QString("5")},
        {QString("05"), QString("05")},
        {QString(" 5"), QString(" 5")},
        {QString("5.0"), QString("5.0")},
        {QString("5,5"), QString("5,5")},
        {QString("5.5"), QString("5.5")},
        {QString("abc"), QString("abc")},
        {QString(""), QString("")},
        {QString(), QString()},
        {QByteArray("5"), QByteArray("5")},
    };
    // The 21 entries are paired with one another in both orders, 441 pairs for a column type and
    // 2205 in all. The variant overload serves as the reference, so the test states that the two
    // overloads agree, not which answer is right.
    for (const QString tipo : {"Currency", "Double", "Long", "Text", "Memo"}) {
        const ColunaEsquema coluna{"Linha_01", tipo};
        for (const auto &[guardado, guardadoTipado] : valores)
            for (const auto &[novo, novoTipado] : valores)
                EXPECT_EQ(MesmoValorGravado(guardadoTipado, novoTipado, coluna),
                          MesmoValorGravado(guardado, novo, coluna))
                    << tipo.toStdString() << ": " << guardado.typeName() << " "
                    << guardado.toString().toStdString() << " / " << novo.typeName() << " "
                    << novo.toString().toStdString();
    }
}

// A saved cell is what Grava_Valor_Linha makes of its text, also after the text changed in
// place since the last save.
TEST_F(RegistrosFicha, CelulaGravadaSegueOTexto) {
    const qint64 chave = CriaDeclaracaoCompleta(PerfilCompleto(1));
    Monta_Ficha_Oculta(montagem, "07", ApresentacaoTela);
    // A reference into the grid and not a copy: the steps below change the cell itself, and the
    // save sees the change with no further call.
    QString &celula = montagem.ArrayGrid(montagem.LinhaDoItem(1), 2);
    // The order matters, as some steps edit the text that the step before left: "12" becomes "123"
    // by `append` and "723" by writing its first character, stored as 120000, 1230000 and 7230000.
    // Nothing is assigned to the cell in those two steps, so a save that reused the number of an
    // earlier text would show here.
    const QList<std::pair<std::function<void()>, qint64>> passos = {
        {[&] { celula = " 1.234,56 "; }, 12345600},
        {[&] { celula = "12"; }, 120000},
        {[&] { celula.append(u'3'); }, 1230000},
        {[&] { celula[0] = u'7'; }, 7230000},
        {[&] { celula = "-,5"; }, 0},
        {[&] { celula = "-0,5"; }, -5000},
        // "-," anywhere after the blanks, or not at all.
        {[&] { celula = " -,5"; }, 0},
        {[&] { celula = "-,5 "; }, 0},
        {[&] { celula = QString(QChar(0xA0)) + "-,25"; }, 0},
        {[&] { celula = " -0,5"; }, -5000},
        {[&] { celula = "-0,5\t"; }, -5000},
        {[&] { celula = "+,5"; }, 5000},
        {[&] { celula = ",5"; }, 5000},
        {[&] { celula = "-1.234,5"; }, -12345000},
    };
    // A save runs after every step, so each expected amount also proves that the previous one was
    // replaced in the row.
    for (const auto &[muda, esperado] : passos) {
        muda();
        ASSERT_TRUE(Grava_Ficha(montagem, "07"));
        EXPECT_EQ(
            Valor("SELECT Linha_01 FROM PJ_LUCRO_INFLACIONARIO WHERE In_Declaracao = ?", {chave})
                .toLongLong(),
            esperado)
            << celula.toStdString();
    }
    // An unreadable amount makes the save throw, where the refused saves in other tests return
    // false.
    celula = "abc";
    EXPECT_THROW(Grava_Ficha(montagem, "07"), ErroZovi);
}

// An emptied cell must still write its field: 0 on a money line and an empty text, not a null, on
// a text line.
TEST_F(RegistrosFicha, CelulasVaziasGravamZeroOuTextoVazio) {
    const qint64 chave = CriaDeclaracaoCompleta(PerfilCompleto(1));
    Monta_Ficha_Oculta(montagem, "07", ApresentacaoTela);
    const int data = montagem.LinhaDoItem(22);
    EXPECT_EQ(montagem.ArrayGrid(data, 2), "0103");
    montagem.ArrayGrid(montagem.LinhaDoItem(1), 2).clear();
    montagem.ArrayGrid(data, 2).clear();
    ASSERT_TRUE(Grava_Ficha(montagem, "07"));
    QSqlQuery q = Executa("SELECT Linha_01, Linha_22 FROM PJ_LUCRO_INFLACIONARIO WHERE "
                          "In_Declaracao = ?",
                          {chave});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 0);
    EXPECT_EQ(q.value(1).toString(), "");
    // Checked apart from the text, because a null variant also gives an empty string.
    EXPECT_FALSE(q.value(1).isNull());

    // A stored 0 on a date line shows a blank.
    ExecutaComando("UPDATE PJ_LUCRO_INFLACIONARIO SET Linha_22 = '0' WHERE In_Declaracao = ?",
                   {chave});
    Monta_Ficha_Oculta(montagem, "07", ApresentacaoTela);
    // The blank is a single space, so this cell is not empty in the sense of `isEmpty()`.
    EXPECT_EQ(montagem.ArrayGrid(data, 2), " ");

    // A text that is no number, in a money line, fails the save and changes nothing.
    const QStringList antes = LinhasDeclaracao("PJ_LUCRO_INFLACIONARIO", chave);
    montagem.ArrayGrid(montagem.LinhaDoItem(1), 2) = "abc";
    EXPECT_THROW(Grava_Ficha(montagem, "07"), ErroZovi);
    // `antes` was read after the last mount, so equality here means that the failed save left no
    // field of any row half written.
    EXPECT_EQ(LinhasDeclaracao("PJ_LUCRO_INFLACIONARIO", chave), antes);
}

TEST_F(RegistrosFicha, ValoresDigitadosVoltamIguaisDepoisDeGravar) {
    const qint64 chave = CriaDeclaracaoCompleta(PerfilCompleto(9));
    // One pass mounts all the grid sheets before it dumps a table. Dumping inside the first loop
    // could miss what a later sheet writes to a table that it shares, as sheets told apart by
    // `In_Ficha` may do.
    const auto passada = [&] {
        for (const QString &ficha : FichasDeGrade())
            Monta_Ficha_Oculta(montagem, ficha, ApresentacaoTela);
        QStringList tabelas;
        for (const QString &ficha : FichasDeGrade())
            tabelas.append(DespejaTabela(ConfigDaFicha(ficha).No_Tabela));
        return tabelas;
    };
    const QStringList primeira = passada();
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    // The second pass loads what the first one stored. Any amount that lost digits or any text
    // altered on its way through the grid and back would make the dumps differ.
    EXPECT_EQ(passada(), primeira);

    // Amounts, dates and options as the fixture typed them.
    EXPECT_EQ(Valor("SELECT Linha_01 FROM PJ_DESPESAS_CUSTOS WHERE In_Declaracao = ? AND "
                    "In_Ficha = '04A' AND In_Trimestre = 3 AND In_Coluna = 1",
                    {chave})
                  .toLongLong(),
              (1000 + 100 + 3) * 10000 + 2500);
    EXPECT_EQ(Valor("SELECT Linha_22 FROM PJ_LUCRO_INFLACIONARIO WHERE In_Declaracao = ?", {chave})
                  .toString(),
              "0103");
    EXPECT_EQ(Valor("SELECT Linha_16 FROM PJ_INFORMACOES_GERAIS_LUCRO_REAL WHERE In_Declaracao "
                    "= ?",
                    {chave})
                  .toString(),
              "1");
}

// One amount in every row of a line is shown in each column, and another amount between them
// as itself.
TEST_F(RegistrosFicha, MesmoValorEmCadaColunaPelaSuaMascara) {
    const qint64 chave = Declaracao(PerfilCompleto(1));
    // 12345678 is 1234,5678, which a mask with two decimals rounds to "1.234,57".
    ExecutaComando("UPDATE PJ_CALCULO_COFINS_NAO_CUMULATIVO SET Linha_01 = 12345678 WHERE "
                   "In_Declaracao = ?",
                   {chave});
    // Sheet 25 has two grid columns for a month, starting at column 2: January takes 2 and 3,
    // February 4 and 5, so column 1 of March is grid column 6. Its 5,00 sits between equal
    // amounts, where a text carried over from a neighbour would be seen.
    ExecutaComando("UPDATE PJ_CALCULO_COFINS_NAO_CUMULATIVO SET Linha_01 = 50000 WHERE "
                   "In_Declaracao = ? AND In_Mes = 3 AND In_Coluna = 1",
                   {chave});
    Monta_Ficha_Oculta(montagem, "25", ApresentacaoTela);
    const int linha = montagem.LinhaDoItem(1);
    // January's first column has no row.
    QStringList esperadas = {""};
    for (int c = 3; c <= montagem.ArrayGrid.UltimaColuna(); ++c)
        esperadas.append(c == 6 ? "5,00" : "1.234,57");
    QStringList celulas;
    for (int c = 2; c <= montagem.ArrayGrid.UltimaColuna(); ++c)
        celulas.append(montagem.ArrayGrid(linha, c));
    EXPECT_EQ(celulas, esperadas);
}

// Every cell shows its amount as FormataMascara writes it through the cell's mask (items 1 and 4
// of sheet 27A show two and three decimals), whatever amounts the loads before showed.
TEST_F(RegistrosFicha, ValoresComoAMascaraOsEscreveDeCargaEmCarga) {
    const qint64 chave = Declaracao(PerfilCompleto(1));
    Monta_Ficha_Oculta(montagem, "27A", ApresentacaoTela);
    // The order is part of the test: 50000 and 0 come back after other amounts, 5 and -5 differ in
    // sign alone, and the small ones lie below what the masks show. A text kept from an earlier
    // load would turn up under the wrong amount.
    const qint64 brutos[] = {0, 50000, -12345678, 123456789012, 5, -5, 15, 50000, 0};
    for (const qint64 bruto : brutos) {
        SCOPED_TRACE(bruto);
        // Adding the month gives each month its own amount: with 50000, May holds 50005, that is
        // 5,0005.
        ExecutaComando("UPDATE PJ_CALCULO_COFINS_COMBUSTIVEIS SET Linha_01 = ? + In_Mes, "
                       "Linha_04 = ? + In_Mes WHERE In_Declaracao = ? AND In_Ficha = '27A'",
                       {bruto, bruto, chave});
        // Loads without mounting again, so the grid still holds the texts of the previous amount
        // when the new ones arrive.
        Carrega_Registros_Ficha(montagem, "27A");
        QSet<QString> textos;
        for (const int item : {1, 4}) {
            const int linha = montagem.LinhaDoItem(item);
            for (int c = 2; c <= montagem.ArrayGrid.UltimaColuna(); ++c) {
                // Item 4 is kept from May on; the months before show nothing.
                if (item == 4 && Mes_Da_Coluna(montagem, c, "27A") < 5)
                    continue;
                const QString &mascara = montagem.LinhasFicha[linha]
                                             .Coluna(ColunaValorDaGrade(montagem, c))
                                             .mascaraExibicao;
                // Repeats the sum made by the UPDATE, so the expected text comes from the raw
                // amount and not from anything the grid holds.
                const Moeda valor = Moeda::DeBruto(bruto + Mes_Da_Coluna(montagem, c, "27A"));
                EXPECT_EQ(montagem.ArrayGrid(linha, c),
                          FormataMascara(QVariant::fromValue(valor), mascara))
                    << item << " " << c;
                textos.insert(montagem.ArrayGrid(linha, c));
            }
        }
        // Guards the loop itself: at least two different texts must have been compared, so the
        // checks did not all run on one uniform text or get skipped.
        EXPECT_GT(textos.size(), 1);
    }
}

// The number the grid keeps with a loaded or formatted text is the text's own reading, and
// follows the text through every later change of the cell.
TEST_F(RegistrosFicha, NumeroDaCelulaEOQueOTextoLe) {
    const qint64 chave = Declaracao(PerfilCompleto(1));
    Monta_Ficha_Oculta(montagem, "27A", ApresentacaoTela);
    const auto confere = [this](int linha, int coluna, const char *passo) {
        // `std::as_const` picks the read-only access to the cell. The other access hands out a
        // reference that can change the text, and the check must not look like a change to the
        // grid.
        const QString texto = std::as_const(montagem.ArrayGrid)(linha, coluna);
        EXPECT_EQ(montagem.ArrayGrid.Numero(linha, coluna), Moeda::DeTexto(texto))
            << passo << " " << linha << " " << coluna << " \"" << texto.toStdString() << "\"";
    };
    // Plain, rounded and negative amounts, and one too long to read back as a number.
    for (const qint64 bruto : {0LL, -12345678LL, 15LL, 999999999999999999LL}) {
        SCOPED_TRACE(bruto);
        ExecutaComando("UPDATE PJ_CALCULO_COFINS_COMBUSTIVEIS SET Linha_01 = ? + In_Mes, "
                       "Linha_04 = ? - In_Mes WHERE In_Declaracao = ? AND In_Ficha = '27A'",
                       {bruto, bruto, chave});
        Carrega_Registros_Ficha(montagem, "27A");
        // Goes over all the grid's lines, not just the two updated ones, so blank cells and those
        // of other lines must also agree with their number.
        for (int l = 0; l < montagem.ArrayGrid.Linhas(); ++l)
            for (int c = 2; c <= montagem.ArrayGrid.UltimaColuna(); ++c)
                confere(l, c, "carga");

        const int linha = montagem.LinhaDoItem(1);
        const QString &mascara = montagem.LinhasFicha[linha].Coluna(1).mascaraExibicao;
        // Just the first three steps use this reference. Resizing may move the cells, so it comes
        // last, and the next amount takes the reference again.
        QString &celula = montagem.ArrayGrid(linha, 2);
        // The steps run on one another's result and alternate between formatting and direct
        // changes, so a number kept from the step before would be caught. "refaz" formats the same
        // amount over its own text. The number must be the one the text shows: raw -5 is -0,0005,
        // which two decimals cannot show, so the raw amount must not be kept as the cell's number.
        const QList<std::pair<const char *, std::function<void()>>> passos = {
            {"atribui", [&] { celula = "1.234,5"; }},
            {"acrescenta", [&] { celula.append(u'6'); }},
            {"troca", [&] { celula[0] = u'7'; }},
            {"formata",
             [&] { montagem.ArrayGrid.FormataCelula(linha, 2, Moeda::DeBruto(-5), mascara); }},
            {"refaz",
             [&] { montagem.ArrayGrid.FormataCelula(linha, 2, Moeda::DeBruto(-5), mascara); }},
            {"texto", [&] { montagem.ArrayGrid(linha, 2) = "abc"; }},
            {"formata",
             [&] { montagem.ArrayGrid.FormataCelula(linha, 2, Moeda::DeBruto(bruto), mascara); }},
            {"limpa", [&] { montagem.ArrayGrid(linha, 2).clear(); }},
            {"formata",
             [&] { montagem.ArrayGrid.FormataCelula(linha, 2, Moeda::DeBruto(50000), mascara); }},
            {"redimensiona",
             [&] {
                 // One column more and back again: the cell keeps its text, so its number has to
                 // move along with it.
                 const int colunas = montagem.ArrayGrid.Colunas();
                 montagem.ArrayGrid.Redimensiona(montagem.ArrayGrid.Linhas(), colunas + 1);
                 montagem.ArrayGrid.Redimensiona(montagem.ArrayGrid.Linhas(), colunas);
             }},
        };
        for (const auto &[nome, muda] : passos) {
            muda();
            confere(linha, 2, nome);
        }
    }
}

TEST_F(RegistrosFicha, Ficha25SemJaneiroNaPrimeiraColuna) {
    const qint64 chave = Declaracao(PerfilCompleto(1));
    // January is stored under `In_Coluna` 2 alone, which is grid column 3; 990000 shows there as
    // 99,00.
    ExecutaComando("UPDATE PJ_CALCULO_COFINS_NAO_CUMULATIVO SET Linha_01 = 990000 WHERE "
                   "In_Declaracao = ? AND In_Mes = 1 AND In_Coluna = 2",
                   {chave});
    Monta_Ficha_Oculta(montagem, "25", ApresentacaoTela);
    const int linha = montagem.LinhaDoItem(1);
    EXPECT_TRUE(montagem.ArrayGrid(linha, 2).isEmpty());
    EXPECT_EQ(montagem.ArrayGrid(linha, 3), "99,00");
    // The mount has also written the sheet. The count proves that the blank first column did not
    // become a second row for January, and the next check that the stored amount was not lost.
    EXPECT_EQ(Valor("SELECT count(*) FROM PJ_CALCULO_COFINS_NAO_CUMULATIVO WHERE In_Declaracao = "
                    "? AND In_Mes = 1",
                    {chave})
                  .toInt(),
              1);
    EXPECT_EQ(Valor("SELECT Linha_01 FROM PJ_CALCULO_COFINS_NAO_CUMULATIVO WHERE In_Declaracao "
                    "= ? AND In_Mes = 1 AND In_Coluna = 2",
                    {chave})
                  .toLongLong(),
              990000);
}

// The rows of one save differ in their fields (line 42 of sheet 25 is typed only after July):
// each row is written with its own, at every save, whichever row of the sheet came before.
TEST_F(RegistrosFicha, CadaLinhaGravaOsCamposDoSeuMes) {
    const qint64 chave = Declaracao(PerfilCompleto(1));
    constexpr qint64 Marca = 420000;
    ExecutaComando(
        "UPDATE PJ_CALCULO_COFINS_NAO_CUMULATIVO SET Linha_42 = ? WHERE In_Declaracao = ?",
        {Marca, chave});
    const auto gravados = [&] {
        QList<QPair<int, bool>> linhas;
        // `IS ?` compares like `=` but gives 0 instead of null when the field is null, so each row
        // yields a plain true or false.
        QSqlQuery q = Executa("SELECT In_Mes, In_Coluna, Linha_42 IS ? FROM "
                              "PJ_CALCULO_COFINS_NAO_CUMULATIVO WHERE In_Declaracao = ? AND "
                              "In_Ficha = '25' ORDER BY In_Mes, In_Coluna",
                              {Marca, chave});
        // Month and column are folded into one key: March, column 1 is 31 and December, column 2
        // is 122.
        while (q.next())
            linhas.append({q.value(0).toInt() * 10 + q.value(1).toInt(), q.value(2).toBool()});
        return linhas;
    };
    QList<QPair<int, bool>> esperados;
    // January has no first column, which leaves 23 rows: 12 x 2 - 1. The mark is expected to stay
    // from August on.
    for (int mes = 1; mes <= 12; ++mes)
        for (int coluna = mes == 1 ? 2 : 1; coluna <= 2; ++coluna)
            esperados.append({mes * 10 + coluna, mes > 7});
    // The mark is planted once, before the loop, so the later passes show that further saves keep
    // the same result. Mounting 24, 25 or 20 first changes which sheet was written just before.
    for (const QString &antes : {"24", "25", "20"}) {
        Monta_Ficha_Oculta(montagem, antes, ApresentacaoTela);
        Monta_Ficha_Oculta(montagem, "25", ApresentacaoTela);
        EXPECT_EQ(gravados(), esperados) << antes.toStdString();
    }
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

// A save runs each column's rules; on the presumed and arbitrated profit sheets they leave the
// computed lines as the grid holds them, elsewhere they compute them from the typed ones.
TEST_F(RegistrosFicha, GravarRecalculaOsItensSoForaDoPresumidoEArbitrado) {
    struct Caso {
        QString ficha;
        int forma;
        // Items of the sheet: `digitado` receives the typed amount, `calculado` is the one watched
        // for a change.
        int digitado;
        int calculado;
        bool recalcula;
    };
    const Caso casos[] = {
        {"11", 1, 1, 2, true},
        {"14A", 2, 1, 5, false},
        {"14B", 8, 6, 22, false},
        {"15", 3, 1, 6, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ficha.toStdString());
        QVariantMap perfil = PerfilCompleto(c.forma);
        perfil["In_Isencao_Reducao"] = "0"; // sheet 14A rather than 14B for form 2
        Declaracao(perfil);
        Monta_Ficha_Oculta(montagem, c.ficha, ApresentacaoTela);
        const int calculado = montagem.LinhaDoItem(c.calculado);
        const QString antes = montagem.ArrayGrid(calculado, 2);
        montagem.ArrayGrid(montagem.LinhaDoItem(c.digitado), 2) = "1.000,00";
        ASSERT_TRUE(Grava_Ficha(montagem, c.ficha));
        // Loads the stored rows again, so the comparison sees what the save put in the table and
        // not merely what it left in the grid.
        Carrega_Registros_Ficha(montagem, c.ficha);
        EXPECT_EQ(montagem.ArrayGrid(calculado, 2) != antes, c.recalcula) << antes.toStdString();
    }
}

// A save that fails midway must throw, leave the rows and the marks as they were, and release its
// transaction so that the next save works.
TEST_F(RegistrosFicha, FalhaNaGravacaoDeixaATabelaComoEstava) {
    const qint64 chave = CriaDeclaracaoCompleta(PerfilCompleto(1));
    Monta_Ficha_Oculta(montagem, "05A", ApresentacaoTela);
    aFichaAlterada.Limpa();
    const QStringList antes = LinhasDeclaracao("PJ_DESPESAS_OPERACIONAIS", chave);
    // Both events are covered because a save may update the rows it read or insert new ones. The
    // triggers are created after the mount, whose own writes they would otherwise stop.
    for (const QString evento : {"INSERT", "UPDATE"})
        ExecutaComando("CREATE TRIGGER falha_" + evento + " BEFORE " + evento +
                       " ON PJ_DESPESAS_OPERACIONAIS "
                       "BEGIN SELECT RAISE(ABORT, 'falha de teste'); END");
    // Without a changed cell the save would have no row to write, the triggers would not fire and
    // nothing would fail.
    montagem.ArrayGrid(montagem.LinhaDoItem(1), 2) = "1,00";
    EXPECT_THROW(Grava_Ficha(montagem, "05A"), ErroZovi);
    EXPECT_EQ(LinhasDeclaracao("PJ_DESPESAS_OPERACIONAIS", chave), antes);
    EXPECT_TRUE(Marcas().isEmpty());
    for (const QString evento : {"INSERT", "UPDATE"})
        ExecutaComando("DROP TRIGGER falha_" + evento);
    // The grid still holds the typed 1,00, so this save has something to write and needs a
    // transaction of its own.
    EXPECT_TRUE(Grava_Ficha(montagem, "05A")) << "a conexão não ficou presa na transação";
}

TEST_F(RegistrosFicha, GravacaoRecusadaDepoisDeCargaFalha) {
    const qint64 chave = CriaDeclaracaoCompleta(PerfilCompleto(1));
    // A quarter of 5 lies outside the year's four, so the load meets a row that it has no column
    // for.
    ExecutaComando("INSERT INTO PJ_DESPESAS_OPERACIONAIS (In_Declaracao, In_Ficha, In_Trimestre, "
                   "In_Coluna) VALUES (?, '05A', 5, 1)",
                   {chave});
    const QStringList antes = LinhasDeclaracao("PJ_DESPESAS_OPERACIONAIS", chave);
    Monta_Ficha_Oculta(montagem, "05A", ApresentacaoTela);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(caixa.exibidas[0].texto.startsWith("9 - "));
    // The empty `FichaCarregada` goes with the refused save below: it answers false without
    // throwing, so a grid filled halfway cannot overwrite the stored rows.
    EXPECT_TRUE(montagem.FichaCarregada.isEmpty());
    EXPECT_FALSE(Grava_Ficha(montagem, "05A"));
    EXPECT_EQ(LinhasDeclaracao("PJ_DESPESAS_OPERACIONAIS", chave), antes);
    EXPECT_TRUE(Marcas().isEmpty());
}

// With the rows deleted, the mount reports the fact once, shows typed lines as "0" and protected
// ones as blank, and still ends with the rows created in the table.
TEST_F(RegistrosFicha, FichaSemLinhasMostraZerosEGravaDepois) {
    const qint64 chave = Declaracao(PerfilDeclaracao());
    ExecutaComando("DELETE FROM PJ_DESPESAS_OPERACIONAIS WHERE In_Declaracao = ?", {chave});
    Monta_Ficha_Oculta(montagem, "05A", ApresentacaoTela);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, "Erro na rotina de criação de registros da ficha 05A");
    // `aListasLinhas` counts value columns from 0, while the grid's start at 2: index 0 goes with
    // grid column 2 and index 1 with column 3.
    const int digitavel = montagem.aListasLinhas[0].Digitaveis.Elementos().first();
    EXPECT_EQ(montagem.ArrayGrid(digitavel, 2), "0");
    for (const int protegida : montagem.aListasLinhas[1].Protegidas)
        if (!Linha_E_Total(montagem, protegida, 3))
            EXPECT_TRUE(montagem.ArrayGrid(protegida, 3).isEmpty());
    EXPECT_EQ(
        Valor("SELECT count(*) FROM PJ_DESPESAS_OPERACIONAIS WHERE In_Declaracao = ?", {chave})
            .toInt(),
        8);
}

// A box whose showing makes the grid lose the focus: the window saves then.
class CaixaQueGrava : public CaixaRoteirizada {
public:
    explicit CaixaQueGrava(FichaEmMontagem &montagem) : montagem(montagem) {}
    int Mostra(const QString &texto, int estilo, const QString &titulo) override {
        // Saves before the base class answers the message, that is while the box counts as open.
        // The result is kept for the test to read afterwards.
        gravou = Grava_Ficha(montagem, "05A");
        return CaixaRoteirizada::Mostra(texto, estilo, titulo);
    }
    // Not owned: the sheet must outlive the box.
    FichaEmMontagem &montagem;
    // Starts as true, so the test's expectation of false also fails if `Mostra` is never called.
    bool gravou = true;
};

TEST_F(RegistrosFicha, GravacaoDuranteMensagemFicaParaDepois) {
    const qint64 chave = Declaracao(PerfilDeclaracao());
    InstalaMotorFichas();
    Monta_Ficha_Oculta(montagem, "05A", ApresentacaoTela);
    // 12,34 is pending in the grid when the message opens; it has to reach the table as 123400
    // once the box is closed.
    montagem.ArrayGrid(montagem.LinhaDoItem(1), 2) = "12,34";
    // The window's value, whose held-back save is written as the box closes.
    GradeFicha janela;
    janela.DefineMontagem(&montagem);
    GridFicha = &janela;
    CaixaQueGrava caixaGrava(montagem);
    DefineCaixa(&caixaGrava);
    ExibeMensagem("000001", 0);
    // The engine holds just the address of the local box, so the fixture's own box goes back in
    // before that one is destroyed.
    DefineCaixa(&caixa);
    // The save tried inside the message is refused. By the time `ExibeMensagem` returns, the
    // held-back save has been carried out and its pending entry emptied.
    EXPECT_FALSE(caixaGrava.gravou);
    EXPECT_TRUE(GravacaoAdiada.isEmpty());
    EXPECT_EQ(Valor("SELECT Linha_01 FROM PJ_DESPESAS_OPERACIONAIS WHERE In_Declaracao = ? AND "
                    "In_Trimestre = 1 AND In_Coluna = 1",
                    {chave})
                  .toLongLong(),
              123400);
}

TEST_F(RegistrosFicha, FichasPorEstabelecimentoEPorEmpresa) {
    const qint64 chave = CriaDeclaracaoCompleta(PerfilCompleto(1));
    const QList<int> estabelecimentos = [&] {
        QList<int> seqs;
        QSqlQuery q = Executa("SELECT In_Seq_Estabelecimento FROM IPI_ESTABELECIMENTOS WHERE "
                              "In_Declaracao = ? ORDER BY 1",
                              {chave});
        while (q.next())
            seqs.append(q.value(0).toInt());
        return seqs;
    }();
    ASSERT_EQ(estabelecimentos.size(), 2);
    QSqlQuery segundo = Executa("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Seq_Estabelecimento "
                                "= ?",
                                {estabelecimentos[1]});
    ASSERT_TRUE(segundo.next());
    // Makes the second establishment the current one, so a save that ignored the current record
    // and took the first would be caught.
    CarregaEstabelecimentoCorrente(segundo.record());
    // A sum over all the rows of an establishment, whatever their sheet, serves as a short
    // fingerprint: it is read before and after the save of the other one.
    const QString somaPrimeiro = "SELECT sum(Linha_01 + Linha_19) FROM IPI_CREDITOS_DEBITOS WHERE "
                                 "In_Seq_Estabelecimento = ?";
    const QVariant primeiro = Valor(somaPrimeiro, {estabelecimentos[0]});
    Monta_Ficha_Oculta(montagem, "30", ApresentacaoTela);
    montagem.ArrayGrid(montagem.LinhaDoItem(1), 2) = "7,00";
    ASSERT_TRUE(Grava_Ficha(montagem, "30"));
    EXPECT_EQ(Valor("SELECT Linha_01 FROM IPI_CREDITOS_DEBITOS WHERE In_Seq_Estabelecimento = ? "
                    "AND In_Ficha = '30' AND In_Coluna = 1",
                    {estabelecimentos[1]})
                  .toLongLong(),
              70000);
    EXPECT_EQ(Valor("SELECT count(*) FROM IPI_CREDITOS_DEBITOS WHERE In_Seq_Estabelecimento = ? "
                    "AND In_Ficha = '30'",
                    {estabelecimentos[1]})
                  .toInt(),
              3);
    // No filter by sheet here, unlike the count above: these are all the rows of the first
    // establishment, which the save must neither add to nor remove.
    EXPECT_EQ(Valor("SELECT count(*) FROM IPI_CREDITOS_DEBITOS WHERE In_Seq_Estabelecimento = ?",
                    {estabelecimentos[0]})
                  .toInt(),
              6);
    EXPECT_EQ(Valor(somaPrimeiro, {estabelecimentos[0]}), primeiro);

    // Sheet 44 by the current foreign company; none current: nothing is written.
    Monta_Ficha_Oculta(montagem, "44", ApresentacaoTela);
    EXPECT_EQ(montagem.FichaCarregada, "44");
    montagem.ArrayGrid(montagem.LinhaDoItem(1), 2) = "3,00";
    ASSERT_TRUE(Grava_Ficha(montagem, "44"));
    EXPECT_EQ(Valor("SELECT Linha_01 FROM LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO WHERE "
                    "In_Seq_Empresa = ?",
                    {SeqEmpresaCorrente})
                  .toLongLong(),
              30000);
    // Zero stands for no current company. The save then answers false instead of writing rows that
    // belong to none.
    SeqEmpresaCorrente = 0;
    EXPECT_FALSE(Grava_Ficha(montagem, "44"));
}

// The options of a sheet's window that its rows keep: each is read from the stored row at the
// load, written by the save and read back by the next load.
TEST_F(RegistrosFicha, OpcoesDeCabecalhoCarregamEGravam) {
    using Opcao = std::function<QString &(FichaEmMontagem &)>;
    struct Caso {
        int perfil;
        QString ficha, campo, linhas; // the option's field in the rows that `linhas` select
        QString guardada, escolhida;
        Opcao opcao;
    };
    // `linhas` is pasted into the WHERE clause: "1" is true for all the declaration's rows, while
    // "In_Mes = 3" picks the row that matches index 3 of the monthly options. `guardada` and
    // `escolhida` differ in each case, so a load or save that did nothing would show.
    const Caso casos[] = {
        {1, "11", "In_Forma_Calc", "In_Mes = 3", "1", "0",
         [](FichaEmMontagem &m) -> QString & { return m.aFormaCalculoMensal[3]; }},
        {1, "38A", "In_PJ_Enquadrada", "1", "1", "0",
         [](FichaEmMontagem &m) -> QString & { return m.PJEnquadrada38A; }},
        {1, "56A", "linha_16", "1", "1", "0",
         [](FichaEmMontagem &m) -> QString & { return m.Linha16Ficha56A; }},
        {1, "56A", "linha_17", "1", "0", "1",
         [](FichaEmMontagem &m) -> QString & { return m.Linha17Ficha56A; }},
        {1, "56A", "Linha_18", "1", "1", "0",
         [](FichaEmMontagem &m) -> QString & { return m.Linha18Ficha56A; }},
        {2, "56B", "In_Escrituracao", "1", "2", "1",
         [](FichaEmMontagem &m) -> QString & { return m.Escrituracao56B; }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE((caso.ficha + " " + caso.campo).toStdString());
        const qint64 chave = CriaDeclaracaoCompleta(PerfilCompleto(caso.perfil));
        const QString tabela =
            ConsultaDicionarioFicha(caso.ficha, ValorFicha::No_Tabela).toString();
        const QString linhas = " WHERE In_Declaracao = ? AND " + caso.linhas;
        // Table and field names cannot be bound as SQL parameters, so they are joined into the
        // text; the values are bound.
        ExecutaComando("UPDATE " + tabela + " SET " + caso.campo + " = ?" + linhas,
                       {caso.guardada, chave});
        const auto guardada = [&] {
            return Valor("SELECT " + caso.campo + " FROM " + tabela + linhas, {chave}).toString();
        };

        Monta_Ficha_Oculta(montagem, caso.ficha, ApresentacaoTela);
        EXPECT_EQ(caso.opcao(montagem), caso.guardada);
        caso.opcao(montagem) = caso.escolhida;
        ASSERT_TRUE(Grava_Ficha(montagem, caso.ficha));
        EXPECT_EQ(guardada(), caso.escolhida);
        // Puts the old value back in memory alone. Without this the last check would pass on what
        // the member already held, even if the mount did not read the row.
        caso.opcao(montagem) = caso.guardada;
        Monta_Ficha_Oculta(montagem, caso.ficha, ApresentacaoTela);
        EXPECT_EQ(caso.opcao(montagem), caso.escolhida);
    }
}

TEST_F(RegistrosFicha, GravaFichaCorrenteSoDasFichasDeGrade) {
    CriaDeclaracaoCompleta(PerfilCompleto(1));
    // The open window's value is the one saved.
    GradeFicha janela;
    janela.DefineMontagem(&montagem);
    GridFicha = &janela;
    bool impeditiva = false;
    int lucroLiquido = 0;
    // Both callbacks capture locals by reference, so they have to be removed before the test ends.
    DefineJanelaImpeditivaAberta([&] { return impeditiva; });
    DefineAtualizaLucroLiquido([&](const FichaEmMontagem &) { ++lucroLiquido; });
    struct Caso {
        QString ficha;
        bool bloqueada;
        bool grava;
    };
    // Sheet 05A is saved unless a blocking window is open; sheet 44 is saved and also updates the
    // net profit; sheets 19 and 28 are left unsaved even with no blocking window.
    const Caso casos[] = {{"05A", false, true},
                          {"05A", true, false},
                          {"44", false, true},
                          {"19", false, false},
                          {"28", false, false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ficha.toStdString());
        Monta_Ficha_Oculta(montagem, c.ficha, ApresentacaoTela);
        FichaCorrente = c.ficha;
        impeditiva = c.bloqueada;
        aFichaAlterada.Limpa();
        ExecutaComando("CREATE TEMP TABLE IF NOT EXISTS contagem (n INTEGER)");
        const int antes = lucroLiquido;
        const QString tabela = ConfigDaFicha(c.ficha).No_Tabela;
        // The triggers add a row to `contagem` for each row written to the sheet's table. They are
        // temporary because in SQLite an ordinary trigger cannot reach a temporary table, and `IF
        // NOT EXISTS` allows for 05A, which comes twice.
        for (const QString evento : {"INSERT", "UPDATE"})
            ExecutaComando("CREATE TEMP TRIGGER IF NOT EXISTS conta_" + evento + tabela +
                           " AFTER " + evento + " ON " + tabela +
                           " BEGIN INSERT INTO contagem VALUES (1); END");
        // Emptied right before the save: when a table comes round again its triggers already
        // exist, and the mount's own writes have been counted.
        ExecutaComando("DELETE FROM contagem");
        // A typed cell changed: a save has a row to write.
        const ListaLinhas &digitaveis = montagem.ListasDaColuna(1).Digitaveis;
        // A sheet may have no typed line or no value column; then there is no cell to change and
        // the first element must not be read.
        if (!digitaveis.Vazia() && montagem.ArrayGrid.UltimaColuna() >= 2)
            montagem.ArrayGrid(*digitaveis.begin(), 2) = "1.234,00";
        Grava_Ficha_Corrente();
        EXPECT_EQ(Valor("SELECT count(*) FROM contagem").toInt() > 0, c.grava);
        // `&&` binds tighter than `?:`, so 1 is expected just for sheet 44 when it is saved. The
        // difference is used because the counter runs on over the cases.
        EXPECT_EQ(lucroLiquido - antes, c.ficha == "44" && c.grava ? 1 : 0);
    }
    DefineJanelaImpeditivaAberta({});
    DefineAtualizaLucroLiquido({});
}

TEST_F(RegistrosFicha, LucroLiquidoDaFicha44SoComAsSuasLinhas) {
    const qint64 chave = CriaDeclaracaoCompleta(PerfilCompleto(1));
    // The company starts with a net profit of 5, a value that the callback's 750 cannot be
    // mistaken for.
    const qint64 empresa = static_cast<qint64>(InsereLinha(
        "LE_LUCROS_EXTERIOR", {{"In_Declaracao", chave}, {"Va_Lucro_Liquido_Per_Base", 5}}));
    // What the window of sheet 44 writes for its company before the rows.
    DefineAtualizaLucroLiquido([empresa](const FichaEmMontagem &) {
        ExecutaComando("UPDATE LE_LUCROS_EXTERIOR SET Va_Lucro_Liquido_Per_Base = 750 WHERE "
                       "In_Seq_Empresa = ?",
                       {empresa});
    });
    Monta_Ficha_Oculta(montagem, "44", ApresentacaoTela);
    FichaCorrente = "44";
    GradeFicha janela;
    janela.DefineMontagem(&montagem);
    GridFicha = &janela;
    const QString tabela = ConfigDaFicha("44").No_Tabela;
    // Created after the mount, so the failure hits the rows written by `Grava_Ficha_Corrente` and
    // not those of the mount.
    for (const QString evento : {"INSERT", "UPDATE"})
        ExecutaComando("CREATE TEMP TRIGGER falha_" + evento + " BEFORE " + evento + " ON " +
                       tabela + " BEGIN SELECT RAISE(ABORT, 'falha'); END");
    const ListaLinhas &digitaveis = montagem.ListasDaColuna(1).Digitaveis;
    ASSERT_FALSE(digitaveis.Vazia());
    montagem.ArrayGrid(*digitaveis.begin(), 2) = "1.234,00";
    // The callback's update and the rows have to share one transaction: the callback writes 750
    // first, then a trigger aborts the rows, and the error must undo both, which leaves 5.
    EXPECT_THROW(Grava_Ficha_Corrente(), ErroZovi);
    // The rows were not saved: neither is the net profit they give.
    EXPECT_EQ(Valor("SELECT Va_Lucro_Liquido_Per_Base FROM LE_LUCROS_EXTERIOR WHERE "
                    "In_Seq_Empresa = ?",
                    {empresa})
                  .toDouble(),
              5);
    // The callback outlives the test unless removed, and a later save of sheet 44 would run it
    // with this test's company.
    DefineAtualizaLucroLiquido({});
}

} // namespace
} // namespace zovi::teste
