#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableView;

namespace zovi {

class ControleDados;
class ModeloListaDeclaracoes;

// What the open and delete dialogs share: the listed declarations in a grid of six columns,
// a row of buttons whose first is "&Ok" and one before last "&Cancelar" and last "&Ajuda",
// and the keys the window sees first: Esc presses an enabled Cancel, Enter an enabled Ok.
class DialogoListaDeclaracoes : public QDialog {
    Q_OBJECT

public slots:
    void reject() override;

protected:
    DialogoListaDeclaracoes(QWidget *parent, const QString &nome, const QString &titulo,
                            const QString &rotulo, const QString &nomeDados,
                            const QString &nomeGrade, int contextoAjuda, int esquerdaBotoes,
                            const QStringList &botoes);

    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

    virtual void cmdOk_Click() = 0;
    virtual void cmdCancelar_Click() = 0;

    // Points the list at the listed declarations again.
    void AtualizaLista();
    qint64 ChaveDaLinha(int linha) const;
    QPushButton *Botao(const QString &texto) const;

    ControleDados *dados = nullptr;
    ModeloListaDeclaracoes *modelo = nullptr;
    QTableView *grade = nullptr;
    QLabel *lblTitulo = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QPushButton *cmdAjuda = nullptr;

private:
    QList<QPushButton *> botoes;
};

} // namespace zovi
