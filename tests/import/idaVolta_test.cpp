// The fully filled declaration written to its file and imported back into a fresh database.
#include "delivery/gravacaoDeclaracao.h"
#include "fileformat/arquivoDeclaracao.h"
#include "fileformat/registrosRecibo.h"
#include "fileformat/valoresControle.h"
#include "printing/receipt/leitorRecibo.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"
#include "support/declaracoesTeste.h"
#include "support/despejoDeclaracao.h"
#include "support/gravacaoSemTela.h"
#include "support/idaVoltaTeste.h"
#include "support/reciboTeste.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zovi {
namespace {

QStringList Comparavel(const QStringList &despejo) {
    QStringList linhas;
    for (const QString &linha : despejo)
        linhas.append(teste::ComoNoArquivo(linha));
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

class IdaVolta : public teste::TesteIdaVolta {};

// A database used over many years has keys past 2^31: such a declaration is recalculated (every
// sheet saved), written and imported back the same as any other.
TEST_F(IdaVolta, ChavePassadaDe2Elevado31VoltaIgual) {
    teste::ProximaChaveDeclaracaoApos((qint64(1) << 31) + 5);
    const qint64 chave = teste::CriaDeclaracaoCheiaImportavel();
    ASSERT_GT(chave, qint64(1) << 31);
    const teste::ResultadoIdaVolta r = IdaEVolta(chave, teste::ColunasForaDoArquivo());
    ASSERT_GT(r.antes.size(), 500);
    ASSERT_TRUE(r.gravada) << r.falha.toStdString();
    EXPECT_TRUE(r.valida) << r.falha.toStdString();
    ASSERT_FALSE(r.rejeitada);
    EXPECT_EQ(r.erros, QStringList{});
    const QStringList diferencas =
        teste::DiferencasDespejo(Comparavel(r.antes), Comparavel(r.depois));
    EXPECT_TRUE(diferencas.isEmpty()) << diferencas.join('\n').toStdString();
}

TEST_F(IdaVolta, DeclaracaoCheiaDaFormaUmVoltaIgual) {
    const qint64 chave = teste::CriaDeclaracaoCheiaImportavel();
    const teste::ResultadoIdaVolta r = IdaEVolta(chave, teste::ColunasForaDoArquivo());
    ASSERT_GT(r.antes.size(), 500);
    ASSERT_TRUE(r.gravada) << r.falha.toStdString();
    EXPECT_TRUE(r.valida) << r.falha.toStdString();
    EXPECT_TRUE(r.recibo) << r.falha.toStdString();
    EXPECT_TRUE(NumeroReciboTransmissao.endsWith("REC"));
    ASSERT_FALSE(r.rejeitada);
    ASSERT_EQ(r.caixas.size(), 1) << r.caixas.join('\n').toStdString();
    EXPECT_TRUE(r.caixas[0].startsWith(QString::fromUtf8("Importação concluída")));
    EXPECT_EQ(r.erros, QStringList{});
    const QStringList diferencas =
        teste::DiferencasDespejo(Comparavel(r.antes), Comparavel(r.depois));
    EXPECT_TRUE(diferencas.isEmpty()) << diferencas.join('\n').toStdString();
    // The import numbers no rows of 37 and 50A or 50B (nor of 52 and 53, which this declaration
    // has none of).
    const std::pair<const char *, const char *> semOrdem[] = {
        {"PJ_ATIVIDADES_INCENTIVADAS", "1 = 1"},
        {"PJ_DIRIGENTES_SOCIOS_TITULAR", "In_Ficha LIKE '50%'"}};
    for (const auto &[tabela, filtro] : semOrdem)
        EXPECT_EQ(ValorUnico(QString("SELECT count(*) > 0 AND count(N) = 0 FROM %1 WHERE "
                                     "In_Declaracao = ? AND %2")
                                 .arg(tabela, filtro),
                             {r.importada})
                      .toInt(),
                  1)
            << tabela;

    // The receipt reader also takes the file alone, without the transmission's receipt.
    QFile::remove(r.arquivo.chopped(3) + "rec");
    caixa.exibidas.clear();
    EXPECT_TRUE(LeRecibo(QFileInfo(r.arquivo).path(), OrigemRecibo::PastaDeclaracao))
        << (caixa.exibidas.isEmpty() ? "" : caixa.exibidas.last().texto.toStdString());
    EXPECT_EQ(ValorControleHeader,
              QString::fromLatin1(teste::HeaderDeclaracao(r.arquivo).mid(101, 10)));

    // Written again, the imported declaration gives the same file, byte for byte but the
    // header's import mark and its own check value: the writer sorts lists by names as the file
    // writes them, without accents.
    CarregaDeclaracaoPorChave(r.importada);
    teste::DefineRegistrosCorrentes(r.importada);
    EXPECT_EQ(RegReciboIdentificacao.Nu_CNPJ.texto(), RegDeclaracao.Nu_CNPJ.texto());
    teste::GravacaoSemTela dialogo;
    ASSERT_TRUE(GravarDisqueteOVN(dialogo));
    const QStringList registrosDiferentes =
        teste::DiferencasRegravado(r.arquivo, ArquivoDeclaracao);
    EXPECT_TRUE(registrosDiferentes.isEmpty()) << registrosDiferentes.join('\n').toStdString();
}

} // namespace
} // namespace zovi
