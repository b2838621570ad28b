#include "store/coresCampos.h"
#include "widgets/qtCoresCampos.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>

using namespace zovi;

namespace {

QColor Fundo(const QWidget *campo) {
    return campo->palette().color(QPalette::Base);
}

TEST(ColoreCamposFicha, CasoDoisIncluindo) {
    QWidget janela;
    QLineEdit *campos[5];
    const char *tags[] = {"CPO1", "CPO2", "cpo3", "CPO4", ""};
    for (int i = 0; i < 5; ++i) {
        campos[i] = new QLineEdit(&janela);
        if (*tags[i])
            campos[i]->setProperty("tag", tags[i]);
    }
    ColoreCamposFicha(&janela, "GRID", 15, 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Fundo(campos[i]), CorCinza) << i;
    ColoreCamposFicha(&janela, "INCLUIR", 2, 1);
    EXPECT_EQ(Fundo(campos[0]), CorCinza); // not in the case: left as it was
    EXPECT_EQ(Fundo(campos[1]), CorBranca);
    EXPECT_EQ(Fundo(campos[2]), CorCinza);
    EXPECT_EQ(Fundo(campos[3]), CorCinza);
    EXPECT_NE(Fundo(campos[4]), CorCinza); // no tag
}

} // namespace
