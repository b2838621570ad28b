/*
 * Writes a whole declaration file through GravarDisqueteOVN and checks what is left on disk, what
 * the user was told and what happens when the writing is refused. The fixture builds a declaration
 * in the test store, DialogoTeste supplies the chosen unit and records the progress, and caixa
 * hands out the queued answers and keeps the messages shown. A test changes the store or the
 * folder, queues its answers, makes the call and then reads the file and the messages back.
 * Messages add up over calls, so a test clears them before it checks those of a later call.
 */
#include "delivery/gravacaoDeclaracao.h"
#include "fileformat/arquivoDeclaracao.h"
#include "fileformat/validacaoArquivo.h"
#include "fileformat/valoresControle.h"
#include "platform/unidades.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/mensagens.h"
#include "support/baseTeste.h"
#include "support/declaracaoArquivoTeste.h"
#include "support/arquivosTeste.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace zovi {
namespace {

using teste::EscreveArquivo;
using teste::LeArquivo;

const QString NomeArquivo = "11222333000181-ZOVI-2005-2004-ORIGI.dec";
const QString NomePasta = "11222333000181-ZOVI-2005-2004-ORIGI";
// Read from the source tree, so the .novo file written when there is no expected one lands beside
// the place where it belongs.
const QString ArquivoEsperado = QString(ZOVI_SRC_DIR) + "/../tests/delivery/dados/" + NomeArquivo;

// Plays both the dialog and its progress bar: ProgressoGravacao hands back the object itself, so
// the texts and values of a writing end up in the same fields. The texts keep just the latest
// call, while valores grows from one writing to the next.
class DialogoTeste : public DialogoGravacao, public Progresso {
public:
    QString unidade = "C: [Disco local]";
    QString destino;
    QString legenda;
    QList<int> valores;

    QString UnidadeEscolhida() const override { return unidade; }
    void MostraDestino(const QString &texto) override { destino = texto; }
    Progresso &ProgressoGravacao() override { return *this; }
    void DefineLegenda(const QString &texto) override { legenda = texto; }
    void DefineValor(int valor) override { valores.append(valor); }
};

QString Texto(const char *codigo, const QVariant &p1 = {}) {
    return MontaTextoMensagem(TextoMensagem(codigo), p1);
}

// Splits a CRLF file into lines without their ends. The file ends with a line end, so the last
// piece of the split is empty and is dropped: "a\r\nb\r\n" gives "a\r", "b\r" and "", and from
// them "a" and "b".
QList<QByteArray> Linhas(QByteArray bytes) {
    QList<QByteArray> linhas = bytes.split('\n');
    linhas.removeLast();
    for (QByteArray &l : linhas)
        l.chop(1);
    return linhas;
}

class GravacaoTeste : public teste::TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        declaracao = teste::MontaDeclaracaoArquivo();
    }
    // The gate, which reads and clears the cancel flag, is not there to do it; nor does a
    // floppy unit outlive the test.
    void TearDown() override {
        GravacaoCancelada = false;
        DefinePastaDaUnidade("A:", QString());
        TesteComBase::TearDown();
    }

    // Worked out on each call, so it follows DiretorioPrograma as it is at that moment. It fits
    // the disk unit and a declaration without an event, since an event adds to the folder's name.
    QString Pasta() const {
        return QDir(DiretorioPrograma).filePath("Declaracoes Gravadas/" + NomePasta);
    }
    QString Caminho() const { return QDir(Pasta()).filePath(NomeArquivo); }

    // Returns the bytes found at Caminho() after the call. A failed writing is recorded by EXPECT,
    // since ASSERT cannot be used in a function that returns a value, and the test goes on with
    // whatever file is there.
    QByteArray Grava() {
        EXPECT_TRUE(GravarDisqueteOVN(dialogo));
        return LeArquivo(Caminho());
    }

    QStringList Mensagens() const {
        QStringList textos;
        for (const auto &e : caixa.exibidas)
            textos.append(e.texto);
        return textos;
    }

    qint64 declaracao = 0;
    DialogoTeste dialogo;
};

