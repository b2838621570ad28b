#include "support/paginaGravada.h"
#include "platform/escritaSegura.h"
#include "store/erros.h"
#include "support/baseTeste.h"
#include "support/espacoLimitado.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cerrno>

using namespace zovi;
using namespace zovi::teste;

namespace {

// Glyph advances are rounded to device pixels.
constexpr double ToleranciaPagina = 0.1;

// A folder for the document "doc.pdf": its files and the document's bytes.
struct PastaDocumento {
    QTemporaryDir pasta;
    QString Arquivo() const { return pasta.filePath("doc.pdf"); }
    QStringList Arquivos() const {
        return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden);
    }
    QByteArray Conteudo() const {
        QFile arquivo(Arquivo());
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    }
};

class PaginaImpressaoTeste : public ::testing::Test, public PastaDocumento {};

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
    EXPECT_NEAR(pagina.LarguraTexto("iiiii"), 5, ToleranciaPagina);
    EXPECT_NEAR(pagina.LarguraTexto("MMMMM"), 5, ToleranciaPagina);
    pagina.DefineTamanho(12);
    EXPECT_NEAR(pagina.LarguraTexto("MMMMM"), 6, ToleranciaPagina);
    EXPECT_GT(pagina.AlturaTexto(), 12.0 / 12); // a line height above the size
}

// A fixed-pitch font's texts are measured without shaping: as wide as shaping measures them,
// accented and bold too; a tab or a combining mark is left to shaping.
TEST_F(PaginaImpressaoTeste, LarguraDePassoFixoIgualAMedida) {
    PaginaGravada pagina(Arquivo());
    QPdfWriter dispositivo(pasta.filePath("medida.pdf"));
    const QStringList textos = {
        "",     "Discriminação",   "PIS/Pasep a Pagar  1.098,55", "Ano-Calendário 2004  Pag. 12",
        "a\tb", QString("e\u0301")};
    for (const double tamanho : {9.0, 10.0, 11.0, 12.0})
        for (const bool negrito : {false, true}) {
            pagina.DefineFonte("Courier New", tamanho, negrito);
            const QFontMetricsF medida(pagina.Fonte(), &dispositivo);
            const double pixelsColuna = dispositivo.logicalDpiX() / 12.0;
            for (const QString &texto : textos)
                EXPECT_DOUBLE_EQ(pagina.LarguraTexto(texto),
                                 medida.horizontalAdvance(texto) / pixelsColuna)
                    << texto.toStdString() << " " << tamanho << " " << negrito;
        }
}

