#include "delivery/windows/frmTolvex.h"

#include "delivery/transmissaoDeclaracao.h"
#include "platform/caixaMensagem.h"
#include "shell/ajuda.h"
#include "shell/windows/frmAjuda.h"
#include "store/estadoPrograma.h"
#include "widgets/qtFormularios.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zovi {

namespace {
constexpr int AjudaTransmissao = 6007;

const char *const TextoAviso =
    "A declaração deve ser transmitida pela <b>Internet</b> com a versão atualizada do "
    "programa de transmissão da OVN, o <b>Tolvex</b>.<br><br>"
    "O programa pode ser obtido na página da OVN na Internet, pelo endereço abaixo "
    "<b>(download)</b>.<br><br>"
    "Após instalá-lo, utilize a função <b>Transmitir via Internet</b> do menu "
    "<b>Declaração</b> para enviar a declaração e obter o recibo de entrega, que será "
    "gravado no disquete utilizado para a transmissão ou na pasta da declaração em "
    "<b>Declaracoes Gravadas</b>, na pasta do programa.";
} // namespace

frmTolvex::frmTolvex(QWidget *parent) : QDialog(parent) {
    setObjectName("frmTolvex");
    setWindowTitle(TituloTransmissao);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    lblTexto = new QLabel(QString::fromUtf8(TextoAviso), this);
    lblTexto->setObjectName("lblTexto");
    lblTexto->setWordWrap(true);
    lblTexto->setTextFormat(Qt::RichText);
    lblLink =
        new QLabel("<a href=\"" + EnderecoPaginaOVN + "\">" + EnderecoPaginaOVN + "</a>", this);
    lblLink->setObjectName("lblLink");
    lblLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    lblLink->setCursor(Qt::PointingHandCursor);
    connect(lblLink, &QLabel::linkActivated, this, [this] { lblLink_Click(); });

    cmdOk = new QPushButton("&Ok", this);
    cmdOk->setObjectName("cmdOk");
    cmdOk->setDefault(true);
    cmdAjuda = new QPushButton("Aju&da", this);
    cmdAjuda->setObjectName("cmdAjuda");
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { ExibeAjuda(this, AjudaTransmissao); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTexto);
    layout->addWidget(lblLink, 0, Qt::AlignCenter);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdOk);
    botoes->addWidget(cmdAjuda);
    botoes->addStretch();
    layout->addLayout(botoes);
    setFixedWidth(520);
}

void frmTolvex::lblLink_Click() {
    if (!AbreDocumento(EnderecoPaginaOVN))
        MostraCaixa(TextoSemNavegador + EnderecoPaginaOVN, Caixa::Ok | Caixa::Informacao,
                    TituloAplicacao);
}

void frmTolvex::showEvent(QShowEvent *evento) {
    QDialog::showEvent(evento);
    CentralizaFormulario(this);
}

void frmTolvex::keyPressEvent(QKeyEvent *evento) {
    switch (evento->key()) {
    case Qt::Key_Escape:
    case Qt::Key_O:
        cmdOk->click();
        return;
    case Qt::Key_D:
        cmdAjuda->click();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

} // namespace zovi
