/*
 * Builds the list and entry panel for a declaration's industrial establishments and checks what is
 * typed there. The constructor creates the fields, fills the code tables and ties typing, clicks
 * and field exits to the methods below. Outside an edit, a change of row shows the stored record.
 * During one, input goes into the record held by familia, and the exit checks return false to
 * refuse a field. Two drop-down trees offer the type and activity codes as an alternative to
 * typing them. The window remembers the last code found in each table, so that a refused one can
 * be replaced.
 */
#include "sheets/records/windows/frmIPIEstabelecimento.h"

#include "platform/caixaMensagem.h"
#include "sheets/records/estabelecimentosIPI.h"
#include "shell/estadoComandos.h"
#include "store/declaracaoCorrente.h"
#include "store/descricoes.h"
#include "store/estabelecimentoArvore.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "store/vinculosDados.h"
#include "widgets/qtArvoreSuspensa.h"
#include "widgets/qtComboCodigos.h"
#include "widgets/qtVinculoCampos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

namespace zovi {

namespace {
// Limits handed to Abreviado for the two captions; the tooltip carries the full text, so
// shortening the caption loses nothing.
constexpr int LarguraTipo = 60;
constexpr int LarguraAtividade = 90;
// Tree sizes pass through Twips before they become a QSize, so they are not pixels.
constexpr double LarguraArvoreTipos = 7070, AlturaArvoreTipos = 2800;
constexpr double LarguraArvoreAtividades = 9200, AlturaArvoreAtividades = 4300;
const QString PastaIPI = "IPI";

// A null or invalid QVariant converts to false, so an unset flag reads as "NÃO".
QString Marcado(const QVariant &valor) {
    return valor.toBool() ? "SIM" : QString::fromUtf8("NÃO");
}

void Cinza(QWidget *campo, bool aberto) {
    campo->setEnabled(aberto);
}
} // namespace

// The base receives the EstabelecimentosIPI made here, and ipi is a view of that family under its
// own type. The static_cast is unchecked, so the two initializers must keep naming the same class.
frmIPIEstabelecimento::frmIPIEstabelecimento(QWidget *parent)
    : JanelaRegistros(std::make_unique<EstabelecimentosIPI>(),
                      "Ficha 28 - Estabelecimentos Industriais ou Equiparados", "IPI01", parent),
      ipi(static_cast<EstabelecimentosIPI &>(familia)) {
    setObjectName("frmIPIEstabelecimento");
    // The three data controls are value members that also get the window as parent. Members are
    // destroyed before the QObject base, so each one leaves the parent's child list before the
    // parent would delete its children.
    for (auto [controle, nome] :
         {std::pair{&daTipoEstab, "daTipoEstab"}, std::pair{&daAtEcon, "daAtEcon"},
          std::pair{&daSimNao, "daSimNao"}}) {
        controle->setParent(this);
        controle->setObjectName(nome);
    }
    // The three loads share one lambda, so an exception in one of them skips those after it.
    ExecutaRelatandoErro([this] {
        daTipoEstab.DefineFonte("SELECT * FROM CB_TIPO_ESTABELECIMENTO "
                                "ORDER BY Id_Grupo_Tipo, Co_Tipo_Estabelecimento");
        daTipoEstab.Atualiza();
        daAtEcon.DefineFonte(
            "SELECT * FROM CB_ATIVIDADE_ECONOMICA ORDER BY Co_Grupo, Co_Classe, Co_Atividade");
        daAtEcon.Atualiza();
        VinculaDataTabelaCodigos(daSimNao, "CB_SIM_NAO");
    });

    // The CNPJ's digits go into the record as they are typed: the field shows the root too.
    tdbmCNPJEstabelecimento = new QLineEdit(Picture3);
    tdbmCNPJEstabelecimento->setObjectName("tdbmCNPJEstabelecimento");
    tdbmCNPJEstabelecimento->setProperty("tag", "CPO1");
    DefineCampoMascara(tdbmCNPJEstabelecimento, EstabelecimentosIPI::MascaraCNPJ());
    tdbmTipoEstab = CriaCampo("tdbmTipoEstab", "Co_Tipo_Estabelecimento", Entrada::Digitos, 2);
    cmdTipoEstab = new QPushButton("...", Picture3);
    cmdTipoEstab->setObjectName("cmdTipoEstab");
    cmdTipoEstab->setToolTip("Seleção de Natureza Jurídica");
    lblTipoEstab = new QLabel(Picture3);
    lblTipoEstab->setObjectName("lblTipoEstab");
    TDBMAtEcon = CriaCampo("TDBMAtEcon", "Co_Atividade_Economica", Entrada::Digitos, 7);
    TDBMAtEcon->setProperty("tag", QString());
    cmdAtEcon = new QPushButton("...", Picture3);
    cmdAtEcon->setObjectName("cmdAtEcon");
    cmdAtEcon->setToolTip("Seleção de Atividade Econômica");
    lblAtEcon = new QLabel(Picture3);
    lblAtEcon->setObjectName("lblAtEcon");
    ChKSubstituto = new QCheckBox("Substituto    ", Picture3);
    ChKSubstituto->setObjectName("ChKSubstituto");
    ChKSubstituido = new QCheckBox("Substituído ", Picture3);
    ChKSubstituido->setObjectName("ChKSubstituido");
    tdbmDaPeriodoInicial =
        CriaCampo("tdbmDaPeriodoInicial", "Da_Periodo_Inicial", Entrada::Digitos, 4);
    tdbmDaPeriodoFinal = CriaCampo("tdbmDaPeriodoFinal", "Da_Periodo_Final", Entrada::Digitos, 4);
    for (QWidget *campo : {tdbmDaPeriodoInicial, tdbmDaPeriodoFinal})
        campo->setProperty("tag", QString());
    lblA = new QLabel(Picture3);
    lblA->setObjectName("lblA");
    lblB = new QLabel(Picture3);
    lblB->setObjectName("lblB");
    cboEscrituracao = CriaLista("cboEscrituracao", "In_Escrit_Eletronico");
    VinculaComboCodigos(cboEscrituracao, &daSimNao, "No_SimNao", "Co_SimNao");

    QGridLayout *layout = LayoutPainel();
    layout->addWidget(new QLabel("CNPJ do Estabelecimento", Picture3), 0, 0);
    layout->addWidget(tdbmCNPJEstabelecimento, 1, 0);
    layout->addWidget(new QLabel("Tipo do Estabelecimento", Picture3), 0, 1, 1, 3);
    layout->addWidget(tdbmTipoEstab, 1, 1);
    layout->addWidget(cmdTipoEstab, 1, 2);
    layout->addWidget(lblTipoEstab, 1, 3);
    layout->addWidget(new QLabel("Código da Atividade Econômica (CNAE - Fiscal)", Picture3), 2, 0);
    layout->addWidget(TDBMAtEcon, 3, 0);
    layout->addWidget(cmdAtEcon, 3, 1);
    layout->addWidget(lblAtEcon, 3, 2, 1, 2);
    layout->addWidget(new QLabel("Regime Especial de Substituição Tributária", Picture3), 4, 0);
    layout->addWidget(ChKSubstituto, 5, 0);
    layout->addWidget(ChKSubstituido, 6, 0);
    layout->addWidget(new QLabel("Período de Atividade", Picture3), 4, 1, 1, 2);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(tdbmDaPeriodoInicial);
    periodo->addWidget(lblA);
    periodo->addWidget(tdbmDaPeriodoFinal);
    periodo->addWidget(lblB);
    layout->addLayout(periodo, 5, 1, 1, 2);
    layout->addWidget(new QLabel("Escrituração por Processamento Eletrônico", Picture3), 4, 3);
    layout->addWidget(cboEscrituracao, 5, 3);
    layout->setColumnStretch(3, 1);

    trvTipos = new ArvoreSuspensa(this, QSize(Twips(LarguraArvoreTipos), Twips(AlturaArvoreTipos)));
    trvTipos->setObjectName("trvTipos");
    trvAtividades = new ArvoreSuspensa(
        this, QSize(Twips(LarguraArvoreAtividades), Twips(AlturaArvoreAtividades)));
    trvAtividades->setObjectName("trvAtividades");
    for (ArvoreSuspensa *arvore : {trvTipos, trvAtividades}) {
        // The filter hides a tree when it loses focus and gives Escape and Enter their meaning
        // there.
        arvore->installEventFilter(this);
        // One click copies the code and leaves the tree open; a double click also closes it. Qt
        // emits itemClicked for the first click of a double click, so EscolheNo can run twice on
        // the same node, with the same result.
        connect(arvore, &QTreeWidget::itemClicked, this,
                [this, arvore](QTreeWidgetItem *no) { EscolheNo(arvore, no, false); });
        connect(arvore, &QTreeWidget::itemDoubleClicked, this,
                [this, arvore](QTreeWidgetItem *no) { EscolheNo(arvore, no, true); });
    }

    grade->setObjectName("TDBGIPI");
    // TextoCelula picks its formats by position in this list, counted from 0: In_Substituto is 3,
    // In_Substituido 4 and In_Escrit_Eletronico 5. Reordering the columns means changing that
    // switch too.
    DefineColunasGrade(
        {{"Nu_CNPJ_Estabelecimento", "CNPJ do Estabelecimento"},
         {"Co_Tipo_Estabelecimento", "Código - Tipo do Estabelecimento"},
         {"Co_Atividade_Economica", "Código da Atividade Econômica  (CNAE - Fiscal)"},
         {"In_Substituto", "Substituto"},
         {"In_Substituido", "Substituído"},
         {"In_Escrit_Eletronico", "Escrituração p/ Proc. Eletrônico"},
         {"Da_Periodo_Inicial", "Data Inicial"},
         {"Da_Periodo_Final", "Data Final"}});

    // textEdited fires for the user's typing but not for setText, so MostraCNPJ can fill the field
    // without writing to the record.
    connect(tdbmCNPJEstabelecimento, &QLineEdit::textEdited, this, [this] {
        if (familia.Editando())
            familia.DefineValor("Nu_CNPJ_Estabelecimento", Estabelecimento());
    });
    // The two boxes exclude each other.
    connect(ChKSubstituto, &QCheckBox::toggled, this, [this](bool marcado) {
        // Unchecking the other box fires its own handler first. With Substituído checked, ticking
        // Substituto writes In_Substituido = 0, then In_Substituto = 1. The nested call has
        // marcado false, so it does not come back here.
        if (marcado)
            ChKSubstituido->setChecked(false);
        if (familia.Editando())
            familia.DefineValor("In_Substituto", marcado ? 1 : 0);
    });
    connect(ChKSubstituido, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado)
            ChKSubstituto->setChecked(false);
        if (familia.Editando())
            familia.DefineValor("In_Substituido", marcado ? 1 : 0);
    });
    // The date is tested as soon as its fourth character is in, without waiting for the field to
    // be left; shorter text waits for the exit check.
    connect(tdbmDaPeriodoInicial, &QLineEdit::textEdited, this, [this](const QString &texto) {
        if (texto.trimmed().size() == 4)
            CriticaData(true, EstabelecimentosIPI::EnquantoDigita);
    });
    connect(tdbmDaPeriodoFinal, &QLineEdit::textEdited, this, [this](const QString &texto) {
        if (texto.trimmed().size() == 4)
            CriticaData(false, EstabelecimentosIPI::EnquantoDigita);
    });
    // Emptying the code clears its caption and tipoCorrente at once, so a later refusal gives back
    // an empty field and not the code that was deleted.
    connect(tdbmTipoEstab, &QLineEdit::textEdited, this, [this](const QString &texto) {
        if (texto.trimmed().isEmpty() && familia.Editando())
            MostraTipo({});
    });
    connect(TDBMAtEcon, &QLineEdit::textEdited, this, [this](const QString &texto) {
        if (texto.trimmed().isEmpty() && familia.Editando())
            MostraAtividade({});
    });
    // The flag goes in by reference, since AbreArvore clears it once the tree has been filled.
    connect(cmdTipoEstab, &QPushButton::clicked, this, [this] {
        ExecutaRelatandoErro([this] { AbreArvore(trvTipos, montarTipos, tdbmTipoEstab); });
    });
    connect(cmdAtEcon, &QPushButton::clicked, this, [this] {
        ExecutaRelatandoErro([this] { AbreArvore(trvAtividades, montarAtividades, TDBMAtEcon); });
    });
    saida->AoSair(tdbmCNPJEstabelecimento, [this] { return IPI_CriticaCNPJEstabelecimento(); });
    // Moving to OK or Cancel skips the check of the initial date, while the final date below is
    // excused only for Cancel.
    saida->AoSair(tdbmDaPeriodoInicial, [this] {
        const QWidget *destino = QApplication::focusWidget();
        return destino == cmdOk || destino == cmdCancelar ||
               CriticaData(true, EstabelecimentosIPI::AoSair);
    });
    saida->AoSair(tdbmDaPeriodoFinal, [this] {
        return QApplication::focusWidget() == cmdCancelar ||
               CriticaData(false, EstabelecimentosIPI::AoSair);
    });
    saida->AoSair(tdbmTipoEstab, [this] { return ValidaTipo(); });
    saida->AoSair(TDBMAtEcon, [this] { return ValidaAtividade(); });
    Conclui();
    MostraAnos(false);
    // The CNPJ starts locked; AoIniciarEdicao opens it for a new record alone, and
    // AoTerminarEdicao locks it again.
    tdbmCNPJEstabelecimento->setEnabled(false);
}