TEST_F(GravacaoTeste, WritesTheExpectedFile) {
    const QByteArray escrito = Grava();
    const QByteArray esperado = LeArquivo(ArquivoEsperado);
    // The test fails here even though it has written the new bytes, so a new expectation is put in
    // place by hand and not by running the test.
    if (esperado.isEmpty()) {
        EscreveArquivo(ArquivoEsperado + ".novo", escrito);
        FAIL() << "no expected file; the written one is at " << ArquivoEsperado.toStdString()
               << ".novo";
    }
    const QList<QByteArray> a = Linhas(escrito), b = Linhas(esperado);
    // Stops at the first difference, so the failure names one line and column, and at the end of
    // the shorter list. Extra lines are left to the size check below, and differences in the line
    // ends, which Linhas removes, to the comparison of the whole bytes.
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] == b[i])
            continue;
        // Counts the leading bytes that agree: "R01 0000" against "R01 0010" gives 6, reported as
        // column 7. When one line is the start of the other, it stops at the shorter one's size.
        qsizetype coluna = 0;
        while (coluna < std::min(a[i].size(), b[i].size()) && a[i][coluna] == b[i][coluna])
            ++coluna;
        FAIL() << "line " << i + 1 << " (" << b[i].left(3).toStdString() << "), column "
               << coluna + 1 << ":\n  written:  " << a[i].toStdString()
               << "\n  expected: " << b[i].toStdString();
    }
    EXPECT_EQ(a.size(), b.size());
    EXPECT_EQ(escrito, esperado);
}

TEST_F(GravacaoTeste, FramesHeaderRecordsTrailerAndReceipt) {
    const QByteArray bytes = Grava();
    const QList<QByteArray> linhas = Linhas(bytes);
    ASSERT_GT(linhas.size(), 10);
    // The 248 bytes of the header and the 2 of its line end put the first record at byte 250.
    EXPECT_EQ(linhas[0].size(), 248);
    EXPECT_EQ(bytes.mid(248, 2), "\r\n");
    EXPECT_EQ(bytes.mid(250, 3), "R01");

    qsizetype t9 = 0;
    while (!linhas[t9].startsWith("T9"))
        ++t9;
    EXPECT_EQ(linhas[t9 - 1].left(3), "R88");
    EXPECT_EQ(linhas[t9 - 3].left(3), "R80");
    EXPECT_EQ(linhas[t9].mid(21, 5), QByteArray::number(t9 + 1).rightJustified(5, '0'));

    // The running value over the records up to T9 is in the header; R9 has it after REC003.
    int32_t acumulado = 0;
    QByteArray texto;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QByteArray &l = linhas[i];
        // Must come before CalcHash10 is called for this line: until then texto still holds the
        // value of the line before, which is REC003.
        if (l.startsWith("R9"))
            EXPECT_EQ(l.mid(122, 10), texto);
        EXPECT_EQ(CalcHash10(l.left(l.size() - 10), acumulado, texto), l.right(10)) << i;
        // The header repeats the value of T9, so it cannot be completed before the records up to
        // T9 are done.
        if (i == t9)
            EXPECT_EQ(linhas[0].mid(101, 10), texto);
    }
    const QList<QByteArray> recibo = linhas.mid(t9 + 1);
    ASSERT_EQ(recibo.size(), 5);
    EXPECT_EQ(recibo[0].left(8), "ZOVI2005");
    EXPECT_EQ(recibo[1].left(6), "REC001");
    EXPECT_EQ(recibo[2].left(6), "REC002");
    EXPECT_EQ(recibo[3].left(6), "REC003");
    EXPECT_EQ(recibo[4].left(2), "R9");
    EXPECT_EQ(recibo[0].size(), 228);
    EXPECT_EQ(recibo[1].size(), 616);
    EXPECT_EQ(recibo[2].size(), 826);
    EXPECT_EQ(recibo[3].size(), 156);
    // R9 ends with two values of ten: bytes 122 to 131 repeat that of REC003, and bytes 132 to 141
    // hold its own.
    EXPECT_EQ(recibo[4].size(), 142);

    // The path shown is the real one, with its case (Linux paths are case-sensitive).
    EXPECT_TRUE(QString(dialogo.destino).remove("\r\n").contains(Caminho()));
    EXPECT_EQ(dialogo.valores.last(), 100);
    EXPECT_EQ(dialogo.legenda, QString::fromUtf8("Verificando pendências da declaração"));
    EXPECT_TRUE(Mensagens().contains(
        QString::fromUtf8("O Recibo será impresso somente após a transmissão da declaração.")));
}

