#!/bin/sh
# The road test: what only a real screen shows. The program runs on its own X server (Xvfb, a free
# display, 1366x768) under a window manager (openbox), from a program folder holding one filled
# declaration of real profit (prepara_estrada); it is driven by key events sent through XTest
# (xdotool) and checked by what it stored (sqlite3) and by the window properties the window
# manager reads and sets (xprop).
set -eu
build=$1
for comando in Xvfb openbox xdotool xprop xwininfo sqlite3; do
    command -v "$comando" >/dev/null || { echo "FALHA: falta $comando (make deps)" >&2; exit 1; }
done
tmp=$(mktemp -d)
pids=""
pasta=$tmp/pasta
discoProprio=0
encerra() {
    for p in $pids; do kill "$p" 2>/dev/null || true; done
    [ "$discoProprio" = 0 ] || umount -l "$pasta" 2>/dev/null || true
    rm -rf "$tmp"
}
trap encerra EXIT
falhas=0
falha() { echo "FALHA: $*" >&2; falhas=$((falhas + 1)); }
# Waits up to $1 tenths of a second for the command that follows to succeed.
espera() {
    limite=$1
    shift
    i=0
    while ! "$@" >/dev/null 2>&1; do
        i=$((i + 1))
        [ "$i" -le "$limite" ] || return 1
        sleep 0.1
    done
}

# Waits up to $1 tenths of a second (3 s if not given) for a box over a window: a second window
# of the program's caption.
caixa() {
    espera "${1:-30}" sh -c '[ "$(xdotool search --onlyvisible --name "^ZOVI 2005$" | wc -l)" -ge 2 ]'
}

mkdir -p "$pasta" "$tmp/casa"
# The program folder on a file system of its own, which a step fills up (root alone mounts one;
# without it that step is skipped).
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=64m tmpfs "$pasta" 2>/dev/null; then
    discoProprio=1
fi
chave=$("$build/tests/prepara_estrada" "$pasta")
cp -r "$build/ajuda" "$pasta/"
banco=$pasta/ZOVI2005.mdb
# The program may be writing: the reader waits for its lock.
le() { sqlite3 -cmd ".timeout 5000" "$@"; }
valor() { le "$banco" "$1"; }

numero=90
while [ -e "/tmp/.X$numero-lock" ] || [ -e "/tmp/.X11-unix/X$numero" ]; do numero=$((numero + 1)); done
export DISPLAY=:$numero
Xvfb ":$numero" -screen 0 1366x768x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
pids="$!"
espera 100 xdpyinfo || { echo "FALHA: Xvfb não subiu" >&2; exit 1; }
HOME=$tmp/casa openbox >"$tmp/openbox.log" 2>&1 &
pids="$! $pids"
espera 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    { echo "FALHA: openbox não subiu" >&2; exit 1; }
env HOME="$tmp/casa" ZOVI2005_DIR="$pasta" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
    "$build/zovi2005" >"$tmp/programa.log" 2>&1 &
programa=$!
pids="$programa $pids"
janela() { timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
principal=$(janela '^ZOVI 2005$')
[ -n "$principal" ] || { echo "FALHA: a janela principal não veio" >&2; exit 1; }
tecla() { xdotool key --delay 60 "$@"; }
# With ZOVI_ESTRADA_TELAS naming a folder, a screenshot of each step is left there (ImageMagick).
tela() { [ -z "${ZOVI_ESTRADA_TELAS:-}" ] || import -window root "$ZOVI_ESTRADA_TELAS/$1.png"; }

# A fixed dialog ("Abrir Declaração", Ctrl+A): the dialog type, transient for the main window,
# neither resized nor maximised by the window manager; a minimise leaves it and the program on
# screen (openbox keeps the minimise of every dialog, whatever its hints).
tecla ctrl+a
dialogo=$(janela '^Abrir Declaração$')
if [ -z "$dialogo" ]; then
    falha "Ctrl+A não abriu Abrir Declaração"
else
    xprop -id "$dialogo" _NET_WM_WINDOW_TYPE | grep -q "= _NET_WM_WINDOW_TYPE_DIALOG" ||
        falha "Abrir Declaração: $(xprop -id "$dialogo" _NET_WM_WINDOW_TYPE)"
    transiente=$(xprop -id "$dialogo" WM_TRANSIENT_FOR | sed -n 's/.*# //p')
    [ "$((transiente))" = "$((principal))" ] ||
        falha "Abrir Declaração: transiente de $transiente, não da janela principal $principal"
    acoes=$(xprop -id "$dialogo" _NET_WM_ALLOWED_ACTIONS)
    case $acoes in
    *MAXIMIZE* | *ACTION_RESIZE*) falha "Abrir Declaração pode ser maximizada: $acoes" ;;
    esac
    xdotool windowminimize "$dialogo"
    sleep 0.5
    espera 30 sh -c "xwininfo -id $dialogo | grep -q IsViewable && xwininfo -id $principal | grep -q IsViewable" ||
        falha "minimizar Abrir Declaração escondeu o programa"
    xdotool windowactivate --sync "$dialogo" 2>/dev/null || true
    tecla Return
