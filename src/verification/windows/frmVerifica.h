#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

namespace zovi {

class ModeloPendencias;

// "Relação de Pendências": the findings of the last verification with their totals, a legend
// and the print button.
class frmVerifica : public QDialog {
    Q_OBJECT

public:
    explicit frmVerifica(QWidget *parent = nullptr);

    QLabel *PanCgcPend = nullptr;
    QLabel *PanTofgPend = nullptr;
    QLabel *Pandatapend = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *PanErro = nullptr;
    QLabel *panAviso = nullptr;
    QTableView *TDBGrid1 = nullptr;
    QPushButton *CmdImprimir = nullptr;
    QPushButton *ComFechar = nullptr;

    void CmdImprimir_Click();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void Form_Load();

    ModeloPendencias *Data1 = nullptr;
};

} // namespace zovi
