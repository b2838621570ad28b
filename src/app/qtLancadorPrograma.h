/*
 * Declares the launcher that main installs for the whole run, overriding the empty base class so
 * that requests from the shell reach real windows.
 */
#pragma once

#include "shell/lancadorDialogos.h"

namespace zovi {

// The dialogs of the other subsystems as the program runs them.
class LancadorPrograma : public LancadorVazio {
public:
    void frmNova() override;
    void frmAbrir_Decla() override;
    void frmExcluir_Decla() override;
    void Atualiza_Ficha_Corrente() override;
    // Can throw ErroZovi when a list sheet's pending row is refused, so callers must be ready for
    // a save that did not happen.
    void Grava_Ficha_Corrente() override;
    void EncerraEdicaoLista(QWidget *janela) override;
    void frmUtil_Backup() override;
    void frmUtil_Restaurar() override;
    void frmGerar_Decla() override;
    void frmImportar() override;
    void frmVerifica() override;
    void frmImprimirRecibo() override;
    void frmTolvex() override;
    void frmMsgImpressao() override;
    void frmImprimir_Decla() override;
    QString ArquivoConfiguracaoTransmissao() override;
    int VerificaPendencias(Progresso &janela) override;
};

} // namespace zovi
