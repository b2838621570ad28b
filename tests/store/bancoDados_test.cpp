#include "support/baseTeste.h"

#include "platform/grupoTrabalho.h"
#include "platform/pastaPrograma.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/fimPrograma.h"
#include "store/instrucaoSqlite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

using namespace zovi;

namespace {

QByteArray Resumo(const QString &arquivo) {
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class Abertura : public teste::TesteComCaixa {
protected:
    void SetUp() override {
        teste::TesteComCaixa::SetUp();
        DiretorioPrograma = pasta.Caminho();
        banco = QDir(pasta.Caminho()).filePath(ArquivoBanco);
        antes = Resumo(banco);
    }
    void TearDown() override {
        FechaBancoPrincipal();
        teste::TesteComCaixa::TearDown();
    }
    void NadaMudou() {
        EXPECT_FALSE(BaseDados.isOpen());
        EXPECT_EQ(Resumo(banco), antes);
    }

    // As at the start, before the database gives the years.
    teste::AnosDoPrograma anos{"", ""};
    teste::PastaProgramaTemporaria pasta;
    QString banco;
    QByteArray antes;
};

TEST_F(Abertura, AbreComAContaDaConfiguracao) {
    MontaCredenciaisBanco();
    EXPECT_EQ(UsuarioGrupoTrabalho.size(), 8);
    EXPECT_EQ(SenhaGrupoTrabalho.size(), 10);
    AbreBancoPrincipal();
    EXPECT_TRUE(BaseDados.isOpen());
    EXPECT_EQ(EspacoTrabalho.Nome, "NomeWRK");
    EXPECT_EQ(ValorUnico("SELECT Versao FROM HEADER").toString(), "ZOVI2005100");
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

TEST_F(Abertura, SemArquivoDeGrupoTrabalhoTerminaSemCriarNada) {
    QFile::remove(QDir(pasta.Caminho()).filePath(ArquivoGrupoTrabalho));
    const QStringList arquivosAntes = QDir(pasta.Caminho()).entryList(QDir::Files);
    MontaCredenciaisBanco();
    EXPECT_THROW(AbreBancoPrincipal(), FimDoPrograma);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, "Arquivo " + pasta.Caminho() +
                                           "/ZOVI2005.mdw não encontrado.\nReinstale o Programa "
                                           "ZOVI.");
    EXPECT_EQ(caixa.exibidas[0].estilo, 16);
    EXPECT_EQ(QDir(pasta.Caminho()).entryList(QDir::Files), arquivosAntes);
    NadaMudou();
}

// The account of the setting is at fault, not the database: the box names both files.
TEST_F(Abertura, SenhaErradaRecusaAAbertura) {
    GravaConfiguracaoConta(QDir(pasta.Caminho()).filePath(ArquivoConfiguracao),
                           {ZOVI_USUARIO_TESTE, "ERRADA0000"});
    MontaCredenciaisBanco();
    EXPECT_THROW(AbreBancoPrincipal(), FimDoPrograma);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto,
              "A conta do banco de dados do arquivo " + pasta.Caminho() +
                  "/ZOVI2005.ini não confere com o arquivo " + pasta.Caminho() +
                  "/ZOVI2005.mdw.\nImpossível abrir Base.\nReinstale o Programa ZOVI 2005.");
    NadaMudou();
}

TEST_F(Abertura, BancoAusenteNaoEhCriado) {
    QFile::remove(banco);
    MontaCredenciaisBanco();
    EXPECT_THROW(AbreBancoPrincipal(), FimDoPrograma);
    EXPECT_FALSE(QFile::exists(banco));
}

// Every writable connection commits durably: the rollback journal's removal is synced into its
// folder (synchronous EXTRA), so a power cut right after a save cannot bring the journal back
// and undo the save.
TEST_F(Abertura, ConexoesGravaveisSincronizamAPastaDoDiario) {
    MontaCredenciaisBanco();
    AbreBancoPrincipal();
    const char *outra = "outra";
    ASSERT_TRUE(AbreConexao(outra, banco));
    for (QSqlDatabase db : {BaseDados, QSqlDatabase::database(outra, false)}) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA synchronous") && q.next());
        EXPECT_EQ(q.value(0).toInt(), 3) << db.connectionName().toStdString(); // EXTRA
        ASSERT_TRUE(q.exec("PRAGMA journal_mode") && q.next());
        EXPECT_EQ(q.value(0).toString(), "delete") << db.connectionName().toStdString();
    }
    QSqlDatabase::database(outra, false).close();
    QSqlDatabase::removeDatabase(outra);
}

