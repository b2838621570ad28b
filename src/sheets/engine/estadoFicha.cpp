#include "sheets/engine/estadoFicha.h"

#include "store/erros.h"
#include "store/mascarasExibicao.h"
#include "store/textos.h"

#include <algorithm>

namespace zovi {

namespace {

// A text shared into a field, inline: the library's assignment is a call per text.
inline void Compartilha(QString &campo, const QString &texto) {
    campo = QString(texto);
}

} // namespace

void MatrizGrade::Redimensiona(int novasLinhas, int novasColunas) {
    if (novasLinhas == linhas && novasColunas == colunas)
        return;
    QList<QString> novas(qsizetype(novasLinhas) * novasColunas);
    for (int l = 0; l < std::min(linhas, novasLinhas); ++l)
        for (int c = 0; c < std::min(colunas, novasColunas); ++c)
            novas[qsizetype(l) * novasColunas + c] = std::move(celulas[qsizetype(l) * colunas + c]);
    celulas = std::move(novas);
    numeros = std::vector<NumeroLido>(std::size_t(celulas.size()));
    formatados = std::vector<TextoFormatado>(std::size_t(celulas.size()));
    lidas = std::vector<quint32>(std::size_t(celulas.size()));
    Altera();
    linhas = novasLinhas;
    colunas = novasColunas;
}

void MatrizGrade::ForaDaGrade(int linha, int coluna) {
    throw ErroZovi(Erro::IndiceForaDoIntervalo,
                   QString("Célula fora da grade: %1, %2").arg(linha).arg(coluna));
}

std::optional<Moeda> MatrizGrade::LeNumero(qsizetype indice) const {
    const QString &celula = celulas.at(indice);
    NumeroLido &lido = numeros[std::size_t(indice)];
    // An equal text in other storage reads the same.
    const bool mesmoTexto = lido.texto.size() == celula.size() && lido.texto == celula;
    if (!lido.lido || !mesmoTexto) {
        lido.numero = Moeda::DeTexto(celula);
        lido.texto = celula;
        lido.lido = true;
    }
    return lido.numero;
}

void MatrizGrade::DefineCelula(int linha, int coluna, const QString &texto,
                               std::optional<Moeda> numero) {
    const qsizetype indice = Indice(linha, coluna);
    Altera();
    Compartilha(celulas[indice], texto);
    NumeroLido &lido = numeros[std::size_t(indice)];
    Compartilha(lido.texto, texto);
    lido.numero = numero;
    lido.lido = true;
}

void MatrizGrade::FormataCelula(int linha, int coluna, Moeda valor, const QString &mascara) {
    const qsizetype indice = Indice(linha, coluna);
    QString &celula = celulas[indice];
    TextoFormatado &feito = formatados[std::size_t(indice)];
    // The cell still holds the very text made last, not only an equal one.
    if (feito.feito && feito.valor == valor && MesmoArmazenamento(celula, feito.texto) &&
        MesmoTexto(feito.mascara, mascara))
        return;
    MoedaMostrada mostrada = FormataMoeda(valor, mascara);
    if (mostrada.texto != celula) {
        ++versao;
        rompida = rompida || (observando && lidas[std::size_t(indice)] == epoca);
        celula = std::move(mostrada.texto);
    }
    NumeroLido &lido = numeros[std::size_t(indice)];
    Compartilha(lido.texto, celula);
    lido.numero = mostrada.numero;
    lido.lido = true;
    Compartilha(feito.texto, celula);
    if (!MesmoArmazenamento(feito.mascara, mascara))
        feito.mascara = mascara;
    feito.valor = valor;
    feito.feito = true;
}

void MatrizGrade::IniciaObservacao() {
    // A watch inside another cannot tell what the outer one read: both come out broken.
    if (observando) {
        ++aninhadas;
        rompida = true;
        return;
    }
    // A fresh mark: the cells read by an earlier watch are unmarked at once.
    if (++epoca == 0) {
        std::fill(lidas.begin(), lidas.end(), 0);
        epoca = 1;
    }
    observando = true;
    rompida = false;
}

bool MatrizGrade::EncerraObservacao() {
    if (aninhadas > 0) {
        --aninhadas;
        return false;
    }
    observando = false;
    return !rompida;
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
