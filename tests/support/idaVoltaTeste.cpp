/*
 * Takes a declaration out to a file and back into a new database, so that a test can compare the
 * two ends. IdaEVolta recalculates and dumps the declaration, writes it, validates the file and
 * reads a receipt for it, then changes to another database folder, imports the file and dumps the
 * result. Each stage leaves its outcome in ResultadoIdaVolta, and the message boxes shown supply
 * the failure text. The current declaration and the program's folder are global state, so the
 * order of the stages matters.
 */
#include "support/idaVoltaTeste.h"

#include "support/declaracaoCompleta.h"
#include "support/despejoDeclaracao.h"
#include "support/gravacaoSemTela.h"
#include "support/reciboTeste.h"

#include "delivery/gravacaoDeclaracao.h"
#include "fileformat/arquivoDeclaracao.h"
#include "fileformat/validacaoArquivo.h"
#include "fileformat/valoresControle.h"
#include "import/importacaoDeclaracao.h"
#include "import/leituraEmCurso.h"
#include "printing/receipt/leitorRecibo.h"
#include "shell/arvoreFichas.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/estadoPrograma.h"
#include "store/pendencias.h"
#include "store/tabelasDeclaracao.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace zovi::teste {

namespace {
// A fixed moment, so that the receipt does not depend on when the test runs.
const QDateTime MomentoRecibo(QDate(2005, 3, 15), QTime(10, 20, 30));

} // namespace

// Given in the "TABLE.column" form that DespejoDeclaracao takes, to be left out of both dumps.
QSet<QString> ColunasForaDoArquivo() {
    return {"TC_ENTRADAS_SAIDAS_EXTERIOR.Nu_Ordem", "PJ_BENS_EXTERIOR.Nu_Ordem"};
}

QString ComoNoArquivo(QString linha) {
    TestaCaracterValido(linha, 1);
    return linha.toUpper();
}

// Reduces a file to what two writings can be compared by: the first line is skipped, characters 4
// to 7 are blanked and the last 10 cut. A line of 100 characters thus becomes 90: its first 4,
// four spaces and the 82 from position 8. The result is sorted, so the order of the records does
// not count.
QStringList RegistrosDoArquivo(const QString &caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QStringList registros;
    const QStringList linhas = QString::fromLatin1(arquivo.readAll()).split("\r\n");
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QString &l = linhas[i];
        // A line of 18 characters or fewer would have nothing left between the blanked part and
        // the cut end. Lines starting with R9 are left out unless a space follows.
        if (l.size() > 18 && !(l.startsWith("R9") && !l.startsWith("R9 ")))
            registros.append(l.left(4) + "    " + l.mid(8, l.size() - 18));
    }
    std::sort(registros.begin(), registros.end());
    return registros;
}

QStringList DiferencasRegravado(const QString &primeiro, const QString &regravado) {
    const auto linhas = [](const QString &caminho) {
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly))
            return QList<QByteArray>{"(unreadable)"};
        QList<QByteArray> lidas = arquivo.readAll().split('\n');
        // One character at 150 and the check value at 238 may differ between the two files, so
        // both are masked in the first line; a shorter line is compared as it is.
        if (lidas[0].size() >= 248) {
            lidas[0][150] = '*';
            lidas[0].replace(238, TamanhoValorControle, QByteArray(TamanhoValorControle, '*'));
        }
        return lidas;
    };
    const QList<QByteArray> a = linhas(primeiro), b = linhas(regravado);
    QStringList diferencas;
    // Runs to the end of the longer file, so lines that only one of them has are reported too,
    // with the other side empty. The comparison uses the raw bytes, a carriage return included;
    // only the message is trimmed.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            diferencas.append(QString("line %1: %2 | %3")
                                  .arg(i + 1)
                                  .arg(QString::fromLatin1(a.value(i)).trimmed(),
                                       QString::fromLatin1(b.value(i)).trimmed()));
    return diferencas;
}

void TesteIdaVolta::SetUp() {
    TesteComBase::SetUp();
    montagemAnterior = DefineMontagemIndiceFichas(MontaArvoreFichas);
    PreparaMotorFichas();
    CarregaTabelasFichas();
}

// The index builder and the import panel are set globally: the builder that SetUp replaced is put
// back and the panel removed before the base fixture closes down.
void TesteIdaVolta::TearDown() {
    DefineMontagemIndiceFichas(montagemAnterior);
    DefinePainelImportacao(nullptr);
    LimpaDeclaracaoCorrente();
    TesteComBase::TearDown();
}

