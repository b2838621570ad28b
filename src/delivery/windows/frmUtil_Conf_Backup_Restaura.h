#pragma once

#include "delivery/execucaoSeguranca.h"

#include <QDialog>

#include <exception>
#include <functional>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zovi {

// The progress window of a backup or restore run: the declaration at hand, the bar and
// Cancel, which ends the declaration or file at hand. Its timer runs the run once and closes
// the window, also when the run ends in an error: LancaErroDaCorrida, after exec, throws it
// again for the dialog that opened the window.
class frmUtil_Conf_Backup_Restaura : public QDialog, public JanelaSeguranca {
    Q_OBJECT

public:
    using Corrida = std::function<void(JanelaSeguranca &)>;
    frmUtil_Conf_Backup_Restaura(QWidget *parent, int operacao, Corrida corrida);

    void DefineLegenda(const QString &legenda) override;
    void DefineValor(int valor) override;
    void MostraDeclaracao(const DadosConfirmacao &dados) override;
    void LancaErroDaCorrida() const;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void Timer1_Timer();
    void cmdCancelar_Click();

    int operacao;
    Corrida corrida;
    bool executando = false;
    std::exception_ptr erroDaCorrida;
    QGroupBox *Frame1;
    QProgressBar *ProgressBar1;
    QLabel *lblNome, *lblCGC, *lblAnoCalendario, *lblTipo;
    QPushButton *cmdCancelar;
    QTimer *Timer1;
};

} // namespace zovi
