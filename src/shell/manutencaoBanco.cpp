#include "shell/manutencaoBanco.h"

#include "platform/caixaMensagem.h"
#include "platform/pastaPrograma.h"
#include "platform/ponteiro.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/fimPrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace zovi {

namespace {
constexpr const char *ConexaoManutencao = "ZOVI-manutencao";

// A connection of its own to one file, closed and forgotten when it goes out of scope.
class ConexaoAvulsa {
public:
    explicit ConexaoAvulsa(const QString &arquivo)
        : aberta(AbreConexao(ConexaoManutencao, arquivo)) {}
    ~ConexaoAvulsa() {
        {
            QSqlDatabase db = QSqlDatabase::database(ConexaoManutencao, false);
            EsqueceEsquema(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(ConexaoManutencao);
    }
    QSqlDatabase Banco() const { return QSqlDatabase::database(ConexaoManutencao, false); }

    const bool aberta;
};

[[noreturn]] void FalhaManutencao(long numero, const QString &descricao) {
    PonteiroPadrao();
    MostraCaixa("Não foi possível reparar o Banco de Dados!\rErro numero: " +
                    QString::number(numero) + "\r" + descricao,
                Caixa::Critico, TituloAplicacao);
    throw FimDoPrograma();
}

QString NaPasta(const char *nome) {
    return DiretorioComBarra(DiretorioPrograma) + nome;
}

// The problems integrity_check finds; empty for a sound file. Throws nothing: a file that
// cannot be opened is one problem.
struct ResultadoVerificacao {
    long numero = 0;
    QString descricao;
};

ResultadoVerificacao VerificaIntegridade(const QString &arquivo) {
    if (!QFileInfo(arquivo).isFile())
        return {Erro::ArquivoNaoEncontrado, "Arquivo " + arquivo + " não encontrado."};
    ConexaoAvulsa conexao(arquivo);
    if (!conexao.aberta)
        return {Erro::BancoIrreconhecivel,
                "Formato de banco de dados não reconhecido: " + arquivo + "."};
    QSqlQuery q(conexao.Banco());
    if (!q.exec("PRAGMA integrity_check"))
        return {NumeroErroBanco(q.lastError()), q.lastError().text()};
    QStringList problemas;
    while (q.next())
        if (q.value(0).toString() != "ok")
            problemas.append(q.value(0).toString());
    if (problemas.isEmpty())
        return {};
    return {Erro::BancoIrreconhecivel, problemas.mid(0, 3).join("\r")};
}

// The copy must be on disk before it replaces the database.
bool GravaNoDisco(const QString &caminho, int flags) {
    const int fd = ::open(QFile::encodeName(caminho).constData(), flags);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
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

void ReparaBanco() {
    const QString banco = NaPasta(ArquivoBanco);
    const QString copia = NaPasta(ArquivoBancoCompactado);
    QString erro;
    if (!QFileInfo::exists(banco) && QFileInfo(copia).isFile() &&
        VerificaIntegridade(copia).numero == 0 && RenomeiaSobre(copia, banco, erro))
        GravaNoDisco(DiretorioPrograma, O_RDONLY | O_DIRECTORY);
    const ResultadoVerificacao resultado = VerificaIntegridade(banco);
    if (resultado.numero != 0)
        FalhaManutencao(resultado.numero, resultado.descricao);
}

void CompactaBanco(const Renomeador &renomeia) {
    Workspace espaco;
    CriaWorkspace(DiretorioPrograma, QString("/") + ArquivoGrupoTrabalho, UsuarioGrupoTrabalho,
                  SenhaGrupoTrabalho, espaco);
    const QString banco = NaPasta(ArquivoBanco);
    const QString copia = NaPasta(ArquivoBancoCompactado);
    if (QFileInfo::exists(copia))
        QFile::remove(copia);

    long numero = 0;
    QString descricao;
    {
        ConexaoAvulsa conexao(banco);
        if (!conexao.aberta) {
            numero = Erro::BancoIrreconhecivel;
            descricao = "Formato de banco de dados não reconhecido: " + banco + ".";
        } else {
            QSqlQuery q(conexao.Banco());
            q.prepare("VACUUM INTO ?");
            q.addBindValue(copia);
            if (!q.exec()) {
                numero = NumeroErroBanco(q.lastError());
                descricao = q.lastError().text();
            }
        }
    }
    if (numero == 0 && !GravaNoDisco(copia, O_RDONLY)) {
        numero = Erro::ErroEntradaSaida;
        descricao = "Não foi possível gravar " + copia + ".";
    }
    if (numero == 0 && !renomeia(copia, banco, descricao))
        numero = Erro::ErroAcessoCaminho;
    if (numero != 0) {
        QFile::remove(copia);
        FalhaManutencao(numero, descricao);
    }
    GravaNoDisco(DiretorioPrograma, O_RDONLY | O_DIRECTORY);
}

} // namespace zovi
