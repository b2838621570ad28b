/*
 * Checks what the builder demands of the sheets' line files and, at the end, the parsers of
 * formula and transport texts. The fixture tests mostly go through Verifica, which spoils a file,
 * builds, looks for the expected place and reason in the error and restores the file; Monta
 * returns an empty text when the data is accepted. The NotacaoLinhas tests call AnalisaFormula and
 * AnalisaTransporte directly and build nothing, so a failure there points to the notation and not
 * to the dictionary.
 */
#include "montabase/notacaoLinhas.h"
#include "support/copiaDados.h"

#include <QDir>
#include <QFile>

using namespace zovi;
using namespace zovi::montagem;

namespace {

class ValidaLinhas : public teste::CopiaDados {
protected:
    // `de` must occur in the file as it stands; `local` and `esperado` must both appear in the
    // error, in either order.
    struct Caso {
        const char *arquivo;
        QByteArray de, para;
        const char *local, *esperado;
    };
    // Each case spoils one line file and expects the builder to stop at that line.
    void Verifica(const QList<Caso> &casos) {
        for (const auto &c : casos) {
            Troca(c.arquivo, c.de, c.para);
            const std::string erro = Monta();
            // The replacement text labels a failure, since several cases share the same file and
            // line.
            EXPECT_NE(erro.find(c.local), std::string::npos) << c.para.data() << ": " << erro;
            EXPECT_NE(erro.find(c.esperado), std::string::npos) << c.para.data() << ": " << erro;
            // Restoring after the build, not before the next case, also gives the original file to
            // the code that follows Verifica in a test.
            Restaura(c.arquivo);
        }
    }
};

const char *const Custos = "dictionary/DIC_LINHAS/04C.tsv";

TEST_F(ValidaLinhas, LinhasDoRepositorioPassam) {
    EXPECT_EQ(Monta(), "");
}

// In_Captacao decides what else a line carries: 2 without Ds_Total and 4 without Ds_Transp are
// refused, 1 may not have a Ds_Total, 6 demands a zero In_Valor and zero masks, and 8 is outside
// the range 1 to 7.
TEST_F(ValidaLinhas, CaptacaoExigeFormulaOuTransporte) {
    Verifica({
        {Custos, "\t2\t4\t1\t1\t01+02\t", "\t2\t4\t1\t1\t\t", "04C.tsv:4:", "sem Ds_Total"},
        {Custos, "GANHOS\t1\t0\t2\t4\t1\t1\t01+02\t\t", "GANHOS\t1\t0\t4\t4\t1\t1\t\t\t",
         "04C.tsv:4:", "sem Ds_Transp"},
        {Custos, "Seguros\t0\t0\t1\t1\t1\t1\t\t", "Seguros\t0\t0\t1\t1\t1\t1\t01\t",
         "04C.tsv:2:", "só linhas de total (2) ou fórmula (3) têm Ds_Total"},
        {Custos, "Seguros\t0\t0\t1\t1\t1\t1", "Seguros\t0\t0\t6\t1\t1\t1",
         "04C.tsv:2:", "In_Valor 0 e máscaras 0"},
        {Custos, "Seguros\t0\t0\t1\t1\t1\t1", "Seguros\t0\t0\t8\t1\t1\t1",
         "04C.tsv:2:", "In_Captacao deve ser de 1 a 7"},
    });
    // A file-only line outside the layout repeating an item.
    Escreve(Custos, "17\t1\tRepetida\t0\t3\t6\t0\t0\t0\t\t\t0\t0\t0\t0\t0\n", true);
    const std::string erro = Monta();
    EXPECT_NE(erro.find("04C.tsv:18:"), std::string::npos) << erro;
    EXPECT_NE(erro.find("item repetido"), std::string::npos) << erro;
}

// Item 03 adds 01+02. Changed to 01+09 it depends on item 09, which in turn leads back to 03,
// hence the reported loop. The other cases spoil the 09-15 of item 16.
TEST_F(ValidaLinhas, FormulaSegueANotacaoECitaItensDaFicha) {
    Verifica({
        {Custos, "\t09-15\t", "\t09-15%\t", "04C.tsv:17:", "pede um número"},
        {Custos, "\t09-15\t", "\t09-(15\t", "04C.tsv:17:", "grupo sem \")\""},
        {Custos, "\t09-15\t", "\t09-17\t", "04C.tsv:17:", "cita o item 17"},
        {Custos, "\t01+02\t", "\t01+09\t", "04C.tsv:4:", "fórmula circular 03 -> 09 -> 03"},
    });
}

// In a coded rule the name is filled with spaces to six characters before the item: F04C takes two
// spaces and F07 three, so a single space after F04C is out of form. On the line of item 16, a
// rule citing I15 is refused although its form is right.
TEST_F(ValidaLinhas, RegraCodificadaExisteEPertenceALinha) {
    Verifica({
        {Custos, "\t09-15\t", "\t#F04C  I16\t", "04C.tsv:17:", "não tem fórmula codificada F04C"},
        {Custos, "\t09-15\t", "\t#F07   I16\t", "04C.tsv:17:", "a regra F07 não é da ficha 04C"},
        {Custos, "\t09-15\t", "\t#F04C  I15\t", "04C.tsv:17:", "está noutro item"},
        {Custos, "\t09-15\t", "\t#F04C I16\t", "04C.tsv:17:", "fora da forma"},
    });
}

// F04A  I42C1 reads as sheet 04A, item 42, value column 1, and each of the three must exist. A
// source starting with '#' must be a coded transport of this very sheet.
TEST_F(ValidaLinhas, TransporteCitaFichaItemEColunaExistentes) {
    const char *resultado = "dictionary/DIC_LINHAS/06A.tsv";
    Verifica({
        {resultado, "F04A  I42C1", "F04A  I99C1", "06A.tsv:19:", "não tem o item 99"},
        {resultado, "F04A  I42C1", "F04X  I42C1", "06A.tsv:19:", "ficha inexistente 04X"},
        {resultado, "F04A  I42C1", "F04A  I42C3", "06A.tsv:19:", "não tem a coluna de valor 3"},
        {resultado, "F04A  I42C1", "F04A I42C1", "06A.tsv:19:", "fora da forma"},
        {resultado, "F04A  I42C1", "#F06A  I18", "06A.tsv:19:", "não tem esse transporte"},
        {resultado, "F04A  I42C1", "#F08", "06A.tsv:19:", "a regra F08 não é da ficha 06A"},
    });
}

// Fields follow one another without gaps: item 1 fills 25 to 38, so item 2 must fill 39 to 52, and
// order 8 must be followed by 9. The file format must be known and suit the column's type.
TEST_F(ValidaLinhas, LeiauteSeguidoNoRegistroENaTabela) {
    Verifica({
        {Custos, "\t9\t14\t39\t52\t", "\t9\t14\t40\t53\t", "04C.tsv:3:", "vai da posição 39 à 52"},
        {Custos, "\t9\t14\t39\t52\t", "\t10\t14\t39\t52\t",
         "04C.tsv:3:", "Nu_Ordem_Layout 10 depois de 8"},
        {Custos, "\t8\t14\t25\t38\t17", "\t8\t14\t25\t38\t18",
         "04C.tsv:2:", "formato de arquivo 18 desconhecido"},
        {"dictionary/DIC_LINHAS/07.tsv", "\t29\t4\t319\t322\t5", "\t29\t4\t319\t322\t11",
         "07.tsv:23:", "o formato 11 não serve à coluna Linha_22 (Text)"},
    });
    // Two lines trading items keep the record's widths but write each other's column.
    Troca(Custos, "1\t1\tPrêmios", "1\t2\tPrêmios");
    // The other half of the swap has to be written before building; with the first half alone, two
    // lines would have item 2.
    QFile f(dados.filePath(Custos));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray conteudo = f.readAll();
    f.close();
    conteudo.replace("2\t2\tVariação", "2\t1\tVariação");
    Escreve(Custos, conteudo);
    const std::string erro = Monta();
    EXPECT_NE(erro.find("04C.tsv:2:"), std::string::npos) << erro;
    EXPECT_NE(erro.find("grava a coluna Linha_01 de PJ_DESPESAS_CUSTOS, não Linha_02"),
              std::string::npos)
        << erro;
}

// The 12347 in the message is a list of one-digit types, so type 5 is refused. In 04A just the
// first of the line's two totals is shortened.
TEST_F(ValidaLinhas, ItensReferenciadosExistemComACaptacaoDoUso) {
    Verifica({
        {"dictionary/DIC_LINHAS/04B.tsv", "Duvidosa\t0\t0\t1\t1\t1\t1",
         "Duvidosa\t0\t0\t5\t1\t1\t1", "04B.tsv:19:", "tipo de captação 5; admitidos: 12347"},
        {"dictionary/DIC_LINHAS/04A.tsv", "\t18+23+39+40\t\t2\t4\t1\t1\t18+23+39+40\t",
         "\t18+23+39\t\t2\t4\t1\t1\t18+23+39+40\t",
         "04A.tsv:43:", "Ds_Total deve ser \"18+23+39+40\""},
    });
    // Sheet 04B has no item 20; the last field, teste, comes back in parentheses in the message.
    Escreve("reference/itens_referenciados.txt", "04B\t20\t1\t1\t-\t-\tteste\n", true);
    const std::string erro = Monta();
    EXPECT_NE(erro.find("itens_referenciados.txt:"), std::string::npos) << erro;
    EXPECT_NE(erro.find("a ficha 04B não tem o item 20 (teste)"), std::string::npos) << erro;
}

// Items have two digits and are collected in order of appearance; the number after '%' is no item,
// so 03%0.022 yields just 3. Nested groups and spaces are refused, and so is %2, while %0.15 is
// accepted.
TEST(NotacaoLinhas, FormulasDaNotacao) {
    struct Caso {
        const char *texto;
        bool valida;
        QList<int> itens;
    } casos[] = {
        {"18+23+39+40", true, {18, 23, 39, 40}},
        {"03%0.022", true, {3}},
        {"01", true, {1}},
        {"03-04*05/06", true, {3, 4, 5, 6}},
        {"02+03+04-(05+06+07)", true, {2, 3, 4, 5, 6, 7}},
        {"(05+06)*(07+08)", true, {5, 6, 7, 8}},
        {"(05+06)-(07+08)%0.15", true, {5, 6, 7, 8}},
        {"-(05+06)", true, {5, 6}},
        {"05+(", false, {}},
        {"(05+06)%", false, {}},
        {"(05+06)%2", false, {}},
        {"(05+(06))", false, {}},
        {"(05+06)07", false, {}},
        {"05/(06)", false, {}},
        {"05 +06", false, {}},
        {"5+06", false, {}},
        {"05%", false, {}},
        {"05&06", false, {}},
    };
    for (const auto &c : casos) {
        const FormulaAnalisada a = AnalisaFormula(c.texto);
        EXPECT_EQ(a.erro.isEmpty(), c.valida) << c.texto << ": " << a.erro.toStdString();
        // A refused formula is judged by its error alone; the content of its item list is left
        // open.
        if (c.valida)
            EXPECT_EQ(a.itens, c.itens) << c.texto;
    }
    const FormulaAnalisada regra = AnalisaFormula("#F20   I28");
    EXPECT_EQ(regra.regra, "F20");
    EXPECT_EQ(regra.itemRegra, 28);
    EXPECT_FALSE(AnalisaFormula("#F20 I28").erro.isEmpty());
}

TEST(NotacaoLinhas, FontesDeTransporte) {
    // A cell source loses its leading F, giving 09AR, whereas the coded source below keeps it,
    // giving F25.
    const TransporteAnalisado celula = AnalisaTransporte("F09AR I48C2");
    EXPECT_TRUE(celula.erro.isEmpty());
    EXPECT_FALSE(celula.codificado);
    EXPECT_EQ(celula.ficha, "09AR");
    EXPECT_EQ(celula.item, 48);
    EXPECT_EQ(celula.coluna, 2);
    const TransporteAnalisado codificado = AnalisaTransporte("#F25   I19");
    EXPECT_TRUE(codificado.codificado);
    EXPECT_EQ(codificado.ficha, "F25");
    EXPECT_EQ(codificado.item, 19);
    // A coded source may go without an item.
    EXPECT_TRUE(AnalisaTransporte("#F08").erro.isEmpty());
    for (const char *invalido : {"F06A I53C1", "F06A  I53C4", "#F25 I19", "X06A  I53C1"})
        EXPECT_FALSE(AnalisaTransporte(invalido).erro.isEmpty()) << invalido;
}

} // namespace
