/*
 * Builds and runs an edit window over one stored row that holds two people, so most inputs come in
 * lists whose index picks the person. The constructor creates the widgets first, then loads the
 * row and ties the inputs to its columns through vinculo, so MontaJanela must run before
 * Form_Load. Leaving an input runs a handler that ends in Confirma unless the CPF or UF check
 * refuses the text. The row carries its own validation hook, which checks both CPFs again.
 * UFCRCAnterior keeps the UF to fall back on, and closing runs two last steps that commit through
 * the same path.
 */
#include "declarations/windows/frmDadRepre.h"

#include "platform/caixaMensagem.h"
#include "store/criticas.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/filtrosTeclas.h"
#include "store/mascarasExibicao.h"
#include "store/mensagens.h"
#include "store/textos.h"
#include "widgets/qtCriticas.h"
#include "widgets/qtFormularios.h"
#include "widgets/qtVinculoCampos.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zovi {

namespace {

// TagCPF, ColunaCPF, Colunas and the input lists share one index, so their entries must stay in
// the same order: at index 1, tdbmCPF[1] is checked under "CPF_RESPONSAVEL" and restored from
// "Nu_CPF_Responsavel".
const QString TagCPF[] = {"CPF_REPRESENTANTE", "CPF_RESPONSAVEL"};
const char *ColunaCPF[] = {"Nu_CPF_Representante", "Nu_CPF_Responsavel"};

struct ColunasPessoa {
    const char *nome, *cpf, *ddd, *telefone, *ramal, *dddFax, *fax, *email;
};
// Form_Load binds by these names. The ramal column belongs to the input called TDBTCxPostal, which
// the window labels "Ramal".
const ColunasPessoa Colunas[] = {
    {"No_Representante", "Nu_CPF_Representante", "Nu_DDD_Telefone_Representante",
     "Nu_Telefone_Representante", "Nu_Ramal_Representante", "Nu_DDD_Fax_Representante",
     "Nu_Fax_Representante", "No_Email_Representante"},
    {"No_Responsavel", "Nu_CPF_Responsavel", "Nu_DDD_Telefone_Responsavel",
     "Nu_Telefone_Responsavel", "Nu_Ramal_Responsavel", "Nu_DDD_Fax_Responsavel",
     "Nu_Fax_Responsavel", "No_Email_Responsavel"},
};

// The index goes into the object name, so the pair made for "TDBTNome" is TDBTNome_0 and
// TDBTNome_1. The tag is kept as a property because MontaJanela reads it back to choose the key
// filter.
QLineEdit *NovoCampo(QWidget *pai, const QString &nome, int indice, const QString &tag) {
    auto *campo = new QLineEdit(pai);
    campo->setObjectName(QString("%1_%2").arg(nome).arg(indice));
    campo->setProperty("tag", tag);
    return campo;
}

} // namespace

frmDadRepre::frmDadRepre(QWidget *parent)
    : QWidget(parent),
      daRepreRespo("REPRESENTANTE_RESPONSAVEL", {{"In_Declaracao", RegDeclaracao.In_Declaracao}}) {
    setObjectName("frmDadRepre");
    setFont(QFont("Arial", 8));
    setProperty("HelpContextID", ContextoAjudaFicha);
    MontaJanela();
    NomeiaEntradas(this);
    Form_Load();
}

// After this body the members, daRepreRespo among them, are destroyed, and only then does the
// QWidget base delete the child inputs. Suspending here keeps the link from reaching for a row
// that is already gone.
frmDadRepre::~frmDadRepre() {
    // The bound row goes before the inputs: no step may run while the window closes.
    vinculo->Suspende(true);
}

