/*
 * Runs the cycle of a record-list window between browsing, where the inputs mirror the grid's
 * current row, and editing, where they mirror the family's buffer. familia.Editando() decides
 * which of the two MostraCampo reads, and Coleta writes only in the second. The list ligacoes ties
 * each input to its column and drives showing, collecting and the key rules alike. A derived
 * constructor creates the inputs and grid columns, then calls Conclui. Incluir and Alterar start
 * the family's edit before IniciaEdicao switches the panels; Ok and Cancelar switch them back
 * through VoltaAGrade, with the virtual hooks called along the way.
 */
#include "sheets/records/windows/qtJanelaRegistros.h"

#include "sheets/records/listaRegistros.h"
#include "shell/estadoComandos.h"
#include "store/ambiente.h"
#include "store/coresCampos.h"
#include "store/estadoPrograma.h"
#include "store/filtrosTeclas.h"
#include "store/mensagens.h"
#include "widgets/qtComboCodigos.h"
#include "widgets/qtCoresCampos.h"
#include "widgets/qtFiltroTeclas.h"
#include "widgets/qtGradeLista.h"
#include "widgets/qtMascaras.h"
#include "widgets/qtVinculoCampos.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>

#include <functional>

#include <algorithm>

namespace zovi {

namespace {

constexpr int CasoTodosOsCampos = 15;
constexpr int EscolhaPeloEstado = 1;
constexpr int EscolhaCinza = 3;
constexpr double TwipsPorPolegada = 1440.0;
const QString TagCampos = "CPO1";
const QColor FundoJanela{0xC0, 0xC0, 0xC0};
// Characters an input and a list show at least; the frame and margins of an input. A longer
// text (a name) shows fewer where the sheet area is narrow, and takes most of the room to spare.
constexpr int CaracteresVisiveisCampo = 40;
constexpr int CaracteresVisiveisTextoLongo = 22;
constexpr int EsticamentoTextoLongo = 2;
constexpr int CaracteresVisiveisLista = 16;
constexpr int MargemCampo = 12;

// A list as wide as its column gives it, showing at least a few words of its items.
void LarguraDeColuna(QComboBox *lista) {
    lista->setMinimumWidth(lista->fontMetrics().averageCharWidth() * CaracteresVisiveisLista);
    // Ignored makes the layout disregard the size hint, which can grow with the longest item, so
    // the column sets the width; the minimum above still holds.
    lista->setSizePolicy(QSizePolicy::Ignored, lista->sizePolicy().verticalPolicy());
}

} // namespace

// familia refers into dono, so dono has to stay declared first in the class. The rows are not
// loaded here: Conclui calls virtual hooks, which reach the derived window's overrides only once
// its own constructor is running.
JanelaRegistros::JanelaRegistros(std::unique_ptr<ListaRegistros> familiaJanela,
                                 const QString &titulo, const QString &id, QWidget *parent)
    : QWidget(parent), dono(std::move(familiaJanela)), familia(*dono), idGrade(id) {
    setProperty("tag", idGrade);
    setProperty("HelpContextID", ContextoAjudaFicha);
    setFont(QFont("Arial", 8));
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, FundoJanela);
    setPalette(fundo);
    setAutoFillBackground(true);
    MontaJanela(titulo);
}

// dono frees the family as soon as this body ends, while the grid and its model, being child
// objects, are deleted later by the QWidget base. Taking the model off the grid here keeps the
// grid from reaching a freed list in between.
JanelaRegistros::~JanelaRegistros() {
    // The grid must not read the list while the window goes.
    saida->Suspende(true);
    grade->setModel(nullptr);
}

void JanelaRegistros::MontaJanela(const QString &titulo) {
    lblTituloForm = new QLabel(titulo, this);
    lblTituloForm->setObjectName("lblTituloForm");
    lblTituloForm->setFont(QFont("Arial", 9.75, QFont::Bold));

    Picture3 = new QWidget(this);
    Picture3->setObjectName("Picture3");
    painel = new QGridLayout(Picture3);

    grade = new QTableView(this);
    // Sends the grid's resize events through eventFilter, where the columns are refitted.
    grade->installEventFilter(this);
    const JanelaLista j = MontaJanelaLista(this, lblTituloForm, Picture3, grade);
    PicGrid = j.PicGrid;
    panInclAltExc = j.panInclAltExc;
    pancmdOkCancel = j.pancmdOkCancel;
    cmdIncluir = j.cmdIncluir;
    cmdAlterar = j.cmdAlterar;
    cmdExcluir = j.cmdExcluir;
    cmdOk = j.cmdOk;
    cmdCancelar = j.cmdCancelar;
    const int larguraBotao = Twips(1215);
    for (QPushButton *botao : {cmdIncluir, cmdAlterar, cmdExcluir, cmdOk, cmdCancelar})
        botao->setMinimumWidth(larguraBotao);

    // Has to exist before the derived constructor goes on, since a window registers its exit
    // checks on saida while it creates its inputs.
    saida = new SaidaCampos(this);
    Liga(cmdIncluir, &JanelaRegistros::cmdIncluir_Click);
    Liga(cmdAlterar, &JanelaRegistros::cmdAlterar_Click);
    Liga(cmdExcluir, &JanelaRegistros::cmdExcluir_Click);
    Liga(cmdOk, &JanelaRegistros::cmdOk_Click);
    Liga(cmdCancelar, &JanelaRegistros::cmdCancelar_Click);
}

