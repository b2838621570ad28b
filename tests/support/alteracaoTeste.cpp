/*
 * Builds declarations for the tests that change or copy them, and turns stored rows into text that
 * can be compared. A creator inserts a DECLARACAO row from a profile and loads it as the current
 * declaration; the fuller ones then create its group rows and fill them with values that tell rows
 * and columns apart. The list functions add rows to the tables that hold a variable number of
 * them, including children reached through a parent's key. The dump functions read everything
 * back, with or without generated keys, and sort it so that storage order does not matter. The
 * sheet index is global, and a guard object decides how it is built while a test runs.
 */
#include "support/alteracaoTeste.h"

#include "support/linhasTeste.h"

#include "declarations/perfilDeclaracao.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/indiceFichas.h"
#include "store/linhasFicha.h"
#include "store/regNova.h"
#include "store/tabelasDeclaracao.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace zovi::teste {

namespace {

// A Linha_ column counts as a value even when it holds text, so callers must still look at the
// type before writing to it.
bool ColunaDeValor(const ColunaEsquema &coluna) {
    return coluna.tipo == "Currency" || coluna.nome.startsWith("Linha_", Qt::CaseInsensitive);
}

} // namespace

// Describes a full-year declaration, from 1 January to 31 December. The dates, the period flags
// and the first, last and count fields state the same period in different ways, so a test that
// changes one must change the others with it.
QVariantMap PerfilDeclaracao() {
    // Period flags have one digit per quarter or per month, hence four here and twelve below.
    const QString quatro = "1111";
    const QString doze = "111111111111";
    return {
        {"Nu_CNPJ", "11222333000181"},
        {"In_Situacao_Declaracao", "0"},
        {"In_Retificadora", "0"},
        {"In_Evento", "0"},
        {"Da_Periodo_Inicial", "0101"},
        {"Da_Periodo_Final", "3112"},
        {"In_Forma_Tributacao", "1"},
        {"In_Forma_Apuracao", "2"},
        {"In_Qualificacao_PJ", "1"},
        {"In_Tipo_Entidade_Imunes_Isentas", "00"},
        {"In_PisPasepCofinsRegimeCumulativo", "1"},
        {"In_IPI", "1"},
        {"In_IPI_Meses", doze},
        {"In_Trimestres_Real", quatro},
        {"In_Trimestres_Presumido", quatro},
        {"In_Trimestres_Arbitramento", quatro},
        {"In_Trimestres_Periodo", quatro},
        {"In_Periodos_Estimativa", "0000"},
        {"In_Meses_Real", doze},
        {"In_Meses_Presumido", doze},
        {"In_Meses_Arbitramento", doze},
        {"In_Meses_Periodo", doze},
        {"In_Trimestres_Apuracao_IR_CSLL", "2222"},
        {"In_Meses_Apuracao_IR_CSLL", "000000000000"},
        {"Pri_Trimestre_Periodo", 1},
        {"Ult_Trimestre_Periodo", 4},
        {"Pri_Mes_Periodo", 1},
        {"Ult_Mes_Periodo", 12},
        {"In_Qtd_Trimestres_Periodo", 4},
        {"In_Qtd_Meses_Periodo", 12},
        {"No_Nome_Empresarial", "Empresa de Teste"},
    };
}

// Reads the stored row and not the current declaration, so it reflects what is in the table. An
// unknown key throws.
QString CaracteristicasDeclaracao(qint64 chave) {
    QSqlQuery q = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {chave});
    if (!q.next())
        throw ErroZovi(Erro::SemRegistroCorrente, "Declaração de teste inexistente");
    // As the search builds it for a stored declaration.
    const CodigosDeclaracao codigos = CodigosDeclaracao::DoRegistro(q.record());
    // The qualifier picks the zovi function of the same name and not this helper, which takes a
    // key.
    return zovi::CaracteristicasDeclaracao(codigos, codigos["Nu_RecDecRetificada"]);
}

