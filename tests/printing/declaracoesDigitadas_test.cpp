#include "fileformat/arquivoDeclaracao.h"
#include "printing/receipt/impressaoRecibo.h"
#include "printing/receipt/leitorRecibo.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "shell/arvoreFichas.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/estadoPrograma.h"
#include "store/tabelasDeclaracao.h"
#include "support/alteracaoTeste.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"
#include "support/declaracoesConhecidas.h"
#include "support/idaVoltaTeste.h"
#include "support/testeComMotor.h"
#include "support/paginaGravada.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

using namespace zovi;
using namespace zovi::teste;

namespace {

// Known declarations taken whole through the program: typed in the sheets and saved by them,
// recalculated and written to their file, its receipt read back and printed.
class DeclaracoesAteORecibo : public TesteComMotor,
                              public ::testing::WithParamInterface<const char *> {
protected:
    QStringList ImprimeRecibo() {
        PaginaGravada impressora(pdfs.filePath("recibo.pdf"));
        zovi::ImprimeRecibo(impressora);
        QStringList textos;
        for (const QString &t : impressora.Textos())
            textos.append(t.trimmed());
        impressora.Aborta();
        return textos;
    }

    QTemporaryDir pdfs;
};

TEST_P(DeclaracoesAteORecibo, DigitadaGravadaEImpressaComoCalculadaAMao) {
    const DeclaracaoConhecida d = LeDeclaracaoConhecida(GetParam());
    ASSERT_FALSE(d.esperados.isEmpty());
    ASSERT_FALSE(d.recibo.isEmpty());
    const qint64 chave = CriaDeclaracaoComLinhas(d.perfil);
    CompletaCadastro(chave);
    DigitaNasFichas(d);
    if (HasFatalFailure())
        return;
    // The recalculation of every sheet that a change of characteristics runs, which saves
    // each sheet with what it carries from the others.
    int gravar = -1;
    Recalcula_Declaracao(gravar);
    caixa.exibidas.clear();
    ASSERT_FALSE(GravaDeclaracaoRecalculada(chave).isEmpty())
        << (caixa.exibidas.isEmpty() ? "" : caixa.exibidas.last().texto.toStdString());
    const auto falhas = [&](const QString &etapa, const QStringList &diferencas) {
        for (const QString &diferenca : diferencas)
            ADD_FAILURE() << GetParam() << " " << etapa.toStdString() << ": "
                          << diferenca.toStdString();
    };
    falhas("fichas", ConfereValoresConhecidos(d, chave));
    falhas("arquivo", ConfereArquivoConhecido(d, ArquivoDeclaracao));

    caixa.exibidas.clear();
    ASSERT_TRUE(LeRecibo(QFileInfo(ArquivoDeclaracao).path(), OrigemRecibo::PastaDeclaracao))
        << (caixa.exibidas.isEmpty() ? "" : caixa.exibidas[0].texto.toStdString());
    falhas("recibo", ConfereElementosRecibo(d.recibo));
    falhas("impresso", ConfereTextosImpressos(d.impressos, ImprimeRecibo()));
}

INSTANTIATE_TEST_SUITE_P(QuatroPerfis, DeclaracoesAteORecibo,
                         ::testing::Values("lucroPresumidoIncentivado.txt", "lucroArbitrado.txt",
                                           "entidadeImunePisCofins.txt",
                                           "lucroRealAnualPrejuizo.txt"));

} // namespace