// Columns 3 and 4 hold flags, while column 5 holds a code: "1" gives SIM, "2" gives NÃO, and any
// other value, null included, leaves the cell blank.
QString frmIPIEstabelecimento::TextoCelula(int coluna, const QVariant &valor) const {
    switch (coluna) {
    case 3:
    case 4:
        return Marcado(valor);
    case 5:
        return valor.toString() == "1"   ? QString("SIM")
               : valor.toString() == "2" ? QString::fromUtf8("NÃO")
                                         : QString();
    default:
        return JanelaRegistros::TextoCelula(coluna, valor);
    }
}

// The CNPJ is disabled when an existing record is edited, so the focus then has to start on the
// type.
QWidget *frmIPIEstabelecimento::PrimeiroCampo() const {
    return familia.Incluindo() ? static_cast<QWidget *>(tdbmCNPJEstabelecimento) : tdbmTipoEstab;
}

// Drops the punctuation and the first eight digits, the root. For example, "11.222.333/0001-81"
// becomes "11222333000181" and then "000181". Eight digits or fewer give an empty string, which
// the callers take as no establishment entered.
QString frmIPIEstabelecimento::Estabelecimento() const {
    QString digitos;
    for (const QChar c : tdbmCNPJEstabelecimento->text())
        if (c.isDigit())
            digitos += c;
    return digitos.mid(8);
}

