#include "shell/manutencaoBanco.h"

#include "platform/caixaMensagem.h"
#include "platform/escritaSegura.h"
#include "platform/pastaPrograma.h"
#include "platform/ponteiro.h"
#include "platform/progresso.h"
#include "shell/cargaPrincipal.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/fimPrograma.h"
#include "store/instrucaoSqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

namespace zovi {

namespace {
constexpr const char *ConexaoManutencao = "ZOVI-manutencao";
// The compaction runs when the free pages reach this share of the file.
constexpr double FracaoLivreParaCompactar = 0.10;
// Room the copy needs beyond the pages it keeps: its journal and the file system's own.
constexpr qint64 FolgaCopia = 1 << 20;

// A connection of its own to one file, closed and forgotten when it goes out of scope.
class ConexaoAvulsa {
public:
    explicit ConexaoAvulsa(const QString &arquivo)
        : aberta(AbreConexao(ConexaoManutencao, arquivo, false, &erro)) {}
    ~ConexaoAvulsa() { FechaConexao(ConexaoManutencao); }
    QSqlDatabase Banco() const { return QSqlDatabase::database(ConexaoManutencao, false); }
    // Another program holds the file: it could not be opened, and nothing is wrong with it.
    bool EmUso() const { return !aberta && NumeroErroBanco(erro) == Erro::BancoBloqueado; }

    QSqlError erro;
    const bool aberta;
};

void Avisa(const QString &texto, int estilo) {
    PonteiroPadrao();
    MostraCaixa(texto, estilo, TituloAplicacao);
    PonteiroAmpulheta();
}

QString TextoFalhaManutencao(long numero, const QString &descricao) {
    return "Não foi possível reparar o Banco de Dados!\rErro numero: " + QString::number(numero) +
           "\r" + descricao;
}

// A database held by another program is said to be in use: the user must not take it for
// damaged and restore backups over good data.
[[noreturn]] void FalhaManutencao(long numero, const QString &descricao) {
    Avisa(numero == Erro::BancoBloqueado
              ? TextoBancoEmUso(DiretorioComBarra(DiretorioPrograma) + ArquivoBanco, descricao)
              : TextoFalhaManutencao(numero, descricao),
          Caixa::Critico);
    throw FimDoPrograma();
}

QString NaPasta(const char *nome) {
    return DiretorioComBarra(DiretorioPrograma) + nome;
}

QString Diario(const QString &arquivo) {
    return arquivo + "-journal";
}

// A file whose owner took away the right to write: the program would fail at its first save.
bool SomenteLeitura(const QString &arquivo) {
    const QFileInfo info(arquivo);
    return info.isFile() &&
           (!info.isWritable() ||
            !(info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)));
}

// The copy and the journal a failed compaction may leave.
void RemoveCopia(const QString &copia) {
    QFile::remove(copia);
    QFile::remove(Diario(copia));
}

bool DestaVersao(const QSqlDatabase &db) {
    QSqlQuery q(db);
    return q.exec("SELECT Versao FROM HEADER") && q.next() &&
           q.value(0).toString() == VersaoBaseDoPrograma();
}

// What the check found: no error number for a sound file, and whether it is this program's
// database of this version. A file that cannot be opened is one problem; a damaged one is a
// file whose own bytes are wrong (empty, not a database, pages the check refuses), not one the
// system kept the program from reading.
struct Exame {
    long numero = 0;
    QString descricao;
    bool destaVersao = false;
    bool danificado = false;
};

// SQLite's header: the first 100 bytes of the file, when they begin as every database's do.
std::optional<QByteArray> CabecalhoSqlite(const QString &arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray c = f.read(100);
    if (c.size() < 100 || !c.startsWith(QByteArray("SQLite format 3", 16)))
        return std::nullopt;
    return c;
}

// The pages of the database: all of them, the free ones and their size.
struct Paginas {
    qint64 total = 0;
    qint64 livres = 0;
    qint64 tamanho = 0;
};

Paginas LePaginas(const QSqlDatabase &db) {
    return {ValorUnico("PRAGMA page_count", {}, db).toLongLong(),
            ValorUnico("PRAGMA freelist_count", {}, db).toLongLong(),
            ValorUnico("PRAGMA page_size", {}, db).toLongLong()};
}

// The bytes a thread of this process has read from files so far, as the system counts them; -1
// when it does not tell.
qint64 BytesLidosPelaTarefa(pid_t tarefa) {
    QFile io("/proc/self/task/" + QString::number(tarefa) + "/io");
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linha : io.readAll().split('\n'))
        if (linha.startsWith("rchar:"))
            return linha.mid(6).trimmed().toLongLong();
    return -1;
}

