/*
 * Checks the repair and the compaction of the database on a real SQLite file in a temporary
 * folder. ReparaBanco verifies the file, or puts the compacted copy in its place when the file is
 * gone; CompactaBanco writes that copy and swaps it in when there is space to reclaim. A failure
 * shows one box and throws FimDoPrograma. The tests judge the result by the boxes, the files left
 * in the folder, the inode of the database and the 40 rows that have to survive.
 */
#include "shell/apoioShell.h"

#include "platform/pastaPrograma.h"
#include "shell/manutencaoBanco.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/estadoPrograma.h"
#include "store/fimPrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>

using namespace zovi;

namespace {

// The error number follows this text, then another \r and the description. Tests compare only the
// beginning where the description can vary.
const QString InicioFalha = "Não foi possível reparar o Banco de Dados!\rErro numero: ";

// Gives each test a closed database with 40 declarations and free pages to reclaim. Nothing may
// hold the file open when a test starts, since the tests rename, overwrite and replace it.
class Manutencao : public teste::TesteComCaixa {
protected:
    void SetUp() override {
        teste::TesteComCaixa::SetUp();
        // The folder and the credentials have to be in place before AbreBancoPrincipal, which
        // works from these globals.
        DiretorioPrograma = pasta.Caminho();
        AnoExercicio.clear(); // not read yet at start-up
        MontaCredenciaisBanco();
        banco = QDir(pasta.Caminho()).filePath(ArquivoBanco);
        copia = QDir(pasta.Caminho()).filePath(ArquivoBancoCompactado);
        AbreBancoPrincipal();
        for (int i = 0; i < 50; ++i)
            Executa("INSERT INTO DECLARACAO (Nu_CNPJ, In_Operacao, In_Decla_Excluida) "
                    "VALUES (?, 0, 0)",
                    {QString::number(11222333000100LL + i)});
        // Of the 50 rows inserted 40 stay, the number that the tests expect from Declaracoes.
        Executa("DELETE FROM DECLARACAO WHERE In_Declaracao > 40");
        FechaBancoPrincipal();
        // Comes after the main connection is closed. Without free pages a plain CompactaBanco
        // would leave the file alone, and the tests of the compaction would prove nothing.
        teste::DeixaPaginasLivres(banco);
    }
    void TearDown() override {
        FechaBancoPrincipal();
        teste::TesteComCaixa::TearDown();
    }
    // Rows of DECLARACAO, read straight from the file; -1 when it cannot be read.
    int Declaracoes() {
        int n = -1;
        if (AbreConexao("leitura", banco)) {
            // The handle lives only in this block, because Qt warns about a connection that is
            // removed while a handle to it still exists.
            const QSqlDatabase db = QSqlDatabase::database("leitura", false);
            n = ValorUnico("SELECT count(*) FROM DECLARACAO", {}, db).toInt();
        }
        FechaConexao("leitura");
        return n;
    }

    teste::PastaProgramaTemporaria pasta;
    QString banco;
    QString copia;
};

TEST_F(Manutencao, CompactacaoGuardaTodasAsLinhasENaoDeixaCopia) {
    ReparaBanco();
    CompactaBanco();
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copia));
    EXPECT_EQ(Declaracoes(), 40);
}

TEST_F(Manutencao, CopiaDeixadaPorCompactacaoInterrompidaEApagadaAntes) {
    QFile restos(copia);
    ASSERT_TRUE(restos.open(QIODevice::WriteOnly));
    // Plain text is not a database that SQLite could open and write to, so a successful compaction
    // shows that the leftover was removed first.
    restos.write("restos de uma compactação interrompida");
    restos.close();
    CompactaBanco();
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copia));
    EXPECT_EQ(Declaracoes(), 40);
}

TEST_F(Manutencao, CompactacaoQueFalhaDeixaOBancoIntacto) {
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
        // Stands in for the final swap of the copy with the database, which lets a case make that
        // step alone fail.
        Renomeador renomeia;
        // The number expected in the box; 0 means that only the beginning of the text is checked,
        // as the system's own description may differ.
        long numero;
    };
    const Caso casos[] = {
        {"troca final recusada", [] {},
         [](const QString &, const QString &, QString &erro) {
             erro = "falha simulada";
             return false;
         },
         75},
        {"cópia impossível de gravar", [this] { QDir().mkpath(copia + "/ocupado"); }, RenomeiaSobre,
         0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        caixa.exibidas.clear();
        c.prepara();
        EXPECT_THROW(CompactaBanco(Compactacao::Sempre, c.renomeia), FimDoPrograma);
        ASSERT_EQ(caixa.exibidas.size(), 1);
        EXPECT_TRUE(caixa.exibidas[0].texto.startsWith(InicioFalha));
        if (c.numero)
            EXPECT_EQ(caixa.exibidas[0].texto,
                      InicioFalha + QString::number(c.numero) + "\rfalha simulada");
        EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
        // Asks for a file and not for mere existence, because the second case leaves its folder at
        // this path.
        EXPECT_FALSE(QFileInfo(copia).isFile());
        EXPECT_EQ(Declaracoes(), 40);
        QDir(copia).removeRecursively();
    }
}