// The five buttons share this path, so each handler runs inside ExecutaRelatandoErro. The method
// pointer is captured by value because the connection outlives this call.
void JanelaRegistros::Liga(QPushButton *botao, void (JanelaRegistros::*acao)()) {
    connect(botao, &QPushButton::clicked, this,
            [this, acao] { ExecutaRelatandoErro([this, acao] { (this->*acao)(); }); });
}

// A tamanho of 0 leaves QLineEdit's own limit of 32767 characters, which ColocaCampos then treats
// as a long text. The order of creation is also the order in which the bindings are shown and
// collected.
QLineEdit *JanelaRegistros::CriaCampo(const QString &nome, const QString &coluna, Entrada entrada,
                                      int tamanho) {
    auto *campo = new QLineEdit(Picture3);
    campo->setObjectName(nome);
    campo->setProperty("tag", TagCampos);
    if (tamanho > 0)
        campo->setMaxLength(tamanho);
    if (entrada == Entrada::Valor || entrada == Entrada::ValorComSinal)
        campo->setAlignment(Qt::AlignRight);
    ligacoes.append({campo, coluna, entrada});
    return campo;
}

QComboBox *JanelaRegistros::CriaLista(const QString &nome, const QString &coluna) {
    auto *lista = new QComboBox(Picture3);
    lista->setObjectName(nome);
    lista->setProperty("tag", TagCampos);
    lista->setEditable(false);
    // The kind is only a filler here: showing, collecting and Conclui set a list apart by its
    // widget type before they look at it.
    ligacoes.append({lista, coluna, Entrada::Texto});
    return lista;
}

void JanelaRegistros::ColocaCampos(const QList<QPair<QString, QWidget *>> &campos, int porLinha) {
    // The columns share the window's width; an input is as wide as its longest text, up to a
    // limit; a list takes its column's width, not its longest item's.
    for (int c = 0; c < porLinha; ++c)
        painel->setColumnStretch(c, 1);
    for (int i = 0; i < campos.size(); ++i) {
        if (auto *entrada = qobject_cast<QLineEdit *>(campos[i].second)) {
            // With a limit of 14 the input gets room for 14 average characters plus the margin;
            // with a limit of 115 it counts as long and gets room for 22.
            const bool longo = entrada->maxLength() > CaracteresVisiveisCampo;
            const int caracteres = longo ? CaracteresVisiveisTextoLongo : entrada->maxLength();
            entrada->setMinimumWidth(entrada->fontMetrics().averageCharWidth() * caracteres +
                                     MargemCampo);
            // Stretch belongs to the whole column, so one long input widens it for the other rows
            // too.
            if (longo)
                painel->setColumnStretch(i % porLinha, EsticamentoTextoLongo);
        } else if (auto *lista = qobject_cast<QComboBox *>(campos[i].second)) {
            LarguraDeColuna(lista);
        }
    }
    for (int i = 0; i < campos.size(); ++i) {
        // Captions take the even layout rows and inputs the odd ones below them. With porLinha 3,
        // i = 4 gives linha 2, so the caption goes to row 2, column 1, and the input to row 3,
        // column 1.
        const int linha = (i / porLinha) * 2;
        painel->addWidget(new QLabel(campos[i].first, Picture3), linha, i % porLinha);
        painel->addWidget(campos[i].second, linha + 1, i % porLinha);
        if (i > 0)
            setTabOrder(campos[i - 1].second, campos[i].second);
    }
}

