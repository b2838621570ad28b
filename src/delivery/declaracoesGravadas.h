#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zovi {

// The columns of a row of the list of written declarations.
namespace ColunaGravada {
enum {
    CNPJ,
    NomeEmpresarial,
    Tipo,         // "Original" or "Retificadora"
    Ano,          // header columns 13-16
    Situacao,     // the event, header columns 113-114
    Data,         // the event date, header columns 142-149
    ArquivoTexto, // the file's full path
    In_Retificadora,
    Versao_Banco, // not used
    Transmitida,  // "Sim" or "Não"
    QtdColunas
};
} // namespace ColunaGravada

inline const QString TransmitidaSim = "Sim";
inline const QString TransmitidaNao = QString::fromUtf8("Não");

// True when the last filling of the list found at least one written declaration.
inline bool HaDeclaracoesGravadas = false;

// True when a transmission receipt for this very file lies beside it: named as the file with
// "REC" for the last three characters, or its first eight characters and ".REC", in any case,
// and authentic for the file's CNPJ and control value.
bool DeclaracaoTransmitida(const QString &caminho);

// One row from a header line (Latin-1) and the file's path.
QStringList LeCabecalhoGravado(const QByteArray &header, const QString &caminho);

// The written declarations under the folder: one row per file that the validator accepts in
// each subfolder named like a declaration file, ordered untransmitted first, then by name,
// year and kind (newest and rectifying first) and event date. Subfolders left empty are
// removed. Sets HaDeclaracoesGravadas.
QList<QStringList> CarregaDeclaracoesGravadas(const QString &pasta);

// The folder part of a row's path, without the trailing separator.
QString PastaDaDeclaracao(const QStringList &linha);

} // namespace zovi
