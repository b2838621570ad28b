/*
 * Edits operations with foreign parties, one class serving both the export sheet and the import
 * sheet. FichaCorrente picks the sheet at construction, and afterwards familia.Ficha() is asked.
 * The operation type drives the panel: a change stores the type, tc decides which columns are
 * open, and AbreCampos enables the matching inputs and shows the record again. The arbitration box
 * follows the same path through chkAjuste_Click. Product and service codes are checked on leaving
 * their fields, against texts saved when the edit began.
 */
#include "sheets/records/windows/frmTC_ExpImp.h"

#include "platform/caixaMensagem.h"
#include "sheets/records/operacoesExterior.h"
#include "shell/estadoComandos.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "store/vinculosDados.h"
#include "widgets/qtComboCodigos.h"
#include "widgets/qtVinculoCampos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace zovi {

namespace {
const QString FichaExportacoes = "39";
// These two positions, and ColunaMetodo below, refer to the order of the columns given to
// DefineColunasGrade; moving a column there means changing them and the widths.
constexpr int ColunaTipo = 0;
constexpr int ColunaArbitramento = 6;

// The list's fixed widths in twips, by column; 0 for the four amount and arbitration columns,
// which share the list's width, a sixth each.
constexpr double LargurasExportacoes[] = {1814.74, 5950.236, 0, 0,       1160.189, 1160.189,
                                          0,       4310.236, 0, 830.236, 675.2126};
// Replaces the width of the method column when the sheet is the import one.
constexpr double LarguraMetodoImportacoes = 4100.236;
constexpr int ColunaMetodo = 7;

// Any sheet other than 39 gets the import title, so FichaCorrente must be set before the window is
// created.
QString Titulo() {
    return FichaCorrente == FichaExportacoes
               ? "Ficha 39 - Operações com Exterior - Exportações (Entradas de Divisas)"
               : "Ficha 41 - Operações com Exterior - Importações (Saídas de Divisas)";
}
} // namespace

