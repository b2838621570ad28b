#include "app/frmMDIZovi.h"

#include "app/servicosLoja.h"
#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "sheets/engine/percursoFichas.h"
#include "shell/arvoreFichas.h"
#include "shell/cargaPrincipal.h"
#include "shell/estadoComandos.h"
#include "shell/execucaoProtegida.h"
#include "shell/lancadorDialogos.h"
#include "shell/windows/frmAjuda.h"
#include "store/bancoDados.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "store/textoErro.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPainter>
#include <QPen>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <utility>

namespace zovi {

namespace {
QPointer<MDIZovi> janelaPrincipal;

constexpr int IntervaloTimer1 = 200;
constexpr int LarguraPastas = 340; // most sheet names whole (a longer one is cut in its middle)
constexpr int LarguraMinimaPastas = 160;
// Below this available height the window opens maximized.
constexpr int AlturaTelaPequena = 900;
// The share of such a screen the window takes when it is restored.
constexpr double FracaoTelaRestaurada = 0.9;
constexpr int LarguraRazaoVisivel = 45;
const QColor CinzaPaineis(0xC0, 0xC0, 0xC0);
const QString MascaraCnpj = "@@.@@@.@@@/@@@@-@@";
constexpr int BotaoAjuda = 12;

// The help button's own icon, a question mark on a blue disc: the style's stand-in without an
// icon theme looks like an error sign.
QIcon IconeAjuda() {
    QPixmap figura(32, 32);
    figura.fill(Qt::transparent);
    QPainter pintor(&figura);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(QColor(0x1f, 0x5f, 0xbf));
    pintor.drawEllipse(QRectF(1, 1, 30, 30));
    QFont fonte("Liberation Sans");
    fonte.setPixelSize(24);
    fonte.setBold(true);
    pintor.setFont(fonte);
    pintor.setPen(Qt::white);
    pintor.drawText(figura.rect(), Qt::AlignCenter, "?");
    return QIcon(figura);
}

} // namespace

QIcon IconePrograma() {
    QIcon icone;
    for (int lado : {16, 32, 48, 64}) {
        QPixmap figura(lado, lado);
        figura.fill(Qt::transparent);
        QPainter pintor(&figura);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.scale(lado / 64.0, lado / 64.0);
        // A form: a white page under a blue band with the year, lines and the name.
        const QColor azul(0x1f, 0x4e, 0x79);
        pintor.setPen(QPen(azul, 3));
        pintor.setBrush(Qt::white);
        pintor.drawRoundedRect(QRectF(10, 4, 44, 56), 3, 3);
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(azul);
        pintor.drawRoundedRect(QRectF(10, 4, 44, 12), 3, 3);
        for (int linha = 0; linha < 4; ++linha) {
            pintor.setPen(QPen(QColor(0x7f, 0x7f, 0x7f), 2));
            pintor.drawLine(16, 24 + 7 * linha, 36, 24 + 7 * linha);
            pintor.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 2));
            pintor.drawLine(40, 24 + 7 * linha, 48, 24 + 7 * linha);
        }
        QFont fonte("Liberation Sans");
        fonte.setBold(true);
        fonte.setPixelSize(9);
        pintor.setFont(fonte);
        pintor.setPen(Qt::white);
        pintor.drawText(QRectF(10, 4, 44, 12), Qt::AlignCenter, "2005");
        fonte.setPixelSize(8);
        pintor.setFont(fonte);
        pintor.setPen(azul);
        pintor.drawText(QRectF(10, 50, 44, 9), Qt::AlignCenter, "ZOVI");
        pintor.end();
        icone.addPixmap(figura);
    }
    return icone;
}