TEST(Diretorios, BarraFinal) {
    EXPECT_EQ(DiretorioComBarra("/opt/Zovi"), "/opt/Zovi/");
    EXPECT_EQ(DiretorioComBarra("/opt/Zovi/"), "/opt/Zovi/");
    EXPECT_EQ(DiretorioSemBarra("/opt/zovi/"), "/opt/zovi");
    EXPECT_EQ(DiretorioSemBarra("/opt/zovi"), "/opt/zovi");
    EXPECT_EQ(DiretorioSemBarra("/"), "");
}

class Banco : public teste::TesteComBase {};

int NovaDeclaracao(int operacao = 0, int excluida = 0) {
    Executa("INSERT INTO DECLARACAO (In_Operacao, In_Decla_Excluida, Nu_CNPJ) VALUES (?, ?, ?)",
            {operacao, excluida, "00000000000191"});
    return ValorUnico("SELECT max(In_Declaracao) FROM DECLARACAO").toInt();
}

TEST_F(Banco, ContaSoDeclaracoesListadas) {
    EXPECT_EQ(ContaDeclaracoes(), 0);
    NovaDeclaracao();
    NovaDeclaracao(1);
    NovaDeclaracao(0, 5);
    NovaDeclaracao(999);
    EXPECT_EQ(ContaDeclaracoes(), 1);
}

