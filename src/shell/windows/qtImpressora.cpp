#include "shell/windows/qtImpressora.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace zovi {

QPrinter &ImpressoraPrograma() {
    // Kept for the whole run and never destroyed after the application object.
    static QPrinter *impressora = new QPrinter(QPrinter::HighResolution);
    return *impressora;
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
    dialogo->setWindowTitle("Configurar Impressora");
    dialogo->setOption(QAbstractPrintDialog::PrintToFile, true);
    if (auto *botoes = dialogo->findChild<QDialogButtonBox *>())
        if (QPushButton *ok = botoes->button(QDialogButtonBox::Ok))
            ok->setText("&OK");
    return dialogo;
}

} // namespace zovi
