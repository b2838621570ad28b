#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace zovi {

// The splash window: shown first, it runs the start-up sequence one second after it appears
// and is unloaded by the main window's load.
class frmAbertura : public QWidget {
    Q_OBJECT

public:
    explicit frmAbertura(QWidget *parent = nullptr);

    // Shrinks the logo to nothing about its centre.
    void AnimaAbertura();
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;

private:
    void Form_Load();

    QLabel *Picture4 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Picture2 = nullptr;
    QTimer *Timer1 = nullptr;
};

} // namespace zovi
