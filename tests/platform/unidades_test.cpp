#include "platform/unidades.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zovi;

namespace {

TEST(TipoDaUnidade, PastaLocalEhFixaEPastaInexistenteNaoTemRaiz) {
    QTemporaryDir pasta;
    EXPECT_EQ(TipoDaUnidade(pasta.path()), QString::number(TipoUnidade::Fixa));
    EXPECT_EQ(TipoDaUnidade(pasta.path() + "/nao-existe"), QString::number(TipoUnidade::SemRaiz));
}

TEST(UnidadesDisquete, TheFirstTwoRemovableFoldersBecomeAAndB) {
    const struct {
        QStringList pastas;
        QStringList unidades;
    } casos[] = {
        {{}, {}},
        {{"/media/um"}, {"A:"}},
        {{"/media/um", "/media/dois", "/media/tres"}, {"A:", "B:"}},
    };
    for (const auto &c : casos) {
        DefineBuscaPastasRemoviveis([&] { return c.pastas; });
        EXPECT_EQ(UnidadesDisquete(), c.unidades);
        EXPECT_EQ(PastaDaUnidade("a:"), c.pastas.value(0));
        EXPECT_EQ(PastaDaUnidade("B:"), c.pastas.value(1));
    }
    DefineBuscaPastasRemoviveis(nullptr);
    DefinePastaDaUnidade("A:", QString());
    DefinePastaDaUnidade("B:", QString());
}

} // namespace
