/*
 * Writes one declaration straight into the database tables, with child rows under it, and makes it
 * the program's current one. Parents go in first: the key that each insert returns is put in the
 * rows that hang from it, down to the establishments' movements and the foreign company's results.
 * The sheet index is then rewritten from a fixed list and the finished declaration row is read
 * back as the current one. The years, ReservaHeader and IndiceFichas are globals that stay set
 * after the call.
 */
#include "support/declaracaoArquivoTeste.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/moeda.h"
#include "support/declaracoesTeste.h"
#include "support/linhasTeste.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace zovi::teste {

namespace {
struct FichaIndice {
    const char *codigo;
    const char *tabela;
};
// Copied into IndiceFichas from position 0 in this order. Sheets may share a table: 30 and 31 both
// lie in IPI_CREDITOS_DEBITOS, where In_Ficha tells their rows apart, and 01 and 02 are both the
// DECLARACAO row itself. A sheet given rows below needs its entry here to appear in the index.
const FichaIndice Fichas[] = {
    {"01", "DECLARACAO"},
    {"02", "DECLARACAO"},
    {"03", "REPRESENTANTE_RESPONSAVEL"},
    {"11", "PJ_IR_MENSAL_ESTIMATIVA"},
    {"12A", "PJ_IR_LUCRO_REAL"},
    {"23C", "PJ_CALCULO_PIS_PASEP_PERFUMARIA"},
    {"28", "IPI_ESTABELECIMENTOS"},
    {"29", "IPI_APURACAO_SALDO"},
    {"30", "IPI_CREDITOS_DEBITOS"},
    {"31", "IPI_CREDITOS_DEBITOS"},
    {"32", "IPI_REMETENTE_DESTINATARIO_MERC_INS"},
    {"33", "IPI_ENTRADAS_SAIDAS_MERC_INS"},
    {"34", "IPI_REMETENTE_DESTINATARIO_MERC_INS"},
    {"35", "IPI_ENTRADAS_SAIDAS_MERC_INS"},
    {"37", "PJ_ATIVIDADES_INCENTIVADAS"},
    {"39", "TC_ENTRADAS_SAIDAS_EXTERIOR"},
    {"40", "TC_REMETENTES_DESTINATARIO_DIVISAS"},
    {"43", "LE_LUCROS_EXTERIOR"},
    {"44", "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO"},
    {"49", "PJ_DIRIGENTES_SOCIOS_TITULAR"},
};

// Inserts the establishment, then hangs eight rows from its key, two in each of four tables.
// numero holds only the last six digits of the CNPJ, without the root: "000181" is the end of the
// declaration's own 11222333000181. base goes into Linha_01 of the balance and of the credits and
// debits, which marks whose rows they are.
void InsereEstabelecimento(qint64 declaracao, const char *numero, const char *base) {
    const qint64 seq = InsereLinha("IPI_ESTABELECIMENTOS", {{"In_Declaracao", declaracao},
                                                            {"Nu_CNPJ_Estabelecimento", numero},
                                                            {"Co_Tipo_Estabelecimento", "01"},
                                                            {"Co_Atividade_Economica", "0111202"},
                                                            {"In_Substituto", 1},
                                                            {"In_Substituido", 0},
                                                            {"In_Escrit_Eletronico", "0"},
                                                            {"Da_Periodo_Inicial", "0101"},
                                                            {"Da_Periodo_Final", "3112"}});
    // Two periods of the same month with equal amounts, so only In_Periodo tells the rows apart.
    // Month 03 is one of the two that the declaration's In_IPI_Meses, "001100000000", has switched
    // on.
    for (const char *periodo : {"01", "02"})
        InsereLinha("IPI_APURACAO_SALDO", {{"In_Seq_Estabelecimento", seq},
                                           {"In_Mes", "03"},
                                           {"In_Periodo", periodo},
                                           {"In_Movimento", "1"},
                                           {"Linha_01", Valor(base)},
                                           {"Linha_04", Valor("150.25")},
                                           {"In_Credor_Devedor", "2"}});
    // The rows of the two sheets are alike but for In_Ficha, so a query that forgets to filter by
    // sheet finds two rows where it expects one. The pairs 32 and 34, and 33 and 35, are made in
    // the same way.
    for (const char *ficha : {"30", "31"})
        InsereLinha("IPI_CREDITOS_DEBITOS", {{"In_Seq_Estabelecimento", seq},
                                             {"In_Ficha", ficha},
                                             {"In_Trimestre", 1},
                                             {"In_Coluna", 2},
                                             {"Linha_01", Valor(base)}});
    for (const char *ficha : {"32", "34"})
        InsereLinha("IPI_REMETENTE_DESTINATARIO_MERC_INS",
                    {{"In_Seq_Estabelecimento", seq},
                     {"In_Ficha", ficha},
                     {"Nu_CNPJ_CPF", "33444555000172"},
                     {"Va_Remet_Desti_Mercad_Insumos", Valor("1000.5")},
                     {"IN_SUBSTITUICAO_TRIBUTARIA", "S"}});
    for (const char *ficha : {"33", "35"})
        InsereLinha("IPI_ENTRADAS_SAIDAS_MERC_INS", {{"In_Seq_Estabelecimento", seq},
                                                     {"In_Ficha", ficha},
                                                     {"CO_CLASSIFICACAO_FISCAL", "84713012"},
                                                     {"Co_Ex", "001"},
                                                     {"NO_MERCADORIA_INSUMO", "Computadores"},
                                                     {"Va_Mercadoria_Insumo", Valor("250")},
                                                     {"IN_SUBSTITUICAO_TRIBUTARIA", "N"}});
}
} // namespace

