/*
 * Checks the sheets for pension plans (19), establishments (28 and 29), companies abroad (43 and
 * 44) and assets abroad (54). Most tests put hand-made rows in the form and look at the captured
 * print, but those of 43 and 44 insert a real company row, because the heading of 44 looks the
 * company up by its sequence number. Some sheets also depend on shared state: RegEstabelecimento
 * for the establishment and SeqEmpresaCorrente for the company, which printing sheet 43 sets and
 * the heading of 44 uses.
 */
#include "support/fichasImpressaoTeste.h"
#include "support/linhasTeste.h"
#include "printing/sheets/fichaEmBranco.h"
#include "printing/sheets/fichaRet.h"
#include "printing/sheets/fichasEstabelecimento.h"
#include "printing/sheets/fichasExterior.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/periodosFicha.h"

#include <gtest/gtest.h>

using namespace zovi;
using namespace zovi::teste;

namespace {

using FichasEstabelecimentoExterior = ImpressaoFichasTeste;

QVariantMap Plano(int n, bool fisica, bool juridica, bool imune) {
    QVariantMap plano = {{"N", n},
                         {"No_Identificacao_Plano", "Plano"},
                         {"Nu_Planos", 2},
                         {"In_Pessoa_Fisica", fisica},
                         {"In_Pessoa_Juridica", juridica},
                         {"In_Pessoa_Imune", imune},
                         {"Nu_CNPJ_Patrocinador", ""}};
    // Fills Linha_01 to Linha_28, seven lines for each of four quarters. Every value equals its
    // own line number once printed, so Linha_08 shows 8,00 and a value read from the wrong column
    // is noticed.
    for (int linha = 1; linha <= 28; ++linha)
        plano[QString("Linha_%1").arg(linha, 2, 10, QLatin1Char('0'))] = qlonglong(linha) * 10000;
    return plano;
}

// Lines 02 to 07 carry values for legal-entity sponsors only; a plan with no sponsor ticked shows
// them empty even after a plan that showed them.
TEST_F(FichasEstabelecimentoExterior, Ficha19ValoresPorPatrocinador) {
    // The order matters: the plan with legal-entity sponsors comes first, so that values left over
    // from it would show up in the two plans after it.
    form.RsFicha = Registros({Plano(1, false, true, false), Plano(2, false, false, false),
                              Plano(3, false, false, true)});
    ImprimeFicha19(form);
    const QStringList linhas02 = Textos().filter("   02.(-)Compensações");
    ASSERT_EQ(linhas02.size(), 3);
    // The label is padded to 36 characters, so a longer text means that values follow it. The
    // other two plans must end exactly at the padding.
    EXPECT_GT(linhas02[0].size(), 36);
    EXPECT_EQ(linhas02[1], "   02.(-)Compensações               ");
    EXPECT_EQ(linhas02[2], "   02.(-)Compensações               ");
    const QStringList linhas01 = Textos().filter("   01.Parc. do Result. Aplicações");
    ASSERT_EQ(linhas01.size(), 3);
    // The quarters in use are asked for instead of assumed, one character per quarter with 1 for
    // those that apply, so the expected text below follows the declaration's period.
    const QString trimestres = TrimestresDaFicha("19");
    QString esperado = "   01.Parc. do Result. Aplicações   ";
    const QStringList valores = {"1,00", "8,00", "15,00", "22,00"};
    // A quarter that does not apply still takes its 18 characters, as blanks, to keep later
    // quarters in their columns. One space separates the quarters, with none after the fourth.
    for (int q = 0; q < 4; ++q)
        esperado += trimestres[q] == '1' ? valores[q].rightJustified(18) + (q < 3 ? " " : "")
                                         : QString(q < 3 ? 19 : 18, ' ');
    EXPECT_EQ(linhas01[2], esperado);
    EXPECT_EQ(Achado("01.Identificação").texto,
              "01.Identificação do Plano/Conjunto de Planos/FAPI:");
    EXPECT_TRUE(Textos().contains("   (   ) Pessoa(s) Física(s)    ( X ) Pessoa(s) Jurídica(s)    "
                                  "(   ) Pessoa(s) Jurídica(s) Imune(s)    "));
    // The first quarter's title is padded to 18 characters and the other three to 16, so the
    // header does not use the same widths as the values below it.
    EXPECT_EQ(Achado("   Discriminação").texto,
              "   Discriminação" + QString(5, ' ') + QString("1º Trimestre").rightJustified(18) +
                  " " + QString("2º Trimestre").rightJustified(16) + " " +
                  QString("3º Trimestre").rightJustified(16) + " " +
                  QString("4º Trimestre").rightJustified(16) + " ");
    EXPECT_EQ(Achado("   07.Imposto").tamanho, 8);
}

// The establishment's CNPJ is the declaration's root and its six characters, on 28 and 29.
TEST_F(FichasEstabelecimentoExterior, CnpjDoEstabelecimento) {
    // Only the last six digits are kept for the establishment. With the declaration's root
    // 12345678 in front, 000191 prints as 12.345.678/0001-91.
    RegEstabelecimento.Nu_CNPJ_Estabelecimento = "000191";
    // The period is stored as day and month, and the year comes from outside the row: 0101 and
    // 3006 print as 01/01/2004 and 30/06/2004. The activity code is empty, yet its label must
    // still be printed.
    form.RsFicha = Registros({{{"Nu_CNPJ_Estabelecimento", "000191"},
                               {"Co_Tipo_Estabelecimento", "02"},
                               {"Co_Atividade_Economica", ""},
                               {"In_Substituto", false},
                               {"In_Substituido", true},
                               {"In_Escrit_Eletronico", "2"},
                               {"Da_Periodo_Inicial", "0101"},
                               {"Da_Periodo_Final", "3006"}}});
    ImprimeFicha28(form);
    EXPECT_EQ(Achado("CNPJ do Estabelecimento: ").texto,
              "CNPJ do Estabelecimento: 12.345.678/0001-91");
    EXPECT_EQ(Achado("Industrial / Beneficiamento").coluna, 8);
    EXPECT_TRUE(FoiImpresso("Código da Atividade Ecônomica"));
    EXPECT_EQ(Achado("Regime Especial").texto,
              "Regime Especial de Substituição Tributária Substituto: Não     Substituído: Sim");
    EXPECT_EQ(Achado("Escrituração").texto, "Escrituração por Processamento Eletrônico: Não");
    EXPECT_EQ(Achado("Período:").texto, "Período:  01/01/2004  a  30/06/2004");

    NovoDocumento();
    form.RsFicha = Registros({{{"in_mes", 3},
                               {"In_Periodo", "02"},
                               {"In_Movimento", "0"},
                               {"In_Credor_Devedor", "0"},
                               {"Linha_01", qlonglong(10000)},
                               {"Linha_02", QVariant()},
                               {"Linha_03", qlonglong(0)},
                               {"Linha_04", qlonglong(123456789)}}});
    ImprimeFicha29(form);
    EXPECT_EQ(Achado("CNPJ do Estabelecimento: ").texto,
              "CNPJ do Estabelecimento: 12.345.678/0001-91");
    // The month number indexes aMeses directly, without subtracting one: 3 is aMeses[3].
    EXPECT_EQ(Achado("Mês: ").texto, "Mês: " + aMeses[3]);
    EXPECT_EQ(Achado("Período: ").texto, "Período: 2º Decêndio");
    EXPECT_EQ(Achado("Existe Movimento").texto, "Existe Movimento no Período: Não");
    const zovi::teste::Impresso &credor = Achado("Credor/Devedor");
    EXPECT_EQ(credor.texto, "Credor/Devedor: DEVEDOR");
    EXPECT_NEAR(FimDe(credor), Largura() - 1, 0.05);
    // Linha_04 is 123456789, which is 12345.6789 after dividing by 10000, and prints rounded to
    // two decimals as 12.345,68.
    EXPECT_NEAR(FimDe(Achado("12.345,68")), Largura() - 1, 0.05);
}

// Sheet 43: a blank type prints no type line; sheet 44's heading then prints it empty.
TEST_F(FichasEstabelecimentoExterior, EmpresaSemTipo) {
    const qint64 seq = InsereLinha("LE_LUCROS_EXTERIOR", {{"In_Declaracao", chave},
                                                          {"No_Empresa", "Filha"},
                                                          {"In_Tipo_Empresa", ""},
                                                          {"No_PAIS", "ALBANIA"}});
    // Reads the inserted company back, so that the parent record has the table's real columns,
    // including the sequence number that the sheet needs.
    QSqlQuery empresa = Executa("SELECT * FROM LE_LUCROS_EXTERIOR WHERE In_Seq_Empresa = ?", {seq});
    ASSERT_TRUE(empresa.next());
    form.RsFichaPai.registros = {empresa.record()};
    ImprimeFicha43Pasta(form);
    EXPECT_FALSE(FoiImpresso("Tipo de Empresa"));
    // Printing sheet 43 records which company it printed. The heading of 44 further down relies on
    // this, so the two calls cannot be swapped.
    EXPECT_EQ(SeqEmpresaCorrente, seq);
    EXPECT_EQ(Achado("Participação ").coluna, 3);
    // The inserted row gives no percentage, and the sheet prints it as 0,00% instead of leaving it
    // blank.
    EXPECT_NEAR(FimDe(Achado("0,00%")), Largura() - 1, 0.05);
    NovoDocumento();
    ImprimeCabecFicha44(form);
    // With no type name, 30 spaces still stand between the label and the country, so the country
    // keeps its place on the line.
    EXPECT_EQ(Achado("Tipo de Empresa").texto,
              "Tipo de Empresa: " + QString(30, ' ') + "Nome do País: ALBANIA");
    EXPECT_EQ(Achado("Nome da Empresa").texto, "Nome da Empresa: Filha");
}

// A type above "4" has no name: the heading prints it empty instead of failing.
TEST_F(FichasEstabelecimentoExterior, Cabecalho44ComTipoDesconhecido) {
    // Sets the company directly, without printing sheet 43, because the heading needs just the
    // sequence number of a stored row.
    SeqEmpresaCorrente = InsereLinha("LE_LUCROS_EXTERIOR", {{"In_Declaracao", chave},
                                                            {"No_Empresa", "Filha"},
                                                            {"In_Tipo_Empresa", "7"},
                                                            {"No_PAIS", "CHILE"}});
    ImprimeCabecFicha44(form);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(Achado("Tipo de Empresa").texto,
              "Tipo de Empresa: " + QString(30, ' ') + "Nome do País: CHILE");

    // A deleted company: the labels with empty values.
    SeqEmpresaCorrente = 999;
    NovoDocumento();
    ImprimeCabecFicha44(form);
    EXPECT_EQ(Achado("Nome da Empresa").texto, "Nome da Empresa: ");
}

// The period starting on the first of January labels the first value with the last day of the
// year before.
TEST_F(FichasEstabelecimentoExterior, Ficha54) {
    // Order number 1 prints as 0001, and type 0101 is followed by its name. The previous year's
    // 10000000 prints as 1.000,00 after scaling.
    form.RsFicha = Registros({{{"Nu_Ordem", 1},
                               {"Co_Tipo_Bem", "0101"},
                               {"No_PAIS", "ALBANIA"},
                               {"No_Descricao", "Apartamento"},
                               {"Va_AnoAnterior", qlonglong(10000000)},
                               {"Va_AnoCalendario", qlonglong(20000000)}}});
    ImprimeFicha54(form);
    EXPECT_EQ(Achado("0001.").texto, "0001.Tipo de Ativo: 0101 - Prédio residencial");
    EXPECT_EQ(Achado("     Valor em").texto, "     Valor em 31/12/2003 (R$):  ");
    // Both value lines begin with the same words, so the second is taken by its position in the
    // filtered list. It carries the last day of the declaration's own period.
    EXPECT_EQ(Textos().filter("     Valor em")[1], "     Valor em 31/12/2004 (R$):  ");
    EXPECT_NEAR(FimDe(Achado("1.000,00")), Largura() - 1, 0.05);
    EXPECT_EQ(Achado("Apartamento").coluna, 21);
}

} // namespace
