/*
 * Slips a layer between SQLite and its "unix" file layer: calls pass down to the real file, but
 * the operations that change a database or its journal are counted first, and an armed one returns
 * an error instead. ArquivoFalho registers the layer and sets the state in injecao, which the
 * callbacks share, so a connection has to be opened while the object lives to be counted.
 * DigestoTabelas and IntegridadeArquivo read the file back through "unix" by name, which keeps
 * their own accesses out of the count, and TabelasDiferentes compares two such readings.
 */
#include "support/arquivoFalho.h"

#include <QCryptographicHash>
#include <QStringList>

#include <cstring>

#include <sqlite3.h>

namespace zovi::teste {

namespace {

// The one injector of the process: SQLite's file layers are process-wide.
struct Injecao {
    sqlite3_vfs *base = nullptr; // the layer under ours
    sqlite3_vfs camada{};
    int contadas = 0;
    int armada = 0; // 0: nothing fails
    TipoFalha tipo = TipoFalha::EntradaSaida;
    bool falhou = false;
} injecao;

// A file of ours: SQLite's part first, then the file of the layer under ours right after it.
struct ArquivoContado {
    sqlite3_file base;
    bool contado; // a main database or a main journal
    // Valid because Open is given a block of szOsFile bytes, which the constructor sets to this
    // struct plus the size of the lower layer's file.
    sqlite3_file *Real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

// Counts one operation; the code it must fail with, or SQLITE_OK.
int Conta(int codigoEntradaSaida) {
    ++injecao.contadas;
    const bool persiste = injecao.tipo == TipoFalha::DiscoPerdido;
    // Armed at 3, operations 1 and 2 pass, 3 fails and 4 passes again, unless the type is
    // DiscoPerdido, where every count from 3 on fails. With armada at 0 the count still rises, so
    // an unarmed run shows how many operations there are to fail.
    if (injecao.armada == 0 || injecao.contadas < injecao.armada ||
        (injecao.contadas > injecao.armada && !persiste))
        return SQLITE_OK;
    injecao.falhou = true;
    return injecao.tipo == TipoFalha::DiscoCheio ? SQLITE_FULL : codigoEntradaSaida;
}

// The cast holds because base is the first member of ArquivoContado, so both have the same
// address.
sqlite3_file *Real(sqlite3_file *f) {
    return reinterpret_cast<ArquivoContado *>(f)->Real();
}

int Close(sqlite3_file *f) {
    sqlite3_file *real = Real(f);
    const int r = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    // A null pMethods is how SQLite tells that a file is not open.
    f->pMethods = nullptr;
    return r;
}
int Read(sqlite3_file *f, void *dados, int quantos, sqlite3_int64 posicao) {
    return Real(f)->pMethods->xRead(Real(f), dados, quantos, posicao);
}
int Write(sqlite3_file *f, const void *dados, int quantos, sqlite3_int64 posicao) {
    // The error is returned before the lower layer is called, so a failed write leaves the file's
    // bytes untouched; Truncate and Sync work the same way. SQLITE_OK is 0, so the inner test is
    // true only for an error code. Other files, such as temporary ones, go straight through.
    if (reinterpret_cast<ArquivoContado *>(f)->contado)
        if (const int r = Conta(SQLITE_IOERR_WRITE))
            return r;
    return Real(f)->pMethods->xWrite(Real(f), dados, quantos, posicao);
}
int Truncate(sqlite3_file *f, sqlite3_int64 tamanho) {
    if (reinterpret_cast<ArquivoContado *>(f)->contado)
        if (const int r = Conta(SQLITE_IOERR_TRUNCATE))
            return r;
    return Real(f)->pMethods->xTruncate(Real(f), tamanho);
}
int Sync(sqlite3_file *f, int flags) {
    if (reinterpret_cast<ArquivoContado *>(f)->contado)
        if (const int r = Conta(SQLITE_IOERR_FSYNC))
            return r;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file *f, sqlite3_int64 *tamanho) {
    return Real(f)->pMethods->xFileSize(Real(f), tamanho);
}
int Lock(sqlite3_file *f, int nivel) {
    return Real(f)->pMethods->xLock(Real(f), nivel);
}
int Unlock(sqlite3_file *f, int nivel) {
    return Real(f)->pMethods->xUnlock(Real(f), nivel);
}
int CheckReservedLock(sqlite3_file *f, int *resultado) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), resultado);
}
int FileControl(sqlite3_file *f, int operacao, void *argumento) {
    return Real(f)->pMethods->xFileControl(Real(f), operacao, argumento);
}
int SectorSize(sqlite3_file *f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file *f) {
    // No memory-mapped writes: every write goes through xWrite, where it is counted.
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}

const sqlite3_io_methods Metodos = {
    1, // no shared memory nor memory map: the program's database runs in rollback-journal mode
    Close,       Read,       Write,
    Truncate,    Sync,       FileSize,
    Lock,        Unlock,     CheckReservedLock,
    FileControl, SectorSize, DeviceCharacteristics,
    nullptr,     nullptr,    nullptr,
    nullptr,     nullptr,    nullptr,
};

