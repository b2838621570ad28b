/*
 * Runs a window with a grid of rows and an edit panel beneath one shared state, ModoDS, which is
 * Grid, Incluir or Alterar. The grid reads daPJ_DADOS_SUCESSORAS through its model, and the panel
 * is filled from the current row, or left blank during an inclusion. Starting an edit disables the
 * grid and the shell; Ok or Cancelar sets ModoDS back to Grid and enables them again. Ok checks
 * the typed data, writes it, renumbers the list and reads it again. Rows are tracked by
 * In_Seq_Sucessoras, because their position can change when the list is read again.
 */
#include "declarations/windows/frmDadosSucessora.h"

#include "platform/caixaMensagem.h"
#include "shell/estadoComandos.h"
#include "store/ambiente.h"
#include "store/coresCampos.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/filtrosTeclas.h"
#include "store/formatacaoGrid.h"
#include "store/mascarasExibicao.h"
#include "store/mensagens.h"
#include "store/nomesCodigos.h"
#include "store/textos.h"
#include "widgets/qtCoresCampos.h"
#include "widgets/qtFormularios.h"
#include "widgets/qtGradeLista.h"
#include "widgets/qtMascaras.h"
#include "widgets/qtVinculoCampos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>

namespace zovi {

namespace {

// Columns of the grid.
enum ColunaGrade { ColOrdem, ColCNPJ, ColNome, ColPercentual };

// The Caso values go third and the Escolha values fourth in calls to ColoreCamposFicha. Both are
// plain int, so the compiler will not notice a swap.
constexpr int CasoTodosOsCampos = 15;
constexpr int CasoCPO1 = 1;
constexpr int EscolhaPeloEstado = 1;
constexpr int EscolhaBranca = 2;
constexpr int EscolhaCinza = 3;

} // namespace

// Form_Load uses the grid, the buttons and the labels, so it can only run after MontaJanela has
// created them.
frmDadosSucessora::frmDadosSucessora(QWidget *parent) : QWidget(parent) {
    setObjectName("frmDadosSucessora");
    setProperty("tag", QString("DS01"));
    setFont(QFont("Arial", 8));
    MontaJanela();
    NomeiaEntradas(this);
    Form_Load();
}

// The model holds a pointer to daPJ_DADOS_SUCESSORAS, a member destroyed before the QWidget base
// deletes the child widgets. Detaching the model here means the grid has nothing left to read in
// between.
frmDadosSucessora::~frmDadosSucessora() {
    // The list goes before the widgets: the grid must not read it while the window closes.
    saida->Suspende(true);
    TDBGDados_Sucessora->setModel(nullptr);
}

void frmDadosSucessora::MontaJanela() {
    lblTituloForm = new QLabel("Ficha 52 - Dados de Sucessoras", this);
    lblTituloForm->setObjectName("lblTituloForm");
    lblTituloForm->setFont(QFont("Arial", 10, QFont::Bold));

    Picture3 = new QWidget(this);
    Picture3->setObjectName("Picture3");
    lblTitulo1 = new QLabel(Picture3);
    lblTitulo1->setObjectName("lblTitulo1");
    lblTitulo2 = new QLabel(Picture3);
    lblTitulo2->setObjectName("lblTitulo2");
    tdbmNu_CNPJ_Sucessora = new QLineEdit(Picture3);
    tdbmNu_CNPJ_Sucessora->setObjectName("tdbmNu_CNPJ_Sucessora");
    DefineCampoMascara(tdbmNu_CNPJ_Sucessora, MascaraEntrada::CNPJ);
    TDBTNo_Empresarial = new QLineEdit(Picture3);
    TDBTNo_Empresarial->setObjectName("TDBTNo_Empresarial");
    DefineCampoTexto(TDBTNo_Empresarial, 115);
    TDBNVa_Percentual_Patrimonio_Liquido = new QLineEdit(Picture3);
    TDBNVa_Percentual_Patrimonio_Liquido->setObjectName("TDBNVa_Percentual_Patrimonio_Liquido");
    TDBNVa_Percentual_Patrimonio_Liquido->setAlignment(Qt::AlignRight);
    for (QLineEdit *campo :
         {tdbmNu_CNPJ_Sucessora, TDBTNo_Empresarial, TDBNVa_Percentual_Patrimonio_Liquido})
        campo->setProperty("tag", QString("CPO1"));
    auto *edicao = new QGridLayout(Picture3);
    edicao->addWidget(lblTitulo1, 0, 0, 1, 2);
    edicao->addWidget(lblTitulo2, 0, 2);
    edicao->addWidget(new QLabel(" CNPJ da Sucessora", Picture3), 1, 0);
    edicao->addWidget(new QLabel("Nome Empresarial", Picture3), 1, 1);
    lblPercentual = new QLabel("Percentual do Patrimônio Líquido (%)", Picture3);
    edicao->addWidget(lblPercentual, 1, 2);
    edicao->addWidget(tdbmNu_CNPJ_Sucessora, 2, 0);
    edicao->addWidget(TDBTNo_Empresarial, 2, 1);
    edicao->addWidget(TDBNVa_Percentual_Patrimonio_Liquido, 2, 2);
    edicao->setColumnStretch(1, 1);

    TDBGDados_Sucessora = new QTableView(this);
    TDBGDados_Sucessora->setObjectName("TDBGDados_Sucessora");
    // The order, the CNPJ through its pattern, the name and the percentage as a number.
    TDBGDados_Sucessora->setModel(new ModeloGradeLista(
        &daPJ_DADOS_SUCESSORAS,
        {{"N", "Ordem"},
         {"Nu_CNPJ_Sucessora", "CNPJ da Sucessora"},
         {"No_Empresarial", "Nome Empresarial"},
         {"Va_Percentual_Patrimonio_Liquido", "Percentual do Patrimônio"}},
        [](int coluna, const QVariant &valor) {
            return ModeloGradeLista::TextoFormatado("DS01", coluna, valor);
        },
        this));
    // The button and panel pointers are null until they are copied from this result, so the
    // connections below have to come after it.
    const JanelaLista j = MontaJanelaLista(this, lblTituloForm, Picture3, TDBGDados_Sucessora);
    PicGrid = j.PicGrid;
    panInclAltExc = j.panInclAltExc;
    pancmdOkCancel = j.pancmdOkCancel;
    cmdIncluir = j.cmdIncluir;
    cmdAlterar = j.cmdAlterar;
    cmdExcluir = j.cmdExcluir;
    cmdOk = j.cmdOk;
    cmdCancelar = j.cmdCancelar;
    TDBGDados_Sucessora->setAccessibleName("Sucessoras");
    // Columns fit their contents (a whole CNPJ); the name takes what is left.
    TDBGDados_Sucessora->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This must follow the call for all columns, which would otherwise set the name column back to
    // fitting its contents.
    TDBGDados_Sucessora->horizontalHeader()->setSectionResizeMode(ColNome, QHeaderView::Stretch);

    saida = new SaidaCampos(this);
    saida->AoSair(tdbmNu_CNPJ_Sucessora, [this] { return tdbmNu_CNPJ_Sucessora_Validate(); });
    RegrasCadastro regras;
    regras.enterTab = true;
    InstalaTeclasCadastro(this,
                          {{TDBTNo_Empresarial, TipoCampo::Texto},
                           {tdbmNu_CNPJ_Sucessora, TipoCampo::Numerico},
                           {TDBNVa_Percentual_Patrimonio_Liquido, TipoCampo::Numerico, true}},
                          regras);

    // Ties a button to a member function and runs it inside ExecutaRelatandoErro, so the five
    // buttons share one way of handling errors.
    const auto liga = [this](QPushButton *botao, void (frmDadosSucessora::*acao)()) {
        connect(botao, &QPushButton::clicked, this,
                [this, acao] { ExecutaRelatandoErro([this, acao] { (this->*acao)(); }); });
    };
    liga(cmdIncluir, &frmDadosSucessora::cmdIncluir_Click);
    liga(cmdAlterar, &frmDadosSucessora::cmdAlterar_Click);
    liga(cmdExcluir, &frmDadosSucessora::ExcluiSucessora);
    liga(cmdOk, &frmDadosSucessora::ConfirmaSucessora);
    liga(cmdCancelar, &frmDadosSucessora::CancelaEdicaoSucessora);
    // QTableView creates its selection model in setModel, so this connection has to come after
    // that call; setting another model later would leave it tied to the old selection.
    connect(TDBGDados_Sucessora->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] {
                // During an inclusion the panel holds a row not yet in the list, and a change of
                // current row must not write over what was typed.
                if (ModoDS != EstadoEdicao::Incluir)
                    MostraLinhaCorrente();
            });
}

