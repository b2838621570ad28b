#include "support/baseTeste.h"

#include "store/consulta.h"
#include "store/tabelasDeclaracao.h"
#include "store/moeda.h"

#include <gtest/gtest.h>

#include <QSqlRecord>

#include <algorithm>

using namespace zovi;

namespace {

// The program's list of per-declaration tables, in the order of the backup file.
QStringList TabelasDeclaracao() {
    QStringList lista;
    ListaTabelasDeclaracao(lista);
    lista.removeFirst(); // entry 0 is unused
    return lista;
}

class EsquemaDeclaracao : public teste::TesteComBase {
protected:
    qlonglong NovaDeclaracao(const QString &cnpj) {
        Executa("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES (?)", {cnpj});
        return ValorUnico("SELECT max(In_Declaracao) FROM DECLARACAO").toLongLong();
    }
    int Conta(const QString &sql, qlonglong chave) { return ValorUnico(sql, {chave}).toInt(); }
};

TEST_F(EsquemaDeclaracao, TabelasDaDeclaracaoNasPosicoesDaCopia) {
    const QStringList tabelas = TabelasDeclaracao();
    ASSERT_EQ(tabelas.size(), 74);
    for (int i = 0; i < tabelas.size(); ++i)
        EXPECT_EQ(
            ValorUnico("SELECT No_Tabela FROM ESQUEMA_TABELAS WHERE Nu_Posicao_Copia = ?", {i + 1})
                .toString(),
            tabelas[i])
            << "posição " << i + 1;
}

TEST_F(EsquemaDeclaracao, ChavesDasGradesAntesDaPrimeiraLinha) {
    const QStringList chaves = {"In_Declaracao",  "In_Ficha",     "In_Seq_Estabelecimento",
                                "In_Seq_Empresa", "In_Trimestre", "In_Mes",
                                "In_Coluna"};
    int grades = 0;
    for (const auto &tabela : TabelasDeclaracao()) {
        const QStringList colunas = NomesColunas(tabela);
        const int primeiraLinha = colunas.indexOf("Linha_01");
        if (primeiraLinha < 0)
            continue;
        ++grades;
        for (int i = primeiraLinha; i < colunas.size(); ++i)
            EXPECT_FALSE(chaves.contains(colunas[i]))
                << tabela.toStdString() << " " << colunas[i].toStdString();
    }
    // 51 period grids, the plans of sheet 19 and the rows of sheets 29, 30/31 and 44.
    EXPECT_EQ(grades, 55);
}

TEST_F(EsquemaDeclaracao, TransporteTemAsColunasNaOrdemDaGravacao) {
    EXPECT_EQ(NomesColunas("TRANSPORTE"),
              QStringList({"In_Declaracao", "In_Ficha", "Seq_Campo", "In_Periodo", "In_Coluna",
                           "Va_Transporte"}));
    // The save inserts by position, a heading row per slot, possibly again.
    const qlonglong d = NovaDeclaracao("11111111000191");
    for (int i = 0; i < 2; ++i)
        Executa("Insert Into TRANSPORTE Values( ?,'06A',1,0,0,53)", {d});
    EXPECT_EQ(Conta("SELECT count(*) FROM TRANSPORTE WHERE In_Declaracao = ?", d), 2);
}

// Deleting a declaration finds each table's rows through an index, and no index repeats the
// leading columns of another (each one costs every row written).
TEST_F(EsquemaDeclaracao, ChavesEstrangeirasIndexadasSemIndicesRepetidos) {
    const auto colunasDoIndice = [](const QString &indice) {
        QStringList colunas;
        PercorreConsulta(
            "SELECT name FROM pragma_index_info(?) ORDER BY seqno", {indice},
            [&](const LinhaConsulta &q) { colunas << q.value(0).toString().toUpper(); });
        return colunas;
    };
    for (const auto &tabela : TabelasDeclaracao()) {
        QList<QStringList> indices;
        PercorreConsulta(
            "SELECT name FROM pragma_index_list(?)", {tabela},
            [&](const LinhaConsulta &q) { indices << colunasDoIndice(q.value(0).toString()); });
        QStringList chavePrimaria;
        PercorreConsulta(
            "SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk", {tabela},
            [&](const LinhaConsulta &q) { chavePrimaria << q.value(0).toString().toUpper(); });
        PercorreConsulta(
            "SELECT \"from\" FROM pragma_foreign_key_list(?)", {tabela},
            [&](const LinhaConsulta &q) {
                const QString coluna = q.value(0).toString().toUpper();
                const bool lidera =
                    chavePrimaria.value(0) == coluna ||
                    std::any_of(indices.begin(), indices.end(),
                                [&](const QStringList &i) { return i.value(0) == coluna; });
                EXPECT_TRUE(lidera) << tabela.toStdString() << "." << coluna.toStdString();
            });
        for (const auto &a : indices)
            for (const auto &b : indices)
                if (&a != &b && a.size() <= b.size())
                    EXPECT_NE(a, b.mid(0, a.size()))
                        << tabela.toStdString() << " " << a.join(", ").toStdString();
    }
}

TEST_F(EsquemaDeclaracao, NovaDeclaracaoNasceNormalEListavel) {
    const qlonglong d = NovaDeclaracao("11111111000191");
    QSqlQuery linha = Executa(
        "SELECT In_Operacao, In_Decla_Excluida, In_Metodo FROM DECLARACAO WHERE In_Declaracao = ?",
        {d});
    ASSERT_TRUE(linha.next());
    EXPECT_EQ(linha.value(0).toInt(), 0);
    EXPECT_EQ(linha.value(1).toInt(), 0);
    EXPECT_EQ(linha.value(2).toString(), "0");
    // The copy of a stored declaration stops before the last column, the replacement marker.
    EXPECT_EQ(NomesColunas("DECLARACAO").last(), "In_Decla_Excluida");
    EXPECT_GT(NovaDeclaracao("22222222000191"), d);
}

TEST_F(EsquemaDeclaracao, GruposRecebemSoAChaveEOsValoresLeemZero) {
    const qlonglong d = NovaDeclaracao("11111111000191");
    for (const char *grupo : {"GRUPO_INFO", "GRUPO_IRPJ", "GRUPO_PISPASEP_COFINS"}) {
        Executa(QString("Insert into %1 (In_Declaracao) VALUES (?)").arg(grupo), {d});
        QSqlQuery q = Executa(QString("SELECT * FROM %1 WHERE In_Declaracao = ?").arg(grupo), {d});
        ASSERT_TRUE(q.next()) << grupo;
        for (int i = 0; i < q.record().count(); ++i)
            if (q.record().fieldName(i) != "In_Declaracao")
                EXPECT_EQ(q.value(i).toInt(), 0) << grupo << " " << i;
    }
}

TEST_F(EsquemaDeclaracao, PendenciaSemTipoFicaForaDaLista) {
    // A message kind outside "2" to "5" leaves In_Mensagem at its default.
    Executa("INSERT INTO ERRO_PENDENCIA (In_Declaracao, In_Modulo, Nu_Mensagem) VALUES (?, 1, ?)",
            {7, "000010"});
    const QVariant tipo = ValorUnico("SELECT In_Mensagem FROM ERRO_PENDENCIA");
    EXPECT_FALSE(tipo.isNull());
    EXPECT_EQ(tipo.toString(), "");
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM ERRO_PENDENCIA WHERE In_Mensagem IN "
                         "('2', '3', '4', '5')")
                  .toInt(),
              0);
}

