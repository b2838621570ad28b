#include "support/entradaFuzzImportacao.h"

#include "import/dialogoImportacao.h"
#include "import/errosImportacao.h"
#include "store/consulta.h"
#include "store/erros.h"
#include "store/exclusaoDeclaracao.h"
#include "store/mensagens.h"
#include "store/pendencias.h"
#include "store/tabelasDeclaracao.h"
#include "support/valoresRefeitos.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <cstdio>

namespace zovi::teste {

int CaixaRecusa::Mostra(const QString &texto, int estilo, const QString &) {
    textos.append(texto);
    switch (estilo & 7) {
    case Caixa::SimNao:
        return Caixa::RespNao;
    case Caixa::OkCancela:
    case Caixa::SimNaoCancela:
    case Caixa::RepeteCancela:
        return Caixa::RespCancela;
    default:
        return Caixa::RespOk;
    }
}

namespace {

QList<qint64> Declaracoes() {
    QList<qint64> chaves;
    QSqlQuery q = Executa("SELECT In_Declaracao FROM DECLARACAO");
    while (q.next())
        chaves.append(q.value(0).toInt());
    return chaves;
}

// What the run left, before anything is removed.
QString ConfereImportacao(bool concluida) {
    if (ValorUnico("SELECT count(*) FROM DECLARACAO WHERE In_Operacao <> 0 OR "
                   "In_Decla_Excluida <> 0")
            .toInt() != 0)
        return "declaração com marcador depois do diálogo";
    const int declaracoes = ValorUnico("SELECT count(*) FROM DECLARACAO").toInt();
    if (declaracoes != (concluida ? 1 : 0))
        return QString("%1 declaração(ões) com a importação %2")
            .arg(declaracoes)
            .arg(concluida ? "concluída" : "não concluída");
    // Rows of records read before any declaration row exists stay under key 0, which the next
    // import deletes before it reads.
    if (ValorUnico("SELECT count(*) FROM ERRO_PENDENCIA WHERE In_Modulo = ? AND In_Declaracao <> 0",
                   {ModuloImportacao})
            .toInt() != 0)
        return "erros de importação deixados depois da lista";
    return {};
}

QString ConfereTabelasVazias() {
    static QStringList tabelas;
    if (tabelas.isEmpty())
        ListaTabelasDeclaracao(tabelas);
    for (int n = PrimeiraTabelaDeclaracao; n <= UltimaTabelaDeclaracao; ++n)
        if (ValorUnico("SELECT count(*) FROM " + tabelas[n]).toInt() != 0)
            return "linhas sem declaração em " + tabelas[n];
    return {};
}

// One import of the bytes through the dialog's rules, and what it left.
QString ImportaUmaVez(const QByteArray &bytes, const QString &pasta) {
    const QString nome = "entrada.dec";
    {
        QFile arquivo(QDir(pasta).filePath(nome));
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size())
            return "arquivo não gravado";
    }
    CaixaRecusa caixa;
    CaixaMensagem &anterior = CaixaAtual();
    DefineCaixa(&caixa);
    // To see what a finding did: the boxes and the import errors.
    const bool mostra = qEnvironmentVariableIntValue("ZOVI_FUZZ_CAIXAS") == 1;
    // The error list deletes the rows it shows when it closes.
    DialogoImportacao dialogo([mostra](qint64 chave) {
        if (mostra) {
            QSqlQuery q = Executa("SELECT CO_SEQUENCIA, Co_Chave, No_Descricao, Nu_Mensagem "
                                  "FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = ?",
                                  {chave, ModuloImportacao});
            while (q.next())
                std::fprintf(stderr, "erro: %s %s %s %s\n", qPrintable(q.value(0).toString()),
                             qPrintable(q.value(1).toString()), qPrintable(q.value(2).toString()),
                             qPrintable(q.value(3).toString()));
        }
        ExcluiErrosImportacao(chave);
    });
    dialogo.Importa(pasta, nome);
    DialogoImportacao::RemoveImportacoesInacabadas();
    DefineCaixa(&anterior);
    if (mostra)
        for (const QString &texto : caixa.textos)
            std::fprintf(stderr, "caixa: %s\n", texto.toLocal8Bit().constData());

    QString falha =
        ConfereImportacao(caixa.textos.contains(MontaTextoMensagem(TextoMensagem("900005"))));
    for (qint64 chave : Declaracoes())
        ExcluiDeclaracao(chave);
    Executa("DELETE FROM ERRO_PENDENCIA");
    Executa("DELETE FROM Chaves_TXT");
    if (falha.isEmpty())
        falha = ConfereTabelasVazias();
    return falha;
}

} // namespace

QString ImportaEntradaFuzz(const QByteArray &bytes, const QString &pasta) {
    const QString falha = ImportaUmaVez(bytes, pasta);
    if (!falha.isEmpty())
        return falha;
    // A file changed anywhere is refused before any record is read: the same lines with their
    // check values made again are what reaches the readers.
    const QByteArray refeito = RefazValoresControle(bytes);
    if (refeito == bytes)
        return {};
    const QString falhaRefeito = ImportaUmaVez(refeito, pasta);
    return falhaRefeito.isEmpty() ? QString() : "com os valores refeitos: " + falhaRefeito;
}

} // namespace zovi::teste
