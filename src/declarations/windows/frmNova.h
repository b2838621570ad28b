#pragma once

#include "declarations/novaDeclaracao.h"

#include <QDialog>
#include <QPointer>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zovi {

// Help topic of the new-declaration dialog.
constexpr int AjudaNovaDeclaracao = 6000;

// "Nova Declaração": who declares and under which characteristics. Shows what NovaDeclaracao
// decides and forwards every user action to it; a field is checked when the focus leaves it
// for another control of the dialog.
class frmNova : public QDialog {
    Q_OBJECT

public:
    explicit frmNova(QWidget *parent = nullptr);
    ~frmNova() override;

    NovaDeclaracao &Regras() { return nova; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    void MontaTopo();
    void MontaDados();
    void MontaBotoes();
    void Conecta();
    void OrdemTabulacao();
    void MostraTela();
    void ArrumaTopo();
    void ArrumaDados();
    void ExibeDados(bool exibe);
    void PosicionaJanela();

    void FocoMudou(QWidget *anterior, QWidget *atual);
    bool TeclaPressionada(QObject *objeto, QKeyEvent *tecla);
    bool DigitaNoCNPJ(const QKeyEvent *tecla);
    void ColaNoCNPJ();
    void MostraCNPJ(const QString &digitos);
    void cmdOk_Click();
    void cmdCancelar_Click();
    void Descarrega(bool criada);

    NovaDeclaracao nova;
    bool emValidacao = false;
    // Pixels the top area and the data panel grew beyond their design in the fonts at hand.
    int acrescimoTopo = 0;
    int acrescimoDados = 0;
    int largura = 0; // of the window's inside
    // The digits typed into the CNPJ field in sequence, a whole CNPJ's branch included.
    QString digitosCNPJ;
    // The control whose click moved the focus out of a refused field: its click is dropped.
    QPointer<QWidget> cliqueAnulado;
    QPointer<QWidget> soltarAnulado;

    QLineEdit *mskCNPJ = nullptr;
    QGroupBox *fraSitEsp = nullptr;
    std::array<QRadioButton *, 2> optSituacaoDeclaracao{};
    std::array<QWidget *, 2> PicSitEsp{};
    QLabel *lblSitEsp = nullptr;
    QComboBox *cboSitEsp = nullptr;
    QLabel *lblDataEvento = nullptr;
    QLineEdit *TDBMDataEvento = nullptr;
    QLabel *lblAnoEvento = nullptr;
    QCheckBox *chkRetificadora = nullptr;
    QGroupBox *fraRetificadora = nullptr;
    QLineEdit *TDBMNu_Retificada = nullptr;
    QLineEdit *TDBMPerInicial = nullptr;
    QLabel *lblA = nullptr;
    QLabel *lblPerFinal = nullptr;
    QCheckBox *chkRefis = nullptr;
    QCheckBox *chkPaes = nullptr;
    QGroupBox *Frame2 = nullptr;
    std::array<QLabel *, QtdTrimestres> lblTrimestre{};
    std::array<QComboBox *, QtdTrimestres> cboApuraIR_CSLL{};

    QWidget *picDados = nullptr;
    QComboBox *cboFormaTributacao = nullptr;
    QWidget *picApuracao = nullptr;
    QLabel *lblApuracao = nullptr;
    QComboBox *cboApuracao = nullptr;
    QCheckBox *chkDesenquadramento = nullptr;
    QLabel *lblDataDesenquadramento = nullptr;
    QLineEdit *TDBMDataDesenquadramento = nullptr;
    QLabel *lblAnoDesenquadramento = nullptr;
    QGroupBox *fraArbitramento = nullptr;
    std::array<QCheckBox *, QtdTrimestres> chkArbitramento{};
    QWidget *picQualificacao = nullptr;
    QLabel *lblQualificacao = nullptr;
    QComboBox *cboQualificacao = nullptr;
    QLabel *lblRET = nullptr;
    std::array<QRadioButton *, 2> optRET{};
    QButtonGroup *grupoRET = nullptr;
    std::array<QRadioButton *, 2> optRegimeCumulativo{};
    QButtonGroup *grupoRegime = nullptr;
    std::array<QCheckBox *, QtdFichasOpcionais + 1> chkFichas{}; // 1 to 19
    QCheckBox *chkIPI = nullptr;
    QCheckBox *chkIsencaoReducao = nullptr;
    QCheckBox *chkAtividadeRural = nullptr;

    QWidget *picBotoes = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QPushButton *cmdAjuda = nullptr;
};

} // namespace zovi