TEST_F(Banco, ChaveNaoEhReusadaELinhasVaoComADeclaracao) {
    const int primeira = NovaDeclaracao();
    Executa("INSERT INTO GRUPO_IRPJ (In_Declaracao) VALUES (?)", {primeira});
    Executa("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {primeira});
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM GRUPO_IRPJ").toInt(), 0);
    EXPECT_GT(NovaDeclaracao(), primeira);
}

TEST_F(Banco, TransacaoDesfazSemConfirmar) {
    {
        Transacao t;
        NovaDeclaracao();
    }
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO").toInt(), 0);
    {
        Transacao t;
        NovaDeclaracao();
        t.Confirma();
    }
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO").toInt(), 1);
    // A failure inside leaves no open transaction behind: the next one can begin.
    try {
        Transacao t;
        Executa("INSERT INTO TABELA_INEXISTENTE VALUES (1)");
        t.Confirma();
    } catch (const ErroZovi &) {
    }
    Transacao t;
    NovaDeclaracao();
    t.Confirma();
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO").toInt(), 2);
}

TEST_F(Banco, TransacaoInternaNaoConfirmadaFazTodaATransacaoFalhar) {
    {
        Transacao externa;
        NovaDeclaracao();
        try {
            Transacao interna;
            NovaDeclaracao();
            throw ErroZovi(Erro::ErroBanco, "etapa interna");
        } catch (const ErroZovi &) {
        }
        NovaDeclaracao();
        EXPECT_THROW(externa.Confirma(), ErroZovi);
    }
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO").toInt(), 0);
    // Confirmed inner guards take part in the outer commit, and the next transaction is clean.
    {
        Transacao externa;
        {
            Transacao interna;
            NovaDeclaracao();
            interna.Confirma();
        }
        externa.Confirma();
    }
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO").toInt(), 1);
}

TEST_F(Banco, TransacaoDeEtapasIsoladasDesfazSoAEtapaNaoConfirmada) {
    {
        Transacao externa(BaseDados, Transacao::Etapas::Isoladas);
        NovaDeclaracao();
        try {
            Transacao interna;
            NovaDeclaracao();
            {
                Transacao aninhada;
                NovaDeclaracao();
                aninhada.Confirma();
            }
            throw ErroZovi(Erro::ErroBanco, "etapa interna");
        } catch (const ErroZovi &) {
        }
        {
            Transacao interna;
            NovaDeclaracao();
            interna.Confirma();
        }
        EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO").toInt(), 2);
        externa.Confirma();
    }
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO").toInt(), 2);
    // The outer guard unconfirmed still undoes everything, and the next transaction is plain.
    {
        Transacao externa(BaseDados, Transacao::Etapas::Isoladas);
        Transacao interna;
        NovaDeclaracao();
        interna.Confirma();
    }
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO").toInt(), 2);
    {
        Transacao externa;
        try {
            Transacao interna;
            throw ErroZovi(Erro::ErroBanco, "etapa interna");
        } catch (const ErroZovi &) {
        }
        EXPECT_THROW(externa.Confirma(), ErroZovi);
    }
}

TEST_F(Banco, EtapasIsoladasGuardamOQueVeioAntesDoErroMesmoDentroDeOutraTransacao) {
    const auto etapaQueFalha = [] {
        Transacao etapa;
        NovaDeclaracao();
        throw ErroZovi(Erro::ErroBanco, "etapa");
    };
    const auto etapa = [] {
        Transacao etapa;
        NovaDeclaracao();
        etapa.Confirma();
    };
    // A failed step loses only itself; an error that ends the steps keeps what came before.
    ExecutaEmEtapasIsoladas([&] {
        etapa();
        try {
            etapaQueFalha();
        } catch (const ErroZovi &) {
        }
        etapa();
    });
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO").toInt(), 2);
    EXPECT_THROW(ExecutaEmEtapasIsoladas([&] {
                     etapa();
                     throw ErroZovi(Erro::ErroBanco, "fim");
                 }),
                 ErroZovi);
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO").toInt(), 3);
    // Inside a transaction whose steps stand together: the failed step is still alone, and the
    // outer transaction is plain again afterwards.
    {
        Transacao externa;
        ExecutaEmEtapasIsoladas([&] {
            etapa();
            try {
                etapaQueFalha();
            } catch (const ErroZovi &) {
            }
        });
        externa.Confirma();
    }
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO").toInt(), 4);
    {
        Transacao externa;
        try {
            etapaQueFalha();
        } catch (const ErroZovi &) {
        }
        EXPECT_THROW(externa.Confirma(), ErroZovi);
    }
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO").toInt(), 4);
}

TEST_F(Banco, PercorreConsultaEntregaAsLinhasMesmoComAMesmaConsultaDentro) {
    const int primeira = NovaDeclaracao();
    const int segunda = NovaDeclaracao();
    const QString sql = "SELECT In_Declaracao FROM DECLARACAO WHERE In_Declaracao >= ? "
                        "ORDER BY In_Declaracao";
    // The same text run again while its rows are handed out: each run sees its own rows.
    QStringList pares;
    PercorreConsulta(sql, {primeira}, [&](const LinhaConsulta &externa) {
        PercorreConsulta(sql, {externa.value(0).toInt()}, [&](const LinhaConsulta &interna) {
            pares.append(externa.value(0).toString() + "-" + interna.value(0).toString());
        });
    });
    const auto par = [](int a, int b) { return QString("%1-%2").arg(a).arg(b); };
    EXPECT_EQ(pares, QStringList(
                         {par(primeira, primeira), par(primeira, segunda), par(segunda, segunda)}));
    // A walk that an error ends leaves the statement ready for the next one.
    EXPECT_THROW(PercorreConsulta(sql, {primeira},
                                  [](const LinhaConsulta &) {
                                      throw ErroZovi(Erro::ErroBanco, "interrompida");
                                  }),
                 ErroZovi);
    int linhas = 0;
    PercorreConsulta(sql, {segunda}, [&](const LinhaConsulta &) { ++linhas; });
    EXPECT_EQ(linhas, 1);
    EXPECT_THROW(
        PercorreConsulta("SELECT * FROM TABELA_INEXISTENTE", {}, [](const LinhaConsulta &) {}),
        ErroZovi);
}

// A kept statement binds again only what changed since its last run: each value still arrives
// with its own type, an empty text stays apart from Null, and the insert gives its row's key.
TEST_F(Banco, ComandoMantidoGravaCadaValorComoFoiDadoEEntregaAChave) {
    Executa("CREATE TEMP TABLE ligacoes (v)");
    struct Caso {
        QVariant valor;
        const char *tipo;
        QString texto;
    };
    const QList<Caso> casos = {
        {QString(""), "text", ""},      {QString(), "null", ""},     {QString(""), "text", ""},
        {qlonglong(1), "integer", "1"}, {QString("1"), "text", "1"}, {true, "integer", "1"},
        {QVariant(), "null", ""},       {1.5, "real", "1.5"},        {1.5, "real", "1.5"},
    };
    for (const Caso &c : casos) {
        const qint64 chave = ExecutaInsercao("INSERT INTO ligacoes (v) VALUES (?)", {c.valor});
        EXPECT_EQ(chave, ValorUnico("SELECT max(rowid) FROM ligacoes").toLongLong());
        EXPECT_EQ(ValorUnico("SELECT typeof(v) FROM ligacoes WHERE rowid = ?", {chave}).toString(),
                  c.tipo)
            << c.valor.toString().toStdString();
        EXPECT_EQ(ValorUnico("SELECT v FROM ligacoes WHERE rowid = ?", {chave}).toString(),
                  c.texto);
    }
}

// A value of the same type as the one bound before, but another, is bound again (texts with and
// without characters past ASCII alike): the kept statement skips only what is the same.
TEST_F(Banco, ComandoMantidoLigaDeNovoOValorDoMesmoTipoQueMudou) {
    Executa("CREATE TEMP TABLE sequencia (v)");
    const QString acentuado = QString::fromUtf8("bé"), acentuadoLido = "'" + acentuado + "'";
    const QVariantList valores = {
        qlonglong(5), qlonglong(5), qlonglong(6), qlonglong(-6), 7,          7,   8,   false,
        false,        true,         0.0,          0.25,          2.5,        2.5, 3.5, QString("a"),
        QString("a"), QString("b"), acentuado,    QString("b"),  QString("")};
    for (const QVariant &v : valores)
        ExecutaInsercao("INSERT INTO sequencia (v) VALUES (?)", {v});
    QStringList lidos;
    PercorreConsulta("SELECT quote(v) FROM sequencia ORDER BY rowid", {},
                     [&](const LinhaConsulta &l) { lidos << l.value(0).toString(); });
    EXPECT_EQ(lidos, QStringList({"5",   "5",   "6",   "-6",  "7",           "7",   "8",
                                  "0",   "0",   "1",   "0.0", "0.25",        "2.5", "2.5",
                                  "3.5", "'a'", "'a'", "'b'", acentuadoLido, "'b'", "''"}));
}

// Rows added in batches reach the table whole, in the order given and with the keys one
// statement per row would give, whatever the count left over for the last statements.
TEST_F(Banco, InsercaoEmLoteGuardaAsLinhasEmOrdemComAsChavesDeUmaAUma) {
    Executa("CREATE TEMP TABLE lote (n INTEGER PRIMARY KEY AUTOINCREMENT, a, b)");
    int proximo = 0;
    QStringList esperados;
    for (const int quantas : {0, 1, 7, 31, 32, 33, 63, 64, 65, 127, 128, 200}) {
        InsercaoEmLote lote("lote", {"a", "b"});
        for (int i = 0; i < quantas; ++i, ++proximo) {
            ValorEmLote *linha = lote.NovaLinha();
            linha[0] = proximo;
            linha[1] = i % 3 == 0 ? QString() : QString::number(proximo);
            esperados << QString("%1 %2 %3")
                             .arg(proximo + 1)
                             .arg(proximo)
                             .arg(i % 3 == 0 ? QString("NULL")
                                             : "'" + QString::number(proximo) + "'");
        }
        lote.Conclui();
        QStringList lidos;
        PercorreConsulta("SELECT n, a, quote(b) FROM lote ORDER BY n", {},
                         [&](const LinhaConsulta &l) {
                             lidos << l.value(0).toString() + " " + l.value(1).toString() + " " +
                                          l.value(2).toString();
                         });
        EXPECT_EQ(lidos, esperados) << quantas;
    }
}

// A batch's row binds each value as the variant of its type binds it: the same stored type and
// value, Null where the variant binds Null.
TEST_F(Banco, InsercaoEmLoteLigaComoAVariante) {
    Executa("CREATE TEMP TABLE ligados (n INTEGER PRIMARY KEY, a)");
    struct Caso {
        QVariant variante;
        std::function<void(ValorEmLote &)> poe;
    };
    const QString longo(300, u'x');
    const std::vector<Caso> casos = {
        {0, [](ValorEmLote &v) { v = 0; }},
        {-7, [](ValorEmLote &v) { v = -7; }},
        {std::numeric_limits<int>::max(),
         [](ValorEmLote &v) { v = std::numeric_limits<int>::max(); }},
        {std::numeric_limits<qint64>::min(),
         [](ValorEmLote &v) { v = std::numeric_limits<qint64>::min(); }},
        {std::numeric_limits<qint64>::max(),
         [](ValorEmLote &v) { v = std::numeric_limits<qint64>::max(); }},
        {QString(""), [](ValorEmLote &v) { v = QString(""); }},
        {QString(), [](ValorEmLote &v) { v = QString(); }},
        {QVariant(), [](ValorEmLote &v) { v = ValorEmLote(); }},
        {QString("007"), [](ValorEmLote &v) { v = QString("007"); }},
        {QString("Ação nº 1"), [](ValorEmLote &v) { v = QString("Ação nº 1"); }},
        {longo, [&longo](ValorEmLote &v) { v = longo; }},
    };
    const QString lidos = "SELECT typeof(a) || ' ' || quote(a) FROM ligados ORDER BY n";
    QStringList daVariante, doLote;
    for (size_t i = 0; i < casos.size(); ++i)
        ExecutaComando("INSERT INTO ligados (n, a) VALUES (?, ?)", {qint64(i), casos[i].variante});
    PercorreConsulta(lidos, {}, [&](const LinhaConsulta &l) { daVariante << l.Texto(0); });
    Executa("DELETE FROM ligados");
    // The rows after a full statement's worth go in places that held other values.
    InsercaoEmLote lote("ligados", {"n", "a"});
    constexpr int Cheia = 32;
    for (int i = 0; i < Cheia; ++i) {
        ValorEmLote *linha = lote.NovaLinha();
        linha[0] = 100 + i;
        casos[size_t(i + 1) % casos.size()].poe(linha[1]);
    }
    for (size_t i = 0; i < casos.size(); ++i) {
        ValorEmLote *linha = lote.NovaLinha();
        linha[0] = qint64(i);
        casos[i].poe(linha[1]);
    }
    lote.Conclui();
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM ligados WHERE n >= 100").toInt(), Cheia);
    Executa("DELETE FROM ligados WHERE n >= 100");
    PercorreConsulta(lidos, {}, [&](const LinhaConsulta &l) { doLote << l.Texto(0); });
    ASSERT_EQ(daVariante.size(), qsizetype(casos.size()));
    EXPECT_EQ(doLote, daVariante);
}

// Between equal values a Null, of the value's type or not, is bound and then the value again.
TEST_F(Banco, ComandoMantidoLigaONuloEntreValoresIguais) {
    Executa("CREATE TEMP TABLE nulos (v)");
    const QVariantList valores = {
        QString("a"), QString(),  QString("a"), QVariant(), QString("a"),
        qlonglong(3), QVariant(), qlonglong(3), 2.5,        QVariant(QMetaType::fromType<double>()),
        2.5};
    for (const QVariant &v : valores)
        ExecutaComando("INSERT INTO nulos (v) VALUES (?)", {v});
    QStringList lidos;
    PercorreConsulta("SELECT quote(v) FROM nulos ORDER BY rowid", {},
                     [&](const LinhaConsulta &l) { lidos << l.value(0).toString(); });
    EXPECT_EQ(lidos, QStringList({"'a'", "NULL", "'a'", "NULL", "'a'", "3", "NULL", "3", "2.5",
                                  "NULL", "2.5"}));
}

// The row of a kept statement, by name, is the driver's own, each row with its values and types,
// and it follows the table when a column is added to it.
TEST_F(Banco, RegistroMantidoComoODriverMesmoDepoisDeMudarATabela) {
    Executa("CREATE TEMP TABLE descrita (a INTEGER, b TEXT)");
    Executa("INSERT INTO descrita VALUES (1, 'um'), (NULL, 2.5)");
    const auto compara = [](const QString &sql) {
        QList<QSqlRecord> doDriver, mantidos;
        QSqlQuery q = Executa(sql);
        while (q.next())
            doDriver << q.record();
        PercorreConsulta(sql, {}, [&](const LinhaConsulta &l) { mantidos << l.record(); });
        ASSERT_EQ(mantidos.size(), doDriver.size());
        for (qsizetype i = 0; i < doDriver.size(); ++i) {
            ASSERT_EQ(mantidos[i].count(), doDriver[i].count()) << sql.toStdString();
            for (int c = 0; c < doDriver[i].count(); ++c) {
                const QSqlField a = doDriver[i].field(c), b = mantidos[i].field(c);
                EXPECT_EQ(a.name(), b.name());
                EXPECT_EQ(a.tableName(), b.tableName());
                EXPECT_EQ(a.metaType(), b.metaType()) << a.name().toStdString();
                EXPECT_EQ(a.value(), b.value()) << a.name().toStdString();
                EXPECT_EQ(a.value().isNull(), b.value().isNull()) << a.name().toStdString();
            }
        }
        const auto primeira = PrimeiraLinha(sql);
        ASSERT_TRUE(primeira.has_value());
        EXPECT_EQ(*primeira, mantidos.value(0));
    };
    const QString sql = "SELECT * FROM descrita ORDER BY rowid";
    compara(sql);
    compara(sql);
    Executa("ALTER TABLE descrita ADD COLUMN c REAL DEFAULT 0.5");
    compara(sql);
    EXPECT_EQ(PrimeiraLinha(sql)->value("c"), 0.5);
}

// Kept statements run through SQLite's own interface: they bind and read each value as the
// driver does, a failed one reports the driver's own error, and the connection closes once they
// are finalized.
TEST_F(Banco, MantidaLigaELeComoODriverEFechaComAConexao) {
    Executa("CREATE TEMP TABLE pelo_driver (v)");
    Executa("CREATE TEMP TABLE mantidos (v UNIQUE)");
    const QVariantList valores = {
        QString::fromUtf8("ação ü"),
        QString(""),
        QString(),
        QVariant(),
        qlonglong(-7),
        42,
        uint(4000000000u),
        true,
        -0.0,
        2.25,
        QByteArray("\x01\x00z", 3),
        QByteArray(""),
        QDateTime(QDate(2005, 1, 2), QTime(3, 4, 5, 6)),
        QDate(2005, 3, 4),
        QTime(5, 6, 7, 8),
        // Nulls of each kind the binding tells apart.
        QByteArray(),
        QDateTime(),
        QDate(),
        QTime(),
        QVariant(QMetaType::fromType<qlonglong>()),
        QVariant(QMetaType::fromType<double>()),
        QTime(0, 0),
    };
    for (const QVariant &v : valores) {
        Executa("INSERT INTO pelo_driver (v) VALUES (?)", {v});
        ExecutaInsercao("INSERT INTO mantidos (v) VALUES (?)", {v});
    }
    const QString leitura =
        "SELECT v, quote(v) AS exato, CAST(v AS TEXT) AS texto FROM %1 ORDER BY rowid";
    QList<QVariant> lidosDriver;
    QStringList textosDriver;
    QSqlQuery q = Executa(leitura.arg("pelo_driver"));
    while (q.next()) {
        lidosDriver << q.value(0) << q.value(1);
        textosDriver << q.value(2).toString();
    }
    QList<QVariant> lidosMantida, lidosRegistro, lidosTipados;
    QStringList textos;
    QSqlRecord registro;
    PercorreConsulta(leitura.arg("mantidos"), {}, [&](const LinhaConsulta &l) {
        lidosMantida << l.value(0) << l.value(1);
        registro = l.record();
        lidosRegistro << registro.value(0) << registro.value(1);
        lidosTipados << VarianteDe(l.ValorTipado(0)) << VarianteDe(l.ValorTipado(1));
        textos << l.Texto(0);
    });
    // A value read as text is SQLite's text of it, Null where it is Null.
    ASSERT_EQ(textos.size(), textosDriver.size());
    for (qsizetype i = 0; i < textos.size(); ++i)
        EXPECT_TRUE(textos[i] == textosDriver[i] && textos[i].isNull() == textosDriver[i].isNull())
            << i << ": " << textos[i].toStdString() << " / " << textosDriver[i].toStdString();
    ASSERT_EQ(lidosMantida.size(), lidosDriver.size());
    ASSERT_EQ(lidosRegistro.size(), lidosDriver.size());
    ASSERT_EQ(lidosTipados.size(), lidosDriver.size());
    for (qsizetype i = 0; i < lidosDriver.size(); ++i) {
        const QVariant &a = lidosDriver[i];
        for (const QVariant &b : {lidosMantida[i], lidosRegistro[i], lidosTipados[i]})
            EXPECT_TRUE(a.typeId() == b.typeId() && a.isNull() == b.isNull() && a == b)
                << i << ": " << a.toString().toStdString() << " / " << b.toString().toStdString();
    }
    EXPECT_EQ(registro.fieldName(1), "exato");
    EXPECT_EQ(registro.value("v"), lidosDriver[lidosDriver.size() - 2]);

    // The same value twice breaks the unique column: the same error as the driver's run.
    const auto erro = [](const std::function<void()> &comando) {
        try {
            comando();
        } catch (const ErroZovi &e) {
            return QString::number(e.Numero) + " " + e.Descricao;
        }
        return QString();
    };
    const QString sql = "INSERT INTO mantidos (v) VALUES (?)";
    const QString doDriver = erro([&] { Executa(sql, {42}); });
    EXPECT_TRUE(doDriver.startsWith("3022 ")) << doDriver.toStdString();
    EXPECT_EQ(erro([&] { ExecutaInsercao(sql, {42}); }), doDriver);
    EXPECT_EQ(erro([&] { ExecutaComando(sql, {42}); }), doDriver);

    // Its kept statements finalized first (as FechaConexao does), the connection closes;
    // reopened, they are prepared again.
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO WHERE In_Declaracao > ?", {0}).toInt(),
              0);
    EsqueceEsquema();
    BaseDados.close();
    EXPECT_FALSE(BaseDados.lastError().isValid()) << BaseDados.lastError().text().toStdString();
    ASSERT_TRUE(BaseDados.open());
    NovaDeclaracao();
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO WHERE In_Declaracao > ?", {0}).toInt(),
              1);
}

