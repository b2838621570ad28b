#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QDir;

namespace zovi {

// The one way the program writes a file: the bytes go to a temporary file in the destination's
// folder, every write is checked, the file is synced and closed, renamed over the destination
// and the folder synced. Until the rename the old file is untouched; on any failure the
// temporary file is removed and the system's reason is kept. A device for writers that stream
// (a PDF): what they write after a failure is dropped and the file is never put in place.
// Temporary files that a crash left behind for the same destination go when it is written again.
class EscritaSegura : public QIODevice {
public:
    enum class Conclusao {
        Falhou,                // nothing put in place: the old file untouched
        EmLugarSemSincronizar, // the new file in place, but the folder's sync failed: the rename
                               // may not outlive a crash
        Concluida              // in place and synced
    };

    explicit EscritaSegura(const QString &caminho);
    // Removes the temporary file unless the new file was put in place.
    ~EscritaSegura() override;
    EscritaSegura(const EscritaSegura &) = delete;
    EscritaSegura &operator=(const EscritaSegura &) = delete;

    // Removes the temporary files left for this destination, creates a new one and opens the
    // device for writing.
    bool Abre();
    // Writes every byte; false on a failure (this one or an earlier one).
    bool Grava(QByteArrayView bytes);
    // Syncs and closes the temporary file: what was written is on the disk.
    bool Sincroniza();
    // Syncs (when not done yet), renames the temporary file over the destination and syncs the
    // folder. A failure before the rename removes the temporary file and leaves the old file
    // untouched; a failure of the folder's sync comes after it, the new file in place. The
    // reason is kept either way.
    Conclusao Conclui();
    // Drops what was written.
    void Descarta();
    // Leaves the synced temporary file where it is, for a later run to put in place.
    void Conserva();

    const QString &Caminho() const { return caminho; }
    const QString &CaminhoTemporario() const { return temporario; }
    bool Falhou() const { return codigo != 0; }
    // The system's error number and text of the first failure.
    int CodigoFalha() const { return codigo; }
    QString Motivo() const;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *dados, qint64 tamanho) override;

private:
    friend class LoteEscritaSegura;
    bool Registra(int erro);
    void Fecha();
    // For a batch: closes the temporary file unsynced (the batch syncs its file system once).
    bool Termina();
    // Renames the synced temporary file over the destination; on a failure it goes.
    bool Renomeia();

    QString caminho;
    QString temporario;
    int descritor = -1;
    int codigo = 0;
    bool sincronizado = false;
    bool concluido = false;
};

// A run of safe writes made durable together: each file goes whole to its temporary name and is
// closed unsynced; Conclui then syncs their file systems once, renames each over its destination
// and syncs the renames once more. Until then no destination is touched: a run stopped halfway
// leaves only temporary files, which the next write of the same destination removes. The
// pending temporary files go with the batch.
class LoteEscritaSegura {
public:
    struct Resultado {
        QString caminho;
        EscritaSegura::Conclusao conclusao;
        QString motivo; // the system's reason of a failure
    };

    // Writes the whole content to a new temporary file for the destination (one pending
    // before for it is dropped); false with the system's reason, nothing kept.
    bool Grava(const QString &caminho, QByteArrayView conteudo, QString *motivo = nullptr);
    // True when a file of that folder is pending.
    bool PendenteNaPasta(const QString &pasta) const;
    bool Vazio() const { return escritas.empty(); }
    // Makes every pending file durable and puts it in place; the outcomes in the order written,
    // the batch empty after. A failed sync of the data leaves every destination untouched.
    // `avanca` is told the steps done of all: the sync of the data, each rename, the last sync.
    QList<Resultado>
    Conclui(const std::function<void(qsizetype feitos, qsizetype total)> &avanca = {});

private:
    std::vector<std::unique_ptr<EscritaSegura>> escritas;
    QSet<QString> pastas; // absolute paths of the pending files' folders
};

// Writes the whole content to the file through EscritaSegura; false with the system's reason in
// motivo (when given): the old file untouched, unless only the folder's sync failed.
bool GravaArquivoSeguro(const QString &caminho, QByteArrayView conteudo, QString *motivo = nullptr);

// Syncs a folder, so that a rename or a new file in it survives a crash; false with the
// system's reason.
bool SincronizaPasta(const QString &pasta, QString *motivo = nullptr);

// Tests make a folder's sync fail: the error number for the folder, 0 for none. An empty
// function gives the system back.
void DefineFalhaSincronizacaoPasta(std::function<int(const QString &pasta)> falha);

// The temporary files that EscritaSegura left for this destination (names made only by it: the
// destination's, a dot, seven letters or digits and ".tmp"; a name too long to take that suffix
// is cut and marked with a hash of the whole name), by their paths.
QStringList TemporariosDeixados(const QString &caminho);
// The same in the folder for every destination whose name the pattern (a regular expression of
// the whole name) matches.
QStringList TemporariosDeixados(const QDir &pasta, const QString &padraoDestino);
// True when the file name is one of EscritaSegura's temporary files, of any destination.
bool NomeTemporarioEscrita(const QString &nome);

// The system's text for an error number.
QString TextoErroSistema(int erro);

} // namespace zovi
