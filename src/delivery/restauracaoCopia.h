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

// True when the file at the path is a whole backup (LeArquivoCopia). A file that is not is
// reported, in one box that names it.
bool VerificaIntegridadeCopia(const QString &caminho);

// The backups that pass the check in the eight-digit subfolders of a folder, by subfolder and
// name. Every other entry there under a backup's name is left out, and one box says which and
// why. The bar goes by the folders searched, then by the files read, "n de N" in its caption.
QList<ItemListaCopia> MontaListaCopias(const QString &pasta, Progresso *progresso = nullptr);

// Restores the file of the list row as a new declaration with new keys, replacing the
// declaration of the same CNPJ, situation and status when the user agrees. The reading marks the
// new declaration In_Operacao 1 and the replaced one 999, then ConcluiRecuperacao, all in one
// transaction: a failure anywhere leaves the declarations as they were. The outcome is in the shared flags (a restored one counted in
// QtdDeclaracoesSeguranca); the run tells its end.
void RecuperaCopiaSeguranca(const ItemListaCopia &item, int indice, int qtdEscolhidas,
                            Progresso *progresso = nullptr);

// Makes the restored declaration a normal one and deletes the one it replaces (0: none), as part
// of the restore's transaction (alone, in one of its own). The bar goes by the deletion's
// statements.
void ConcluiRecuperacao(qint64 nova, qint64 substituida, Progresso *progresso = nullptr);

// Removes a restored declaration still at In_Operacao 1 and frees the one it was replacing.
void DesfazRecuperacao(qint64 nova);

// Points of the restore that the interruption tests stop at.
enum class PassoRecuperacao { LinhaGravada, LeituraConfirmada, Concluida, SubstituidaExcluida };
inline void (*AoPassoRecuperacao)(PassoRecuperacao passo) = nullptr;

} // namespace zovi
