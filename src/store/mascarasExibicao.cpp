#include "store/mascarasExibicao.h"

#include "store/moeda.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <cstdlib>

namespace zovi {

namespace {

constexpr QChar SeparadorMilhar = QLatin1Char('.');
constexpr QChar SeparadorDecimal = QLatin1Char(',');
constexpr int CasasMoeda = 4;
constexpr int DigitosPorGrupo = 3;

enum class Tipo { DigitoObrigatorio, DigitoOpcional, Ponto, Virgula, Arroba, Porcento, Literal };

struct Elemento {
    Tipo tipo;
    QChar caractere;
};

bool EhDigito(const Elemento &e) {
    return e.tipo == Tipo::DigitoObrigatorio || e.tipo == Tipo::DigitoOpcional;
}

QList<Elemento> LeMascara(const QString &mascara) {
    QList<Elemento> elementos;
    for (int i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara[i];
        if (c == QLatin1Char('\\')) {
            if (++i < mascara.size())
                elementos.append({Tipo::Literal, mascara[i]});
        } else if (c == QLatin1Char('"')) {
            while (++i < mascara.size() && mascara[i] != QLatin1Char('"'))
                elementos.append({Tipo::Literal, mascara[i]});
        } else if (c == QLatin1Char('0')) {
            elementos.append({Tipo::DigitoObrigatorio, c});
        } else if (c == QLatin1Char('#')) {
            elementos.append({Tipo::DigitoOpcional, c});
        } else if (c == QLatin1Char('.')) {
            elementos.append({Tipo::Ponto, c});
        } else if (c == QLatin1Char(',')) {
            elementos.append({Tipo::Virgula, c});
        } else if (c == QLatin1Char('@')) {
            elementos.append({Tipo::Arroba, c});
        } else if (c == QLatin1Char('%')) {
            elementos.append({Tipo::Porcento, c});
        } else {
            elementos.append({Tipo::Literal, c});
        }
    }
    return elementos;
}

// Text of the literal elements of a range; the pattern's own "." and "," out of the digits
// stand for themselves.
QString Literais(const QList<Elemento> &elementos, qsizetype de, qsizetype ate) {
    QString texto;
    for (qsizetype i = de; i < ate; ++i)
        if (!EhDigito(elementos[i]))
            texto += elementos[i].caractere;
    return texto;
}

QString FormataTexto(const QString &texto, const QList<Elemento> &elementos) {
    qsizetype lugares = 0;
    for (const auto &e : elementos)
        lugares += e.tipo == Tipo::Arroba;
    const qsizetype excesso = std::max<qsizetype>(0, texto.size() - lugares);
    QString resultado;
    qsizetype proximo = texto.size() - 1;
    for (qsizetype i = elementos.size() - 1; i >= 0; --i) {
        if (elementos[i].tipo != Tipo::Arroba)
            resultado.prepend(elementos[i].caractere);
        else if (proximo >= excesso)
            resultado.prepend(texto[proximo--]);
        else
            resultado.prepend(QLatin1Char(' '));
    }
    return texto.left(excesso) + resultado;
}

std::optional<Moeda> ValorNumerico(const QVariant &valor) {
    if (valor.metaType() == QMetaType::fromType<Moeda>())
        return valor.value<Moeda>();
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULongLong:
        return Moeda::DeInteiro(valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Moeda::DeDouble(valor.toDouble());
    default:
        return Moeda::DeTexto(valor.toString());
    }
}

QString Agrupa(const QString &digitos) {
    QString texto;
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        if (i > 0 && (digitos.size() - i) % DigitosPorGrupo == 0)
            texto += SeparadorMilhar;
        texto += digitos[i];
    }
    return texto;
}

QString FormataNumero(Moeda valor, const QList<Elemento> &elementos) {
    qsizetype primeiro = -1, ultimo = -1, ponto = -1;
    bool porcento = false;
    for (qsizetype i = 0; i < elementos.size(); ++i) {
        if (EhDigito(elementos[i])) {
            if (primeiro < 0)
                primeiro = i;
            ultimo = i;
        } else if (elementos[i].tipo == Tipo::Ponto && ponto < 0) {
            ponto = i;
        } else if (elementos[i].tipo == Tipo::Porcento) {
            porcento = true;
        }
    }
    if (primeiro < 0)
        return Literais(elementos, 0, elementos.size());
    if (ponto >= 0 && ponto < primeiro)
        ponto = -1;
    if (ponto > ultimo + 1)
        ponto = -1;
    const qsizetype fimCorpo = ponto == ultimo + 1 ? ponto + 1 : ultimo + 1;
    const qsizetype fimInteiro = ponto >= 0 ? ponto : fimCorpo;

    // Integer places, the literals among them, and the decimal places.
    QList<Elemento> inteiros;
    bool agrupa = false, literaisInternos = false;
    for (qsizetype i = primeiro; i < fimInteiro; ++i) {
        if (elementos[i].tipo == Tipo::Virgula)
            agrupa = true;
        else if (!EhDigito(elementos[i]))
            literaisInternos = true;
        if (EhDigito(elementos[i]) || elementos[i].tipo != Tipo::Virgula)
            inteiros.append(elementos[i]);
    }
    int casas = 0, casasMinimas = 0;
    for (qsizetype i = fimInteiro; i < fimCorpo; ++i) {
        if (EhDigito(elementos[i])) {
            ++casas;
            if (elementos[i].tipo == Tipo::DigitoObrigatorio)
                casasMinimas = casas;
        }
    }
    qsizetype minimoInteiro = 0;
    bool contando = false;
    for (const auto &e : inteiros) {
        contando = contando || e.tipo == Tipo::DigitoObrigatorio;
        minimoInteiro += contando && EhDigito(e);
    }

    if (porcento)
        valor = valor * Moeda::DeInteiro(100);
    const Moeda arredondado = valor.Arredonda(std::min(casas, CasasMoeda));
    const int64_t absoluto = std::llabs(arredondado.Bruto());
    QString digitosInteiros = QString::number(absoluto / Moeda::Escala);
    if (digitosInteiros == QLatin1String("0"))
        digitosInteiros.clear();
    digitosInteiros = digitosInteiros.rightJustified(minimoInteiro, QLatin1Char('0'));
    QString decimais = QString::number(absoluto % Moeda::Escala)
                           .rightJustified(CasasMoeda, QLatin1Char('0'))
                           .leftJustified(casas, QLatin1Char('0'))
                           .left(casas);
    while (decimais.size() > casasMinimas && decimais.endsWith(QLatin1Char('0')))
        decimais.chop(1);

    QString parteInteira;
    if (!literaisInternos) {
        parteInteira = agrupa ? Agrupa(digitosInteiros) : digitosInteiros;
    } else {
        qsizetype proximo = digitosInteiros.size() - 1;
        for (qsizetype i = inteiros.size() - 1; i >= 0; --i) {
            if (!EhDigito(inteiros[i]))
                parteInteira.prepend(inteiros[i].caractere);
            else if (proximo >= 0)
                parteInteira.prepend(digitosInteiros[proximo--]);
        }
        parteInteira.prepend(digitosInteiros.left(proximo + 1));
    }

    const bool negativo = absoluto != 0 && arredondado.Bruto() < 0;
    QString texto = negativo ? QStringLiteral("-") : QString();
    texto += Literais(elementos, 0, primeiro) + parteInteira;
    if (ponto >= 0)
        texto += SeparadorDecimal + decimais;
    return texto + Literais(elementos, fimCorpo, elementos.size());
}

} // namespace

