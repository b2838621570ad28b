// The transmission layer, the receipt authentication and the list of written declarations.
#include "delivery/declaracoesGravadas.h"
#include "delivery/gravacaoDeclaracao.h"
#include "delivery/transmissaoDeclaracao.h"
#include "delivery/windows/frmMostraDclaGerada.h"
#include "delivery/windows/frmTolvex.h"
#include "fileformat/autenticacaoRecibo.h"
#include "fileformat/valoresControle.h"
#include "platform/escritaSegura.h"
#include "platform/transmissao.h"
#include "platform/unidades.h"
#include "printing/receipt/unidadesRecibo.h"
#include "printkit/leituraRecibo.h"
#include "shell/ajuda.h"
#include "shell/estadoComandos.h"
#include "shell/lancadorDialogos.h"
#include "store/consulta.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"
#include "store/mensagens.h"
#include "support/baseTeste.h"
#include "support/caixaQtTeste.h"
#include "support/declaracaoArquivoTeste.h"
#include "support/gravacaoSemTela.h"
#include "support/reciboTeste.h"
#include "support/arquivosTeste.h"
#include "support/espacoLimitado.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>

namespace zovi {
namespace {

using teste::EscreveArquivo;
using teste::LeArquivo;

// The written file lies in a folder of the same name without the extension, which is why both
// names are spelled out.
const QString NomeArquivoTransmitido = "11222333000181-ZOVI-2005-2004-ORIGI.dec";
const QString NomePastaTransmitida = "11222333000181-ZOVI-2005-2004-ORIGI";
// Heading given to TransmiteDeclaracao; the messages of a transmission begin with it.
const QString Rotulo = "CNPJ da declaração";

// Takes the place of the program's dialogs during a test: the notice about the transmission
// program is counted instead of shown, and the settings file is the one the test writes.
class LancadorTransmissao : public LancadorVazio {
public:
    QString configuracao;
    int avisosTolvex = 0;
    void frmTolvex() override { ++avisosTolvex; }
    QString ArquivoConfiguracaoTransmissao() override { return configuracao; }
};

// Splits a file into lines without their ends. One empty piece after the final line end is
// dropped, and '\r' is removed where present, so text with or without a final CRLF gives the same
// lines.
QList<QByteArray> LinhasArquivo(const QByteArray &bytes) {
    QList<QByteArray> linhas = bytes.split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (QByteArray &l : linhas)
        if (l.endsWith('\r'))
            l.chop(1);
    return linhas;
}

// Every test starts with one original declaration already written to disk and not yet transmitted,
// an acceptable settings file and an empty record of boxes.
class TransmissaoTeste : public teste::TesteComBase {
protected:
    // The declaration must be written before anything can be sent. Boxes from the writing are
    // cleared so that the tests count those of the transmission alone, and the launcher is
    // installed last, once its settings file exists.
    void SetUp() override {
        TesteComBase::SetUp();
        teste::MontaDeclaracaoArquivo();
        teste::GravacaoSemTela dialogo(UnidadePrograma);
        // A failure here ends SetUp and the test body is skipped; TearDown still runs and removes
        // the launcher.
        ASSERT_TRUE(GravarDisqueteOVN(dialogo));
        caixa.exibidas.clear();
        lancador.configuracao = programa.filePath("tolvex.ini");
        EscreveConfiguracao("200601");
        DefineLancador(&lancador);
    }
    // The launcher is a member of this fixture, so the global pointer to it has to go before the
    // object does.
    void TearDown() override {
        DefineLancador(nullptr);
        TesteComBase::TearDown();
    }

    // Without a folder, Path points to the temporary one in which Fila looks for the queue.
    void EscreveConfiguracao(const QString &versao, const QString &pasta = {}) {
        EscreveArquivo(lancador.configuracao,
                       "[Tolvex]\nPath=" + (pasta.isEmpty() ? programa.path() : pasta).toUtf8() +
                           "\nVersao=" + versao.toUtf8() + "\n");
    }

    QString Pasta() const {
        return QDir(DiretorioPrograma)
            .filePath(PastaDeclaracoesGravadas + "/" + NomePastaTransmitida);
    }
    QString Caminho() const { return QDir(Pasta()).filePath(NomeArquivoTransmitido); }
    // Drops the three letters "dec", keeps the dot and adds "rec": the receipt stands beside the
    // declaration.
    QString Recibo() const { return Caminho().chopped(3) + "rec"; }
    // Temporary files are listed along with finished copies. A folder that does not exist, or a
    // file in its place, gives an empty list.
    QStringList Fila() const {
        return QDir(programa.filePath(PastaFilaEntrega)).entryList(QDir::Files);
    }

    // Sends the fixture's declaration; true means it was received. The path is built anew for each
    // call, in a variable of its own.
    bool Transmite() {
        QString caminho = Caminho();
        return TransmiteDeclaracao(caminho, Rotulo);
    }

    // The transmitted column of the written declaration; a failure, not an abort, when the list
    // leaves the file out.
    QString NaLista() const {
        const QList<QStringList> lista =
            CarregaDeclaracoesGravadas(QDir(DiretorioPrograma).filePath(PastaDeclaracoesGravadas));
        if (lista.isEmpty()) {
            ADD_FAILURE() << "the written declaration is not listed";
            return {};
        }
        // Reads the first row, so a test using this must have no other valid declaration in the
        // list.
        return lista[0][ColunaGravada::Transmitida];
    }
    // What a transmission leaves: the queue, the receipt and any temporary file of either.
    void LimpaTransmissao() {
        // The queue has to go with the receipt: a queued copy without a receipt would make the
        // next transmission a refused second original.
        QDir(programa.filePath(PastaFilaEntrega)).removeRecursively();
        QFile::remove(Recibo());
        for (const QString &deixado : TemporariosDeixados(Recibo()))
            QFile::remove(deixado);
    }

