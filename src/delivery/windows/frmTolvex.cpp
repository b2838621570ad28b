#include "delivery/windows/frmTolvex.h"

#include "delivery/transmissaoDeclaracao.h"
#include "platform/caixaMensagem.h"
#include "platform/transmissao.h"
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

// Here the transmission program comes with this program: the notice says where it is set up.
QString TextoAviso() {
    const auto negrito = [](const QString &texto) {
        return "<b>" + texto.toHtmlEscaped() + "</b>";
    };
    return QString::fromUtf8(
               "A declaração deve ser transmitida pela <b>Internet</b> com a versão atualizada "
               "do programa de transmissão da OVN, o <b>Tolvex</b>.<br><br>"
               "Neste computador o Tolvex acompanha o programa e só precisa ser configurado: "
               "no arquivo %1, seção %2, indique em %3 uma pasta existente (a declaração "
               "enviada é copiada para a sua subpasta %4) e em %5 a versão do Tolvex, de %6 a "
               "%7. Outro arquivo de configuração pode ser indicado em %8, na seção %9 do "
               "arquivo %10.<br><br>"
               "Após configurá-lo, utilize a função <b>Transmitir via Internet</b> do menu "
               "<b>Declaração</b> para enviar a declaração e obter o recibo de entrega, que será "
               "gravado no disquete utilizado para a transmissão ou na pasta da declaração em "
               "<b>Declaracoes Gravadas</b>, na pasta do programa.<br><br>"
               "Mais informações na página da OVN na Internet:")
        .arg(negrito(ArquivoConfiguracaoTransmissao(DiretorioPrograma)), negrito("[Tolvex]"),
             negrito("Path="), negrito(PastaFilaEntrega), negrito("Versao="),
             negrito(PrimeiraVersaoTransmissao()), negrito(UltimaVersaoTransmissao()),
             negrito("Configuracao="), negrito("[Transmissao]"))
        .arg(negrito(ArquivoIniPrograma()));
}
} // namespace

frmTolvex::frmTolvex(QWidget *parent) : QDialog(parent) {
    setObjectName("frmTolvex");
    setWindowTitle(TituloTransmissao);
    MolduraDialogo(this);
    setModal(true);

    lblTexto = new QLabel(TextoAviso(), this);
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
    // Fixed, as high as its text needs at that width.
    constexpr int Largura = 600;
    setFixedSize(Largura, layout->totalHeightForWidth(Largura));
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
