/*
 * Runs the entry panel and grid for the IPI balance of one month and period. The constructor ties
 * the inputs to columns and code lists, and the overridden hooks prepare the panel when an edit
 * begins, restore it when the edit ends and follow the current row. During an edit, a new month
 * refills the period list, a new movement answer opens or closes debit and credit, and leaving an
 * amount recomputes the balance. SaldosIPI does the arithmetic; the window passes it the amounts
 * read from the inputs' text and shows the result.
 */
#include "sheets/records/windows/frmApuracaoIPI.h"

#include "sheets/records/saldosIPI.h"
#include "store/vinculosDados.h"
#include "widgets/qtComboCodigos.h"
#include "widgets/qtCoresCampos.h"
#include "widgets/qtVinculoCampos.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace zovi {

namespace {
// Compared with the code chosen in cmbMovimento; any other code, or none, leaves debit and credit
// open.
const QString SemMovimento = "2";
const QString Mensal = "00";
constexpr int CasoDebitoCredito = 2;
constexpr int EscolhaPeloEstado = 1;
constexpr int EscolhaCinza = 3;

// The controls passed in are value members of the window. They are destroyed before the QObject
// base deletes its children and leave its child list at that moment, so having a parent does not
// delete them twice.
void Vincula(ControleDados &controle, QObject *janela, const char *nome) {
    controle.setParent(janela);
    controle.setObjectName(nome);
}
} // namespace

// The family object is created for the base window, and saldos refers to that same object under
// its own type. The cast holds only while the first argument given to the base is a SaldosIPI.
frmApuracaoIPI::frmApuracaoIPI(QWidget *parent)
    : JanelaRegistros(std::make_unique<SaldosIPI>(), "Ficha 29 - Apuração do Saldo do IPI", "IPI02",
                      parent),
      saldos(static_cast<SaldosIPI &>(familia)) {
    setObjectName("frmApuracaoIPI");
    Vincula(DaCB_PAMES, this, "DaCB_PAMES");
    Vincula(DaCB_PERIODO, this, "DaCB_PERIODO");
    Vincula(DaGRD_PERIODO, this, "DaGRD_PERIODO");
    Vincula(DaCB_SIM_NAO, this, "DaCB_SIM_NAO");
    Vincula(DaCB_CREDOR_DEVEDOR, this, "DaCB_CREDOR_DEVEDOR");
    VinculaMeses();
    // Two controls read one table because cmbMes_Change narrows DaCB_PERIODO during an edit, while
    // DaGRD_PERIODO keeps its source.
    VinculaDataTabelaCodigos(DaGRD_PERIODO, "CB_PERIODO");
    VinculaDataTabelaCodigos(DaCB_PERIODO, "CB_PERIODO");
    VinculaDataTabelaCodigos(DaCB_CREDOR_DEVEDOR, "CB_CREDOR_DEVEDOR");
    VinculaDataTabelaCodigos(DaCB_SIM_NAO, "CB_SIM_NAO");

    fraMesPeriodo = new QGroupBox(Picture3);
    fraMesPeriodo->setObjectName("fraMesPeriodo");
    cmbMes = CriaLista("cmbMes", "In_Mes");
    VinculaComboCodigos(cmbMes, &DaCB_PAMES, "No_NoMes", "In_Mes");
    cmbPeriodo = CriaLista("cmbPeriodo", "In_Periodo");
    VinculaComboCodigos(cmbPeriodo, &DaCB_PERIODO, "No_Periodo", "Co_Periodo");
    cmbMovimento = CriaLista("cmbMovimento", "In_Movimento");
    VinculaComboCodigos(cmbMovimento, &DaCB_SIM_NAO, "No_SimNao", "Co_SimNao");
    TDBNVa_SaldoPAnterior = CriaCampo("TDBNVa_SaldoPAnterior", "Linha_01", Entrada::Valor, 18);
    fraDebitoCredito = new QGroupBox(Picture3);
    fraDebitoCredito->setObjectName("fraDebitoCredito");
    TDBNVa_Debito = CriaCampo("TDBNVa_Debito", "Linha_02", Entrada::Valor, 18);
    TDBNVa_Credito = CriaCampo("TDBNVa_Credito", "Linha_03", Entrada::Valor, 18);
    TDBVa_SaldoApurado = CriaCampo("TDBVa_SaldoApurado", "Linha_04", Entrada::ValorComSinal, 19);
    TDBVa_SaldoApurado->setReadOnly(true);
    TDBVa_SaldoApurado->setProperty("tag", QString());
    // Created without CriaCampo, so no column is tied to it: AoMudarLinha or the calculation must
    // fill it.
    TDBVa_CredorDevedor = new QLineEdit(Picture3);
    TDBVa_CredorDevedor->setObjectName("TDBVa_CredorDevedor");
    TDBVa_CredorDevedor->setReadOnly(true);
    for (QWidget *campo : {static_cast<QWidget *>(cmbMes), static_cast<QWidget *>(cmbPeriodo)})
        campo->setProperty("tag", "CPO5");
    for (QWidget *campo : {TDBNVa_Debito, TDBNVa_Credito})
        campo->setProperty("tag", "CPO2");
    // Apart from debit and credit: it stays open without movement.
    TDBNVa_SaldoPAnterior->setProperty("tag", "CPO12");

    auto *mesPeriodo = new QGridLayout(fraMesPeriodo);
    mesPeriodo->addWidget(new QLabel("Mês", fraMesPeriodo), 0, 0);
    mesPeriodo->addWidget(cmbMes, 1, 0);
    mesPeriodo->addWidget(new QLabel("Período", fraMesPeriodo), 0, 1);
    mesPeriodo->addWidget(cmbPeriodo, 1, 1);
    auto *debitoCredito = new QGridLayout(fraDebitoCredito);
    debitoCredito->addWidget(new QLabel("Débito", fraDebitoCredito), 0, 0);
    debitoCredito->addWidget(TDBNVa_Debito, 1, 0);
    debitoCredito->addWidget(new QLabel("Crédito", fraDebitoCredito), 0, 1);
    debitoCredito->addWidget(TDBNVa_Credito, 1, 1);
    QGridLayout *layout = LayoutPainel();
    layout->addWidget(fraMesPeriodo, 0, 0, 2, 2);
    layout->addWidget(new QLabel("Existe Movimento no Período?", Picture3), 0, 2);
    layout->addWidget(cmbMovimento, 1, 2);
    layout->addWidget(new QLabel("Saldo Credor Período Anterior", Picture3), 2, 0);
    layout->addWidget(TDBNVa_SaldoPAnterior, 3, 0);
    layout->addWidget(fraDebitoCredito, 2, 1, 2, 2);
    layout->addWidget(new QLabel("Saldo Apurado", Picture3), 4, 0);
    layout->addWidget(TDBVa_SaldoApurado, 5, 0);
    layout->addWidget(new QLabel("Credor/Devedor", Picture3), 4, 1);
    layout->addWidget(TDBVa_CredorDevedor, 5, 1);

    grade->setObjectName("TDBGApuracao_IPI");
    DefineColunasGrade({{"In_Seq_Estabelecimento", "CNPJ  Estabelecimento"},
                        {"In_Mes", "Mês"},
                        {"In_Periodo", "Período"},
                        {"Linha_01", "Saldo Credor Período Anterior"},
                        {"Linha_02", "Débito"},
                        {"Linha_03", "Crédito"},
                        {"Linha_04", "Saldo Apurado"},
                        {"In_Credor_Devedor", "Credor/ Devedor"}});

    // currentIndexChanged also fires when code moves the index, as when another row is shown; the
    // Editando test at the top of both handlers filters those calls out.
    connect(cmbMes, &QComboBox::currentIndexChanged, this, [this] { cmbMes_Change(); });
    connect(cmbMovimento, &QComboBox::currentIndexChanged, this, [this] { cmbMovimento_Change(); });
    for (QWidget *campo : {TDBNVa_SaldoPAnterior, TDBNVa_Debito, TDBNVa_Credito})
        saida->AoSair(campo, [this] { return IPI_CalculaSaldoApurado(); });
    Picture3->installEventFilter(this);
    Conclui();
}