// Each read gives the text of its own bytes, as the driver reads it (and as QString::fromUtf8
// makes it of bytes that are no UTF-8), whatever was read before, and a caller that changes its
// copy changes no other.
TEST_F(Banco, TextosCurtosLidosCadaUmPelosSeusBytes) {
    Executa("CREATE TEMP TABLE textos (t)");
    // Neighbours in every length up to one past the shared ones, differing in one byte anywhere.
    const QStringList textos = {"a",
                                "b",
                                "ab",
                                "ba",
                                "abc",
                                "axc",
                                "abd",
                                "abcd",
                                "xbcd",
                                "abce",
                                "abcde",
                                "abXde",
                                "abcdefgh",
                                "Xbcdefgh",
                                "abcdefgX",
                                "aaaaaaaaXaaaaaaa",
                                "aaaaaaaaYaaaaaaa",
                                "aaaaaaaXaaaaaaaa",
                                "aaaaaaaaaaaaaaaaa",
                                "aaaaaaaaaaaaaaaab",
                                QString::fromUtf8("ção"),
                                QString::fromUtf8("cão"),
                                "",
                                "01",
                                "10"};
    for (int volta = 0; volta < 2; ++volta)
        for (const QString &t : textos)
            Executa("INSERT INTO textos (t) VALUES (?)", {t});
    const QString leitura = "SELECT t FROM textos ORDER BY rowid";
    QVariantList doDriver, mantidos;
    QSqlQuery q = Executa(leitura);
    while (q.next())
        doDriver << q.value(0);
    for (int volta = 0; volta < 2; ++volta) {
        mantidos.clear();
        PercorreConsulta(leitura, {}, [&](const LinhaConsulta &l) { mantidos << l.value(0); });
        ASSERT_EQ(mantidos.size(), doDriver.size());
        for (qsizetype i = 0; i < doDriver.size(); ++i)
            EXPECT_TRUE(mantidos[i].typeId() == QMetaType::QString && !mantidos[i].isNull() &&
                        mantidos[i] == doDriver[i])
                << i << ": " << mantidos[i].toString().toStdString();
    }

    // A copy changed by its caller leaves the next read of the same bytes as it was.
    QVariant lido = ValorUnico("SELECT t FROM textos WHERE t = ?", {"ab"});
    static_cast<QString *>(lido.data())->replace(0, 1, QStringLiteral("x"));
    EXPECT_EQ(lido.toString(), "xb");
    EXPECT_EQ(ValorUnico("SELECT t FROM textos WHERE t = ?", {"ab"}).toString(), "ab");

    // Bytes that are no UTF-8, stored as text as they are.
    Executa("CREATE TEMP TABLE invalidos (t)");
    const QList<QByteArray> invalidos = {"\xff",
                                         "a\xc3",
                                         "\xc3(",
                                         "\xe2\x82",
                                         "ab\xf0\x9f\x98",
                                         "\xed\xa0\x80",
                                         "\xc0\xaf",
                                         "\xff",
                                         "aaaaaaaa\xff"
                                         "aaaaaaa"};
    for (const QByteArray &b : invalidos)
        Executa("INSERT INTO invalidos (t) VALUES (CAST(? AS TEXT))", {b});
    for (int volta = 0; volta < 2; ++volta) {
        QVariantList lidos;
        PercorreConsulta("SELECT t FROM invalidos ORDER BY rowid", {},
                         [&](const LinhaConsulta &l) { lidos << l.value(0); });
        ASSERT_EQ(lidos.size(), invalidos.size());
        for (qsizetype i = 0; i < invalidos.size(); ++i)
            EXPECT_TRUE(lidos[i].typeId() == QMetaType::QString &&
                        lidos[i].toString() == QString::fromUtf8(invalidos[i]))
                << i;
    }
}

