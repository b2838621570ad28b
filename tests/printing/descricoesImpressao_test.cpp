#include "support/baseTeste.h"
#include "printing/descricoesImpressao.h"

#include <gtest/gtest.h>

using namespace zovi;
using namespace zovi::teste;

namespace {

using DescricoesImpressao = TesteComBase;

TEST_F(DescricoesImpressao, TiposPaisesECondicoes) {
    EXPECT_EQ(RetornaDescCB("02", 1), " Industrial / Beneficiamento");
    EXPECT_EQ(RetornaDescCB("06", 1),
              " Equiparados a Industrial / Importador de Produtos de Procedência Estrangeira");
    EXPECT_EQ(RetornaDescCB("99", 1), "");
    EXPECT_EQ(RetornaDescCB("004", 2), "AFEGANISTAO");
    EXPECT_EQ(RetornaDescCB("000", 2), ""); // Null name
    EXPECT_EQ(RetornaDescCB(1, 3), "Pessoa Vinculada");
    EXPECT_EQ(RetornaDescCB("9", 3), "");
}

// A code is a bound value: a quote in it finds no row instead of breaking the query.
TEST_F(DescricoesImpressao, CodigosComuns) {
    EXPECT_EQ(DescPais("008"), "ALBANIA");
    EXPECT_EQ(DescMunicipio("0002"), "ARIQUEMES");
    EXPECT_EQ(DescMunicipio("x' OR '1'='1"), "");
    EXPECT_EQ(DescPais(""), "");
}

} // namespace
