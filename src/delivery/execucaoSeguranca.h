#pragma once

#include "delivery/restauracaoCopia.h"
#include "platform/progresso.h"
#include "store/descricoes.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

#include <functional>

namespace zovi {

// Help topics of the two dialogs.
constexpr int AjudaCopiaSeguranca = 6013;
constexpr int AjudaRecuperaCopia = 6014;

// The progress window of a run: its bar and the four labels of the declaration at hand.
class JanelaSeguranca : public Progresso {
public:
    virtual void MostraDeclaracao(const DadosConfirmacao &dados) = 0;
};

// The backup destination of the backup dialog: any folder but one on an optical disc, whose
// free and total space are kept in EspacoLivreDestino and EspacoTotalDestino.
class DestinoCopia {
public:
    // The kind of storage of a folder ("5" an optical disc); tests replace it.
    std::function<QString(const QString &)> tipoUnidade;

    DestinoCopia();
    const QString &Pasta() const { return pasta; }

    // The folder chosen: refused with its message when it is on an optical disc or cannot be
    // listed (the destination goes back to the program folder's root); else its space is
    // read. False when refused.
    bool MudaUnidadeCopia(const QString &nova);

private:
    QString pasta;
};

// The root of the program folder's storage: where both dialogs start.
QString RaizPastaPrograma();

// True when the folder exists and its entries can be listed.
bool PastaListavel(const QString &pasta);

// The progress window's run: every chosen declaration copied in turn (the writer tried again
// while it asks for it), stopping when the run is interrupted.
void ExecutaGravacaoCopias(const QString &pasta, const QList<QSqlRecord> &declaracoes,
                           JanelaSeguranca &janela);

// Every chosen backup restored in turn; a file that fails the check is reported and passed over.
// The end says how many of the chosen ones were restored.
void ExecutaRecuperacaoCopias(const QList<ItemListaCopia> &itens, JanelaSeguranca &janela);

// The labels of a list row of the restore dialog.
DadosConfirmacao DadosItemCopia(const ItemListaCopia &item);

} // namespace zovi
