#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableView;

namespace zovi {

class SelecaoOrdenada;

// The rows of the written declarations, held in memory and shown in the list's grid.
class ModeloDeclaracoesGravadas : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void DefineLinhas(const QList<QStringList> &novas);
    const QStringList &Linha(int linha) const { return linhas[linha]; }
    void DefineCelula(int linha, int coluna, const QString &valor);

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao,
                        int papel = Qt::DisplayRole) const override;

private:
    QList<QStringList> linhas;
};

// The declarations written under "Declaracoes Gravadas": transmits the chosen ones (mode
// "Tolvex") or prints their receipts (mode "Recibo"), by ModoRecibo.
class frmMostraDclaGerada : public QDialog {
    Q_OBJECT

public:
    explicit frmMostraDclaGerada(QWidget *parent = nullptr);

    ModeloDeclaracoesGravadas *Modelo() const { return modelo; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void CarregaDeclaracoesGravadas();
    void AjustaColunas();
    void Form_Activate();
    void AtualizaBotoes();
    void cmdOk_Click();
    void ProcessaLinha(int linha);

    QString modo;
    int contextoAjuda = 0;
    QLabel *Label1;
    QTableView *grdDeclaracoes;
    ModeloDeclaracoesGravadas *modelo;
    SelecaoOrdenada *selecao;
    QPushButton *cmdOk, *cmdTodas, *cmdCancelar, *cmdAjuda;
    bool ativado = false;
};

} // namespace zovi
