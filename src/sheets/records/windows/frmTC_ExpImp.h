#pragma once

#include "sheets/records/windows/qtJanelaRegistros.h"
#include "store/controleDados.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace zovi {

class OperacoesExterior;

// Sheets 39, "Ficha 39 - Operações com Exterior - Exportações (Entradas de Divisas)", and 41,
// "Ficha 41 - Operações com Exterior - Importações (Saídas de Divisas)", by FichaCorrente. The
// operation chosen in the list heads sheet 40 or 42 (SeqEntSai39, SeqEntSai41).
class frmTC_ExpImp : public JanelaRegistros {
    Q_OBJECT

public:
    explicit frmTC_ExpImp(QWidget *parent = nullptr);

    QComboBox *cmbTipoOperacao = nullptr;
    QLineEdit *TDBTDescricao = nullptr;
    QLineEdit *TDBMCo_Produto_NCM = nullptr;
    QLineEdit *TDBMQt_produto_NCM = nullptr;
    QComboBox *cmbUnidadeMedida = nullptr;
    QLineEdit *TDBMCo_Natureza_CNC = nullptr;
    QLineEdit *TDBNVa_Juros = nullptr;
    QLineEdit *TDBNVa_Taxa_Juros_Minima = nullptr;
    QLineEdit *TDBNVa_Taxa_Juros_Maxima = nullptr;
    QComboBox *cmbMoeda = nullptr;
    QComboBox *cmbMetodo = nullptr;
    QLineEdit *TDBNVa_Preco_Medio_Praticado = nullptr;
    QLineEdit *TDBNVa_Preco_Medio_Apurado = nullptr;
    QLineEdit *TDBNVa_Total = nullptr;
    QLineEdit *TDBNVa_Ajuste = nullptr;
    QWidget *picPJEnquadrada = nullptr;
    QCheckBox *chkAjuste = nullptr;
    QLabel *lblchkAjuste = nullptr;

    ControleDados daTipoOperacao, daUnidade, daMoeda, daMetodo;

    // Fields by operation type, as the public members of the window.
    void LiberaCampos();
    void InibeCampos(int TipoOperacao);
    void LimpaCampos();

protected:
    QString TextoCelula(int coluna, const QVariant &valor) const override;
    QWidget *PrimeiroCampo() const override;
    void AoIniciarEdicao() override;
    void AoTerminarEdicao() override;
    void AoMudarLinha() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void AcertaColunasDaLista() override;

private:
    void AbreCampos();
    void chkAjuste_Click();
    bool CriticaCodigo(QLineEdit *campo, const QString &salvo);

    OperacoesExterior &tc;
    QString ncmSalvo;
    QString cncSalvo;
};

} // namespace zovi
