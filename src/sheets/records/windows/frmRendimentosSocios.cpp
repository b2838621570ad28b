/*
 * Sets up the window for the income of directors, partners or the owner, on top of what
 * JanelaSocios offers. The shared lists and person fields are made first, then four amounts, and
 * all are placed together before the list columns are defined.
 */
#include "sheets/records/windows/frmRendimentosSocios.h"

#include "sheets/records/socios.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace zovi {

frmRendimentosSocios::frmRendimentosSocios(QWidget *parent)
    : JanelaSocios(SO_Rotinas::Etiqueta50A,
                   "Ficha 50A - Rendimentos de Dirigentes, Sócios ou Titular", parent) {
    setObjectName("frmRendimentosSocios");
    // The country, person type and qualification combos placed below must exist by then, so the
    // lists are made before the fields are laid out.
    CriaListas(false);
    CriaCamposComuns();
    TDBNVa_Lucro = CriaCampo("TDBNVa_Lucro", "Va_Lucro", Entrada::Valor, 18);
    TDBNVa_Juros_Capital =
        CriaCampo("TDBNVa_Juros_Capital", "Va_Juros_Capital", Entrada::Valor, 18);
    // The same column name appears as plain "Rendimentos" on sheet 50B; here profits and interest
    // have fields of their own, so the label speaks of the remaining income.
    TDBNVa_Rendimentos = CriaCampo("TDBNVa_Rendimentos", "Va_Rendimentos", Entrada::Valor, 18);
    TDBNVa_IR_Retido_Fonte =
        CriaCampo("TDBNVa_IR_Retido_Fonte", "Va_IR_Retido_Fonte", Entrada::Valor, 18);

    const QList<QPair<QString, QWidget *>> campos = {
        {"País", cmbPais},
        {"PF/PJ", cmbIn_PF_PJ},
        {"CPF/CNPJ", TDBMNu_CPF_CNPJ},
        {"Nome/Nome Empresarial", TDBTNo_PF_PJ},
        {"Qualificação", cmbIn_Qualificacao_Socio},
        {"Lucros / Dividendos", TDBNVa_Lucro},
        {"Juros sobre Capital Próprio", TDBNVa_Juros_Capital},
        {"Demais Rendimentos", TDBNVa_Rendimentos},
        {"IR Retido na Fonte", TDBNVa_IR_Retido_Fonte}};
    ColocaCampos(campos, 5);

    grade->setObjectName("TDBGSO_Socios");
    // The order number N appears in the list but has no input in the panel.
    DefineColunasGrade({{"N", "Ordem"},
                        {"Co_Pais", "País"},
                        {"Nu_CPF_CNPJ", "CPF/CNPJ "},
                        {"No_Nome_Empresarial", "Nome/Nome Empresarial"},
                        {"In_Qualificacao_Socio", "Qualificação"},
                        {"Va_Lucro", "Lucros / Dividendos"},
                        {"Va_Juros_Capital", "Juros sobre Capital Próprio"},
                        {"Va_Rendimentos", "Demais Rendimentos"},
                        {"Va_IR_Retido_Fonte", "IR Retido na Fonte"}});
    Conclui();
    AoTerminarEdicao();
}

} // namespace zovi