    // Plays the folder of the transmission program; it is deleted with the fixture, along with the
    // queue and the settings in it.
    QTemporaryDir programa;
    LancadorTransmissao lancador;
};

TEST(VersaoTransmissao, AcceptsFromMay2005To2010) {
    // The first four digits are the year: 2006 to 2010 pass whatever follows, as "201099" and
    // "2006abc" show, while 2005 also needs a month from 05 on, so "2005" alone fails.
    const struct {
        const char *versao;
        bool aceita;
    } casos[] = {{"200505", true},  {"200512", true}, {"2006", true},   {"201099", true},
                 {"200504", false}, {"2005", false},  {"2011", false},  {"2004", false},
                 {"", false},       {"abcd", false},  {"2006abc", true}};
    for (const auto &c : casos)
        EXPECT_EQ(VersaoTransmissaoAceita(c.versao), c.aceita) << c.versao;
}

TEST_F(TransmissaoTeste, SendsAByteIdenticalCopyAndLeavesAnAuthenticReceipt) {
    ASSERT_TRUE(Transmite());
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(caixa.exibidas[0].texto.startsWith(Rotulo + "\r\n\r\n" +
                                                   QString::fromUtf8("Declaração recebida em ")));
    EXPECT_EQ(caixa.exibidas[0].titulo, "Transmitir via Internet");
    EXPECT_EQ(lancador.avisosTolvex, 0);

    const QStringList fila = Fila();
    ASSERT_EQ(fila.size(), 1);
    EXPECT_EQ(LeArquivo(programa.filePath(PastaFilaEntrega + "/" + fila[0])), LeArquivo(Caminho()));

    // The receipt is three lines of fixed length, each closed by a ten-character check of the text
    // before it.
    const QByteArray bytes = LeArquivo(Recibo());
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    const QList<QByteArray> linhas = LinhasArquivo(bytes);
    ASSERT_EQ(linhas.size(), 3);
    const int tamanhos[] = {26, 131, 58};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(linhas[i].size(), tamanhos[i]) << i;
        // Starts from zero for every line, because each line's check stands by itself and does not
        // carry on from the line above.
        int32_t acumulado = 0;
        QByteArray texto;
        EXPECT_EQ(CalcHash10(linhas[i].chopped(10), acumulado, texto), linhas[i].right(10)) << i;
    }
    // The header supplies the CNPJ at 21 and the control number at 101; the receipt's second line
    // has to agree with them.
    const QByteArray header = LinhasArquivo(LeArquivo(Caminho()))[0];
    const QByteArray &l2 = linhas[1];
    QString numero = QString::fromLatin1(l2.mid(59, 10));
    // The queued file's name opens with the same ten-digit reception number that the receipt
    // carries at 59.
    EXPECT_TRUE(fila[0].startsWith(numero));
    QString cnpj = QString::fromLatin1(header.mid(21, 14));
    QString controle = QString::fromLatin1(header.mid(101, 10));
    EXPECT_EQ(l2.left(14), header.mid(21, 14));
    EXPECT_EQ(l2.mid(71, 1), "1"); // received, no complement
    // The reception's date and time lie from byte 16 to 29 as fields of 2, 2, 4, 2, 2 and 2
    // digits, the last being the second.
    const auto n = [&](int inicio, int tamanho) { return l2.mid(inicio, tamanho).toInt(); };
    EXPECT_TRUE(ValidaReciboTransmissao(numero, cnpj, controle, n(16, 2), n(18, 2), n(20, 4),
                                        n(24, 2), n(26, 2), n(28, 2)));
    EXPECT_EQ(numero, QString::fromLatin1(l2.mid(59, 10))); // copied back unchanged
    EXPECT_TRUE(DeclaracaoTransmitida(Caminho()));