void frmDadosSucessora::Form_Load() {
    setProperty("HelpContextID", ContextoAjudaFicha);
    CarregaSucessoras();
    Renumera();
    lblTitulo1->setText("Evento: " + NomeSituacao(RegDeclaracao.In_Evento, 1));
    lblTitulo2->setText("Data do Evento: " +
                        FormataMascara(RegDeclaracao.Da_Evento.texto(), Mascara::Data));
    const int linhas = daPJ_DADOS_SUCESSORAS.rowCount();
    // The same limit as in CarregaSucessoras, written the other way round: more than
    // MaximoSucessoras - 1 rows means the list is full.
    if (linhas > MaximoSucessoras - 1)
        cmdIncluir->setEnabled(false);
    unica = EventoDeSucessoraUnica(RegDeclaracao.In_Evento);
    // For these events one row is the whole list, so Incluir is disabled as soon as that row
    // exists. Hiding the percentage column does not shift the indexes of the others.
    if (unica) {
        TDBNVa_Percentual_Patrimonio_Liquido->hide();
        lblPercentual->hide();
        TDBGDados_Sucessora->setColumnHidden(ColPercentual, true);
        if (linhas == 1)
            cmdIncluir->setEnabled(false);
    }
}

void frmDadosSucessora::CarregaSucessoras() {
    ModoDS = EstadoEdicao::Grid;
    VinculaSucessoras(daPJ_DADOS_SUCESSORAS);
    const int linhas = daPJ_DADOS_SUCESSORAS.rowCount();
    cmdAlterar->setEnabled(linhas > 0);
    cmdExcluir->setEnabled(linhas > 0);
    cmdIncluir->setEnabled(linhas < MaximoSucessoras);
    PicGrid->setEnabled(true);
    TDBGDados_Sucessora->setEnabled(true);
    MostraBotoesEdicao(false);
    // On an empty list, row 0 is out of range and SelecionaLinha merely blanks the panel.
    SelecionaLinha(0);
    ColoreCamposFicha(this, EstadoEdicao::Grid, CasoTodosOsCampos, EscolhaCinza);
}