// The full check, table by table so that its bar moves as it goes. Each table's check walks
// its own pages and indexes and matches every row against its indexes; the whole file's quick
// check at the end walks every page once more for what no single table's check sees: the
// schema's own pages, the free list and pages used twice or never. Together they find what one
// whole integrity_check finds. The bar goes by pages: those counted through dbstat (where
// SQLite has it; else each table counts as an equal share of the file), those of each table
// checked, and those the last walk has read.
class VerificacaoPorTabela {
public:
    VerificacaoPorTabela(const QSqlDatabase &db, Progresso *progresso)
        : db(db), progresso(progresso) {}
    ~VerificacaoPorTabela() { Mostra(1, 1); }
    VerificacaoPorTabela(const VerificacaoPorTabela &) = delete;
    VerificacaoPorTabela &operator=(const VerificacaoPorTabela &) = delete;

    static inline const QString LegendaVerificacao = "Verificando o Banco de Dados...";

    // The problems found, the first few; false when a statement failed, its error in `erro`.
    bool Executa(QStringList &problemas, QSqlError &erro) {
        if (progresso) {
            progresso->DefineLegenda(LegendaVerificacao);
            progresso->DefineValor(0);
        }
        QStringList tabelas;
        QSqlQuery q(db);
        if (!q.exec("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name")) {
            erro = q.lastError();
            return false;
        }
        while (q.next())
            tabelas.append(q.value(0).toString());
        const qint64 paginasArquivo = std::max<qint64>(1, LePaginas(db).total);
        const qint64 pesoTabelas = TempoTabelas * paginasArquivo;
        total = TempoContagem * paginasArquivo + pesoTabelas + TempoArquivo * paginasArquivo;
        const QHash<QString, qint64> paginas = PaginasPorTabela(paginasArquivo);
        qint64 paginasTabelas = 0;
        for (const QString &t : tabelas)
            paginasTabelas += paginas.value(t, 1);
        const qint64 inicioTabelas = feito = TempoContagem * paginasArquivo;
        qint64 feitas = 0;
        for (const QString &t : tabelas) {
            QString nome = t;
            if (!Verifica("PRAGMA integrity_check(\"" + nome.replace('"', "\"\"") + "\")",
                          problemas, erro))
                return false;
            feitas += paginas.value(t, 1);
            Mostra(inicioTabelas + pesoTabelas * feitas / paginasTabelas, total);
            if (problemas.size() >= ProblemasMostrados)
                return true;
        }
        // The quick check walks every page, then reads the tables' rows again (without dbstat,
        // as many pages as the file's).
        const qint64 paginasLinhas = paginas.isEmpty() ? paginasArquivo : paginasDeLinhas;
        return VerificaArquivo(paginasArquivo, paginasArquivo + paginasLinhas, problemas, erro);
    }

    static constexpr int ProblemasMostrados = 3;

private:
    // How long each part takes for each page of the file, as measured over an office's
    // database (shares of the whole): counting the pages, the tables' checks, the last walk.
    static constexpr qint64 TempoContagem = 18;
    static constexpr qint64 TempoTabelas = 52;
    static constexpr qint64 TempoArquivo = 30;

    // The pages of each table with its indexes, one row of dbstat for each page as the bar
    // goes; empty when dbstat is not there or fails.
    QHash<QString, qint64> PaginasPorTabela(qint64 paginasArquivo) {
        QHash<QString, qint64> paginas;
        QSqlQuery q(db);
        if (!q.exec("SELECT 1 FROM pragma_compile_options WHERE compile_options = "
                    "'ENABLE_DBSTAT_VTAB'") ||
            !q.next())
            return paginas;
        QHash<QString, QString> tabelaDe; // each table's and index's table
        if (!q.exec("SELECT name, tbl_name FROM sqlite_schema"))
            return {};
        while (q.next())
            tabelaDe.insert(q.value(0).toString(), q.value(1).toString());
        q.setForwardOnly(true);
        if (!q.exec("SELECT name FROM dbstat"))
            return {};
        paginasDeLinhas = 0;
        for (qint64 lidas = 1; q.next(); ++lidas) {
            const QString nome = q.value(0).toString();
            if (const auto t = tabelaDe.constFind(nome); t != tabelaDe.cend()) {
                ++paginas[*t];
                paginasDeLinhas += *t == nome ? 1 : 0;
            }
            Mostra(TempoContagem * std::min(lidas, paginasArquivo), total);
        }
        if (q.lastError().isValid())
            return {};
        return paginas;
    }

