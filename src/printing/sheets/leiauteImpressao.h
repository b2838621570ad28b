#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>

namespace zovi {

struct FormImpressao;

// Number patterns of the printed sheets.
namespace FormatoImpressao {
inline const QString Valor = "##,###,###,###,##0.#0";
inline const QString ValorCurto = "#,###,##0.#0";
inline const QString Percentual = "#0.#0";
inline const QString Quantidade = "###,###,###,##0";
inline const QString Taxa = "##0.###0";
inline const QString Atividade = "@@.@@-@/@@";
inline const QString NaturezaJuridica = "@@@-@";
inline const QString Cep = "@@@@@-@@@";
} // namespace FormatoImpressao

// One step of a printed layout, in the words the layouts are written in.
struct PassoLeiaute {
    enum class Tipo {
        Texto,     // the text at the column (or where the position is); ends the line unless open
        Direita,   // the text ending at the right margin; ends the line
        TerminaEm, // the text ending `valor` columns short of the printable width
        Quebrado,  // the text word-wrapped to a width from the column
        NovaLinha, // ends the line, column 3
        Avanca,    // a quarter line down, column 3
        Desce,     // some lines down
        Vazia,     // an empty print that ends the line
        Tamanho,   // font size
        Negrito,   // bold on or off
        Regua,     // the sheet rule
        Juntas,    // the next `valor` lines go to the next page together unless they fit
    };
    Tipo tipo = Tipo::Texto;
    double coluna = -1; // -1: where the position is
    QString texto;
    bool aberto = false; // an open text leaves the position at the next print zone
    double valor = 0;    // lines down, size, wrap width, bold
};

// Builders of layout steps, so that a layout reads as its table.
namespace Leiaute {
PassoLeiaute Em(double coluna, const QString &texto, bool aberto = false);
PassoLeiaute Texto(const QString &texto, bool aberto = false);
PassoLeiaute Direita(const QString &texto);
// Trailing blanks of the text print after its right edge.
PassoLeiaute TerminaEm(double recuo, const QString &texto, bool aberto = false);
PassoLeiaute Quebrado(double largura, double coluna, const QString &texto);
PassoLeiaute NovaLinha();
PassoLeiaute Avanca();
PassoLeiaute Desce(double linhas);
PassoLeiaute Vazia();
PassoLeiaute Tamanho(double tamanho);
PassoLeiaute Negrito(bool negrito);
PassoLeiaute Regua();
PassoLeiaute Juntas(double linhas);
// A run of blanks.
QString B(int quantidade);
} // namespace Leiaute

// Runs the steps on the form's printer; returns the lines the wrapped texts used.
int ExecutaLeiaute(FormImpressao &form, const QList<PassoLeiaute> &passos);

// Printed values of a row. A column missing from the row throws ErroZovi 3265.
QVariant Campo(const QSqlRecord &registro, const QString &coluna);
// The column as text; Null is empty.
QString TextoCampo(const QSqlRecord &registro, const QString &coluna);
// A money column through a number pattern; Null prints as empty text.
QString ValorCampo(const QSqlRecord &registro, const QString &coluna,
                   const QString &formato = FormatoImpressao::Valor);
// A whole-number column through a number pattern; Null prints as empty text.
QString NumeroCampo(const QSqlRecord &registro, const QString &coluna, const QString &formato);
// A Boolean column.
bool MarcaCampo(const QSqlRecord &registro, const QString &coluna);
// The trimmed text through an "@" pattern; an empty text prints nothing, not the bare pattern.
QString Mascarado(const QString &texto, const QString &mascara);
// The name a lookup gives, or an empty name when the code has no row in its table, as every code
// of a printed sheet.
QString NomeDoCodigo(const std::function<QString()> &busca);
// A person number by its trimmed length: 11 as CPF, 14 as CNPJ, any other length nothing.
QString NumeroPessoa(const QString &numero);

} // namespace zovi
