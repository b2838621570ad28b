/*
 * Runs the registration sheet over one DECLARACAO row. The constructor builds the widgets, then
 * loads the row and the code tables, binds the inputs to their columns and last connects the
 * change handlers. From there a value goes from its input through vinculo into daPJ, and Confirma
 * writes the row after ValidaRegistro has looked at the codes. RegDeclaracao is the shared copy
 * that holds the last accepted codes and address state, and refused input is put back from it.
 * Closing goes through Form_QueryUnload and Form_Unload, which settle unaccepted states and commit
 * once more.
 */
#include "declarations/windows/frmDadPJ.h"

#include "declarations/dadosCadastrais.h"
#include "platform/caixaMensagem.h"
#include "store/ambiente.h"
#include "store/criticas.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/filtrosTeclas.h"
#include "store/mensagens.h"
#include "store/textos.h"
#include "store/vinculosDados.h"
#include "widgets/qtComboCodigos.h"
#include "widgets/qtFormularios.h"
#include "widgets/qtVinculoCampos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zovi {

namespace {

QLineEdit *NovoCampo(QWidget *pai, const char *nome, const char *tag) {
    auto *campo = new QLineEdit(pai);
    campo->setObjectName(nome);
    campo->setProperty("tag", QString(tag));
    return campo;
}

// The e-mail input is tested first because its tag is "ALF", which would otherwise make it plain
// text. A tag other than "NUM" counts as text.
QString TipoDoCampo(const QLineEdit *campo, const QLineEdit *email) {
    if (campo == email)
        return TipoCampo::Email;
    return campo->property("tag").toString() == "NUM" ? TipoCampo::Numerico : TipoCampo::Texto;
}

} // namespace

// The row key is taken from RegDeclaracao here, so the declaration must already be open when the
// window is made. MontaJanela has to come before the two steps after it: NomeiaEntradas works on
// the inputs and Form_Load on vinculo, both created there.
frmDadPJ::frmDadPJ(QWidget *parent)
    : QWidget(parent), daPJ("DECLARACAO", {{"In_Declaracao", RegDeclaracao.In_Declaracao}}) {
    setObjectName("frmDadPJ");
    setFont(QFont("Arial", 8));
    setProperty("HelpContextID", ContextoAjudaFicha);
    MontaJanela();
    NomeiaEntradas(this);
    Form_Load();
}

frmDadPJ::~frmDadPJ() {
    // The bound row goes before the inputs: no step may run while the window closes.
    vinculo->Suspende(true);
}

