#include "sheets/screens/tecladoGrade.h"

#include "platform/caixaMensagem.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/colunasPeriodo.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/screens/celulasGrade.h"
#include "sheets/screens/estadoGrade.h"
#include "sheets/screens/gradeValores.h"
#include "sheets/screens/navegacaoGrade.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "store/perfilFicha.h"
#include "store/periodosDeclaracao.h"
#include "store/textos.h"

#include <QRegularExpression>

#include <algorithm>
#include <exception>

namespace zovi {

namespace {

// Masks that take letters.
const QString TextoCurto(10, '@');
const QString TextoLongo(30, '@');
const QString InicioDataFixa = "@@/@@/\\";

// The value column of the current grid column by the value columns the sheet has.
int ColunaValorDaFicha(const FichaEmMontagem &montagem, int coluna) {
    if (montagem.RegConfigFicha.Nu_Ult_Lin_Util_col3 != 0)
        return coluna % 3 == 2 ? 1 : coluna % 3 == 0 ? 2 : 3;
    if (montagem.RegConfigFicha.Nu_Ult_Lin_Util_col2 != 0)
        return coluna % 2 == 0 ? 1 : 2;
    return 1;
}

bool LetraOuSimbolo(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '(' || c == ')' ||
           c == '/' || c == ':' || c == ';';
}

// What the editor holds as the rules see it.
struct Editor {
    QString texto;
    int cursor;
    int selecao;
    bool editando;
};

// The length rule against the integer limit.
bool PassaTamanho(const Editor &e, const QString &valor, int limite) {
    if (e.cursor > 0 && valor.size() >= limite && e.selecao == 0)
        return false;
    if (valor.size() < limite)
        return true;
    return !(e.selecao == 0 && e.editando);
}

// The decimal rule: digits of the integer part up to the limit, of the decimals up to their
// places; a leading minus counts as an integer digit.
bool PassaDecimal(const Editor &e, int limite, int decimais) {
    const bool bloqueia = e.selecao == 0 && e.editando;
    const QString t = e.texto.trimmed();
    const int p = e.texto.indexOf(',') + 1;
    if (p == 0)
        return !(t.size() >= limite && bloqueia);
    const int inteiros = p - 1;
    const bool aposVirgula = e.cursor >= p;
    if (t.size() - decimais == p) {
        if (aposVirgula)
            return !bloqueia;
        return !(inteiros == limite && bloqueia);
    }
    if (!aposVirgula && inteiros == limite)
        return !bloqueia;
    return true;
}

// On a quarterly declaration with several value columns the caption names the period in view
// before the question about the sign.
void AtualizaLegendaAntesPergunta(GradeValores &grade) {
    FichaEmMontagem &montagem = grade.Montagem();
    if (RegDeclaracao.In_Forma_Apuracao.texto() != "2" || montagem.QtdColunasValor < 2)
        return;
    const int c = grade.ColunaCorrente();
    const int esquerda = grade.ColunaEsquerda();
    if (c < esquerda) {
        montagem.TrimestreColunaCorrente = Trimestre_Da_Coluna(montagem, c);
        grade.LegendaDivisao(1, TituloColunaPeriodo(montagem.TrimestreColunaCorrente));
        return;
    }
    montagem.TrimestreColunaCorrente = Trimestre_Da_Coluna(montagem, esquerda);
    if (montagem.TipoPeriodo == Periodicidade::Mensal) {
        const int mes = Mes_Da_Coluna(montagem, esquerda, FichaCorrente);
        if (mes >= 0 && mes < aMeses.size())
            grade.LegendaDivisao(1, aMeses[mes]);
    }
}

// Asks whether the amount is negative; Yes starts the cell with "-".
int PerguntaSinal(GradeValores &grade, const QString &codigo) {
    const int linha = grade.LinhaCorrente();
    const int coluna = grade.ColunaCorrente();
    AtualizaLegendaAntesPergunta(grade);
    MensagemHabilitada = true;
    const int resposta =
        ExibeMensagem(codigo, Caixa::SimNao + Caixa::Pergunta + Caixa::SegundoBotao);
    grade.ProcessaEventos();
    grade.Foca();
    grade.DefineColunaCorrente(coluna);
    VaiParaLinha(grade, linha);
    if (resposta != Caixa::RespSim)
        return 0;
    grade.DefineTextoEditor("-", 1);
    return 0;
}

const QString RecusaNegativo = QString::fromUtf8("Esta linha não admite valor negativo.");

int FiltraCaractere(int c, GradeValores &grade) {
    const FichaEmMontagem &montagem = grade.Montagem();
    const int r = grade.LinhaCorrente();
    if (r < 0 || grade.PrimeiraLinhaExibida() < 0)
        return c;
    if (r >= montagem.LinhasFicha.size())
        return 0;
    if (c == TeclaGrade::Enter || c == TeclaGrade::Retrocesso || c == TeclaGrade::Esc)
        return c;
    if (c < 32 || c > 122)
        return 0;

    const int colunaValor = ColunaValorDaFicha(montagem, grade.ColunaCorrente());
    const ColunaLinha &col = EstadoDaCelula(montagem, r, grade.ColunaCorrente());
    if (!CaptacaoDigitada(col.captacao)) {
        grade.EncerraEdicao();
        return 0;
    }
    const int kind = col.tipoValor.trimmed().toInt();
    const int decimais = col.decimais;
    const int limite = decimais > 0 ? col.tamanho - decimais - 1 : col.tamanho;
    const bool dataFixa = col.mascaraExibicao.startsWith(InicioDataFixa) &&
                          (montagem.RegConfigFicha.Nu_Ult_Lin_Util_col2 == 0 || colunaValor == 2);
    const QString &mascaraTeste = dataFixa ? col.mascaraLimpa : col.mascaraExibicao;
    const bool texto = mascaraTeste == TextoCurto || mascaraTeste == TextoLongo;

    Editor e{grade.TextoEditor(), grade.CursorEditor(), grade.SelecaoEditor(), grade.Editando()};
    if (e.editando && e.texto.contains('.')) {
        RemoveCaractere(e.texto, ".");
        e.texto = e.texto.trimmed();
        grade.DefineTextoEditor(e.texto, std::min<int>(e.cursor, e.texto.size()));
        e.cursor = grade.CursorEditor();
    }

    if (LetraOuSimbolo(c))
        return texto && PassaTamanho(e, e.texto, limite) ? c : 0;
    if (c == ',' || c == '.') {
        if (c == '.' && texto)
            return PassaTamanho(e, e.texto.trimmed(), limite) ? c : 0;
        if (decimais == 0)
            return 0;
        if (e.cursor == 0) {
            grade.DefineTextoEditor("0,", 2);
            return 0;
        }
        if (e.texto.contains(','))
            return 0;
        if (e.texto == "-") {
            if (c == '.')
                return 0;
            grade.DefineTextoEditor("-0,", 3);
            return 0;
        }
        return ',';
    }
    if (c == '-') {
        if (texto)
            return PassaTamanho(e, e.texto, limite) ? c : 0;
        if (kind < 2) {
            grade.AvisaRecusa(RecusaNegativo);
            return 0;
        }
        const bool tudoSelecionado = e.selecao > 0 && e.selecao == e.texto.size();
        if (e.editando && !tudoSelecionado && (e.texto.contains('-') || e.cursor != 0))
            return 0;
        if (kind == 2)
            return PerguntaSinal(grade, "001410");
        if (kind == 3)
            return PerguntaSinal(grade, "001390");
        return c;
    }
    if (c >= '0' && c <= '9') {
        if (kind >= 2 && e.editando && e.cursor == 0 && e.selecao == 0 && e.texto.startsWith('-'))
            return 0;
        if (decimais > 0)
            return PassaDecimal(e, limite, decimais) ? c : 0;
        return PassaTamanho(e, e.texto.trimmed(), limite) ? c : 0;
    }
    return 0;
}

// Whether a number typed whole fits the line: a minus only where the line takes negative
// values, counted as an integer digit; integer digits up to the limit, decimals up to their
// places.
bool NumeroCabe(const QString &numero, int limite, int decimais, bool negativo) {
    static const QRegularExpression forma("^(-?)([0-9]*)(?:,([0-9]*))?$");
    const QRegularExpressionMatch m = forma.match(numero);
    if (!m.hasMatch() || (!m.captured(1).isEmpty() && !negativo))
        return false;
    if (m.hasCaptured(3) && (decimais == 0 || m.captured(3).size() > decimais))
        return false;
    return m.captured(1).size() + m.captured(2).size() <= limite;
}

// Tab, Enter, Up and Shift+Tab: a sheet of percentages and values (36) has moves of its own.
void Avanca(GradeValores &grade, int &tecla) {
    if (ColunasDoCodigo(FichaCorrente).percentualEValor)
        Avanca_Ficha36(grade, tecla);
    else
        Move_Celula_Seguinte(grade, tecla);
}

void Sobe(GradeValores &grade, int &tecla, int shift) {
    if (ColunasDoCodigo(FichaCorrente).percentualEValor)
        Sobe_Ficha36(grade, tecla, shift);
    else
        Move_Celula_Anterior(grade, tecla, shift);
}

} // namespace

void Grid_KeyDown(int &tecla, int shift, GradeValores &grade) {
    FichaEmMontagem &montagem = grade.Montagem();
    using namespace TeclaGrade;
    montagem.GridPronto = true;
    if (tecla == MenosNumerico || tecla == F1 || (tecla == F4 && (shift & Alt)))
        return;
    if ((tecla == Insert && (shift & Shift)) || (tecla >= F2 && tecla <= F12)) {
        tecla = Nenhuma;
        return;
    }
    try {
        UltimaTeclaGrid = tecla;
        LimiteSuperiorGrid = montagem.ArrayGrid.Linhas() - 1;
        const ListaLinhas &digitaveis =
            ListasDoPeriodo(montagem, grade.ColunaCorrente()).Digitaveis;
        UltimaLinhaDigitavel = digitaveis.Elementos().last();
        switch (tecla) {
        case Tab:
            if (shift == 0)
                Avanca(grade, tecla);
            else if (shift == Shift)
                Sobe(grade, tecla, shift);
            break;
        case Enter:
            if (grade.Editando()) {
                const QString t = grade.TextoEditor().trimmed();
                const QString limpo = SinalIsolado(t) ? "0" : t;
                grade.DefineTextoEditor(limpo, limpo.size());
            }
            Avanca(grade, tecla);
            break;
        case PageUp:
            Move_Pagina_Acima(grade, digitaveis);
            tecla = Nenhuma;
            break;
        case PageDown:
            Move_Pagina_Abaixo(grade, digitaveis);
            tecla = Nenhuma;
            break;
        case End:
            Move_Ultima_Linha(grade, digitaveis);
            tecla = Nenhuma;
            break;
        case Home:
            Move_Primeira_Linha(grade, digitaveis);
            tecla = Nenhuma;
            break;
        case Esquerda:
            Move_Coluna_Esquerda(grade, tecla);
            break;
        case Acima:
            Sobe(grade, tecla, shift);
            break;
        case Direita:
            Move_Coluna_Direita(grade, tecla);
            break;
        case Abaixo:
            if (ColunasDoCodigo(FichaCorrente).percentualEValor)
                Desce_Ficha36(grade, tecla);
            else
                Move_Linha_Abaixo(grade, tecla);
            break;
        default:
            break;
        }
    } catch (const std::exception &) {
        tecla = Nenhuma;
        grade.Foca();
    }
}

bool CaptacaoDigitada(int captacao) {
    return captacao != 0 && captacao != CaptacaoTotal && captacao != CaptacaoProtegida &&
           captacao != CaptacaoNaoAplicavel;
}

bool Grid_Paste(const QString &texto, GradeValores &grade) {
    const FichaEmMontagem &montagem = grade.Montagem();
    const int r = grade.LinhaCorrente();
    if (r < 0 || r >= montagem.LinhasFicha.size() || grade.PrimeiraLinhaExibida() < 0)
        return true;
    const int colunaValor = ColunaValorDaFicha(montagem, grade.ColunaCorrente());
    const ColunaLinha &col = EstadoDaCelula(montagem, r, grade.ColunaCorrente());
    if (!CaptacaoDigitada(col.captacao))
        return true; // the typing refuses it
    const bool dataFixa = col.mascaraExibicao.startsWith(InicioDataFixa) &&
                          (montagem.RegConfigFicha.Nu_Ult_Lin_Util_col2 == 0 || colunaValor == 2);
    const QString &mascaraTeste = dataFixa ? col.mascaraLimpa : col.mascaraExibicao;
    if (mascaraTeste == TextoCurto || mascaraTeste == TextoLongo)
        return true;

    // What the cell would hold: the paste over the value, or put into the open editor at the
    // caret (over a selection, the paste alone).
    QString resultado = texto;
    if (grade.Editando() && grade.SelecaoEditor() == 0) {
        QString atual = grade.TextoEditor();
        RemoveCaractere(atual, ".");
        const int cursor = std::min<int>(grade.CursorEditor(), atual.size());
        resultado = atual.left(cursor) + texto + atual.mid(cursor);
    }
    const int decimais = col.decimais;
    const int limite = decimais > 0 ? col.tamanho - decimais - 1 : col.tamanho;
    if (NumeroCabe(resultado.trimmed(), limite, decimais, col.tipoValor.trimmed().toInt() >= 2))
        return true;
    MensagemHabilitada = true;
    ExibeMensagem("001450", Caixa::Critico, {}, montagem.LinhasFicha[r].item);
    grade.Foca();
    return false;
}

int Grid_KeyPress(int caractere, GradeValores &grade) {
    try {
        return FiltraCaractere(caractere, grade);
    } catch (const std::exception &erro) {
        MostraCaixa("Grid_KeyPress " + QString::fromUtf8(erro.what()), Caixa::Ok, TituloAplicacao);
        return caractere;
    }
}

} // namespace zovi