TEST_F(Banco, NomesSoDoEsquema) {
    EXPECT_EQ(NomeTabela("declaracao"), "declaracao");
    EXPECT_EQ(NomeColuna("DECLARACAO", "nu_cnpj"), "Nu_CNPJ");
    EXPECT_EQ(NomesColunas("DECLARACAO").value(0), "In_Declaracao");
    EXPECT_EQ(ColunasTabela("DECLARACAO").value(0).contador, true);
    try {
        NomeTabela("DECLARACAO; DROP TABLE HEADER");
        FAIL();
    } catch (const ErroZovi &e) {
        EXPECT_EQ(e.Numero, 3078);
    }
    EXPECT_THROW(NomeColuna("DECLARACAO", "Nao_Existe"), ErroZovi);
}

// A described table is found under any case of its name, and its columns' defaults come from
// SQLite in table order; a table made after the description was read, which it lacks, is asked
// of SQLite.
TEST_F(Banco, EsquemaTrazOsPadroesDasColunas) {
    const QList<ColunaEsquema> lucro = ColunasTabela("pj_lucro_real");
    ASSERT_FALSE(lucro.isEmpty());
    EXPECT_EQ(lucro.value(0).nome, "In_Declaracao");
    const QVariantList padroes = PadroesColunas("pj_lucro_real");
    ASSERT_EQ(padroes.size(), lucro.size());
    EXPECT_TRUE(padroes.value(0).isNull());
    const auto linha = std::find_if(lucro.cbegin(), lucro.cend(),
                                    [](const ColunaEsquema &c) { return c.nome == "Linha_01"; });
    ASSERT_NE(linha, lucro.cend());
    EXPECT_EQ(linha->tipo, "Currency");
    EXPECT_EQ(padroes.value(linha - lucro.cbegin()).toString(), "0");
    EXPECT_EQ(PosicaoColuna("PJ_LUCRO_REAL", "linha_01"), linha - lucro.cbegin());
    EXPECT_EQ(PosicaoColuna("PJ_LUCRO_REAL", "Nao_Existe"), -1);

    Executa("CREATE TABLE Avulsa (a INTEGER DEFAULT 5, b TEXT DEFAULT 'x''y', c TEXT)");
    const QList<ColunaEsquema> avulsa = ColunasTabela("AVULSA");
    ASSERT_EQ(avulsa.size(), 3);
    EXPECT_EQ(avulsa[0].nome, "a");
    const QVariantList padroesAvulsa = PadroesColunas("avulsa");
    ASSERT_EQ(padroesAvulsa.size(), 3);
    EXPECT_EQ(padroesAvulsa[0].toString(), "5");
    EXPECT_EQ(padroesAvulsa[1].toString(), "'x''y'");
    EXPECT_TRUE(padroesAvulsa[2].isNull());
    EXPECT_EQ(NomeColuna("avulsa", "B"), "b");
}

