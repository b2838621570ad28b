#pragma once

#include "printing/selecaoImpressao.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace zovi {

class ControleDados;
class ModeloListaDeclaracoes;

// "Imprimir Declaração": the declarations to print and, for one declaration, its folders. Ok
// shows the print form and leaves the dialog open; only Cancel closes it.
class frmImprimir_Decla : public QDialog {
    Q_OBJECT

public:
    explicit frmImprimir_Decla(QWidget *parent = nullptr);

    SelecaoImpressao regras;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    void grdImpressao_SelChange();
    void chkdeclaracaoCompleta_Click();
    void grdPastas_SelChange();
    void cmdTodas_Click();
    void cmdOk_Click();
    void cmdCancelar_Click();
    // The DECLARACAO row of the list's current line (an empty record when none).
    QSqlRecord RegistroCorrente() const;
    int DeclaracoesSelecionadas() const;
    void AtualizaChavesSelecionadas();
    // Shows the rules' state on the widgets.
    void Sincroniza();
    // Runs a rule (Repetir runs it again after a failure) and shows the state; false when it
    // failed.
    bool Executa(const std::function<void()> &regra);

    QLabel *Label1;
    QTableView *grdImpressao;
    ControleDados *dataImpressao;
    ModeloListaDeclaracoes *modelo;
    QLabel *lblAviso;
    QCheckBox *chkdeclaracaoCompleta;
    QTableView *grdPastas;
    ControleDados *dataPastas;
    QPushButton *cmdOk;
    QPushButton *cmdTodas;
    QPushButton *cmdCancelar;
    QPushButton *cmdAjuda;
    // The keys of the selected declarations in the order they were selected.
    QList<qint64> chavesSelecionadas;
    bool sincronizando = false;
};

} // namespace zovi
