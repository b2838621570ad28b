#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QString>

namespace zovi {

// The one way the program writes a file: the bytes go to a temporary file in the destination's
// folder, every write is checked, the file is synced and closed, renamed over the destination
// and the folder synced. Until the rename the old file is untouched; on any failure the
// temporary file is removed and the system's reason is kept. A device for writers that stream
// (a PDF): what they write after a failure is dropped and the file is never put in place.
class EscritaSegura : public QIODevice {
public:
    explicit EscritaSegura(const QString &caminho);
    // Removes the temporary file unless the new file was put in place.
    ~EscritaSegura() override;
    EscritaSegura(const EscritaSegura &) = delete;
    EscritaSegura &operator=(const EscritaSegura &) = delete;

    // Creates the temporary file and opens the device for writing.
    bool Abre();
    // Writes every byte; false on a failure (this one or an earlier one).
    bool Grava(QByteArrayView bytes);
    // Syncs and closes the temporary file: what was written is on the disk.
    bool Sincroniza();
    // Syncs (when not done yet), renames the temporary file over the destination and syncs the
    // folder. False, the temporary file removed and the old file untouched, on any failure.
    bool Conclui();
    // Drops what was written.
    void Descarta();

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
    bool Registra(int erro);
    void Fecha();

    QString caminho;
    QString temporario;
    int descritor = -1;
    int codigo = 0;
    bool sincronizado = false;
    bool concluido = false;
};

// Writes the whole content to the file through EscritaSegura; false with the system's reason in
// motivo (when given), the old file untouched.
bool GravaArquivoSeguro(const QString &caminho, QByteArrayView conteudo, QString *motivo = nullptr);

// Syncs a folder, so that a rename or a new file in it survives a crash; false with the
// system's reason.
bool SincronizaPasta(const QString &pasta, QString *motivo = nullptr);

// The system's text for an error number.
QString TextoErroSistema(int erro);

} // namespace zovi
