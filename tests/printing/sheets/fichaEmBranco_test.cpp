/*
 * Prints blank sheets by their code on a recording page and checks the texts together with their
 * column, line, page and size. The expected values are either literal layouts or the same
 * configuration and line dictionary that the sheet engine loads. The fixture supplies the form,
 * the recorder and the message box. Printouts pile up in the recorder until NovoDocumento, so a
 * test that prints more than one sheet must either start a new document or skip the earlier texts.
 */
#include "support/fichasImpressaoTeste.h"
#include "printing/sheets/fichaEmBranco.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/estadoFicha.h"

#include <gtest/gtest.h>

using namespace zovi;
using namespace zovi::teste;

namespace {

using FichaEmBranco = ImpressaoFichasTeste;

// The texts after the sheet header (CNPJ line, "ZOVI ... Pag. n" and the title).
QStringList CorpoDe(const QStringList &textos) {
    // The list must begin at a sheet header, for exactly three texts are dropped; a list of three
    // or fewer gives an empty body.
    return textos.mid(3);
}

// A sheet code without a blank layout still gets its three header texts, and the printer is left
// with the size 9 font, not bold.
TEST_F(FichaEmBranco, CodigoSemModeloImprimeSoOCabecalho) {
    ImprimeFichaEmBranco(form, "45A");
    const QStringList textos = Textos();
    ASSERT_EQ(textos.size(), 3) << (caixa.exibidas.isEmpty()
                                        ? std::string()
                                        : caixa.exibidas[0].texto.toStdString());
    EXPECT_EQ(textos[0], "CNPJ 12.345.678/0001-95");
    // The title is compared with the loaded configuration instead of a literal, so it follows a
    // change in the sheet's description.
    FichaEmMontagem montagem;
    Carrega_Config_Ficha(montagem, 2, "45A");
    EXPECT_EQ(textos[2], montagem.RegConfigFicha.No_Descricao_Impressao);
    EXPECT_EQ(impressora->Fonte().pointSizeF(), 9);
    EXPECT_FALSE(impressora->Fonte().bold());
}

// The quarter heading and the seven lines of 107 characters in size 8, the same after another
// sheet was printed.
TEST_F(FichaEmBranco, Ficha19) {
    // Four apostrophes with 18 blanks between them make 58 characters; after a label padded to 49
    // they give the line of 107 checked below.
    const QString aspas =
        "'" + QString(18, ' ') + "'" + QString(18, ' ') + "'" + QString(18, ' ') + "'";
    const QStringList esperado = {
        "01.Identificação do Plano/Conjunto de Planos/FAPI:",
        "   Número de Planos: ",
        "   Plano/Conjunto de Planos/FAPI Patrocinado por: ",
        "   (   ) Pessoa(s) Física(s)    (   ) Pessoa(s) Jurídica(s)    (   ) Pessoa(s) "
        "Jurídica(s) Imune(s)    ",
        "   CNPJ do Principal Patrocinador/FAPI:",
        "   Discriminação",
        QString(12, ' ') + "1º Trimestre     2º Trimestre     3º Trimestre     4º Trimestre ",
        "   01. Parc. do Result. das Aplicações           " + aspas,
        "   02. (-) Compensações                          " + aspas,
        "   03. Base de Cálculo                           " + aspas,
        "   04. Cál. do Imposto à Aliq. de 20%            " + aspas,
        "   05. Contrib. do(s) Patrocinadore(s)           " + aspas,
        "   06. Limitador                                 " + aspas,
        "   07. Imposto                                   " + aspas};
    ImprimeFichaEmBranco(form, "37");
    // Sheet 37 is already in the recorder; counting its texts lets the comparison begin at the
    // header of sheet 19.
    const qsizetype antes = Textos().size();
    ImprimeFichaEmBranco(form, "19");
    EXPECT_EQ(CorpoDe(Textos().mid(antes)), esperado);
    const zovi::teste::Impresso &linha = Achado("   07. Imposto");
    EXPECT_EQ(linha.texto.size(), 107);
    EXPECT_EQ(linha.tamanho, 8);
    // The line is on page 2, so the sheet printed second does not end up under the first one on
    // page 1.
    EXPECT_EQ(linha.pagina, 2);
}

// As many lines as the dictionary gives; lines 0, 14 and 15 without the value place.
TEST_F(FichaEmBranco, Ficha44TemAsLinhasDoDicionario) {
    ImprimeFichaEmBranco(form, "44");
    FichaEmMontagem montagem;
    Carrega_Config_Ficha(montagem, 2, "44");
    Carrega_Dic_Linhas(montagem, 2, "44");
    ASSERT_GE(montagem.RegConfigFicha.Nu_Max_Linhas, 16);
    EXPECT_TRUE(FoiImpresso("Nome da Empresa: "));
    EXPECT_TRUE(FoiImpresso("Tipo de Empresa: "));
    QList<double> linhasComValor;
    for (const zovi::teste::Impresso &impresso : impressora->impressos)
        if (impresso.texto == "'    ") {
            linhasComValor.append(impresso.linha);
            // The text's end is measured, hence the tolerance; it must fall one column short of
            // the page width.
            EXPECT_NEAR(FimDe(impresso), Largura() - 1, 0.05);
        }
    EXPECT_EQ(linhasComValor.size(), montagem.RegConfigFicha.Nu_Max_Linhas - 3);
    // Each description at column 3; the value place on its line, but not on lines 0, 14, 15.
    const double tipo = Achado("Tipo de Empresa").linha;
    // Collects the descriptions by position: column 3, below the company type line. The pointers
    // refer to the recorder's own list, so nothing may be printed while they are in use.
    QList<const zovi::teste::Impresso *> descricoes;
    for (const zovi::teste::Impresso &impresso : impressora->impressos)
        if (impresso.coluna == 3 && impresso.linha > tipo && !impresso.texto.isEmpty())
            descricoes.append(&impresso);
    // Counts the printed descriptions apart from the dictionary index i, because lines with an
    // empty description are skipped and have no entry in descricoes.
    int d = 0;
    for (int i = 0; i < montagem.RegConfigFicha.Nu_Max_Linhas; ++i) {
        // The dictionary may hold fewer lines than Nu_Max_Linhas; those beyond its end count as
        // having no description.
        const QString descricao =
            i < montagem.LinhasFicha.size() ? montagem.LinhasFicha[i].descricao : QString();
        if (descricao.isEmpty())
            continue;
        ASSERT_LT(d, descricoes.size());
        EXPECT_EQ(descricoes[d]->texto, descricao);
        EXPECT_EQ(descricoes[d]->tamanho, 9);
        // The value place is matched to its description by an exact comparison of line positions,
        // so both must be printed at the very same line value.
        EXPECT_EQ(linhasComValor.contains(descricoes[d]->linha), i != 0 && i != 14 && i != 15) << i;
        ++d;
    }
    // Fails if the page has descriptions at column 3 that the dictionary does not give.
    EXPECT_EQ(d, descricoes.size());
}

// 39 and 41 differ in the export or import words, the arbitration line and the methods.
TEST_F(FichaEmBranco, Fichas39e41) {
    ImprimeFichaEmBranco(form, "39");
    const QStringList exportacao = CorpoDe(Textos());
    // Without a new document the second list would still begin with sheet 39, and CorpoDe would
    // drop the wrong header.
    NovoDocumento();
    ImprimeFichaEmBranco(form, "41");
    const QStringList importacao = CorpoDe(Textos());
    EXPECT_EQ(exportacao.first(), "Exportações: ");
    EXPECT_EQ(importacao.first(), "Importações: ");
    EXPECT_EQ(exportacao.filter("Operação Sujeita a Arbitramento").size(), 2);
    EXPECT_TRUE(importacao.filter("Operação Sujeita a Arbitramento").isEmpty());
    EXPECT_EQ(exportacao.filter("(  )PVEx - Preço de Venda nas Exportações").size(), 2);
    EXPECT_EQ(importacao.filter("(  )PIC - Preço Independentes Comparados").size(), 2);
    // The difference of two is the arbitration line, which sheet 39 prints twice and sheet 41 not
    // at all.
    EXPECT_EQ(exportacao.size(), importacao.size() + 2);
    // The recorder now holds sheet 41 only, so these positions are those of the import sheet, with
    // its first method beside the label.
    EXPECT_EQ(Achado("(  )PIC").coluna, 16);
    EXPECT_EQ(Achado("Método: ").linha, Achado("(  )PIC").linha);
}

// The blank places end at the right margin.
TEST_F(FichaEmBranco, LugaresEmBrancoADireita) {
    // The place is compared as a whole text, blanks included, so "  ,    " and "  ,      " are
    // different places. Sheet 55 has two cases because it prints both a comma place and a slash
    // place.
    struct Caso {
        QString ficha;
        QString lugar;
        int quantos;
    } casos[] = {{"55", "  ,    ", 3},    {"55", "  /  /   ", 2},    {"49", "  ,      ", 2},
                 {"50A", "  ,      ", 6}, {"52", "  ,         ", 5}, {"53", "  ,      ", 3}};
    for (const Caso &caso : casos) {
        // A fresh document for each case keeps the places of earlier sheets out of the count.
        NovoDocumento();
        ImprimeFichaEmBranco(form, caso.ficha);
        int quantos = 0;
        for (const zovi::teste::Impresso &impresso : impressora->impressos)
            if (impresso.texto == caso.lugar) {
                ++quantos;
                EXPECT_NEAR(FimDe(impresso), Largura() - 1, 0.05) << caso.ficha.toStdString();
            }
        EXPECT_EQ(quantos, caso.quantos) << caso.ficha.toStdString();
    }
}

// The misspelt label is the printed text.
TEST_F(FichaEmBranco, Ficha37) {
    ImprimeFichaEmBranco(form, "37");
    EXPECT_EQ(Achado("Beneficío Fiscal:").coluna, 3);
    const zovi::teste::Impresso &isencao = Achado("( ) Isenção");
    EXPECT_EQ(isencao.coluna, 20);
    EXPECT_EQ(isencao.linha, Achado("Beneficío Fiscal:").linha);
    // Both options are one printed text with 13 blanks between them, so the second has no column
    // of its own to check.
    EXPECT_EQ(Achado("( ) Redução por Reinvestimento").texto,
              "( ) Redução por Reinvestimento" + QString(13, ' ') + "( ) Exportação");
    EXPECT_EQ(Achado("( ) Outros").coluna, 59);
}

// With the flag set before the call not even the sheet header is printed.
TEST_F(FichaEmBranco, CancelamentoNaoImprime) {
    form.CancelaImpressao = true;
    ImprimeFichaEmBranco(form, "19");
    EXPECT_TRUE(impressora->impressos.isEmpty());
}

} // namespace