fi

# The tree by keyboard: from sheet 01, Shift+Tab up the folder buttons to IRPJ, Enter opens the
# folder (and its first sheet, 04A, whose grid keeps Tab). Another program holds the database
# while 04A is read: a box says so, and the sheet shows no grid (no highlighted cell) to type
# into; what is typed then is stored nowhere (checked once 09A is open). A click on the tree's
# blank part gives it the keyboard; Down to "Lucro Real - F09A" opens nothing, Enter opens it.
tabela=$(valor "SELECT No_Tabela FROM DIC_FICHAS WHERE Nu_Ficha = '09A'")
linhas04A() { valor "SELECT group_concat(Linha_01 || ',' || Linha_02) FROM PJ_DESPESAS_CUSTOS WHERE In_Ficha = '04A'"; }
antes04A=$(linhas04A)
trava_banco() {
    rm -f "$tmp/trava"
    mkfifo "$tmp/trava"
    sqlite3 "$banco" <"$tmp/trava" >"$tmp/trava.log" 2>&1 &
    trava=$!
    pids="$trava $pids"
    exec 3>"$tmp/trava"
    # The program may be reading: the lock waits for it.
    echo ".timeout 5000" >&3
    echo "BEGIN EXCLUSIVE;" >&3
    espera 50 sh -c "! sqlite3 -cmd '.timeout 0' '$banco' 'SELECT count(*) FROM sqlite_master'" ||
        falha "o sqlite3 não tomou o banco"
}
solta_banco() {
    echo "COMMIT;" >&3
    exec 3>&-
    wait "$trava" || true
}
espera 50 sh -c "xdotool getactivewindow | grep -qx $principal"
sleep 1
tela 1-ficha01
tecla shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
trava_banco
tecla Return
caixa 300 ||
    falha "04A com o banco em uso: nenhuma caixa ao abrir a ficha"
solta_banco
tecla Return
sleep 1
tela 2-ficha04A
if [ -n "$(env QT_QPA_PLATFORM=xcb "$build/tests/prepara_estrada" --destaque '#00ffff' || true)" ]; then
    falha "04A com o banco em uso: a grade da ficha que não foi lida aparece"
fi
xdotool type --delay 80 "999"
tecla Tab
arvore() { xdotool mousemove 170 500 click 1; }
arvore
tecla Down Down Down Down Down Return
sleep 1
tela 3-ficha09A
[ "$(linhas04A)" = "$antes04A" ] || falha "04A não lida: as linhas gravadas mudaram: $(linhas04A)"
# End on 09A: the typing beside the label of the cursor's height goes into that label's line,
# its last one. The label is clicked at the height of the highlighted cell, and typed beside.
tecla End
sleep 0.5
tela 4-fim09A
ciano=$(env QT_QPA_PLATFORM=xcb "$build/tests/prepara_estrada" --destaque '#00ffff' || true)
if [ -z "$ciano" ]; then
    falha "nenhuma célula destacada em 09A depois de End"
else
    set -- $ciano
    xdotool mousemove $(($1 - 200)) $((($2 + $4) / 2)) click 1
    sleep 0.3
    xdotool type --delay 80 "123"
    tecla Return
fi
# Another program holds the database (sqlite3 in a write transaction) when a click on the node of
# sheet 11 takes the focus from 09A: its save waits, fails and says so; the program goes on, the
# value typed stays in 09A (checked below, once saved), and the tree goes back to 09A's node, from
# which the next step reaches 11.
trava_banco
xdotool mousemove 100 226 click 1
caixa 300 ||
    falha "09A com o banco em uso: nenhuma caixa ao sair da ficha"