    bool Verifica(const QString &sql, QStringList &problemas, QSqlError &erro) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            erro = q.lastError();
            return false;
        }
        while (q.next())
            if (q.value(0).toString() != "ok")
                problemas.append(q.value(0).toString());
        return true;
    }

    // The whole file's quick check. SQLite walks the pages in one step that tells nothing until
    // it ends: it runs on a thread of its own, the connection left to it, while this one shows
    // the bytes that thread has read of the pages it reads (paginasLidas).
    bool VerificaArquivo(qint64 paginasArquivo, qint64 paginasLidas, QStringList &problemas,
                         QSqlError &erro) {
        sqlite3 *conexao = ConexaoSqlite(db);
        if (!conexao || !progresso)
            return Verifica("PRAGMA quick_check", problemas, erro);
        const qint64 inicio = feito;
        const qint64 bytesLidos = paginasLidas * LePaginas(db).tamanho;
        std::atomic<pid_t> tarefa = 0;
        std::atomic<bool> terminou = false;
        int codigo = SQLITE_OK;
        QString mensagem;
        QStringList achados;
        std::thread verificacao([&] {
            tarefa = gettid();
            sqlite3_stmt *instrucao = nullptr;
            codigo = sqlite3_prepare_v2(conexao, "PRAGMA quick_check", -1, &instrucao, nullptr);
            while (codigo == SQLITE_OK || codigo == SQLITE_ROW) {
                codigo = sqlite3_step(instrucao);
                if (codigo == SQLITE_ROW)
                    achados.append(QString::fromUtf8(
                        reinterpret_cast<const char *>(sqlite3_column_text(instrucao, 0))));
            }
            if (codigo != SQLITE_DONE)
                mensagem = QString::fromUtf8(sqlite3_errmsg(conexao));
            sqlite3_finalize(instrucao);
            terminou = true;
        });
        while (!terminou) {
            std::this_thread::sleep_for(IntervaloLeitura);
            if (const pid_t t = tarefa; t != 0 && bytesLidos > 0)
                if (const qint64 lidos = BytesLidosPelaTarefa(t); lidos > 0)
                    Mostra(inicio + TempoArquivo * paginasArquivo * std::min(lidos, bytesLidos) /
                                        bytesLidos,
                           total);
        }
        verificacao.join();
        if (codigo != SQLITE_DONE) {
            erro =
                QSqlError(mensagem, mensagem, QSqlError::StatementError, QString::number(codigo));
            return false;
        }
        for (const QString &achado : achados)
            if (achado != "ok")
                problemas.append(achado);
        return true;
    }

    static constexpr std::chrono::milliseconds IntervaloLeitura{20};

    void Mostra(qint64 ate, qint64 de) {
        feito = ate;
        const int valor = int(ate * 100 / std::max<qint64>(1, de));
        if (progresso && valor > mostrado)
            progresso->DefineValor(mostrado = valor);
    }

    QSqlDatabase db;
    Progresso *progresso = nullptr;
    qint64 total = 1;
    qint64 feito = 0;
    int mostrado = 0;
    qint64 paginasDeLinhas = 0; // of the tables themselves, their indexes left out
};

Exame Examina(const QString &arquivo, Verificacao verificacao, Progresso *progresso = nullptr) {
    const QFileInfo info(arquivo);
    if (!info.isFile())
        return {Erro::ArquivoNaoEncontrado, "Arquivo " + arquivo + " não encontrado."};
    // SQLite takes an empty file for an empty database, which only the version would refuse.
    if (info.size() == 0)
        return {Erro::BancoIrreconhecivel, "O arquivo " + arquivo + " está vazio.", false, true};
    ConexaoAvulsa conexao(arquivo);
    if (conexao.EmUso())
        return {Erro::BancoBloqueado, conexao.erro.text()};
    if (!conexao.aberta)
        return {Erro::BancoIrreconhecivel,
                "Formato de banco de dados não reconhecido: " + arquivo + ".", false,
                info.isReadable() && !CabecalhoSqlite(arquivo)};
    // The opening has read the schema: the quick start asks no more than the version.
    if (verificacao == Verificacao::Rapida)
        return {0, {}, DestaVersao(conexao.Banco())};
    QStringList problemas;
    QSqlError erro;
    if (!VerificacaoPorTabela(conexao.Banco(), progresso).Executa(problemas, erro)) {
        const long numero = NumeroErroBanco(erro);
        return {numero, erro.text(), false, numero == Erro::BancoIrreconhecivel};
    }
    if (!problemas.isEmpty())
        return {Erro::BancoIrreconhecivel,
                problemas.mid(0, VerificacaoPorTabela::ProblemasMostrados).join("\r"), false, true};
    return {0, {}, DestaVersao(conexao.Banco())};
}

