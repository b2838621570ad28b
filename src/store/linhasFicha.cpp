/*
 * Builds the blank rows that the grid tables need for the declaration held in the shared
 * RegDeclaracao, and prunes or zeroes rows outside its period. PercorrePeriodosFicha decides which
 * pairs of period and column a sheet has and hands each to a callback. LinhasEmBranco turns those
 * pairs into batched inserts, with the key columns and their roles taken from ChavesDaGrade. The
 * batches must be concluded before a surrounding transaction is confirmed.
 */
#include "store/linhasFicha.h"

#include "store/avisosMudanca.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/indiceFichas.h"
#include "store/perfilFicha.h"
#include "store/periodosFicha.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>

namespace zovi {

namespace {

constexpr int Trimestres = 4;
constexpr int Meses = 12;
// Marks where a grid table's key columns end and its value columns begin; both the key search and
// the zeroing of months rely on it.
const QString PrefixoLinha = "Linha_";

// The INSERT of a blank grid row keyed by the columns given.
QString InsercaoLinhaEmBranco(const QString &tabela, const QStringList &chaves) {
    // The markers match the columns in number and order, so the values must be bound in the order
    // of chaves. The table name goes in as given.
    return "INSERT INTO " + tabela + " (" + chaves.join(",") + ") VALUES (" +
           ListaMarcadores(chaves.size()) + ")";
}

// What a key column of a grid row holds, told by its name.
enum class PapelChaveGrade { Declaracao, Ficha, Coluna, Periodo };

// The roles come out in the order of the names. Any name but the three compared counts as the
// period, whose column name varies, so the list must hold key columns only.
QList<PapelChaveGrade> PapeisChaveGrade(const QStringList &chaves) {
    // Names of another length are told apart before their letters are compared.
    const auto mesmoNome = [](const QString &nome, QLatin1StringView outro) {
        return nome.size() == outro.size() && nome.compare(outro, Qt::CaseInsensitive) == 0;
    };
    QList<PapelChaveGrade> papeis;
    papeis.reserve(chaves.size());
    for (const QString &nome : chaves) {
        if (mesmoNome(nome, QLatin1StringView("In_Declaracao")))
            papeis.append(PapelChaveGrade::Declaracao);
        else if (mesmoNome(nome, QLatin1StringView("In_Ficha")))
            papeis.append(PapelChaveGrade::Ficha);
        else if (mesmoNome(nome, QLatin1StringView("In_Coluna")))
            papeis.append(PapelChaveGrade::Coluna);
        else
            papeis.append(PapelChaveGrade::Periodo);
    }
    return papeis;
}

// Into a statement's values or a batch's row.
template <typename Lugar>
void PreencheChaveGrade(const QList<PapelChaveGrade> &papeis, Lugar *valores, qint64 In_Declaracao,
                        const QString &ficha, int periodo, int coluna) {
    // The pointer moves one place per role, so valores must have at least as many places as papeis
    // has entries.
    for (const PapelChaveGrade papel : papeis) {
        switch (papel) {
        case PapelChaveGrade::Declaracao:
            *valores++ = In_Declaracao;
            break;
        case PapelChaveGrade::Ficha:
            *valores++ = ficha;
            break;
        case PapelChaveGrade::Coluna:
            *valores++ = coluna;
            break;
        case PapelChaveGrade::Periodo:
            *valores++ = periodo;
            break;
        }
    }
}

// The key columns of a grid table and what each holds, found once while the schema stays the same.
struct ChavesGrade {
    // In the table's own column order; papeis runs parallel to it, one role for each name.
    QStringList nomes;
    QList<PapelChaveGrade> papeis;
};

Guardados<QString, ChavesGrade> ChavesDasGrades{TabelasLidas::Nenhuma()};

ChavesGrade ChavesDaGrade(const QString &tabela, const QString &colunaPeriodo) {
    auto &vistas = ChavesDasGrades.Itens();
    // The period column is part of the cache key because the same table searched with another
    // period column may give other key columns.
    const QString chave = tabela + u'|' + colunaPeriodo;
    auto it = vistas.constFind(chave);
    if (it == vistas.constEnd()) {
        ChavesGrade chaves;
        const QStringList nomesChave = {"In_Declaracao", "In_Ficha", colunaPeriodo, "In_Coluna"};
        for (const QString &coluna : NomesColunas(tabela)) {
            // Only columns before the first value column can be keys, so the search ends there.
            if (coluna.startsWith(PrefixoLinha, Qt::CaseInsensitive))
                break;
            // A leading column that is none of the four names is left out of the list, and so out
            // of the INSERT.
            if (nomesChave.contains(coluna, Qt::CaseInsensitive))
                chaves.nomes.append(coluna);
        }
        chaves.papeis = PapeisChaveGrade(chaves.nomes);
        it = vistas.insert(chave, std::move(chaves));
    }
    return *it;
}

// Blank rows of grid sheets of the current declaration, in the order of their sheets. The rows
// of sheets that follow one another in the same table go to the same statements: a statement
// costs about as much as a few rows, and most tables hold several sheets.
class LinhasEmBranco {
public:
    // Call it once per sheet, then Conclui after the last one, since the batch may still hold rows
    // until then.
    void Cria(const QString &nuMaxColunas, const QString &ficha, const QString &tabela,
              Periodicidade periodicidade);
    // Writes the rows still held.
    void Conclui() {
        // There is no batch before the first row or after an earlier Conclui; the call then does
        // nothing.
        if (insercao)
            insercao->Conclui();
        insercao.reset();
    }

private:
    // The table and period column that papeis and insercao were made for; a sheet that differs in
    // either needs a new batch.
    QString tabela, colunaPeriodo;
    QList<PapelChaveGrade> papeis;
    std::unique_ptr<InsercaoEmLote> insercao;
};

void LinhasEmBranco::Cria(const QString &nuMaxColunas, const QString &ficha,
                          const QString &tabelaFicha, Periodicidade periodicidade) {
    const QString periodoFicha = periodicidade.ColunaPeriodo();
    PercorrePeriodosFicha(nuMaxColunas, ficha, periodicidade, [&](int periodo, int coluna) {
        // The table is looked up only for a sheet that has rows.
        if (!insercao || tabelaFicha != tabela || periodoFicha != colunaPeriodo) {
            // The previous table's rows are written before its batch is replaced, which keeps the
            // order of the sheets. Sheets in tables A, A, B, A with the same period column use
            // three batches.
            Conclui();
            tabela = tabelaFicha;
            colunaPeriodo = periodoFicha;
            const ChavesGrade chaves = ChavesDaGrade(tabela, colunaPeriodo);
            papeis = chaves.papeis;
            insercao = std::make_unique<InsercaoEmLote>(NomeTabela(tabela), chaves.nomes);
        }
        PreencheChaveGrade(papeis, insercao->NovaLinha(), RegDeclaracao.In_Declaracao, ficha,
                           periodo, coluna);
    });
}

// The month of a DDMM or DDMMAAAA date, as the two-character text of In_Mes.
QString MesDaData(const QString &data) {
    // Characters 3 and 4 of the date: "1503" gives "03".
    const QString mes = data.mid(2, 2);
    bool numero = false;
    const int valor = mes.trimmed().toInt(&numero);
    // The leading zero matters because months are compared as text: "03" sorts before "10", but
    // "3" would sort after it. Text that is not a number is returned unchanged.
    return numero ? QString("%1").arg(valor, 2, 10, QLatin1Char('0')) : mes;
}

} // namespace

QStringList ColunasChaveGrade(const QString &tabela, const QString &colunaPeriodo) {
    return ChavesDaGrade(tabela, colunaPeriodo).nomes;
}

QVariantList ValoresChaveGrade(const QStringList &chaves, qint64 In_Declaracao,
                               const QString &ficha, int periodo, int coluna) {
    QVariantList valores(chaves.size());
    PreencheChaveGrade(PapeisChaveGrade(chaves), valores.data(), In_Declaracao, ficha, periodo,
                       coluna);
    return valores;
}

void CriaLinhaEmBranco(const QString &tabela, const QString &colunaPeriodo, const QString &ficha,
                       int periodo, int coluna) {
    // The same list builds the statement and its values, so both follow one column order.
    const QStringList chaves = ColunasChaveGrade(tabela, colunaPeriodo);
    ExecutaComando(InsercaoLinhaEmBranco(NomeTabela(tabela), chaves),
                   ValoresChaveGrade(chaves, RegDeclaracao.In_Declaracao, ficha, periodo, coluna));
}

void PercorrePeriodosFicha(const QString &nuMaxColunas, const QString &ficha,
                           Periodicidade periodicidade,
                           const std::function<void(int periodo, int coluna)> &acao) {
    const int colunas = ColunasDeValor(nuMaxColunas);
    if (periodicidade.LinhasPorTrimestre()) {
        const QString trimestres = TrimestresDaFicha(ficha);
        const bool anual = periodicidade.UmaColunaAnual(RegDeclaracao.In_Forma_Apuracao == "1");
        for (int q = 1; q <= Trimestres && colunas > 0; ++q) {
            // Character q of the text marks quarter q; a text that is too short counts as
            // unmarked. With "0110" and 2 columns, a sheet that is not annual gets (2,1), (2,2),
            // (3,1), (3,2).
            if (q > trimestres.size() || trimestres[q - 1] != u'1')
                continue;
            // An annual sheet has one row per column, under quarter 4.
            const int trimestre = anual ? Trimestres : q;
            for (int j = 1; j <= colunas; ++j)
                acao(trimestre, j);
            // Another marked quarter would repeat the same keys under quarter 4. With "0110" and 2
            // columns, an annual sheet gets just (4,1) and (4,2).
            if (anual)
                break;
        }
        return;
    }
    const QString meses = MesesDaFicha(ficha);
    const bool semJaneiroNaPrimeira = ColunasDoCodigo(ficha).semJaneiroNaPrimeira;
    for (int m = 1; m <= Meses && colunas > 0; ++m) {
        if (m > meses.size() || meses[m - 1] != u'1')
            continue;
        for (int j = 1; j <= colunas; ++j) {
            // Leaves out January in the first column only: with January and February marked and 2
            // columns, the calls are (1,2), (2,1), (2,2).
            if (semJaneiroNaPrimeira && m == 1 && j == 1)
                continue;
            acao(m, j);
        }
    }
}

void CriaLinhasTrimestrais(const QString &nuMaxColunas, const QString &ficha, const QString &tabela,
                           Periodicidade periodicidade) {
    LinhasEmBranco linhas;
    linhas.Cria(nuMaxColunas, ficha, tabela, periodicidade);
    linhas.Conclui();
}

void CriaLinhasMensais(const QString &nuMaxColunas, const QString &ficha, const QString &tabela,
                       Periodicidade periodicidade) {
    Q_UNUSED(periodicidade)
    LinhasEmBranco linhas;
    // The rows are laid out by month whatever periodicity the caller passes.
    linhas.Cria(nuMaxColunas, ficha, tabela, Periodicidade::Mensal);
    linhas.Conclui();
}

void InsereGruposDeclaracao(qint64 In_Declaracao) {
    for (const QString tabela : {"GRUPO_INFO", "GRUPO_IRPJ", "GRUPO_PISPASEP_COFINS"})
        ExecutaComando("INSERT INTO " + tabela + " (In_Declaracao) VALUES (?)", {In_Declaracao});
}

void CriaGruposDeclaracao() {
    // One transaction: the rows are many, and a declaration gets all of them or none.
    Transacao transacao;
    InsereGruposDeclaracao(RegDeclaracao.In_Declaracao);
    LinhasEmBranco linhas;
    for (const auto &linha : std::as_const(IndiceFichas)) {
        const QString &ficha = linha[IndiceFicha::Ficha];
        // The first entry without a sheet ends the index; entries after it are not read.
        if (ficha.isEmpty())
            break;
        const Periodicidade tipo(linha[IndiceFicha::Periodicidade]);
        if (tipo.ComLinhasEmBranco())
            linhas.Cria(linha[IndiceFicha::MaxColunas], ficha, linha[IndiceFicha::Tabela], tipo);
    }
    // Must come before Confirma, so that the rows still held are written inside the transaction.
    linhas.Conclui();
    transacao.Confirma();
}

void CriaCreditosDebitosIPI(qint64 In_Seq_Estabelecimento) {
    constexpr int TrimestreAnual = 4;
    static const QStringList colunas = {"In_Seq_Estabelecimento", "In_Ficha", "In_Trimestre",
                                        "In_Coluna"};
    // Six rows in all, columns 1 to 3 for each of the two sheets, all under quarter 4. The places
    // filled below follow the order of colunas.
    InsercaoEmLote insercao(TabelaCreditosDebitosIPI, colunas);
    for (int j = 1; j <= 3; ++j)
        for (const QString ficha : {"30", "31"}) {
            ValorEmLote *valores = insercao.NovaLinha();
            valores[0] = In_Seq_Estabelecimento;
            valores[1] = ficha;
            valores[2] = TrimestreAnual;
            valores[3] = j;
        }
    insercao.Conclui();
}

void ExcluiSaldoIPIForaDoPeriodo(qint64 In_Seq_Estabelecimento, const QString &inicio,
                                 const QString &fim) {
    // In_Mes is two-character text, compared as text.
    ExecutaComando("DELETE FROM IPI_APURACAO_SALDO WHERE In_Seq_Estabelecimento = ? AND "
                   "In_Mes < ?",
                   {In_Seq_Estabelecimento, MesDaData(inicio)});
    // Both limits are strict, so the months of inicio and fim keep their rows: "0103" to "3009"
    // removes those below "03" and above "09".
    ExecutaComando("DELETE FROM IPI_APURACAO_SALDO WHERE In_Seq_Estabelecimento = ? AND "
                   "In_Mes > ?",
                   {In_Seq_Estabelecimento, MesDaData(fim)});
}

void ZeraMesesForaDoPeriodo(const QString &tabela, const CondicaoCampos &linhas) {
    // The twelve months are the value columns that follow the key columns.
    const QStringList colunas = NomesColunas(tabela);
    // Ends at the first value column, or at the column count when there is none, in which case
    // nothing is updated.
    qsizetype primeiro = 0;
    while (primeiro < colunas.size() &&
           !colunas[primeiro].startsWith(PrefixoLinha, Qt::CaseInsensitive))
        ++primeiro;
    QStringList atribuicoes;
    // Month m sits m - 1 columns after the first value column. For a period of months 4 to 12, the
    // first three value columns are set to 0.
    for (int m = 1; m <= Meses && primeiro + m - 1 < colunas.size(); ++m)
        if (m < RegDeclaracao.Pri_Mes_Periodo || m > RegDeclaracao.Ult_Mes_Periodo)
            atribuicoes.append(colunas[primeiro + m - 1] + " = 0");
    // A period covering all the months leaves nothing to set, and an UPDATE with an empty SET list
    // is not valid SQL.
    if (atribuicoes.isEmpty())
        return;
    QVariantList valores;
    ExecutaComando("UPDATE " + NomeTabela(tabela) + " SET " + atribuicoes.join(", ") +
                       FiltroCondicao(tabela, linhas, valores),
                   valores);
}

void InsereResultadoExercicioLE(qint64 In_Seq_Empresa) {
    // Only the key is given; the other columns take the table's defaults.
    ExecutaComando("INSERT INTO LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa) VALUES (?)",
                   {In_Seq_Empresa});
}

} // namespace zovi