tela 5-bancoEmUso
solta_banco
tecla Return
sleep 0.5
kill -0 "$programa" 2>/dev/null || falha "o programa terminou depois do banco em uso"
# Sheet 11 by the tree (Down twice from 09A), September's basis changed from the balance sheet
# to the gross revenue (Alt+B to the options, Up, Enter on the question), Tab back to the grid:
# the amount typed goes into September's base line.
arvore
tecla Down Down Return
sleep 1
tela 5-ficha11
tecla Right Right Right Right Right Right Right Right alt+b Up
caixa ||
    falha "11: Alt+B, Up não perguntou pela mudança da base de setembro"
tela 6-pergunta11
tecla Return
sleep 0.5
tecla Tab
xdotool type --delay 80 "360000"
tecla Return
sleep 0.5
# Ctrl+P verifies the declaration. Its progress window has an empty caption: the window manager
# shows a blank title, not the program's name. The names of the windows it manages are read as
# each one comes (the progress window lives a fraction of a second). A box over the progress
# window is answered; Enter on a finding prints nothing, and the list is closed with Esc.
xprop -root -spy _NET_CLIENT_LIST | while read -r lista; do
    for id in $(echo "$lista" | grep -o '0x[0-9a-f]*'); do
        xprop -id "$id" _NET_WM_NAME 2>/dev/null || true
    done
done >"$tmp/nomes" 2>/dev/null &
espiao=$!
pids="$espiao $pids"
sleep 0.5
tecla ctrl+p
i=0
while [ -z "$(xdotool search --onlyvisible --name '^Relação de Pendências$' 2>/dev/null)" ] &&
    [ "$i" -lt 300 ]; do
    if [ "$(xdotool search --onlyvisible --name '^ZOVI 2005$' 2>/dev/null | wc -l)" -ge 2 ]; then
        tela 7-caixa-verificacao
        tecla Return
    fi
    sleep 0.1
    i=$((i + 1))
done
if [ -n "$(xdotool search --onlyvisible --name '^Relação de Pendências$' 2>/dev/null)" ]; then
    tela 8-pendencias
    # Enter on a finding prints nothing: no button of the list is the default.
    tecla Down Return
    ! espera 10 sh -c '[ -n "$(xdotool search --onlyvisible --name "PDF" 2>/dev/null)" ]' || {
        falha "Enter na Relação de Pendências abriu a impressão"
        tecla Escape
    }
    tecla Escape
else
    falha "Ctrl+P não mostrou a Relação de Pendências"
fi
kill "$espiao" 2>/dev/null || true
! grep -q '= "zovi2005"' "$tmp/nomes" ||
    falha "a janela de progresso da verificação tem o nome do programa como título"
grep -q '= " "' "$tmp/nomes" ||
    falha "Ctrl+P: a janela de progresso da verificação, de título em branco, não apareceu"
sleep 0.5

