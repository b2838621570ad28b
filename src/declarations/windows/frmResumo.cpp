/*
 * Builds and runs the modal window that compares two declarations. The shared array aNovaResumo is
 * both input and output: the constructor lays out the controls and ends in Form_Load, which fills
 * them from the array and shows a button panel; a click then writes the button's Tag back and
 * closes the window. ComparacaoResumo::Exibe blocks until that happens, so the array has to be
 * filled before the call and the answer read after it.
 */
#include "declarations/windows/frmResumo.h"

#include "store/mensagens.h"
#include "widgets/qtFormularios.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace zovi {

namespace {

constexpr int TwipsPorPixel = 15;
const QString FimDeLinha = "\r\n";
const QString EstiloRotulo = "color: #000080;";

// Each value is divided on its own and a remainder would be dropped: Twips(120, 300, 11070, 195)
// gives x 8, y 20, width 738, height 13.
QRect Twips(int esquerda, int topo, int largura, int altura) {
    return {esquerda / TwipsPorPixel, topo / TwipsPorPixel, largura / TwipsPorPixel,
            altura / TwipsPorPixel};
}

QLabel *Rotulo(QWidget *pai, const QString &nome, const QRect &lugar) {
    auto *rotulo = new QLabel(pai);
    rotulo->setObjectName(nome);
    rotulo->setGeometry(lugar);
    // Without this the label guesses the format, and a text with tags in it would be rendered as
    // markup.
    rotulo->setTextFormat(Qt::PlainText);
    rotulo->setStyleSheet(EstiloRotulo);
    return rotulo;
}

// An etched rule: a grey line beside a white one.
void Regua(QWidget *pai, Qt::Orientation orientacao, int posicao, int inicio, int fim) {
    const QString cores[] = {"#808080", "#ffffff"};
    for (int i = 0; i < 2; ++i) {
        auto *linha = new QFrame(pai);
        linha->setStyleSheet("background-color: " + cores[i] + ";");
        // The white line lies one pixel past the grey one: position 555 gives pixels 37 and 38.
        const int p = posicao / TwipsPorPixel + i;
        if (orientacao == Qt::Horizontal)
            linha->setGeometry(inicio / TwipsPorPixel, p, (fim - inicio) / TwipsPorPixel, 1);
        else
            linha->setGeometry(p, inicio / TwipsPorPixel, 1, (fim - inicio) / TwipsPorPixel);
    }
}

// One string carries a title and a body, parted at the first break: "A\r\nB\r\nC" gives "A" here
// and "B\r\nC" in DepoisDaQuebra. Without a break the whole text is title and the body is empty.
QString AntesDaQuebra(const QString &texto) {
    const qsizetype quebra = texto.indexOf(FimDeLinha);
    return quebra < 0 ? texto : texto.left(quebra);
}

QString DepoisDaQuebra(const QString &texto) {
    const qsizetype quebra = texto.indexOf(FimDeLinha);
    return quebra < 0 ? QString() : texto.mid(quebra + FimDeLinha.size());
}

} // namespace

