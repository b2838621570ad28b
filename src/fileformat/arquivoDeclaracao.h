#pragma once

#include <QByteArray>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

namespace zovi {

// The state of the declaration file writer, valid while a file is being written. The file is
// built in memory and replaces the one on disk only when it is complete.
inline QString ArquivoDeclaracao;   // full path of the file being written
inline int32_t PosicaoGravacao = 0; // 1-based byte position of the next record
inline int16_t QtdRegistros = 0;    // records written so far
inline int32_t CrcAcumulado = 0;    // the check value chained over the records

// The header fills bytes 1 to 250; the first record starts after it.
constexpr int TamanhoHeader = 238;
constexpr int32_t PosicaoPrimeiroRegistro = 251;
// Record size passed for the records that are not size-tested.
constexpr int16_t TamanhoSemTeste = 999;
inline const QString TituloGravacao = QString::fromUtf8("Gravar Declaração");

// Starts a file in memory: the chain at 0, the header's bytes reserved.
void AbreArquivoOVN();
// Writes the file built in memory to ArquivoDeclaracao, replacing the old one only when the
// new one is complete on the disk; a failure is shown with the system's reason and retried on
// Retry. False when given up (the old file stays as it was).
bool Fecha_Arquivo_OVN();
// The file built in memory by one writing: started when made (AbreArquivoOVN), dropped at its
// end however the writing ends (one that ends early leaves no file).
class ArquivoOVNEmMontagem {
public:
    ArquivoOVNEmMontagem();
    ~ArquivoOVNEmMontagem();
    ArquivoOVNEmMontagem(const ArquivoOVNEmMontagem &) = delete;
    ArquivoOVNEmMontagem &operator=(const ArquivoOVNEmMontagem &) = delete;
};
// The bytes built so far.
const QByteArray &ConteudoArquivoOVN();

// The record end: character check, the record's check value chained over the file, the size
// test of R01 and the sheet records (tamanho: the size in the file with check value and
// CR LF), then the bytes. texto comes back with its check value after it. A
// refused or wrongly sized record shows its message and gives False, nothing written.
bool Grava_Registro_OVN(QString &texto, int tamanho);

// The header over bytes 1 to 250, from the DECLARACAO row and the representative's CPF;
// False, with its message, when it holds a rejected character.
bool GravarHeader(const QSqlRecord &declaracao);

// R80 and R81 from the declaration's fiscal flag strings, when it has them.
bool GravaParametrosFiscais(qint64 declaracao);

// R88 with the sheet codes in order and T9, the trailer.
bool GravaListaFichas(const QStringList &fichas);
bool GravaTrailer();

// Nu_Tamanho_Registro of the sheet; 999 when it has no dictionary entry.
int16_t TamanhoRegistro(const QString &ficha);
// The same as the dictionary gives it, invalid when the sheet has no entry. Each sheet's is read
// once and kept until DIC_FICHAS or the connection changes.
QVariant TamanhoNoDicionario(const QString &ficha);

// True when the path names an existing file or folder.
bool ExisteArquivo(const QString &caminho);

// A numeric field of the header: digits in the field's width with leading zeros (a negative
// number by its absolute value, blank as 0); any other text as it stands, padded or cut.
QString FormataN(const QString &valor, int largura);

} // namespace zovi
