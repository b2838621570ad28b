#include "platform/escritaSegura.h"
#include "support/espacoLimitado.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <unistd.h>

namespace zovi {
namespace {

QByteArray Le(const QString &caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("<ausente>");
}

void Escreve(const QString &caminho, const QByteArray &bytes) {
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    ASSERT_EQ(arquivo.write(bytes), bytes.size());
}

QStringList Arquivos(const QTemporaryDir &pasta) {
    return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

TEST(EscritaSegura, ReplacesTheFileWholeAndLeavesNoTemporary) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("arquivo.dec");
    Escreve(caminho, "antigo");
    QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
    QString motivo = "nada";
    ASSERT_TRUE(GravaArquivoSeguro(caminho, QByteArray(100000, 'n'), &motivo));
    EXPECT_EQ(Le(caminho), QByteArray(100000, 'n'));
    EXPECT_EQ(motivo, "nada");
    EXPECT_EQ(Arquivos(pasta), QStringList{"arquivo.dec"});
    // The new file keeps the old one's permissions.
    EXPECT_EQ(QFile::permissions(caminho) & ~QFileDevice::Permissions(0x0f00),
              QFile::ReadOwner | QFile::WriteOwner);
}

// A full disk met at the first byte, in the middle, at the last byte of the new file: the old
// file stays as it was, nothing else is left in the folder and the reason is the system's.
TEST(EscritaSegura, FullDiskKeepsTheOldFileAndGivesTheSystemReason) {
    const QByteArray antigo(5000, 'a');
    const QByteArray novo(20000, 'n');
    for (const qint64 limite : {qint64(0), qint64(1), qint64(10000), qint64(19999)}) {
        for (const bool fluxo : {false, true}) {
            SCOPED_TRACE(QString("limite %1, fluxo %2").arg(limite).arg(fluxo).toStdString());
            QTemporaryDir pasta;
            const QString caminho = pasta.filePath("copia");
            Escreve(caminho, antigo);
            const teste::ResultadoFilho filho = teste::ExecutaComEspacoLimitado(limite, [&] {
                QString motivo;
                if (!fluxo)
                    return GravaArquivoSeguro(caminho, novo, &motivo) ? QByteArray("gravado")
                                                                      : motivo.toUtf8();
                // A streaming writer that ignores what write() returns, as the PDF writer.
                EscritaSegura escrita(caminho);
                if (!escrita.Abre())
                    return escrita.Motivo().toUtf8();
                for (int i = 0; i < novo.size(); i += 1000)
                    escrita.write(novo.constData() + i, 1000);
                return escrita.Conclui() == EscritaSegura::Conclusao::Concluida
                           ? QByteArray("gravado")
                           : escrita.Motivo().toUtf8();
            });
            ASSERT_TRUE(filho.terminou);
            EXPECT_EQ(filho.relato, TextoErroSistema(EFBIG).toUtf8());
            EXPECT_EQ(Le(caminho), antigo);
            EXPECT_EQ(Arquivos(pasta), QStringList{"copia"});
        }
    }
}

TEST(EscritaSegura, AMissingFolderIsReportedAndNothingIsWritten) {
    QTemporaryDir pasta;
    QString motivo;
    EXPECT_FALSE(GravaArquivoSeguro(pasta.filePath("nao/existe.pdf"), "x", &motivo));
    EXPECT_EQ(motivo, TextoErroSistema(ENOENT));
    EXPECT_TRUE(Arquivos(pasta).isEmpty());
}

TEST(EscritaSegura, DiscardedOrDestroyedBeforeConcludingLeavesTheOldFile) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("recibo.rec");
    Escreve(caminho, "antigo");
    {
        EscritaSegura escrita(caminho);
        ASSERT_TRUE(escrita.Abre());
        ASSERT_TRUE(escrita.Grava("novo"));
        ASSERT_TRUE(escrita.Sincroniza());
        EXPECT_TRUE(QFile::exists(escrita.CaminhoTemporario()));
    }
    EXPECT_EQ(Le(caminho), "antigo");
    EXPECT_EQ(Arquivos(pasta), QStringList{"recibo.rec"});
    EXPECT_TRUE(SincronizaPasta(pasta.path()));
}

// The temporary files that a run killed before its rename left for the destination go at its next
// write; names of another destination, or not of the routine's exact pattern, stay.
TEST(EscritaSegura, TheNextWriteRemovesOnlyItsDestinationsLeftTemporaries) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("ZOVI2005COPSEG03+1");
    const QStringList deixados = {"ZOVI2005COPSEG03+1.0a1b2c3.tmp",
                                  "ZOVI2005COPSEG03+1.zzzzzzz.tmp"};
    const QStringList outros = {"ZOVI2005COPSEG03+1.0a1b2c.tmp",
                                "ZOVI2005COPSEG03+1.0A1B2C3.tmp",
                                "ZOVI2005COPSEG03+1.0a1b2c3.tmp.bak",
                                "ZOVI2005COPSEG03+1.0a1b2c3.tmpx",
                                "ZOVI2005COPSEG03+1.0a1b2c3",
                                "xZOVI2005COPSEG03+1.0a1b2c3.tmp",
                                "ZOVI2005COPSEG033.0a1b2c3.tmp",
                                "ZOVI2005COPSEG04+1.0a1b2c3.tmp",
                                "ZOVI2005COPSEG03+1.0a1b2c3.0a1b2c3.tmp.x"};
    for (const QString &nome : deixados + outros)
        Escreve(pasta.filePath(nome), "x");
    EXPECT_EQ(TemporariosDeixados(caminho).size(), deixados.size());
    ASSERT_TRUE(GravaArquivoSeguro(caminho, "novo"));
    QStringList esperados = outros + QStringList{"ZOVI2005COPSEG03+1"}, ficaram = Arquivos(pasta);
    esperados.sort();
    ficaram.sort();
    EXPECT_EQ(ficaram.join('\n').toStdString(), esperados.join('\n').toStdString());
    EXPECT_EQ(Le(caminho), "novo");
}

