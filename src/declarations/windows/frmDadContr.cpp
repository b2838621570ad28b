/*
 * Shows the initial data of the current declaration as a sheet of labels, with one editable
 * answer, the choice among three calculation methods. MontaJanela creates the numbered labels and
 * places them in frames; Form_Load then asks MontaTextosDadosIniciais for the texts and for the
 * frames to show. Labels are addressed by number throughout, so aTexto and lblTitulo share one
 * index. Carregando separates the choice restored at loading from one made by the user.
 */
#include "declarations/windows/frmDadContr.h"

#include "declarations/dadosIniciais.h"
#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "store/textos.h"
#include "widgets/qtFormularios.h"
#include "widgets/qtVinculoCampos.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zovi {

namespace {

QFrame *NovoFrame(const char *nome, QWidget *pai) {
    auto *frame = new QFrame(pai);
    frame->setObjectName(nome);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

// Labels side by side, one row per list.
void DispoeLinhas(QFrame *frame, const QList<QLabel *> &rotulos, const QList<QList<int>> &linhas) {
    // Each inner list is one row of label numbers. The layout moves the labels from the form into
    // the frame, so hiding the frame hides them too.
    auto *coluna = new QVBoxLayout(frame);
    for (const auto &linha : linhas) {
        auto *fila = new QHBoxLayout;
        for (int i : linha)
            fila->addWidget(rotulos[i]);
        fila->addStretch();
        coluna->addLayout(fila);
    }
}

} // namespace

frmDadContr::frmDadContr(QWidget *parent) : QWidget(parent) {
    setObjectName("frmDadContr");
    setFont(QFont("Arial", 8));
    // Form_Load uses the frames, labels and options built here, so it has to run last.
    MontaJanela();
    NomeiaEntradas(this);
    Form_Load();
}

void frmDadContr::MontaJanela() {
    lblTituloForm = new QLabel("Ficha 01 - Dados Iniciais", this);
    lblTituloForm->setObjectName("lblTituloForm");
    lblTituloForm->setFont(QFont("Arial", 10, QFont::Bold));
    // The rows below use the numbers 0 to 33 once each. QtdTextos must cover them all, and a label
    // added beyond them needs a place in some row.
    for (int i = 0; i < TextosDadosIniciais::QtdTextos; ++i) {
        auto *rotulo = new QLabel(this);
        rotulo->setObjectName(QString("lblTitulo%1").arg(i));
        lblTitulo.append(rotulo);
    }
    lblTitulo[28]->setWordWrap(false);

    FraDecla = NovoFrame("FraDecla", this);
    DispoeLinhas(FraDecla, lblTitulo, {{13, 22, 33, 26}, {2, 3}, {0, 1, 14}});
    Frame7 = NovoFrame("Frame7", this);
    DispoeLinhas(Frame7, lblTitulo, {{4, 15}, {5}, {7}, {6}});

    // A container without a border that stacks the seven frames on the legal entity's answers.
    fraPJ = new QFrame(this);
    fraPJ->setObjectName("fraPJ");
    Frame5 = NovoFrame("Frame5", fraPJ);
    DispoeLinhas(Frame5, lblTitulo, {{23, 8, 12}});
    Frame6 = NovoFrame("Frame6", fraPJ);
    DispoeLinhas(Frame6, lblTitulo, {{24}, {28}, {29}});
    PicIncidenciaNCumulativa = new QWidget(Frame6);
    PicIncidenciaNCumulativa->setObjectName("PicIncidenciaNCumulativa");
    // The title, the total revenue's option, then the partial revenue's heading over its two
    // options, set in under it.
    auto *caixaMetodo = new QVBoxLayout(PicIncidenciaNCumulativa);
    caixaMetodo->addWidget(lblTitulo[30]);
    auto *parcial = new QVBoxLayout;
    // Indents by the width of three capital Ms in the form's font, which the constructor sets
    // before calling MontaJanela.
    parcial->setContentsMargins(QFontMetrics(font()).horizontalAdvance("MMM"), 0, 0, 0);
    // Fills position 0, so that an option's index equals its stored code, 1 to 3.
    optIn_Metodo.append(nullptr);
    const char *metodos[] = {"Incidência Não-Cumulativa sobre Receita Total",
                             "Com base na Proporção dos Custos Diretamente Apropriados",
                             "Com base na Proporção da Receita Bruta Auferida"};
    for (int i = 1; i <= 3; ++i) {
        // All three options have the same parent, which makes them mutually exclusive although
        // they sit in two layouts.
        auto *opcao = new QRadioButton(metodos[i - 1], PicIncidenciaNCumulativa);
        opcao->setObjectName(QString("optIn_Metodo%1").arg(i));
        if (i == 1) {
            caixaMetodo->addWidget(opcao);
            caixaMetodo->addWidget(lblTitulo[31]);
            caixaMetodo->addLayout(parcial);
        } else
            parcial->addWidget(opcao);
        optIn_Metodo.append(opcao);
        connect(opcao, &QRadioButton::toggled, this, [this, i](bool marcado) {
            // Changing the choice raises toggled twice, for the option cleared and for the one
            // set; just the latter is handled.
            if (marcado)
                optIn_Metodo_Click(i);
        });
    }
    // The cast holds because DispoeLinhas gave Frame6 a QVBoxLayout. Inside Frame6 the method box
    // disappears with it, whatever caixaMetodo says.
    static_cast<QVBoxLayout *>(Frame6->layout())->addWidget(PicIncidenciaNCumulativa);
    Frame10 = NovoFrame("Frame10", fraPJ);
    DispoeLinhas(Frame10, lblTitulo, {{10, 11}});
    Frame4 = NovoFrame("Frame4", fraPJ);
    DispoeLinhas(Frame4, lblTitulo, {{21}});
    Frame8 = NovoFrame("Frame8", fraPJ);
    DispoeLinhas(Frame8, lblTitulo, {{27}});
    Frame2 = NovoFrame("Frame2", fraPJ);
    DispoeLinhas(Frame2, lblTitulo, {{16}, {17}});
    Frame3 = NovoFrame("Frame3", fraPJ);
    DispoeLinhas(Frame3, lblTitulo, {{20}, {25}, {19}, {18}, {32}, {9}});
    auto *pj = new QVBoxLayout(fraPJ);
    pj->setContentsMargins(0, 0, 0, 0);
    for (QFrame *frame : {Frame5, Frame6, Frame10, Frame4, Frame8, Frame2, Frame3})
        pj->addWidget(frame);

    Frame1 = NovoFrame("Frame1", this);
    auto *rodape = new QVBoxLayout(Frame1);
    auto *destaques = new QHBoxLayout;
    for (const char *palavra : {"Nova", "Declaração"}) {
        auto *destaque = new QLabel(palavra, Frame1);
        destaque->setFont(QFont("Arial", 8, QFont::Bold));
        destaques->addWidget(destaque);
    }
    destaques->addStretch();
    rodape->addLayout(destaques);
    auto *aviso =
        new QLabel("Para alterar dados desta ficha, selecionar a  função  Nova  do  menu  "
                   " Declaração  e informar  o  CNPJ,  o  ano-calendário e  se a "
                   "declaração é retificadora ou não.",
                   Frame1);
    aviso->setObjectName("lblRodape");
    aviso->setWordWrap(true);
    rodape->addWidget(aviso);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTituloForm);
    for (QWidget *parte : {static_cast<QWidget *>(FraDecla), static_cast<QWidget *>(Frame7),
                           static_cast<QWidget *>(fraPJ)})
        layout->addWidget(parte);
    layout->addStretch();
    layout->addWidget(Frame1);
}