    // The two numbers are labelled for what they are: the reception's, and the receipt number
    // that a rectifying declaration asks for.
    EXPECT_TRUE(caixa.exibidas[0].texto.contains(QString::fromUtf8("Número de recepção: ") +
                                                 FormataMascara(numero, "@@.@@.@@.@@.@@")));
    // This number is derived from the control number in the declaration's header, unlike the
    // reception number above, which comes from the receipt.
    EXPECT_TRUE(caixa.exibidas[0].texto.endsWith(
        QString::fromUtf8("Número do recibo, exigido para retificar esta declaração: ") +
        FormataMascara(NumeroReciboDeclaracao(controle), Mascara::ReciboRetificada) + "."));
}

// Takes the values of a real receipt, checks that they pass together and then alters one at a
// time, so each refusal can be put down to that value.
TEST_F(TransmissaoTeste, ReceiptAuthenticationFailsWhenAnyValueChanges) {
    ASSERT_TRUE(Transmite());
    const QByteArray l2 = LinhasArquivo(LeArquivo(Recibo()))[1];
    const QByteArray header = LinhasArquivo(LeArquivo(Caminho()))[0];
    struct Valores {
        QString numero, cnpj, controle;
        int segundo;
    };
    const Valores certo{QString::fromLatin1(l2.mid(59, 10)),
                        QString::fromLatin1(header.mid(21, 14)),
                        QString::fromLatin1(header.mid(101, 10)), l2.mid(28, 2).toInt()};
    // Changes the fourth character to a digit it surely was not: '1' becomes '2', anything else
    // becomes '1'. Length and digits stay plausible, so the refusal comes from the check and not
    // from the form.
    const auto troca = [](QString texto) {
        texto[3] = texto[3] == '1' ? '2' : '1';
        return texto;
    };
    // The changed second wraps round at 60, so 59 becomes 0 and is still a possible time.
    const struct {
        const char *nome;
        Valores valores;
        bool aceito;
    } casos[] = {
        {"certo", certo, true},
        {"numero", {troca(certo.numero), certo.cnpj, certo.controle, certo.segundo}, false},
        {"cnpj", {certo.numero, troca(certo.cnpj), certo.controle, certo.segundo}, false},
        {"controle", {certo.numero, certo.cnpj, troca(certo.controle), certo.segundo}, false},
        {"segundo", {certo.numero, certo.cnpj, certo.controle, (certo.segundo + 1) % 60}, false},
    };
    // Each case is copied out of the constant array, which gives the call strings of its own to
    // work on.
    for (auto c : casos)
        EXPECT_EQ(ValidaReciboTransmissao(c.valores.numero, c.valores.cnpj, c.valores.controle,
                                          l2.mid(16, 2).toInt(), l2.mid(18, 2).toInt(),
                                          l2.mid(20, 4).toInt(), l2.mid(24, 2).toInt(),
                                          l2.mid(26, 2).toInt(), c.valores.segundo),
                  c.aceito)
            << c.nome;
}

// With the receipt removed outright and no temporary one beside it, the copy in the queue stands
// for an original already delivered. Both answers refuse the transmission; they differ in the text
// of the second box.
TEST_F(TransmissaoTeste, ASecondOriginalIsRefusedWithEitherAnswer) {
    ASSERT_TRUE(Transmite());
    QFile::remove(Recibo());
    const struct {
        int resposta;
        QString texto;
    } casos[] = {
        {Caixa::RespSim, QString::fromUtf8("Grave uma declaração retificadora e faça a "
                                           "transmissão")},
        {Caixa::RespNao, QString::fromUtf8("ERRO! A DECLARAÇÃO NÃO FOI TRANSMITIDA. Já foi "
                                           "entregue declaração original para este CNPJ.")},
    };
    for (const auto &c : casos) {
        caixa.exibidas.clear();
        caixa.Responde(c.resposta);
        EXPECT_FALSE(Transmite());
        // The question comes first, then the outcome that matches the answer.
        ASSERT_EQ(caixa.exibidas.size(), 2);
        EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::SimNao | Caixa::ModalSistema);
        EXPECT_EQ(caixa.exibidas[1].texto, Rotulo + "\r\n\r\n" + c.texto);
        // The queue still holds the first copy and no new one, and no receipt is made for the
        // refused attempt.
        EXPECT_EQ(Fila().size(), 1);
        EXPECT_FALSE(QFile::exists(Recibo()));
    }
}

// Whether the settings are absent, name a version out of range or point to a folder that does not
// exist, the result is the same: the notice opens once, no box appears and the queue stays empty.
TEST_F(TransmissaoTeste, MissingOrOldTransmissionProgramShowsTheNotice) {
    const struct {
        const char *nome;
        QString versao;
        QString pasta;
        bool semArquivo;
    } casos[] = {
        {"sem arquivo", "2006", {}, true},
        {"200504", "200504", {}, false},
        {"2011", "2011", {}, false},
        {"pasta inexistente", "2006", "/nao/existe/tolvex", false},
    };
    for (const auto &c : casos) {
        if (c.semArquivo)
            QFile::remove(lancador.configuracao);
        else
            EscreveConfiguracao(c.versao, c.pasta);
        // Reset for each case, since the launcher keeps counting for the whole test.
        lancador.avisosTolvex = 0;
        EXPECT_FALSE(Transmite()) << c.nome;
        EXPECT_EQ(lancador.avisosTolvex, 1) << c.nome;
        EXPECT_TRUE(caixa.exibidas.isEmpty()) << c.nome;
        EXPECT_TRUE(Fila().isEmpty()) << c.nome;
    }
    // The refusals leave nothing behind that blocks a later send. This also writes the settings
    // file again, with the lowest version accepted.
    EscreveConfiguracao("200505");
    EXPECT_TRUE(Transmite());
}

