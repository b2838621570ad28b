#include "sheets/engine/atualizacaoFicha.h"

#include "platform/caixaMensagem.h"
#include "sheets/engine/colunasPeriodo.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gravacaoFicha.h"
#include "sheets/engine/regrasLinhas.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/formasTributacao.h"
#include "store/perfilFicha.h"
#include "store/textoErro.h"

#include <QStringList>

namespace zovi {

namespace {

std::function<void(FichaEmMontagem &)> carregaLinhasPlano;

// The sheets whose line rules the refresh runs for the column in view: those with monthly rules
// but the monthly estimates, whose own window runs them.
bool RegrasNaAtualizacao(const QString &ficha) {
    return PeriodoDasRegras(ficha) == PeriodoRegras::Mes &&
           ColunasDoCodigo(ficha).estimativa == Estimativa::Nenhuma;
}

// The page rule with the displayed rows of a window without (semBarra) and with a horizontal
// scroll bar.
void PorPagina(const FichaEmMontagem &montagem, GradeFicha &grade, int semBarra, int comBarra) {
    const int f = montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1;
    const int v = grade.LinhasExibidas();
    if (v < f) {
        grade.RolaLinhas(v - 1);
        grade.DefineDeslocamentoLinha(grade.AlturaBarraHorizontal() == 0 ? semBarra : comBarra);
    } else {
        grade.DefineLinhaCorrente(f);
    }
}

// Sheets 27A, 27G and 27H: two pages down when the focus line is not shown, then the displayed
// row of the month's first input line.
void PorDuasPaginas(const FichaEmMontagem &montagem, GradeFicha &grade, int ateAbril, int depois,
                    int mes) {
    const int f = montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1;
    const int v = grade.LinhasExibidas();
    if (v >= f) {
        grade.DefineLinhaCorrente(f);
        return;
    }
    grade.RolaLinhas(v - 1);
    grade.RolaLinhas(v - 1);
    grade.DefineDeslocamentoLinha((mes < 5 ? ateAbril : depois) +
                                  (grade.AlturaBarraHorizontal() == 0 ? 1 : 0));
}

// The column in view and the row the refresh puts the cursor on; the sheets with a rule of
// their own keep the column in view.
void PosicionaCursor(const FichaEmMontagem &montagem, GradeFicha &grade, const QString &ficha,
                     int mes) {
    const TypeConfigFicha &config = montagem.RegConfigFicha;
    if (ColunasDoCodigo(ficha).percentualEValor) {
        grade.DefineColunaEsquerda(config.Nu_Pri_Col_Captacaocol1 - 1);
        grade.DefineLinhaCorrente(config.Nu_Pri_Lin_Foco_col2);
    } else if (PosicaoPorLinhasExibidas(ficha)) {
        Posiciona_Linha_Foco(montagem, grade, ficha, mes);
    } else {
        grade.DefineColunaEsquerda(config.Nu_Pri_Col_Captacaocol1);
        grade.DefineLinhaCorrente(config.Nu_Pri_Lin_Foco_col1);
    }
}

void Atualiza(FichaEmMontagem &montagem, GradeFicha &grade) {
    const QString ficha = FichaCorrente;
    Configura_Ficha(montagem, &grade, true);
    grade.Atualiza();
    if (grade.Habilitada())
        grade.Foca();
    // A sheet whose window keeps its rows (19's plans) has them read again by the window.
    if (!PerfilDaFicha(ficha).gravadaPelaGrade) {
        if (carregaLinhasPlano)
            carregaLinhasPlano(montagem);
        return;
    }
    grade.DefineColunaCorrente(montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1);
    const int emVista = grade.ColunaEsquerda();
    const bool mensal = PeriodoDasRegras(ficha) == PeriodoRegras::Mes;
    const int mes = mensal ? Mes_Da_Coluna(montagem, emVista, ficha) : 0;
    if (RegrasNaAtualizacao(ficha)) {
        montagem.UltimaColunaRegras = RegrasPendentes;
        ExecutaRegrasLinhas(montagem, ficha, mes, emVista, false);
    }
    PosicionaCursor(montagem, grade, ficha, mes);
    grade.Foca();
    grade.Atualiza();
}

} // namespace

bool PosicaoPorLinhasExibidas(const QString &ficha) {
    static const QStringList semRegras = {"10",  "22B", "22C", "23F", "23I",
                                          "26B", "26C", "27F", "27I", "27J"};
    return RegrasNaAtualizacao(ficha) || semRegras.contains(ficha);
}

void Posiciona_Linha_Foco(const FichaEmMontagem &montagem, GradeFicha &grade, const QString &ficha,
                          int mes) {
    const int f = montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1;
    const QString forma = RegDeclaracao.In_Forma_Tributacao;
    const bool semBarra = grade.AlturaBarraHorizontal() == 0;
    if (ficha == "25") {
        if (mes == 1) {
            grade.DefineColunaCorrente(3);
            grade.DefineLinhaCorrente(forma == "7" ? 13 : 20);
            return;
        }
        grade.DefineColunaCorrente(2);
        if (forma == "7") {
            grade.DefineLinhaCorrente(13);
        } else {
            grade.RolaLinhas(grade.LinhasExibidas() - 1);
            grade.DefineDeslocamentoLinha(semBarra ? 5 : 6);
        }
    } else if (ficha == "26A") {
        if (ImuneOuIsenta(forma)) {
            grade.DefineLinhaCorrente(12);
        } else if (f < grade.LinhasExibidas()) {
            grade.DefineLinhaCorrente(f);
        } else {
            grade.RolaLinhas(grade.LinhasExibidas() - 1);
            grade.DefineDeslocamentoLinha(semBarra ? 4 : 3);
        }
    } else if (ficha == "26B") {
        PorPagina(montagem, grade, 19, 18);
    } else if (ficha == "27A" || ficha == "27H") {
        PorDuasPaginas(montagem, grade, 19, 15, mes);
    } else if (ficha == "27G") {
        PorDuasPaginas(montagem, grade, 18, 14, mes);
    } else if (ficha == "27B" || ficha == "27C" || ficha == "27D" || ficha == "27E") {
        // Before May the first lines of these sheets do not apply.
        if (grade.LinhasExibidas() < f)
            PorPagina(montagem, grade, 25, 24);
        else
            grade.DefineLinhaCorrente(mes < 5 ? f + 4 : f);
    } else if (PosicaoPorLinhasExibidas(ficha)) {
        PorPagina(montagem, grade, 25, 24);
    } else {
        grade.DefineLinhaCorrente(f);
    }
}

void Atualiza_Ficha_Corrente(GradeFicha *grade) {
    if (!grade || !grade->Montagem() || !PerfilDaFicha(FichaCorrente).grade ||
        JanelaImpeditivaAberta())
        return;
    try {
        Atualiza(*grade->Montagem(), *grade);
    } catch (const ErroZovi &erro) {
        MostraCaixa("Restaura Grid: \n" + TextoDoErro(erro.Numero, erro.Descricao), Caixa::Ok,
                    TituloAplicacao);
    }
}

void DefineCarregaLinhasPlano(std::function<void(FichaEmMontagem &)> carrega) {
    carregaLinhasPlano = std::move(carrega);
}

} // namespace zovi
