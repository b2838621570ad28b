#pragma once

#include <QDialog>

class QLabel;
class QPagedPaintDevice;
class QPushButton;
class QTimer;

namespace zovi {

// The printing progress box: runs the list printout of TipoImpressao from a one-shot timer on
// the program's printer (none when no printer is installed), with a Cancel button.
class frmImprimir : public QDialog {
    Q_OBJECT

public:
    explicit frmImprimir(QWidget *parent = nullptr);
    // Prints on the given device instead (a PDF file, in tests).
    frmImprimir(QPagedPaintDevice *dispositivo, QWidget *parent);

    QLabel *Label1 = nullptr;
    QPushButton *CmdCancela = nullptr;

    void TmrImpressao_Timer();
    void CmdCancela_Click();

public slots:
    void reject() override;

private:
    void Form_Load();
    QString ArquivoPdfTrabalho() const;

    QTimer *TmrImpressao = nullptr;
    QPagedPaintDevice *dispositivo = nullptr;
    bool impressoraPrograma = false;
    bool encerrando = false;
};

} // namespace zovi
