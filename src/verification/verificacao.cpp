#include "verification/verificacao.h"

#include "sheets/engine/calculosTransportes.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/indiceFichas.h"
#include "store/pendencias.h"
#include "store/tabelasDeclaracao.h"
#include "verification/passosVerificacao.h"

#include <algorithm>
#include <vector>

namespace zovi {

namespace {
constexpr int ProgressoFim = 100;

const QString SqlErros = "SELECT COUNT(*) FROM ERRO_PENDENCIA WHERE In_Mensagem IN ('2', '3') "
                         "AND In_Declaracao = ? AND In_Modulo = ?";
const QString SqlAvisos = "SELECT COUNT(*) FROM ERRO_PENDENCIA WHERE In_Mensagem IN ('4', '5') "
                          "AND In_Declaracao = ? AND In_Modulo = ?";
const QString SqlListadas = "SELECT * FROM ERRO_PENDENCIA WHERE In_Mensagem BETWEEN '2' AND '5' "
                            "AND In_Declaracao = ? AND In_Modulo = ? "
                            "ORDER BY Co_Ficha, Co_Estabelecimento, Co_Coluna, Co_Sequencia, "
                            "Co_Linha, Nu_Mensagem";

int Conta(const QString &sql, const QVariantList &valores) {
    return ValorUnico(sql, valores).toInt();
}
} // namespace

int VerificaPendencias(Progresso &progresso) {
    ParametroValor = QString(QtdParametrosFiscais, QLatin1Char('0'));
    ParametroFiscal = QString(QtdParametrosFiscais, QLatin1Char('0'));
    QtdErros = 0;
    QtdAvisos = 0;
    // Two bars, each under its caption: the calculations, then the checks.
    progresso.DefineLegenda(LegendaCalculosTransportes);
    progresso.DefineValor(0);
    // The checks read the sheet tables by number.
    if (aTabelasFichas[PrimeiraFichaTabela].isEmpty())
        CarregaTabelasFichas();

    const QVariantList chave = {RegDeclaracao.In_Declaracao, ModuloVerificacao};
    Transacao transacao;
    ExecutaComando("DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = ?", chave);
    QSqlQuery declaracao =
        Executa("SELECT Co_UF_Logradouro FROM DECLARACAO WHERE In_Declaracao = ?",
                {RegDeclaracao.In_Declaracao});
    if (!declaracao.next()) {
        transacao.Confirma();
        return -1;
    }
    const QVariant uf = declaracao.value(0);
    declaracao.finish();

    const bool calculada = Executa_Calculos_Transportes(progresso);
    RegDeclaracao.Co_UF_Logradouro = uf;
    progresso.DefineLegenda(LegendaPendencias);
    progresso.DefineValor(0);

    // The bar by the steps run, a step of many steps counted by them.
    std::vector<int> partes;
    int total = 0;
    for (const PassoVerificacao &passo : PassosVerificacao()) {
        const bool aplicavel = passo.verifica && PassoAplicavel(passo.condicao);
        total +=
            partes.emplace_back(aplicavel ? std::max(1, passo.partes ? passo.partes() : 1) : 0);
    }
    int antes = 0;
    for (std::size_t i = 0; i < partes.size(); ++i) {
        if (partes[i] == 0)
            continue;
        const double inicio = double(ProgressoFim) * antes / total;
        antes += partes[i];
        ParteProgresso parte(progresso, inicio, double(ProgressoFim) * antes / total);
        PassosVerificacao()[i].verifica(parte);
        parte.Avanca(1, 1);
    }

    const int erros = Conta(SqlErros, chave);
    const int avisos = Conta(SqlAvisos, chave);
    const int listadas = Conta("SELECT COUNT(*) FROM (" + SqlListadas + ")", chave);
    ExecutaComando("DELETE FROM PARAMETROS_FISCAIS WHERE In_Declaracao = ?",
                   {RegDeclaracao.In_Declaracao});
    ExecutaComando("INSERT INTO PARAMETROS_FISCAIS (In_Declaracao, ParametroFiscal, "
                   "ParametroValor) VALUES (?, ?, ?)",
                   {RegDeclaracao.In_Declaracao, ParametroFiscal, ParametroValor});
    transacao.Confirma();

    QtdErros = erros;
    QtdAvisos = avisos;
    SQLPendencias = {SqlListadas, chave};
    progresso.DefineValor(ProgressoFim);
    return calculada ? listadas : -1;
}

QString CodigoFichaDeclaracao(const QString &numero) {
    for (const auto &linha : IndiceFichas) {
        const QString &codigo = linha[IndiceFicha::Ficha];
        if (codigo.left(2) == numero)
            return codigo;
    }
    return {};
}

} // namespace zovi