# The disk is full when Ctrl+P runs again: the run fails with a box that offers Repetir. The room
# is given back and Enter (Repetir) runs the verification again, whose list comes (its own boxes
# answered on the way); Esc closes it.
pendencias() { [ -n "$(xdotool search --onlyvisible --name '^Relação de Pendências$' 2>/dev/null)" ]; }
# Fills the program folder's file system but for $1 KB; the room comes back with rm "$pasta/enche".
enche_disco() {
    livre=$(df -k "$pasta" | awk 'NR == 2 {print $4}')
    [ "$livre" -le "$1" ] || dd if=/dev/zero of="$pasta/enche" bs=1k count=$((livre - $1)) 2>/dev/null || true
}
if [ "$discoProprio" = 1 ]; then
    enche_disco 8
    tecla ctrl+p
    if caixa 300; then
        tela 8b-disco-cheio
        rm -f "$pasta/enche"
        tecla Return
        i=0
        while ! pendencias && [ "$i" -lt 300 ]; do
            [ "$(xdotool search --onlyvisible --name '^ZOVI 2005$' 2>/dev/null | wc -l)" -lt 2 ] ||
                tecla Return
            sleep 0.1
            i=$((i + 1))
        done
        if pendencias; then
            tecla Escape
        else
            falha "disco cheio: Repetir não verificou a declaração de novo"
        fi
    else
        rm -f "$pasta/enche"
        pendencias && tecla Escape
        falha "disco cheio: Ctrl+P não disse que o disco está cheio"
    fi
    sleep 0.5

    # 4242 typed into 11, then the disk full when a click on 09A's node takes the focus from 11:
    # its save fails with a box that offers Repetir. The room is given back and Enter (Repetir)
    # saves 11. The box took the click: the tree goes back to 11's node (its highlight, in the
    # tree's colour with or without the keyboard, in the tree's list at the height of the node
    # clicked for 11 above).
    guardado11() {
        le -line "$banco" "SELECT * FROM PJ_IR_MENSAL_ESTIMATIVA WHERE In_Declaracao = $chave" |
            grep -q '= 42420000$'
    }
    xdotool type --delay 80 "4242"
    tecla Return
    sleep 0.5
    enche_disco 8
    xdotool mousemove 100 200 click 1
    if caixa 300; then
        tela 8c-disco-cheio-arvore
        guardado11 && falha "disco cheio: 11 gravada com o disco cheio"
        rm -f "$pasta/enche"
        tecla Return
        espera 50 guardado11 || falha "disco cheio: Repetir não gravou o 4242 digitado na 11"
        sleep 0.5
        tela 8d-arvore-volta-a-11
        no=""
        for cor in '#308cc6' '#a2cbe5'; do
            [ -n "$no" ] ||
                no=$(env QT_QPA_PLATFORM=xcb "$build/tests/prepara_estrada" --destaque "$cor" 0 128 339 620 || true)
        done
        if [ -z "$no" ]; then
            falha "disco cheio: nenhum nó destacado na árvore depois de Repetir"
        else
            set -- $no
            meio=$((($2 + $4) / 2))
            [ "$meio" -ge 219 ] && [ "$meio" -le 233 ] ||
                falha "disco cheio: depois de Repetir a árvore destaca '$no', não o nó da 11"
        fi
    else
        rm -f "$pasta/enche"
        falha "disco cheio: sair da 11 pela árvore não disse que o disco está cheio"
    fi
fi

# Sheet 12A in a sheet area as narrow as at 800 x 600: the folder panel's edge dragged right until
# the area is about 456 pixels wide. The grid scrolls by whole columns, so its value column must
# fit whole: the highlighted cell (the current one, in that column) as wide as the column, not cut
# at the grid's edge. The edge goes back for the steps that follow.
borda() { xdotool mousemove "$1" 400 mousedown 1 mousemove "$2" 400 sleep 0.2 mousemove "$3" 400 mouseup 1; }
borda 342 600 908
sleep 0.5
arvore
tecla Down Return
sleep 1.5
tela 8e-ficha12A-estreita
celula=$(env QT_QPA_PLATFORM=xcb "$build/tests/prepara_estrada" --destaque '#00ffff' || true)
if [ -z "$celula" ]; then
    falha "12A estreita: nenhuma célula destacada"
else
    set -- $celula
    [ "$1" -ge 908 ] && [ $(($3 - $1)) -ge 110 ] ||
        falha "12A estreita: a célula destacada '$celula' não mostra a coluna de valores inteira"
fi
borda 908 600 342
sleep 0.5

# Sheet 36 by its folder's button (Informações, the last one), the cursor on FINOR's
# percentage. End, 50 and Enter put 50 % into FUNRES, the column's last input line; the notice
# that percentage brings (Espírito Santo only) is answered and the keys go back to the grid:
# Right and End reach the collected value of line 9, six rows below FINOR in a grid that did not
# scroll, since every line shows under the two-line headings; 777 goes into it.
xdotool mousemove 170 732 click 1
sleep 1.5
tela 9-ficha36
finor=$(env QT_QPA_PLATFORM=xcb "$build/tests/prepara_estrada" --destaque '#00ffff' || true)
tecla End
xdotool type --delay 80 "50"
tecla Return
if caixa; then
    tecla Return
    sleep 0.5
else
    falha "36: 50 % no FUNRES não trouxe o aviso do Espírito Santo"
fi
tecla Right End
sleep 0.5
recolhidos=$(env QT_QPA_PLATFORM=xcb "$build/tests/prepara_estrada" --destaque '#00ffff' || true)
if [ -z "$finor" ] || [ -z "$recolhidos" ]; then
    falha "36: sem célula destacada (FINOR: '$finor', linha 9: '$recolhidos')"