// N is rewritten and the list read again, the same row staying current.
void frmDadosSucessora::Renumera() {
    // The key is read before the list changes, because afterwards the current index may point to
    // another row. If the key is not found, a negative answer from ProcuraLinha becomes row 0.
    const qint64 seq = SeqCorrente();
    RenumeraSucessoras();
    VinculaSucessoras(daPJ_DADOS_SUCESSORAS);
    SelecionaLinha(
        std::max(0, daPJ_DADOS_SUCESSORAS.ProcuraLinha("In_Seq_Sucessoras", QString::number(seq))));
}

void frmDadosSucessora::cmdIncluir_Click() {
    VinculaSucessoras(daPJ_DADOS_SUCESSORAS);
    SelecionaLinha(0);
    // Counted on the list just read again, so the limit holds even if the button was still
    // enabled. With a full list nothing has been disabled yet and the method can simply return.
    if (daPJ_DADOS_SUCESSORAS.rowCount() > MaximoSucessoras - 1)
        return;
    IniciaInclusaoSucessora();
    // Comes after IniciaInclusaoSucessora, which blanks the panel and would wipe this starting
    // amount.
    TDBNVa_Percentual_Patrimonio_Liquido->setText(Moeda().Formata(2));
    // A new row has no earlier CNPJ, so a refused one gives way to an empty input.
    CNPJAnterior.clear();
}