// The reverse of Estabelecimento(): the record keeps only the digits after the root, and the root
// comes from CNPJCompleto. With root 11222333, "000181" is shown as "11.222.333/0001-81"; an empty
// value clears the field, root included.
void frmIPIEstabelecimento::MostraCNPJ(const QString &estabelecimento) {
    const QString digitos = estabelecimento.trimmed();
    if (digitos.isEmpty()) {
        tdbmCNPJEstabelecimento->clear();
        return;
    }
    const QString raiz = EstabelecimentosIPI::CNPJCompleto({}).left(8);
    tdbmCNPJEstabelecimento->setText(raiz.left(2) + "." + raiz.mid(2, 3) + "." + raiz.mid(5, 3) +
                                     "/" + digitos.left(4) + "-" + digitos.mid(4));
}

// Besides the caption, this sets the code that ValidaTipo gives back. A code without a description
// leaves tipoCorrente empty, so it never holds one that was not found.
void frmIPIEstabelecimento::MostraTipo(const QString &codigo) {
    const QString texto =
        EstabelecimentosIPI::IPI_BuscaTipoEstabelecimento(codigo).value_or(QString());
    tipoCorrente = texto.isEmpty() ? QString() : codigo.trimmed();
    lblTipoEstab->setText(EstabelecimentosIPI::Abreviado(texto, LarguraTipo));
    lblTipoEstab->setToolTip(texto);
}