namespace {

// A toolbar icon greyed and faded when its command is unavailable: the style's own disabled
// form of these icons hardly differs from the enabled one.
QIcon ComFormaDesabilitada(const QIcon &icone) {
    QIcon resultado = icone;
    for (int lado : {16, 22, 24, 32}) {
        QImage imagem =
            icone.pixmap(lado, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x) {
                const QColor cor = imagem.pixelColor(x, y);
                const int cinza = 160 + qGray(cor.rgb()) * 95 / 255;
                imagem.setPixelColor(x, y, QColor(cinza, cinza, cinza, cor.alpha() * 2 / 5));
            }
        resultado.addPixmap(QPixmap::fromImage(imagem), QIcon::Disabled);
    }
    return resultado;
}

// A text laid into an "@" pattern: right-aligned, blanks where characters are missing.
QString FormataArroba(const QString &texto, const QString &padrao) {
    const int posicoes = padrao.count('@');
    QString resto = texto.right(posicoes).rightJustified(posicoes, ' ');
    QString resultado;
    int i = 0;
    for (const QChar c : padrao)
        resultado += c == '@' ? resto[i++] : c;
    return resultado;
}

// The grid a control belongs to (the grid itself or its cell editor), inside the window.
QAbstractItemView *GradeDe(QWidget *controle, QWidget *janela) {
    for (QWidget *w = controle; w && w != janela; w = w->parentWidget())
        if (auto *grade = qobject_cast<QAbstractItemView *>(w))
            return grade;
    return nullptr;
}

bool EntradaDeDados(QWidget *controle) {
    return qobject_cast<QComboBox *>(controle) || qobject_cast<QLineEdit *>(controle) ||
           qobject_cast<QAbstractSpinBox *>(controle);
}

struct ItemMenu {
    const char *nome;
    const char *legenda;
    QKeySequence atalho;
    int ajuda;
    std::vector<ItemMenu> filhos;
    bool separador = false;
    bool abreTopico = false; // the item opens its help topic
};

ItemMenu Separador() {
    return {"", "", {}, 0, {}, true};
}
ItemMenu Topico(const char *nome, const char *legenda, int topico) {
    return {nome, legenda, {}, topico, {}, false, true};
}
ItemMenu Submenu(const char *nome, const char *legenda, std::vector<ItemMenu> filhos) {
    return {nome, legenda, {}, 0, std::move(filhos)};
}

std::vector<ItemMenu> MenuAjuda() {
    return {
        {"mnuConteudo", "&Conteúdo", {}, 0, {}},
        Separador(),
        Submenu(
            "mnuInstr_Preenchimento", "Instruções de &Preenchimento",
            {Topico("mnuInstr_Indice", "Índice", 9100),
             Topico("mnuInstr_Apresentacao", "Apresentação", 9200),
             Submenu(
                 "mnuInstr_ConsideracoesGerais", "Considerações Gerais",
                 {Topico("mnuConsideracoes_Introducao", "Introdução", 9301),
                  Topico("mnuConsideracoes_EntregaDecl", "Entrega da Declaração", 9302),
                  Topico("mnuConsideracoes_EntredaEsp", "Entrega em Situações Especiais", 9303),
                  Topico("mnuConsideracoes_Retificacao", "Retificação da ZOVI", 9304),
                  Topico("mnuConsideracoes_Documentacao", "Documentação", 9305),
                  Topico("mnuConsideracoes_Penalidades", "Penalidades e Acréscimos Legais", 9306),
                  Topico("mnuConsideracoes_Programa", "Programa de Recuperação Fiscal - Refis",
                         9307)}),
             Submenu("mnuInstr_Abertura", "Abertura e Preenchimento da ZOVI",
                     {Topico("mnuInstr_AberturaNova", "Abertura de Nova Declaração", 9408),
                      Topico("mnuInstr_AberturaEstrutura", "Estrutura da ZOVI", 9409),
                      Topico("mnuInstr_AberturaPreenchimento", "Preenchimento das Fichas", 9410),
                      Topico("mnuInstr_AberturaCadastro", "Pasta Cadastro", 7100),
                      Topico("mnuInstr_AberturaIRPJ", "Pasta IRPJ", 7200),
                      Topico("mnuInstr_AberturaCSLL", "Pasta CSLL", 7300),
                      Topico("mnuInstr_AberturaRET", "Pasta RET", 8000),
                      Topico("mnuInstr_AberturaPISPASEP", "Pasta PIS/Pasep - Cofins", 7400),
                      Topico("mnuInstr_AberturaIPI", "Pasta IPI", 7600),
                      Topico("mnuInstr_AberturaInformacoes", "Pasta Informações", 7800)}),
             Submenu("mnuInstr_ConsideracoesAdicionais", "Considerações Adicionais",
                     {Topico("mnuInstr_ConsideracoesIRPJ", "IRPJ", 9518),
                      Topico("mnuInstr_ConsideracoesCSLL", "CSLL", 9519),
                      Topico("mnuInstr_ConsideracoesImuneIsenta", "Imune ou Isenta", 9520),
                      Topico("mnuInstr_ConsideracoesPISPASEP_COFINS", "PIS/Pasep e Cofins", 9521),
                      Topico("mnuInstr_ConsideracoesIPI", "IPI", 9522),
                      Topico("mnuInstr_ConsideracoesVariacoes", "Variações Cambiais", 9523),
                      Topico("mnuPrecosTransferencia", "Preços de Transferência", 9524),
                      Topico("mnuCSRF", "CSRF", 9525), Topico("mnuCOSIRF", "COSIRF", 9526)})}),
        Topico("mnuInstr_Importacao", "Instruções de &Importação", 6501),
        Topico("mnuInstr_Navegacao", "Instruções de &Navegação", 2003),
        Separador(),
        {"mnuAcessoInternet", "&Acesso à Página da OVN na Internet", {}, 0, {}},
        Separador(),
        {"mnuSobre", "&Sobre a ZOVI 2005", {}, 0, {}},
    };
}

const QKeySequence Ctrl(Qt::Key tecla) {
    return QKeySequence(Qt::CTRL | tecla);
}

std::vector<ItemMenu> MenusPrincipais() {
    return {
        {"mnuDeclaracao",
         "&Declaração",
         {},
         0,
         {{"mnuNova_Decla", "&Nova...", Ctrl(Qt::Key_N), 6000, {}},
          {"mnuAbrir_Decla", "&Abrir...", Ctrl(Qt::Key_A), 6001, {}},
          {"mnuImportar_Decla", "I&mportar...", Ctrl(Qt::Key_M), 6002, {}},
          Separador(),
          {"mnuFechar_Decla", "&Fechar", Ctrl(Qt::Key_F), 6003, {}},
          Separador(),
          {"mnuExcluir_Decla", "&Excluir...", Ctrl(Qt::Key_E), 6004, {}},
          Separador(),
          {"mnuVerif_Pend", "Verificar &Pendências", Ctrl(Qt::Key_P), 6005, {}},
          {"mnuGravar_Disq", "&Gravar Declaração para Entrega à OVN...", Ctrl(Qt::Key_G), 6006, {}},
          Separador(),
          {"mnuTrans_Internet", "&Transmitir via Internet...", Ctrl(Qt::Key_T), 6007, {}},
          Separador(),
          {"mnuImprimir",
           "&Imprimir",
           {},
           6008,
           {{"mnuImpr_Decla", "&Declaração...", Ctrl(Qt::Key_D), 6009, {}},
            {"mnuImpr_FichaCorrente", "F&icha Corrente", Ctrl(Qt::Key_I), 6015, {}},
            {"mnuImpr_Recibo", "&Recibo...", Ctrl(Qt::Key_R), 6010, {}}}},
          {"mnuConfig_Impr", "&Configurar Impressão...", {}, 6011, {}},
          Separador(),
          {"mnuSair", "&Sair", Ctrl(Qt::Key_S), 6012, {}}}},
        {"mnuFerramentas",
         "&Ferramentas",
         {},
         0,
         {{"mnuCopia_Seguranca", "Gravar Cópia de &Segurança...", {}, 6013, {}},
          {"mnuRecup_Seguranca", "&Recuperar Cópia de Segurança...", {}, 6014, {}}}},
        {"mnuAjuda", "&Ajuda", {}, 0, MenuAjuda()},
    };
}
} // namespace

