#include "store/escritaAgrupada.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>

namespace zovi {

namespace {

// An open file: ours in front, the default layer's right behind it.
struct Arquivo {
    sqlite3_file base;
    sqlite3_file *real;
    bool diario; // a main rollback journal: its appends are gathered
    // The error of a gathered write of this journal that failed: every later write and sync of
    // the journal fails with it, so no commit relies on a journal that lacks records. A rollback
    // still reads what reached the file.
    int erro;
    bool semAviso; // a run of this journal was lost where no caller hears of it
};
static_assert(sizeof(Arquivo) % 8 == 0);

// The default layer writes at most 128 KiB - 1 bytes in one call.
constexpr int Capacidade = 120 * 1024;

// The one run of gathered bytes in the process: its journal, its offset, its bytes.
struct Pendente {
    std::mutex trava;
    Arquivo *dono = nullptr;
    sqlite3_int64 inicio = 0;
    int tamanho = 0;
    alignas(64) char dados[Capacidade];
};
Pendente pendente;

// Open journals whose gathered run was lost where no caller hears of it (an unlock, a file
// control, a read, another file's closing): until they are closed no other file is written or
// truncated, so no database page goes out without the record that would undo it.
int furados = 0;

sqlite3_vfs *camadaReal = nullptr;
sqlite3_vfs camada;

// Writes the gathered run to its journal (under the lock); `ouvido`: the caller passes a
// failure on to SQLite.
int Descarrega(bool ouvido) {
    Arquivo *a = pendente.dono;
    if (!a)
        return SQLITE_OK;
    pendente.dono = nullptr;
    const int rc =
        a->real->pMethods->xWrite(a->real, pendente.dados, pendente.tamanho, pendente.inicio);
    pendente.tamanho = 0;
    if (rc != SQLITE_OK) {
        a->erro = rc;
        if (!ouvido && !a->semAviso) {
            a->semAviso = true;
            ++furados;
        }
    }
    return rc;
}

// The file's gathered bytes written, when it holds them.
int DescarregaProprio(Arquivo *a, bool ouvido) {
    return pendente.dono == a ? Descarrega(ouvido) : SQLITE_OK;
}

// Whether a file other than a journal may be written or truncated.
int PodeAlterar(const Arquivo *a) {
    return a->diario || furados == 0 ? SQLITE_OK : SQLITE_IOERR_WRITE;
}

Arquivo *De(sqlite3_file *f) {
    return reinterpret_cast<Arquivo *>(f);
}

const sqlite3_io_methods *Real(Arquivo *a) {
    return a->real->pMethods;
}

int Fecha(sqlite3_file *f) {
    Arquivo *a = De(f);
    std::lock_guard trava(pendente.trava);
    const bool proprio = pendente.dono == a;
    const int rc = Descarrega(false);
    if (a->semAviso)
        --furados;
    const int fechado = Real(a)->xClose(a->real);
    return fechado == SQLITE_OK && proprio ? rc : fechado;
}

int Le(sqlite3_file *f, void *destino, int n, sqlite3_int64 deslocamento) {
    Arquivo *a = De(f);
    {
        // A run that cannot be written is lost; what reached the file is read.
        std::lock_guard trava(pendente.trava);
        DescarregaProprio(a, false);
    }
    return Real(a)->xRead(a->real, destino, n, deslocamento);
}

int Escreve(sqlite3_file *f, const void *origem, int n, sqlite3_int64 deslocamento) {
    Arquivo *a = De(f);
    std::lock_guard trava(pendente.trava);
    if (a->erro != SQLITE_OK)
        return a->erro;
    if (a->diario && pendente.dono == a && deslocamento == pendente.inicio + pendente.tamanho &&
        n <= Capacidade - pendente.tamanho) {
        std::memcpy(pendente.dados + pendente.tamanho, origem, size_t(n));
        pendente.tamanho += n;
        return SQLITE_OK;
    }
    // Whatever was gathered goes first: a journal's records reach its file before the
    // database's pages they protect.
    if (int rc = Descarrega(true); rc != SQLITE_OK)
        return rc;
    if (int rc = PodeAlterar(a); rc != SQLITE_OK)
        return rc;
    if (a->diario && n <= Capacidade) {
        std::memcpy(pendente.dados, origem, size_t(n));
        pendente.dono = a;
        pendente.inicio = deslocamento;
        pendente.tamanho = n;
        return SQLITE_OK;
    }
    return Real(a)->xWrite(a->real, origem, n, deslocamento);
}

int Trunca(sqlite3_file *f, sqlite3_int64 tamanho) {
    Arquivo *a = De(f);
    std::lock_guard trava(pendente.trava);
    if (int rc = Descarrega(true); rc != SQLITE_OK)
        return rc;
    if (int rc = PodeAlterar(a); rc != SQLITE_OK)
        return rc;
    return Real(a)->xTruncate(a->real, tamanho);
}

int Sincroniza(sqlite3_file *f, int opcoes) {
    Arquivo *a = De(f);
    std::lock_guard trava(pendente.trava);
    if (int rc = Descarrega(true); rc != SQLITE_OK)
        return rc;
    if (a->erro != SQLITE_OK)
        return a->erro;
    return Real(a)->xSync(a->real, opcoes);
}

int Tamanho(sqlite3_file *f, sqlite3_int64 *tamanho) {
    Arquivo *a = De(f);
    std::lock_guard trava(pendente.trava);
    if (int rc = DescarregaProprio(a, true); rc != SQLITE_OK)
        return rc;
    return Real(a)->xFileSize(a->real, tamanho);
}

int Trava(sqlite3_file *f, int nivel) {
    Arquivo *a = De(f);
    return Real(a)->xLock(a->real, nivel);
}

int Destrava(sqlite3_file *f, int nivel) {
    Arquivo *a = De(f);
    {
        // Another connection may read what this one wrote once the lock is gone.
        std::lock_guard trava(pendente.trava);
        Descarrega(false);
    }
    return Real(a)->xUnlock(a->real, nivel);
}

int ConfereReserva(sqlite3_file *f, int *reservado) {
    Arquivo *a = De(f);
    return Real(a)->xCheckReservedLock(a->real, reservado);
}

int Controla(sqlite3_file *f, int operacao, void *argumento) {
    Arquivo *a = De(f);
    {
        // SQLite does not hear of every file control's result.
        std::lock_guard trava(pendente.trava);
        Descarrega(false);
    }
    return Real(a)->xFileControl(a->real, operacao, argumento);
}

int TamanhoSetor(sqlite3_file *f) {
    Arquivo *a = De(f);
    return Real(a)->xSectorSize(a->real);
}

int Caracteristicas(sqlite3_file *f) {
    Arquivo *a = De(f);
    return Real(a)->xDeviceCharacteristics(a->real);
}

int MapeiaShm(sqlite3_file *f, int regiao, int tamanho, int estender, void volatile **p) {
    Arquivo *a = De(f);
    return Real(a)->xShmMap(a->real, regiao, tamanho, estender, p);
}

int TravaShm(sqlite3_file *f, int deslocamento, int n, int opcoes) {
    Arquivo *a = De(f);
    return Real(a)->xShmLock(a->real, deslocamento, n, opcoes);
}

void BarreiraShm(sqlite3_file *f) {
    Arquivo *a = De(f);
    Real(a)->xShmBarrier(a->real);
}

int DesmapeiaShm(sqlite3_file *f, int apagar) {
    Arquivo *a = De(f);
    return Real(a)->xShmUnmap(a->real, apagar);
}

int Obtem(sqlite3_file *f, sqlite3_int64 deslocamento, int n, void **p) {
    Arquivo *a = De(f);
    {
        std::lock_guard trava(pendente.trava);
        if (int rc = DescarregaProprio(a, true); rc != SQLITE_OK)
            return rc;
    }
    return Real(a)->xFetch(a->real, deslocamento, n, p);
}

int Libera(sqlite3_file *f, sqlite3_int64 deslocamento, void *p) {
    Arquivo *a = De(f);
    return Real(a)->xUnfetch(a->real, deslocamento, p);
}

// The methods of our files, one table per version of the default layer's.
sqlite3_io_methods Metodos(int versao) {
    sqlite3_io_methods m{};
    m.iVersion = versao;
    m.xClose = Fecha;
    m.xRead = Le;
    m.xWrite = Escreve;
    m.xTruncate = Trunca;
    m.xSync = Sincroniza;
    m.xFileSize = Tamanho;
    m.xLock = Trava;
    m.xUnlock = Destrava;
    m.xCheckReservedLock = ConfereReserva;
    m.xFileControl = Controla;
    m.xSectorSize = TamanhoSetor;
    m.xDeviceCharacteristics = Caracteristicas;
    if (versao >= 2) {
        m.xShmMap = MapeiaShm;
        m.xShmLock = TravaShm;
        m.xShmBarrier = BarreiraShm;
        m.xShmUnmap = DesmapeiaShm;
    }
    if (versao >= 3) {
        m.xFetch = Obtem;
        m.xUnfetch = Libera;
    }
    return m;
}

const sqlite3_io_methods *MetodosDaVersao(int versao) {
    static const sqlite3_io_methods v1 = Metodos(1), v2 = Metodos(2), v3 = Metodos(3);
    return versao <= 1 ? &v1 : versao == 2 ? &v2 : &v3;
}

int Abre(sqlite3_vfs *, sqlite3_filename nome, sqlite3_file *f, int opcoes, int *opcoesSaida) {
    Arquivo *a = De(f);
    a->real = reinterpret_cast<sqlite3_file *>(a + 1);
    a->real->pMethods = nullptr;
    a->diario = (opcoes & SQLITE_OPEN_MAIN_JOURNAL) != 0;
    a->erro = SQLITE_OK;
    a->semAviso = false;
    const int rc = camadaReal->xOpen(camadaReal, nome, a->real, opcoes, opcoesSaida);
    // The default layer's file is closed through ours whenever it set its methods.
    a->base.pMethods = a->real->pMethods ? MetodosDaVersao(a->real->pMethods->iVersion) : nullptr;
    return rc;
}

int Apaga(sqlite3_vfs *, const char *nome, int sincronizaPasta) {
    {
        std::lock_guard trava(pendente.trava);
        if (int rc = Descarrega(true); rc != SQLITE_OK)
            return rc;
    }
    return camadaReal->xDelete(camadaReal, nome, sincronizaPasta);
}

int Acessa(sqlite3_vfs *, const char *nome, int opcoes, int *resultado) {
    return camadaReal->xAccess(camadaReal, nome, opcoes, resultado);
}

int CaminhoCompleto(sqlite3_vfs *, const char *nome, int n, char *saida) {
    return camadaReal->xFullPathname(camadaReal, nome, n, saida);
}

void *AbreBiblioteca(sqlite3_vfs *, const char *nome) {
    return camadaReal->xDlOpen(camadaReal, nome);
}

void ErroBiblioteca(sqlite3_vfs *, int n, char *saida) {
    camadaReal->xDlError(camadaReal, n, saida);
}

void (*SimboloBiblioteca(sqlite3_vfs *, void *biblioteca, const char *simbolo))(void) {
    return camadaReal->xDlSym(camadaReal, biblioteca, simbolo);
}

void FechaBiblioteca(sqlite3_vfs *, void *biblioteca) {
    camadaReal->xDlClose(camadaReal, biblioteca);
}

int Aleatorio(sqlite3_vfs *, int n, char *saida) {
    return camadaReal->xRandomness(camadaReal, n, saida);
}

int Dorme(sqlite3_vfs *, int microssegundos) {
    return camadaReal->xSleep(camadaReal, microssegundos);
}

int Agora(sqlite3_vfs *, double *agora) {
    return camadaReal->xCurrentTime(camadaReal, agora);
}

int UltimoErro(sqlite3_vfs *, int n, char *saida) {
    return camadaReal->xGetLastError(camadaReal, n, saida);
}

int AgoraInteiro(sqlite3_vfs *, sqlite3_int64 *agora) {
    return camadaReal->xCurrentTimeInt64(camadaReal, agora);
}

int DefineChamada(sqlite3_vfs *, const char *nome, sqlite3_syscall_ptr chamada) {
    return camadaReal->xSetSystemCall(camadaReal, nome, chamada);
}

sqlite3_syscall_ptr ObtemChamada(sqlite3_vfs *, const char *nome) {
    return camadaReal->xGetSystemCall(camadaReal, nome);
}

const char *ProximaChamada(sqlite3_vfs *, const char *nome) {
    return camadaReal->xNextSystemCall(camadaReal, nome);
}

} // namespace

void InstalaEscritaAgrupada() {
    static const bool instalada = [] {
        camadaReal = sqlite3_vfs_find(nullptr);
        if (!camadaReal)
            return false;
        camada = sqlite3_vfs{};
        camada.iVersion = camadaReal->iVersion;
        camada.szOsFile = int(sizeof(Arquivo)) + camadaReal->szOsFile;
        camada.mxPathname = camadaReal->mxPathname;
        camada.zName = "zovi-agrupada";
        camada.xOpen = Abre;
        camada.xDelete = Apaga;
        camada.xAccess = Acessa;
        camada.xFullPathname = CaminhoCompleto;
        camada.xDlOpen = camadaReal->xDlOpen ? AbreBiblioteca : nullptr;
        camada.xDlError = camadaReal->xDlError ? ErroBiblioteca : nullptr;
        camada.xDlSym = camadaReal->xDlSym ? SimboloBiblioteca : nullptr;
        camada.xDlClose = camadaReal->xDlClose ? FechaBiblioteca : nullptr;
        camada.xRandomness = Aleatorio;
        camada.xSleep = Dorme;
        camada.xCurrentTime = Agora;
        camada.xGetLastError = UltimoErro;
        if (camada.iVersion >= 2)
            camada.xCurrentTimeInt64 = camadaReal->xCurrentTimeInt64 ? AgoraInteiro : nullptr;
        if (camada.iVersion >= 3) {
            camada.xSetSystemCall = camadaReal->xSetSystemCall ? DefineChamada : nullptr;
            camada.xGetSystemCall = camadaReal->xGetSystemCall ? ObtemChamada : nullptr;
            camada.xNextSystemCall = camadaReal->xNextSystemCall ? ProximaChamada : nullptr;
        }
        return sqlite3_vfs_register(&camada, 1) == SQLITE_OK;
    }();
    (void)instalada;
}

} // namespace zovi
