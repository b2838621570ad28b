#pragma once

#include "sheets/engine/formulaCompilada.h"
#include "store/dicionarioFichas.h"
#include "store/mascarasExibicao.h"
#include "store/moeda.h"
#include "store/perfilFicha.h"
#include "store/tipoPeriodo.h"
#include "store/transportes.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zovi {

// The sheet being built is one value, FichaEmMontagem, below its parts.

// The cells of a sheet being built, as text: one row per line of LinhasFicha, column 0 the
// description, column 1 the symbol, columns 2 (PrimeiraColunaValor) to Nu_Max_Colunas the value
// cells.
constexpr int PrimeiraColunaValor = 2;
class MatrizGrade {
public:
    int Linhas() const { return linhas; }
    int Colunas() const { return colunas; }
    int UltimaColuna() const { return colunas - 1; }

    // Changes the size, keeping the cells that still fit.
    void Redimensiona(int novasLinhas, int novasColunas);
    void Limpa() { Redimensiona(0, 0); }

    // A cell outside the array throws ErroZovi 9.
    QString &operator()(int linha, int coluna) { return Texto(Indice(linha, coluna)); }
    const QString &operator()(int linha, int coluna) const { return Texto(Indice(linha, coluna)); }

    // Whether the cell's text is empty (an amount's text is made for it only when read).
    bool Vazia(int linha, int coluna) const;

    // The cell's text as a pt-BR number (Moeda::DeTexto); none when it is not one. The reading
    // is kept beside the cell with the text it was made from, and made again when the cell
    // holds another text, however it was written.
    std::optional<Moeda> Numero(int linha, int coluna) const;

    // The reading of a cell that holds an amount whose text is not made yet (FormataCelula):
    // such a text is a pt-BR number with an integer digit. None for any other cell.
    std::optional<Moeda> NumeroSemTexto(int linha, int coluna) const;

    // Writes a text with its reading, which must be Moeda::DeTexto's of the text.
    void DefineCelula(int linha, int coluna, const QString &texto, std::optional<Moeda> numero);

    // Writes an amount of the money range as its plain pt-BR text (Moeda::TextoRegional), which
    // reads back as the amount: the text is made when the cell's text is first read.
    void DefineQuantia(int linha, int coluna, Moeda valor);

    // Writes the amount into the cell as FormataMoeda shows it through the mask, with its
    // reading. Where the reading is known without the text (LeituraSemTexto), the text is made
    // when the cell's text is first read.
    void FormataCelula(int linha, int coluna, Moeda valor, const MascaraLida &mascara);
    void FormataCelula(int linha, int coluna, Moeda valor, const QString &mascara) {
        FormataCelula(linha, coluna, valor, LidaDaMascara(mascara));
    }

private:
    qsizetype Indice(int linha, int coluna) const {
        if (linha < 0 || linha >= linhas || coluna < 0 || coluna >= colunas)
            ForaDaGrade(linha, coluna);
        return qsizetype(linha) * colunas + coluna;
    }
    [[noreturn]] static void ForaDaGrade(int linha, int coluna);

    // A cell: its text, and its reading with the text it was read from (the reading holds while
    // the cell's text is equal to it). A pending amount has no text yet: its reading holds until
    // the text is made from the amount and the mask (none: the plain pt-BR text).
    struct Celula {
        QString texto;
        QString textoLido;
        std::optional<Moeda> numero;
        bool lido = false;
        bool pendente = false;
        Moeda valor;
        const MascaraLida *mascara = nullptr;
    };
    QString &Texto(qsizetype indice) const {
        Celula &celula = celulas[std::size_t(indice)];
        if (celula.pendente)
            FazTexto(celula);
        return celula.texto;
    }
    static void FazTexto(Celula &celula);
    // An amount whose text is made when first read (mask: none for the plain pt-BR text).
    void DefinePendente(int linha, int coluna, Moeda numero, Moeda valor,
                        const MascaraLida *mascara);

    int linhas = 0;
    int colunas = 0;
    mutable std::vector<Celula> celulas;
};