void frmDadosSucessora::cmdAlterar_Click() {
    // Taken before editing starts: if the first CNPJ typed is refused, the one already in the row
    // comes back.
    CNPJAnterior = TextoSemMascara(tdbmNu_CNPJ_Sucessora);
    IniciaAlteracaoSucessora();
}

void frmDadosSucessora::IniciaInclusaoSucessora() {
    HabilitaAmbiente(false);
    PicGrid->setEnabled(false);
    MostraBotoesEdicao(true);
    // ModoDS must be Incluir before MostraLinhaCorrente, which otherwise would fill the panel from
    // the current row.
    ModoDS = EstadoEdicao::Incluir;
    MostraLinhaCorrente();
    ColoreCamposFicha(this, EstadoEdicao::Incluir, CasoCPO1, EscolhaBranca);
    // Works only because MostraBotoesEdicao(true) has enabled Picture3: Qt gives no focus to an
    // input inside a disabled widget.
    tdbmNu_CNPJ_Sucessora->setFocus();
}

void frmDadosSucessora::IniciaAlteracaoSucessora() {
    HabilitaAmbiente(false);
    PicGrid->setEnabled(false);
    MostraBotoesEdicao(true);
    // The panel is not refilled here; it already shows the current row from Grid mode.
    ModoDS = EstadoEdicao::Alterar;
    ColoreCamposFicha(this, EstadoEdicao::Alterar, CasoTodosOsCampos, EscolhaPeloEstado);
    tdbmNu_CNPJ_Sucessora->setFocus();
}

void frmDadosSucessora::CancelaEdicaoSucessora() {
    // The mode is copied before the reset because the two cancels differ. A dropped inclusion
    // reads the list again and goes to row 0; a dropped change keeps its row, and
    // MostraLinhaCorrente puts the values from the list back over the typed ones.
    const QString modo = ModoDS;
    ModoDS = EstadoEdicao::Grid;
    MostraBotoesEdicao(false);
    if (modo != EstadoEdicao::Alterar) {
        VinculaSucessoras(daPJ_DADOS_SUCESSORAS);
        SelecionaLinha(0);
    }
    MostraLinhaCorrente();
    PicGrid->setEnabled(true);
    HabilitaAmbiente(true);
    FocoNaGrade();
    ColoreCamposFicha(this, EstadoEdicao::Grid, CasoTodosOsCampos, EscolhaCinza);
}

// Nothing is read from the inputs until LiberaFoco agrees, and nothing is written if
// CriticaSucessora reports a failure. In both cases ModoDS is unchanged, so the user stays in the
// same edit.
void frmDadosSucessora::ConfirmaSucessora() {
    if (!saida->LiberaFoco())
        return;
    const bool alterando = ModoDS == EstadoEdicao::Alterar;
    Sucessora s = SucessoraDigitada();
    const QList<FalhaSucessora> falhas = CriticaSucessora(s, alterando);
    // Every failure gets its own message, and each moves the focus. With one for the CNPJ followed
    // by one for the name, two messages appear and the focus ends on the name.
    for (const FalhaSucessora &falha : falhas) {
        MensagemHabilitada = true;
        ExibeMensagem(falha.codigo, Caixa::Critico, {}, {}, {}, {}, {}, ModoDS);
        QLineEdit *campo = falha.campo == CampoSucessora::CNPJ ? tdbmNu_CNPJ_Sucessora
                           : falha.campo == CampoSucessora::Nome
                               ? TDBTNo_Empresarial
                               : TDBNVa_Percentual_Patrimonio_Liquido;
        campo->setFocus();
    }
    if (!falhas.isEmpty())
        return;

    if (alterando) {
        GravaSucessoraAlterada(s);
    } else {
        // The key returned by the write is the only way to find the new row, whose position is
        // known only once the list is read again. Making it current here lets Renumera keep it
        // current.
        s.In_Seq_Sucessoras = GravaNovaSucessora(s);
        VinculaSucessoras(daPJ_DADOS_SUCESSORAS);
        SelecionaLinha(daPJ_DADOS_SUCESSORAS.ProcuraLinha("In_Seq_Sucessoras",
                                                          QString::number(s.In_Seq_Sucessoras)));
    }
    Renumera();
    // Until this point an inclusion still counts as one, so the selections above leave the panel
    // blank. With Grid set, the MostraLinhaCorrente below shows the saved row.
    ModoDS = EstadoEdicao::Grid;
    cmdIncluir->setEnabled(true);
    cmdExcluir->setEnabled(true);
    cmdAlterar->setEnabled(true);
    MostraBotoesEdicao(false);
    MostraLinhaCorrente();
    ColoreCamposFicha(this, EstadoEdicao::Grid, CasoTodosOsCampos, EscolhaCinza);
    PicGrid->setEnabled(true);
    const int linhas = daPJ_DADOS_SUCESSORAS.rowCount();
    // Takes back the Incluir button enabled just above when the list is full. With unica set, a
    // single row is enough.
    if (linhas >= MaximoSucessoras || (linhas == 1 && unica))
        cmdIncluir->setEnabled(false);
    HabilitaAmbiente(true);
    FocoNaGrade();
}