int Open(sqlite3_vfs *, sqlite3_filename nome, sqlite3_file *f, int flags, int *saida) {
    auto *arquivo = reinterpret_cast<ArquivoContado *>(f);
    arquivo->base.pMethods = nullptr;
    arquivo->contado = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
    sqlite3_file *real = arquivo->Real();
    // Zeroed so that, after a failed open, real->pMethods is non-null only if the lower layer set
    // it.
    std::memset(real, 0, size_t(injecao.base->szOsFile));
    const int r = injecao.base->xOpen(injecao.base, nome, real, flags, saida);
    // SQLite calls xClose even after a failed xOpen when pMethods is set. Ours is therefore set
    // whenever the lower file has methods, so that Close reaches it and frees what it holds.
    if (r == SQLITE_OK || real->pMethods)
        arquivo->base.pMethods = &Metodos;
    return r;
}

int Delete(sqlite3_vfs *, const char *nome, int sincroniza) {
    const size_t tamanho = std::strlen(nome);
    const char sufixo[] = "-journal";
    // sizeof counts the terminator, so the suffix is 8 characters: for "a.db-journal", 12 long,
    // the comparison starts at offset 4. The length test comes first because the subtraction would
    // wrap around on a shorter name. A failed delete leaves the journal on disk, and in
    // rollback-journal mode deleting it is what commits.
    if (tamanho >= sizeof sufixo - 1 &&
        std::strcmp(nome + tamanho - (sizeof sufixo - 1), sufixo) == 0)
        if (const int r = Conta(SQLITE_IOERR_DELETE))
            return r;
    return injecao.base->xDelete(injecao.base, nome, sincroniza);
}
int Access(sqlite3_vfs *, const char *nome, int flags, int *resultado) {
    return injecao.base->xAccess(injecao.base, nome, flags, resultado);
}
int FullPathname(sqlite3_vfs *, const char *nome, int tamanho, char *saida) {
    return injecao.base->xFullPathname(injecao.base, nome, tamanho, saida);
}
void *DlOpen(sqlite3_vfs *, const char *nome) {
    return injecao.base->xDlOpen(injecao.base, nome);
}
void DlError(sqlite3_vfs *, int tamanho, char *saida) {
    injecao.base->xDlError(injecao.base, tamanho, saida);
}
void (*DlSym(sqlite3_vfs *, void *biblioteca, const char *simbolo))(void) {
    return injecao.base->xDlSym(injecao.base, biblioteca, simbolo);
}
void DlClose(sqlite3_vfs *, void *biblioteca) {
    injecao.base->xDlClose(injecao.base, biblioteca);
}
int Randomness(sqlite3_vfs *, int tamanho, char *saida) {
    return injecao.base->xRandomness(injecao.base, tamanho, saida);
}
int Sleep(sqlite3_vfs *, int micro) {
    return injecao.base->xSleep(injecao.base, micro);
}
int CurrentTime(sqlite3_vfs *, double *agora) {
    return injecao.base->xCurrentTime(injecao.base, agora);
}
int GetLastError(sqlite3_vfs *, int tamanho, char *saida) {
    return injecao.base->xGetLastError ? injecao.base->xGetLastError(injecao.base, tamanho, saida)
                                       : 0;
}
int CurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *agora) {
    return injecao.base->xCurrentTimeInt64(injecao.base, agora);
}

// A connection of the test's own through the "unix" layer.
sqlite3 *AbreDireto(const QString &arquivo) {
    sqlite3 *banco = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so a missing file is an error and not a new empty
    // database. Write access is needed to roll back a hot journal. SQLite usually hands out a
    // handle even when opening fails, hence the close on that path.
    if (sqlite3_open_v2(arquivo.toUtf8().constData(), &banco, SQLITE_OPEN_READWRITE, "unix") !=
        SQLITE_OK) {
        sqlite3_close(banco);
        return nullptr;
    }
    return banco;
}

