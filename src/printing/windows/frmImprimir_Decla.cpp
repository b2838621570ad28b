#include "printing/windows/frmImprimir_Decla.h"

#include "shell/arvoreFichas.h"
#include "shell/estadoComandos.h"
#include "shell/windows/frmAjuda.h"
#include "store/controleDados.h"
#include "store/erros.h"
#include "store/listaDeclaracoes.h"
#include "store/mensagens.h"
#include "store/vinculosDados.h"
#include "widgets/qtFormularios.h"
#include "widgets/qtListaDeclaracoes.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace zovi {

namespace {
constexpr int TwipsPorPixel = 15;
constexpr int Largura = 10515;
constexpr int AlturaCompacta = 3810;
constexpr int AlturaCrescida = 6550;
constexpr int ContextoAjuda = 6009;
constexpr int LarguraBotao = 1365;
constexpr int AlturaBotao = 585;
// Pixels a folder's row adds to a line of text (and the list leaves below it).
constexpr int MargemLinhaPasta = 6;

QRect Twips(int esquerda, int topo, int largura, int altura) {
    return {esquerda / TwipsPorPixel, topo / TwipsPorPixel, largura / TwipsPorPixel,
            altura / TwipsPorPixel};
}

// Rows as tall as a line of text, and the list as tall as every folder needs, within the room
// the window grows by.
void DimensionaListaPastas(QTableView *lista) {
    lista->verticalHeader()->setDefaultSectionSize(lista->fontMetrics().height() +
                                                   MargemLinhaPasta);
    const int altura = lista->horizontalHeader()->sizeHint().height() +
                       QtdPastas * lista->verticalHeader()->defaultSectionSize() +
                       2 * lista->frameWidth();
    const int limite = AlturaCrescida / TwipsPorPixel - lista->y() - MargemLinhaPasta;
    lista->resize(lista->width(), std::clamp(altura, lista->height(), limite));
}

} // namespace

