#include "apoioMotor.h"

#include "support/declaracaoCompleta.h"

#include "sheets/engine/calculoFicha.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "store/consulta.h"

namespace zovi::teste {
namespace {

class CalculoFicha : public TesteMotor {
protected:
    qint64 Valor(const QString &sql, const QVariantList &valores) {
        return ValorUnico(sql, valores).toLongLong();
    }
};

// A sheet built off-screen computes its lines from the shipped dictionary and saves them.
TEST_F(CalculoFicha, FichaMontadaCalculaEGravaRegraDaLinha) {
    const qint64 chave = CriaDeclaracaoCompleta(PerfilCompleto(1));
    ExecutaComando("UPDATE PJ_CALCULO_PIS_PASEP_COMBUSTIVEIS SET Linha_02 = ? WHERE "
                   "In_Declaracao = ? AND In_Ficha = '23A' AND In_Mes IN (4, 5, 8)",
                   {Moeda::DeInteiro(1000).ParaVariant(), chave});
    Monta_Ficha_Oculta(montagem, "23A", ApresentacaoTela);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    const auto linha05 = [&](int mes) {
        return Valor("SELECT Linha_05 FROM PJ_CALCULO_PIS_PASEP_COMBUSTIVEIS WHERE In_Declaracao "
                     "= ? AND In_Ficha = '23A' AND In_Mes = ?",
                     {chave, mes});
    };
    EXPECT_EQ(linha05(4), 27 * 10000);
    EXPECT_EQ(linha05(5), 423000);
    EXPECT_EQ(linha05(8), 508000);
}

// A transported line takes the other sheet's stored value when its sheet is built, and the
// sheet that it comes from is rebuilt first when a save has marked it.
TEST_F(CalculoFicha, TransporteDaFichaDeOrigemGravada) {
    const qint64 chave = Declaracao(PerfilDeclaracao());
    ExecutaComando("UPDATE PJ_DEMONSTRACAO_RESULTADO SET Linha_52 = ? WHERE In_Declaracao = ? "
                   "AND In_Ficha = '06A' AND In_Trimestre = 2",
                   {Moeda::DeInteiro(500).ParaVariant(), chave});
    Monta_Ficha_Oculta(montagem, "09A", ApresentacaoTela);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    const auto linha04 = [&](int trimestre) {
        return Valor("SELECT Linha_04 FROM PJ_LUCRO_REAL WHERE In_Declaracao = ? AND "
                     "In_Trimestre = ?",
                     {chave, trimestre});
    };
    EXPECT_EQ(linha04(2), 500 * 10000);
    EXPECT_EQ(linha04(1), 0);
    // The value went to the transported values of sheet 09A, item 4, quarter 2.
    EXPECT_EQ(Valor("SELECT Va_Transporte FROM TRANSPORTE WHERE In_Declaracao = ? AND In_Ficha "
                    "= '09A' AND In_Periodo = 2 AND In_Coluna = 1 AND Seq_Campo = (SELECT "
                    "Seq_Campo FROM TRANSPORTE WHERE In_Declaracao = ? AND In_Ficha = '09A' AND "
                    "In_Periodo = 0 AND Va_Transporte = 40000)",
                    {chave, chave}),
              500 * 10000);
}

} // namespace
} // namespace zovi::teste
