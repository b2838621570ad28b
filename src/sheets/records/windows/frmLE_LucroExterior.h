#pragma once

#include "sheets/records/windows/qtJanelaRegistros.h"
#include "store/controleDados.h"

class QComboBox;
class QLineEdit;

namespace zovi {

class ParticipacoesExterior;

// Sheet 43, "Ficha 43 - Participações no Exterior": the companies abroad. The company chosen in
// the list is the one sheet 44 shows (SeqEmpresaCorrente).
class frmLE_LucroExterior : public JanelaRegistros {
    Q_OBJECT

public:
    explicit frmLE_LucroExterior(QWidget *parent = nullptr);

    QLineEdit *TDBTNomeEmpresa = nullptr;
    QComboBox *cmbClassifiscal = nullptr;
    QComboBox *cmbPais = nullptr;
    QLineEdit *tdbNVa_Participacao = nullptr;
    QLineEdit *TDBNVa_Ativo_Total = nullptr;
    QLineEdit *TDBNVa_Patrimonio_Liquido = nullptr;
    QLineEdit *TDBNVa_Lucros_Disponibilizados = nullptr;
    QLineEdit *TDBNVa_IR_Fonte = nullptr;

    ControleDados DaPais;
    ControleDados DaClassFiscal;

protected:
    QString TextoCelula(int coluna, const QVariant &valor) const override;
    QWidget *PrimeiroCampo() const override;
    void AoIniciarEdicao() override;
    void AoMudarLinha() override;

private:
    bool tdbNVa_Participacao_LostFocus();

    ParticipacoesExterior &le;
    QString participacaoAnterior; // the last accepted participation
};

} // namespace zovi