// The copy must be on disk before it replaces the database.
bool GravaNoDisco(const QString &caminho) {
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A free name beside the file for a file kept out of the way: the name with the suffix, then
// with the suffix and 1, 2...
QString NomeGuardado(const QString &arquivo, const QString &sufixo) {
    QString nome = arquivo + sufixo;
    for (int n = 1; QFileInfo::exists(nome) || QFileInfo::exists(Diario(nome)); ++n)
        nome = arquivo + sufixo + QString::number(n);
    return nome;
}

// A complete copy of this version takes the missing database's place; otherwise both stay as
// they are for the check of the database to stop the start. A journal the vanished database
// left would be played into the copy as soon as it is opened under the database's name, and
// ruin it: it is kept aside under another name first.
void RecuperaDaCopia(const QString &banco, const QString &copia) {
    if (QFileInfo::exists(Diario(copia)) || !Examina(copia, Verificacao::Completa).destaVersao)
        return;
    QString erro;
    if (QFileInfo::exists(Diario(banco))) {
        if (!RenomeiaSobre(Diario(banco), NomeGuardado(Diario(banco), ".guardado"), erro) ||
            !SincronizaPasta(DiretorioPrograma))
            return;
    }
    if (RenomeiaSobre(copia, banco, erro))
        SincronizaPasta(DiretorioPrograma);
}

// A damaged database would stop every start: it is kept aside with its journal under another
// name, so that the next start finds the folder without a database and fills it with the
// shipped one, into which the user restores the backups.
[[noreturn]] void FalhaBancoDanificado(const QString &banco, const Exame &exame) {
    const QString guardado = NomeGuardado(banco, ".danificado");
    const bool comDiario = QFileInfo::exists(Diario(banco));
    // The journal goes first: left behind, it would be played into the fresh database.
    QString erro;
    bool guardou = !comDiario || RenomeiaSobre(Diario(banco), Diario(guardado), erro);
    if (guardou && !RenomeiaSobre(banco, guardado, erro)) {
        guardou = false;
        QString desfaz;
        if (comDiario)
            RenomeiaSobre(Diario(guardado), Diario(banco), desfaz);
    }
    if (guardou)
        SincronizaPasta(DiretorioPrograma);
    const QString onde = guardou
                             ? "O arquivo danificado foi guardado como " + guardado + "."
                             : "Renomeie o arquivo danificado " + banco +
                                   (comDiario ? " e o seu diário " + Diario(banco) : QString()) +
                                   " (o programa não conseguiu: " + erro + ").";
    Avisa(TextoFalhaManutencao(exame.numero, exame.descricao) + "\r\r" + onde +
              "\rExecute o programa novamente: ele começará com um Banco de Dados novo, no qual "
              "as declarações podem ser recuperadas das suas cópias de segurança (menu "
              "Ferramentas, Recuperar Cópia de Segurança).",
          Caixa::Critico);
    throw FimDoPrograma();
}

void AvisaSemCompactacao(const QString &banco, const QString &motivo) {
    Avisa("Não foi possível compactar o Banco de Dados " + banco + " (" + motivo +
              ").\nO programa continuará sem compactá-lo. Libere espaço no disco.",
          Caixa::Exclamacao);
}

// The pages as the file's header counts them (SQLite's file format: the page size at offset
// 16, 1 meaning 65536; the free pages at 36), without opening a connection. Nothing for a file
// that is not a database.
std::optional<Paginas> PaginasDoCabecalho(const QString &arquivo) {
    const std::optional<QByteArray> cabecalho = CabecalhoSqlite(arquivo);
    if (!cabecalho)
        return std::nullopt;
    const QByteArray &c = *cabecalho;
    const auto numero = [&c](int inicio, int bytes) {
        qint64 n = 0;
        for (int i = 0; i < bytes; ++i)
            n = n << 8 | quint8(c[inicio + i]);
        return n;
    };
    const qint64 tamanho = numero(16, 2) == 1 ? 65536 : numero(16, 2);
    if (tamanho == 0)
        return std::nullopt;
    return Paginas{QFileInfo(arquivo).size() / tamanho, numero(36, 4), tamanho};
}

} // namespace