else
    set -- $finor
    topo=$2
    altura=$(($4 - $2))
    set -- $recolhidos
    descida=$(($2 - topo))
    [ "$descida" -ge $((6 * altura)) ] && [ "$descida" -le $((6 * (altura + 4))) ] ||
        falha "36: a linha 9 está $descida pixels abaixo do FINOR, não seis linhas de $altura (a grade rolou)"
fi
tela 10-linha9-ficha36
xdotool type --delay 80 "777"
tecla Return
sleep 0.5

# Sheet 37, a list, by the tree (Down from 36): a text typed into the first row's nature of the act,
# and Tab. With the database held by another program, the toolbar's Abrir cannot save the row: a
# box says so, and no dialog comes; the program stays on 37 with the row as typed, on the start
# date. An impossible date typed there stops Abrir again, the database free: the date is refused,
# then the row is said to stay. After those boxes the keys are the grid's again: Esc, Esc drops
# the row, so the click on the tree for 43 has nothing to write (checked below).
arvore
tecla Down Return
sleep 1.5
tela 10a-ficha37
xdotool mousemove 980 149 click 1
sleep 0.3
xdotool type --delay 80 "Portaria 7"
tecla Tab
trava_banco
xdotool mousemove 53 57 click 1
caixa 300 ||
    falha "37 com o banco em uso: Abrir não disse que a linha não foi gravada"
tela 10b-linhaNaoGravada37
solta_banco
tecla Return
sleep 0.5
[ -z "$(xdotool search --onlyvisible --name "^Abrir Declaração$" 2>/dev/null)" ] ||
    falha "37 com o banco em uso: Abrir seguiu sem gravar a linha"
xdotool type --delay 80 "99999999"
xdotool mousemove 53 57 click 1
caixa || falha "37: Abrir com uma data impossível não a recusou"
tela 10c-dataRecusada37
tecla Return
sleep 0.5
caixa || falha "37: Abrir com a data recusada não disse que a linha ficou"
tecla Return
sleep 0.5
[ -z "$(xdotool search --onlyvisible --name "^Abrir Declaração$" 2>/dev/null)" ] ||
    falha "37: Abrir seguiu com a data recusada"
tecla Escape Escape
sleep 0.3

# Sheet 43 by the tree (its folder opened with Right), a company included by keys alone: Alt+I,
# the name, then the first letters of the type and of the country in lists where nothing is chosen
# yet ("C", "URU"), the participation, Alt+O; the notice asking for sheet 44 is answered.
arvore
tecla Down Down Right Down Return
sleep 1.5
tela 11-ficha43
tecla alt+i
sleep 0.5
xdotool type --delay 80 "ACME"
tecla Tab
xdotool type --delay 80 "C"
tecla Tab
xdotool type --delay 80 "URU"
tecla Tab
xdotool type --delay 80 "50"
tela 12-inclusao43
tecla alt+o
if caixa; then
    tecla Return
    sleep 0.5
else
    falha "43: Alt+O não pediu a ficha 44 da empresa incluída"
fi

# Sheet 39 by the tree (from 43 up to Preços de Transferência, opened with Right, then its
# Exportações), an export included by keys alone: Alt+I, "B" for Bens, the description, then Tab
# to the total beside it (not to the NCM below), the NCM (its notice answered), the quantity; back
# to the NCM by Shift+Tab and out of it again, its notice answered, the quantity typed over (the
# box gives the focus back to a field that Tab had made ready for typing: what is typed replaces
# its text), "Q" for the unit, Alt+O; the notice about sheet 40 is answered.
arvore
tecla Up Up Right Down Down Right Down Return
sleep 1.5
tela 12b-ficha39
tecla alt+i
sleep 0.5
xdotool type --delay 80 "B"
tecla Tab
xdotool type --delay 80 "PARAFUSOS"
tecla Tab
xdotool type --delay 80 "1500"
tecla Tab
xdotool type --delay 80 "01012199"
tecla Tab
caixa && tecla Return
sleep 0.3
xdotool type --delay 80 "3"
tecla shift+Tab
xdotool type --delay 80 "01012199"
tecla Tab
caixa && tecla Return
sleep 0.3
xdotool type --delay 80 "4"
tecla Tab
xdotool type --delay 80 "Q"
tela 12c-inclusao39
tecla alt+o
if caixa; then
    tecla Return
    sleep 0.5
