/*
 * Adds to the record window what partner sheets share: a CPF or CNPJ input checked on leaving, and
 * code lists whose choices depend on the country and person type. During an edit, a change in
 * either list goes to the family, then TestaLiberaCampo narrows the qualification lists and fits
 * the number's length. When the edit ends the full lists return and the numbers show with
 * separators. cpfCnpjMantido holds the last accepted number throughout, the one put back when a
 * typed number is refused.
 */
#include "sheets/records/windows/qtJanelaSocios.h"

#include "platform/caixaMensagem.h"
#include "sheets/records/socios.h"
#include "shell/estadoComandos.h"
#include "store/mascarasExibicao.h"
#include "store/mensagens.h"
#include "store/textos.h"
#include "store/vinculosDados.h"
#include "widgets/qtComboCodigos.h"
#include "widgets/qtVinculoCampos.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

namespace zovi {

namespace {
// A CNPJ has 14 digits and a CPF 11, so this covers both without separators.
constexpr int TamanhoMaximoNumero = 14;

void Controle(ControleDados &controle, QObject *janela, const char *nome) {
    controle.setParent(janela);
    controle.setObjectName(nome);
}
} // namespace

// The cast holds because the family passed to the base is created here as an SO_Rotinas. The same
// etiqueta names the family and serves as the grid id.
JanelaSocios::JanelaSocios(const QString &etiqueta, const QString &titulo, QWidget *parent)
    : JanelaRegistros(std::make_unique<SO_Rotinas>(etiqueta), titulo, etiqueta, parent),
      so(static_cast<SO_Rotinas &>(familia)) {}

void JanelaSocios::CriaCamposComuns() {
    TDBMNu_CPF_CNPJ =
        CriaCampo("TDBMNu_CPF_CNPJ", "Nu_CPF_CNPJ", Entrada::Digitos, TamanhoMaximoNumero);
    TDBTNo_PF_PJ = CriaCampo("TDBTNo_PF_PJ", "No_Nome_Empresarial", Entrada::Texto, 115);
    saida->AoSair(TDBMNu_CPF_CNPJ, [this] { return TDBMNu_CPF_CNPJ_Validate(); });
}

// Without a representative cmbIn_Qualificacao_Repre is not created here, and the later steps test
// it for null before using it.
void JanelaSocios::CriaListas(bool comRepresentante) {
    Controle(daCB_PAIS, this, "daCB_PAIS");
    Controle(daCB_TIPO_CONTRIBUINTE, this, "daCB_TIPO_CONTRIBUINTE");
    Controle(daCB_QUALIFICACAO_SOCIO, this, "daCB_QUALIFICACAO_SOCIO");
    Controle(DaGRID_CB_QUALIFICACAO_SOCIO, this, "DaGRID_CB_QUALIFICACAO_SOCIO");
    cmbPais = CriaLista("cmbPais", "Co_Pais");
    cmbIn_PF_PJ = CriaLista("cmbIn_PF_PJ", "In_PF_PJ");
    cmbIn_Qualificacao_Socio = CriaLista("cmbIn_Qualificacao_Socio", "In_Qualificacao_Socio");
    if (comRepresentante) {
        Controle(daCB_QUALIFICACAO_REPRE_LEGAL, this, "daCB_QUALIFICACAO_REPRE_LEGAL");
        Controle(DaGRID_CB_QUALIFICACAO_REPRE_LEGAL, this, "DaGRID_CB_QUALIFICACAO_REPRE_LEGAL");
        cmbIn_Qualificacao_Repre = CriaLista("cmbIn_Qualificacao_Repre", "In_Qualificacao_Repre");
        VinculaDataTabelaCodigos(DaGRID_CB_QUALIFICACAO_REPRE_LEGAL, "CB_QUALIFICACAO_REPRE_LEGAL");
    }
    // The DaGRID_ controls are bound once, with no discriminator, and TestaLiberaCampo leaves them
    // alone; only their daCB_ counterparts are narrowed during an edit.
    VinculaDataTabelaCodigos(DaGRID_CB_QUALIFICACAO_SOCIO, "CB_QUALIFICACAO_SOCIO");
    // Any discriminator gives every country but the blank one, Brazil included.
    VinculaDataTabelaCodigos(daCB_PAIS, "CB_PAIS", so.Etiqueta());
    VinculaDataTabelaCodigos(daCB_TIPO_CONTRIBUINTE, "CB_TIPO_CONTRIBUINTE");
    VinculaComboCodigos(cmbPais, &daCB_PAIS, "No_PAIS", "Co_Pais");
    VinculaComboCodigos(cmbIn_PF_PJ, &daCB_TIPO_CONTRIBUINTE, "No_Tipo_Contribuinte",
                        "Co_Tipo_Contribuinte");
    VinculaComboCodigos(cmbIn_Qualificacao_Socio, &daCB_QUALIFICACAO_SOCIO, "No_Qualificacao_Socio",
                        "In_Qualificacao_Socio");
    if (cmbIn_Qualificacao_Repre)
        VinculaComboCodigos(cmbIn_Qualificacao_Repre, &daCB_QUALIFICACAO_REPRE_LEGAL,
                            "No_Qualificacao_Repre", "In_Qualificacao_Repre");
    VinculaListas();

    // Both handlers act only during an edit, so the binding and browsing of rows never alter a
    // record. The family learns of the new code first, because TestaLiberaCampo asks it for the
    // discriminators that follow from it.
    connect(cmbPais, &QComboBox::currentIndexChanged, this, [this] {
        if (!familia.Editando())
            return;
        so.MudaPais(CodigoCombo(cmbPais));
        TestaLiberaCampo();
    });
    connect(cmbIn_PF_PJ, &QComboBox::currentIndexChanged, this, [this] {
        if (!familia.Editando())
            return;
        so.MudaPessoa(CodigoCombo(cmbIn_PF_PJ));
        // The kept number belonged to the former person type, so a later refusal must not bring it
        // back. The input then shows whatever number the family holds after the change.
        cpfCnpjMantido.clear();
        MostraCampo(TDBMNu_CPF_CNPJ);
        TestaLiberaCampo();
    });
}

// Binds with no discriminator, for browsing, where rows of differing countries and person types
// have to find their codes in the same list.
void JanelaSocios::VinculaListas() {
    VinculaDataTabelaCodigos(daCB_QUALIFICACAO_SOCIO, "CB_QUALIFICACAO_SOCIO");
    if (cmbIn_Qualificacao_Repre)
        VinculaDataTabelaCodigos(daCB_QUALIFICACAO_REPRE_LEGAL, "CB_QUALIFICACAO_REPRE_LEGAL");
}

// Binding a list again replaces its items, so each one is followed by MostraCampo to select the
// record's code anew.
void JanelaSocios::TestaLiberaCampo() {
    if (cmbIn_Qualificacao_Socio) {
        VinculaDataTabelaCodigos(daCB_QUALIFICACAO_SOCIO, "CB_QUALIFICACAO_SOCIO",
                                 so.DiscriminadorQualificacao());
        MostraCampo(cmbIn_Qualificacao_Socio);
    }
    if (cmbIn_Qualificacao_Repre) {
        VinculaDataTabelaCodigos(daCB_QUALIFICACAO_REPRE_LEGAL, "CB_QUALIFICACAO_REPRE_LEGAL",
                                 so.DiscriminadorRepresentante());
        MostraCampo(cmbIn_Qualificacao_Repre);
    }
    AjustaFormatoCPFCNPJ();
}

// The number keeps its digits when their count fits the person type, else it is emptied.
void JanelaSocios::AjustaFormatoCPFCNPJ() {
    // A length of 0 leaves both the limit and the number as they are.
    const int tamanho = so.TamanhoCPFCNPJ();
    if (tamanho == 0)
        return;
    TDBMNu_CPF_CNPJ->setMaxLength(tamanho);
    // An 11-digit number where 14 are expected is emptied. It is collected at once, so the record
    // does not keep a number the input no longer shows.
    if (AparaBrancos(TDBMNu_CPF_CNPJ->text()).size() != tamanho) {
        TDBMNu_CPF_CNPJ->clear();
        cpfCnpjMantido.clear();
        Coleta(TDBMNu_CPF_CNPJ);
    }
}

QWidget *JanelaSocios::PrimeiroCampo() const {
    return TDBMNu_CPF_CNPJ;
}

void JanelaSocios::AoIniciarEdicao() {
    cpfCnpjMantido = AparaBrancos(TDBMNu_CPF_CNPJ->text());
    if (cmbIn_PF_PJ) {
        // A copy is needed because TestaLiberaCampo may clear cpfCnpjMantido together with the
        // input.
        const QString numero = cpfCnpjMantido;
        TestaLiberaCampo();
        // A stored number of the other length stays until the person type changes.
        if (TDBMNu_CPF_CNPJ->text().isEmpty() && !numero.isEmpty()) {
            // With 11 digits stored and 14 expected, the step above has emptied both input and
            // record, so the number is put back in the input, in cpfCnpjMantido and, through
            // Coleta, in the record.
            TDBMNu_CPF_CNPJ->setMaxLength(TamanhoMaximoNumero);
            TDBMNu_CPF_CNPJ->setText(numero);
            cpfCnpjMantido = numero;
            Coleta(TDBMNu_CPF_CNPJ);
        }
    }
}

// The full lists come back first, so that MostraRegistro can select the row's codes in them.
// MostraNumeros has to be last, since MostraRegistro writes the number as stored, without
// separators.
void JanelaSocios::AoTerminarEdicao() {
    if (cmbIn_PF_PJ) {
        VinculaListas();
        MostraRegistro();
    }
    // A formatted CNPJ, 00.000.000/0000-00, has 14 digits and 4 separators, 18 characters.
    // QLineEdit cuts a longer text to its limit, so the limit is raised before the text is set.
    TDBMNu_CPF_CNPJ->setMaxLength(TamanhoMaximoNumero + 4);
    MostraNumeros();
}

void JanelaSocios::AoMudarLinha() {
    TDBMNu_CPF_CNPJ->setMaxLength(TamanhoMaximoNumero + 4);
    MostraNumeros();
}

// While browsing the numbers show with their separators.
void JanelaSocios::MostraNumeros() {
    const int linha = LinhaCorrente();
    if (familia.Editando() || linha < 0)
        return;
    const QSqlRecord registro = familia.Lista().record(linha);
    TDBMNu_CPF_CNPJ->setText(FormataCpfCnpj(registro.value("Nu_CPF_CNPJ").toString()));
    // The representative's number is looked up by object name, so windows without that input
    // simply skip it.
    if (auto *representante = findChild<QLineEdit *>("TDBMNu_CPF_Representante"))
        representante->setText(FormataCpfCnpj(registro.value("Nu_CPF_Representante").toString()));
}

// mantido is the caller's last accepted text. A refusal puts it back in the input and collects it
// again, because the refused text may already be in the record; an acceptance makes the present
// text the new one to keep.
bool JanelaSocios::RecusaCampo(QLineEdit *campo, const std::optional<QString> &recusa,
                               QString &mantido) {
    if (recusa) {
        MensagemHabilitada = true;
        ExibeMensagem(*recusa, Caixa::Critico, {}, {}, {}, {}, {}, ModoSO);
        campo->setText(mantido);
        Coleta(campo);
        return false;
    }
    mantido = AparaBrancos(campo->text());
    return true;
}

// Leaving the number for Cancelar checks nothing.
bool JanelaSocios::TDBMNu_CPF_CNPJ_Validate() {
    if (!familia.Editando() || QApplication::focusWidget() == cmdCancelar)
        return true;
    // Every input is collected first, so the family checks the number with the rest of the record
    // as it stands on screen.
    Coleta();
    return RecusaCampo(TDBMNu_CPF_CNPJ, so.CriticaCPFCNPJDigitado(TDBMNu_CPF_CNPJ->text()),
                       cpfCnpjMantido);
}

} // namespace zovi