void frmDadPJ::MontaJanela() {
    lblTituloForm = new QLabel("Ficha 02 - Dados Cadastrais", this);
    lblTituloForm->setObjectName("lblTituloForm");
    lblTituloForm->setFont(QFont("Arial", 10, QFont::Bold));

    TDBTNome = NovoCampo(this, "TDBTNome", "ALF");
    DefineCampoTexto(TDBTNome, 115);
    tdbmNatJur = NovoCampo(this, "tdbmNatJur", "NUM");
    DefineCampoMascara(tdbmNatJur, "999\\-9");
    lblNatJur = new QLabel(this);
    lblNatJur->setObjectName("lblNatJur");
    cmdNatJur = new QPushButton("...", this);
    cmdNatJur->setObjectName("cmdNatJur");
    cmdNatJur->setToolTip("Seleção de Natureza Jurídica");
    TDBMAtEcon = NovoCampo(this, "TDBMAtEcon", "NUM");
    DefineCampoMascara(TDBMAtEcon, "99.99\\-9\\/99");
    lblAtEcon = new RotuloCortado(this);
    lblAtEcon->setObjectName("lblAtEcon");
    cmdAtEcon = new QPushButton("...", this);
    cmdAtEcon->setObjectName("cmdAtEcon");
    cmdAtEcon->setToolTip("Seleção de Atividade Econômica");
    for (QPushButton *botao : {cmdNatJur, cmdAtEcon})
        botao->setMaximumWidth(28);

    auto *endereco = new QGroupBox("Endereço", this);
    TDBTLogradouro = NovoCampo(endereco, "TDBTLogradouro", "ALF");
    DefineCampoTexto(TDBTLogradouro, 40);
    TDBTNumero = NovoCampo(endereco, "TDBTNumero", "ALF");
    DefineCampoTexto(TDBTNumero, 6);
    TDBTComplemento = NovoCampo(endereco, "TDBTComplemento", "ALF");
    DefineCampoTexto(TDBTComplemento, 21);
    TDBTBairro = NovoCampo(endereco, "TDBTBairro", "ALF");
    DefineCampoTexto(TDBTBairro, 20);
    TDBMUF_Logradouro = NovoCampo(endereco, "TDBMUF_Logradouro", "ALF");
    DefineCampoSigla(TDBMUF_Logradouro);
    cmbMunicipio = new QComboBox(endereco);
    cmbMunicipio->setObjectName("cmbMunicipio");
    TDBMCEP = NovoCampo(endereco, "TDBMCEP", "NUM");
    DefineCampoMascara(TDBMCEP, "99999\\-999");
    TDBTDDDTel = NovoCampo(endereco, "TDBTDDDTel", "NUM");
    DefineCampoDigitos(TDBTDDDTel, 4);
    TDBTTel = NovoCampo(endereco, "TDBTTel", "NUM");
    DefineCampoDigitos(TDBTTel, 8);
    TDBTDDDFax = NovoCampo(endereco, "TDBTDDDFax", "NUM");
    DefineCampoDigitos(TDBTDDDFax, 4);
    TDBTFax = NovoCampo(endereco, "TDBTFax", "NUM");
    DefineCampoDigitos(TDBTFax, 8);
    TDBTCxPostal = NovoCampo(endereco, "TDBTCxPostal", "NUM");
    DefineCampoDigitos(TDBTCxPostal, 6);
    TDBMUF_Caixa_Postal = NovoCampo(endereco, "TDBMUF_Caixa_Postal", "ALF");
    DefineCampoSigla(TDBMUF_Caixa_Postal);
    TDBMCEPCxPostal = NovoCampo(endereco, "TDBMCEPCxPostal", "NUM");
    DefineCampoMascara(TDBMCEPCxPostal, "99999\\-999");
    TDBTEMail = NovoCampo(endereco, "TDBTEMail", "ALF");
    DefineCampoTexto(TDBTEMail, 40);

    auto *topo = new QGridLayout;
    topo->addWidget(new QLabel("Nome Empresarial", this), 0, 0, 1, 4);
    topo->addWidget(TDBTNome, 1, 0, 1, 4);
    topo->addWidget(new QLabel("Código da Natureza Jurídica", this), 2, 0, 1, 4);
    topo->addWidget(tdbmNatJur, 3, 0);
    topo->addWidget(cmdNatJur, 3, 1);
    topo->addWidget(lblNatJur, 3, 2, 1, 2);
    topo->addWidget(new QLabel("Código da Atividade Econômica (CNAE-Fiscal)", this), 4, 0, 1, 4);
    topo->addWidget(TDBMAtEcon, 5, 0);
    topo->addWidget(cmdAtEcon, 5, 1);
    topo->addWidget(lblAtEcon, 6, 0, 1, 4); // the longest names need the form's whole width
    topo->setColumnStretch(3, 1);

    auto *grade = new QGridLayout(endereco);
    const auto rotulo = [endereco](const char *texto) { return new QLabel(texto, endereco); };
    grade->addWidget(rotulo("Logradouro"), 0, 0, 1, 3);
    grade->addWidget(rotulo("Número"), 0, 3);
    grade->addWidget(rotulo("Complemento"), 0, 4);
    grade->addWidget(TDBTLogradouro, 1, 0, 1, 3);
    grade->addWidget(TDBTNumero, 1, 3);
    grade->addWidget(TDBTComplemento, 1, 4);
    grade->addWidget(rotulo("Bairro/Distrito"), 2, 0);
    grade->addWidget(rotulo("UF"), 2, 1);
    grade->addWidget(rotulo("Município"), 2, 2);
    grade->addWidget(rotulo("CEP"), 2, 4);
    grade->addWidget(TDBTBairro, 3, 0);
    grade->addWidget(TDBMUF_Logradouro, 3, 1);
    grade->addWidget(cmbMunicipio, 3, 2, 1, 2);
    grade->addWidget(TDBMCEP, 3, 4);
    grade->addWidget(rotulo("DDD"), 4, 0);
    grade->addWidget(rotulo("Telefone"), 4, 1);
    grade->addWidget(rotulo("DDD"), 4, 2);
    grade->addWidget(rotulo("Fax"), 4, 3);
    grade->addWidget(TDBTDDDTel, 5, 0);
    grade->addWidget(TDBTTel, 5, 1);
    grade->addWidget(TDBTDDDFax, 5, 2);
    grade->addWidget(TDBTFax, 5, 3);
    grade->addWidget(rotulo("Caixa Postal"), 6, 0);
    grade->addWidget(rotulo("UF"), 6, 1);
    grade->addWidget(rotulo("CEP"), 6, 2);
    grade->addWidget(TDBTCxPostal, 7, 0);
    grade->addWidget(TDBMUF_Caixa_Postal, 7, 1);
    grade->addWidget(TDBMCEPCxPostal, 7, 2);
    grade->addWidget(rotulo("Correio Eletrônico"), 8, 0);
    grade->addWidget(TDBTEMail, 9, 0, 1, 5);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTituloForm);
    layout->addLayout(topo);
    layout->addWidget(endereco);
    layout->addStretch();

    MontaArvores();

    // Closing the window removes the filters before its inputs go.
    vinculo = new VinculoCampos(daPJ, this);
    const QList<QLineEdit *> campos = {
        TDBTNome,        tdbmNatJur, TDBMAtEcon,        TDBTLogradouro, TDBTNumero,
        TDBTComplemento, TDBTBairro, TDBMUF_Logradouro, TDBMCEP,        TDBTDDDTel,
        TDBTTel,         TDBTDDDFax, TDBTFax,           TDBTCxPostal,   TDBMUF_Caixa_Postal,
        TDBMCEPCxPostal, TDBTEMail};
    QList<CampoFiltrado> filtrados;
    for (QLineEdit *campo : campos)
        filtrados.append({campo, TipoDoCampo(campo, TDBTEMail)});
    RegrasCadastro regras;
    regras.enterTab = true;
    regras.aoColar = [this] {
        ExecutaRelatandoErro([this] {
            Confirma();
            VinculaAtividadeEconomica(daAtEcon);
            VinculaNaturezaJuridica(DaNatJur);
            RegDeclaracao.No_Nome_Empresarial = TDBTNome->text();
            AtualizaStatus();
        });
    };
    InstalaTeclasCadastro(this, filtrados, regras);
    // The combo and the two labels aren't in the filtered list, so their keys and tooltips are
    // handled by this window's own eventFilter.
    cmbMunicipio->installEventFilter(this);
    lblNatJur->installEventFilter(this);
    lblAtEcon->installEventFilter(this);
}

