#pragma once

#include "platform/progresso.h"

#include <QString>

#include <functional>

namespace zovi {

struct LeituraEmCurso;

// What the import shows while it runs: the progress bar and the declaration's panel.
class PainelImportacao : public Progresso {
public:
    virtual void MostraDeclaracao(const QString &nome, const QString &cnpj, const QString &ano,
                                  const QString &tipo) = 0;
};

// Installs the dialog's panel (nullptr: nothing shown).
void DefinePainelImportacao(PainelImportacao *painel);

// Fills the panel from RegDeclaracao.
void Atualiza_Pic();

// The reader of a record type ("R02", "R04" ...), handed the reading and the sheet index of the
// record. A reader consumes its record (a parent's reader also its children), leaves
// PosicaoArquivo at the next line and SequenciaRegistro counted. Types without a reader are
// skipped (LerDummy).
using LeitorRegistro = std::function<void(LeituraEmCurso &leitura, int &indice)>;
// Installs the reader of a record type; an empty function restores the program's own reader
// (or removes the reader of a type that has none).
void DefineLeitorRegistro(const QString &tipo, LeitorRegistro leitor);

// Reads the header at byte 1; True when accepted.
bool LerHeader(LeituraEmCurso &leitura);

// Imports the declaration file of the reading's CaminhoImportacao: the whole file checked as the
// writer left it (ConfereConteudoDeclaracao) and refused when it is not, before anything is
// written; then header, R01 and the new declaration, every record through its reader, then the
// finalisation (markers, recalculation) or nothing for the dialog to remove. Leaves
// ImportacaoRejeitada, DeclaracaoTemporaria and IdDeclaracaoImportada in the reading for the
// dialog.
void LerDisquete(LeituraEmCurso &leitura);

// Reads the file given into the reading's ConteudoImportacao (Latin-1 bytes); False when it
// cannot be read.
bool AbreArquivoImportacao(LeituraEmCurso &leitura, const QString &caminho);

} // namespace zovi
