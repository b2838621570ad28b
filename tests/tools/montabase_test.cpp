#include "montabase/montabase.h"
#include "support/copiaDados.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace zovi::montagem;
using zovi::teste::CopiaDados;

namespace {

TEST_F(CopiaDados, MontaABaseDosDados) {
    ASSERT_EQ(Monta(ZOVI_SRC_DIR), "");
    for (const char *arquivo : {"ZOVI2005.mdb", "ZOVI2005.mdw", "ZOVI2005.ini"})
        EXPECT_TRUE(QFile::exists(QDir(saida.path()).filePath(arquivo))) << arquivo;
}

TEST_F(CopiaDados, CodigoUsadoNasFontesSemTextoFalhaComArquivoELinha) {
    QFile f(QDir(fontes.path()).filePath("exemplo.cpp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("void f() {\n  ExibeMensagem(\"990052\");\n  ExibeMensagem(\"123456\", 16);\n}\n");
    f.close();
    const std::string erro = Monta(fontes.path());
    EXPECT_NE(erro.find("exemplo.cpp:3:"), std::string::npos) << erro;
    EXPECT_NE(erro.find("123456"), std::string::npos) << erro;
}

TEST_F(CopiaDados, CodigoDeErroSemTextoFalha) {
    QFile arquivo(dados.filePath("messages/CB_MENSAGENS/99.tsv"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    QByteArray conteudo = arquivo.readAll();
    arquivo.close();
    const int inicio = conteudo.indexOf("990071");
    conteudo.remove(inicio, conteudo.indexOf('\n', inicio) - inicio + 1);
    Escreve("messages/CB_MENSAGENS/99.tsv", conteudo);
    const std::string erro = Monta();
    EXPECT_NE(erro.find("990071"), std::string::npos) << erro;
}

TEST_F(CopiaDados, DadosInvalidosApontamArquivoELinha) {
    struct Caso {
        const char *arquivo;
        QByteArray conteudo;
        const char *esperado;
    } casos[] = {
        {"control/HEADER.tsv", "Versao\tAnoCalendario\tAnoExercicio\nX\t20045\t2005\n",
         "HEADER.tsv:2:"},
        {"codes/TABELA_QUE_NAO_EXISTE.tsv", "a\n1\n", "TABELA_QUE_NAO_EXISTE.tsv:1:"},
        {"control/HEADER.tsv", "Versao\tColuna_Nova\nX\t1\n", "HEADER.tsv:1:"},
        {"control/HEADER.tsv", "Versao\tAnoCalendario\nX\n", "HEADER.tsv:2:"},
    };
    for (const auto &c : casos) {
        SetUp();
        Escreve(c.arquivo, c.conteudo);
        const std::string erro = Monta();
        EXPECT_NE(erro.find(c.esperado), std::string::npos) << c.arquivo << ": " << erro;
        QFile::remove(dados.filePath(c.arquivo));
    }
}

// The order of a key's index must hold the key columns (the counter aside) first, and nothing
// more where the key is the primary key.
TEST_F(CopiaDados, OrdemDaChaveInvalidaApontaATabela) {
    const QString tabelas = "schema/declaration/tables.tsv";
    struct Caso {
        QByteArray de, para, esperado;
    } casos[] = {
        // a column of the key left out of a primary key
        {"In_Declaracao, In_Trimestre, In_Coluna, In_Ficha",
         "In_Declaracao, In_Trimestre, In_Ficha", "PJ_DESPESAS_CUSTOS"},
        // a column beyond the key of a primary key
        {"In_Declaracao, In_Trimestre, In_Coluna, In_Ficha",
         "In_Declaracao, In_Trimestre, In_Coluna, In_Ficha, Linha_01", "PJ_DESPESAS_CUSTOS"},
        // a column that is not the key's before it
        {"In_Declaracao, Nu_CNPJ, Co_Receita_IRRF", "Nu_CNPJ, In_Declaracao, Co_Receita_IRRF",
         "PJ_IR_FONTE"},
        {"In_Declaracao, Nu_CNPJ, Co_Receita_IRRF", "In_Declaracao, Nu_CNPJ_Outro, Co_Receita_IRRF",
         "Nu_CNPJ_Outro"},
        {"In_Declaracao, Nu_CNPJ, Co_Receita_IRRF", "In_Declaracao, Nu_CNPJ DESCE, Co_Receita_IRRF",
         "DESCE"},
    };
    for (const auto &c : casos) {
        Troca(tabelas, c.de, c.para);
        const std::string erro = Monta();
        EXPECT_NE(erro.find("tables.tsv:"), std::string::npos) << c.para.data() << erro;
        EXPECT_NE(erro.find(c.esperado.data()), std::string::npos) << c.para.data() << erro;
    }
    Restaura(tabelas);
    EXPECT_EQ(Monta(), "");
}

TEST_F(CopiaDados, MensagemMalFormadaApontaArquivoELinha) {
    const QByteArray cabecalho = "CO_MENSAGEM\tIn_Mensagem\tIN_LINHA\tnu_parametro\tNo_Mensagem\n";
    struct Caso {
        QByteArray linha;
        const char *esperado;
    } casos[] = {
        {"980010\t6\t0\t0\tTexto.\n", "In_Mensagem"},
        {"980010\t1\t0\t0\tTexto.\n", "In_Mensagem"},
        {"980010\t2\t\\N\t0\tTexto.\n", "IN_LINHA"},
        {"980010\t4\t0\t229\tTexto.\n", "nu_parametro"},
        {"980010\t4\t0\t-1\tTexto.\n", "nu_parametro"},
        {"980010\t4\t0\t0\tDeseja imprimir o recibo agora?\n", "recibo"},
    };
    for (const auto &c : casos) {
        Escreve("messages/CB_MENSAGENS/98.tsv", cabecalho + c.linha);
        const std::string erro = Monta();
        EXPECT_NE(erro.find("98.tsv:2:"), std::string::npos) << c.linha.data() << erro;
        EXPECT_NE(erro.find(c.esperado), std::string::npos) << c.linha.data() << erro;
    }
    Escreve("messages/CB_MENSAGENS/98.tsv", cabecalho + "980010\t5\t-1\t228\tTexto.\n");
    EXPECT_EQ(Monta(), "");
}

TEST_F(CopiaDados, PerguntaDoReciboAusenteFalha) {
    QFile arquivo(dados.filePath("messages/CB_MENSAGENS/00.tsv"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    QByteArray conteudo = arquivo.readAll();
    arquivo.close();
    conteudo.replace("Deseja imprimir o recibo agora?", "Deseja imprimir o recibo?");
    Escreve("messages/CB_MENSAGENS/00.tsv", conteudo);
    const std::string erro = Monta();
    EXPECT_NE(erro.find("Deseja imprimir o recibo agora?"), std::string::npos) << erro;
}

TEST_F(CopiaDados, CodigoEsperadoSemTextoApontaALinhaDaLista) {
    QFile arquivo(dados.filePath("messages/esperados.txt"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const int linhas = arquivo.readAll().count('\n');
    arquivo.close();
    Escreve("messages/esperados.txt", "\n# outros\n123456\n", true);
    const std::string erro = Monta();
    const std::string local = "esperados.txt:" + std::to_string(linhas + 3) + ":";
    EXPECT_NE(erro.find(local), std::string::npos) << erro;
    EXPECT_NE(erro.find("123456"), std::string::npos) << erro;
}

TEST_F(CopiaDados, FalhaNaoDestroiABaseAnterior) {
    ASSERT_EQ(Monta(), "");
    Escreve("control/HEADER.tsv", "Versao\tAnoCalendario\nX\t20045\n");
    EXPECT_NE(Monta(), "");
    const QString banco = QDir(saida.path()).filePath("ZOVI2005.mdb");
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "anterior");
    db.setDatabaseName(banco);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("SELECT Versao FROM HEADER") && q.next());
    EXPECT_EQ(q.value(0).toString(), "ZOVI2005100");
    q = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("anterior");
}

} // namespace
