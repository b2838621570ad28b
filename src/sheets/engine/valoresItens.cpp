#include "sheets/engine/valoresItens.h"

#include "sheets/engine/estadoFicha.h"
#include "store/erros.h"

#include <QLocale>

#include <cmath>
#include <optional>
#include <utility>

namespace zovi {

namespace {

const QString SufixoPercentual = " %";

// The number of a cell: pt-BR text, with or without thousands separators; a percentage
// line's number before its " %".
std::optional<Moeda> NumeroDoTexto(const QString &texto) {
    QString numero = texto.trimmed();
    const qsizetype sufixo = numero.indexOf(SufixoPercentual);
    if (sufixo >= 0)
        numero = numero.left(sufixo).trimmed();
    if (numero.isEmpty())
        return std::nullopt;
    if (const auto valor = Moeda::DeTexto(numero))
        return valor;
    bool ok = false;
    const double real = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(numero, &ok);
    if (!ok || !std::isfinite(real) || std::fabs(real) > 9.2e14)
        return std::nullopt;
    return Moeda::DeDouble(real);
}

// A cell's number: a plain pt-BR number, the usual case, is the one the grid keeps beside the
// text; else the text as NumeroDoTexto reads it.
std::optional<Moeda> NumeroDaCelula(const MatrizGrade &grid, int linha, int colunaGrade) {
    if (const auto valor = grid.Numero(linha, colunaGrade))
        return valor;
    return NumeroDoTexto(grid(linha, colunaGrade));
}

} // namespace

Moeda Texto_Para_Moeda(const QString &texto) {
    return NumeroDoTexto(texto).value_or(Moeda());
}

Moeda ValorDoItem(const FichaEmMontagem &montagem, int item, int colunaGrade) {
    const int linha = montagem.LinhaDoItem(item);
    if (const auto valor = NumeroDaCelula(montagem.ArrayGrid, linha, colunaGrade))
        return *valor;
    throw ErroZovi(Erro::TiposIncompativeis, QString("Tipos incompatíveis: item %1 \"%2\"")
                                                 .arg(item)
                                                 .arg(montagem.ArrayGrid(linha, colunaGrade)));
}

Moeda ValorBrandoDoItem(const FichaEmMontagem &montagem, int item, int colunaGrade) {
    return NumeroDaCelula(montagem.ArrayGrid, montagem.LinhaDoItem(item), colunaGrade)
        .value_or(Moeda());
}

} // namespace zovi