// Gives the raw integer that the amount columns hold, four decimal places without a point:
// "150.25" becomes 1502500 and "-12.34" becomes -123400. The text must be a number that
// DeTextoPonto can read, because its result is used without a check.
qlonglong Valor(const char *texto) {
    return Moeda::DeTextoPonto(texto)->Bruto();
}

// Expects an open database. The declaration must be inserted before the other rows, since they
// carry its key, directly or through an establishment, operation or company. Calling it again adds
// another declaration and makes that one current.
qint64 MontaDeclaracaoArquivo(const QString &nomeEmpresarial) {
    AnoCalendario = "2004";
    AnoExercicio = "2005";
    ReservaHeader = "   ";
    const qint64 d = InsereDeclaracao(0, 0, "11222333000181");
    // The flags agree with the rows added below: '1111' in In_Trimestres_Real covers quarters 1
    // and 2 of PJ_IR_LUCRO_REAL, and In_IPI, In_Oper_Exterior and In_Lucro_Exterior go with the
    // establishments, the operation and the company. Whoever adds rows for another subject should
    // look at its flag here too. The company name is a bound value, so a quote in it cannot break
    // the statement.
    Executa("UPDATE DECLARACAO SET In_Situacao_Declaracao = '0', In_Retificadora = '0', "
            "In_Evento = '0', Da_Evento = '', Da_Periodo_Inicial = '0101', "
            "Da_Periodo_Final = '3112', In_Forma_Tributacao = '1', In_Forma_Apuracao = '2', "
            "In_Qualificacao_PJ = '1', In_Tipo_Entidade_Imunes_Isentas = '00', In_IPI = '1', "
            "In_IPI_Mensal = '1', In_IPI_Meses = '001100000000', In_Trimestres_Real = '1111', "
            "In_Trimestres_Arbitramento = '0000', In_Trimestres_Apuracao_IR_CSLL = '1111', "
            "In_Oper_Exterior = '1', In_Lucro_Exterior = '1', In_Isencao_Reducao = '1', "
            "No_Nome_Empresarial = ?, Co_Natureza_Juridica = '2062', "
            "Co_Atividade_Economica = '0111202', No_Logradouro = 'Rua das Flores', "
            "Nu_Numero = '100', No_Bairro = 'Centro', Co_UF_Logradouro = 'SP', "
            "Co_Municipio = '7107', Nu_CEP_UF_Logradouro = '01001000', Nu_DDD_Logradouro = '11', "
            "Nu_Telefone = '32105000', No_Email = 'contato@exemplo.com.br' "
            "WHERE In_Declaracao = ?",
            {nomeEmpresarial, d});
    InsereLinha("REPRESENTANTE_RESPONSAVEL", {{"In_Declaracao", d},
                                              {"No_Representante", "José da Silva"},
                                              {"Nu_CPF_Representante", "12345678909"},
                                              {"Nu_DDD_Telefone_Representante", "11"},
                                              {"Nu_Telefone_Representante", "32105001"},
                                              {"No_Email_Representante", "jose@exemplo.com.br"},
                                              {"No_Responsavel", "Maria Souza"},
                                              {"Nu_CPF_Responsavel", "98765432100"}});
    // Months 1 and 2 carry the same amounts and differ only in In_Mes; the other months have no
    // row at all.
    for (int mes : {1, 2})
        InsereLinha("PJ_IR_MENSAL_ESTIMATIVA", {{"In_Declaracao", d},
                                                {"In_Ficha", "11"},
                                                {"In_Mes", mes},
                                                {"In_Coluna", 1},
                                                {"In_Forma_Calc", "1"},
                                                {"Linha_01", Valor("10000")},
                                                {"Linha_13", Valor("1500.75")}});
    // Positive and negative amounts stand side by side in each quarter: Linha_01 is stored as
    // 12345000, Linha_02 as -123400 and Linha_21 as -456000.
    for (int trimestre : {1, 2})
        InsereLinha("PJ_IR_LUCRO_REAL", {{"In_Declaracao", d},
                                         {"In_Trimestre", trimestre},
                                         {"In_Coluna", 1},
                                         {"Linha_01", Valor("1234.5")},
                                         {"Linha_02", Valor("-12.34")},
                                         {"Linha_20", Valor("300")},
                                         {"Linha_21", Valor("-45.6")}});
    // A single month, 5, so this sheet has one row and not a run of them from month 1.
    InsereLinha("PJ_CALCULO_PIS_PASEP_PERFUMARIA", {{"In_Declaracao", d},
                                                    {"In_Ficha", "23C"},
                                                    {"In_Mes", 5},
                                                    {"In_Coluna", 1},
                                                    {"Linha_01", Valor("999.99")}});
    // Inserted against the order of their numbers, 000262 before 000181, so sorting by number and
    // going by order of insertion give different results. The bases show which block is whose:
    // Linha_01 is 7000000 in the first and 5000000 in the second.
    InsereEstabelecimento(d, "000262", "700");
    InsereEstabelecimento(d, "000181", "500");
    InsereLinha("PJ_ATIVIDADES_INCENTIVADAS", {{"In_Declaracao", d},
                                               {"Co_Beneficio_Fiscal", "1"},
                                               {"NO_NATUREZA_ATO", "Laudo 12"},
                                               {"DA_INICIO_VIGENCIA", "01012000"}});
    // The key is kept because the row of sheet 40 below refers to the operation, not to the
    // declaration.
    const qint64 operacao =
        InsereLinha("TC_ENTRADAS_SAIDAS_EXTERIOR", {{"In_Declaracao", d},
                                                    {"In_Ficha", "39"},
                                                    {"Co_Tipo_Operacao", "1"},
                                                    {"No_Descricao", "Exportação de café"},
                                                    {"Va_Total", Valor("50000")},
                                                    {"Co_Produto_NCM", "09011110"},
                                                    {"Qt_produto_NCM", 1200},
                                                    {"Co_Unidade_Medida", "KG"},
                                                    {"In_Op_Sujeita_Ajuste", 1},
                                                    {"In_Metodo_Ajuste", "1"},
                                                    {"Va_Taxa_Juros_Minimo", Valor("1.5")},
                                                    {"Co_Natureza_CNC", "12345"},
                                                    {"Co_Moeda", "220"}});
    // Its amount equals the operation's Va_Total, 50000, so the one counterpart accounts for the
    // whole operation.
    InsereLinha("TC_REMETENTES_DESTINATARIO_DIVISAS", {{"In_Seq_Ent_Sai", operacao},
                                                       {"In_Ficha", "40"},
                                                       {"No_Empresa", "Importadora Alfa"},
                                                       {"Co_Pais", "249"},
                                                       {"Va_Operacao", Valor("50000")},
                                                       {"In_Condicao_Pessoa", "1"}});
    // The company's key is the only link from its results, in the next insert, to the declaration:
    // that row has no In_Declaracao.
    const qint64 empresa = InsereLinha("LE_LUCROS_EXTERIOR", {{"In_Declaracao", d},
                                                              {"No_Empresa", "Beta Corp"},
                                                              {"In_Tipo_Empresa", "1"},
                                                              {"Co_Pais", "249"},
                                                              {"Va_Participacao", Valor("60")},
                                                              {"Va_Ativo_Total", Valor("1000")}});
    InsereLinha("LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO",
                {{"In_Seq_Empresa", empresa}, {"Linha_01", Valor("800")}});
    InsereLinha("PJ_DIRIGENTES_SOCIOS_TITULAR", {{"In_Declaracao", d},
                                                 {"In_Ficha", "49"},
                                                 {"Co_Pais", "105"},
                                                 {"In_PF_PJ", "1"},
                                                 {"Nu_CPF_CNPJ", "12345678909"},
                                                 {"No_Nome_Empresarial", "José da Silva"},
                                                 {"In_Qualificacao_Socio", "05"},
                                                 {"Va_Percentual_Total", Valor("50")},
                                                 {"Va_Percentual_Votante", Valor("50")}});
    // Each string has 228 characters with a single 1, in the last place of the first and in the
    // first place of the second. A string cut short or shifted by one place therefore shows at
    // once.
    InsereLinha("PARAMETROS_FISCAIS", {{"In_Declaracao", d},
                                       {"ParametroFiscal", QString(227, '0') + "1"},
                                       {"ParametroValor", "1" + QString(227, '0')}});

    // The whole index is emptied first, or entries of a longer index from before would remain
    // after the twenty written here. Code that walks the index, such as FichasDeGrade, takes the
    // first empty sheet code as its end.
    for (auto &linha : IndiceFichas)
        linha = {};
    int i = 0;
    for (const FichaIndice &f : Fichas) {
        IndiceFichas[i][IndiceFicha::Ficha] = f.codigo;
        IndiceFichas[i][IndiceFicha::Tabela] = f.tabela;
        ++i;
    }
    // Read only now, after the UPDATE, so that the current declaration has the final column
    // values. The call to next is needed because a query stands before its first row until then,
    // and the record would have no values.
    QSqlQuery q = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {d});
    q.next();
    CarregaDeclaracaoCorrente(q.record());
    return d;
}

} // namespace zovi::teste
