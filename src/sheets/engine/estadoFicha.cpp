#include "sheets/engine/estadoFicha.h"

#include "store/erros.h"
#include "store/mascarasExibicao.h"

#include <algorithm>

namespace zovi {

void MatrizGrade::Redimensiona(int novasLinhas, int novasColunas) {
    if (novasLinhas == linhas && novasColunas == colunas)
        return;
    QList<QString> novas(qsizetype(novasLinhas) * novasColunas);
    for (int l = 0; l < std::min(linhas, novasLinhas); ++l)
        for (int c = 0; c < std::min(colunas, novasColunas); ++c)
            novas[qsizetype(l) * novasColunas + c] = std::move(celulas[qsizetype(l) * colunas + c]);
    celulas = std::move(novas);
    // The readings go with the cells: kept ones are read again when asked for.
    numeros = std::vector<NumeroLido>(std::size_t(celulas.size()));
    linhas = novasLinhas;
    colunas = novasColunas;
}

void MatrizGrade::ForaDaGrade(int linha, int coluna) {
    throw ErroZovi(Erro::IndiceForaDoIntervalo,
                   QString("Célula fora da grade: %1, %2").arg(linha).arg(coluna));
}

std::optional<Moeda> MatrizGrade::Numero(int linha, int coluna) const {
    const qsizetype indice = Indice(linha, coluna);
    const QString &celula = celulas.at(indice);
    NumeroLido &lido = numeros[std::size_t(indice)];
    if (!lido.lido || lido.texto != celula) {
        lido.numero = Moeda::DeTexto(celula);
        lido.texto = celula;
        lido.lido = true;
    }
    return lido.numero;
}

void MatrizGrade::DefineCelula(int linha, int coluna, const QString &texto,
                               std::optional<Moeda> numero) {
    const qsizetype indice = Indice(linha, coluna);
    celulas[indice] = texto;
    numeros[std::size_t(indice)] = {texto, numero, true};
}

void MatrizGrade::FormataCelula(int linha, int coluna, Moeda valor, const QString &mascara) {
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

void ItemInexistente(int item) {
    throw ErroZovi(
        Erro::IndiceForaDoIntervalo,
        QString("Item %1 inexistente na ficha %2").arg(item).arg(RegConfigFicha.Nu_Ficha));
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
    const auto pos = std::lower_bound(membros.begin(), membros.end(), linha);
    if (pos == membros.end() || *pos != linha)
        membros.insert(pos, linha);
}

void ListaLinhas::Retira(int linha) {
    membros.removeOne(linha);
}

bool ListaLinhas::Contem(int linha) const {
    return std::binary_search(membros.begin(), membros.end(), linha);
}

void ColunaValorInexistente(int n) {
    throw ErroZovi(Erro::IndiceForaDoIntervalo, QString("Coluna de valor inexistente: %1").arg(n));
}

} // namespace zovi
