#pragma once

#include "delivery/gravacaoDeclaracao.h"
#include "platform/progresso.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>

namespace zovi {

// What the gate shows after verifying the declaration in hand.
struct VereditoGravacao {
    bool gravar = false;     // cmdGravar enabled
    bool pendencias = false; // cmdExibirpendencias enabled
    bool unidade = false;    // the unit frame enabled
    QString texto;           // lblmensagem
};

// A unit as the unit lists show it: its name and, in brackets, the folder it stands for (the
// program folder for the program's drive).
QString RotuloDaUnidade(const QString &unidade);

// The unit list of the gate: "A:" and "B:" for the removable media mounted now,
// then the program's drive, and the item selected.
struct UnidadesGravacao {
    QStringList itens;
    int selecionada = -1;
};

// The rules of the gate window frmConfirmaGerar: the chosen declarations in the
// order they were chosen, each made current and verified in turn, then written
// or passed over.
class ConfirmacaoGravacao {
public:
    explicit ConfirmacaoGravacao(QList<qint64> declaracoes);

    // The verification run; tests replace it.
    std::function<int(Progresso &)> verifica;

    static UnidadesGravacao PreparaUnidades();
    // The first of "A:", "B:" and "C:" whose folder can be read; the last one
    // tried when none.
    static QString PrimeiraUnidadeLegivel();

    int Indice() const { return indice; }
    int Quantidade() const { return int(declaracoes.size()); }
    // The DECLARACAO row of the declaration in hand (empty when it is gone).
    QSqlRecord Registro() const;

    // Makes the declaration in hand current, rebuilds its sheet index, clears its
    // earlier findings and verifies it. A verification that fails is reported and
    // forbids writing, unless the user asks to try again (Repetir), which runs it again.
    VereditoGravacao VerificaDeclaracaoSelecionada(Progresso &progresso);

    // Writes the declaration in hand; True when the gate passes on to the next
    // one (written, refused or failed), False when the user gave up at a unit
    // that was not ready.
    bool Gravar(DialogoGravacao &dialogo);

    // Passes to the next chosen declaration; False when there is none left.
    bool ProximaDeclaracao();

private:
    // One run of VerificaDeclaracaoSelecionada; a failure is thrown.
    VereditoGravacao Verifica(Progresso &progresso);

    QList<qint64> declaracoes;
    int indice = 0;
};

} // namespace zovi
