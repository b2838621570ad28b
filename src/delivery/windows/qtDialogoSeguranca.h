#pragma once

#include <QDialog>
#include <QList>

class QAbstractItemModel;
class QComboBox;
class QFileSystemModel;
class QItemSelection;
class QLabel;
class QPushButton;
class QTableView;
class QTreeView;

namespace zovi {

// What the backup and restore dialogs share: a grid of declarations of which several can be
// selected, one folder chooser (a tree, and a field where a folder is typed or picked), the
// buttons Ok, Todas, Cancelar and Ajuda, Enter for Ok and Esc for Cancel. The program's current
// folder never changes.
class DialogoSeguranca : public QDialog {
    Q_OBJECT

public:
    // Points the folder chooser at a folder, as if the user had chosen it.
    void MudaPasta(const QString &pasta);
    QString PastaAtual() const { return pasta; }

public slots:
    void reject() override;

protected:
    DialogoSeguranca(QWidget *parent, const QString &nome, const QString &titulo,
                     const QString &informativo, const QString &rotuloPasta, int contextoAjuda);

    // Called once the subclass has its grid model.
    void DefineModelo(QAbstractItemModel *modelo);
    // The selected rows in the order they were selected: Ok runs on them alone.
    QList<int> LinhasEscolhidas() const { return ordem; }
    void AtualizaBotoes();

    virtual void PastaMudou(const QString &nova) = 0;
    virtual void cmdOk_Click() = 0;

    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

    QLabel *LblInformativo;
    QTableView *grade;
    QComboBox *cboPasta;
    QTreeView *Dir1;
    QFileSystemModel *pastas;
    QLabel *lblEspaco;
    QPushButton *cmdOk, *cmdTodas, *cmdCancelar, *cmdAjuda;
    QString pasta;
    // The folder's list could not be read: choosing the folder again reads it again.
    bool listaPorReler = false;

private:
    void SelecaoMudou(const QItemSelection &selecionadas, const QItemSelection &desmarcadas);
    void cmdTodas_Click();

    QList<int> ordem;
};

} // namespace zovi