// Names up to the longest a folder takes (255 bytes, an accented letter counting two) are
// written; the temporary of such a name is cut to fit and still found as that name's leftover,
// never as the leftover of another long name that shares its start.
TEST(EscritaSegura, TheLongestNamesAreWrittenAndTheirLeftoversFound) {
    QTemporaryDir pasta;
    const QString acentos = QString(124, QChar(0xE7)); // "ç", two bytes each
    for (const QString &nome :
         {QString(240, 'a') + ".pdf", QString(251, 'b') + ".pdf", acentos + "abc.pdf"}) {
        SCOPED_TRACE(nome.size());
        const QString caminho = pasta.filePath(nome);
        QString motivo;
        ASSERT_TRUE(GravaArquivoSeguro(caminho, "pdf", &motivo)) << motivo.toStdString();
        EXPECT_EQ(Le(caminho), "pdf");
        EXPECT_EQ(Arquivos(pasta), QStringList{nome});

        EscritaSegura escrita(caminho);
        ASSERT_TRUE(escrita.Abre()) << escrita.Motivo().toStdString();
        const QString temporario = escrita.CaminhoTemporario();
        EXPECT_LE(QFile::encodeName(QFileInfo(temporario).fileName()).size(), 255);
        EXPECT_EQ(TemporariosDeixados(caminho), QStringList{temporario});
        EXPECT_TRUE(TemporariosDeixados(caminho.chopped(5) + "x.pdf").isEmpty());
        EXPECT_TRUE(NomeTemporarioEscrita(QFileInfo(temporario).fileName()));
        escrita.Descarta();
        QFile::remove(caminho);
    }
}

// A folder whose sync fails after the rename: the new file is in place and the result says so,
// with the reason; the whole write is not reported done.
TEST(EscritaSegura, AFolderSyncFailureAfterTheRenameSaysTheFileIsInPlace) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("arquivo.rec");
    Escreve(caminho, "antigo");
    struct Restaura {
        ~Restaura() { DefineFalhaSincronizacaoPasta({}); }
    } restaura;
    DefineFalhaSincronizacaoPasta([](const QString &) { return EIO; });
    EscritaSegura escrita(caminho);
    ASSERT_TRUE(escrita.Abre());
    ASSERT_TRUE(escrita.Grava("novo"));
    EXPECT_EQ(escrita.Conclui(), EscritaSegura::Conclusao::EmLugarSemSincronizar);
    EXPECT_EQ(escrita.Conclui(), EscritaSegura::Conclusao::EmLugarSemSincronizar);
    EXPECT_EQ(escrita.Motivo(), TextoErroSistema(EIO));
    EXPECT_EQ(Le(caminho), "novo");
    EXPECT_EQ(Arquivos(pasta), QStringList{"arquivo.rec"});

    QString motivo;
    EXPECT_FALSE(GravaArquivoSeguro(caminho, "outro", &motivo));
    EXPECT_EQ(motivo, TextoErroSistema(EIO));
    EXPECT_EQ(Le(caminho), "outro");
}

