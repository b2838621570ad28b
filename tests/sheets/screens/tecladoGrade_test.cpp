#include "sheets/screens/apoioTelas.h"

#include "sheets/screens/tecladoGrade.h"

namespace zovi::teste {
namespace {

class TecladoGrade : public TesteGrade {
protected:
    void SetUp() override {
        TesteTelas::SetUp();
        // 0 money kind 1, 1 money kind 2, 2 money kind 3, 3 total, 4 text of 10, 5 integer
        MontaFichaSintetica(montagem, {{CaptacaoDigitavel, "1", MascaraMoeda},
                                       {CaptacaoDigitavel, "2", MascaraMoeda},
                                       {CaptacaoDigitavel, "3", MascaraMoeda},
                                       {CaptacaoTotal, "2", MascaraMoeda, "="},
                                       {CaptacaoDigitavel, "0", QString(10, '@')},
                                       {CaptacaoDigitavel, "1", "###,###,###,##0"}});
        grade.r = 0;
    }

    // Types the text into an empty cell of the row; the editor's text.
    QString Digita(int linha, const QString &teclas) {
        grade.r = linha;
        grade.editando = false;
        montagem.ArrayGrid(linha, 2).clear();
        grade.Digita(teclas);
        return grade.editando ? grade.texto : QString();
    }
};

TEST_F(TecladoGrade, ValorMonetarioSegueMascara) {
    struct Caso {
        int linha;
        QString teclas;
        QString esperado;
    } casos[] = {
        {0, "123456789012", "123456789012"},
        {0, "1234567890123", "123456789012"}, // a 13th integer digit is refused
        {0, "12,345", "12,34"},               // two decimals
        {0, ",5", "0,5"},                     // "," first gives "0,"
        {0, ".5", "0,5"},
        {0, "12.3", "12,3"},  // "." inside a number becomes ","
        {0, "1,2,3", "1,23"}, // a second comma is refused
        {0, "-5", "5"},       // kind 1: no minus
        {0, "abc", ""},       // letters only under text masks
        {4, "Ab (x)", "Ab (x)"},
        {4, "abcdefghijk", "abcdefghij"},
        {5, "12,5", "125"}, // no decimals: the comma is refused
        {0, QString::fromUtf8("é1"), "1"},
        {3, "5", ""}, // a total takes nothing
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Digita(c.linha, c.teclas), c.esperado) << c.teclas.toStdString();
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    // The minus refused on a line without negatives is the one refusal that says why.
    EXPECT_EQ(grade.recusas,
              QStringList{QString::fromUtf8("Esta linha não admite valor negativo.")});
}

TEST_F(TecladoGrade, VirgulaInicialPoeCursorAposZero) {
    Digita(0, ",");
    EXPECT_EQ(grade.texto, "0,");
    EXPECT_EQ(grade.cursor, 2);
}

TEST_F(TecladoGrade, SelecaoPermiteSubstituirDigitos) {
    Digita(0, "123456789012");
    grade.cursor = 0;
    grade.selecao = 3;
    grade.Digita("9");
    EXPECT_EQ(grade.texto, "9456789012");
}

TEST_F(TecladoGrade, MenosPerguntaPeloTipoDoValor) {
    caixa.Responde(Caixa::RespSim);
    EXPECT_EQ(Digita(1, "-"), "-");
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, Mensagem("001410"));
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::SimNao + Caixa::Pergunta + Caixa::SegundoBotao);
    grade.Digita(",");
    EXPECT_EQ(grade.texto, "-0,");
    grade.Digita("5");
    EXPECT_EQ(grade.texto, "-0,5");

    // A digit cannot go before the minus; "." after a lone minus is refused.
    grade.cursor = 0;
    grade.Digita("7");
    EXPECT_EQ(grade.texto, "-0,5");
    caixa.Responde(Caixa::RespSim);
    Digita(1, "-.");
    EXPECT_EQ(grade.texto, "-");

    caixa.exibidas.clear();
    caixa.Responde(Caixa::RespNao);
    EXPECT_EQ(Digita(2, "-"), "");
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, Mensagem("001390"));
}

TEST_F(TecladoGrade, PontoEmCampoTextoSomeNaTeclaSeguinte) {
    EXPECT_EQ(Digita(4, "a.b"), "ab");
    EXPECT_EQ(Digita(4, "a."), "a.");
}

TEST_F(TecladoGrade, TeclasDeFuncao) {
    struct Caso {
        int tecla;
        int shift;
        int resultado;
    } casos[] = {
        {116, 0, 0}, // F5
        {TeclaGrade::F12, 0, 0},
        {TeclaGrade::Insert, TeclaGrade::Shift, 0},
        {TeclaGrade::F1, 0, TeclaGrade::F1}, // left to the window
        {TeclaGrade::MenosNumerico, 0, TeclaGrade::MenosNumerico},
        {TeclaGrade::F4, TeclaGrade::Alt, TeclaGrade::F4},
        {65, 0, 65}, // other keys to the grid
    };
    for (const Caso &c : casos) {
        int tecla = c.tecla;
        Grid_KeyDown(tecla, c.shift, grade);
        EXPECT_EQ(tecla, c.resultado) << c.tecla;
    }
}

TEST_F(TecladoGrade, EnterComSinalIsoladoGravaZeroEAvanca) {
    caixa.Responde(Caixa::RespSim);
    Digita(1, "-");
    ASSERT_EQ(grade.texto, "-");
    grade.Tecla(TeclaGrade::Enter);
    EXPECT_EQ(montagem.ArrayGrid(1, 2), "0");
    EXPECT_EQ(grade.r, 2);
}

} // namespace
} // namespace zovi::teste