// Cell text goes through the virtual TextoCelula, so a derived window can format its own columns.
// The model is given the address of the family's list, which must therefore stay in place while
// the grid uses the model.
void JanelaRegistros::DefineColunasGrade(const QList<ModeloGradeLista::Coluna> &colunas) {
    grade->setModel(new ModeloGradeLista(
        &familia.Lista(), colunas,
        [this](int coluna, const QVariant &valor) { return TextoCelula(coluna, valor); }, this));
    // Every heading shows whole; the list scrolls sideways when the headings need the room.
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        grade->setColumnWidth(
            c, std::max(grade->columnWidth(c), grade->horizontalHeader()->sectionSizeHint(c)));
    // setModel gives the grid a new selection model, so this connection has to come after it.
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // During an edit the inputs belong to the buffer; showing a row here would overwrite what
        // was typed.
        if (familia.Editando())
            return;
        MostraRegistro();
        AoMudarLinha();
    });
}

// Walks the bindings once, so an input created after this call gets neither key rules nor the
// closed-field colour. DefineColunasGrade must have run before it too, because SelecionaLinha asks
// the grid's model for an index.
void JanelaRegistros::Conclui() {
    QList<CampoFiltrado> campos;
    RegrasCadastro regras;
    regras.enterTab = true;
    regras.janelaRegistros = true;
    regras.listas.append(grade);
    for (const Ligacao &ligacao : ligacoes) {
        CinzaQuandoFechado(ligacao.campo);
        // A list takes its column's width, not its longest item's: the panel fits the sheet area.
        if (auto *lista = qobject_cast<QComboBox *>(ligacao.campo))
            LarguraDeColuna(lista);
        auto *entrada = qobject_cast<QLineEdit *>(ligacao.campo);
        if (!entrada) {
            regras.listas.append(ligacao.campo);
            continue;
        }
        switch (ligacao.entrada) {
        case Entrada::Texto:
            campos.append({entrada, TipoCampo::Texto});
            break;
        case Entrada::Digitos:
            campos.append({entrada, TipoCampo::Numerico});
            break;
        case Entrada::Valor:
        case Entrada::Numero:
            campos.append({entrada, TipoCampo::Numerico, true});
            break;
        case Entrada::ValorComSinal:
            // The minus sign passes here only: the key filter of the store lets it through.
            campos.append({entrada, QString()});
            InstalaFiltroTeclas(entrada, {TipoCampo::Numerico, true, true, false, false});
            break;
        }
    }
    InstalaTeclasCadastro(this, campos, regras);

    // Loading comes before selecting because SelecionaLinha counts the family's rows. With an
    // empty list no row becomes current and the inputs are emptied.
    familia.Carrega();
    SelecionaLinha(0);
    AtualizaBotoes();
    VoltaAGrade();
}

// The resize is passed on, not consumed. An override in a derived window has to call this one, or
// the list's columns stop following the grid's width.
bool JanelaRegistros::eventFilter(QObject *objeto, QEvent *evento) {
    if (objeto == grade && evento->type() == QEvent::Resize)
        AcertaColunasDaLista();
    return QWidget::eventFilter(objeto, evento);
}

QString JanelaRegistros::TextoCelula(int coluna, const QVariant &valor) const {
    return ModeloGradeLista::TextoFormatado(idGrade, coluna, valor, this);
}

// Null for a widget that was never bound, which MostraCampo and Coleta take as nothing to do.
const JanelaRegistros::Ligacao *JanelaRegistros::LigacaoDoCampo(const QWidget *campo) const {
    for (const Ligacao &ligacao : ligacoes)
        if (ligacao.campo == campo)
            return &ligacao;
    return nullptr;
}

// Column names match without regard to case, and the first binding wins if two share a column.
QWidget *JanelaRegistros::CampoDaColuna(const QString &coluna) const {
    for (const Ligacao &ligacao : ligacoes)
        if (ligacao.coluna.compare(coluna, Qt::CaseInsensitive) == 0)
            return ligacao.campo;
    return nullptr;
}

void JanelaRegistros::MostraCampo(QWidget *campo) {
    const Ligacao *ligacao = LigacaoDoCampo(campo);
    if (!ligacao)
        return;
    // Stays null when there is no current row, which empties the inputs.
    QVariant valor;
    if (familia.Editando()) {
        valor = familia.Valor(ligacao->coluna);
    } else {
        const int linha = LinhaCorrente();
        if (linha >= 0)
            valor = familia.Lista().record(linha).value(ligacao->coluna);
    }
    if (auto *lista = qobject_cast<QComboBox *>(campo)) {
        // Showing the record must not pass for a choice by the user: without the blocker,
        // currentIndexChanged handlers such as those of JanelaSocios would change the record being
        // edited.
        const QSignalBlocker bloqueio(lista);
        SelecionaCodigoCombo(lista, valor.isNull() ? QString() : valor.toString().trimmed());
        return;
    }
    // The cast holds because bindings come only from CriaCampo and CriaLista, and the lists have
    // returned above.
    auto *entrada = static_cast<QLineEdit *>(campo);
    // A null amount shows as empty only while browsing; during an edit it is formatted through
    // Moeda like the others.
    const bool valorMonetario =
        ligacao->entrada == Entrada::Valor || ligacao->entrada == Entrada::ValorComSinal;
    // An amount shows its thousands separators while browsing, and is typed without them.
    if (valorMonetario)
        entrada->setText(valor.isNull() && !familia.Editando()
                             ? QString()
                             : Moeda::DeVariant(valor).Formata(2, !familia.Editando()));
    else
        entrada->setText(valor.isNull() ? QString() : valor.toString());
}