frmImprimir_Decla::frmImprimir_Decla(QWidget *parent) : QDialog(parent) {
    setObjectName("frmImprimir_Decla");
    setWindowTitle("Imprimir Declaração");
    MolduraDialogo(this);
    setModal(true);
    setFixedSize(Largura / TwipsPorPixel, AlturaCompacta / TwipsPorPixel);
    setStyleSheet("QDialog { background-color: #c0c0c0; } QLabel, QCheckBox { color: #000080; }");

    Label1 = new QLabel("Selecionar as declarações a serem impressas:", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(Twips(120, 120, 10275, 225));

    dataImpressao = new ControleDados(this);
    dataImpressao->setObjectName("dataImpressao");
    modelo = new ModeloListaDeclaracoes(dataImpressao, this);
    grdImpressao = new QTableView(this);
    grdImpressao->setObjectName("grdImpressao");
    grdImpressao->setGeometry(Twips(120, 360, 10275, 1950));
    grdImpressao->setModel(modelo);
    grdImpressao->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdImpressao->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdImpressao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdImpressao->verticalHeader()->hide();
    grdImpressao->installEventFilter(this);

    lblAviso = new QLabel("Para imprimir partes da declaração selecionada, desmarcar o item  "
                          "\"Declaração Completa\"     e, a seguir, selecionar as pastas "
                          "desejadas.",
                          this);
    lblAviso->setObjectName("lblAviso");
    lblAviso->setWordWrap(true);
    lblAviso->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Left of the buttons and down to the folder list, so that every line of it shows.
    lblAviso->setGeometry(Twips(120, 2400, 4260, 1250));

    chkdeclaracaoCompleta = new QCheckBox("Declaração completa", this);
    chkdeclaracaoCompleta->setObjectName("chkdeclaracaoCompleta");
    chkdeclaracaoCompleta->setGeometry(Twips(6300, 2400, 2400, 285));
    chkdeclaracaoCompleta->setChecked(true);
    chkdeclaracaoCompleta->setEnabled(false);
    chkdeclaracaoCompleta->installEventFilter(this);

    dataPastas = new ControleDados(this);
    dataPastas->setObjectName("dataPastas");
    grdPastas = new QTableView(this);
    grdPastas->setObjectName("grdPastas");
    grdPastas->setGeometry(Twips(120, 3700, 10275, 2100));
    grdPastas->setModel(dataPastas);
    grdPastas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPastas->setSelectionMode(QAbstractItemView::MultiSelection);
    grdPastas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPastas->verticalHeader()->hide();
    grdPastas->horizontalHeader()->setStretchLastSection(true);
    grdPastas->setEnabled(false);
    grdPastas->setFocusPolicy(Qt::NoFocus);
    grdPastas->installEventFilter(this);

    QFont fonte("Arial", 9);
    fonte.setBold(true);
    const QStringList textos = {"&Ok", "&Todas", "&Cancelar", "&Ajuda"};
    QList<QPushButton *> botoes;
    for (qsizetype i = 0; i < textos.size(); ++i) {
        auto *botao = new QPushButton(textos[i], this);
        botao->setFont(fonte);
        botao->setAutoDefault(false);
        botao->setGeometry(
            Twips(4500 + int(i) * (LarguraBotao + 60), 2850, LarguraBotao, AlturaBotao));
        botao->installEventFilter(this);
        botoes.append(botao);
    }
    cmdOk = botoes[0];
    cmdOk->setObjectName("cmdOk");
    cmdOk->setEnabled(false);
    cmdOk->setDefault(true);
    cmdTodas = botoes[1];
    cmdTodas->setObjectName("cmdTodas");
    cmdCancelar = botoes[2];
    cmdCancelar->setObjectName("cmdCancelar");
    cmdAjuda = botoes[3];
    cmdAjuda->setObjectName("cmdAjuda");

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdTodas, &QPushButton::clicked, this, [this] { cmdTodas_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { ExibeAjuda(this, ContextoAjuda); });
    connect(chkdeclaracaoCompleta, &QCheckBox::clicked, this,
            [this] { chkdeclaracaoCompleta_Click(); });

    VinculaDataDeclaracoesListadas(*dataImpressao);
    ImpressaoDeclaracaoCompleta = chkdeclaracaoCompleta->isChecked();
    LarguraColunasListaDeclaracoes(grdImpressao);
    connect(grdImpressao->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { grdImpressao_SelChange(); });
    connect(grdImpressao->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { grdImpressao_SelChange(); });
    connect(grdPastas->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { grdPastas_SelChange(); });
    connect(grdPastas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { grdPastas_SelChange(); });
    Sincroniza();
}

QSqlRecord frmImprimir_Decla::RegistroCorrente() const {
    const int linha = grdImpressao->currentIndex().row();
    return linha >= 0 ? modelo->Registro(linha) : QSqlRecord();
}

int frmImprimir_Decla::DeclaracoesSelecionadas() const {
    return int(grdImpressao->selectionModel()->selectedRows().size());
}

void frmImprimir_Decla::AtualizaChavesSelecionadas() {
    QList<qint64> selecionadas;
    for (const QModelIndex &indice : grdImpressao->selectionModel()->selectedRows())
        selecionadas.append(modelo->Registro(indice.row()).value("In_Declaracao").toLongLong());
    // Keep the order in which they were selected; the new ones go to the end.
    QList<qint64> ordem;
    for (qint64 chave : chavesSelecionadas)
        if (selecionadas.contains(chave))
            ordem.append(chave);
    for (qint64 chave : selecionadas)
        if (!ordem.contains(chave))
            ordem.append(chave);
    chavesSelecionadas = ordem;
}

bool frmImprimir_Decla::Executa(const std::function<void()> &regra) {
    const bool feita = RepeteEnquantoPedido(regra, ExibeEPedeNovaTentativa);
    Sincroniza();
    return feita;
}

void frmImprimir_Decla::Sincroniza() {
    sincronizando = true;
    cmdOk->setEnabled(regras.OkHabilitado);
    cmdOk->setDefault(regras.OkPadrao);
    cmdCancelar->setDefault(!regras.OkPadrao);
    chkdeclaracaoCompleta->setChecked(regras.OpcaoMarcada);
    chkdeclaracaoCompleta->setEnabled(regras.OpcaoHabilitada);
    if (regras.LimparPastas) {
        grdPastas->clearSelection();
        regras.LimparPastas = false;
    }
    if (regras.ListarPastas) {
        dataPastas->DefineFonte("SELECT * FROM TabImpress WHERE DeclaSelec = ? ORDER BY Nu_Pasta",
                                {regras.DeclaracaoPastas});
        dataPastas->Atualiza();
        for (int coluna = 0; coluna < dataPastas->columnCount(); ++coluna)
            grdPastas->setColumnHidden(coluna, dataPastas->record().fieldName(coluna) != "Pasta");
        DimensionaListaPastas(grdPastas);
        regras.ListarPastas = false;
    }
    grdPastas->setEnabled(!regras.OpcaoMarcada);
    grdPastas->setFocusPolicy(regras.OpcaoMarcada ? Qt::NoFocus : Qt::StrongFocus);
    // The compact window ends just above the folder list: no strip of it shows there.
    grdPastas->setVisible(regras.Cresceu);
    // Growing or shrinking places the window's top edge (a row chosen moves nothing); its left
    // edge stays.
    const QSize tamanho(Largura / TwipsPorPixel,
                        (regras.Cresceu ? AlturaCrescida : AlturaCompacta) / TwipsPorPixel);
    if (tamanho != size()) {
        setFixedSize(tamanho);
        if (regras.Cresceu || isVisible())
            move(pos().x(), (regras.Cresceu ? 1695 : 3080) / TwipsPorPixel);
    }
    sincronizando = false;
}

void frmImprimir_Decla::grdImpressao_SelChange() {
    if (sincronizando)
        return;
    AtualizaChavesSelecionadas();
    Executa([this] { regras.SelecaoDeclaracoes(DeclaracoesSelecionadas(), RegistroCorrente()); });
}

void frmImprimir_Decla::chkdeclaracaoCompleta_Click() {
    if (sincronizando)
        return;
    const bool marcada = chkdeclaracaoCompleta->isChecked();
    Executa([this, marcada] { regras.OpcaoClicada(marcada, RegistroCorrente()); });
}

void frmImprimir_Decla::grdPastas_SelChange() {
    if (sincronizando)
        return;
    Executa([this] {
        regras.SelecaoPastas(int(grdPastas->selectionModel()->selectedRows().size()),
                             DeclaracoesSelecionadas());
    });
}

void frmImprimir_Decla::cmdTodas_Click() {
    cmdTodas->setEnabled(false);
    const QModelIndex corrente = grdImpressao->currentIndex();
    const int total = modelo->rowCount();
    bool todas = false;
    try {
        todas = regras.Todas(DeclaracoesSelecionadas(), total, RegistroCorrente());
    } catch (const ErroZovi &) {
        // The button's steps ignore their errors.
    }
    sincronizando = true;
    if (todas)
        grdImpressao->selectAll();
    else
        grdImpressao->clearSelection();
    if (corrente.isValid())
        grdImpressao->selectionModel()->setCurrentIndex(corrente, QItemSelectionModel::NoUpdate);
    sincronizando = false;
    AtualizaChavesSelecionadas();
    Sincroniza();
    grdImpressao->setFocus();
    cmdTodas->setEnabled(true);
}

void frmImprimir_Decla::cmdOk_Click() {
    QList<int> pastas;
    const int coluna = dataPastas->record().indexOf("Nu_Pasta");
    if (coluna >= 0)
        for (const QModelIndex &indice : grdPastas->selectionModel()->selectedRows())
            pastas.append(dataPastas->record(indice.row()).value(coluna).toInt());
    if (Executa([this, &pastas] { regras.Confirma(chavesSelecionadas, pastas); }))
        Executa([this] { regras.DesmarcaPastas(); });
}

void frmImprimir_Decla::cmdCancelar_Click() {
    RepeteEnquantoPedido(SelecaoImpressao::Cancela, ExibeEPedeNovaTentativa);
    done(QDialog::Rejected);
}

void frmImprimir_Decla::reject() {
    if (cmdCancelar->isEnabled())
        cmdCancelar->click();
}

bool frmImprimir_Decla::eventFilter(QObject *objeto, QEvent *evento) {
    if (TeclaDialogo(this, evento, cmdOk))
        return true;
    return QDialog::eventFilter(objeto, evento);
}

void frmImprimir_Decla::showEvent(QShowEvent *evento) {
    QDialog::showEvent(evento);
    CentralizaFormulario(this);
    grdImpressao->setFocus();
}

} // namespace zovi