void frmDadRepre::MontaJanela() {
    lblTituloForm = new QLabel("Ficha 03 - Dados do Representante e do Responsável", this);
    lblTituloForm->setObjectName("lblTituloForm");
    lblTituloForm->setFont(QFont("Arial", 10, QFont::Bold));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTituloForm);

    const char *titulos[] = {"Dados do Representante da Pessoa Jurídica",
                             "Dados do Responsável pelo Preenchimento"};
    // Each pass appends exactly one input to every list, which is what makes position i in a list
    // match group i.
    for (int i = 0; i < 2; ++i) {
        auto *quadro = new QGroupBox(titulos[i], this);
        TDBTNome.append(NovoCampo(quadro, "TDBTNome", i, "ALF"));
        DefineCampoTexto(TDBTNome[i], 60);
        tdbmCPF.append(NovoCampo(quadro, "tdbmCPF", i, TagCPF[i]));
        DefineCampoMascara(tdbmCPF[i], MascaraEntrada::CPF);
        TDBTDDDTel.append(NovoCampo(quadro, "TDBTDDDTel", i, "NUM"));
        DefineCampoDigitos(TDBTDDDTel[i], 4);
        TDBTTel.append(NovoCampo(quadro, "TDBTTel", i, "NUM"));
        DefineCampoDigitos(TDBTTel[i], 8);
        TDBTCxPostal.append(NovoCampo(quadro, "TDBTCxPostal", i, "NUM"));
        DefineCampoDigitos(TDBTCxPostal[i], 5);
        TDBTDDDFax.append(NovoCampo(quadro, "TDBTDDDFax", i, "NUM"));
        DefineCampoDigitos(TDBTDDDFax[i], 4);
        TDBTFax.append(NovoCampo(quadro, "TDBTFax", i, "NUM"));
        DefineCampoDigitos(TDBTFax[i], 8);
        TDBTEMail.append(NovoCampo(quadro, "TDBTEMail", i, "ALF"));
        DefineCampoTexto(TDBTEMail[i], 40);

        auto *grade = new QGridLayout(quadro);
        const auto rotulo = [quadro](const char *texto) { return new QLabel(texto, quadro); };
        grade->addWidget(rotulo("Nome"), 0, 0, 1, 4);
        grade->addWidget(rotulo("CPF"), 0, 4);
        grade->addWidget(TDBTNome[i], 1, 0, 1, 4);
        grade->addWidget(tdbmCPF[i], 1, 4);
        grade->addWidget(rotulo("DDD"), 2, 0);
        grade->addWidget(rotulo("Telefone"), 2, 1);
        grade->addWidget(rotulo("Ramal"), 2, 2);
        grade->addWidget(rotulo("DDD"), 2, 3);
        grade->addWidget(rotulo("Fax"), 2, 4);
        grade->addWidget(TDBTDDDTel[i], 3, 0);
        grade->addWidget(TDBTTel[i], 3, 1);
        grade->addWidget(TDBTCxPostal[i], 3, 2);
        grade->addWidget(TDBTDDDFax[i], 3, 3);
        grade->addWidget(TDBTFax[i], 3, 4);
        grade->addWidget(rotulo("Correio Eletrônico"), 4, 0, 1, 5);
        grade->addWidget(TDBTEMail[i], 5, 0, 1, 5);
        // Only the second group has the CRC inputs, so they are single pointers and not lists.
        // NovoCampo names them with a "_0" ending, and the setObjectName calls replace that with
        // the plain name.
        if (i == 1) {
            TDBTCRC = NovoCampo(quadro, "TDBTCRC", 0, "ALF");
            TDBTCRC->setObjectName("TDBTCRC");
            DefineCampoTexto(TDBTCRC, 15);
            TDBMUF_CRC_Responsavel = NovoCampo(quadro, "TDBMUF_CRC_Responsavel", 0, "ALF");
            TDBMUF_CRC_Responsavel->setObjectName("TDBMUF_CRC_Responsavel");
            DefineCampoSigla(TDBMUF_CRC_Responsavel);
            grade->addWidget(rotulo("CRC"), 6, 0);
            grade->addWidget(rotulo("UF do CRC"), 6, 2);
            grade->addWidget(TDBTCRC, 7, 0, 1, 2);
            grade->addWidget(TDBMUF_CRC_Responsavel, 7, 2);
        }
        layout->addWidget(quadro);
    }
    layout->addStretch();

    vinculo = new VinculoCampos(daRepreRespo, this);
    QList<CampoFiltrado> filtrados;
    for (int i = 0; i < 2; ++i) {
        for (QLineEdit *campo : {TDBTNome[i], tdbmCPF[i], TDBTDDDTel[i], TDBTTel[i],
                                 TDBTCxPostal[i], TDBTDDDFax[i], TDBTFax[i]}) {
            // Only "ALF" gives a text filter. The CPF tags differ from it, so the CPF inputs fall
            // in with the "NUM" ones as numeric. The e-mail input is also tagged "ALF" but is
            // added apart, since it needs its own type.
            const QString tag = campo->property("tag").toString();
            filtrados.append({campo, tag == "ALF" ? TipoCampo::Texto : TipoCampo::Numerico});
        }
        filtrados.append({TDBTEMail[i], TipoCampo::Email});
    }
    filtrados.append({TDBTCRC, TipoCampo::Texto});
    filtrados.append({TDBMUF_CRC_Responsavel, TipoCampo::Texto});
    RegrasCadastro regras;
    regras.enterTab = true;
    // This hook commits through Confirma, just as leaving an ordinary input does.
    regras.aoColar = [this] { Confirma(); };
    InstalaTeclasCadastro(this, filtrados, regras);
}

