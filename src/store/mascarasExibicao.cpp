/*
 * Turns values into display text through patterns, and tells what number an amount's text reads
 * as. A pattern is split into elements, then classed as text if it has an "@" place and otherwise
 * analysed as a number pattern; the result is cached by the pattern's text and shared by later
 * calls. Formatting picks the text or the number path from that class, and numbers are rounded as
 * Moeda before their digits are written. LeituraDoNumero must agree with FormataNumero, because
 * FormataMoeda takes its answer in place of reading the text, so a change to the rounding or digit
 * rules belongs in both.
 */
#include "store/mascarasExibicao.h"

#include "store/moeda.h"

#include <QHash>
#include <QList>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <utility>

namespace zovi {

namespace {

constexpr QChar SeparadorMilhar = QLatin1Char('.');
constexpr QChar SeparadorDecimal = QLatin1Char(',');
constexpr int CasasMoeda = 4;
constexpr int DigitosPorGrupo = 3;
// The integer digits a pt-BR number's text may have to be read (Moeda::DeTexto).
constexpr int MaximoInteirosLidos = 14;
// The first integer with 15 digits, so it must change together with MaximoInteirosLidos.
constexpr uint64_t MenorInteiroNaoLido = 100000000000000;

enum class Tipo { DigitoObrigatorio, DigitoOpcional, Ponto, Virgula, Arroba, Porcento, Literal };

struct Elemento {
    Tipo tipo;
    QChar caractere;
};

bool EhDigito(const Elemento &e) {
    return e.tipo == Tipo::DigitoObrigatorio || e.tipo == Tipo::DigitoOpcional;
}

// Escaped and quoted characters become literals and lose any special meaning. In
// Mascara::Percentual the "%" is escaped, so 12.5 shows as "12,50  %" and is not multiplied by
// 100. A backslash at the end adds nothing, and an unclosed quote takes the rest of the pattern.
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

// Fills from the right: "123" through "@@.@@" gives " 1.23". With more characters than places, the
// first excesso ones go in front, so "12345" gives "123.45".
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

// What a number pattern says, read once per pattern: where its digits are, its places and the
// literals around them.
struct MascaraNumero {
    bool temDigitos = false;
    bool porcento = false;
    bool agrupa = false;
    bool literaisInternos = false;
    bool temPonto = false;
    // Its text is a plain pt-BR number: no literals, no percent, integer places that can be read.
    bool textoNumerico = false;
    int casas = 0;
    // Decimal places up to the last "0": "0.0#" has casas 2 and casasMinimas 1.
    int casasMinimas = 0;
    // Digit places from the first "0" on, optional ones included: "#0#" requires 2.
    qsizetype minimoInteiro = 0;
    QList<Elemento> inteiros; // the integer places and the literals among them
    QString prefixo, sufixo;  // the literals before the first digit and after the body
};

MascaraNumero AnalisaNumero(const QList<Elemento> &elementos) {
    MascaraNumero m;
    qsizetype primeiro = -1, ultimo = -1, ponto = -1;
    for (qsizetype i = 0; i < elementos.size(); ++i) {
        if (EhDigito(elementos[i])) {
            if (primeiro < 0)
                primeiro = i;
            ultimo = i;
        } else if (elementos[i].tipo == Tipo::Ponto && ponto < 0) {
            ponto = i;
        } else if (elementos[i].tipo == Tipo::Porcento) {
            m.porcento = true;
        }
    }
    // Without digit places the whole pattern is literal text, and FormataNumero returns it
    // whatever the amount.
    if (primeiro < 0) {
        m.prefixo = Literais(elementos, 0, elementos.size());
        return m;
    }
    m.temDigitos = true;
    if (ponto >= 0 && ponto < primeiro)
        ponto = -1;
    if (ponto > ultimo + 1)
        ponto = -1;
    m.temPonto = ponto >= 0;
    // A point right after the last digit place stays in the body, so 5 through "0." shows as "5,".
    const qsizetype fimCorpo = ponto == ultimo + 1 ? ponto + 1 : ultimo + 1;
    const qsizetype fimInteiro = ponto >= 0 ? ponto : fimCorpo;
    for (qsizetype i = primeiro; i < fimInteiro; ++i) {
        if (elementos[i].tipo == Tipo::Virgula)
            m.agrupa = true;
        else if (!EhDigito(elementos[i]))
            m.literaisInternos = true;
        if (EhDigito(elementos[i]) || elementos[i].tipo != Tipo::Virgula)
            m.inteiros.append(elementos[i]);
    }
    for (qsizetype i = fimInteiro; i < fimCorpo; ++i) {
        if (EhDigito(elementos[i])) {
            ++m.casas;
            if (elementos[i].tipo == Tipo::DigitoObrigatorio)
                m.casasMinimas = m.casas;
        }
    }
    bool contando = false;
    for (const auto &e : m.inteiros) {
        contando = contando || e.tipo == Tipo::DigitoObrigatorio;
        m.minimoInteiro += contando && EhDigito(e);
    }
    m.prefixo = Literais(elementos, 0, primeiro);
    m.sufixo = Literais(elementos, fimCorpo, elementos.size());
    m.textoNumerico = !m.porcento && !m.literaisInternos && m.prefixo.isEmpty() &&
                      m.sufixo.isEmpty() && m.minimoInteiro <= MaximoInteirosLidos;
    return m;
}

// What FormataNumero's text reads as, when the pattern and the amount make the text a pt-BR
// number with an integer digit: the amount rounded as the text shows it.
std::optional<Moeda> LeituraDoNumero(Moeda valor, const MascaraNumero &m) {
    if (!m.temDigitos || !m.textoNumerico)
        return std::nullopt;
    const Moeda arredondado = valor.Arredonda(std::min(m.casas, CasasMoeda));
    const uint64_t inteiro = uint64_t(std::llabs(arredondado.Bruto())) / Moeda::Escala;
    // A zero integer part with no required digit shows as ",5", with no integer digit to read, and
    // 15 digits or more are beyond what the text reader takes. Both cases are left to the text.
    if ((inteiro == 0 && m.minimoInteiro == 0) || inteiro >= MenorInteiroNaoLido)
        return std::nullopt;
    return arredondado;
}

// For example, 1234.5 through Mascara::Valor rounds to two places, splits into 1234 and the digits
// 5000, shows two of those, and is written from the right as "1.234,50".
QString FormataNumero(Moeda valor, const MascaraNumero &m) {
    if (!m.temDigitos)
        return m.prefixo;
    const int casas = m.casas;
    const QList<Elemento> &inteiros = m.inteiros;
    // Scaled before rounding, so the places apply to the percentage: 0.125 through "0.0%" shows
    // "12,5%".
    if (m.porcento)
        valor = valor * Moeda::DeInteiro(100);
    const Moeda arredondado = valor.Arredonda(std::min(casas, CasasMoeda));
    const uint64_t absoluto = uint64_t(std::llabs(arredondado.Bruto()));
    // The sign is taken after rounding, so -0.001 at two places shows "0,00" without a minus.
    const bool negativo = absoluto != 0 && arredondado.Bruto() < 0;

    // The four decimal places of the amount, then zeros.
    std::array<char16_t, CasasMoeda> quatro{};
    uint64_t fracao = absoluto % Moeda::Escala;
    for (int i = CasasMoeda - 1; i >= 0; --i, fracao /= 10)
        quatro[i] = char16_t(u'0' + fracao % 10);
    int mostradas = casas;
    // Drops places beyond the required ones while they are zero: 1.5 through "0.0##" keeps one
    // place.
    while (mostradas > m.casasMinimas && (mostradas > CasasMoeda || quatro[mostradas - 1] == u'0'))
        --mostradas;

    // The integer digits (none for 0), at least the pattern's required ones.
    uint64_t resto = absoluto / Moeda::Escala;
    qsizetype largura = 0;
    for (uint64_t n = resto; n > 0; n /= 10)
        ++largura;
    // Zero has no digits of its own; it shows "0" only through a required place.
    largura = std::max(largura, m.minimoInteiro);

    // The text is written from the right into one buffer and copied once.
    const qsizetype tamanho =
        1 + m.prefixo.size() + 2 * largura + inteiros.size() + 1 + mostradas + m.sufixo.size();
    // tamanho is an upper bound: sign, literals, at most one separator per digit, the decimal
    // comma and the places. poe does not check inicio, so whatever is written below must be
    // counted there.
    QVarLengthArray<char16_t, 80> texto(tamanho);
    qsizetype inicio = tamanho;
    const auto poe = [&](char16_t c) { texto[--inicio] = c; };
    const auto poeParte = [&](const QString &parte) {
        for (qsizetype i = parte.size() - 1; i >= 0; --i)
            poe(parte[i].unicode());
    };
    qsizetype feitos = 0;
    // Once resto is used up this gives "0", which pads the number to largura.
    const auto proximoDigito = [&] {
        const auto digito = char16_t(u'0' + resto % 10);
        resto /= 10;
        ++feitos;
        return digito;
    };
    poeParte(m.sufixo);
    if (m.temPonto) {
        for (int i = mostradas - 1; i >= 0; --i)
            poe(i < CasasMoeda ? quatro[i] : u'0');
        poe(SeparadorDecimal.unicode());
    }
    if (!m.literaisInternos) {
        while (feitos < largura) {
            // The separator is written only when another digit follows, so 123 gets none in front.
            if (m.agrupa && feitos > 0 && feitos % DigitosPorGrupo == 0)
                poe(SeparadorMilhar.unicode());
            poe(proximoDigito());
        }
    } else {
        // The pattern's literals and places, then the digits left over.
        for (qsizetype i = inteiros.size() - 1; i >= 0; --i) {
            // Literals are written even where the digits have run out. 12345 through "00-00" fills
            // both pairs and then puts the 1 left over in front: "123-45".
            if (!EhDigito(inteiros[i]))
                poe(inteiros[i].caractere.unicode());
            else if (feitos < largura)
                poe(proximoDigito());
        }
        while (feitos < largura)
            poe(proximoDigito());
    }
    poeParte(m.prefixo);
    if (negativo)
        poe(u'-');
    return QString(reinterpret_cast<const QChar *>(texto.data()) + inicio, tamanho - inicio);
}

} // namespace

// A mask as read and analysed once.
struct MascaraLida {
    QString texto;
    QList<Elemento> elementos;
    // One "@" place makes the whole pattern a text pattern; numero then keeps its defaults and
    // must not be used.
    bool ehTexto = false;
    bool porcento = false; // the text has a "%"
    MascaraNumero numero;
};

namespace {

// The masks read and analysed, by their text, for the run: the analysis depends on the text
// alone, and the program's masks are a few dozen texts. Nothing drops them; their places stay.
std::deque<MascaraLida> MascarasLidas;
// Pointers into MascarasLidas stay valid because a deque does not move its elements when one is
// added at the end.
QHash<QString, const MascaraLida *> MascarasPorTexto;

} // namespace

const MascaraLida &LidaDaMascara(const QString &mascara) {
    // operator[] creates a null entry for a new mask; the reference stays good because nothing
    // else is inserted in the hash before lida is set.
    const MascaraLida *&lida = MascarasPorTexto[mascara];
    if (!lida) {
        MascaraLida nova;
        nova.texto = mascara;
        // Looks at the raw text, so an escaped "%" counts here, while MascaraNumero::porcento
        // takes only one that multiplies.
        nova.porcento = mascara.contains(u'%');
        nova.elementos = LeMascara(mascara);
        nova.ehTexto = std::any_of(nova.elementos.begin(), nova.elementos.end(),
                                   [](const Elemento &e) { return e.tipo == Tipo::Arroba; });
        if (!nova.ehTexto)
            nova.numero = AnalisaNumero(nova.elementos);
        lida = &MascarasLidas.emplace_back(std::move(nova));
    }
    return *lida;
}

const MascaraLida &MascaraLidaJunto::De(const QString &texto) const {
    // The text is compared at each use, since the holder's text may have changed since the
    // analysis was kept.
    if (!lida || lida->texto != texto)
        lida = &LidaDaMascara(texto);
    return *lida;
}

QString FormataMascara(const QVariant &valor, const QString &mascara) {
    if (!valor.isValid() || valor.isNull())
        return {};
    const MascaraLida &lida = LidaDaMascara(mascara);
    if (lida.ehTexto)
        return FormataTexto(valor.toString(), lida.elementos);
    // Comes after the text patterns, so blank text gives "" only for number patterns; through a
    // text pattern it still shows the literals.
    if (valor.typeId() == QMetaType::QString && valor.toString().trimmed().isEmpty())
        return {};
    const std::optional<Moeda> numero = ValorNumerico(valor);
    if (!numero)
        return valor.toString();
    return FormataNumero(*numero, lida.numero);
}

bool TemPorcento(const MascaraLida &mascara) {
    return mascara.porcento;
}

MoedaMostrada FormataMoeda(Moeda valor, const MascaraLida &lida) {
    if (lida.ehTexto) {
        QString texto = FormataMascara(QVariant::fromValue(valor), lida.texto);
        const std::optional<Moeda> numero = Moeda::DeTexto(texto);
        return {std::move(texto), numero};
    }
    QString texto = FormataNumero(valor, lida.numero);
    std::optional<Moeda> numero = LeituraDoNumero(valor, lida.numero);
    // Reading the text is the fallback for the patterns and amounts LeituraDoNumero cannot answer
    // for.
    if (!numero)
        numero = Moeda::DeTexto(texto);
    return {std::move(texto), numero};
}

MoedaMostrada FormataMoeda(Moeda valor, const QString &mascara) {
    return FormataMoeda(valor, LidaDaMascara(mascara));
}

std::optional<Moeda> LeituraSemTexto(Moeda valor, const MascaraLida &lida) {
    return lida.ehTexto ? std::nullopt : LeituraDoNumero(valor, lida.numero);
}

std::optional<Moeda> LeituraSemTexto(Moeda valor, const QString &mascara) {
    return LeituraSemTexto(valor, LidaDaMascara(mascara));
}

QString FormataCpfCnpj(const QString &numero) {
    const QString aparado = numero.trimmed();
    if (aparado.size() == 11)
        return FormataMascara(aparado, Mascara::CPF);
    if (aparado.size() == 14)
        return FormataMascara(aparado, Mascara::CNPJ);
    // The original comes back, surrounding blanks included.
    return numero;
}

} // namespace zovi
