#include "support/baseTeste.h"

#include "store/consulta.h"
#include "store/erros.h"

#include <QSqlDatabase>

using namespace zovi;

namespace {

// Kept statements and transactions go by connection: the same text on two connections, taken in
// turns, runs on each its own, and a transaction of one leaves the other alone. A connection
// removed and added again under the same name (its name now another string) has its statements
// prepared anew.
class DuasConexoes : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        AbreOutra();
        Executa("CREATE TEMP TABLE valores (v)");
    }
    void TearDown() override {
        FechaOutra();
        teste::TesteComBase::TearDown();
    }
    void AbreOutra() {
        // A name made anew each time: the same text in another string.
        const QString nome = QString("consulta") + QString("Conexoes");
        outra = QSqlDatabase::addDatabase("QSQLITE", nome);
        outra.setDatabaseName(":memory:");
        ASSERT_TRUE(outra.open());
        Executa("CREATE TABLE valores (v)", {}, outra);
    }
    void FechaOutra() {
        const QString nome = outra.connectionName();
        EsqueceEsquema(outra);
        outra.close();
        outra = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
    }
    QStringList Valores(const QSqlDatabase &db) {
        QStringList lidos;
        PercorreConsulta(
            leitura, {}, [&](const LinhaConsulta &l) { lidos << l.value(0).toString(); }, db);
        return lidos;
    }

    QSqlDatabase outra;
    const QString insercao = "INSERT INTO valores (v) VALUES (?)";
    const QString leitura = "SELECT v FROM valores ORDER BY rowid";
};

TEST_F(DuasConexoes, CadaConexaoRodaOsSeusComandosETransacoes) {
    for (int i = 0; i < 3; ++i) {
        ExecutaComando(insercao, {QString("base%1").arg(i)});
        ExecutaComando(insercao, {QString("outra%1").arg(i)}, outra);
    }
    EXPECT_EQ(Valores(BaseDados), QStringList({"base0", "base1", "base2"}));
    EXPECT_EQ(Valores(outra), QStringList({"outra0", "outra1", "outra2"}));
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM valores", {}, outra).toInt(), 3);

    // A transaction of each, in turns: the one left unconfirmed undoes only its own connection.
    {
        Transacao naBase;
        Transacao naOutra(outra);
        ExecutaComando(insercao, {"base3"});
        ExecutaComando(insercao, {"outra3"}, outra);
        {
            Transacao etapa(outra, Transacao::Etapas::Isoladas);
            ExecutaComando(insercao, {"outra4"}, outra);
            etapa.Confirma();
        }
        naBase.Confirma();
    }
    EXPECT_EQ(Valores(BaseDados), QStringList({"base0", "base1", "base2", "base3"}));
    EXPECT_EQ(Valores(outra), QStringList({"outra0", "outra1", "outra2"}));

    // Added again under the same name: an empty database, its statements prepared on it.
    FechaOutra();
    AbreOutra();
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM valores", {}, outra).toInt(), 0);
    ExecutaComando(insercao, {"nova"}, outra);
    EXPECT_EQ(Valores(outra), QStringList({"nova"}));
    EXPECT_EQ(Valores(BaseDados), QStringList({"base0", "base1", "base2", "base3"}));
}

// A connection closed behind the store's back, its statements still kept, stops the next run on
// it rather than let a statement of the closed opening run.
TEST_F(DuasConexoes, FechadaSemFechaConexaoParaNaProximaInstrucao) {
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM valores", {}, outra).toInt(), 0);
    EXPECT_DEATH(
        {
            outra.close();
            outra.open();
            ValorUnico("SELECT count(*) FROM sqlite_master", {}, outra);
        },
        "FechaConexao");
}

} // namespace
