#pragma once

#include "sheets/records/windows/qtJanelaSocios.h"

namespace zovi {

// Sheet 50A, "Ficha 50A - Rendimentos de Dirigentes, Sócios ou Titular".
class frmRendimentosSocios : public JanelaSocios {
    Q_OBJECT

public:
    explicit frmRendimentosSocios(QWidget *parent = nullptr);

    QLineEdit *TDBNVa_Lucro = nullptr;
    QLineEdit *TDBNVa_Juros_Capital = nullptr;
    QLineEdit *TDBNVa_Rendimentos = nullptr;
    QLineEdit *TDBNVa_IR_Retido_Fonte = nullptr;
};

} // namespace zovi
