#include "store/estabelecimentoCorrente.h"

#include "store/consulta.h"
#include "store/erros.h"
#include "store/leituraRegistro.h"

#include <array>
#include <limits>

namespace zovi {

namespace {
// Types below this code are industrial establishments, the others equated to industrial.
const QString PrimeiroTipoEquiparado = "06";

// The columns loaded: these, then the transport values month by month, column by column.
struct ColunaEstabelecimento {
    enum : int {
        In_Declaracao,
        Co_Tipo_Estabelecimento,
        In_Seq_Estabelecimento,
        Nu_CNPJ_Estabelecimento,
        Co_Atividade_Economica,
        In_Substituto,
        In_Substituido,
        In_Escrit_Eletronico,
        Da_Periodo_Inicial,
        Da_Periodo_Final,
        In_Cria_IPI_Meses,
        PrimeiroTransporte
    };
};

// The loaded columns' names, in the order of ColunaEstabelecimento.
const QStringList &NomesEstabelecimento() {
    static const QStringList nomes = [] {
        QStringList n = {
            "In_Declaracao",           "Co_Tipo_Estabelecimento", "In_Seq_Estabelecimento",
            "Nu_CNPJ_Estabelecimento", "Co_Atividade_Economica",  "In_Substituto",
            "In_Substituido",          "In_Escrit_Eletronico",    "Da_Periodo_Inicial",
            "Da_Periodo_Final",        "In_Cria_IPI_Meses"};
        for (int mes = 1; mes <= QtdMesesTransporte; ++mes)
            for (int coluna = 1; coluna <= QtdColunasTransporteEstabelecimento; ++coluna)
                n.append(ColunaVaTransp(mes, coluna));
        return n;
    }();
    return nomes;
}

ColunasLidas &ColunasEstabelecimento() {
    static ColunasLidas colunas(NomesEstabelecimento());
    return colunas;
}

qint64 Chave(const QVariant &valor, int coluna) {
    return LeInteiroColuna(valor, NomesEstabelecimento()[coluna],
                           std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

bool Indicador(const QVariant &valor, int coluna) {
    if (valor.isNull())
        throw ErroZovi(Erro::UsoInvalidoDeNull,
                       "Uso inválido de Null: " + NomesEstabelecimento()[coluna]);
    return valor.toBool();
}

// The load itself, from a row's values by their ColunaEstabelecimento position (valor(coluna)).
template <class Valores> void CarregaValores(const Valores &valor) {
    if (valor(ColunaEstabelecimento::In_Declaracao).isNull())
        return;
    TypeEstabelecimento &r = RegEstabelecimento;
    const QVariant codigoTipo = valor(ColunaEstabelecimento::Co_Tipo_Estabelecimento);
    // Invalid when the code has no row (a Null name is a valid Null value).
    const QVariant nomeTipo =
        ValorUnico("SELECT No_Tipo_Estabelecimento FROM "
                   "CB_TIPO_ESTABELECIMENTO WHERE Co_Tipo_Estabelecimento = ?",
                   {codigoTipo});

    r.In_Declaracao =
        Chave(valor(ColunaEstabelecimento::In_Declaracao), ColunaEstabelecimento::In_Declaracao);
    r.In_Seq_Estabelecimento = Chave(valor(ColunaEstabelecimento::In_Seq_Estabelecimento),
                                     ColunaEstabelecimento::In_Seq_Estabelecimento);
    r.Nu_CNPJ_Estabelecimento = valor(ColunaEstabelecimento::Nu_CNPJ_Estabelecimento);
    r.Co_Tipo_Estabelecimento = codigoTipo;

    if (!nomeTipo.isValid())
        throw ErroZovi(Erro::SemRegistroCorrente,
                       "Nenhum registro atual: tipo de estabelecimento " + codigoTipo.toString());
    r.DescricaoTipo = (r.Co_Tipo_Estabelecimento.texto() < PrimeiroTipoEquiparado
                           ? "Industrial / "
                           : "Equiparados a Industrial / ") +
                      nomeTipo.toString();

    const QVariant codigoAtividade = valor(ColunaEstabelecimento::Co_Atividade_Economica);
    r.Co_Atividade_Economica = codigoAtividade;
    r.No_Atividade =
        ValorUnico("SELECT No_Atividade FROM CB_ATIVIDADE_ECONOMICA WHERE Co_Atividade = ?",
                   {codigoAtividade});

    r.In_Substituto = Indicador(valor(ColunaEstabelecimento::In_Substituto),
                                ColunaEstabelecimento::In_Substituto);
    r.In_Substituido = Indicador(valor(ColunaEstabelecimento::In_Substituido),
                                 ColunaEstabelecimento::In_Substituido);
    r.In_Escrit_Eletronico = Indicador(valor(ColunaEstabelecimento::In_Escrit_Eletronico),
                                       ColunaEstabelecimento::In_Escrit_Eletronico);
    r.Da_Periodo_Inicial = valor(ColunaEstabelecimento::Da_Periodo_Inicial);
    r.Da_Periodo_Final = valor(ColunaEstabelecimento::Da_Periodo_Final);
    r.In_Cria_IPI_Meses = valor(ColunaEstabelecimento::In_Cria_IPI_Meses);

    int coluna = ColunaEstabelecimento::PrimeiroTransporte;
    for (int mes = 1; mes <= QtdMesesTransporte; ++mes)
        for (int c = 1; c <= QtdColunasTransporteEstabelecimento; ++c)
            r.VaTransp[mes][c] = Moeda::DeVariant(valor(coluna++));
}
} // namespace

QString ColunaVaTransp(int mes, int coluna) {
    // Named for every month and column of every load and save: the names are made once.
    static const auto nomes = [] {
        std::array<std::array<QString, QtdColunasTransporteEstabelecimento + 1>,
                   QtdMesesTransporte + 1>
            nomes;
        for (int m = 1; m <= QtdMesesTransporte; ++m)
            for (int c = 1; c <= QtdColunasTransporteEstabelecimento; ++c)
                nomes[m][c] = QString("VaTransp_%1%2").arg(m, 2, 10, QLatin1Char('0')).arg(c);
        return nomes;
    }();
    if (mes >= 1 && mes <= QtdMesesTransporte && coluna >= 1 &&
        coluna <= QtdColunasTransporteEstabelecimento)
        return nomes[mes][coluna];
    return QString("VaTransp_%1%2").arg(mes, 2, 10, QLatin1Char('0')).arg(coluna);
}

void CarregaEstabelecimentoCorrente(const QSqlRecord &registro) {
    if (registro.isEmpty())
        return;
    const ColunasLidas::Linha linha = ColunasEstabelecimento().Le(registro);
    CarregaValores([&](int coluna) { return linha.Valor(coluna); });
}

const QString &ColunasEstabelecimentoCorrente() {
    static const QString colunas = NomesEstabelecimento().join(", ");
    return colunas;
}

void CarregaEstabelecimentoCorrente(const LinhaConsulta &linha) {
    CarregaValores([&](int coluna) { return linha.value(coluna); });
}

void LimpaEstabelecimentoCorrente() {
    RegEstabelecimento = TypeEstabelecimento();
}

void SalvaCopiaEstabelecimento() {
    RegEstabelecimentoCopia = RegEstabelecimento;
}

void RestauraCopiaEstabelecimento() {
    RegEstabelecimento = RegEstabelecimentoCopia;
}

} // namespace zovi
