#include "app/frmMDIZovi.h"
#include "fileformat/registrosRecibo.h"
#include "printing/jobs/execucaoImpressao.h"
#include "printing/jobs/impressorasFichas.h"
#include "printing/paginaFicha.h"
#include "printing/windows/frmMsgImpressao.h"
#include "platform/escritaSegura.h"
#include "printkit/paginaImpressao.h"
#include "printkit/trabalhosImpressao.h"
#include "printkit/windows/frmImprimir.h"
#include "shell/arvoreFichas.h"
#include "shell/estadoComandos.h"
#include "shell/windows/qtImpressora.h"
#include "store/ambiente.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/tabelasDeclaracao.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cerrno>

#include <unistd.h>

using namespace zovi;
using namespace zovi::teste;

namespace {

QString TituloPdf(const QString &arquivo) {
    QProcess processo;
    processo.start("pdfinfo", {arquivo});
    processo.waitForFinished();
    for (const QString &linha : QString::fromUtf8(processo.readAllStandardOutput()).split('\n'))
        if (linha.startsWith("Title:"))
            return linha.mid(6).trimmed();
    return {};
}

QString TextoPdf(const QString &arquivo) {
    QProcess processo;
    processo.start("pdftotext", {"-layout", arquivo, "-"});
    processo.waitForFinished();
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// Print requests over declarations of real profit, the first folder of each printed to PDF
// files doc1.pdf, doc2.pdf... .
class ExecucaoImpressao : public TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        PreparaMotorFichas();
        CarregaTabelasFichas();
        const QStringList cnpjs = {"11222333000181", "44555666000172", "77888999000163"};
        for (const QString &cnpj : cnpjs) {
            const qint64 chave = CriaDeclaracaoCompleta(PerfilCompleto(1));
            ExecutaComando("UPDATE DECLARACAO SET Nu_CNPJ = ? WHERE In_Declaracao = ?",
                           {cnpj, chave});
            // Sheet 03 reports a missing row as an error.
            ExecutaComando("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES (?)",
                           {chave});
            chaves.append(chave);
        }
        MontaArvoreFichas();
        pastaInicial = IndiceFichas[0][IndiceFicha::NomePasta];
        ImpressaoFichaCorrente = false;
        ImpressaoDeclaracaoCompleta = false;
        aPastasImpressao = {pastaInicial};
    }
    void TearDown() override {
        DefineImpressoraFicha("01", instalada01);
        ImpressaoFichaCorrente = ImpressaoDeclaracaoCompleta = false;
        aDeclaracoesImpressao.clear();
        aPastasImpressao.clear();
        IndiceFichas = {};
        LimpaDeclaracaoCorrente();
        TesteComBase::TearDown();
    }
    QString Documento(int n) const { return pdfs.filePath(QString("doc%1.pdf").arg(n)); }
    NovoDocumento Documentos() {
        return [this] { return std::make_unique<PaginaImpressao>(Documento(++iniciados)); };
    }

    QList<long> chaves;
    QString pastaInicial;
    QTemporaryDir pdfs;
    int iniciados = 0;
    FormImpressao form;
    ImpressoraFicha instalada01 = DefineImpressoraFicha("01", {});
};

// Each declaration is a document of its own, from page 1, with its own CNPJ.
TEST_F(ExecucaoImpressao, DuasDeclaracoesDoisDocumentos) {
    aDeclaracoesImpressao = {chaves[0], chaves[1], 0};
    ExecutaImpressao(form, Documentos());
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    ASSERT_EQ(iniciados, 2);
    const QString primeiro = TextoPdf(Documento(1));
    const QString segundo = TextoPdf(Documento(2));
    EXPECT_TRUE(primeiro.contains("CNPJ 11.222.333/0001-81"));
    EXPECT_FALSE(primeiro.contains("44.555.666/0001-72"));
    EXPECT_TRUE(segundo.contains("CNPJ 44.555.666/0001-72"));
    EXPECT_TRUE(primeiro.contains("Pag. 1"));
    EXPECT_TRUE(segundo.contains("Pag. 1"));
    EXPECT_EQ(RegDeclaracao.In_Declaracao, chaves[1]); // the last one printed stays current
}

