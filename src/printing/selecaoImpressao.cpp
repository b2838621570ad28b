/*
 * Keeps the state of the print selection: which declarations are chosen, whether they print
 * complete or by folders, and whether Ok is available. Unchecking the complete option lists the
 * declaration's folders in TabImpress and remembers its key in DeclaracaoPastas. Confirma later
 * marks the picked folders under that key and hands the choice to the print box through
 * aDeclaracoesImpressao and aPastasImpressao.
 */
#include "printing/selecaoImpressao.h"

#include "shell/arvoreFichas.h"
#include "shell/estadoComandos.h"
#include "shell/lancadorDialogos.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/indiceFichas.h"

namespace zovi {

void SelecaoImpressao::HabilitaOk(bool habilitado) {
    OkHabilitado = habilitado;
    OkPadrao = habilitado;
}

void SelecaoImpressao::AtualizaOpcaoCompleta(int selecionadas, const QSqlRecord &corrente) {
    aPastasImpressao.clear();
    // Folders belong to one declaration, so the option can be unchecked only while exactly one is
    // selected.
    OpcaoHabilitada = selecionadas == 1;
    if (!OpcaoMarcada) {
        // Checking it runs its click rule; the state of Ok set by the caller stays.
        const bool habilitado = OkHabilitado, padrao = OkPadrao;
        OpcaoClicada(true, corrente);
        OkHabilitado = habilitado;
        OkPadrao = padrao;
    }
    OpcaoMarcada = true;
}

// Ok is set before the option is refreshed, because AtualizaOpcaoCompleta preserves the state it
// finds; with nothing selected, Ok stays off even though checking the option would turn it on.
void SelecaoImpressao::SelecaoDeclaracoes(int selecionadas, const QSqlRecord &corrente) {
    if (selecionadas == 1)
        aPastasImpressao.clear();
    HabilitaOk(selecionadas > 0);
    AtualizaOpcaoCompleta(selecionadas, corrente);
}

void SelecaoImpressao::OpcaoClicada(bool marcada, const QSqlRecord &corrente) {
    if (marcada) {
        OpcaoMarcada = true;
        Cresceu = false;
        ImpressaoDeclaracaoCompleta = true;
        LimparPastas = true;
        aPastasImpressao.clear();
        HabilitaOk(true);
        return;
    }
    // The folders first: when they cannot be listed, the option stays as it was.
    MontaGridPastas(corrente);
    OpcaoMarcada = false;
    HabilitaOk(false);
    ImpressaoDeclaracaoCompleta = false;
    // Fixes the declaration whose folders are listed; Confirma and DesmarcaPastas use this key,
    // not the current row.
    DeclaracaoPastas = corrente.value("In_Declaracao").toLongLong();
    ListarPastas = true;
    Cresceu = true;
}

void SelecaoImpressao::SelecaoPastas(int pastasSelecionadas, int declaracoesSelecionadas) {
    if (pastasSelecionadas > 0 || OpcaoMarcada) {
        // With no declaration selected, Ok keeps its present state.
        if (declaracoesSelecionadas > 0)
            HabilitaOk(true);
    } else {
        HabilitaOk(false);
    }
}

// Returns true when the selection should go on to all, with Ok enabled. When everything is already
// selected, which includes an empty list (0 of 0), it returns false with Ok off.
bool SelecaoImpressao::Todas(int selecionadas, int total, const QSqlRecord &corrente) {
    if (!OpcaoMarcada)
        OpcaoClicada(true, corrente);
    OpcaoMarcada = true;
    OpcaoHabilitada = false;
    if (selecionadas == total) {
        HabilitaOk(false);
        return false;
    }
    aPastasImpressao.clear();
    HabilitaOk(true);
    return true;
}

void SelecaoImpressao::Confirma(const QList<qint64> &declaracoes, const QList<int> &pastas) {
    aDeclaracoesImpressao.clear();
    for (qint64 chave : declaracoes)
        aDeclaracoesImpressao.append(chave);
    aDeclaracoesImpressao.append(0); // the upper bound is the count: the last is not used
    if (OpcaoMarcada) {
        ImpressaoDeclaracaoCompleta = true;
        aPastasImpressao.clear();
    } else {
        aPastasImpressao = Verifica_Selecao(DeclaracaoPastas, pastas);
    }
    Lancador().frmMsgImpressao();
}

void SelecaoImpressao::DesmarcaPastas() {
    if (!OpcaoMarcada)
        ExecutaComando("UPDATE TabImpress SET In_Selec = 0 WHERE DeclaSelec = ?",
                       {DeclaracaoPastas});
}

// Empties the table for all declarations, so the next unchecking builds its folder list anew.
void SelecaoImpressao::Cancela() {
    Transacao transacao;
    ExecutaComando("DELETE FROM TabImpress");
    transacao.Confirma();
}

void SelecaoImpressao::MontaGridPastas(const QSqlRecord &declaracao) {
    // Must come first: the key and the index read below are those of the current declaration.
    CarregaDeclaracaoCorrente(declaracao);
    MontaArvoreFichas();
    const qint64 chave = RegDeclaracao.In_Declaracao;
    // Existing rows are kept along with their marks. Any row counts as a full list, which is why
    // the inserts below are confirmed together.
    if (ValorUnico("SELECT count(*) FROM TabImpress WHERE DeclaSelec = ?", {chave}).toInt() > 0)
        return;
    Transacao transacao;
    QString anterior;
    for (const auto &linha : IndiceFichas) {
        const QString pasta = linha[IndiceFicha::NomePasta];
        // Only neighbouring repeats are merged: rows "A", "A", "B" give two folders, and "A" takes
        // the number of its first row.
        if (pasta == anterior)
            continue;
        anterior = pasta;
        if (pasta.trimmed().isEmpty())
            continue;
        ExecutaComando("INSERT INTO TabImpress (DeclaSelec, Nu_Pasta, Pasta, In_Selec) "
                       "VALUES (?, ?, ?, 0)",
                       {chave, linha[IndiceFicha::Pasta].toInt(), pasta});
    }
    transacao.Confirma();
}

// Only sets marks, so folders marked earlier and not reset by DesmarcaPastas are returned too. The
// names come in folder number order, whatever the order of picking.
QStringList SelecaoImpressao::Verifica_Selecao(qint64 declaracao, const QList<int> &pastas) {
    for (int pasta : pastas)
        ExecutaComando("UPDATE TabImpress SET In_Selec = 1 WHERE DeclaSelec = ? AND Nu_Pasta = ?",
                       {declaracao, pasta});
    QStringList nomes;
    QSqlQuery marcadas = Executa("SELECT Pasta FROM TabImpress WHERE DeclaSelec = ? AND "
                                 "In_Selec = 1 ORDER BY Nu_Pasta",
                                 {declaracao});
    while (marcadas.next())
        nomes.append(marcadas.value(0).toString());
    return nomes;
}

} // namespace zovi