bool RenomeiaSobre(const QString &origem, const QString &destino, QString &erro) {
    std::error_code codigo;
    std::filesystem::rename(QFile::encodeName(origem).toStdString(),
                            QFile::encodeName(destino).toStdString(), codigo);
    if (codigo)
        erro = QString::fromStdString(codigo.message());
    return !codigo;
}

void ReparaBanco(Verificacao verificacao, Progresso *progresso) {
    const QString banco = NaPasta(ArquivoBanco);
    const QString copia = NaPasta(ArquivoBancoCompactado);
    if (!QFileInfo::exists(banco) && QFileInfo(copia).isFile())
        RecuperaDaCopia(banco, copia);
    if (SomenteLeitura(banco)) {
        Avisa("O Banco de Dados " + banco + " está protegido contra gravação.\n" +
                  "Retire a proteção do arquivo e execute o programa novamente.",
              Caixa::Critico);
        throw FimDoPrograma();
    }
    if (QFileInfo(Diario(banco)).size() > 0)
        verificacao = Verificacao::Completa;
    const Exame exame = Examina(banco, verificacao, progresso);
    if (exame.danificado)
        FalhaBancoDanificado(banco, exame);
    if (exame.numero != 0)
        FalhaManutencao(exame.numero, exame.descricao);
}

void CompactaBanco(Compactacao quando, const Renomeador &renomeia) {
    const QString banco = NaPasta(ArquivoBanco);
    const QString copia = NaPasta(ArquivoBancoCompactado);
    RemoveCopia(copia);
    if (SomenteLeitura(banco))
        return;
    if (const std::optional<Paginas> cabecalho = PaginasDoCabecalho(banco);
        quando == Compactacao::SeHouverEspacoLivre && cabecalho &&
        cabecalho->livres < cabecalho->total * FracaoLivreParaCompactar)
        return;
    Workspace espaco;
    CriaWorkspace(DiretorioPrograma, QString("/") + ArquivoGrupoTrabalho, UsuarioGrupoTrabalho,
                  SenhaGrupoTrabalho, espaco);

    long numero = 0;
    QString descricao;
    {
        ConexaoAvulsa conexao(banco);
        if (conexao.EmUso()) {
            numero = Erro::BancoBloqueado;
            descricao = conexao.erro.text();
        } else if (!conexao.aberta) {
            numero = Erro::BancoIrreconhecivel;
            descricao = "Formato de banco de dados não reconhecido: " + banco + ".";
        } else {
            // Another program's file, or another version's, is refused by the opening as it is.
            if (!DestaVersao(conexao.Banco()))
                return;
            const Paginas paginas = LePaginas(conexao.Banco());
            if (quando == Compactacao::SeHouverEspacoLivre &&
                paginas.livres < paginas.total * FracaoLivreParaCompactar)
                return;
            const qint64 necessario = (paginas.total - paginas.livres) * paginas.tamanho;
            if (QStorageInfo(DiretorioPrograma).bytesAvailable() < necessario + FolgaCopia) {
                AvisaSemCompactacao(banco, "espaço livre insuficiente no disco");
                return;
            }
            QSqlQuery q(conexao.Banco());
            q.prepare("VACUUM INTO ?");
            q.addBindValue(copia);
            if (!q.exec()) {
                numero = NumeroErroBanco(q.lastError());
                descricao = q.lastError().text();
            }
        }
    }
    if (numero == 0 && !GravaNoDisco(copia)) {
        numero = Erro::ErroEntradaSaida;
        descricao = "Não foi possível gravar " + copia + ".";
    }
    // The copy could not be written: the database is untouched and the start goes on.
    if (numero == Erro::DiscoCheio || numero == Erro::ErroEntradaSaida) {
        RemoveCopia(copia);
        AvisaSemCompactacao(banco, descricao);
        return;
    }
    if (numero == 0) {
        QFile::setPermissions(copia, QFileInfo(banco).permissions());
        if (!renomeia(copia, banco, descricao))
            numero = Erro::ErroAcessoCaminho;
    }
    if (numero != 0) {
        RemoveCopia(copia);
        FalhaManutencao(numero, descricao);
    }
    SincronizaPasta(DiretorioPrograma);
}

} // namespace zovi
