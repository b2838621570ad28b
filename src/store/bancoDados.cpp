#include "store/bancoDados.h"

#include "platform/caixaMensagem.h"
#include "platform/grupoTrabalho.h"
#include "platform/pastaPrograma.h"
#include "store/consulta.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/fimPrograma.h"
#include "store/instrucaoSqlite.h"
#include "store/marcadores.h"
#include "store/mensagens.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace zovi {

namespace {
constexpr const char *ConexaoPrincipal = "BaseDados";
// Each connection is used only by the thread that opened it (QtSql's rule), so SQLite's lock
// around every call on a connection and its count of the memory in use serve nothing. Takes
// effect before SQLite's first connection of the process; later it is refused and changes
// nothing.
void ConfiguraSqlite() {
    static const bool configurado = [] {
        sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    Q_UNUSED(configurado);
}
} // namespace

void MontaCredenciaisBanco() {
    const ContaGrupoTrabalho conta = LeConfiguracaoConta(DiretorioPrograma);
    UsuarioGrupoTrabalho = conta.usuario.toUpper();
    SenhaGrupoTrabalho = conta.senha.toUpper();
}

int CriaWorkspace(const QString &pasta, const QString &arquivoGrupo, const QString &usuario,
                  const QString &senha, Workspace &espaco, QString *motivo) {
    if (arquivoGrupo.isEmpty())
        return 0;
    const QString caminho = DiretorioSemBarra(pasta) + arquivoGrupo;
    if (!QFileInfo::exists(caminho)) {
        MostraCaixa("Arquivo " + caminho + " não encontrado.\nReinstale o Programa ZOVI" +
                        AnoExercicio + ".",
                    Caixa::Critico, TituloAplicacao);
        throw FimDoPrograma();
    }
    switch (VerificaConta(caminho, {usuario, senha}, motivo)) {
    case ResultadoConta::ArquivoIlegivel:
        return Erro::ArquivoSistemaIlegivel;
    case ResultadoConta::Recusada:
        return Erro::ContaInvalida;
    case ResultadoConta::Aceita:
        break;
    }
    espaco = {"NomeWRK", usuario, caminho, true};
    return 0;
}

bool AbreConexao(const QString &nomeConexao, const QString &arquivo, bool somenteLeitura,
                 QSqlError *erro) {
    // QSQLITE would create a missing file: never open one that is not there.
    if (!QFileInfo(arquivo).isFile())
        return false;
    ConfiguraSqlite();
    QSqlDatabase db = QSqlDatabase::contains(nomeConexao)
                          ? QSqlDatabase::database(nomeConexao, false)
                          : QSqlDatabase::addDatabase("QSQLITE", nomeConexao);
    // Opening again closes the connection first: its statements go before.
    EsqueceEsquema(db);
    db.setDatabaseName(arquivo);
    const QString espera = QString("QSQLITE_BUSY_TIMEOUT=%1").arg(EsperaBancoEmUsoMs);
    db.setConnectOptions(somenteLeitura ? espera + ";QSQLITE_OPEN_READONLY" : espera);
    if (!db.open()) {
        if (erro)
            *erro = db.lastError();
        return false;
    }
    QSqlQuery q(db);
    // A commit is durable once it returns: EXTRA also syncs the folder after the rollback journal
    // is deleted, so a power cut cannot bring the journal back and undo the commit. Savepoints'
    // journals stay in memory: they only serve a rollback inside the open transaction, which the
    // database's own journal covers on disk.
    if (!q.exec("SELECT count(*) FROM sqlite_master") || !q.exec("PRAGMA foreign_keys = ON") ||
        !q.exec("PRAGMA synchronous = EXTRA") || !q.exec("PRAGMA temp_store = MEMORY")) {
        if (erro)
            *erro = q.lastError();
        q = QSqlQuery();
        db.close();
        return false;
    }
    return true;
}

void AbreBancoPrincipal() {
    QString motivo;
    const int resultado =
        CriaWorkspace(DiretorioPrograma, QString("/") + ArquivoGrupoTrabalho, UsuarioGrupoTrabalho,
                      SenhaGrupoTrabalho, EspacoTrabalho, &motivo);
    // The workgroup file or the account of the setting is at fault, not the database.
    const auto naPasta = [](const char *nome) {
        return QDir::toNativeSeparators(DiretorioComBarra(DiretorioPrograma) + nome);
    };
    if (resultado == Erro::ContaInvalida)
        motivo = "A conta do banco de dados do arquivo " + naPasta(ArquivoConfiguracao) +
                 " não confere com o arquivo " + naPasta(ArquivoGrupoTrabalho) + ".";
    if (resultado != 0) {
        MostraCaixa(motivo + "\nImpossível abrir Base.\nReinstale o Programa ZOVI 2005.",
                    Caixa::Critico, TituloAplicacao);
        throw FimDoPrograma();
    }
    const QString arquivo = DiretorioComBarra(DiretorioPrograma) + ArquivoBanco;
    QSqlError erro;
    if (!AbreConexao(ConexaoPrincipal, arquivo, false, &erro)) {
        if (NumeroErroBanco(erro) == Erro::BancoBloqueado) {
            MostraCaixa(TextoBancoEmUso(arquivo, erro.text()), Caixa::Critico, TituloAplicacao);
            throw FimDoPrograma();
        }
        MostraCaixa("Banco ZOVI" + AnoExercicio + " não encontrado ou corrompido.\n" +
                        "Impossível abrir Base.",
                    Caixa::Critico, TituloAplicacao);
        throw FimDoPrograma();
    }
    BaseDados = QSqlDatabase::database(ConexaoPrincipal, false);
    LeMensagens();
}

void FechaBancoPrincipal() {
    if (!BaseDados.isValid())
        return;
    BaseDados = QSqlDatabase();
    FechaConexao(ConexaoPrincipal);
    EspacoTrabalho = Workspace();
}

void FechaConexao(const QString &nomeConexao) {
    {
        QSqlDatabase db = QSqlDatabase::database(nomeConexao, false);
        EsqueceEsquema(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(nomeConexao);
}

QString TextoBancoEmUso(const QString &arquivo, const QString &detalhe) {
    return "O Banco de Dados " + QDir::toNativeSeparators(arquivo) +
           " está em uso por outro programa. Nada foi alterado.\nFeche o outro programa e "
           "execute o programa novamente.\n\n" +
           detalhe;
}

QString DiretorioComBarra(const QString &caminho) {
    return caminho.endsWith('/') ? caminho : caminho + '/';
}

QString DiretorioSemBarra(const QString &caminho) {
    return caminho.endsWith('/') ? caminho.chopped(1) : caminho;
}

SemEsperaPeloBanco::SemEsperaPeloBanco() : banco(ConexaoSqlite(BaseDados)) {
    if (banco)
        sqlite3_busy_timeout(banco, 0);
}

SemEsperaPeloBanco::~SemEsperaPeloBanco() {
    if (banco)
        sqlite3_busy_timeout(banco, EsperaBancoEmUsoMs);
}

int ContaDeclaracoes() {
    return ValorUnico("SELECT count(*) FROM DECLARACAO WHERE " + FiltroDeclaracoesListadas).toInt();
}

} // namespace zovi
