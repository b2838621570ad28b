#pragma once

#include "store/consulta.h"

#include <QByteArray>
#include <QVariant>

#include <optional>
#include <stdexcept>

namespace zovi {

// A column's field in a backup line, worked out once from its type string. Width by type:
// Boolean 1, Byte 3, Integer 9, Long 10, Single 14, Double and Currency 18, Text its size; 0
// for a type without encoding.
struct CampoCopia {
    enum class Tipo { SemCodificacao, Logico, Byte, Inteiro, Longo, Simples, Duplo, Moeda, Texto };
    CampoCopia(const ColunaEsquema &coluna); // NOLINT: every column is a field
    QString nome;
    Tipo tipo = Tipo::SemCodificacao;
    int largura = 0;
};

// A value that the backup line cannot hold as it is; names the column.
class ValorForaDoCampo : public std::runtime_error {
public:
    explicit ValorForaDoCampo(const QString &coluna)
        : std::runtime_error(coluna.toStdString()), Coluna(coluna) {}
    QString Coluna;
};

// The column's value as its field of the backup line (Latin-1 bytes). Numbers are written
// times 10000 (Currency is already in ten-thousandths), with leading zeros, a negative one as
// "-" and one digit less; Null as zeros or blanks. Throws ValorForaDoCampo for a value that
// does not fit: a text too long, with a character outside Latin-1 or CR, LF or chr 26 in it,
// a number too wide, a type without encoding.
QByteArray CodificaCampoCopia(const CampoCopia &campo, const QVariant &valor);
// The same field written at its place in a line being built (its width of bytes); on a throw
// the place holds no meaningful bytes.
void EscreveCampoCopia(char *campo, const CampoCopia &coluna, const QVariant &valor);

// The value of a field read back; nullopt when the field is malformed (wrong width, a
// non-digit in a number, a Boolean other than "0" and "1"). A text comes back trimmed.
std::optional<QVariant> DecodificaCampoCopia(const CampoCopia &campo, QByteArrayView texto);

} // namespace zovi
