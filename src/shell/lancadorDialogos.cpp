#include "shell/lancadorDialogos.h"

namespace zovi {

namespace {
// Until their subsystems are installed, the dialogs close at once as if cancelled.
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

LancadorDialogos *lancadorInstalado = nullptr;
} // namespace

LancadorDialogos &Lancador() {
    static LancadorVazio vazio;
    return lancadorInstalado ? *lancadorInstalado : vazio;
}

void DefineLancador(LancadorDialogos *lancador) {
    lancadorInstalado = lancador;
}

} // namespace zovi
