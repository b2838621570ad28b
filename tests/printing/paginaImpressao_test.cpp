#include "support/paginaGravada.h"
#include "store/erros.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>

using namespace zovi;
using namespace zovi::teste;

namespace {

// Glyph advances are rounded to device pixels.
constexpr double Tolerancia = 0.1;

class PaginaImpressaoTeste : public ::testing::Test {
protected:
    QTemporaryDir pasta;
    QString Arquivo() const { return pasta.filePath("doc.pdf"); }
};

TEST_F(PaginaImpressaoTeste, A4ComMargensTem93Colunas) {
    PaginaGravada pagina(Arquivo());
    EXPECT_NEAR(pagina.LarguraEscala(), 93.2, 0.05);
    EXPECT_NEAR(pagina.AlturaEscala(), (297 / 25.4 - 0.5) * 6, 0.05);
}

// Courier New is fixed pitch at 0.6 em: at 10 points a character is one column.
TEST_F(PaginaImpressaoTeste, CourierNewTemPassoFixo) {
    PaginaGravada pagina(Arquivo());
    pagina.DefineFonte("Courier New", 10);
    EXPECT_TRUE(QFontInfo(pagina.Fonte()).fixedPitch());
    EXPECT_NEAR(pagina.LarguraTexto("iiiii"), 5, Tolerancia);
    EXPECT_NEAR(pagina.LarguraTexto("MMMMM"), 5, Tolerancia);
    pagina.DefineTamanho(12);
    EXPECT_NEAR(pagina.LarguraTexto("MMMMM"), 6, Tolerancia);
    EXPECT_GT(pagina.AlturaTexto(), 12.0 / 12); // a line height above the size
}

TEST_F(PaginaImpressaoTeste, TresFinsDeImpressao) {
    PaginaGravada pagina(Arquivo());
    pagina.DefineFonte("Courier New", 10);
    const double altura = pagina.AlturaTexto();
    pagina.X = 3;
    pagina.Imprime("abc", FimImpressao::Atras);
    EXPECT_NEAR(pagina.X, 6, Tolerancia);
    pagina.Imprime("de", FimImpressao::Zona);
    EXPECT_NEAR(pagina.X, 14, Tolerancia);
    pagina.Imprime("", FimImpressao::Zona); // at a zone's start: the next one
    EXPECT_NEAR(pagina.X, 28, Tolerancia);
    pagina.Imprime("fgh", FimImpressao::Linha);
    EXPECT_EQ(pagina.X, 0);
    EXPECT_NEAR(pagina.Y, altura, Tolerancia);
    pagina.Imprime("i");
    EXPECT_NEAR(pagina.Y, 2 * altura, Tolerancia);

    ASSERT_EQ(pagina.impressos.size(), 4);
    EXPECT_EQ(pagina.Textos(), QStringList({"abc", "de", "fgh", "i"}));
    EXPECT_NEAR(pagina.impressos[1].coluna, 6, Tolerancia);
    EXPECT_NEAR(pagina.impressos[2].coluna, 28, Tolerancia);
    EXPECT_EQ(pagina.impressos[3].linha, pagina.impressos[2].linha + altura);
    EXPECT_EQ(pagina.impressos[0].fonte, "Courier New");
}

// A line that would pass the bottom goes to the top of a new page, at its column.
TEST_F(PaginaImpressaoTeste, LinhaAlemDoFimAbrePagina) {
    PaginaGravada pagina(Arquivo());
    pagina.DefineFonte("Courier New", 9, true);
    pagina.Y = pagina.AlturaEscala() - pagina.AlturaTexto() - 0.01;
    pagina.ImprimeEm(3, "cabe");
    pagina.ImprimeEm(3, "nao cabe");
    ASSERT_EQ(pagina.impressos.size(), 2);
    EXPECT_EQ(pagina.impressos[0].pagina, 1);
    EXPECT_EQ(pagina.impressos[1].pagina, 2);
    EXPECT_EQ(pagina.impressos[1].linha, 0);
    EXPECT_EQ(pagina.impressos[1].coluna, 3);
    EXPECT_TRUE(pagina.impressos[1].negrito);
    EXPECT_EQ(pagina.Pagina(), 2);
}

TEST_F(PaginaImpressaoTeste, TracosECaixasMovemAPosicao) {
    PaginaGravada pagina(Arquivo());
    pagina.LarguraTraco = 2;
    pagina.X = 3;
    pagina.Y = 1;
    pagina.TracoRelativo(pagina.LarguraEscala() - 4, 0);
    EXPECT_NEAR(pagina.X, pagina.LarguraEscala() - 1, Tolerancia);
    EXPECT_EQ(pagina.Y, 1);
    pagina.Caixa(3, 2, 10, 5);
    EXPECT_EQ(pagina.X, 10);
    EXPECT_EQ(pagina.Y, 5);
    pagina.CaixaRelativa(-2, -1);
    EXPECT_EQ(pagina.X, 8);
    EXPECT_EQ(pagina.Y, 4);
    ASSERT_EQ(pagina.impressos.size(), 3);
    EXPECT_FALSE(pagina.impressos[0].caixa);
    EXPECT_TRUE(pagina.impressos[1].caixa);
    EXPECT_EQ(pagina.impressos[2].colunaFim, 8);
}

// The PDF keeps a temporary name until the document ends; an aborted one leaves nothing, and
// an ended one replaces an older file of the name.
TEST_F(PaginaImpressaoTeste, PdfRenomeadoAoTerminarRemovidoAoAbortar) {
    {
        QFile antigo(Arquivo());
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
    }
    {
        PaginaGravada pagina(Arquivo());
        pagina.Imprime("primeira");
        pagina.NovaPagina();
        pagina.Imprime("segunda");
        EXPECT_TRUE(QFile::exists(Arquivo() + ".tmp"));
        pagina.Termina();
        EXPECT_TRUE(pagina.Encerrado());
        EXPECT_THROW(pagina.Imprime("depois"), ErroZovi);
    }
    EXPECT_FALSE(QFile::exists(Arquivo() + ".tmp"));
    QFile feito(Arquivo());
    ASSERT_TRUE(feito.open(QIODevice::ReadOnly));
    EXPECT_TRUE(feito.readAll().startsWith("%PDF"));
    feito.close();

    const QString outro = pasta.filePath("outro.pdf");
    {
        PaginaGravada pagina(outro);
        pagina.Imprime("cancelado");
        pagina.Aborta();
    }
    EXPECT_FALSE(QFile::exists(outro));
    EXPECT_FALSE(QFile::exists(outro + ".tmp"));
}

// A document left neither ended nor aborted is ended.
TEST_F(PaginaImpressaoTeste, DocumentoSemFimETerminado) {
    {
        PaginaGravada pagina(Arquivo());
        pagina.Imprime("texto");
    }
    EXPECT_TRUE(QFile::exists(Arquivo()));
    EXPECT_FALSE(QFile::exists(Arquivo() + ".tmp"));
}

TEST_F(PaginaImpressaoTeste, PastaInexistenteFalhaComErroDaImpressora) {
    try {
        PaginaGravada pagina(pasta.filePath("nao/existe.pdf"));
        FAIL();
    } catch (const ErroZovi &erro) {
        EXPECT_EQ(erro.Numero, ErroImpressora);
    }
}

} // namespace
