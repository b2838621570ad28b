#pragma once

#include "support/reciboTeste.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace zovi::teste {

// A declaration known by hand, read from its file in tests/sheets/engine/declaracoesConhecidas:
// the characteristics, the typed values, the values corrected after all of them were saved,
// the computed lines expected and, for a declaration taken to its receipt, the receipt's
// figures and printed texts; the working beside each.
struct DeclaracaoConhecida {
    struct Celula {
        QString ficha;
        int periodo = 0;
        int coluna = 1;
        QString campo; // Linha_NN, or a header field
        QString valor;
        QString conta; // the hand computation
        int linhaArquivo = 0;
    };
    QVariantMap perfil;
    QList<Celula> valores;
    QList<Celula> correcoes;
    QList<Celula> esperados;
    QList<ElementoReciboConhecido> recibo;
    QList<TextoImpressoConhecido> impressos;
};

// The known declaration of the file (its name in the folder), over PerfilDeclaracao.
DeclaracaoConhecida LeDeclaracaoConhecida(const QString &nome);

// The selection of the row that holds a cell: the sheet's table by the declaration, sheet,
// month or quarter and value column that it has.
QString FiltroCelula(const DeclaracaoConhecida::Celula &c, qint64 chave, QString &tabela,
                     QVariantList &valores);

// The values typed as a user types them: each sheet's grid built as its window opens it, each
// value clicked to its cell, typed and confirmed (the grid's edit check recomputes the column),
// a month's form of calculation chosen as its option does, and the sheet saved as its window
// saves it. Fails the test on a cell that takes no input or a value refused.
void DigitaNasFichas(const DeclaracaoConhecida &d);
// The same for the cells given (the corrections of a declaration already typed).
void DigitaNasFichas(const QList<DeclaracaoConhecida::Celula> &celulas);

// Every expected line as stored, with what differs.
QStringList ConfereValoresConhecidos(const DeclaracaoConhecida &d, qint64 chave);

// Every expected line that the sheet's record carries, as the written declaration file holds
// it, with what differs.
QStringList ConfereArquivoConhecido(const DeclaracaoConhecida &d, const QString &arquivo);

} // namespace zovi::teste