// Fills the global index with the given sheets in the order given, not in dictionary order. A
// sheet missing from DIC_FICHAS throws and leaves the index filled up to that point.
void MontaIndice(const QStringList &fichas) {
    // Emptied first, so no entry of a longer earlier index stays behind the new ones.
    IndiceFichas = {};
    int linha = 0;
    for (const QString &ficha : fichas) {
        QSqlQuery q = Executa("SELECT Nu_Max_Colunas, Nu_Ficha, Nu_Pasta, No_Tabela, "
                              "In_Mensal_Trimestral_Anual, No_Descricao FROM DIC_FICHAS WHERE "
                              "Nu_Ficha = ?",
                              {ficha});
        if (!q.next())
            throw ErroZovi(Erro::SemRegistroCorrente, "Ficha de teste inexistente: " + ficha);
        // The values follow the column order of the SELECT, which must agree with the positions
        // that IndiceFicha names for readers of the index. Periodicity is trimmed because
        // comparisons such as tipo == "T" would fail on a padded text.
        IndiceFichas[linha++] = {q.value(0).toString(),
                                 q.value(1).toString().trimmed(),
                                 q.value(2).toString(),
                                 q.value(3).toString().trimmed(),
                                 q.value(4).toString().trimmed(),
                                 q.value(5).toString(),
                                 QString()};
    }
}

// Installs an index builder and keeps the former one. The builder captures this, so the object
// must stay in place for as long as it is installed.
IndicesDeTeste::IndicesDeTeste(QStringList padrao) : padrao(std::move(padrao)) {
    // The declaration's key is looked up when the index is built, so fichas may be filled after
    // construction. Keys not found there use padrao. The member is named through this because the
    // parameter of the same name has already been moved from.
    anterior = DefineMontagemIndiceFichas(
        [this] { MontaIndice(fichas.value(RegDeclaracao.In_Declaracao, this->padrao)); });
}

// Puts the former builder back. Nested objects must therefore end in reverse order of creation, as
// local variables do.
IndicesDeTeste::~IndicesDeTeste() {
    DefineMontagemIndiceFichas(std::move(anterior));
}

// The row is inserted, then loaded, then given its group rows. The last step takes no key and
// relies on the current declaration, so the load must come before it. The new declaration stays
// current on return.
qint64 CriaDeclaracaoComLinhas(const QVariantMap &perfil) {
    const auto chave = static_cast<qint64>(InsereLinha("DECLARACAO", perfil));
    CarregaDeclaracaoPorChave(chave);
    CriaGruposDeclaracao();
    return chave;
}

// Fills the tables of the sheets in the index as it stands after creation. Two sheets sharing a
// table do no harm: the values depend on rowid and column alone, so a second pass writes the same
// ones.
qint64 CriaDeclaracaoPreenchida(const QVariantMap &perfil) {
    const qint64 chave = CriaDeclaracaoComLinhas(perfil);
    for (const auto &entrada : IndiceFichas) {
        // Unused index entries have an empty text here and are passed over, as are sheets of other
        // periodicities, such as "G" or "D", whose rows stay as created.
        const QString &tipo = entrada[IndiceFicha::Periodicidade];
        if (tipo == "T" || tipo == "A" || tipo == "TA" || tipo == "M")
            PreencheValores(entrada[IndiceFicha::Tabela], chave);
    }
    return chave;
}

// Prepares a declaration as it stands before its group rows exist: the row is stored and loaded,
// and RegNova holds its key and period.
qint64 CriaDeclaracaoNova(const QVariantMap &perfil, int operacao) {
    QVariantMap linha = perfil;
    // Operations 7 and 9 are stored as given and all others as 0, so an argument of 3 leaves a row
    // with operation 0. The change is made on a copy of the profile.
    linha["In_Operacao"] = operacao == 7 || operacao == 9 ? operacao : 0;
    const auto chave = static_cast<qint64>(InsereLinha("DECLARACAO", linha));
    // Reset as a whole first, so fields left by an earlier declaration cannot mix with the three
    // set here.
    RegNova = TypeNova();
    RegNova.In_Declaracao = chave;
    RegNova.Da_Periodo_Inicial = perfil.value("Da_Periodo_Inicial").toString();
    RegNova.Da_Periodo_Final = perfil.value("Da_Periodo_Final").toString();
    CarregaDeclaracaoPorChave(chave);
    return chave;
}