// FichaCorrente is read here, for the record family and for the title. From then on the window
// keeps to its own family's sheet.
frmTC_ExpImp::frmTC_ExpImp(QWidget *parent)
    : JanelaRegistros(std::make_unique<OperacoesExterior>(FichaCorrente), Titulo(), "TCE01",
                      parent),
      tc(static_cast<OperacoesExterior &>(familia)) {
    setObjectName("frmTC_ExpImp");
    setProperty("tag", "TC01");
    const bool exportacoes = familia.Ficha() == FichaExportacoes;
    for (auto [controle, nome] :
         {std::pair{&daTipoOperacao, "daTipoOperacao"}, std::pair{&daUnidade, "daUnidade"},
          std::pair{&daMoeda, "daMoeda"}, std::pair{&daMetodo, "daMetodo"}}) {
        controle->setParent(this);
        controle->setObjectName(nome);
    }
    ExecutaRelatandoErro([this, exportacoes] {
        VinculaDataTabelaCodigos(daTipoOperacao, "CB_Tipo_Operacao");
        VinculaDataTabelaCodigos(daUnidade, "CB_UNIDADE_MEDIDA");
        VinculaDataTabelaCodigos(daMoeda, "CB_MOEDA", QString("1"));
        // Adjustment methods differ by direction, so the combo is offered just those marked "1"
        // for exports or "2" for imports.
        daMetodo.DefineFonte("SELECT * FROM CB_METODO WHERE In_Entr_Saida = ?",
                             {exportacoes ? "1" : "2"}, "CB_METODO");
        daMetodo.Atualiza();
    });

    cmbTipoOperacao = CriaLista("cmbTipoOperacao", "Co_Tipo_Operacao");
    VinculaComboCodigos(cmbTipoOperacao, &daTipoOperacao, "No_Tipo_Operacao", "Co_Tipo_Operacao");
    TDBTDescricao = CriaCampo("TDBTDescricao", "No_Descricao", Entrada::Texto, 60);
    TDBMCo_Produto_NCM = CriaCampo("TDBMCo_Produto_NCM", "Co_Produto_NCM", Entrada::Digitos, 8);
    TDBMQt_produto_NCM = CriaCampo("TDBMQt_produto_NCM", "Qt_produto_NCM", Entrada::Numero, 13);
    cmbUnidadeMedida = CriaLista("cmbUnidadeMedida", "Co_Unidade_Medida");
    VinculaComboCodigos(cmbUnidadeMedida, &daUnidade, "No_Unidade_Medida", "CO_UNIDADE_MEDIDA");
    TDBMCo_Natureza_CNC = CriaCampo("TDBMCo_Natureza_CNC", "Co_Natureza_CNC", Entrada::Digitos, 5);
    TDBNVa_Juros = CriaCampo("TDBNVa_Juros", "Va_Juros", Entrada::Valor, 18);
    // The control's name ends in Minima but the column's in Minimo, and likewise for the maximum;
    // AbreCampos looks the fields up by the column's spelling.
    TDBNVa_Taxa_Juros_Minima =
        CriaCampo("TDBNVa_Taxa_Juros_Minima", "Va_Taxa_Juros_Minimo", Entrada::Valor, 8);
    TDBNVa_Taxa_Juros_Maxima =
        CriaCampo("TDBNVa_Taxa_Juros_Maxima", "Va_Taxa_Juros_Maximo", Entrada::Valor, 8);
    cmbMoeda = CriaLista("cmbMoeda", "Co_Moeda");
    VinculaComboCodigos(cmbMoeda, &daMoeda, "No_Moeda", "Co_Moeda");
    cmbMetodo = CriaLista("cmbMetodo", "In_Metodo_Ajuste");
    VinculaComboCodigos(cmbMetodo, &daMetodo, "No_Metodo", "Co_Metodo");
    TDBNVa_Preco_Medio_Praticado =
        CriaCampo("TDBNVa_Preco_Medio_Praticado", "Va_Preco_Medio_Praticado", Entrada::Valor, 18);
    TDBNVa_Preco_Medio_Apurado =
        CriaCampo("TDBNVa_Preco_Medio_Apurado", "Va_Preco_Medio_Apurado", Entrada::Valor, 18);
    TDBNVa_Total = CriaCampo("TDBNVa_Total", "Va_Total", Entrada::Valor, 18);
    TDBNVa_Ajuste = CriaCampo("TDBNVa_Ajuste", "Va_Ajuste", Entrada::Valor, 18);
    picPJEnquadrada = new QWidget(Picture3);
    picPJEnquadrada->setObjectName("picPJEnquadrada");
    // Made directly and not through CriaCampo or CriaLista, which is why its value is loaded and
    // stored by hand throughout this class.
    chkAjuste = new QCheckBox(picPJEnquadrada);
    chkAjuste->setObjectName("chkAjuste");
    lblchkAjuste = new QLabel("Operação  Sujeita  a Arbitramento (Art.14 da IN OVN nº 243/2002)",
                              picPJEnquadrada);
    lblchkAjuste->setObjectName("lblchkAjuste");
    // The caption is a separate label, so its clicks reach the box through eventFilter.
    lblchkAjuste->installEventFilter(this);
    auto *linhaAjuste = new QHBoxLayout(picPJEnquadrada);
    linhaAjuste->setContentsMargins(0, 0, 0, 0);
    linhaAjuste->addWidget(chkAjuste);
    linhaAjuste->addWidget(lblchkAjuste, 1);
    // Arbitration is offered for exports alone; the list column is hidden for imports in the same
    // way.
    picPJEnquadrada->setVisible(exportacoes);

    const QList<std::pair<QWidget *, const char *>> grupos = {
        {cmbTipoOperacao, "CPO1"},
        {TDBTDescricao, "CPO2"},
        {TDBMCo_Produto_NCM, "CPO3"},
        {TDBMQt_produto_NCM, "CPO3"},
        {cmbUnidadeMedida, "CPO3"},
        {TDBMCo_Natureza_CNC, "CPO4"},
        {TDBNVa_Juros, "CPO4"},
        {TDBNVa_Taxa_Juros_Minima, "CPO4"},
        {TDBNVa_Taxa_Juros_Maxima, "CPO4"},
        {cmbMoeda, "CPO4"},
        {cmbMetodo, "CPO5"},
        {TDBNVa_Preco_Medio_Praticado, "CPO5"},
        {TDBNVa_Preco_Medio_Apurado, "CPO5"},
        {TDBNVa_Total, "CPO6"},
        {TDBNVa_Ajuste, "CP"}};
    // The tags only mark the groups; AbreCampos enables inputs by column name.
    for (auto [campo, grupo] : grupos)
        campo->setProperty("tag", grupo);

    QGridLayout *layout = LayoutPainel();
    // Each entry holds label, input, row, column and column span. Rows go up by two because the
    // input sits right under its label: the operation total has its label in row 0 and its input
    // in row 1, both in column 4.
    const QList<std::tuple<QString, QWidget *, int, int, int>> campos = {
        {"Tipo da Operação", cmbTipoOperacao, 0, 0, 1},
        {"Descrição", TDBTDescricao, 0, 1, 3},
        {"Total da Operação", TDBNVa_Total, 0, 4, 1},
        {"Código NCM", TDBMCo_Produto_NCM, 2, 0, 1},
        {"Quantidade", TDBMQt_produto_NCM, 2, 1, 1},
        {"Unidade de Medida", cmbUnidadeMedida, 2, 2, 1},
        {"Código CNC", TDBMCo_Natureza_CNC, 4, 0, 1},
        {"Juros", TDBNVa_Juros, 4, 1, 1},
        {"Taxa de Juros Mínima", TDBNVa_Taxa_Juros_Minima, 4, 2, 1},
        {"Taxa de Juros Máxima", TDBNVa_Taxa_Juros_Maxima, 4, 3, 1},
        {"Moeda", cmbMoeda, 4, 4, 1},
        {"Método", cmbMetodo, 6, 0, 2},
        {"Preço Médio Praticado", TDBNVa_Preco_Medio_Praticado, 6, 2, 1},
        {"Preço Médio Apurado pelo Método", TDBNVa_Preco_Medio_Apurado, 6, 3, 1},
        {"Valor do Ajuste", TDBNVa_Ajuste, 6, 4, 1}};
    // Tab goes through the fields as they are seen, row by row, then to the arbitration box.
    QWidget *anterior = nullptr;
    for (const auto &[rotulo, campo, linha, coluna, largura] : campos) {
        layout->addWidget(new QLabel(rotulo, Picture3), linha, coluna, 1, largura);
        layout->addWidget(campo, linha + 1, coluna, 1, largura);
        if (anterior)
            setTabOrder(anterior, campo);
        anterior = campo;
    }
    // After the loop anterior is the last field of the list, the adjustment amount.
    setTabOrder(anterior, chkAjuste);
    layout->addWidget(picPJEnquadrada, 8, 0, 1, 5);

    grade->setObjectName("TDBGTC_ExpImp");
    // Eleven columns, matching the eleven entries of LargurasExportacoes one by one.
    DefineColunasGrade({{"Co_Tipo_Operacao", exportacoes ? "Exportações" : "Importações"},
                        {"No_Descricao", "Descrição"},
                        {"Va_Total", "Total da Operação"},
                        {"Va_Juros", "Juros"},
                        {"Co_Produto_NCM", "Código NCM"},
                        {"Co_Natureza_CNC", "Código CNC"},
                        {"In_Op_Sujeita_Ajuste", ""},
                        {"In_Metodo_Ajuste", "Método"},
                        {"Va_Ajuste", "Valor do Ajuste"},
                        {"Qt_Remetentes_Destinatarios", "Quantidade de Contratantes"},
                        {"Nu_Ordem", "Ordem"}});
    grade->setColumnHidden(ColunaArbitramento, !exportacoes);
    AcertaColunasDaLista();

    // The signal also comes when code changes the selection, so nothing is done outside an edit.
    connect(cmbTipoOperacao, &QComboBox::currentIndexChanged, this, [this] {
        if (!familia.Editando())
            return;
        // A new type clears the whole panel, not only the old type's fields.
        Coleta(cmbTipoOperacao);
        // The new type must already be in the record, as LiberaCampos takes no argument and works
        // from what tc holds.
        LiberaCampos();
    });
    connect(chkAjuste, &QCheckBox::clicked, this, [this] { chkAjuste_Click(); });
    // Each code field has its own saved text, so a refusal in one does not disturb the other.
    saida->AoSair(TDBMCo_Produto_NCM,
                  [this] { return CriticaCodigo(TDBMCo_Produto_NCM, ncmSalvo); });
    saida->AoSair(TDBMCo_Natureza_CNC,
                  [this] { return CriticaCodigo(TDBMCo_Natureza_CNC, cncSalvo); });
    Conclui();
    AoTerminarEdicao();
}

