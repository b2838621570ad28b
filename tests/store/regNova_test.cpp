#include "store/regNova.h"

#include <gtest/gtest.h>

using namespace zovi;

namespace {

TEST(RegNova, CamposFixosCortamEPreenchem) {
    RegNova = TypeNova();
    RegNova.Da_Periodo_Final = QString("31") + "12/20";
    EXPECT_EQ(RegNova.Da_Periodo_Final.texto(), "3112");
    RegNova.In_Qtd_Meses_Periodo = "9";
    EXPECT_EQ(RegNova.In_Qtd_Meses_Periodo.texto(), "9 ");
    EXPECT_EQ(RegNova.Nu_CNPJ.texto(), QString(14, ' '));
}

TEST(RegNova, DialogoRecemAbertoLimpaOsGrupos1a11) {
    RegNova = TypeNova();
    for (int grupo = 1; grupo <= 11; ++grupo)
        LimpaTypeNova(grupo);
    EXPECT_EQ(RegNova.Da_Evento.texto(), "00000000");
    EXPECT_EQ(RegNova.Da_Desenquadramento.texto(), "00000000");
    EXPECT_EQ(RegNova.MesLimiteIPI.texto(), "00");
    EXPECT_EQ(RegNova.In_Tipo_Entidade_Imunes_Isentas.texto(), "00");
    EXPECT_EQ(RegNova.Da_Periodo_Final.texto(), "3112");
    EXPECT_EQ(RegNova.Da_Periodo_Inicial.texto(), "    ");
    EXPECT_EQ(RegNova.In_Trimestres_Arbitramento.texto(), "0000");
    EXPECT_EQ(RegNova.In_Trimestres_Apuracao_IR_CSLL.texto(), "0000");
    for (const auto *flag :
         {&RegNova.In_Situacao_Declaracao, &RegNova.In_Retificadora, &RegNova.In_Refis,
          &RegNova.In_Paes, &RegNova.In_RET, &RegNova.In_Isencao_Reducao, &RegNova.In_Evento,
          &RegNova.In_Forma_Tributacao, &RegNova.In_Oper_Exterior, &RegNova.In_FinorFinamFunres,
          &RegNova.In_Papel, &RegNova.In_AtivRural, &RegNova.In_PisPasepCofinsRegimeCumulativo,
          &RegNova.In_Qualificacao_PJ, &RegNova.In_Forma_Apuracao, &RegNova.In_IPI,
          &RegNova.In_IPI_Mensal, &RegNova.In_Desenquadramento})
        EXPECT_EQ(flag->texto(), "0");
}

TEST(RegNova, Grupo10VoltaOFimDoPeriodoParaOEventoDigitado) {
    RegNova = TypeNova();
    RegNova.In_Desenquadramento = "1";
    RegNova.Da_Desenquadramento = "30062004";
    RegNova.Da_Periodo_Final = "3006";
    LimpaTypeNova(10, "1503");
    EXPECT_EQ(RegNova.Da_Periodo_Final.texto(), "1503");
    EXPECT_EQ(RegNova.Da_Desenquadramento.texto(), "00000000");
    EXPECT_EQ(RegNova.In_Desenquadramento.texto(), "0");
    LimpaTypeNova(10);
    EXPECT_EQ(RegNova.Da_Periodo_Final.texto(), "3112");
}

TEST(RegNova, TrocaDeAnoPreservaIdentidade) {
    RegNova = TypeNova();
    RegNova.Nu_CNPJ = "11222333000181";
    RegNova.In_Retificadora = "1";
    RegNova.In_Refis = "1";
    RegNova.In_Forma_Tributacao = "4";
    for (int grupo = 2; grupo <= 11; ++grupo)
        LimpaTypeNova(grupo);
    EXPECT_EQ(RegNova.Nu_CNPJ.texto(), "11222333000181");
    EXPECT_EQ(RegNova.In_Retificadora.texto(), "1");
    EXPECT_EQ(RegNova.In_Refis.texto(), "1");
    EXPECT_EQ(RegNova.In_Forma_Tributacao.texto(), "0");
}

TEST(RegNova, GrupoForaDe1a13NaoFazNada) {
    RegNova = TypeNova();
    RegNova.In_RET = "2";
    LimpaTypeNova(0);
    LimpaTypeNova(14);
    EXPECT_EQ(RegNova.In_RET.texto(), "2");
    LimpaTypeNova(13);
    EXPECT_EQ(RegNova.In_RET.texto(), "0");
}

} // namespace
