/*
 * Checks that files are read only up to a size limit and that a refusal says which file it was.
 * The first test puts each kind of file in a temporary folder and compares the state, size and
 * content that LeArquivoLimitado gives for it. The second follows one settings file through
 * AbreConfiguracao while it is absent, small and then too large.
 */
#include "platform/arquivoLimitado.h"
#include "support/espacoLimitado.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace zovi {
namespace {

// What each kind of file under the name gives, read in a child with a time limit: a pipe or a
// device that were opened or read would hold it past the limit.
TEST(ArquivoLimitado, OnlyASmallRegularFileIsRead) {
    QTemporaryDir pasta;
    const auto caminho = [&pasta](const char *nome) { return pasta.filePath(nome); };
    // A failed ASSERT here leaves only the lambda, and the test goes on.
    const auto escreve = [](const QString &c, qint64 tamanho) {
        QFile arquivo(c);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        ASSERT_TRUE(arquivo.resize(tamanho)); // sparse beyond what is written
    };
    escreve(caminho("limite"), 64);
    escreve(caminho("maior"), 65);
    // 2 GiB is one more than a 32-bit signed integer holds, so a size cut to int would not match.
    escreve(caminho("enorme"), qint64(2) << 30);
    escreve(caminho("vazio"), 0);
    // Opening a pipe for reading normally waits for a writer, and none ever comes here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(caminho("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", caminho("zero")));
    ASSERT_TRUE(QFile::link(caminho("limite"), caminho("atalho")));
    ASSERT_TRUE(QDir(pasta.path()).mkdir("pasta"));

    using E = ArquivoLimitado::Estado;
    // The limit itself is accepted: 64 bytes are read and 65 are refused, with the size still
    // reported. A link is judged by its target, so "atalho" is read and "zero" is not.
    const struct {
        const char *nome;
        E estado;
        qint64 tamanho;
    } casos[] = {
        {"limite", E::Lido, 64},
        {"atalho", E::Lido, 64},
        {"vazio", E::Lido, 0},
        {"maior", E::GrandeDemais, 65},
        {"enorme", E::GrandeDemais, qint64(2) << 30},
        {"fifo", E::NaoRegular, 0},
        {"zero", E::NaoRegular, 0},
        {"pasta", E::NaoRegular, 0},
        {"ausente", E::Ausente, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // The child's memory is not shared with the test, so its result comes back as text: state,
        // size and content length on the first line, the refusal message on the second.
        const teste::ResultadoFilho filho = teste::ExecutaComPrazo(10, [&] {
            const ArquivoLimitado lido = LeArquivoLimitado(caminho(c.nome), 64);
            return QByteArray::number(int(lido.estado)) + " " + QByteArray::number(lido.tamanho) +
                   " " + QByteArray::number(lido.conteudo.size()) + "\n" +
                   TextoArquivoNaoLido(caminho(c.nome), lido).toUtf8();
        });
        ASSERT_TRUE(filho.terminou) << "did not end: " << filho.codigo;
        const QList<QByteArray> partes = filho.relato.split('\n');
        // A refused file must give no content at all, not its first 64 bytes: "maior" expects size
        // 65 and content 0.
        const QByteArray conteudo = c.estado == E::Lido ? QByteArray::number(c.tamanho) : "0";
        EXPECT_EQ(partes[0], QByteArray::number(int(c.estado)) + " " +
                                 QByteArray::number(c.tamanho) + " " + conteudo);
        // Every refusal names the file.
        EXPECT_EQ(partes[1].contains(caminho(c.nome).toUtf8()), c.estado != E::Lido)
            << filho.relato.toStdString();
    }
}

TEST(ArquivoLimitado, ASettingFileNotReadGivesNoSettingsAndNamesIt) {
    QTemporaryDir pasta;
    const QString ini = pasta.filePath("config.ini");
    QString motivo;
    ASSERT_TRUE(AbreConfiguracao(ini, &motivo)); // absent: empty values
    {
        QFile arquivo(ini);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("[A]\nb=c\n");
    }
    const auto config = AbreConfiguracao(ini, &motivo);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->value("A/b").toString(), "c");
    EXPECT_TRUE(motivo.isEmpty());
    // The valid setting stays at the start of the file, so the size alone causes the refusal.
    ASSERT_TRUE(QFile::resize(ini, LimiteArquivoConfiguracao + 1));
    EXPECT_FALSE(AbreConfiguracao(ini, &motivo));
    EXPECT_TRUE(motivo.contains(ini)) << motivo.toStdString();
}

} // namespace
} // namespace zovi
