#pragma once

#include "fileformat/leiauteFichas.h"
#include "fileformat/registrosFichas.h"

#include <QHash>
#include <QList>
#include <QString>

#include <bitset>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zovi {

// The positions of a table's columns by the names the rules spell them with, each found the
// first time it is asked for (the import keeps them with the table's columns); looked up by the
// name's characters without a copy.
struct HashDoNome {
    using is_transparent = void;
    size_t operator()(std::string_view nome) const { return std::hash<std::string_view>{}(nome); }
};
using PosicoesNomeadas = std::unordered_map<std::string, qsizetype, HashDoNome, std::equal_to<>>;

// What a rule sees: the sheet code and the row mapped from the record; with posicoes, the
// positions kept for the row's table (without them, each name is looked for in the row's columns);
// leiaute, the layout of the record's sheet, for the walks over its fields.
struct LinhaCritica {
    const QString &ficha;
    const RegistroTabela &linha;
    std::shared_ptr<PosicoesNomeadas> posicoes = {};
    const LeiauteFicha *leiaute = nullptr;

    // Column Linha_NN; Null passes neither test.
    const QVariant &Linha(int nn) const;
    bool NaoZero(int nn) const;
    bool Zero(int nn) const;
    // A column by name, without regard to case.
    QVariant Valor(const QString &coluna) const { return linha.Valor(coluna); }
    QVariant Valor(const char *coluna) const;
    // The same without a copy (Null when the table has no such column).
    const QVariant &Campo(const char *coluna) const;
    // A column as a whole number (Null as -1, which no rule compares with).
    int Numero(const char *coluna) const;
    // The trimmed text of a column; Null passes none of these tests.
    bool Vazio(const char *coluna) const;
    bool Preenchido(const char *coluna) const;
    bool Igual(const char *coluna, const char *codigo) const;
    QString Texto(const char *coluna) const { return Valor(coluna).toString().trimmed(); }
    // A column of money or quantity, by the same tests as the lines.
    bool ColunaZero(const char *coluna) const;
    bool ColunaNaoZero(const char *coluna) const;
    // The walk over the row's fields by the layout: each field with the layout order of the
    // layout line at its position.
    void Caminha(const std::function<void(const QVariant &valor, int ordem)> &passo) const;
    // A walk from field campo of the row, paired with the first layout line of the order.
    void CaminhaDesde(int ordem, int campo,
                      const std::function<void(const QVariant &valor, int ordem)> &passo) const;
};

// A lookup on the database with bound values ("SELECT 1 ..."): the query has a row.
bool Existe(const QString &sql, const QVariantList &valores);

// The value occurs in the space-separated list ("1 2 3"); an empty value occurs in every list,
// Null in none.
bool NaLista(const QVariant &valor, const char *lista);
bool NaLista(const QString &valor, const char *lista);
// A layout order in a list of two-digit orders ("23 24 25"); orders of 100 or more match none.
bool OrdemNaLista(int ordem, const char *lista);
// A list of orders read once, for the walks that test every field against it: the same answer
// as OrdemNaLista's.
class OrdensListadas {
public:
    explicit OrdensListadas(const char *lista);
    bool Contem(int ordem) const { return ordem >= 0 && ordem < 100 && ordens[size_t(ordem)]; }

private:
    std::bitset<100> ordens;
};
// A value not Null and other than 0.
bool NaoZero(const QVariant &valor);

// One cross-field rule: the fields (layout orders) it finds at fault in the row, each an import
// error row of its kind ("2" or "4") with its code; a finding refuses the record unless the
// rule only records (recusa false).
struct RegraCruzada {
    const char *codigo;
    const char *tipo;
    std::function<QList<int>(const LinhaCritica &)> achados;
    bool recusa = true;
};
using RegrasFichas = QHash<QString, QList<RegraCruzada>>;

// A rule of one fixed field: the field when the condition holds.
RegraCruzada Regra(const char *codigo, int campo, std::function<bool(const LinhaCritica &)> quebra,
                   const char *tipo = "2");
// A walk rule: every field whose value and order the test finds at fault.
RegraCruzada Caminho(const char *codigo,
                     std::function<bool(const LinhaCritica &, const QVariant &, int)> quebra,
                     const char *tipo = "2");
// A walk of sheet 19's values: from field campo, paired with the layout line of the order.
RegraCruzada CaminhoDesde(const char *codigo, int ordem, int campo,
                          std::function<bool(const LinhaCritica &, const QVariant &, int)> quebra,
                          const char *tipo);
// Lines of the row (Linha_NN): each listed line that is not zero, at its number plus deslocamento,
// while the condition holds.
RegraCruzada Linhas(const char *codigo, QList<int> linhas, int deslocamento,
                    std::function<bool(const LinhaCritica &)> condicao, const char *tipo);

// The rule families, each adding the rules of its sheets (by the sheet code's first two
// characters; "56B" by the whole code).
void RegrasResultados(RegrasFichas &regras);
void RegrasPisCofins(RegrasFichas &regras);
void RegrasIPI(RegrasFichas &regras);
void RegrasExterior(RegrasFichas &regras);
void RegrasCadastro(RegrasFichas &regras);

// The rules of every sheet, built once; tests put a rule of their own among them and take it
// out again.
RegrasFichas &RegrasCruzadas();

// The rules of a sheet; an empty list for a sheet without rules.
const QList<RegraCruzada> &RegrasDaFicha(const QString &ficha);

} // namespace zovi
