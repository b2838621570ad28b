/*
 * Prints one sheet from each family of printers to a real PDF file, extracts the text again and
 * looks for expected passages in it. Each case replaces the fixture's printer with one that writes
 * a new file, attaches it to form, loads the rows, prints, and finishes the file before reading
 * it. The shared flag ImpressaoFichaCorrente stays on for the whole loop and is turned off
 * afterwards.
 */
#include "printing/sheets/fichaEmBranco.h"
#include "printing/sheets/fichaSocios.h"
#include "printing/sheets/fichasCadastrais.h"
#include "printing/sheets/fichasComercioExterior.h"
#include "printing/sheets/fichasEstabelecimento.h"
#include "printing/sheets/fichasExterior.h"
#include "printing/sheets/fichasLista.h"
#include "printkit/paginaImpressao.h"
#include "shell/estadoComandos.h"
#include "store/estabelecimentoCorrente.h"
#include "support/fichasImpressaoTeste.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zovi;
using namespace zovi::teste;

namespace {

using PdfFichas = ImpressaoFichasTeste;

// One sheet of each family of printers, written to PDF and read back through pdftotext.
TEST_F(PdfFichas, CadaFamiliaChegaAoPdf) {
    // The passages in trechos are written with single blanks and must each fit on one line,
    // because the extracted text is tidied line by line before the search. A family with no rows
    // prints from the declaration or a blank model.
    struct Caso {
        QString familia;
        QList<QVariantMap> linhas;
        std::function<void(FormImpressao &)> imprime;
        QStringList trechos;
    } casos[] = {
        {"modelos",
         {},
         [](FormImpressao &f) { ImprimeFichaEmBranco(f, "37"); },
         {"Beneficío Fiscal:", "( ) Redução de 75%"}},
        {"cadastro",
         {},
         ImprimeFicha01,
         {"CNPJ: 12.345.678/0001-95", "Forma de Tributação do Lucro: Lucro Real"}},
        {"listas",
         {{{"N", 1},
           {"Nu_CNPJ", "11222333000181"},
           {"No_Empresarial", "Coligada"},
           {"Va_Total", qlonglong(10000000)},
           {"Va_Percentual_Total", qlonglong(100000)},
           {"Va_Percentual_Votante", qlonglong(200000)},
           {"Va_Result_Patrimonial", qlonglong(0)},
           {"Co_pais", "004"}}},
         ImprimeFicha51,
         {"0001.CNPJ:", "11.222.333/0001-81", "Percentual sobre o Capital Total: 10,00%"}},
        {"sócios",
         {{{"In_Ficha", "50B"},
           {"N", 4},
           {"Nu_CPF_CNPJ", "12345678901"},
           {"No_Nome_Empresarial", "Dirigente"},
           {"Va_Rendimentos", qlonglong(15000000)},
           {"Va_IR_Retido_Fonte", qlonglong(0)}}},
         [](FormImpressao &f) { ImprimeFichaSocios(f, "50B"); },
         {"004.CPF: 123.456.789-01", "Nome: Dirigente", "Rendimentos: 1.500,00"}},
        {"comércio exterior",
         {{{"Co_Tipo_Operacao", "5"},
           {"Nu_Ordem", 2},
           {"Va_Total", qlonglong(10000)},
           {"Va_Ajuste", qlonglong(20000)}}},
         [](FormImpressao &f) { ImprimeOperacoesTC(f, "41"); },
         {"2.Importações: Não Especificadas", "Valor do Ajuste: 2,00"}},
        {"estabelecimentos",
         {{{"in_mes", 1},
           {"In_Periodo", "00"},
           {"In_Movimento", "1"},
           {"In_Credor_Devedor", "1"},
           {"Linha_01", qlonglong(0)},
           {"Linha_02", qlonglong(0)},
           {"Linha_03", qlonglong(0)},
           {"Linha_04", qlonglong(0)}}},
         ImprimeFicha29,
         {"CNPJ do Estabelecimento: 12.345.678/0001-91", "Credor/Devedor: CREDOR",
          "Período: Mensal"}},
        {"exterior",
         {{{"Nu_Ordem", 1},
           {"Co_Tipo_Bem", "0101"},
           {"No_PAIS", "ALBANIA"},
           {"No_Descricao", "Apartamento"},
           {"Va_AnoAnterior", qlonglong(0)},
           {"Va_AnoCalendario", qlonglong(0)}}},
         ImprimeFicha54,
         {"0001.Tipo de Ativo: 0101 - Prédio residencial", "Valor em 31/12/2003 (R$):"}},
    };
    // Global state read outside this test, so it is paired with the reset after the loop.
    ImpressaoFichaCorrente = true;
    RegEstabelecimento.Nu_CNPJ_Estabelecimento = "000191";
    int documento = 0;
    for (const Caso &caso : casos) {
        // The number is raised before use, giving familia1.pdf, familia2.pdf and so on, so no case
        // reads another's file.
        const QString arquivo = pastaPdf.filePath(QString("familia%1.pdf").arg(++documento));
        // The assignment below destroys the previous printer; clearing the pointer first keeps
        // form from holding the address of a dead object.
        form.impressora = nullptr;
        impressora = std::make_unique<PaginaGravada>(arquivo);
        impressora->DefineFonte("Courier New", 11);
        form.impressora = impressora.get();
        // Page numbering goes back to zero so that each document's header says Pag. 1, as expected
        // below.
        form.PaginaImpressao = 0;
        form.RsFicha = Registros(caso.linhas);
        caso.imprime(form);
        // The file has to be complete before its text can be extracted.
        impressora->Termina();
        const QString texto = PaginasPdf(arquivo).join('\n');
        QString simplificado;
        // Extraction can put several blanks between texts printed at separate columns. Each line
        // is trimmed and its runs of blanks reduced to one; line breaks are kept, so a passage
        // cannot match across two lines.
        for (const QString &linha : texto.split('\n'))
            simplificado += linha.simplified() + "\n";
        EXPECT_TRUE(simplificado.contains("ZOVI 2005 Ano-Calendário 2004 Pag. 1"))
            << caso.familia.toStdString() << "\n"
            << texto.toStdString();
        for (const QString &trecho : caso.trechos)
            EXPECT_TRUE(simplificado.contains(trecho))
                << caso.familia.toStdString() << ": " << trecho.toStdString() << "\n"
                << texto.toStdString();
    }
    // The checks inside the loop are EXPECTs, which let a failing case continue, so control still
    // reaches this reset.
    ImpressaoFichaCorrente = false;
    // Checked once for all the families: a message shown by any of the cases above fails the test.
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

} // namespace
