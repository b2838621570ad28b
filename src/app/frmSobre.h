#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zovi {

// The about box: the program's edition and version.
class frmSobre : public QDialog {
    Q_OBJECT

public:
    explicit frmSobre(QWidget *parent = nullptr);

    QLabel *lbltr2000 = nullptr;
    QLabel *lblFrame[3] = {};
    QPushButton *cmdOk = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void Form_Load();
};

} // namespace zovi
