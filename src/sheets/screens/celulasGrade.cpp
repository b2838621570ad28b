/*
 * Formats, checks and stores the value cells of the sheet grid. Painting takes a cell's text
 * through its mask and line state, while an edit is normalised, checked by the form of its mask,
 * written to ArrayGrid and followed by a recomputation of the column. ArrayGrid is the shared
 * ground: the recomputation gets the typed value from there, so it must be written first and put
 * back on refusal. The remaining routines caption the value split and check the percentages of
 * sheet 36.
 */
#include "sheets/screens/celulasGrade.h"

#include "platform/caixaMensagem.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/colunasPeriodo.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/screens/estadoGrade.h"
#include "sheets/screens/gradeValores.h"
#include "store/criticas.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoMontagem.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"
#include "store/mensagens.h"
#include "store/moeda.h"
#include "store/periodosDeclaracao.h"
#include "store/transportes.h"

#include <exception>

namespace zovi {

namespace {

const QString MascaraData = "@@/@@/@@@@";
const QString InicioDiaMes = "@@/@@/";
const QString InicioCNPJ = "@@.@@@";
const QString InicioCNPJExibicao = "@@.@@@.@@@";
const QString ZeroGrade = "0,00";

constexpr int AnoMinimo = 1960;
constexpr int AnoMaximo = 2050;

// Sheet 56B, row 20: a percentage below 100.
constexpr int LinhaPercentual56B = 20;
constexpr Moeda LimitePercentual56B = Moeda::DeInteiro(100);
// Sheet 47 stores the lines after row 17 without recomputing.
constexpr int UltimaLinhaCalculada47 = 17;

enum class FormaMascara { Data, DiaMes, CNPJ, Texto, Numero };

// The order of the tests matters: the full date mask also begins with the day/month pattern, and
// both of these and the CNPJ mask begin with '@', so the general text test comes after them. What
// does not begin with '@' is a number.
FormaMascara FormaDa(const QString &mascara) {
    if (mascara == MascaraData)
        return FormaMascara::Data;
    if (mascara.startsWith(InicioDiaMes))
        return FormaMascara::DiaMes;
    if (mascara.startsWith(InicioCNPJ))
        return FormaMascara::CNPJ;
    if (mascara.startsWith('@'))
        return FormaMascara::Texto;
    return FormaMascara::Numero;
}

// The last column open to capture depends on how many value columns a period has; a count other
// than 2 or 3 uses the setting for one.
int UltimaColunaCaptacao(const FichaEmMontagem &montagem, int qtd) {
    switch (qtd) {
    case 2:
        return montagem.RegConfigFicha.Nu_Ult_Col_Captacaocol2;
    case 3:
        return montagem.RegConfigFicha.Nu_Ult_Col_Captacaocol3;
    default:
        return montagem.RegConfigFicha.Nu_Ult_Col_Captacaocol1;
    }
}

// The numeric value of a typed text, as the grid reads it (0 when it is not a number).
Moeda ValorDe(const QString &texto) {
    return Moeda::DeTexto(texto.trimmed()).value_or(Moeda());
}

// True for a run of zeros such as "0000", which the day/month and CNPJ cells take as a request to
// clear. Empty text is not a number here and gives false, and so does "0,00".
bool NumeroZero(const QString &texto) {
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok && n == 0;
}

// Turns MensagemHabilitada on before showing the message and leaves it on afterwards.
int Mostra(const QString &codigo, int estilo, const QVariant &p1 = {}) {
    MensagemHabilitada = true;
    return ExibeMensagem(codigo, estilo, {}, p1);
}

// A date DDMMAAAA outside the years the program accepts without notice.
bool DataForaDoIntervalo(const QString &data) {
    if (data.endsWith("0000"))
        return true;
    // The year is the last four digits of DDMMAAAA. Both limits are accepted: 31122050 gives 2050
    // and passes, 01011959 gives 1959 and is reported.
    const int ano = data.mid(4, 4).toInt();
    return ano < AnoMinimo || ano > AnoMaximo;
}

// The year that completes a day/month cell for checking. It matters for 29 February, which exists
// only in leap years.
QString AnoDaDeclaracao() {
    return RegDeclaracao.In_Situacao_Declaracao.texto() == "1" ? AnoExercicio : AnoCalendario;
}

QString FormataCelula(const QString &valor, const QString &mascara) {
    return FormataMascara(valor, mascara).trimmed() + ' ';
}

// The column recalculation the screens install (DefineRecalculoColuna).
RecalculoColuna RecalculoInstalado;

RecalculoColuna &Recalculo() {
    return RecalculoInstalado;
}

} // namespace

// Replaces the function used by later edits. An empty one makes Grid_BeforeColUpdate fall back to
// Recalcula_Coluna_Editada.
void DefineRecalculoColuna(RecalculoColuna recalculo) {
    Recalculo() = std::move(recalculo);
}

bool SinalIsolado(const QString &valor) {
    const QString t = valor.trimmed();
    // Only a lone comma counts, so ",5" goes on as a number, while "-,5" and ".5" are taken as 0.
    return t == "-" || t == "," || t.startsWith('.') || t.startsWith("-.") || t.startsWith("-,");
}

void Grid_FormatText(FichaEmMontagem &montagem, int colunasValor, int coluna, QString &valor,
                     int linha) {
    if (MontagemOculta || linha < 0 || linha >= montagem.LinhasFicha.size() || coluna < 2)
        return;
    if (coluna > UltimaColunaCaptacao(montagem, colunasValor))
        return;
    if (colunasValor == 3 && coluna > 37)
        return;
    try {
        // The line's state in this column's own period, not in the period in view.
        const ColunaLinha &col = EstadoDaCelula(montagem, linha, coluna);
        const QString &mascara = col.mascaraExibicao;
        const FormaMascara forma = FormaDa(mascara);
        // An empty value or a lone minus gets the neutral text of its kind: a blank for dates and
        // text, nothing for a cell that does not apply, "0" for numbers. It is written to
        // ArrayGrid as well, so painting can change the stored cell. Protected cells are left out,
        // and what they hold stays in the array.
        if ((valor.isEmpty() || valor == "-") && col.captacao != CaptacaoProtegida) {
            if (forma == FormaMascara::Data || forma == FormaMascara::DiaMes)
                valor = " ";
            else if (col.captacao == CaptacaoNaoAplicavel)
                valor.clear();
            else if (mascara.startsWith('@'))
                valor = " ";
            else
                valor = "0";
            if (linha < montagem.ArrayGrid.Linhas() && coluna < montagem.ArrayGrid.Colunas())
                montagem.ArrayGrid(linha, coluna) = valor;
        }
        // Only the text to be drawn is emptied; the value of the protected cell stays in
        // ArrayGrid.
        if (col.captacao == CaptacaoProtegida)
            valor.clear();
        if (col.captacao == CaptacaoNaoAplicavel) {
            valor.clear();
            return;
        }
        QString texto = FormataCelula(valor, mascara);
        // A text that begins with a separator has no digits in front of it. It is formatted again,
        // from empty text under a CNPJ mask and from "0" under the others.
        if (texto.startsWith('.') || texto.startsWith("-.") || texto.startsWith("-,"))
            texto =
                FormataCelula(mascara.left(10) == InicioCNPJExibicao ? QString() : "0", mascara);
        valor = texto;
    } catch (const std::exception &) {
        // Painting shows no box: the value is drawn as it stands.
    }
}

// Works in a fixed order: normalise, store in ArrayGrid, check by mask form, check sheet 56B,
// recompute, then settle which value the grid keeps. The exits before the recomputation leave the
// other lines of the column as they were.
void Grid_BeforeColUpdate(GradeValores &grade, int coluna, QString &valorNovo, QString &valorAntigo,
                          bool &cancela) {
    cancela = false;
    FichaEmMontagem &montagem = grade.Montagem();
    const int r = grade.LinhaCorrente();
    if (r < 0 || r >= montagem.LinhasFicha.size() || coluna < 2 ||
        coluna >= montagem.ArrayGrid.Colunas())
        return;
    const QString &ficha = FichaCorrente;
    // A reference into ArrayGrid, so each assignment reaches the sheet at once. The matrix must
    // not be resized while it is held, and that includes the recomputation below.
    QString &celula = montagem.ArrayGrid(r, coluna);
    // Refuses the edit: the old value returns to the array cell and the column.
    const auto recusa = [&] {
        celula = valorAntigo;
        valorNovo = valorAntigo;
        grade.Foca();
        cancela = true;
    };
    try {
        const ColunaLinha &col = EstadoDaCelula(montagem, r, coluna);
        const QString &mascara = col.mascaraExibicao;
        const FormaMascara forma = FormaDa(mascara);

        celula = celula.trimmed();
        if (SinalIsolado(valorNovo)) {
            celula = ZeroGrade;
            valorNovo = "0";
        }
        // A blank in a numeric cell that can hold a value becomes 0. Masks that begin with '@'
        // keep the blank, which is why the date and CNPJ checks below let empty text through.
        if ((valorNovo.isEmpty() || valorNovo == " ") &&
            (col.captacao == CaptacaoDigitavel || col.captacao == CaptacaoFormula ||
             col.captacao == CaptacaoTransporte) &&
            !mascara.startsWith('@')) {
            celula = ZeroGrade;
            valorNovo = "0";
        }
        // Stored before the checks because the recomputation receives the sheet and the column but
        // not the typed text. The refusals below put the old value back.
        const QString v = valorNovo;
        celula = v;

        switch (forma) {
        case FormaMascara::Data:
            if (v.trimmed().isEmpty())
                break;
            if (v.trimmed().size() != 8 || !ValidaData(v.trimmed())) {
                Mostra("370120", Caixa::Critico);
                recusa();
                return;
            }
            // The notice leaves the date in place; its column is recomputed as any other.
            if (DataForaDoIntervalo(v.trimmed())) {
                Mostra("370130", Caixa::Informacao);
                grade.Foca();
            }
            break;
        case FormaMascara::DiaMes:
            if (v.trimmed().isEmpty())
                break;
            // Zeros clear the cell without a message. The test comes before the validation, which
            // would otherwise judge "0000" as a date.
            if (NumeroZero(v)) {
                celula.clear();
                valorNovo.clear();
                grade.Foca();
                return;
            }
            // Day and month are checked as a full date: with the year 2004, "2902" is tested as
            // 29022004. The text must also have exactly four characters.
            if (!ValidaData(v.trimmed() + AnoDaDeclaracao()) || v.trimmed().size() != 4) {
                Mostra("000030", Caixa::Informacao);
                recusa();
                return;
            }
            break;
        case FormaMascara::CNPJ:
            if (v.trimmed().isEmpty())
                break;
            // Tested before the check digits, so a number made only of zeros empties the cell and
            // raises no message.
            if (NumeroZero(v)) {
                celula.clear();
                valorNovo.clear();
                grade.Foca();
                return;
            }
            if (v.trimmed().size() != 14 || !ValidaCNPJ(v.trimmed())) {
                Mostra("000010", Caixa::Informacao);
                recusa();
                return;
            }
            break;
        default:
            // The typed value is already in ArrayGrid, so for these rows the edit ends here, with
            // no recomputation and no refresh.
            if (ficha == "47" && r > UltimaLinhaCalculada47)
                return;
        }

        if (ficha == "56B") {
            MensagemHabilitada = true;
            // Cleared at each edit of sheet 56B, so the flag tells whether the latest one was
            // refused for its percentage.
            RejeicaoFicha56B = false;
            if (r == LinhaPercentual56B && ValorDe(v) >= LimitePercentual56B) {
                Mostra("551030", Caixa::Critico);
                // The refusal restores valorAntigo, so an old value above the limit is replaced
                // first. With 150 in the cell and 120 typed, the cell goes to "0,00" and not back
                // to 150.
                if (ValorDe(valorAntigo) > LimitePercentual56B)
                    valorAntigo = ZeroGrade;
                RejeicaoFicha56B = true;
                recusa();
                return;
            }
        }

        // Shared by the first run and the one after a refusal, so both use the same function, the
        // installed one if there is one.
        const auto recalcula = [&] {
            return Recalculo() ? Recalculo()(ficha, coluna)
                               : Recalcula_Coluna_Editada(montagem, ficha, coluna);
        };
        const QString resultado = recalcula();
        // Any result other than "-1" is the item of a line out of range and goes into the message.
        // The old value must be back in the array before the second run, since that run is what
        // brings the other lines back to their earlier amounts. Its own result is not looked at.
        if (resultado != "-1") {
            Mostra("001450", Caixa::Critico, resultado);
            celula = valorAntigo;
            valorNovo = valorAntigo;
            recalcula();
            cancela = true;
            grade.AtualizaAlteradas();
            grade.Foca();
            return;
        }

        grade.AtualizaAlteradas();
        const int tipo = Tipo_Captacao_Linha(montagem, r, coluna);
        if (tipo == CaptacaoFormula || tipo == CaptacaoTransporte) {
            const int periodo = Periodo_Da_Coluna(montagem, coluna, ficha);
            if (periodo == 0)
                return;
            const int colunaValor = Coluna_Valor_Da_Coluna(montagem, coluna, montagem.TipoPeriodo);
            // The typed value was in the cell before the recomputation, so a difference means it
            // was overwritten since. On formula and transport lines the typed value wins: it goes
            // back into the cell and is recorded in the transport memory.
            if (valorNovo != celula) {
                celula = valorNovo;
                GravaTransporteMemoria(montagem.aTransportes, ficha,
                                       int16_t(montagem.LinhasFicha[r].item), int16_t(periodo),
                                       int16_t(colunaValor), valorNovo);
            }
        } else {
            // On the other lines the cell wins, so the grid shows what the recomputation left
            // there.
            valorNovo = celula;
        }
    } catch (const std::exception &erro) {
        MostraCaixa(QString::fromUtf8(erro.what()), Caixa::Critico, TituloAplicacao);
    }
}

// The caption follows the leftmost visible column, so it has to be set again after the grid
// scrolls sideways. On quarterly sheets this also updates TrimestreColunaCorrente.
void Titulo_Coluna_Periodo(GradeValores &grade) {
    FichaEmMontagem &montagem = grade.Montagem();
    const int esquerda = grade.ColunaEsquerda();
    if (montagem.TipoPeriodo == Periodicidade::Trimestral) {
        montagem.TrimestreColunaCorrente = Trimestre_Da_Coluna(montagem, esquerda);
        grade.LegendaDivisao(1, TituloColunaPeriodo(montagem.TrimestreColunaCorrente));
    } else if (montagem.TipoPeriodo == Periodicidade::Mensal && montagem.QtdColunasValor > 1) {
        const int mes = Mes_Da_Coluna(montagem, esquerda, FichaCorrente);
        // The month is used as an index into aMeses, so a column that gives none within the table
        // leaves the caption alone.
        if (mes >= 0 && mes < aMeses.size())
            grade.LegendaDivisao(1, aMeses[mes]);
    }
}

// Only the general limit changes the cell and returns true. On row 5, 12 passes quietly, 12,5 and
// 100 bring a warning, and 100,01 is reset.
bool Critica_Percentual_Ficha36(GradeValores &grade, int linha, int coluna, const QString &valor) {
    constexpr Moeda Cem = Moeda::DeInteiro(100);
    constexpr Moeda Doze = Moeda::DeInteiro(12);
    constexpr Moeda LimiteES = Moeda::DeInteiro(17);
    if (linha != 5 && linha != 6 && linha != 8)
        return false;
    const Moeda v = ValorDe(valor);
    if (v > Cem) {
        Mostra("360020", Caixa::Critico);
        MatrizGrade &grid = grade.Montagem().ArrayGrid;
        // The value is held in the array and in the open editor; both are set, so that they agree.
        if (linha < grid.Linhas() && coluna < grid.Colunas())
            grid(linha, coluna) = ZeroGrade;
        grade.DefineTextoEditor(ZeroGrade, ZeroGrade.size());
        grade.Foca();
        return true;
    }
    if (linha == 5 && v > Doze) {
        Mostra("360030", Caixa::Exclamacao);
    } else if (linha == 6 && v > Doze) {
        Mostra("360040", Caixa::Exclamacao);
    } else if (linha == 8) {
        // Row 8 depends on the state of the declaration's address: outside ES any amount above 0
        // is warned about, in ES only one above 17.
        if (RegDeclaracao.Co_UF_Logradouro.texto() != "ES" && v > Moeda())
            Mostra("360050", Caixa::Exclamacao);
        else if (RegDeclaracao.Co_UF_Logradouro.texto() == "ES" && v > LimiteES)
            Mostra("360060", Caixa::Exclamacao);
    }
    grade.Foca();
    return false;
}

} // namespace zovi