TEST_F(Manutencao, CompactaSoQuandoAsPaginasLivresValemAPena) {
    const qint64 antes = QFileInfo(banco).size();
    CompactaBanco();
    const qint64 compactado = QFileInfo(banco).size();
    EXPECT_LT(compactado, antes - 2'000'000);
    // The compacted copy exists beside the old file before it takes its place, so the two have
    // different inodes. An unchanged inode therefore means that the file was not replaced.
    const ino_t inode = teste::Inode(banco);
    CompactaBanco();
    EXPECT_EQ(teste::Inode(banco), inode); // nothing to reclaim: the file is not rewritten
    CompactaBanco(Compactacao::Sempre);
    EXPECT_NE(teste::Inode(banco), inode);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(Declaracoes(), 40);
}

// The full check catches the whole file overwritten and one page in its middle; the quick
// start's check reads no more than the opening does, and catches the first alone, unless a
// journal left beside the database calls for the full check.
TEST_F(Manutencao, BancoDanificadoEncerraNoReparo) {
    // Drops the free pages first, so that the damage in the middle falls on a page in use and not
    // on one whose content does not matter.
    CompactaBanco();
    const QByteArray sao = teste::Conteudo(banco);
    // Rounds the middle down to a multiple of 4096. With 200704 bytes, half is 100352, which holds
    // 24 whole blocks, so the damage starts at 98304.
    const qint64 meio = sao.size() / 2 / 4096 * 4096;
    struct Caso {
        Verificacao verificacao;
        qint64 inicio;
        bool diario;
        bool encerra;
    };
    const Caso casos[] = {
        {Verificacao::Completa, 0, false, true}, {Verificacao::Completa, meio, false, true},
        {Verificacao::Rapida, 0, false, true},   {Verificacao::Rapida, meio, false, false},
        {Verificacao::Rapida, meio, true, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message()
                     << int(c.verificacao) << " " << c.inicio << " " << c.diario);
        caixa.exibidas.clear();
        QFile arquivo(banco);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        QByteArray danificado = sao;
        // Replaces as many bytes as it removes, so the file keeps its size and only its content is
        // wrong. Each case starts again from the sound bytes.
        danificado.replace(c.inicio, 8192, QByteArray(8192, 'x'));
        arquivo.write(danificado);
        arquivo.close();
        if (c.diario) {
            // These bytes are no valid journal header, so SQLite has nothing to play back from
            // them; the file's presence is what counts. Only the last case leaves a journal, so it
            // cannot affect the others.
            QFile diario(banco + "-journal");
            ASSERT_TRUE(diario.open(QIODevice::WriteOnly));
            diario.write(QByteArray(4096, 'j'));
        }
        if (!c.encerra) {
            EXPECT_NO_THROW(ReparaBanco(c.verificacao));
            EXPECT_TRUE(caixa.exibidas.isEmpty());
            continue;
        }
        EXPECT_THROW(ReparaBanco(c.verificacao), FimDoPrograma);
        ASSERT_EQ(caixa.exibidas.size(), 1);
        EXPECT_TRUE(caixa.exibidas[0].texto.startsWith(InicioFalha + "3343\r"));
    }
}

// The full check shows how far it has gone, from 0 to 100 through the steps between, table by
// table; the quick one shows nothing.
TEST_F(Manutencao, VerificacaoCompletaMostraProgresso) {
    for (const auto verificacao : {Verificacao::Completa, Verificacao::Rapida}) {
        // A new recorder for each kind of check, so the quick one cannot inherit values from the
        // full one.
        teste::ProgressoGravado progresso;
        ReparaBanco(verificacao, &progresso);
        if (verificacao == Verificacao::Rapida) {
            EXPECT_TRUE(progresso.legendas.isEmpty());
            EXPECT_TRUE(progresso.valores.isEmpty());
            continue;
        }
        EXPECT_EQ(progresso.legendas, QStringList{"Verificando o Banco de Dados..."});
        ASSERT_GE(progresso.valores.size(), 2);
        EXPECT_EQ(progresso.valores.first(), 0);
        EXPECT_EQ(progresso.valores.last(), 100);
        EXPECT_TRUE(std::is_sorted(progresso.valores.begin(), progresso.valores.end()));
        // Many steps between, none of them most of the way.
        EXPECT_GE(std::count_if(progresso.valores.begin(), progresso.valores.end(),
                                [](int v) { return v > 0 && v < 100; }),
                  5);
        // Limits each jump to 40 points: 0, 35, 70, 100 would pass here, while 0, 50, 100 would
        // not.
        for (qsizetype i = 1; i < progresso.valores.size(); ++i)
            EXPECT_LE(progresso.valores[i] - progresso.valores[i - 1], 40) << i;
    }
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

TEST_F(Manutencao, BancoAusenteVoltaDaCopiaCompleta) {
    // The rename leaves the folder as a swap cut short would: a complete copy and no database.
    ASSERT_TRUE(QFile::rename(banco, copia));
    ReparaBanco();
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copia));
    EXPECT_EQ(Declaracoes(), 40);
}