// Works as MostraTipo does, for the activity: atividadeCorrente ends up as a code that was found,
// or empty.
void frmIPIEstabelecimento::MostraAtividade(const QString &codigo) {
    const QString nome =
        EstabelecimentosIPI::IPI_BuscaAtividadeEconomica(codigo).value_or(QString());
    atividadeCorrente = nome.isEmpty() ? QString() : codigo.trimmed();
    lblAtEcon->setText(EstabelecimentosIPI::Abreviado(nome, LarguraAtividade));
    lblAtEcon->setToolTip(nome);
}

// The activity's picker button follows its field, so a locked activity cannot be changed through
// the tree either.
void frmIPIEstabelecimento::AbreCampos(bool datas, bool atividade) {
    Cinza(tdbmDaPeriodoInicial, datas);
    Cinza(tdbmDaPeriodoFinal, datas);
    Cinza(TDBMAtEcon, atividade);
    Cinza(cmdAtEcon, atividade);
}

// The date fields take four digits without a year, so the declaration's year stands beside them as
// a label. The flag changes only the spacing before the "a".
void frmIPIEstabelecimento::MostraAnos(bool aceito) {
    const QString ano = AnoDaDeclaracao();
    lblA->setText("/" + ano + (aceito ? "  a" : "   a"));
    lblB->setText("/" + ano);
}

