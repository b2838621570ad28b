/*
 * Exercises the lookup of one field by conditions and the count of a folder's entries. The lookup
 * tests share a fixture that fills CODIGOS_TESTE before each of them. The count tests use no
 * database: each works in its own temporary folder and checks both the returned code and the
 * quantity written through the second argument.
 */
#include "support/baseTeste.h"
#include "support/declaracoesTeste.h"

#include "store/consulta.h"
#include "store/consultaCampo.h"
#include "store/erros.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zovi;

namespace {

class BuscaCampo : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        teste::GaranteTabela("CODIGOS_TESTE", "Co_Codigo TEXT, No_Nome TEXT, Nu_Ordem INTEGER");
        // Each row serves a case: spaces to trim in 01, an apostrophe in 02, a null name in 03,
        // and 04 twice, told apart by Nu_Ordem.
        for (const auto &[codigo, nome, ordem] :
             {std::tuple<QVariant, QVariant, int>{"01", "  Distrito Federal  ", 1},
              {"02", "D'Ávila", 2},
              {"03", QVariant(), 3},
              {"04", "Segundo", 4},
              {"04", "Terceiro", 5}})
            Executa("INSERT INTO CODIGOS_TESTE VALUES (?, ?, ?)", {codigo, nome, ordem});
    }
};

TEST_F(BuscaCampo, PrimeiraLinhaDaCondicao) {
    struct Caso {
        CondicaoCampos condicao;
        QString campo;
        QString esperado;
    };
    // No matching row (99) and a null value (03) both give an empty text. The condition with
    // quotes must be compared as a plain value: spliced into the SQL it would match all rows and
    // give Distrito Federal.
    const Caso casos[] = {
        {{{"Co_Codigo", "01"}}, "No_Nome", "Distrito Federal"},
        {{{"No_Nome", "D'Ávila"}}, "Co_Codigo", "02"},
        {{{"Co_Codigo", "' OR '1'='1"}}, "No_Nome", ""},
        {{{"Co_Codigo", "99"}}, "No_Nome", ""},
        {{{"Co_Codigo", "03"}}, "No_Nome", ""},
        {{{"Co_Codigo", "04"}}, "No_Nome", "Segundo"},
        {{{"Co_Codigo", "04"}, {"Nu_Ordem", 5}}, "No_Nome", "Terceiro"},
        {{{"Co_Codigo", "02"}}, "Nu_Ordem", "2"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(BuscaCampoTabela("CODIGOS_TESTE", c.condicao, c.campo), c.esperado)
            << qPrintable(c.condicao[0].valor.toString());
}

TEST_F(BuscaCampo, NomeDesconhecidoLevantaErro) {
    EXPECT_THROW(BuscaCampoTabela("SEM_TABELA", {{"Co_Codigo", "01"}}, "No_Nome"), ErroZovi);
    EXPECT_THROW(BuscaCampoTabela("CODIGOS_TESTE", {{"Co_Codigo", "01"}}, "No_Falta"), ErroZovi);
    EXPECT_THROW(BuscaCampoTabela("CODIGOS_TESTE", {{"Co_Falta", "01"}}, "No_Nome"), ErroZovi);
}

TEST(ContaArquivos, ContaArquivosEPastas) {
    QTemporaryDir pasta;
    // Starts at -1 so that a count left unwritten can't pass for the 0 of an empty folder.
    qint16 quantidade = -1;
    EXPECT_EQ(ContaArquivosDiretorio(pasta.path(), quantidade), 0);
    EXPECT_EQ(quantidade, 0);

    // What the system keeps on a medium does not count.
    for (const char *nome : {".Trash-1000", "lost+found", "System Volume Information"})
        ASSERT_TRUE(QDir(pasta.path()).mkdir(nome));
    QFile oculto(QDir(pasta.path()).filePath(".oculto"));
    ASSERT_TRUE(oculto.open(QIODevice::WriteOnly));
    EXPECT_EQ(ContaArquivosDiretorio(pasta.path(), quantidade), 0);
    EXPECT_EQ(quantidade, 0);

    QFile f(QDir(pasta.path()).filePath("a.dec"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QDir(pasta.path()).mkdir("sub"));
    // One file and one folder make 2, while the return of 1 only says that the folder has entries;
    // errors are above 1.
    EXPECT_EQ(ContaArquivosDiretorio(pasta.path(), quantidade), 1);
    EXPECT_EQ(quantidade, 2);
}

TEST(ContaArquivos, PastaIlegivelDaONumeroDoErroEMantemAContagem) {
    QTemporaryDir pasta;
    qint16 quantidade = 7;
    EXPECT_EQ(ContaArquivosDiretorio(QDir(pasta.path()).filePath("falta"), quantidade),
              Erro::CaminhoNaoEncontrado);
    EXPECT_EQ(quantidade, 7);
    EXPECT_GT(ContaArquivosDiretorio("", quantidade), 1);
    EXPECT_EQ(quantidade, 7);
}

} // namespace
