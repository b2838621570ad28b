#include "import/dialogoImportacao.h"

#include "import/errosImportacao.h"
#include "import/importacaoDeclaracao.h"
#include "import/leituraEmCurso.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/exclusaoDeclaracao.h"
#include "store/marcadores.h"
#include "store/mensagens.h"

#include <QDir>
#include <QSqlQuery>

namespace zovi {

bool ArquivoOferecidoImportacao(const QString &nome) {
    const QString maiusculo = nome.trimmed().toUpper();
    return maiusculo.endsWith(".DEC") || maiusculo.right(3) == "OVN" ||
           maiusculo == "ZOVI" + AnoExercicio + ".TXT";
}

QStringList ArquivosImportacao(const QString &pasta) {
    QStringList nomes;
    for (const QString &nome : QDir(pasta).entryList(QDir::Files | QDir::Readable))
        if (ArquivoOferecidoImportacao(nome))
            nomes.append(nome);
    nomes.sort(Qt::CaseInsensitive);
    return nomes;
}

namespace {
// One run of the import over the file, in a reading of its own; the temporary row it leaves (0
// when none).
qint64 LeArquivo(const QString &caminho) {
    LeituraEmCurso leitura;
    leitura.CaminhoImportacao = caminho;
    LerDisquete(leitura);
    return leitura.DeclaracaoTemporaria;
}
} // namespace

void DialogoImportacao::Importa(const QString &pasta, const QString &nome) {
    if (!RepeteEnquantoPedido([] { ExcluiErrosImportacao(RegDeclaracao.In_Declaracao); },
                              ExibeEPedeNovaTentativa)) {
        LimpaDeclaracaoCorrente();
        return;
    }
    // An earlier run that stopped gives back the declaration it was replacing, which this run
    // may replace in its turn.
    if (!RemoveImportacoesInacabadas())
        return;
    const qint64 temporaria = LeArquivo(QDir(pasta).filePath(nome.trimmed()));
    const qint64 chave = temporaria != 0 ? temporaria : RegDeclaracao.In_Declaracao;
    try {
        if (ExistemErrosImportacao(chave) && mostraErros)
            mostraErros(chave);
    } catch (const ErroZovi &erro) {
        ExibeErro(erro.Numero, erro.Descricao);
    }
    // Any R01 that returned early leaves its temporary row: it goes now.
    if (temporaria != 0)
        RepeteEnquantoPedido(
            [temporaria] {
                if (ValorUnico("SELECT In_Operacao FROM DECLARACAO WHERE In_Declaracao = ?",
                               {temporaria})
                        .toInt() == OperacaoTemporaria)
                    ExcluiDeclaracao(temporaria);
            },
            ExibeEPedeNovaTentativa);
    LimpaDeclaracaoCorrente();
}

bool DialogoImportacao::RemoveImportacoesInacabadas() {
    LimpaDeclaracaoCorrente();
    // Each one goes in a transaction of its own: a run again finds those left.
    return RepeteEnquantoPedido(
        [] {
            QSqlQuery q = Executa("SELECT In_Declaracao FROM DECLARACAO WHERE In_Operacao = ?",
                                  {OperacaoImportacao});
            QList<qint64> inacabadas;
            while (q.next())
                inacabadas.append(q.value(0).toLongLong());
            for (qint64 chave : inacabadas) {
                Transacao transacao;
                DesmarcaDeclaracaoExistente(chave);
                ExcluiDeclaracao(chave);
                transacao.Confirma();
            }
        },
        ExibeEPedeNovaTentativa);
}

} // namespace zovi
