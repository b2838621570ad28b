/*
 * Recalculates whole declarations described in text fixtures and compares the results with values
 * worked out by hand. Each test reads its fixture, creates the declaration from the profile,
 * enters the values, runs Recalcula_Declaracao and reports every difference
 * ConfereValoresConhecidos returns. One suite updates the stored cells directly and also
 * recalculates a second time; the other enters the values through DigitaNasFichas.
 */
#include "apoioMotor.h"

#include "support/declaracoesConhecidas.h"

#include "sheets/engine/recalculoDeclaracao.h"
#include "store/consulta.h"
#include "store/moeda.h"

namespace zovi::teste {
namespace {

// Only fields whose name starts with Linha_ are converted to amounts; others are bound as text. An
// amount that Moeda::DeTexto can't read becomes a default Moeda.
QVariant ValorDoTexto(const QString &campo, const QString &texto) {
    if (!campo.startsWith("Linha_"))
        return texto;
    return Moeda::DeTexto(texto).value_or(Moeda()).ParaVariant();
}

class DeclaracoesConhecidas : public TesteMotor,
                              public ::testing::WithParamInterface<const char *> {};

TEST_P(DeclaracoesConhecidas, RecalculoDaOsValoresCalculadosAMao) {
    const DeclaracaoConhecida d = LeDeclaracaoConhecida(GetParam());
    // With no expected values the comparison would have nothing to check and the test would pass.
    ASSERT_FALSE(d.esperados.isEmpty());
    const qint64 chave = Declaracao(d.perfil);
    for (const auto &c : d.valores) {
        QString tabela;
        QVariantList valores;
        const QString filtro = FiltroCelula(c, chave, tabela, valores);
        // The SET placeholder precedes those of the filter, so the new value goes in front of the
        // ones FiltroCelula has put in the list.
        valores.prepend(ValorDoTexto(c.campo, c.valor));
        // An UPDATE that matches no row is not an SQL error, so the count shows whether the
        // declaration already had the row to fill.
        ASSERT_EQ(ExecutaComando("UPDATE " + tabela + " SET " + NomeColuna(tabela, c.campo) +
                                     " = ?" + filtro,
                                 valores),
                  1)
            << GetParam() << ":" << c.linhaArquivo << ": " << c.ficha.toStdString()
            << " sem a linha do período";
    }

    int gravar = -1;
    Recalcula_Declaracao(gravar);
    for (const QString &diferenca : ConfereValoresConhecidos(d, chave))
        ADD_FAILURE() << GetParam() << " " << diferenca.toStdString();

    // A second recalculation finds everything in place.
    const QStringList antes = DespejaDeclaracao(chave);
    Recalcula_Declaracao(gravar);
    const QStringList depois = DespejaDeclaracao(chave);
    // The dumps are compared in both directions, so a changed row appears once as "antes" and once
    // as "depois", while the order of rows doesn't matter.
    for (const QString &linha : antes)
        if (!depois.contains(linha))
            ADD_FAILURE() << "antes: " << linha.toStdString();
    for (const QString &linha : depois)
        if (!antes.contains(linha))
            ADD_FAILURE() << "depois: " << linha.toStdString();
}

// Known declarations whose values are typed through the sheets rather than stored directly.
class DeclaracoesDigitadas : public DeclaracoesConhecidas {};

TEST_P(DeclaracoesDigitadas, RecalculoDaOsValoresCalculadosAMao) {
    const DeclaracaoConhecida d = LeDeclaracaoConhecida(GetParam());
    ASSERT_FALSE(d.esperados.isEmpty());
    const qint64 chave = Declaracao(d.perfil);
    DigitaNasFichas(d);
    int gravar = -1;
    Recalcula_Declaracao(gravar);
    for (const QString &diferenca : ConfereValoresConhecidos(d, chave))
        ADD_FAILURE() << GetParam() << " " << diferenca.toStdString();
}

// A suite derived from another parameterized suite needs its own instantiation; these fixtures
// don't run in the base suite's test.
INSTANTIATE_TEST_SUITE_P(Fixtures, DeclaracoesDigitadas,
                         ::testing::Values("lucroPresumidoIncentivado.txt",
                                           "creditosExportacao.txt"));

INSTANTIATE_TEST_SUITE_P(Fixtures, DeclaracoesConhecidas,
                         ::testing::Values("lucroRealTrimestral.txt",
                                           "lucroRealAnualEstimativa.txt", "lucroPresumido.txt",
                                           "pisCofinsNaoCumulativo.txt", "entidadeImune.txt"));

} // namespace
} // namespace zovi::teste
