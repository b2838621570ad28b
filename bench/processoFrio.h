#pragma once

// A benchmark's work run in a child process started for it (the benchmark program run again
// with --processo_frio and the work's name): a process in which nothing ran before, as after
// the program's start.
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace zovi::bench {

// The instructions run in user mode between Inicia and Para: the calling thread's, from the
// processor's counter (perf_event_open, instructions:u) where the kernel gives one; under
// callgrind (RodaFilho's count), the whole process's, dumped under the label given (Para then
// gives -1, and the parent reads the dump). -1 when neither counts.
class ContadorInstrucoes {
public:
    ContadorInstrucoes();
    ~ContadorInstrucoes();
    ContadorInstrucoes(const ContadorInstrucoes &) = delete;
    ContadorInstrucoes &operator=(const ContadorInstrucoes &) = delete;
    void Inicia();
    std::int64_t Para(const char *rotulo);

private:
    int descritor = -1;
};

// What a child reports: its named figures, or its error.
struct RelatoFilho {
    QHash<QString, double> valores;
    QString erro;
    double Valor(const QString &nome) const { return valores.value(nome); }
};

// Runs the work in a child and waits for its report (the child's last line "zovi_relato
// nome=valor ..." or "zovi_erro texto"). Counted, the child runs under callgrind, instrumented
// only between a counter's Inicia and Para, and each label's instructions come in the report
// as "<label>_instr".
RelatoFilho RodaFilho(const QString &trabalho, const QStringList &argumentos, bool contado = false);
// Whether the processor's counter works here (else RodaFilho's count is the one there is).
bool ContadorDoProcessador();

// In the child: its report, written to its standard output.
void Relata(const QHash<QString, double> &valores);
void RelataErro(const QString &erro);

// The child's part, when the program was started as one (argv[1] "--processo_frio"): runs the
// work named and gives the exit code; -1 when started as the benchmark program itself.
int ExecutaFilho(int argc, char **argv);

} // namespace zovi::bench
