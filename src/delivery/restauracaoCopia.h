#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace zovi {

class Progresso;

// A backup file as the restore list shows it: its declaration's identity, its path and the
// database version in its header.
struct ItemListaCopia {
    QString cnpj;
    QString nome;
    QString retificadora;
    QString situacao;
    QString evento;
    QString dataEvento;
    QString caminho;
    QString versao;
};

// True when the bytes are a whole backup: header first, end line and chr 26 last, and the
// check value of the header equal to the chain over every line.
bool ConfereCadeiaCopia(const QByteArray &conteudo);

// The same for the file at the path; a file that cannot be opened is reported and fails.
bool VerificaIntegridadeCopia(const QString &caminho);

// The bytes of a backup file; false when it cannot be opened or read, or is larger than any
// backup can be (TamanhoMaximoCopia): such a file is reported and not read.
bool LeArquivoCopia(const QString &caminho, QByteArray &conteudo);

// The backups that pass the check in the eight-digit subfolders of a folder, by subfolder and
// name.
QList<ItemListaCopia> MontaListaCopias(const QString &pasta);

// Restores the file of the list row as a new declaration with new keys, replacing the
// declaration of the same CNPJ, situation and status when the user agrees. The reading is one
// transaction that leaves the new declaration marked In_Operacao 1 and the replaced one 999;
// then ConcluiRecuperacao. The outcome is in the shared flags.
void RecuperaCopiaSeguranca(const ItemListaCopia &item, int indice, int qtdEscolhidas,
                            Progresso *progresso = nullptr);

// Makes the restored declaration a normal one and deletes the one it replaces (0: none), in one
// commit: a stop before it leaves the reading's markers, which the start-up recovery finishes.
void ConcluiRecuperacao(qint64 nova, qint64 substituida);

// Removes a restored declaration still at In_Operacao 1 and frees the one it was replacing.
void DesfazRecuperacao(qint64 nova);

// Points of the restore that the interruption tests stop at.
enum class PassoRecuperacao { LinhaGravada, LeituraConfirmada, Concluida, SubstituidaExcluida };
inline void (*AoPassoRecuperacao)(PassoRecuperacao passo) = nullptr;

} // namespace zovi