// The messages this window raises itself come through here, so each one is shown with
// MensagemHabilitada set and under ModoIPI28. The flag is not put back afterwards.
void frmIPIEstabelecimento::Exibe(const QString &codigo, int estilo) {
    MensagemHabilitada = true;
    ExibeMensagem(codigo, estilo, {}, {}, {}, {}, {}, ModoIPI28);
}

void frmIPIEstabelecimento::AoIniciarEdicao() {
    // The nodes of an earlier edit are dropped and both flags raised, so each tree is filled again
    // the first time it is opened in this edit.
    trvTipos->clear();
    trvAtividades->clear();
    montarTipos = montarAtividades = true;
    const QString estabelecimento = familia.Texto("Nu_CNPJ_Estabelecimento");
    MostraCNPJ(estabelecimento);
    // The boxes are filled from the record with their signals blocked. Otherwise the toggled
    // handlers would write back into the record and ticking one box would clear the other. The
    // blockers last until the method returns.
    const QSignalBlocker b1(ChKSubstituto), b2(ChKSubstituido);
    ChKSubstituto->setChecked(familia.Valor("In_Substituto").toBool());
    ChKSubstituido->setChecked(familia.Valor("In_Substituido").toBool());
    if (familia.Incluindo()) {
        LimpaEstabelecimentoCorrente();
        tdbmCNPJEstabelecimento->setEnabled(true);
        cboEscrituracao->setCurrentIndex(-1);
        MostraTipo({});
        MostraAtividade({});
        // A new record keeps its dates and activity closed until IPI_CriticaCNPJEstabelecimento
        // accepts a CNPJ, because whether they open depends on its being the head office or a
        // branch.
        AbreCampos(false, false);
    } else {
        tdbmCNPJEstabelecimento->setEnabled(false);
        // The first four digits after the root tell the head office from a branch. On an existing
        // record the dates stay closed for both, and the activity opens only for a branch.
        const bool matriz = estabelecimento.left(4) == EstabelecimentosIPI::Matriz;
        AbreCampos(false, !matriz);
        MostraTipo(familia.Texto("Co_Tipo_Estabelecimento"));
        MostraAtividade(familia.Texto("Co_Atividade_Economica"));
        MostraAnos(true);
    }
}

