#include "support/baseTeste.h"
#include "support/copiaDados.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

using zovi::teste::CopiaDados;

namespace {

// Read-only connection to the database built from data/.
class BaseMontada : public ::testing::Test {
protected:
    void SetUp() override {
        db = QSqlDatabase::addDatabase("QSQLITE", "tabelasCodigos");
        db.setDatabaseName(QDir(zovi::teste::PastaBaseMontada()).filePath("ZOVI2005.mdb"));
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        ASSERT_TRUE(db.open());
    }
    void TearDown() override {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("tabelasCodigos");
    }
    qlonglong Conta(const QString &sql, const QVariantList &valores = {}) {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const auto &v : valores)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec() && q.next()) << sql.toStdString();
        return q.value(0).toLongLong();
    }

    QSqlDatabase db;
};

TEST_F(BaseMontada, MunicipiosDeTodasAsUFs) {
    EXPECT_EQ(Conta("SELECT count(*) FROM CB_UF"), 27);
    EXPECT_GT(Conta("SELECT count(*) FROM CB_MUNICIPIO"), 5500);
    EXPECT_EQ(Conta("SELECT count(*) FROM CB_MUNICIPIO m WHERE NOT EXISTS "
                    "(SELECT 1 FROM CB_UF u WHERE u.Co_UF = m.Co_UF)"),
              0);
    EXPECT_EQ(Conta("SELECT count(*) FROM CB_UF u WHERE NOT EXISTS "
                    "(SELECT 1 FROM CB_MUNICIPIO m WHERE m.Co_UF = u.Co_UF)"),
              0);
    EXPECT_EQ(Conta("SELECT count(*) FROM CB_MUNICIPIO WHERE length(Co_Municipio) <> 4 OR "
                    "Co_Municipio GLOB '*[^0-9]*'"),
              0);
    EXPECT_EQ(Conta("SELECT count(*) FROM CB_MUNICIPIO WHERE Co_UF = 'SP' AND "
                    "No_Municipio = 'SAO PAULO'"),
              1);
}

TEST_F(BaseMontada, PaisesBrasilENenhum) {
    EXPECT_EQ(Conta("SELECT count(*) FROM CB_PAIS WHERE Co_Pais = '105' AND No_PAIS = 'BRASIL' "
                    "AND Co_Pais_N = 105"),
              1);
    EXPECT_EQ(Conta("SELECT count(*) FROM CB_PAIS WHERE Co_Pais = '000'"), 1);
    // The partner lists leave out 000, the other country lists 105.
    EXPECT_EQ(Conta("SELECT count(*) FROM CB_PAIS WHERE Co_Pais <> '105'") + 1,
              Conta("SELECT count(*) FROM CB_PAIS"));
}

// Product codes of 2004 that the authored list lacked are found by all eight digits and by their
// first six, as sheets 33, 35, 39 and 41 look them up.
TEST_F(BaseMontada, ProdutosNcmPorOitoEPorSeisDigitos) {
    EXPECT_GE(Conta("SELECT count(*) FROM CB_PRODUTOS_NCM WHERE length(CO_NBM) = 8"), 10000);
    EXPECT_EQ(Conta("SELECT count(*) FROM CB_PRODUTOS_NCM WHERE CO_NBM GLOB '*[^0-9]*' OR "
                    "length(CO_NBM) NOT IN (2, 4, 8) OR trim(NO_NBM) = ''"),
              0);
    EXPECT_EQ(
        Conta("SELECT count(*) FROM CB_PRODUTOS_NCM i WHERE length(CO_NBM) = 8 AND NOT "
              "EXISTS (SELECT 1 FROM CB_PRODUTOS_NCM c WHERE c.CO_NBM = substr(i.CO_NBM, 1, 2))"),
        0);
    for (const char *codigo : {"84713012", "30049099", "87032310", "10019090"}) {
        EXPECT_EQ(Conta("SELECT count(*) FROM CB_PRODUTOS_NCM WHERE CO_NBM = ?", {codigo}), 1)
            << codigo;
        EXPECT_GE(Conta("SELECT count(*) FROM CB_PRODUTOS_NCM WHERE length(CO_NBM) = 8 AND "
                        "substr(CO_NBM, 1, 6) = ?",
                        {QString(codigo).left(6)}),
                  1)
            << codigo;
    }
    EXPECT_GE(Conta("SELECT count(*) FROM CB_PRODUTOS_NCM WHERE CO_NBM LIKE '847130__'"), 2);
    EXPECT_EQ(Conta("SELECT count(*) FROM CB_PRODUTOS_NCM WHERE CO_NBM LIKE '999999__'"), 0);
}

// Countries and currencies as they stood at the end of 2004.
TEST_F(BaseMontada, PaisesEMoedasDe2004) {
    struct Caso {
        const char *tabela, *coluna;
        QStringList presentes, ausentes;
    } casos[] = {
        {"CB_PAIS",
         "Co_Pais",
         {"891", "530", "736", "105", "000"},
         {"499", "688", "728", "531", "534", "535", "652", "663", "831", "832", "833", "729"}},
        {"CB_MOEDA",
         "Co_Moeda",
         {"792", "642", "862", "894", "974", "736", "716", "031", "508", "288",
          "703", "705", "196", "470", "233", "440", "428", "891", "978", "840"},
         {"949", "946", "928", "932", "933", "934", "938", "941", "967", "728"}},
    };
    for (const auto &c : casos) {
        const QString sql = QString("SELECT count(*) FROM %1 WHERE %2 = ?").arg(c.tabela, c.coluna);
        for (const auto &codigo : c.presentes)
            EXPECT_EQ(Conta(sql, {codigo}), 1) << c.tabela << " " << codigo.toStdString();
        for (const auto &codigo : c.ausentes)
            EXPECT_EQ(Conta(sql, {codigo}), 0) << c.tabela << " " << codigo.toStdString();
    }
    EXPECT_EQ(Conta("SELECT count(*) FROM CB_PAIS WHERE Co_Pais = '891' AND "
                    "No_PAIS = 'SERVIA E MONTENEGRO' AND Co_Pais_N = 891"),
              1);
    EXPECT_EQ(Conta("SELECT count(*) FROM CB_MOEDA WHERE Co_Moeda = '792' AND "
                    "No_Moeda = 'LIRA TURCA'"),
              1);
}