void JanelaRegistros::MostraRegistro() {
    for (const Ligacao &ligacao : ligacoes)
        MostraCampo(ligacao.campo);
}

// Does nothing outside an edit, so it can be called without testing the state first. An amount
// that cannot be parsed goes into the record as a default Moeda; a parsed one is rounded to two
// decimals.
void JanelaRegistros::Coleta(QWidget *campo) {
    const Ligacao *ligacao = LigacaoDoCampo(campo);
    if (!ligacao || !familia.Editando())
        return;
    if (auto *lista = qobject_cast<QComboBox *>(campo)) {
        familia.DefineValor(ligacao->coluna, CodigoCombo(lista));
        return;
    }
    const auto *entrada = static_cast<QLineEdit *>(campo);
    if (ligacao->entrada == Entrada::Valor || ligacao->entrada == Entrada::ValorComSinal)
        familia.DefineMoeda(ligacao->coluna,
                            Moeda::DeTexto(entrada->text()).value_or(Moeda()).Arredonda(2));
    else
        familia.DefineValor(ligacao->coluna, TextoSemMascara(entrada));
}

void JanelaRegistros::Coleta() {
    for (const Ligacao &ligacao : ligacoes)
        Coleta(ligacao.campo);
}

int JanelaRegistros::LinhaCorrente() const {
    const QModelIndex indice = grade->currentIndex();
    return indice.isValid() ? indice.row() : -1;
}

// A row past the end falls back to the last one: after row 4 of five is deleted, four remain and
// min(4, 3) selects row 3.
void JanelaRegistros::SelecionaLinha(int linha) {
    const int linhas = familia.Quantidade();
    if (linhas == 0 || linha < 0) {
        grade->setCurrentIndex({});
    } else {
        const QModelIndex indice = grade->model()->index(std::min(linha, linhas - 1), 0);
        grade->setCurrentIndex(indice);
        grade->scrollTo(indice);
    }
    // The inputs are refreshed here as well as by currentRowChanged, which does not fire when the
    // row number stays the same although another record now stands there, as after a deletion in
    // the middle of the list.
    if (!familia.Editando()) {
        MostraRegistro();
        AoMudarLinha();
    }
}

void JanelaRegistros::AtualizaBotoes() {
    const bool temLinhas = familia.Quantidade() > 0;
    cmdAlterar->setEnabled(temLinhas);
    cmdExcluir->setEnabled(temLinhas);
    cmdIncluir->setEnabled(familia.PodeIncluir());
}

// At 96 dots per inch, 1215 twips give 1215 * 96 / 1440 = 81 pixels; at 120 they give 101.25,
// rounded to 101.
int JanelaRegistros::Twips(double twips) const {
    return qRound(twips * logicalDpiX() / TwipsPorPolegada);
}

// The family must already be editing, since both Modo() and MostraRegistro read its state. The
// panel is enabled before the focus is set because a disabled widget cannot take it.
void JanelaRegistros::IniciaEdicao() {
    HabilitaAmbiente(false);
    PicGrid->setEnabled(false);
    Picture3->setEnabled(true);
    pancmdOkCancel->setVisible(true);
    panInclAltExc->setVisible(false);
    ColoreCamposFicha(this, familia.Modo(), CasoTodosOsCampos, EscolhaPeloEstado);
    MostraRegistro();
    // Runs after MostraRegistro because a window may start from the texts now in its inputs, as
    // JanelaSocios does with its number.
    AoIniciarEdicao();
    if (QWidget *primeiro = PrimeiroCampo())
        primeiro->setFocus();
}

