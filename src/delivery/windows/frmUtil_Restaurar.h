#pragma once

#include "delivery/restauracaoCopia.h"
#include "delivery/windows/qtDialogoSeguranca.h"

class QStandardItemModel;

namespace zovi {

// "Recuperar Cópia de Segurança": the backups found in the eight-digit subfolders of the
// chosen folder; Ok restores each chosen one through the progress window.
class frmUtil_Restaurar : public DialogoSeguranca {
    Q_OBJECT

public:
    explicit frmUtil_Restaurar(QWidget *parent = nullptr);

    const QList<ItemListaCopia> &Lista() const { return lista; }

protected:
    void PastaMudou(const QString &nova) override;
    void cmdOk_Click() override;

private:
    QStandardItemModel *modelo;
    QList<ItemListaCopia> lista;
};

} // namespace zovi
