/*
 * Edits the partners or owner of a company, adding two capital shares and a legal representative's
 * CPF to the fields shared with other partner windows. The rules come from SO_Rotinas; the methods
 * here pass them the typed text and hand the verdict to RecusaCampo with the value to fall back
 * on. Those values are taken when an edit starts. The checks run when a field is left and again
 * when the entry panel itself takes the focus.
 */
#include "sheets/records/windows/frmIdentificacaoSocios.h"

#include "sheets/records/socios.h"
#include "store/mensagens.h"
#include "store/textos.h"
#include "widgets/qtVinculoCampos.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace zovi {

frmIdentificacaoSocios::frmIdentificacaoSocios(QWidget *parent)
    : JanelaSocios(SO_Rotinas::Etiqueta49, "Ficha 49 - Identificação de Sócios ou Titular",
                   parent) {
    setObjectName("frmIdentificacaoSocios");
    CriaListas(true);
    CriaCamposComuns();
    TDBNVa_Percentual_Total =
        CriaCampo("TDBNVa_Percentual_Total", "Va_Percentual_Total", Entrada::Valor, 6);
    TDBNVa_Percentual_Votante =
        CriaCampo("TDBNVa_Percentual_Votante", "Va_Percentual_Votante", Entrada::Valor, 6);
    TDBMNu_CPF_Representante =
        CriaCampo("TDBMNu_CPF_Representante", "Nu_CPF_Representante", Entrada::Digitos, 11);

    // The list copies the widget pointers, so the shared fields and the three made above must
    // already exist here.
    const QList<QPair<QString, QWidget *>> campos = {
        {"PF/PJ", cmbIn_PF_PJ},
        {"País", cmbPais},
        {"CPF/CNPJ", TDBMNu_CPF_CNPJ},
        {"Nome/Nome Empresarial", TDBTNo_PF_PJ},
        {"Qualificação", cmbIn_Qualificacao_Socio},
        {"Percentual s/ Capital Total", TDBNVa_Percentual_Total},
        {"Percentual s/ Capital Votante", TDBNVa_Percentual_Votante},
        {"CPF do Representante Legal", TDBMNu_CPF_Representante},
        {"Qualificação do Representante Legal", cmbIn_Qualificacao_Repre}};
    ColocaCampos(campos, 4);

    grade->setObjectName("TDBGSO_Socios");
    DefineColunasGrade({{"N", "Ordem"},
                        {"Nu_CPF_CNPJ", "CPF/CNPJ "},
                        {"No_Nome_Empresarial", "Nome/Nome Empresarial"},
                        {"In_Qualificacao_Socio", "Qualificação"},
                        {"Co_Pais", "País"},
                        {"Va_Percentual_Total", "Percentual s/ Capital Total"},
                        {"Va_Percentual_Votante", "Percentual s/ Capital Votante"},
                        {"Nu_CPF_Representante", "CPF do Representante Legal"},
                        {"In_Qualificacao_Repre", "Qualificação do Representante Legal"}});

    saida->AoSair(TDBMNu_CPF_Representante, [this] { return CriticaRepresentante(); });
    // The lambda captures campo by value, so each field keeps its own pointer after the loop has
    // ended.
    for (QLineEdit *campo : {TDBNVa_Percentual_Total, TDBNVa_Percentual_Votante})
        saida->AoSair(campo, [this, campo] { return CriticaPercentual(campo); });
    // A click on the entry panel itself gives it the focus (its rule below).
    Picture3->setFocusPolicy(Qt::ClickFocus);
    Picture3->installEventFilter(this);
    Conclui();
    // Puts the window in its out-of-edit state from the start, through the same steps that close
    // an edit.
    AoTerminarEdicao();
}

// Outside an edit, or on the way to Cancel, the field is accepted unchecked, so a wrong CPF cannot
// hold back a cancellation.
bool frmIdentificacaoSocios::CriticaRepresentante() {
    if (!familia.Editando() || QApplication::focusWidget() == cmdCancelar)
        return true;
    return RecusaCampo(TDBMNu_CPF_Representante,
                       SO_Rotinas::CriticaCPFRepresentante(TDBMNu_CPF_Representante->text()),
                       representanteMantido);
}

bool frmIdentificacaoSocios::CriticaPercentual(QLineEdit *campo) {
    if (!familia.Editando() || QApplication::focusWidget() == cmdCancelar)
        return true;
    const bool total = campo == TDBNVa_Percentual_Total;
    // Text that cannot be read as a number becomes a default Moeda, and the value is rounded to
    // two places before the rule sees it: 33.336 is judged as 33.34.
    const Moeda valor = Moeda::DeTexto(campo->text()).value_or(Moeda()).Arredonda(2);
    return RecusaCampo(campo,
                       SO_Rotinas::CriticaPercentualDigitado(
                           total ? "Va_Percentual_Total" : "Va_Percentual_Votante", valor),
                       total ? totalMantido : votanteMantido);
}

// The entry panel that takes the focus checks the representative's CPF and the shares, then
// hands the focus to the person type; a refused field keeps it.
bool frmIdentificacaoSocios::eventFilter(QObject *objeto, QEvent *evento) {
    // An open message is left out because the focus it returns on closing could start the checks,
    // and a further message, again.
    if (objeto == Picture3 && evento->type() == QEvent::FocusIn && familia.Editando() &&
        !MensagemAberta) {
        for (QLineEdit *campo :
             {TDBMNu_CPF_Representante, TDBNVa_Percentual_Total, TDBNVa_Percentual_Votante}) {
            // The CPF is checked first, then the total and the voting share. The first refusal
            // ends the round, so a single field is reported at a time.
            const bool aceito = campo == TDBMNu_CPF_Representante ? CriticaRepresentante()
                                                                  : CriticaPercentual(campo);
            if (!aceito) {
                campo->setFocus(Qt::OtherFocusReason);
                return false;
            }
        }
        cmbIn_PF_PJ->setFocus(Qt::OtherFocusReason);
    }
    return JanelaSocios::eventFilter(objeto, evento);
}

void frmIdentificacaoSocios::AoIniciarEdicao() {
    // The base starts the edit first; the texts read after it are the ones a refusal will fall
    // back on, so reading them earlier could keep those of another record.
    JanelaSocios::AoIniciarEdicao();
    representanteMantido = AparaBrancos(TDBMNu_CPF_Representante->text());
    totalMantido = TDBNVa_Percentual_Total->text();
    votanteMantido = TDBNVa_Percentual_Votante->text();
}

} // namespace zovi
