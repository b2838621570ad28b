#include "support/baseTeste.h"

#include "store/consulta.h"
#include "store/formasTributacao.h"
#include "store/imunesIsentas.h"

using namespace zovi;

namespace {

class FormasTributacao : public teste::TesteComBase {};

// The groups of forms of taxation agree with the shipped table of forms, whose short names list
// the profits each form assesses; a code the table does not know is in no group.
TEST_F(FormasTributacao, GruposConcordamComATabelaEntregue) {
    QSqlQuery q = Executa("SELECT In_Tributacao, No_Trib_ArqGer FROM CB_FORMA_TRIBUTACAO");
    int formas = 0;
    while (q.next()) {
        const QString codigo = q.value(0).toString();
        const QString nome = q.value(1).toString();
        if (nome.isEmpty())
            continue;
        SCOPED_TRACE(codigo.toStdString() + " " + nome.toStdString());
        ++formas;
        EXPECT_EQ(ComLucroReal(codigo), nome.contains("REAL"));
        EXPECT_EQ(SemLucroReal(codigo), !nome.contains("REAL"));
        EXPECT_EQ(ComLucroPresumido(codigo), nome.contains("PRESUMIDO"));
        EXPECT_EQ(ComLucroArbitrado(codigo), nome.contains("ARBITRADO"));
        EXPECT_EQ(ImuneOuIsenta(codigo), nome == "IMUNE" || nome == "ISENTA");
    }
    EXPECT_EQ(formas, 9);
    for (const QString codigo : {"0", "", " ", "10", "66"}) {
        SCOPED_TRACE(codigo.toStdString());
        EXPECT_FALSE(ComLucroReal(codigo) || SemLucroReal(codigo) || ComLucroPresumido(codigo) ||
                     ComLucroArbitrado(codigo) || ImuneOuIsenta(codigo));
    }
}

// The entity types of the pension funds and of the savings and loan association are those the
// shipped table names so; those that may opt for the RET are the pension funds.
TEST_F(FormasTributacao, TiposDeEntidadeConcordamComATabelaEntregue) {
    QSqlQuery q = Executa("SELECT In_Forma_Tributacao, Co_Tipo_Entidade_Imunes_Isentas, "
                          "No_Tipo_Entidade_Imunes_Isentas FROM CB_TIPO_ENTIDADE_IMUNES_ISENTAS");
    QStringList deFundos;
    while (q.next()) {
        const QString tipo = q.value(1).toString();
        SCOPED_TRACE(tipo.toStdString());
        EXPECT_TRUE(ImuneOuIsenta(q.value(0).toString()));
        const QString nome = q.value(2).toString();
        EXPECT_EQ(EntidadeDeFundos(tipo),
                  nome.contains("Previdência Complementar") || nome.contains("Poupança"))
            << nome.toStdString();
        if (EntidadeDeFundos(tipo) && !deFundos.contains(tipo))
            deFundos.append(tipo);
        EXPECT_EQ(EntidadeComRET(tipo), nome.contains("Previdência Complementar"));
    }
    deFundos.sort();
    EXPECT_EQ(deFundos, TiposEntidadeDeFundos);
}

} // namespace