void frmDadRepre::Form_Load() {
    MensagemHabilitada = false;
    daRepreRespo.Carrega();
    // The hook is set before any input is bound, so a commit started from an input finds the CPF
    // check in place.
    daRepreRespo.validacao = [this] { return ValidaRegistro(); };
    for (int i = 0; i < 2; ++i) {
        const ColunasPessoa &c = Colunas[i];
        vinculo->Vincula(TDBTNome[i], c.nome);
        vinculo->Vincula(tdbmCPF[i], c.cpf);
        vinculo->Vincula(TDBTDDDTel[i], c.ddd);
        vinculo->Vincula(TDBTTel[i], c.telefone);
        vinculo->Vincula(TDBTCxPostal[i], c.ramal);
        vinculo->Vincula(TDBTDDDFax[i], c.dddFax);
        vinculo->Vincula(TDBTFax[i], c.fax);
        vinculo->Vincula(TDBTEMail[i], c.email);
    }
    vinculo->Vincula(TDBTCRC, "Nu_CRC_Responsavel");
    vinculo->Vincula(TDBMUF_CRC_Responsavel, "Co_UF_CRC_Responsavel");
    UFCRCAnterior.clear();

    // The answer is true whatever Confirma returns: a refused row does not count as a refusal of
    // the name, phone, fax or e-mail input being left. Only the CPF and UF handlers can answer
    // false.
    const auto confirma = [this] {
        Confirma();
        return true;
    };
    for (int i = 0; i < 2; ++i) {
        for (QLineEdit *campo : {TDBTNome[i], TDBTDDDTel[i], TDBTTel[i], TDBTCxPostal[i],
                                 TDBTDDDFax[i], TDBTFax[i], TDBTEMail[i]})
            vinculo->AoSair(campo, confirma);
        vinculo->AoSair(tdbmCPF[i], [this, i] { return tdbmCPF_Validate(i); });
    }
    vinculo->AoSair(TDBMUF_CRC_Responsavel, [this] { return TDBMUF_CRC_Responsavel_Validate(); });
    // The filter lets eventFilter see the UF input gain focus, the moment at which the code to
    // fall back on is noted.
    TDBMUF_CRC_Responsavel->installEventFilter(this);
}

bool frmDadRepre::Confirma() {
    return vinculo->Confirma();
}

