/*
 * Declares the window that edits one declaration's registration row and keeps RegDeclaracao in
 * step with it. MontaJanela must run before Form_Load, which loads the records and binds them to
 * the widgets. Afterwards the private handlers answer typing, leaving and closing, and commit
 * through Confirma.
 */
#pragma once

#include "store/controleDados.h"
#include "store/registroVinculado.h"
#include "widgets/qtRotuloCortado.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zovi {

class VinculoCampos;

// Sheet 02, "Ficha 02 - Dados Cadastrais": the entity's registration data, bound to its
// DECLARACAO row and written each time a field is left. The legal nature and the activity are
// typed as codes or chosen from their trees.
class frmDadPJ : public QWidget {
    Q_OBJECT

public:
    explicit frmDadPJ(QWidget *parent = nullptr);
    ~frmDadPJ() override;

    QLabel *lblTituloForm = nullptr;
    QLineEdit *TDBTNome = nullptr;
    QLineEdit *tdbmNatJur = nullptr;
    QLabel *lblNatJur = nullptr;
    QPushButton *cmdNatJur = nullptr;
    QTreeWidget *trvNatJur = nullptr;
    QLineEdit *TDBMAtEcon = nullptr;
    RotuloCortado *lblAtEcon = nullptr;
    QPushButton *cmdAtEcon = nullptr;
    QTreeWidget *trvAtEcon = nullptr;
    QLineEdit *TDBTLogradouro = nullptr, *TDBTNumero = nullptr, *TDBTComplemento = nullptr,
              *TDBTBairro = nullptr, *TDBMUF_Logradouro = nullptr, *TDBMCEP = nullptr,
              *TDBTDDDTel = nullptr, *TDBTTel = nullptr, *TDBTDDDFax = nullptr, *TDBTFax = nullptr,
              *TDBTCxPostal = nullptr, *TDBMUF_Caixa_Postal = nullptr, *TDBMCEPCxPostal = nullptr,
              *TDBTEMail = nullptr;
    QComboBox *cmbMunicipio = nullptr;

    // Keyed at construction, so a window keeps to the one declaration.
    RegistroVinculado daPJ;
    ControleDados DaNatJur;
    ControleDados daAtEcon;
    // Holds the municipalities of one state at a time; see ApontaMunicipios.
    ControleDados daMunicipio;
    VinculoCampos *vinculo = nullptr;

    // Last accepted mailbox state, possibly blank, put back when an unknown one is typed.
    QString UFCaixaPostalAnterior;
    // True until the tree has been filled once; later openings reuse its nodes.
    bool MontarArvoreNatJur = true;
    bool MontarArvoreAtEcon = true;
    // The node is owned by its tree, so the pointer holds only while the tree isn't refilled.
    QTreeWidgetItem *IndiceNoNatJur = nullptr;
    QTreeWidgetItem *IndiceNoAtEcon = nullptr;
    // Length of the current node's trimmed key; TeclaArvore takes more than 4 as a chosen code.
    int TamanhoChaveNatJur = 0;
    // First four characters of the current node's key; TeclaArvore compares them with "AECO".
    QString TipoNoAtEcon;

    // The commit: the row written through its validation and shown again.
    bool Confirma();

protected:
    void showEvent(QShowEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void MontaJanela();
    void MontaArvores();
    void Form_Load();
    // Always answers true, after replacing unknown codes.
    bool ValidaRegistro();
    bool BuscaNatJur(const QString &codigo);
    bool BuscaAtEcon(const QString &codigo);
    void MostraNomeNatJur();
    void MostraNomeAtEcon();
    void ApontaMunicipios(const QString &uf);
    void AtualizaStatus();

    // The _Validate methods answer false when a value is refused and the old one put back.
    bool TDBTNome_Validate();
    bool tdbmNatJur_Validate();
    bool TDBMAtEcon_Validate();
    void tdbmNatJur_Change();
    void TDBMAtEcon_Change();
    void TDBMUF_Logradouro_Change();
    bool TDBMUF_Logradouro_Validate();
    void TDBMUF_Caixa_Postal_GotFocus();
    bool TDBMUF_Caixa_Postal_Validate();
    void Form_QueryUnload();
    void Form_Unload();

    // Code-tree choosers.
    void cmdNatJur_Click();
    void cmdAtEcon_Click();
    void MostraArvore(QTreeWidget *arvore, QLineEdit *campo);
    void trvNatJur_NodeClick(QTreeWidgetItem *no);
    void trvAtEcon_NodeClick(QTreeWidgetItem *no);
    void trvNatJur_DblClick();
    void trvAtEcon_DblClick();
    void EscolheNatJur(QTreeWidgetItem *no);
    void EscolheAtEcon(QTreeWidgetItem *no);
    bool TeclaArvore(QTreeWidget *arvore, int tecla);
};

} // namespace zovi
