/*
 * Declares a record window whose base class calls the overridden hooks when an edit starts, ends
 * or is cancelled, when the row changes and when a field is refused. The private checks run as
 * fields are left, and the pickers write into the same fields the user types in.
 */
#pragma once

#include "sheets/records/windows/qtJanelaRegistros.h"
#include "store/controleDados.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zovi {

class ArvoreSuspensa;
// A forward declaration is enough because the class keeps only a reference to it.
class EstabelecimentosIPI;

// Sheet 28, "Ficha 28 - Estabelecimentos Industriais ou Equiparados": the establishment chosen
// in the list is the one sheets 29 to 35 are filled under (RegEstabelecimento).
class frmIPIEstabelecimento : public JanelaRegistros {
    Q_OBJECT

public:
    explicit frmIPIEstabelecimento(QWidget *parent = nullptr);

    QLineEdit *tdbmCNPJEstabelecimento = nullptr;
    QLineEdit *tdbmTipoEstab = nullptr;
    QPushButton *cmdTipoEstab = nullptr;
    QLabel *lblTipoEstab = nullptr;
    QLineEdit *TDBMAtEcon = nullptr;
    QPushButton *cmdAtEcon = nullptr;
    QLabel *lblAtEcon = nullptr;
    QCheckBox *ChKSubstituto = nullptr;
    QCheckBox *ChKSubstituido = nullptr;
    QLineEdit *tdbmDaPeriodoInicial = nullptr;
    QLineEdit *tdbmDaPeriodoFinal = nullptr;
    QLabel *lblA = nullptr;
    QLabel *lblB = nullptr;
    QComboBox *cboEscrituracao = nullptr;
    ArvoreSuspensa *trvTipos = nullptr;
    ArvoreSuspensa *trvAtividades = nullptr;

    // Held by value, which is why controleDados.h is included and not just declared.
    ControleDados daTipoEstab, daAtEcon, daSimNao;

protected:
    QString TextoCelula(int coluna, const QVariant &valor) const override;
    QWidget *PrimeiroCampo() const override;
    void AoIniciarEdicao() override;
    void AoTerminarEdicao() override;
    void AoCancelar() override;
    void AoMudarLinha() override;
    void AoRecusar(const FalhaRegistro &falha) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // Returns the digits after the CNPJ's root, the part the record stores.
    QString Estabelecimento() const;
    void MostraCNPJ(const QString &estabelecimento);
    void MostraTipo(const QString &codigo);
    void MostraAtividade(const QString &codigo);
    void AbreCampos(bool datas, bool atividade);
    void MostraAnos(bool aceito);
    bool IPI_CriticaCNPJEstabelecimento();
    bool CriticaData(bool inicial, int quando);
    bool ValidaTipo();
    bool ValidaAtividade();
    // Fills the tree when montar is true and then sets it to false, so the caller must pass the
    // flag that belongs to that tree.
    void AbreArvore(ArvoreSuspensa *arvore, bool &montar, QLineEdit *campo);
    void EscolheNo(QTreeWidget *arvore, QTreeWidgetItem *no, bool fecha);
    void Exibe(const QString &codigo, int estilo);

    // The family held by the base window, seen as its own type; not a second object.
    EstabelecimentosIPI &ipi;
    // True means the tree must be filled before it is next opened; both are raised again at the
    // start of each edit.
    bool montarTipos = true;
    bool montarAtividades = true;
    // The last type and activity codes found in their tables, or empty; a refused code is replaced
    // by them.
    QString tipoCorrente;
    QString atividadeCorrente;
};

} // namespace zovi