// The transmission program's settings file is read only as a small regular file: one of 2 GB
// is named in a box at once, nothing is sent; a pipe under its name is no file.
TEST_F(TransmissaoTeste, AHostileSettingsFileIsNamedAndNothingIsSent) {
    // Extends the file to 2^31 = 2,147,483,648 bytes by setting its length, without writing that
    // much data.
    ASSERT_TRUE(QFile::resize(lancador.configuracao, qint64(2) << 30));
    // Runs in a child process under a deadline, so a read of the whole file cannot hang the test
    // run or exhaust its memory. What the child changes in memory is lost to this process, so it
    // hands back its boxes and its count of notices as text.
    const teste::ResultadoFilho filho = teste::ExecutaComPrazo(20, [this] {
        const bool enviada = Transmite();
        QByteArray relato = enviada ? "ENVIADA\n" : "";
        for (const auto &c : caixa.exibidas)
            relato += c.texto.toUtf8() + "\n";
        return relato + QByteArray::number(lancador.avisosTolvex);
    });
    const QString relato = QString::fromUtf8(filho.relato);
    ASSERT_TRUE(filho.terminou) << "ended by signal " << -filho.codigo;
    // The report has no "ENVIADA" line, one box text and a final 0: the oversized file is named in
    // a box and the notice is not opened.
    EXPECT_EQ(relato, "O arquivo " + lancador.configuracao +
                          " tem 2.147.483.648 bytes, mais do "
                          "que os 65.536 que ele pode ter, e não foi lido.\n0");
    // The queue is on disk, so a copy sent by the child would be seen from here.
    EXPECT_TRUE(Fila().isEmpty());

    QFile::remove(lancador.configuracao);
    // Opening a pipe for reading normally waits for a writer, so a plain open would block here. It
    // is treated as a missing file instead and brings up the notice.
    ASSERT_EQ(::mkfifo(QFile::encodeName(lancador.configuracao).constData(), 0600), 0);
    EXPECT_FALSE(Transmite());
    // Just this call is counted, because the child's count stayed in the child.
    EXPECT_EQ(lancador.avisosTolvex, 1);
    EXPECT_TRUE(Fila().isEmpty());
}

TEST_F(TransmissaoTeste, AnUnwritableQueueSendsNothing) {
    // A file where the queue folder should be: the queue cannot be made.
    EscreveArquivo(programa.filePath(PastaFilaEntrega), "x");
    // The failure is told in a box that names the queue, no receipt is written, and the file
    // standing in the folder's place is left alone.
    EXPECT_FALSE(Transmite());
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(caixa.exibidas[0].texto.contains(QString::fromUtf8("fila de entrega")));
    EXPECT_FALSE(QFile::exists(Recibo()));
    EXPECT_TRUE(QFileInfo(programa.filePath(PastaFilaEntrega)).isFile());
}

