// Every message code the program passes literally has a text.
#include "montabase/montabase.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace zovi::montagem {

namespace {
// Codes the error reporter builds from run-time error numbers.
const QStringList CodigosErro = {"990052", "990055", "990057", "990061", "990064",
                                 "990068", "990070", "991070", "990071", "990075",
                                 "990482", "991000", "993163", "999993"};

// A code whose text is null or only spaces is left out, and so counts as missing. If the query
// fails the set stays empty, and the first code in CodigosErro is reported.
QSet<QString> CodigosComTexto(const ContextoMontagem &ctx) {
    QSet<QString> codigos;
    QSqlQuery q(ctx.db);
    q.exec("SELECT CO_MENSAGEM FROM CB_MENSAGENS WHERE No_Mensagem IS NOT NULL AND "
           "trim(No_Mensagem) <> ''");
    while (q.next())
        codigos.insert(q.value(0).toString());
    return codigos;
}

// Checks the fixed list first, then searches the sources for calls with a literal code.
// CodigosErro is needed because codes built at run time never appear as literals.
void ValidaCodigosUsados(const ContextoMontagem &ctx) {
    const QSet<QString> existentes = CodigosComTexto(ctx);
    for (const auto &codigo : CodigosErro)
        if (!existentes.contains(codigo))
            throw ErroDados(QString("montabase: o código de erro %1 não tem texto em CB_MENSAGENS")
                                .arg(codigo));
    // Without a source folder, only the fixed list is checked.
    if (ctx.opcoes.pastaFontes.isEmpty())
        return;
    // Finds six-digit literals given as the first argument, even when the call breaks the line
    // after the parenthesis. A code passed in a variable is not matched.
    static const QRegularExpression uso(
        R"re((?:ExibeMensagem|TextoMensagem|GravaPendencia\w*|CodigoMensagem)\s*\(\s*"(\d{6})")re");
    QDirIterator it(ctx.opcoes.pastaFontes, {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList arquivos;
    while (it.hasNext())
        arquivos.append(it.next());
    // The directory iterator promises no order; sorting makes the same sources report the same
    // first fault.
    arquivos.sort();
    for (const auto &caminho : arquivos) {
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly))
            continue;
        const QString texto = QString::fromUtf8(arquivo.readAll());
        auto encontrados = uso.globalMatch(texto);
        while (encontrados.hasNext()) {
            const auto m = encontrados.next();
            if (existentes.contains(m.captured(1)))
                continue;
            // Counts the line breaks before the match, so the line given is that of the function
            // name, even if the code stands on the next one.
            const int linha = texto.left(m.capturedStart()).count('\n') + 1;
            throw ErroDados(caminho, linha,
                            QString("o código de mensagem %1 não tem texto em CB_MENSAGENS")
                                .arg(m.captured(1)));
        }
    }
}

void ValidaCabecalho(const ContextoMontagem &ctx) {
    QSqlQuery q(ctx.db);
    q.exec("SELECT count(*) FROM HEADER");
    // A count gives one row even for an empty table, so a missing row means that the query itself
    // failed, for example because the table does not exist.
    if (!q.next() || q.value(0).toInt() != 1)
        throw ErroDados("data/control/HEADER.tsv: HEADER deve ter exatamente uma linha");
}

RegistroValidacao codigosUsados("mensagens usadas pelo programa", ValidaCodigosUsados);
RegistroValidacao cabecalho("HEADER", ValidaCabecalho);
} // namespace

} // namespace zovi::montagem