// Each column as wide as its twips or a sixth of the list, and never narrower than its heading.
void frmTC_ExpImp::AcertaColunasDaLista() {
    const bool exportacoes = familia.Ficha() == FichaExportacoes;
    // A list 960 wide gives 160 to each column marked 0. On the import sheet column 7 takes
    // 4100.236 twips instead of 4310.236.
    const int sexto = grade->width() / 6;
    for (int c = 0; c < int(std::size(LargurasExportacoes)); ++c) {
        const double twips =
            c == ColunaMetodo && !exportacoes ? LarguraMetodoImportacoes : LargurasExportacoes[c];
        const int largura = twips > 0 ? Twips(twips) : sexto;
        grade->setColumnWidth(c, std::max(largura, grade->horizontalHeader()->sectionSizeHint(c)));
    }
}

// Turns a type code into its name and the arbitration flag into a yes or no. A type missing from
// the table is shown by its stored value.
QString frmTC_ExpImp::TextoCelula(int coluna, const QVariant &valor) const {
    if (coluna == ColunaTipo) {
        const auto tipo =
            daTipoOperacao.BuscaPrimeiro("Co_Tipo_Operacao", valor.toString().trimmed());
        return tipo ? tipo->value("No_Tipo_Operacao").toString() : valor.toString();
    }
    if (coluna == ColunaArbitramento)
        return valor.toBool() ? "SIM" : QString::fromUtf8("NÃO");
    return JanelaRegistros::TextoCelula(coluna, valor);
}