TEST_F(PaginaImpressaoTeste, TresFinsDeImpressao) {
    PaginaGravada pagina(Arquivo());
    pagina.DefineFonte("Courier New", 10);
    const double altura = pagina.AlturaTexto();
    pagina.X = 3;
    pagina.Imprime("abc", FimImpressao::Atras);
    EXPECT_NEAR(pagina.X, 6, ToleranciaPagina);
    pagina.Imprime("de", FimImpressao::Zona);
    EXPECT_NEAR(pagina.X, 14, ToleranciaPagina);
    pagina.Imprime("", FimImpressao::Zona); // at a zone's start: the next one
    EXPECT_NEAR(pagina.X, 28, ToleranciaPagina);
    pagina.Imprime("fgh", FimImpressao::Linha);
    EXPECT_EQ(pagina.X, 0);
    EXPECT_NEAR(pagina.Y, altura, ToleranciaPagina);
    pagina.Imprime("i");
    EXPECT_NEAR(pagina.Y, 2 * altura, ToleranciaPagina);

    ASSERT_EQ(pagina.impressos.size(), 4);
    EXPECT_EQ(pagina.Textos(), QStringList({"abc", "de", "fgh", "i"}));
    EXPECT_NEAR(pagina.impressos[1].coluna, 6, ToleranciaPagina);
    EXPECT_NEAR(pagina.impressos[2].coluna, 28, ToleranciaPagina);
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

// With a hook, the page a text passes to opens with what the hook prints; the text keeps its
// font, pen width and column, below that.
TEST_F(PaginaImpressaoTeste, PaginaPassadaAbreComOGanchoDeCabecalho) {
    PaginaGravada pagina(Arquivo());
    pagina.AoPassarPagina = [&pagina] {
        pagina.NovaPagina();
        pagina.DefineFonte("Courier New", 11, false);
        pagina.LarguraTraco = 2;
        pagina.ImprimeEm(0, "cabeçalho");
    };
    pagina.DefineFonte("Courier New", 9, true);
    pagina.Y = pagina.AlturaEscala() - pagina.AlturaTexto() - 0.01;
    pagina.ImprimeEm(3, "cabe");
    pagina.ImprimeEm(3, "nao cabe");
    ASSERT_EQ(pagina.impressos.size(), 3);
    EXPECT_EQ(pagina.impressos[1].texto, "cabeçalho");
    EXPECT_EQ(pagina.impressos[1].pagina, 2);
    const Impresso &texto = pagina.impressos[2];
    EXPECT_EQ(texto.pagina, 2);
    EXPECT_GT(texto.linha, pagina.impressos[1].linha);
    EXPECT_EQ(texto.coluna, 3);
    EXPECT_TRUE(texto.negrito);
    EXPECT_EQ(texto.tamanho, 9);
    EXPECT_EQ(pagina.LarguraTraco, 1);
}

// Lines kept together pass to the next page, under the hook's header, only when they do not
// fit below the position and the position is below the page's top.
TEST_F(PaginaImpressaoTeste, LinhasMantidasJuntasPassamPaginaSoSeNaoCabem) {
    struct Caso {
        const char *nome;
        double linhasAteOFim; // lines of the font between the position and the bottom
        double juntas;
        bool noTopo;
        bool passa;
    };
    const Caso casos[] = {
        {"cabem", 3.5, 3, false, false},
        {"cabem exatas", 3, 3, false, false},
        {"não cabem", 2.5, 3, false, true},
        {"no topo", 0, 200, true, false},
    };
    for (const Caso &caso : casos) {
        PastaDocumento pasta;
        PaginaGravada pagina(pasta.Arquivo());
        int cabecalhos = 0;
        pagina.AoPassarPagina = [&pagina, &cabecalhos] {
            pagina.NovaPagina();
            pagina.ImprimeEm(0, "cabeçalho");
            ++cabecalhos;
        };
        pagina.DefineFonte("Courier New", 9);
        pagina.X = 5;
        pagina.Y =
            caso.noTopo ? 0 : pagina.AlturaEscala() - caso.linhasAteOFim * pagina.AlturaTexto();
        pagina.MantemJuntas(caso.juntas);
        EXPECT_EQ(pagina.Pagina(), caso.passa ? 2 : 1) << caso.nome;
        EXPECT_EQ(cabecalhos, caso.passa ? 1 : 0) << caso.nome;
        EXPECT_EQ(pagina.X, 5) << caso.nome;
        EXPECT_EQ(pagina.paginasPassadas, caso.passa ? QList<int>{2} : QList<int>{}) << caso.nome;
    }
}

TEST_F(PaginaImpressaoTeste, TracosECaixasMovemAPosicao) {
    PaginaGravada pagina(Arquivo());
    pagina.LarguraTraco = 2;
    pagina.X = 3;
    pagina.Y = 1;
    pagina.TracoRelativo(pagina.LarguraEscala() - 4, 0);
    EXPECT_NEAR(pagina.X, pagina.LarguraEscala() - 1, ToleranciaPagina);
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
        // Until the end the old file stays, the new one is written beside it.
        EXPECT_EQ(Arquivos().size(), 2);
        pagina.Termina();
        EXPECT_TRUE(pagina.Encerrado());
        EXPECT_THROW(pagina.Imprime("depois"), ErroZovi);
    }
    EXPECT_EQ(Arquivos(), QStringList{"doc.pdf"});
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
    EXPECT_EQ(Arquivos(), QStringList{"doc.pdf"});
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

// The failures name the file and the system's reason through the program's messages.
class PdfEmDisco : public TesteComBase, public PastaDocumento {};

TEST_F(PdfEmDisco, PastaInexistenteFalhaComOMotivoDoSistema) {
    try {
        PaginaGravada pagina(PastaDocumento::pasta.filePath("nao/existe.pdf"));
        FAIL();
    } catch (const ErroZovi &erro) {
        EXPECT_EQ(erro.Numero, Erro::ErroEntradaSaida);
        EXPECT_TRUE(erro.Descricao.contains(TextoErroSistema(ENOENT)))
            << erro.Descricao.toStdString();
    }
    EXPECT_TRUE(Arquivos().isEmpty());
}

// A full disk met at the file's first byte, inside a page or at its end: the printing fails
// with the system's reason and the old PDF stays whole, with nothing left beside it.
TEST_F(PdfEmDisco, DiscoCheioMantemOPdfAnterior) {
    {
        PaginaGravada anterior(Arquivo());
        anterior.Imprime("anterior");
    }
    const QByteArray antigo = Conteudo();
    qint64 tamanhoNovo = 0;
    {
        PaginaGravada pagina(PastaDocumento::pasta.filePath("medida.pdf"));
        for (int i = 0; i < 300; ++i)
            pagina.Imprime(QString("linha %1 do documento novo").arg(i));
        pagina.Termina();
        tamanhoNovo = QFileInfo(PastaDocumento::pasta.filePath("medida.pdf")).size();
        QFile::remove(PastaDocumento::pasta.filePath("medida.pdf"));
    }
    for (const qint64 limite : {qint64(0), tamanhoNovo / 3, tamanhoNovo - 1}) {
        SCOPED_TRACE(limite);
        const ResultadoFilho filho = ExecutaComEspacoLimitado(limite, [&] {
            try {
                PaginaGravada pagina(Arquivo());
                for (int i = 0; i < 300; ++i)
                    pagina.Imprime(QString("linha %1 do documento novo").arg(i));
                pagina.Termina();
            } catch (const ErroZovi &erro) {
                return erro.Descricao.toUtf8();
            }
            return QByteArray("impresso");
        });
        ASSERT_TRUE(filho.terminou);
        EXPECT_TRUE(filho.relato.contains(TextoErroSistema(EFBIG).toUtf8()))
            << filho.relato.constData();
        EXPECT_EQ(Conteudo(), antigo);
        EXPECT_EQ(Arquivos(), QStringList{"doc.pdf"});
    }
}

} // namespace
