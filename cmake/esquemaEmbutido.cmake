# Writes the shipped schema (every data/schema/*/columns.tsv) as C++ source: each table with its
# columns as the builder describes them in ESQUEMA_COLUNAS, and each default's literal as the
# builder writes it into the table (store/esquemaEmbutido.h). Run as
# cmake -DDADOS=<data folder> -DSAIDA=<file> -P esquemaEmbutido.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE arquivos ${DADOS}/schema/*/columns.tsv)
list(SORT arquivos)
set(linhas)
foreach(arquivo IN LISTS arquivos)
    file(STRINGS ${arquivo} doArquivo ENCODING UTF-8)
    list(POP_FRONT doArquivo)
    list(APPEND linhas ${doArquivo})
endforeach()

# A C++ text literal of the value.
function(literal valor saida)
    string(REPLACE "\\" "\\\\" valor "${valor}")
    string(REPLACE "\"" "\\\"" valor "${valor}")
    set(${saida} "u\"${valor}\"" PARENT_SCOPE)
endfunction()

# Rows by upper-case table name, in their positions' order.
set(tabelas)
foreach(linha IN LISTS linhas)
    if(linha STREQUAL "")
        continue()
    endif()
    string(REPLACE "\t" ";" campos "${linha}")
    list(GET campos 0 tabela)
    list(GET campos 1 posicao)
    string(TOUPPER "${tabela}" chave)
    list(APPEND tabelas ${chave})
    string(LENGTH "${posicao}" tamanhoPosicao)
    if(tamanhoPosicao LESS 2)
        set(posicao "00${posicao}")
    elseif(tamanhoPosicao LESS 3)
        set(posicao "0${posicao}")
    endif()
    list(APPEND linhas_${chave} "${posicao}\t${linha}")
endforeach()
list(REMOVE_DUPLICATES tabelas)
list(SORT tabelas)

set(colunas "")
set(indice "")
set(inicio 0)
foreach(chave IN LISTS tabelas)
    set(doTabela ${linhas_${chave}})
    list(SORT doTabela)
    list(LENGTH doTabela quantas)
    foreach(linha IN LISTS doTabela)
        string(REPLACE "\t" ";" campos "${linha}")
        # position (sortable), table, position, name, type, size, key, counter, references, default
        list(LENGTH campos n)
        list(GET campos 3 nome)
        list(GET campos 4 tipo)
        list(GET campos 5 tamanho)
        list(GET campos 6 chaveColuna)
        list(GET campos 7 contador)
        set(padrao "")
        if(n GREATER 9)
            list(GET campos 9 padrao)
        endif()
        if(tamanho STREQUAL "")
            set(tamanho 0)
        endif()
        string(TOUPPER "${nome}" maiusculo)
        # A counter has no default; "" is the empty text; a text's default is quoted.
        set(literalPadrao "{}")
        if(NOT padrao STREQUAL "" AND NOT contador STREQUAL "1")
            if(padrao STREQUAL "\"\"")
                set(padrao "")
            endif()
            if(tipo STREQUAL "Text" OR tipo STREQUAL "Memo")
                string(REPLACE "'" "''" padrao "${padrao}")
                set(padrao "'${padrao}'")
            endif()
            literal("${padrao}" literalPadrao)
        endif()
        literal("${nome}" literalNome)
        literal("${maiusculo}" literalMaiusculo)
        literal("${tipo}" literalTipo)
        set(chaveBool false)
        if(chaveColuna STREQUAL "1")
            set(chaveBool true)
        endif()
        set(contadorBool false)
        if(contador STREQUAL "1")
            set(contadorBool true)
        endif()
        string(APPEND colunas "    {${literalNome}, ${literalMaiusculo}, ${literalTipo}, ${tamanho}, "
                              "${chaveBool}, ${contadorBool}, ${literalPadrao}},\n")
    endforeach()
    literal("${chave}" literalChave)
    string(APPEND indice "    {${literalChave}, {Colunas + ${inicio}, ${quantas}}},\n")
    math(EXPR inicio "${inicio} + ${quantas}")
endforeach()

# The digest of the description: a database stamped with another one was built from another.
string(SHA256 digesto "${indice}${colunas}")
string(SUBSTRING "${digesto}" 0 7 digesto)
math(EXPR marca "0x${digesto} | 1")

set(texto "// Made at the build from data/schema (cmake/esquemaEmbutido.cmake); not edited by hand.
#include \"store/esquemaEmbutido.h\"

#include <algorithm>
#include <iterator>

namespace zovi {

namespace {
constexpr ColunaEmbutida Colunas[] = {
${colunas}};
constexpr TabelaEmbutida Tabelas[] = {
${indice}};
} // namespace

const TabelaEmbutida *TabelaEmbutidaDe(QStringView maiusculo) {
    const auto fim = std::end(Tabelas);
    const auto it = std::lower_bound(
        std::begin(Tabelas), fim, maiusculo,
        [](const TabelaEmbutida &t, QStringView nome) { return t.maiusculo < nome; });
    return it != fim && it->maiusculo == maiusculo ? it : nullptr;
}

int QuantasTabelasEmbutidas() { return int(std::size(Tabelas)); }

quint32 MarcaEsquemaEmbutido() { return ${marca}u; }

} // namespace zovi
")
file(WRITE ${SAIDA}.novo "${texto}")
file(COPY_FILE ${SAIDA}.novo ${SAIDA} ONLY_IF_DIFFERENT)
file(REMOVE ${SAIDA}.novo)