// The order matters: the row is loaded before anything is bound to it, the code tables before the
// two lookups, and the municipality list before its combo is bound to a column. The signals are
// connected at the end, so filling the inputs here runs none of the change handlers.
void frmDadPJ::Form_Load() {
    MensagemHabilitada = false;
    MontarArvoreNatJur = MontarArvoreAtEcon = true;
    IndiceNoNatJur = IndiceNoAtEcon = nullptr;
    daPJ.Carrega();
    daPJ.validacao = [this] { return ValidaRegistro(); };
    VinculaAtividadeEconomica(daAtEcon);
    VinculaNaturezaJuridica(DaNatJur);
    VinculaComboCodigos(cmbMunicipio, &daMunicipio, "No_Municipio", "Co_Municipio");

    vinculo->Vincula(TDBTNome, "No_Nome_Empresarial");
    vinculo->Vincula(tdbmNatJur, "Co_Natureza_Juridica");
    vinculo->Vincula(TDBMAtEcon, "Co_Atividade_Economica");
    vinculo->Vincula(TDBTLogradouro, "No_Logradouro");
    vinculo->Vincula(TDBTNumero, "Nu_Numero");
    vinculo->Vincula(TDBTComplemento, "No_Complemento");
    vinculo->Vincula(TDBTBairro, "No_Bairro");
    vinculo->Vincula(TDBMUF_Logradouro, "Co_UF_Logradouro");
    vinculo->Vincula(TDBMCEP, "Nu_CEP_UF_Logradouro");
    vinculo->Vincula(TDBTDDDTel, "Nu_DDD_Logradouro");
    vinculo->Vincula(TDBTTel, "Nu_Telefone");
    vinculo->Vincula(TDBTDDDFax, "Nu_DDD_Fax");
    vinculo->Vincula(TDBTFax, "Nu_Fax");
    vinculo->Vincula(TDBTCxPostal, "Nu_Caixa_Postal");
    vinculo->Vincula(TDBMUF_Caixa_Postal, "Co_UF_Caixa_Postal");
    vinculo->Vincula(TDBMCEPCxPostal, "Nu_CEP_Caixa_Postal");
    vinculo->Vincula(TDBTEMail, "No_Email");

    BuscaNatJur(vinculo->Texto(tdbmNatJur));
    BuscaAtEcon(vinculo->Texto(TDBMAtEcon));
    CarregaDeclaracaoCorrente(daPJ.Gravado());
    // Read only after CarregaDeclaracaoCorrente has refreshed RegDeclaracao from the row; before
    // that the state could come from older data.
    const QString uf = RegDeclaracao.Co_UF_Logradouro.semBrancos();
    ApontaMunicipios(uf);
    cmbMunicipio->setEnabled(!uf.isEmpty() && ExisteUF(uf));
    vinculo->Vincula(cmbMunicipio, "Co_Municipio");
    UFCaixaPostalAnterior.clear();

    const auto confirma = [this] {
        Confirma();
        return true;
    };
    for (QWidget *campo : QList<QWidget *>{TDBTLogradouro, TDBTNumero, TDBTComplemento, TDBTBairro,
                                           TDBMCEP, TDBTDDDTel, TDBTTel, TDBTDDDFax, TDBTFax,
                                           TDBTCxPostal, TDBMCEPCxPostal, TDBTEMail, cmbMunicipio})
        vinculo->AoSair(campo, confirma);
    vinculo->AoSair(TDBTNome, [this] { return TDBTNome_Validate(); });
    vinculo->AoSair(tdbmNatJur, [this] { return tdbmNatJur_Validate(); });
    vinculo->AoSair(TDBMAtEcon, [this] { return TDBMAtEcon_Validate(); });
    vinculo->AoSair(TDBMUF_Logradouro, [this] { return TDBMUF_Logradouro_Validate(); });
    vinculo->AoSair(TDBMUF_Caixa_Postal, [this] { return TDBMUF_Caixa_Postal_Validate(); });
    TDBMUF_Caixa_Postal->installEventFilter(this);

    connect(tdbmNatJur, &QLineEdit::textChanged, this, [this] { tdbmNatJur_Change(); });
    connect(TDBMAtEcon, &QLineEdit::textChanged, this, [this] { TDBMAtEcon_Change(); });
    // This handler commits the row and can fail there, so it runs under ExecutaRelatandoErro; the
    // two above only touch memory and labels.
    connect(TDBMUF_Logradouro, &QLineEdit::textChanged, this,
            [this] { ExecutaRelatandoErro([this] { TDBMUF_Logradouro_Change(); }); });
    connect(cmdNatJur, &QPushButton::clicked, this,
            [this] { ExecutaRelatandoErro([this] { cmdNatJur_Click(); }); });
    connect(cmdAtEcon, &QPushButton::clicked, this,
            [this] { ExecutaRelatandoErro([this] { cmdAtEcon_Click(); }); });
}

