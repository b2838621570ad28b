#pragma once

#include "support/baseTeste.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace zovi::teste {

// What a declaration's trip through its file left: the file, whether it was written, validated
// and read back for its receipt, what the import said and the dumps on either side.
struct ResultadoIdaVolta {
    QString arquivo;
    bool gravada = false;
    bool valida = false; // ValidaArquivoDeclaracao
    bool recibo = false; // LeRecibo, with a transmission receipt beside the file
    QString falha;       // the last box of a failed write, validation or receipt reading
    bool rejeitada = false;
    QStringList caixas;   // the boxes the import showed
    QStringList erros;    // "line|record|field|code|kind" of each import error row
    qint64 importada = 0; // the imported declaration's key
    QStringList antes, depois;
};

// The "TABLE.column" names whose value the file does not carry: the order numbers of the
// operations and of the assets abroad, whose records follow the writer's sort and which the
// sheet's window numbers again when it opens.
QSet<QString> ColunasForaDoArquivo();

// A dump line as the file carries its texts: in upper case and without accents.
QString ComoNoArquivo(QString linha);

// The records of a written file after its header, but R9, sorted: each without its check value
// and its period or sequence (columns 5-8), which follows the order of the writer's sort.
QStringList RegistrosDoArquivo(const QString &caminho);

// The lines in which a file written again from its import differs from the first one, each
// "line n: first | again", byte for byte but for what the import changes by design: the
// header's column 151 (In_Importacao) and the header's own check value (columns 239-248).
QStringList DiferencasRegravado(const QString &primeiro, const QString &regravado);

// Makes the declaration current, recomputes it as the import does at its end and writes its
// file: the file's bytes, empty when the write failed.
QByteArray GravaDeclaracaoRecalculada(qint64 chave);

// A round trip over a fresh database: the declaration written to its file, the file validated,
// imported into another fresh database and both sides dumped (DespejoDeclaracao).
class TesteIdaVolta : public TesteComBase {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the declaration current and recomputes it, dumps it, writes and validates its file
    // and reads it back with a transmission receipt beside it as the receipt printout does,
    // then imports the file into a fresh database (years 2004 and 2005) and dumps the imported
    // declaration; the columns given are left out of both dumps.
    ResultadoIdaVolta IdaEVolta(qint64 chave, const QSet<QString> &semColunas = {});

    // "line|record|field|code|kind" of every import error row of the database.
    static QStringList ErrosImportacao();

private:
    // Closes the database and opens a fresh copy in another program folder.
    void AbreBaseNova();

    std::function<void()> montagemAnterior;
    PastaProgramaTemporaria outraPasta;
};

} // namespace zovi::teste
