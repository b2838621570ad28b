#include "support/copiaDados.h"

using namespace zovi;

namespace {

const char *const Regras = "reference/regras_codificadas.txt";
const char *const Leiame = "README.md";

class ValidaPerfisFichas : public teste::CopiaDados {};

// Each case spoils one file; the builder stops where the case says.
TEST_F(ValidaPerfisFichas, LinhaTransportadaSemFonteNaArvoreParaOBuilder) {
    struct Caso {
        const char *arquivo;
        QByteArray de, para;
        const char *local, *esperado;
    };
    const QList<Caso> casos = {
        // The Cofins cancelled sales read only from sheet 21, which the cumulative regime
        // never has.
        {Regras, "F26A\t10\t*\t21|22A", "F26A\t10\t*\t21", "ficha 26A item 10",
         "transportada de 21, ausente da árvore de fichas (forma"},
        // The CSLL additions read from 14A or 15 only: a presumed profit with incentivised
        // revenue has 14B instead.
        {Regras, "F18A\t4,5,7,8,9,11,12\t*\t14A|14B|15", "F18A\t4,5,7,8,9,11,12\t*\t14A|15",
         "ficha 18A item 04", "transportada de 14A|15"},
        // A cell of another sheet: the cumulative Cofins revenue from the non-cumulative PIS.
        {"dictionary/DIC_LINHAS/26A.tsv", "F22A  I01C1", "F21   I01C1", "ficha 26A item 01",
         "transportada de 21"},
        // A listed line stays listed only with its sources and items.
        {Leiame, "- `09A 25 <- 08`", "- `09A 24 <- 08`", "ficha 09A item 25", "transportada de 08"},
        {Leiame,
         "- `09A 25 <- 08`: the exclusion of the exploitation profit of BEFIEX exports exists only "
         "for",
         "- `09A 25 <- 08`: .", "README.md:", "sem o motivo"},
        {Leiame, "- `09A 25 <- 08`", "- `26A 10 <- 22A`: never without it.\n- `09A 25 <- 08`",
         "README.md:", "nenhum perfil da árvore de fichas tem a ficha 26A sem 22A"},
    };
    for (const auto &c : casos) {
        Troca(c.arquivo, c.de, c.para);
        const std::string erro = Monta();
        EXPECT_NE(erro.find(c.local), std::string::npos) << c.para.data() << ": " << erro;
        EXPECT_NE(erro.find(c.esperado), std::string::npos) << c.para.data() << ": " << erro;
        Restaura(c.arquivo);
    }
    EXPECT_EQ(Monta(), "");
}

TEST_F(ValidaPerfisFichas, TransporteCodificadoNomeiaAsFichasLidas) {
    Troca(Regras, "F26A\t10\t*\t21|22A", "F26A\t10\t*");
    const std::string erro = Monta();
    EXPECT_NE(erro.find("regras_codificadas.txt:"), std::string::npos) << erro;
    EXPECT_NE(erro.find("as fichas lidas"), std::string::npos) << erro;
}

} // namespace
