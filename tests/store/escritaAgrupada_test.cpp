#include "support/espacoLimitado.h"
#include "support/textoLegivel.h"

#include "store/escritaAgrupada.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <unistd.h>

using namespace zovi;

namespace {

constexpr int Linhas = 3000; // about 1.5 MB: the journal outgrows the gathered run many times

// A connection through the default layer, which InstalaEscritaAgrupada makes ours.
class Conexao {
public:
    explicit Conexao(const QString &arquivo) {
        InstalaEscritaAgrupada();
        if (sqlite3_open_v2(arquivo.toUtf8().constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "open: " << sqlite3_errmsg(db);
    }
    ~Conexao() { sqlite3_close(db); }
    int Executa(const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    void Exige(const char *sql) {
        ASSERT_EQ(Executa(sql), SQLITE_OK) << sql << ": " << Erro().toStdString();
    }
    QString Erro() const { return QString::fromUtf8(sqlite3_errmsg(db)); }
    // One text for a whole query's rows.
    QString Texto(const char *sql) {
        QString texto;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            return "erro: " + Erro();
        while (sqlite3_step(st) == SQLITE_ROW)
            texto += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) +
                     '\n';
        sqlite3_finalize(st);
        return texto;
    }
    QString Conteudo() {
        return Texto("SELECT group_concat(h, ',') FROM (SELECT hex(v) AS h FROM t ORDER BY k)");
    }
    QString Integridade() { return Texto("PRAGMA integrity_check"); }

    sqlite3 *db = nullptr;
};

class EscritaAgrupada : public ::testing::Test {
protected:
    void SetUp() override {
        arquivo = pasta.filePath("base.db");
        Conexao c(arquivo);
        c.Exige("CREATE TABLE t (k INTEGER PRIMARY KEY, v BLOB)");
        c.Exige("CREATE INDEX ix_t ON t (v)");
        c.Exige(("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(Linhas) + ") INSERT INTO t SELECT i, randomblob(400) FROM n")
                    .c_str());
        original = c.Conteudo();
    }

    QTemporaryDir pasta;
    QString arquivo;
    QString original;
};

struct Modo {
    const char *sincronia;
    const char *cache; // a small cache writes pages to the database inside the transaction
};

// Rollbacks read back the journal the writes built, the whole transaction's and a savepoint's,
// whether or not the transaction wrote pages to the database before its end.
TEST_F(EscritaAgrupada, DesfazerLeODiarioQueAsEscritasMontaram) {
    for (const Modo modo : {Modo{"FULL", "-2000"}, Modo{"FULL", "10"}, Modo{"OFF", "10"}}) {
        SCOPED_TRACE(std::string(modo.sincronia) + " cache " + modo.cache);
        Conexao c(arquivo);
        c.Exige((std::string("PRAGMA synchronous = ") + modo.sincronia).c_str());
        c.Exige((std::string("PRAGMA cache_size = ") + modo.cache).c_str());
        c.Exige("BEGIN");
        c.Exige("UPDATE t SET v = randomblob(400)");
        c.Exige("ROLLBACK");
        EXPECT_EQ(c.Conteudo(), original);

        c.Exige("BEGIN");
        c.Exige("UPDATE t SET v = zeroblob(300) || randomblob(100) WHERE k % 2 = 0");
        const QString metade = c.Conteudo();
        c.Exige("SAVEPOINT s");
        c.Exige("UPDATE t SET v = randomblob(500)");
        c.Exige("DELETE FROM t WHERE k % 3 = 0");
        c.Exige("ROLLBACK TO s");
        c.Exige("COMMIT");
        EXPECT_EQ(c.Conteudo(), metade);
        EXPECT_EQ(c.Integridade(), "ok\n");
        original = metade;
    }
}

// A process that dies inside its transaction, after pages of the database were written (a
// small cache, no syncs): the journal's records reached the file before those pages, and the
// next connection rolls the transaction back whole.
TEST_F(EscritaAgrupada, ProcessoMortoNaTransacaoDeixaABaseInteira) {
    for (const char *sincronia : {"OFF", "FULL"}) {
        SCOPED_TRACE(sincronia);
        const auto filho = teste::ExecutaComEspacoLimitado(qint64(1) << 40, [&] {
            Conexao c(arquivo);
            c.Exige((std::string("PRAGMA synchronous = ") + sincronia).c_str());
            c.Exige("PRAGMA cache_size = 10");
            c.Exige("BEGIN");
            c.Exige("UPDATE t SET v = randomblob(450)");
            c.Exige("DELETE FROM t WHERE k % 5 = 0");
            ::_exit(7); // no commit, no close: as a kill leaves it
            return QByteArray();
        });
        ASSERT_TRUE(filho.terminou);
        ASSERT_EQ(filho.codigo, 7);
        ASSERT_TRUE(QFileInfo::exists(arquivo + "-journal"));
        Conexao c(arquivo);
        EXPECT_EQ(c.Conteudo(), original);
        EXPECT_EQ(c.Integridade(), "ok\n");
    }
}

// A journal that cannot be written in full fails the commit, however late its gathered bytes
// reach the file; the rollback leaves no journal behind, and the database keeps its rows and
// takes the next transaction.
TEST_F(EscritaAgrupada, DiarioQueNaoCabeFalhaAConfirmacao) {
    // The journal would take about as much as the database: every limit cuts it short.
    ASSERT_GT(QFileInfo(arquivo).size(), 1024 * 1024);
    for (const qint64 limite : {64 * 1024, 300 * 1024, 1024 * 1024}) {
        SCOPED_TRACE(limite);
        const auto filho = teste::ExecutaComEspacoLimitado(limite, [&] {
            Conexao c(arquivo);
            c.Exige("PRAGMA synchronous = FULL");
            int rc = c.Executa("BEGIN");
            if (rc == SQLITE_OK)
                rc = c.Executa("UPDATE t SET v = randomblob(400)");
            if (rc == SQLITE_OK)
                rc = c.Executa("COMMIT");
            return QByteArray::number(rc);
        });
        ASSERT_TRUE(filho.terminou);
        EXPECT_NE(filho.relato, QByteArray::number(SQLITE_OK));
        // The failed transaction was rolled back and its journal removed.
        EXPECT_FALSE(QFileInfo::exists(arquivo + "-journal"));
        Conexao c(arquivo);
        EXPECT_EQ(c.Conteudo(), original);
        EXPECT_EQ(c.Integridade(), "ok\n");
        c.Exige("UPDATE t SET v = randomblob(400) WHERE k = 1");
        original = c.Conteudo();
    }
}

// The system's write, failing for journals: SQLite's default layer lets its calls be replaced.
using Pwrite = ssize_t (*)(int, const void *, size_t, off_t);
Pwrite pwriteReal = nullptr, pwrite64Real = nullptr;

bool EhDiario(int fd) {
    char caminho[64];
    std::snprintf(caminho, sizeof caminho, "/proc/self/fd/%d", fd);
    char alvo[4096];
    const ssize_t n = ::readlink(caminho, alvo, sizeof alvo);
    return n > 0 && std::string_view(alvo, size_t(n)).ends_with("-journal");
}

ssize_t PwriteSemDiario(int fd, const void *dados, size_t n, off_t deslocamento) {
    if (EhDiario(fd)) {
        errno = EIO;
        return -1;
    }
    return pwriteReal(fd, dados, n, deslocamento);
}

ssize_t Pwrite64SemDiario(int fd, const void *dados, size_t n, off_t deslocamento) {
    if (EhDiario(fd)) {
        errno = EIO;
        return -1;
    }
    return pwrite64Real(fd, dados, n, deslocamento);
}

void JournaisDeixamDeSerEscritos() {
    sqlite3_vfs *padrao = sqlite3_vfs_find("unix");
    ASSERT_NE(padrao, nullptr);
    pwriteReal = reinterpret_cast<Pwrite>(padrao->xGetSystemCall(padrao, "pwrite"));
    pwrite64Real = reinterpret_cast<Pwrite>(padrao->xGetSystemCall(padrao, "pwrite64"));
    if (pwriteReal)
        padrao->xSetSystemCall(padrao, "pwrite",
                               reinterpret_cast<sqlite3_syscall_ptr>(PwriteSemDiario));
    if (pwrite64Real)
        padrao->xSetSystemCall(padrao, "pwrite64",
                               reinterpret_cast<sqlite3_syscall_ptr>(Pwrite64SemDiario));
}

// A run lost where SQLite does not hear of it (a file control), in a transaction without syncs:
// the pages that a small cache then pushes out are not written, and after the process dies
// the next connection finds the rows as they were.
TEST_F(EscritaAgrupada, RegistrosPerdidosSemAvisoBarramAsPaginas) {
    const auto filho = teste::ExecutaComEspacoLimitado(qint64(1) << 40, [&] {
        Conexao c(arquivo);
        c.Exige("PRAGMA synchronous = OFF");
        c.Exige("BEGIN");
        // A few pages' records: the run stays gathered.
        c.Exige("UPDATE t SET v = randomblob(400) WHERE k <= 8");
        JournaisDeixamDeSerEscritos();
        int tamanho = 0;
        sqlite3_file_control(c.db, "main", SQLITE_FCNTL_CHUNK_SIZE, &tamanho);
        c.Exige("PRAGMA cache_size = 5");
        c.Executa("SELECT count(*) FROM t WHERE v > x'00'");
        ::_exit(7);
        return QByteArray();
    });
    ASSERT_TRUE(filho.terminou);
    ASSERT_EQ(filho.codigo, 7);
    Conexao c(arquivo);
    EXPECT_EQ(c.Conteudo(), original);
    EXPECT_EQ(c.Integridade(), "ok\n");
}

} // namespace