else
    falha "39: Alt+O não lembrou a ficha 40 da exportação incluída"
fi

# Ctrl+F closes the declaration, its open sheet saved (a box, if one comes, is answered).
tecla ctrl+f
! caixa || tecla Return
gravadas() {
    le -line "$banco" "SELECT * FROM $tabela WHERE In_Declaracao = $chave" |
        sed -n 's/^ *\(Linha_[0-9]*\) = 1230000$/\1/p' | tr '\n' ' '
}
i=0
while [ -z "$(gravadas)" ] && [ "$i" -lt 30 ]; do sleep 0.1; i=$((i + 1)); done
linhas=$(gravadas)
case $linhas in
"") falha "123 digitado na 09A aberta pela árvore não foi gravado na 09A (a árvore não a abriu?)" ;;
"Linha_50 ") ;;
*) falha "123 digitado ao lado do rótulo da linha 50 da 09A gravado em: $linhas" ;;
esac

base=$(valor "SELECT Linha_01 FROM PJ_IR_MENSAL_ESTIMATIVA WHERE In_Declaracao = $chave AND In_Mes = 9")
[ "$base" = 3600000000 ] ||
    falha "11: 360000 digitado depois de Tab de volta da opção de setembro não foi para a base: $(
        le -line "$banco" "SELECT * FROM PJ_IR_MENSAL_ESTIMATIVA WHERE In_Declaracao = $chave AND In_Mes = 9" |
            sed -n 's/^ *\(Linha_[0-9]*\) = 3600000000$/\1/p')"

incentivos() {
    valor "SELECT Linha_07 || ' ' || Linha_09 FROM PJ_APLICACOES_INCENTIVOS_FISCAIS
           WHERE In_Declaracao = $chave AND In_Coluna = $1"
}
[ "$(incentivos 1)" = "500000 0" ] || falha "36: percentuais gravados: $(incentivos 1)"
[ "$(incentivos 2)" = "0 7770000" ] || falha "36: valores gravados: $(incentivos 2)"
natureza=$(valor "SELECT NO_NATUREZA_ATO FROM PJ_ATIVIDADES_INCENTIVADAS WHERE In_Declaracao = $chave")
[ -z "$natureza" ] ||
    falha "37: Esc, Esc depois da caixa não desfez a linha, gravada como '$natureza'"