// A transmission killed at each point between its writes: the list shows it not transmitted, and
// the next transmission completes it, never refused as a second original. Cut between the two
// renames, it keeps the reception it gave: the same receipt, the same message, one queued copy.
TEST_F(TransmissaoTeste, ATransmissionCutShortIsCompletedByTheNextOne) {
    // Has the shape of the safe write's temporary names, seven characters between the dots, so the
    // program recognises the renamed files as its own leftovers.
    const QString deixado = ".0a1b2c3.tmp";
    // The copy takes its final name before the receipt does. The cases go back from there: copy in
    // place, copy still temporary, no copy at all; in all three the receipt is still under its
    // temporary name.
    const struct {
        const char *nome;
        bool copiaNaFila;     // the queued copy took its name
        bool copiaTemporaria; // the copy's temporary file stayed in the queue
    } casos[] = {
        {"between the renames", true, false},
        {"before the copy's rename", false, true},
        {"before the copy was made", false, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        LimpaTransmissao();
        caixa.exibidas.clear();
        // A complete transmission is made first and then partly undone, which gives the files a
        // real one would leave when cut at that point.
        ASSERT_TRUE(Transmite());
        const QString recebida = caixa.exibidas[0].texto;
        const QByteArray recibo = LeArquivo(Recibo());
        const QString copia = programa.filePath(PastaFilaEntrega + "/" + Fila()[0]);
        // The receipt goes back to its temporary name rather than being deleted: deleting it would
        // make this the refused second original tested above.
        ASSERT_TRUE(QFile::rename(Recibo(), Recibo() + deixado));
        if (c.copiaTemporaria)
            ASSERT_TRUE(QFile::rename(copia, copia + deixado));
        else if (!c.copiaNaFila)
            ASSERT_TRUE(QFile::remove(copia));
        EXPECT_EQ(NaLista(), TransmitidaNao);

        caixa.exibidas.clear();
        EXPECT_TRUE(Transmite());
        EXPECT_EQ(caixa.exibidas.size(), 1);
        EXPECT_EQ(NaLista(), TransmitidaSim);
        EXPECT_TRUE(TemporariosDeixados(Recibo()).isEmpty());
        // Finished copies are counted apart from temporary ones, and the one found must equal the
        // declaration byte for byte.
        QStringList copias;
        for (const QString &nome : Fila())
            if (!NomeTemporarioEscrita(nome))
                copias << nome;
        EXPECT_EQ(copias.size(), 1);
        for (const QString &nome : copias)
            EXPECT_EQ(LeArquivo(programa.filePath(PastaFilaEntrega + "/" + nome)),
                      LeArquivo(Caminho()));
        // Message and receipt have to be the same as before just where the copy was already in
        // place; the other two cases make no demand on the reception number.
        if (c.copiaNaFila && !caixa.exibidas.isEmpty()) {
            EXPECT_EQ(caixa.exibidas[0].texto, recebida);
            EXPECT_EQ(LeArquivo(Recibo()), recibo);
        }
    }
}

// A transmission killed while its copy was written leaves the copy under its temporary name,
// which the retry, with another receipt number, does not write again: the next transmission
// removes what copies cut short left, of any declaration, and nothing else of the queue.
TEST_F(TransmissaoTeste, TheNextTransmissionRemovesTheCopiesLeftUnfinishedInTheQueue) {
    const QDir fila(programa.filePath(PastaFilaEntrega));
    ASSERT_TRUE(fila.mkpath("."));
    // Uses the real safe write, stopped after 300 bytes, so the leftover's name is one the program
    // makes and not one invented here.
    EscritaSegura cortada(fila.filePath("0123456789-" + NomeArquivoTransmitido));
    ASSERT_TRUE(cortada.Abre() && cortada.Grava(LeArquivo(Caminho()).left(300)) &&
                cortada.Sincroniza());
    const QString deixada = QFileInfo(cortada.CaminhoTemporario()).fileName();
    // The temporary file has to outlive this object, as it would after a killed process.
    cortada.Conserva();
    // What goes is a name with ten digits, a hyphen, a .dec name, seven characters between dots
    // and .tmp. Each row marked to stay breaks that pattern in one place, so a looser match would
    // delete it and fail here.
    const struct {
        QString nome;
        bool fica;
    } casos[] = {
        {deixada, false},
        {"9876543210-OUTRA.dec.zz09abc.tmp", false},
        {"0123456789-" + NomeArquivoTransmitido, true},                 // a queued copy
        {"0123456789-" + NomeArquivoTransmitido + ".tmp", true},        // not the safe write's
        {"0123456789-" + NomeArquivoTransmitido + ".0a1b2c.tmp", true}, // six characters
        {"012345678-" + NomeArquivoTransmitido + ".0a1b2c3.tmp", true}, // nine digits
        {"notas.txt.0a1b2c3.tmp", true},                                // not a queued copy's
    };
    // The leftover already exists with its 300 bytes and is not overwritten.
    for (const auto &c : casos)
        if (c.nome != deixada)
            EscreveArquivo(fila.filePath(c.nome), "x");

    // The complete name already in the queue, a file holding just "x", does not turn this into a
    // second original.
    ASSERT_TRUE(Transmite());
    for (const auto &c : casos)
        EXPECT_EQ(QFileInfo::exists(fila.filePath(c.nome)), c.fica) << c.nome.toStdString();
    // Five files kept and the copy just sent.
    EXPECT_EQ(Fila().size(), 6);
}

// A folder's sync failing in the middle of a transmission: the queued copy is never taken out
// while its receipt is in place, nor left without a receipt that the next transmission puts in
// place.
TEST_F(TransmissaoTeste, AFolderSyncFailureNeverLeavesACopyWithoutItsReceipt) {
    // Clears the injected failure on every way out, including an ASSERT that returns early;
    // otherwise the following tests would run with it, through references to variables that no
    // longer exist.
    struct Restaura {
        ~Restaura() { DefineFalhaSincronizacaoPasta({}); }
    } restaura;
    // Both sides of the comparison are cleaned paths, so a doubled or trailing slash cannot keep
    // the failure from striking.
    const QString fila = QDir::cleanPath(programa.filePath(PastaFilaEntrega));
    const QString pasta = QDir::cleanPath(Pasta());
    // The function gets the folder about to be synced and returns an error number, or 0 to let it
    // pass. The second one waits until the receipt has its final name, so an earlier sync of the
    // same folder goes through.
    const struct {
        const char *nome;
        std::function<int(const QString &)> falha;
        bool enviada; // at the first try
    } casos[] = {
        {"the queue's, after the copy's rename",
         [&](const QString &p) { return QDir::cleanPath(p) == fila ? EIO : 0; }, false},
        {"the receipt's, after its rename",
         [&](const QString &p) {
             return QDir::cleanPath(p) == pasta && QFile::exists(Recibo()) ? EIO : 0;
         },
         true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        LimpaTransmissao();
        caixa.exibidas.clear();
        DefineFalhaSincronizacaoPasta(c.falha);
        EXPECT_EQ(Transmite(), c.enviada);
        // The failure ends here, so the checks and the retry below run normally.
        DefineFalhaSincronizacaoPasta({});
        ASSERT_EQ(caixa.exibidas.size(), 1);
        // The system's error is shown when the queue's sync fails. Once the receipt is in place
        // the transmission counts as done, and its box does not mention the error.
        EXPECT_EQ(caixa.exibidas[0].texto.contains(TextoErroSistema(EIO)), !c.enviada);
        // The copy stays in the queue in both cases; what differs is whether the receipt has its
        // final name yet.
        EXPECT_EQ(Fila().size(), 1);
        EXPECT_EQ(NaLista(), c.enviada ? TransmitidaSim : TransmitidaNao);
        // The retry finishes the earlier attempt and does not queue a second copy.
        if (!c.enviada) {
            caixa.exibidas.clear();
            EXPECT_TRUE(Transmite());
            EXPECT_EQ(Fila().size(), 1);
            EXPECT_EQ(NaLista(), TransmitidaSim);
        }
    }
}

TEST(ConverteTrechoRecibo, ReadsBackWhatTheAgentCoded) {
    const QString linha = QString("QUIVRA  ") + "LOTE000000000000000000000001" + "15/03/2005" +
                          "10:20:30" + "0123456789";
    // 8 + 28 + 10 + 8 + 10 characters; the coding must keep this length because the receipt's
    // fields are found by position.
    ASSERT_EQ(linha.size(), 64);
    QString codificado = teste::CodificaTrechoRecibo(linha);
    EXPECT_NE(codificado, linha);
    EXPECT_EQ(codificado.size(), 64);
    EXPECT_EQ(ConverteTrechoRecibo(codificado), linha);
    // The first two characters lie outside the coded range and must come back as they went in;
    // nothing is asked of the third.
    QString fora = QString::fromLatin1("\x01\xe7~");
    EXPECT_EQ(ConverteTrechoRecibo(fora).left(2), fora.left(2));
}

TEST_F(TransmissaoTeste, ListsWrittenFilesWithTheirTransmission) {
    const QString raiz = QDir(DiretorioPrograma).filePath(PastaDeclaracoesGravadas);
    QList<QStringList> linhas = CarregaDeclaracoesGravadas(raiz);
    ASSERT_EQ(linhas.size(), 1);
    // Loading the list also sets this flag, which the end of the test sees turned off again.
    EXPECT_TRUE(HaDeclaracoesGravadas);
    const QStringList &l = linhas[0];
    EXPECT_EQ(l[ColunaGravada::CNPJ], "11222333000181");
    EXPECT_EQ(l[ColunaGravada::Tipo], "Original");
    EXPECT_EQ(l[ColunaGravada::Ano], "2004");
    EXPECT_EQ(l[ColunaGravada::ArquivoTexto], Caminho());
    EXPECT_EQ(l[ColunaGravada::Transmitida], TransmitidaNao);

    // The receiving agent's short name marks it too, in any case; an empty one proves nothing.
    ASSERT_TRUE(Transmite());
    EXPECT_EQ(NaLista(), TransmitidaSim);
    // The short name is the first eight digits of the CNPJ.
    ASSERT_TRUE(QFile::rename(Recibo(), QDir(Pasta()).filePath("11222333.rec")));
    EXPECT_EQ(NaLista(), TransmitidaSim);
    EscreveArquivo(QDir(Pasta()).filePath("11222333.rec"), "");
    EXPECT_EQ(NaLista(), TransmitidaNao);
    QFile::remove(QDir(Pasta()).filePath("11222333.rec"));

    // A changed copy elsewhere is left out; an empty declaration folder goes.
    const QString outra = raiz + "/11222333000181-ZOVI-2005-2004-RETIF";
    QDir().mkpath(outra);
    QByteArray bytes = LeArquivo(Caminho());
    // Picks a byte value that surely differs from the one there, so the file no longer matches its
    // own check.
    bytes[400] = bytes[400] == 'A' ? 'B' : 'A';
    EscreveArquivo(outra + "/11222333000181-ZOVI-2005-2004-RETIF.dec", bytes);
    const QString vazia = raiz + "/99888777000166-ZOVI-2005-2004-ORIGI";
    QDir().mkpath(vazia);
    // Loading has a side effect on disk: it removes the empty declaration folder. The folder with
    // the invalid file stays, though that file gives no row.
    linhas = CarregaDeclaracoesGravadas(raiz);
    EXPECT_EQ(linhas.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(vazia));
    EXPECT_TRUE(QFileInfo::exists(outra));

    QFile::remove(Caminho());
    EXPECT_TRUE(CarregaDeclaracoesGravadas(raiz).isEmpty());
    EXPECT_FALSE(HaDeclaracoesGravadas);
}

// A declaration written again after its transmission (answering "001160" Yes) stands beside
// the old receipt: the receipt is not this file's, so the row is not transmitted.
TEST_F(TransmissaoTeste, AReceiptOfAnEarlierWritingDoesNotMarkTheFileWrittenAgain) {
    ASSERT_TRUE(Transmite());
    ASSERT_TRUE(DeclaracaoTransmitida(Caminho()));
    const QByteArray recibo = LeArquivo(Recibo());
    // Changes what goes into the declaration but not its file name, so the new writing lands on
    // the same path, beside the receipt of the earlier one.
    Executa("UPDATE PJ_DIRIGENTES_SOCIOS_TITULAR SET No_Nome_Empresarial = 'OUTRO SOCIO'");
    caixa.exibidas.clear();
    caixa.Responde(Caixa::RespSim);
    teste::GravacaoSemTela dialogo(UnidadePrograma);
    ASSERT_TRUE(GravarDisqueteOVN(dialogo));
    EXPECT_EQ(caixa.exibidas.first().texto, MontaTextoMensagem(TextoMensagem("001160")));
    EXPECT_EQ(LeArquivo(Recibo()), recibo); // the old receipt stays
    // A receipt under the right name is not enough: it has to belong to the content now in the
    // file.
    EXPECT_FALSE(DeclaracaoTransmitida(Caminho()));
    const QString raiz = QDir(DiretorioPrograma).filePath(PastaDeclaracoesGravadas);
    EXPECT_EQ(NaLista(), TransmitidaNao);

    // A damaged receipt of the very file does not count either.
    for (const QString &entregue : Fila())
        QFile::remove(programa.filePath(PastaFilaEntrega + "/" + entregue));
    // The queue was emptied just above; with the earlier original still in it, this transmission
    // could be refused as a second one.
    ASSERT_TRUE(Transmite());
    EXPECT_TRUE(DeclaracaoTransmitida(Caminho()));
    QByteArray alterado = LeArquivo(Recibo());
    // The first line takes 26 bytes and its CRLF, so byte 30 is the third of the second line, a
    // digit of the CNPJ. The line no longer agrees with its closing check.
    alterado[30] = alterado[30] == '1' ? '2' : '1';
    EscreveArquivo(Recibo(), alterado);
    EXPECT_FALSE(DeclaracaoTransmitida(Caminho()));
}

// In transmit mode a diskette unit hands its first declaration file (by name) to the
// transmission, which leaves the receipt on the unit.
TEST_F(TransmissaoTeste, TransmitModeOnADisketteSendsItsFirstDeclarationFile) {
    QTemporaryDir unidade;
    // The temporary folder answers for drive A: until the mapping is taken back below.
    DefinePastaDaUnidade("A:", unidade.path());
    const QString primeiro = QDir(unidade.path()).filePath(NomeArquivoTransmitido);
    ASSERT_TRUE(QFile::copy(Caminho(), primeiro));
    // Sorts after the real file and holds no declaration, so a choice by any other order would
    // fail.
    EscreveArquivo(QDir(unidade.path()).filePath("99888777000166-ZOVI-2005-2004-ORIGI.dec"), "x");
    ModoRecibo = ModoReciboTolvex;
    ExecutaReciboDisquete("A:");
    // The mode and the drive mapping are global, and are put back before the first ASSERT so that
    // a failure cannot carry them into other tests.
    ModoRecibo.clear();
    DefinePastaDaUnidade("A:", QString());

    ASSERT_EQ(caixa.exibidas.size(), 1);
    // No label is given in this mode, so the message opens with the two line breaks that would
    // follow one.
    EXPECT_TRUE(caixa.exibidas[0].texto.startsWith("\r\n\r\n" +
                                                   QString::fromUtf8("Declaração recebida em ")))
        << caixa.exibidas[0].texto.toStdString();
    const QStringList fila = Fila();
    ASSERT_EQ(fila.size(), 1);
    EXPECT_TRUE(fila[0].endsWith("-" + NomeArquivoTransmitido));
    EXPECT_TRUE(QFile::exists(primeiro.chopped(3) + "rec"));
    EXPECT_TRUE(DeclaracaoTransmitida(primeiro));
}

// Adds a receipt reader that notes the folders it is asked to read, so the tests can tell whether
// the window got as far as reading a receipt.
class ListaGravadasTeste : public TransmissaoTeste {
protected:
    void SetUp() override {
        TransmissaoTeste::SetUp();
        anterior =
            DefineLeitorRecibo([this](const QString &pasta, OrigemRecibo) { lidas.append(pasta); });
    }
    // The noting reader captures this fixture, so the former one returns before the fixture ends.
    // The mode is cleared because it is global.
    void TearDown() override {
        DefineLeitorRecibo(anterior);
        ModoRecibo.clear();
        TransmissaoTeste::TearDown();
    }

    // Chooses the first row and presses Ok.
    void EscolheEOk(frmMostraDclaGerada &janela) {
        // Both widgets are found by object name. The ASSERT leaves this helper and not the calling
        // test, which goes on to its own checks.
        auto *grade = janela.findChild<QTableView *>("grdDeclaracoes");
        grade->selectRow(0);
        auto *ok = janela.findChild<QPushButton *>("cmdOk");
        ASSERT_TRUE(ok->isEnabled());
        ok->click();
    }

    QStringList lidas;
    // The reader in place before the test, kept so it can be put back.
    LeitorRecibo anterior;
};

TEST_F(ListaGravadasTeste, TransmitModeMarksTheRowSent) {
    // Set before the window is built, since its title and what Ok does depend on the mode.
    ModoRecibo = ModoReciboTolvex;
    frmMostraDclaGerada janela;
    EXPECT_EQ(janela.windowTitle(), QString::fromUtf8("Transmitir via Internet - Declarações "
                                                      "gravadas para entrega à OVN"));
    ASSERT_EQ(janela.Modelo()->rowCount(), 1);
    EXPECT_EQ(janela.Modelo()->data(janela.Modelo()->index(0, 0)).toString(), "11.222.333/0001-81");
    EscolheEOk(janela);
    EXPECT_EQ(janela.Modelo()->Linha(0)[ColunaGravada::Transmitida], TransmitidaSim);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    // The label is a small table: the heading pads CNPJ with 27 spaces to reach column 31, and the
    // masked number starts the line below it.
    EXPECT_TRUE(caixa.exibidas[0].texto.startsWith("CNPJ" + QString(27, ' ') +
                                                   "Nome Empresarial\r\n11.222.333/0001-81   "));
    EXPECT_EQ(Fila().size(), 1);

    // A refused transmission leaves the row as it was.
    QFile::remove(Recibo());
    // A second window reads the list after the receipt was removed, so its row starts as not sent;
    // the copy still in the queue then leads to the question answered No.
    frmMostraDclaGerada outra;
    caixa.Responde(Caixa::RespNao);
    EscolheEOk(outra);
    EXPECT_EQ(outra.Modelo()->Linha(0)[ColunaGravada::Transmitida], TransmitidaNao);
}

// After a send the list reads the declaration as sent with none chosen, so Ok is off; Enter on
// the transmission's answer leaves the keyboard with the list.
TEST_F(ListaGravadasTeste, AfterASendTheListShowsItSentAndKeepsTheKeyboard) {
    ModoRecibo = ModoReciboTolvex;
    // Answers the message box with Enter, the key that also sent the row; one recorded text shows
    // that it did not start a second transmission.
    teste::CaixaQtComEnter caixaQt;
    frmMostraDclaGerada janela;
    janela.show();
    // Keyboard focus needs an active window, and the checks on where the keys go depend on it.
    QApplication::setActiveWindow(&janela);
    auto *grade = janela.findChild<QTableView *>("grdDeclaracoes");
    grade->selectRow(0);
    grade->setFocus();
    QTest::keyClick(grade, Qt::Key_Return);
    ASSERT_EQ(caixaQt.textos.size(), 1);
    EXPECT_EQ(Fila().size(), 1);
    EXPECT_EQ(grade->model()->index(0, ColunaGravada::Transmitida).data().toString(),
              TransmitidaSim);
    EXPECT_TRUE(grade->selectionModel()->selectedRows().isEmpty());
    EXPECT_FALSE(janela.findChild<QPushButton *>("cmdOk")->isEnabled());
    // The sent column stays in view beside the path.
    const int transmitida = ColunaGravada::Transmitida;
    // The column's right edge must fall inside the visible width, or the user would have to scroll
    // to see that the file was sent.
    EXPECT_LE(grade->columnViewportPosition(transmitida) + grade->columnWidth(transmitida),
              grade->viewport()->width());
    EXPECT_EQ(grade->model()->index(0, ColunaGravada::ArquivoTexto).data(Qt::ToolTipRole),
              Caminho());
    // Narrower than its path, the column still shows the file's name: two paths that differ
    // only in the name's last letters draw differently.
    const QModelIndex caminho = grade->model()->index(0, ColunaGravada::ArquivoTexto);
    // The comparison below means something only while the path does not fit its column.
    ASSERT_LT(grade->columnWidth(ColunaGravada::ArquivoTexto),
              grade->fontMetrics().horizontalAdvance(Caminho()));
    // Replaces the end of the path with text of the same length and returns the cell as drawn.
    // "GI.dec" gives back the real path, ending in ORIGI.dec, and "IF.dec" one ending in
    // ORIIF.dec, so just two letters differ.
    const auto celula = [&](const QString &fim) {
        janela.Modelo()->DefineCelula(0, ColunaGravada::ArquivoTexto,
                                      Caminho().chopped(fim.size()) + fim);
        return grade->viewport()->grab(grade->visualRect(caminho)).toImage();
    };
    EXPECT_TRUE(celula("GI.dec") != celula("IF.dec")) << "the file's name is cut off";
    teste::TeclaSeguinteFechaODialogo(janela);
}

// Ok on a declaration without a receipt explains that it has to be transmitted first and does not
// call the reader; after the transmission the reader is called and no box appears.
TEST_F(ListaGravadasTeste, ReceiptModeReadsOnlyTransmittedDeclarations) {
    ModoRecibo = ModoReciboRecibo;
    {
        frmMostraDclaGerada janela;
        EscolheEOk(janela);
        ASSERT_EQ(caixa.exibidas.size(), 1);
        EXPECT_EQ(caixa.exibidas[0].texto,
                  "CNPJ: 11.222.333/0001-81\r\n\r\n\r\n\r\n" +
                      QString::fromUtf8("O Recibo será impresso somente após a transmissão da "
                                        "declaração."));
        EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
        EXPECT_TRUE(lidas.isEmpty());
    }
    ASSERT_TRUE(Transmite());
    caixa.exibidas.clear();
    // A new window, because the list must be loaded again to find the receipt just made.
    frmMostraDclaGerada janela;
    EscolheEOk(janela);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    // The reader is given the declaration's folder, not the path of the file.
    EXPECT_EQ(lidas, QStringList{Pasta()});
}

TEST_F(ListaGravadasTeste, NoValidFileShowsTheMessageAndCloses) {
    QFile::remove(Caminho());
    ModoRecibo = ModoReciboTolvex;
    frmMostraDclaGerada janela;
    // With nothing to list, exec returns by itself; a window that stayed open would hold the test
    // here.
    EXPECT_EQ(janela.exec(), QDialog::Rejected);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, MontaTextoMensagem(TextoMensagem("001205")));
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
}

TEST(frmTolvex, OkByItsLetterOrEscAndTheLinkToTheOrvenaPage) {
    // The notice quotes the path of the program's own settings file, which is built from this
    // folder.
    DiretorioPrograma = "/tmp/programa";
    // Each key gets its own window, since the first one closes it. Esc has to end in Accepted like
    // Ok, although a QDialog by itself rejects on Esc.
    for (int tecla : {Qt::Key_O, Qt::Key_Escape}) {
        frmTolvex aviso;
        aviso.show();
        QTest::keyClick(&aviso, Qt::Key(tecla));
        EXPECT_FALSE(aviso.isVisible()) << tecla;
        EXPECT_EQ(aviso.result(), QDialog::Accepted) << tecla;
    }
    frmTolvex aviso;
    EXPECT_EQ(aviso.windowTitle(), "Transmitir via Internet");
    EXPECT_TRUE(aviso.findChild<QLabel *>("lblLink")->text().contains(EnderecoPaginaOVN));
    // The text is rich text, so the parts looked for below include their bold marks.
    const QString texto = aviso.findChild<QLabel *>("lblTexto")->text();
    EXPECT_TRUE(texto.contains("Declaracoes Gravadas"));
    // The setting the transmission needs: its file, section and keys, and the program's own.
    for (const QString &parte :
         {"<b>" + ConfiguracaoTransmissaoPadrao + "</b>, se\u00e7\u00e3o <b>[Tolvex]</b>",
          QString("<b>Path=</b>"), QString("<b>Versao=</b>"),
          QString("de <b>200505</b> a <b>2010</b>"),
          QString("<b>Configuracao=</b>, na se\u00e7\u00e3o <b>[Transmissao]</b>"),
          QString("<b>/tmp/programa/ZOVI2005.ini</b>")})
        EXPECT_TRUE(texto.contains(parte)) << parte.toStdString();
    // Global, so it is emptied again for the tests that follow.
    DiretorioPrograma.clear();
}

} // namespace
} // namespace zovi
