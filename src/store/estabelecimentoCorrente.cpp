#include "store/estabelecimentoCorrente.h"

#include "store/consulta.h"
#include "store/erros.h"
#include "store/leituraRegistro.h"

#include <array>
#include <limits>
#include <optional>

namespace zovi {

namespace {
// Types below this code are industrial establishments, the others equated to industrial.
const QString PrimeiroTipoEquiparado = "06";

int32_t LeChave(const QSqlRecord &registro, const QString &coluna) {
    return int32_t(LeInteiroColuna(ValorColuna(registro, coluna), coluna,
                                   std::numeric_limits<int32_t>::min(),
                                   std::numeric_limits<int32_t>::max()));
}

bool LeIndicador(const QSqlRecord &registro, const QString &coluna) {
    const QVariant valor = ValorColuna(registro, coluna);
    if (valor.isNull())
        throw ErroZovi(Erro::UsoInvalidoDeNull, "Uso inválido de Null: " + coluna);
    return valor.toBool();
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
    if (registro.isEmpty() || ValorColuna(registro, "In_Declaracao").isNull())
        return;
    TypeEstabelecimento &r = RegEstabelecimento;
    const QVariant codigoTipo = ValorColuna(registro, "Co_Tipo_Estabelecimento");
    std::optional<QString> nomeTipo;
    PercorreConsulta("SELECT No_Tipo_Estabelecimento FROM CB_TIPO_ESTABELECIMENTO "
                     "WHERE Co_Tipo_Estabelecimento = ?",
                     {codigoTipo}, [&](const LinhaConsulta &q) {
                         if (!nomeTipo)
                             nomeTipo = q.value(0).toString();
                     });

    r.In_Declaracao = LeChave(registro, "In_Declaracao");
    r.In_Seq_Estabelecimento = LeChave(registro, "In_Seq_Estabelecimento");
    r.Nu_CNPJ_Estabelecimento = ValorColuna(registro, "Nu_CNPJ_Estabelecimento");
    r.Co_Tipo_Estabelecimento = codigoTipo;

    if (!nomeTipo)
        throw ErroZovi(Erro::SemRegistroCorrente,
                       "Nenhum registro atual: tipo de estabelecimento " + codigoTipo.toString());
    r.DescricaoTipo = (r.Co_Tipo_Estabelecimento.texto() < PrimeiroTipoEquiparado
                           ? "Industrial / "
                           : "Equiparados a Industrial / ") +
                      *nomeTipo;

    const QVariant codigoAtividade = ValorColuna(registro, "Co_Atividade_Economica");
    r.Co_Atividade_Economica = codigoAtividade;
    r.No_Atividade =
        ValorUnico("SELECT No_Atividade FROM CB_ATIVIDADE_ECONOMICA WHERE Co_Atividade = ?",
                   {codigoAtividade});

    r.In_Substituto = LeIndicador(registro, "In_Substituto");
    r.In_Substituido = LeIndicador(registro, "In_Substituido");
    r.In_Escrit_Eletronico = LeIndicador(registro, "In_Escrit_Eletronico");
    r.Da_Periodo_Inicial = ValorColuna(registro, "Da_Periodo_Inicial");
    r.Da_Periodo_Final = ValorColuna(registro, "Da_Periodo_Final");
    r.In_Cria_IPI_Meses = ValorColuna(registro, "In_Cria_IPI_Meses");

    // The many transport columns are found in one pass over the row's names, each at its first
    // column spelled as ColunaVaTransp spells it; another spelling is looked for as ValorColuna
    // looks.
    std::array<std::array<int, QtdColunasTransporteEstabelecimento + 1>, QtdMesesTransporte + 1>
        posicoes;
    for (auto &mes : posicoes)
        mes.fill(-1);
    static const QString prefixo = ColunaVaTransp(1, 1).chopped(3);
    const qsizetype tamanho = prefixo.size() + 3;
    const auto digito = [](QChar c) { return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1; };
    for (int i = 0, n = registro.count(); i < n; ++i) {
        const QString nome = registro.fieldName(i);
        if (nome.size() != tamanho || !nome.startsWith(prefixo))
            continue;
        const int dezena = digito(nome[tamanho - 3]), unidade = digito(nome[tamanho - 2]),
                  coluna = digito(nome[tamanho - 1]);
        if (dezena < 0 || unidade < 0 || coluna < 0)
            continue;
        const int mes = dezena * 10 + unidade;
        if (mes >= 1 && mes <= QtdMesesTransporte && coluna >= 1 &&
            coluna <= QtdColunasTransporteEstabelecimento && posicoes[mes][coluna] < 0)
            posicoes[mes][coluna] = i;
    }
    for (int mes = 1; mes <= QtdMesesTransporte; ++mes)
        for (int coluna = 1; coluna <= QtdColunasTransporteEstabelecimento; ++coluna) {
            const int i = posicoes[mes][coluna];
            r.VaTransp[mes][coluna] = Moeda::DeVariant(
                i >= 0 ? registro.value(i) : ValorColuna(registro, ColunaVaTransp(mes, coluna)));
        }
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
