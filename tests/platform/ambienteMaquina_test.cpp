#include "platform/ambienteMaquina.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

using namespace zovi;

namespace {

TEST(AmbienteSistema, UmaPastaSoServeAUmaExecucao) {
    QTemporaryDir pasta;
    auto primeira = std::make_unique<AmbienteSistema>();
    AmbienteSistema segunda;
    EXPECT_TRUE(primeira->ReservaInstancia(pasta.path()));
    EXPECT_FALSE(segunda.ReservaInstancia(pasta.path()));
    primeira.reset();
    EXPECT_TRUE(segunda.ReservaInstancia(pasta.path()));
}

TEST(AmbienteSistema, LocalDoProgramaEFontesPassamNasVerificacoes) {
    AmbienteSistema sistema;
    EXPECT_EQ(sistema.InfoLocal(ItemLocal::DecimalMoeda), ",");
    EXPECT_EQ(sistema.InfoLocal(ItemLocal::MilharNumero), ".");
    EXPECT_EQ(sistema.InfoLocal(ItemLocal::SeparadorData), "/");
    EXPECT_EQ(sistema.InfoLocal(ItemLocal::FormatoDataCurta).toUpper(), "DD/MM/YYYY");
    EXPECT_TRUE(sistema.FonteInstalada("Arial"));
    EXPECT_TRUE(sistema.FonteInstalada("MS Sans Serif"));
    EXPECT_FALSE(sistema.FonteInstalada("Fonte Que Nao Existe"));
    EXPECT_FALSE(sistema.PastaEmRede(QDir::tempPath()));
}

} // namespace
