#include "import/records/linhasImportadas.h"
#include "store/consulta.h"
#include "support/importacaoTeste.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace zovi {
namespace {

class AberturaLinhas : public teste::TesteImportacao {};

// A row just added with only its one-column key, opened by the rowid its insert gave instead of a
// search: every value, type and Null as SQLite holds the row (the table's defaults), the first
// time and once the table's blank row is kept, and written back to that row alone, whether the
// key is the rowid or not.
TEST_F(AberturaLinhas, OpensAsStoredAndWritesItsOwnRow) {
    struct Caso {
        const char *nome;
        const char *chave;  // the key column's declaration
        const char *padrao; // the text column's default
    };
    const Caso casos[] = {
        {"key is the rowid", "In_Seq_Empresa INTEGER", "NULL"},
        {"key is not the rowid", "In_Seq_Empresa SMALLINT", "'a'"},
        {"text key", "In_Seq_Empresa VARCHAR(4)", "''"},
        {"real key", "In_Seq_Empresa REAL", "NULL"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Executa("DROP TABLE IF EXISTS T_EMP");
        Executa(QString("CREATE TABLE T_EMP (%1, Linha_01 CURRENCY DEFAULT 0, Linha_02 CURRENCY, "
                        "Tx_A VARCHAR(1) DEFAULT %2, Vl_A REAL DEFAULT 1.5, "
                        "PRIMARY KEY (In_Seq_Empresa))")
                    .arg(c.chave, c.padrao));
        for (const qint64 empresa : {qint64(40), qint64(41), qint64(42)}) {
            SCOPED_TRACE(empresa);
            const QVariant valor = empresa;
            const QVariant *ligado = &valor;
            const qint64 id = ExecutaInsercao("INSERT INTO T_EMP (In_Seq_Empresa) VALUES (?)",
                                              ValoresLigados(&ligado, 1));
            AnotaLinhasEmBranco("T_EMP", "In_Seq_Empresa", empresa, id);
            const CondicaoCampos chave{{"In_Seq_Empresa", empresa}};
            const RegistroTabela lida = AbreLinhaImportada("T_EMP", chave);

            // The same row searched for by its key.
            AnotaLinhasEmBranco("T_EMP", "In_Seq_Empresa", empresa);
            const RegistroTabela buscada = AbreLinhaImportada("T_EMP", chave);
            const auto armazenada = PrimeiraLinha("SELECT * FROM T_EMP WHERE rowid = ?", {id});
            ASSERT_TRUE(armazenada);
            ASSERT_EQ(lida.valores.size(), armazenada->count());
            for (int i = 0; i < armazenada->count(); ++i) {
                const QVariant esperado = armazenada->value(i);
                EXPECT_EQ(lida.valores[i].typeId(), esperado.typeId()) << i;
                EXPECT_EQ(lida.valores[i].isNull(), esperado.isNull()) << i;
                EXPECT_EQ(lida.valores[i], esperado) << i;
                EXPECT_EQ(lida.valores[i].typeId(), buscada.valores[i].typeId()) << i;
                EXPECT_EQ(lida.valores[i], buscada.valores[i]) << i;
            }

            AnotaLinhasEmBranco("T_EMP", "In_Seq_Empresa", empresa, id);
            RegistroTabela linha = AbreLinhaImportada("T_EMP", chave);
            linha.valores[1] = qlonglong(empresa * 10);
            GravaLinhaImportada("T_EMP", chave, lida, linha);
        }
        QStringList linhas;
        QSqlQuery q = Executa("SELECT In_Seq_Empresa, Linha_01 FROM T_EMP ORDER BY rowid");
        while (q.next())
            linhas.append(q.value(0).toString() + "=" + q.value(1).toString());
        EXPECT_EQ(linhas, QStringList({"40=400", "41=410", "42=420"}));
    }
}

// A row shorter than its table's columns reads Null past its values: an insert leaves those
// columns to their defaults, and a write back sets them Null where the row read had a value.
TEST_F(AberturaLinhas, ShortRowReadsNullPastItsValues) {
    Executa("CREATE TABLE T_CURTA (In_Seq INTEGER PRIMARY KEY, Tx_A TEXT DEFAULT 'p', "
            "Nu_A INTEGER DEFAULT 3, Tx_B TEXT)");
    const auto colunas = ColunasImportadas("T_CURTA");
    const qint64 id = InsereLinhaImportada("T_CURTA", {colunas, {QVariant(), QString("a")}});
    const auto linha = [&] {
        return PrimeiraLinha("SELECT Tx_A, Nu_A, Tx_B IS NULL FROM T_CURTA WHERE In_Seq = ?", {id});
    };
    ASSERT_TRUE(linha());
    EXPECT_EQ(linha()->value(0).toString(), "a");
    EXPECT_EQ(linha()->value(1).toLongLong(), 3);
    EXPECT_EQ(linha()->value(2).toInt(), 1);

    const CondicaoCampos chave{{"In_Seq", id}};
    const RegistroTabela lida = AbreLinhaImportada("T_CURTA", chave);
    const RegistroTabela curta{colunas, {lida.valores[0], QString("b")}};
    GravaLinhaImportada("T_CURTA", chave, lida, curta);
    EXPECT_EQ(ValorUnico("SELECT Tx_A || '/' || IFNULL(Nu_A, 'N') || '/' || IFNULL(Tx_B, 'N') "
                         "FROM T_CURTA")
                  .toString(),
              "b/N/N");
}

// Rows opened one group after another, the same first value given as several types and keys of
// other columns between them: each opens its own row.
TEST_F(AberturaLinhas, EachKeyOpensItsOwnRowWhateverCameBefore) {
    Executa("CREATE TABLE T_GRP (In_Seq INTEGER PRIMARY KEY, In_Decl INTEGER, In_Col INTEGER, "
            "Tx_A TEXT)");
    for (const int d : {1, 2})
        for (const int c : {1, 2})
            Executa("INSERT INTO T_GRP (In_Decl, In_Col, Tx_A) VALUES (?, ?, ?)",
                    {d, c, QString("%1/%2").arg(d).arg(c)});
    struct Caso {
        CondicaoCampos chave;
        const char *texto;
    };
    const Caso casos[] = {
        {{{"In_Decl", 1}, {"In_Col", 1}}, "1/1"},
        {{{"In_Decl", qlonglong(1)}, {"In_Col", 2}}, "1/2"},
        {{{"In_Decl", 2}, {"In_Col", 1}}, "2/1"},
        {{{"In_Decl", QString("1")}, {"In_Col", 2}}, "1/2"},
        {{{"In_Decl", 1}, {"In_Col", 2}, {"Tx_A", QString("1/2")}}, "1/2"},
        {{{"In_Decl", 1}, {"In_Col", 1}, {"Tx_A", QString("1/1")}}, "1/1"},
        {{{"In_Col", 1}, {"In_Decl", 2}}, "2/1"},
        {{{"In_Decl", 1}, {"In_Col", 2}}, "1/2"},
        {{{"In_Col", 2}, {"In_Decl", 2}}, "2/2"},
        {{{"In_Decl", 2}, {"In_Col", 2}}, "2/2"},
    };
    for (int vez = 0; vez < 2; ++vez)
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.texto);
            EXPECT_EQ(AbreLinhaImportada("T_GRP", c.chave).valores.value(3).toString(), c.texto);
        }
}

} // namespace
} // namespace zovi