QWidget *frmTC_ExpImp::PrimeiroCampo() const {
    return cmbTipoOperacao;
}

// The record is cleared first and the screen then follows it; the inputs are not emptied one by
// one.
void frmTC_ExpImp::LimpaCampos() {
    tc.LimpaCampos();
    MostraRegistro();
}

void frmTC_ExpImp::InibeCampos(int TipoOperacao) {
    tc.InibeCampos(TipoOperacao);
    AbreCampos();
}

// Outside an edit there is no record to open columns for, so the call does nothing.
void frmTC_ExpImp::LiberaCampos() {
    if (!familia.Editando())
        return;
    tc.LiberaCampos();
    AbreCampos();
}

// The inputs of the columns open for the type are enabled, the others locked; all show the
// record.
void frmTC_ExpImp::AbreCampos() {
    // The record family decides what is open; this method only carries the decision to the
    // widgets. A column without an input is passed over.
    const QSet<QString> abertos = tc.CamposAbertos();
    for (const QString coluna :
         {"Co_Tipo_Operacao", "No_Descricao", "Va_Total", "Co_Produto_NCM", "Qt_produto_NCM",
          "Co_Unidade_Medida", "Co_Natureza_CNC", "Va_Juros", "Va_Taxa_Juros_Minimo",
          "Va_Taxa_Juros_Maximo", "Co_Moeda", "In_Metodo_Ajuste", "Va_Preco_Medio_Praticado",
          "Va_Preco_Medio_Apurado", "Va_Ajuste"})
        if (QWidget *campo = CampoDaColuna(coluna))
            campo->setEnabled(abertos.contains(coluna));
    chkAjuste->setEnabled(abertos.contains("In_Op_Sujeita_Ajuste"));
    // Text typed but not yet collected is replaced here by the record's, so callers that must keep
    // it call Coleta beforehand.
    MostraRegistro();
    const QSignalBlocker bloqueio(chkAjuste);
    // Outside an edit the box is just unticked; AoMudarLinha is what sets it from the stored row.
    chkAjuste->setChecked(familia.Editando() ? familia.Valor("In_Op_Sujeita_Ajuste").toBool()
                                             : false);
}

