/*
 * Sets up the window for the income of directors, adding two amounts to the person fields that
 * JanelaSocios supplies. The base class does the rest, so the constructor is all there is here.
 */
#include "sheets/records/windows/frmRendimentosDirigentes.h"

#include "sheets/records/socios.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace zovi {

frmRendimentosDirigentes::frmRendimentosDirigentes(QWidget *parent)
    : JanelaSocios(SO_Rotinas::Etiqueta50B, "Ficha 50B - Rendimentos de Dirigentes", parent) {
    setObjectName("frmRendimentosDirigentes");
    CriaCamposComuns();
    // The shared field serves both CPF and CNPJ; here it is held to the 11 digits of a CPF. It has
    // to exist already, so the common fields come first.
    TDBMNu_CPF_CNPJ->setMaxLength(11);
    TDBNVa_Rendimentos = CriaCampo("TDBNVa_Rendimentos", "Va_Rendimentos", Entrada::Valor, 18);
    TDBNVa_IR_Retido_Fonte =
        CriaCampo("TDBNVa_IR_Retido_Fonte", "Va_IR_Retido_Fonte", Entrada::Valor, 18);

    const QList<QPair<QString, QWidget *>> campos = {
        {"CPF", TDBMNu_CPF_CNPJ},
        {"Nome", TDBTNo_PF_PJ},
        {"Rendimentos", TDBNVa_Rendimentos},
        {"IR Retido na Fonte", TDBNVa_IR_Retido_Fonte}};
    // Passing the list's own size, 4 now, keeps the number right when a field is added.
    ColocaCampos(campos, int(campos.size()));
    LayoutPainel()->setColumnStretch(1, 1);

    grade->setObjectName("TDBGSO_Socios");
    DefineColunasGrade({{"N", "Ordem"},
                        {"Nu_CPF_CNPJ", "CPF"},
                        {"No_Nome_Empresarial", "Nome"},
                        {"Va_Rendimentos", "Rendimentos"},
                        {"Va_IR_Retido_Fonte", "IR Retido na Fonte"}});
    Conclui();
    AoTerminarEdicao();
}

} // namespace zovi