TEST_F(EsquemaDeclaracao, LinhaEmBrancoTemValoresZero) {
    const qlonglong d = NovaDeclaracao("11111111000191");
    Executa("Insert into PJ_LUCRO_REAL(In_Declaracao,In_Trimestre,In_Coluna) VALUES (?,2,1)", {d});
    Executa("Insert into PJ_CALCULO_PIS_PASEP_CUMULATIVO(In_Declaracao,In_Ficha,In_Mes,In_Coluna) "
            "VALUES (?,'22A',5,1)",
            {d});
    for (const char *tabela : {"PJ_LUCRO_REAL", "PJ_CALCULO_PIS_PASEP_CUMULATIVO"}) {
        QSqlQuery q = Executa(QString("SELECT * FROM %1 WHERE In_Declaracao = ?").arg(tabela), {d});
        ASSERT_TRUE(q.next());
        for (const auto &c : ColunasTabela(tabela))
            if (c.nome.startsWith("Linha_")) {
                EXPECT_FALSE(q.value(c.nome).isNull()) << tabela << " " << c.nome.toStdString();
                EXPECT_EQ(Moeda::DeVariant(q.value(c.nome)).Bruto(), 0) << tabela;
            }
    }
}

TEST_F(EsquemaDeclaracao, ExcluirDeclaracaoLevaTodasAsSuasLinhas) {
    const qlonglong d = NovaDeclaracao("11111111000191");
    const qlonglong outra = NovaDeclaracao("22222222000191");
    for (qlonglong chave : {d, outra}) {
        Executa("Insert into REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES(?)", {chave});
        Executa("Insert into PJ_DESPESAS_CUSTOS(In_Declaracao,In_Ficha,In_Trimestre,In_Coluna) "
                "VALUES (?,'04A',4,1)",
                {chave});
        Executa("Insert Into TRANSPORTE Values( ?,'06A',1,0,0,53)", {chave});
        Executa("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento) "
                "VALUES (?, '000191')",
                {chave});
        const qlonglong estabelecimento =
            ValorUnico("SELECT max(In_Seq_Estabelecimento) FROM IPI_ESTABELECIMENTOS").toLongLong();
        Executa("INSERT INTO IPI_CREDITOS_DEBITOS (In_Seq_Estabelecimento,In_Ficha, In_Trimestre, "
                "In_Coluna) VALUES (?, 30, 4, 1)",
                {estabelecimento});
        Executa("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes) VALUES (?, '01')",
                {estabelecimento});
        Executa("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa) VALUES (?, 'X')",
                {chave});
        Executa("INSERT INTO LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa) VALUES (?)",
                {ValorUnico("SELECT max(In_Seq_Empresa) FROM LE_LUCROS_EXTERIOR")});
    }
    ExecutaComando("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {d});

    struct Caso {
        const char *contagem;
        int restantes; // rows of the other declaration
    } casos[] = {
        {"SELECT count(*) FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?", 1},
        {"SELECT count(*) FROM PJ_DESPESAS_CUSTOS WHERE In_Declaracao = ?", 1},
        {"SELECT count(*) FROM TRANSPORTE WHERE In_Declaracao = ?", 1},
        {"SELECT count(*) FROM IPI_CREDITOS_DEBITOS c JOIN IPI_ESTABELECIMENTOS e ON "
         "e.In_Seq_Estabelecimento = c.In_Seq_Estabelecimento WHERE e.In_Declaracao = ?",
         1},
        {"SELECT count(*) FROM LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO r JOIN LE_LUCROS_EXTERIOR e "
         "ON e.In_Seq_Empresa = r.In_Seq_Empresa WHERE e.In_Declaracao = ?",
         1},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(Conta(c.contagem, d), 0) << c.contagem;
        EXPECT_EQ(Conta(c.contagem, outra), c.restantes) << c.contagem;
    }
    // Child rows of the deleted declaration's parents are gone too.
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM IPI_CREDITOS_DEBITOS").toInt(), 1);
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM IPI_APURACAO_SALDO").toInt(), 1);
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO").toInt(), 1);
}

} // namespace
