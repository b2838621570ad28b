#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace zovi::montagem {

// A fault in the data, reported as "file:line: message".
class ErroDados : public std::runtime_error {
public:
    ErroDados(const QString &arquivo, int linha, const QString &mensagem);
    explicit ErroDados(const QString &mensagem);
};

struct LinhaTsv {
    int numero; // 1-based line in the file
    QStringList campos;
};

// A tab-separated file: header, then rows. Comment lines ("#...") and empty lines are skipped;
// "\t", "\n", "\\" are unescaped and "\N" becomes a null QString.
struct ArquivoTsv {
    QString caminho;
    QStringList cabecalho;
    QList<LinhaTsv> linhas;

    int Coluna(const QString &nome) const; // -1 when absent (case-insensitive)
    QString Campo(const LinhaTsv &linha, const QString &nome) const;
};

ArquivoTsv LeTsv(const QString &caminho);

} // namespace zovi::montagem
