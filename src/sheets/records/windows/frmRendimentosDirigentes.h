#pragma once

#include "sheets/records/windows/qtJanelaSocios.h"

namespace zovi {

// Sheet 50B, "Ficha 50B - Rendimentos de Dirigentes".
class frmRendimentosDirigentes : public JanelaSocios {
    Q_OBJECT

public:
    explicit frmRendimentosDirigentes(QWidget *parent = nullptr);

    QLineEdit *TDBNVa_Rendimentos = nullptr;
    QLineEdit *TDBNVa_IR_Retido_Fonte = nullptr;
};

} // namespace zovi
