#pragma once

#include "printing/jobs/execucaoImpressao.h"
#include "printing/paginaFicha.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QTimer;

namespace zovi {

// The print form: runs the print request (ExecutaImpressao) from a one-shot timer once it is on
// screen, with a Cancel button that aborts the document being printed; closes when the job ends.
// A fresh form per request.
class frmMsgImpressao : public QDialog {
    Q_OBJECT

public:
    // Prints on the program's printer: the PDF file chosen in the printer set-up (one file per
    // declaration), else the system's printer; none when no printer is installed.
    explicit frmMsgImpressao(QWidget *parent = nullptr);
    // Prints the documents of the source instead (PDF files, in tests).
    frmMsgImpressao(NovoDocumento documentos, QWidget *parent);

    QLabel *Label1 = nullptr;
    QPushButton *CmdCancela = nullptr;
    FormImpressao form;

    void TmrImpressao_Timer();
    void CmdCancela_Click();

public slots:
    void reject() override;
    void done(int resultado) override;

private:
    void Form_Load();

    QTimer *TmrImpressao = nullptr;
    QStringList destinos; // the files or printer printed on
    NovoDocumento documentos;
    bool impressoraPrograma = false;
    bool iniciada = false;
    bool encerrando = false;
};

// The program's document source: a PDF file per declaration in the folder of the set-up's PDF
// file, named after the document and its CNPJ and confirmed by the user, else the system's
// printer, else none.
// Each file or printer a document goes to is added to `destinos` when given.
NovoDocumento DocumentosImpressoraPrograma(QStringList *destinos = nullptr);

} // namespace zovi
