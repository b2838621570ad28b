#pragma once

#include "sheets/records/windows/qtJanelaRegistros.h"
#include "store/controleDados.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

namespace zovi {

class ArvoreSuspensa;
class BensExterior;

// Sheet 54, "Ficha 54 - Ativos no Exterior": the assets held abroad, their type picked in a tree
// of classes and types, the two values captioned by the period's dates and totalled under the
// list.
class frmBE_RelBensExterior : public JanelaRegistros {
    Q_OBJECT

public:
    explicit frmBE_RelBensExterior(QWidget *parent = nullptr);

    QPushButton *cmdTipoAtivo = nullptr;
    QLineEdit *TDBMTipoAtivo = nullptr;
    QLabel *lblTipoAtivo = nullptr;
    QComboBox *cmbPais = nullptr;
    QLineEdit *TDBTDescricao = nullptr;
    QLineEdit *TDBNVa_AnoAnterior = nullptr;
    QLineEdit *TDBNVa_AnoCalendario = nullptr;
    QLabel *lblAnoAnterior = nullptr, *lblAnoCalendario = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblTotalAnoAnterior = nullptr, *lblTotalAnoCalendario = nullptr;
    ArvoreSuspensa *TreTipoAtivo = nullptr;

    ControleDados daCB_PAIS;

    // Inputs enabled and white while editing.
    void LiberaCampos();
    // The five data columns share the grid's width, beside the order column (or the scroll bar
    // when the list outgrows the grid).
    void AcertaTamanhoColuna();

protected:
    QWidget *PrimeiroCampo() const override;
    void AoIniciarEdicao() override;
    void AoTerminarEdicao() override;
    void AoMudarLinha() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void AcertaColunasDaLista() override;

private:
    void cmdTipoAtivo_Click();
    void EscolheNo(QTreeWidgetItem *no, bool fecha);
    bool TDBMTipoAtivo_Validate();
    void MostraTipo(const QString &codigo, const QString &nome);
    void TotalizaColunas();
    void PosicionaRodape();

    BensExterior &be;
    // The footer row under the list.
    QWidget *rodape = nullptr;
    QString codigoTipo; // the type last found or picked
    QString nomeTipo;
    bool arvoreMontada = false;
};

} // namespace zovi
