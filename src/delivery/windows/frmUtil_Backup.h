#pragma once

#include "delivery/execucaoSeguranca.h"
#include "delivery/windows/qtDialogoSeguranca.h"

namespace zovi {

class ControleDados;
class ModeloListaDeclaracoes;

// "Gravar Cópia de Segurança": the listed declarations and the destination folder; Ok writes
// the backup of each chosen declaration through the progress window.
class frmUtil_Backup : public DialogoSeguranca {
    Q_OBJECT

public:
    explicit frmUtil_Backup(QWidget *parent = nullptr);

    DestinoCopia destino;

protected:
    void PastaMudou(const QString &nova) override;
    void cmdOk_Click() override;

private:
    void MostraEspaco();

    ControleDados *DatCGC;
    ModeloListaDeclaracoes *modelo;
};

} // namespace zovi
