/*
 * Keeps one QPrinter for the program and ties it to two entries of the settings file. The first
 * use builds the printer and applies the kept choice; the set-up dialog edits that same object,
 * and confirming it writes the choice back. When saved, at most one entry is filled, so a PDF path
 * means output to a file.
 */
#include "shell/windows/qtImpressora.h"

#include "store/estadoPrograma.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSettings>

namespace zovi {

namespace {
const QString ChaveArquivoPdf = "Impressao/ArquivoPdf";
const QString ChaveImpressora = "Impressao/Impressora";
const QString ArquivoPdfPadrao = "ZOVI2005.pdf";

// Leaves the printer as it is when the kept name is no longer installed but other printers are:
// with "A" kept and only "B" installed, neither branch runs.
void AplicaEscolhaGuardada(QPrinter &impressora) {
    const QSettings config(ArquivoIniPrograma(), QSettings::IniFormat);
    const QString arquivo = config.value(ChaveArquivoPdf).toString();
    const QString nome = config.value(ChaveImpressora).toString();
    const QStringList instaladas = QPrinterInfo::availablePrinterNames();
    if (arquivo.isEmpty() && !nome.isEmpty() && instaladas.contains(nome)) {
        // The printer may still be set to PDF from an earlier choice, so the format goes back to
        // native before the name is set.
        impressora.setOutputFormat(QPrinter::NativeFormat);
        impressora.setPrinterName(nome);
        return;
    }
    // Without a printer the PDF file is the printer: printing works without the set-up.
    if (!arquivo.isEmpty() || instaladas.isEmpty()) {
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(arquivo.isEmpty() ? QDir::home().filePath(ArquivoPdfPadrao)
                                                       : arquivo);
    }
}
} // namespace

QPrinter &ImpressoraPrograma() {
    // Kept for the whole run and never destroyed after the application object.
    static QPrinter *impressora = [] {
        auto *nova = new QPrinter(QPrinter::HighResolution);
        AplicaEscolhaGuardada(*nova);
        return nova;
    }();
    return *impressora;
}

void RestauraImpressoraPrograma() {
    AplicaEscolhaGuardada(ImpressoraPrograma());
}

void GuardaImpressoraPrograma() {
    QSettings config(ArquivoIniPrograma(), QSettings::IniFormat);
    // For a real printer this writes an empty path, which clears an earlier PDF choice; otherwise
    // the old path would win over the printer name on the next reading.
    config.setValue(ChaveArquivoPdf, ArquivoPdfImpressora());
    config.setValue(ChaveImpressora, ArquivoPdfImpressora().isEmpty()
                                         ? ImpressoraPrograma().printerName()
                                         : QString());
}

QString ArquivoPdfImpressora() {
    const QPrinter &impressora = ImpressoraPrograma();
    return impressora.outputFormat() == QPrinter::PdfFormat ? impressora.outputFileName()
                                                            : QString();
}

bool ImpressoraInstalada() {
    return !ArquivoPdfImpressora().isEmpty() || !QPrinterInfo::availablePrinterNames().isEmpty();
}

std::unique_ptr<QPrintDialog> DialogoConfiguracaoImpressora(QWidget *pai) {
    auto dialogo = std::make_unique<QPrintDialog>(&ImpressoraPrograma(), pai);
    QObject::connect(dialogo.get(), qOverload<>(&QDialog::accepted), &GuardaImpressoraPrograma);
    dialogo->setWindowTitle("Configurar Impressora");
    dialogo->setOption(QAbstractPrintDialog::PrintToFile, true);
    // A native system dialog has no Qt button box to find, so both look-ups are checked and the
    // caption then stays as it is.
    if (auto *botoes = dialogo->findChild<QDialogButtonBox *>())
        if (QPushButton *ok = botoes->button(QDialogButtonBox::Ok))
            ok->setText("&OK");
    return dialogo;
}

} // namespace zovi