// A click on the entry panel itself, while a record is edited, goes to the month (or to Ok).
bool frmApuracaoIPI::eventFilter(QObject *objeto, QEvent *evento) {
    if (objeto == Picture3 && evento->type() == QEvent::MouseButtonRelease && familia.Editando()) {
        // In an alteration the month is disabled through its group box, so the click falls through
        // to Ok.
        if (cmbMes->isEnabled())
            cmbMes->setFocus(Qt::MouseFocusReason);
        else if (cmdOk->isEnabled())
            cmdOk->setFocus(Qt::MouseFocusReason);
    }
    return JanelaRegistros::eventFilter(objeto, evento);
}

// Both bounds are included: a range from April to September keeps the rows of those two months and
// of the ones between. It runs once, from the constructor.
void frmApuracaoIPI::VinculaMeses() {
    DaCB_PAMES.DefineFonte("SELECT * FROM CB_PAMES WHERE In_Mes >= ? AND In_Mes <= ?",
                           {SaldosIPI::MesInicial(), SaldosIPI::MesFinal()}, "CB_PAMES");
    DaCB_PAMES.Atualiza();
}

// An alteration cannot start at the month, since AoIniciarEdicao disables its group.
QWidget *frmApuracaoIPI::PrimeiroCampo() const {
    return familia.Incluindo() ? cmbMes : cmbMovimento;
}

