/*
 * Checks the lookups that turn stored codes into display names. Most tests read the code tables
 * through the database fixture and compare names, including the long and short forms picked by a
 * numeric choice. Unknown codes must raise an error there, whereas NomeSituacaoEspecial answers
 * with an empty string and is tested without the fixture.
 */
#include "support/baseTeste.h"

#include "store/consulta.h"
#include "store/erros.h"
#include "store/nomesCodigos.h"

#include <functional>

using namespace zovi;

namespace {

class NomesCodigos : public teste::TesteComBase {};

TEST_F(NomesCodigos, NomesDasTabelasDeCodigos) {
    EXPECT_EQ(NomePais("105"), "BRASIL");
    EXPECT_EQ(NomeTipoOperacao("40", "2"), "Exportações: Serviços");
    EXPECT_EQ(NomeTipoOperacao("39", "1"), "Exportações: Bens");
    EXPECT_EQ(NomeTipoOperacao("41", "1"), "Importações: Bens");
    EXPECT_EQ(NomeFormaTributacao("2", 1), "Lucro Presumido");
    EXPECT_EQ(NomeFormaTributacao("2", 2), "PRESUMIDO");
    EXPECT_EQ(NomeSituacao("7", 1), "Desenquadramento");
    EXPECT_EQ(NomeSituacao("7", 2), "DESEN");
    EXPECT_EQ(NomeMetodo(2, "1"), "PIC - Preços Independentes Comparados");
    EXPECT_EQ(NomeMetodo(1, "1"), "PVEx - Preço de Venda nas Exportações");
}

TEST_F(NomesCodigos, TipoBemPeloCodigo) {
    // The code is taken from the table itself, so the test does not depend on particular contents,
    // only on one named row.
    const QString codigo =
        ValorUnico("SELECT Co_Tipo_Bem FROM CB_TIPO_BEM WHERE No_Tipo_Bem <> ''").toString();
    ASSERT_FALSE(codigo.isEmpty());
    EXPECT_EQ(
        NomeTipoBem(codigo),
        ValorUnico("SELECT trim(No_Tipo_Bem) FROM CB_TIPO_BEM WHERE Co_Tipo_Bem = ?", {codigo})
            .toString());
}

TEST_F(NomesCodigos, CodigoSemLinhaEhErroSemRegistroCorrente) {
    // The quotes in the first code must count as part of the value; spliced into the SQL they
    // would change the condition.
    for (const auto &consulta : std::initializer_list<std::function<QString()>>{
             [] { return NomePais("999' OR '1'='1"); },
             [] { return NomeMetodo(3, "1"); },
             [] { return NomeSituacao("8", 1); },
         }) {
        // Caught by hand because EXPECT_THROW checks the type but not Numero.
        try {
            consulta();
            ADD_FAILURE() << "sem erro";
        } catch (const ErroZovi &e) {
            EXPECT_EQ(e.Numero, Erro::SemRegistroCorrente);
        }
    }
}

TEST_F(NomesCodigos, EscolhaForaDe1e2EhErro) {
    EXPECT_THROW(NomeFormaTributacao("1", 3), ErroZovi);
}

// Blanks around a code are ignored: " 7 " reads as 7.
TEST(NomeSituacaoEspecial, NomesDosEventos) {
    struct Caso {
        const char *codigo, *nome;
    } casos[] = {{"0", "Normal"},
                 {"1", "Extinção"},
                 {"3", "Incorporação/Incorporada"},
                 {"4", "Incorporação/Incorporadora"},
                 {" 7 ", "Desenquadramento"},
                 {"8", ""},
                 {"-1", ""}};
    for (const auto &c : casos)
        EXPECT_EQ(NomeSituacaoEspecial(c.codigo), QString(c.nome)) << c.codigo;
}

} // namespace