bool frmDadPJ::Confirma() {
    return vinculo->Confirma();
}

void frmDadPJ::AtualizaStatus() {
    MostraDadosBarraStatus();
}

// Runs inside the commit, as daPJ.validacao. It repairs instead of refusing: a code that isn't in
// its table is replaced in the row by the last accepted one, and the answer is always true. If the
// row holds an unknown "9999" and RegDeclaracao holds "1234", the row goes on with "1234". Blank
// codes pass as they are.
bool frmDadPJ::ValidaRegistro() {
    // Still off on return, so code that wants to show a message after a commit has to switch it on
    // again, as the validators of the codes and states do.
    MensagemHabilitada = false;
    const QString natureza = AparaBrancos(daPJ.Valor("Co_Natureza_Juridica").toString());
    if (!natureza.isEmpty() && !BuscaNatJur(natureza)) {
        daPJ.DefineValor("Co_Natureza_Juridica", RegDeclaracao.Co_Natureza_Juridica.semBrancos());
        MostraNomeNatJur();
    }
    const QString atividade = AparaBrancos(daPJ.Valor("Co_Atividade_Economica").toString());
    if (!atividade.isEmpty() && !BuscaAtEcon(atividade)) {
        daPJ.DefineValor("Co_Atividade_Economica",
                         RegDeclaracao.Co_Atividade_Economica.semBrancos());
        MostraNomeAtEcon();
    }
    return true;
}

