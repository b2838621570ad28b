/*
 * Checks how the declarations list turns stored values into cell text, sizes its columns and shows
 * an entry's full text as a tooltip. Formatting is tested on plain values; the other two tests
 * build and show real Qt widgets, so they need a running GUI application.
 */
#include "store/listaDeclaracoes.h"
#include "widgets/qtListaDeclaracoes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>

using namespace zovi;

namespace {

// The column number picks the rule: 31122004 in column 5 becomes 31/12/2004, while column 1 passes
// through. Codes may arrive as text or number, and code 8 in column 4 gives an empty cell. In
// column 5 a zero or empty date is blank, but two spaces stay as they are.
TEST(ListaDeclaracoes, FormataCelulas) {
    struct Caso {
        int coluna;
        QVariant valor;
        QString esperado;
    } casos[] = {
        {0, "11222333000181", "11.222.333/0001-81"},
        {1, "EMPRESA X", "EMPRESA X"},
        {2, "1", "Retificadora"},
        {2, "0", "Original"},
        {4, "7", "Desenquadramento"},
        {4, 3, "Incorporação/Incorporada"},
        {4, "8", ""},
        {5, "00000000", ""},
        {5, 0, ""},
        {5, "", ""},
        {5, "  ", "  "},
        {5, "31122004", "31/12/2004"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FormataCelulaLista(c.coluna, c.valor), c.esperado)
            << c.coluna << " " << c.valor.toString().toStdString();
}

TEST(ListaDeclaracoes, ColunasMostramTituloEValorInteiros) {
    const QStringList titulos = {"CNPJ",           "Nome Empresarial", "Tipo",
                                 "Ano-calendário", "Situação",         "Data"};
    const QStringList valores = {"11.222.333/0001-81",         "EMPRESA",   "Retificadora", "2005",
                                 "Incorporação/Incorporadora", "31/12/2005"};
    QStandardItemModel modelo(1, 6);
    modelo.setHorizontalHeaderLabels(titulos);
    for (int i = 0; i < 6; ++i)
        modelo.setItem(0, i, new QStandardItem(valores[i]));
    QTableView grade;
    grade.setModel(&modelo);
    grade.resize(685, 189);
    LarguraColunasListaDeclaracoes(&grade);
    grade.show();
    QCoreApplication::processEvents();
    // Column 1 is left out: its text may be cut, so it only has to keep some width.
    for (int i : {0, 2, 3, 4, 5}) {
        EXPECT_GE(grade.columnWidth(i),
                  grade.horizontalHeader()->fontMetrics().horizontalAdvance(titulos[i]))
            << i;
        EXPECT_GE(grade.columnWidth(i), grade.fontMetrics().horizontalAdvance(valores[i])) << i;
    }
    EXPECT_GT(grade.columnWidth(1), 0);
}

TEST(ListaDeclaracoes, TooltipDoItemSobOMouse) {
    QListWidget lista;
    lista.addItems({"C:/um/caminho/muito/longo/arquivo.dec", "outro.dec"});
    lista.resize(200, 300);
    lista.show();
    const QRect primeiro = lista.visualItemRect(lista.item(0));
    MostraItemListaTooltip(&lista, primeiro.center());
    EXPECT_EQ(lista.toolTip(), "C:/um/caminho/muito/longo/arquivo.dec");
    // With two entries in a view 300 high, y = 290 hits no item, so the earlier tooltip must be
    // cleared.
    MostraItemListaTooltip(&lista, QPoint(5, 290)); // below the last entry
    EXPECT_EQ(lista.toolTip(), "");
}

} // namespace