// How a line's value arises in one value column (In_Captacao_Col1 to 3).
enum TipoCaptacao : int {
    CaptacaoDigitavel = 1,
    CaptacaoTotal = 2,
    CaptacaoFormula = 3,
    CaptacaoTransporte = 4,
    CaptacaoProtegida = 5,
    CaptacaoNaoAplicavel = 6,
    CaptacaoTransporteTotal = 7,
};

constexpr int MaxColunasValor = 3;

// A line's state in one value column.
struct ColunaLinha {
    int captacao = CaptacaoNaoAplicavel;
    QString tipoValor = QStringLiteral("0"); // value kind, read by the grid's key filter
    QString mascaraExibicao;
    QString mascaraEntrada;
    QString mascaraLimpa; // the display mask without its separators (Analisa_Mascara)
    // The display and clean masks' analyses, through which the cells of amounts are written.
    MascaraLidaJunto lidaExibicao;
    MascaraLidaJunto lidaLimpa;
    const MascaraLida &LidaExibicao() const { return lidaExibicao.De(mascaraExibicao); }
    const MascaraLida &LidaLimpa() const { return lidaLimpa.De(mascaraLimpa); }
    int tamanho = 0;
    int decimais = 0;
    QString formula;    // Ds_Total_Col
    QString transporte; // Ds_Transp_Col
    // The formula compiled, through which the totals evaluate it.
    FormulaJunto formulaCompilada;
    const FormulaCompilada &Formula() const { return formulaCompilada.De(formula); }

    bool operator==(const ColunaLinha &) const = default;
};

// Capture type 6, value kind "0", masks "0", no clean mask; formula and source are kept.
void TornaNaoAplicavel(ColunaLinha &coluna);

// One DIC_LINHAS line of the sheet; row i of LinhasFicha is row i of ArrayGrid.
struct LinhaFicha {
    int linhaCorrida = 0;
    int item = 0; // 0: a line without value
    QString descricao;
    QString simbolo;
    std::array<ColunaLinha, MaxColunasValor> colunas;

    // Value column 1 to 3.
    ColunaLinha &Coluna(int n) { return colunas.at(n - 1); }
    const ColunaLinha &Coluna(int n) const { return colunas.at(n - 1); }
};

[[noreturn]] void ItemInexistente(int item, const QString &ficha);

// Rows of LinhasFicha in increasing order, each at most once.
class ListaLinhas {
public:
    void Insere(int linha);
    void Retira(int linha);
    bool Contem(int linha) const;
    bool Vazia() const { return membros.isEmpty(); }
    bool operator==(const ListaLinhas &) const = default;
    void Esvazia() { membros.clear(); }
    // The members; an empty list is the single element -1.
    QList<int> Elementos() const { return membros.isEmpty() ? SemMembros() : membros; }
    QList<int>::const_iterator begin() const { return membros.cbegin(); }
    QList<int>::const_iterator end() const { return membros.cend(); }

private:
    // The one list {-1}, shared by every empty list's elements.
    static const QList<int> &SemMembros();
    QList<int> membros;
};

// The six lists of one value column, by capture type: typed 1; protected 2, 5, 6, 7;
// calculated 3, 4; totals 2; transported 4, 7; formulas 2, 3.
struct ListasColuna {
    ListaLinhas Digitaveis;
    ListaLinhas Protegidas;
    ListaLinhas Calculadas;
    ListaLinhas Totais;
    ListaLinhas Transportadas;
    ListaLinhas Formulas;

    bool operator==(const ListasColuna &) const = default;
};
[[noreturn]] void ColunaValorInexistente(int n);

// The lines' state in one grid column, as the line rules left it the last time they ran for
// the column: each line's state in the value column that the grid column shows, and that value
// column's lists.
struct EstadoColuna {
    QList<ColunaLinha> linhas; // by row; empty while the rules have not run for the column
    ListasColuna listas;
};
constexpr int RegrasPendentes = 99;

