#pragma once

#include "declarations/existenciaDeclaracao.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace zovi {

// "Nova Declaração" side by side with the stored declaration it resembles: the summaries and
// messages of aNovaResumo, closed only by its buttons, whose Tag becomes element 5.
class frmResumo : public QDialog {
    Q_OBJECT

public:
    explicit frmResumo(QWidget *parent = nullptr);

public slots:
    void reject() override {} // only the buttons close it

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void Form_Load();
    void AcomodaAltura(const std::array<QLabel *, 2> &lados);
    void cmdBotoes_Click(int indice);

    QLabel *lblIdentNova = nullptr;
    std::array<QLabel *, 2> lblMsg{};
    std::array<QLabel *, 4> lblTitulo{};
    std::array<QLabel *, 2> lblCarac{};
    std::array<QWidget *, 2> PicBotoes{};
    std::array<QPushButton *, 5> cmdBotoes{};
};

// Shows frmResumo over the active window.
class ComparacaoResumo : public JanelaComparacao {
public:
    void Exibe() override;
};

} // namespace zovi