TEST_F(GravacaoTeste, WithoutFiscalFlagsR88FollowsTheLastSheet) {
    Executa("DELETE FROM PARAMETROS_FISCAIS");
    const QList<QByteArray> linhas = Linhas(Grava());
    qsizetype r88 = 0;
    while (!linhas[r88].startsWith("R88"))
        ++r88;
    // With the flags in place two records, the first an R80, stand between the last sheet and R88;
    // without them both are gone.
    EXPECT_EQ(linhas[r88 - 1].left(3), "R49");
    EXPECT_EQ(linhas[r88].mid(24, 12), "01  02  03  ");
}

// R88 holds 70 codes: a sheet list longer than that is cut.
TEST_F(GravacaoTeste, R88KeepsTheFirst70SheetsOfALongerList) {
    // Starts from the sheets the index already holds, which end at its first blank entry; livre is
    // left on that entry. The rest comes from the dictionary, so that each added sheet has its row
    // there and the writing does not stop as in the next test.
    QStringList codigos;
    qsizetype livre = 0;
    while (!IndiceFichas[livre][IndiceFicha::Ficha].trimmed().isEmpty())
        codigos.append(IndiceFichas[livre++][IndiceFicha::Ficha].trimmed());
    QSqlQuery q = Executa("SELECT Nu_Ficha, No_Tabela FROM DIC_FICHAS ORDER BY Nu_Ficha");
    while (codigos.size() < 75 && q.next()) {
        const QString codigo = q.value(0).toString().trimmed();
        if (codigos.contains(codigo))
            continue;
        codigos.append(codigo);
        IndiceFichas[livre][IndiceFicha::Ficha] = codigo;
        IndiceFichas[livre++][IndiceFicha::Tabela] = q.value(1).toString();
    }
    // Five more than fit, so the cut is really put to the test.
    ASSERT_EQ(codigos.size(), 75);
    QString esperado;
    for (const QString &codigo : codigos.mid(0, 70))
        esperado += codigo.leftJustified(4, ' ');
    // Each code takes four columns, so 70 codes fill the 280 bytes from byte 24 on.
    for (const QByteArray &linha : Linhas(Grava()))
        if (linha.startsWith("R88"))
            EXPECT_EQ(QString::fromLatin1(linha.mid(24, 280)), esperado);
}

// A sheet of the index that the dictionary does not know: the user is told the file was not
// written, and why.
TEST_F(GravacaoTeste, ASheetWithoutItsDictionaryRowStopsWithAMessage) {
    qsizetype livre = 0;
    while (!IndiceFichas[livre][IndiceFicha::Ficha].trimmed().isEmpty())
        ++livre;
    // Put after the sheets in use, so the refusal comes with a valid index before it; still no
    // file may be left behind.
    IndiceFichas[livre][IndiceFicha::Ficha] = "98";
    IndiceFichas[livre][IndiceFicha::Tabela] = "DECLARACAO";
    EXPECT_FALSE(GravarDisqueteOVN(dialogo));
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, QString::fromUtf8("A ficha < 98 > não consta do "
                                                         "dicionário de fichas.\n\nA "
                                                         "declaração não foi gravada."));
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
    EXPECT_FALSE(QFile::exists(Caminho()));
}

