#pragma once

#include "support/baseTeste.h"

#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/mascarasLinhas.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "store/declaracaoCorrente.h"
#include "store/periodosFicha.h"
#include "store/transportes.h"

namespace zovi::teste {

// A value typed as the user types it.
inline Moeda M(const char *texto) {
    return *Moeda::DeTexto(texto);
}

constexpr const char *MascaraValorSintetica = "###,###,###,##0.#0";

// The declaration record of a whole calendar year of real profit, quarterly, with every month
// and quarter flagged (in memory only), and the engine's period state to match.
inline void PreparaDeclaracaoSintetica() {
    LimpaDeclaracaoCorrente();
    RegDeclaracao.In_Declaracao = 1;
    RegDeclaracao.In_Situacao_Declaracao = "0";
    RegDeclaracao.Da_Periodo_Inicial = "0101";
    RegDeclaracao.Da_Periodo_Final = "3112";
    RegDeclaracao.In_Forma_Tributacao = "1";
    RegDeclaracao.In_Forma_Apuracao = "2";
    RegDeclaracao.In_Qualificacao_PJ = "1";
    RegDeclaracao.In_AtivRural = "0";
    for (auto *flags : {&RegDeclaracao.In_Meses_Real, &RegDeclaracao.In_Meses_Presumido,
                        &RegDeclaracao.In_Meses_Arbitramento, &RegDeclaracao.In_Meses_Periodo})
        *flags = "111111111111";
    RegDeclaracao.In_Trimestres_Real = "1111";
    RegDeclaracao.In_Trimestres_Periodo = "1111";
    RegDeclaracao.In_Trimestres_Apuracao_IR_CSLL = "2222";
}

// A sheet made by hand: items 1 to n, one line each, typed, with the amount mask of two decimal
// places, and every value cell "0"; grid columns 0 to ultimaColuna.
inline void MontaFichaSintetica(FichaEmMontagem &montagem, const QString &ficha, int itens,
                                int ultimaColuna, int colunas = 1,
                                const QString &tipoPeriodo = "T") {
    montagem.MascaraTrimestres = "1111";
    for (int m = 0; m <= 12; ++m)
        montagem.aMesesFicha[m] = m;
    montagem.aFormaCalculoMensal.fill("0");
    RecalculandoDeclaracao = false;
    montagem.aTransportes.clear();
    montagem.RegConfigFicha.Nu_Ficha = ficha;
    montagem.QtdColunasValor = colunas;
    montagem.TipoPeriodo = tipoPeriodo;
    montagem.LinhasFicha.clear();
    montagem.aItemLinha = QList<int>(itens + 1, -1);
    for (ListasColuna &listas : montagem.aListasLinhas)
        listas = ListasColuna();
    for (int i = 1; i <= itens; ++i) {
        LinhaFicha l;
        l.item = i;
        for (int n = 1; n <= colunas; ++n) {
            ColunaLinha &c = l.Coluna(n);
            c.captacao = CaptacaoDigitavel;
            c.mascaraExibicao = MascaraValorSintetica;
            Analisa_Mascara(c.mascaraExibicao, c.tamanho, c.decimais, c.mascaraLimpa);
        }
        montagem.aItemLinha[i] = int(montagem.LinhasFicha.size());
        montagem.LinhasFicha.append(l);
    }
    montagem.ArrayGrid.Limpa();
    montagem.ArrayGrid.Redimensiona(itens, ultimaColuna + 1);
    for (int r = 0; r < itens; ++r)
        for (int g = 2; g <= ultimaColuna; ++g)
            montagem.ArrayGrid(r, g) = "0";
}

inline void LimpaFichaSintetica(FichaEmMontagem &montagem) {
    montagem.LinhasFicha.clear();
    montagem.aItemLinha.clear();
    montagem.ArrayGrid.Limpa();
    for (ListasColuna &listas : montagem.aListasLinhas)
        listas = ListasColuna();
    montagem.aTransportes.clear();
    montagem.QtdColunasValor = 1;
    montagem.TipoPeriodo = {};
    RecalculandoDeclaracao = false;
}

// Gives an item a capture type in value column n, with its formula or transport source.
inline void CaptacaoSintetica(FichaEmMontagem &montagem, int item, int captacao,
                              const QString &texto, int n = 1) {
    const int linha = montagem.aItemLinha[item];
    ColunaLinha &c = montagem.LinhasFicha[linha].Coluna(n);
    c.captacao = captacao;
    if (captacao == CaptacaoTransporte || captacao == CaptacaoTransporteTotal)
        c.transporte = texto;
    else
        c.formula = texto;
    IncluiNasListas(montagem.ListasDaColuna(n), linha, captacao);
}

// Gives an item's value column n another display mask.
inline void MascaraSintetica(FichaEmMontagem &montagem, int item, const QString &mascara,
                             int n = 1) {
    ColunaLinha &c = montagem.LinhasFicha[montagem.aItemLinha[item]].Coluna(n);
    c.mascaraExibicao = mascara;
    Analisa_Mascara(mascara, c.tamanho, c.decimais, c.mascaraLimpa);
}

inline QString &CelulaSintetica(FichaEmMontagem &montagem, int item, int coluna) {
    return montagem.ArrayGrid(montagem.aItemLinha[item], coluna);
}

// The synthetic sheet over the in-memory declaration; errors go to the scripted box.
class TesteFichaSintetica : public TesteComCaixa {
protected:
    static constexpr const char *MascaraValor = MascaraValorSintetica;

    // The sheet the tests build.
    FichaEmMontagem montagem;

    void SetUp() override {
        TesteComCaixa::SetUp();
        PreparaDeclaracaoSintetica();
    }
    void TearDown() override {
        LimpaFichaSintetica(montagem);
        LimpaDeclaracaoCorrente();
        TesteComCaixa::TearDown();
    }

    void Monta(const QString &ficha, int itens, int ultimaColuna, int colunas = 1,
               const QString &tipoPeriodo = "T") {
        MontaFichaSintetica(montagem, ficha, itens, ultimaColuna, colunas, tipoPeriodo);
    }
    void Formula(int item, const QString &formula, int captacao = CaptacaoFormula, int n = 1) {
        CaptacaoSintetica(montagem, item, captacao, formula, n);
    }
    void Mascara(int item, const QString &mascara, int n = 1) {
        MascaraSintetica(montagem, item, mascara, n);
    }
    QString &Celula(int item, int coluna) { return CelulaSintetica(montagem, item, coluna); }
    int Caixas() const { return int(caixa.exibidas.size()); }
};

} // namespace zovi::teste
