/*
 * Checks what Importa_Registro stores in a row for a given record text, column type and field
 * format. Each test builds a layout in memory, with one line per field giving its order, start,
 * width and format, and composes a record whose fields follow the three characters "R99". The
 * import takes the layout from leitura.RsDicLayout, so it has to be set before the call. The row's
 * values are then compared with results stated or worked out in the test itself.
 */
#include "fileformat/leiauteFichas.h"
#include "import/leituraEmCurso.h"
#include "import/records/importacaoRegistro.h"
#include "store/consulta.h"
#include "store/moeda.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace zovi {
namespace {

// The amounts of a record written over every kind of old value of the row, into a column of
// every type: each is the value the column's type stores, whatever stood there, and a copy of
// the row taken before keeps the old values.
TEST(ValoresImportados, EachColumnTypeTakesItsAmountOverAnyOldValue) {
    LeituraEmCurso leitura;
    const QStringList tipos = {"Currency", "Double", "Single", "Text", "Memo", "Long", "Integer"};
    // The rows made in the loops below share this one schema. Its order is the order of tipos, and
    // the amounts in registros follow it too.
    auto colunas = std::make_shared<QList<ColunaEsquema>>();
    for (const QString &tipo : tipos)
        colunas->append({"Campo_" + tipo, tipo});
    // Every amount in registros has to be six characters long, the minus sign included: the fields
    // are joined with no separator, and a shorter one would shift those after it.
    constexpr int Largura = 6;
    // Format 11 reads digits with an optional leading minus, in hundredths.
    LeiauteFicha leiaute;
    leiaute.Nu_Pri_Cpo_Layout = 1;
    leiaute.Nu_Ult_Cpo_Layout = int(tipos.size());
    // Layout lines are numbered from 1 and table columns from 0, so line i + 1 fills valores[i].
    leiaute.Nu_Pri_Cpo_Tabela = 0;
    for (int i = 0; i < tipos.size(); ++i) {
        LinhaLeiaute linha;
        linha.Nu_Ordem_Layout = i + 1;
        // Positions count from 1 and the record type takes the first three, so the first field
        // starts at 4, the second at 10 and the seventh at 40.
        linha.Nu_Pos_Inicial = 4 + i * Largura;
        linha.Nu_Tamanho = Largura;
        linha.Co_Formato = {11, 11, 11};
        leiaute.linhas.append(linha);
    }
    // Gives the value expected for an amount already at the scale of Moeda: an integer at that
    // scale for Currency, a real for Double and Single, a text with four decimals for Text and
    // Memo. The field "012345" is 123.45, so the Memo column expects "123.4500".
    const auto esperado = [](const QString &tipo, qint64 bruto) -> QVariant {
        if (tipo == "Currency")
            return qlonglong(bruto);
        if (tipo == "Double" || tipo == "Single")
            return double(bruto) / Moeda::Escala;
        if (tipo == "Text" || tipo == "Memo")
            return QString::number(double(bruto) / Moeda::Escala, 'f', 4);
        // Integer division drops the fraction toward zero, so half the scale is first added with
        // the sign of the amount: 0.50 gives 1, 1.50 gives 2, -0.50 gives -1 and -0.49 gives 0.
        const qint64 metade = Moeda::Escala / 2;
        return qlonglong((bruto >= 0 ? bruto + metade : bruto - metade) / Moeda::Escala);
    };
    // An invalid QVariant and a null of a given type are different states, and int and qlonglong
    // are different types, so they are listed apart. A type or null state left over from the old
    // value would show in the checks below.
    const QList<QPair<const char *, QVariant>> antigos = {
        {"invalid", QVariant()},
        {"null integer", QVariant(QMetaType::fromType<qlonglong>())},
        {"null real", QVariant(QMetaType::fromType<double>())},
        {"null text", QVariant(QMetaType::fromType<QString>())},
        {"integer", QVariant(qlonglong(7))},
        {"int", QVariant(3)},
        {"real", QVariant(2.5)},
        {"text", QVariant(QString("9"))},
        {"bool", QVariant(true)},
        {"list", QVariant(QVariantList{1, 2})},
    };
    // Per column: round sums, halves that round away from zero, negatives, zeros.
    const QList<QList<QByteArray>> registros = {
        {"012345", "000050", "999999", "000000", "012345", "000050", "000150"},
        {"-00050", "-12345", "000001", "-00001", "-00150", "-00050", "-00049"},
    };
    leitura.RsDicLayout = leiaute;
    for (const QList<QByteArray> &campos : registros) {
        QByteArray texto = "R99";
        for (const QByteArray &c : campos)
            texto += c;
        const QString registro = QString::fromLatin1(texto);
        for (const auto &[nome, antigo] : antigos) {
            // A short row has two values for seven columns, so the import has to lengthen it to
            // fill the rest.
            for (const bool curta : {false, true}) {
                SCOPED_TRACE(
                    QString("%1 %2 %3")
                        .arg(registro, QString::fromLatin1(nome), curta ? "short row" : "full row")
                        .toStdString());
                RegistroTabela linha{colunas, {}};
                linha.valores = QVariantList(curta ? 2 : tipos.size(), antigo);
                // Qt lists share their storage until one side is written, so this copy and linha
                // start on the same data. Writing to linha without detaching would change lida as
                // well.
                const RegistroTabela lida = linha;
                Importa_Registro(leitura, "99", registro, linha, 1);
                EXPECT_TRUE(leitura.RegistroValido);
                ASSERT_EQ(linha.valores.size(), tipos.size());
                for (int i = 0; i < tipos.size(); ++i) {
                    // The field is in hundredths; Escala / 100 brings it to the scale of Moeda.
                    const qint64 bruto = campos[i].toLongLong() * (Moeda::Escala / 100);
                    const QVariant &v = linha.valores[i];
                    const QVariant e = esperado(tipos[i], bruto);
                    // QVariant converts between numeric types when it compares, so equality alone
                    // would accept a double where an integer is expected.
                    EXPECT_EQ(v.metaType(), e.metaType()) << tipos[i].toStdString();
                    EXPECT_FALSE(v.isNull()) << tipos[i].toStdString();
                    EXPECT_EQ(v, e) << tipos[i].toStdString();
                }
                ASSERT_EQ(lida.valores.size(), curta ? 2 : tipos.size());
                for (const QVariant &v : lida.valores) {
                    EXPECT_EQ(v.metaType(), antigo.metaType());
                    EXPECT_EQ(v.isNull(), antigo.isNull());
                    EXPECT_EQ(v, antigo);
                }
            }
        }
    }
    leitura.RsDicLayout.reset();
}

// A text field of format 2 is written trimmed at both ends and in upper case, blanks at its
// end in any number (within a step of eight, across one, filling it).
TEST(ValoresImportados, TextFieldsAreTrimmedAtBothEnds) {
    LeituraEmCurso leitura;
    constexpr int Largura = 40;
    LeiauteFicha leiaute;
    leiaute.Nu_Pri_Cpo_Layout = 1;
    leiaute.Nu_Ult_Cpo_Layout = 1;
    LinhaLeiaute linha;
    linha.Nu_Ordem_Layout = 1;
    linha.Nu_Pos_Inicial = 4;
    linha.Nu_Tamanho = Largura;
    linha.Co_Formato = {2, 2, 2};
    leiaute.linhas.append(linha);
    auto colunas = std::make_shared<QList<ColunaEsquema>>();
    colunas->append(ColunaEsquema{"No_Campo", "Text"});
    QStringList textos = {"",
                          "a",
                          " a",
                          "\ta\t",
                          " a b ",
                          "abc\u00e9",
                          QString(Largura, u' '),
                          QString(Largura, u'x'),
                          "x" + QString(Largura - 1, u' '),
                          QString(Largura - 1, u' ') + "x"};
    // These texts already fill the 40 characters, from 39 letters and 1 blank to 7 letters and 33
    // blanks, so the padding below adds nothing and the run of blanks keeps the length given.
    for (int brancos : {1, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33})
        textos.append(QString(Largura - brancos, u'y') + QString(brancos, u' '));
    // Here a tab stands between two runs of blanks, and the padding lengthens the last one: with
    // 6, the text has 15 characters and gets 25 more blanks. A trim that passed over blanks alone
    // would stop at the tab, while the expected value is "Z".
    for (int brancos : {6, 7, 8, 9, 16})
        textos.append("z\t" + QString(brancos, u' ') + "\t" + QString(brancos, u' '));
    leitura.RsDicLayout = leiaute;
    for (const QString &texto : textos) {
        const QString campo = texto.leftJustified(Largura, u' ', true);
        SCOPED_TRACE(("[" + campo + "]").toStdString());
        // A new row for each text, so that a value left by the previous one cannot pass for the
        // result.
        RegistroTabela destino{colunas, {QVariant()}};
        Importa_Registro(leitura, "99", "R99" + campo, destino, 1);
        EXPECT_TRUE(leitura.RegistroValido);
        const QVariant &v = destino.valores[0];
        EXPECT_EQ(v.metaType(), QMetaType::fromType<QString>());
        EXPECT_EQ(v.toString(), campo.trimmed().toUpper());
    }
    leitura.RsDicLayout.reset();
}

// The texts a record gives by each format stay the row's own when the record's characters are
// written over afterwards: Null, empty and blank kept as they were read.
TEST(ValoresImportados, TextValuesOutliveTheRecordTheyCameFrom) {
    LeituraEmCurso leitura;
    struct Caso {
        int formato;
        const char *campo;
        const char *valor; // nullptr: a Null text
    };
    // Formats 5 and 21 turn a field of zeros into a Null text but keep the leading zeros of "0012"
    // and "0042", while format 20 keeps "0000" as it is. Format 1 keeps blanks; formats 3 and 7
    // give an empty text for them, which is not Null.
    const Caso casos[] = {{1, "    ", "    "},  {2, " ab ", "AB"},    {3, " 12 ", "12"},
                          {3, "    ", ""},      {4, "1234", "1234"},  {5, "0000", nullptr},
                          {5, "0012", "0012"},  {6, " 7  ", "7"},     {7, "    ", ""},
                          {20, "0000", "0000"}, {21, "0042", "0042"}, {21, "0000", nullptr},
                          {23, "0042", "0042"}};
    constexpr int Largura = 4;
    LeiauteFicha leiaute;
    leiaute.Nu_Pri_Cpo_Layout = 1;
    leiaute.Nu_Ult_Cpo_Layout = int(std::size(casos));
    auto colunas = std::make_shared<QList<ColunaEsquema>>();
    QString registro = "R99";
    for (int i = 0; i < int(std::size(casos)); ++i) {
        LinhaLeiaute linha;
        linha.Nu_Ordem_Layout = i + 1;
        linha.Nu_Pos_Inicial = 4 + i * Largura;
        linha.Nu_Tamanho = Largura;
        linha.Co_Formato = {casos[i].formato, casos[i].formato, casos[i].formato};
        leiaute.linhas.append(linha);
        colunas->append(ColunaEsquema{"Campo_" + QString::number(i), "Text"});
        registro += QLatin1StringView(casos[i].campo);
    }
    leitura.RsDicLayout = leiaute;
    RegistroTabela destino{colunas, QVariantList(std::size(casos))};
    Importa_Registro(leitura, "99", registro, destino, 1);
    EXPECT_TRUE(leitura.RegistroValido);
    // A value that still pointed into the record's characters would now read as nines.
    registro.fill(u'9');
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const Caso &c = casos[i];
        SCOPED_TRACE(QString("formato %1 [%2]").arg(c.formato).arg(c.campo).toStdString());
        const QVariant &v = destino.valores[i];
        EXPECT_EQ(v.metaType(), QMetaType::fromType<QString>());
        // Qt takes a null QString as equal to an empty one, so the null state needs its own check.
        // A view built from a nullptr is empty, and the comparison after this one holds for the
        // Null cases too.
        EXPECT_EQ(v.toString().isNull(), c.valor == nullptr);
        EXPECT_EQ(v.toString(), QLatin1StringView(c.valor));
    }
    leitura.RsDicLayout.reset();
}

} // namespace
} // namespace zovi