// Gives each value cell of the declaration its own content, so a value copied from the wrong row
// or column shows up. In row 3 the second value column gets (3 * 100 + 2) * 10000 = 3020000 if it
// is Currency, or 'T3-2' if it is text. Numbers stay distinct up to 100 value columns, after which
// row 1 would run into row 2.
void PreencheValores(const QString &tabela, qint64 chave) {
    QStringList atribuicoes;
    // Counts value columns of both kinds, so the number is a position among them and need not
    // match the one in a Linha_ name.
    int item = 0;
    for (const ColunaEsquema &coluna : ColunasTabela(tabela)) {
        if (!ColunaDeValor(coluna))
            continue;
        ++item;
        // The type is tested first, since a Linha_ column may be either kind.
        if (coluna.tipo == "Currency")
            atribuicoes.append(
                QString("%1 = (rowid * 100 + %2) * 10000").arg(coluna.nome).arg(item));
        else
            atribuicoes.append(QString("%1 = 'T' || rowid || '-%2'").arg(coluna.nome).arg(item));
    }
    // The table needs an In_Declaracao column and at least one value column, because both go into
    // the statement. Rows of other declarations are left alone.
    ExecutaComando("UPDATE " + NomeTabela(tabela) + " SET " + atribuicoes.join(", ") +
                       " WHERE In_Declaracao = ?",
                   {chave});
}

