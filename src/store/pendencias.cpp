#include "store/pendencias.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/erros.h"
#include "store/leituraRegistro.h"

#include <QSqlRecord>

#include <cmath>
#include <limits>

namespace zovi {

namespace {
const QString TextoSemDescricao = "*** Falta descrição da mensagem.*** ";
const QString MarcaParametro = "#1";
// IN_LINHA -1: the message has no line of its own and takes no line label.
constexpr long SemLinhaPropria = -1;

QString TextoDe(const QVariant &valor) {
    return valor.isNull() ? QString() : valor.toString();
}

// The numeric value of an optional argument; an empty text counts as 0.
long NumeroDe(const QVariant &valor, const QString &argumento) {
    const QString texto = TextoDe(valor).trimmed();
    if (texto.isEmpty())
        return 0;
    bool ok = false;
    const double numero = texto.toDouble(&ok);
    if (!ok || std::abs(numero) > std::numeric_limits<int32_t>::max())
        throw ErroZovi(Erro::TiposIncompativeis,
                       QString("Tipos incompatíveis: %1 \"%2\"").arg(argumento, texto));
    return std::lround(numero);
}

QString TrocaPrimeiraMarca(QString texto, const QString &valor) {
    const int i = texto.indexOf(MarcaParametro);
    if (i >= 0)
        texto.replace(i, MarcaParametro.size(), valor);
    return texto;
}

void MarcaParametroDaMensagem(long posicao) {
    if (posicao == 0)
        return;
    if (posicao < 1 || posicao > ParametroFiscal.size())
        throw ErroZovi(Erro::ChamadaInvalida,
                       QString("Chamada de procedimento inválida: parâmetro %1").arg(posicao));
    ParametroFiscal[posicao - 1] = QLatin1Char('1');
}

// Recorded kind: "2" for errors ("2", "3"), "4" for warnings ("4", "5"), none otherwise.
QVariant TipoRegistrado(const QString &tipo) {
    if (tipo == "2" || tipo == "3")
        return PendenciaErro;
    if (tipo == "4" || tipo == "5")
        return PendenciaAviso;
    return {};
}
} // namespace

QString FormataNumeroLinha(long numero) {
    const int digitos = numero >= 0 && numero <= 99 ? 2 : numero >= 100 && numero <= 999 ? 3 : 4;
    const QString absoluto = QString::number(std::labs(numero)).rightJustified(digitos, '0');
    return numero < 0 ? "-" + absoluto : absoluto;
}

QString MensagemComNumero(const QString &texto, long numero) {
    return TrocaPrimeiraMarca(texto, FormataNumeroLinha(numero));
}

QString MensagemComOrdinal(const QString &texto, const QString &valor) {
    return TrocaPrimeiraMarca(texto, valor + "º");
}

QString TrocaQuebraLinha(const QString &texto) {
    return QString(texto).replace("##", "\r\n");
}

QString RotuloLinhaSequencia(const QString &sequencia, long linhaPadrao, long linhaDada) {
    if (linhaPadrao == 0 && linhaDada == 0)
        return sequencia;
    QString rotulo;
    if (linhaPadrao != 0 && linhaPadrao != SemLinhaPropria)
        rotulo = "Linha " + FormataNumeroLinha(linhaPadrao);
    else if (linhaDada != 0)
        rotulo = "Linha " + FormataNumeroLinha(linhaDada);
    if (!rotulo.isEmpty() && !sequencia.isEmpty())
        rotulo = sequencia + " - " + rotulo;
    return rotulo;
}

void GravaPendencia(const QString &codigo, const QString &ficha, const QVariant &sequencia,
                    const QVariant &linha, const QVariant &coluna, const QVariant &ordinal,
                    const QVariant &estabelecimento) {
    QStringList colunas = {"In_Declaracao", "In_Modulo", "Nu_Mensagem"};
    QVariantList valores = {RegDeclaracao.In_Declaracao, ModuloVerificacao, codigo.trimmed()};
    auto grava = [&](const char *nome, const QVariant &valor) {
        colunas.append(nome);
        valores.append(valor);
    };

    const QString textoSequencia = sequencia.isValid() ? TextoDe(sequencia) : QString();
    if (coluna.isValid())
        grava("Co_Coluna", int(NumeroDe(coluna, "coluna")));
    const long linhaDada = linha.isValid() ? NumeroDe(linha, "linha") : 0;
    if (estabelecimento.isValid() && !TextoDe(estabelecimento).isEmpty())
        grava("CO_ESTABELECIMENTO", TextoDe(estabelecimento));

    QSqlQuery mensagem = Executa("SELECT No_Mensagem, In_Mensagem, IN_LINHA, nu_parametro "
                                 "FROM CB_MENSAGENS WHERE CO_MENSAGEM = ?",
                                 {codigo});
    if (!mensagem.next()) {
        grava("No_Mensagem", TextoSemDescricao + codigo);
        grava("In_Mensagem", PendenciaAviso);
        grava("Co_Linha", int(linhaDada));
        grava("CO_SEQUENCIA", textoSequencia);
    } else {
        const QSqlRecord r = mensagem.record();
        const long linhaPadrao = long(LeInteiroColuna(r.value("IN_LINHA"), "IN_LINHA",
                                                      std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
        if (r.value("No_Mensagem").isNull())
            throw ErroZovi(Erro::UsoInvalidoDeNull, "Uso inválido de Null: No_Mensagem");
        if (!r.value("nu_parametro").isNull())
            MarcaParametroDaMensagem(r.value("nu_parametro").toInt());

        QString texto = r.value("No_Mensagem").toString();
        if (linhaDada != 0)
            texto = MensagemComNumero(texto, linhaDada);
        if (ordinal.isValid() && !TextoDe(ordinal).isEmpty())
            texto = MensagemComOrdinal(texto, TextoDe(ordinal));
        grava("No_Mensagem", TrocaQuebraLinha(texto));
        const QVariant tipo = TipoRegistrado(r.value("In_Mensagem").toString());
        if (tipo.isValid())
            grava("In_Mensagem", tipo);
        grava("Co_Linha", int(linhaDada != 0 ? linhaDada : linhaPadrao));
        grava("CO_SEQUENCIA", RotuloLinhaSequencia(textoSequencia, linhaPadrao, linhaDada));
    }

    grava("Co_Ficha", ConsultaDicionarioFicha(ficha, ValorFicha::Nu_Ficha).toString().left(3));
    grava("No_Descricao", ConsultaDicionarioFicha(ficha, ValorFicha::No_Descricao));
    grava("No_Pasta", ConsultaDicionarioFicha(ficha, ValorFicha::No_Pasta));

    ExecutaComando("INSERT INTO ERRO_PENDENCIA (" + colunas.join(", ") + ") VALUES (" +
                       ListaMarcadores(colunas.size()) + ")",
                   valores);
}

} // namespace zovi
