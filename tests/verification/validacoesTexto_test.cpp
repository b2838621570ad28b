#include "verification/validacoesTexto.h"

#include <gtest/gtest.h>

using namespace zovi;

namespace {

TEST(ValidacoesTexto, ValidaDataTexto) {
    struct Caso {
        const char *data;
        const char *resposta;
    } casos[] = {
        {"29022005", "Dia inválido."},
        {"30022004", "Data inválida."},
        {"        ", "Data ausente."},
        {"", "Data ausente."},
        {"29022004", ""},
        {"31122004", ""},
        {"31042004", "Data inválida."},
        {"  122004", "Data inválida."},
        {"00012004", "Data inválida."},
        {"01132004", "Data inválida."},
        {"0101200", "Data inválida."},
        {"0a012004", "Data inválida."},
        {"29021900", "Data inválida."},
        {"28021900", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValidaDataTexto(c.data), QString::fromUtf8(c.resposta)) << c.data;
}

TEST(ValidacoesTexto, ValidaCNPJTexto) {
    EXPECT_TRUE(ValidaCNPJTexto("11222333000181").isEmpty());
    for (const char *invalido :
         {"00000000000000", "", "11222333000182", "11222333000191", "1122233300018",
          "112223330001811", "1122233300018a", " 1222333000181"})
        EXPECT_FALSE(ValidaCNPJTexto(invalido).isEmpty()) << invalido;
}

TEST(ValidacoesTexto, ValidaDigitosCPFESomenteAlgarismos) {
    EXPECT_TRUE(ValidaDigitosCPF("11144477735"));
    EXPECT_FALSE(ValidaDigitosCPF("11144477736"));
    EXPECT_FALSE(ValidaDigitosCPF("11144477745"));
    EXPECT_TRUE(SomenteAlgarismos(""));
    EXPECT_TRUE(SomenteAlgarismos("0123456789"));
    EXPECT_FALSE(SomenteAlgarismos("12 3"));
    EXPECT_FALSE(SomenteAlgarismos("١٢")); // digits of another script
}

} // namespace