// Forms 8 and 9: presumed profit first, one real-profit option for the year, every regime of
// the form's name present; the estimate flags close each run of estimate quarters.
TEST_F(BaseMontada, CombinacoesDeTrimestres) {
    struct Caso {
        const char *refis, *forma, *situacao, *trimestres, *estimativa; // nullptr: no row
    } casos[] = {
        {"0", "8", "0", "3222", "0000"},  {"0", "8", "0", "0032", "0000"},
        {"1", "8", "0", "3111", "0001"},  {"1", "8", "1", "3110", "0010"},
        {"0", "8", "1", "3200", "0000"},  {"1", "9", "0", "3141", "0101"},
        {"0", "9", "0", "4322", "0000"},  {"0", "9", "0", "3422", "0000"},
        {"0", "8", "0", "3333", nullptr}, {"0", "8", "0", "2222", nullptr},
        {"0", "8", "0", "3111", nullptr}, {"1", "8", "0", "3121", nullptr},
        {"0", "8", "0", "3220", nullptr}, {"0", "8", "1", "3000", nullptr},
        {"0", "9", "0", "3232", nullptr}, {"0", "9", "0", "3322", nullptr},
        {"0", "9", "1", "3400", nullptr}, {"0", "8", "0", "0302", nullptr},
    };
    for (const auto &c : casos) {
        const QString t = c.trimestres;
        QSqlQuery q(db);
        q.prepare("SELECT Trimestres_Estimativa FROM CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL WHERE "
                  "In_Refis = ? AND In_Forma_Tributacao = ? AND In_Situacao = ? AND "
                  "Trimestre1 = ? AND Trimestre2 = ? AND Trimestre3 = ? AND Trimestre4 = ?");
        for (const QVariant &v :
             {QVariant(c.refis), QVariant(c.forma), QVariant(c.situacao), QVariant(t.mid(0, 1)),
              QVariant(t.mid(1, 1)), QVariant(t.mid(2, 1)), QVariant(t.mid(3, 1))})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec());
        const std::string caso = std::string(c.refis) + c.forma + c.situacao + " " + c.trimestres;
        if (c.estimativa) {
            ASSERT_TRUE(q.next()) << caso;
            EXPECT_EQ(q.value(0).toString().toStdString(), c.estimativa) << caso;
        } else {
            EXPECT_FALSE(q.next()) << caso;
        }
    }
}

TEST_F(CopiaDados, FaltasNasTabelasDeCodigosApontamArquivoELinha) {
    struct Caso {
        const char *arquivo;
        const char *removida;  // lines beginning with this text are dropped
        const char *acrescida; // line appended
        const char *esperado;
    } casos[] = {
        {"codes/CB_PAIS.tsv", "105\t", nullptr, "CB_PAIS.tsv:1: CB_PAIS deve ter o país 105"},
        {"codes/CB_PAIS.tsv", "000\t", nullptr, "CB_PAIS.tsv:1: CB_PAIS deve ter o país 000"},
        {"codes/CB_PAIS.tsv", nullptr, "105\tOUTRO\t105\n", "CB_PAIS.tsv:243:"},
        {"codes/CB_PRODUTOS_NCM.tsv", "87032310\t", nullptr,
         "esperados.txt:39: o código 87032310 não existe em CB_PRODUTOS_NCM"},
        {"codes/esperados.txt", nullptr, "CB_NENHUMA\t1\n",
         "esperados.txt:41: esperados uma tabela do esquema e um código"},
        {"codes/CB_METODO.tsv", "2\t2\t", nullptr, "CB_METODO deve ter o método 2 de importação"},
        {"codes/CB_MUNICIPIO.tsv", nullptr, "9999\tLUGAR NENHUM\tXX\n",
         "CB_MUNICIPIO.tsv:5566: o município 9999 não pertence a uma UF"},
        {"codes/CB_NATUREZA_JURIDICA.tsv", "0000\tEntidades Empresariais", nullptr,
         "não tem a linha 0000 do seu grupo"},
        {"codes/CB_ATIVIDADE_ECONOMICA.tsv", nullptr, "9999901\tTeste\t999\t99999\n",
         "a atividade 9999901 não tem a linha da sua classe"},
        {"codes/CB_ATIVIDADE_ECONOMICA.tsv", nullptr, "0000000\tClasse\t998\t99980\n",
         "99980 não tem a linha do seu grupo"},
        {"codes/CB_TIPO_BEM.tsv", "03\t0000", nullptr, "não tem a linha 0000 da sua classe"},
    };
    for (const auto &c : casos) {
        SetUp();
        if (c.removida)
            RemoveLinhas(c.arquivo, c.removida);
        if (c.acrescida)
            Escreve(c.arquivo, c.acrescida, true);
        const std::string erro = Monta();
        EXPECT_NE(erro.find(c.esperado), std::string::npos) << c.arquivo << ": " << erro;
        QFile::remove(dados.filePath(c.arquivo));
    }
}

} // namespace