// On a miss the label is left as it was, and the caller must restore both code and name. On a hit
// the name is read from RegDeclaracao, where the lookup is relied on to have put it.
bool frmDadPJ::BuscaNatJur(const QString &codigo) {
    if (!BuscaNaturezaJuridica(DaNatJur, codigo))
        return false;
    MostraNomeNatJur();
    return true;
}

bool frmDadPJ::BuscaAtEcon(const QString &codigo) {
    if (!BuscaAtividadeEconomica(daAtEcon, codigo))
        return false;
    MostraNomeAtEcon();
    return true;
}

void frmDadPJ::MostraNomeNatJur() {
    lblNatJur->setText(RegDeclaracao.No_Natureza_Juridica.semBrancos());
}

void frmDadPJ::MostraNomeAtEcon() {
    lblAtEcon->DefineTexto(RegDeclaracao.No_Atividade.semBrancos());
}

// Swaps the list for the municipalities of one state, then shows the combo again from the row,
// since its entries have been replaced under it. A municipality that must not survive the change
// has to be cleared in daPJ before this call.
void frmDadPJ::ApontaMunicipios(const QString &uf) {
    VinculaDataTabelaCodigos(daMunicipio, "CB_MUNICIPIO", uf);
    vinculo->Mostra(cmbMunicipio);
}

bool frmDadPJ::TDBTNome_Validate() {
    Confirma();
    RegDeclaracao.No_Nome_Empresarial = TDBTNome->text();
    AtualizaStatus();
    return true;
}

// Acts only when the input has become blank; partly typed codes wait for tdbmNatJur_Validate. A
// QLineEdit with an input mask still returns its separators from text(), so blankness is judged on
// vinculo->Texto. Clearing RegDeclaracao as well means that an unknown code typed next falls back
// to blank, not to the code that was erased.
void frmDadPJ::tdbmNatJur_Change() {
    if (!AparaBrancos(vinculo->Texto(tdbmNatJur)).isEmpty())
        return;
    RegDeclaracao.Co_Natureza_Juridica = QString();
    RegDeclaracao.No_Natureza_Juridica = QString();
    lblNatJur->clear();
}

