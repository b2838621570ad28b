// The guard around event handlers: an error nobody handled is shown with its number and ends
// the program; an end of the program leaves with its own code.
#include "support/baseTeste.h"

#include "shell/execucaoProtegida.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/fimPrograma.h"

#include <QCoreApplication>
#include <QTimer>

#include <functional>

using namespace zovi;

namespace {

constexpr int SemSaida = 99;

class ExecucaoProtegida : public teste::TesteComCaixa {
protected:
    // Runs the handler inside the application's event loop, as the program does, and returns
    // the code with which the loop ended; SemSaida when the handler let it go on.
    static int CodigoDeSaida(const std::function<void()> &acao) {
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, [] { QCoreApplication::exit(SemSaida); });
        QTimer inicio;
        inicio.setSingleShot(true);
        QObject::connect(&inicio, &QTimer::timeout, [&] {
            ExecutaProtegido(acao);
            limite.start(0);
        });
        inicio.start(0);
        return QCoreApplication::exec();
    }
};

TEST_F(ExecucaoProtegida, ErroNaoTratadoMostraONumeroEEncerra) {
    EXPECT_EQ(CodigoDeSaida([] { throw ErroZovi(Erro::ErroBanco, "Falha ao gravar."); }), 1);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, "Erro 3146\nFalha ao gravar.");
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
    EXPECT_EQ(caixa.exibidas[0].titulo, TituloAplicacao);
}

TEST_F(ExecucaoProtegida, FimDoProgramaSaiComSeuCodigoSemCaixa) {
    EXPECT_EQ(CodigoDeSaida([] { throw FimDoPrograma(3); }), 3);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

TEST_F(ExecucaoProtegida, AcaoSemErroDeixaOProgramaSeguir) {
    bool executou = false;
    EXPECT_EQ(CodigoDeSaida([&executou] { executou = true; }), SemSaida);
    EXPECT_TRUE(executou);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

} // namespace
