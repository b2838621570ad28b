/*
 * Builds a grey panel with an icon and a bold text centred in it, then fills in the text and the
 * help topic from program-wide state. That state is read once, during construction, so
 * TextoJanelaImpeditiva and FichaCorrente must be set before the window is created.
 */
#include "shell/windows/frmJanela_Impeditiva.h"

#include "shell/despachoFichas.h"
#include "store/estadoPrograma.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

namespace zovi {

namespace {
// The help topic of the sheet the notice stands in place of, as its window would set it; none
// for a sheet that cannot be blocked.
int ContextoDaFicha(const QString &ficha) {
    // The test comes first so that JanelaDaFicha is asked only about sheets that can be blocked; a
    // sheet without a help number also gives 0.
    return FichaImpedivel(ficha) ? JanelaDaFicha(ficha).ajuda.value_or(0) : 0;
}
} // namespace

frmJanela_Impeditiva::frmJanela_Impeditiva(QWidget *parent) : QWidget(parent) {
    setObjectName("frmJanela_Impeditiva");
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(paleta);

    auto *Picture1 = new QWidget(this);
    Picture1->setObjectName("Picture1");
    auto *Picture2 = new QLabel(Picture1);
    Picture2->setObjectName("Picture2");
    Picture2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Label1 = new QLabel("Dados Iniciais", Picture1);
    Label1->setObjectName("Label1");
    Label1->setFont(QFont("Arial", 8, QFont::Bold));
    Label1->setStyleSheet("color: #000080;");
    Label1->setAlignment(Qt::AlignCenter);
    auto *linha = new QHBoxLayout(Picture1);
    linha->addStretch();
    linha->addWidget(Picture2);
    linha->addWidget(Label1);
    linha->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(Picture1);
    layout->addStretch();
    // Runs last because it writes to Label1, which must exist by then; its text replaces the
    // initial "Dados Iniciais".
    Form_Load();
}

void frmJanela_Impeditiva::Form_Load() {
    Label1->setText(TextoJanelaImpeditiva);
    setProperty("HelpContextID", ContextoDaFicha(FichaCorrente));
}

} // namespace zovi
