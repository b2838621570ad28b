/*
 * Checks that the declaration file validator accepts a freshly written file and refuses damaged or
 * misnamed ones. The fixture writes a real declaration and keeps its bytes in memory. Each trial
 * then puts a variant of them in a temporary directory and asks for a verdict.
 */
#include "delivery/gravacaoDeclaracao.h"
#include "fileformat/validacaoArquivo.h"
#include "store/estadoPrograma.h"
#include "support/baseTeste.h"
#include "support/declaracaoArquivoTeste.h"
#include "support/gravacaoSemTela.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zovi {
namespace {

class ValidacaoTeste : public teste::TesteComBase {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs on bytes that were
    // never read.
    void SetUp() override {
        TesteComBase::SetUp();
        teste::MontaDeclaracaoArquivo();
        teste::GravacaoSemTela dialogo("C:");
        ASSERT_TRUE(GravarDisqueteOVN(dialogo));
        const QString nome = NomeArquivoDeclaracao();
        // The file sits in a folder named after itself, up to the first dot.
        QFile arquivo(
            QDir(DiretorioPrograma)
                .filePath("Declaracoes Gravadas/" + nome.section('.', 0, 0) + "/" + nome));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        escrito = arquivo.readAll();
        caminho = QDir(copia.path()).filePath(nome);
    }

    bool Valida(const QByteArray &bytes, const QString &nome = {}) {
        const QString alvo = nome.isEmpty() ? caminho : QDir(copia.path()).filePath(nome);
        QFile arquivo(alvo);
        EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(bytes);
        // Closing flushes the buffered bytes. The validator opens the file by its path and could
        // otherwise see it incomplete.
        arquivo.close();
        const bool valido = ValidaArquivoDeclaracao(alvo);
        QFile::remove(alvo);
        return valido;
    }

    QTemporaryDir copia;
    QByteArray escrito;
    QString caminho;
};

TEST_F(ValidacaoTeste, TheWrittenFilePassesAndEverySingleByteChangeFails) {
    ASSERT_TRUE(Valida(escrito));
    QByteArray alterado = escrito;
    for (qsizetype i = 0; i < escrito.size(); ++i) {
        const char original = alterado[i];
        // A digit becomes another digit and any other byte a digit, the hardest change to see.
        alterado[i] = original >= '0' && original <= '8' ? char(original + 1) : '0';
        if (alterado[i] == original)
            alterado[i] = '1';
        ASSERT_FALSE(Valida(alterado)) << "byte " << i + 1;
        // Putting the byte back keeps every trial exactly one byte away from the written file.
        alterado[i] = original;
    }
}

TEST_F(ValidacaoTeste, RefusesTruncatedFilesOtherYearsAndNames) {
    // Adding 2 skips the CR LF, so t9 is where the T9 line starts and fimT9 is just past its line
    // end. The first cut therefore keeps T9 whole and drops only what follows it.
    const qsizetype t9 = escrito.indexOf("\r\nT9") + 2;
    const qsizetype fimT9 = escrito.indexOf("\r\n", t9) + 2;
    EXPECT_FALSE(Valida(escrito.left(fimT9)));
    EXPECT_FALSE(Valida(escrito.left(250)));
    EXPECT_FALSE(Valida(escrito.left(escrito.size() - 2)));

    // The year is a global that the validator depends on. It must be 2005 again before the name
    // checks, or the accepted names would fail too.
    AnoExercicio = "2006";
    EXPECT_FALSE(Valida(escrito));
    AnoExercicio = "2005";

    EXPECT_TRUE(Valida(escrito, "11222333000181-zovi-2005-2004-origi.dec"));
    EXPECT_FALSE(Valida(escrito, "11222333000181-ZOVI-2005-2004-ORIG.dec"));
    EXPECT_FALSE(Valida(escrito, "11222333000181-ZOVI-2005-2004-ORIGI.txt"));
    // The header's check covers the CNPJ's first digits, not the file name.
    EXPECT_TRUE(Valida(escrito, "99222333000181-ZOVI-2005-2004-ORIGI.dec"));
}

} // namespace
} // namespace zovi
