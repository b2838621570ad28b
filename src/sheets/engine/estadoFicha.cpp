/*
 * Holds the grid's cells and the ordered row lists used while a sheet is built. A cell keeps its
 * text beside the number read from it, so repeated reads need not parse again. Amounts can be
 * stored without text: they stay pending, with value and mask, until the text is asked for, while
 * their number is available at once. Writes through a text reference are noticed later by
 * comparing the text with the one last read. The row lists stay sorted and free of duplicates,
 * which their binary searches rely on.
 */
#include "sheets/engine/estadoFicha.h"

#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/mascarasExibicao.h"

#include <algorithm>

namespace zovi {

void MatrizGrade::Redimensiona(int novasLinhas, int novasColunas) {
    if (novasLinhas == linhas && novasColunas == colunas)
        return;
    // Cells are copied by row and column because a new width shifts every index: in a grid 4 wide,
    // row 1, column 0 is index 4, and at width 6 it is index 6. The old sizes are needed until the
    // copy ends, so they are replaced last.
    std::vector<Celula> novas(std::size_t(novasLinhas) * std::size_t(novasColunas));
    for (int l = 0; l < std::min(linhas, novasLinhas); ++l)
        for (int c = 0; c < std::min(colunas, novasColunas); ++c)
            novas[std::size_t(l) * novasColunas + c] =
                std::move(celulas[std::size_t(l) * colunas + c]);
    celulas = std::move(novas);
    linhas = novasLinhas;
    colunas = novasColunas;
}

void MatrizGrade::ForaDaGrade(int linha, int coluna) {
    throw ErroZovi(Erro::IndiceForaDoIntervalo,
                   QString("Célula fora da grade: %1, %2").arg(linha).arg(coluna));
}

void MatrizGrade::FazTexto(Celula &celula) {
    celula.texto = celula.mascara ? FormataMoeda(celula.valor, *celula.mascara).texto
                                  : celula.valor.TextoRegional();
    // The number was set when the amount was stored; matching textoLido to the new text keeps it
    // valid without parsing the text.
    celula.textoLido = celula.texto;
    celula.pendente = false;
    celula.mascara = nullptr;
}

bool MatrizGrade::Vazia(int linha, int coluna) const {
    const Celula &celula = celulas[std::size_t(Indice(linha, coluna))];
    // A pending amount has an empty text field but still counts as filled.
    return !celula.pendente && celula.texto.isEmpty();
}

std::optional<Moeda> MatrizGrade::Numero(int linha, int coluna) const {
    Celula &celula = celulas[std::size_t(Indice(linha, coluna))];
    if (celula.pendente)
        return celula.numero;
    // Parses only on the first read or after the text has changed. A text that is not a number is
    // remembered too, as an empty result.
    if (!celula.lido || celula.textoLido != celula.texto) {
        celula.numero = Moeda::DeTexto(celula.texto);
        celula.textoLido = celula.texto;
        celula.lido = true;
    }
    return celula.numero;
}

std::optional<Moeda> MatrizGrade::NumeroSemTexto(int linha, int coluna) const {
    const Celula &celula = celulas[std::size_t(Indice(linha, coluna))];
    return celula.pendente ? celula.numero : std::nullopt;
}

void MatrizGrade::DefineCelula(int linha, int coluna, const QString &texto,
                               std::optional<Moeda> numero) {
    Celula &celula = celulas[std::size_t(Indice(linha, coluna))];
    celula.texto = celula.textoLido = texto;
    celula.numero = numero;
    celula.lido = true;
    // Drops the pending amount; otherwise the next read of the text would overwrite the one just
    // written.
    if (celula.pendente) {
        celula.pendente = false;
        celula.mascara = nullptr;
    }
}

void MatrizGrade::DefinePendente(int linha, int coluna, Moeda numero, Moeda valor,
                                 const MascaraLida *mascara) {
    Celula &celula = celulas[std::size_t(Indice(linha, coluna))];
    celula.texto.clear();
    celula.numero = numero;
    celula.lido = true;
    celula.pendente = true;
    celula.valor = valor;
    // Only the pointer is kept, so the mask has to live until the text is made or the cell is
    // written again.
    celula.mascara = mascara;
}

void MatrizGrade::DefineQuantia(int linha, int coluna, Moeda valor) {
    DefinePendente(linha, coluna, valor, valor, nullptr);
}

void MatrizGrade::FormataCelula(int linha, int coluna, Moeda valor, const MascaraLida &mascara) {
    // When the reading cannot be told from amount and mask alone, the text is made now and stored
    // with the number it shows.
    if (const std::optional<Moeda> numero = LeituraSemTexto(valor, mascara)) {
        DefinePendente(linha, coluna, *numero, valor, &mascara);
        return;
    }
    MoedaMostrada mostrada = FormataMoeda(valor, mascara);
    DefineCelula(linha, coluna, mostrada.texto, mostrada.numero);
}

void TornaNaoAplicavel(ColunaLinha &coluna) {
    coluna.captacao = CaptacaoNaoAplicavel;
    // One text for every line made not applicable.
    static const QString naoAplicavel = "0";
    coluna.tipoValor = naoAplicavel;
    coluna.mascaraExibicao = coluna.mascaraEntrada = naoAplicavel;
    coluna.mascaraLimpa.clear();
    coluna.tamanho = coluna.decimais = 0;
}

void ItemInexistente(int item, const QString &ficha) {
    throw ErroZovi(Erro::IndiceForaDoIntervalo,
                   QString("Item %1 inexistente na ficha %2").arg(item).arg(ficha));
}

const QList<int> &ListaLinhas::SemMembros() {
    static const QList<int> semMembros{-1};
    return semMembros;
}

void ListaLinhas::Insere(int linha) {
    // The lines mostly come in order: a line past the last one goes at the end.
    if (membros.isEmpty() || membros.constLast() < linha) {
        membros.append(linha);
        return;
    }
    // Finds the first member not below the row: 4 enters {2, 5, 9} before the 5, while a second 5
    // is ignored.
    const auto pos = std::lower_bound(membros.begin(), membros.end(), linha);
    if (pos == membros.end() || *pos != linha)
        membros.insert(pos, linha);
}

void ListaLinhas::Retira(int linha) {
    // A row that is not in the list changes nothing, and removal keeps the others in order.
    membros.removeOne(linha);
}

bool ListaLinhas::Contem(int linha) const {
    return std::binary_search(membros.begin(), membros.end(), linha);
}

void ColunaValorInexistente(int n) {
    throw ErroZovi(Erro::IndiceForaDoIntervalo, QString("Coluna de valor inexistente: %1").arg(n));
}

} // namespace zovi
