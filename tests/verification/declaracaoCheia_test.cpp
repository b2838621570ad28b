#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"
#include "verification/apoioVerificacao.h"

#include "shell/arvoreFichas.h"
#include "store/tabelasDeclaracao.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/pendencias.h"
#include "verification/verificacao.h"

#include <QTemporaryDir>

using namespace zovi;

namespace {

const QString Dados = QString(ZOVI_SRC_DIR) + "/../tests/verification/dados/";

class DeclaracaoCheia : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        montagemAnterior = DefineMontagemIndiceFichas(MontaArvoreFichas);
        teste::PreparaMotorFichas();
        CarregaTabelasFichas();
        chave = teste::CriaDeclaracaoCheia(teste::PerfilCompleto(1));
        CarregaDeclaracaoPorChave(chave);
        teste::DefineRegistrosCorrentes(chave);
        originais = PassosVerificacao();
    }
    void TearDown() override {
        PassosVerificacao() = originais;
        DefineMontagemIndiceFichas(montagemAnterior);
        LimpaDeclaracaoCorrente();
        teste::TesteComBase::TearDown();
    }
    int Conta(const QString &sql) { return ValorUnico(sql, {chave}).toInt(); }

    qint32 chave = 0;
    std::function<void()> montagemAnterior;
    std::vector<PassoVerificacao> originais;
    teste::ProgressoGravado progresso;
};

TEST_F(DeclaracaoCheia, TemOsRegistrosDeUmaGrandeEmpresaEVerificaSemPendencias) {
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?"), 10);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM IPI_CREDITOS_DEBITOS c JOIN IPI_ESTABELECIMENTOS e "
                    "USING (In_Seq_Estabelecimento) WHERE e.In_Declaracao = ? GROUP BY "
                    "e.In_Seq_Estabelecimento LIMIT 1"),
              Conta("SELECT COUNT(*) FROM IPI_CREDITOS_DEBITOS c JOIN IPI_ESTABELECIMENTOS e "
                    "USING (In_Seq_Estabelecimento) WHERE e.In_Declaracao = ? GROUP BY "
                    "e.In_Seq_Estabelecimento ORDER BY e.In_Seq_Estabelecimento DESC LIMIT 1"));
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Declaracao = ? "
                    "AND In_Ficha = '39'"),
              50);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Declaracao = ? "
                    "AND In_Ficha = '41'"),
              50);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ?"), 50);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM PJ_BENS_EXTERIOR WHERE In_Declaracao = ?"), 50);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM PJ_DIRIGENTES_SOCIOS_TITULAR WHERE In_Declaracao = ?"),
              100);

    EXPECT_EQ(VerificaPendencias(progresso), 0);
    EXPECT_EQ(QtdErros, 0);
    EXPECT_EQ(QtdAvisos, 0);
    EXPECT_TRUE(teste::PendenciasConferem(chave, Dados + "declaracaoCheia.tsv"));
    EXPECT_TRUE(caixa.exibidas.isEmpty())
        << (caixa.exibidas.isEmpty() ? "" : caixa.exibidas.first().texto.toStdString());
}

TEST_F(DeclaracaoCheia, ConferenciaApontaPendenciasQueFaltamOuSobram) {
    const QString ficha = CodigoFichaDeclaracao("49");
    teste::DefinePasso("VerificaFicha49", [ficha](Progresso &) {
        GravaPendencia("001450", ficha, "", 3);
        GravaPendencia("001430", ficha, "Janeiro", 12, 1);
    });
    VerificaPendencias(progresso);
    EXPECT_EQ(
        teste::PendenciasVerificadas(chave),
        QStringList({"001450\t49\tLinha 03\t3\t0\t2", "001430\t49\tJaneiro - Linha 12\t12\t1\t4"}));
    EXPECT_FALSE(teste::PendenciasConferem(chave, Dados + "declaracaoCheia.tsv"));

    QTemporaryDir pasta;
    QFile esperado(pasta.filePath("esperado.tsv"));
    ASSERT_TRUE(esperado.open(QIODevice::WriteOnly));
    esperado.write("Nu_Mensagem\tCo_Ficha\tCO_SEQUENCIA\tCo_Linha\tCo_Coluna\tIn_Mensagem\n"
                   "# one finding of each kind\n"
                   "001450\t49\tLinha 03\t3\t0\t2\n"
                   "001430\t49\tJaneiro - Linha 12\t12\t1\t4\n");
    esperado.close();
    EXPECT_TRUE(teste::PendenciasConferem(chave, esperado.fileName()));
}

} // namespace
