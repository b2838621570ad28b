#!/bin/sh
# Launch of the real program, from its start to the end of the main window's load, over a
# database of one fully filled declaration and over one of 2,000 (built by the start-up
# benchmark). The times come from the program's own file calls, traced (strace, seccomp
# filter, only openat and mkdir): the lock of the program folder marks the start of the
# start-up sequence, one second after the splash window; the creation of the folder of written
# declarations marks the end of the main window's load.
# Usage: bench/medePartida.sh [build folder] [runs]
set -eu
build=$(cd "${1:-build}" && pwd)
vezes=${2:-5}
trabalho=$(mktemp -d)
trap 'rm -rf "$trabalho"' EXIT

ZOVI_BENCH_GUARDA_PASTA="$trabalho" "$build/bench/zovi_bench" \
    --benchmark_filter='BM_Partida/(1|2000)/0' >/dev/null 2>&1 || true # its exit code is not ours
[ -f "$trabalho/2000/ZOVI2005.mdb" ] || { echo "the benchmark made no database" >&2; exit 1; }

for declaracoes in 1 2000; do
    pasta="$trabalho/$declaracoes"
    cp -r "$build/ajuda" "$pasta/"
    for vez in $(seq "$vezes"); do
        # As after a run that ended cleanly: no lock left, no folder of written declarations.
        rm -rf "$pasta/Declaracoes Gravadas" "$pasta/ZOVI2005.lck"
        QT_QPA_PLATFORM=offscreen ZOVI2005_DIR="$pasta" timeout 20 \
            strace -f -ttt --seccomp-bpf -e trace=execve,openat,mkdir -o "$trabalho/traco" \
            "$build/zovi2005" >/dev/null 2>&1 &
        programa=$!
        while ! grep -q 'Declaracoes Gravadas' "$trabalho/traco" 2>/dev/null; do
            sleep 0.2
        done
        kill "$(awk 'NR == 1 { print $1 }' "$trabalho/traco")" 2>/dev/null || true
        wait "$programa" 2>/dev/null || true
        awk -v n="$declaracoes" '
            /execve\(/ && !inicio { inicio = $2 }
            /ZOVI2005.lck/ && !trava { trava = $2 }
            /Declaracoes Gravadas/ && !fim { fim = $2 }
            END {
                printf "%d declarations: launch to main window %.0f ms (less the 1 s delay: %.0f ms; Qt start and splash %.0f ms, start-up sequence and load %.0f ms)\n",
                    n, (fim - inicio) * 1000, (fim - inicio) * 1000 - 1000,
                    (trava - inicio) * 1000 - 1000, (fim - trava) * 1000
            }' "$trabalho/traco"
    done
done
