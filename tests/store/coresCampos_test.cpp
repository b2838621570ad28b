/*
 * Pins down the colour that a form state and a numeric choice give to a field, first through
 * CorCampo alone, then through CorCampoNoCaso, which also weighs the field's tag and a case
 * number. An empty optional means that no colour is given.
 */
#include "store/coresCampos.h"

#include <gtest/gtest.h>

using namespace zovi;

namespace {

TEST(CoresCampos, CorPeloEstadoEEscolha) {
    EXPECT_EQ(CorCampo("GRID", 1), CorCinza);
    EXPECT_EQ(CorCampo("grid", 1), CorCinza);
    EXPECT_EQ(CorCampo("GRID", 2), CorBranca);
    EXPECT_EQ(CorCampo("INCLUIR", 1), CorBranca);
    EXPECT_EQ(CorCampo("ALTERAR", 1), CorBranca);
    EXPECT_EQ(CorCampo("INCLUIR", 3), CorCinza);
    EXPECT_EQ(CorCampo("INCLUIR", 4), std::nullopt);
}

TEST(CoresCampos, GruposPorCaso) {
    // The tag decides within a case, in either letter case: with case 2 and choice 1, CPO2 turns
    // white, cpo3 and CPO4 grey, and CPO1 gets none.
    struct Caso {
        QString tag;
        int caso, escolha;
        QString estado;
        std::optional<QColor> esperada;
    } casos[] = {
        {"CPO2", 2, 1, "INCLUIR", CorBranca},    {"cpo3", 2, 1, "INCLUIR", CorCinza},
        {"CPO4", 2, 1, "INCLUIR", CorCinza},     {"CPO1", 2, 1, "INCLUIR", std::nullopt},
        {"CPO1", 1, 1, "GRID", CorCinza},        {"CPO12", 18, 2, "GRID", CorBranca},
        {"CPO9", 15, 3, "GRID", CorCinza},       {"CPX", 15, 2, "GRID", CorBranca},
        {"NUM", 15, 3, "GRID", std::nullopt},    {"CPO3", 11, 2, "ALTERAR", CorCinza},
        {"CPO7", 13, 1, "ALTERAR", CorBranca},   {"CPO2", 19, 1, "ALTERAR", std::nullopt},
        {"CPO2", 0, 1, "ALTERAR", std::nullopt},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CorCampoNoCaso(c.tag, c.estado, c.caso, c.escolha), c.esperada)
            << c.tag.toStdString() << " caso " << c.caso;
}

} // namespace
