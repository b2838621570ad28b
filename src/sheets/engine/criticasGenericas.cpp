/*
 * Evaluates the total and formula lines of a sheet, column by column, and records a pending issue
 * for each value outside the money range. For a grid column, the check works out which value
 * column it shows, builds its label, runs the line rules when the sheet has any, and then
 * evaluates that value column's formulas. The rules have to run before the evaluation, since they
 * leave the lines in the state that the column's period asks for. An ErroZovi thrown on the way is
 * caught at the entry point and shown in a message box.
 */
#include "sheets/engine/criticasGenericas.h"

#include "platform/caixaMensagem.h"
#include "sheets/engine/avaliacaoFormula.h"
#include "sheets/engine/calculoFicha.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/colunasPeriodo.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/regrasGravacao.h"
#include "sheets/engine/regrasLinhas.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/moeda.h"
#include "store/pendencias.h"
#include "store/perfilFicha.h"
#include "store/periodosDeclaracao.h"
#include "store/textoErro.h"

namespace zovi {

namespace {

// The value column of a grid column, by the last useful lines of value columns 2 and 3.
int ColunaValorCritica(const FichaEmMontagem &montagem, int g) {
    const TypeConfigFicha &config = montagem.RegConfigFicha;
    // Value cells start at grid column 2, so the remainder gives the place within a period. With
    // three value columns, g = 2, 3, 4 give 1, 2, 3 and g = 5 starts again at 1; with two, g = 2,
    // 3, 4 give 1, 2, 1.
    if (config.Nu_Ult_Lin_Util_col3 != 0)
        return g % 3 == 2 ? 1 : g % 3 == 0 ? 2 : 3;
    if (config.Nu_Ult_Lin_Util_col2 != 0)
        return g % 2 == 0 ? 1 : 2;
    return 1;
}

QString RotuloPeriodo(const FichaEmMontagem &montagem, const QString &ficha, int g) {
    if (montagem.TipoPeriodo.ColunasPorMes())
        return aMeses.value(Mes_Da_Coluna(montagem, g, ficha)).trimmed();
    if (RegDeclaracao.In_Forma_Apuracao == "1")
        return {};
    return TituloColunaPeriodo(Trimestre_Da_Coluna(montagem, g));
}

void Critica(FichaEmMontagem &montagem, const QString &ficha) {
    // The columns its load fills.
    const int primeira = PrimeiraColunaComRegistro(montagem, RegrasGravacaoDe(ficha));
    const bool comRegras = PeriodoDasRegras(ficha) != PeriodoRegras::Nenhum;
    for (int g = primeira; g <= montagem.ArrayGrid.UltimaColuna(); ++g) {
        const int n = ColunaValorCritica(montagem, g);
        const QString rotulo = RotuloColunaCritica(montagem, ficha, g);
        if (comRegras) {
            // Marking the rules as pending makes the call below run even when g is the column they
            // last ran for.
            montagem.UltimaColunaRegras = RegrasPendentes;
            ExecutaRegrasLinhas(montagem, ficha, PeriodoRegrasDaColuna(montagem, ficha, g), g,
                                true);
        }
        for (int linha = 0; linha < montagem.ArrayGrid.Linhas(); ++linha) {
            const int tipo = Tipo_Captacao_Linha(montagem, linha, g);
            if (tipo != CaptacaoTotal && tipo != CaptacaoFormula)
                continue;
            const LinhaFicha &l = montagem.LinhasFicha[linha];
            const ColunaLinha &coluna = l.Coluna(n);
            if (coluna.formula.isEmpty())
                continue;
            // The value is only tested, never stored. Each failing cell gives its own issue, so
            // one line can appear under several column labels.
            if (!ValorNaFaixa(Avalia_Formula(montagem, coluna.Formula(), linha, g, ficha)))
                GravaPendencia(MensagemForaDoIntervalo, ficha, rotulo, l.item);
        }
    }
}

} // namespace

QString RotuloColunaCritica(const FichaEmMontagem &montagem, const QString &ficha, int g) {
    const QString periodo = RotuloPeriodo(montagem, ficha, g);
    const TypeConfigFicha &config = montagem.RegConfigFicha;
    // With a single value column the period alone tells the grid columns apart.
    if (config.Nu_Ult_Lin_Util_col2 == 0 && config.Nu_Ult_Lin_Util_col3 == 0)
        return periodo;
    const int n = ColunaValorCritica(montagem, g);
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
        // The activity names appear only with In_AtivRural "1"; otherwise a quarterly sheet gets
        // just its period and an annual one an empty label.
        if (RegDeclaracao.In_AtivRural != "1")
            return anual ? QString() : periodo;
        return n == 1 ? comPeriodo("Atividade Geral") : n == 2 ? comPeriodo("Atividade Rural") : "";
    }
    if (ColunasDoCodigo(ficha).balancosDosAnos)
        return n == 1 ? "Ano Imediatamente Anterior" : n == 2 ? "Ano da Declaração" : periodo;
    return periodo;
}

void Criticas_Genericas(FichaEmMontagem &montagem, const QString &ficha) {
    try {
        Critica(montagem, ficha);
    } catch (const ErroZovi &erro) {
        MostraCaixa(" Criticas_Genericas " + TextoDoErro(erro.Numero, erro.Descricao), Caixa::Ok,
                    TituloAplicacao);
    }
}

} // namespace zovi