void MDIZovi::EnviaTecla(QWidget *destino, int tecla) {
    if (!destino)
        return;
    QKeyEvent pressiona(QEvent::KeyPress, tecla, Qt::NoModifier);
    QKeyEvent solta(QEvent::KeyRelease, tecla, Qt::NoModifier);
    QCoreApplication::sendEvent(destino, &pressiona);
    QCoreApplication::sendEvent(destino, &solta);
}

MDIZovi *JanelaPrincipal() {
    return janelaPrincipal;
}

MDIZovi::MDIZovi(QWidget *parent) : QMainWindow(parent) {
    setObjectName("MDIZovi");
    setWindowTitle(TituloAplicacao);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 600);
    MontaMenus();
    MontaBarra();
    MontaPaineis();
    // F1 anywhere in the window (a sheet's field, the tree of sheets) opens the open sheet's
    // topic, as the Conteúdo item does.
    auto *ajuda = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(ajuda, &QShortcut::activated, this, [this] { mnuConteudo_Click(); });
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    janelaPrincipal = this;
    DefineAmbienteShell(this);
}

void MDIZovi::MostraNaTela() {
    const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect disponivel = tela ? tela->availableGeometry() : QRect();
    if (disponivel.isValid() && disponivel.height() < AlturaTelaPequena) {
        // Restored, the window keeps its title bar and borders on the screen: its normal size
        // leaves them room. It is also the size where no window manager maximizes it.
        QRect normal(QPoint(), disponivel.size() * FracaoTelaRestaurada);
        normal.moveCenter(disponivel.center());
        setGeometry(normal);
        showMaximized();
        return;
    }
    if (disponivel.isValid())
        resize(size().boundedTo(disponivel.size()));
    show();
}

