#include "import/checks/regrasCruzadas.h"

#include "fileformat/estadoLeitura.h"
#include "store/consulta.h"
#include "store/erros.h"

#include <array>
#include <cstring>

namespace zovi {

namespace {

// The name of column Linha_NN, made once for the two-digit lines that the rules ask for.
QString NomeLinha(int nn) {
    constexpr int Linhas = 100;
    static const auto nomes = [] {
        std::array<QString, Linhas> n;
        for (int i = 0; i < Linhas; ++i)
            n[i] = QString("Linha_%1").arg(i, 2, 10, QChar('0'));
        return n;
    }();
    return nn >= 0 && nn < Linhas ? nomes[nn] : QString("Linha_%1").arg(nn, 2, 10, QChar('0'));
}

QVariant ValorLinha(const RegistroTabela &linha, int nn) {
    return linha.Valor(NomeLinha(nn));
}

// The value as a number: the integers and reals the rows hold read as they stand, any other
// type through its conversion.
double NumeroDoValor(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return double(*static_cast<const qlonglong *>(v.constData()));
    case QMetaType::Int:
        return double(*static_cast<const int *>(v.constData()));
    case QMetaType::Double:
        return *static_cast<const double *>(v.constData());
    default:
        return v.toDouble();
    }
}

RegrasFichas MontaRegras() {
    RegrasFichas regras;
    RegrasResultados(regras);
    RegrasPisCofins(regras);
    RegrasIPI(regras);
    RegrasExterior(regras);
    RegrasCadastro(regras);
    return regras;
}

} // namespace

bool NaoZero(const QVariant &valor) {
    return !valor.isNull() && NumeroDoValor(valor) != 0;
}

bool LinhaCritica::NaoZero(int nn) const {
    return zovi::NaoZero(ValorLinha(linha, nn));
}

bool LinhaCritica::Zero(int nn) const {
    const QVariant v = ValorLinha(linha, nn);
    return !v.isNull() && NumeroDoValor(v) == 0;
}

int LinhaCritica::Numero(const char *coluna) const {
    const QVariant v = Valor(coluna);
    return v.isNull() ? -1 : v.toInt();
}

bool LinhaCritica::Vazio(const char *coluna) const {
    const QVariant v = Valor(coluna);
    return !v.isNull() && v.toString().trimmed().isEmpty();
}

bool LinhaCritica::Preenchido(const char *coluna) const {
    const QVariant v = Valor(coluna);
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

bool LinhaCritica::Igual(const char *coluna, const char *codigo) const {
    const QVariant v = Valor(coluna);
    return !v.isNull() && v.toString().trimmed() == QLatin1String(codigo);
}

bool LinhaCritica::ColunaZero(const char *coluna) const {
    const QVariant v = Valor(coluna);
    return !v.isNull() && NumeroDoValor(v) == 0;
}

bool LinhaCritica::ColunaNaoZero(const char *coluna) const {
    return zovi::NaoZero(Valor(coluna));
}

void LinhaCritica::Caminha(const std::function<void(const QVariant &, int)> &passo) const {
    if (!RsDicLayout)
        throw ErroZovi(Erro::SemRegistroCorrente, "Leiaute da ficha " + ficha);
    CaminhaDesde(RsDicLayout->Nu_Pri_Cpo_Layout, RsDicLayout->Nu_Pri_Cpo_Tabela, passo);
}

void LinhaCritica::CaminhaDesde(int ordem, int campo,
                                const std::function<void(const QVariant &, int)> &passo) const {
    if (!RsDicLayout)
        throw ErroZovi(Erro::SemRegistroCorrente, "Leiaute da ficha " + ficha);
    const LeiauteFicha &l = *RsDicLayout;
    qsizetype k = 0;
    while (k < l.linhas.size() && l.linhas[k].Nu_Ordem_Layout != ordem)
        ++k;
    if (k == l.linhas.size())
        throw ErroZovi(Erro::SemRegistroCorrente, "Leiaute da ficha " + ficha);
    for (int j = campo; j <= l.Nu_Ult_Cpo_Tabela; ++j) {
        passo(linha.Valor(j), l.linhas[k].Nu_Ordem_Layout);
        if (k + 1 < l.linhas.size())
            ++k;
    }
}

bool NaLista(const QString &valor, const char *lista) {
    return QString::fromLatin1(lista).contains(valor.trimmed());
}

bool NaLista(const QVariant &valor, const char *lista) {
    return !valor.isNull() && NaLista(valor.toString(), lista);
}

bool OrdemNaLista(int ordem, const char *lista) {
    if (ordem < 0 || ordem >= 100)
        return false;
    // The same test as NaLista's, on the list's own characters.
    const char digitos[3] = {char('0' + ordem / 10), char('0' + ordem % 10), '\0'};
    return std::strstr(lista, digitos) != nullptr;
}

RegraCruzada Regra(const char *codigo, int campo, std::function<bool(const LinhaCritica &)> quebra,
                   const char *tipo) {
    return {codigo, tipo, [campo, quebra](const LinhaCritica &x) {
                return quebra(x) ? QList<int>{campo} : QList<int>{};
            }};
}

RegraCruzada Caminho(const char *codigo,
                     std::function<bool(const LinhaCritica &, const QVariant &, int)> quebra,
                     const char *tipo) {
    return {codigo, tipo, [quebra](const LinhaCritica &x) {
                QList<int> achados;
                x.Caminha([&](const QVariant &valor, int ordem) {
                    if (quebra(x, valor, ordem))
                        achados.append(ordem);
                });
                return achados;
            }};
}

RegraCruzada CaminhoDesde(const char *codigo, int ordem, int campo,
                          std::function<bool(const LinhaCritica &, const QVariant &, int)> quebra,
                          const char *tipo) {
    return {codigo, tipo, [ordem, campo, quebra](const LinhaCritica &x) {
                QList<int> achados;
                x.CaminhaDesde(ordem, campo, [&](const QVariant &valor, int o) {
                    if (quebra(x, valor, o))
                        achados.append(o);
                });
                return achados;
            }};
}

RegraCruzada Linhas(const char *codigo, QList<int> linhas, int deslocamento,
                    std::function<bool(const LinhaCritica &)> condicao, const char *tipo) {
    return {codigo, tipo, [=](const LinhaCritica &x) {
                QList<int> achados;
                if (!condicao(x))
                    return achados;
                for (int nn : linhas)
                    if (x.NaoZero(nn))
                        achados.append(nn + deslocamento);
                return achados;
            }};
}

bool Existe(const QString &sql, const QVariantList &valores) {
    // The statements select 1, kept prepared: a row gives a valid value.
    return ValorUnico(sql, valores).isValid();
}

RegrasFichas &RegrasCruzadas() {
    static RegrasFichas regras = MontaRegras();
    return regras;
}

const QList<RegraCruzada> &RegrasDaFicha(const QString &ficha) {
    const RegrasFichas &regras = RegrasCruzadas();
    static const QList<RegraCruzada> nenhuma;
    auto r = regras.constFind(ficha);
    if (r == regras.constEnd())
        r = regras.constFind(ficha.left(2));
    return r == regras.constEnd() ? nenhuma : *r;
}

} // namespace zovi