TEST_F(GravacaoTeste, FoldsAccentsAndStopsAtARejectedCharacterInTheHeader) {
    Executa("UPDATE DECLARACAO SET No_Nome_Empresarial = ?", {QString::fromUtf8("Açúcar é Doce")});
    const QList<QByteArray> linhas = Linhas(Grava());
    // Each accented letter becomes one plain capital, so the 13 letters and spaces of the name
    // stay 13 bytes and the columns after it do not move.
    EXPECT_EQ(linhas[0].mid(39, 13), "ACUCAR E DOCE");

    // A rejected character stops the writing at the first record that holds it.
    QFile::remove(Caminho());
    // The earlier file is removed first: otherwise the question about replacing it would come up,
    // and the check that no file exists would find the old one. The name also stands in the
    // header, yet the message expected names sheet 02.
    Executa("UPDATE DECLARACAO SET No_Nome_Empresarial = 'Loja*Estrela'");
    caixa.exibidas.clear();
    EXPECT_FALSE(GravarDisqueteOVN(dialogo));
    EXPECT_TRUE(Mensagens().contains(
        QString::fromUtf8("Registro referente a ficha < 02 > contem algum caracter inválido.")));
    EXPECT_FALSE(QFile::exists(Caminho()));

    // The name is made acceptable again, so that the "#" is the one thing left to refuse.
    Executa("UPDATE DECLARACAO SET No_Nome_Empresarial = 'Loja Estrela', In_Importacao = '#'");
    caixa.exibidas.clear();
    EXPECT_FALSE(GravarDisqueteOVN(dialogo));
    EXPECT_TRUE(Mensagens().contains(QString::fromUtf8(
        "Registro referente ao Header da Declaração contem algum caracter inválido.")));
    EXPECT_FALSE(QFile::exists(Caminho()));
}

TEST_F(GravacaoTeste, AskingBeforeReplacingKeepsTheReceiptAndTheOldFileOnFailure) {
    const QByteArray primeiro = Grava();
    const QString recibo = QDir(Pasta()).filePath(NomeArquivoRecibo(NomeArquivo));
    EscreveArquivo(recibo, "recibo");

    // No: nothing changes.
    caixa.exibidas.clear();
    caixa.Responde(Caixa::RespNao);
    EXPECT_FALSE(GravarDisqueteOVN(dialogo));
    // With a receipt beside the declaration the question is 001160; with the declaration file
    // alone it is 001130, as in the tests below.
    EXPECT_EQ(Mensagens().first(), Texto("001160"));

    // A failure midway leaves the old file as it was.
    Executa("UPDATE IPI_ESTABELECIMENTOS SET Co_Tipo_Estabelecimento = '123'");
    caixa.exibidas.clear();
    caixa.Responde(Caixa::RespSim);
    EXPECT_FALSE(GravarDisqueteOVN(dialogo));
    EXPECT_TRUE(Mensagens().join('\n').contains(QString::fromUtf8("com tamanho inválido")));
    EXPECT_EQ(LeArquivo(Caminho()), primeiro);

    // Yes replaces the declaration file only.
    Executa("UPDATE IPI_ESTABELECIMENTOS SET Co_Tipo_Estabelecimento = '02'");
    caixa.Responde(Caixa::RespSim);
    const QByteArray segundo = Grava();
    // Shows that the Yes led to a new file, since a refusal would have left the first one's bytes.
    EXPECT_NE(segundo, primeiro);
    EXPECT_EQ(LeArquivo(recibo), "recibo");
    // The declaration and its receipt, with no temporary file or copy of the old one beside them.
    EXPECT_EQ(QDir(Pasta()).entryList(QDir::Files).size(), 2);
}

