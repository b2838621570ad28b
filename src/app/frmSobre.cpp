/*
 * Builds a modal dialog of fixed size entirely in code. The constructor creates the labels and the
 * button, stacks them in one column and ends with Form_Load, which writes the year and version
 * texts and then freezes the size. The dialog centres itself when it is shown.
 */
#include "app/frmSobre.h"

#include "store/estadoPrograma.h"
#include "widgets/qtFormularios.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zovi {

namespace {
// "@.@" over the first two characters of the version: "11" reads "1.1".
QString VersaoComPonto(const QString &versao) {
    // Padding guarantees two characters for the indexing below: "7" becomes " 7" and reads " .7".
    // Characters after the second are dropped, so "112" also reads "1.1".
    const QString digitos = versao.left(2).rightJustified(2, ' ');
    return QString(digitos[0]) + "." + digitos[1];
}
} // namespace

frmSobre::frmSobre(QWidget *parent) : QDialog(parent) {
    setObjectName("frmSobre");
    MolduraDialogo(this);
    setWindowFlag(Qt::WindowCloseButtonHint);
    setModal(true);

    lbltr2000 = new QLabel(this);
    lbltr2000->setObjectName("lbltr2000");
    lbltr2000->setFont(QFont("Arial", 18, QFont::Bold));
    lbltr2000->setStyleSheet("color: #000080;");
    lbltr2000->setAlignment(Qt::AlignCenter);
    const char *textos[] = {"Ministério da Quorela", "Secretaria da Orvena", ""};
    for (int i = 0; i < 3; ++i) {
        lblFrame[i] = new QLabel(QString::fromUtf8(textos[i]), this);
        lblFrame[i]->setObjectName(QString("lblFrame_%1").arg(i));
        lblFrame[i]->setAlignment(Qt::AlignCenter);
        lblFrame[i]->setFont(QFont("MS Sans Serif", 8));
    }
    cmdOk = new QPushButton("&Ok", this);
    cmdOk->setObjectName("cmdOk");
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(lbltr2000);
    for (QLabel *label : lblFrame)
        layout->addWidget(label);
    layout->addSpacing(12);
    layout->addWidget(cmdOk, 0, Qt::AlignHCenter);
    // Runs last because it writes to the labels and measures the finished layout.
    Form_Load();
}

void frmSobre::Form_Load() {
    setWindowTitle("Sobre a ZOVI " + AnoExercicio);
    lbltr2000->setText("ZOVI " + AnoExercicio);
    // The third label gets its text here, since the version and its date are program state.
    lblFrame[2]->setText("Versão " + VersaoComPonto(VersaoPrograma) + " de " + DataVersaoPrograma);
    // The texts must be set before this, as the width and height read below come from it.
    adjustSize();
    // Wide enough for the whole title beside the title bar's buttons.
    setFixedSize(std::max(width(), LarguraTitulo(windowTitle())), height());
}

void frmSobre::showEvent(QShowEvent *evento) {
    QDialog::showEvent(evento);
    CentralizaFormulario(this);
}

} // namespace zovi