// Touches widgets only and leaves the family's state to the caller, which is why Conclui can also
// use it to put a new window into browsing.
void JanelaRegistros::VoltaAGrade() {
    Picture3->setEnabled(false);
    // The captions and the current record stay readable while the fields wait for Incluir or
    // Alterar.
    for (QWidget *controle : Picture3->findChildren<QWidget *>()) {
        QPalette paleta = controle->palette();
        for (QPalette::ColorRole papel :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            paleta.setColor(QPalette::Disabled, papel, paleta.color(QPalette::Active, papel));
        controle->setPalette(paleta);
    }
    pancmdOkCancel->setVisible(false);
    panInclAltExc->setVisible(true);
    ColoreCamposFicha(this, EstadoEdicao::Grid, CasoTodosOsCampos, EscolhaCinza);
    PicGrid->setEnabled(true);
}

// An empty list has no row to stand on, so Incluir takes the focus instead. While MontagemOculta
// is set the focus stays where it is.
void JanelaRegistros::FocoNaGrade() {
    if (MontagemOculta)
        return;
    if (familia.Quantidade() > 0)
        grade->setFocus();
    else
        cmdIncluir->setFocus();
}

// The limit is asked again at the click, after the list is refreshed, as the button's state dates
// from the last AtualizaBotoes. A refusal only brings the buttons up to date and starts no edit.
void JanelaRegistros::cmdIncluir_Click() {
    if (!familia.AtualizaLista() || !familia.PodeIncluir()) {
        AtualizaBotoes();
        return;
    }
    familia.IniciaInclusao();
    IniciaEdicao();
}

void JanelaRegistros::cmdAlterar_Click() {
    const int linha = LinhaCorrente();
    if (linha < 0)
        return;
    familia.IniciaAlteracao(linha);
    IniciaEdicao();
}

// LiberaFoco comes first so that an input with a pending exit check can stop the Ok before
// anything is collected. The bound inputs go into the record before ColetaPropria, which can
// therefore build on them.
void JanelaRegistros::cmdOk_Click() {
    if (!familia.Editando() || !saida->LiberaFoco())
        return;
    Coleta();
    ColetaPropria();
    // When the record is not stored the window stays in its editing layout with the texts in
    // place, and AoRecusar is called only if the family reports which check failed.
    if (!familia.Grava()) {
        if (const auto &falha = familia.UltimaFalha())
            AoRecusar(*falha);
        return;
    }
    VoltaAGrade();
    // The row is looked up by the stored record's Seq, not by the row that was current, so a newly
    // included record ends up selected too.
    SelecionaLinha(familia.LinhaDoSeq(familia.SeqGravado()));
    AtualizaBotoes();
    AoTerminarEdicao();
    HabilitaAmbiente(true);
    FocoNaGrade();
}

void JanelaRegistros::AoRecusar(const FalhaRegistro &falha) {
    if (QWidget *campo = CampoDaColuna(falha.campo)) {
        MostraCampo(campo);
        campo->setFocus();
    }
}

// Cancela has to precede MostraRegistro, which would otherwise show the abandoned buffer instead
// of the current row. With an empty list the focus is not moved to Incluir, as it is after Ok, and
// AoCancelar comes last so that a window can have the final say.
void JanelaRegistros::cmdCancelar_Click() {
    familia.Cancela();
    VoltaAGrade();
    MostraRegistro();
    AoTerminarEdicao();
    HabilitaAmbiente(true);
    if (familia.Quantidade() > 0)
        FocoNaGrade();
    AoCancelar();
}

void JanelaRegistros::cmdExcluir_Click() {
    const int linha = LinhaCorrente();
    if (familia.Exclui(linha)) {
        // The row that followed the deleted one becomes current, or the new last one.
        SelecionaLinha(linha);
        AoTerminarEdicao();
    }
    // Runs even when nothing was deleted; after a deletion it closes Alterar and Excluir if the
    // list is now empty and asks again whether Incluir is allowed.
    AtualizaBotoes();
    FocoNaGrade();
}

// Only the first real showing moves the focus. One made while MontagemOculta is set returns before
// the flag is cleared, so the next showing still counts as the first.
void JanelaRegistros::showEvent(QShowEvent *evento) {
    QWidget::showEvent(evento);
    if (!primeiraAtivacao || MontagemOculta)
        return;
    primeiraAtivacao = false;
    FocoNaGrade();
}

// An open edit is dropped without VoltaAGrade, AoTerminarEdicao or AoCancelar, so a derived window
// cannot count on those hooks for work that must also happen on closing.
void JanelaRegistros::closeEvent(QCloseEvent *evento) {
    MensagemHabilitada = true;
    saida->Suspende(true);
    // A record being included or changed goes with the window; the shell is free again.
    if (familia.Editando()) {
        familia.Cancela();
        HabilitaAmbiente(true);
    }
    QWidget::closeEvent(evento);
}

} // namespace zovi
