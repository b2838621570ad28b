#pragma once

#include "import/listaErrosImportacao.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSqlQueryModel;
class QTableView;

namespace zovi {

// "Relação de Pendências da Importação": the import errors of one run, deleted when it closes.
class frmErroImportacao : public QDialog {
    Q_OBJECT

public:
    frmErroImportacao(qint64 chave, QWidget *parent = nullptr);

    QLabel *PanCgcPend;
    QLabel *PanAnoPend;
    QLabel *PanTipopend;
    QLabel *PanErro;
    QTableView *TDBGrid1;
    QPushButton *CmdImprimir;
    QPushButton *ComFechar;

protected:
    void done(int resultado) override;

private:
    ListaErrosImportacao lista;
    QSqlQueryModel *modelo;
};

} // namespace zovi