// Cancel while the second of three prints: the first complete, the second's document gone, the
// third not begun.
TEST_F(ExecucaoImpressao, CancelamentoNaSegundaDeTres) {
    aDeclaracoesImpressao = {chaves[0], chaves[1], chaves[2], 0};
    DefineImpressoraFicha("01", [this](FormImpressao &f, const QString &ficha) {
        ImprimeSoCabecalhoFicha(f, ficha);
        if (iniciados == 2)
            CancelaDocumento(f);
    });
    ExecutaImpressao(form, Documentos());
    EXPECT_TRUE(caixa.exibidas.isEmpty()); // nothing printed after the cancel is an error
    EXPECT_EQ(iniciados, 2);
    EXPECT_TRUE(QFile::exists(Documento(1)));
    EXPECT_FALSE(QFile::exists(Documento(2)));
    EXPECT_FALSE(QFile::exists(Documento(2) + ".tmp"));
}

// A sheet whose printer fails (here the database in use) is reported in the program's words and
// the request goes on, but that declaration's document is not counted as printed: the count is
// what the window's "Impressão concluída" notice stands on.
TEST_F(ExecucaoImpressao, FichaQueFalhaNaoContaODocumentoComoImpresso) {
    aDeclaracoesImpressao = {chaves[0], chaves[1], 0};
    DefineImpressoraFicha("01", [this](FormImpressao &, const QString &) {
        if (iniciados == 1)
            throw ErroZovi(Erro::BancoBloqueado, "database is locked");
    });
    EXPECT_EQ(ExecutaImpressao(form, Documentos()), 1);
    EXPECT_EQ(iniciados, 2);
    EXPECT_EQ(form.ErrosReportados, 1);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(caixa.exibidas[0].texto.startsWith("O Banco de Dados está em uso"))
        << caixa.exibidas[0].texto.toStdString();
    EXPECT_EQ(caixa.exibidas[0].titulo, "Atenção!");
}

// The print window says "Impressão concluída" only when no sheet failed.
TEST_F(ExecucaoImpressao, AvisoDeConclusaoSoSemFalha) {
    struct Avisos : AmbienteShell {
        void HabilitaAmbiente(bool) override {}
        void DevolveFocoPasta() override {}
        void MostraAviso(const QString &texto) override { textos.append(texto); }
        QStringList textos;
    } avisos;
    DefineAmbienteShell(&avisos);
    const auto devolve = qScopeGuard([] { DefineAmbienteShell(nullptr); });
    for (const bool falha : {false, true}) {
        SCOPED_TRACE(falha);
        avisos.textos.clear();
        iniciados = 0;
        aDeclaracoesImpressao = {chaves[0], chaves[1], 0};
        DefineImpressoraFicha("01", [this, falha](FormImpressao &f, const QString &ficha) {
            if (falha && iniciados == 2)
                throw ErroZovi(Erro::BancoBloqueado, "database is locked");
            ImprimeSoCabecalhoFicha(f, ficha);
        });
        frmMsgImpressao janela(Documentos(), nullptr);
        janela.exec();
        EXPECT_EQ(avisos.textos.size(), falha ? 0 : 1) << avisos.textos.join(" / ").toStdString();
    }
}

// The current sheet alone, from page 1, titled by it; the flag is cleared.
TEST_F(ExecucaoImpressao, FichaCorrente) {
    QSqlQuery declaracao =
        Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {qlonglong(chaves[2])});
    ASSERT_TRUE(declaracao.next());
    CarregaDeclaracaoCorrente(declaracao.record());
    MontaArvoreFichas();
    ImpressaoFichaCorrente = true;
    FichaCorrente = "02";
    EXPECT_EQ(TituloImpressao(), "ZOVI 2005 - Ficha 02 - CNPJ 77.888.999/0001-63");
    ExecutaImpressao(form, Documentos());
    EXPECT_FALSE(ImpressaoFichaCorrente);
    ASSERT_EQ(iniciados, 1);
    const QString texto = TextoPdf(Documento(1));
    EXPECT_TRUE(texto.contains("CNPJ 77.888.999/0001-63"));
    EXPECT_TRUE(texto.contains("Ficha 02"));
    EXPECT_FALSE(texto.contains("Ficha 01"));
}

// No printer: the message, no document; the form leaves both request flags cleared. A printer
// that fails as the document begins: the printer message, and the job goes on.
TEST_F(ExecucaoImpressao, SemImpressoraEFalhaDaImpressora) {
    ImpressaoFichaCorrente = true;
    {
        frmMsgImpressao janela(NovoDocumento{}, nullptr);
        EXPECT_EQ(janela.windowTitle(), "Imprimir Ficha");
        janela.exec();
    }
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, "Não existe impressora instalada.");
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
    EXPECT_EQ(caixa.exibidas[0].titulo, TituloAplicacao);
    EXPECT_FALSE(ImpressaoFichaCorrente);
    EXPECT_FALSE(ImpressaoDeclaracaoCompleta);

    caixa.exibidas.clear();
    aDeclaracoesImpressao = {chaves[0], chaves[1], 0};
    int tentativas = 0;
    ExecutaImpressao(form, [&tentativas]() -> std::unique_ptr<PaginaImpressao> {
        ++tentativas;
        throw ErroZovi(ErroImpressora, "Erro da impressora");
    });
    EXPECT_EQ(tentativas, 2);
    ASSERT_EQ(caixa.exibidas.size(), 2);
    EXPECT_EQ(caixa.exibidas[0].texto, "Não foi possível imprimir, verifique a impressora.");
    EXPECT_EQ(caixa.exibidas[0].titulo, "Atenção!");
}

