#include "widgets/qtMascaras.h"

#include "store/mascarasExibicao.h"
#include "store/textos.h"

#include <QLineEdit>

namespace zovi {

void MascaraCnpjCpf(const QString &texto, QLineEdit *campo) {
    const QString aparado = AparaBrancos(texto);
    if (aparado.size() == 14) {
        campo->setInputMask(MascaraEntrada::CNPJ);
        campo->setText(texto);
    } else if (aparado.size() == 11) {
        campo->setInputMask(MascaraEntrada::CPF);
        campo->setText(aparado.left(11));
    }
}

namespace {

// One position of an input mask: a typed character or a literal.
struct PosicaoMascara {
    bool entrada;
    QChar literal;
};

QList<PosicaoMascara> PosicoesMascara(const QString &mascara) {
    static const QString CaracteresEntrada = "AaNnXx90DdHhBb#";
    QList<PosicaoMascara> posicoes;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara[i];
        if (c == QLatin1Char(';'))
            break;
        if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('!'))
            continue;
        if (c == QLatin1Char('\\') && i + 1 < mascara.size())
            posicoes.append({false, mascara[++i]});
        else
            posicoes.append({CaracteresEntrada.contains(c), c});
    }
    return posicoes;
}

} // namespace

QList<int> PosicoesDigitadas(const QString &mascara) {
    QList<int> digitadas;
    const QList<PosicaoMascara> posicoes = PosicoesMascara(mascara);
    for (qsizetype i = 0; i < posicoes.size(); ++i)
        if (posicoes[i].entrada)
            digitadas.append(int(i));
    return digitadas;
}

QString ValorMascarado(const QLineEdit *campo) {
    const QString texto = campo->displayText();
    QString valor;
    for (int i : PosicoesDigitadas(campo->inputMask()))
        if (i < texto.size())
            valor += texto[i];
    return valor;
}

void DefineValorMascarado(QLineEdit *campo, const QString &valor) {
    if (ValorMascarado(campo) == valor)
        return;
    QString texto;
    qsizetype proximo = 0;
    for (const PosicaoMascara &p : PosicoesMascara(campo->inputMask()))
        texto +=
            p.entrada ? (proximo < valor.size() ? valor[proximo++] : QLatin1Char(' ')) : p.literal;
    campo->setText(texto);
}

QString TextoSemMascara(const QLineEdit *campo) {
    QString texto = campo->text();
    if (!campo->inputMask().isEmpty())
        for (const char *separador : {".", "/", "-"})
            RemoveCaractere(texto, separador);
    return texto;
}

} // namespace zovi