MDIZovi::~MDIZovi() {
    DefineAmbienteShell(nullptr);
    FechaBancoPrincipal();
}

void MDIZovi::MontaMenus() {
    std::function<void(QMenu *, const std::vector<ItemMenu> &)> preenche =
        [&](QMenu *menu, const std::vector<ItemMenu> &filhos) {
            menu->installEventFilter(this);
            for (const auto &item : filhos) {
                if (item.separador) {
                    menu->addSeparator();
                    continue;
                }
                if (!item.filhos.empty()) {
                    QMenu *sub = menu->addMenu(QString::fromUtf8(item.legenda));
                    sub->setObjectName(item.nome);
                    sub->menuAction()->setObjectName(item.nome);
                    sub->menuAction()->setProperty("HelpContextID", item.ajuda);
                    menus.insert(item.nome, sub);
                    menuDoItem.insert(sub->menuAction(), menu);
                    preenche(sub, item.filhos);
                    continue;
                }
                QAction *acao = menu->addAction(QString::fromUtf8(item.legenda));
                acao->setObjectName(item.nome);
                acao->setShortcut(item.atalho);
                acao->setProperty("HelpContextID", item.ajuda);
                itens.insert(item.nome, acao);
                menuDoItem.insert(acao, menu);
                if (item.abreTopico) {
                    const int topico = item.ajuda;
                    connect(acao, &QAction::triggered, this, [this, acao, topico] {
                        if (ItemDisponivel(acao))
                            ExibeAjuda(this, topico);
                    });
                }
            }
        };
    for (const auto &topo : MenusPrincipais()) {
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(topo.legenda));
        menu->setObjectName(topo.nome);
        menus.insert(topo.nome, menu);
        preenche(menu, topo.filhos);
    }

    const QList<std::pair<const char *, void (MDIZovi::*)()>> comandos = {
        {"mnuNova_Decla", &MDIZovi::mnuNova_Decla_Click},
        {"mnuAbrir_Decla", &MDIZovi::mnuAbrir_Decla_Click},
        {"mnuImportar_Decla", &MDIZovi::mnuImportar_Decla_Click},
        {"mnuFechar_Decla", &MDIZovi::mnuFechar_Decla_Click},
        {"mnuExcluir_Decla", &MDIZovi::mnuExcluir_Decla_Click},
        {"mnuVerif_Pend", &MDIZovi::mnuVerif_Pend_Click},
        {"mnuGravar_Disq", &MDIZovi::mnuGravar_Disq_Click},
        {"mnuTrans_Internet", &MDIZovi::mnuTrans_Internet_Click},
        {"mnuImpr_Decla", &MDIZovi::mnuImpr_Decla_Click},
        {"mnuImpr_FichaCorrente", &MDIZovi::mnuImpr_FichaCorrente_Click},
        {"mnuImpr_Recibo", &MDIZovi::mnuImpr_Recibo_Click},
        {"mnuConfig_Impr", &MDIZovi::mnuConfig_Impr_Click},
        {"mnuSair", &MDIZovi::mnuSair_Click},
        {"mnuCopia_Seguranca", &MDIZovi::mnuCopia_Seguranca_Click},
        {"mnuRecup_Seguranca", &MDIZovi::mnuRecup_Seguranca_Click},
        {"mnuConteudo", &MDIZovi::mnuConteudo_Click},
        {"mnuAcessoInternet", &MDIZovi::mnuAcessoInternet_Click},
        {"mnuSobre", &MDIZovi::mnuSobre_Click},
    };
    for (const auto &[nome, comando] : comandos) {
        QAction *acao = itens.value(nome);
        connect(acao, &QAction::triggered, this, [this, acao, comando] {
            if (ItemDisponivel(acao))
                ExecutaRetomando([this, comando] { (this->*comando)(); });
        });
    }
}

