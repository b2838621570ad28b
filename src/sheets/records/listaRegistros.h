#pragma once

#include "store/controleDados.h"
#include "store/moeda.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zovi {

class ErroZovi;

// A check that refuses the Ok: its message and the column whose input takes the focus.
struct FalhaRegistro {
    QString codigo;
    QString campo;
    bool operator==(const FalhaRegistro &) const = default;
};

// A database failure of a record-list sheet: the coded error box, or a plain one with the
// error's number and description when the reporter has no message for it. True when the answer
// asks to try the step again (Repetir on a full disk's box).
bool RelataErroRegistros(const ErroZovi &erro);

// One family of record-list sheets, without its window: the sheet's rows for the current
// declaration, the family's mode string ("GRID", "INCLUIR", "ALTERAR") and the record being
// included or changed. That record is a buffer: nothing reaches the table before Ok, which
// stores it, the rows it owns elsewhere and the renumbering in one transaction of bound values
// and reads its key back; Cancelar drops it.
class ListaRegistros {
public:
    // modo: the family's global mode string; chave: the counter column of the table ("rowid"
    // for a table without one).
    ListaRegistros(QString &modo, QString ficha, QString tabela, QString chave);
    virtual ~ListaRegistros() = default;
    ListaRegistros(const ListaRegistros &) = delete;
    ListaRegistros &operator=(const ListaRegistros &) = delete;

    const QString &Ficha() const { return ficha; }
    const QString &Tabela() const { return tabela; }
    const QString &Modo() const { return modo; }
    bool Incluindo() const;
    bool Alterando() const;
    bool Editando() const { return Incluindo() || Alterando(); }

    // The rows in the family's order.
    ControleDados &Lista() { return lista; }
    const ControleDados &Lista() const { return lista; }
    int Quantidade() const { return lista.rowCount(); }
    // The sheet's row limit (by default its Nu_Max_Linhas in the sheet dictionary; 0 for none).
    virtual int Limite() const;
    bool PodeIncluir() const;
    qint64 SeqDaLinha(int linha) const;
    int LinhaDoSeq(qint64 seq) const;

    // Load: mode "GRID", the list bound and read, the rows renumbered. Both report a database
    // failure and answer false.
    bool Carrega();
    bool AtualizaLista();

    // Begin inclusion: the buffer holds the family's defaults. Begin change: the row's values.
    void IniciaInclusao();
    void IniciaAlteracao(int linha);

    QVariant Valor(const QString &coluna) const;
    QString Texto(const QString &coluna) const;
    Moeda ValorMoeda(const QString &coluna) const;
    void DefineValor(const QString &coluna, const QVariant &valor);
    void DefineMoeda(const QString &coluna, Moeda valor);
    // The key of the row being changed; 0 while including or browsing.
    qint64 SeqEditado() const { return seqEditado; }

    // Ok: the checks in order, the first failure shown (critical, with the mode string) and
    // kept; then the store. False leaves the record in edit: a refused check, or a database
    // failure reported to the user with the tables as they were.
    bool Grava();
    const std::optional<FalhaRegistro> &UltimaFalha() const { return ultimaFalha; }
    // The key of the record stored last.
    qint64 SeqGravado() const { return seqGravado; }

    // Cancelar: mode "GRID", the buffer dropped, the list read again.
    void Cancela();

    // Excluir: mode "GRID", the confirmation; on Yes the row is deleted and the others
    // renumbered. True when a row was deleted.
    bool Exclui(int linha);

protected:
    // The list's record source.
    virtual void VinculaLista(ControleDados &lista) = 0;
    // The columns that Ok writes from the buffer (inclusion and change).
    virtual QStringList ColunasGravadas() const = 0;
    // The buffer when an inclusion begins.
    virtual QHash<QString, QVariant> ValoresIniciais() const { return {}; }
    // The columns no input holds, written by an inclusion besides In_Declaracao.
    virtual QHash<QString, QVariant> ValoresDaInclusao() const { return {}; }
    // The checks of Ok; the first failure, or none.
    virtual std::optional<FalhaRegistro> Critica() = 0;
    // Before the store: the columns computed from others (names looked up by code).
    virtual void CompletaRegistro() {}
    // After the first check passed and before the store (a notice).
    virtual void AntesDeGravar() {}
    // In the store's transaction, once the row is written: rows of other tables.
    virtual void AposGravar(qint64 /*seq*/, bool /*inclusao*/) {}
    // The order number rewritten 1, 2, 3 ... in the list's order; "" when the family has none.
    virtual QString ColunaOrdem() const { return {}; }
    // The declaration key an inclusion writes; "" for a table whose rows belong to the
    // declaration through a parent row.
    virtual QString ColunaDeclaracao() const { return "In_Declaracao"; }
    // The confirmation of Excluir.
    virtual QString CodigoExclusao() const { return "001460"; }
    // After the list was loaded, and after a row was deleted (the list read again).
    virtual void AposCarregar() {}
    virtual void AposExcluir() {}

    // Shows a check's message (critical, Ok) with the mode string.
    void MostraMensagem(const QString &codigo, int estilo) const;

    QHash<QString, QVariant> registro;

private:
    void Renumera();
    qint64 Insere();
    void Atualiza();

    QString &modo;
    QString ficha;
    QString tabela;
    QString chave;
    ControleDados lista;
    qint64 seqEditado = 0;
    qint64 seqGravado = 0;
    std::optional<FalhaRegistro> ultimaFalha;
};

} // namespace zovi
