/*
 * Counts the instructions a piece of work runs, and runs such work in a fresh process. RodaFilho
 * starts this same executable again, under callgrind when a count is asked for, waits for it and
 * parses the marked line that Relata or RelataErro printed on the child's standard output. The
 * named figures land in a RelatoFilho; under callgrind the instruction counts come from dump files
 * instead, and Para's label becomes part of their key. Inicia has to come before Para.
 */
#include "processoFrio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ZOVI_CALLGRIND 1
#endif

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>

namespace zovi::bench {

namespace {
const QString ArgumentoFilho = "--processo_frio";
const QString MarcaRelato = "zovi_relato";
const QString MarcaErro = "zovi_erro";
} // namespace

ContadorInstrucoes::ContadorInstrucoes() {
    perf_event_attr atributos{};
    atributos.type = PERF_TYPE_HARDWARE;
    atributos.size = sizeof(atributos);
    atributos.config = PERF_COUNT_HW_INSTRUCTIONS;
    // Opened stopped, so that nothing is counted until Inicia enables it.
    atributos.disabled = 1;
    atributos.exclude_kernel = 1;
    atributos.exclude_hv = 1;
    // The arguments mean the calling thread (0), on whichever processor it runs (-1), in no group
    // (-1). A refusal gives -1, which the other methods read as having no counter.
    descritor = int(syscall(SYS_perf_event_open, &atributos, 0, -1, -1, 0));
}

ContadorInstrucoes::~ContadorInstrucoes() {
    if (descritor >= 0)
        close(descritor);
}

void ContadorInstrucoes::Inicia() {
#ifdef ZOVI_CALLGRIND
    // False on the real processor, so a build with the callgrind header still falls through to the
    // perf counter there.
    if (RUNNING_ON_VALGRIND) {
        CALLGRIND_START_INSTRUMENTATION;
        // Drops what was counted before, so that the next dump holds this stretch alone.
        CALLGRIND_ZERO_STATS;
        return;
    }
#endif
    if (descritor < 0)
        return;
    ioctl(descritor, PERF_EVENT_IOC_RESET, 0);
    ioctl(descritor, PERF_EVENT_IOC_ENABLE, 0);
}

std::int64_t ContadorInstrucoes::Para([[maybe_unused]] const char *rotulo) {
#ifdef ZOVI_CALLGRIND
    if (RUNNING_ON_VALGRIND) {
        // The label is written into the dump's trigger line, where LeDumps looks for it.
        CALLGRIND_DUMP_STATS_AT(rotulo);
        CALLGRIND_STOP_INSTRUMENTATION;
        return -1;
    }
#endif
    if (descritor < 0)
        return -1;
    ioctl(descritor, PERF_EVENT_IOC_DISABLE, 0);
    std::int64_t contagem = 0;
    // With no read format asked for, the kernel hands over a single 64-bit number; a shorter read
    // counts as failure.
    if (read(descritor, &contagem, sizeof(contagem)) != sizeof(contagem))
        return -1;
    return contagem;
}

bool ContadorDoProcessador() {
    ContadorInstrucoes contador;
    contador.Inicia();
    // A working counter cannot give zero, since the calls themselves run instructions; a missing
    // one gives -1.
    return contador.Para("") > 0;
}

namespace {
// The instructions of each label's dump in the folder's callgrind files.
void LeDumps(const QString &pasta, QHash<QString, double> &valores) {
    const QString gatilho = "desc: Trigger: Client Request: ";
    for (const QString &nome : QDir(pasta).entryList(QDir::Files)) {
        QFile arquivo(QDir(pasta).filePath(nome));
        if (!arquivo.open(QIODevice::ReadOnly))
            continue;
        QString rotulo;
        double total = -1;
        while (!arquivo.atEnd()) {
            const QString linha = QString::fromUtf8(arquivo.readLine()).trimmed();
            if (linha.startsWith(gatilho))
                rotulo = linha.mid(gatilho.size());
            else if (linha.startsWith("summary:") || linha.startsWith("totals:"))
                total = linha.section(' ', 1, 1).toDouble();
        }
        // The dump callgrind writes at the process's end has another trigger, so its label stays
        // empty and it is skipped. A dump labelled soma with "summary: 5200" becomes soma_instr =
        // 5200.
        if (!rotulo.isEmpty() && total >= 0)
            valores.insert(rotulo + "_instr", total);
    }
}
} // namespace

RelatoFilho RodaFilho(const QString &trabalho, const QStringList &argumentos, bool contado) {
    RelatoFilho relato;
    QProcess filho;
    filho.setProcessChannelMode(QProcess::SeparateChannels);
    // Removed with its files on return, so the dumps are read before that.
    QTemporaryDir dumps;
    const QStringList doFilho = QStringList{ArgumentoFilho, trabalho} + argumentos;
    if (contado)
        filho.start("valgrind",
                    QStringList{"--tool=callgrind", "--instr-atstart=no", "--dump-line=no",
                                "--callgrind-out-file=" + dumps.filePath("cg.%p"),
                                QCoreApplication::applicationFilePath()} +
                        doFilho);
    else
        filho.start(QCoreApplication::applicationFilePath(), doFilho);
    // Thirty minutes under callgrind, which slows the work many times over, and five without it.
    if (!filho.waitForFinished(contado ? 1'800'000 : 300'000)) {
        filho.kill();
        filho.waitForFinished();
        relato.erro = "the child " + trabalho + " did not end";
        return relato;
    }
    const QStringList linhas =
        QString::fromUtf8(filho.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString &linha : linhas) {
        if (linha.startsWith(MarcaErro + ' ')) {
            relato.erro = linha.mid(MarcaErro.size() + 1);
            return relato;
        }
        // Other output of the work may share the stream, so unmarked lines are passed over; the
        // first marked one ends the reading.
        if (!linha.startsWith(MarcaRelato + ' '))
            continue;
        for (const QString &par : linha.mid(MarcaRelato.size() + 1).split(' ')) {
            const qsizetype igual = par.indexOf('=');
            if (igual > 0)
                relato.valores.insert(par.left(igual), par.mid(igual + 1).toDouble());
        }
        if (contado)
            LeDumps(dumps.path(), relato.valores);
        return relato;
    }
    relato.erro = "the child " + trabalho + " gave no report (exit code " +
                  QString::number(filho.exitCode()) +
                  "): " + QString::fromUtf8(filho.readAllStandardError()).right(400);
    return relato;
}

// A name must hold no space and no '=', since the parent splits the line on them. Seventeen digits
// bring a double back unchanged.
void Relata(const QHash<QString, double> &valores) {
    QString linha = MarcaRelato;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        linha += ' ' + it.key() + '=' + QString::number(it.value(), 'g', 17);
    // The leading newline puts the marker at a line's start even when the work left a line
    // unfinished.
    std::printf("\n%s\n", linha.toUtf8().constData());
    std::fflush(stdout);
}

void RelataErro(const QString &erro) {
    QString texto = erro;
    // The parent reads a single line, so a newline would cut the message short.
    texto.replace('\n', ' ');
    std::printf("\n%s %s\n", MarcaErro.toUtf8().constData(), texto.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace zovi::bench