// What the column months of the sheet being built read from its code and the declaration,
// worked out once at the start of its build (the declaration does not change during one) and
// read by Mes_Da_Coluna until the build ends; emCurso is false outside the build.
struct MesesDaMontagem {
    bool emCurso = false;
    QString ficha;
    MesesDasColunas colunas = MesesDasColunas::PorPeriodo; // ColunasDoCodigo
    bool temMeses = false;                                 // MesesDaFicha has a month
    int mesInicial = 1;                                    // the month of the period's first day
};

// The rows of a loaded sheet as its table holds them, kept for its saves (registrosFicha.cpp).
class LinhasCarregadas;

// The sheet being built, on screen or off-screen: its dictionary entry, lines, cells, column
// and period map and header options. A build fills it whole.
struct FichaEmMontagem {
    // The cells; row i is line i of LinhasFicha.
    MatrizGrade ArrayGrid;
    // The sheet's DIC_LINHAS lines.
    QList<LinhaFicha> LinhasFicha;
    // The LinhasFicha row of each item number, -1 for a number the sheet lacks.
    QList<int> aItemLinha;
    // The lists of each value column.
    std::array<ListasColuna, MaxColunasValor> aListasLinhas;
    // By grid column. A column the rules have not run for (every column of a sheet without
    // rules) is in the state of LinhasFicha and aListasLinhas.
    QList<EstadoColuna> aEstadoColunas;
    // Whether the sheet is a window's (not built off-screen): only a grid on screen draws and
    // edits each column in its own state, so a build off-screen keeps none.
    bool EstadosColunasGuardados = false;

    // The sheet's dictionary entry.
    TypeConfigFicha RegConfigFicha;

    // Period type (monthly, quarterly or annual) and value columns per period, and the months
    // of the declaration's period.
    Periodicidade TipoPeriodo;
    int QtdColunasValor = 1;
    int MesInicialGrid = 1;
    int MesFinalGrid = 12;

    // Set at the start of the build; the grid's row change does nothing before.
    bool GridPronto = false;
    // Grid column for which the line rules ran last; RegrasPendentes makes the next rule call
    // run.
    int UltimaColunaRegras = RegrasPendentes;

    // Period state left by the period columns: the month and quarter flags the sheet is
    // filled in.
    QString MascaraMeses;
    QString MascaraTrimestres;
    std::array<int, 13> aMesesFicha{}; // the flagged months from index 1, 0 after them
    int PrimeiroPeriodoFicha = 0;
    int UltimoPeriodoFicha = 0;
    int TrimestreColunaCorrente = 0;

    // The column months of the build under way.
    MesesDaMontagem MesesEmMontagem;

    // The sheet's transported values, loaded with its rows and saved with them.
    TransportesFicha aTransportes;

    // The sheet whose rows the value holds after a complete load, "" while none: a save writes
    // only that sheet, never a grid that a failed load left half filled.
    QString FichaCarregada;
    // That sheet's rows as the table holds them (rowids and values), set by the load and by
    // every save, which writes only what differs from them; any write of their table by
    // another path, or of the connection, drops them. Shared by the copies of the value.
    std::shared_ptr<LinhasCarregadas> LinhasLidas;

    // Header options, loaded and saved with the rows of the sheets that have them.
    std::array<QString, 13> aFormaCalculoMensal; // sheets 11 and 16, by month 1 to 12
    QString PJEnquadrada38A;
    QString Linha16Ficha56A;
    QString Linha17Ficha56A;
    QString Linha18Ficha56A;
    QString Escrituracao56B;

    // The row of an item; an item the sheet lacks throws ErroZovi 9.
    int LinhaDoItem(int item) const {
        const int linha = item > 0 && item < aItemLinha.size() ? aItemLinha.at(item) : -1;
        if (linha < 0)
            ItemInexistente(item, RegConfigFicha.Nu_Ficha);
        return linha;
    }
    // The lists of value column 1 to 3; another column throws ErroZovi 9.
    ListasColuna &ListasDaColuna(int n) {
        if (n < 1 || n > MaxColunasValor)
            ColunaValorInexistente(n);
        return aListasLinhas[std::size_t(n - 1)];
    }
    const ListasColuna &ListasDaColuna(int n) const {
        return const_cast<FichaEmMontagem *>(this)->ListasDaColuna(n);
    }
};

} // namespace zovi