// A batch over two folders: nothing is in place until it concludes, then every file is, the
// later of two writes of one destination winning; the folders hold no temporary file.
TEST(LoteEscritaSegura, NothingIsInPlaceUntilConcludedThenEveryFileIs) {
    QTemporaryDir pasta, outra;
    const QString a = pasta.filePath("a"), b = pasta.filePath("b"), c = outra.filePath("c");
    Escreve(a, "antigo");
    LoteEscritaSegura lote;
    EXPECT_FALSE(lote.PendenteNaPasta(pasta.path()));
    ASSERT_TRUE(lote.Grava(a, "primeiro"));
    ASSERT_TRUE(lote.Grava(b, "b"));
    ASSERT_TRUE(lote.Grava(c, "c"));
    ASSERT_TRUE(lote.Grava(a, "novo"));
    EXPECT_TRUE(lote.PendenteNaPasta(pasta.path()));
    EXPECT_TRUE(lote.PendenteNaPasta(outra.path() + "/"));
    EXPECT_EQ(Le(a), "antigo");
    EXPECT_EQ(Le(b), "<ausente>");
    EXPECT_EQ(Arquivos(pasta).size(), 3);
    EXPECT_EQ(Arquivos(outra).size(), 1);

    const QList<LoteEscritaSegura::Resultado> resultados = lote.Conclui();
    ASSERT_EQ(resultados.size(), 3);
    const QStringList ordem = {b, c, a};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(resultados[i].caminho, ordem[i]);
        EXPECT_EQ(resultados[i].conclusao, EscritaSegura::Conclusao::Concluida);
    }
    EXPECT_EQ(Le(a), "novo");
    EXPECT_EQ(Le(b), "b");
    EXPECT_EQ(Le(c), "c");
    EXPECT_EQ(Arquivos(pasta), QStringList({"a", "b"}));
    EXPECT_EQ(Arquivos(outra), QStringList{"c"});
    EXPECT_TRUE(lote.Vazio());
    EXPECT_FALSE(lote.PendenteNaPasta(pasta.path()));
}

// A run stopped before its batch concluded: a batch dropped leaves the folder as it was; one
// whose process died leaves only temporary files, which the next write of each destination
// removes; a full disk met by one file leaves it out and the others go in place.
TEST(LoteEscritaSegura, AStoppedRunLeavesNoNewFileUnderADestinationName) {
    QTemporaryDir pasta;
    const QString a = pasta.filePath("a"), b = pasta.filePath("b");
    Escreve(a, "antigo");
    {
        LoteEscritaSegura lote;
        ASSERT_TRUE(lote.Grava(a, "novo"));
        ASSERT_TRUE(lote.Grava(b, "novo"));
    }
    EXPECT_EQ(Arquivos(pasta), QStringList{"a"});
    EXPECT_EQ(Le(a), "antigo");

    const teste::ResultadoFilho morto = teste::ExecutaComEspacoLimitado(1 << 20, [&] {
        auto *lote = new LoteEscritaSegura; // never destroyed: the process dies with it
        lote->Grava(a, "novo");
        lote->Grava(b, "novo");
        ::_exit(0);
        return QByteArray();
    });
    EXPECT_TRUE(morto.terminou);
    EXPECT_EQ(Le(a), "antigo");
    EXPECT_EQ(Le(b), "<ausente>");
    EXPECT_EQ(TemporariosDeixados(a).size(), 1);
    EXPECT_EQ(TemporariosDeixados(b).size(), 1);

    const QByteArray grande(20000, 'g');
    const teste::ResultadoFilho cheio = teste::ExecutaComEspacoLimitado(10000, [&] {
        LoteEscritaSegura lote;
        QString motivo;
        QByteArray relato = lote.Grava(a, "novo") ? "a " : "sem a ";
        relato += lote.Grava(b, grande, &motivo) ? "b " : "sem b: " + motivo.toUtf8() + " ";
        for (const auto &r : lote.Conclui())
            relato += QFileInfo(r.caminho).fileName().toUtf8() + "=" +
                      QByteArray::number(int(r.conclusao));
        return relato;
    });
    ASSERT_TRUE(cheio.terminou);
    EXPECT_EQ(cheio.relato, "a sem b: " + TextoErroSistema(EFBIG).toUtf8() + " a=" +
                                QByteArray::number(int(EscritaSegura::Conclusao::Concluida)));
    EXPECT_EQ(Le(a), "novo");
    EXPECT_EQ(Arquivos(pasta), QStringList{"a"});
}

// A folder whose sync fails after the renames: its files are in place and say so, with the
// reason; the other folder's are done.
TEST(LoteEscritaSegura, AFolderSyncFailureMarksOnlyThatFoldersFiles) {
    QTemporaryDir pasta, outra;
    struct Restaura {
        ~Restaura() { DefineFalhaSincronizacaoPasta({}); }
    } restaura;
    const QString falha = QFileInfo(outra.path()).filePath();
    DefineFalhaSincronizacaoPasta([&](const QString &p) { return p == falha ? EIO : 0; });
    LoteEscritaSegura lote;
    ASSERT_TRUE(lote.Grava(pasta.filePath("a"), "a"));
    ASSERT_TRUE(lote.Grava(outra.filePath("b"), "b"));
    const QList<LoteEscritaSegura::Resultado> resultados = lote.Conclui();
    ASSERT_EQ(resultados.size(), 2);
    EXPECT_EQ(resultados[0].conclusao, EscritaSegura::Conclusao::Concluida);
    EXPECT_EQ(resultados[1].conclusao, EscritaSegura::Conclusao::EmLugarSemSincronizar);
    EXPECT_EQ(resultados[1].motivo, TextoErroSistema(EIO));
    EXPECT_EQ(Le(outra.filePath("b")), "b");
}

} // namespace
} // namespace zovi
