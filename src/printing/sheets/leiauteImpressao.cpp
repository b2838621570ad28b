#include "printing/sheets/leiauteImpressao.h"

#include "printing/paginaFicha.h"
#include "printkit/paginaImpressao.h"
#include "store/erros.h"
#include "store/mascarasExibicao.h"
#include "store/moeda.h"

namespace zovi {

namespace Leiaute {
namespace {
PassoLeiaute Passo(PassoLeiaute::Tipo tipo, double coluna = -1, const QString &texto = {},
                   bool aberto = false, double valor = 0) {
    PassoLeiaute passo;
    passo.tipo = tipo;
    passo.coluna = coluna;
    passo.texto = texto;
    passo.aberto = aberto;
    passo.valor = valor;
    return passo;
}
} // namespace

PassoLeiaute Em(double coluna, const QString &texto, bool aberto) {
    return Passo(PassoLeiaute::Tipo::Texto, coluna, texto, aberto);
}
PassoLeiaute Texto(const QString &texto, bool aberto) {
    return Passo(PassoLeiaute::Tipo::Texto, -1, texto, aberto);
}
PassoLeiaute Direita(const QString &texto) {
    return Passo(PassoLeiaute::Tipo::Direita, -1, texto);
}
PassoLeiaute TerminaEm(double recuo, const QString &texto, bool aberto) {
    return Passo(PassoLeiaute::Tipo::TerminaEm, -1, texto, aberto, recuo);
}
PassoLeiaute Quebrado(double largura, double coluna, const QString &texto) {
    return Passo(PassoLeiaute::Tipo::Quebrado, coluna, texto, false, largura);
}
PassoLeiaute NovaLinha() {
    return Passo(PassoLeiaute::Tipo::NovaLinha);
}
PassoLeiaute Avanca() {
    return Passo(PassoLeiaute::Tipo::Avanca);
}
PassoLeiaute Desce(double linhas) {
    return Passo(PassoLeiaute::Tipo::Desce, -1, {}, false, linhas);
}
PassoLeiaute Vazia() {
    return Passo(PassoLeiaute::Tipo::Vazia);
}
PassoLeiaute Tamanho(double tamanho) {
    return Passo(PassoLeiaute::Tipo::Tamanho, -1, {}, false, tamanho);
}
PassoLeiaute Negrito(bool negrito) {
    return Passo(PassoLeiaute::Tipo::Negrito, -1, {}, false, negrito ? 1.0 : 0.0);
}
PassoLeiaute Regua() {
    return Passo(PassoLeiaute::Tipo::Regua);
}
PassoLeiaute Juntas(double linhas) {
    return Passo(PassoLeiaute::Tipo::Juntas, -1, {}, false, linhas);
}
QString B(int quantidade) {
    return QString(quantidade, QLatin1Char(' '));
}
} // namespace Leiaute

int ExecutaLeiaute(FormImpressao &form, const QList<PassoLeiaute> &passos) {
    PaginaImpressao &impressora = *form.impressora;
    int linhas = 0;
    for (const PassoLeiaute &passo : passos) {
        switch (passo.tipo) {
        case PassoLeiaute::Tipo::Texto:
            if (passo.coluna >= 0)
                impressora.X = passo.coluna;
            impressora.Imprime(passo.texto,
                               passo.aberto ? FimImpressao::Zona : FimImpressao::Linha);
            break;
        case PassoLeiaute::Tipo::Direita:
            ImprimeADireitaFicha(form, passo.texto);
            break;
        case PassoLeiaute::Tipo::TerminaEm: {
            QString visivel = passo.texto;
            while (visivel.endsWith(QLatin1Char(' ')))
                visivel.chop(1);
            impressora.X =
                impressora.LarguraEscala() - impressora.LarguraTexto(visivel) - passo.valor;
            impressora.Imprime(passo.texto,
                               passo.aberto ? FimImpressao::Zona : FimImpressao::Linha);
            break;
        }
        case PassoLeiaute::Tipo::Quebrado:
            linhas += ImprimeTextoQuebrado(form, passo.valor, passo.texto,
                                           static_cast<int>(passo.coluna));
            break;
        case PassoLeiaute::Tipo::NovaLinha:
            NovaLinhaImpressao(form);
            break;
        case PassoLeiaute::Tipo::Avanca:
            AvancaLinhaImpressao(form);
            break;
        case PassoLeiaute::Tipo::Desce:
            impressora.Y += passo.valor;
            break;
        case PassoLeiaute::Tipo::Vazia:
            impressora.NovaLinha();
            break;
        case PassoLeiaute::Tipo::Tamanho:
            impressora.DefineTamanho(passo.valor);
            break;
        case PassoLeiaute::Tipo::Negrito:
            impressora.DefineNegrito(passo.valor != 0);
            break;
        case PassoLeiaute::Tipo::Regua:
            ReguaFicha(form);
            break;
        case PassoLeiaute::Tipo::Juntas:
            impressora.MantemJuntas(passo.valor);
            break;
        }
    }
    return linhas;
}

QVariant Campo(const QSqlRecord &registro, const QString &coluna) {
    const int indice = registro.indexOf(coluna);
    if (indice < 0)
        throw ErroZovi(Erro::CampoNaoEncontrado,
                       "Item não encontrado nesta coleção. [" + coluna + "]");
    return registro.value(indice);
}

QString TextoCampo(const QSqlRecord &registro, const QString &coluna) {
    const QVariant valor = Campo(registro, coluna);
    return valor.isNull() ? QString() : valor.toString();
}

QString ValorCampo(const QSqlRecord &registro, const QString &coluna, const QString &formato) {
    const QVariant valor = Campo(registro, coluna);
    if (valor.isNull())
        return {};
    return FormataMascara(QVariant::fromValue(Moeda::DeVariant(valor)), formato);
}

QString NumeroCampo(const QSqlRecord &registro, const QString &coluna, const QString &formato) {
    const QVariant valor = Campo(registro, coluna);
    return valor.isNull() ? QString() : FormataMascara(valor.toLongLong(), formato);
}

bool MarcaCampo(const QSqlRecord &registro, const QString &coluna) {
    const QVariant valor = Campo(registro, coluna);
    return !valor.isNull() && valor.toBool();
}

QString Mascarado(const QString &texto, const QString &mascara) {
    const QString aparado = texto.trimmed();
    return aparado.isEmpty() ? QString() : FormataMascara(QVariant(aparado), mascara);
}

QString NomeDoCodigo(const std::function<QString()> &busca) {
    try {
        return busca();
    } catch (const ErroZovi &erro) {
        if (erro.Numero != Erro::SemRegistroCorrente)
            throw;
        return {};
    }
}

QString NumeroPessoa(const QString &numero) {
    const qsizetype tamanho = numero.trimmed().size();
    return tamanho == 11 || tamanho == 14 ? FormataCpfCnpj(numero) : QString();
}

} // namespace zovi
