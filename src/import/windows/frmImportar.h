#pragma once

#include "import/dialogoImportacao.h"
#include "import/importacaoDeclaracao.h"

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeView;
class QWidget;

namespace zovi {

constexpr int AjudaImportacao = 6002;

// "Importar Declaração": the choice of a declaration file (volume, folder, name) and the
// panel that shows the import while it runs. The current directory is never changed.
class frmImportar : public QDialog, public PainelImportacao {
    Q_OBJECT

public:
    explicit frmImportar(QWidget *parent = nullptr);
    ~frmImportar() override;

    // The folder shown by the folder list.
    QString Pasta() const { return pasta; }
    void MudaPasta(const QString &nova);

    void DefineLegenda(const QString &legenda) override;
    void DefineValor(int valor) override;
    void MostraDeclaracao(const QString &nome, const QString &cnpj, const QString &ano,
                          const QString &tipo) override;

    QLabel *Label1;
    QFrame *Frame1;
    QComboBox *DrvDrive;
    QTreeView *DirDiretorio;
    QLineEdit *Text1;
    QListWidget *lstArquivos;
    QPushButton *cmdOk;
    QPushButton *cmdCancelar;
    QPushButton *cmdAjuda;
    QFrame *fraDeclaracao;
    QProgressBar *ProgressBar1;
    QLabel *lblNome;
    QLabel *lblCGC;
    QLabel *lblAnoCalendario;
    QLabel *lblTipo;

protected:
    void done(int resultado) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void PreencheArquivos();
    void cmdOk_Click();

    DialogoImportacao dialogo;
    QFileSystemModel *pastas;
    QString pasta;
};

} // namespace zovi
