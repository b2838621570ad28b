#pragma once

#include "sheets/engine/estadoFicha.h"
#include "store/camposLinha.h"
#include "store/consulta.h"
#include "store/erros.h"
#include "store/escritaLinhas.h"
#include "store/instrucaoSqlite.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>
#include <span>
#include <vector>

// What the load and the save of a sheet's rows share: the sheet's table, the selection of its
// rows, the rows a value keeps of it and how a cell goes into its field.

namespace zovi {

// What a key or header field of a sheet's table holds.
enum class PapelChave {
    Declaracao,
    Estabelecimento,
    Ficha,
    Mes,
    Trimestre,
    Coluna,
    FormaCalculo,
    PJEnquadrada,
    Escrituracao,
    Empresa,
    Nenhum,
};

// A sheet's table as its loads and saves use it: its columns in table order with what an insert
// that names none of them gives each, the key and header fields before the first value field
// with their roles, each item's value field, the filter of a sheet's rows and the statements
// over them. Made once per table (TabelaFichaDe), from the schema alone.
struct TabelaFicha {
    QString tabela; // as the database names it
    QList<ColunaEsquema> colunas;
    std::vector<ValorSqlite> padroes;
    QList<int> chaves;            // the key and header fields, as columns
    QList<PapelChave> papeis;     // what each of them holds
    QHash<int, int> colunaDoItem; // the value field named as CampoDaLinha names the item
    QList<PapelChave> papeisFiltro;
    QString filtro;        // " WHERE ..." over the leading key fields that select a sheet's rows
    QString consulta;      // rowid and every column of the selected rows, in their order
    TextosEscrita escrita; // the save's statements over the selected rows
    // The period fields that a loaded row's rules read (-1: the table lacks it).
    int colunaMes = -1;
    int colunaTrimestre = -1;

    int Coluna(const QString &nome) const { return PosicaoColuna(tabela, nome); }
    // A column the table must have; its absence throws ErroZovi 3265.
    int ColunaExigida(const QString &nome) const {
        const int coluna = Coluna(nome);
        if (coluna < 0)
            throw ErroZovi(Erro::CampoNaoEncontrado,
                           "Item não encontrado nesta coleção: " + tabela + "." + nome);
        return coluna;
    }
    int ColunaDoItem(int item) const {
        const auto it = colunaDoItem.constFind(item);
        return it != colunaDoItem.constEnd() ? *it : ColunaExigida(CampoDaLinha(item));
    }
};

// The selection of a sheet's rows: its table (the value's RegConfigFicha's) and " WHERE ..." over
// the key fields that the table has (declaration, sheet, establishment, foreign company), with the
// values to bind.
struct SelecaoFicha {
    QString tabela;
    QString filtro;
    QVariantList valores;
    // The table is kept per establishment or per foreign company and none is current.
    bool semRegistroPai = false;
};
SelecaoFicha Monta_Where_Ficha(const FichaEmMontagem &montagem, const QString &ficha);

// The table of a sheet by the dictionary's name of it, described once from the schema.
std::shared_ptr<const TabelaFicha> TabelaFichaDe(const QString &noTabela);

// Whether the rows of the value's sheet carry a key or header field of the role: a header option
// (the month's basis, the framing of 38A's table, 56B's bookkeeping) is one.
bool TabelaTemChave(const FichaEmMontagem &montagem, PapelChave papel);

// A row's columns, in table order.
using ValoresLinha = std::span<const ValorSqlite>;

// The rows of the sheet that a value holds (FichaCarregada), as the table holds them:
// each row's rowid and every column's value. Set by the load and by every save of the sheet,
// dropped by the next load; the save writes only what differs from them.
struct LinhasDaFicha {
    QString ficha;
    QVariantList selecao; // the values that selected them
    std::shared_ptr<const TabelaFicha> tabela;
    QList<qint64> rowids;
    std::vector<ValorSqlite> valores; // the rows one after another, each as wide as the table

    ValoresLinha Linha(qsizetype k) const {
        const auto n = std::size_t(tabela->colunas.size());
        return ValoresLinha(valores).subspan(std::size_t(k) * n, n);
    }
};

// Keeps the rows in the value; they are all its selection's rows of the table, and serve as well
// the readings of the sheet's lines by other sheets when no other key than the declaration's and
// the sheet's selects them.
void GuardaLinhasCarregadas(FichaEmMontagem &montagem, LinhasDaFicha linhas);

// The value's kept rows, none after a write of their table.
std::shared_ptr<const LinhasDaFicha> LinhasCarregadasDe(const FichaEmMontagem &montagem);

// The masks whose cells are loaded and saved through the clean mask: percentages, dates and
// registration numbers. The text masks below all start with "@". lida is the display mask's
// analysis.
bool PelaMascaraLimpa(const ColunaLinha &coluna, const MascaraLida &lida);
bool PelaMascaraLimpa(const ColunaLinha &coluna);

} // namespace zovi
