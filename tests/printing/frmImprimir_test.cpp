// The printing progress box on a printer set to print to a file.
#include "fileformat/registrosRecibo.h"
#include "platform/escritaSegura.h"
#include "printkit/arquivosPdf.h"
#include "printkit/paginaImpressao.h"
#include "printkit/trabalhosImpressao.h"
#include "printkit/windows/frmImprimir.h"
#include "shell/windows/qtImpressora.h"
#include "support/baseTeste.h"
#include "support/espacoLimitado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <cerrno>

namespace zovi {
namespace {

class ImpressoraEmArquivo : public teste::TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        ImpressoraPrograma().setOutputFormat(QPrinter::PdfFormat);
        ImpressoraPrograma().setOutputFileName(Arquivo());
        QFile antigo(Arquivo());
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
        anterior = RegistraTrabalhoImpressao(Impressao::Recibo, [](QPagedPaintDevice *d) {
            PaginaImpressao pagina(*d);
            for (int i = 0; i < 200; ++i)
                pagina.Imprime(QString("linha %1 do recibo").arg(i));
            pagina.Termina();
        });
        TipoImpressao = Impressao::Recibo;
    }
    void TearDown() override {
        RegistraTrabalhoImpressao(Impressao::Recibo, anterior);
        ImpressoraPrograma().setOutputFileName({});
        ImpressoraPrograma().setOutputFormat(QPrinter::NativeFormat);
        TesteComBase::TearDown();
    }
    // The receipt's own file in the configured folder, named after the receipt's CNPJ.
    QString Arquivo() const {
        return saida.filePath(
            NomeArquivoPdf(DocumentoPdf::Recibo, RegReciboIdentificacao.Nu_CNPJ.texto()));
    }
    QByteArray Conteudo() const {
        QFile arquivo(Arquivo());
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    }

    QTemporaryDir saida;
    TrabalhoImpressao anterior;
};

// The document takes the file's name only when it is whole: on a full disk the old file stays,
// nothing is left beside it and the box names the system's reason.
TEST_F(ImpressoraEmArquivo, OPdfSoSubstituiOAnteriorQuandoInteiro) {
    const teste::ResultadoFilho filho = teste::ExecutaComEspacoLimitado(2000, [] {
        static_cast<CaixaRoteirizada &>(CaixaAtual()).Responde(Caixa::RespSim); // replace it
        frmImprimir caixaImpressao;
        caixaImpressao.TmrImpressao_Timer();
        const auto &exibidas = static_cast<CaixaRoteirizada &>(CaixaAtual()).exibidas;
        return exibidas.isEmpty() ? QByteArray() : exibidas.last().texto.toUtf8();
    });
    ASSERT_TRUE(filho.terminou);
    EXPECT_TRUE(filho.relato.contains(TextoErroSistema(EFBIG).toUtf8())) << filho.relato.data();
    EXPECT_EQ(Conteudo(), "antigo");
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files),
              QStringList{QFileInfo(Arquivo()).fileName()});

    caixa.Responde(Caixa::RespSim);
    frmImprimir caixaImpressao;
    caixaImpressao.TmrImpressao_Timer();
    ASSERT_EQ(caixa.exibidas.size(), 1); // only the question before replacing
    EXPECT_TRUE(Conteudo().startsWith("%PDF"));
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files),
              QStringList{QFileInfo(Arquivo()).fileName()});
}

} // namespace
} // namespace zovi
