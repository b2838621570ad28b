#include "delivery/confirmacaoGravacao.h"
#include "delivery/gravacaoDeclaracao.h"
#include "fileformat/arquivoDeclaracao.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/marcasFichas.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "shell/arvoreFichas.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "store/tabelasDeclaracao.h"
#include "support/alteracaoTeste.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"
#include "support/declaracoesConhecidas.h"
#include "support/gravacaoSemTela.h"
#include "support/idaVoltaTeste.h"
#include "support/testeComMotor.h"

#include <gtest/gtest.h>

using namespace zovi;
using namespace zovi::teste;

namespace {

// The records of one sheet in a written file, as RegistrosDoArquivo gives them.
QStringList RegistrosDaFicha(const QString &arquivo, const QString &registro) {
    QStringList daFicha;
    for (const QString &r : RegistrosDoArquivo(arquivo))
        if (r.startsWith(registro))
            daFicha.append(r);
    return daFicha;
}

// A sheet corrected after a sheet that depends on it was built, and the declaration then taken
// through the write gate without opening the dependent sheet again: with the program running
// on, or started again (which forgets the dependency marks).
class FichaDependenteGravada : public TesteComMotor, public ::testing::WithParamInterface<bool> {};

TEST_P(FichaDependenteGravada, GravadaComoORecalculoDoZero) {
    const DeclaracaoConhecida d = LeDeclaracaoConhecida("cofinsCorrigidaDepois.txt");
    ASSERT_FALSE(d.correcoes.isEmpty());
    const qint64 chave = CriaDeclaracaoComLinhas(d.perfil);
    CompletaCadastro(chave);
    // Sheet 24 is built and saved with the values of sheet 20, which is then corrected.
    DigitaNasFichas(d);
    DigitaNasFichas(d.correcoes);
    if (HasFatalFailure())
        return;
    if (GetParam())
        aFichaAlterada.Limpa();

    // The gate verifies the declaration, then the writer writes it. The declaration lacks the
    // partners that delivery requires: the verdict does not matter here, what is written does.
    ConfirmacaoGravacao portao({chave});
    GravacaoSemTela dialogo;
    caixa.exibidas.clear();
    ASSERT_FALSE(portao.VerificaDeclaracaoSelecionada(dialogo).texto.isEmpty());
    ASSERT_TRUE(GravarDisqueteOVN(dialogo))
        << (caixa.exibidas.isEmpty() ? "" : caixa.exibidas.last().texto.toStdString());
    for (const QString &diferenca : ConfereValoresConhecidos(d, chave))
        ADD_FAILURE() << "fichas: " << diferenca.toStdString();
    for (const QString &diferenca : ConfereArquivoConhecido(d, ArquivoDeclaracao))
        ADD_FAILURE() << "arquivo: " << diferenca.toStdString();
    const QStringList gravados = RegistrosDaFicha(ArquivoDeclaracao, "R24");
    ASSERT_FALSE(gravados.isEmpty());

    // Every sheet recomputed from its stored values, and the file written again.
    int gravar = -1;
    Recalcula_Declaracao(gravar);
    caixa.Responde(Caixa::RespSim);
    ASSERT_TRUE(GravarDisqueteOVN(dialogo));
    EXPECT_EQ(gravados, RegistrosDaFicha(ArquivoDeclaracao, "R24"));
}

INSTANTIATE_TEST_SUITE_P(ProgramaContinuaOuReinicia, FichaDependenteGravada,
                         ::testing::Values(false, true));

} // namespace
