#pragma once

#include "import/leituraEmCurso.h"
#include "support/alteracaoTeste.h"
#include "support/baseTeste.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zovi::teste {

// The header of a declaration file of exercise 2005 (248 characters).
QByteArray HeaderTeste();

// An R01 that passes every R01 check: a real-profit declaration of 11.222.333/0001-81 for the
// whole of 2004; the fields of the given layout orders replaced.
QByteArray R01Teste(const QList<QPair<int, QString>> &campos = {});

// Lines joined with CR LF, each ended by one.
QByteArray Arquivo(const QList<QByteArray> &linhas);
// The same with the lines' check values made again (RefazValoresControle): a file that the
// import's check of the whole file lets in, so that its records are read.
QByteArray ArquivoConferido(const QList<QByteArray> &linhas);

// RegDeclaracao as the record checks find it: a real-profit declaration of the CNPJ for the whole
// year, four quarters, none arbitrated; the reading's record sequence at 7.
void DeclaracaoDasChaves(const QString &cnpj, LeituraEmCurso &leitura);

// A test of the import over a fresh database: the years 2004 and 2005 set and no panel.
class TesteImportacao : public TesteComBase {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the bytes to a file of the program folder and imports it in the test's reading.
    void Importa(const QByteArray &bytes, const QString &nome = "teste.dec");

    // The texts of the boxes shown since the test began.
    QStringList Caixas() const;
    // "CO_SEQUENCIA|Co_Chave|No_Descricao|Nu_Mensagem|In_Mensagem" of every import error row of
    // the declaration, in the window's order.
    QStringList Erros(qint64 declaracao) const;
    int ContaDeclaracoes() const;

    // The test's reading: that of Importa, and the state the record routines are handed.
    LeituraEmCurso leitura;
};

} // namespace zovi::teste