void MDIZovi::MontaBarra() {
    Toolbar1 = addToolBar("Toolbar1");
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setMovable(false);
    struct Botao {
        int numero;
        const char *dica;
        QStyle::StandardPixmap icone;
        const char *tema;
    };
    const Botao definicoes[] = {
        {2, "Nova", QStyle::SP_FileIcon, "document-new"},
        {3, "Abrir", QStyle::SP_DialogOpenButton, "document-open"},
        {4, "Fechar", QStyle::SP_DialogCloseButton, "document-close"},
        {5, "Verificar pendências da declaração corrente", QStyle::SP_MessageBoxWarning,
         "dialog-warning"},
        {6, "Gravar declaração corrente para entrega à OVN", QStyle::SP_DialogSaveButton,
         "document-save"},
        {8, "Imprimir ficha corrente", QStyle::SP_FileDialogDetailedView, "document-print"},
        {10, "Transmitir declaração via Internet", QStyle::SP_DriveNetIcon, "network-transmit"},
        {12, "Ajuda do programa", QStyle::SP_DialogHelpButton, "help-contents"},
        {14, "Sair do programa", QStyle::SP_BrowserStop, "application-exit"},
    };
    int anterior = 1;
    for (const auto &b : definicoes) {
        if (b.numero - anterior > 1)
            Toolbar1->addSeparator(); // buttons 7, 9, 11 and 13
        anterior = b.numero;
        const QIcon icone = b.numero == BotaoAjuda
                                ? QIcon::fromTheme(b.tema, IconeAjuda())
                                : QIcon::fromTheme(b.tema, style()->standardIcon(b.icone));
        QAction *acao = new QAction(ComFormaDesabilitada(icone), QString::fromUtf8(b.dica), this);
        acao->setObjectName(QString("Toolbar1_%1").arg(b.numero));
        acao->setToolTip(QString::fromUtf8(b.dica));
        const int numero = b.numero;
        connect(acao, &QAction::triggered, this, [this, acao, numero] {
            if (acao->isEnabled())
                ExecutaRetomando([this, numero] { Toolbar1_ButtonClick(numero); });
        });
        botoes.insert(b.numero, acao);
        Toolbar1->addAction(acao);
    }
    auto *menuImprimir = new QMenu(this);
    const char *itensImprimir[] = {"Imprimir Ficha Corrente", "Imprimir Declaração Corrente"};
    for (int i = 0; i < 2; ++i) {
        QAction *item = menuImprimir->addAction(QString::fromUtf8(itensImprimir[i]));
        const int numero = i + 1;
        connect(item, &QAction::triggered, this, [this, numero] {
            if (botoes.value(8)->isEnabled())
                ExecutaRetomando([this, numero] { Toolbar1_ButtonMenuClick(numero); });
        });
    }
    botoes.value(8)->setMenu(menuImprimir);
    if (auto *botao = qobject_cast<QToolButton *>(Toolbar1->widgetForAction(botoes.value(8))))
        botao->setPopupMode(QToolButton::MenuButtonPopup);
}

