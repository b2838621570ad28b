#include "store/migracaoFichas.h"

#include "store/consulta.h"
#include "store/consultaCampo.h"
#include "store/declaracaoCorrente.h"
#include "store/estabelecimentoCorrente.h"
#include "store/linhasFicha.h"
#include "store/perfilFicha.h"
#include "store/periodosFicha.h"
#include "store/regNova.h"
#include "store/textos.h"
#include "store/tipoPeriodo.h"

#include <QMap>
#include <QStringList>

namespace zovi {

namespace {

constexpr int Meses = 12;
constexpr int TrimestreAnual = 4;
constexpr int ColunasCreditosDebitos = 3;
const QString CnpjMatriz = "0001";

using Entrada = std::array<QString, ColunasIndiceFichas>;
using C = ComparacaoCaracteristicas;

// Fields that the copy of sheets 09 and 47 sets to 0 instead of copying them.
const QStringList ZeradasFicha09 = {"Linha_15", "Linha_19"};
const QStringList ZeradasFicha47 = {"Linha_05", "Linha_08"};

// Copies the selected rows of a table into new rows, field by field by position: a field in
// `fixos` takes the given value, a field in `omitidos` is numbered by the database, every other
// field is copied. Returns the statement, for its row count and the last new row's key.
QSqlQuery CopiaLinhas(const QString &tabela, const CondicaoCampos &origem,
                      const QMap<int, QVariant> &fixos, const QList<int> &omitidos = {}) {
    const QList<ColunaEsquema> colunas = ColunasTabela(tabela);
    QStringList destino;
    QStringList expressoes;
    QVariantList valores;
    for (int k = 0; k < colunas.size(); ++k) {
        if (omitidos.contains(k))
            continue;
        destino.append(colunas[k].nome);
        if (fixos.contains(k)) {
            expressoes.append("?");
            valores.append(fixos[k]);
        } else {
            expressoes.append(colunas[k].nome);
        }
    }
    const QString filtro = FiltroCondicao(tabela, origem, valores);
    return Executa("INSERT INTO " + tabela + " (" + destino.join(", ") + ") SELECT " +
                       expressoes.join(", ") + " FROM " + tabela + filtro,
                   valores);
}

// The sequences of a parent table's selected records, in their order.
QList<qint64> Sequencias(const QString &tabela, const QString &sequencia,
                         const CondicaoCampos &condicao) {
    QVariantList valores;
    const QString coluna = NomeColuna(tabela, sequencia);
    const QString filtro = FiltroCondicao(tabela, condicao, valores);
    QSqlQuery q =
        Executa("SELECT " + coluna + " FROM " + tabela + filtro + " ORDER BY " + coluna, valores);
    QList<qint64> lista;
    while (q.next())
        lista.append(q.value(0).toLongLong());
    return lista;
}

// A parent record copied under a new sequence: field 0 := the new owner, field 1 (the
// sequence) numbered by the database, the fields in `fixos` given. Returns the new sequence.
qint64 CopiaRegistroPai(const QString &tabela, const QString &sequencia, qint64 seqAntigo,
                        qint64 dono, QMap<int, QVariant> fixos = {}) {
    fixos.insert(0, dono);
    return CopiaLinhas(tabela, {{sequencia, seqAntigo}}, fixos, {1}).lastInsertId().toLongLong();
}

// A plain record list of the declaration: field 0 := N, field 1 numbered by the database.
void CopiaListaDeclaracao(const QString &tabela, qint64 existente, qint64 nova) {
    CopiaLinhas(tabela, {{"In_Declaracao", existente}}, {{0, nova}}, {1});
}

// The position of a column in its table.
int IndiceColuna(const QString &tabela, const QString &coluna) {
    return static_cast<int>(NomesColunas(tabela).indexOf(NomeColuna(tabela, coluna)));
}

QMap<int, QVariant> Zeros(const QString &tabela, const QStringList &campos) {
    QMap<int, QVariant> zeros;
    for (const QString &campo : campos)
        zeros.insert(IndiceColuna(tabela, campo), 0);
    return zeros;
}

// Both declarations are under Refis and their per-quarter assessment codes differ.
bool RefisMudaApuracao(const C &c) {
    return c.Existente(Caracteristica::Refis) == "1" && c.Nova(Caracteristica::Refis) == "1" &&
           c.Difere(Caracteristica::TrimestresApuracao, 4);
}

bool PrecisaLinhasTrimestraisEmBranco(const QString &numero, const C &c) {
    using namespace Caracteristica;
    static const QStringList porApuracao = {"04", "05", "06", "07", "08", "09", "10",
                                            "11", "12", "14", "15", "17", "18", "36"};
    if (porApuracao.contains(numero))
        return c.Difere(FormaTributacao) || c.Difere(FormaApuracao) || c.Difere(Qualificacao) ||
               RefisMudaApuracao(c) || (numero == "14" && c.Difere(IsencaoReducao));
    if (numero == "45" || numero == "46" || numero == "47") {
        if (c.Difere(Qualificacao))
            return !c.AmbasEm(FormaTributacao, {"1", "4"}) || c.MudaGrupoQualificacao();
        return c.Difere(FormaTributacao) && !c.TrocaFormaEquivalente();
    }
    if (numero == "56")
        return c.Difere(FormaTributacao);
    return false;
}

bool PrecisaLinhasMensaisEmBranco(const QString &numero, const C &c) {
    using namespace Caracteristica;
    if (ColunasDoCodigo(numero).estimativa != Estimativa::Nenhuma)
        return c.Difere(FormaTributacao) || c.Difere(FormaApuracao) || c.Difere(Qualificacao) ||
               RefisMudaApuracao(c);
    if (numero == "22" || numero == "26") {
        const bool isentaAntes = c.Existente(FormaTributacao) == "7";
        const bool cruza = c.Cruza(TipoEntidade, 2, {"06", "11"});
        return (c.TrocaImuneIsenta() && cruza) || (isentaAntes && cruza) ||
               (!isentaAntes && (c.Difere(Qualificacao) || c.Difere(Diferenciadas)));
    }
    return false;
}

// E's rows of one period and value column of a grid sheet copied to N, or N's blank row when
// E has none.
void MigraPeriodo(const QString &tabela, const QString &colunaPeriodo, const QString &ficha,
                  int periodo, int coluna, const AlteracaoDeclaracao &alteracao,
                  const QMap<int, QVariant> &fixos) {
    const QStringList chaves = ColunasChaveGrade(tabela, colunaPeriodo);
    const QVariantList valores =
        ValoresChaveGrade(chaves, alteracao.existente, ficha, periodo, coluna);
    CondicaoCampos origem;
    for (qsizetype i = 0; i < chaves.size(); ++i)
        origem.append({chaves[i], valores[i]});
    if (CopiaLinhas(tabela, origem, fixos).numRowsAffected() == 0)
        CriaLinhaEmBranco(tabela, colunaPeriodo, ficha, periodo, coluna);
}

// What the copy of a sheet's rows sets instead of copying: N's key always, and on sheets 09
// and 47 the values that the new characteristics recompute.
QMap<int, QVariant> CamposFixos(const QString &ficha, const QString &tabela, int trimestre,
                                const AlteracaoDeclaracao &alteracao) {
    QMap<int, QVariant> fixos = {{0, alteracao.nova}};
    if (alteracao.operacao == 2 || alteracao.operacao == 4)
        return fixos;
    const C &c = alteracao.caracteristicas;
    const QString forma = c.Nova(Caracteristica::FormaTributacao);
    const QString apuracao = c.Nova(Caracteristica::FormaApuracao);
    const QString numero = ficha.left(2);
    bool zera = false;
    QStringList campos;
    if (numero == "47") {
        zera = !(forma == "1" && apuracao == "1");
        campos = ZeradasFicha47;
    } else if (numero == "09") {
        zera = forma == "1" || (forma == "4" && apuracao == "2" &&
                                trimestre < RegDeclaracao.Pri_Trimestre_Arbitramento);
        campos = ZeradasFicha09;
    }
    if (zera)
        fixos.insert(Zeros(tabela, campos));
    return fixos;
}

// A grid sheet period by period and column by column, over the walk of its blank rows.
void MigraFichaPeriodos(const Entrada &entrada, const AlteracaoDeclaracao &alteracao) {
    const QString &ficha = entrada[IndiceFicha::Ficha];
    const Periodicidade tipo(entrada[IndiceFicha::Periodicidade]);
    const QString tabela = NomeTabela(entrada[IndiceFicha::Tabela]);
    const QString colunaPeriodo = tipo.ColunaPeriodo();
    const bool trimestral = tipo.LinhasPorTrimestre();
    PercorrePeriodosFicha(entrada[IndiceFicha::MaxColunas], ficha, tipo, [&](int periodo, int j) {
        const QMap<int, QVariant> fixos = trimestral
                                              ? CamposFixos(ficha, tabela, periodo, alteracao)
                                              : QMap<int, QVariant>{{0, alteracao.nova}};
        MigraPeriodo(tabela, colunaPeriodo, ficha, periodo, j, alteracao, fixos);
    });
}

// Fits an establishment's period into the new declaration's (DDMM texts of one year).
struct PeriodoEstabelecimento {
    QString inicio;
    QString fim;
};

int DiaDoAno(const QString &ddmm) {
    const QString data = AlinhaNumero(ddmm, 4, 0);
    return int(ValorTexto(data.mid(2, 2)) * 100 + ValorTexto(data.left(2)));
}

PeriodoEstabelecimento AjustaPeriodo(const QString &cnpj, const QString &inicio,
                                     const QString &fim) {
    const QString inicioDeclaracao = RegDeclaracao.Da_Periodo_Inicial.semBrancos();
    const QString fimDeclaracao = RegDeclaracao.Da_Periodo_Final.semBrancos();
    // The head office always covers the declaration's whole period.
    const bool matriz = cnpj.left(4) == CnpjMatriz;
    PeriodoEstabelecimento periodo;
    periodo.inicio =
        matriz || DiaDoAno(inicio) < DiaDoAno(inicioDeclaracao) ? inicioDeclaracao : inicio;
    periodo.fim = !matriz && DiaDoAno(fim) < DiaDoAno(fimDeclaracao) ? fim : fimDeclaracao;
    return periodo;
}

QString MesesDoPeriodo(const PeriodoEstabelecimento &periodo) {
    const auto primeiro = ValorTexto(AlinhaNumero(periodo.inicio, 4, 0).mid(2, 2));
    const auto ultimo = ValorTexto(AlinhaNumero(periodo.fim, 4, 0).mid(2, 2));
    QString meses(Meses, QLatin1Char('0'));
    for (int m = int(primeiro); m <= ultimo && m <= Meses; ++m)
        if (m >= 1)
            meses[m - 1] = QLatin1Char('1');
    return meses;
}

// The sheet-30 or sheet-31 rows of an establishment, or its three blank rows.
void MigraCreditosDebitos(const QString &ficha, qint64 seqAntigo, qint64 seqNovo) {
    const QSqlQuery copia = CopiaLinhas(
        "IPI_CREDITOS_DEBITOS", {{"In_Seq_Estabelecimento", seqAntigo}, {"In_Ficha", ficha}},
        {{0, seqNovo}, {1, ficha}});
    if (copia.numRowsAffected() > 0)
        return;
    for (int j = 1; j <= ColunasCreditosDebitos; ++j)
        ExecutaComando("INSERT INTO IPI_CREDITOS_DEBITOS (In_Seq_Estabelecimento, In_Ficha, "
                       "In_Trimestre, In_Coluna) VALUES (?, ?, ?, ?)",
                       {seqNovo, ficha, TrimestreAnual, j});
}

} // namespace

bool ComparacaoCaracteristicas::TrocaFormaEquivalente() const {
    const QString de = Existente(Caracteristica::FormaTributacao);
    const QString para = Nova(Caracteristica::FormaTributacao);
    return (de == "1" && para == "4") || (de == "4" && para == "1") || (de == "2" && para == "5") ||
           (de == "5" && para == "2");
}

bool ComparacaoCaracteristicas::TrocaImuneIsenta() const {
    const QString de = Existente(Caracteristica::FormaTributacao);
    const QString para = Nova(Caracteristica::FormaTributacao);
    return (de == "6" && para == "7") || (de == "7" && para == "6");
}

bool ComparacaoCaracteristicas::MudaGrupoQualificacao() const {
    const auto grupo = [](const QString &qualificacao) {
        return qualificacao == "4" ? QString("1") : qualificacao;
    };
    return grupo(Existente(Caracteristica::Qualificacao)) !=
           grupo(Nova(Caracteristica::Qualificacao));
}

void MigraDadosFicha(const Entrada &entrada, const AlteracaoDeclaracao &alteracao) {
    const QString &ficha = entrada[IndiceFicha::Ficha];
    const Periodicidade tipo(entrada[IndiceFicha::Periodicidade]);
    const QString numero = ficha.left(2).trimmed();
    const C &c = alteracao.caracteristicas;
    // A replacement keeps the original or rectifying status and carries every grid sheet over;
    // an include carries a sheet only where the new characteristics keep its meaning.
    const bool inclusao = c.Difere(Caracteristica::Retificadora);
    if (tipo.LinhasPorTrimestre()) {
        if (inclusao && PrecisaLinhasTrimestraisEmBranco(numero, c))
            CriaLinhasTrimestrais(entrada[IndiceFicha::MaxColunas], ficha,
                                  entrada[IndiceFicha::Tabela], tipo);
        else
            MigraFichaTrimestral(entrada, alteracao);
        return;
    }
    if (tipo.LinhasPorMes()) {
        if (inclusao && PrecisaLinhasMensaisEmBranco(numero, c))
            CriaLinhasMensais(entrada[IndiceFicha::MaxColunas], ficha, entrada[IndiceFicha::Tabela],
                              tipo);
        else
            MigraFichaMensal(entrada, alteracao);
        return;
    }

    const qint64 e = alteracao.existente;
    const qint64 n = alteracao.nova;
    if (ficha == "19") {
        // The pension plans of the special regime: the sheet is in the new tree only while the
        // declaration keeps the regime, and a change of it has deleted them.
        CopiaListaDeclaracao("PJ_CALCULO_RET", e, n);
    } else if (ficha == "28") {
        // Establishments go over only when the declaration period is the same.
        QSqlQuery q = Executa("SELECT Da_Periodo_Inicial, Da_Periodo_Final FROM DECLARACAO WHERE "
                              "In_Declaracao = ?",
                              {e});
        if (q.next() && RegNova.Da_Periodo_Inicial == q.value(0).toString() &&
            RegNova.Da_Periodo_Final == q.value(1).toString())
            MigraEstabelecimentosIPI(e, n);
    } else if (ficha == "37") {
        CopiaAtividadesIncentivadas(e, n);
    } else if (ContrapartesDaOperacao(ficha) != 0) {
        MigraOperacoesExterior(ficha, e, n);
    } else if (ficha == "43") {
        MigraLucrosExterior(e, n);
    } else if (ficha == "49" || ficha == "50A" || ficha == "50B") {
        CopiaDirigentesSocios(ficha, e, n);
    } else if (ficha == "51") {
        CopiaColigadasControladas(e, n);
    } else if (ficha == "53") {
        CopiaIRFonte(e, n);
    } else if (ficha == "54") {
        CopiaBensExterior(e, n);
    } else if (ficha == "55") {
        CopiaFundosClubes(e, n);
    }
    // Sheets 29 to 35, 40, 42 and 44 go with their parent records; sheet 52 stays behind.
}

void MigraFichaTrimestral(const Entrada &entrada, const AlteracaoDeclaracao &alteracao) {
    MigraFichaPeriodos(entrada, alteracao);
    // The PAES months outside the new period are cleared.
    if (entrada[IndiceFicha::Ficha] == "58")
        ZeraMesesForaDoPeriodo("PJ_INFORMACOES_PAES", {{"In_Declaracao", alteracao.nova}});
}

void MigraFichaMensal(const Entrada &entrada, const AlteracaoDeclaracao &alteracao) {
    MigraFichaPeriodos(entrada, alteracao);
}

void MigraEstabelecimentosIPI(qint64 existente, qint64 nova) {
    struct Estabelecimento {
        qint64 seq;
        QString cnpj, inicio, fim;
    };
    QList<Estabelecimento> estabelecimentos;
    QSqlQuery q = Executa("SELECT In_Seq_Estabelecimento, Nu_CNPJ_Estabelecimento, "
                          "Da_Periodo_Inicial, Da_Periodo_Final FROM IPI_ESTABELECIMENTOS "
                          "WHERE In_Declaracao = ? ORDER BY In_Seq_Estabelecimento",
                          {existente});
    while (q.next())
        estabelecimentos.append({q.value(0).toLongLong(), q.value(1).toString(),
                                 q.value(2).toString(), q.value(3).toString()});

    // The copies in N take N's period; E's own rows stay as they are.
    for (const Estabelecimento &estabelecimento : estabelecimentos) {
        const PeriodoEstabelecimento periodo =
            AjustaPeriodo(estabelecimento.cnpj, estabelecimento.inicio, estabelecimento.fim);
        RegEstabelecimento.In_Cria_IPI_Meses = MesesDoPeriodo(periodo);
        const QString meses = RegEstabelecimento.In_Cria_IPI_Meses.texto();
        const QString tabela = "IPI_ESTABELECIMENTOS";
        const qint64 seqNovo = CopiaRegistroPai(
            tabela, "In_Seq_Estabelecimento", estabelecimento.seq, nova,
            {{IndiceColuna(tabela, "Da_Periodo_Inicial"), AlinhaNumero(periodo.inicio, 4, 0)},
             {IndiceColuna(tabela, "Da_Periodo_Final"), AlinhaNumero(periodo.fim, 4, 0)},
             {IndiceColuna(tabela, "In_Cria_IPI_Meses"), meses}});
        MigraFichasEstabelecimento(estabelecimento.seq, seqNovo, meses);
    }
}

void MigraFichasEstabelecimento(qint64 seqAntigo, qint64 seqNovo, const QString &mesesIPI) {
    // Sheet 29: a month whose IPI flag is the same in both declarations is copied; one that
    // changes between "0" and "1" keeps only its month and period.
    const QString mesesNovos = RegDeclaracao.In_IPI_Meses.texto();
    const int camposSaldo = static_cast<int>(ColunasTabela("IPI_APURACAO_SALDO").size());
    for (int m = 1; m <= Meses; ++m) {
        if (mesesIPI.mid(m - 1, 1) != "1")
            continue;
        const QString antes = IPIMesesAnterior.mid(m - 1, 1);
        const QString agora = mesesNovos.mid(m - 1, 1);
        const CondicaoCampos origem = {{"In_Seq_Estabelecimento", seqAntigo},
                                       {"In_Mes", QString("%1").arg(m, 2, 10, QLatin1Char('0'))}};
        QMap<int, QVariant> fixos = {{0, seqNovo}};
        if (antes == agora) {
            CopiaLinhas("IPI_APURACAO_SALDO", origem, fixos);
        } else if ((antes == "1" && agora == "0") || (antes == "0" && agora == "1")) {
            for (int k = 3; k < camposSaldo; ++k)
                fixos.insert(k, 0);
            CopiaLinhas("IPI_APURACAO_SALDO", origem, fixos);
        }
    }
    MigraCreditosDebitos("30", seqAntigo, seqNovo);
    MigraCreditosDebitos("31", seqAntigo, seqNovo);
    // Sheets 33 and 35, then 32 and 34: field 2 is numbered by the database.
    for (const QString tabela :
         {"IPI_ENTRADAS_SAIDAS_MERC_INS", "IPI_REMETENTE_DESTINATARIO_MERC_INS"})
        CopiaLinhas(tabela, {{"In_Seq_Estabelecimento", seqAntigo}}, {{0, seqNovo}}, {2});
}

void MigraOperacoesExterior(const QString &ficha, qint64 existente, qint64 nova) {
    // The remitters and recipients of the operations.
    const QString fichaDependente = QString::number(ContrapartesDaOperacao(ficha));
    const QList<qint64> operacoes = Sequencias("TC_ENTRADAS_SAIDAS_EXTERIOR", "In_Seq_Ent_Sai",
                                               {{"In_Declaracao", existente}, {"In_Ficha", ficha}});
    for (const qint64 seqAntigo : operacoes) {
        const qint64 seqNovo =
            CopiaRegistroPai("TC_ENTRADAS_SAIDAS_EXTERIOR", "In_Seq_Ent_Sai", seqAntigo, nova);
        CopiaLinhas("TC_REMETENTES_DESTINATARIO_DIVISAS",
                    {{"In_Seq_Ent_Sai", seqAntigo}, {"In_Ficha", fichaDependente}}, {{0, seqNovo}},
                    {2});
    }
}

void MigraLucrosExterior(qint64 existente, qint64 nova) {
    const QList<qint64> empresas =
        Sequencias("LE_LUCROS_EXTERIOR", "In_Seq_Empresa", {{"In_Declaracao", existente}});
    for (const qint64 seqAntigo : empresas) {
        const qint64 seqNovo =
            CopiaRegistroPai("LE_LUCROS_EXTERIOR", "In_Seq_Empresa", seqAntigo, nova);
        const QSqlQuery resultado = CopiaLinhas("LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO",
                                                {{"In_Seq_Empresa", seqAntigo}}, {{0, seqNovo}});
        if (resultado.numRowsAffected() == 0)
            InsereResultadoExercicioLE(seqNovo);
    }
}

void CopiaAtividadesIncentivadas(qint64 existente, qint64 nova) {
    CopiaListaDeclaracao("PJ_ATIVIDADES_INCENTIVADAS", existente, nova);
}

void CopiaBensExterior(qint64 existente, qint64 nova) {
    CopiaListaDeclaracao("PJ_BENS_EXTERIOR", existente, nova);
}

void CopiaColigadasControladas(qint64 existente, qint64 nova) {
    CopiaListaDeclaracao("PJ_COLIGADAS_CONTROLADAS", existente, nova);
}

void CopiaIRFonte(qint64 existente, qint64 nova) {
    CopiaListaDeclaracao("PJ_IR_FONTE", existente, nova);
}

void CopiaFundosClubes(qint64 existente, qint64 nova) {
    CopiaListaDeclaracao("PJ_FUNDOS_CLUBES_INVESTIMENTO", existente, nova);
}

void CopiaDirigentesSocios(const QString &ficha, qint64 existente, qint64 nova) {
    // Sheets 49, 50A and 50B share the table: only the sheet's own rows, field 2 numbered anew.
    CopiaLinhas("PJ_DIRIGENTES_SOCIOS_TITULAR", {{"In_Declaracao", existente}, {"In_Ficha", ficha}},
                {{0, nova}}, {2});
}

} // namespace zovi