frmResumo::frmResumo(QWidget *parent) : QDialog(parent) {
    setObjectName("frmResumo");
    setWindowTitle("Nova Declaração");
    MolduraDialogo(this);
    setModal(true);
    setFixedSize(11640 / TwipsPorPixel, 8235 / TwipsPorPixel);
    setStyleSheet("QDialog { background-color: #c0c0c0; }");
    setFont(QFont("MS Sans Serif", 8));

    lblIdentNova = Rotulo(this, "lblIdentNova", Twips(150, 30, 11070, 225));
    lblMsg[0] = Rotulo(this, "lblMsg_0", Twips(120, 300, 11070, 195));
    const QRect titulos[] = {Twips(120, 600, 5670, 225), Twips(5910, 600, 5670, 225),
                             Twips(120, 870, 5670, 225), Twips(5910, 870, 5670, 225)};
    // Even indexes stand on the left, odd ones on the right. The upper pair gets fixed headings,
    // the lower pair is filled in Form_Load.
    for (int i = 0; i < 4; ++i)
        lblTitulo[i] = Rotulo(this, QString("lblTitulo_%1").arg(i), titulos[i]);
    lblTitulo[0]->setText("Nova Declaração");
    lblTitulo[1]->setText("Declaração Existente");
    QFont sublinhado = font();
    sublinhado.setBold(true);
    sublinhado.setUnderline(true);
    for (int i = 0; i < 2; ++i) {
        lblTitulo[i]->setFont(sublinhado);
        lblTitulo[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    lblCarac[0] = Rotulo(this, "lblCarac_0", Twips(90, 1110, 5670, 5625));
    lblCarac[1] = Rotulo(this, "lblCarac_1", Twips(5910, 1110, 5670, 5625));
    // A long answer (operations abroad, the products line, a rectified receipt's number beside
    // the flags) wraps rather than being cut.
    for (QLabel *rotulo : {lblTitulo[2], lblTitulo[3], lblCarac[0], lblCarac[1]}) {
        rotulo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        rotulo->setWordWrap(true);
    }
    lblMsg[1] = Rotulo(this, "lblMsg_1", Twips(180, 6870, 10815, 705));
    lblMsg[1]->setWordWrap(true);
    lblMsg[1]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Regua(this, Qt::Horizontal, 555, 120, 11580);
    Regua(this, Qt::Horizontal, 6750, 120, 11580);
    Regua(this, Qt::Vertical, 5790, 600, 6750);

    PicBotoes[0] = new QWidget(this);
    PicBotoes[0]->setGeometry(Twips(4380, 7620, 2565, 585));
    PicBotoes[1] = new QWidget(this);
    PicBotoes[1]->setGeometry(Twips(3810, 7620, 3825, 585));
    // The order of this table sets the indexes in cmdBotoes: 0 to 2 lie in the three-button panel,
    // 3 and 4 in the other. Form_Load recaptions index 1 and the default button is index 3, so a
    // reordering has to change those too.
    struct Botao {
        int painel;
        int esquerda;
        const char *texto;
        const char *tag;
    } const botoes[] = {{1, 0, "&Abrir", "3"},
                        {1, 1260, "A&lterar", "4"},
                        {1, 2520, "&Cancelar", "2"},
                        {0, 0, "&Ok", "1"},
                        {0, 1260, "&Cancelar", "2"}};
    for (int i = 0; i < 5; ++i) {
        const Botao &b = botoes[i];
        PicBotoes[b.painel]->setObjectName(QString("PicBotoes_%1").arg(b.painel));
        cmdBotoes[i] = new QPushButton(QString::fromUtf8(b.texto), PicBotoes[b.painel]);
        cmdBotoes[i]->setObjectName(QString("cmdBotoes_%1").arg(i));
        // The Tag is the answer, independent of index and caption; both Cancel buttons carry "2",
        // so the answer is the same from either panel.
        cmdBotoes[i]->setProperty("Tag", QString(b.tag));
        cmdBotoes[i]->setGeometry(Twips(b.esquerda, 0, 1245, 525));
        connect(cmdBotoes[i], &QPushButton::clicked, this, [this, i] { cmdBotoes_Click(i); });
    }
    cmdBotoes[3]->setDefault(true);
    for (QWidget *painel : PicBotoes)
        painel->hide();
    // Has to come last: it writes to the labels and buttons made above, and AcomodaAltura shifts
    // the children that exist by then.
    Form_Load();
}

void frmResumo::Form_Load() {
    for (QLabel *carac : lblCarac)
        carac->clear();
    for (int i = 0; i < 2; ++i)
        lblCarac[i]->setText(DepoisDaQuebra(aNovaResumo[i]).trimmed());
    lblMsg[0]->setText(TextoMensagem(aNovaResumo[ResumoMensagemSuperior]));
    // Text that is not a number converts to 0 and picks the two-button panel.
    const int painel = aNovaResumo[ResumoPainel].toInt();
    if (painel >= 0 && painel < int(PicBotoes.size()))
        PicBotoes[painel]->show();
    lblMsg[1]->setText(TextoMensagem(aNovaResumo[ResumoMensagemInferior]));
    lblIdentNova->setText("CNPJ: " + aNovaResumo[ResumoIdentificacao]);
    // Clears the answer of an earlier comparison; it stays "0" until a button is clicked.
    aNovaResumo[ResumoResposta] = "0";
    // Only the caption changes with the case at hand; the Tag remains "4".
    cmdBotoes[1]->setText(aNovaResumo[ResumoBotaoMeio]);
    lblTitulo[2]->setText(AntesDaQuebra(aNovaResumo[ResumoNova]));
    lblTitulo[3]->setText(AntesDaQuebra(aNovaResumo[ResumoExistente]));
    // Runs after the texts are set, since the height is measured from them. The titles go first
    // and push the summaries down, which are then measured at their new place.
    AcomodaAltura({lblTitulo[2], lblTitulo[3]});
    AcomodaAltura(lblCarac);
}

// The two sides' labels take the height their wrapped lines need: what lies below them moves
// down, the rule between the sides grows, and so does the window.
void frmResumo::AcomodaAltura(const std::array<QLabel *, 2> &lados) {
    // The two labels of a pair share top and height, so the first stands for both; the side
    // needing more height decides for the pair.
    const int altura = lados[0]->height();
    int necessaria = altura;
    for (QLabel *lado : lados)
        necessaria = std::max(necessaria, lado->heightForWidth(lado->width()));
    const int acrescimo = necessaria - altura;
    // Labels grow but are not shrunk below their design height.
    if (acrescimo <= 0)
        return;
    // bottom() is the last row inside the label. For the lower titles (top 58, height 15) it is
    // 72: the summaries at 74 move down, the vertical rule from 40 to 449 stretches, the
    // horizontal rule at 37 stays, and the titles, ending exactly at 72, grow through the ">=".
    const int fundo = lados[0]->geometry().bottom();
    // Direct children only: the buttons are placed relative to their panel and move with it, so
    // shifting them too would count the growth twice.
    for (QWidget *filho : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        QRect lugar = filho->geometry();
        if (lugar.top() > fundo)
            lugar.translate(0, acrescimo);
        else if (lugar.bottom() >= fundo)
            lugar.setBottom(lugar.bottom() + acrescimo);
        filho->setGeometry(lugar);
    }
    // A fixed size blocks plain resizing, so it is set anew; growth from both calls adds up.
    setFixedSize(width(), height() + acrescimo);
}

void frmResumo::showEvent(QShowEvent *evento) {
    QDialog::showEvent(evento);
    CentralizaFormulario(this);
    // Keeps the horizontal place but puts the window at the top of the screen.
    move(x(), 0);
}

void frmResumo::cmdBotoes_Click(int indice) {
    // Stored before done() ends exec(), so the answer is there when Exibe returns. The same number
    // becomes the dialog's result code.
    aNovaResumo[ResumoResposta] = cmdBotoes[indice]->property("Tag").toString();
    QCoreApplication::processEvents();
    done(aNovaResumo[ResumoResposta].toInt());
}

void ComparacaoResumo::Exibe() {
    // With no active window the parent is null. The result of exec() is dropped, as the answer is
    // already in aNovaResumo.
    frmResumo janela(QApplication::activeWindow());
    janela.exec();
}

} // namespace zovi
