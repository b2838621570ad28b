#include "sheets/screens/janelasTelas.h"

#include "store/periodosDeclaracao.h"

#include <QTableView>

namespace zovi::teste {
namespace {

struct Volta {
    int forma;
    const char *ficha;
    const char *janela;
    int largura;
};

// Sheets of one and of two value columns per period, wide enough to show several periods at
// once and narrow enough to scroll.
const Volta Voltas[] = {
    {5, "04A", "frmGenericoDuasColunas", 1366},      {5, "04A", "frmGenericoDuasColunas", 640},
    {1, "24", "frmGenericoDuasColunasMensal", 1366}, {1, "24", "frmGenericoDuasColunasMensal", 640},
    {1, "11", "frmGenericoEstimativa", 1366},        {1, "11", "frmGenericoEstimativa", 700},
    {1, "16", "frmGenericoEstimativa", 1366},        {1, "16", "frmGenericoEstimativa", 700},
};

class SetaEsquerda : public JanelasTelas, public ::testing::WithParamInterface<Volta> {
protected:
    // Whether the whole column shows in the value split.
    bool Visivel(int coluna) const {
        QTableView *v = grade->Valores();
        const int x = v->columnViewportPosition(coluna);
        return x >= 0 && x + v->columnWidth(coluna) <= v->viewport()->width();
    }
};

// Right walks to the last period; from there each Left goes to the column just before,
// scrolled into view, down to the sheet's first column, where Left stays.
TEST_P(SetaEsquerda, VoltaColunaAColunaAtePrimeiroPeriodo) {
    const Volta &v = GetParam();
    Declaracao(PerfilCompleto(v.forma));
    Abre(v.ficha, v.janela, v.largura, 700);
    const int primeira = Montagem().RegConfigFicha.Nu_Pri_Col_Captacaocol1;
    const int ultima = Montagem().RegConfigFicha.Nu_Max_Colunas;
    ASSERT_GT(ultima, primeira + 1);
    for (int k = 0; k < 2 * ultima && grade->ColunaCorrente() < ultima; ++k)
        Tecla(Qt::Key_Right);
    ASSERT_EQ(grade->ColunaCorrente(), ultima);
    for (int esperada = ultima - 1; esperada >= primeira; --esperada) {
        Tecla(Qt::Key_Left);
        ASSERT_EQ(grade->ColunaCorrente(), esperada);
        EXPECT_TRUE(Visivel(esperada)) << esperada;
    }
    Tecla(Qt::Key_Left);
    EXPECT_EQ(grade->ColunaCorrente(), primeira);
    EXPECT_TRUE(Visivel(primeira));
}

INSTANTIATE_TEST_SUITE_P(FichasDePeriodos, SetaEsquerda, ::testing::ValuesIn(Voltas),
                         [](const ::testing::TestParamInfo<Volta> &info) {
                             return std::string("Ficha") + info.param.ficha + "_" +
                                    std::to_string(info.param.largura);
                         });

using SetaEsquerdaFicha25 = JanelasTelas;

// Sheet 25 keeps no first column for January: the grid opens on January's second, and Left
// goes no further back.
TEST_F(SetaEsquerdaFicha25, ParaNaSegundaColunaDeJaneiro) {
    Declaracao(PerfilCompleto(1));
    Abre("25", "frmGenericoDuasColunasMensal", 1366, 700);
    ASSERT_EQ(grade->ColunaCorrente(), 3);
    Tecla(Qt::Key_Left);
    EXPECT_EQ(grade->ColunaCorrente(), 3);
    Tecla(Qt::Key_Right);
    Tecla(Qt::Key_Left);
    Tecla(Qt::Key_Left);
    EXPECT_EQ(grade->ColunaCorrente(), 3);
}

} // namespace
} // namespace zovi::teste
