#include "sheets/engine/atualizacaoFicha.h"

#include "platform/caixaMensagem.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/registrosFicha.h"
#include "sheets/engine/regrasLinhas.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"

#include <QStringList>

namespace zovi {

namespace {

std::function<void()> carregaLinhasPlano;

bool FichaAtualizavel(const QString &ficha) {
    bool numero = false;
    const int n = ficha.left(2).trimmed().toInt(&numero);
    return numero && ((n >= 4 && n <= 27) || n == 30 || n == 31 || n == 36 || n == 38 ||
                      (n >= 44 && n <= 48) || (n >= 56 && n <= 58));
}

// The sheets whose line rules the refresh runs for the column in view; the others had theirs
// run by the rebuild.
bool RegrasNaAtualizacao(const QString &ficha) {
    static const QStringList fichas = {"20",  "21",  "22A", "23A", "23B", "23C", "23D",
                                       "23E", "23G", "23H", "23J", "24",  "25",  "26A",
                                       "27A", "27B", "27C", "27D", "27E", "27G", "27H"};
    return fichas.contains(ficha);
}

// The row and column the cursor goes back to: the sheet's first input line, or the line where
// the input of the month in view begins.
void PosicionaCursor(GradeFicha &grade, const QString &ficha, int mes) {
    const TypeConfigFicha &config = RegConfigFicha;
    const QString forma = RegDeclaracao.In_Forma_Tributacao;
    int linha = config.Nu_Pri_Lin_Foco_col1;
    if (ficha == "26A" && (forma == "6" || forma == "7")) {
        linha = 12;
    } else if (ficha == "27B" || ficha == "27C" || ficha == "27D" || ficha == "27E") {
        // Before May the first lines of these sheets do not apply.
        if (mes <= 4)
            linha += 4;
    } else if (ficha == "25") {
        if (mes == 1) {
            linha = forma == "7" ? 13 : 20;
            grade.DefineColunaCorrente(3);
        } else {
            if (forma == "7")
                linha = 13;
            grade.DefineColunaCorrente(2);
        }
    } else if (ficha == "36") {
        grade.DefineColunaEsquerda(config.Nu_Pri_Col_Captacaocol1 - 1);
        linha = config.Nu_Pri_Lin_Foco_col2;
    } else if (!RegrasNaAtualizacao(ficha) &&
               !QStringList{"10", "22B", "22C", "23F", "23I", "26B", "26C", "27F", "27I", "27J"}
                    .contains(ficha)) {
        grade.DefineColunaEsquerda(config.Nu_Pri_Col_Captacaocol1);
    }
    grade.DefineLinhaCorrente(linha);
}

void Atualiza(GradeFicha &grade) {
    const QString ficha = FichaCorrente;
    Configura_Ficha(&grade, true);
    grade.Atualiza();
    if (grade.Habilitada())
        grade.Foca();
    if (ficha == "19") {
        if (carregaLinhasPlano)
            carregaLinhasPlano();
        return;
    }
    grade.DefineColunaCorrente(RegConfigFicha.Nu_Pri_Col_Captacaocol1);
    const int emVista = grade.ColunaEsquerda();
    const bool mensal = PeriodoDasRegras(ficha) == PeriodoRegras::Mes;
    const int mes = mensal ? Mes_Da_Coluna(emVista, ficha) : 0;
    if (RegrasNaAtualizacao(ficha)) {
        UltimaColunaRegras = RegrasPendentes;
        ExecutaRegrasLinhas(ficha, mes, emVista, false);
    }
    PosicionaCursor(grade, ficha, mes);
    grade.Foca();
    grade.Atualiza();
}

} // namespace

void Atualiza_Ficha_Corrente(GradeFicha *grade) {
    if (!grade || !FichaAtualizavel(FichaCorrente) || JanelaImpeditivaAberta())
        return;
    try {
        Atualiza(*grade);
    } catch (const ErroZovi &erro) {
        MostraCaixa("Restaura Grid: \n" + erro.Descricao, Caixa::Ok, TituloAplicacao);
    }
}

void DefineCarregaLinhasPlano(std::function<void()> carrega) {
    carregaLinhasPlano = std::move(carrega);
}

} // namespace zovi