void frmIPIEstabelecimento::AoTerminarEdicao() {
    trvTipos->hide();
    trvAtividades->hide();
    tdbmCNPJEstabelecimento->setEnabled(false);
    EstabelecimentosIPI::HabilitaSubFichas();
    // AoMudarLinha returns at once while familia is editing, so the selected row is shown again
    // only if the edit has already ended when this runs.
    AoMudarLinha();
}

// An activity code the table does not know (a row written by an import) is reported after a
// cancelled edit, with the current establishment's activity shown again.
void frmIPIEstabelecimento::AoCancelar() {
    const QString codigo = TDBMAtEcon->text().trimmed();
    if (codigo.isEmpty() || EstabelecimentosIPI::IPI_BuscaAtividadeEconomica(codigo))
        return;
    Exibe("280080", Caixa::Critico);
    // The caption is set directly from the current establishment's record, not through
    // MostraAtividade, whose table lookup would blank a code it cannot find.
    TDBMAtEcon->setText(RegEstabelecimento.Co_Atividade_Economica.texto());
    const QString nome = RegEstabelecimento.No_Atividade.semBrancos();
    lblAtEcon->setText(EstabelecimentosIPI::Abreviado(nome, LarguraAtividade));
    lblAtEcon->setToolTip(nome);
    TDBMAtEcon->setFocus();
}

void frmIPIEstabelecimento::AoMudarLinha() {
    // Showing another row during an edit would overwrite what the user is typing.
    if (familia.Editando())
        return;
    const int linha = LinhaCorrente();
    // An empty list clears the panel. The boxes need no signal blockers here, since their handlers
    // write only during an edit and unchecking one leaves the other alone.
    if (linha < 0) {
        MostraCNPJ({});
        MostraTipo({});
        MostraAtividade({});
        ChKSubstituto->setChecked(false);
        ChKSubstituido->setChecked(false);
        return;
    }
    // The record is copied out before the tree is updated, so the fields below are filled from
    // this row whatever that call does to the list.
    const QSqlRecord r = familia.Lista().record(linha);
    ExecutaRelatandoErro(
        [&] { AtualizaEstabelecimentoNaArvore(PastaIPI, familia.Lista(), linha); });
    MostraCNPJ(r.value("Nu_CNPJ_Estabelecimento").toString());
    // With the signals blocked, a row stored with both flags set is shown as it is; unblocked,
    // ticking the second box would clear the first.
    const QSignalBlocker b1(ChKSubstituto), b2(ChKSubstituido);
    ChKSubstituto->setChecked(r.value("In_Substituto").toBool());
    ChKSubstituido->setChecked(r.value("In_Substituido").toBool());
    MostraTipo(r.value("Co_Tipo_Estabelecimento").toString());
    MostraAtividade(r.value("Co_Atividade_Economica").toString());
    MostraAnos(true);
}

// The CNPJ field was not made by CriaCampo and has its own display routine, so its refusal is
// handled here: the record's value is shown again and the field takes the focus. Other fields go
// to the base window.
void frmIPIEstabelecimento::AoRecusar(const FalhaRegistro &falha) {
    if (falha.campo == "Nu_CNPJ_Estabelecimento") {
        MostraCNPJ(familia.Texto("Nu_CNPJ_Estabelecimento"));
        tdbmCNPJEstabelecimento->setFocus();
        return;
    }
    JanelaRegistros::AoRecusar(falha);
}

