// The guards around event handlers: around a command, an error nobody handled is shown with its
// number and ends the program, and an end of the program leaves with its own code; around every
// other handler, the application's, an error is named in a box and the program goes on.
#include "support/baseTeste.h"

#include "shell/execucaoProtegida.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/fimPrograma.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>

#include <functional>
#include <new>

using namespace zovi;

namespace {

constexpr int SemSaida = 99;

class ExecucaoProtegida : public teste::TesteComCaixa {
protected:
    // Runs the handler inside the application's event loop, as the program does (a command's
    // through ExecutaProtegido), and returns the code with which the loop ended; SemSaida when
    // the handler let it go on.
    static int CodigoDeSaida(const std::function<void()> &acao, bool comando = true,
                             const std::function<void()> &retomada = {}) {
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, [] { QCoreApplication::exit(SemSaida); });
        QTimer inicio;
        inicio.setSingleShot(true);
        QObject::connect(&inicio, &QTimer::timeout, [&] {
            // After the handler, whether it returns or throws.
            const auto segue = qScopeGuard([&limite] { limite.start(0); });
            if (comando)
                ExecutaProtegido(acao, retomada);
            else
                acao();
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

TEST_F(ExecucaoProtegida, ErroComRetomadaMostraOErroERetomaSemEncerrar) {
    int retomadas = 0;
    const auto retoma = [&retomadas] { ++retomadas; };
    EXPECT_EQ(CodigoDeSaida([] { throw ErroZovi(Erro::BancoBloqueado, "database is locked"); },
                            true, retoma),
              SemSaida);
    EXPECT_EQ(
        CodigoDeSaida([] { throw ErroZovi(Erro::ErroBanco, "Falha ao gravar."); }, true, retoma),
        SemSaida);
    EXPECT_EQ(retomadas, 2);
    ASSERT_EQ(caixa.exibidas.size(), 2);
    // A database in use by its run-time error's message (its text: the command's test).
    EXPECT_NE(caixa.exibidas[0].texto, "Erro 3260\ndatabase is locked");
    // An error the run-time messages do not name, by its number.
    EXPECT_EQ(caixa.exibidas[1].texto, "Erro 3146\nFalha ao gravar.");
}

TEST_F(ExecucaoProtegida, FimDoProgramaSaiComSeuCodigoSemCaixa) {
    EXPECT_EQ(CodigoDeSaida([] { throw FimDoPrograma(3); }), 3);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

TEST_F(ExecucaoProtegida, ErroQueSaiDeOutroTratadorEhNomeadoEOProgramaSegue) {
    const struct {
        std::function<void()> lanca;
        QString texto;
    } casos[] = {
        {[] { throw ErroZovi(Erro::ErroEntradaSaida, "disk I/O error"); },
         "Erro 57\ndisk I/O error"},
        {[] { throw std::bad_alloc(); }, "std::bad_alloc"},
    };
    for (const auto &c : casos) {
        caixa.exibidas.clear();
        EXPECT_EQ(CodigoDeSaida(c.lanca, false), SemSaida) << c.texto.toStdString();
        ASSERT_EQ(caixa.exibidas.size(), 1) << c.texto.toStdString();
        EXPECT_EQ(caixa.exibidas[0].texto, c.texto);
        EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
    }
}

TEST_F(ExecucaoProtegida, AcaoSemErroDeixaOProgramaSeguir) {
    bool executou = false;
    EXPECT_EQ(CodigoDeSaida([&executou] { executou = true; }), SemSaida);
    EXPECT_TRUE(executou);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

} // namespace
