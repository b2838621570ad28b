#pragma once

#include "platform/progresso.h"

#include <QDialog>

class QGroupBox;
class QProgressBar;
class QTimer;

namespace zovi {

// The progress window of the pending-issue command: it runs the verification of the open
// declaration from a short one-shot timer, closes, then shows the result.
class frmEscala : public QDialog, public Progresso {
    Q_OBJECT

public:
    explicit frmEscala(QWidget *parent = nullptr);
    ~frmEscala() override;

    void DefineLegenda(const QString &legenda) override;
    void DefineValor(int valor) override;
    void Timer1_Timer();

    QGroupBox *FraAvisos = nullptr;
    QProgressBar *ProEscala = nullptr;

public slots:
    void reject() override;

private:
    void Form_Load();

    QTimer *Timer1 = nullptr;
    bool encerrando = false;
};

} // namespace zovi