// A description whose reading fails throws, and what was read of it does not stand for the
// table: the next look-up reads it again, whole once it reads.
TEST_F(Banco, EsquemaQueFalhaAoSerLidoNaoFicaPelaMetade) {
    const qsizetype colunas = ColunasTabela("PJ_LUCRO_REAL").size();
    Executa("ALTER TABLE ESQUEMA_COLUNAS RENAME TO ESQUEMA_LIDO");
    // Past its third column, a row of the view fails as it is read.
    Executa("CREATE VIEW ESQUEMA_COLUNAS AS SELECT No_Tabela, Nu_Posicao, No_Coluna, CASE WHEN "
            "Nu_Posicao > 3 AND (SELECT falha FROM Falha) THEN abs(-9223372036854775808) ELSE "
            "Tp_Coluna END AS Tp_Coluna, Nu_Tamanho, In_Chave, In_Contador FROM ESQUEMA_LIDO");
    Executa("CREATE TABLE Falha (falha INTEGER)");
    Executa("INSERT INTO Falha VALUES (1)");
    for (int vez = 0; vez < 2; ++vez)
        EXPECT_THROW(ColunasTabela("PJ_LUCRO_REAL"), ErroZovi) << vez;
    Executa("UPDATE Falha SET falha = 0");
    EXPECT_EQ(ColunasTabela("PJ_LUCRO_REAL").size(), colunas);
}

