/*
 * Checks the partner sheets 49 and 50A by printing them to a captured printer. The rows go into
 * form.RsFicha, ImprimeFichaSocios receives the sheet code, and the pieces that reached the
 * printer are then looked up by text, column or right edge. A second print within one test needs
 * NovoDocumento first, so that the lookups no longer see the earlier output.
 */
#include "support/fichasImpressaoTeste.h"
#include "printing/sheets/fichaSocios.h"

#include <gtest/gtest.h>

using namespace zovi;
using namespace zovi::teste;

namespace {

using FichaSocios = ImpressaoFichasTeste;

// Amounts are integers scaled by 10000: 255000 prints as 25,50 and 40000 as 4,00. The number n
// goes into both N and the name, so a printed name can be traced back to its row.
QVariantMap Socio(const QString &ficha, int n, const QString &numero = "12345678901") {
    return {{"In_Ficha", ficha},
            {"N", n},
            {"Nu_CPF_CNPJ", numero},
            {"No_Nome_Empresarial", "Pessoa " + QString::number(n)},
            {"In_Qualificacao_Socio", "01"},
            {"Co_pais", "008"},
            {"Va_Percentual_Total", qlonglong(255000)},
            {"Va_Percentual_Votante", qlonglong(0)},
            {"Nu_CPF_Representante", ""},
            {"In_Qualificacao_Repre", "99"},
            {"Va_Lucro", qlonglong(10000)},
            {"Va_Juros_Capital", qlonglong(20000)},
            {"Va_Rendimentos", qlonglong(30000)},
            {"Va_IR_Retido_Fonte", qlonglong(40000)}};
}

// Only the rows of the sheet asked for, numbered by their own N.
TEST_F(FichaSocios, SoAsLinhasDaFicha) {
    // Neither row belongs to sheet 49, so the heading is printed but no partner block follows it.
    form.RsFicha = Registros({Socio("50A", 1), Socio("50B", 2)});
    ImprimeFichaSocios(form, "49");
    EXPECT_TRUE(FoiImpresso("ZOVI 2005"));
    EXPECT_FALSE(FoiImpresso("Nome Empresarial"));

    NovoDocumento();
    form.RsFicha = Registros({Socio("49", 1), Socio("50A", 2), Socio("49", 3), Socio("50A", 4)});
    ImprimeFichaSocios(form, "50A");
    // The prefix is the row's N padded to three digits, not a running count: the rows kept have N
    // 2 and 4, so a counter would give 001 and 002.
    EXPECT_EQ(Textos().filter(QRegularExpression("^\\d{3}\\.CPF/CNPJ: $")),
              QStringList({"002.CPF/CNPJ: ", "004.CPF/CNPJ: "}));
    EXPECT_EQ(Achado("Pessoa 2").coluna, 23);
    EXPECT_EQ(Achado("País:  ").texto, "País:  ALBANIA");
    EXPECT_EQ(Achado("Qualificação: ").texto,
              "Qualificação: Sócio Pessoa Física Residente no Brasil");
    // Va_IR_Retido_Fonte is 40000, printed as 4,00 and ending one unit before the page width.
    EXPECT_NEAR(FimDe(Achado("4,00")), Largura() - 1, 0.05);
}

// A foreign number of 9 characters prints nothing after the label, nor an empty representative
// CPF (no bare mask); the labels of 49 as quoted.
TEST_F(FichaSocios, Ficha49) {
    form.RsFicha = Registros({Socio("49", 7, "123456789")});
    ImprimeFichaSocios(form, "49");
    const zovi::teste::Impresso &rotulo = Achado("007.CPF/CNPJ: ");
    // Looks at everything that shares the label's line, since a number printed as a separate piece
    // would not show up in the label's own text. Empty pieces are tolerated.
    for (const zovi::teste::Impresso &impresso : impressora->impressos)
        if (impresso.linha == rotulo.linha)
            EXPECT_TRUE(impresso.texto == rotulo.texto || impresso.texto.isEmpty())
                << impresso.texto.toStdString();
    EXPECT_EQ(Achado(" Percentual S/Capital Total").coluna, 6);
    EXPECT_TRUE(Textos().contains("25,50"));
    EXPECT_TRUE(Textos().contains("0,00"));
    EXPECT_TRUE(Textos().contains(" CPF do Representante Legal: "));
    EXPECT_TRUE(Textos().contains(" Qualificação do Representante legal: "));
    EXPECT_EQ(Achado("Nome Empresarial: ").coluna, 6.6);
}

} // namespace
