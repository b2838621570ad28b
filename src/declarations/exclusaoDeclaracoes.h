#pragma once

#include <QList>
#include <QSqlRecord>

namespace zovi {

// The number of declarations selected when the delete list's Ok was pressed.
inline qint16 QtdSelecionadas = 0;

// Deletes a declaration chosen in the delete dialog and everything of it (ExcluiDeclaracao);
// deleting the open declaration clears the current declaration.
void ExcluiDeclaracaoEscolhida(qint64 In_Declaracao);

// The DECLARACAO row of a key; an empty record when there is none.
QSqlRecord RegistroDeclaracao(qint64 In_Declaracao);

// The rows selected in the delete list, in the order in which they were selected.
class SelecaoDeclaracoes {
public:
    void Seleciona(qint64 chave);
    void Deseleciona(qint64 chave);
    void Limpa() { chaves.clear(); }
    // "&Todas": with every listed row selected, none; otherwise all of them, first to last.
    // True when rows are selected afterwards.
    bool Todas(const QList<qint64> &listadas);

    const QList<qint64> &Chaves() const { return chaves; }

private:
    QList<qint64> chaves;
};

// The confirmation asked declaration by declaration, in selection order.
class ConfirmacaoExclusao {
public:
    explicit ConfirmacaoExclusao(QList<qint64> selecionadas) : chaves(std::move(selecionadas)) {}

    int Indice() const { return indice; }
    int Quantidade() const { return int(chaves.size()); }
    bool Terminou() const { return indice >= Quantidade(); }
    // The declaration being asked about.
    qint64 Atual() const { return Terminou() ? 0 : chaves[indice]; }

    // "&Sim": deletes the declaration asked about and moves to the next.
    void Sim();
    // "&Não": keeps it and moves to the next.
    void Nao() { ++indice; }

private:
    QList<qint64> chaves;
    int indice = 0;
};

} // namespace zovi