// A full disk while a declaration prints to PDF (a small tmpfs, mounted by root only): the
// failure is told once, the document leaves no file, and the request ends there (the next
// document would fail the same way).
TEST_F(ExecucaoImpressao, DiscoCheioNoPdfEDitoUmaVez) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString cheio = pdfs.filePath("cheio");
    QDir().mkpath(cheio);
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=16k", "tmpfs", cheio}) != 0)
        GTEST_SKIP() << "no tmpfs could be mounted";
    struct Desmonta {
        QString montagem;
        ~Desmonta() { QProcess::execute("umount", {montagem}); }
    } desmonta{cheio};

    aDeclaracoesImpressao = {chaves[0], chaves[1], 0};
    ImpressaoDeclaracaoCompleta = true;
    const int impressos = ExecutaImpressao(form, [&] {
        return std::make_unique<PaginaImpressao>(
            QDir(cheio).filePath(QString("doc%1.pdf").arg(++iniciados)));
    });
    EXPECT_EQ(impressos, 0);
    EXPECT_EQ(iniciados, 1);
    ASSERT_EQ(caixa.exibidas.size(), 1) << TextosExibidos(caixa).join('\n').toStdString();
    EXPECT_TRUE(caixa.exibidas[0].texto.contains(TextoErroSistema(ENOSPC)))
        << caixa.exibidas[0].texto.toStdString();
    EXPECT_TRUE(QDir(cheio).entryList(QDir::Files).isEmpty());
}

// PDF to a folder that cannot be written (its path is a file, which stops root as well): the
// failure is told once, naming the file, and the request ends there; nothing is left behind.
TEST_F(ExecucaoImpressao, PastaSemEscritaNoPdfEDitaUmaVez) {
    const QString naoPasta = pdfs.filePath("naoPasta");
    QFile ocupante(naoPasta);
    ASSERT_TRUE(ocupante.open(QIODevice::WriteOnly));
    ocupante.close();
    QPrinter &impressora = ImpressoraPrograma();
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(QDir(naoPasta).filePath("escolhido.pdf"));
    struct Restaura {
        QPrinter &impressora;
        ~Restaura() {
            impressora.setOutputFileName(QString());
            impressora.setOutputFormat(QPrinter::NativeFormat);
        }
    } restaura{impressora};

    aDeclaracoesImpressao = {chaves[0], chaves[1], chaves[2], 0};
    ImpressaoDeclaracaoCompleta = true;
    QStringList tentados;
    EXPECT_EQ(ExecutaImpressao(form, DocumentosImpressoraPrograma(&tentados)), 0);
    EXPECT_EQ(tentados, QStringList{QDir(naoPasta).filePath("Declaracao-11222333000181.pdf")});
    ASSERT_EQ(caixa.exibidas.size(), 1) << TextosExibidos(caixa).join('\n').toStdString();
    EXPECT_TRUE(caixa.exibidas[0].texto.contains(QDir::toNativeSeparators(tentados.value(0))))
        << caixa.exibidas[0].texto.toStdString();
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
    EXPECT_TRUE(form.CancelaImpressao);
    EXPECT_EQ(QDir(pdfs.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"naoPasta"});
}

// The form's timer starts the job once, and Cancel before it keeps nothing from starting it.
TEST_F(ExecucaoImpressao, FormularioImprimeUmaVez) {
    aDeclaracoesImpressao = {chaves[0], 0};
    ImpressaoDeclaracaoCompleta = false;
    frmMsgImpressao janela(Documentos(), nullptr);
    EXPECT_EQ(janela.windowTitle(), "Imprimir Pasta");
    janela.exec();
    janela.TmrImpressao_Timer(); // a second delivery does nothing
    EXPECT_EQ(iniciados, 1);
    EXPECT_TRUE(QFile::exists(Documento(1)));
}

