// Each fully filled declaration written to its file and imported over itself, its closing
// recalculation and the replaced declaration's deletion included: every table of the database
// that the import leaves other than a fresh database holds the rows recorded in
// importacaoConhecida.txt ("case table rows:sha1", DigestoTabelas). ZOVI_GRAVA_IMPORTACAO=<file>
// appends each case's lines to that file instead of comparing.
#include "support/arquivoFalho.h"
#include "support/declaracaoVerificacao.h"
#include "support/declaracoesFormas.h"
#include "support/despejoDeclaracao.h"
#include "support/idaVoltaTeste.h"

#include "fileformat/arquivoDeclaracao.h"
#include "import/importacaoDeclaracao.h"
#include "import/leituraEmCurso.h"
#include "platform/pastaPrograma.h"
#include "store/estadoPrograma.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace zovi {
namespace {

// The case holds a function, not a key, because the parameter list is built before any fixture has
// prepared its database; the test body calls cria once the tables exist.
struct CasoImportacao {
    QString nome;
    std::function<qint64()> cria;
};

// googletest finds this overload by argument lookup and prints the case's name in failure
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const CasoImportacao &caso, std::ostream *saida) {
    *saida << caso.nome.toStdString();
}

std::vector<CasoImportacao> CasosImportacao() {
    std::vector<CasoImportacao> casos = {{"Cheia_Forma1", teste::CriaDeclaracaoCheiaImportavel}};
    // Each lambda captures forma by value, so it keeps its own copy after the loop and the list it
    // walks are gone.
    for (const teste::DeclaracaoForma &forma : teste::DeclaracoesFormas())
        casos.push_back({forma.nome, [forma] { return teste::CriaDeclaracaoForma(forma); }});
    return casos;
}

class ImportacaoConhecida : public teste::TesteIdaVolta,
                            public ::testing::WithParamInterface<CasoImportacao> {};

TEST_P(ImportacaoConhecida, CadaTabelaComoRegistrada) {
    const CasoImportacao &caso = GetParam();
    const QString banco = QDir(pasta.Caminho()).filePath(ArquivoBanco);
    // The baseline has to be taken before cria adds rows, or the declaration's own rows would
    // already count as part of the fresh database.
    const QMap<QString, QByteArray> nova = teste::DigestoTabelas(banco);
    ASSERT_FALSE(nova.isEmpty());
    const qint64 chave = caso.cria();
    ASSERT_FALSE(teste::GravaDeclaracaoRecalculada(chave).isEmpty());

    teste::AnosDoPrograma anos("2004", "2005");
    DefinePainelImportacao(nullptr);
    caixa.exibidas.clear();
    caixa.respostas = {Caixa::RespSim}; // the listed declaration is replaced
    LeituraEmCurso leitura;
    leitura.CaminhoImportacao = ArquivoDeclaracao;
    LerDisquete(leitura);
    ASSERT_FALSE(leitura.ImportacaoRejeitada);
    ASSERT_NE(leitura.IdDeclaracaoImportada, 0);
    ASSERT_EQ(leitura.IdDeclaracaoSubstituida, chave);

    QStringList obtidas;
    const QMap<QString, QByteArray> depois = teste::DigestoTabelas(banco);
    // A table missing from nova compares against an empty array and so is listed as changed; one
    // with an equal digest is left out.
    for (auto it = depois.cbegin(); it != depois.cend(); ++it)
        if (nova.value(it.key()) != it.value())
            obtidas.append(caso.nome + " " + it.key() + " " + QString::fromLatin1(it.value()));

    const QString grava = qEnvironmentVariable("ZOVI_GRAVA_IMPORTACAO");
    // A recording run returns before any comparison. It appends, so the lines of successive cases
    // collect in one file.
    if (!grava.isEmpty()) {
        QFile arquivo(grava);
        ASSERT_TRUE(arquivo.open(QIODevice::Append));
        arquivo.write((obtidas.join('\n') + '\n').toUtf8());
        return;
    }
    QFile arquivo(QString(ZOVI_TESTS_DIR) + "/import/importacaoConhecida.txt");
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    QStringList esperadas;
    // The space after the name keeps a case from taking the lines of another whose name begins
    // alike: "Cheia_Forma1 " does not match a line starting with "Cheia_Forma10 ".
    for (const QString &linha : QString::fromUtf8(arquivo.readAll()).split('\n'))
        if (linha.startsWith(caso.nome + " "))
            esperadas.append(linha);
    // A record with 20 lines or fewer for the case fails here by its count, not as a long list of
    // differences.
    ASSERT_GT(esperadas.size(), 20);
    const QStringList diferencas = teste::DiferencasDespejo(esperadas, obtidas);
    EXPECT_TRUE(diferencas.isEmpty()) << diferencas.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ImportacaoConhecida, ::testing::ValuesIn(CasosImportacao()),
                         [](const auto &info) { return info.param.nome.toStdString(); });

} // namespace
} // namespace zovi
