#pragma once

#include "platform/progresso.h"
#include "store/moeda.h"
#include "store/tipoPeriodo.h"

#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zovi {

// Position of the legal-limit run: reset at the start of each run, set by each sheet's walk.
inline int TrimestreVerificado = 0;
inline int MesVerificado = 0;
inline QString FichaVerificada;         // code of the sheet under examination; empty: absent
inline QString NumeroFichaVerificada;   // its printed number: "05A", "09B", "56A"
inline QString RotuloPeriodoVerificado; // sequence text of every finding of the period
inline QString RotuloAtividadeGeral;
inline QString RotuloAtividadeRural;
inline QString AnoVerificado;

// A query text with its bound values.
struct ConsultaChaves {
    QString sql;
    QVariantList valores;
};

// The rows of one sheet table of the open declaration, in memory by period and column.
struct TabelaLimites {
    QString tabela;
    QString campoPeriodo;                             // "In_Trimestre", "In_Mes" or empty
    std::map<std::pair<int, int>, QSqlRecord> linhas; // (period, column) -> row
    // Linha_01 to Linha_NN follow one another in the rows from primeiraLinha: told once for the
    // table, not by name at every read.
    int primeiraLinha = -1;
    int quantasLinhas = 0;
    bool Vazia() const { return linhas.empty(); }
    // Linha_NN of one of the rows; invalid when the table has no such line.
    QVariant Linha(const QSqlRecord &registro, int linha) const {
        return linha >= 1 && linha <= quantasLinhas ? registro.value(primeiraLinha + linha - 1)
                                                    : QVariant();
    }
};

// The sheet tables of the run by sheet ("04" ... "58", "23A" ... "27J"); empty outside a run.
const TabelaLimites &TabelaFichaLimites(const QString &ficha);

// How a sheet's periods are walked.
enum class PercursoLimite {
    TrimestresRegraAnual, // from quarter 4 (annual) or 1 (quarterly) to 4
    Trimestres,           // quarters 1 to 4
    Meses,                // months 1 to 12 with a row
    TodosMeses,           // months 1 to 12, the checks test the row
    Trimestre4,           // quarter 4 only
    Trimestre4Ano,        // quarter 4 labelled "Ano da Declaração"
    SemPeriodo,           // the checks run once
    SemPosicionar,        // the checks run once under the fixed code of the step
};

// When a step of the run examines anything.
enum class SituacaoLimite { Ambas, Normal, Especial };

// One row of the run: a sheet's checks (run once per period examined) or, with an empty sheet,
// a progress value.
struct PassoLimite {
    QString ficha;
    PercursoLimite percurso = PercursoLimite::SemPeriodo;
    SituacaoLimite situacao = SituacaoLimite::Ambas;
    bool atividades = false;        // sheets with a general and a rural part
    std::function<bool()> condicao; // a further condition, when there is one
    std::function<void()> verifica; // the sheet's checks, empty until they exist
    std::function<void()> inicio;   // run once after positioning, before the walk
};

// The run in order; the program's table, whose check slots tests may replace and put back.
std::vector<PassoLimite> &PassosLimites();

// Runs every applicable legal-limit check of the open declaration; the bar goes from 0 to 100
// by its parts done: each table read, then each step run.
void VerificaLimitesLegais(Progresso &progresso);
// The parts of the run for the open declaration's situation.
int PartesLimitesLegais();

// Reads the tables of the sheets the checks examine and the transports; `aposTabela` is called
// after each.
void AbreTabelasLimites(const std::function<void()> &aposTabela = {});
void FechaTabelasLimites();

// "SELECT * FROM table WHERE" and the key conditions of the open declaration, bound.
ConsultaChaves MontaSQLChavesDeclaracao(const QString &tabela);

// Sets FichaVerificada and NumeroFichaVerificada: a code of 3 characters matches exactly, one of
// 2 the first sheet beginning with it.
void PosicionaFicha(const QString &ficha);
// Printed number of the first sheet beginning with the prefix; empty when none.
QString Obtem_NumeroFicha(const QString &prefixo);

bool PosicionaTrimestre(const TabelaLimites &tabela);
bool PosicionaMes(const TabelaLimites &tabela);

// Linha_NN of the period under examination (or the quarter given) and the column; 0 when the
// row or the value is missing, Null or empty.
Moeda LeValorLinha(const TabelaLimites &tabela, int linha, int coluna,
                   std::optional<int> trimestre = std::nullopt);
// A field of the row of the period and column that meets the condition; empty text when none.
QVariant LeCampoPeriodo(const TabelaLimites &tabela, const QString &campo, int coluna,
                        const std::function<bool(const QSqlRecord &)> &condicao = {});

// Sum(expression) of the declaration's rows of the table (and the condition, with its bound
// values); 0 when no row or a Null total.
Moeda SomaCampoDeclaracao(const QString &tabela, const QString &expressao,
                          const QString &condicao = {}, const QVariantList &valores = {});
// The same over the whole table.
Moeda SomaCamposTabela(const QString &tabela, const QString &expressao,
                       const QString &condicao = {}, const QVariantList &valores = {});

// The lines summed over the run's rows of the period under examination, every column or the
// one given; a row with one of the lines Null adds nothing, as in a summing query.
Moeda SomaLinhasPeriodo(const TabelaLimites &tabela, const std::vector<int> &linhas,
                        std::optional<int> coluna = std::nullopt);

// The value carried into the line and column of FichaVerificada for the period; 0 when none.
Moeda LeValorTransporte(int linha, int coluna, int periodo);

// Quarterly: the quarter's label; monthly: the month's name; otherwise empty.
QString RotuloPeriodo(Periodicidade tipo);
QString MontaRotuloAtividadeGeral();
QString MontaRotuloAtividadeRural();

void MarcaParametroFiscal(int posicao);
void MarcaParametroValor(int posicao);

bool ArbitramentoAnterior();

// Two DDMMAAAA dates compared with "<", ">" or "="; any other operator gives false.
bool ComparaDatasOperador(const QString &data1, const QString &data2, const QString &operador);

// The bound base × rate, half to even on four decimals.
Moeda LimitePercentual(Moeda base, double taxa);
// Beyond the bound by more than 1.00.
bool AcimaDoLimite(Moeda valor, Moeda limite);
bool AbaixoDoLimite(Moeda valor, Moeda limite);

} // namespace zovi