void frmDadosSucessora::ExcluiSucessora() {
    ModoDS = EstadoEdicao::Grid;
    MensagemHabilitada = true;
    const int resposta = ExibeMensagem("001460", Caixa::SimNao | Caixa::Pergunta);
    // SeqCorrente gives 0 when no row is current, so a yes with nothing selected deletes nothing.
    if (resposta == Caixa::RespSim && SeqCorrente() != 0) {
        ApagaSucessora(SeqCorrente());
        RenumeraSucessoras();
        VinculaSucessoras(daPJ_DADOS_SUCESSORAS);
        const int restantes = daPJ_DADOS_SUCESSORAS.rowCount();
        // The second row of the list becomes current, or the only one.
        SelecionaLinha(restantes > 1 ? 1 : 0);
        // With 3 rows left, index 1 becomes current; with 1 left, index 0. With none left, index 0
        // is out of range, the panel goes blank and both buttons are disabled.
        cmdExcluir->setEnabled(restantes > 0);
        cmdAlterar->setEnabled(restantes > 0);
        MostraLinhaCorrente();
    }
    const int linhas = daPJ_DADOS_SUCESSORAS.rowCount();
    if (linhas > 0) {
        cmdIncluir->setEnabled(linhas < MaximoSucessoras);
        FocoNaGrade();
    } else {
        // FocoNaGrade does nothing on an empty list, so the focus goes to Incluir, which must be
        // enabled first to accept it.
        cmdIncluir->setEnabled(true);
        cmdIncluir->setFocus();
    }
}

bool frmDadosSucessora::tdbmNu_CNPJ_Sucessora_Validate() {
    MensagemHabilitada = true;
    // With the focus already on Cancelar the CNPJ is let through unchecked, so a half-typed one
    // cannot keep the user from giving up the edit.
    if (QApplication::focusWidget() == cmdCancelar)
        return true;
    const QString cnpj = TextoSemMascara(tdbmNu_CNPJ_Sucessora);
    // A change passes the key of the row being edited, an inclusion passes 0.
    const auto recusa = CriticaCNPJSucessora(cnpj, ModoDS == EstadoEdicao::Alterar,
                                             ModoDS == EstadoEdicao::Alterar ? SeqCorrente() : 0);
    if (recusa) {
        ExibeMensagem(*recusa, Caixa::Critico, {}, {}, {}, {}, {}, ModoDS);
        tdbmNu_CNPJ_Sucessora->setText(AparaBrancos(CNPJAnterior));
        return false;
    }
    // Each accepted CNPJ becomes the fallback, so a later refusal returns to the last good entry
    // and not to the one the edit began with.
    CNPJAnterior = AparaBrancos(cnpj);
    return true;
}