TEST_F(GravacaoTeste, ReplacesTheFileUnderItsOwnNameWhateverItsCase) {
    QDir().mkpath(Pasta());
    // Just the extension changes, from .dec to .DEC, as the rest of the name is already in
    // capitals. On a case-sensitive file system a careless writing would leave two files.
    const QString maiusculo = QDir(Pasta()).filePath(NomeArquivo.toUpper());
    EscreveArquivo(maiusculo, "velho");
    caixa.Responde(Caixa::RespSim);
    EXPECT_TRUE(GravarDisqueteOVN(dialogo));
    EXPECT_EQ(caixa.exibidas.first().texto, Texto("001130"));
    EXPECT_EQ(QDir(Pasta()).entryList(QDir::Files), QStringList{NomeArquivo.toUpper()});
    EXPECT_TRUE(ValidaArquivoDeclaracao(maiusculo));
}

// A writing killed before its file took its name leaves the safe write's temporary file beside
// it: the next writing is not refused for it as another file, and removes it.
TEST_F(GravacaoTeste, ATemporaryFileLeftByAKilledWritingDoesNotBlockTheNext) {
    const struct {
        const char *nome;
        bool arquivoAntigo;
        QStringList mensagens;
    } casos[] = {
        {"first writing killed", false, {}},
        {"rewriting killed", true, {Texto("001130")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears away the file of the case before, which would bring up the question about
        // replacing it.
        QDir(Pasta()).removeRecursively();
        QDir().mkpath(Pasta());
        if (c.arquivoAntigo)
            EscreveArquivo(Caminho(), "velho");
        const QString deixado = Caminho() + ".0a1b2c3.tmp";
        EscreveArquivo(deixado, "metade");
        caixa.exibidas.clear();
        // Yes to replace the old file; a refusal as another file ("001170") would be cancelled.
        caixa.respostas = {Caixa::RespSim, Caixa::RespCancela};
        EXPECT_TRUE(GravarDisqueteOVN(dialogo));
        // Without an old file this compares two empty lists and the total is 1; with one, the
        // question comes first and the total is 2.
        EXPECT_EQ(Mensagens().mid(0, c.mensagens.size()), c.mensagens);
        EXPECT_EQ(Mensagens().size(), c.mensagens.size() + 1); // and the receipt notice
        EXPECT_TRUE(ValidaArquivoDeclaracao(Caminho()));
        EXPECT_FALSE(QFile::exists(deixado));
    }
}

TEST_F(GravacaoTeste, OtherFilesInTheFolderAreNeverDeleted) {
    QDir().mkpath(Pasta());
    EscreveArquivo(QDir(Pasta()).filePath("outro.txt"), "x");
    caixa.Responde(Caixa::RespCancela);
    EXPECT_FALSE(GravarDisqueteOVN(dialogo));
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas.first().texto, Texto("001170", NomePasta));
    EXPECT_TRUE(QFile::exists(QDir(Pasta()).filePath("outro.txt")));
}

TEST_F(GravacaoTeste, DisketteUnitMustBeReadyAndEmpty) {
    dialogo.unidade = "A:";
    DefinePastaDaUnidade("A:", QString());
    // Retry makes the unit be looked at again and Cancel ends it, hence the two messages for one
    // call.
    caixa.Responde(Caixa::RespRepete);
    caixa.Responde(Caixa::RespCancela);
    GravacaoCancelada = false;
    EXPECT_FALSE(GravarDisqueteOVN(dialogo));
    EXPECT_EQ(caixa.exibidas.size(), 2);
    EXPECT_EQ(caixa.exibidas.first().texto, Texto("001110"));
    EXPECT_TRUE(GravacaoCancelada);

    QTemporaryDir disquete;
    // Given in lower case while the dialog asks for "A:", so this also checks that a unit is found
    // whatever its case.
    DefinePastaDaUnidade("a:", disquete.path());
    EscreveArquivo(QDir(disquete.path()).filePath("foto.jpg"), "x");
    caixa.exibidas.clear();
    caixa.Responde(Caixa::RespCancela);
    EXPECT_FALSE(GravarDisqueteOVN(dialogo));
    EXPECT_EQ(caixa.exibidas.first().texto, Texto("001120"));

    // What the system keeps on a medium (an ext4 or a Windows-formatted stick) does not count.
    QFile::remove(QDir(disquete.path()).filePath("foto.jpg"));
    for (const char *pasta : {"lost+found", "System Volume Information", ".Trash-1000"})
        ASSERT_TRUE(QDir(disquete.path()).mkdir(pasta));
    caixa.exibidas.clear();
    caixa.Responde(Caixa::RespCancela); // were they counted, "001120" would be cancelled
    EXPECT_TRUE(GravarDisqueteOVN(dialogo));
    // On a diskette unit the file goes straight into the unit's folder, without the subfolders
    // used on the disk.
    EXPECT_TRUE(ValidaArquivoDeclaracao(QDir(disquete.path()).filePath(NomeArquivo)));
    EXPECT_EQ(Mensagens(), QStringList{QString::fromUtf8("O Recibo será impresso somente após a "
                                                         "transmissão da declaração.")});
    // Written again, the file is the one entry: the question before replacing it.
    caixa.exibidas.clear();
    caixa.Responde(Caixa::RespNao);
    EXPECT_FALSE(GravarDisqueteOVN(dialogo));
    EXPECT_EQ(Mensagens(), QStringList{Texto("001130")});
    EXPECT_TRUE(QDir(disquete.path()).exists("lost+found"));
}

TEST_F(GravacaoTeste, EventNamesTheFileAndTheFolderAndBadNamePartsStop) {
    Executa("UPDATE DECLARACAO SET In_Situacao_Declaracao = '1', In_Evento = '2', "
            "Da_Evento = '30062005'");
    // The names are made from the current declaration in memory, so the changed row has to be
    // loaded before they follow it.
    QSqlQuery q = Executa("SELECT * FROM DECLARACAO");
    q.next();
    CarregaDeclaracaoCorrente(q.record());
    EXPECT_EQ(NomeArquivoDeclaracao(), "11222333000181-ZOVI-2005-2005-ORIGI-FUSAO.dec");
    EXPECT_TRUE(GravarDisqueteOVN(dialogo));
    const QString pasta = QDir(DiretorioPrograma)
                              .filePath("Declaracoes Gravadas/11222333000181-ZOVI-2005-2005-"
                                        "ORIGI-FUSAO-30062005");
    EXPECT_TRUE(QFile::exists(pasta + "/11222333000181-ZOVI-2005-2005-ORIGI-FUSAO.dec"));

    // Changed in memory alone, as the folder's name takes the date from there. Its separators
    // would lead out of the folder, so the writing has to stop with one message.
    RegDeclaracao.Da_Evento = "../../x";
    caixa.exibidas.clear();
    EXPECT_FALSE(GravarDisqueteOVN(dialogo));
    EXPECT_EQ(caixa.exibidas.size(), 1);
}

// A refused flags record, reported as sheet 81, ends the whole writing, whereas an empty flags
// table merely leaves its records out.
TEST_F(GravacaoTeste, ARefusedFiscalFlagRecordStopsTheWriting) {
    Executa("UPDATE PARAMETROS_FISCAIS SET ParametroValor = ?", {"*" + QString(227, '0')});
    EXPECT_FALSE(GravarDisqueteOVN(dialogo));
    EXPECT_TRUE(Mensagens().contains(
        QString::fromUtf8("Registro referente a ficha < 81 > contem algum caracter inválido.")));
    EXPECT_FALSE(QFile::exists(Caminho()));
}

// Unlike the fiscal flags, the representative's row is required: without it no file is written.
TEST_F(GravacaoTeste, MissingRepresentativeStopsWithAMessage) {
    Executa("DELETE FROM REPRESENTANTE_RESPONSAVEL");
    EXPECT_FALSE(GravarDisqueteOVN(dialogo));
    EXPECT_TRUE(Mensagens().join('\n').contains("representante"));
    EXPECT_FALSE(QFile::exists(Caminho()));
}

} // namespace
} // namespace zovi
