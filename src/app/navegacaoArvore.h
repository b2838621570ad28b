#pragma once

#include "shell/arvoreFichas.h"
#include "store/erros.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace zovi {

// One node of a folder's tree as the user sees it: the entry it stands for (its key is "n" and
// the entry's Chave), the node it hangs under, its text and whether it is expanded.
struct NoNavegacao {
    int entrada = 0;
    int pai = 0; // index of the parent node (from 1); 0 at the top level
    QString texto;
    bool expandido = false;
};

// The navigation of the tree of sheets over the folder tables (aPastas, aNosPasta) and the
// selection state (NoPastaCorrente, PastaCorrente, GrupoExpandido, ...): which folder's tree is
// shown, the nodes it holds in the order they were added (indices from 1), which are expanded
// and which is selected. No widgets: the main window mirrors this model in its tree controls
// and opens the sheet that it names.
class NavegacaoArvore {
public:
    // The folder whose tree is shown, -1 when none.
    int PastaAberta() const { return aberta; }
    const QList<NoNavegacao> &Nos(int pasta) const { return nos[pasta]; }
    const NoNavegacao *No(int pasta, int indice) const;
    int Selecionado(int pasta) const { return selecionado[pasta]; }
    void Seleciona(int pasta, int indice);
    void Expande(int pasta, int indice, bool expande);

    // The entry of a node, 0 when there is no such node.
    int EntradaDoNo(int pasta, int indice) const;
    // The node of an entry (its IndiceNo, when that node still stands for it), 0 when none.
    int NoDaEntrada(int pasta, int entrada) const;
    // The first node with that text, 0 when none.
    int NoComTexto(int pasta, const QString &texto) const;

    // Every tree emptied and hidden.
    void LimpaArvores();
    // Counts the emptyings: a tree control built before the last one is stale.
    int Geracao() const { return geracao; }
    // Shows the folder's tree, empty; its nodes come from PreencheNosPasta.
    void MostraArvore(int pasta);
    // Adds a node for each shown entry of the folder.
    void PreencheNosPasta(int pasta);
    // Brings the shown tree in line after the sub-entries up to the entry were shown (mode 1)
    // or hidden (mode 0).
    void AtualizaNosFilhos(int pasta, int ultima, int modo);
    // Expands a group and its shown sub-groups.
    void ExpandeGrupoPasta(const QString &texto, int pasta);
    // Shows a text on the first sub-entry of the group with that caption in the shown tree.
    void AtualizaTextoNoFilho(const QString &entrada, const QString &texto);

    // The node clicked (RegistraCliqueNo); while a message box is up the selection stays.
    void RegistraCliqueNo(int pasta, int indice);
    // Reports a failed step of a click (a box with the error) and lets the click go on; without
    // it the error goes to the caller.
    std::function<void(const ErroZovi &)> TrataErro;

    // The click's steps before a sheet opens (AbreFichaSelecionada up to the sheet): a group
    // fetches what its windows show, expands, and the selection moves down to the first sheet
    // below it. The entry whose sheet opens, 0 when none.
    int EntradaParaAbrir(int pasta);
    // The sheet that stays open keeps its node selected.
    void VoltaAoNoDaFicha(int pasta, const QString &ficha);
    // The double click on the selected node (TrataDuploCliqueNo).
    void TrataDuploCliqueNo(int pasta);

    // The node to select when reopening the remembered one (NoLembrado) in the folder: node 1
    // collapsed, the group expanded; the folder's first node when it no longer has it.
    int RestauraNoLembrado(int pasta);
    // The selected node's text in capitals, "" when none.
    QString TextoSelecionado(int pasta) const;

private:
    int Adiciona(int pasta, int entrada);

    int aberta = -1;
    int geracao = 0;
    std::array<QList<NoNavegacao>, QtdPastas> nos;
    std::array<int, QtdPastas> selecionado{};
};

} // namespace zovi
