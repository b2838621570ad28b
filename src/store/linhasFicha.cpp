#include "store/linhasFicha.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/indiceFichas.h"
#include "store/periodosFicha.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>

namespace zovi {

namespace {

constexpr int Trimestres = 4;
constexpr int Meses = 12;
const QString PrefixoLinha = "Linha_";

// The INSERT of a blank grid row keyed by the columns given.
QString InsercaoLinhaEmBranco(const QString &tabela, const QStringList &chaves) {
    return "INSERT INTO " + tabela + " (" + chaves.join(",") + ") VALUES (" +
           ListaMarcadores(chaves.size()) + ")";
}

void CriaLinhasPeriodo(const QString &nuMaxColunas, const QString &ficha, const QString &tabela,
                       const QString &periodicidade) {
    // The table is looked up only for a sheet that has rows.
    std::optional<InsercaoEmLote> insercao;
    QStringList chaves;
    PercorrePeriodosFicha(nuMaxColunas, ficha, periodicidade, [&](int periodo, int coluna) {
        if (!insercao) {
            chaves = ColunasChaveGrade(tabela, ColunaPeriodo(periodicidade));
            insercao.emplace(NomeTabela(tabela), chaves);
        }
        const QVariantList valores =
            ValoresChaveGrade(chaves, RegDeclaracao.In_Declaracao, ficha, periodo, coluna);
        std::copy(valores.cbegin(), valores.cend(), insercao->NovaLinha());
    });
    if (insercao)
        insercao->Conclui();
}

// The month of a DDMM or DDMMAAAA date, as the two-character text of In_Mes.
QString MesDaData(const QString &data) {
    const QString mes = data.mid(2, 2);
    bool numero = false;
    const int valor = mes.trimmed().toInt(&numero);
    return numero ? QString("%1").arg(valor, 2, 10, QLatin1Char('0')) : mes;
}

} // namespace

QStringList ColunasChaveGrade(const QString &tabela, const QString &colunaPeriodo) {
    QStringList chaves;
    const QStringList nomesChave = {"In_Declaracao", "In_Ficha", colunaPeriodo, "In_Coluna"};
    for (const QString &coluna : NomesColunas(tabela)) {
        if (coluna.startsWith(PrefixoLinha, Qt::CaseInsensitive))
            break;
        if (nomesChave.contains(coluna, Qt::CaseInsensitive))
            chaves.append(coluna);
    }
    return chaves;
}

QVariantList ValoresChaveGrade(const QStringList &chaves, qint32 In_Declaracao,
                               const QString &ficha, int periodo, int coluna) {
    // Names of another length are told apart before their letters are compared.
    const auto mesmoNome = [](const QString &nome, QLatin1StringView outro) {
        return nome.size() == outro.size() && nome.compare(outro, Qt::CaseInsensitive) == 0;
    };
    QVariantList valores;
    valores.reserve(chaves.size());
    for (const QString &nome : chaves) {
        if (mesmoNome(nome, QLatin1StringView("In_Declaracao")))
            valores.append(In_Declaracao);
        else if (mesmoNome(nome, QLatin1StringView("In_Ficha")))
            valores.append(ficha);
        else if (mesmoNome(nome, QLatin1StringView("In_Coluna")))
            valores.append(coluna);
        else
            valores.append(periodo);
    }
    return valores;
}

void CriaLinhaEmBranco(const QString &tabela, const QString &colunaPeriodo, const QString &ficha,
                       int periodo, int coluna) {
    const QStringList chaves = ColunasChaveGrade(tabela, colunaPeriodo);
    ExecutaComando(InsercaoLinhaEmBranco(NomeTabela(tabela), chaves),
                   ValoresChaveGrade(chaves, RegDeclaracao.In_Declaracao, ficha, periodo, coluna));
}

bool PeriodicidadeTrimestral(const QString &periodicidade) {
    return periodicidade == "T" || periodicidade == "A" || periodicidade == "TA";
}

QString ColunaPeriodo(const QString &periodicidade) {
    return PeriodicidadeTrimestral(periodicidade) ? "In_Trimestre" : "In_Mes";
}

void PercorrePeriodosFicha(const QString &nuMaxColunas, const QString &ficha,
                           const QString &periodicidade,
                           const std::function<void(int periodo, int coluna)> &acao) {
    const int colunas = ColunasDeValor(nuMaxColunas);
    if (PeriodicidadeTrimestral(periodicidade)) {
        MascaraTrimestres = TrimestresDaFicha(ficha);
        const bool anual = periodicidade == "A" ||
                           (RegDeclaracao.In_Forma_Apuracao == "1" && periodicidade != "T");
        for (int q = 1; q <= Trimestres && colunas > 0; ++q) {
            if (MascaraTrimestres.mid(q - 1, 1) != "1")
                continue;
            // An annual sheet has one row per column, under quarter 4.
            const int trimestre = anual ? Trimestres : q;
            for (int j = 1; j <= colunas; ++j)
                acao(trimestre, j);
            if (anual)
                break;
        }
        return;
    }
    const QString meses = MesesDaFicha(ficha);
    for (int m = 1; m <= Meses && colunas > 0; ++m) {
        if (meses.mid(m - 1, 1) != "1")
            continue;
        for (int j = 1; j <= colunas; ++j) {
            // Sheet 25 has no row for January's first column.
            if (ficha == "25" && m == 1 && j == 1)
                continue;
            acao(m, j);
        }
    }
}

void CriaLinhasTrimestrais(const QString &nuMaxColunas, const QString &ficha, const QString &tabela,
                           const QString &periodicidade) {
    CriaLinhasPeriodo(nuMaxColunas, ficha, tabela, periodicidade);
}

void CriaLinhasMensais(const QString &nuMaxColunas, const QString &ficha, const QString &tabela,
                       const QString &periodicidade) {
    Q_UNUSED(periodicidade)
    CriaLinhasPeriodo(nuMaxColunas, ficha, tabela, "M");
}

void InsereGruposDeclaracao(qint32 In_Declaracao) {
    for (const QString tabela : {"GRUPO_INFO", "GRUPO_IRPJ", "GRUPO_PISPASEP_COFINS"})
        ExecutaComando("INSERT INTO " + tabela + " (In_Declaracao) VALUES (?)", {In_Declaracao});
}

void CriaGruposDeclaracao() {
    // One transaction: the rows are many, and a declaration gets all of them or none.
    Transacao transacao;
    InsereGruposDeclaracao(RegDeclaracao.In_Declaracao);
    for (const auto &linha : IndiceFichas) {
        const QString &ficha = linha[IndiceFicha::Ficha];
        if (ficha.isEmpty())
            break;
        const QString &tipo = linha[IndiceFicha::Periodicidade];
        if (tipo == "T" || tipo == "A" || tipo == "TA")
            CriaLinhasTrimestrais(linha[IndiceFicha::MaxColunas], ficha, linha[IndiceFicha::Tabela],
                                  tipo);
        else if (tipo == "M")
            CriaLinhasMensais(linha[IndiceFicha::MaxColunas], ficha, linha[IndiceFicha::Tabela],
                              tipo);
    }
    transacao.Confirma();
}

void CriaCreditosDebitosIPI(qint32 In_Seq_Estabelecimento) {
    constexpr int TrimestreAnual = 4;
    for (int j = 1; j <= 3; ++j)
        for (const QString ficha : {"30", "31"})
            ExecutaComando("INSERT INTO IPI_CREDITOS_DEBITOS (In_Seq_Estabelecimento, In_Ficha, "
                           "In_Trimestre, In_Coluna) VALUES (?, ?, ?, ?)",
                           {In_Seq_Estabelecimento, ficha, TrimestreAnual, j});
}

void ExcluiSaldoIPIForaDoPeriodo(qint32 In_Seq_Estabelecimento, const QString &inicio,
                                 const QString &fim) {
    // In_Mes is two-character text, compared as text.
    ExecutaComando("DELETE FROM IPI_APURACAO_SALDO WHERE In_Seq_Estabelecimento = ? AND "
                   "In_Mes < ?",
                   {In_Seq_Estabelecimento, MesDaData(inicio)});
    ExecutaComando("DELETE FROM IPI_APURACAO_SALDO WHERE In_Seq_Estabelecimento = ? AND "
                   "In_Mes > ?",
                   {In_Seq_Estabelecimento, MesDaData(fim)});
}

void ZeraMesesForaDoPeriodo(const QString &tabela, const CondicaoCampos &linhas) {
    // The twelve months are the value columns that follow the key columns.
    const QStringList colunas = NomesColunas(tabela);
    qsizetype primeiro = 0;
    while (primeiro < colunas.size() &&
           !colunas[primeiro].startsWith(PrefixoLinha, Qt::CaseInsensitive))
        ++primeiro;
    QStringList atribuicoes;
    for (int m = 1; m <= Meses && primeiro + m - 1 < colunas.size(); ++m)
        if (m < RegDeclaracao.Pri_Mes_Periodo || m > RegDeclaracao.Ult_Mes_Periodo)
            atribuicoes.append(colunas[primeiro + m - 1] + " = 0");
    if (atribuicoes.isEmpty())
        return;
    QVariantList valores;
    ExecutaComando("UPDATE " + NomeTabela(tabela) + " SET " + atribuicoes.join(", ") +
                       FiltroCondicao(tabela, linhas, valores),
                   valores);
}

void InsereResultadoExercicioLE(qint32 In_Seq_Empresa) {
    ExecutaComando("INSERT INTO LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa) VALUES (?)",
                   {In_Seq_Empresa});
}

} // namespace zovi
