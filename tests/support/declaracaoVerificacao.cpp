/*
 * Builds declarations filled in far enough to go through the verification, and compares the
 * pending items it stores with an expected list. CriaDeclaracaoCheiaDigitada takes the declaration
 * of CriaDeclaracaoCompleta, adds rows up to the wanted numbers, then rewrites them with valid
 * registration numbers, running orders and matching totals, and last brings typed lines within
 * limits. The order of these steps matters, as later ones overwrite or add up what earlier ones
 * stored. CriaDeclaracaoCheia and CriaDeclaracaoCheiaImportavel then let the sheet engine compute
 * the rest. The pending items are read back from ERRO_PENDENCIA as one text per row.
 */
#include "support/declaracaoVerificacao.h"

#include "support/declaracaoCompleta.h"
#include "support/linhasTeste.h"

#include "store/consulta.h"
#include "store/linhasFicha.h"
#include "store/pendencias.h"
#include "store/tabelasDeclaracao.h"
#include "verification/verificacao.h"

#include <QFile>
#include <QSqlQuery>

#include <algorithm>
#include <vector>

namespace zovi::teste {

namespace {
// The total a declaration ends up with, not the number added to those it already has.
constexpr int Estabelecimentos = 10;
constexpr int RemetentesPorOperacao = 2;
// The eight digits shared by the declaration's establishments; FilialValida supplies the other six
// of each number.
const QString RaizCNPJ = "11222333";

// Modulus-11 check digit over the digits with weights from 2 upward, restarting after the
// maximum weight.
int DigitoModulo11(const QString &digitos, int pesoMaximo) {
    int soma = 0, peso = 2;
    // Weights are dealt from the rightmost digit. With a maximum of 11 the ten digits at most of a
    // CPF never restart them; with 9, the twelve or thirteen digits of a CNPJ go back to 2 after
    // the eighth digit.
    for (int i = digitos.size() - 1; i >= 0; --i) {
        soma += (digitos[i].unicode() - '0') * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // A remainder of 0 or 1 would give 11 or 10, which is not a single digit, so both become 0.
    return resto < 2 ? 0 : 11 - resto;
}

qint64 Insere(const QString &tabela, const QVariantMap &valores) {
    return qint64(InsereLinha(tabela, valores));
}

// The statement must have exactly one placeholder, which takes the declaration's key.
int Contagem(const QString &sql, qint64 chave) {
    return ValorUnico(sql, {chave}).toInt();
}

// The rows asked for, within the most that the sheet holds.
int LimitadoAFicha(const QString &ficha, int linhas) {
    // With a limit of 30 in DIC_FICHAS, asking for 50 gives 30 and asking for 20 gives 20.
    return std::min(
        linhas,
        ValorUnico("SELECT Nu_Max_Linhas FROM DIC_FICHAS WHERE Nu_Ficha = ?", {ficha}).toInt());
}

// Tops the establishments up to the constant above: with two stored, n runs from 3 to 10, and with
// ten or more nothing is added. The numbers, periods and goods given here are provisional, since
// CompletaIPIVerificavel goes over every establishment again.
void CompletaEstabelecimentos(qint64 chave) {
    const int existentes =
        Contagem("SELECT COUNT(*) FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?", chave);
    for (int n = existentes + 1; n <= Estabelecimentos; ++n) {
        const qint64 seq =
            Insere("IPI_ESTABELECIMENTOS", {{"In_Declaracao", chave},
                                            {"Nu_CNPJ_Estabelecimento", FilialValida(RaizCNPJ, n)},
                                            {"Co_Tipo_Estabelecimento", "01"},
                                            {"In_Substituto", false},
                                            {"In_Substituido", true},
                                            {"Da_Periodo_Inicial", "0101"},
                                            {"Da_Periodo_Final", "3112"},
                                            {"In_Cria_IPI_Meses", "111111111111"}});
        CriaCreditosDebitosIPI(seq);
        ExecutaComando("UPDATE IPI_CREDITOS_DEBITOS SET Linha_01 = In_Coluna * 10000 + ?, "
                       "Linha_19 = 70000 WHERE In_Seq_Estabelecimento = ?",
                       {n, seq});
        for (int m = 1; m <= 12; ++m)
            Insere("IPI_APURACAO_SALDO", {{"In_Seq_Estabelecimento", seq},
                                          {"In_Mes", QString("%1").arg(m, 2, 10, QChar('0'))},
                                          {"In_Periodo", "1"},
                                          {"In_Movimento", "2"},
                                          {"Linha_01", m * 10000},
                                          {"Linha_04", n * 10000},
                                          {"In_Credor_Devedor", "1"}});
        // This row and the next carry no order number N; CompletaIPIVerificavel deletes both and
        // inserts numbered ones.
        Insere("IPI_ENTRADAS_SAIDAS_MERC_INS", {{"In_Seq_Estabelecimento", seq},
                                                {"In_Ficha", "33"},
                                                {"NO_MERCADORIA_INSUMO", "Insumo"},
                                                {"Va_Mercadoria_Insumo", 150000}});
        Insere("IPI_REMETENTE_DESTINATARIO_MERC_INS", {{"In_Seq_Estabelecimento", seq},
                                                       {"In_Ficha", "34"},
                                                       {"Nu_CNPJ_CPF", "11222333000181"},
                                                       {"Va_Remet_Desti_Mercad_Insumos", 990000}});
    }
}

void CompletaOperacoes(qint64 chave, int operacoesPorFicha) {
    // Each sheet of operations is paired with the one that holds its counterparties: 39 with 40,
    // 41 with 42. The second number goes only into the counterparty rows.
    for (const auto &[ficha, dependente] : {std::pair{"39", "40"}, std::pair{"41", "42"}}) {
        // Counted per sheet, so numbering goes on after the rows already there and a second call
        // with the same number adds nothing.
        const int existentes = ValorUnico("SELECT COUNT(*) FROM TC_ENTRADAS_SAIDAS_EXTERIOR "
                                          "WHERE In_Declaracao = ? AND In_Ficha = ?",
                                          {chave, ficha})
                                   .toInt();
        const int linhas = LimitadoAFicha(ficha, operacoesPorFicha);
        for (int n = existentes + 1; n <= linhas; ++n) {
            // The total equals what the counterparties below add up to: operation 3 has 60000,
            // from two of 30000. The returned key ties them to it.
            const qint64 seq = Insere("TC_ENTRADAS_SAIDAS_EXTERIOR",
                                      {{"In_Declaracao", chave},
                                       {"In_Ficha", ficha},
                                       {"Nu_Ordem", n},
                                       {"No_Descricao", QString("Operação %1").arg(n)},
                                       {"Va_Total", 10000 * n * RemetentesPorOperacao},
                                       {"Qt_Remetentes_Destinatarios", RemetentesPorOperacao}});
            for (int r = 1; r <= RemetentesPorOperacao; ++r)
                Insere("TC_REMETENTES_DESTINATARIO_DIVISAS",
                       {{"In_Seq_Ent_Sai", seq},
                        {"In_Ficha", dependente},
                        {"N", r},
                        {"No_Empresa", QString("Contraparte %1-%2").arg(n).arg(r)},
                        {"Va_Operacao", 10000 * n}});
        }
    }
}

// Brings the companies of sheet 43 and the assets of sheet 54 up to the quantity asked for, or to
// the sheet's maximum when that is lower. Rows beyond that number are not removed. The result rows
// are supplied first for the companies already stored; new companies get theirs in the loop.
void CompletaEmpresasEBens(qint64 chave, int quantidade) {
    // A company included through its window always has its result row: a revenue of 500,00
    // for one without, its net profit.
    ExecutaComando("INSERT INTO LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa, "
                   "Linha_01) SELECT In_Seq_Empresa, 5000000 FROM LE_LUCROS_EXTERIOR WHERE "
                   "In_Declaracao = ? AND In_Seq_Empresa NOT IN (SELECT In_Seq_Empresa FROM "
                   "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO)",
                   {chave});
    const int empresas =
        Contagem("SELECT COUNT(*) FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ?", chave);
    const int linhasEmpresas = LimitadoAFicha("43", quantidade);
    for (int n = empresas + 1; n <= linhasEmpresas; ++n) {
        const qint64 seq =
            Insere("LE_LUCROS_EXTERIOR", {{"In_Declaracao", chave},
                                          {"No_Empresa", QString("Controlada %1").arg(n)},
                                          {"Va_Participacao", 1000000}});
        // Creates the result row that the UPDATE after it fills; in the other order the UPDATE
        // would find nothing to change.
        InsereResultadoExercicioLE(seq);
        ExecutaComando("UPDATE LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO SET Linha_01 = ?, "
                       "Linha_03 = 30000 WHERE In_Seq_Empresa = ?",
                       {n * 10000, seq});
    }
    // Assets are counted apart from companies, as the two sheets may have different limits.
    const int bens =
        Contagem("SELECT COUNT(*) FROM PJ_BENS_EXTERIOR WHERE In_Declaracao = ?", chave);
    const int linhasBens = LimitadoAFicha("54", quantidade);
    for (int n = bens + 1; n <= linhasBens; ++n)
        Insere("PJ_BENS_EXTERIOR", {{"In_Declaracao", chave},
                                    {"Nu_Ordem", n},
                                    {"Co_Tipo_Bem", "0011"},
                                    {"No_Descricao", QString("Bem %1").arg(n)},
                                    {"Va_AnoAnterior", 1000000},
                                    {"Va_AnoCalendario", 2500000}});
}

// Spreads partners over sheets 49 and 50 until the declaration has twice porFicha in all. The
// number is a total over both sheets, so rows already stored count towards it.
void CompletaSocios(qint64 chave, int porFicha) {
    // Sheet 50 is 50A or 50B by the form of taxation; the other variant has no rows.
    const QString cinquenta = CodigoFichaDeclaracao("50");
    ExecutaComando("DELETE FROM PJ_DIRIGENTES_SOCIOS_TITULAR WHERE In_Declaracao = ? AND "
                   "In_Ficha IN ('50A', '50B') AND In_Ficha <> ?",
                   {chave, cinquenta});
    // Both entries are 49 when the declaration has no sheet 50, which lets the loop below index
    // the list by parity in either case.
    const QStringList fichas = {"49", cinquenta.isEmpty() ? QString("49") : cinquenta};
    int ordens[2];
    for (int i = 0; i < 2; ++i)
        ordens[i] = ValorUnico("SELECT COUNT(*) FROM PJ_DIRIGENTES_SOCIOS_TITULAR WHERE "
                               "In_Declaracao = ? AND In_Ficha = ?",
                               {chave, fichas[i]})
                        .toInt();
    // Counts partners of both sheets, since n decides three things at once: when to stop, which
    // sheet comes next and which CPF is used.
    int n = Contagem("SELECT COUNT(*) FROM PJ_DIRIGENTES_SOCIOS_TITULAR WHERE In_Declaracao = ?",
                     chave);
    // Even n goes to the first sheet and odd n to the second. With porFicha 5 and two partners
    // stored, n runs from 2 to 9 and adds four to each sheet.
    for (; n < 2 * porFicha; ++n) {
        const QString ficha = fichas[n % 2];
        // Without sheet 50 every partner is on sheet 49.
        const int ordem = fichas[0] == fichas[1] ? n + 1 : ++ordens[n % 2];
        // The CPF comes from n + 1, so each partner added here has a different one. Kind and order
        // number are set again by CompletaSociosVerificaveis.
        Insere("PJ_DIRIGENTES_SOCIOS_TITULAR",
               {{"In_Declaracao", chave},
                {"In_Ficha", ficha},
                {"N", ordem},
                {"In_PF_PJ", "1"},
                {"Nu_CPF_CNPJ", CPFValido(n + 1)},
                {"No_Nome_Empresarial", QString("Sócio %1").arg(n + 1)},
                {"Va_Rendimentos", 250000}});
    }
}

// Keeps the typed values of the income-tax and social-contribution sheets within the legal
// limits that the verification checks: deductions, compensations and values that the
// declaration's characteristics exclude are left at zero, and the additions of sheet 17 reach
// the expenses of sheets 04 and 05 that they must at least add back.
void AjustaLimitesFichas05a18(qint64 chave) {
    // The table names used below come from this shared list, indexed by sheet number; it is loaded
    // only when the entry for sheet 18 is still empty.
    if (aTabelasFichas[18].isEmpty())
        CarregaTabelasFichas();
    // Amounts are whole numbers with four implied decimals: 10000 stands for 1.00, so this is
    // 10^12 / 10^4 = 100,000,000.00.
    constexpr qint64 Grande = 1000000000000; // 100,000,000.00
    struct Ajuste {
        // Sheet number, used as the index into aTabelasFichas.
        int ficha;
        // Line numbers, written as two digits in the column name: 7 becomes Linha_07. An empty
        // list makes the entry have no effect.
        std::vector<int> linhas;
        // Amount given to every line of the entry, with the same four implied decimals.
        qint64 valor;
        int coluna = 0; // 0: every column
    };
    // Line 15 of sheet 09C is carried from sheet 07, not typed.
    const std::vector<int> grandes09 =
        CodigoFichaDeclaracao("09") == "09C" ? std::vector<int>{} : std::vector<int>{15};
    // Within one sheet no line and column is set by two entries, so their order is free. Keep it
    // so when adding one, or the later entry wins. An entry for a single column needs a table that
    // has In_Coluna.
    const Ajuste ajustes[] = {
        {7, {12, 13, 15, 16, 17}, 0},
        {8, {3, 16, 17, 27, 28}, 0},
        {9, {8, 9, 25, 27, 28, 29, 30, 31, 32, 35, 44, 45, 46, 47}, 0},
        {9, grandes09, Grande},
        {9, {11, 18, 19}, Grande, 1},
        {9, {5, 6, 11, 18, 19}, 0, 2}, // not filled by the rural activity
        {11, {4, 5, 7, 8, 9, 10, 11, 12, 14, 16}, 0},
        {12, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 19}, 0},
        {13, {25, 26, 27, 28}, 0},
        {14, {18, 19, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65}, 0},
        {14, {11}, Grande},
        {15, {19, 22, 27, 28, 29, 30, 31, 32}, 0},
        {16, {6, 7, 8, 9, 10, 11, 13, 15}, 0},
        {17, {24, 34, 35, 40, 41, 42, 45, 50}, 0},
        {17, {2, 3}, Grande},
        {17, {5, 6, 11}, 0, 2}, // not filled by the rural activity
        {18, {17, 18, 19, 20, 22, 23}, 0},
        {18, {10}, Grande},
    };
    for (const Ajuste &a : ajustes) {
        if (a.linhas.empty())
            continue;
        QStringList atribuicoes;
        QVariantList valores;
        for (const int linha : a.linhas) {
            atribuicoes << QString("Linha_%1 = ?").arg(linha, 2, 10, QLatin1Char('0'));
            valores << a.valor;
        }
        QString onde = " WHERE In_Declaracao = ?";
        // Values are bound by position: the key must follow the line amounts and come before the
        // column.
        valores << chave;
        if (a.coluna > 0) {
            onde += " AND In_Coluna = ?";
            valores << a.coluna;
        }
        ExecutaComando("UPDATE " + aTabelasFichas[size_t(a.ficha)] + " SET " +
                           atribuicoes.join(", ") + onde,
                       valores);
    }
    IgualaReceitasFicha18A(chave);
}

// The records of the list sheets with every field their windows require.
void CompletaRegistrosLista(qint64 chave) {
    // Inserted whatever the profile says, which is why CriaDeclaracaoCheiaImportavelDigitada
    // removes it again.
    Insere("PJ_CALCULO_RET", {{"In_Declaracao", chave},
                              {"N", 1},
                              {"No_Identificacao_Plano", "Plano Empresarial"},
                              {"Nu_Planos", 1},
                              {"In_Pessoa_Fisica", true},
                              {"In_Pessoa_Juridica", false},
                              {"In_Pessoa_Imune", false},
                              {"Linha_01", 1000000}});

    // One incentivised activity of each benefit, with a project the benefit allows.
    ExecutaComando("DELETE FROM PJ_ATIVIDADES_INCENTIVADAS WHERE In_Declaracao = ?", {chave});
    // One character per benefit, picked by position: benefits 1 to 4 take project 1, benefit 5
    // takes 5, benefit 6 takes 3, 7 takes 6 and 8 takes 8. The text must stay as long as the
    // loop's range.
    const char *projetos = "11115368";
    for (int beneficio = 1; beneficio <= 8; ++beneficio)
        Insere("PJ_ATIVIDADES_INCENTIVADAS",
               {{"In_Declaracao", chave},
                {"N", beneficio},
                {"Co_Beneficio_Fiscal", QString::number(beneficio)},
                {"Co_Projeto", QString(QChar(projetos[beneficio - 1]))},
                {"NO_NATUREZA_ATO", QString("Portaria %1").arg(beneficio)},
                {"DA_INICIO_VIGENCIA", "01012000"},
                {"DA_FIM_VIGENCIA", "31122015"}});

    // Applies to every foreign company of the declaration, those of CompletaEmpresasEBens
    // included, so the participation given there is set again. It must therefore run after the
    // companies have been added.
    ExecutaComando("UPDATE LE_LUCROS_EXTERIOR SET In_Tipo_Empresa = '3', Co_Pais = '032', "
                   "No_PAIS = 'ARGENTINA', Va_Participacao = 1000000, "
                   "Va_Lucro_Liquido_Per_Base = 5000000 WHERE In_Declaracao = ?",
                   {chave});

    // The order number is the count of the declaration's assets with a key up to the row's own:
    // keys 12, 15 and 20 give 1, 2 and 3. This leaves no gaps or repeats, whatever numbers the
    // rows had before.
    ExecutaComando("UPDATE PJ_BENS_EXTERIOR SET Co_Tipo_Bem = '0101', "
                   "No_Tipo_Bem = 'Prédio residencial', Co_Pais = '620', No_PAIS = 'PORTUGAL', "
                   "No_Descricao = 'Bem ' || In_Seq_Bens, "
                   "Nu_Ordem = (SELECT COUNT(*) FROM PJ_BENS_EXTERIOR b WHERE "
                   "b.In_Declaracao = PJ_BENS_EXTERIOR.In_Declaracao AND "
                   "b.In_Seq_Bens <= PJ_BENS_EXTERIOR.In_Seq_Bens) WHERE In_Declaracao = ?",
                   {chave});

    // A company in Brazil among the associated or controlled ones, and a source of income tax
    // withheld.
    Insere("PJ_COLIGADAS_CONTROLADAS", {{"In_Declaracao", chave},
                                        {"N", 1},
                                        {"Nu_CNPJ", "77888999" + FilialValida("77888999", 1)},
                                        {"No_Empresarial", "Coligada Nacional"},
                                        {"Co_Pais", "105"},
                                        {"Va_Total", 5000000},
                                        {"Va_Result_Patrimonial", 100000},
                                        {"Va_Percentual_Total", 400000},
                                        {"Va_Percentual_Votante", 400000}});
    // The root is written out in front because FilialValida returns only the branch and check
    // digits; together they make fourteen digits.
    Insere("PJ_IR_FONTE", {{"In_Declaracao", chave},
                           {"N", 1},
                           {"Nu_CNPJ", "12121212" + FilialValida("12121212", 1)},
                           {"No_Fonte_Pagadora", "Banco Pagador"},
                           {"Co_Receita_IRRF", "3426"},
                           {"Va_Rendimento_Bruto", 1000000},
                           {"Va_IRRF", 20000}});

    Insere("PJ_FUNDOS_CLUBES_INVESTIMENTO",
           {{"In_Declaracao", chave},
            {"N", 1},
            {"Nu_CNPJ_Fundo", "44555666" + FilialValida("44555666", 1)},
            {"Nu_Quotista", 120},
            {"Nu_Quotas", 50000000},
            {"Va_Patrimonio", 900000000},
            {"Da_Abertura", "01022001"}});
}

// Partners in Brazil with their CPF, name, qualification and a small share each; the order
// numbers counted per sheet.
void CompletaSociosVerificaveis(qint64 chave) {
    // Only partners without a number are looked for; those numbered by CompletaSocios keep their
    // CPF.
    QSqlQuery q = Executa("SELECT In_Seq_Dirigentes FROM PJ_DIRIGENTES_SOCIOS_TITULAR WHERE "
                          "In_Declaracao = ? AND (Nu_CPF_CNPJ IS NULL OR Nu_CPF_CNPJ = '')",
                          {chave});
    // The keys are gathered first, so that the table is changed only after the query has been read
    // to its end.
    QList<qint64> semNumero;
    while (q.next())
        semNumero.append(q.value(0).toInt());
    // Starting at 900000 plus the row's key keeps these numbers away from the low ones that
    // CompletaSocios takes from 1 upward, so no two partners share a CPF.
    for (const qint64 seq : semNumero)
        ExecutaComando("UPDATE PJ_DIRIGENTES_SOCIOS_TITULAR SET Nu_CPF_CNPJ = ? WHERE "
                       "In_Seq_Dirigentes = ?",
                       {CPFValido(900000 + seq), seq});
    // Sheet 50B keeps no country, kind or qualification of its managers.
    ExecutaComando("UPDATE PJ_DIRIGENTES_SOCIOS_TITULAR SET "
                   "Co_Pais = CASE In_Ficha WHEN '50B' THEN NULL ELSE '105' END, "
                   "In_PF_PJ = CASE In_Ficha WHEN '50B' THEN NULL ELSE '02' END, "
                   "In_Qualificacao_Socio = CASE In_Ficha WHEN '50B' THEN NULL ELSE '01' END, "
                   "Va_Rendimentos = CASE In_Ficha WHEN '49' THEN 0 ELSE 250000 END, "
                   "N = (SELECT COUNT(*) FROM PJ_DIRIGENTES_SOCIOS_TITULAR s WHERE "
                   "s.In_Declaracao = PJ_DIRIGENTES_SOCIOS_TITULAR.In_Declaracao AND "
                   "s.In_Ficha = PJ_DIRIGENTES_SOCIOS_TITULAR.In_Ficha AND "
                   "s.In_Seq_Dirigentes <= PJ_DIRIGENTES_SOCIOS_TITULAR.In_Seq_Dirigentes) "
                   "WHERE In_Declaracao = ?",
                   {chave});
    // The shares of the capital are fields of sheet 49 alone, the earnings of sheet 50: 1 %
    // each, less when so many partners would pass 100 %.
    const int socios = ValorUnico("SELECT COUNT(*) FROM PJ_DIRIGENTES_SOCIOS_TITULAR WHERE "
                                  "In_Declaracao = ? AND In_Ficha = '49'",
                                  {chave})
                           .toInt();
    // Percentages have four implied decimals too: 10000 is 1 % and 1000000 is 100 %. Up to 100
    // partners get 1 % each; 250 get 4000, or 0.4 %. The division rounds down, so the sum cannot
    // pass 100 %, and the lower bound of 1 avoids dividing by zero when sheet 49 is empty.
    const qint64 parte = std::min<qint64>(10000, 1000000 / std::max(socios, 1));
    ExecutaComando("UPDATE PJ_DIRIGENTES_SOCIOS_TITULAR SET Va_Percentual_Total = ?, "
                   "Va_Percentual_Votante = ? WHERE In_Declaracao = ? AND In_Ficha = '49'",
                   {parte, parte, chave});
}

// Service operations whose total is what their counterparties add up to.
void CompletaOperacoesVerificaveis(qint64 chave) {
    // The counterparty table is reached through the keys of its operations, so this query limits
    // its UPDATE to the declaration.
    const QString operacoes = "SELECT In_Seq_Ent_Sai FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE "
                              "In_Declaracao = ?";
    // Counterparties are numbered from 1 within each operation by counting the rows with a key up
    // to their own. Their amounts stay as stored, since the operation's total is taken from them
    // next.
    ExecutaComando(
        "UPDATE TC_REMETENTES_DESTINATARIO_DIVISAS SET Co_Pais = '840', Co_Pais_N = 840, "
        "In_Condicao_Pessoa = '1', N = (SELECT COUNT(*) FROM "
        "TC_REMETENTES_DESTINATARIO_DIVISAS r WHERE r.In_Seq_Ent_Sai = "
        "TC_REMETENTES_DESTINATARIO_DIVISAS.In_Seq_Ent_Sai AND r.In_Seq_Rem_Dest <= "
        "TC_REMETENTES_DESTINATARIO_DIVISAS.In_Seq_Rem_Dest) WHERE In_Seq_Ent_Sai IN (" +
            operacoes + ")",
        {chave});
    // Two counterparties of 30000 give a total of 60000 and a count of 2. Each operation needs at
    // least one, because SUM over no rows is Null. The order number is counted per sheet, so
    // sheets 39 and 41 each start at 1. The totals must be in place before the next UPDATE
    // compares a price with them, and before AjustaLimitesLegais adds them up.
    ExecutaComando("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Co_Tipo_Operacao = '2', Va_Juros = 0, "
                   "No_Descricao = 'Serviço ' || In_Seq_Ent_Sai, "
                   "Va_Total = (SELECT SUM(Va_Operacao) FROM TC_REMETENTES_DESTINATARIO_DIVISAS r "
                   "WHERE r.In_Seq_Ent_Sai = TC_ENTRADAS_SAIDAS_EXTERIOR.In_Seq_Ent_Sai), "
                   "Qt_Remetentes_Destinatarios = (SELECT COUNT(*) FROM "
                   "TC_REMETENTES_DESTINATARIO_DIVISAS r WHERE r.In_Seq_Ent_Sai = "
                   "TC_ENTRADAS_SAIDAS_EXTERIOR.In_Seq_Ent_Sai), "
                   "Nu_Ordem = (SELECT COUNT(*) FROM TC_ENTRADAS_SAIDAS_EXTERIOR o WHERE "
                   "o.In_Declaracao = TC_ENTRADAS_SAIDAS_EXTERIOR.In_Declaracao AND o.In_Ficha = "
                   "TC_ENTRADAS_SAIDAS_EXTERIOR.In_Ficha AND o.In_Seq_Ent_Sai <= "
                   "TC_ENTRADAS_SAIDAS_EXTERIOR.In_Seq_Ent_Sai) WHERE In_Declaracao = ?",
                   {chave});
    // An import of services names its method of adjustment and both average prices, the price
    // found not above the operation's total (the window refuses it).
    ExecutaComando("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET In_Metodo_Ajuste = '1', "
                   "Va_Preco_Medio_Praticado = 1000000, "
                   "Va_Preco_Medio_Apurado = min(900000, Va_Total) "
                   "WHERE In_Declaracao = ? AND In_Ficha = '41'",
                   {chave});
}

// Lines of a table zeroed in the declaration's rows (a condition with the declaration's key
// bound), a column of 0 meaning every column.
struct LinhasZeradas {
    QString tabela;
    int coluna;
    // Must hold at least one number: ZeraLinhas does not skip an empty list, and the statement
    // would have nothing to set.
    std::vector<int> linhas;
    // Must contain exactly one placeholder, for the key. A table without In_Declaracao replaces
    // the default with a subquery, as CompletaIPIVerificavel does for the credits and debits.
    QString daDeclaracao = "In_Declaracao = ?";
};

// Both ends are included, and the extra lines come first in the result. Calls can be nested to
// join ranges: De(2, 4, De(7, 8)) gives 7, 8, 2, 3, 4. The order makes no difference to an UPDATE.
// A first number above the last returns just the extra lines.
std::vector<int> De(int primeira, int ultima, std::vector<int> outras = {}) {
    for (int l = primeira; l <= ultima; ++l)
        outras.push_back(l);
    return outras;
}

// The numbers of the table's lines.
std::vector<int> LinhasDaTabela(const QString &tabela) {
    // Reads the numbers from the column names, whatever case the prefix is in: Linha_07 gives 7.
    // Lines later added to the table are thus covered without a change here.
    std::vector<int> linhas;
    for (const QString &nome : NomesColunas(tabela))
        if (nome.startsWith("Linha_", Qt::CaseInsensitive))
            linhas.push_back(nome.mid(6).toInt());
    return linhas;
}

void ZeraLinhas(qint64 chave, const LinhasZeradas &z) {
    QStringList atribuicoes;
    for (const int linha : z.linhas)
        atribuicoes << QString("Linha_%1 = 0").arg(linha, 2, 10, QLatin1Char('0'));
    QString sql =
        "UPDATE " + z.tabela + " SET " + atribuicoes.join(", ") + " WHERE " + z.daDeclaracao;
    // The key comes first because the declaration's condition stands before the column's in the
    // statement.
    QVariantList valores = {chave};
    if (z.coluna > 0) {
        sql += " AND In_Coluna = ?";
        valores << z.coluna;
    }
    ExecutaComando(sql, valores);
}

// Every line of the table in the column zeroed but the one given, which takes the value.
void SoUmaLinha(qint64 chave, const QString &tabela, int coluna, int linha, const QVariant &valor) {
    // Zeroing has to come first, as it covers the chosen line as well and would wipe out the
    // value.
    ZeraLinhas(chave, {tabela, coluna, LinhasDaTabela(tabela)});
    ExecutaComando(QString("UPDATE %1 SET Linha_%2 = ? WHERE In_Declaracao = ? AND In_Coluna = ?")
                       .arg(tabela)
                       .arg(linha, 2, 10, QLatin1Char('0')),
                   {valor, chave, coluna});
}

// Each establishment with a valid number, whole-month balances, credits and debits above
// their IPI column, and the senders, recipients and goods behind them.
void CompletaIPIVerificavel(qint64 chave) {
    // The order by key decides the branch numbers: the establishment stored first becomes 0001,
    // the head office.
    QSqlQuery q = Executa("SELECT In_Seq_Estabelecimento, Da_Periodo_Inicial FROM "
                          "IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? ORDER BY "
                          "In_Seq_Estabelecimento",
                          {chave});
    // Key and starting date are kept in a list, so the updates run after the query is finished.
    // The date tells below whether the establishment opened during the year.
    QList<std::pair<qint64, QString>> estabelecimentos;
    while (q.next())
        estabelecimentos.append({q.value(0).toInt(), q.value(1).toString()});
    // Any eight-digit code of the table would do for the goods; taking the lowest makes the choice
    // the same on each run. The product table must be loaded beforehand.
    const QString ncm = ValorUnico("SELECT min(CO_NBM) FROM CB_PRODUTOS_NCM WHERE "
                                   "length(CO_NBM) = 8")
                            .toString();
    int filial = 0;
    for (const auto &[seq, inicio] : estabelecimentos) {
        // Counted from 1, and compared with 1 in the statement below to single out the head
        // office. Its activity is read from DECLARACAO, so CompletaCadastro must have run before.
        ++filial;
        // The head office takes the declaration's activity, as its window fills it in.
        ExecutaComando("UPDATE IPI_ESTABELECIMENTOS SET Nu_CNPJ_Estabelecimento = ?, "
                       "In_Escrit_Eletronico = '1', Co_Atividade_Economica = CASE WHEN ? = 1 "
                       "THEN (SELECT Co_Atividade_Economica FROM DECLARACAO WHERE "
                       "In_Declaracao = IPI_ESTABELECIMENTOS.In_Declaracao) ELSE '1512100' END "
                       "WHERE In_Seq_Estabelecimento = ?",
                       {FilialValida(RaizCNPJ, filial), filial, seq});
        ExecutaComando("UPDATE IPI_APURACAO_SALDO SET In_Periodo = '00' WHERE "
                       "In_Seq_Estabelecimento = ?",
                       {seq});
        // An establishment opened during the year starts without a balance.
        if (inicio != "0101")
            ExecutaComando("UPDATE IPI_APURACAO_SALDO SET Linha_01 = 0 WHERE "
                           "In_Seq_Estabelecimento = ?",
                           {seq});
        // Column 1 above the IPI column on every line, in whole cents as typed.
        ExecutaComando("UPDATE IPI_CREDITOS_DEBITOS SET Linha_01 = (4 - In_Coluna) * 10000 + "
                       "? * 100 WHERE In_Seq_Estabelecimento = ?",
                       {filial, seq});
        // The balance found as the sheet computes it: debits less credits less the balance
        // carried, signed, with its side in the creditor or debtor flag.
        ExecutaComando("UPDATE IPI_APURACAO_SALDO SET Linha_02 = 0, Linha_03 = 0, "
                       "Linha_04 = -Linha_01, In_Credor_Devedor = CASE WHEN Linha_01 > 0 "
                       "THEN '1' ELSE '0' END WHERE In_Seq_Estabelecimento = ?",
                       {seq});
        // Nothing is carried into sheet 29 from the sheets of the establishment.
        ExecutaComando("UPDATE IPI_ESTABELECIMENTOS SET VaTransp_011 = 0 WHERE "
                       "In_Seq_Estabelecimento = ?",
                       {seq});
        // Earlier rows are dropped so that the numbering below starts at 1 with nothing beside it.
        ExecutaComando("DELETE FROM IPI_REMETENTE_DESTINATARIO_MERC_INS WHERE "
                       "In_Seq_Estabelecimento = ?",
                       {seq});
        ExecutaComando("DELETE FROM IPI_ENTRADAS_SAIDAS_MERC_INS WHERE In_Seq_Estabelecimento = ?",
                       {seq});
        // Sheets 32 and 34 get two participants each, of 990000 and 1980000. Their CPFs start at
        // 700001, and the same two appear in every establishment.
        for (const char *ficha : {"32", "34"})
            for (int n = 1; n <= 2; ++n)
                Insere("IPI_REMETENTE_DESTINATARIO_MERC_INS",
                       {{"In_Seq_Estabelecimento", seq},
                        {"In_Ficha", ficha},
                        {"N", n},
                        {"Nu_CNPJ_CPF", CPFValido(700000 + n)},
                        {"Va_Remet_Desti_Mercad_Insumos", 990000 * n},
                        {"IN_SUBSTITUICAO_TRIBUTARIA", "N"}});
        // Sheets 33 and 35 get two goods each, of 150000 and 300000, both under the one code
        // chosen above.
        for (const char *ficha : {"33", "35"})
            for (int n = 1; n <= 2; ++n)
                Insere("IPI_ENTRADAS_SAIDAS_MERC_INS", {{"In_Seq_Estabelecimento", seq},
                                                        {"In_Ficha", ficha},
                                                        {"N", n},
                                                        {"CO_CLASSIFICACAO_FISCAL", ncm},
                                                        {"NO_MERCADORIA_INSUMO", "Insumo"},
                                                        {"Va_Mercadoria_Insumo", 150000 * n},
                                                        {"IN_SUBSTITUICAO_TRIBUTARIA", "N"}});
    }
    // No IPI credited or debited in the IPI column (3) of sheets 30 and 31: their totals (lines
    // 18 and 19) are those of sheet 29, which has none.
    ZeraLinhas(chave, {"IPI_CREDITOS_DEBITOS", 3, LinhasDaTabela("IPI_CREDITOS_DEBITOS"),
                       "In_Seq_Estabelecimento IN (SELECT In_Seq_Estabelecimento FROM "
                       "IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?)"});
}

// The formula values of the typed lines (growing with the line number) make each deduction
// exceed its total; the lines that the legal limits of the PIS/Pasep, Cofins and product-regime
// sheets compare are zeroed.
void AjustaLimitesLegais(qint64 chave) {
    // Prefixes that are joined to each product's name below to form its table names.
    const QString pis = "PJ_CALCULO_PIS_PASEP_", cofins = "PJ_CALCULO_COFINS_";
    const std::vector<int> deducoes = De(10, 13, De(15, 19, {21, 22, 24, 25, 28}));
    // Each entry gives table, column and lines; column 0 zeroes them in every column. The
    // PIS/Pasep and Cofins ranges differ in one place: 37 to 45 against 35 to 43.
    std::vector<LinhasZeradas> zeradas = {
        {"PJ_APURACAO_PIS_PASEP", 2, {30, 31, 32}},
        {"PJ_CALCULO_PIS_PASEP_NAO_CUMULATIVO", 1, deducoes},
        {"PJ_CALCULO_PIS_PASEP_NAO_CUMULATIVO", 2, De(11, 25)},
        {"PJ_CALCULO_PIS_PASEP_NAO_CUMULATIVO", 0, De(37, 45)},
        {"PJ_APURACAO_COFINS", 1, {30}},
        {"PJ_APURACAO_COFINS", 2, {30, 31, 32}},
        {"PJ_CALCULO_COFINS_NAO_CUMULATIVO", 1, deducoes},
        {"PJ_CALCULO_COFINS_NAO_CUMULATIVO", 2, De(11, 25)},
        {"PJ_CALCULO_COFINS_NAO_CUMULATIVO", 0, De(35, 43)},
    };
    const std::vector<std::pair<QString, std::vector<int>>> produtos = {
        {"COMBUSTIVEIS", De(35, 39, {33})}, {"FARMACEUTICOS", De(9, 14, {7})},
        {"PERFUMARIA", De(8, 12, {6})},     {"MAQUINAS", De(8, 12, {6})},
        {"PNEUMATICOS", De(8, 12, {6})},    {"PAPEL", De(8, 12, {6})},
        {"AUTOPECAS", De(14, 19, {12})},    {"BEBIDAS", De(39, 44, {37})},
        {"EMBALAGENS", De(31, 36, {29})},   {"ZF_MANAUS", De(14, 18, {12})}};
    // Adds two entries per product, one for each contribution, all in every column.
    for (const auto &[produto, linhas] : produtos)
        for (const QString &familia : {pis, cofins})
            zeradas.push_back({familia + produto, 0, linhas});
    for (const LinhasZeradas &z : zeradas)
        ZeraLinhas(chave, z);

    // Incentive percentages within the legal limit of 12 %, none for the Espírito Santo rate.
    ExecutaComando("UPDATE PJ_APLICACOES_INCENTIVOS_FISCAIS SET Linha_04 = ?, Linha_05 = ?, "
                   "Linha_07 = 0 WHERE In_Declaracao = ? AND In_Coluna = 1",
                   {50000, 50000, chave});
    // The summary of operations abroad totals the records of sheets 39 and 41.
    const QString resumo = "TC_RESUMO_ENTRADA_SAIDA_EXTERIOR";
    // The value is 0 as well, so this leaves the whole of column 2 at zero.
    SoUmaLinha(chave, resumo, 2, 1, 0);
    for (const auto &[linha, ficha] : {std::pair{1, "39"}, std::pair{15, "41"}})
        ExecutaComando(QString("UPDATE %1 SET Linha_%2 = (SELECT SUM(Va_Total + Va_Juros) FROM "
                               "TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Declaracao = ? AND "
                               "In_Ficha = ?) WHERE In_Declaracao = ? AND In_Coluna = 1")
                           .arg(resumo)
                           .arg(linha, 2, 10, QLatin1Char('0')),
                       {chave, ficha, chave});
    ZeraLinhas(chave, {resumo, 1, De(2, 14, De(16, 31))});
    // Assets and liabilities balance.
    SoUmaLinha(chave, "PJ_BALANCO_PATRIMONIAL_ATIVO", 2, 1, 10000000);
    SoUmaLinha(chave, "PJ_BALANCO_PATRIMONIAL_PASSIVO", 2, 1, 10000000);
}
} // namespace

void CompletaCadastro(qint64 chave) {
    // Changes the existing declaration row, so the declaration must already be stored. The
    // activity code set here is the one that CompletaIPIVerificavel later copies to the head
    // office.
    ExecutaComando("UPDATE DECLARACAO SET Da_Evento = '00000000', In_Desenquadramento = '0', "
                   "Da_Desenquadramento = '00000000', In_Metodo = '1', "
                   "Co_Natureza_Juridica = '2062', Co_Atividade_Economica = '1511300', "
                   "No_Logradouro = 'Rua das Flores, 100', Co_Municipio = '0001', "
                   "Co_UF_Logradouro = 'RO', Nu_CEP_UF_Logradouro = '76900000', "
                   "Nu_DDD_Logradouro = '69', Nu_Telefone = '32221234', "
                   "No_Email = 'fiscal@empresa.com.br' WHERE In_Declaracao = ?",
                   {chave});
    // Deleting first leaves a single representative row however often this is called.
    ExecutaComando("DELETE FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?", {chave});
    Insere("REPRESENTANTE_RESPONSAVEL", {{"In_Declaracao", chave},
                                         {"No_Representante", "Ana Souza"},
                                         {"Nu_CPF_Representante", CPFValido(123456)},
                                         {"Nu_DDD_Telefone_Representante", "69"},
                                         {"Nu_Telefone_Representante", "32225678"},
                                         {"No_Email_Representante", "ana@empresa.com.br"},
                                         {"No_Responsavel", "Carlos Lima"},
                                         {"Nu_CPF_Responsavel", CPFValido(654321)},
                                         {"Nu_CRC_Responsavel", "RO012345"},
                                         {"Co_UF_CRC_Responsavel", "RO"},
                                         {"Nu_DDD_Telefone_Responsavel", "69"},
                                         {"Nu_Telefone_Responsavel", "32229876"},
                                         {"No_Email_Responsavel", "carlos@contab.com.br"}});
}

// The number is padded to nine digits, and the second check digit is worked out with the first one
// included. For 1: 000000001 sums to 2 and gives 9, then 0000000019 sums to 21, remainder 10, and
// gives 1, so the result is 00000000191. The number must be between 0 and 999999999 to keep eleven
// digits.
QString CPFValido(int numero) {
    QString cpf = QString("%1").arg(numero, 9, 10, QChar('0'));
    cpf += QString::number(DigitoModulo11(cpf, 11));
    cpf += QString::number(DigitoModulo11(cpf, 11));
    return cpf;
}

// Returns only the last six digits, branch and check digits, although the check digits depend on
// the root. Root 11222333 and branch 1 give sums of 102 and 120, remainders 3 and 10, digits 8 and
// 1: "000181". The root must have eight digits and the branch at most four.
QString FilialValida(const QString &raizCNPJ, int filial) {
    QString cnpj = raizCNPJ + QString("%1").arg(filial, 4, 10, QChar('0'));
    cnpj += QString::number(DigitoModulo11(cnpj, 9));
    cnpj += QString::number(DigitoModulo11(cnpj, 9));
    return cnpj.right(6);
}

void IgualaReceitasFicha18A(qint64 chave) {
    // The shared list of table names must be loaded by now; unlike AjustaLimitesFichas05a18, this
    // function does not load it.
    const QString f18 = aTabelasFichas[18], f14 = aTabelasFichas[14], f15 = aTabelasFichas[15];
    ExecutaComando("UPDATE " + f18 + " SET Linha_02 = 0, Linha_01 = coalesce((SELECT " +
                       "sum(Linha_01 + Linha_02 + Linha_03 + Linha_04) FROM " + f14 +
                       " p WHERE p.In_Declaracao = " + f18 +
                       ".In_Declaracao AND p.In_Trimestre = " + f18 +
                       ".In_Trimestre), (SELECT sum(Linha_01 + Linha_02 + Linha_03 + " +
                       "Linha_04 + Linha_05) FROM " + f15 + " a WHERE a.In_Declaracao = " + f18 +
                       ".In_Declaracao AND a.In_Trimestre = " + f18 + ".In_Trimestre), 0) " +
                       "WHERE In_Declaracao = ? AND In_Ficha = '18A'",
                   {chave});
}

// Returns the declaration with its typed values only; nothing is recalculated from the rewritten
// rows here. The steps that add rows come first, then those that rewrite them, then the limits.
qint64 CriaDeclaracaoCheiaDigitada(const QVariantMap &perfil, int linhasPorLista) {
    const qint64 chave = CriaDeclaracaoCompleta(perfil);
    // Opened after the base declaration has been created, so it covers the many single statements
    // of the steps below and not that creation.
    Transacao transacao;
    CompletaEstabelecimentos(chave);
    CompletaOperacoes(chave, linhasPorLista);
    CompletaEmpresasEBens(chave, linhasPorLista);
    CompletaSocios(chave, linhasPorLista);
    CompletaCadastro(chave);
    CompletaRegistrosLista(chave);
    CompletaSociosVerificaveis(chave);
    CompletaOperacoesVerificaveis(chave);
    CompletaIPIVerificavel(chave);
    AjustaLimitesLegais(chave);
    AjustaLimitesFichas05a18(chave);
    transacao.Confirma();
    // Done after the changes are confirmed, so that the current establishment and company are
    // picked from the final rows.
    DefineRegistrosCorrentes(chave);
    return chave;
}

// The typed declaration has to be complete before the engine runs, since the calculated lines and
// transports are made from it.
qint64 CriaDeclaracaoCheia(const QVariantMap &perfil, int linhasPorLista) {
    const qint64 chave = CriaDeclaracaoCheiaDigitada(perfil, linhasPorLista);
    // What the engine computes from the values typed, as the program's saves keep it.
    CompletaComoOPrograma(chave);
    return chave;
}

qint64 CriaDeclaracaoCheiaImportavelDigitada() {
    QVariantMap perfil = PerfilCompleto(1);
    // Both characteristics are switched off in the profile before the declaration is created from
    // it, so they apply from the start.
    perfil["In_RET"] = "0";
    perfil["In_Isencao_Reducao"] = "0";
    const qint64 chave = CriaDeclaracaoCheiaDigitada(perfil);
    // The profile alone is not enough: CompletaRegistrosLista inserts this record without looking
    // at In_RET.
    ExecutaComando("DELETE FROM PJ_CALCULO_RET WHERE In_Declaracao = ?", {chave});
    return chave;
}

qint64 CriaDeclaracaoCheiaImportavel() {
    const qint64 chave = CriaDeclaracaoCheiaImportavelDigitada();
    // What the engine computes from the values typed, as the program's saves keep it.
    CompletaComoOPrograma(chave);
    return chave;
}

namespace {
// Reads the stored items of the verification module alone, six fields to a row. The order is put
// into the statement as text, so it has to be a list of columns written in the code.
QStringList Pendencias(qint64 chave, const QString &ordem, QChar separador) {
    QSqlQuery q = Executa("SELECT Nu_Mensagem, Co_Ficha, CO_SEQUENCIA, Co_Linha, Co_Coluna, "
                          "In_Mensagem FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND "
                          "In_Modulo = ? ORDER BY " +
                              ordem,
                          {chave, ModuloVerificacao});
    QStringList linhas;
    while (q.next()) {
        QStringList campos;
        // A Null field becomes an empty text and keeps its place, so every row has five
        // separators.
        for (int i = 0; i < 6; ++i)
            campos.append(q.value(i).isNull() ? QString() : q.value(i).toString());
        linhas.append(campos.join(separador));
    }
    return linhas;
}
} // namespace

// Ordered by where the item is, not by when it was found; rowid settles ties, so the result is
// repeatable. This is the form that the expected files are compared with.
QStringList PendenciasVerificadas(qint64 chave) {
    return Pendencias(chave,
                      "Co_Ficha, Co_Estabelecimento, Co_Coluna, Co_Sequencia, Co_Linha, "
                      "Nu_Mensagem, rowid",
                      '\t');
}

// Keeps the order in which the items were stored, for tests where that order counts.
QStringList PendenciasNaOrdem(qint64 chave) {
    return Pendencias(chave, "rowid", '|');
}

::testing::AssertionResult PendenciasConferem(qint64 chave, const QString &arquivoEsperado) {
    QFile arquivo(arquivoEsperado);
    // An unreadable file is a failure of its own; otherwise it would pass for an empty list and
    // match a declaration without items.
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return ::testing::AssertionFailure() << "cannot read " << arquivoEsperado.toStdString();
    QStringList esperadas;
    const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split('\n');
    // The first line is skipped whatever it holds, and blank lines and those starting with # do
    // not count as expected items.
    for (int i = 1; i < linhas.size(); ++i)
        if (!linhas[i].isEmpty() && !linhas[i].startsWith('#'))
            esperadas.append(linhas[i]);
    const QStringList obtidas = PendenciasVerificadas(chave);
    // Compares order and repetitions too, so the expected rows must be in the order of
    // PendenciasVerificadas.
    if (obtidas == esperadas)
        return ::testing::AssertionSuccess();
    auto resultado = ::testing::AssertionFailure();
    bool diferentes = false;
    // Only looks for presence: a row expected twice and found once is not reported here, nor is a
    // changed order.
    for (const QString &l : esperadas)
        if (!obtidas.contains(l)) {
            resultado << "\n  missing: " << l.toStdString();
            diferentes = true;
        }
    for (const QString &l : obtidas)
        if (!esperadas.contains(l)) {
            resultado << "\n  extra:   " << l.toStdString();
            diferentes = true;
        }
    // Reached with no difference named when the lists hold the same texts but differ in order or
    // in how often one occurs.
    if (!diferentes)
        resultado << "\n  the same rows, in another order or count";
    return resultado;
}

} // namespace zovi::teste
