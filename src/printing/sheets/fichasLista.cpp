/*
 * Prints the sheets whose body is a list of rows from form.RsFicha: persons or goods with a total
 * (32 to 35), tax benefits (37) and blocks of labelled lines (51, 53 and 55). Sheets 32 to 35
 * share one routine driven by a Leiaute32a35 record, while the block sheets hand ImprimeBlocos a
 * function that turns a row into layout steps. Rows are read forward from the current one, so the
 * caller must place the recordset on the first. A counter raised by a fixed amount per row decides
 * the page breaks, except in 37, which prints under a single header.
 */
#include "printing/sheets/fichasLista.h"

#include "printing/descricoesImpressao.h"
#include "printing/paginaFicha.h"
#include "printing/sheets/leiauteImpressao.h"
#include "printkit/paginaImpressao.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "store/declaracaoCorrente.h"
#include "store/estabelecimentoCorrente.h"
#include "store/mascarasExibicao.h"
#include "store/moeda.h"

#include <functional>

namespace zovi {

namespace {

using namespace Leiaute;

// A header sets the counter to 0 and each row adds 1, so a page holds 55 rows: the 56th finds the
// counter at 55, the first value above 54.
constexpr int Limite32a35 = 54;
constexpr int InicioContador32a35 = 70; // the first row opens the first page

// The page break of a block printer: the limit the counter must pass and the count of a row.
struct Paginacao {
    int limite;
    int passo;
};
// Six rows make 48, still within 50, and seven make 56, so a page holds seven.
constexpr Paginacao Paginacao51 = {50, 8};
// Seven rows make 49, still within 50, and eight make 56, so a page holds eight.
constexpr Paginacao Paginacao53 = {50, 7};
// Six rows make 42, still within 45, and seven make 49, so a page holds seven.
constexpr Paginacao Paginacao55 = {45, 7};

// Layout of each sheet of 32 to 35.
struct Leiaute32a35 {
    bool pessoas;        // 32 and 34: person lists; 33 and 35: goods
    double colunaPessoa; // 32, 34
    int brancosEx;       // 33, 35: blanks after "Ex" in the heading
    double colunaTotal;  // "T O T A L"
    double recuoTotal;   // the total ends this far short of the printable width
};
// Gives null for a sheet outside 32 to 35. The records are static, so the pointer stays valid
// after the return.
const Leiaute32a35 *LeiauteDe(const QString &ficha) {
    // Values follow the field order of the struct. Sheet 33, for example, lists goods, leaves the
    // person column at 0 because it is not read, puts two blanks after "Ex", starts the total
    // label at column 3 and ends the total 5.5 short of the width.
    static const Leiaute32a35 l32{true, 21, 0, 5, 33}, l33{false, 0, 2, 3, 5.5},
        l34{true, 22, 0, 5, 33}, l35{false, 0, 3, 8, 5.5};
    if (ficha == "32")
        return &l32;
    if (ficha == "33")
        return &l33;
    if (ficha == "34")
        return &l34;
    if (ficha == "35")
        return &l35;
    return nullptr;
}

// Builds the steps without running them, so the caller can repeat the same heading below each
// Ident_Ficha. RegEstabelecimento must hold the establishment whose rows are being printed, since
// its number is shown here.
QList<PassoLeiaute> Cabecalho32a35(const Leiaute32a35 &leiaute) {
    QList<PassoLeiaute> passos = {
        Tamanho(10), Avanca(),
        Texto("CNPJ do Estabelecimento: " +
              Mascarado(RegDeclaracao.Nu_CNPJ.semBrancos().left(8) +
                            RegEstabelecimento.Nu_CNPJ_Estabelecimento.semBrancos(),
                        Mascara::CNPJ)),
        Desce(0.25), Regua()};
    // Persons have a heading in one piece. The goods heading comes in two parts, where "Fiscal"
    // completes "Classif." and "Tribut." completes "Subst.".
    if (leiaute.pessoas)
        passos << Desce(0.25) << Tamanho(10)
               << Em(4, "Ordem" + B(17) + "CNPJ/CPF" + B(19) + "Valor" + B(11) +
                            "Substituição Tributária");
    else
        passos << Tamanho(9) << Avanca()
               << Texto("Ordem" + B(2) + "Classif." + B(2) + "Ex" + B(leiaute.brancosEx) +
                            "Insumos/Mercadorias",
                        true)
               << Direita("Valor" + B(5) + "Subst.") << Em(3, B(7) + "Fiscal", true)
               << Direita("Tribut.");
    passos << Desce(0.25) << Regua() << Desce(0.25);
    return passos;
}

QString SubstituicaoTributaria(const QSqlRecord &linha) {
    // Only a capital S counts as yes; a blank or any other letter prints as NÃO.
    return TextoCampo(linha, "IN_SUBSTITUICAO_TRIBUTARIA").trimmed() == "S" ? "SIM" : "NÃO";
}

// A printer of blocks of labelled lines, one block a row, with its page break.
void ImprimeBlocos(FormImpressao &form, const QString &ficha, Paginacao paginacao,
                   const std::function<QList<PassoLeiaute>(const QSqlRecord &)> &bloco,
                   const QList<PassoLeiaute> &inicio = {}) {
    // The first header is printed before the loop, so a sheet without rows still shows it.
    // Exceptions are not caught here and reach the handler of the calling function.
    FichaEmMontagem montagem;
    Carrega_Config_Ficha(montagem, 2, ficha);
    Ident_Ficha(montagem, form, ficha);
    if (form.CancelaImpressao)
        return;
    // Runs once, below the first header only. Steps that each page needs therefore do not belong
    // in inicio; the font is set per row for that reason.
    ExecutaLeiaute(form, inicio);
    int contador = 0;
    for (RegistrosImpressao &rs = form.RsFicha; !rs.Fim(); rs.Proximo()) {
        if (form.CancelaImpressao)
            return;
        if (contador > paginacao.limite) {
            Ident_Ficha(montagem, form, ficha);
            if (form.CancelaImpressao)
                return;
            contador = 0;
        }
        // The font steps go ahead of the row's own, so a block looks the same whether it follows
        // another block or a new header.
        ExecutaLeiaute(form, QList<PassoLeiaute>{Tamanho(9), Negrito(false)} << bloco(rs.Atual()));
        // The step is fixed per sheet and does not measure the block, so a line added to a block
        // calls for a larger passo in its Paginacao.
        contador += paginacao.passo;
    }
}

QString Ordem(const QSqlRecord &linha, const QString &formato) {
    // The order number is read from a column called N, which the query behind form.RsFicha must
    // supply.
    return FormataMascara(Campo(linha, "N"), formato);
}

} // namespace

void ImprimeFichas32a35(FormImpressao &form, const QString &ficha) {
    const Leiaute32a35 *leiaute = LeiauteDe(ficha);
    // A sheet without a layout prints nothing and is not treated as an error.
    if (!leiaute)
        return;
    try {
        FichaEmMontagem montagem;
        Carrega_Config_Ficha(montagem, 2, ficha);
        // Any start above the limit would do. The header is thus printed by the same branch as
        // later page breaks, and with no rows it is not printed at all.
        int contador = InicioContador32a35;
        // Runs across all pages: a page break resets contador but not this sum, so the total
        // covers the rows of the whole sheet.
        Moeda total;
        for (RegistrosImpressao &rs = form.RsFicha; !rs.Fim(); rs.Proximo()) {
            if (form.CancelaImpressao)
                break;
            if (contador > Limite32a35) {
                Ident_Ficha(montagem, form, ficha);
                if (form.CancelaImpressao)
                    return;
                ExecutaLeiaute(form, Cabecalho32a35(*leiaute));
                contador = 0;
            }
            const QSqlRecord &linha = rs.Atual();
            if (leiaute->pessoas) {
                const QString coluna = "Va_Remet_Desti_Mercad_Insumos";
                // The value ends 33 short of the printable width, the same distance as recuoTotal
                // for sheets 32 and 34, which keeps the total under its column. Change both
                // together.
                ExecutaLeiaute(form, {Tamanho(9), Negrito(false), Desce(0.15),
                                      Em(5, Ordem(linha, "000"), true),
                                      Em(leiaute->colunaPessoa,
                                         NumeroPessoa(TextoCampo(linha, "Nu_CNPJ_CPF")), true),
                                      TerminaEm(33, ValorCampo(linha, coluna), true),
                                      Em(82, SubstituicaoTributaria(linha))});
                // Rounded to two places after each addition, so further decimals do not build up
                // over many rows.
                total = (total + Moeda::DeVariant(Campo(linha, coluna))).Arredonda(2);
            } else {
                const QString coluna = "Va_Mercadoria_Insumo";
                const QString ex = TextoCampo(linha, "Co_Ex").trimmed();
                // The Ex number is padded on the left to five characters, so three digits get two
                // blanks in front, and two more blanks part it from the name. The three blanks
                // after the value belong to the text that TerminaEm places, so the digits end
                // further left than its 8 alone would put them.
                ExecutaLeiaute(
                    form,
                    {Tamanho(8.9), Negrito(false), Desce(0.15), Em(3, Ordem(linha, "000"), true),
                     Em(8, Mascarado(TextoCampo(linha, "CO_CLASSIFICACAO_FISCAL"), Mascara::NCM),
                        true),
                     Em(17,
                        FormataMascara(ex, "000").rightJustified(5) + B(2) +
                            TextoCampo(linha, "NO_MERCADORIA_INSUMO"),
                        true),
                     TerminaEm(8, ValorCampo(linha, coluna) + B(3), true),
                     Direita(SubstituicaoTributaria(linha))});
                total = (total + Moeda::DeVariant(Campo(linha, coluna))).Arredonda(2);
            }
            ++contador;
        }
        // The closing rule and total come once, after the loop; label column and right edge are
        // taken from the layout record because they differ between sheets.
        ExecutaLeiaute(
            form, {Desce(0.25), Regua(), Desce(0.5), Em(leiaute->colunaTotal, "T O T A L", true),
                   TerminaEm(leiaute->recuoTotal,
                             FormataMascara(QVariant::fromValue(total), FormatoImpressao::Valor))});
    } catch (...) {
        TrataErroImpressao(form);
    }
}

void ImprimeFicha37(FormImpressao &form) {
    try {
        FichaEmMontagem montagem;
        Carrega_Config_Ficha(montagem, 2, "37");
        Ident_Ficha(montagem, form, "37");
        if (form.CancelaImpressao)
            return;
        ExecutaLeiaute(form, {Tamanho(9), Negrito(false), Desce(0.25)});
        for (RegistrosImpressao &rs = form.RsFicha; !rs.Fim(); rs.Proximo()) {
            const QSqlRecord &linha = rs.Atual();
            // The start date decides whether a period is printed at all: without it the text after
            // the label is blank, even if an end date is stored.
            const QString inicio = TextoCampo(linha, "DA_INICIO_VIGENCIA").trimmed();
            const QString prazo =
                inicio.isEmpty()
                    ? QString()
                    : Mascarado(inicio, Mascara::Data) + "  a  " +
                          Mascarado(TextoCampo(linha, "DA_FIM_VIGENCIA"), Mascara::Data);
            // The project and the validity period both start at column 52, so they line up as a
            // second column of the row's block.
            ExecutaLeiaute(
                form, {Em(3,
                          Ordem(linha, "00") +
                              ". Benefício Fiscal: " + TextoCampo(linha, "NO_BENEFICIO_FISCAL"),
                          true),
                       Em(52, "Projeto: " + TextoCampo(linha, "No_Projeto")), Avanca(),
                       Em(7, "Ato Concessório: " + TextoCampo(linha, "NO_NATUREZA_ATO"), true),
                       Em(52, "Prazo de Vigência: " + prazo), Vazia()});
        }
    } catch (...) {
        TrataErroImpressao(form);
    }
}

void ImprimeFicha51(FormImpressao &form) {
    try {
        // Each row becomes one block, and the last argument holds the steps that run once below
        // the first header to set the font and leave a gap.
        ImprimeBlocos(
            form, "51", Paginacao51,
            [](const QSqlRecord &linha) -> QList<PassoLeiaute> {
                // The lambda above states its return type because a braced list gives the compiler
                // none to deduce. The 2 passed to RetornaDescCB goes with country codes, as the 1
                // in sheet 28 goes with establishment types.
                return {
                    Avanca(),
                    Texto(Ordem(linha, "0000") + ".CNPJ:", true),
                    Em(12, NumeroPessoa(TextoCampo(linha, "Nu_CNPJ"))),
                    Avanca(),
                    Texto("     Nome Empresarial: " + TextoCampo(linha, "No_Empresarial")),
                    Avanca(),
                    Texto("     Valor: ", true),
                    Direita(ValorCampo(linha, "Va_Total", FormatoImpressao::ValorCurto)),
                    Avanca(),
                    Texto("     Percentual sobre o Capital Total: ", true),
                    Direita(ValorCampo(linha, "Va_Percentual_Total", FormatoImpressao::Percentual) +
                            "%"),
                    Avanca(),
                    Texto("     Percentual sobre o Capital Votante: ", true),
                    Direita(
                        ValorCampo(linha, "Va_Percentual_Votante", FormatoImpressao::Percentual) +
                        "%"),
                    Avanca(),
                    Texto("     Resultado de Equivalência Patrimonial: ", true),
                    Direita(
                        ValorCampo(linha, "Va_Result_Patrimonial", FormatoImpressao::ValorCurto)),
                    Avanca(),
                    Texto("     País: " + RetornaDescCB(Campo(linha, "Co_pais"), 2)),
                    Desce(0.75)};
            },
            {Tamanho(9), Negrito(false), Desce(0.25)});
    } catch (...) {
        TrataErroImpressao(form);
    }
}

void ImprimeFicha53(FormImpressao &form) {
    try {
        // No opening steps are passed, so the first block starts directly below the header.
        ImprimeBlocos(form, "53", Paginacao53, [](const QSqlRecord &linha) {
            // A blank revenue code skips the lookup in DescReceitaIRRF, and an empty text takes
            // its place in the sequence. With a code, the description is wrapped to width 79 at
            // column 25.
            const QString receita = TextoCampo(linha, "Co_Receita_IRRF").trimmed();
            QList<PassoLeiaute> passos = {
                Avanca(),
                Texto(Ordem(linha, "0000") + ".CNPJ da Fonte Pagadora:  ", true),
                Em(29, NumeroPessoa(TextoCampo(linha, "Nu_CNPJ"))),
                Avanca(),
                Texto("     Nome: " + TextoCampo(linha, "No_Fonte_Pagadora")),
                Avanca(),
                Texto("     Código da Receita:  ", true),
                receita.isEmpty() ? Texto({}) : Quebrado(79, 25, DescReceitaIRRF(receita))};
            passos << Avanca() << Texto("     Rendimento Bruto", true)
                   << Direita(
                          ValorCampo(linha, "Va_Rendimento_Bruto", FormatoImpressao::ValorCurto))
                   << Avanca() << Texto("     Imposto de Renda Retido na Fonte", true)
                   << Direita(ValorCampo(linha, "Va_IRRF", FormatoImpressao::ValorCurto))
                   << Desce(0.25) << Vazia();
            return passos;
        });
    } catch (...) {
        TrataErroImpressao(form);
    }
}

void ImprimeFicha55(FormImpressao &form) {
    try {
        // The block depends on the row alone, so the query must supply each column under the name
        // used here. The two dates do not share a pattern: DA_ABERTURA for the opening and
        // DATA_ENCERRAMENTO for the closing.
        ImprimeBlocos(form, "55", Paginacao55, [](const QSqlRecord &linha) -> QList<PassoLeiaute> {
            return {Avanca(),
                    Texto(Ordem(linha, "0000") + ".CNPJ:", true),
                    Em(13, NumeroPessoa(TextoCampo(linha, "Nu_CNPJ_Fundo"))),
                    Avanca(),
                    Texto("     Quantidade de Quotistas: ", true),
                    Direita(NumeroCampo(linha, "Nu_Quotista", FormatoImpressao::Quantidade)),
                    Avanca(),
                    Texto("     Quantidade de Quotas: ", true),
                    Direita(ValorCampo(linha, "Nu_Quotas", FormatoImpressao::Quantidade)),
                    Avanca(),
                    Texto("     Patrimônio: ", true),
                    Direita(ValorCampo(linha, "Va_Patrimonio")),
                    Avanca(),
                    Texto("     Data de Abertura: ", true),
                    Direita(Mascarado(TextoCampo(linha, "DA_ABERTURA"), Mascara::Data)),
                    Avanca(),
                    Texto("     Data de Encerramento: ", true),
                    Direita(Mascarado(TextoCampo(linha, "DATA_ENCERRAMENTO"), Mascara::Data)),
                    Vazia(),
                    Desce(0.5)};
        });
    } catch (...) {
        // ImprimeBlocos has no handler of its own, so an error in the header, a row or a layout
        // step ends the sheet here.
        TrataErroImpressao(form);
    }
}

} // namespace zovi