void frmDadosSucessora::MostraLinhaCorrente() {
    const int linha = LinhaCorrente();
    // An empty grid is treated like an inclusion. In both cases the record stays empty and its
    // fields are not read.
    const bool nova = ModoDS == EstadoEdicao::Incluir || linha < 0;
    const QSqlRecord r = nova ? QSqlRecord() : daPJ_DADOS_SUCESSORAS.record(linha);
    tdbmNu_CNPJ_Sucessora->setText(nova ? QString() : r.value("Nu_CNPJ_Sucessora").toString());
    TDBTNo_Empresarial->setText(nova ? QString() : r.value("No_Empresarial").toString());
    TDBNVa_Percentual_Patrimonio_Liquido->setText(
        nova ? QString()
             : Moeda::DeVariant(r.value("Va_Percentual_Patrimonio_Liquido")).Formata(2, false));
}

void frmDadosSucessora::SelecionaLinha(int linha) {
    if (linha < 0 || linha >= daPJ_DADOS_SUCESSORAS.rowCount()) {
        // An out-of-range row leaves the grid selection alone and only refreshes the panel.
        MostraLinhaCorrente();
        return;
    }
    TDBGDados_Sucessora->setCurrentIndex(TDBGDados_Sucessora->model()->index(linha, ColNome));
    // Called directly because currentRowChanged is not emitted when the row was already current,
    // although its data may have just been read again.
    MostraLinhaCorrente();
}

int frmDadosSucessora::LinhaCorrente() const {
    const QModelIndex indice = TDBGDados_Sucessora->currentIndex();
    return indice.isValid() ? indice.row() : -1;
}

// Gives 0 for "no current row", which callers rely on as a value that is not a real key.
qint64 frmDadosSucessora::SeqCorrente() const {
    const int linha = LinhaCorrente();
    return linha < 0 ? 0
                     : daPJ_DADOS_SUCESSORAS.record(linha).value("In_Seq_Sucessoras").toLongLong();
}

Sucessora frmDadosSucessora::SucessoraDigitada() const {
    Sucessora s;
    s.In_Seq_Sucessoras = ModoDS == EstadoEdicao::Alterar ? SeqCorrente() : 0;
    s.Nu_CNPJ_Sucessora = TextoSemMascara(tdbmNu_CNPJ_Sucessora);
    s.No_Empresarial = TDBTNo_Empresarial->text();
    // Without a percentage input in use, the percentage members keep whatever a fresh Sucessora
    // starts with.
    if (unica)
        return s;
    // A blank percentage is one not given; any other text must be an amount.
    const QString texto = TDBNVa_Percentual_Patrimonio_Liquido->text().trimmed();
    const std::optional<Moeda> percentual = texto.isEmpty() ? Moeda() : Moeda::DeTexto(texto);
    // Blank text gives a default Moeda and is not refused. Text that Moeda::DeTexto cannot read
    // gives an empty optional: the flag is set, and the amount falls back to a default Moeda so
    // that rounding still has a value.
    s.PercentualRecusado = !percentual;
    s.Va_Percentual_Patrimonio_Liquido = percentual.value_or(Moeda()).Arredonda(2);
    return s;
}

// The two button panels are never shown together, and the inputs can be typed in only while Ok and
// Cancelar are visible.
void frmDadosSucessora::MostraBotoesEdicao(bool editando) {
    Picture3->setEnabled(editando);
    pancmdOkCancel->setVisible(editando);
    panInclAltExc->setVisible(!editando);
}

void frmDadosSucessora::FocoNaGrade() {
    if (daPJ_DADOS_SUCESSORAS.rowCount() > 0)
        TDBGDados_Sucessora->setFocus();
}

void frmDadosSucessora::closeEvent(QCloseEvent *evento) {
    MensagemHabilitada = true;
    // Suspended first, so that the focus changes of a closing window do not set off the CNPJ check
    // and its message.
    saida->Suspende(true);
    // A row being included or changed is dropped with the window, and the shell is free again.
    if (ModoDS != EstadoEdicao::Grid) {
        ModoDS = EstadoEdicao::Grid;
        HabilitaAmbiente(true);
    }
    QWidget::closeEvent(evento);
}

} // namespace zovi
