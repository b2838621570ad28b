#pragma once

#include <QString>

class QWidget;

namespace zovi {

class Progresso;

// The windows and routines of the other subsystems that the main window's commands run. Each
// dialog is shown modally and leaves its results in the shared records and command flags.
// The sheet windows come from the sheet-window registry (qtJanelasFichas.h).
class LancadorDialogos {
public:
    virtual ~LancadorDialogos() = default;

    virtual void frmNova() = 0;           // sets DeclaracaoCriada
    virtual void frmAbrir_Decla() = 0;    // sets AbrirConfirmado
    virtual void frmImportar() = 0;       // leaves no declaration current
    virtual void frmExcluir_Decla() = 0;  // clears the record when it deletes the open one
    virtual void frmGerar_Decla() = 0;    // reads GravarPelaBarra
    virtual void frmImprimirRecibo() = 0; // reads ModoRecibo
    virtual void frmTolvex() = 0;
    virtual void frmImprimir_Decla() = 0;
    virtual void frmMsgImpressao() = 0; // reads the print request flags
    virtual void frmUtil_Backup() = 0;
    virtual void frmUtil_Restaurar() = 0;
    virtual void frmVerifica() = 0; // the pending-issue list

    // Settings file of the transmission program.
    virtual QString ArquivoConfiguracaoTransmissao() = 0;

    // Verifies the open declaration: the number of pending issues listed, -1 when the
    // declaration's row is missing.
    virtual int VerificaPendencias(Progresso &janela) = 0;

    virtual void Atualiza_Ficha_Corrente() = 0; // rebuilds the open sheet's grid
    // Saves the open sheet (a list sheet: the row being edited); throws ErroZovi when it cannot,
    // the edit staying in the sheet.
    virtual void Grava_Ficha_Corrente() = 0;
    // The list-sheet window leaves cell editing, the value going to the row being edited.
    virtual void EncerraEdicaoLista(QWidget *janela) = 0;
};

// Until their subsystems are installed, the dialogs close at once as if cancelled; the
// program's launcher overrides those that exist.
class LancadorVazio : public LancadorDialogos {
public:
    void frmNova() override {}
    void frmAbrir_Decla() override {}
    void frmImportar() override {}
    void frmExcluir_Decla() override {}
    void frmGerar_Decla() override {}
    void frmImprimirRecibo() override {}
    void frmTolvex() override {}
    void frmImprimir_Decla() override {}
    void frmMsgImpressao() override {}
    void frmUtil_Backup() override {}
    void frmUtil_Restaurar() override {}
    void frmVerifica() override {}
    QString ArquivoConfiguracaoTransmissao() override { return {}; }
    int VerificaPendencias(Progresso &) override { return -1; }
    void Atualiza_Ficha_Corrente() override {}
    void Grava_Ficha_Corrente() override {}
    void EncerraEdicaoLista(QWidget *) override {}
};

LancadorDialogos &Lancador();
void DefineLancador(LancadorDialogos *lancador);

} // namespace zovi
