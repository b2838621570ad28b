#pragma once

#include <QString>

#include <array>
#include <utility>

namespace zovi {

// The sheets of the current declaration in tree order, one row per sheet from row 0, the rows
// after the last sheet empty; rebuilt with the tree of sheets.
constexpr int LinhasIndiceFichas = 102;
constexpr int ColunasIndiceFichas = 7;
namespace IndiceFicha {
constexpr int MaxColunas = 0;    // Nu_Max_Colunas, as text
constexpr int Ficha = 1;         // the sheet code
constexpr int Pasta = 2;         // the folder index, as text
constexpr int Tabela = 3;        // No_Tabela
constexpr int Periodicidade = 4; // In_Mensal_Trimestral_Anual
constexpr int Descricao = 5;     // No_Descricao
constexpr int NomePasta = 6;     // No_Pasta
} // namespace IndiceFicha

using LinhaIndiceFichas = std::array<QString, ColunasIndiceFichas>;

// The rows of the index, with a generation that every access able to write them moves on, so a
// lookup over the index can be kept while the generation stays.
class TabelaIndiceFichas : public std::array<LinhaIndiceFichas, LinhasIndiceFichas> {
    using Linhas = std::array<LinhaIndiceFichas, LinhasIndiceFichas>;

public:
    TabelaIndiceFichas() = default;
    TabelaIndiceFichas(const TabelaIndiceFichas &) = default;
    TabelaIndiceFichas &operator=(const TabelaIndiceFichas &outra) {
        ++Geracao;
        Linhas::operator=(outra);
        return *this;
    }
    TabelaIndiceFichas &operator=(TabelaIndiceFichas &&outra) noexcept {
        ++Geracao;
        Linhas::operator=(std::move(outra));
        return *this;
    }

    LinhaIndiceFichas &operator[](size_type i) {
        ++Geracao;
        return Linhas::operator[](i);
    }
    const LinhaIndiceFichas &operator[](size_type i) const { return Linhas::operator[](i); }
    LinhaIndiceFichas &at(size_type i) {
        ++Geracao;
        return Linhas::at(i);
    }
    const LinhaIndiceFichas &at(size_type i) const { return Linhas::at(i); }
    iterator begin() {
        ++Geracao;
        return Linhas::begin();
    }
    const_iterator begin() const { return Linhas::begin(); }
    iterator end() {
        ++Geracao;
        return Linhas::end();
    }
    const_iterator end() const { return Linhas::end(); }
    LinhaIndiceFichas *data() {
        ++Geracao;
        return Linhas::data();
    }
    const LinhaIndiceFichas *data() const { return Linhas::data(); }
    void fill(const LinhaIndiceFichas &linha) {
        ++Geracao;
        Linhas::fill(linha);
    }

    static unsigned geracao() { return Geracao; }

private:
    inline static unsigned Geracao = 0;
};

inline TabelaIndiceFichas IndiceFichas;

// The sheet code and the table of a row of the index, read without moving its generation;
// empty outside the rows.
inline QString FichaDaLinhaIndice(int linha) {
    return linha >= 0 && linha < LinhasIndiceFichas
               ? std::as_const(IndiceFichas)[size_t(linha)][IndiceFicha::Ficha]
               : QString();
}
inline QString TabelaDaLinhaIndice(int linha) {
    return linha >= 0 && linha < LinhasIndiceFichas
               ? std::as_const(IndiceFichas)[size_t(linha)][IndiceFicha::Tabela]
               : QString();
}

// The sheet is among the current declaration's sheets.
inline bool Ficha_Na_Declaracao(const QString &ficha) {
    for (const auto &entrada : std::as_const(IndiceFichas)) {
        const QString &codigo = entrada[IndiceFicha::Ficha];
        if (codigo.isEmpty())
            break;
        if (codigo == ficha)
            return true;
    }
    return false;
}

} // namespace zovi