// A click on the box's caption acts as a click on the box.
bool frmTC_ExpImp::eventFilter(QObject *objeto, QEvent *evento) {
    // A press on the caption of a disabled box is left to the base class, so a locked box cannot
    // be switched this way.
    if (objeto == lblchkAjuste && evento->type() == QEvent::MouseButtonPress &&
        chkAjuste->isEnabled()) {
        // click() raises clicked, as a press on the box would, so chkAjuste_Click runs and the
        // record is updated.
        chkAjuste->click();
        chkAjuste->setFocus();
        return true;
    }
    return JanelaRegistros::eventFilter(objeto, evento);
}

void frmTC_ExpImp::chkAjuste_Click() {
    if (!familia.Editando() || !chkAjuste->isEnabled())
        return;
    // Everything typed so far goes into the record before the rule is applied, because AbreCampos
    // ends by showing the record and would discard it.
    Coleta();
    familia.DefineValor("In_Op_Sujeita_Ajuste", chkAjuste->isChecked() ? 1 : 0);
    // The rule is given no argument, so the new state of the box has to be stored before it runs.
    tc.RegraArbitramento();
    AbreCampos();
}

// Saves the code texts a refusal gives back, then opens the columns for the record's type.
void frmTC_ExpImp::AoIniciarEdicao() {
    if (familia.Incluindo()) {
        // A new record has no earlier codes, so a refused one leaves the field empty.
        ncmSalvo.clear();
        cncSalvo.clear();
    } else {
        // Opening a record for change keeps its values.
        tc.PulaLimpeza();
        ncmSalvo = familia.Texto("Co_Produto_NCM").trimmed();
        cncSalvo = familia.Texto("Co_Natureza_CNC").trimmed();
    }
    LiberaCampos();
}

// Enables again every widget that AbreCampos may have locked for the last type, then shows the box
// of the current row.
void frmTC_ExpImp::AoTerminarEdicao() {
    for (QWidget *campo : Picture3->findChildren<QWidget *>())
        campo->setEnabled(true);
    AoMudarLinha();
}

void frmTC_ExpImp::AoMudarLinha() {
    const QSignalBlocker bloqueio(chkAjuste);
    const int linha = LinhaCorrente();
    // Without a current row the box is unticked. The blocker keeps this display change from being
    // announced as a signal.
    chkAjuste->setChecked(linha >= 0 &&
                          familia.Lista().record(linha).value("In_Op_Sujeita_Ajuste").toBool());
    const qint64 seq = familia.SeqDaLinha(linha);
    // A row with no sequence number leaves the earlier choice in place.
    if (seq == 0)
        return;
    // The chosen operation is kept by sheet, so exports and imports each have their own.
    OperacaoEscolhida(familia.Ficha()) = seq;
}

// NCM and CNC left: a code unknown to the tables gives back the text the edit began with; an
// NCM known only by its first six digits is a warning.
bool frmTC_ExpImp::CriticaCodigo(QLineEdit *campo, const QString &salvo) {
    // Leaving for the cancel button skips the check, so a bad code does not hold up giving up the
    // edit.
    if (!familia.Editando() || QApplication::focusWidget() == cmdCancelar)
        return true;
    // Any field other than the NCM one is checked as a CNC code.
    const auto aviso =
        campo == TDBMCo_Produto_NCM ? tc.CriticaNCM(campo->text()) : tc.CriticaCNC(campo->text());
    if (!aviso)
        return true;
    MensagemHabilitada = true;
    ExibeMensagem(aviso->codigo, aviso->estilo, {}, {}, {}, {}, {}, ModoTC);
    // Only a critical notice refuses the code; after a lesser one the typed code stays and the
    // field may be left.
    if (aviso->estilo != Caixa::Critico)
        return true;
    // The saved text does not move during the edit: begin with 11111111, have 22222222 accepted,
    // and a refused 33333333 still gives back 11111111.
    campo->setText(salvo);
    // Collected again so that the record agrees with the restored text and not with the refused
    // one.
    Coleta(campo);
    return false;
}

} // namespace zovi
