#pragma once

#include "delivery/campoCopia.h"
#include "platform/escritaSegura.h"
#include "store/consulta.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <cstdint>
#include <optional>

namespace zovi {

class Progresso;

// State shared by the backup and restore dialogs and the routines their progress window runs.
constexpr int OperacaoRecuperacao = 1;
constexpr int OperacaoGravacao = 2;
// The progress bar's value once a run is over.
constexpr int ProgressoConcluido = 100;
// The titles of the two dialogs, which their progress window takes too.
inline const QString TituloGravacaoCopia = QString::fromUtf8("Gravar Cópia de Segurança");
inline const QString TituloRecuperacao = QString::fromUtf8("Recuperar Cópia de Segurança");
inline int OperacaoSeguranca = 0;
inline bool GravacaoCopiaCancelada = false; // Cancel pressed during the current declaration
inline bool RecuperacaoCancelada = false;   // Cancel pressed during the current file
inline bool SegurancaInterrompida = false;  // the whole run stops
inline long ErroSegurancaRepetir = 0;       // an error number asks to try the same one again
inline int QtdDeclaracoesSeguranca = 0;     // copies written or restored in the run
inline double EspacoLivreDestino = 0;       // bytes free and in total at the destination
inline double EspacoTotalDestino = 0;

// The frame of a backup file: header (tag, database version, check field) and end line.
inline constexpr char TagCabecalhoCopia[] = "00ZOVI2005COPSEG01";
inline constexpr char LinhaFimCopia[] = "99ZOVI2005COPSEG01";
constexpr int TamanhoCabecalhoCopia = 40;
constexpr int InicioVersaoCopia = 18; // 0-based columns of the version (11) and check field (11)
constexpr int InicioControleCopia = 29;
constexpr int TamanhoCampoCopia = 11;
constexpr char FimArquivoCopia = 26;
constexpr int QtdNomesCopia = 100;
// The largest backup a declaration can have, with a margin: its grid sheets fully filled come
// to some 220 KB; the record lists at their limits bring the rest: 9,999 excise-tax
// establishments, each with its 72 balances (12 months, 6 periods) and sheets 30 to 35 full
// (about 37 KB), some 370 MB, and the other lists of 9,999 records, some 30 MB. The writer
// refuses a longer text, so a larger file is no backup and the restore does not read it.
constexpr qint64 TamanhoMaximoCopia = qint64(512) * 1024 * 1024;

QByteArray FimDeLinha();

// The check value of a backup's bytes: the chained Crc32 of every line (CR LF included, the
// end line with its chr 26) with zeros in the header's check field; the same as one Crc32
// over the whole file so prepared.
int32_t ControleCopia(const QByteArray &conteudo);
// Writes the check value into the header's check field: signed, a blank in front of a value
// that is not negative, left-aligned in 11 characters.
void GravaControleCopia(QByteArray &conteudo);

// "ZOVI" & AnoExercicio & "COPSEG": the backup names add two digits.
QString RaizNomeCopia();
// True for a name of the root followed by two digits.
bool NomeArquivoCopia(const QString &nome);

// The families of the file: the parent table of a child table, 0 for the others.
int TabelaPaiCopia(int numero);

// The columns of each per-declaration table, by number (1 to 74), their fields in a line and
// the line width.
struct TabelaCopia {
    QString nome;
    QList<ColunaEsquema> colunas;
    QList<CampoCopia> campos; // one per column
    int largura = 0;          // number included
};
QList<TabelaCopia> TabelasCopia();

// The DECLARACAO values of a backup's second line, by column name; nullopt when the line is
// not a DECLARACAO line of the right width or a field is malformed.
std::optional<QHash<QString, QVariant>> LeLinhaDeclaracaoCopia(QByteArrayView linha);

// The lines of a backup file's bytes up to its chr 26 (CR LF removed).
QList<QByteArray> LinhasCopia(const QByteArray &conteudo);

// The text of a run-time error of the backup and restore.
QString TextoErroCopia(long numero, const QString &descricao = {});

// Free and total bytes of the storage that holds the path: 0 when known, 1 when not.
int EspacoLivreUnidade(const QString &unidade, double &livre, double &total);

// The reading of a run of backups: the tables' columns and the text of each table's query (per
// child table for the families), made once; the store keeps each one prepared for the run. It
// lives no longer than the run, on the main connection.
class LeituraCopia {
public:
    LeituraCopia();

    // The whole backup text of one declaration, check value in its header, read in one read
    // transaction; the bar goes by the rows written of the declaration's rows, counted first.
    // False when Cancel was pressed (GravacaoCopiaCancelada) between tables.
    // Throws ValorForaDoCampo with the table in front of the column ("TABELA.Coluna"),
    // ErroZovi on a database error and ErroZovi 6 (overflow) as soon as the text would pass
    // TamanhoMaximoCopia.
    bool MontaTexto(qint64 In_Declaracao, QByteArray &texto, Progresso *progresso);

private:
    QList<TabelaCopia> tabelas;
    QStringList consultas;      // by table number: its rows of the declaration
    QString contagem;           // one row: the number of rows of each table
    QList<QList<int>> filhasDe; // by parent table number: its child tables
    QList<int> chaveFilha;      // by child table number: the column of its parent's key
};

// A run of many copies: the reading, prepared once, and the batch of their files, made durable
// and put in place together (ConcluiCorridaCopias).
struct CorridaCopias {
    struct Pendente {
        QString caminho;
        bool pastaNova = false; // the company folder was made for it
    };
    LeituraCopia leitura;
    LoteEscritaSegura lote;
    QList<Pendente> pendentes;
};

// Puts the run's written copies in place: each one counts in QtdDeclaracoesSeguranca; one that
// failed (or whose sync did) is reported as a single copy's failure, a new company folder
// made for it removed again when empty. The bar goes by the syncs and renames done.
void ConcluiCorridaCopias(CorridaCopias &corrida, int qtdEscolhidas,
                          Progresso *progresso = nullptr);

// The backup text of one declaration, read on its own (LeituraCopia::MontaTexto).
bool MontaTextoCopia(qint64 In_Declaracao, QByteArray &texto, Progresso *progresso);

// The end of a backup or restore run (OperacaoGravacao, OperacaoRecuperacao) that copied or
// restored QtdDeclaracoesSeguranca declarations: success when every chosen one was, else how
// many of how many. Nothing when none was: each failure had its box.
void InformaFimCorridaSeguranca(int operacao, int qtdEscolhidas, Progresso *progresso);

// Writes the backup of one declaration (its DECLARACAO row) into the destination folder's
// CNPJ-root subfolder; qtdEscolhidas is the number of declarations chosen (with more than one,
// a failure asks whether the run goes on). The
// outcome is in the shared flags; the run tells its end (InformaFimCorridaSeguranca). A company
// folder made for a copy that could not be written is removed again. A run of many copies passes
// its reading and batch: the copy is then written but put in place (and counted) only when the run
// concludes, or before another copy goes to the same company folder. Without it the copy reads
// on its own and is in place on return.
void GravaCopiaSeguranca(const QString &pasta, const QSqlRecord &declaracao, double &espacoLivre,
                         int qtdEscolhidas, Progresso *progresso = nullptr,
                         CorridaCopias *corrida = nullptr);

} // namespace zovi
