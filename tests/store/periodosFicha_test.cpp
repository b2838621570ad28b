#include "store/declaracaoCorrente.h"
#include "store/estabelecimentoCorrente.h"
#include "store/periodosFicha.h"

#include <gtest/gtest.h>

using namespace zovi;

namespace {

TEST(PeriodosFicha, TrimestresPelaFormaDeTributacaoEPelaFicha) {
    struct Caso {
        const char *forma, *ficha, *esperado;
    };
    const Caso casos[] = {
        {"1", "09A", "1000"}, {"1", "19", "1111"},  {"2", "14A", "0100"}, {"3", "15", "0010"},
        {"4", "15", "0010"},  {"4", "18A", "0010"}, {"4", "09A", "1000"}, {"4", "14", "1000"},
        {"5", "13", "0100"},  {"5", "14B", "0100"}, {"5", "15", "0010"},  {"5", "09A", "1111"},
        {"8", "13", "0100"},  {"8", "18A", "0100"}, {"8", "09A", "1011"}, {"8", "15", "1011"},
        {"9", "14A", "0100"}, {"9", "15", "0010"},  {"9", "18A", "0110"}, {"9", "17", "1011"},
        {"9", "19", "1111"},  {"6", "17", "1111"},  {"0", "04A", "1111"},
    };
    for (const auto &c : casos) {
        RegDeclaracao = TypeDeclaracao();
        RegDeclaracao.In_Forma_Tributacao = c.forma;
        RegDeclaracao.In_Trimestres_Real = "1000";
        RegDeclaracao.In_Trimestres_Presumido = "0100";
        RegDeclaracao.In_Trimestres_Arbitramento = "0010";
        RegDeclaracao.In_Trimestres_Periodo = "1111";
        RegDeclaracao.In_Periodos_Estimativa = "0011";
        EXPECT_EQ(TrimestresDaFicha(c.ficha), c.esperado) << c.forma << " " << c.ficha;
    }
}

TEST(PeriodosFicha, MesesPelaFichaPeloRegimeEPelosProdutos) {
    struct Caso {
        const char *forma, *qualificacao, *regime, *ficha, *esperado;
        const char *periodo = "111111111111";
    };
    const Caso casos[] = {
        {"1", "1", "1", "11", "111111111111"},
        {"4", "1", "1", "11", "110000000000"},
        {"8", "2", "2", "16", "110000000000"},
        {"1", "1", "1", "29", "001100000000"},
        {"4", "1", "2", "20", "110000000000"},
        {"4", "4", "2", "22A", "000000111000"},
        {"8", "1", "2", "25", "110000000000"},
        {"8", "1", "2", "26A", "000111000000"},
        {"9", "1", "2", "22A", "000111111000"},
        {"9", "2", "2", "22A", "111111111111"},
        {"9", "1", "1", "21", "111111111111"},
        {"1", "1", "2", "21", "111111111111"},
        {"8", "1", "1", "24", "011111111111"},
        {"4", "1", "2", "24", "010000000000"},
        {"1", "1", "1", "23F", "000011111111"},
        {"1", "1", "1", "27J", "000011111111"},
        {"1", "1", "1", "23G", "011111111111"},
        {"1", "1", "1", "27H", "000111111111"},
        {"1", "1", "1", "23I", "000000000001"},
        {"1", "1", "1", "27I", "000000000000", "111111111110"},
        {"1", "1", "1", "23A", "111111111110", "111111111110"},
    };
    for (const auto &c : casos) {
        RegDeclaracao = TypeDeclaracao();
        RegDeclaracao.In_Forma_Tributacao = c.forma;
        RegDeclaracao.In_Qualificacao_PJ = c.qualificacao;
        RegDeclaracao.In_PisPasepCofinsRegimeCumulativo = c.regime;
        RegDeclaracao.In_Meses_Periodo = c.periodo;
        RegDeclaracao.In_Meses_Real = "110000000000";
        RegDeclaracao.In_Meses_Presumido = "000111000000";
        RegDeclaracao.In_Meses_Arbitramento = "000000111000";
        RegEstabelecimento.In_Cria_IPI_Meses = "001100000000";
        EXPECT_EQ(MesesDaFicha(c.ficha), c.esperado)
            << c.forma << " " << c.qualificacao << " " << c.regime << " " << c.ficha;
    }
}

TEST(PeriodosFicha, ColunasDeValorPeloMaximoDeColunas) {
    const QList<QPair<QString, int>> casos = {{"2", 1}, {"5", 1},  {"13", 1}, {"3", 2},
                                              {"9", 2}, {"25", 2}, {"4", 3},  {"37", 3},
                                              {"1", 0}, {"7", 0},  {"", 0},   {" 13", 1}};
    for (const auto &[maximo, colunas] : casos)
        EXPECT_EQ(ColunasDeValor(maximo), colunas) << qPrintable(maximo);
}

} // namespace