// Stops at the first refused CPF, restores only that column and returns false. If index 0 is
// refused, index 1 is not looked at in that pass.
bool frmDadRepre::ValidaRegistro() {
    MensagemHabilitada = false;
    // A refused CPF comes back from the stored row, and the row waits.
    for (int i = 0; i < 2; ++i)
        if (CriticaCPFRepreRespo(this, daRepreRespo.Gravado(), tdbmCPF[i], TagCPF[i])) {
            daRepreRespo.Restaura(ColunaCPF[i]);
            return false;
        }
    return true;
}

// Checks just the CPF being left. When it passes, Confirma commits the whole row, whose hook
// checks both CPFs. A refusal returns before the commit and leaves the typed text in place.
bool frmDadRepre::tdbmCPF_Validate(int indice) {
    MensagemHabilitada = true;
    if (CriticaCPFRepreRespo(this, daRepreRespo.Gravado(), tdbmCPF[indice], TagCPF[indice]))
        return false;
    Confirma();
    return true;
}

bool frmDadRepre::TDBMUF_CRC_Responsavel_Validate() {
    MensagemHabilitada = true;
    const QString uf = AparaBrancos(TDBMUF_CRC_Responsavel->text());
    // A blank UF is accepted. With "SP" remembered, a code that ExisteUF does not know brings the
    // message, puts "SP" back in the input and returns false without a commit.
    if (!uf.isEmpty() && !ExisteUF(uf)) {
        ExibeMensagem("999992", Caixa::Critico);
        TDBMUF_CRC_Responsavel->setText(UFCRCAnterior);
        return false;
    }
    // Only an accepted value gets here. A blank one is remembered too, so a later refusal would
    // then empty the input.
    UFCRCAnterior = uf;
    Confirma();
    return true;
}

bool frmDadRepre::eventFilter(QObject *objeto, QEvent *evento) {
    if (objeto == TDBMUF_CRC_Responsavel && evento->type() == QEvent::FocusIn) {
        ExecutaRelatandoErro([this] {
            const QString uf = AparaBrancos(TDBMUF_CRC_Responsavel->text());
            // A blank or unknown code leaves the remembered one untouched, so the fallback is
            // never replaced by text that the check would refuse.
            if (!uf.isEmpty() && ExisteUF(uf))
                UFCRCAnterior = uf;
        });
    }
    // The event is only observed: passing it to the base class lets the input gain focus as usual.
    return QWidget::eventFilter(objeto, evento);
}

// The focus given to the window goes on to the first input.
void frmDadRepre::focusInEvent(QFocusEvent *evento) {
    QWidget::focusInEvent(evento);
    // Focus stays where it is while a message is open or the program is outside edit mode.
    // showEvent applies the same condition.
    if (!MensagemAberta && ModoPrograma == ModoEdicao)
        TDBTNome[0]->setFocus();
}

void frmDadRepre::showEvent(QShowEvent *evento) {
    QWidget::showEvent(evento);
    if (!MensagemAberta && ModoPrograma == ModoEdicao)
        TDBTNome[0]->setFocus();
}

// Settles the UF without a message: an unknown code is swapped for the remembered one and
// committed. A valid or blank code is left for the commit in Form_Unload.
void frmDadRepre::Form_QueryUnload() {
    const QString uf = AparaBrancos(TDBMUF_CRC_Responsavel->text());
    if (!uf.isEmpty() && !ExisteUF(uf)) {
        TDBMUF_CRC_Responsavel->setText(UFCRCAnterior);
        Confirma();
    }
    MensagemHabilitada = false;
}

void frmDadRepre::Form_Unload() {
    // What was typed and not yet left reaches the row through the validation step.
    Confirma();
    MensagemHabilitada = false;
}

void frmDadRepre::closeEvent(QCloseEvent *evento) {
    // Both closing steps are handed to Encerra before the base class handles the event, while the
    // inputs and the row still exist.
    vinculo->Encerra([this] { Form_QueryUnload(); }, [this] { Form_Unload(); });
    QWidget::closeEvent(evento);
}

} // namespace zovi