void frmApuracaoIPI::AoIniciarEdicao() {
    // Month and period name the row: they are chosen once, when it is included.
    fraMesPeriodo->setEnabled(familia.Incluindo());
    // Called directly, because starting an edit need not move the combo's index and so need not
    // raise its signal.
    cmbMes_Change();
    // Comes after the period list is refilled, so that the record's own period is selected in the
    // list now offered.
    if (familia.Alterando())
        SelecionaCodigoCombo(cmbPeriodo, familia.Texto("In_Periodo").trimmed());
    cmbMovimento_Change();
    // Comes last: cmbMovimento_Change may have replaced the amounts and cleared the creditor or
    // debtor text.
    IPI_CalculaSaldoApurado();
}

void frmApuracaoIPI::AoTerminarEdicao() {
    fraMesPeriodo->setEnabled(true);
    fraDebitoCredito->setEnabled(true);
    // The full list returns before MostraRegistro, since the row then shown may hold a period that
    // the narrowed list lacks.
    VinculaDataTabelaCodigos(DaCB_PERIODO, "CB_PERIODO");
    MostraRegistro();
    AoMudarLinha();
}

void frmApuracaoIPI::AoMudarLinha() {
    // During an edit the text belongs to IPI_CalculaSaldoApurado, which works from amounts not yet
    // in the list.
    if (familia.Editando())
        return;
    const int linha = LinhaCorrente();
    const QString lado =
        linha < 0 ? QString() : familia.Lista().record(linha).value("In_Credor_Devedor").toString();
    TDBVa_CredorDevedor->setText(lado == "1" ? "Credor" : lado == "2" ? "Devedor" : QString());
}

// The periods offered follow the month: no half-month after September, nor in a special
// situation. A month chosen in an inclusion starts as "Mensal".
void frmApuracaoIPI::cmbMes_Change() {
    if (!familia.Editando())
        return;
    const QString mes = CodigoCombo(cmbMes);
    // Read before the source changes, because refilling the list can lose the selection.
    const QString periodo = CodigoCombo(cmbPeriodo);
    if (SaldosIPI::OfereceQuinzenas(mes))
        VinculaDataTabelaCodigos(DaCB_PERIODO, "CB_PERIODO");
    else
        ExecutaRelatandoErro([this] {
            // The bound is exclusive: codes 00 to 03 stay, 04 and above drop out. Mensal therefore
            // passes this filter too.
            DaCB_PERIODO.DefineFonte("SELECT * FROM CB_PERIODO WHERE Co_Periodo < '04'", {},
                                     "CB_PERIODO");
            DaCB_PERIODO.Atualiza();
        });
    if (familia.Incluindo()) {
        // No period can be picked until a month is chosen.
        cmbPeriodo->setEnabled(!mes.isEmpty());
        SelecionaCodigoCombo(cmbPeriodo, Mensal);
    } else {
        SelecionaCodigoCombo(cmbPeriodo, periodo);
    }
}

// Without movement only the creditor balance carried from the period before is typed.
void frmApuracaoIPI::cmbMovimento_Change() {
    if (!familia.Editando())
        return;
    const bool semMovimento = CodigoCombo(cmbMovimento) == SemMovimento;
    fraDebitoCredito->setEnabled(!semMovimento);
    if (semMovimento) {
        // The order matters: Coleta takes in what was typed, SemMovimento then changes the record,
        // and MostraCampo shows the outcome. Collecting afterwards would bring the typed debit and
        // credit back.
        Coleta();
        saldos.SemMovimento();
        for (QWidget *campo : {TDBNVa_Debito, TDBNVa_Credito, TDBVa_SaldoApurado})
            MostraCampo(campo);
        TDBVa_CredorDevedor->clear();
    }
    // Runs for both answers, so that going back to a period with movement also undoes the grey.
    ColoreCamposFicha(this, familia.Modo(), CasoDebitoCredito,
                      semMovimento ? EscolhaCinza : EscolhaPeloEstado);
}

// Returns true on both paths, so leaving an amount is not refused here. It sets only the two
// displayed texts and does not write to the record.
bool frmApuracaoIPI::IPI_CalculaSaldoApurado() {
    if (!familia.Editando())
        return true;
    const auto valor = [](QLineEdit *campo) {
        // Text that cannot be read as an amount counts as a default Moeda, and each amount is
        // rounded to two places before the calculation.
        return Moeda::DeTexto(campo->text()).value_or(Moeda()).Arredonda(2);
    };
    const SaldosIPI::Saldo saldo = SaldosIPI::IPI_CalculaSaldoApurado(
        valor(TDBNVa_SaldoPAnterior), valor(TDBNVa_Debito), valor(TDBNVa_Credito));
    TDBVa_SaldoApurado->setText(saldo.valor.Formata(2, false));
    TDBVa_CredorDevedor->setText(saldo.texto);
    return true;
}

} // namespace zovi