// Leaving the CNPJ: an invalid one gives back the one accepted last; the head office takes the
// declaration's period and activity, locked; a branch has them open.
bool frmIPIEstabelecimento::IPI_CriticaCNPJEstabelecimento() {
    // Cancel must stay reachable with a bad CNPJ in the field, so leaving towards it is not
    // checked.
    if (!familia.Editando() || QApplication::focusWidget() == cmdCancelar)
        return true;
    Coleta();
    if (const auto recusa = ipi.IPI_CriticaCNPJEstabelecimento(Estabelecimento())) {
        Exibe(recusa->codigo, Caixa::Critico);
        // The refusal carries the text to put back. Record and field are both set to it, so they
        // stay in step; without a text both become empty.
        familia.DefineValor("Nu_CNPJ_Estabelecimento", recusa->texto.value_or(QString()));
        MostraCNPJ(recusa->texto.value_or(QString()));
        return false;
    }
    // An empty CNPJ that was not refused lets the user leave, but the dates and activity keep the
    // state they had.
    if (Estabelecimento().isEmpty())
        return true;
    const bool matriz = Estabelecimento().left(4) == EstabelecimentosIPI::Matriz;
    // The accepted CNPJ settles the period and the activity, so these three fields are shown again
    // before they are locked or opened.
    for (QWidget *campo : {tdbmDaPeriodoInicial, tdbmDaPeriodoFinal, TDBMAtEcon})
        MostraCampo(campo);
    if (matriz) {
        const QString nome = RegDeclaracao.No_Atividade.semBrancos();
        lblAtEcon->setText(EstabelecimentosIPI::Abreviado(nome, LarguraAtividade));
        lblAtEcon->setToolTip(nome);
    }
    AbreCampos(!matriz, !matriz);
    MostraAnos(true);
    return true;
}

// The argument quando tells a check made while typing from one made on leaving. The final date is
// judged together with the initial one, so it needs both texts.
bool frmIPIEstabelecimento::CriticaData(bool inicial, int quando) {
    if (!familia.Editando())
        return true;
    QLineEdit *campo = inicial ? tdbmDaPeriodoInicial : tdbmDaPeriodoFinal;
    const auto recusa =
        inicial ? ipi.IPI_CriticaDataInicial(campo->text(), quando)
                : ipi.IPI_CriticaDataFinal(campo->text(), tdbmDaPeriodoInicial->text(), quando);
    if (!recusa)
        return true;
    Exibe(recusa->codigo, Caixa::Critico);
    // Without a replacement text the user's entry stays for correction. Since setText does not
    // emit textEdited, putting a text back does not start this check again.
    if (recusa->texto)
        campo->setText(*recusa->texto);
    Coleta(campo);
    campo->setFocus();
    return false;
}

// Going to Cancel or into the type tree is excused: a half-typed code must not block the picker
// that would replace it.
bool frmIPIEstabelecimento::ValidaTipo() {
    if (!familia.Editando() || QApplication::focusWidget() == cmdCancelar ||
        QApplication::focusWidget() == trvTipos)
        return true;
    const QString codigo = tdbmTipoEstab->text().trimmed();
    // An empty code passes. If "01" was found last and "99" is not in the table, typing "99"
    // brings the message, puts "01" back with its caption and returns false.
    if (!codigo.isEmpty() && !EstabelecimentosIPI::IPI_BuscaTipoEstabelecimento(codigo)) {
        Exibe("280060", Caixa::Critico);
        tdbmTipoEstab->setText(tipoCorrente);
        MostraTipo(tipoCorrente);
        Coleta(tdbmTipoEstab);
        return false;
    }
    MostraTipo(codigo);
    return true;
}