// A journal that the vanished database left (a run killed in the middle of a transaction, the
// database then lost) is not played into the copy put in its place: it is kept aside.
TEST_F(Manutencao, DiarioDoBancoAusenteNaoEntraNaCopia) {
    QByteArray diario;
    {
        ASSERT_TRUE(AbreConexao("diario", banco));
        QSqlQuery q(QSqlDatabase::database("diario", false));
        ASSERT_TRUE(q.exec("PRAGMA cache_size = 1")); // the change spills into the file
        ASSERT_TRUE(q.exec("BEGIN"));
        ASSERT_TRUE(q.exec("UPDATE DECLARACAO SET No_Nome_Empresarial = 'ALTERADA'"));
        ASSERT_TRUE(q.exec("CREATE TABLE Sobra AS SELECT randomblob(200000) AS x"));
        // Taken while the transaction is open, because the rollback removes the journal. It holds
        // pages as they were before the change.
        diario = teste::Conteudo(banco + "-journal");
        ASSERT_TRUE(q.exec("ROLLBACK"));
        QSqlDatabase::database("diario", false).close();
    }
    // Outside the block, once the query and its handle are gone, as Qt requires for removing a
    // connection.
    QSqlDatabase::removeDatabase("diario");
    ASSERT_GT(diario.size(), 4096);
    // Rewrites the database after the journal was taken, so its pages need no longer match those
    // saved in the journal. Playing them into the copy could then damage it.
    CompactaBanco(Compactacao::Sempre);
    ASSERT_TRUE(QFile::rename(banco, copia));
    QFile restos(banco + "-journal");
    ASSERT_TRUE(restos.open(QIODevice::WriteOnly));
    restos.write(diario);
    restos.close();

    ReparaBanco();
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copia));
    EXPECT_FALSE(QFileInfo::exists(banco + "-journal"));
    EXPECT_EQ(teste::Conteudo(banco + "-journal.guardado"), diario);
    EXPECT_EQ(Declaracoes(), 40);
    // A second repair finds the restored database sound, with no journal left to disturb it.
    EXPECT_NO_THROW(ReparaBanco());
}

TEST_F(Manutencao, BancoAusenteComCopiaIncompletaEncerra) {
    ASSERT_TRUE(QFile::remove(banco));
    QFile incompleta(copia);
    ASSERT_TRUE(incompleta.open(QIODevice::WriteOnly));
    // Only the beginning of an SQLite header: enough to look like a database at first sight, but
    // without any page.
    incompleta.write("SQLite format 3");
    incompleta.close();
    EXPECT_THROW(ReparaBanco(), FimDoPrograma);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, InicioFalha + "53\rArquivo " + banco + " não encontrado.");
    // The copy stays even though it is incomplete, since nothing else is left in the folder to
    // recover from.
    EXPECT_TRUE(QFileInfo::exists(copia));
}

// The account is checked only when there is something to compact: a start with nothing to
// reclaim opens nothing before the main connection.
TEST_F(Manutencao, SemArquivoDeGrupoTrabalhoACompactacaoEncerra) {
    CompactaBanco();
    ASSERT_TRUE(QFile::remove(QDir(pasta.Caminho()).filePath(ArquivoGrupoTrabalho)));
    EXPECT_NO_THROW(CompactaBanco());
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    // With pages to reclaim again, the compaction goes as far as the account check, which now ends
    // the program. The call above returned before reaching it.
    teste::DeixaPaginasLivres(banco);
    EXPECT_THROW(CompactaBanco(), FimDoPrograma);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, "Arquivo " + pasta.Caminho() + "/" + ArquivoGrupoTrabalho +
                                           " não encontrado.\nReinstale o Programa ZOVI.");
    EXPECT_EQ(Declaracoes(), 40);
}

} // namespace
