// The start-up as the program runs it, from the files of the program folder to the main
// window's opening of the database: what each odd state of the folder becomes.
#include "shell/apoioShell.h"

#include "declarations/exclusaoDeclaracoes.h"
#include "delivery/copiaSeguranca.h"
#include "delivery/execucaoSeguranca.h"
#include "delivery/restauracaoCopia.h"
#include "platform/escritaSegura.h"
#include "platform/grupoTrabalho.h"
#include "platform/pastaPrograma.h"
#include "shell/cargaPrincipal.h"
#include "shell/inicio.h"
#include "shell/manutencaoBanco.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/estadoPrograma.h"
#include "store/fimPrograma.h"
#include "support/declaracaoVerificacao.h"
#include "support/declaracoesTeste.h"
#include "support/espacoLimitado.h"
#include "support/janelaSegurancaMuda.h"
#include "support/pastaSomenteLeitura.h"

#include <QLockFile>
#include <QSettings>

#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace zovi;

namespace {

const QString FalhaReparo = "Não foi possível reparar o Banco de Dados!\rErro numero: ";
const QString TextoVersao = "Versão do banco de dados incorreta. Reinstale o aplicativo.";
constexpr int Declaracoes = 40;

// A machine whose checks pass, with the real lock of the program folder; each start releases
// the lock of the one before, as the end of a run does.
class AmbienteComTrava : public teste::AmbienteFalso {
public:
    Reserva ReservaInstancia(const QString &pasta) override {
        sistema = std::make_unique<AmbienteSistema>();
        return sistema->ReservaInstancia(pasta);
    }
    std::unique_ptr<AmbienteSistema> sistema;
};

// Runs the start-up and the opening of the main window's load; false when it ended the program.
bool Inicia(const QString &pastaExecutavel, Progresso *progresso = nullptr) {
    try {
        PreparaPrograma(pastaExecutavel, progresso);
        DefineVersaoPrograma();
        AbreBancoPrincipal();
        VerificaVersaoBanco();
    } catch (const FimDoPrograma &) {
        return false;
    }
    return true;
}

class Partida : public teste::TesteComCaixa {
protected:
    void SetUp() override {
        teste::TesteComCaixa::SetUp();
        qputenv("ZOVI2005_DIR", pasta.Caminho().toUtf8());
        teste::CopiaAjuda(pasta.Caminho());
        banco = Caminho(ArquivoBanco);
        copia = Caminho(ArquivoBancoCompactado);
        DiretorioPrograma = pasta.Caminho();
        MontaCredenciaisBanco();
        AbreBancoPrincipal();
        for (int i = 0; i < Declaracoes; ++i) {
            const QString raiz = QString::number(11222300 + i);
            teste::InsereDeclaracaoComRepresentante(raiz + teste::FilialValida(raiz, 1));
        }
        FechaBancoPrincipal();
        teste::DeixaPaginasLivres(banco);
        AnoExercicio.clear(); // not read yet at start-up
        DefineAmbienteMaquina(&ambiente);
    }
    void TearDown() override {
        FechaBancoPrincipal();
        DefineAmbienteMaquina(nullptr);
        qunsetenv("ZOVI2005_DIR");
        QDir::setCurrent(QDir::tempPath());
        teste::TesteComCaixa::TearDown();
    }
    QString Caminho(const QString &nome) const { return QDir(pasta.Caminho()).filePath(nome); }
    bool Inicia(Progresso *progresso = nullptr) {
        return ::Inicia(teste::PastaBaseMontada(), progresso);
    }
    QStringList Textos() const { return teste::TextosExibidos(caixa); }