// Printed to PDF, each declaration and each list printout goes to a file of its own, named after
// the document and its CNPJ in the set-up's folder and titled so; an existing file is replaced
// only when the user agrees.
TEST_F(ExecucaoImpressao, PdfPorDocumentoSubstituiSoComConsentimento) {
    QPrinter &impressora = ImpressoraPrograma();
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(pdfs.filePath("escolhido.pdf"));
    const auto umaLinha = [](const QString &texto) {
        return [texto](QPagedPaintDevice *d) {
            PaginaImpressao pagina(*d);
            pagina.Imprime(texto);
            pagina.Termina();
        };
    };
    const TrabalhoImpressao pendencias =
        RegistraTrabalhoImpressao(Impressao::Pendencias, umaLinha("Lista de pendencias"));
    const TrabalhoImpressao recibo =
        RegistraTrabalhoImpressao(Impressao::Recibo, umaLinha("Recibo de entrega"));
    struct Restaura {
        QPrinter &impressora;
        TrabalhoImpressao pendencias, recibo;
        ~Restaura() {
            RegistraTrabalhoImpressao(Impressao::Pendencias, pendencias);
            RegistraTrabalhoImpressao(Impressao::Recibo, recibo);
            impressora.setOutputFileName(QString());
            impressora.setOutputFormat(QPrinter::NativeFormat);
        }
    } restaura{impressora, pendencias, recibo};

    aDeclaracoesImpressao = {chaves[0], chaves[1], 0};
    ExecutaImpressao(form, DocumentosImpressoraPrograma());
    const QString primeira = pdfs.filePath("Declaracao-11222333000181.pdf");
    EXPECT_TRUE(TextoPdf(primeira).contains("CNPJ 11.222.333/0001-81"));
    EXPECT_TRUE(TextoPdf(pdfs.filePath("Declaracao-44555666000172.pdf"))
                    .contains("CNPJ 44.555.666/0001-72"));
    EXPECT_TRUE(caixa.exibidas.isEmpty());

    TipoImpressao = Impressao::Pendencias;
    {
        frmImprimir lista(nullptr);
        lista.exec();
    }
    EXPECT_TRUE(
        TextoPdf(pdfs.filePath("Pendencias-44555666000172.pdf")).contains("Lista de pendencias"));
    // The receipt, named and titled after the receipt's CNPJ.
    RegReciboIdentificacao.Nu_CNPJ = "77888999000163";
    TipoImpressao = Impressao::Recibo;
    {
        frmImprimir recibo(nullptr);
        recibo.exec();
    }
    RegReciboIdentificacao = {};
    // Each document's PDF is titled by what it is and its CNPJ.
    const struct {
        const char *arquivo;
        const char *titulo;
    } titulos[] = {
        {"Declaracao-11222333000181.pdf", "ZOVI 2005 - Declaração - CNPJ 11.222.333/0001-81"},
        {"Pendencias-44555666000172.pdf",
         "ZOVI 2005 - Relatório de pendências - CNPJ 44.555.666/0001-72"},
        {"Recibo-77888999000163.pdf", "ZOVI 2005 - Recibo de entrega - CNPJ 77.888.999/0001-63"},
    };
    for (const auto &t : titulos)
        EXPECT_EQ(TituloPdf(pdfs.filePath(t.arquivo)), QString::fromUtf8(t.titulo)) << t.arquivo;
    EXPECT_TRUE(TextoPdf(primeira).contains("CNPJ 11.222.333/0001-81"));
    EXPECT_FALSE(QFile::exists(pdfs.filePath("escolhido.pdf")));

    // The same declaration again: asked, and "Não" keeps the file as it was.
    QFile arquivo(primeira);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray antes = arquivo.readAll();
    arquivo.close();
    aDeclaracoesImpressao = {chaves[0], chaves[1], 0};
    caixa.Responde(Caixa::RespNao);
    ExecutaImpressao(form, DocumentosImpressoraPrograma());
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(caixa.exibidas[0].texto.contains(QString::fromUtf8("já existe")));
    EXPECT_EQ(caixa.exibidas[0].estilo & 7, Caixa::SimNao);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), antes);
    arquivo.close();

    // "Sim" replaces it.
    form.CancelaImpressao = false;
    aDeclaracoesImpressao = {chaves[0], 0};
    caixa.Responde(Caixa::RespSim);
    ExecutaImpressao(form, DocumentosImpressoraPrograma());
    EXPECT_EQ(caixa.exibidas.size(), 2);
    EXPECT_TRUE(TextoPdf(primeira).contains("CNPJ 11.222.333/0001-81"));
}

} // namespace
