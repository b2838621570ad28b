/*
 * Runs an operation in a forked child and carries the result back: its text through a pipe, its
 * outcome through the exit status. Both public runners go through ExecutaNumFilho, where a
 * negative limit or zero seconds turns off the part that runner does not use. The parent reads the
 * pipe to its end and only then waits for the child, which leaves by _exit and so never returns
 * into the parent's code.
 */
#include "support/espacoLimitado.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zovi::teste {

namespace {
rlim_t limiteAnterior = RLIM_INFINITY; // in the child: the limit it started with

// A pipe may take only part of a long text at each write, so the loop goes on from `feito`. An
// interrupted write is tried again; after any other failure the rest of the text is not sent.
void EscreveTudo(int fd, const QByteArray &bytes) {
    qsizetype feito = 0;
    while (feito < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + feito, size_t(bytes.size() - feito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        feito += n;
    }
}

// A negative limit leaves the files' size alone; segundos > 0 ends the child with SIGALRM after
// that long.
[[noreturn]] void ExecutaNoFilho(int saida, qint64 limite, unsigned segundos,
                                 const std::function<QByteArray()> &operacao) {
    if (segundos > 0)
        ::alarm(segundos);
    if (limite >= 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limiteArquivo{};
        ::getrlimit(RLIMIT_FSIZE, &limiteArquivo);
        limiteAnterior = limiteArquivo.rlim_cur;
        // Only the soft limit goes down. The hard one stays where it was, which is what lets
        // LiberaEspaco raise the soft one again without privileges.
        limiteArquivo.rlim_cur = rlim_t(limite);
        if (::setrlimit(RLIMIT_FSIZE, &limiteArquivo) != 0)
            ::_exit(3);
    }
    int codigo = 0;
    QByteArray relato;
    try {
        relato = operacao();
    } catch (const std::exception &erro) {
        codigo = 1;
        relato = erro.what();
    } catch (...) {
        codigo = 1;
        relato = "exceção desconhecida";
    }
    EscreveTudo(saida, relato);
    ::close(saida);
    ::_exit(codigo);
}
} // namespace

void LiberaEspaco() {
    rlimit limiteArquivo{};
    ::getrlimit(RLIMIT_FSIZE, &limiteArquivo);
    limiteArquivo.rlim_cur = limiteAnterior;
    if (::setrlimit(RLIMIT_FSIZE, &limiteArquivo) != 0)
        ::_exit(3);
}

namespace {
ResultadoFilho ExecutaNumFilho(qint64 limite, unsigned segundos,
                               const std::function<QByteArray()> &operacao) {
    ResultadoFilho resultado;
    int canal[2];
    if (::pipe(canal) != 0)
        return resultado;
    // Nothing buffered in the parent may be written twice.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t filho = ::fork();
    if (filho < 0) {
        ::close(canal[0]);
        ::close(canal[1]);
        return resultado;
    }
    if (filho == 0) {
        ::close(canal[0]);
        ExecutaNoFilho(canal[1], limite, segundos, operacao);
    }
    ::close(canal[1]);
    char bloco[4096];
    // The loop ends only when no write end is left open, hence the parent's own is closed first.
    // Reading must also come before waitpid: a child with more text than the pipe holds would
    // block in write and never exit.
    for (;;) {
        const ssize_t n = ::read(canal[0], bloco, sizeof bloco);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        resultado.relato.append(bloco, n);
    }
    ::close(canal[0]);
    int estado = 0;
    while (::waitpid(filho, &estado, 0) < 0 && errno == EINTR) {
    }
    resultado.terminou = WIFEXITED(estado);
    // A signal is told by its negated number: a child ended by SIGKILL (9) gives -9.
    resultado.codigo = resultado.terminou ? WEXITSTATUS(estado) : -WTERMSIG(estado);
    return resultado;
}
} // namespace

ResultadoFilho ExecutaComEspacoLimitado(qint64 limite,
                                        const std::function<QByteArray()> &operacao) {
    return ExecutaNumFilho(limite, 0, operacao);
}

ResultadoFilho ExecutaComPrazo(unsigned segundos, const std::function<QByteArray()> &operacao) {
    return ExecutaNumFilho(-1, segundos, operacao);
}

} // namespace zovi::teste
