#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zovi {

// The notice shown instead of the transmission when the transmission program Tolvex is
// missing or too old: where to fetch it and how the declaration is then transmitted.
class frmTolvex : public QDialog {
    Q_OBJECT

public:
    explicit frmTolvex(QWidget *parent = nullptr);

    // The link's click: the Orvena's page in the default browser.
    void lblLink_Click();

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    QLabel *lblTexto, *lblLink;
    QPushButton *cmdOk, *cmdAjuda;
};

} // namespace zovi
