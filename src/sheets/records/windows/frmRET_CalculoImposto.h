#pragma once

#include "sheets/records/windows/qtJanelaRegistros.h"

#include "sheets/engine/estadoFicha.h"

class QCheckBox;
class QFrame;
class QLineEdit;

namespace zovi {

class PlanosRET;
class QtGradeValores;

// Sheet 19, "Ficha 19 - Cálculo do Imposto de Renda pelo RET - Apuração por Plano ou Conjunto
// de Planos e FAPI": the plans, and in the panel the value grid of the plan chosen
// (SeqPlanoCorrente), laid out by the sheet engine and filled from the plan's row.
class frmRET_CalculoImposto : public JanelaRegistros {
    Q_OBJECT

public:
    explicit frmRET_CalculoImposto(QWidget *parent = nullptr);

    QLineEdit *TDBTNo_Identificacao_Plano = nullptr;
    QLineEdit *TDBNNu_Planos = nullptr;
    QCheckBox *chkIn_Pessoa_Fisica = nullptr;
    QCheckBox *chkIn_Pessoa_Juridica = nullptr;
    QCheckBox *chkIn_Pessoa_Imune = nullptr;
    QFrame *Picture2 = nullptr;
    QLineEdit *TDBMNu_CNPJ_Patrocinador = nullptr;
    QFrame *Picture1 = nullptr;
    QtGradeValores *TDBGrid1 = nullptr;

    // The lines by the boxes ticked; with ObterDados the totals are computed again.
    void VerificaCampo19(bool ObterDados = false);

    // The sheet the value grid shows.
    FichaEmMontagem &Montagem() { return montagem; }
    ~frmRET_CalculoImposto() override;

protected:
    QWidget *PrimeiroCampo() const override;
    void AoIniciarEdicao() override;
    void AoTerminarEdicao() override;
    void AoMudarLinha() override;
    void ColetaPropria() override;

private:
    QCheckBox *CaixaDe(const QString &coluna) const;
    void MostraCaixas();
    void Aplica(bool grade, bool patrocinador);
    void chkRecursos_Click(QCheckBox *caixa);
    void chkIn_Pessoa_Juridica_Click();
    int LarguraDescricaoNavegando() const;
    void AlargaDescricao();

    PlanosRET &ret;
    // The sheet 19 on screen, the window's own.
    FichaEmMontagem montagem;
    QString juridicaAnterior = "0";
    bool confirmaJuridica = false;
    // Watches the value grid's width while a plan is typed.
    QObject *vigiaGrade = nullptr;
};

} // namespace zovi
