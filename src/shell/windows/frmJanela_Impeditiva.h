#pragma once

#include <QWidget>

class QLabel;

namespace zovi {

// The notice shown in place of a sheet window while the records the sheet depends on are
// missing; it lives like a sheet window.
class frmJanela_Impeditiva : public QWidget {
    Q_OBJECT

public:
    explicit frmJanela_Impeditiva(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;

private:
    void Form_Load();
};

} // namespace zovi
