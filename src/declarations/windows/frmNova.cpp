/*
 * Collects the data for a new declaration in a dialog whose rules live in the NovaDeclaracao
 * object nova. A user's action goes to a method of nova, and MostraTela then rewrites the controls
 * from nova.Tela(), so the controls hold no state of their own. The controls are built once at
 * fixed coordinates, then ArrumaTopo and ArrumaDados spread them for the fonts at hand and record
 * the growth that ExibeDados adds to the window's height. Typed fields are checked when the focus
 * leaves them, and an event filter on the child widgets handles keys and cancelled clicks. Closing
 * goes through Descarrega, which first stops the focus checks.
 */
#include "declarations/windows/frmNova.h"

#include "shell/estadoComandos.h"
#include "shell/windows/frmAjuda.h"
#include "store/coresCampos.h"
#include "store/mensagens.h"
#include "store/textos.h"
#include "widgets/qtComboCodigos.h"
#include "widgets/qtCriticas.h"
#include "widgets/qtFormularios.h"
#include "widgets/qtMascaras.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTimer>

#include <algorithm>

namespace zovi {

namespace {

constexpr int TwipsPorPixel = 15;
// In twips, like the other sizes of the design. Less the side border it gives (10980 - 90) / 15 =
// 726 pixels inside the window.
constexpr int LarguraJanela = 10980;
// The window's sizes count its caption and borders.
constexpr int MolduraLateral = 90;
constexpr int MolduraVertical = 405;

// Ten digits are typed, eight before the bar and two after the dash. The zeros are escaped because
// 0 is itself a mask character in Qt; the 1 is not and needs no backslash.
const QString MascaraCNPJ = "99.999.999/\\0\\0\\01-99";
const QString MascaraData = "99/99";
// Twelve digits are typed; the dots and the dash belong to the mask.
const QString MascaraRecibo = "99.99.99.99.99-99";

// Disabled captions stay readable over the grey background.
const QColor CorDesabilitada{0x80, 0x80, 0x80};

const QString EstiloTitulo = "color: #000080; font-weight: bold;";
const QString EstiloRotulo = "color: #000080;";

// The index is the number of the box in chkFichas, which starts at 1, so entry 0 is a filler. The
// order matters: moving a caption would put it on a box that still sends its old number to nova.
const char *LegendasFichas[QtdFichasOpcionais + 1] = {
    "",
    "Operações com o Exterior",
    "Lucro Inflacionário",
    "Lucro da Exploração",
    "Participações no Exterior",
    "Administradora de Fundos e Clubes de Investimentos",
    "Apuração de PIS/Pasep e Cofins a Alíquotas Diferenciadas e/ou por Unidade de Produto",
    "Ativos no Exterior",
    "Operações com Pessoa Vinculada/Interposta Pessoa/País com Tributação Favorecida",
    "Combustíveis",
    "Prod. Farmacêuticos",
    "Pneumáticos",
    "Máq. Agrícolas e Veículos Automotores",
    "Prod. Perf./Toucador/Cosméticos",
    "Bebidas",
    "Embalagens",
    "Autopeças",
    "Prod. Fabric. na ZFM",
    "Papel Imune",
    "Finor/Finam/Funres"};

int Px(int twips) {
    return qRound(double(twips) / TwipsPorPixel);
}

// Places a control in twips; a size left out is the control's own.
void Coloca(QWidget *controle, int esquerda, int topo, int largura = 0, int altura = 0) {
    // The hint is read once, at this call. A control whose text is set later needs explicit sizes,
    // or it keeps the size of its empty caption. Since zero stands for "left out", a size of zero
    // can't be asked for.
    const QSize natural = controle->sizeHint();
    controle->setGeometry(Px(esquerda), Px(topo), largura ? Px(largura) : natural.width(),
                          altura ? Px(altura) : natural.height());
}

// Places controls side by side from a point, each at its own width.
void ColocaEmFila(const QList<QWidget *> &controles, int esquerda, int topo) {
    // From here x runs in pixels, so rounding does not add up along the row. With a start of 300
    // twips and a first control 100 pixels wide, the first stands at 20 and the second at 20 + 100
    // + 8 = 128.
    int x = Px(esquerda);
    for (QWidget *controle : controles) {
        const QSize natural = controle->sizeHint();
        controle->setGeometry(x, Px(topo), natural.width(), natural.height());
        x += natural.width() + Px(120);
    }
}

QLabel *Titulo(QWidget *pai, const QString &texto, const QString &estilo = EstiloTitulo) {
    auto *rotulo = new QLabel(texto, pai);
    rotulo->setStyleSheet(estilo);
    return rotulo;
}

// The object name set here is what style, lookup and naming code can find the control by. Types
// without setText, such as QGroupBox, QComboBox and plain QWidget, also compile: the requires test
// drops the assignment, so a text passed for them would be ignored.
template <typename T> T *Controle(QWidget *pai, const QString &nome, const QString &texto = {}) {
    auto *controle = new T(pai);
    controle->setObjectName(nome);
    if constexpr (requires { controle->setText(texto); })
        if (!texto.isEmpty())
            controle->setText(texto);
    return controle;
}

QLineEdit *CampoMascara(QWidget *pai, const QString &nome, const QString &mascara) {
    auto *campo = Controle<QLineEdit>(pai, nome);
    DefineMascara(campo, mascara);
    return campo;
}

// An empty code or one not found in the list leaves the combo with no current item, rather than
// showing the item of an earlier code.
void SelecionaCodigo(QComboBox *lista, const QString &codigo) {
    if (codigo.isEmpty() || !SelecionaCodigoCombo(lista, codigo))
        lista->setCurrentIndex(-1);
}

// Ticks the option of the answer (1 or 2), or neither.
void MarcaOpcao(QButtonGroup *grupo, int opcao) {
    // For a number that is no id in the group, button() returns null, so the comparison below
    // unticks both options.
    QAbstractButton *marcado = grupo->button(opcao);
    // An exclusive group refuses to untick its checked button, so exclusivity is lifted while
    // "neither" may be the result, then restored for the user's clicks.
    grupo->setExclusive(false);
    for (QAbstractButton *botao : grupo->buttons())
        botao->setChecked(botao == marcado);
    grupo->setExclusive(true);
}

} // namespace

frmNova::frmNova(QWidget *parent) : QDialog(parent) {
    setObjectName("frmNova");
    largura = Px(LarguraJanela - MolduraLateral);
    setWindowTitle("Nova Declaração");
    MolduraDialogo(this);
    setModal(true);
    setFont(QFont("Arial", 8));
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, CorCinza);
    for (QPalette::ColorRole papel : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        fundo.setColor(QPalette::Disabled, papel, CorDesabilitada);
    setPalette(fundo);
    setAutoFillBackground(true);

    // The three building steps come first and in this order: MontaDados also binds cboSitEsp,
    // which MontaTopo creates, and everything after them uses the pointers they set.
    MontaTopo();
    MontaDados();
    MontaBotoes();
    // Controls under a style sheet would take the desktop's font instead of the dialog's.
    for (QWidget *filho : findChildren<QWidget *>())
        if (!filho->testAttribute(Qt::WA_SetFont))
            filho->setFont(font());
    OrdemTabulacao();
    Conecta();
    // Done once the controls exist, nested ones included, because a filter sees only the objects
    // it was installed on. A control created after this loop would miss the dialog's handling of
    // keys and clicks.
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);
    // The captions that depend on the state are filled in before the layout steps, which measure
    // size hints; measured empty, the year options would come out too narrow.
    MostraTela();
    ArrumaTopo();
    ArrumaDados();
    // Called again after the layout steps because only now are acrescimoTopo and acrescimoDados
    // known, and both enter the window's height and the place of the buttons.
    ExibeDados(false);
    NomeiaEntradas(this);
}