void frmDadPJ::TDBMAtEcon_Change() {
    if (!AparaBrancos(vinculo->Texto(TDBMAtEcon)).isEmpty())
        return;
    RegDeclaracao.Co_Atividade_Economica = QString();
    RegDeclaracao.No_Atividade = QString();
    lblAtEcon->DefineTexto({});
    lblAtEcon->setToolTip({});
}

// A blank code is accepted and committed. An unknown one is reported, replaced by the last
// accepted code and name, and refused without a commit. The restored text fires tdbmNatJur_Change,
// which does nothing unless that text is blank.
bool frmDadPJ::tdbmNatJur_Validate() {
    MensagemHabilitada = true;
    const QString codigo = AparaBrancos(vinculo->Texto(tdbmNatJur));
    if (!codigo.isEmpty() && !BuscaNatJur(codigo)) {
        ExibeMensagem("020050", Caixa::Critico);
        tdbmNatJur->setText(RegDeclaracao.Co_Natureza_Juridica.semBrancos());
        MostraNomeNatJur();
        return false;
    }
    Confirma();
    return true;
}

bool frmDadPJ::TDBMAtEcon_Validate() {
    MensagemHabilitada = true;
    const QString codigo = AparaBrancos(vinculo->Texto(TDBMAtEcon));
    if (!codigo.isEmpty() && !BuscaAtEcon(codigo)) {
        ExibeMensagem("020070", Caixa::Critico);
        TDBMAtEcon->setText(RegDeclaracao.Co_Atividade_Economica.semBrancos());
        MostraNomeAtEcon();
        return false;
    }
    Confirma();
    return true;
}

// Follows the state as it is typed. With "SP" accepted, typing "RJ" over it does nothing at "R";
// at "RJ" the state is known and differs, so the municipality is cleared, the list swapped and the
// row committed. Typing "SP" over "SP" keeps the municipality, while erasing the whole field
// clears it.
void frmDadPJ::TDBMUF_Logradouro_Change() {
    // Text set by the binding itself, or while the window is closing, isn't the user's input and
    // must not clear the municipality.
    if (vinculo->Mostrando() || vinculo->Encerrado())
        return;
    const QString uf = AparaBrancos(TDBMUF_Logradouro->text());
    if (uf.size() == 2) {
        if (!ExisteUF(uf)) {
            cmbMunicipio->setEnabled(false);
            return;
        }
        cmbMunicipio->setEnabled(true);
        if (uf != RegDeclaracao.Co_UF_Logradouro.semBrancos()) {
            // Cleared first, because ApontaMunicipios ends by showing the row's municipality, and
            // the old code belongs to the former state.
            daPJ.DefineValor("Co_Municipio", QString());
            ApontaMunicipios(uf);
            Confirma();
        }
    } else if (uf.isEmpty()) {
        daPJ.DefineValor("Co_Municipio", QString());
        ApontaMunicipios(uf);
        Confirma();
        cmbMunicipio->setEnabled(false);
    }
}

bool frmDadPJ::TDBMUF_Logradouro_Validate() {
    MensagemHabilitada = true;
    const QString uf = AparaBrancos(TDBMUF_Logradouro->text());
    if (!uf.isEmpty() && !ExisteUF(uf)) {
        cmbMunicipio->setEnabled(false);
        ExibeMensagem("999992", Caixa::Critico);
        // Setting the text runs TDBMUF_Logradouro_Change: with a known former state it enables the
        // combo again, and as that state equals the one in RegDeclaracao the municipality is kept.
        TDBMUF_Logradouro->setText(RegDeclaracao.Co_UF_Logradouro.semBrancos());
        TDBMUF_Logradouro->home(false);
        return false;
    }
    if (!uf.isEmpty())
        cmbMunicipio->setEnabled(true);
    // From here on this is the state that later typing is compared with and refused input returns
    // to.
    RegDeclaracao.Co_UF_Logradouro = uf;
    if (uf.isEmpty())
        daPJ.DefineValor("Co_Municipio", QString());
    ApontaMunicipios(uf);
    if (uf.isEmpty())
        cmbMunicipio->setEnabled(false);
    Confirma();
    return true;
}

