#include "delivery/windows/frmMostraDclaGerada.h"

#include "delivery/declaracoesGravadas.h"
#include "delivery/gravacaoDeclaracao.h"
#include "delivery/transmissaoDeclaracao.h"
#include "delivery/windows/qtSelecaoOrdenada.h"
#include "platform/caixaMensagem.h"
#include "printkit/leituraRecibo.h"
#include "shell/estadoComandos.h"
#include "shell/windows/frmAjuda.h"
#include "store/estadoPrograma.h"
#include "store/listaDeclaracoes.h"
#include "store/mascarasExibicao.h"
#include "store/mensagens.h"
#include "widgets/qtFormularios.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zovi {

namespace {
constexpr int AjudaTransmissao = 6007;
constexpr int AjudaRecibo = 6010;

const char *const Titulos[ColunaGravada::QtdColunas] = {
    "CNPJ",          "Nome Empresarial", "Tipo",         "Ano-calendário", "Situação", "Data",
    "Arquivo Texto", "In_Retificadora",  "Versao_Banco", "Transmitida"};

// The path on one line, cut in its middle where the column is narrower: the file's name stays in
// sight (wrapped, its last line was cut at its end, which is where the name is).
class DelegadoCaminho : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        opcao->features &= ~QStyleOptionViewItem::WrapText;
        opcao->textElideMode = Qt::ElideMiddle;
    }
};

const QString AvisoNaoTransmitida =
    QString::fromUtf8("O Recibo será impresso somente após a transmissão da declaração.");

} // namespace

void ModeloDeclaracoesGravadas::DefineLinhas(const QList<QStringList> &novas) {
    beginResetModel();
    linhas = novas;
    endResetModel();
}

void ModeloDeclaracoesGravadas::DefineCelula(int linha, int coluna, const QString &valor) {
    linhas[linha][coluna] = valor;
    emit dataChanged(index(linha, 0), index(linha, ColunaGravada::QtdColunas - 1));
}

int ModeloDeclaracoesGravadas::rowCount(const QModelIndex &pai) const {
    return pai.isValid() ? 0 : int(linhas.size());
}

int ModeloDeclaracoesGravadas::columnCount(const QModelIndex &pai) const {
    return pai.isValid() ? 0 : ColunaGravada::QtdColunas;
}

QVariant ModeloDeclaracoesGravadas::data(const QModelIndex &indice, int papel) const {
    if (!indice.isValid())
        return {};
    const QString &valor = linhas[indice.row()][indice.column()];
    // A path cut to fit its column shows whole over it.
    if (papel == Qt::ToolTipRole && indice.column() == ColunaGravada::ArquivoTexto)
        return valor;
    if (papel != Qt::DisplayRole)
        return {};
    switch (indice.column()) {
    case ColunaGravada::CNPJ:
    case ColunaGravada::Situacao:
    case ColunaGravada::Data:
        return valor.isEmpty() ? valor : FormataCelulaLista(indice.column(), valor);
    default:
        return valor;
    }
}

QVariant ModeloDeclaracoesGravadas::headerData(int secao, Qt::Orientation orientacao,
                                               int papel) const {
    if (papel != Qt::DisplayRole || orientacao != Qt::Horizontal || secao < 0 ||
        secao >= ColunaGravada::QtdColunas)
        return {};
    return QString::fromUtf8(Titulos[secao]);
}

frmMostraDclaGerada::frmMostraDclaGerada(QWidget *parent) : QDialog(parent), modo(ModoRecibo) {
    setObjectName("frmMostraDclaGerada");
    MolduraDialogo(this);
    setModal(true);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    if (modo == ModoReciboTolvex) {
        contextoAjuda = AjudaTransmissao;
        setWindowTitle(
            QString::fromUtf8("Transmitir via Internet - Declarações gravadas para entrega à OVN"));
        Label1->setText(QString::fromUtf8("Selecionar as declarações a serem transmitidas."));
    } else if (modo == ModoReciboRecibo) {
        contextoAjuda = AjudaRecibo;
        setWindowTitle(
            QString::fromUtf8("Imprimir Recibo - Declarações gravadas para entrega à OVN"));
        Label1->setText(QString::fromUtf8("Selecionar as declarações para impressão do recibo."));
    }

    modelo = new ModeloDeclaracoesGravadas(this);
    grdDeclaracoes = new QTableView(this);
    grdDeclaracoes->setObjectName("grdDeclaracoes");
    grdDeclaracoes->setModel(modelo);
    grdDeclaracoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDeclaracoes->setSelectionMode(QAbstractItemView::MultiSelection);
    grdDeclaracoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDeclaracoes->verticalHeader()->hide();
    grdDeclaracoes->setItemDelegateForColumn(ColunaGravada::ArquivoTexto,
                                             new DelegadoCaminho(grdDeclaracoes));
    grdDeclaracoes->setColumnHidden(ColunaGravada::In_Retificadora, true);
    grdDeclaracoes->setColumnHidden(ColunaGravada::Versao_Banco, true);
    grdDeclaracoes->installEventFilter(this);
    connect(grdDeclaracoes, &QTableView::doubleClicked, this, [this] {
        if (cmdOk->isEnabled())
            cmdOk->click();
    });
    selecao = new SelecaoOrdenada(grdDeclaracoes);
    connect(selecao, &SelecaoOrdenada::Mudou, this, &frmMostraDclaGerada::AtualizaBotoes);

    const auto botao = [this](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        b->installEventFilter(this);
        return b;
    };
    cmdOk = botao("cmdOk", "&Ok");
    cmdTodas = botao("cmdTodas", "&Todas");
    cmdCancelar = botao("cmdCancelar", "&Cancelar");
    cmdAjuda = botao("cmdAjuda", "&Ajuda");
    connect(cmdOk, &QPushButton::clicked, this, &frmMostraDclaGerada::cmdOk_Click);
    connect(cmdTodas, &QPushButton::clicked, this, [this] {
        selecao->AlternaTodas();
        grdDeclaracoes->setFocus();
    });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { ExibeAjuda(this, contextoAjuda); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(grdDeclaracoes);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {cmdOk, cmdTodas, cmdCancelar, cmdAjuda})
        botoes->addWidget(b);
    layout->addLayout(botoes);
    resize(900, 360);

    CarregaDeclaracoesGravadas();
}

