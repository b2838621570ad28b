#pragma once

#include "declarations/exclusaoDeclaracoes.h"

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace zovi {

// Asks, declaration by declaration in the order selected, whether to delete it: "&Sim" and
// "&Não" for one declaration, and also "&Todas" and "&Cancelar" for several.
class frmConfirmaExclusao : public QDialog {
    Q_OBJECT

public:
    frmConfirmaExclusao(const QList<qint64> &selecionadas, QWidget *parent = nullptr);

    const ConfirmacaoExclusao &Regras() const { return regras; }

public slots:
    void reject() override {} // Esc does nothing

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    void cmdSim_Click(int painel);
    void cmdNao_Click();
    void cmdTodas_Click();
    void PreencheAtual();
    void HabilitaPaineis(bool habilita);
    void Progresso(int de, int ate);

    ConfirmacaoExclusao regras;
    QGroupBox *fraExcluir = nullptr;
    QProgressBar *prgExcluir = nullptr;
    QLabel *lblEliminar = nullptr;
    std::array<QWidget *, 2> picBotoes{};
};

} // namespace zovi