QStringList Linhas(sqlite3 *banco, const char *sql) {
    QStringList linhas;
    sqlite3_stmt *stmt = nullptr;
    // A statement that does not compile gives its error text as the only line, so
    // IntegridadeArquivo then returns the reason in place of "ok".
    if (sqlite3_prepare_v2(banco, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return {QString::fromUtf8(sqlite3_errmsg(banco))};
    while (sqlite3_step(stmt) == SQLITE_ROW)
        linhas << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return linhas;
}

} // namespace

// One object at a time: each construction resets the shared state and rebuilds the registered
// structure.
ArquivoFalho::ArquivoFalho() {
    injecao.base = sqlite3_vfs_find("unix");
    injecao.contadas = injecao.armada = 0;
    injecao.falhou = false;
    sqlite3_vfs &camada = injecao.camada;
    camada = {};
    // Version 2 of the structure is the first with xCurrentTimeInt64; the later fields stay null
    // from the reset above.
    camada.iVersion = 2;
    camada.szOsFile = int(sizeof(ArquivoContado)) + injecao.base->szOsFile;
    camada.mxPathname = injecao.base->mxPathname;
    camada.zName = "zovi-falha";
    camada.xOpen = Open;
    camada.xDelete = Delete;
    camada.xAccess = Access;
    camada.xFullPathname = FullPathname;
    camada.xDlOpen = DlOpen;
    camada.xDlError = DlError;
    camada.xDlSym = DlSym;
    camada.xDlClose = DlClose;
    camada.xRandomness = Randomness;
    camada.xSleep = Sleep;
    camada.xCurrentTime = CurrentTime;
    camada.xGetLastError = GetLastError;
    camada.xCurrentTimeInt64 = CurrentTimeInt64;
    // SQLite keeps the pointer and does not copy the structure, so camada has to be static. The 1
    // makes it the default for connections that name no layer.
    sqlite3_vfs_register(&camada, 1);
}

ArquivoFalho::~ArquivoFalho() {
    sqlite3_vfs_unregister(&injecao.camada);
    // Registering "unix" again makes it the default explicitly, not whichever layer SQLite would
    // pick after the removal.
    sqlite3_vfs_register(injecao.base, 1);
    injecao.armada = 0;
}

void ArquivoFalho::Conta() {
    injecao.contadas = injecao.armada = 0;
    injecao.falhou = false;
}

void ArquivoFalho::Arma(int n, TipoFalha tipo) {
    injecao.contadas = 0;
    // An n of 0 would arm nothing, since 0 is the disarmed state.
    injecao.armada = n;
    injecao.tipo = tipo;
    injecao.falhou = false;
}

void ArquivoFalho::Desarma() {
    // contadas and falhou are kept, so the outcome can still be read after disarming.
    injecao.armada = 0;
}

int ArquivoFalho::Contadas() const {
    return injecao.contadas;
}

bool ArquivoFalho::Falhou() const {
    return injecao.falhou;
}

QMap<QString, QByteArray> DigestoTabelas(const QString &arquivo) {
    QMap<QString, QByteArray> digestos;
    sqlite3 *banco = AbreDireto(arquivo);
    if (!banco)
        return digestos;
    const QStringList tabelas =
        Linhas(banco, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name");
    for (const QString &tabela : tabelas) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        sqlite3_stmt *stmt = nullptr;
        const QByteArray sql = "SELECT * FROM \"" + tabela.toUtf8() + "\" ORDER BY rowid";
        if (sqlite3_prepare_v2(banco, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            // The error text takes the place of the digest, so a table that cannot be queried
            // still has an entry to compare.
            digestos[tabela] = sqlite3_errmsg(banco);
            continue;
        }
        int linhas = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++linhas;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // The type goes into the hash before the bytes, so the integer 1 ("11|") differs
                // from the text '1' ("31|"), and NULL ("5|") from an empty text ("3|"). It is read
                // first because sqlite3_column_blob may convert the value, after which the type is
                // undefined.
                const char tipo = char('0' + sqlite3_column_type(stmt, i));
                hash.addData(QByteArrayView(&tipo, 1));
                if (tipo != '0' + SQLITE_NULL)
                    hash.addData(
                        QByteArrayView(static_cast<const char *>(sqlite3_column_blob(stmt, i)),
                                       sqlite3_column_bytes(stmt, i)));
                hash.addData(QByteArrayView("|", 1));
            }
        }
        sqlite3_finalize(stmt);
        // The row count before the colon is what TabelasDiferentes splits off for its message.
        digestos[tabela] = QByteArray::number(linhas) + ":" + hash.result().toHex();
    }
    sqlite3_close(banco);
    return digestos;
}

QString IntegridadeArquivo(const QString &arquivo) {
    sqlite3 *banco = AbreDireto(arquivo);
    if (!banco)
        return "does not open";
    const QStringList linhas = Linhas(banco, "PRAGMA integrity_check");
    sqlite3_close(banco);
    return linhas.mid(0, 3).join("; ");
}

QString TabelasDiferentes(const QMap<QString, QByteArray> &esperado,
                          const QMap<QString, QByteArray> &obtido) {
    QStringList diferentes;
    // "12:ab" against "13:cd" gives "t (12 -> 13 rows)"; equal counts mean that only the contents
    // differ. A table missing from obtido has nothing after the arrow.
    for (auto it = esperado.begin(); it != esperado.end(); ++it)
        if (obtido.value(it.key()) != it.value())
            diferentes << it.key() + " (" + QString::fromLatin1(it.value().split(':').value(0)) +
                              " -> " +
                              QString::fromLatin1(obtido.value(it.key()).split(':').value(0)) +
                              " rows)";
    // Tables found only in obtido, which the first loop cannot see. Two equal maps give an empty
    // string.
    for (auto it = obtido.begin(); it != obtido.end(); ++it)
        if (!esperado.contains(it.key()))
            diferentes << it.key() + " (new)";
    return diferentes.join(", ");
}

} // namespace zovi::teste