void frmMostraDclaGerada::CarregaDeclaracoesGravadas() {
    cmdOk->setEnabled(false);
    cmdTodas->setEnabled(false);
    modelo->DefineLinhas(zovi::CarregaDeclaracoesGravadas(
        QDir(DiretorioPrograma).filePath(PastaDeclaracoesGravadas)));
    selecao->Acompanha();
    AjustaColunas();
    AtualizaBotoes();
}

// The path column takes the room the other columns leave, so that "Transmitida" stays in view.
void frmMostraDclaGerada::AjustaColunas() {
    grdDeclaracoes->resizeColumnsToContents();
    int outras = 0;
    for (int c = 0; c < ColunaGravada::QtdColunas; ++c)
        if (c != ColunaGravada::ArquivoTexto && !grdDeclaracoes->isColumnHidden(c))
            outras += grdDeclaracoes->columnWidth(c);
    const int minimo =
        grdDeclaracoes->horizontalHeader()->sectionSizeHint(ColunaGravada::ArquivoTexto);
    const int inteira = grdDeclaracoes->columnWidth(ColunaGravada::ArquivoTexto);
    const int livre = grdDeclaracoes->viewport()->width() - outras;
    grdDeclaracoes->setColumnWidth(ColunaGravada::ArquivoTexto,
                                   std::max(minimo, std::min(inteira, livre)));
}

void frmMostraDclaGerada::AtualizaBotoes() {
    const bool alguma = !selecao->Linhas().isEmpty();
    cmdOk->setEnabled(alguma);
    cmdOk->setDefault(alguma);
    cmdCancelar->setDefault(!alguma);
    cmdTodas->setEnabled(modelo->rowCount() > 0);
}

void frmMostraDclaGerada::showEvent(QShowEvent *evento) {
    QDialog::showEvent(evento);
    CentralizaFormulario(this);
    AjustaColunas();
    grdDeclaracoes->setFocus();
    if (!ativado) {
        ativado = true;
        QTimer::singleShot(0, this, &frmMostraDclaGerada::Form_Activate);
    }
}

void frmMostraDclaGerada::Form_Activate() {
    if (HaDeclaracoesGravadas)
        return;
    ExibeMensagem("001205", Caixa::Critico);
    QDialog::reject();
}

void frmMostraDclaGerada::cmdOk_Click() {
    const QList<QPushButton *> botoes = {cmdOk, cmdTodas, cmdCancelar, cmdAjuda};
    for (QPushButton *b : botoes)
        b->setEnabled(false);
    QList<int> linhas = selecao->Linhas();
    if (linhas.isEmpty() && grdDeclaracoes->currentIndex().isValid())
        linhas.append(grdDeclaracoes->currentIndex().row());
    for (int linha : linhas)
        ProcessaLinha(linha);
    for (QPushButton *b : botoes)
        b->setEnabled(true);
    // After a send the list is read again: the sent ones show as such, none stays chosen.
    if (modo == ModoReciboTolvex)
        CarregaDeclaracoesGravadas();
    else
        AtualizaBotoes();
}

void frmMostraDclaGerada::ProcessaLinha(int linha) {
    const QStringList dados = modelo->Linha(linha);
    const QString cnpj = FormataMascara(dados[ColunaGravada::CNPJ], Mascara::CNPJ);
    if (modo == ModoReciboTolvex) {
        const QString rotulo = "CNPJ" + QString(27, ' ') + "Nome Empresarial\r\n" + cnpj + "   " +
                               dados[ColunaGravada::NomeEmpresarial];
        QString caminho = dados[ColunaGravada::ArquivoTexto];
        setEnabled(false);
        QApplication::processEvents();
        const bool transmitida = TransmiteDeclaracao(caminho, rotulo);
        setEnabled(true);
        if (transmitida)
            modelo->DefineCelula(linha, ColunaGravada::Transmitida, TransmitidaSim);
    } else if (modo == ModoReciboRecibo) {
        if (dados[ColunaGravada::Transmitida].toUpper() == TransmitidaNao.toUpper()) {
            MostraCaixa("CNPJ: " + cnpj + "\r\n\r\n" +
                            (dados[ColunaGravada::In_Retificadora] == "1" ? "Retificadora" : "") +
                            "\r\n\r\n" + AvisoNaoTransmitida,
                        Caixa::Critico, TituloAplicacao);
            return;
        }
        LerRecibo(PastaDaDeclaracao(dados), OrigemRecibo::PastaDeclaracao);
    }
}

void frmMostraDclaGerada::reject() {
    if (cmdCancelar->isEnabled())
        cmdCancelar->click();
}

bool frmMostraDclaGerada::eventFilter(QObject *objeto, QEvent *evento) {
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (TeclaEnter(tecla) && objeto == grdDeclaracoes) {
            if (cmdOk->isEnabled())
                cmdOk->click();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace zovi