// The built database is the shipped schema's: the store takes the compiled description for it.
// What changes it afterwards, through the store or not, is read from the database again, at once
// and at the next opening.
TEST_F(Banco, EsquemaEmbutidoSoValeEnquantoABaseForADoEsquema) {
    EXPECT_TRUE(MarcaEsquemaDescrito());
    const auto tipoDaLinha = [] {
        const QList<ColunaEsquema> colunas = ColunasTabela("PJ_LUCRO_REAL");
        return colunas.value(PosicaoColuna("PJ_LUCRO_REAL", "Linha_01")).tipo;
    };
    const auto reabre = [] {
        FechaBancoPrincipal();
        AbreBancoPrincipal();
    };
    const auto semAStore = [](const char *sql) {
        sqlite3 *banco = ConexaoSqlite(BaseDados);
        ASSERT_EQ(sqlite3_exec(banco, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    };
    ASSERT_EQ(tipoDaLinha(), "Currency");
    // Written through the store: the stamp goes with the write.
    ExecutaComando("UPDATE ESQUEMA_COLUNAS SET Tp_Coluna = 'Double' WHERE No_Tabela = "
                   "'PJ_LUCRO_REAL' AND No_Coluna = 'Linha_01'");
    EXPECT_EQ(tipoDaLinha(), "Double");
    reabre();
    EXPECT_EQ(tipoDaLinha(), "Double");
    // Stamped again, then the schema changed by another program: its digest tells.
    ExecutaComando("UPDATE ESQUEMA_COLUNAS SET Tp_Coluna = 'Currency' WHERE No_Tabela = "
                   "'PJ_LUCRO_REAL' AND No_Coluna = 'Linha_01'");
    ASSERT_TRUE(MarcaEsquemaDescrito());
    reabre();
    semAStore("ALTER TABLE PJ_LUCRO_REAL ADD COLUMN Linha_Extra CURRENCY DEFAULT 7");
    semAStore("INSERT INTO ESQUEMA_COLUNAS SELECT No_Tabela, max(Nu_Posicao) + 1, 'Linha_Extra', "
              "'Currency', 0, 0, 0, NULL FROM ESQUEMA_COLUNAS WHERE No_Tabela = 'PJ_LUCRO_REAL'");
    reabre();
    const QList<ColunaEsquema> colunas = ColunasTabela("PJ_LUCRO_REAL");
    ASSERT_FALSE(colunas.isEmpty());
    EXPECT_EQ(colunas.last().nome, "Linha_Extra");
    EXPECT_EQ(PadroesColunas("PJ_LUCRO_REAL").last().toString(), "7");
    // A description that is not the compiled one is never stamped.
    EXPECT_FALSE(MarcaEsquemaDescrito());
}

TEST_F(Banco, ErrosDoBancoTrazemNumerosDoOriginal) {
    const int d = NovaDeclaracao();
    try {
        Executa("INSERT INTO GRUPO_IRPJ (In_Declaracao) VALUES (?)", {d});
        Executa("INSERT INTO GRUPO_IRPJ (In_Declaracao) VALUES (?)", {d});
        FAIL();
    } catch (const ErroZovi &e) {
        EXPECT_EQ(e.Numero, 3022);
    }
}

} // namespace
