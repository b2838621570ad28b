#pragma once

#include "store/registroVinculado.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace zovi {

class VinculoCampos;

// Sheet 03, "Ficha 03 - Dados do Representante e do Responsável": who signs for the entity
// (index 0) and who filled in the declaration (index 1), bound to the declaration's
// REPRESENTANTE_RESPONSAVEL row and written each time a field is left.
class frmDadRepre : public QWidget {
    Q_OBJECT

public:
    explicit frmDadRepre(QWidget *parent = nullptr);
    ~frmDadRepre() override;

    QLabel *lblTituloForm = nullptr;
    // Index 0 the representative, 1 the person responsible.
    QList<QLineEdit *> TDBTNome, tdbmCPF, TDBTDDDTel, TDBTTel, TDBTCxPostal, TDBTDDDFax, TDBTFax,
        TDBTEMail;
    QLineEdit *TDBTCRC = nullptr;
    QLineEdit *TDBMUF_CRC_Responsavel = nullptr;

    RegistroVinculado daRepreRespo;
    VinculoCampos *vinculo = nullptr;
    QString UFCRCAnterior;

    // The commit: the row written through its validation and shown again.
    bool Confirma();

protected:
    void showEvent(QShowEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void MontaJanela();
    void Form_Load();
    bool ValidaRegistro();
    bool tdbmCPF_Validate(int indice);
    bool TDBMUF_CRC_Responsavel_Validate();
    void Form_QueryUnload();
    void Form_Unload();

};

} // namespace zovi
