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

} // namespace