// Returns the declaration's rows as sorted text, without the first column and without those in
// omitidas. Where the first column is the declaration's key, rows of a declaration and of its copy
// can then be compared directly.
QStringList LinhasDeclaracao(const QString &tabela, qint64 chave, const QStringList &omitidas,
                             const QString &condicao) {
    QStringList colunas;
    for (const QString &nome : NomesColunas(tabela).mid(1))
        if (!omitidas.contains(nome, Qt::CaseInsensitive))
            colunas.append(nome);
    // The parentheses keep an OR inside the condition from reaching rows of other declarations.
    QSqlQuery q = Executa("SELECT " + colunas.join(", ") + " FROM " + NomeTabela(tabela) +
                              " WHERE In_Declaracao = ?" +
                              (condicao.isEmpty() ? QString() : " AND (" + condicao + ")"),
                          {chave});
    QStringList linhas;
    while (q.next()) {
        QStringList valores;
        // NULL is written as a word, so it differs from an empty text and from zero.
        for (int i = 0; i < colunas.size(); ++i)
            valores.append(q.value(i).isNull() ? QString("NULL") : q.value(i).toString());
        linhas.append(valores.join('|'));
    }
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// True when the declaration has rows in the table and none holds an amount. A table without rows
// gives false, so a missing group is not taken for a blank one.
bool SoLinhasEmBranco(const QString &tabela, qint64 chave) {
    QStringList algumValor;
    // Looks at Currency columns alone: text in a Linha_ column does not count. A NULL amount does
    // not count either, since NULL <> 0 is not true in SQL.
    for (const ColunaEsquema &coluna : ColunasTabela(tabela))
        if (coluna.tipo == "Currency")
            algumValor.append(coluna.nome + " <> 0");
    const int linhas =
        ValorUnico("SELECT count(*) FROM " + NomeTabela(tabela) + " WHERE In_Declaracao = ?",
                   {chave})
            .toInt();
    const int comValor =
        ValorUnico("SELECT count(*) FROM " + NomeTabela(tabela) + " WHERE In_Declaracao = ? AND (" +
                       algumValor.join(" OR ") + ")",
                   {chave})
            .toInt();
    return linhas > 0 && comValor == 0;
}

// The order matters when the list is given to MontaIndice, where it becomes the order of the
// index.
QStringList FichasDeTeste() {
    return {"04A", "07", "09A", "11",  "13", "17", "20",  "25", "28",  "37",
            "39",  "41", "43",  "45A", "47", "49", "50B", "54", "56A", "58"};
}

// Adds rows to the tables whose row count varies, mixing parents with several children, with one
// and with none. Parents are inserted first, because their generated key goes into the children.
void CriaListas(qint64 chave) {
    const auto insere = [](const QString &tabela, const QVariantMap &valores) {
        return static_cast<qint64>(InsereLinha(tabela, valores));
    };
    struct Estabelecimento {
        const char *cnpj, *inicio, *fim, *meses;
        int primeiroMes, ultimoMes;
    };
    // Dates, month flags and month range must agree: the second establishment runs from 1 April to
    // 30 September, so its flags are set in positions 4 to 9.
    const Estabelecimento estabelecimentos[] = {{"000191", "0101", "3112", "111111111111", 1, 12},
                                                {"000272", "0104", "3009", "000111111000", 4, 9}};
    // Numbers the establishments and goes into several amounts, so rows of the first can be told
    // from rows of the second.
    int n = 0;
    for (const auto &e : estabelecimentos) {
        ++n;
        const qint64 seq = insere("IPI_ESTABELECIMENTOS", {{"In_Declaracao", chave},
                                                           {"Nu_CNPJ_Estabelecimento", e.cnpj},
                                                           {"Co_Tipo_Estabelecimento", "01"},
                                                           {"In_Substituto", false},
                                                           {"In_Substituido", true},
                                                           {"Da_Periodo_Inicial", e.inicio},
                                                           {"Da_Periodo_Final", e.fim},
                                                           {"In_Cria_IPI_Meses", e.meses},
                                                           {"VaTransp_011", n * 10000}});
        // Must come before the update, which changes existing rows and creates none.
        CriaCreditosDebitosIPI(seq);
        // The amount carries both column and establishment: column 3 of the second one gets 3 *
        // 10000 + 2 = 30002.
        ExecutaComando("UPDATE IPI_CREDITOS_DEBITOS SET Linha_01 = In_Coluna * 10000 + ?, "
                       "Linha_19 = 70000 WHERE In_Seq_Estabelecimento = ?",
                       {n, seq});
        // One row per active month, so 12 for the first establishment and 6 for the second. Months
        // are stored with two digits, April as "04".
        for (int m = e.primeiroMes; m <= e.ultimoMes; ++m)
            insere("IPI_APURACAO_SALDO", {{"In_Seq_Estabelecimento", seq},
                                          {"In_Mes", QString("%1").arg(m, 2, 10, QChar('0'))},
                                          {"In_Periodo", "1"},
                                          {"In_Movimento", "2"},
                                          {"Linha_01", m * 10000},
                                          {"Linha_04", n * 10000},
                                          {"In_Credor_Devedor", "1"}});
        insere("IPI_ENTRADAS_SAIDAS_MERC_INS", {{"In_Seq_Estabelecimento", seq},
                                                {"In_Ficha", "33"},
                                                {"NO_MERCADORIA_INSUMO", "Insumo"},
                                                {"Va_Mercadoria_Insumo", 150000}});
        insere("IPI_REMETENTE_DESTINATARIO_MERC_INS", {{"In_Seq_Estabelecimento", seq},
                                                       {"In_Ficha", "34"},
                                                       {"Nu_CNPJ_CPF", "11222333000181"},
                                                       {"Va_Remet_Desti_Mercad_Insumos", 990000}});
    }

    const qint64 empresa = insere("LE_LUCROS_EXTERIOR", {{"In_Declaracao", chave},
                                                         {"No_Empresa", "Filial Exterior"},
                                                         {"Va_Participacao", 1000000}});
    // Creates the result row of this company, which the update below then fills.
    InsereResultadoExercicioLE(empresa);
    ExecutaComando("UPDATE LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO SET Linha_01 = 120000, "
                   "Linha_03 = 30000 WHERE In_Seq_Empresa = ?",
                   {empresa});
    // A parent with no row in the result table, beside the one above that has it.
    insere("LE_LUCROS_EXTERIOR", {{"In_Declaracao", chave}, {"No_Empresa", "Sem Resultado"}});

    struct Operacao {
        const char *ficha, *dependente;
        int remetentes;
    };
    // Parent and children carry different sheet numbers: "39" has two children under "40", and
    // "41" has one under "42".
    for (const auto &o : {Operacao{"39", "40", 2}, Operacao{"41", "42", 1}}) {
        const qint64 seq = insere("TC_ENTRADAS_SAIDAS_EXTERIOR", {{"In_Declaracao", chave},
                                                                  {"In_Ficha", o.ficha},
                                                                  {"No_Descricao", o.ficha},
                                                                  {"Va_Total", 5550000}});
        for (int r = 1; r <= o.remetentes; ++r)
            insere("TC_REMETENTES_DESTINATARIO_DIVISAS",
                   {{"In_Seq_Ent_Sai", seq},
                    {"In_Ficha", o.dependente},
                    {"No_Empresa", QString("Remetente %1").arg(r)},
                    {"Va_Operacao", r * 10000}});
    }

    // "50B" comes twice on purpose of the data: the two rows differ at most in a generated key, so
    // a comparison has to count repeated rows.
    for (const QString ficha : {"49", "50A", "50B", "50B"})
        insere("PJ_DIRIGENTES_SOCIOS_TITULAR", {{"In_Declaracao", chave},
                                                {"In_Ficha", ficha},
                                                {"No_Nome_Empresarial", "Socio " + ficha},
                                                {"Va_Rendimentos", 250000}});
    insere("PJ_ATIVIDADES_INCENTIVADAS",
           {{"In_Declaracao", chave}, {"Co_Beneficio_Fiscal", "1"}, {"Co_Projeto", "2"}});
    insere("PJ_BENS_EXTERIOR", {{"In_Declaracao", chave},
                                {"Co_Tipo_Bem", "0011"},
                                {"Va_AnoAnterior", 1000000},
                                {"Va_AnoCalendario", 2500000}});
}

// Covers four more tables, apart from those of CriaListas, so a test can call both for the same
// declaration. The two plans differ in name alone.
void CriaListasRestantes(qint64 chave) {
    for (const char *plano : {"Plano A", "Plano B"})
        InsereLinha("PJ_CALCULO_RET", {{"In_Declaracao", chave},
                                       {"No_Identificacao_Plano", plano},
                                       {"Nu_Planos", 2},
                                       {"Linha_01", 1500000},
                                       {"Linha_28", 250000}});
    InsereLinha("PJ_COLIGADAS_CONTROLADAS", {{"In_Declaracao", chave},
                                             {"Nu_CNPJ", "33444555000181"},
                                             {"No_Empresarial", "Coligada"},
                                             {"Va_Total", 3000000},
                                             {"Va_Percentual_Total", 250000},
                                             {"Va_Percentual_Votante", 150000},
                                             {"Co_Pais", "105"}});
    InsereLinha("PJ_IR_FONTE", {{"In_Declaracao", chave},
                                {"Nu_CNPJ", "44555666000181"},
                                {"No_Fonte_Pagadora", "Fonte Pagadora"},
                                {"Co_Receita_IRRF", "1708"},
                                {"Va_Rendimento_Bruto", 800000},
                                {"Va_IRRF", 12000}});
    InsereLinha("PJ_FUNDOS_CLUBES_INVESTIMENTO", {{"In_Declaracao", chave},
                                                  {"Nu_CNPJ_Fundo", "55666777000181"},
                                                  {"Nu_Quotista", 120},
                                                  {"Nu_Quotas", 50000000},
                                                  {"Va_Patrimonio", 900000000},
                                                  {"Da_Abertura", "01022001"}});
}

// Returns every row that belongs to the declaration as sorted text, with generated keys included.
// Fields are parted by '|' and the table name comes first, so a row's column k stands at field k +
// 1.
QStringList DespejaDeclaracao(qint64 chave) {
    // Dependent tables and the parent through which they belong to a declaration.
    const QMap<QString, QPair<QString, QString>> dependentes = {
        {"TC_REMETENTES_DESTINATARIO_DIVISAS", {"TC_ENTRADAS_SAIDAS_EXTERIOR", "In_Seq_Ent_Sai"}},
        {"LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO", {"LE_LUCROS_EXTERIOR", "In_Seq_Empresa"}},
        {"IPI_APURACAO_SALDO", {"IPI_ESTABELECIMENTOS", "In_Seq_Estabelecimento"}},
        {"IPI_CREDITOS_DEBITOS", {"IPI_ESTABELECIMENTOS", "In_Seq_Estabelecimento"}},
        {"IPI_REMETENTE_DESTINATARIO_MERC_INS", {"IPI_ESTABELECIMENTOS", "In_Seq_Estabelecimento"}},
        {"IPI_ENTRADAS_SAIDAS_MERC_INS", {"IPI_ESTABELECIMENTOS", "In_Seq_Estabelecimento"}},
    };
    QStringList aTabelas;
    ListaTabelasDeclaracao(aTabelas);
    QStringList linhas;
    // Both bounds are included. They are positions in the list filled above, not indexes from
    // zero.
    for (int posicao = PrimeiraTabelaDeclaracao; posicao <= UltimaTabelaDeclaracao; ++posicao) {
        const QString tabela = aTabelas[posicao];
        QString sql = "SELECT * FROM " + NomeTabela(tabela) + " WHERE In_Declaracao = ?";
        // These tables are reached through the parent's key and not by In_Declaracao, so the
        // default statement is replaced.
        if (dependentes.contains(tabela)) {
            // The linking column has the same name in parent and child, so one name serves both
            // sides of the subquery.
            const auto &[pai, sequencia] = dependentes[tabela];
            sql = "SELECT * FROM " + tabela + " WHERE " + sequencia + " IN (SELECT " + sequencia +
                  " FROM " + pai + " WHERE In_Declaracao = ?)";
        }
        QSqlQuery q = Executa(sql, {chave});
        while (q.next()) {
            QStringList valores = {tabela};
            for (int i = 0; i < q.record().count(); ++i)
                valores.append(q.value(i).isNull() ? QString("NULL") : q.value(i).toString());
            linhas.append(valores.join('|'));
        }
    }
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// Reduces the dump to what should be equal between a declaration and its copy: the first column
// and the counters, which hold keys, are dropped. Repeated rows stay, so their number is compared
// too.
QStringList RegistrosDeclaracao(qint64 chave) {
    QStringList registros;
    for (const QString &linha : DespejaDeclaracao(chave)) {
        // Relies on no value holding a '|', which would shift the fields after it.
        const QStringList campos = linha.split('|');
        const QString tabela = campos[0];
        const QList<ColunaEsquema> colunas = ColunasTabela(tabela);
        const bool temSequencia =
            std::any_of(colunas.begin(), colunas.end(), [](const auto &c) { return c.contador; });
        // A first column other than In_Declaracao marks a table whose rows do not start with the
        // declaration's key.
        const bool dependente = colunas[0].nome.compare("In_Declaracao", Qt::CaseInsensitive) != 0;
        // Keeps tables that have a counter or do not start with In_Declaracao. Plain group tables
        // and DECLARACAO itself are left out, and LinhasDeclaracao can compare those.
        if (tabela == "DECLARACAO" || !(temSequencia || dependente))
            continue;
        QStringList valores = {tabela};
        // Starts at 1 to pass over the first column. The table name sits in campos[0], so column 2
        // is read from campos[3].
        for (qsizetype k = 1; k < colunas.size(); ++k)
            if (!colunas[k].contador)
                valores.append(campos[k + 1]);
        registros.append(valores.join('|'));
    }
    // Sorted again, because dropping the keys changes how the lines compare.
    std::sort(registros.begin(), registros.end());
    return registros;
}

// Builds the line expected from RegistrosDeclaracao for a result row without values: the table
// name, then a "0" for each column but the first. A table of 12 columns would give eleven zeros.
QString ResultadoExteriorEmBranco() {
    const auto colunas = ColunasTabela("LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO");
    return "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO|" +
           QStringList(colunas.size() - 1, "0").join('|');
}

// Gives column names in the form that LinhasDeclaracao takes as omitidas. Other tables get an
// empty list, which omits nothing. The table name must match in case.
QStringList CamposZeradosNaCopia(const QString &tabela) {
    if (tabela == "PJ_LUCRO_REAL")
        return {"Linha_15", "Linha_19"};
    if (tabela == "PJ_LUCROS_PREJUIZOS_ACUMULADOS")
        return {"Linha_05", "Linha_08"};
    return {};
}

} // namespace zovi::teste
