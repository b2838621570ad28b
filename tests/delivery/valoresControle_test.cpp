/*
 * Tests the check values carried by the files and the character rules for their text. The CRC-32
 * is compared with a known value and with a slow bit-by-bit version, and the record, header and
 * receipt checks are then tested through their own functions. The character tests compare whole
 * texts with single characters, and folding into bytes with folding in place, so that faster paths
 * cannot drift from the plain rule.
 */
#include "fileformat/valoresControle.h"
#include "platform/bibliotecaVerificacao.h"

#include <QList>

#include <gtest/gtest.h>

#include <utility>

namespace zovi {
namespace {

TEST(Crc32, IsTheStandard32BitCheckSignedAndContinuesFromTheSeed) {
    EXPECT_EQ(static_cast<uint32_t>(Crc32(QByteArray("123456789"), 0)), 3421780262u);
    // 3421780262 is above 2147483647, so as a signed 32-bit value it is 3421780262 - 4294967296 =
    // -873187034.
    EXPECT_LT(Crc32(QByteArray("123456789"), 0), 0);
    EXPECT_EQ(Crc32(QByteArray("56789"), Crc32(QByteArray("1234"), 0)),
              Crc32(QByteArray("123456789"), 0));
}

// The check of every length around the block sizes, from any seed and any start in memory,
// is the bit-by-bit CRC-32.
TEST(Crc32, IsTheBitByBitCheckForEveryLengthSeedAndAlignment) {
    const auto bitABit = [](const char *p, qsizetype n, int32_t semente) {
        // The seed is a finished check, so it is inverted here to undo the final inversion of the
        // previous call. That is what lets a check continue over split data, and why zero bytes
        // give back the seed.
        uint32_t crc = ~static_cast<uint32_t>(semente);
        for (qsizetype i = 0; i < n; ++i) {
            // Without the unsigned cast, a byte such as 0x80 could be sign-extended to 0xFFFFFF80
            // and disturb the upper 24 bits.
            crc ^= static_cast<unsigned char>(p[i]);
            for (int b = 0; b < 8; ++b)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return static_cast<int32_t>(~crc);
    };
    QByteArray bytes(2100, Qt::Uninitialized);
    // The fixed start makes the same bytes on each run, so a failure can be repeated. It must not
    // be zero, because these shifts and XORs would then yield zeros forever.
    uint32_t x = 2463534242u;
    for (char &c : bytes) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = char(x >> 24);
    }
    // The furthest byte read is at 7 + 299 = 306, well inside the 2100. The full length gets one
    // check of its own after the loops.
    for (qsizetype n = 0; n <= 300; ++n)
        for (const qsizetype inicio : {0, 1, 7})
            for (const int32_t semente : {0, -1, 123456789}) {
                SCOPED_TRACE(testing::Message() << n << " " << inicio << " " << semente);
                const char *p = bytes.constData() + inicio;
                ASSERT_EQ(Crc32(p, n, semente), bitABit(p, n, semente));
            }
    EXPECT_EQ(Crc32(bytes.constData(), bytes.size(), 0),
              bitABit(bytes.constData(), bytes.size(), 0));
}

// A check as the files carry it: unsigned, in ten digits with leading zeros.
TEST(Crc32Texto, TheCheckUnsignedInTenDigits) {
    // The negative cases show the reading as unsigned: -1 becomes 2^32 - 1 and INT32_MIN becomes
    // 2^31.
    const std::pair<int32_t, const char *> casos[] = {{0, "0000000000"},
                                                      {7, "0000000007"},
                                                      {123456789, "0123456789"},
                                                      {-1, "4294967295"},
                                                      {INT32_MIN, "2147483648"}};
    for (const auto &[valor, texto] : casos)
        EXPECT_EQ(Crc32Texto(valor), QByteArray(texto)) << valor;
}

TEST(VA5, AcceptsOnlyTheReceiptNumberGivenForTheseValues) {
    const MomentoRecepcao momento{30, 6, 2005, 14, 5, 9};
    const QByteArray numero = NumeroRecibo("11222333000181", "1234567890", momento);
    EXPECT_EQ(numero.size(), 10);
    EXPECT_EQ(VA5(numero, "11222333000181", "1234567890", momento), 1);
    // Each refusal changes one input by a single step and keeps the same number, so every input is
    // shown to take part in it.
    EXPECT_EQ(VA5(numero, "11222333000182", "1234567890", momento), 0);
    EXPECT_EQ(VA5(numero, "11222333000181", "1234567891", momento), 0);
    EXPECT_EQ(VA5(numero, "11222333000181", "1234567890", {30, 6, 2005, 14, 5, 10}), 0);
}

TEST(CalcHash10, GivesTheTextsOwnValueAndChainsTextAndValue) {
    int32_t acumulado = 0;
    QByteArray texto;
    EXPECT_EQ(CalcHash10("123456789", acumulado, texto), "3421780262");
    // The accumulator covers the text followed by its own ten digits, not the text alone. Starting
    // from 0, that is the CRC of the two joined.
    EXPECT_EQ(acumulado, Crc32(QByteArray("1234567893421780262"), 0));
    EXPECT_EQ(texto, QByteArray::number(static_cast<uint32_t>(acumulado)).rightJustified(10, '0'));

    // The value of a record does not depend on the chain before it.
    const int32_t antes = acumulado;
    // The same text returns the same value although the accumulator is no longer 0. Only the
    // accumulator carries the order of the records, which is why its earlier value is saved before
    // the call.
    EXPECT_EQ(CalcHash10("123456789", acumulado, texto), "3421780262");
    EXPECT_EQ(acumulado, Crc32(QByteArray("1234567893421780262"), antes));
}

TEST(CalcHash10Header, UsesEightCharactersOfThePrefixUpperCasedAndTheTag) {
    const QByteArray header(238, 'A');
    EXPECT_EQ(CalcHash10Header("11222333000181", header), CalcHash10Header("11222333", header));
    EXPECT_EQ(CalcHash10Header("abcdefgh", header), CalcHash10Header("ABCDEFGH", header));
    EXPECT_NE(CalcHash10Header("11222334", header), CalcHash10Header("11222333", header));
    int32_t acumulado = 0;
    QByteArray texto;
    // The order is prefix, tag, header. The fresh accumulator is there only because the call needs
    // one, as the returned value does not depend on it.
    EXPECT_EQ(CalcHash10Header("11222333", header),
              CalcHash10(QByteArray("11222333") + TagHeader + header, acumulado, texto));
}

TEST(TestaCaracterValido, FoldsAccentsUpperCasesAndRejectsByCode) {
    struct Caso {
        QString texto;
        int modo;
        bool valido;
        QString depois;
    };
    // The refused characters fall in the gaps between accepted codes: # and $ are 35 and 36, * is
    // 42, [ is 91 and { is 123. In mode 1 a refused text is still upper-cased, as "a$b" becomes
    // "A$B". Mode 2 leaves the text as it was, and mode 3 refuses even plain letters.
    const Caso casos[] = {
        {QString::fromUtf8("ç/é ação Ü"), 1, true, "C/E ACAO U"},
        {"abc%&'()+,-./:;<=>?@^_`z", 1, true, "ABC%&'()+,-./:;<=>?@^_`Z"},
        {"NOME*X", 1, false, "NOME*X"},
        {"R01 0000 12,5-X", 1, true, "R01 0000 12,5-X"},
        {"ABC d", 1, true, "ABC D"},
        {QString::fromUtf8("AB €x"), 1, false, QString::fromUtf8("AB €X")},
        {"a$b", 1, false, "A$B"},
        {"a#", 1, false, "A#"},
        {"[x", 1, false, "[X"},
        {"a{b", 1, false, "A{B"},
        {QString("tab\tx"), 1, false, "TAB\tX"},
        {QString::fromUtf8("ação"), 2, true, QString::fromUtf8("ação")},
        {QString::fromUtf8("ÿÝ"), 2, true, QString::fromUtf8("ÿÝ")},
        {QString::fromUtf8("Æ"), 2, false, QString::fromUtf8("Æ")},
        {"a*", 2, false, "a*"},
        {"abc", 3, false, "abc"},
    };
    for (const Caso &c : casos) {
        // The call may rewrite its argument, so it gets a copy and the original stays available
        // for the failure message.
        QString texto = c.texto;
        EXPECT_EQ(TestaCaracterValido(texto, c.modo), c.valido) << c.texto.toStdString();
        EXPECT_EQ(texto, c.depois) << c.texto.toStdString();
    }
}

// Long records are checked in blocks: any character at any place of a block must be told as it
// is told on its own.
TEST(TestaCaracterValido, LongTextAgreesWithEachCharacterOnItsOwn) {
    const QString base = "ABCDEFGHIJKLMNOPQRSTUVWX";
    for (char16_t u = 0; u < 0x180; ++u)
        for (const qsizetype posicao : {0, 5, 7, 8, 15, 16, 23}) {
            QString so(1, QChar(u));
            const bool valido = TestaCaracterValido(so, 1);
            QString texto = base;
            texto[posicao] = QChar(u);
            QString esperado = base;
            // The call above has already folded this single character. The rest of the base is
            // upper case and needs no folding, so this is the whole expected text.
            esperado.replace(posicao, 1, so);
            EXPECT_EQ(TestaCaracterValido(texto, 1), valido) << int(u) << " at " << posicao;
            if (valido)
                EXPECT_EQ(texto, esperado) << int(u) << " at " << posicao;
        }
}

// The bytes the writing folds a text into are those of the text mode 1 folds, with the same
// verdict, for any character at any place of a text.
TEST(TestaCaracterValido, FoldingIntoBytesAgreesWithFoldingTheText) {
    // The lower-case letters make sure that the neighbours of the tested character have to be
    // folded too.
    const QString base = "R17 0101abc 0123 XYZ%()-./ ^_`";
    QList<char16_t> letras;
    for (char16_t u = 0; u < 0x180; ++u)
        letras.append(u);
    for (const char16_t u : {0x20AC, 0xD800, 0xFF21, 0xFFFF})
        letras.append(u);
    for (const char16_t u : letras)
        for (const qsizetype posicao : {qsizetype(0), qsizetype(9), base.size() - 1}) {
            QString texto = base;
            texto[posicao] = QChar(u);
            // The folding gets only a pointer, so the buffer must already hold one byte for each
            // character of the text.
            QByteArray bytes(texto.size(), '\0');
            QString dobrado = texto;
            const bool valido = TestaCaracterValido(dobrado, 1);
            EXPECT_EQ(DobraParaGravacao(texto, bytes.data()), valido)
                << int(u) << " at " << posicao;
            // The bytes are compared only for accepted texts. For refused ones the verdict alone
            // has to agree.
            if (valido)
                EXPECT_EQ(bytes, dobrado.toLatin1()) << int(u) << " at " << posicao;
        }
}

// Checking without folding accepts codes 32, 37 to 41, 43 to 90 and 94 to 122 and the accented
// letters, anywhere in a text of any length, and nothing else.
TEST(TestaCaracterValido, CheckWithoutFoldingAcceptsByCodeAndAccentedLetters) {
    const QString acentuadas =
        QString::fromUtf8("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäçèéêëìíîïñòóôõöùúûüýÿ");
    // The rule is written out plainly as the reference. The codes it leaves out between 32 and 122
    // are 33 to 36, 42 and 91 to 93.
    const auto aceito = [&](char16_t c) {
        return c == 32 || (c >= 37 && c <= 41) || (c >= 43 && c <= 90) || (c >= 94 && c <= 122) ||
               acentuadas.contains(QChar(c));
    };
    QList<char16_t> letras;
    // Going past 0xFF matters: 0x141 has the low byte 0x41, which is "A", and must still be
    // refused.
    for (char16_t u = 0; u < 0x300; ++u)
        letras.append(u);
    for (const char16_t u : {0x20AC, 0xD800, 0xFB01, 0xFF21, 0xFFFF})
        letras.append(u);
    // Every character here is accepted, so the verdict depends only on the one put in.
    const QString base = "ABC 0123 XYZ%()-./ ^_`abcdefghijklmnopqrstuvwxyz";
    for (const char16_t u : letras)
        for (const qsizetype posicao : {qsizetype(-1), qsizetype(0), qsizetype(7), qsizetype(8),
                                        qsizetype(16), base.size() - 1}) {
            QString texto = posicao < 0 ? QString(1, QChar(u)) : base;
            if (posicao >= 0)
                texto[posicao] = QChar(u);
            const QString antes = texto;
            EXPECT_EQ(TestaCaracterValido(texto, 2), aceito(u)) << int(u) << " at " << posicao;
            EXPECT_EQ(texto, antes) << int(u);
        }
}

} // namespace
} // namespace zovi
