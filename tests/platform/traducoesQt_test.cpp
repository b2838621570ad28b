// Qt's own dialogs and buttons speak Brazilian Portuguese once its translations are installed.
#include "platform/traducoesQt.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

namespace zovi {
namespace {

TEST(TraducoesQt, StandardButtonsInPortuguese) {
    QTranslator *traducao = InstalaTraducoesQt();
    ASSERT_NE(traducao, nullptr) << "qtbase_pt_BR.qm not found (Debian qt6-translations-l10n)";
    QDialogButtonBox botoes(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text().remove('&'), "Cancelar");
    EXPECT_EQ(botoes.button(QDialogButtonBox::Save)->text().remove('&'), "Salvar");
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), "Imprimir");
    QCoreApplication::removeTranslator(traducao);
    delete traducao;
}

} // namespace
} // namespace zovi