// The same rule as ValidaTipo, with the activity table, its tree and atividadeCorrente.
bool frmIPIEstabelecimento::ValidaAtividade() {
    if (!familia.Editando() || QApplication::focusWidget() == cmdCancelar ||
        QApplication::focusWidget() == trvAtividades)
        return true;
    const QString codigo = TDBMAtEcon->text().trimmed();
    if (!codigo.isEmpty() && !EstabelecimentosIPI::IPI_BuscaAtividadeEconomica(codigo)) {
        Exibe("280080", Caixa::Critico);
        TDBMAtEcon->setText(atividadeCorrente);
        MostraAtividade(atividadeCorrente);
        Coleta(TDBMAtEcon);
        return false;
    }
    MostraAtividade(codigo);
    return true;
}

// The pickers are built on first use after an edit began: the activities are many.
void frmIPIEstabelecimento::AbreArvore(ArvoreSuspensa *arvore, bool &montar, QLineEdit *campo) {
    if (!familia.Editando())
        return;
    if (montar) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        arvore->clear();
        const auto nos = arvore == trvTipos ? EstabelecimentosIPI::IPI_MontaArvoreTipos()
                                            : EstabelecimentosIPI::IPI_MontaArvoreAtividades();
        // Nodes are linked through their keys as they arrive, so a parent has to come before its
        // children in the list. A node whose parent key is not yet known is placed at the top
        // level.
        QHash<QString, QTreeWidgetItem *> pais;
        for (const auto &no : nos) {
            QTreeWidgetItem *pai = pais.value(no.pai);
            auto *item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(arvore);
            item->setText(0, no.texto);
            // EscolheNo reads this key to tell a code that can be picked from a grouping node.
            item->setData(0, Qt::UserRole, no.chave);
            pais.insert(no.chave, item);
        }
        montar = false;
        QApplication::restoreOverrideCursor();
    }
    arvore->AbreSob(campo);
}

// Grouping nodes cannot be picked. A type needs a key longer than four characters, and an activity
// a key that starts with neither AEGR nor AECL. For other nodes campo stays null and nothing
// changes.
void frmIPIEstabelecimento::EscolheNo(QTreeWidget *arvore, QTreeWidgetItem *no, bool fecha) {
    if (!no)
        return;
    const QString chave = no->data(0, Qt::UserRole).toString();
    QLineEdit *campo = nullptr;
    if (arvore == trvTipos && chave.size() > 4) {
        // The code is cut from the start of the node's text, two characters here and seven for an
        // activity, matching the lengths of the entry fields. The texts built for the trees must
        // therefore begin with the code.
        tdbmTipoEstab->setText(no->text(0).left(2));
        MostraTipo(tdbmTipoEstab->text());
        campo = tdbmTipoEstab;
    } else if (arvore == trvAtividades && !chave.startsWith("AEGR") && !chave.startsWith("AECL")) {
        TDBMAtEcon->setText(no->text(0).left(7));
        MostraAtividade(TDBMAtEcon->text());
        campo = TDBMAtEcon;
    }
    if (!campo)
        return;
    // Filling the field from code emits no textEdited, so the new value is collected explicitly.
    Coleta(campo);
    if (fecha) {
        arvore->hide();
        campo->setFocus();
    }
}

bool frmIPIEstabelecimento::eventFilter(QObject *objeto, QEvent *evento) {
    auto *arvore = qobject_cast<QTreeWidget *>(objeto);
    if (arvore != trvTipos && arvore != trvAtividades)
        return JanelaRegistros::eventFilter(objeto, evento);
    // The tree hides once the focus goes elsewhere; the event itself still reaches it, since the
    // method returns false.
    if (evento->type() == QEvent::FocusOut) {
        arvore->hide();
    } else if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Escape) {
            arvore->hide();
            // Returning true consumes Escape, so it closes the tree without also acting on the
            // window behind it.
            return true;
        }
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            QTreeWidgetItem *no = arvore->currentItem();
            // Enter picks only a node without children. On a parent node it does nothing, and the
            // key is consumed in both cases.
            if (no && no->childCount() == 0)
                EscolheNo(arvore, no, true);
            return true;
        }
    }
    return false;
}

} // namespace zovi
