#include "store/textos.h"

#include "platform/caixaMensagem.h"
#include "store/estadoPrograma.h"

#include <limits>

namespace zovi {

namespace {
constexpr int BuscaParaFrente = 1;
constexpr int BuscaParaTras = 2;
constexpr int AlinhaComZeros = 0;
} // namespace

QString AparaBrancos(const QString &texto) {
    qsizetype inicio = 0, fim = texto.size();
    while (inicio < fim && texto[inicio] == QLatin1Char(' '))
        ++inicio;
    while (fim > inicio && texto[fim - 1] == QLatin1Char(' '))
        --fim;
    return texto.mid(inicio, fim - inicio);
}

qint64 ValorTexto(const QString &texto) {
    qint64 valor = 0;
    bool negativo = false, inicio = true;
    for (QChar c : texto) {
        if (c == QLatin1Char(' '))
            continue;
        if (inicio && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            negativo = c == QLatin1Char('-');
            inicio = false;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        inicio = false;
        if (valor > (std::numeric_limits<qint64>::max() - 9) / 10)
            break; // longer numbers keep their leading digits
        valor = valor * 10 + (c.unicode() - '0');
    }
    return negativo ? -valor : valor;
}

void RemoveCaractere(QString &texto, const QString &caractere) {
    if (caractere.size() != 1)
        return;
    texto.remove(caractere[0]);
}

std::optional<int> PosicaoTexto(const QString &texto, const QString &padrao, int direcao) {
    const QString aparado = AparaBrancos(texto);
    if ((direcao != BuscaParaFrente && direcao != BuscaParaTras) || texto.isEmpty() ||
        padrao.isEmpty() || AparaBrancos(padrao).size() > aparado.size()) {
        MostraCaixa("Parâmetro Inválido", Caixa::Critico, TituloAplicacao);
        return std::nullopt;
    }
    // The search covers the positions of the trimmed length, over the text as given.
    const int limite = aparado.size();
    if (direcao == BuscaParaFrente) {
        for (int i = 0; i < limite; ++i)
            if (QStringView(texto).mid(i, padrao.size()) == padrao)
                return i + 1;
    } else {
        for (int i = limite - 1; i >= 0; --i)
            if (QStringView(texto).mid(i, padrao.size()) == padrao)
                return i + 1;
    }
    return 0;
}

QString AlinhaNumero(const QString &texto, int largura, int modo) {
    const QString aparado = AparaBrancos(texto);
    if (texto.isEmpty() || largura == 0 || aparado.size() > largura || modo > 1)
        return {};
    if (modo != AlinhaComZeros)
        return aparado.leftJustified(largura, QLatin1Char(' '));
    if (aparado.startsWith(QLatin1Char('-')))
        return QLatin1Char('-') + aparado.mid(1).rightJustified(largura - 1, QLatin1Char('0'));
    return aparado.rightJustified(largura, QLatin1Char('0'));
}

} // namespace zovi
