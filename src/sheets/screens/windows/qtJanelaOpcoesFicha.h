#pragma once

#include "sheets/screens/windows/qtJanelaGradeFicha.h"

#include <QList>
#include <QPair>

class QBoxLayout;
class QButtonGroup;
class QRadioButton;

namespace zovi {

// A grid sheet window with one-character choices made with option buttons beside the grid:
// the options show the choice held by the sheet engine on every activation and set it when
// clicked; the grid and the options hand the focus to each other by keyboard.
class JanelaOpcoesFicha : public JanelaGradeFicha {
    Q_OBJECT
public:
    JanelaOpcoesFicha(const QString &nome, int colunas, int colunasValor, QWidget *pai = nullptr);

protected:
    // An option array: each button's id is the digit it stands for.
    QButtonGroup *CriaOpcoes(const QString &nome, const QList<QPair<int, QString>> &opcoes,
                             QBoxLayout *layout, QWidget *dono);
    // Selects the option of the choice's digit, else the option `semEscolha` (-1: none).
    static void Seleciona(QButtonGroup *grupo, const QString &escolha, int semEscolha);
    // The option that Enter or a focus hand-over reaches: the selected one, else the first.
    static QRadioButton *OpcaoSelecionada(QButtonGroup *grupo);
    // Focuses the grid on the cell of (linha, coluna) with the marquee on.
    void VoltaParaGrade(int coluna, int linha);

    // The window was activated (not during an off-screen build).
    virtual void Ativada() {}
    virtual void OpcaoClicada(QButtonGroup *grupo, int indice) = 0;
    virtual void EnterNaOpcao(QButtonGroup *grupo) = 0;
    virtual void GradeFocada() {}

    bool event(QEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    // Grid keys F2 to F12 and Shift+Insert are swallowed.
    bool filtraTeclasGrade = true;

private:
    QList<QButtonGroup *> grupos;
};

} // namespace zovi