namespace {
// Where a frame's title ends, inside the frame.
int FundoTitulo(QGroupBox *quadro) {
    // The style sheet's bold font counts only once the widget is polished. initFrom copies just
    // the general widget state, so the title has to be handed to the style separately. The final 1
    // is there because QRect::bottom() is the last row inside the rectangle.
    quadro->ensurePolished();
    QStyleOptionGroupBox opcao;
    opcao.initFrom(quadro);
    opcao.text = quadro->title();
    opcao.subControls = QStyle::SC_GroupBoxLabel;
    return quadro->style()
               ->subControlRect(QStyle::CC_GroupBox, &opcao, QStyle::SC_GroupBoxLabel, quadro)
               .bottom() +
           1;
}
} // namespace

// The design places rows for the original screen fonts; in the fonts at hand a row may be
// taller. The top area and the data panel are laid out again from their controls' own sizes,
// and whatever lies below a taller row moves down with it.
void frmNova::ArrumaTopo() {
    constexpr int Espaco = 2;
    // Taken before anything moves. It serves later both to measure how much the frame grew and to
    // tell which controls lay below it.
    const int fundoOriginal = fraSitEsp->geometry().bottom();
    const int tituloQuadro = FundoTitulo(fraSitEsp) + Espaco;

    // The year options one under the other, their captions whole; the special-situation area
    // after them.
    int direita = 0;
    int topo = tituloQuadro;
    for (QRadioButton *opcao : optSituacaoDeclaracao) {
        opcao->setGeometry(QRect(QPoint(opcao->x(), topo), opcao->sizeHint()));
        topo = opcao->geometry().bottom() + 1 + Espaco;
        direita = std::max(direita, opcao->geometry().right());
    }
    // The special-situation area: the list under its title, then the event date under its own.
    PicSitEsp[0]->move(direita + Px(150), tituloQuadro);
    // Both fields share one line, set under the taller of the two titles, so that the combo and
    // the date stay level whichever title is higher.
    const int linhaCampos =
        std::max(lblDataEvento->sizeHint().height(), lblSitEsp->sizeHint().height()) + 1;
    lblSitEsp->setGeometry(QRect(QPoint(0, 0), lblSitEsp->sizeHint()));
    cboSitEsp->setGeometry(0, linhaCampos,
                           std::max(cboSitEsp->width(), cboSitEsp->sizeHint().width()),
                           cboSitEsp->height());
    // The date column starts 11 pixels (165 twips) to the right of the wider of the combo and its
    // title, so neither can run into it.
    const int colunaData =
        std::max(cboSitEsp->geometry().right(), lblSitEsp->geometry().right()) + Px(165);
    lblDataEvento->setGeometry(QRect(QPoint(colunaData, 0), lblDataEvento->sizeHint()));
    TDBMDataEvento->move(colunaData, linhaCampos);
    lblAnoEvento->setGeometry(TDBMDataEvento->geometry().right() + Px(30), linhaCampos + Espaco,
                              lblAnoEvento->width(), lblAnoEvento->height());
    // Hidden children are counted too. The area therefore keeps room for the event date while
    // MostraTela hides it, and nothing has to be laid out again when it appears.
    QRect area;
    for (const QWidget *filho : PicSitEsp[0]->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        area |= filho->geometry();
    PicSitEsp[0]->resize(area.right() + 1, area.bottom() + 1);

    // The rectifying frame follows, its title under the box that heads it.
    const int retificadora = fraSitEsp->geometry().right() + Px(90);
    // The tick box is a child of the dialog, not of this frame, so it doesn't travel with it and
    // is moved by hand, 8 pixels (120 twips) in from the frame's edge.
    fraRetificadora->move(retificadora, fraRetificadora->y());
    chkRetificadora->move(retificadora + Px(120), chkRetificadora->y());
    // Found by type alone, which works while the frame holds a single label; another one added in
    // MontaTopo could be picked instead.
    QLabel *tituloRecibo = fraRetificadora->findChild<QLabel *>();
    // The tick box is placed in dialog coordinates and the label in frame coordinates, hence the
    // subtraction of the frame's own top.
    tituloRecibo->move(tituloRecibo->x(),
                       chkRetificadora->geometry().bottom() + 1 + Espaco - fraRetificadora->y());
    TDBMNu_Retificada->move(TDBMNu_Retificada->x(),
                            tituloRecibo->y() + tituloRecibo->sizeHint().height() + Espaco);

    // One height for both frames: the largest of the designed height, the stacked year options,
    // the special-situation area and the receipt field. The frames stay level, and neither drops
    // below its design height.
    const int altura = std::max({fraSitEsp->height(), topo + Espaco,
                                 PicSitEsp[0]->geometry().bottom() + 1 + Espaco * 2,
                                 TDBMNu_Retificada->geometry().bottom() + 1 + Espaco * 2});
    fraSitEsp->resize(PicSitEsp[0]->geometry().right() + Px(120), altura);
    fraRetificadora->resize(fraRetificadora->width(), altura);

    // The dialog widens when the top row needs it.
    largura = std::max(largura, fraRetificadora->geometry().right() + 1 + Px(120));

    // The rows below the two frames move down by what the frames grew.
    acrescimoTopo = std::max(0, fraSitEsp->geometry().bottom() - fundoOriginal);
    // The buttons are left out because ExibeDados places them from a fixed position plus
    // acrescimoTopo. The data panel and the quarters' frame are both direct children, so they move
    // by the same amount and keep their overlap.
    for (QWidget *filho : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (filho->y() > fundoOriginal && filho != picBotoes)
            filho->move(filho->x(), filho->y() + acrescimoTopo);
}

// Rows of the data panel: a control that would cover the one above it (in the same columns)
// goes below it, and every later row moves down as much.
void frmNova::ArrumaDados() {
    constexpr int Espaco = 2;
    // The arbitration boxes: two rows of two.
    const int tituloQuadro = FundoTitulo(fraArbitramento) + Espaco;
    // q / 2 is the row: boxes 0 and 1 go on the first, 2 and 3 on the second. The columns stay as
    // MontaDados placed them.
    for (int q = 0; q < QtdTrimestres; ++q) {
        QCheckBox *caixa = chkArbitramento[q];
        caixa->resize(caixa->sizeHint());
        caixa->move(caixa->x(), tituloQuadro + (q / 2) * (caixa->height() + Espaco));
    }
    fraArbitramento->resize(fraArbitramento->width(),
                            std::max(fraArbitramento->height(),
                                     chkArbitramento[3]->geometry().bottom() + 1 + Espaco * 2));

    // Controls are handled from top to bottom, as each one is tested only against those already
    // placed. The stable sort keeps controls with the same top in their listed order, so the
    // result doesn't vary between runs.
    QList<QWidget *> controles = picDados->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    std::stable_sort(controles.begin(), controles.end(),
                     [](const QWidget *a, const QWidget *b) { return a->y() < b->y(); });
    QList<QRect> colocados;
    int deslocamento = 0;
    // The change-of-regime area and the arbitration frame share a place: no form of taxation
    // shows both.
    const auto alternativos = [this](const QWidget *a, const QWidget *b) {
        return (a == PicSitEsp[1] && b == fraArbitramento) ||
               (a == fraArbitramento && b == PicSitEsp[1]);
    };
    QList<QWidget *> feitos;
    for (QWidget *controle : controles) {
        // Every control starts from its designed place plus the shift so far. If one designed at
        // 100 meets another that ends at row 109, it goes to 109 + 1 + 2 = 112 and the shift
        // becomes 12; a control designed at 150 then starts at 162.
        QRect lugar = controle->geometry().translated(0, deslocamento);
        // A move down may land on another placed control, so the test repeats until a full pass
        // moves nothing. It ends because each move only goes downwards, past the bottom of one of
        // a finite number of controls.
        for (bool moveu = true; moveu;) {
            moveu = false;
            for (const QWidget *acima : feitos) {
                if (!alternativos(acima, controle) && acima->geometry().intersects(lugar)) {
                    lugar.moveTop(acima->geometry().bottom() + 1 + Espaco);
                    moveu = true;
                }
            }
        }
        // Measured against the designed top, since the control has not moved yet; max keeps the
        // shift from ever shrinking for later rows.
        deslocamento = std::max(deslocamento, lugar.top() - controle->y());
        controle->move(lugar.topLeft());
        feitos.append(controle);
        colocados.append(lugar);
    }
    QRect tudo;
    for (const QRect &lugar : colocados)
        tudo |= lugar;
    // The panel grows only by what its lowest control needs beyond its height, never shrinks.
    // ExibeDados adds this amount to the window while the panel is shown.
    acrescimoDados = std::max(0, tudo.bottom() + 1 - picDados->height());
    picDados->resize(picDados->width(), picDados->height() + acrescimoDados);
}

void frmNova::MontaTopo() {
    Coloca(Titulo(this, " CNPJ"), 120, 120);
    mskCNPJ = CampoMascara(this, "mskCNPJ", MascaraCNPJ);
    Coloca(mskCNPJ, 120, 345, 1815, 315);

    fraSitEsp = Controle<QGroupBox>(this, "fraSitEsp");
    fraSitEsp->setTitle("Ano-calendário");
    fraSitEsp->setStyleSheet("QGroupBox { color: #000080; font-weight: bold; }");
    Coloca(fraSitEsp, 2070, 30, 5340, 780);
    // Both options share the frame as parent, which makes them exclusive without a button group.
    // Their texts come later, from MostraTela.
    for (int i = 0; i < 2; ++i) {
        optSituacaoDeclaracao[i] =
            Controle<QRadioButton>(fraSitEsp, QString("optSituacaoDeclaracao_%1").arg(i));
        optSituacaoDeclaracao[i]->setStyleSheet("font-weight: normal;");
        Coloca(optSituacaoDeclaracao[i], 210, i ? 480 : 240, 900, 240);
    }
    PicSitEsp[0] = Controle<QWidget>(fraSitEsp, "PicSitEsp_0");
    Coloca(PicSitEsp[0], 870, 180, 4410, 560);
    lblSitEsp = Titulo(PicSitEsp[0], "Situação Especial");
    Coloca(lblSitEsp, 0, 0);
    cboSitEsp = Controle<QComboBox>(PicSitEsp[0], "cboSitEsp");
    Coloca(cboSitEsp, 0, 225, 2595, 315);
    lblDataEvento = Titulo(PicSitEsp[0], "Data do Evento");
    Coloca(lblDataEvento, 2760, 0);
    TDBMDataEvento = CampoMascara(PicSitEsp[0], "TDBMDataEvento", MascaraData);
    Coloca(TDBMDataEvento, 2760, 225, 660, 315);
    lblAnoEvento = Titulo(PicSitEsp[0], "/", EstiloRotulo);
    Coloca(lblAnoEvento, 3450, 270, 700, 240);

    fraRetificadora = Controle<QGroupBox>(this, "fraRetificadora");
    Coloca(fraRetificadora, 7500, 30, 3360, 780);
    Coloca(Titulo(fraRetificadora, "Nº do Recibo da ZOVI a ser Retificada"), 120, 240);
    TDBMNu_Retificada = CampoMascara(fraRetificadora, "TDBMNu_Retificada", MascaraRecibo);
    Coloca(TDBMNu_Retificada, 120, 450, 2100, 300);
    // Its parent is the dialog, not the frame it seems to head. MostraTela disables the frame when
    // no receipt can be typed, and a box inside would be disabled along with it and could not be
    // ticked again. Created after the frame, it is also drawn above it.
    chkRetificadora = Controle<QCheckBox>(this, "chkRetificadora", "Declaração Retificadora");
    chkRetificadora->setStyleSheet(EstiloTitulo);
    Coloca(chkRetificadora, 7620, 0);

    Coloca(Titulo(this, "Período:  "), 150, 930);
    TDBMPerInicial = CampoMascara(this, "TDBMPerInicial", MascaraData);
    Coloca(TDBMPerInicial, 960, 870, 660, 315);
    lblA = Titulo(this, "", EstiloRotulo);
    lblA->setObjectName("lblA");
    // The size is given because the text is still empty here; the size hint would leave no room
    // for the caption that MostraTela sets.
    Coloca(lblA, 1680, 930, 700, 240);
    lblPerFinal = Titulo(this, "", EstiloRotulo);
    lblPerFinal->setObjectName("lblPerFinal");
    Coloca(lblPerFinal, 2400, 930, 1200, 240);
    chkRefis = Controle<QCheckBox>(this, "chkRefis", "Optante pelo Refis");
    Coloca(chkRefis, 4110, 900);
    chkPaes = Controle<QCheckBox>(this, "chkPaes", "Optante pelo Paes");
    Coloca(chkPaes, 6330, 900);
}

void frmNova::MontaDados() {
    picDados = Controle<QWidget>(this, "picDados");
    Coloca(picDados, 30, 1170, 11055, 5535);

    Coloca(Titulo(picDados, "Forma de Tributação do Lucro"), 60, 60);
    cboFormaTributacao = Controle<QComboBox>(picDados, "cboFormaTributacao");
    Coloca(cboFormaTributacao, 60, 300, 3000, 315);
    VinculaComboCodigos(cboFormaTributacao, &nova.ListaFormaTributacao(), "No_Tributacao",
                        "In_Tributacao");

    picApuracao = Controle<QWidget>(picDados, "picApuracao");
    Coloca(picApuracao, 3300, 60, 3300, 560);
    lblApuracao = Titulo(picApuracao, "");
    Coloca(lblApuracao, 0, 0, 3300, 225);
    cboApuracao = Controle<QComboBox>(picApuracao, "cboApuracao");
    cboApuracao->setAccessibleName("Apuração do IRPJ e da CSLL");
    Coloca(cboApuracao, 0, 240, 3000, 315);
    VinculaComboCodigos(cboApuracao, &nova.ListaApuracao(), "No_Periodicidade", "In_Periodicidade");

    PicSitEsp[1] = Controle<QWidget>(picDados, "PicSitEsp_1");
    Coloca(PicSitEsp[1], 6720, 60, 4200, 600);
    chkDesenquadramento = Controle<QCheckBox>(PicSitEsp[1], "chkDesenquadramento");
    chkDesenquadramento->setStyleSheet(EstiloTitulo);
    Coloca(chkDesenquadramento, 0, 0, 3300, 240);
    lblDataDesenquadramento = Titulo(PicSitEsp[1], "Data do Desenquadramento");
    Coloca(lblDataDesenquadramento, 0, 300);
    TDBMDataDesenquadramento = CampoMascara(PicSitEsp[1], "TDBMDataDesenquadramento", MascaraData);
    Coloca(TDBMDataDesenquadramento, 2160, 270, 660, 315);
    // The date follows its title at the title's own width.
    TDBMDataDesenquadramento->move(std::max(TDBMDataDesenquadramento->x(),
                                            lblDataDesenquadramento->sizeHint().width() + Px(60)),
                                   TDBMDataDesenquadramento->y());
    lblAnoDesenquadramento = Titulo(PicSitEsp[1], "/", EstiloRotulo);
    Coloca(lblAnoDesenquadramento, 2850, 300, 700, 240);
    // Placed from the date field's final position, so it must follow the move above; otherwise a
    // wide title would push the date over it.
    lblAnoDesenquadramento->move(TDBMDataDesenquadramento->geometry().right() + Px(30),
                                 lblAnoDesenquadramento->y());

    fraArbitramento = Controle<QGroupBox>(picDados, "fraArbitramento");
    fraArbitramento->setTitle("Trimestres de Arbitramento");
    fraArbitramento->setStyleSheet("QGroupBox { color: #000080; font-weight: bold; }");
    Coloca(fraArbitramento, 7380, 30, 3600, 780);
    for (int q = 0; q < QtdTrimestres; ++q) {
        chkArbitramento[q] =
            Controle<QCheckBox>(fraArbitramento, QString("chkArbitramento_%1").arg(q + 1),
                                QString("%1º Trimestre").arg(q + 1));
        chkArbitramento[q]->setStyleSheet("font-weight: normal;");
        Coloca(chkArbitramento[q], 120 + (q % 2) * 1740, 240 + (q / 2) * 255);
    }

    picQualificacao = Controle<QWidget>(picDados, "picQualificacao");
    Coloca(picQualificacao, 60, 630, TamanhoNova::LarguraQualificacao, 540);
    lblQualificacao = Titulo(picQualificacao, "");
    Coloca(lblQualificacao, 0, 0, TamanhoNova::LarguraQualificacao, 225);
    cboQualificacao = Controle<QComboBox>(picQualificacao, "cboQualificacao");
    cboQualificacao->setAccessibleName("Qualificação da Pessoa Jurídica");
    Coloca(cboQualificacao, 0, 225, TamanhoNova::LarguraQualificacaoTrimestral, 315);

    lblRET = Titulo(picDados, "Optante pelo RET");
    Coloca(lblRET, 60, 1200);
    // The ids 1 and 2 are the answers that nova receives and that MarcaOpcao looks up. The group
    // is also needed because these options share picDados with the regime options: without groups,
    // Qt would treat all four as one exclusive set.
    grupoRET = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        optRET[i] =
            Controle<QRadioButton>(picDados, QString("optRET_%1").arg(i + 1), i ? "Não" : "Sim");
        grupoRET->addButton(optRET[i], i + 1);
        Coloca(optRET[i], 1800 + i * 900, 1170);
    }

    grupoRegime = new QButtonGroup(this);
    const QString legendasRegime[] = {"Apuração do PIS/Pasep e Cofins - Regime Cumulativo",
                                      "Apuração do PIS/Pasep e Cofins - Regime Não-Cumulativo"};
    for (int i = 0; i < 2; ++i) {
        optRegimeCumulativo[i] = Controle<QRadioButton>(
            picDados, QString("optRegimeCumulativo_%1").arg(i), legendasRegime[i]);
        grupoRegime->addButton(optRegimeCumulativo[i], i + 1);
        Coloca(optRegimeCumulativo[i], i ? 5370 : 60, 1620);
    }

    // All boxes are created before being placed because the rows below mix their numbers.
    // Numbering starts at 1, so chkFichas[0] gets no control here and must not be used.
    for (int caixa = 1; caixa <= QtdFichasOpcionais; ++caixa)
        chkFichas[caixa] = Controle<QCheckBox>(picDados, QString("chkFichas_%1").arg(caixa),
                                               QString::fromUtf8(LegendasFichas[caixa]));
    Coloca(chkFichas[6], 60, 2040);
    ColocaEmFila({chkFichas[9], chkFichas[10], chkFichas[11], chkFichas[12], chkFichas[14]}, 300,
                 2310);
    ColocaEmFila({chkFichas[13], chkFichas[15], chkFichas[16], chkFichas[17], chkFichas[18]}, 300,
                 2565);
    chkIPI = Controle<QCheckBox>(picDados, "chkIPI", "Apuração e Informações de IPI no Período");
    Coloca(chkIPI, 60, 2910);
    Coloca(chkFichas[5], 60, 3645);
    Coloca(chkFichas[7], 5370, 3645);
    ColocaEmFila({chkFichas[1], chkFichas[8]}, 60, 4035);
    chkIsencaoReducao =
        Controle<QCheckBox>(picDados, "chkIsencaoReducao", "Isenção e Redução do Imposto");
    chkAtividadeRural = Controle<QCheckBox>(picDados, "chkAtividadeRural", "Atividade Rural");
    ColocaEmFila({chkFichas[4], chkFichas[2], chkFichas[19]}, 60, 4710);
    ColocaEmFila({chkFichas[3], chkIsencaoReducao, chkAtividadeRural}, 60, 4995);

    // The quarters' frame takes the right side of the panel, over it.
    Frame2 = Controle<QGroupBox>(this, "Frame2");
    Frame2->setTitle("Apuração do IRPJ e da CSLL por Trimestre");
    Frame2->setStyleSheet("QGroupBox { color: #000080; font-weight: bold; }");
    // These are dialog coordinates, since the frame is a child of the dialog and not of picDados.
    // Hiding the panel therefore doesn't hide the frame; its visibility has its own flag in
    // MostraTela.
    Coloca(Frame2, 5100, 1230, 5760, 1545);
    for (int q = 0; q < QtdTrimestres; ++q) {
        lblTrimestre[q] = Titulo(Frame2, QString("%1º Trimestre").arg(q + 1), EstiloRotulo);
        Coloca(lblTrimestre[q], 120, 285 + q * 300);
        cboApuraIR_CSLL[q] = Controle<QComboBox>(Frame2, QString("cboApuraIR_CSLL_%1").arg(q + 1));
        cboApuraIR_CSLL[q]->setStyleSheet("font-weight: normal;");
        // Rows are 300 twips (20 pixels) apart and the combos 285 (19 pixels) high, which leaves
        // one pixel between them: the first starts at 17 and the second at 37.
        Coloca(cboApuraIR_CSLL[q], 1320, 255 + q * 300, 4320, 285);
        // Quarters are numbered from 1 for nova and from 0 in the arrays, hence q + 1 here and in
        // the calls made from Conecta.
        VinculaComboCodigos(cboApuraIR_CSLL[q], &nova.ListaApuracaoTrimestre(q + 1),
                            "No_Apuracao_Trimestre", "In_Apuracao_Trimestre");
    }
    VinculaComboCodigos(cboSitEsp, &nova.ListaSituacaoEspecial(), "No_Situacao", "In_Situacao");
}

void frmNova::MontaBotoes() {
    picBotoes = Controle<QWidget>(this, "picBotoes");
    cmdOk = Controle<QPushButton>(picBotoes, "cmdOk", "Ok");
    cmdCancelar = Controle<QPushButton>(picBotoes, "cmdCancelar", "Cancelar");
    cmdAjuda = Controle<QPushButton>(picBotoes, "cmdAjuda", "Ajuda");
    int esquerda = 0;
    for (QPushButton *botao : {cmdOk, cmdCancelar, cmdAjuda}) {
        botao->setFont(QFont("Arial", 9, QFont::Bold));
        // QDialog would otherwise press an auto-default button when Enter is typed in a field.
        // Enter is handled by TeclaPressionada, which uses it to advance.
        botao->setAutoDefault(false);
        // Each button is 91 pixels wide and the next starts 104 further on. Three of them end at 2
        // * 1560 + 1365 = 4485 twips, which is the width given to the container below.
        Coloca(botao, esquerda, 0, 1365, 585);
        esquerda += 1560;
    }
    Coloca(picBotoes, 3210, TamanhoNova::TopoBotoesPequena, 4485, 585);
}

// Sets the order used by Tab and by Enter, which calls focusNextChild. It follows the rows on
// screen rather than the order of creation, so a new control has to be entered in this list as
// well.
void frmNova::OrdemTabulacao() {
    QList<QWidget *> ordem = {mskCNPJ,
                              optSituacaoDeclaracao[0],
                              optSituacaoDeclaracao[1],
                              cboSitEsp,
                              TDBMDataEvento,
                              chkRetificadora,
                              TDBMNu_Retificada,
                              TDBMPerInicial,
                              chkRefis,
                              chkPaes,
                              cboFormaTributacao,
                              cboApuracao,
                              chkDesenquadramento,
                              TDBMDataDesenquadramento};
    ordem.append({chkArbitramento.begin(), chkArbitramento.end()});
    ordem.append(cboQualificacao);
    ordem.append({cboApuraIR_CSLL.begin(), cboApuraIR_CSLL.end()});
    ordem.append({optRET[0], optRET[1], optRegimeCumulativo[0], optRegimeCumulativo[1]});
    ordem.append(chkFichas[6]);
    for (int caixa = 9; caixa <= 18; ++caixa)
        ordem.append(chkFichas[caixa]);
    ordem.append({chkIPI, chkFichas[5], chkFichas[7], chkFichas[1], chkFichas[8], chkFichas[4],
                  chkFichas[2], chkFichas[19], chkFichas[3], chkIsencaoReducao, chkAtividadeRural,
                  cmdOk, cmdCancelar, cmdAjuda});
    // Qt builds the chain from pairs, each linking a control to the one before it, so the calls
    // must run from the first to the last.
    for (qsizetype i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

// Ties each control to its method in nova, followed by MostraTela. The signals chosen, textEdited,
// clicked and activated, come from the user's actions and not from setText, setChecked or
// setCurrentIndex. That lets MostraTela rewrite the controls without calling nova again; with
// textChanged or toggled, it would loop back into these handlers.
void frmNova::Conecta() {
    const auto campo = [this](QLineEdit *controle,
                              void (NovaDeclaracao::*digita)(const QString &)) {
        connect(controle, &QLineEdit::textEdited, this, [this, controle, digita] {
            (nova.*digita)(ValorMascarado(controle));
            MostraTela();
        });
    };
    campo(mskCNPJ, &NovaDeclaracao::DigitaCNPJ);
    campo(TDBMNu_Retificada, &NovaDeclaracao::DigitaRecibo);
    campo(TDBMPerInicial, &NovaDeclaracao::DigitaPeriodoInicial);
    campo(TDBMDataEvento, &NovaDeclaracao::DigitaDataEvento);
    campo(TDBMDataDesenquadramento, &NovaDeclaracao::DigitaDataDesenquadramento);

    const auto marcacao = [this](QAbstractButton *controle, auto acao) {
        connect(controle, &QAbstractButton::clicked, this, [this, acao](bool marcada) {
            acao(marcada);
            MostraTela();
        });
    };
    const auto lista = [this](QComboBox *controle, auto acao) {
        connect(controle, &QComboBox::activated, this, [this, controle, acao] {
            acao(CodigoCombo(controle));
            MostraTela();
        });
    };

    for (int i = 0; i < 2; ++i)
        marcacao(optSituacaoDeclaracao[i], [this, i](bool) { nova.SelecionaAno(i); });
    lista(cboSitEsp, [this](const QString &c) { nova.AlteraSituacaoEspecial(c); });
    // Not done through marcacao because of what surrounds the change: the warning comes before
    // nova is told, and the focus moves afterwards. MostraTela has to precede setFocus, as it is
    // what enables the frame, and a disabled field can't take the focus.
    connect(chkRetificadora, &QCheckBox::clicked, this, [this](bool marcada) {
        MensagemHabilitada = true;
        AvisaRetificadora(chkRetificadora, windowTitle());
        nova.AlteraRetificadora(marcada);
        MostraTela();
        if (marcada)
            TDBMNu_Retificada->setFocus();
    });
    marcacao(chkRefis, [this](bool m) { nova.AlteraRefis(m); });
    marcacao(chkPaes, [this](bool m) { nova.AlteraPaes(m); });
    for (int q = 0; q < QtdTrimestres; ++q) {
        lista(cboApuraIR_CSLL[q],
              [this, q](const QString &c) { nova.AlteraApuracaoTrimestre(q + 1, c); });
        marcacao(chkArbitramento[q], [this, q](bool m) { nova.AlteraArbitramento(q + 1, m); });
    }
    lista(cboFormaTributacao, [this](const QString &c) { nova.AlteraFormaTributacao(c); });
    lista(cboApuracao, [this](const QString &c) { nova.AlteraApuracao(c); });
    lista(cboQualificacao, [this](const QString &c) { nova.AlteraQualificacao(c); });
    marcacao(chkDesenquadramento, [this](bool m) { nova.AlteraDesenquadramento(m); });
    for (int i = 0; i < 2; ++i) {
        // The position is turned into the answer 1 or 2, the same numbers as the group's ids, so
        // that MostraTela ticks the option just chosen.
        marcacao(optRET[i], [this, i](bool) { nova.AlteraRET(i + 1); });
        marcacao(optRegimeCumulativo[i], [this, i](bool) { nova.AlteraRegime(i + 1); });
    }
    for (int caixa = 1; caixa <= QtdFichasOpcionais; ++caixa)
        marcacao(chkFichas[caixa], [this, caixa](bool m) { nova.AlteraFicha(caixa, m); });
    marcacao(chkIPI, [this](bool m) { nova.AlteraIPI(m); });
    marcacao(chkIsencaoReducao, [this](bool m) { nova.AlteraIsencao(m); });
    marcacao(chkAtividadeRural, [this](bool m) { nova.AlteraRural(m); });

    connect(cmdOk, &QPushButton::clicked, this, &frmNova::cmdOk_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmNova::cmdCancelar_Click);
    connect(cmdAjuda, &QPushButton::clicked, this,
            [this] { ExibeAjuda(this, AjudaNovaDeclaracao); });
    // This signal belongs to the application and reports focus changes in its other windows too,
    // so FocoMudou has to filter them. It outlives the dialog as well, which is why Descarrega and
    // the destructor disconnect it.
    connect(qApp, &QApplication::focusChanged, this, &frmNova::FocoMudou);
}

// Copies the whole state of nova to the controls, and every handler that changes nova ends by
// calling it. Nothing is read back from the controls here, so a value that was not passed to nova
// first is overwritten by the old one.
void frmNova::MostraTela() {
    const TelaNova &t = nova.Tela();

    DefineValorMascarado(mskCNPJ, t.cnpj);
    DefineValorMascarado(TDBMPerInicial, t.periodoInicial);
    DefineValorMascarado(TDBMDataEvento, t.dataEvento);
    DefineValorMascarado(TDBMDataDesenquadramento, t.dataDesenquadramento);
    DefineValorMascarado(TDBMNu_Retificada, t.recibo);

    for (int i = 0; i < 2; ++i)
        optSituacaoDeclaracao[i]->setText(t.legendaAno[i]);
    // Ticking one option is enough; the other is unticked by Qt because both have the same parent.
    optSituacaoDeclaracao[t.opcaoAno]->setChecked(true);
    lblA->setText(t.rotuloAno);
    lblPerFinal->setText(t.rotuloPeriodoFinal);
    lblAnoEvento->setText(t.rotuloAnoEvento);
    lblAnoDesenquadramento->setText(t.rotuloAnoDesenquadramento);
    chkDesenquadramento->setText(t.legendaDesenquadramento);

    PicSitEsp[0]->setVisible(t.situacaoEspecialVisivel);
    SelecionaCodigo(cboSitEsp, t.situacaoEspecial);
    for (QWidget *controle :
         {static_cast<QWidget *>(lblDataEvento), static_cast<QWidget *>(TDBMDataEvento),
          static_cast<QWidget *>(lblAnoEvento)})
        controle->setVisible(t.dataEventoVisivel);

    chkRetificadora->setChecked(t.retificadora);
    fraRetificadora->setEnabled(t.reciboHabilitado);
    // Set without a colour group, the background applies to the enabled and the disabled state
    // alike, so the grey shows while the frame is disabled.
    QPalette cor = TDBMNu_Retificada->palette();
    cor.setColor(QPalette::Base, t.reciboHabilitado ? CorBranca : CorCinza);
    TDBMNu_Retificada->setPalette(cor);
    chkRefis->setChecked(t.refis);
    chkPaes->setChecked(t.paes);

    SelecionaCodigo(cboFormaTributacao, t.formaTributacao);
    picQualificacao->setVisible(t.qualificacaoVisivel);
    lblQualificacao->setText(t.tituloQualificacao);
    // One combo serves two lists, by entity type or by qualification, and which one applies
    // depends on the present answers.
    ControleDados &qualificacoes =
        t.qualificacaoPorEntidade ? nova.ListaTipoEntidade() : nova.ListaQualificacao();
    // MontaDados leaves this combo unbound, so the first call always binds it; later calls do so
    // only when the list changes. It has to happen before SelecionaCodigo below, which looks the
    // code up in the bound list.
    if (cboQualificacao->model() != &qualificacoes) {
        if (t.qualificacaoPorEntidade)
            VinculaComboCodigos(cboQualificacao, &qualificacoes, "No_Tipo_Entidade_Imunes_Isentas",
                                "Co_Tipo_Entidade_Imunes_Isentas");
        else
            VinculaComboCodigos(cboQualificacao, &qualificacoes, "No_Qualificacao",
                                "In_Qualificacao");
    }
    cboQualificacao->resize(Px(t.larguraQualificacao), cboQualificacao->height());
    SelecionaCodigo(cboQualificacao, t.qualificacao);
    // The width set above may cut the text, so the tooltip carries it whole. It is read after the
    // selection; earlier, it would show the previous item.
    cboQualificacao->setToolTip(cboQualificacao->currentText());
    // An empty title leaves the previous accessible name in place, at first the one given in
    // MontaDados, so the combo is never left nameless.
    if (!t.tituloQualificacao.isEmpty())
        cboQualificacao->setAccessibleName(t.tituloQualificacao);
    if (!t.tituloApuracao.isEmpty())
        cboApuracao->setAccessibleName(t.tituloApuracao);
    picApuracao->setVisible(t.apuracaoVisivel);
    lblApuracao->setText(t.tituloApuracao);
    SelecionaCodigo(cboApuracao, t.apuracao);
    fraArbitramento->setVisible(t.arbitramentoVisivel);
    Frame2->setVisible(t.apuracaoTrimestralVisivel);
    for (int q = 0; q < QtdTrimestres; ++q) {
        // The arbitration boxes have a visibility flag per quarter, separate from the one shared
        // below by the quarter's label and combo.
        chkArbitramento[q]->setVisible(t.trimestreArbitramentoVisivel[q]);
        chkArbitramento[q]->setChecked(t.arbitramento[q]);
        lblTrimestre[q]->setVisible(t.trimestreVisivel[q]);
        cboApuraIR_CSLL[q]->setVisible(t.trimestreVisivel[q]);
        SelecionaCodigo(cboApuraIR_CSLL[q], t.apuracaoTrimestre[q]);
    }
    PicSitEsp[1]->setVisible(t.desenquadramentoVisivel);
    chkDesenquadramento->setChecked(t.desenquadramento);
    for (QWidget *controle : {static_cast<QWidget *>(lblDataDesenquadramento),
                              static_cast<QWidget *>(TDBMDataDesenquadramento),
                              static_cast<QWidget *>(lblAnoDesenquadramento)})
        controle->setVisible(t.dataDesenquadramentoVisivel);

    lblRET->setEnabled(t.retHabilitado);
    for (QRadioButton *opcao : optRET)
        opcao->setEnabled(t.retHabilitado);
    // Any number other than 1 or 2 leaves both options blank, which shows a question not yet
    // answered.
    MarcaOpcao(grupoRET, t.ret);
    for (QRadioButton *opcao : optRegimeCumulativo)
        opcao->setEnabled(t.regimeHabilitado);
    MarcaOpcao(grupoRegime, t.regime);
    for (int caixa = 1; caixa <= QtdFichasOpcionais; ++caixa) {
        // Enabled and ticked are independent: a disabled box still shows the value that nova holds
        // for it.
        chkFichas[caixa]->setEnabled(t.fichaHabilitada[caixa]);
        chkFichas[caixa]->setChecked(t.ficha[caixa]);
    }
    chkIPI->setEnabled(t.ipiHabilitado);
    chkIPI->setChecked(t.ipi);
    chkAtividadeRural->setEnabled(t.ruralHabilitado);
    chkAtividadeRural->setChecked(t.rural);
    chkIsencaoReducao->setEnabled(t.isencaoHabilitada);
    chkIsencaoReducao->setChecked(t.isencao);

    cmdOk->setEnabled(t.okHabilitado);
    // The two are equal exactly when the panel is in the wrong state: hidden but wanted, or shown
    // but unwanted. isHidden() is used because isVisible() is also false for every child while the
    // dialog itself is not on screen, as during construction.
    if (picDados->isHidden() == t.dadosVisiveis)
        ExibeDados(t.dadosVisiveis);
    // The quarters' frame overlaps picDados and is its sibling, so it is put on top again after
    // any change of the panel.
    Frame2->raise();
}

// The window grows to show the data panel and shrinks back to the top area.
void frmNova::ExibeDados(bool exibe) {
    picDados->setVisible(exibe);
    // The growth of the top area counts in both sizes of the window, that of the panel only while
    // the panel is shown. Buttons and height use the same sum, so they move together.
    const int acrescimo = acrescimoTopo + (exibe ? acrescimoDados : 0);
    picBotoes->move(picBotoes->x(),
                    Px(exibe ? TamanhoNova::TopoBotoesGrande : TamanhoNova::TopoBotoesPequena) +
                        acrescimo);
    setFixedSize(
        Px(LarguraJanela - MolduraLateral),
        Px((exibe ? TamanhoNova::AlturaGrande : TamanhoNova::AlturaPequena) - MolduraVertical) +
            acrescimo);
    // Before the first showing there is no position to correct; showEvent takes care of it then.
    if (isVisible())
        PosicionaJanela();
}

void frmNova::PosicionaJanela() {
    // Falls back to the primary screen, and to a top of 0 when there is none. Using the available
    // area keeps the window clear of a bar docked at the top of the screen. Only the vertical
    // position changes.
    const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    const int topo = tela ? tela->availableGeometry().top() : 0;
    move(x(), topo + Px(TamanhoNova::Topo));
}

void frmNova::showEvent(QShowEvent *evento) {
    QDialog::showEvent(evento);
    // Centring comes first: PosicionaJanela keeps the horizontal position it finds and replaces
    // just the vertical one. In the reverse order the fixed top would be lost.
    CentralizaFormulario(this);
    PosicionaJanela();
}

// A field is checked when the focus leaves it for another control of this dialog; a refused
// value keeps the focus where it was.
void frmNova::FocoMudou(QWidget *anterior, QWidget *atual) {
    // Three cases are left alone: a focus change caused by this method itself, a change to or from
    // no widget, as when another application is activated, and one that involves a widget outside
    // the dialog.
    if (emValidacao || !anterior || !atual || !isAncestorOf(anterior) || !isAncestorOf(atual))
        return;
    // Tells nova where the focus is going, so that its check can answer differently when the user
    // is heading for Cancel or Help instead of another field.
    const DestinoFoco destino = atual == cmdCancelar ? DestinoFoco::Cancela
                                : atual == cmdAjuda  ? DestinoFoco::Ajuda
                                                     : DestinoFoco::Campo;
    emValidacao = true;
    bool mantemFoco = false;
    if (anterior == mskCNPJ) {
        mantemFoco = nova.SaiCNPJ(destino);
    } else if (anterior == TDBMNu_Retificada) {
        mantemFoco = nova.SaiRecibo(destino);
    } else if (anterior == TDBMPerInicial) {
        if (destino == DestinoFoco::Ajuda)
            ExibeAjuda(this, AjudaNovaDeclaracao);
        mantemFoco = nova.SaiPeriodoInicial(destino);
    } else if (anterior == TDBMDataEvento) {
        mantemFoco = nova.SaiDataEvento(destino);
    } else if (anterior == TDBMDataDesenquadramento) {
        mantemFoco = nova.SaiDataDesenquadramento(destino);
    } else {
        // Controls other than the five typed fields have nothing to check. The flag must be
        // lowered on this way out too, or no field would be checked again.
        emValidacao = false;
        return;
    }
    MostraTela();
    if (mantemFoco) {
        // Raises the focus signal once more, from inside this method; emValidacao is still set, so
        // the nested call returns at once instead of checking the field being returned to.
        anterior->setFocus();
        // A mouse press that moved the focus arrives right after this change.
        cliqueAnulado = atual;
        // Runs once control is back in the event loop. If the focus was moved by the keyboard, no
        // press is on its way, and without this reset the user's next click on that control would
        // be swallowed.
        QTimer::singleShot(0, this, [this] { cliqueAnulado = nullptr; });
    }
    emValidacao = false;
}

// Sees the events of the children before they do; returning true keeps an event from its control.
bool frmNova::eventFilter(QObject *objeto, QEvent *evento) {
    switch (evento->type()) {
    case QEvent::KeyPress:
        return TeclaPressionada(objeto, static_cast<QKeyEvent *>(evento));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The focus was sent back, so the press that caused the change must not act on its target.
        // The matching release is remembered and dropped as well, since the control never saw the
        // press it belongs to.
        if (cliqueAnulado && (objeto == cliqueAnulado)) {
            soltarAnulado = cliqueAnulado;
            cliqueAnulado = nullptr;
            return true;
        }
        // nova hears of Cancel at the press, before the click is complete, as cmdCancelar_Click
        // runs only on release. The event then continues to the button as usual.
        if (objeto == cmdCancelar) {
            nova.PressionaCancela();
            MostraTela();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (soltarAnulado && objeto == soltarAnulado) {
            soltarAnulado = nullptr;
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Returns true when the key has been dealt with and must not reach the control. The order of the
// tests matters: Escape, F1 and Enter work everywhere, then come the CNPJ's own rules, and last
// the general rule for masked fields.
bool frmNova::TeclaPressionada(QObject *objeto, QKeyEvent *tecla) {
    const int codigo = tecla->key();
    const Qt::KeyboardModifiers modificadores = tecla->modifiers();
    // Moving the focus to Cancel first makes FocoMudou check the field being left with Cancel as
    // its destination. With Cancel disabled the key is still consumed, so QDialog doesn't close
    // the window on its own.
    if (codigo == Qt::Key_Escape) {
        if (cmdCancelar->isEnabled()) {
            cmdCancelar->setFocus();
            cmdCancelar_Click();
        }
        return true;
    }
    if (codigo == Qt::Key_F1) {
        ExibeAjuda(this, AjudaNovaDeclaracao);
        return true;
    }
    // Shift+Insert is a paste shortcut in Qt; it is dropped here along with the unused function
    // keys, so the fields don't act on it.
    if ((codigo >= Qt::Key_F2 && codigo <= Qt::Key_F12) ||
        (codigo == Qt::Key_Insert && (modificadores & Qt::ShiftModifier)))
        return true;
    if (codigo == Qt::Key_Return || codigo == Qt::Key_Enter) {
        // On a button Enter acts as a click, as auto-default is off and the dialog wouldn't do it.
        // A disabled button still consumes the key.
        if (auto *botao = qobject_cast<QPushButton *>(objeto)) {
            if (botao->isEnabled())
                botao->click();
            return true;
        }
        // The screen is refreshed before the focus advances because focusNextChild skips disabled
        // controls; one that has just been enabled can then be the next stop.
        nova.AtualizaBotaoOk();
        MostraTela();
        focusNextChild();
        return true;
    }
    if (objeto == mskCNPJ) {
        // Has to be tested before the rule for masked fields below, which would discard the
        // shortcut because of its Ctrl modifier.
        if (tecla->matches(QKeySequence::Paste)) {
            ColaNoCNPJ();
            return true;
        }
        if (DigitaNoCNPJ(tecla))
            return true;
    }
    // Masked fields take no control character but backspace.
    const bool mascarado = objeto == mskCNPJ || objeto == TDBMPerInicial ||
                           objeto == TDBMDataEvento || objeto == TDBMDataDesenquadramento;
    // Tab is let through since its text is character 9: it would count as a control character and
    // the user could not leave the field. Keys without text, such as the arrows, pass unless Ctrl
    // is held.
    if (mascarado && codigo != Qt::Key_Tab && codigo != Qt::Key_Backtab) {
        const QString texto = tecla->text();
        const bool controle =
            texto.size() == 1 && texto[0].unicode() < 32 && texto[0].unicode() != 8;
        if (controle || (modificadores & Qt::ControlModifier))
            return true;
    }
    return false;
}

// A digit typed at the end of the CNPJ: a whole CNPJ typed digit by digit skips its branch
// "0001" over the fixed part of the mask. Other keys are the field's own.
bool frmNova::DigitaNoCNPJ(const QKeyEvent *tecla) {
    const QString texto = tecla->text();
    const QString valor = AparaBrancos(ValorMascarado(mskCNPJ));
    // digitosCNPJ keeps every digit typed, including the branch digits that the field doesn't
    // show. When its reduced form no longer matches the field, the field was edited some other
    // way, and the record starts again from what it shows.
    if (DigitosCNPJMatriz(digitosCNPJ) != valor)
        digitosCNPJ = valor;
    // The special handling needs one plain digit, no selection to replace, and at least eight
    // digits without a gap. While the first eight are being typed, the field's own mask does the
    // work. The limit of 127 excludes digits of other scripts, which isDigit() accepts.
    if (texto.size() != 1 || !texto[0].isDigit() || texto[0].unicode() > 127 ||
        mskCNPJ->hasSelectedText() || valor.size() < 8 || valor.contains(' '))
        return false;
    // The cursor must be beyond the last digit entered. With eight digits, the last one stands at
    // position 9 of the shown text, so at 9 or before the key is a correction in the middle and is
    // left to the field.
    const QList<int> posicoes = PosicoesDigitadas(mskCNPJ->inputMask());
    if (mskCNPJ->cursorPosition() <= posicoes.value(valor.size() - 1))
        return false;
    digitosCNPJ += texto;
    MostraCNPJ(digitosCNPJ);
    return true;
}

// A pasted CNPJ, with or without its separators and its branch.
void frmNova::ColaNoCNPJ() {
    // Dots, bar, dash and spaces are dropped, so formatted and bare numbers give the same digits.
    QString digitos;
    for (const QChar c : QGuiApplication::clipboard()->text())
        if (c.isDigit() && c.unicode() < 128)
            digitos += c;
    // A clipboard without digits leaves the present number untouched.
    if (digitos.isEmpty())
        return;
    // Replaces the whole number, wherever the cursor is, and also the record of typed digits, so
    // that typing can go on from the pasted value.
    digitosCNPJ = digitos;
    MostraCNPJ(digitosCNPJ);
}

void frmNova::MostraCNPJ(const QString &digitos) {
    // Filled with spaces to the ten places of the mask: eight digits get two spaces for the check
    // digits still to come. leftJustified doesn't cut a longer string.
    const QString valor = DigitosCNPJMatriz(digitos).leftJustified(10, QLatin1Char(' '));
    DefineValorMascarado(mskCNPJ, valor);
    // Setting the text from code doesn't raise textEdited, so nova is told directly. It must
    // happen before MostraTela, which would otherwise put the old number back.
    nova.DigitaCNPJ(valor);
    MostraTela();
    // Comes last because MostraTela writes the field again. At the end of the text the cursor
    // meets the condition in DigitaNoCNPJ, so the next digit typed is handled there too.
    mskCNPJ->setCursorPosition(mskCNPJ->text().size());
}

void frmNova::cmdOk_Click() {
    // The screen is refreshed whatever the answer, so when the dialog stays open it shows the
    // state that nova was left in.
    const bool fecha = nova.BotaoOk();
    MostraTela();
    // Closing is not the same as success: DeclaracaoCriada decides whether the caller sees the
    // dialog accepted or rejected.
    if (fecha)
        Descarrega(DeclaracaoCriada);
}

void frmNova::cmdCancelar_Click() {
    nova.Cancela();
    Descarrega(false);
}

// Destroyed undischarged, the dialog still loses the focus while its base class goes.
frmNova::~frmNova() {
    // After Descarrega the connection is already gone, and disconnecting again does no harm.
    disconnect(qApp, &QApplication::focusChanged, this, &frmNova::FocoMudou);
}

// QDialog calls this when the window is closed by its title bar, so that way out also tells nova
// of the cancellation. Descarrega names QDialog::reject() explicitly, which avoids coming back
// here without end.
void frmNova::reject() {
    cmdCancelar_Click();
}

void frmNova::Descarrega(bool criada) {
    // Must come before the dialog closes: hiding it moves the focus, and FocoMudou would then
    // check a field of a form that is already finished.
    disconnect(qApp, &QApplication::focusChanged, this, &frmNova::FocoMudou);
    nova.Descarrega();
    if (criada)
        QDialog::accept();
    else
        QDialog::reject();
}

} // namespace zovi