// Recalculates before writing, as IdaEVolta does, so that the bytes hold the computed values.
// Empty when the write is refused or the file cannot be read.
QByteArray GravaDeclaracaoRecalculada(qint64 chave) {
    CarregaDeclaracaoPorChave(chave);
    DefineRegistrosCorrentes(chave);
    RecalculaDeclaracao(chave);
    GravacaoSemTela dialogo;
    if (!GravarDisqueteOVN(dialogo))
        return {};
    QFile arquivo(ArquivoDeclaracao);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

// The old database is closed before the folder changes, and the credentials are made for the new
// folder before the opening. Dictionaries and sheet tables are loaded again, as the import and the
// second dump work on this database.
void TesteIdaVolta::AbreBaseNova() {
    LimpaDeclaracaoCorrente();
    FechaBancoPrincipal();
    DiretorioPrograma = outraPasta.Caminho();
    MontaCredenciaisBanco();
    AbreBancoPrincipal();
    CarregaDicionarios();
    PreparaMotorFichas();
    CarregaTabelasFichas();
}

// Each row becomes its five values joined by "|", in a fixed order, so that a test can compare the
// list with literal lines.
QStringList TesteIdaVolta::ErrosImportacao() {
    QSqlQuery q = Executa("SELECT CO_SEQUENCIA, Co_Chave, No_Descricao, Nu_Mensagem, "
                          "In_Mensagem FROM ERRO_PENDENCIA WHERE In_Modulo = ? ORDER BY "
                          "CO_SEQUENCIA, Co_Chave, No_Descricao",
                          {ModuloImportacao});
    QStringList linhas;
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < 5; ++i)
            campos.append(q.value(i).toString());
        linhas.append(campos.join('|'));
    }
    return linhas;
}

ResultadoIdaVolta TesteIdaVolta::IdaEVolta(qint64 chave, const QSet<QString> &semColunas) {
    ResultadoIdaVolta r;
    const auto ultimaCaixa = [&] {
        return caixa.exibidas.isEmpty() ? QString() : caixa.exibidas.last().texto;
    };
    CarregaDeclaracaoPorChave(chave);
    DefineRegistrosCorrentes(chave);
    RecalculaDeclaracao(chave);
    // Dumped after the recalculation: taken earlier, the dump could differ from the imported
    // declaration by values that the recalculation changed.
    r.antes = DespejoDeclaracao(chave, semColunas);

    GravacaoSemTela dialogo;
    // The boxes are emptied before each stage, so that ultimaCaixa cannot return a message from an
    // earlier one.
    caixa.exibidas.clear();
    r.gravada = GravarDisqueteOVN(dialogo);
    if (!r.gravada) {
        r.falha = ultimaCaixa();
        return r;
    }
    r.arquivo = ArquivoDeclaracao;
    caixa.exibidas.clear();
    // A file that fails validation does not end the run, unlike a failed write: the receipt and
    // the import are still tried, and `falha` keeps this first message.
    r.valida = ValidaArquivoDeclaracao(r.arquivo);
    if (!r.valida)
        r.falha = ultimaCaixa();
    // The receipt printout reads the file back, with a transmission receipt beside it.
    QFile recibo(r.arquivo.chopped(3) + "rec");
    if (recibo.open(QIODevice::WriteOnly) &&
        recibo.write(ReciboTransmissao(r.arquivo, MomentoRecibo)) > 0) {
        // Closed before the reading, so that the buffered bytes are on disk when LeRecibo opens
        // the file.
        recibo.close();
        caixa.exibidas.clear();
        r.recibo = LeRecibo(QFileInfo(r.arquivo).path(), OrigemRecibo::PastaDeclaracao);
        if (!r.recibo && r.falha.isEmpty())
            r.falha = ultimaCaixa();
    }

    AbreBaseNova();
    AnoCalendario = "2004";
    AnoExercicio = "2005";
    DefinePainelImportacao(nullptr);
    caixa.exibidas.clear();
    LeituraEmCurso leitura;
    leitura.CaminhoImportacao = r.arquivo;
    LerDisquete(leitura);
    r.rejeitada = leitura.ImportacaoRejeitada;
    for (const auto &exibida : caixa.exibidas)
        r.caixas.append(exibida.texto);
    r.erros = ErrosImportacao();
    r.importada = leitura.IdDeclaracaoImportada;
    // Without an imported declaration `depois` stays empty, so a test should look at `rejeitada`
    // and `importada` before it compares the dumps.
    if (!r.rejeitada && r.importada != 0)
        r.depois = DespejoDeclaracao(r.importada, semColunas);
    return r;
}

} // namespace zovi::teste