void MDIZovi::MontaPaineis() {
    auto painel = [this](const char *nome, const char *rotulo, QLabel *&label) {
        auto *frame = new QFrame(this);
        frame->setObjectName(nome);
        frame->setFrameShape(QFrame::Panel);
        frame->setFrameShadow(QFrame::Sunken);
        frame->setAutoFillBackground(true);
        QPalette paleta = frame->palette();
        paleta.setColor(QPalette::Window, CinzaPaineis);
        frame->setPalette(paleta);
        label = new QLabel(frame);
        label->setObjectName(rotulo);
        label->setFont(QFont("MS Sans Serif", 8));
        auto *layout = new QHBoxLayout(frame);
        layout->setContentsMargins(4, 1, 4, 1);
        layout->addWidget(label);
        frame->hide();
        return frame;
    };
    panCnpj = painel("panCnpj", "lblCnpj", lblCnpj);
    panSituacao = painel("panSituacao", "lblSituacao", lblSituacao);
    panRazao = painel("panRazao", "lblRazao", lblRazao);
    statusBar()->addWidget(panCnpj);
    statusBar()->addWidget(panSituacao);
    statusBar()->addWidget(panRazao, 1);
    lblAviso = new QLabel(this);
    lblAviso->setObjectName("lblAviso");
    statusBar()->addPermanentWidget(lblAviso);

    // The folder panel and the sheet area share the width through a splitter, so that long
    // sheet names can be read; a sheet taller than the screen scrolls instead of growing the
    // window.
    auto *central = new QSplitter(Qt::Horizontal, this);
    central->setObjectName("divisorPastas");
    central->setChildrenCollapsible(false);
    picTreeView = new QFrame(central);
    picTreeView->setObjectName("picTreeView");
    picTreeView->setFrameShape(QFrame::StyledPanel);
    picTreeView->setMinimumWidth(LarguraMinimaPastas);
    picTreeView->setFocusPolicy(Qt::StrongFocus);
    picTreeView->hide();
    picTreeView->setEnabled(false);
    MontaPastas();
    auto *rolagem = new QScrollArea(central);
    rolagem->setObjectName("rolagemFichas");
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    // No Tab stop of its own: it would take the focus without showing it.
    rolagem->setFocusPolicy(Qt::NoFocus);
    areaFichas = new QWidget;
    areaFichas->setObjectName("areaFichas");
    layoutFichas = new QVBoxLayout(areaFichas);
    layoutFichas->setContentsMargins(0, 0, 0, 0);
    rolagem->setWidget(areaFichas);
    central->addWidget(picTreeView);
    central->addWidget(rolagem);
    central->setStretchFactor(1, 1);
    central->setSizes({LarguraPastas, width() - LarguraPastas});
    setCentralWidget(central);
}

void MDIZovi::Form_Load(QWidget *abertura) {
    PonteiroAmpulheta();
    DefineVersaoPrograma();
    setWindowTitle(TituloAplicacao);
    NoPastaCorrente = 0;
    ModoPrograma = ModoEdicao;
    AbreBancoPrincipal();
    VerificaVersaoBanco();
    Loja().RecuperaOperacoesInterrompidas();
    Timer1->start(IntervaloTimer1);
    const int declaracoes = ContaDeclaracoes();
    EstadoMenusSemDeclaracao(declaracoes);
    EstadoBotoesSemDeclaracao(declaracoes);
    PreencheMeses();
    Loja().CarregaDicionarios();
    CriaPastaDeclaracoesGravadas();
    if (abertura)
        abertura->close();
}

namespace {
// The error of a failed save, as the messages show it (a database in use or a full disk in the
// program's words).
QString TextoErroGravacaoFicha(const ErroZovi &erro) {
    return QString::number(erro.Numero) + " - " + TextoDoErro(erro.Numero, erro.Descricao);
}
} // namespace

void MDIZovi::Timer1_Timer() {
    Timer1->stop();
    PonteiroAmpulheta();
    PonteiroPadrao();
}

void MDIZovi::closeEvent(QCloseEvent *evento) {
    if (ModoPrograma != ModoMenu && RegistroEmEdicao()) {
        MostraAviso(AvisoRegistroEmEdicao);
        evento->ignore();
        return;
    }
    // A sheet that cannot be saved: the user stays with the edit in the grid, or leaves it.
    std::optional<SemEsperaPeloBanco> semEspera;
    if (const std::optional<ErroZovi> erro = GravaEdicaoEmCurso()) {
        MensagemHabilitada = true;
        if (ExibeMensagem("001260", Caixa::SimNao | Caixa::Exclamacao, {}, FichaCorrente,
                          TextoErroGravacaoFicha(*erro)) != Caixa::RespSim) {
            evento->ignore();
            return;
        }
        // The user leaves the edit: its window does not try the save again, nor does what is
        // left of the closing wait for a database another program holds.
        DescartaFichasAbertas();
        semEspera.emplace();
    }
    // Errors while closing the windows do not keep the program open.
    try {
        FechaAmbienteDeclaracao();
    } catch (const ErroZovi &) {
    }
    PonteiroPadrao();
    FechaAjuda();
    evento->accept();
}

