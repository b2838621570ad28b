// The message table: every expected code has a text and every row is well formed.
#include "montabase/montabase.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace zovi::montagem {

namespace {
// The question whose Yes the message box turns into No while a declaration is edited; the box
// recognises it by its text, so exactly one message may carry it.
const QString TextoRecibo = "Deseja imprimir o recibo agora?";
// The limit is inclusive: 228 passes and 229 fails. The error text prints this same constant, so
// the check and its message change together.
constexpr int UltimoParametroFiscal = 228;

QString PastaMensagens(const ContextoMontagem &ctx) {
    return QDir(ctx.opcoes.pastaDados).filePath("messages");
}

// Reads the rows in rowid order and throws at the first bad one, so a run reports a single error.
// The loop rejects a second receipt text and the test after it rejects having none, which together
// leave exactly one.
void ValidaLinhasMensagens(const ContextoMontagem &ctx) {
    QSqlQuery q(ctx.db);
    q.exec("SELECT rowid, CO_MENSAGEM, No_Mensagem, In_Mensagem, IN_LINHA, nu_parametro "
           "FROM CB_MENSAGENS ORDER BY rowid");
    // The type is compared as text, so a NULL, which reads as an empty string, fails along with
    // values such as 1 or 6.
    static const QStringList tipos = {"2", "3", "4", "5"};
    QString origemRecibo;
    while (q.next()) {
        const QString origem = ctx.Origem("CB_MENSAGENS", q.value(0).toLongLong());
        const QString codigo = q.value(1).toString();
        // Throws, so control never returns to the checks below a failed one.
        const auto falha = [&](const QString &mensagem) {
            throw ErroDados(QString("%1: mensagem %2: %3").arg(origem, codigo, mensagem));
        };
        if (!tipos.contains(q.value(3).toString()))
            falha("In_Mensagem deve ser de 2 a 5");
        if (q.value(4).isNull())
            falha("IN_LINHA não pode ser nulo");
        // NULL needs its own test because toInt() turns it into 0, which is inside the accepted
        // range.
        const QVariant parametro = q.value(5);
        if (parametro.isNull() || parametro.toInt() < 0 ||
            parametro.toInt() > UltimoParametroFiscal)
            falha(QString("nu_parametro deve ser de 0 a %1").arg(UltimoParametroFiscal));
        // The match is exact, including case and punctuation. origemRecibo is both the "already
        // seen" flag and the place named when a second row carries the text.
        if (q.value(2).toString() == TextoRecibo) {
            if (!origemRecibo.isEmpty())
                falha(QString("o texto \"%1\" já está em %2").arg(TextoRecibo, origemRecibo));
            origemRecibo = origem;
        }
    }
    if (origemRecibo.isEmpty())
        throw ErroDados(QString("%1: nenhuma mensagem tem o texto \"%2\"")
                            .arg(QDir(PastaMensagens(ctx)).filePath("CB_MENSAGENS"), TextoRecibo));
}

// Collects the codes that have a text, then looks up each listed code among them. A code whose row
// has a NULL or blank text is therefore reported just like a code with no row.
void ValidaMensagensEsperadas(const ContextoMontagem &ctx) {
    QSet<QString> comTexto;
    QSqlQuery q(ctx.db);
    q.exec("SELECT CO_MENSAGEM FROM CB_MENSAGENS WHERE trim(coalesce(No_Mensagem, '')) <> ''");
    while (q.next())
        comTexto.insert(q.value(0).toString());

    // One code per line; "#" lines and empty lines are skipped.
    const QString caminho = QDir(PastaMensagens(ctx)).filePath("esperados.txt");
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroDados(caminho, 0, "não foi possível ler o arquivo");
    const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split('\n');
    static const QRegularExpression formato("^\\d{6}$");
    for (int i = 0; i < linhas.size(); ++i) {
        // Trimming also drops the '\r' left by CRLF line ends, which the six-digit pattern would
        // otherwise reject.
        const QString codigo = linhas[i].trimmed();
        if (codigo.isEmpty() || codigo.startsWith('#'))
            continue;
        if (!formato.match(codigo).hasMatch())
            throw ErroDados(caminho, i + 1, "esperado um código de seis algarismos por linha");
        // Codes are compared as strings, so leading zeros count: 000123 and 123 are different
        // codes.
        if (!comTexto.contains(codigo))
            throw ErroDados(
                caminho, i + 1,
                QString("o código de mensagem %1 não tem texto em CB_MENSAGENS").arg(codigo));
    }
}

RegistroValidacao linhasMensagens("linhas de CB_MENSAGENS", ValidaLinhasMensagens);
RegistroValidacao codigosEsperados("mensagens esperadas", ValidaMensagensEsperadas);
} // namespace

} // namespace zovi::montagem
