#include "sheets/engine/criticasGenericas.h"

#include "platform/caixaMensagem.h"
#include "sheets/engine/avaliacaoFormula.h"
#include "sheets/engine/calculoFicha.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/regrasLinhas.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/moeda.h"
#include "store/pendencias.h"
#include "store/periodosDeclaracao.h"

namespace zovi {

namespace {

// The value column of a grid column, by the last useful lines of value columns 2 and 3.
int ColunaValorCritica(int g) {
    if (RegConfigFicha.Nu_Ult_Lin_Util_col3 != 0)
        return g % 3 == 2 ? 1 : g % 3 == 0 ? 2 : 3;
    if (RegConfigFicha.Nu_Ult_Lin_Util_col2 != 0)
        return g % 2 == 0 ? 1 : 2;
    return 1;
}

QString RotuloPeriodo(const QString &ficha, int g) {
    if (TipoPeriodo.ColunasPorMes())
        return aMeses.value(Mes_Da_Coluna(FichaUnica, g, ficha)).trimmed();
    if (RegDeclaracao.In_Forma_Apuracao == "1")
        return {};
    return TituloColunaPeriodo(Trimestre_Da_Coluna(FichaUnica, g));
}

void Critica(const QString &ficha) {
    int primeira = 2;
    // Sheet 25 has no January first column when January is among its months (as its load).
    if (ficha == "25" && aMesesFicha[1] == 1)
        primeira = 3;
    const bool comRegras = PeriodoDasRegras(ficha) != PeriodoRegras::Nenhum;
    for (int g = primeira; g <= ArrayGrid.UltimaColuna(); ++g) {
        const int n = ColunaValorCritica(g);
        const QString rotulo = RotuloColunaCritica(ficha, g);
        if (comRegras) {
            UltimaColunaRegras = RegrasPendentes;
            ExecutaRegrasLinhas(ficha, PeriodoRegrasDaColuna(FichaUnica, ficha, g), g, true);
        }
        for (int linha = 0; linha < ArrayGrid.Linhas(); ++linha) {
            const int tipo = Tipo_Captacao_Linha(FichaUnica, linha, g);
            if (tipo != CaptacaoTotal && tipo != CaptacaoFormula)
                continue;
            const ColunaLinha &coluna = LinhasFicha[linha].Coluna(n);
            if (coluna.formula.isEmpty())
                continue;
            if (!ValorNaFaixa(Avalia_Formula(coluna.Formula(), linha, g, ficha)))
                GravaPendencia(MensagemForaDoIntervalo, ficha, rotulo, LinhasFicha[linha].item);
        }
    }
}

} // namespace

QString RotuloColunaCritica(const QString &ficha, int g) {
    const QString periodo = RotuloPeriodo(ficha, g);
    if (RegConfigFicha.Nu_Ult_Lin_Util_col2 == 0 && RegConfigFicha.Nu_Ult_Lin_Util_col3 == 0)
        return periodo;
    const int n = ColunaValorCritica(g);
    const QString numero = ficha.left(2);
    const QString apuracao = RegDeclaracao.In_Forma_Apuracao;
    const bool anual = apuracao == "1";
    const auto comPeriodo = [&](const QString &coluna) {
        return anual ? coluna : periodo + " - " + coluna;
    };
    if (numero == "04" || numero == "05") {
        if (!anual && apuracao != "2")
            return {};
        return n == 1 ? comPeriodo("Total") : n == 2 ? comPeriodo("Parcelas Não Dedutíveis") : "";
    }
    if (numero == "06" || numero == "09") {
        if (!anual && apuracao != "2")
            return {};
        if (RegDeclaracao.In_AtivRural != "1")
            return anual ? QString() : periodo;
        return n == 1 ? comPeriodo("Atividade Geral") : n == 2 ? comPeriodo("Atividade Rural") : "";
    }
    if (numero == "45" || numero == "46")
        return n == 1 ? "Ano Imediatamente Anterior" : n == 2 ? "Ano da Declaração" : periodo;
    return periodo;
}

void Criticas_Genericas(const QString &ficha) {
    try {
        Critica(ficha);
    } catch (const ErroZovi &erro) {
        MostraCaixa(" Criticas_Genericas " + erro.Descricao, Caixa::Ok, TituloAplicacao);
    }
}

} // namespace zovi
