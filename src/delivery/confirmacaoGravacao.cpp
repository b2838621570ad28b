/*
 * Runs the gate before a declaration is written: ConfirmacaoGravacao walks the chosen declarations
 * by one index. For the one in hand, VerificaDeclaracaoSelecionada makes it current, verifies it
 * and returns what the window enables; Gravar writes it, and ProximaDeclaracao moves on. The
 * verdict is read from the global counters QtdErros and QtdAvisos, and a cancelled writing from
 * the global flag GravacaoCancelada, so no other verification may run in between.
 */
#include "delivery/confirmacaoGravacao.h"

#include "declarations/exclusaoDeclaracoes.h"
#include "delivery/execucaoSeguranca.h"
#include "platform/unidades.h"
#include "shell/arvoreFichas.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "verification/verificacao.h"

namespace zovi {

namespace {
const QString TextoUnidade =
    QString::fromUtf8("Selecione a letra correspondente à unidade desejada "
                      "para gravação da declaração.");
const QString TextoErros = QString::fromUtf8("A declaração examinada apresenta erros que impedem a "
                                             "gravação para a entrega à OVN.");
const QString TextoAvisos =
    QString::fromUtf8("A declaração examinada apresenta pendências que não impedem sua entrega à "
                      "OVN. Verificar "
                      "se tais pendências se aplicam à situação específica do declarante.");
const QStringList UnidadesTestadas = {"A:", "B:", "C:"};

QString PastaDaUnidadeGravacao(const QString &unidade) {
    return unidade == UnidadePrograma ? DiretorioPrograma : PastaDaUnidade(unidade);
}
} // namespace

QString RotuloDaUnidade(const QString &unidade) {
    return unidade + " [" + PastaDaUnidadeGravacao(unidade) + "]";
}

ConfirmacaoGravacao::ConfirmacaoGravacao(QList<qint64> declaracoes)
    : verifica(VerificaPendencias), declaracoes(std::move(declaracoes)) {}

UnidadesGravacao ConfirmacaoGravacao::PreparaUnidades() {
    UnidadesGravacao unidades;
    const QStringList disquetes = UnidadesDisquete();
    for (const QString &unidade : disquetes + QStringList{UnidadePrograma})
        unidades.itens.append(RotuloDaUnidade(unidade));
    // The program's drive is the default; only with two removable units does another take its
    // place. With A:, B: and the program's drive listed, index 2 gives way to 1 when B: is the
    // first readable, and to 0 when neither is.
    unidades.selecionada = int(unidades.itens.size()) - 1;
    if (disquetes.size() == 2) {
        const int legivel = int(disquetes.indexOf(PrimeiraUnidadeLegivel()));
        unidades.selecionada = legivel >= 0 ? legivel : 0;
    }
    return unidades;
}

QString ConfirmacaoGravacao::PrimeiraUnidadeLegivel() {
    for (const QString &unidade : UnidadesTestadas) {
        const QString pasta = PastaDaUnidadeGravacao(unidade);
        if (!pasta.isEmpty() && PastaListavel(pasta))
            return unidade;
    }
    return UnidadesTestadas.last();
}

QSqlRecord ConfirmacaoGravacao::Registro() const {
    // The empty record past the end of the list makes Verifica return a verdict that enables
    // nothing.
    return indice < declaracoes.size() ? RegistroDeclaracao(declaracoes[indice]) : QSqlRecord();
}

VereditoGravacao ConfirmacaoGravacao::VerificaDeclaracaoSelecionada(Progresso &progresso) {
    // A failed run is no verdict; Repetir on its box runs the verification again.
    return RepeteAposErro([&] { return Verifica(progresso); }).value_or(VereditoGravacao{});
}

VereditoGravacao ConfirmacaoGravacao::Verifica(Progresso &progresso) {
    VereditoGravacao veredito;
    const QSqlRecord registro = Registro();
    if (registro.isEmpty())
        return veredito;
    CarregaDeclaracaoCorrente(registro);
    MontaArvoreFichas();
    // Findings of module 1 from an earlier run go before the new one; those of other modules stay.
    ExecutaComando("DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = 1",
                   {declaracoes[indice]});
    QtdErros = 0;
    QtdAvisos = 0;
    // A run that did not end is no verdict: a count left at 0 does not mean "no errors".
    if (verifica(progresso) < 0)
        return veredito;
    // Errors forbid the writing but leave the pending list open; warnings allow both. With 0
    // errors and 2 warnings all three controls are enabled and the text joins the warning with the
    // unit request.
    if (QtdErros > 0) {
        veredito.pendencias = true;
        veredito.texto = TextoErros;
        return veredito;
    }
    veredito.gravar = true;
    veredito.unidade = true;
    veredito.pendencias = QtdAvisos > 0;
    veredito.texto = QtdAvisos > 0 ? TextoAvisos + " " + TextoUnidade : TextoUnidade;
    return veredito;
}

bool ConfirmacaoGravacao::Gravar(DialogoGravacao &dialogo) {
    GravarDisqueteOVN(dialogo);
    if (GravacaoCancelada) {
        // The flag is global: it is cleared once read so that it does not still stand at the next
        // call.
        GravacaoCancelada = false;
        return false;
    }
    return true;
}

bool ConfirmacaoGravacao::ProximaDeclaracao() {
    ++indice;
    return indice < declaracoes.size();
}

} // namespace zovi
