/*
 * Writes a database account to two text files and checks an account against the one that keeps a
 * derived key in place of the password. GravaArquivoGrupoTrabalho and VerificaConta depend on the
 * same DerivaChave, header line and key names, so a change on one side alone leaves existing files
 * unreadable or refused. GravaConfiguracaoConta and LeConfiguracaoConta pair up in the same way
 * over the settings file, which holds the password itself.
 */
#include "platform/grupoTrabalho.h"

#include "platform/arquivoLimitado.h"
#include "platform/escritaSegura.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSettings>

namespace zovi {

namespace {
// Not stored in the file: with another count, the keys already written would no longer match and
// their accounts would be refused.
constexpr int Iteracoes = 20000;
constexpr const char *Cabecalho = "[ZOVI2005 grupo de trabalho]";

// PBKDF2 with HMAC-SHA256, one block.
QByteArray DerivaChave(const QByteArray &senha, const QByteArray &sal) {
    // The password is the HMAC key, which reset() keeps, so each round only feeds new data.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, senha);
    // The four bytes are PBKDF2's block index, 1 in big-endian order; one block gives the 32 bytes
    // of SHA-256.
    mac.addData(sal + QByteArray::fromHex("00000001"));
    QByteArray u = mac.result();
    QByteArray t = u;
    // Starts at 1 because the result above is already the first round: 1 + 19999 = 20000.
    for (int i = 1; i < Iteracoes; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int j = 0; j < t.size(); ++j)
            t[j] = char(t[j] ^ u[j]);
    }
    return t;
}

bool ComparaConstante(const QByteArray &a, const QByteArray &b) {
    if (a.size() != b.size())
        return false;
    // Differences gather in one byte with no early exit, so the time taken doesn't show where the
    // first mismatch lies.
    unsigned char diferenca = 0;
    for (int i = 0; i < a.size(); ++i)
        diferenca |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diferenca == 0;
}
} // namespace

bool GravaArquivoGrupoTrabalho(const QString &caminho, const ContaGrupoTrabalho &conta,
                               QString *motivo) {
    QByteArray sal(16, '\0');
    for (auto &c : sal)
        c = char(QRandomGenerator::system()->bounded(256));
    QByteArray texto = QByteArray(Cabecalho) + "\n";
    texto += "usuario=" + conta.usuario.toUtf8() + "\n";
    texto += "sal=" + sal.toHex() + "\n";
    texto += "chave=" + DerivaChave(conta.senha.toUtf8(), sal).toHex() + "\n";
    return GravaArquivoSeguro(caminho, texto, motivo);
}

bool GravaConfiguracaoConta(const QString &caminho, const ContaGrupoTrabalho &conta,
                            QString *motivo) {
    return GravaArquivoSeguro(caminho,
                              "[GrupoTrabalho]\nUsuario=" + conta.usuario.toUtf8() +
                                  "\nSenha=" + conta.senha.toUtf8() + "\n",
                              motivo);
}

ContaGrupoTrabalho LeConfiguracaoConta(const QString &pasta) {
    const auto config = AbreConfiguracao(pasta + "/" + ArquivoConfiguracao);
    if (!config)
        return {};
    return {config->value("GrupoTrabalho/Usuario").toString(),
            config->value("GrupoTrabalho/Senha").toString()};
}

ResultadoConta VerificaConta(const QString &caminho, const ContaGrupoTrabalho &conta,
                             QString *motivo) {
    const ArquivoLimitado arquivo = LeArquivoLimitado(caminho, LimiteArquivoConfiguracao);
    const auto ilegivel = [&](const QString &texto) {
        if (motivo)
            *motivo = texto;
        return ResultadoConta::ArquivoIlegivel;
    };
    if (arquivo.estado != ArquivoLimitado::Estado::Lido)
        return ilegivel(TextoArquivoNaoLido(caminho, arquivo));
    const QList<QByteArray> linhas = arquivo.conteudo.split('\n');
    const QString semConta =
        "O arquivo " + QDir::toNativeSeparators(caminho) + " não tem a conta do banco de dados.";
    if (linhas.isEmpty() || linhas.first().trimmed() != Cabecalho)
        return ilegivel(semConta);
    QByteArray usuario, sal, chave;
    for (const auto &linha : linhas) {
        // Splits at the first '=', so usuario=a=b gives the value a=b; the header line has none
        // and is skipped.
        const int igual = linha.indexOf('=');
        if (igual < 0)
            continue;
        const QByteArray nome = linha.left(igual).trimmed();
        const QByteArray valor = linha.mid(igual + 1).trimmed();
        if (nome == "usuario")
            usuario = valor;
        else if (nome == "sal")
            sal = QByteArray::fromHex(valor);
        else if (nome == "chave")
            chave = QByteArray::fromHex(valor);
    }
    // A chave without hex digits decodes to nothing and counts as missing here; one of the wrong
    // length gets past and ends as Recusada.
    if (usuario.isEmpty() || sal.isEmpty() || chave.isEmpty())
        return ilegivel(semConta);
    const bool aceita = usuario == conta.usuario.toUtf8() &&
                        ComparaConstante(chave, DerivaChave(conta.senha.toUtf8(), sal));
    return aceita ? ResultadoConta::Aceita : ResultadoConta::Recusada;
}

} // namespace zovi
