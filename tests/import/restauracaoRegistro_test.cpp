#include "import/importacaoDeclaracao.h"
#include "import/leituraEmCurso.h"
#include "import/records/leituraRegistros.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"
#include "support/importacaoTeste.h"

#include <gtest/gtest.h>

#include <optional>

namespace zovi {
namespace {

// The file's last line.
const QByteArray Trailer = "T9" + QByteArray(100, '0');

class RestauracaoRegistro : public teste::TesteImportacao {
protected:
    void TearDown() override {
        DefineLeitorRegistro("R04", {});
        teste::TesteImportacao::TearDown();
    }
};

// A record that fails after changing the current declaration and establishment is read again
// from them as they stood before it, also when a record before it had changed them.
TEST_F(RestauracaoRegistro, RetryReadsTheRecordAgainFromTheStateBeforeIt) {
    int leituras = 0;
    std::optional<TypeDeclaracao> declaracaoAntes;
    std::optional<TypeEstabelecimento> estabelecimentoAntes;
    bool restaurado = false;
    DefineLeitorRegistro("R04", [&](LeituraEmCurso &leitura, int &indice) {
        LerDummy(leitura, indice);
        switch (++leituras) {
        case 1:
            RegDeclaracao.No_Nome_Empresarial = "PRIMEIRA";
            RegEstabelecimento.VaTransp[1][1] = Moeda::DeBruto(5);
            RegEstabelecimento.In_Substituto = true;
            break;
        case 2:
            declaracaoAntes = RegDeclaracao;
            estabelecimentoAntes = RegEstabelecimento;
            RegDeclaracao.No_Nome_Empresarial = "SEGUNDA";
            RegDeclaracao.In_IPI_Muda_Mes = 7;
            RegEstabelecimento.VaTransp[1][1] = Moeda::DeBruto(7);
            RegEstabelecimento.Co_Atividade_Economica = "1234567";
            throw ErroZovi(Erro::DiscoNaoPronto, QString::fromUtf8("Disco não pronto"));
        case 3:
            restaurado =
                RegDeclaracao == *declaracaoAntes && RegEstabelecimento == *estabelecimentoAntes;
            break;
        }
    });
    const QByteArray r04 = "R04 " + QByteArray(20, '0');
    Importa(teste::ArquivoConferido(
        QList<QByteArray>{teste::HeaderTeste(), teste::R01Teste(), r04, r04, r04, Trailer}));
    EXPECT_EQ(leituras, 4);
    ASSERT_TRUE(declaracaoAntes);
    EXPECT_EQ(declaracaoAntes->No_Nome_Empresarial.texto().trimmed(), "PRIMEIRA");
    EXPECT_EQ(estabelecimentoAntes->VaTransp[1][1], Moeda::DeBruto(5));
    EXPECT_TRUE(restaurado);
}

// The record types that are not sheets' are skipped with the error of their kind, each under
// its own type, whether or not it repeats the type before it.
TEST_F(RestauracaoRegistro, TypesThatAreNoSheetsAreSkippedWithTheirError) {
    const QList<QPair<QByteArray, const char *>> tipos = {
        {"R-1", "900240"}, {"R1 ", "900240"}, {"R 1", "900240"}, {"R1A", "900240"},
        {"RA1", "900240"}, {"r05", "900240"}, {"R00", "900010"}, {"R99", "900010"},
        {"R99", "900010"}, {"R59", "900010"}, {"R1A", "900240"}, {"R99", "900010"},
    };
    QList<QByteArray> linhas = {teste::HeaderTeste(), teste::R01Teste()};
    QStringList esperados;
    for (const auto &[tipo, codigo] : tipos) {
        linhas.append(tipo + " " + QByteArray(20, '0'));
        esperados.append(QString("%1|%2|01|%3|4")
                             .arg(linhas.size(), 5, 10, QChar('0'))
                             .arg(QString::fromLatin1(tipo), codigo));
    }
    linhas.append(Trailer);
    Importa(teste::ArquivoConferido(linhas));
    EXPECT_EQ(Erros(leitura.IdDeclaracaoImportada), esperados);
}

} // namespace
} // namespace zovi