bool MDIZovi::eventFilter(QObject *objeto, QEvent *evento) {
    if (FiltraEventoPastas(objeto, evento))
        return true;
    // F1 on a highlighted menu item opens its help topic.
    if (evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F1) {
        if (auto *menu = qobject_cast<QMenu *>(objeto); menu && menu->activeAction()) {
            const int topico = menu->activeAction()->property("HelpContextID").toInt();
            if (topico > 0) {
                ExibeAjuda(this, topico);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void MDIZovi::MostraPaineisStatus() {
    for (QFrame *painel : {panCnpj, panSituacao, panRazao})
        painel->show();
}

void MDIZovi::LimpaPaineisStatus() {
    for (QLabel *label : {lblCnpj, lblSituacao, lblRazao}) {
        label->clear();
        label->setToolTip({});
    }
    for (QFrame *painel : {panCnpj, panSituacao, panRazao})
        painel->hide();
}

void MDIZovi::MostraDadosBarraStatus() {
    const TypeDeclaracao &declaracao = RegDeclaracao;
    lblCnpj->setText(FormataArroba(declaracao.Nu_CNPJ, MascaraCnpj));
    lblCnpj->setToolTip(lblCnpj->text());
    if (declaracao.In_Situacao_Declaracao == "0")
        lblSituacao->setText(AnoCalendario);
    else if (declaracao.In_Situacao_Declaracao == "1")
        lblSituacao->setText(AnoExercicio);
    lblSituacao->setToolTip(lblSituacao->text());
    const QString nome = declaracao.No_Nome_Empresarial.semBrancos();
    lblRazao->setText(nome.size() > LarguraRazaoVisivel
                          ? " " + nome.left(LarguraRazaoVisivel) + " ..."
                          : " " + declaracao.No_Nome_Empresarial.texto());
    lblRazao->setToolTip(nome);
}

QWidget *MDIZovi::JanelaFicha() const {
    for (const auto &janela : janelasFichas)
        if (janela)
            return janela;
    return nullptr;
}

void MDIZovi::MostraJanelaFicha(QWidget *janela) {
    janela->setParent(areaFichas);
    janela->setWindowFlags(Qt::Widget);
    layoutFichas->addWidget(janela);
    janelasFichas.append(janela);
    janela->show();
}

void MDIZovi::FechaFichasAbertas() {
    janelasFichas.removeAll(nullptr);
    if (janelasFichas.size() > 1)
        MostraCaixa("Problemas, mais de duas telas abertas", Caixa::Ok, TituloAplicacao);
    for (int i = janelasFichas.size() - 1; i >= 0; --i) {
        QPointer<QWidget> janela = janelasFichas[i];
        if (!janela->close())
            continue;
        janelasFichas.removeAt(i);
        if (janela) {
            layoutFichas->removeWidget(janela);
            janela->hide();
            janela->deleteLater();
        }
    }
}

void MDIZovi::DescartaFichasAbertas() {
    janelasFichas.removeAll(nullptr);
    // Their destructors leave the focus signal before their children go.
    for (const QPointer<QWidget> &janela : std::exchange(janelasFichas, {})) {
        layoutFichas->removeWidget(janela);
        delete janela.data();
    }
}

bool MDIZovi::Atualiza_Campos() {
    const std::optional<ErroZovi> erro = GravaEdicaoEmCurso();
    if (erro)
        MostraFalhaGravacaoFicha(*erro);
    return !erro;
}

void MDIZovi::MostraFalhaGravacaoFicha(const ErroZovi &erro) {
    MensagemHabilitada = true;
    ExibeMensagem("001250", Caixa::Critico, {}, FichaCorrente, TextoErroGravacaoFicha(erro));
}

std::optional<ErroZovi> MDIZovi::GravaEdicaoEmCurso() {
    QWidget *janela = JanelaFicha();
    if (!janela || janela->objectName() == "frmImprimirRecibo")
        return std::nullopt;
    if (janela->objectName() == "frmGenericoBound") {
        // The row being edited, its cell edit ended.
        try {
            Lancador().Grava_Ficha_Corrente();
        } catch (const ErroZovi &erro) {
            return erro;
        }
        return std::nullopt;
    }
    QWidget *ativo = janela->focusWidget();
    try {
        if (QAbstractItemView *grade = GradeDe(ativo, janela)) {
            // The cell editor accepts its value; the grid stays on the same row.
            if (ativo != grade)
                EnviaTecla(ativo, Qt::Key_Return);
            QCoreApplication::processEvents();
            if (grade->objectName().toUpper() == "TDBGRID1")
                Lancador().Grava_Ficha_Corrente();
            return std::nullopt;
        }
        if (EntradaDeDados(ativo))
            EnviaTecla(ativo, Qt::Key_Tab); // leaving the control validates and stores it
        else
            Lancador().Grava_Ficha_Corrente();
        QCoreApplication::processEvents();
    } catch (const ErroZovi &primeiro) {
        // A database another program holds would only be waited for again.
        if (primeiro.Numero == Erro::BancoBloqueado)
            return primeiro;
        // Once more from the cell: its value accepted, then the sheet saved.
        try {
            EnviaTecla(ativo, Qt::Key_Return);
            QCoreApplication::processEvents();
            Lancador().Grava_Ficha_Corrente();
        } catch (const ErroZovi &erro) {
            return erro;
        }
    }
    return std::nullopt;
}

void MDIZovi::ConfirmaEdicaoCelula() {
    QWidget *janela = JanelaFicha();
    if (!janela)
        return;
    QWidget *ativo = janela->focusWidget();
    if (!ativo || qobject_cast<QAbstractButton *>(ativo) || qobject_cast<QLabel *>(ativo))
        return;
    try {
        EnviaTecla(ativo, Qt::Key_Return);
        QCoreApplication::processEvents();
    } catch (const ErroZovi &) {
    }
}

bool MDIZovi::ConfirmaEGravaFicha() {
    QWidget *janela = JanelaFicha();
    QPointer<QAbstractItemView> grade = janela ? GradeDe(janela->focusWidget(), janela) : nullptr;
    const QModelIndex antes = grade ? grade->currentIndex() : QModelIndex();
    const int linha = antes.row();
    const int coluna = antes.column();
    ModoPrograma = ModoMenu;
    ConfirmaEdicaoCelula();
    if (GravaFichaAntesDeFechar())
        return true;
    // The window stays: its grid back on the cell the Enter moved from, with the keys.
    if (grade && linha >= 0)
        grade->setCurrentIndex(grade->model()->index(linha, coluna));
    if (grade)
        grade->setFocus();
    ModoPrograma = ModoEdicao;
    return false;
}

bool MDIZovi::GravaFichaAntesDeFechar() {
    if (!JanelaFicha())
        return true;
    try {
        Lancador().Grava_Ficha_Corrente();
        return true;
    } catch (const ErroZovi &erro) {
        MostraFalhaGravacaoFicha(erro);
        return false;
    }
}

void MDIZovi::FechaAmbienteDeclaracao() {
    GuardaSelecaoArvore();
    FechaFichasAbertas();
    LimpaPaineisStatus();
    LimpaArvores();
    OcultaPainelPastas();
    const int declaracoes = ContaDeclaracoes();
    EstadoMenusSemDeclaracao(declaracoes);
    EstadoBotoesSemDeclaracao(declaracoes);
    GrupoExpandido.clear();
}

void MDIZovi::AbreAmbienteDeclaracao(int reabre) {
    MostraDadosBarraStatus();
    MontaArvoreFichas();
    MostraPaineisStatus();
    GrupoExpandido.clear();
    HabilitaMenusPrincipais(true);
    HabilitaBotoesBarra(true);
    EstadoMenusComDeclaracao();
    EstadoBotoesComDeclaracao();
    SelecionaFichaInicial(reabre);
    PreparaFichasDoPercurso();
}

void MDIZovi::MostraAviso(const QString &texto) {
    constexpr int DuracaoAviso = 20000; // ms
    lblAviso->setText(texto);
    QTimer::singleShot(DuracaoAviso, lblAviso, [rotulo = lblAviso, texto] {
        if (rotulo->text() == texto)
            rotulo->clear();
    });
}

} // namespace zovi
