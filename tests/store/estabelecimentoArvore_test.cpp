/*
 * Checks that choosing an establishment in a data control makes it the current one and passes its
 * CNPJ to the registered tree. The test inserts two establishments, registers a tree that records
 * its calls, and runs the update under two names, of which "BE" must leave the tree alone.
 */
#include "support/baseTeste.h"

#include "store/consulta.h"
#include "store/controleDados.h"
#include "store/estabelecimentoArvore.h"
#include "store/estabelecimentoCorrente.h"

using namespace zovi;

namespace {

class EstabelecimentoArvore : public teste::TesteComBase {
protected:
    // The registered tree is a local of the test body and is already destroyed here, so the global
    // pointer to it must be reset.
    void TearDown() override {
        DefineArvoreEstabelecimentos(nullptr);
        LimpaEstabelecimentoCorrente();
        teste::TesteComBase::TearDown();
    }
};

class ArvoreGravada : public ArvoreEstabelecimentos {
public:
    int ContaRegistrosDeclaracao(const QString &tabela) override {
        contadas.append(tabela);
        return quantidade;
    }
    int HabilitaNosFilhos(const QString &pasta, const QString &entrada, int indicador) override {
        habilitados.append(pasta + "|" + entrada + "|" + QString::number(indicador));
        return 1;
    }
    void AtualizaTextoNoFilho(const QString &entrada, const QString &texto) override {
        textos.append(entrada + "|" + texto);
    }
    int quantidade = 2;
    QStringList contadas, habilitados, textos;
};

TEST_F(EstabelecimentoArvore, EstabelecimentoEscolhidoAtualizaAArvore) {
    const qint64 declaracao = Executa("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES ('11222333000181')")
                                  .lastInsertId()
                                  .toLongLong();
    const QString tipo =
        ValorUnico("select Co_Tipo_Estabelecimento from CB_TIPO_ESTABELECIMENTO").toString();
    // The control's query sorts by sequence, so position 1, counted from zero, is the second row,
    // "000262".
    for (const char *cnpj : {"000181", "000262"})
        ExecutaComando("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                       "Co_Tipo_Estabelecimento) VALUES (?, ?, ?)",
                       {declaracao, cnpj, tipo});
    ControleDados controle;
    controle.DefineFonte("select * from IPI_ESTABELECIMENTOS order by In_Seq_Estabelecimento", {},
                         "IPI_ESTABELECIMENTOS");
    controle.Atualiza();
    ArvoreGravada arvore;
    DefineArvoreEstabelecimentos(&arvore);
    AtualizaEstabelecimentoNaArvore("BE", controle, 1);
    EXPECT_TRUE(arvore.textos.isEmpty());
    AtualizaEstabelecimentoNaArvore("IPI", controle, 1);
    EXPECT_EQ(RegEstabelecimento.Nu_CNPJ_Estabelecimento.semBrancos(), "000262");
    // A single entry after both calls shows that the "BE" call did not even count records.
    EXPECT_EQ(arvore.contadas, QStringList{"IPI_ESTABELECIMENTOS"});
    EXPECT_EQ(arvore.habilitados,
              QStringList{"IPI|Estabelecimentos Industriais ou Equiparados - F28|2"});
    EXPECT_EQ(arvore.textos,
              QStringList{"Estabelecimentos Industriais ou Equiparados - F28|000262"});
}

} // namespace