empresa=$(valor "SELECT In_Tipo_Empresa || ' ' || Co_Pais || ' ' || Va_Participacao
                FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = $chave AND No_Empresa = 'ACME'")
[ "$empresa" = "3 858 500000" ] ||
    falha "43: tipo, país e participação gravados: '$empresa' (Controlada, Uruguai e 50 esperados)"
exportacao=$(valor "SELECT Co_Tipo_Operacao || ' ' || Va_Total || ' ' || Co_Produto_NCM || ' ' ||
                   Qt_produto_NCM FROM TC_ENTRADAS_SAIDAS_EXTERIOR
                   WHERE In_Declaracao = $chave AND No_Descricao = 'PARAFUSOS'")
[ "$exportacao" = "1 15000000 01012199 4" ] ||
    falha "39: tipo, total, NCM e quantidade gravados: '$exportacao' (Bens, 1500, 01012199 e 4 esperados)"

# The sheet windows closed on the way (09A for 11, 11 for 36, 36 for 37, 37 for 43, 43 for 39,
# then 39 with the declaration) took their sheets with them, and the program is still up.
kill -0 "$programa" 2>/dev/null ||
    falha "o programa terminou ao fechar as fichas: $(tail -n 3 "$tmp/programa.log")"

# Ctrl+N: a new declaration typed into Nova's dialog (the CNPJ, three Tabs to the period's
# start, then down the lists that the period brings, the cumulative regime by Space; its Ok has
# no access key and is clicked). It opens on sheet 01, which the tree marks: its first row in the
# highlight colour.
tecla ctrl+n
nova=$(janela '^Nova Declaração$')
if [ -z "$nova" ]; then
    falha "Ctrl+N não abriu Nova Declaração"
else
    xdotool type --delay 80 "33000167000101"
    tecla Tab Tab Tab
    xdotool type --delay 80 "0101"
    tecla Tab
    sleep 0.5
    tecla Tab Tab Down Tab Down Tab Down Tab space
    sleep 0.5
    tela 13-nova
    altura=$(xdotool getwindowgeometry "$nova" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
    xdotool mousemove --window "$nova" 259 $((altura - 34)) click 1
    ! caixa || tecla Return
    espera 50 sh -c "[ \"\$(sqlite3 -cmd '.timeout 5000' '$banco' \"SELECT count(*) FROM DECLARACAO WHERE Nu_CNPJ = '33000167000101'\")\" = 1 ]" ||
        falha "Nova: a declaração digitada não foi criada"
    sleep 1.5
    tela 14-nova-ficha01
    marcada=$(env QT_QPA_PLATFORM=xcb "$build/tests/prepara_estrada" --destaque '#308cc6' || true)
    set -- $marcada
    # Left of the tree and down to its first row (the help button's blue is above it).
    [ -n "$marcada" ] && [ "$1" -lt 20 ] && [ "$4" -ge 105 ] && [ "$4" -le 125 ] ||
        falha "Nova: a árvore não marca a ficha 01 na sua primeira linha (destaque: '$marcada')"
fi

# Ctrl+D: the print dialog, centred, stays where it is when a declaration is chosen in its list
# (a click on the first row); Esc closes it.
tecla ctrl+d
impressao=$(janela '^Imprimir Declaração$')
if [ -z "$impressao" ]; then
    falha "Ctrl+D não abriu Imprimir Declaração"
else
    sleep 0.5
    onde() { xwininfo -id "$impressao" | sed -n 's/.*Absolute upper-left [XY]: *//p' | tr '\n' ' '; }
    antes=$(onde)
    set -- $antes
    xdotool mousemove $(($1 + 268)) $(($2 + 56)) click 1
    sleep 0.5
    tela 15-impressao
    [ "$(onde)" = "$antes" ] || falha "Imprimir Declaração saiu de $antes para $(onde) ao escolher uma declaração"
    # The disk full when "Declaração completa" is unchecked (a click on its text): listing the folders
    # fails with a box that offers Repetir. The room is given back and Enter (Repetir) lists
    # them: the dialog grows to show them. Esc empties the folders' work table and closes it.
    if [ "$discoProprio" = 1 ]; then
        altura() { xwininfo -id "$impressao" | sed -n 's/.*Height: *//p'; }
        compacta=$(altura)
        # Every block: the few folder rows need no more than a journal of a page or two.
        enche_disco 0
        set -- $antes
        xdotool mousemove $(($1 + 470)) $(($2 + 169)) click 1
        if caixa 300; then
            tela 15b-impressao-disco-cheio
            rm -f "$pasta/enche"
            tecla Return
            espera 30 sh -c "[ \"\$(xwininfo -id $impressao | sed -n 's/.*Height: *//p')\" -gt $compacta ]" ||
                falha "disco cheio: Repetir não listou as pastas em Imprimir Declaração (altura $(altura))"
            tela 15c-impressao-pastas
        else
            rm -f "$pasta/enche"
            falha "disco cheio: desmarcar Declaração completa não disse que o disco está cheio"
        fi
    fi
    tecla Escape
    espera 30 sh -c '[ -z "$(xdotool search --onlyvisible --name "^Imprimir Declaração$")" ]' ||
        falha "Esc não fechou Imprimir Declaração"
    [ "$(valor 'SELECT count(*) FROM TabImpress')" = 0 ] ||
        falha "Imprimir Declaração fechada com linhas em TabImpress"
fi

# Ctrl+M: a folder typed into the import's unit field opens with Enter (the keys reach the list
# box, not its field); Tab twice to the file name, typed, and Enter imports that file. Its R01 is
# refused, so the box that says so and the import's list of pending issues come; Esc closes both
# windows.
origem=$tmp/origem
for nivel in 1 2 3 4 5 6; do origem="$origem/Uma pasta de nome bem comprido $nivel"; done
mkdir -p "$origem"
cp "$(dirname "$0")/../delivery/dados/11222333000181-ZOVI-2005-2004-ORIGI.dec" "$origem/"
tecla ctrl+m
if [ -z "$(janela '^Importar Declaração$')" ]; then
    falha "Ctrl+M não abriu Importar Declaração"
else
    tecla ctrl+a
    xdotool type --delay 40 "$origem"
    tecla Return
    sleep 0.5
    tecla Tab Tab
    xdotool type --delay 40 "11222333000181-ZOVI-2005-2004-ORIGI.dec"
    tecla Return
    caixa && tecla Return
    if espera 50 sh -c '[ -n "$(xdotool search --onlyvisible --name "^Relação de Pendências da Importação$" 2>/dev/null)" ]'; then
        tela 16-pendencias-importacao
        tecla Escape
    else
        falha "Importar: o arquivo da pasta digitada na unidade não foi lido (Enter não abriu a pasta?)"
        tecla Escape
    fi
    sleep 0.5
    tecla Escape
fi
# Ctrl+M again: the deep folder just used is remembered, and the window keeps its width.
tecla ctrl+m
importacao=$(janela '^Importar Declaração$')
if [ -n "$importacao" ]; then
    largura=$(xwininfo -id "$importacao" | sed -n 's/.*Width: *//p')
    [ "$largura" -le 900 ] || falha "Importar: a pasta funda alargou a janela a $largura pixels"
    tecla Escape
fi

# Ferramentas by keys: a backup of the first declaration listed (to the home folder, where the
# dialog starts), then its restore. Another program takes the database while the restore asks
# whether to replace the declaration; after Sim the box says why it stopped, and then the
# progress window is gone, the dialog still there and the declarations as they were. With the
# database free again, the same restore replaces the declaration by the one copied, under a new
# key.
declaracoes() { valor "SELECT group_concat(In_Declaracao || ':' || In_Operacao) FROM DECLARACAO"; }
antes=$(declaracoes)
recuperar() { xdotool search --onlyvisible --name "^Recuperar Cópia de Segurança$" 2>/dev/null | wc -l; }
tecla alt+f s
if [ -z "$(janela '^Gravar Cópia de Segurança$')" ]; then
    falha "Ferramentas, S não abriu Gravar Cópia de Segurança"
else
    sleep 1
    xdotool mousemove 500 270 click 1
    tecla alt+o
    caixa && tecla Return || falha "Gravar Cópia de Segurança: a cópia não terminou com a sua caixa"
    sleep 0.5
    tecla Escape
fi
sleep 0.5
tecla alt+f r
if [ -z "$(janela '^Recuperar Cópia de Segurança$')" ]; then
    falha "Ferramentas, R não abriu Recuperar Cópia de Segurança"
else
    sleep 1
    xdotool mousemove 500 270 click 1
    tecla alt+o
    if caixa; then
        trava_banco
        tecla Return
        sleep 1
        espera 100 caixa || falha "Recuperar com o banco em uso: nenhuma caixa"
        tela 17-recuperar-banco-em-uso
        tecla Return
        sleep 1
        [ "$(recuperar)" = 1 ] ||
            falha "Recuperar com o banco em uso: $(recuperar) janelas de Recuperar (a de progresso ficou?)"
        solta_banco
        [ "$(declaracoes)" = "$antes" ] ||
            falha "Recuperar com o banco em uso mudou as declarações: $antes virou $(declaracoes)"
        # The declaration chosen is still chosen.
        tecla alt+o
        if caixa; then
            tecla Return
            sleep 1
            espera 100 caixa || falha "Recuperar: nenhuma caixa ao fim da recuperação"
            tela 18-recuperada
            tecla Return
            sleep 0.5
            # As many declarations, all finished, one of them under a new key.
            depois=$(declaracoes)
            if [ "$depois" = "$antes" ] || [ "$(echo "$depois" | tr -cd ,)" != "$(echo "$antes" | tr -cd ,)" ] ||
                echo ",$depois" | grep -q ':[^0]'; then
                falha "Recuperar: as declarações $antes ficaram $depois"
            fi
        else
            falha "Recuperar com o banco livre: a pergunta de substituir a declaração não veio"
        fi
        tecla Escape
        sleep 0.5
        [ "$(recuperar)" = 0 ] || falha "Recuperar: Esc não fechou o diálogo"
    else
        falha "Recuperar Cópia de Segurança: a declaração copiada não trouxe a pergunta de substituí-la"
        tecla Escape
    fi
fi

kill $pids 2>/dev/null || true
if [ "$falhas" -gt 0 ]; then
    echo "$falhas falha(s)" >&2
    exit 1
fi
echo "ok"