QString FormataMascara(const QVariant &valor, const QString &mascara) {
    if (!valor.isValid() || valor.isNull())
        return {};
    // The grids format every cell through a handful of masks: each is read once.
    static QHash<QString, QList<Elemento>> lidas;
    auto lida = lidas.constFind(mascara);
    if (lida == lidas.constEnd())
        lida = lidas.insert(mascara, LeMascara(mascara));
    const QList<Elemento> &elementos = *lida;
    const bool ehTexto = std::any_of(elementos.begin(), elementos.end(),
                                     [](const Elemento &e) { return e.tipo == Tipo::Arroba; });
    if (ehTexto)
        return FormataTexto(valor.toString(), elementos);
    if (valor.typeId() == QMetaType::QString && valor.toString().trimmed().isEmpty())
        return {};
    const std::optional<Moeda> numero = ValorNumerico(valor);
    if (!numero)
        return valor.toString();
    return FormataNumero(*numero, elementos);
}

QString FormataCpfCnpj(const QString &numero) {
    const QString aparado = numero.trimmed();
    if (aparado.size() == 11)
        return FormataMascara(aparado, Mascara::CPF);
    if (aparado.size() == 14)
        return FormataMascara(aparado, Mascara::CNPJ);
    return numero;
}

} // namespace zovi
