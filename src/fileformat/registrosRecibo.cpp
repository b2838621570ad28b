/*
 * Writes the closing receipt of the declaration: an identification record, REC001 with the
 * quarterly amounts, REC002 with the monthly ones and the totals, REC003 with the representative,
 * and R9 with the CRC. GravarRecibo drives it all; it fills the global receipt structures from
 * RegDeclaracao and the declaration's tables, then joins their fields into one text per record.
 * Amounts start at "0,00", and PreencheGrupos overwrites those that the form of taxation calls
 * for. The order of the steps matters, since each structure must be filled before its text is
 * joined. A failed write returns False, while a missing column or representative throws ErroZovi.
 */
#include "fileformat/registrosRecibo.h"

#include "fileformat/arquivoDeclaracao.h"
#include "fileformat/registrosFichas.h"
#include "platform/bibliotecaVerificacao.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/formasTributacao.h"
#include "store/imunesIsentas.h"
#include "store/mensagens.h"

#include <QSqlRecord>

#include <algorithm>

namespace zovi {

namespace {
// Number of zeros Formata_Double_Rec gives for a negative amount.
constexpr int LarguraValorRecibo = 15;
const QString ValorInicial = "0,00";
// Matches the four records GravarRecibo writes ahead of R9; a record added or dropped there must
// change this text too.
const QString QtdRegistrosRecibo = "00004";

using Somas = std::array<Moeda, 12>;

// A line of a row, read by name; a table without that column is an error of the program.
Moeda Linha(const RegistroTabela &registro, const QString &coluna) {
    // A column left out of the list given to DaDeclaracao is invalid as well and ends up in the
    // same error, so each column used must be named in its reading.
    const QVariant valor = registro.Valor(coluna);
    if (!valor.isValid())
        throw ErroZovi(Erro::CampoNaoEncontrado, "Coluna não encontrada: " + coluna);
    return Moeda::DeVariant(valor);
}

// Zero and negative amounts both give zero.
Moeda Positivo(Moeda valor) {
    return valor > Moeda() ? valor : Moeda();
}

// The declaration's rows of a table, only the named columns read (the others stay invalid).
QList<RegistroTabela> DaDeclaracao(const QString &tabela, const QStringList &colunas,
                                   const QString &resto = {},
                                   const QString &condicao = "In_Declaracao = ?") {
    // The declaration's number is the single value bound, so condicao must hold exactly one
    // placeholder. The texts passed as resto begin with their own space.
    return LeRegistros(tabela, condicao, {RegDeclaracao.In_Declaracao}, resto, colunas);
}

// Lines 07, 14, 21 and 28 of the RET plan, one per quarter.
QString LinhaRET(int trimestre) {
    // Quarter 1 gives "Linha_07" and quarter 4 gives "Linha_28"; the field width of 2 supplies the
    // leading zero.
    return QString("Linha_%1").arg(7 * trimestre, 2, 10, QChar('0'));
}

// Columns to read for the RET plan; built with LinhaRET so that the names read and the names
// looked up later cannot differ.
QStringList LinhasRET() {
    return {LinhaRET(1), LinhaRET(2), LinhaRET(3), LinhaRET(4)};
}

// True when the field equals a, or b if one is given.
bool Um(const CampoFixo<1> &campo, const char *a, const char *b = nullptr) {
    return campo == a || (b && campo == b);
}

// Each row's line goes to its quarter's element of the group; the last row read stays.
void PreencheTrimestres(int grupo, const QString &tabela, const QString &coluna) {
    // Groups count from 1 as in the receipt, hence grupo - 1. A quarter outside 1 to 4 is skipped,
    // as it would fall outside the array.
    for (const RegistroTabela &r : DaDeclaracao(tabela, {"In_Trimestre", coluna})) {
        const int trimestre = r.Valor("In_Trimestre").toInt();
        if (trimestre >= 1 && trimestre <= 4)
            RegReciboValores.Trimestres[grupo - 1][trimestre - 1] =
                Formata_Double_Rec(Linha(r, coluna));
    }
}

// Monthly counterpart of PreencheTrimestres: months outside 1 to 12 are skipped, and of two rows
// for one month the later one read stays. Months without a row keep the value they had.
void PreencheMeses(int grupo, const QString &tabela, const QString &coluna) {
    for (const RegistroTabela &r : DaDeclaracao(tabela, {"In_Mes", coluna})) {
        const int mes = r.Valor("In_Mes").toInt();
        if (mes >= 1 && mes <= 12)
            RegReciboValores.Meses[grupo - 1][mes - 1] = Formata_Double_Rec(Linha(r, coluna));
    }
}

// Takes sums worked out beforehand and overwrites all twelve months, so a month without rows is
// written from a zero sum.
void PreencheMeses(int grupo, const Somas &somas) {
    for (int m = 0; m < 12; ++m)
        RegReciboValores.Meses[grupo - 1][m] = Formata_Double_Rec(somas[m]);
}

// One table of differentiated products, with the column that holds its contribution. The two
// columns differ only for EMBALAGENS.
struct Produto {
    const char *tabela; // after "PJ_CALCULO_PIS_PASEP_" or "PJ_CALCULO_COFINS_"
    const char *linhaPis;
    const char *linhaCofins;
    // With 4, base rows of months 5 to 12 can take a product row; with 11, only December; with 0,
    // every month.
    int mesInicial; // rows pair only with base rows of a later month
};
// Ten entries, a number that SomaContribuicao repeats in its arrays and loops; a new product must
// change them together. The order of the entries does not affect the sums.
const Produto Produtos[] = {
    {"COMBUSTIVEIS", "Linha_40", "Linha_40", 0}, {"FARMACEUTICOS", "Linha_15", "Linha_15", 0},
    {"PERFUMARIA", "Linha_13", "Linha_13", 0},   {"MAQUINAS", "Linha_13", "Linha_13", 0},
    {"PNEUMATICOS", "Linha_13", "Linha_13", 0},  {"AUTOPECAS", "Linha_20", "Linha_20", 4},
    {"BEBIDAS", "Linha_45", "Linha_45", 1},      {"EMBALAGENS", "Linha_37", "Linha_36", 3},
    {"ZF_MANAUS", "Linha_19", "Linha_19", 11},   {"PAPEL", "Linha_13", "Linha_13", 4},
};

// PIS/Pasep or Cofins to pay per month of an immune or exempt entity.
Somas SomaContribuicao(bool cofins) {
    // Works in three steps: choose the table and its two columns, add up the positive amounts of
    // the base rows by month, then add the product rows paired with them. Months without a base
    // row stay at zero.
    Somas somas{};
    const CampoFixo<1> &forma = RegDeclaracao.In_Forma_Tributacao;
    const CampoFixo<1> &r = RegDeclaracao.In_PisPasepCofinsRegimeCumulativo;
    const CampoFixo<2> &t = RegDeclaracao.In_Tipo_Entidade_Imunes_Isentas;
    const bool tipoProprio = EntidadeDeFundos(t);
    const QString prefixo = cofins ? "PJ_CALCULO_COFINS_" : "PJ_CALCULO_PIS_PASEP_";

    // Only form "7" can leave the cumulative table: regime "2" does so, while "1", or "0" for a
    // type accepted by EntidadeDeFundos, stays. Any other regime returns twelve zeros before a
    // table is read.
    bool cumulativa = true;
    if (forma == "7") {
        if (r == "2")
            cumulativa = false;
        else if (!(r == "1" || (r == "0" && tipoProprio)))
            return somas;
    }
    // Usual pair of columns. For example, cumulative PIS/Pasep reads Linha_42 and Linha_43, and
    // cumulative Cofins reads Linha_40 and Linha_41.
    QString linhaA =
        cumulativa ? (cofins ? "Linha_40" : "Linha_42") : (cofins ? "Linha_44" : "Linha_46");
    QString linhaB =
        cumulativa ? (cofins ? "Linha_41" : "Linha_43") : (cofins ? "Linha_45" : "Linha_47");
    // These entity types have their own pair of columns, the same for both contributions and both
    // regimes. The choice must be settled before the reading below, which asks only for the two
    // columns chosen.
    if (forma == "7" && t == "06") {
        linhaA = "Linha_23";
        linhaB = "Linha_24";
    } else if (forma == "7" && (t == "11" || t == "12")) {
        linhaA = "Linha_34";
        linhaB = "Linha_35";
    }
    const QList<RegistroTabela> base =
        DaDeclaracao(prefixo + (cumulativa ? "CUMULATIVO" : "NAO_CUMULATIVO"),
                     {"In_Mes", "In_Coluna", linhaA, linhaB}, " ORDER BY In_Mes");

    // Product tables count only if the declaration flags differentiated contributions; under a
    // form other than "6", the entity must also not be of a type accepted by EntidadeDeFundos.
    const bool comProdutos =
        RegDeclaracao.In_PisPasepCofinsDiferenciadas == "1" && (forma == "6" || !tipoProprio);
    std::array<QList<RegistroTabela>, 10> produtos;
    // For each product, the index of its next unused row. It only moves forward, so a row is added
    // at most once.
    std::array<qsizetype, 10> proximo{};
    if (comProdutos)
        for (int k = 0; k < 10; ++k) {
            const QString linha = cofins ? Produtos[k].linhaCofins : Produtos[k].linhaPis;
            // Negative and null amounts are left out in the query and so take no place in the
            // pairing. The ordering by month matters for the same reason: position decides which
            // base row gets a row.
            produtos[k] = DaDeclaracao(prefixo + Produtos[k].tabela, {linha},
                                       " AND " + linha + " >= 0 ORDER BY In_Mes");
        }
    // The n-th remaining product row goes to the n-th qualifying base row, by position.
    const auto pareia = [&](int mes) {
        // One call takes at most one row from each product. For AUTOPECAS, with 4 as its month,
        // calls for months 1 to 4 leave the index alone and the first call for a later month takes
        // its first row. A product that has run out of rows is passed over.
        for (int k = 0; k < 10; ++k) {
            if (proximo[k] >= produtos[k].size() || mes <= Produtos[k].mesInicial)
                continue;
            const QString linha = cofins ? Produtos[k].linhaCofins : Produtos[k].linhaPis;
            somas[mes - 1] += Linha(produtos[k][proximo[k]++], linha);
        }
    };
    const auto mesDe = [](const RegistroTabela &linha) { return linha.Valor("In_Mes").toInt(); };
    for (const RegistroTabela &linha : base) {
        const int mes = mesDe(linha);
        if (mes < 1 || mes > 12)
            continue;
        // Each column is cut at zero on its own: -50 and 30 add 30 to the month, not -20.
        somas[mes - 1] += Positivo(Linha(linha, linhaA)) + Positivo(Linha(linha, linhaB));
        if (forma == "7" && comProdutos) {
            const int coluna = linha.Valor("In_Coluna").toInt();
            // In form "7", rows with an odd In_Coluna take product rows. For Cofins under regime
            // "2", January rows take them whatever their column.
            if (coluna % 2 == 1 || (cofins && r == "2" && mes == 1))
                pareia(mes);
        }
    }
    // In form "6" every base row of a valid month takes product rows, whatever its column. The two
    // forms exclude each other, so pareia runs in just one of the two loops.
    if (forma == "6" && comProdutos)
        for (const RegistroTabela &linha : base) {
            const int mes = mesDe(linha);
            if (mes >= 1 && mes <= 12)
                pareia(mes);
        }
    return somas;
}

// Picks, by form of taxation, which table line feeds which group of the receipt. Quarterly and
// monthly groups are numbered separately, so a monthly group 4 and a quarterly group 4 are
// different places. A group not named in the branch taken keeps the initial value set by
// GravarRecibo, which must therefore run first.
void PreencheGrupos() {
    const CampoFixo<1> &forma = RegDeclaracao.In_Forma_Tributacao;
    const CampoFixo<1> &q = RegDeclaracao.In_Qualificacao_PJ;
    const CampoFixo<2> &t = RegDeclaracao.In_Tipo_Entidade_Imunes_Isentas;
    if (Um(forma, "1", "4")) {
        PreencheMeses(3, "PJ_IR_MENSAL_ESTIMATIVA", "Linha_13");
        // The qualification decides the lines of PJ_IR_LUCRO_REAL. Group 5 is filled only for "1"
        // and "4"; with "2" or "3" it keeps its initial value.
        if (Um(q, "1", "4")) {
            PreencheTrimestres(1, "PJ_IR_LUCRO_REAL", "Linha_20");
            PreencheTrimestres(2, "PJ_IR_LUCRO_REAL", "Linha_21");
            PreencheTrimestres(5, "PJ_IR_LUCRO_REAL", "Linha_22");
            PreencheTrimestres(3, "PJ_IR_LUCRO_REAL", "Linha_23");
        } else if (Um(q, "2", "3")) {
            PreencheTrimestres(1, "PJ_IR_LUCRO_REAL", "Linha_14");
            PreencheTrimestres(2, "PJ_IR_LUCRO_REAL", "Linha_15");
            PreencheTrimestres(3, "PJ_IR_LUCRO_REAL", "Linha_16");
        }
        PreencheTrimestres(4, "PJ_IR_LUCRO_ARBITRADO", "Linha_33");
        PreencheMeses(4, "PJ_CSLL_MENSAL_ESTIMATIVA", "Linha_12");
        PreencheTrimestres(6, "PJ_CSLL_LUCRO_REAL", "Linha_48");
        PreencheTrimestres(7, "PJ_CSLL_LUCRO_REAL", "Linha_49");
        PreencheTrimestres(10, "PJ_CSLL_LUCRO_REAL", "Linha_50");
        PreencheTrimestres(8, "PJ_CSLL_LUCRO_REAL", "Linha_51");
        PreencheTrimestres(9, "PJ_CSLL_PRESUMIDO_ARBITRADO", "Linha_21");
    } else if (Um(forma, "2", "5")) {
        const bool isencao = RegDeclaracao.In_Isencao_Reducao != "0";
        PreencheTrimestres(1, "PJ_IR_LUCRO_PRESUMIDO", isencao ? "Linha_65" : "Linha_22");
        PreencheTrimestres(2, "PJ_IR_LUCRO_PRESUMIDO", isencao ? "Linha_67" : "Linha_32");
        PreencheTrimestres(3, "PJ_IR_LUCRO_PRESUMIDO", isencao ? "Linha_66" : "Linha_31");
        PreencheTrimestres(4, "PJ_IR_LUCRO_ARBITRADO", "Linha_32");
        PreencheTrimestres(6, "PJ_CSLL_PRESUMIDO_ARBITRADO", "Linha_21");
    } else if (forma == "3") {
        PreencheTrimestres(4, "PJ_IR_LUCRO_ARBITRADO", "Linha_32");
        PreencheTrimestres(9, "PJ_CSLL_PRESUMIDO_ARBITRADO", "Linha_21");
    } else if (ImuneOuIsenta(forma)) {
        PreencheMeses(4, "PJ_CSLL_MENSAL_ESTIMATIVA", "Linha_12");
        PreencheTrimestres(6, "PJ_CSLL_PRESUMIDO_ARBITRADO", "Linha_10");
        // Monthly group 1 holds PIS/Pasep and group 2 Cofins, both summed from several tables
        // instead of copied from one line.
        PreencheMeses(1, SomaContribuicao(false));
        PreencheMeses(2, SomaContribuicao(true));
        if (forma == "7" && EntidadeComRET(t)) {
            // The rows of the plan are added up by quarter first, because writing them one at a
            // time would keep only the last.
            std::array<Moeda, 4> ret{};
            for (const RegistroTabela &r : DaDeclaracao("PJ_CALCULO_RET", LinhasRET()))
                for (int i = 0; i < 4; ++i)
                    ret[i] += Linha(r, LinhaRET(i + 1));
            for (int i = 0; i < 4; ++i)
                RegReciboValores.RET[i] = Formata_Double_Rec(ret[i]);
        }
    }
}

// Adds only balances marked "2" and above zero. With balances of 100 marked "2", 50 marked "1" and
// -10 marked "2", the total is 100.
Moeda TotalIPI() {
    Moeda total;
    // The balances of every establishment of the declaration, in one reading.
    for (const RegistroTabela &s :
         DaDeclaracao("IPI_APURACAO_SALDO", {"In_Credor_Devedor", "Linha_04"}, {},
                      "In_Seq_Estabelecimento IN (SELECT "
                      "In_Seq_Estabelecimento FROM IPI_ESTABELECIMENTOS "
                      "WHERE In_Declaracao = ?)"))
        if (s.Valor("In_Credor_Devedor").toString() == "2" && Linha(s, "Linha_04") > Moeda())
            total += Linha(s, "Linha_04");
    return total;
}

// Copies the declaration's header into the receipt, replacing the values that a flag makes
// meaningless. A field added here reaches the file only if TypeReciboIdentificacao::Texto also
// joins it.
void PreencheIdentificacao() {
    const TypeDeclaracao &d = RegDeclaracao;
    TypeReciboIdentificacao &r = RegReciboIdentificacao;
    // Filled with zeros on the left up to 14 digits: "123" becomes "00000000000123".
    r.Nu_CNPJ = d.Nu_CNPJ.semBrancos().rightJustified(14, '0');
    r.In_Situacao_Declaracao = d.In_Situacao_Declaracao;
    r.In_Evento = d.In_Evento;
    // Without a special situation the date goes out as zeros, even if the declaration still holds
    // one. The disqualification date below follows the same rule with its own flag.
    r.Da_Evento = d.In_Situacao_Declaracao == "0" ? CampoFixo<8>("00000000") : d.Da_Evento;
    r.In_Desenquadramento = d.In_Desenquadramento;
    r.Da_Desenquadramento =
        d.In_Desenquadramento == "0" ? CampoFixo<8>("00000000") : d.Da_Desenquadramento;
    r.In_Retificadora = d.In_Retificadora;
    // The earlier receipt number is kept only for a rectifying declaration; otherwise the field is
    // left at its default.
    r.Nu_RecDecRetificada = d.In_Retificadora == "1" ? d.Nu_RecDecRetificada : CampoFixo<12>();
    r.Da_Periodo_Inicial = d.Da_Periodo_Inicial;
    r.Da_Periodo_Final = d.Da_Periodo_Final;
    r.In_Forma_Tributacao = d.In_Forma_Tributacao;
    r.In_Trimestres_Apuracao_IR_CSLL = d.In_Trimestres_Apuracao_IR_CSLL;
    r.In_Forma_Apuracao = d.In_Forma_Apuracao;
    r.In_Qualificacao_PJ = d.In_Qualificacao_PJ;
    r.In_Tipo_Entidade_Imunes_Isentas = d.In_Tipo_Entidade_Imunes_Isentas;
    r.In_AtivRural = d.In_AtivRural;
    r.In_IPI = d.In_IPI;
    r.In_IPI_Mensal = d.In_IPI_Mensal;
    r.In_IPI_Meses = d.In_IPI_Meses;
    r.No_Nome_Empresarial = d.No_Nome_Empresarial;
    r.In_Trimestres_Arbitramento = d.In_Trimestres_Arbitramento;
    r.In_Fundos_Clubes = d.In_Fundos_Clubes;
    r.In_Oper_Exterior = d.In_Oper_Exterior;
    r.In_Oper_Exterior_Pessoa = d.In_Oper_Exterior_Pessoa;
    r.In_Lucro_Exterior = d.In_Lucro_Exterior;
    r.In_Isencao_Reducao = d.In_Isencao_Reducao;
    r.In_Lucro_Inflacionario = d.In_Lucro_Inflacionario;
    r.In_Lucro_Exploracao = d.In_Lucro_Exploracao;
    r.In_FinorFinamFunres = d.In_FinorFinamFunres;
    r.In_PisPasepCofinsDiferenciadas = d.In_PisPasepCofinsDiferenciadas;
    r.In_Refis = d.In_Refis;
    r.In_RET = d.In_RET;
    r.In_Paes = d.In_Paes;
    r.In_Ativo_Exterior = d.In_Ativo_Exterior;
}

// Uses the first row read. The receipt cannot do without these data, so a declaration without a
// row throws instead of writing a blank record.
void PreencheRepresentante() {
    const QList<RegistroTabela> linhas = DaDeclaracao(
        "REPRESENTANTE_RESPONSAVEL",
        {"No_Representante", "Nu_CPF_Representante", "Nu_DDD_Telefone_Representante",
         "Nu_Telefone_Representante", "Nu_Ramal_Representante", "Nu_DDD_Fax_Representante",
         "Nu_Fax_Representante", "No_Email_Representante"});
    if (linhas.isEmpty())
        throw ErroZovi(Erro::SemRegistroCorrente,
                       QString::fromUtf8("A declaração não tem os dados do representante da "
                                         "pessoa jurídica (Ficha 03)."));
    const RegistroTabela &r = linhas.first();
    TypeReciboRepresentante &p = RegReciboRepresentante;
    p.No_Representante = r.Valor("No_Representante");
    p.Nu_CPF_Representante = r.Valor("Nu_CPF_Representante");
    p.Nu_DDD_Telefone_Representante = r.Valor("Nu_DDD_Telefone_Representante");
    p.Nu_Telefone_Representante = r.Valor("Nu_Telefone_Representante");
    p.Nu_Ramal_Representante = r.Valor("Nu_Ramal_Representante");
    p.Nu_DDD_Fax_Representante = r.Valor("Nu_DDD_Fax_Representante");
    p.Nu_Fax_Representante = r.Valor("Nu_Fax_Representante");
    // The only field altered on the way: the e-mail address goes out in lower case.
    p.No_Email_Representante = r.Valor("No_Email_Representante").toString().toLower();
}

// Joins the values in array order with nothing between them, so the place in the array is the
// place in the record.
template <std::size_t N> QString Junta(const std::array<ValorRecibo, N> &valores) {
    QString texto;
    for (const ValorRecibo &v : valores)
        texto += v.texto();
    return texto;
}
} // namespace

// The order of this sum is the layout of the record. There are no separators, so moving or
// dropping one field shifts all those after it.
QString TypeReciboIdentificacao::Texto() const {
    return Nu_CNPJ.texto() + In_Situacao_Declaracao.texto() + In_Evento.texto() +
           Da_Evento.texto() + In_Desenquadramento.texto() + Da_Desenquadramento.texto() +
           In_Retificadora.texto() + Nu_RecDecRetificada.texto() + Da_Periodo_Inicial.texto() +
           Da_Periodo_Final.texto() + In_Forma_Tributacao.texto() +
           In_Trimestres_Apuracao_IR_CSLL.texto() + In_Forma_Apuracao.texto() +
           In_Qualificacao_PJ.texto() + In_Tipo_Entidade_Imunes_Isentas.texto() +
           In_AtivRural.texto() + In_IPI.texto() + In_IPI_Mensal.texto() + In_IPI_Meses.texto() +
           No_Nome_Empresarial.texto() + In_Trimestres_Arbitramento.texto() +
           In_Fundos_Clubes.texto() + In_Oper_Exterior.texto() + In_Oper_Exterior_Pessoa.texto() +
           In_Lucro_Exterior.texto() + In_Isencao_Reducao.texto() + In_Lucro_Inflacionario.texto() +
           In_Lucro_Exploracao.texto() + In_FinorFinamFunres.texto() +
           In_PisPasepCofinsDiferenciadas.texto() + In_Refis.texto() + In_RET.texto() +
           In_Paes.texto() + In_Ativo_Exterior.texto();
}

// A negative amount is shown as fifteen zeros, without a comma or a sign. Zero is not negative and
// goes through the normal format.
QString Formata_Double_Rec(Moeda valor) {
    RotinaCorrente = "(Formata_Double_Rec)";
    if (valor < Moeda())
        return QString(LarguraValorRecibo, '0');
    return valor.Formata(2, false);
}

// Gives the base amount of the penalty as text. It first gathers one amount per quarter from each
// tax table, a quarter without a row staying at zero, and then combines them by form of taxation,
// period of assessment and qualification.
QString Calcula_Multa() {
    RotinaCorrente = "(Calcula_Multa)";
    const TypeDeclaracao &d = RegDeclaracao;
    const bool anual = d.In_Forma_Apuracao == "1";
    const bool q1 = Um(d.In_Qualificacao_PJ, "1", "4");
    // ra and rb are two results drawn from the same real-profit rows, and p and pLinha two from
    // the presumed-profit rows; the form and the flags decide below which one counts. a comes from
    // the arbitrated profit and ret from the RET plan.
    std::array<Moeda, 4> ra{}, rb{}, p{}, pLinha{}, a{}, ret{};
    for (const RegistroTabela &r :
         DaDeclaracao("PJ_IR_LUCRO_REAL",
                      {"In_Trimestre", "Linha_01", "Linha_02", "Linha_03", "Linha_04", "Linha_05",
                       "Linha_06", "Linha_07", "Linha_08", "Linha_15", "Linha_21"})) {
        const int i = r.Valor("In_Trimestre").toInt();
        // An annual assessment keeps only the row of quarter 4, so the year's result stands in
        // element 3 and the other elements of ra and rb stay at zero.
        if (i < 1 || i > 4 || (anual && i != 4))
            continue;
        // Linha_01 to Linha_08 are the row's fields at positions 3 to 10.
        std::array<Moeda, 11> x{};
        // The offset of 2 turns position 3 into "Linha_01" and position 10 into "Linha_08".
        for (int k = 3; k <= 10; ++k)
            x[k] = Linha(r, QString("Linha_%1").arg(k - 2, 2, 10, QChar('0')));
        ra[i - 1] = Linha(r, "Linha_21") + x[3] + x[4] + x[5] - (x[6] + x[7] + x[8] + x[9] + x[10]);
        rb[i - 1] = Linha(r, "Linha_15") + x[3] + x[4] - (x[5] + x[6] + x[7] + x[8]);
    }
    for (const RegistroTabela &r :
         DaDeclaracao("PJ_IR_LUCRO_PRESUMIDO",
                      {"In_Trimestre", "Linha_22", "Linha_23", "Linha_24", "Linha_33", "Linha_54",
                       "Linha_55", "Linha_56", "Linha_68"})) {
        const int i = r.Valor("In_Trimestre").toInt();
        if (i < 1 || i > 4)
            continue;
        // p is the usual sum; pLinha takes four other lines and replaces p when the Refis flag
        // comes together with a second flag that depends on the form.
        p[i - 1] = Linha(r, "Linha_22") + Linha(r, "Linha_23") + Linha(r, "Linha_24") +
                   Linha(r, "Linha_33");
        pLinha[i - 1] = Linha(r, "Linha_54") + Linha(r, "Linha_55") + Linha(r, "Linha_56") +
                        Linha(r, "Linha_68");
    }
    for (const RegistroTabela &r :
         DaDeclaracao("PJ_IR_LUCRO_ARBITRADO",
                      {"In_Trimestre", "Linha_24", "Linha_25", "Linha_26", "Linha_35"})) {
        const int i = r.Valor("In_Trimestre").toInt();
        if (i >= 1 && i <= 4)
            a[i - 1] = Linha(r, "Linha_24") + Linha(r, "Linha_25") + Linha(r, "Linha_26") +
                       Linha(r, "Linha_35");
    }
    // Takes the first row of the plan; without one, ret stays at zero.
    const QList<RegistroTabela> planos = DaDeclaracao("PJ_CALCULO_RET", LinhasRET());
    if (!planos.isEmpty())
        for (int i = 0; i < 4; ++i)
            ret[i] = Linha(planos.first(), LinhaRET(i + 1));

    // Adds with signs, so a negative quarter offsets the others; somaPositivos drops it instead.
    // For 100, -40, 0 and 0, soma gives 60 and somaPositivos 100.
    const auto soma = [](const std::array<Moeda, 4> &v) { return v[0] + v[1] + v[2] + v[3]; };
    const auto somaPositivos = [](const std::array<Moeda, 4> &v) {
        Moeda s;
        for (Moeda m : v)
            s += Positivo(m);
        return s;
    };
    const CampoFixo<1> &f = d.In_Forma_Tributacao;
    Moeda base;
    if (f == "1") {
        if (!anual && q1) {
            base = somaPositivos(ra);
        } else if (!anual) {
            // The RET amount of a quarter counts only if that quarter's rb is positive. With rb of
            // 50 and -10 and ret of 5 and 7, the base is 55: the second quarter adds neither
            // value.
            for (int i = 0; i < 4; ++i)
                if (rb[i] > Moeda())
                    base += ret[i] + rb[i];
        } else if (q1) {
            base = Positivo(ra[3]);
        } else if (rb[3] > Moeda()) {
            // In the annual case the RET amounts of all four quarters are added, but only when the
            // year's result is above zero; otherwise the base stays at zero.
            base = soma(ret) + rb[3];
        }
    } else if (f == "4") {
        // Form "4" follows the same four cases as form "1", with the arbitrated profit of the year
        // added to each.
        if (!anual && q1)
            base = soma(a) + somaPositivos(ra);
        else if (!anual)
            base = soma(ret) + soma(a) + somaPositivos(rb);
        else if (q1)
            base = soma(a) + Positivo(ra[3]);
        else
            base = Positivo(soma(ret)) + Positivo(soma(a)) + Positivo(rb[3]);
    } else if (Um(f, "2", "3") || f == "5") {
        // Both flags are needed to switch to pLinha; either one alone keeps p.
        const bool refisIsencao = d.In_Refis == "1" && d.In_Isencao_Reducao == "1";
        // The quarters are added with their signs and cut at zero afterwards, so a negative
        // quarter can lower the others but not the rest of the base.
        base = Positivo(soma(refisIsencao ? pLinha : p)) + Positivo(soma(a));
        if (!q1)
            base += Positivo(soma(ret));
    } else if (Um(f, "8", "9")) {
        // Same switch as for the presumed forms, but here the second flag is the one for
        // exploration profit.
        const bool refisExploracao = d.In_Refis == "1" && d.In_Lucro_Exploracao == "1";
        base = Positivo(soma(a)) + Positivo(soma(refisExploracao ? pLinha : p)) + somaPositivos(ra);
    } else if (f == "7" && EntidadeComRET(d.In_Tipo_Entidade_Imunes_Isentas)) {
        // For form "7" the base is the RET plan alone, and only for entities that have one. Forms
        // without a branch here, such as "6", leave the base at zero.
        base = Positivo(soma(ret));
    }
    return base.TextoRegional();
}

// Writes the five records in their fixed order and stops at the first one that fails, leaving
// those already written in place. The global structures stay filled afterwards.
bool GravarRecibo() {
    RotinaCorrente = "(GravarRecibo)";
    PreencheIdentificacao();
    QString identificacao = "ZOVI" + AnoExercicio.left(4) + RegReciboIdentificacao.Texto();
    if (!Grava_Registro_OVN(identificacao, TamanhoSemTeste))
        return false;

    // The structure is global and may still hold an earlier receipt. PreencheGrupos fills only
    // some of the groups, so without this reset old amounts could show up in the others.
    RegReciboValores = {};
    for (auto &grupo : RegReciboValores.Trimestres)
        grupo.fill(ValorInicial);
    for (auto &grupo : RegReciboValores.Meses)
        grupo.fill(ValorInicial);
    RegReciboValores.RET.fill(ValorInicial);
    PreencheGrupos();
    RegReciboValores.TotalIPI = Formata_Double_Rec(TotalIPI());

    // REC001 carries the quarterly groups one after another, four values each, in the order of the
    // array.
    QString rec001 = "REC001";
    for (const auto &grupo : RegReciboValores.Trimestres)
        rec001 += Junta(grupo);
    if (!Grava_Registro_OVN(rec001, TamanhoSemTeste))
        return false;
    // Must be set before REC002 is joined, because the base of the penalty goes in that record,
    // between the IPI total and the RET amounts.
    RegReciboValores.BaseMulta = Calcula_Multa();
    QString rec002 = "REC002";
    for (const auto &grupo : RegReciboValores.Meses)
        rec002 += Junta(grupo);
    rec002 += RegReciboValores.TotalIPI.texto() + RegReciboValores.BaseMulta.texto() +
              Junta(RegReciboValores.RET);
    if (!Grava_Registro_OVN(rec002, TamanhoSemTeste))
        return false;

    // Read only now, just before the record that uses it; an error for a missing representative is
    // thrown from this point.
    PreencheRepresentante();
    const TypeReciboRepresentante &p = RegReciboRepresentante;
    QString rec003 = "REC003" + p.No_Representante.texto() + p.Nu_CPF_Representante.texto() +
                     p.Nu_DDD_Telefone_Representante.texto() + p.Nu_Telefone_Representante.texto() +
                     p.Nu_Ramal_Representante.texto() + p.Nu_DDD_Fax_Representante.texto() +
                     p.Nu_Fax_Representante.texto() + p.No_Email_Representante.texto();
    if (!Grava_Registro_OVN(rec003, TamanhoSemTeste))
        return false;

    // Must be put together last: it takes CrcAcumulado as it stands after the calls that write the
    // four records before it. The text joins the company name, the record count and the CRC
    // without separators.
    QString r9 = "R9" + RegDeclaracao.No_Nome_Empresarial.texto() + QtdRegistrosRecibo +
                 QString::fromLatin1(Crc32Texto(CrcAcumulado));
    return Grava_Registro_OVN(r9, TamanhoSemTeste);
}

} // namespace zovi
