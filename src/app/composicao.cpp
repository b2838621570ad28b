#include "app/composicao.h"

#include "declarations/windows/qtJanelasCadastro.h"
#include "import/impressaoErrosImportacao.h"
#include "platform/ambienteMaquina.h"
#include "platform/traducoesQt.h"
#include "printing/receipt/impressaoRecibo.h"
#include "printing/sheets/impressorasInstaladas.h"
#include "printing/windows/qtImpressaoRecibo.h"
#include "printkit/trabalhosImpressao.h"
#include "printkit/windows/qtCaixaImpressao.h"
#include "sheets/engine/gravacaoFicha.h"
#include "sheets/records/windows/qtJanelasRegistros.h"
#include "sheets/screens/windows/qtJanelasTelas.h"
#include "verification/relatorioPendencias.h"

namespace zovi {

void InstalaTrabalhosImpressao() {
    RegistraTrabalhoImpressao(Impressao::Pendencias,
                              [](QPagedPaintDevice *d) { ImprimeRelatorioPendencias(d); });
    RegistraTrabalhoImpressao(Impressao::Recibo, [](QPagedPaintDevice *d) { Impressao_Recibo(d); });
    RegistraTrabalhoImpressao(Impressao::ErrosImportacao,
                              [](QPagedPaintDevice *d) { Impr_VerifImportacao(d); });
}

void InstalaSubsistemas() {
    InstalaTraducoesQt();
    RegistraSubstitutosFontes();
    RegistraJanelasCadastro();
    InstalaMotorFichas();
    RegistraJanelasRegistros();
    RegistraJanelasTelas();
    InstalaImpressaoRecibo();
    InstalaImpressorasFichas();
    InstalaEscolhaArquivoPdf();
    InstalaTrabalhosImpressao();
}

} // namespace zovi
