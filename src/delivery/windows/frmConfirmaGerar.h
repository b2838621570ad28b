#pragma once

#include "delivery/confirmacaoGravacao.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zovi {

// The gate of the write dialog: verifies each chosen declaration in turn, shows
// the verdict, lets the user choose the unit and writes the file.
class frmConfirmaGerar : public QDialog, public DialogoGravacao, public Progresso {
    Q_OBJECT

public:
    frmConfirmaGerar(QList<qint64> declaracoes, QWidget *parent = nullptr);

    ConfirmacaoGravacao &Regras() { return regras; }

    // DialogoGravacao
    QString UnidadeEscolhida() const override;
    void MostraDestino(const QString &texto) override;
    Progresso &ProgressoGravacao() override { return *this; }
    // Progresso
    void DefineLegenda(const QString &legenda) override;
    void DefineValor(int valor) override;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void Timer1_Timer();
    void VerificaDeclaracaoSelecionada();
    void ProximaDeclaracao();
    void PreencheRotulos();
    void cmdGravar_Click();

    ConfirmacaoGravacao regras;
    QGroupBox *FraPendencias;
    QProgressBar *ProEscala;
    QLabel *lblmensagem, *Label1;
    QGroupBox *fraDrive;
    QComboBox *cboUnidade;
    QWidget *panBotoes;
    QPushButton *cmdGravar, *cmdExibirpendencias, *cmdCancelar, *cmdEncerrar;
    QTimer *Timer1;
};

} // namespace zovi
