#include "verification/windows/frmVerifica.h"

#include "printkit/trabalhosImpressao.h"
#include "printkit/windows/frmImprimir.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"
#include "verification/listaPendencias.h"
#include "verification/verificacao.h"
#include "widgets/qtFormularios.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace zovi {

namespace {
const QSize TamanhoJanela(672, 425); // 10080 x 6375 twips
// As large as the screen lets it be, up to this, so that the findings read without scrolling
// one by one.
const QSize TamanhoMaximo(1240, 720);
const QSize FolgaTela(40, 60);
constexpr int LarguraIdentificacao = 300;
constexpr int LarguraDefinicao = 70;
const QString Legenda =
    "ERRO  -  IMPEDE a gravação da declaração.\n"
    "AVISO  -  NÃO IMPEDE a gravação da declaração. Além disso, não contempla  todas as "
    "possibilidades de verificação e pode, inclusive, não se aplicar  à situação da pessoa "
    "jurídica declarante.";
} // namespace

frmVerifica::frmVerifica(QWidget *parent) : QDialog(parent) {
    MolduraDialogo(this);
    setObjectName("frmVerifica");
    setWindowTitle("Relação de Pendências");
    setModal(true);

    auto rotulo = [this](const char *nome) {
        auto *r = new QLabel(this);
        r->setObjectName(nome);
        return r;
    };
    PanCgcPend = rotulo("PanCgcPend");
    PanTofgPend = rotulo("PanTofgPend");
    Pandatapend = rotulo("Pandatapend");
    Label1 = rotulo("Label1");
    Label1->setWordWrap(true);
    PanErro = rotulo("PanErro");
    panAviso = rotulo("panAviso");

    Data1 = new ModeloPendencias(this);
    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName("TDBGrid1");
    TDBGrid1->setModel(Data1);
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setWordWrap(true);
    TDBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);

    CmdImprimir = new QPushButton("&Imprimir", this);
    CmdImprimir->setObjectName("CmdImprimir");
    ComFechar = new QPushButton("&Fechar", this);
    ComFechar->setObjectName("ComFechar");
    // Neither is the default: Enter on the list prints nothing.
    for (QPushButton *botao : {CmdImprimir, ComFechar})
        botao->setAutoDefault(false);
    connect(CmdImprimir, &QPushButton::clicked, this, &frmVerifica::CmdImprimir_Click);
    connect(ComFechar, &QPushButton::clicked, this, &QDialog::accept);

    auto *cabecalho = new QHBoxLayout;
    cabecalho->addWidget(PanCgcPend);
    cabecalho->addWidget(PanTofgPend);
    cabecalho->addWidget(Pandatapend);
    auto *totais = new QHBoxLayout;
    totais->addWidget(PanErro);
    totais->addWidget(panAviso);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(CmdImprimir);
    botoes->addWidget(ComFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cabecalho);
    layout->addWidget(TDBGrid1, 1);
    layout->addLayout(totais);
    layout->addWidget(Label1);
    layout->addLayout(botoes);
    Form_Load();
}

void frmVerifica::Form_Load() {
    const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize area = tela ? tela->availableGeometry().size() - FolgaTela : TamanhoJanela;
    setFixedSize(TamanhoMaximo.boundedTo(area).expandedTo(TamanhoJanela));
    CentralizaFormulario(this);
    PanCgcPend->setText(FormataMascara(RegDeclaracao.Nu_CNPJ.texto(), Mascara::CNPJ));
    PanTofgPend->setText(RegDeclaracao.In_Situacao_Declaracao == "1" ? AnoExercicio
                                                                     : AnoCalendario);
    const QString retificadora = RegDeclaracao.In_Retificadora.texto();
    Pandatapend->setText(retificadora == "0"   ? "Original"
                         : retificadora == "1" ? "Retificadora"
                                               : "");
    Label1->setText(Legenda);
    PanErro->setText("Total de Erros - " + QString::number(QtdErros));
    panAviso->setText("Total de Avisos - " + QString::number(QtdAvisos));
    Data1->Atualiza();
    TDBGrid1->setColumnWidth(0, LarguraIdentificacao);
    TDBGrid1->setColumnWidth(1, LarguraDefinicao);
    TDBGrid1->resizeRowsToContents();
}

// The rows take the height of their texts in the widths the columns got on showing.
void frmVerifica::showEvent(QShowEvent *evento) {
    QDialog::showEvent(evento);
    TDBGrid1->resizeRowsToContents();
}

void frmVerifica::CmdImprimir_Click() {
    TipoImpressao = Impressao::Pendencias;
    zovi::frmImprimir caixa(this);
    caixa.exec();
}

} // namespace zovi
