#pragma once

#include "sheets/records/windows/qtJanelaRegistros.h"
#include "store/controleDados.h"

#include <optional>

class QComboBox;
class QLineEdit;

namespace zovi {

class SO_Rotinas;

// What the windows of sheets 49, 50A and 50B share: the CPF/CNPJ and name inputs, the
// country, person-type and qualification lists of 49 and 50A, whose qualifications follow the
// country and the person type, and the CPF/CNPJ checks made when the input is left.
class JanelaSocios : public JanelaRegistros {
    Q_OBJECT

public:
    QLineEdit *TDBMNu_CPF_CNPJ = nullptr;
    QLineEdit *TDBTNo_PF_PJ = nullptr;
    QComboBox *cmbPais = nullptr;
    QComboBox *cmbIn_PF_PJ = nullptr;
    QComboBox *cmbIn_Qualificacao_Socio = nullptr;
    QComboBox *cmbIn_Qualificacao_Repre = nullptr; // sheet 49 only

    ControleDados daCB_PAIS;
    ControleDados daCB_TIPO_CONTRIBUINTE;
    ControleDados daCB_QUALIFICACAO_SOCIO;
    ControleDados DaGRID_CB_QUALIFICACAO_SOCIO;
    ControleDados daCB_QUALIFICACAO_REPRE_LEGAL;
    ControleDados DaGRID_CB_QUALIFICACAO_REPRE_LEGAL;

    // Refilters the qualification lists by country and person type and fits the CPF/CNPJ input
    // to the person type (a number of the other length is emptied).
    void TestaLiberaCampo();

protected:
    JanelaSocios(const QString &etiqueta, const QString &titulo, QWidget *parent);

    // The inputs every sheet has, then the lists of 49 and 50A (comRepresentante: 49's
    // representative list too), placed by the windows.
    void CriaCamposComuns();
    void CriaListas(bool comRepresentante);
    // The lists unfiltered, as at load.
    void VinculaListas();

    QWidget *PrimeiroCampo() const override;
    void AoIniciarEdicao() override;
    void AoTerminarEdicao() override;
    void AoMudarLinha() override;

    // A field check of a numeric input: the refusal shown, the kept text put back.
    bool RecusaCampo(QLineEdit *campo, const std::optional<QString> &recusa, QString &mantido);

    SO_Rotinas &so;
    QString cpfCnpjMantido;

private:
    bool TDBMNu_CPF_CNPJ_Validate();
    void MostraNumeros();
    void AjustaFormatoCPFCNPJ();
};

} // namespace zovi
