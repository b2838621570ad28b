#pragma once

#include <QStringView>
#include <QtGlobal>

#include <span>

namespace zovi {

// The schema the program ships (data/schema), compiled in at the build: every table the builder
// describes in ESQUEMA_COLUNAS, each column as it describes it there, with its default's literal
// as the builder writes it into the table (as SQLite gives it back). The store takes it for a
// database the builder stamped as built from this very schema (consulta.h,
// MarcaEsquemaDescrito).
struct ColunaEmbutida {
    QStringView nome;
    QStringView maiusculo;
    QStringView tipo;
    int tamanho;
    bool chave;
    bool contador;
    QStringView padrao; // null: no default
};
struct TabelaEmbutida {
    QStringView maiusculo;
    std::span<const ColunaEmbutida> colunas; // in their positions' order
};

// The table of that upper-case name; nullptr when the schema has none.
const TabelaEmbutida *TabelaEmbutidaDe(QStringView maiusculo);
int QuantasTabelasEmbutidas();
// A digest of the whole description (never 0).
quint32 MarcaEsquemaEmbutido();

} // namespace zovi