// Remembers the state found on entry, but only a known one, so the fallback can't become an
// unknown state. On a blank field the value remembered earlier stays.
void frmDadPJ::TDBMUF_Caixa_Postal_GotFocus() {
    const QString uf = AparaBrancos(TDBMUF_Caixa_Postal->text());
    if (!uf.isEmpty() && ExisteUF(uf))
        UFCaixaPostalAnterior = uf;
}

// Works like the address state but falls back on UFCaixaPostalAnterior: entering with "SP" and
// typing "XX" puts "SP" back and answers false.
bool frmDadPJ::TDBMUF_Caixa_Postal_Validate() {
    MensagemHabilitada = true;
    const QString uf = AparaBrancos(TDBMUF_Caixa_Postal->text());
    if (!uf.isEmpty() && !ExisteUF(uf)) {
        ExibeMensagem("999992", Caixa::Critico);
        TDBMUF_Caixa_Postal->setText(UFCaixaPostalAnterior);
        TDBMUF_Caixa_Postal->home(false);
        return false;
    }
    UFCaixaPostalAnterior = uf;
    Confirma();
    return true;
}

// The focus given to the window goes on to the first input.
void frmDadPJ::focusInEvent(QFocusEvent *evento) {
    QWidget::focusInEvent(evento);
    // An open message keeps the focus, and outside edit mode the window doesn't pass it on.
    if (!MensagemAberta && ModoPrograma == ModoEdicao)
        TDBTNome->setFocus();
}

void frmDadPJ::showEvent(QShowEvent *evento) {
    QWidget::showEvent(evento);
    if (!MensagemAberta)
        TDBTNome->setFocus();
}

// Runs as the window closes, when a state may have been typed but not accepted by its validator.
// Unknown states are put back and committed. The two codes need no check here, because
// ValidaRegistro repairs them during the commit.
void frmDadPJ::Form_QueryUnload() {
    const auto recusada = [](const QLineEdit *campo) {
        const QString uf = AparaBrancos(campo->text());
        return !uf.isEmpty() && !ExisteUF(uf);
    };
    if (recusada(TDBMUF_Caixa_Postal)) {
        TDBMUF_Caixa_Postal->setText(UFCaixaPostalAnterior);
        Confirma();
    }
    if (recusada(TDBMUF_Logradouro)) {
        TDBMUF_Logradouro->setText(RegDeclaracao.Co_UF_Logradouro.semBrancos());
        Confirma();
    }
    // Comes after both repairs: the second one still needs the accepted state in RegDeclaracao,
    // which this call reloads from the stored row.
    CarregaDeclaracaoCorrente(daPJ.Gravado());
    MensagemHabilitada = true;
}

void frmDadPJ::Form_Unload() {
    MensagemHabilitada = true;
    Confirma();
    RegDeclaracao.No_Nome_Empresarial = TDBTNome->text();
    AtualizaStatus();
    AtualizaAtividadeSede();
    // The commit's validation silenced the boxes; the window leaves them allowed.
    MensagemHabilitada = true;
}

// Both steps are handed to vinculo and work on the inputs, so they come before the base class gets
// the event.
void frmDadPJ::closeEvent(QCloseEvent *evento) {
    vinculo->Encerra([this] { Form_QueryUnload(); }, [this] { Form_Unload(); });
    QWidget::closeEvent(evento);
}

} // namespace zovi
