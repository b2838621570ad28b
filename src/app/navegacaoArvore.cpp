/*
 * Keeps the trees of sheets as plain lists of nodes, one list per folder, and decides which node
 * is selected and which sheet a click opens. Nodes are built from the folder tables, and each
 * entry's IndiceNo points back to its node, so the two must change together. A click is first
 * recorded by RegistraCliqueNo and later resolved by EntradaParaAbrir. Between the two,
 * AtualizaNosFilhos can still undo it. The current node, the previous node and the expanded group
 * are program state shared with other code.
 */
#include "app/navegacaoArvore.h"

#include "shell/despachoFichas.h"
#include "shell/regrasPastas.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"

namespace zovi {

namespace {

const QString TabelaOperacoes = "TC_ENTRADAS_SAIDAS_EXTERIOR";
const QString TabelaEmpresas = "LE_LUCROS_EXTERIOR";
const QString TabelaEstabelecimentos = "IPI_ESTABELECIMENTOS";

bool PastaComGrupos(int pasta) {
    return aPastas[pasta].Legenda == PastaInformacoes || aPastas[pasta].Legenda == PastaIPI;
}

} // namespace

// Node indices count from 1, so node 3 sits at position 2 of the list; 0 and numbers past the end
// give null. The pointer goes stale once a node is added or the list is cleared.
const NoNavegacao *NavegacaoArvore::No(int pasta, int indice) const {
    return indice >= 1 && indice <= nos[pasta].size() ? &nos[pasta][indice - 1] : nullptr;
}

// An index without a node leaves the earlier selection in place.
void NavegacaoArvore::Seleciona(int pasta, int indice) {
    if (No(pasta, indice))
        selecionado[pasta] = indice;
}

// Index 0 is ignored, so callers can pass the result of NoDaEntrada or NoComTexto without checking
// it.
void NavegacaoArvore::Expande(int pasta, int indice, bool expande) {
    if (indice >= 1 && indice <= nos[pasta].size())
        nos[pasta][indice - 1].expandido = expande;
}

int NavegacaoArvore::EntradaDoNo(int pasta, int indice) const {
    const NoNavegacao *no = No(pasta, indice);
    return no ? no->entrada : 0;
}

int NavegacaoArvore::NoDaEntrada(int pasta, int entrada) const {
    if (entrada < 1 || entrada >= QtdEntradasPasta)
        return 0;
    // The stored index is believed only if the node found there still belongs to this entry;
    // otherwise the entry counts as having no node.
    const int indice = aNosPasta[pasta].IndiceNo[entrada];
    return EntradaDoNo(pasta, indice) == entrada ? indice : 0;
}

int NavegacaoArvore::NoComTexto(int pasta, const QString &texto) const {
    for (int i = 1; i <= nos[pasta].size(); ++i)
        if (nos[pasta][i - 1].texto == texto)
            return i;
    return 0;
}

// Capitals match the form in which RestauraNoLembrado compares texts with NoLembrado.
QString NavegacaoArvore::TextoSelecionado(int pasta) const {
    const NoNavegacao *no = No(pasta, selecionado[pasta]);
    return no ? no->texto.toUpper() : QString();
}

// The entries' indices are zeroed along with the nodes, or they would point into the lists filled
// next.
void NavegacaoArvore::LimpaArvores() {
    for (int i = 0; i < QtdPastas; ++i) {
        nos[i].clear();
        selecionado[i] = 0;
        aNosPasta[i].IndiceNo = {};
    }
    aberta = -1;
    ++geracao;
}

void NavegacaoArvore::MostraArvore(int pasta) {
    aberta = pasta;
}

// A sub-entry hangs under the node of its parent entry; without it, it gets no node.
int NavegacaoArvore::Adiciona(int pasta, int entrada) {
    // Returns the new node's index, or 0 when the parent has no node. The parent must therefore be
    // added before its sub-entries.
    const TypeNoPasta &entradas = aNosPasta[pasta];
    int pai = 0;
    if (entradas.Filho[entrada] == "1") {
        pai = NoDaEntrada(pasta, entradas.NoPai[entrada].toInt());
        if (pai == 0)
            return 0;
    }
    nos[pasta].append({entrada, pai, entradas.Titulo[entrada], false});
    // The size after the append is the new node's index: the first node added gets 1.
    aNosPasta[pasta].IndiceNo[entrada] = nos[pasta].size();
    return nos[pasta].size();
}

// Going up through the entries gives a parent its node before the sub-entries that follow it.
// Nodes are appended, so the tree is expected to be empty.
void NavegacaoArvore::PreencheNosPasta(int pasta) {
    TypeNoPasta &entradas = aNosPasta[pasta];
    for (int e = 1; e <= aPastas[pasta].QtdEntradas; ++e) {
        entradas.IndiceNo[e] = 0;
        if (entradas.Exibido[e])
            Adiciona(pasta, e);
    }
}

void NavegacaoArvore::AtualizaNosFilhos(int pasta, int ultima, int modo) {
    if (aberta != pasta || nos[pasta].isEmpty())
        return;
    const TypeNoPasta &entradas = aNosPasta[pasta];
    const int topo = GrupoDaEntrada(pasta, ultima);
    // Hiding only collapses the group; its nodes stay in the list, which is why the loop below
    // checks for them.
    if (modo == 0) {
        Expande(pasta, NoDaEntrada(pasta, topo), false);
        return;
    }
    if (CliqueNoPendente) {
        // A click not yet handled is undone.
        CliqueNoPendente = false;
        NoPastaCorrente = NoAnterior;
        Seleciona(pasta, NoAnterior);
        return;
    }
    QString ultimaChave;
    bool temFilhos = false;
    for (const NoNavegacao &no : nos[pasta])
        temFilhos = temFilhos || no.pai == NoPastaCorrente;
    if (!No(pasta, NoPastaCorrente) || !temFilhos) {
        // A group's sub-entries follow it directly, and the first entry not marked "1" ends it.
        // With the group at 4 and sub-entries 5 and 6, the walk stops at 7.
        for (int e = topo + 1; e <= aPastas[pasta].QtdEntradas && entradas.Filho[e] == "1"; ++e) {
            ultimaChave = entradas.Chave[e];
            // Nodes still there from an earlier showing are kept, not added twice.
            if (entradas.Exibido[e] && NoDaEntrada(pasta, e) == 0)
                Adiciona(pasta, e);
        }
    }
    ExpandeGrupoPasta(ultimaChave, pasta);
}

void NavegacaoArvore::ExpandeGrupoPasta(const QString &texto, int pasta) {
    const TypeNoPasta &entradas = aNosPasta[pasta];
    const int quantidade = aPastas[pasta].QtdEntradas;
    const bool informacoes = aPastas[pasta].Legenda == PastaInformacoes;
    int grupo = 0;
    for (int e = 1; e <= quantidade && grupo == 0; ++e)
        if ((entradas.Titulo[e] == texto) == informacoes)
            grupo = e;
    if (grupo == 0)
        return;
    Expande(pasta, NoDaEntrada(pasta, grupo), true);
    for (int e = grupo + 1; e <= quantidade && entradas.Filho[e] == "1"; ++e)
        if (entradas.TemFilhos[e] == "1" && entradas.Exibido[e])
            Expande(pasta, NoDaEntrada(pasta, e), true);
}

// The first argument is the group's caption, not an entry number. Nothing changes unless that
// group's node in the shown tree already has children.
void NavegacaoArvore::AtualizaTextoNoFilho(const QString &entrada, const QString &texto) {
    const QString mostrado = entrada == GrupoEstabelecimentos ? TextoEstabelecimento(texto) : texto;
    const int pasta = aberta;
    // Without an establishment number the node keeps its caption.
    if (pasta < 0 || mostrado.isEmpty())
        return;
    const int grupo = NoComTexto(pasta, entrada);
    bool temFilhos = false;
    for (const NoNavegacao &no : nos[pasta])
        temFilhos = temFilhos || (grupo != 0 && no.pai == grupo);
    if (!temFilhos)
        return;
    // The first sub-entry comes right after its group in the tables: for a group at entry 4 it is
    // entry 5.
    const int filho = EntradaDoNo(pasta, grupo) + 1;
    TypeNoPasta &entradas = aNosPasta[pasta];
    for (int i = grupo + 1; i <= nos[pasta].size(); ++i) {
        NoNavegacao &no = nos[pasta][i - 1];
        // The node is renamed only while it shows the last text put there or its original title.
        if (no.entrada == filho &&
            (no.texto == entradas.TextoExibido[filho] || no.texto == entradas.Titulo[filho])) {
            no.texto = mostrado;
            break;
        }
    }
    entradas.TextoExibido[filho] = mostrado;
}

// Only records the click; EntradaParaAbrir acts on it later.
void NavegacaoArvore::RegistraCliqueNo(int pasta, int indice) {
    if (MensagemAberta) {
        // The box is up: the click leaves the selection where it was.
        Seleciona(pasta, NoPastaCorrente);
        return;
    }
    NoPastaCorrente = indice;
    Seleciona(pasta, indice);
    CliqueNoPendente = true;
}

int NavegacaoArvore::EntradaParaAbrir(int pasta) {
    PastaCorrente = pasta;
    CliqueNoPendente = false;
    // From here on this node is the one an undone click returns to.
    NoAnterior = NoPastaCorrente;
    const int clicada = EntradaDoNo(pasta, NoPastaCorrente);
    if (clicada == 0 || !PastaComGrupos(pasta))
        return clicada;

    // Groups: fetch what the group's windows show, expand the group and move from a group node
    // down to the first sheet below it; the highlight follows.
    const TypeNoPasta &entradas = aNosPasta[pasta];
    const QString grupo = entradas.Titulo[GrupoDaEntrada(pasta, clicada)];
    bool expande = true;
    try {
        // A record is looked up only when none is chosen yet, so an earlier choice is kept.
        if (grupo == GrupoPrecosTransferencia) {
            for (const QString ficha : {"39", "41"})
                if (qint64 &operacao = OperacaoEscolhida(ficha); operacao == 0)
                    operacao = PrimeiroRegistroFicha(ficha, TabelaOperacoes);
        } else if (grupo == GrupoParticipacoesExterior) {
            if (SeqEmpresaCorrente == 0)
                SeqEmpresaCorrente = PrimeiroRegistroFicha("43", TabelaEmpresas);
        } else if (grupo == GrupoEstabelecimentos) {
            expande = ContaRegistrosDeclaracao(TabelaEstabelecimentos) > 0 &&
                      RegEstabelecimento.In_Seq_Estabelecimento != 0;
        }
    } catch (const ErroZovi &erro) {
        // Once the error is reported the click goes on, and expande is still true because the
        // failed call never assigned it.
        if (!TrataErro)
            throw;
        TrataErro(erro);
    }
    // Collapses the group expanded before, so that moving to another group leaves one open.
    if (!GrupoExpandido.isEmpty() && GrupoExpandido != grupo)
        Expande(pasta, NoDaEntrada(pasta, EntradaDoTitulo(pasta, GrupoExpandido)), false);
    GrupoExpandido = grupo;
    if (expande) {
        Expande(pasta, NoComTexto(pasta, grupo), true);
        ExpandeGrupoPasta(grupo, pasta);
        if (entradas.Ficha[clicada].isEmpty())
            Seleciona(pasta, ++NoPastaCorrente);
    }
    // Moves on node by node until an entry has a sheet. If node 3 is a group, node 4 a sub-group
    // without a sheet and node 5 has one, the step above goes to 4 and this loop to 5. Past the
    // last node the entry is 0, which ends the loop and is returned.
    for (int e = EntradaDoNo(pasta, NoPastaCorrente); e != 0 && entradas.Ficha[e].isEmpty();
         e = EntradaDoNo(pasta, NoPastaCorrente)) {
        Expande(pasta, NoPastaCorrente, true);
        Seleciona(pasta, ++NoPastaCorrente);
    }
    return EntradaDoNo(pasta, NoPastaCorrente);
}

// The first node whose entry opens the sheet wins; without a match the selection stays.
void NavegacaoArvore::VoltaAoNoDaFicha(int pasta, const QString &ficha) {
    for (int i = 1; i <= nos[pasta].size(); ++i) {
        if (aNosPasta[pasta].Ficha[EntradaDoNo(pasta, i)] == ficha) {
            NoPastaCorrente = i;
            Seleciona(pasta, i);
            return;
        }
    }
}

void NavegacaoArvore::TrataDuploCliqueNo(int pasta) {
    const int indice = selecionado[pasta];
    const int entrada = EntradaDoNo(pasta, indice);
    if (MensagemAberta || entrada == 0)
        return;
    const TypeNoPasta &entradas = aNosPasta[pasta];
    bool expande = PastaComGrupos(pasta);
    if (expande && entradas.Titulo[GrupoDaEntrada(pasta, entrada)] == GrupoEstabelecimentos) {
        try {
            expande = ContaRegistrosDeclaracao(TabelaEstabelecimentos) > 0;
        } catch (const ErroZovi &erro) {
            if (!TrataErro)
                throw;
            TrataErro(erro);
        }
    }
    // In folders without groups, or with no establishment recorded, the double click collapses the
    // node.
    if (!expande) {
        Expande(pasta, indice, false);
        return;
    }
    if (entradas.TemFilhos[entrada] == "1" || entradas.Filho[entrada] != "1")
        Expande(pasta, indice, true);
    if (entradas.Filho[entrada] == "1" &&
        entradas.TemFilhos[EntradaDoNo(pasta, indice - 1)] == "1") {
        Expande(pasta, indice - 1, true);
        PastaCorrente = pasta;
        Seleciona(pasta, NoPastaCorrente);
    }
}

int NavegacaoArvore::RestauraNoLembrado(int pasta) {
    Expande(pasta, 1, false);
    // A remembered node the folder no longer shows falls back to the folder's first node.
    int entrada = EntradaDoNo(pasta, 1);
    for (int i = 1; i <= nos[pasta].size(); ++i) {
        if (nos[pasta][i - 1].texto.toUpper() == NoLembrado) {
            entrada = EntradaDoNo(pasta, i);
            break;
        }
    }
    ExpandeGrupoPasta(NoLembrado, pasta);
    const TypeNoPasta &entradas = aNosPasta[pasta];
    // The search starts at the entry found above and accepts either the original title or the text
    // shown in its place. An empty folder gives entry 0, so the loop is skipped and 1 is returned.
    for (int e = entrada; e >= 1 && e <= aPastas[pasta].QtdEntradas; ++e) {
        if (entradas.Titulo[e].toUpper() == NoLembrado ||
            entradas.TextoExibido[e].toUpper() == NoLembrado)
            return entradas.IndiceNo[e] > 0 ? entradas.IndiceNo[e] : 1;
    }
    return 1;
}

} // namespace zovi