    teste::PastaProgramaTemporaria pasta;
    AmbienteComTrava ambiente;
    QString banco;
    QString copia;
};

TEST_F(Partida, CopiaCompactadaSozinhaVoltaAoLugarDoBanco) {
    ASSERT_TRUE(QFile::rename(banco, copia));
    ASSERT_TRUE(Inicia()) << Textos().join('\n').toStdString();
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(ContaDeclaracoes(), Declaracoes);
    EXPECT_FALSE(QFileInfo::exists(copia));
}

// A lone copy that is not complete is the user's only data: the start stops at the repair and
// leaves it, and puts no empty database beside it.
TEST_F(Partida, CopiaSozinhaIncompletaParaOInicioEFicaComoEsta) {
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
    };
    const Caso casos[] = {
        {"truncated", [this] { QFile(copia).resize(QFileInfo(copia).size() / 2); }},
        {"journal beside it",
         [this] {
             QFile diario(copia + "-journal");
             ASSERT_TRUE(diario.open(QIODevice::WriteOnly));
             diario.write(QByteArray(4096, '\0'));
         }},
    };
    const QByteArray original = teste::Conteudo(banco);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        caixa.exibidas.clear();
        QFile::remove(banco);
        QFile::remove(copia + "-journal");
        QFile arquivo(copia);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(original);
        arquivo.close();
        c.prepara();
        const QByteArray antes = teste::Conteudo(copia);
        EXPECT_FALSE(Inicia());
        ASSERT_EQ(caixa.exibidas.size(), 1);
        EXPECT_EQ(caixa.exibidas[0].texto,
                  FalhaReparo + "53\rArquivo " + banco + " não encontrado.");
        EXPECT_FALSE(QFileInfo::exists(banco));
        EXPECT_TRUE(teste::Conteudo(copia) == antes);
        QDir::setCurrent(QDir::tempPath());
    }
}

TEST_F(Partida, SoAPastaSemBancoNemCopiaRecebeOBancoDistribuido) {
    for (const char *nome : {ArquivoBanco, ArquivoGrupoTrabalho, ArquivoConfiguracao})
        ASSERT_TRUE(QFile::remove(Caminho(nome)));
    ASSERT_TRUE(Inicia()) << Textos().join('\n').toStdString();
    EXPECT_EQ(ContaDeclaracoes(), 0);
    EXPECT_TRUE(QFileInfo::exists(Caminho(ArquivoConfiguracao)));
}

// A file the opening refuses is never rewritten first, and a read-only one stays read-only.
TEST_F(Partida, ArquivoQueOProgramaRecusaNaoEReescrito) {
    const auto outroPrograma = [this] {
        QFile::remove(banco);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "outro");
            db.setDatabaseName(banco);
            ASSERT_TRUE(db.open());
            QSqlQuery(db).exec("CREATE TABLE Agenda (nome TEXT)");
            db.close();
        }
        QSqlDatabase::removeDatabase("outro");
        teste::DeixaPaginasLivres(banco);
    };
    const QFile::Permissions leitura = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
        QString texto;
    };
    const Caso casos[] = {
        {"another program's database", outroPrograma, TextoVersao},
        {"read-only", [&] { QFile::setPermissions(banco, leitura); },
         "O Banco de Dados " + banco +
             " está protegido contra gravação.\nRetire a proteção do arquivo e execute o "
             "programa novamente."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        const QByteArray antes = teste::Conteudo(banco);
        const ino_t inode = teste::Inode(banco);
        const QFile::Permissions permissoes = QFileInfo(banco).permissions();
        EXPECT_FALSE(Inicia());
        EXPECT_EQ(Textos(), QStringList{c.texto});
        EXPECT_EQ(teste::Inode(banco), inode);
        EXPECT_TRUE(teste::Conteudo(banco) == antes);
        EXPECT_EQ(QFileInfo(banco).permissions(), permissoes);
        EXPECT_FALSE(QFileInfo::exists(copia));
        FechaBancoPrincipal();
        QDir::setCurrent(QDir::tempPath());
        caixa.exibidas.clear();
    }
}

