#pragma once

#include "store/erros.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace zovi {

// True exactly while a coded box is up: handlers that a box's own event loop can run check it.
inline bool MensagemAberta = false;
// In editing mode a coded box is shown only while this is True.
inline bool MensagemHabilitada = true;
// Named in the (hidden) caption of error boxes.
inline QString RotinaCorrente;
inline QString OperacaoCorrente;

// Marks a six-digit message code held in a table or variable, so that the database build can
// check that it has a text.
inline QString CodigoMensagem(const char *codigo) {
    return QString::fromLatin1(codigo);
}

// Reads the message table into memory; the program's database calls it when it opens, so that
// the texts are at hand when the database no longer reads. A table that does not read is read
// again at the next lookup.
void LeMensagens();

// The message's text, or the "not available" text with the code; read from memory, never from a
// database that fails.
QString TextoMensagem(const QString &codigo);

// Replaces "#1".."#4" by the run of given parameters from the first on, then "##" by CR LF.
QString MontaTextoMensagem(QString texto, const QVariant &p1 = {}, const QVariant &p2 = {},
                           const QVariant &p3 = {}, const QVariant &p4 = {});

// The out-of-range message ("001450") naming the order or item of its line; for a value that
// belongs to no line, the text ends where the line would be named.
QString TextoForaDoLimite(const QString &linha = {});

// Shows a coded message and returns the button pressed, or 0 when no box was shown. The caption
// is accepted and not shown: every box carries the application title. An invalid QVariant is a
// missing parameter; the mode "GRID" is the same as none.
int ExibeMensagem(const QString &codigo, int estilo = 0, const QString &titulo = {},
                  const QVariant &p1 = {}, const QVariant &p2 = {}, const QVariant &p3 = {},
                  const QVariant &p4 = {}, const QString &modo = {});

// Runs after each coded box has closed, once MensagemAberta is False again (the sheet engine
// writes a save that the box held back); an empty function removes it.
void DefineAposMensagem(std::function<void()> acao);

// Reports a run-time error by code and returns the button pressed, 7 for errors that only
// inform, or 2010 (no box) for errors outside the reporter's table.
int ExibeErro(long numero, const QString &descricao = {});
constexpr int ErroNaoReportado = 2010;

// ExibeErro; an error outside its table shows as "<number> - <text>" in a box that only
// informs. ExibeErro's answer (ErroNaoReportado for the text's box).
int ExibeErroOuTexto(long numero, const QString &descricao);

// True for the answers of an error box that ask to try the failed step again: Repetir and Sim.
bool PedeNovaTentativa(int resposta);
// Shows the error (ExibeErroOuTexto) under the arrow pointer: true when the answer asks to try
// the failed step again.
bool ReportaEPedeNovaTentativa(const ErroZovi &erro);
// Shows the error as ExibeErro does (none for an error outside its table): true when the answer
// asks to try the failed step again.
bool ExibeEPedeNovaTentativa(const ErroZovi &erro);

// Runs the step; a failure is reported and the step runs again, from its start, while the answer
// asks for it. As RepeteEnquantoPedido: nullopt, or false for a step that returns nothing, when
// the user gave up.
template <class Passo> auto RepeteAposErro(Passo passo) {
    return RepeteEnquantoPedido(passo, ReportaEPedeNovaTentativa);
}

// Reports an error once per flag: the first call sets the flag and shows the error.
void TrataErroUmaVez(int &reportado, long numero, const QString &descricao = {});

// Top-left corner of a form centred horizontally and placed 500 twips below the vertical
// centre of the screen; all sizes in twips.
struct PosicaoTwips {
    int esquerda;
    int topo;
};
PosicaoTwips PosicaoCentralizada(int larguraTela, int alturaTela, int larguraForm, int alturaForm);

} // namespace zovi
