#pragma once

#include <QList>
#include <QSqlRecord>
#include <QStringList>

namespace zovi {

// The rules of the print selection dialog, without its widgets: which declarations and folders
// print, the state of Ok and of the "Declaração completa" option, and the folder rows of the
// work table TabImpress.
class SelecaoImpressao {
public:
    // State the dialog shows.
    bool OkHabilitado = false;
    bool OkPadrao = false; // else Cancel is the default button
    bool OpcaoMarcada = true;
    bool OpcaoHabilitada = false;
    bool Cresceu = false; // the folder list is shown under the declarations
    // The declaration whose folders are listed.
    qint64 DeclaracaoPastas = 0;

    // The declaration list's selection or current row changed; `corrente` is the DECLARACAO
    // row of the current line.
    void SelecaoDeclaracoes(int selecionadas, const QSqlRecord &corrente);
    // The option was clicked to the state given.
    void OpcaoClicada(bool marcada, const QSqlRecord &corrente);
    // The folder selection changed.
    void SelecaoPastas(int pastasSelecionadas, int declaracoesSelecionadas);
    // "&Todas": when every declaration is selected, none; else all. Returns whether all are to be
    // selected.
    bool Todas(int selecionadas, int total, const QSqlRecord &corrente);
    // Ok: the print request (the keys in selection order; the chosen Nu_Pasta of the listed
    // declaration), then the print form. The form prints or reports its own errors: an error
    // thrown here comes before anything printed.
    void Confirma(const QList<qint64> &declaracoes, const QList<int> &pastas);
    // After Ok's print: the chosen folders unmarked.
    void DesmarcaPastas();
    // Cancel: TabImpress emptied in one transaction.
    static void Cancela();

    // Loads the declaration as the current one with its sheet index and writes its folder rows,
    // once per declaration.
    static void MontaGridPastas(const QSqlRecord &declaracao);
    // Marks the chosen folders and returns the names of the marked ones in folder order.
    static QStringList Verifica_Selecao(qint64 declaracao, const QList<int> &pastas);

    // Tells the dialog to clear the folder grid's selection (the option checked) or to list the
    // folders of DeclaracaoPastas again (unchecked).
    bool LimparPastas = false;
    bool ListarPastas = false;

private:
    void AtualizaOpcaoCompleta(int selecionadas, const QSqlRecord &corrente);
    void HabilitaOk(bool habilitado);
};

} // namespace zovi