void frmDadContr::Form_Load() {
    // Set before the stored option is checked, so that its click does not bring up the message.
    Carregando = true;
    PonteiroAmpulheta();
    setProperty("HelpContextID", ContextoAjudaFicha);
    const TextosDadosIniciais textos = MontaTextosDadosIniciais(RegDeclaracao);
    aTexto = textos.aTexto;
    Frame5->setVisible(textos.Frame5);
    for (int rotulo : {8, 12, 23})
        lblTitulo[rotulo]->setVisible(rotulo == textos.rotuloFrame5);
    Frame6->setVisible(textos.Frame6);
    Frame4->setVisible(textos.Frame4);
    Frame2->setVisible(textos.Frame2);
    Frame3->setVisible(textos.Frame3);
    fraPJ->show();
    Carrega_Label();
    PicIncidenciaNCumulativa->setVisible(textos.caixaMetodo);
    // Setting the stored choice raises its click, which writes the same value again.
    const int metodo = int(ValorTexto(RegDeclaracao.In_Metodo));
    // Codes outside 1 to 3 have no button, and position 0 holds a null pointer; no option is then
    // checked.
    if (metodo >= 1 && metodo <= 3)
        optIn_Metodo[metodo]->setChecked(true);
    PonteiroPadrao();
    Carregando = false;
}

void frmDadContr::Carrega_Label() {
    // Works on a copy, so aTexto keeps its CR LF while the label gets plain line feeds. aTexto may
    // not be longer than lblTitulo.
    for (int i = 0; i < aTexto.size(); ++i)
        lblTitulo[i]->setText(QString(aTexto[i]).replace("\r\n", "\n"));
}

void frmDadContr::optIn_Metodo_Click(int indice) {
    try {
        // Stored first: if the write fails, the error is reported and the message below is not
        // shown.
        GravaMetodo(QString::number(indice));
    } catch (const ErroZovi &erro) {
        VinculoCampos::RelataErro(erro);
        return;
    }
    // Concerns the two proportional methods, chosen by the user, in a declaration of situation
    // "0". Option 1 is stored without a message.
    if ((indice == 2 || indice == 3) && !Carregando) {
        MensagemHabilitada = true;
        if (RegDeclaracao.In_Situacao_Declaracao == "0")
            RespostaMensagem = ExibeMensagem("000320", Caixa::Ok);
    }
}

} // namespace zovi