// A damaged database, an empty one included, is kept aside with its journal, and the box says
// so and how to get back; the next start runs on the shipped database, into which the
// declarations come back from their backups, as the box says.
TEST_F(Partida, BancoDanificadoFicaGuardadoEONovoRecebeAsCopias) {
    ASSERT_TRUE(Inicia()) << Textos().join('\n').toStdString();
    const QString copias = Caminho("copias");
    double livre = 1e12;
    QtdDeclaracoesSeguranca = 0;
    GravaCopiaSeguranca(
        copias, RegistroDeclaracao(ValorUnico("SELECT min(In_Declaracao) FROM DECLARACAO").toInt()),
        livre, 1);
    ASSERT_EQ(QtdDeclaracoesSeguranca, 1);
    FechaBancoPrincipal();
    ambiente.sistema.reset(); // the run ends cleanly
    const QByteArray sao = teste::Conteudo(banco);
    const QString guardado = banco + ".danificado";

    // A journal beside a file that SQLite opens is its own to play or drop; one beside an
    // empty file is kept with it.
    struct Caso {
        const char *nome;
        QByteArray conteudo;
        QString descricao;
        bool diarioGuardado;
    };
    QByteArray paginaRuim = sao;
    paginaRuim.replace(sao.size() / 2 / 4096 * 4096, 8192, QByteArray(8192, 'x'));
    const Caso casos[] = {
        {"empty", {}, "O arquivo " + banco + " está vazio.", true},
        {"not a database", QByteArray(sao.size(), 'x'),
         "Formato de banco de dados não reconhecido: " + banco + ".", false},
        {"a damaged page", paginaRuim, {}, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        caixa.exibidas.clear();
        QFile::remove(guardado);
        QFile::remove(guardado + "-journal");
        QFile arquivo(banco);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(c.conteudo);
        arquivo.close();
        QFile diario(banco + "-journal");
        ASSERT_TRUE(diario.open(QIODevice::WriteOnly));
        diario.write(QByteArray(4096, 'j'));
        diario.close();

        EXPECT_FALSE(Inicia());
        ambiente.sistema.reset();
        QDir::setCurrent(QDir::tempPath());
        ASSERT_EQ(caixa.exibidas.size(), 1);
        const QString texto = caixa.exibidas[0].texto;
        EXPECT_TRUE(texto.startsWith(FalhaReparo + "3343\r" + c.descricao)) << texto.toStdString();
        EXPECT_TRUE(texto.endsWith("\r\rO arquivo danificado foi guardado como " + guardado +
                                   ".\rExecute o programa novamente: ele começará com um Banco de "
                                   "Dados novo, no qual as declarações podem ser recuperadas das "
                                   "suas cópias de segurança (menu Ferramentas, Recuperar Cópia "
                                   "de Segurança)."))
            << texto.toStdString();
        EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
        EXPECT_TRUE(teste::Conteudo(guardado) == c.conteudo);
        if (c.diarioGuardado)
            EXPECT_EQ(teste::Conteudo(guardado + "-journal"), QByteArray(4096, 'j'));
        EXPECT_FALSE(QFileInfo::exists(banco + "-journal"));

        caixa.exibidas.clear();
        ASSERT_TRUE(Inicia()) << Textos().join('\n').toStdString();
        EXPECT_TRUE(caixa.exibidas.isEmpty());
        EXPECT_EQ(ContaDeclaracoes(), 0);
        const QList<ItemListaCopia> itens = MontaListaCopias(copias);
        ASSERT_EQ(itens.size(), 1);
        teste::JanelaSegurancaMuda janela;
        ExecutaRecuperacaoCopias(itens, janela);
        EXPECT_EQ(ContaDeclaracoes(), 1);
        EXPECT_EQ(Textos(), QStringList{"Declaração recuperada com sucesso."});
        FechaBancoPrincipal();
        ambiente.sistema.reset();
        QDir::setCurrent(QDir::tempPath());
    }
}

// Each cause has its own box naming its file or folder, not a second instance nor a damaged
// database; the database is not touched.
TEST_F(Partida, ConfiguracaoAusenteOuSemContaTemSuaCaixa) {
    const QString ini = Caminho(ArquivoConfiguracao);
    const auto texto = [&ini](const QString &falta) {
        return "Arquivo do sistema, " + ini + " " + falta +
               ". Sistema corrompido.\nReinstale o Programa ZOVI 2005";
    };
    struct Caso {
        QByteArray conteudo; // empty: no file
        QString texto;
    };
    const Caso casos[] = {
        {{}, texto("não encontrado")},
        {"[Transmissao]\nConfiguracao=x\n", texto("sem a conta do banco de dados")},
    };
    const ino_t inode = teste::Inode(banco);
    for (const auto &c : casos) {
        caixa.exibidas.clear();
        QFile::remove(ini);
        if (!c.conteudo.isEmpty()) {
            QFile arquivo(ini);
            ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
            arquivo.write(c.conteudo);
        }
        EXPECT_FALSE(Inicia());
        EXPECT_EQ(Textos(), QStringList{c.texto});
        EXPECT_EQ(teste::Inode(banco), inode);
        QDir::setCurrent(QDir::tempPath());
    }
}

// Hostile files in the program folder: each start ends, within the time limit and without
// reading without end, with one box that names the file at fault (not the database); the
// database keeps its declarations and is not kept aside as damaged.
TEST_F(Partida, ArquivoHostilNaPastaTemCaixaQueONomeia) {
    const QString mdw = Caminho(ArquivoGrupoTrabalho);
    const QString ini = Caminho(ArquivoConfiguracao);
    const auto fifo = [](const QString &c) {
        QFile::remove(c);
        ASSERT_EQ(::mkfifo(QFile::encodeName(c).constData(), 0600), 0);
    };
    const auto zero = [](const QString &c) {
        QFile::remove(c);
        ASSERT_TRUE(QFile::link("/dev/zero", c));
    };
    const auto enorme = [](const QString &c) { ASSERT_TRUE(QFile::resize(c, qint64(2) << 30)); };
    const auto nulNoUsuario = [](const QString &c) {
        QSettings config(c, QSettings::IniFormat);
        const QString usuario = config.value("GrupoTrabalho/Usuario").toString();
        const QString senha = config.value("GrupoTrabalho/Senha").toString();
        ASSERT_FALSE(usuario.isEmpty());
        ASSERT_TRUE(GravaArquivoSeguro(c, "[GrupoTrabalho]\nUsuario=" + usuario.toUtf8() +
                                              QByteArray(1, '\0') + "x\nSenha=" + senha.toUtf8() +
                                              "\n"));
    };
    struct Caso {
        const char *nome;
        QString arquivo;
        std::function<void(const QString &)> prepara;
    };
    const Caso casos[] = {
        {"workgroup file a pipe", mdw, fifo},
        {"workgroup file a link to /dev/zero", mdw, zero},
        {"workgroup file of 2 GB", mdw, enorme},
        {"setting a pipe", ini, fifo},
        {"setting a link to /dev/zero", ini, zero},
        {"setting of 2 GB", ini, enorme},
        {"NUL in the setting's user", ini, nulNoUsuario},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QByteArray original = teste::Conteudo(c.arquivo);
        c.prepara(c.arquivo);
        const teste::ResultadoFilho filho = teste::ExecutaComPrazo(30, [this] {
            QByteArray relato = Inicia() ? "INICIOU" : "";
            for (const auto &caixaExibida : caixa.exibidas)
                relato += "\x1e" + caixaExibida.texto.toUtf8(); // one mark a box
            FechaBancoPrincipal();
            return relato;
        });
        const QString relato = QString::fromUtf8(filho.relato);
        EXPECT_TRUE(filho.terminou) << "ended by signal " << -filho.codigo;
        EXPECT_EQ(relato.count('\x1e'), 1) << relato.toStdString();
        EXPECT_FALSE(relato.startsWith("INICIOU")) << relato.toStdString();
        EXPECT_TRUE(relato.contains(c.arquivo)) << relato.toStdString();
        EXPECT_FALSE(relato.contains("Banco ZOVI")) << relato.toStdString();
        QFile::remove(c.arquivo);
        ASSERT_TRUE(GravaArquivoSeguro(c.arquivo, original));
        EXPECT_FALSE(QFileInfo::exists(banco + ".danificado"));
        ASSERT_TRUE(Inicia()) << Textos().join('\n').toStdString();
        EXPECT_EQ(ContaDeclaracoes(), Declaracoes);
        FechaBancoPrincipal();
        ambiente.sistema.reset();
        QDir::setCurrent(QDir::tempPath());
        caixa.exibidas.clear();
    }
}

// A database that another program holds (and has begun to write) is in use, not damaged: the
// start says so and names it, and leaves it and its journal as they are.
TEST_F(Partida, BancoEmUsoPorOutroProgramaNaoEDadoComoDanificado) {
    {
        QSqlDatabase outro = QSqlDatabase::addDatabase("QSQLITE", "outro programa");
        outro.setDatabaseName(banco);
        ASSERT_TRUE(outro.open());
        QSqlQuery q(outro);
        ASSERT_TRUE(q.exec("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(q.exec("UPDATE DECLARACAO SET In_Operacao = 0"));
        const QByteArray antes = teste::Conteudo(banco);
        const ino_t inode = teste::Inode(banco);

        EXPECT_FALSE(Inicia());
        ASSERT_EQ(caixa.exibidas.size(), 1);
        const QString texto = caixa.exibidas[0].texto;
        EXPECT_TRUE(texto.startsWith("O Banco de Dados " + banco +
                                     " está em uso por outro programa. Nada foi alterado."))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains("reparar")) << texto.toStdString();
        EXPECT_EQ(teste::Inode(banco), inode);
        EXPECT_TRUE(teste::Conteudo(banco) == antes);
        EXPECT_FALSE(QFileInfo::exists(banco + ".danificado"));
        EXPECT_TRUE(QFileInfo::exists(banco + "-journal"));
        ASSERT_TRUE(q.exec("ROLLBACK"));
        outro.close();
    }
    QSqlDatabase::removeDatabase("outro programa");
    ambiente.sistema.reset();
    QDir::setCurrent(QDir::tempPath());
    caixa.exibidas.clear();
    ASSERT_TRUE(Inicia()) << Textos().join('\n').toStdString();
    EXPECT_EQ(ContaDeclaracoes(), Declaracoes);
}

TEST_F(Partida, PastaSemGravacaoNaoEOutraInstancia) {
    {
        teste::PastaSomenteLeitura somenteLeitura(pasta.Caminho());
        if (!somenteLeitura.Valida())
            GTEST_SKIP() << "no way to make a folder read-only here";
        EXPECT_FALSE(Inicia());
        QDir::setCurrent(QDir::tempPath());
    }
    EXPECT_EQ(Textos(),
              QStringList{"Não é possível gravar na pasta do programa, " + pasta.Caminho() +
                          " .\nVerifique se a pasta permite gravação e se há espaço livre no "
                          "disco."});
}

// After a clean end the start reads no more of the database than its opening; after a run
// that died (its lock left behind) it runs every check, with its progress shown, which also
// finds an index out of step with its table.
TEST_F(Partida, SoAposUmaQuedaAVerificacaoCompleta) {
    DiretorioPrograma = pasta.Caminho();
    CompactaBanco(Compactacao::Sempre);
    {
        ASSERT_TRUE(AbreConexao("dano", banco));
        QSqlQuery q(QSqlDatabase::database("dano", false));
        for (const char *sql :
             {"CREATE TABLE Danificada (a, b)", "CREATE INDEX DanificadaA ON Danificada (a)",
              "INSERT INTO Danificada VALUES (1, 2), (3, 4)", "PRAGMA writable_schema = ON",
              "UPDATE sqlite_master SET sql = 'CREATE INDEX DanificadaA ON Danificada (b)' "
              "WHERE name = 'DanificadaA'",
              "PRAGMA writable_schema = OFF"})
            ASSERT_TRUE(q.exec(sql)) << sql;
        QSqlDatabase::database("dano", false).close();
    }
    QSqlDatabase::removeDatabase("dano");

    teste::ProgressoGravado limpo;
    ASSERT_TRUE(Inicia(&limpo)) << Textos().join('\n').toStdString();
    EXPECT_TRUE(limpo.legendas.isEmpty());
    FechaBancoPrincipal();
    ambiente.sistema.reset(); // the run ends cleanly
    const pid_t filho = ::fork();
    if (filho == 0) {
        QLockFile trava(Caminho(ArquivoTrava));
        ::_exit(trava.tryLock(0) ? 0 : 1); // dies holding the lock
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_EQ(WEXITSTATUS(estado), 0);
    teste::ProgressoGravado aposQueda;
    EXPECT_FALSE(Inicia(&aposQueda));
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(caixa.exibidas[0].texto.startsWith(FalhaReparo + "3343\r"))
        << caixa.exibidas[0].texto.toStdString();
    EXPECT_EQ(aposQueda.legendas, QStringList{"Verificando o Banco de Dados..."});
    ASSERT_FALSE(aposQueda.valores.isEmpty());
    EXPECT_EQ(aposQueda.valores.last(), 100);
}

// A full disk: the compaction's copy cannot be written. The start goes on without it, with a
// notice, and leaves neither the copy nor its journal.
TEST_F(Partida, DiscoCheioIniciaSemCompactarENaoDeixaRestos) {
    const ino_t inode = teste::Inode(banco);
    const teste::ResultadoFilho filho = teste::ExecutaComEspacoLimitado(512 * 1024, [this] {
        QByteArray relato;
        if (Inicia())
            relato += "INICIOU " + QByteArray::number(ContaDeclaracoes()) + "\n";
        for (const auto &c : caixa.exibidas)
            relato += "CAIXA " + QByteArray::number(c.estilo) + " " + c.texto.toUtf8() + "\n";
        FechaBancoPrincipal();
        return relato;
    });
    const QString relato = QString::fromUtf8(filho.relato);
    ASSERT_TRUE(filho.terminou && filho.codigo == 0) << relato.toStdString();
    EXPECT_TRUE(relato.contains("INICIOU " + QString::number(Declaracoes))) << relato.toStdString();
    EXPECT_TRUE(
        relato.contains("CAIXA 48 Não foi possível compactar o Banco de Dados " + banco + " ("))
        << relato.toStdString();
    EXPECT_FALSE(relato.contains(FalhaReparo));
    EXPECT_FALSE(QFileInfo::exists(copia));
    EXPECT_FALSE(QFileInfo::exists(copia + "-journal"));
    EXPECT_EQ(teste::Inode(banco), inode);
}

// A database of this version made before DECLARACAO's indexes gets them at the start; where
// they cannot be written (a full disk) the start goes on without them and leaves the database as
// it was.
TEST_F(Partida, BancoSemOsIndicesDaDeclaracaoRecebeOsAoIniciar) {
    DiretorioPrograma = pasta.Caminho();
    {
        ASSERT_TRUE(AbreConexao("antiga", banco));
        QSqlQuery q(QSqlDatabase::database("antiga", false));
        ASSERT_TRUE(q.exec("DROP INDEX IX_DECLARACAO_In_Operacao"));
        ASSERT_TRUE(q.exec("DROP INDEX IX_DECLARACAO_Nu_CNPJ"));
        QSqlDatabase::database("antiga", false).close();
    }
    QSqlDatabase::removeDatabase("antiga");
    CompactaBanco(Compactacao::Sempre); // no free page the index could take
    struct Caso {
        const char *nome;
        qint64 limite;
        const char *indices;
    };
    const Caso casos[] = {
        {"full disk", QFileInfo(banco).size(), "0"},
        {"room on the disk", qint64(1) << 30, "2"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const teste::ResultadoFilho filho = teste::ExecutaComEspacoLimitado(c.limite, [this] {
            QByteArray relato;
            if (Inicia())
                relato += "INICIOU " + QByteArray::number(ContaDeclaracoes()) + " INDICES " +
                          ValorUnico("SELECT count(*) FROM sqlite_master WHERE name IN "
                                     "('IX_DECLARACAO_In_Operacao', 'IX_DECLARACAO_Nu_CNPJ')")
                              .toByteArray();
            for (const auto &caixaExibida : caixa.exibidas)
                relato += "\nCAIXA " + caixaExibida.texto.toUtf8();
            FechaBancoPrincipal();
            ambiente.sistema.reset(); // the run ends cleanly
            return relato;
        });
        ASSERT_TRUE(filho.terminou && filho.codigo == 0) << filho.relato.toStdString();
        EXPECT_EQ(filho.relato.toStdString(),
                  "INICIOU " + std::to_string(Declaracoes) + " INDICES " + c.indices);
        EXPECT_FALSE(QFileInfo::exists(banco + "-journal"));
    }
}

} // namespace
