#pragma once

#include "declarations/sucessoras.h"
#include "store/controleDados.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zovi {

class SaidaCampos;

// Sheet 52, "Ficha 52 - Dados de Sucessoras": the companies that succeed the declaring entity,
// a list edited one row at a time (Incluir, Alterar, Excluir, then Ok or Cancelar). While a row
// is being included or changed the shell is disabled.
class frmDadosSucessora : public QWidget {
    Q_OBJECT

public:
    explicit frmDadosSucessora(QWidget *parent = nullptr);
    ~frmDadosSucessora() override;

    QLabel *lblTituloForm = nullptr;
    QWidget *PicGrid = nullptr;
    QTableView *TDBGDados_Sucessora = nullptr;
    QWidget *Picture3 = nullptr;
    QLabel *lblTitulo1 = nullptr, *lblTitulo2 = nullptr, *lblPercentual = nullptr;
    QLineEdit *tdbmNu_CNPJ_Sucessora = nullptr;
    QLineEdit *TDBTNo_Empresarial = nullptr;
    QLineEdit *TDBNVa_Percentual_Patrimonio_Liquido = nullptr;
    QWidget *panInclAltExc = nullptr, *pancmdOkCancel = nullptr;
    QPushButton *cmdIncluir = nullptr, *cmdAlterar = nullptr, *cmdExcluir = nullptr,
                *cmdOk = nullptr, *cmdCancelar = nullptr;

    ControleDados daPJ_DADOS_SUCESSORAS;
    QString CNPJAnterior;

    // The routines of the list.
    void CarregaSucessoras();
    void IniciaInclusaoSucessora();
    void IniciaAlteracaoSucessora();
    void ConfirmaSucessora();
    void CancelaEdicaoSucessora();
    void ExcluiSucessora();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void MontaJanela();
    void Form_Load();
    void Renumera();
    void cmdIncluir_Click();
    void cmdAlterar_Click();
    bool tdbmNu_CNPJ_Sucessora_Validate();
    // The edit panel shows the current row, or a blank row while one is being included.
    void MostraLinhaCorrente();
    void SelecionaLinha(int linha);
    int LinhaCorrente() const;
    qint64 SeqCorrente() const;
    Sucessora SucessoraDigitada() const;
    void MostraBotoesEdicao(bool editando);
    void FocoNaGrade();

    SaidaCampos *saida = nullptr;
    bool unica = false; // merger or incorporation: one successor, no percentage
};

} // namespace zovi
