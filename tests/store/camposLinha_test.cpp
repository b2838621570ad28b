/*
 * Checks the mapping between item numbers and field names in both directions, first over a table
 * of spellings and then over a round trip.
 */
#include "store/camposLinha.h"

#include <gtest/gtest.h>

using namespace zovi;

namespace {

// A field's name gives its item only when spelled as CampoDaLinha spells it, case aside.
TEST(CamposLinha, ItemDoNomeSoNaGrafiaDoCampo) {
    // An item of -1 marks a refused name: Linha_5 holds a number, but item 5 is spelled Linha_05.
    const struct {
        const char *nome;
        int item;
    } casos[] = {{"Linha_05", 5},  {"linha_05", 5},  {"LINHA_112", 112}, {"Linha_00", 0},
                 {"Linha_10", 10}, {"Linha_5", -1},  {"Linha_005", -1},  {"Linha_012", -1},
                 {"Linha_1a", -1}, {"Linha_-5", -1}, {"Linha_+5", -1},   {"Linha_", -1},
                 {"Linha05", -1},  {"In_Mes", -1},   {"Linha_ 5", -1},   {"Linha_99999999999", -1}};
    for (const auto &caso : casos)
        EXPECT_EQ(ItemDoCampo(QString(caso.nome)), caso.item) << caso.nome;
    // Crosses 99 to 100, where names grow from two digits to three.
    for (int item = 0; item <= 1000; ++item)
        ASSERT_EQ(ItemDoCampo(CampoDaLinha(item)), item) << item;
    EXPECT_EQ(CampoDaLinha(7), "Linha_07");
    EXPECT_EQ(CampoDaLinha(112), "Linha_112");
    EXPECT_TRUE(CampoDeLinha(u"LINHA_x"));
    EXPECT_FALSE(CampoDeLinha(u"In_Linha_01"));
}

} // namespace
