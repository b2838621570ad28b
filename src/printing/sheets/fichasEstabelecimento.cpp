/*
 * Prints sheet 28, the data of establishments, and sheet 29, the balances of the current one, on
 * the page held by form. Each entry point builds the header through Cabecalho, stops if
 * form.CancelaImpressao is set, and then sends lists of layout steps to ExecutaLeiaute. Both modes
 * of sheet 28 share Estabelecimento and differ in where the record and the CNPJ suffix come from.
 * The loops walk form.RsFicha itself from wherever its cursor stands, so the caller must place it
 * on the first row. An exception raised while printing goes to TrataErroImpressao.
 */
#include "printing/sheets/fichasEstabelecimento.h"

#include "printing/descricoesImpressao.h"
#include "printing/paginaFicha.h"
#include "printing/sheets/leiauteImpressao.h"
#include "printkit/paginaImpressao.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "store/declaracaoCorrente.h"
#include "store/descricoes.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"

namespace zovi {

namespace {

using namespace Leiaute;

// Each establishment adds 5, so the counter reads 45 before the tenth and 50 before the eleventh;
// 50 is the first value to reach 49 and opens a new page.
constexpr int LimiteLinhas28 = 49;
constexpr int LinhasEstabelecimento = 5;
constexpr int SaldosPorPagina = 5;
// Width and then column, as Quebrado takes them for the description after the type code; the
// activity has its own pair below.
constexpr int LarguraTipo = 92;
constexpr int ColunaTipo = 8;
constexpr int LarguraAtividade = 82;
constexpr int ColunaAtividade = 15;

// Indexed directly by In_Periodo: 0 is the monthly period, 1 to 3 the ten-day ones, 4 and 5 the
// fortnights. Reordering the list would change what the stored codes print.
const QStringList NomesPeriodos = {"Mensal",      "1º Decêndio", "2º Decêndio",
                                   "3º Decêndio", "1º Quinzena", "2º Quinzena"};

// The full CNPJ of an establishment: the root of the declaration's and the six characters of
// branch and check digits.
QString CnpjEstabelecimento(const QString &cnpjDeclaracao, const QString &sufixo) {
    // Only the first eight characters of the declaration's number are kept, so its own branch and
    // check digits give way to the suffix. Both parts are trimmed first, since a blank between
    // them would shift the digits under the mask.
    return Mascarado(cnpjDeclaracao.trimmed().left(8) + sufixo.trimmed(), Mascara::CNPJ);
}

// True, False or Null (neither).
enum class Marca { Sim, Nao, Nula };
Marca MarcaTriestado(const QSqlRecord &registro, const QString &coluna) {
    // Null is tested before the conversion because a null QVariant converts to false, which would
    // turn an unanswered mark into Nao.
    const QVariant valor = Campo(registro, coluna);
    if (valor.isNull())
        return Marca::Nula;
    return valor.toBool() ? Marca::Sim : Marca::Nao;
}

// Prints one establishment at the current position. The suffix is an argument because folder mode
// takes it from RegEstabelecimento and the list takes it from the row; pasta changes only the step
// before the substitution line. form.RsDeclaracao supplies the CNPJ root and the year, so it must
// be on the current declaration.
void Estabelecimento(FormImpressao &form, const QSqlRecord &estabelecimento, const QString &sufixo,
                     bool pasta) {
    const QString cnpjDeclaracao = TextoCampo(form.RsDeclaracao, "Nu_CNPJ");
    const QString tipo = TextoCampo(estabelecimento, "Co_Tipo_Estabelecimento");
    ExecutaLeiaute(
        form,
        {Tamanho(9), Negrito(false), NovaLinha(),
         Texto("CNPJ do Estabelecimento: " + CnpjEstabelecimento(cnpjDeclaracao, sufixo)), Avanca(),
         Texto("Código-Tipo de Estabelecimento: "), Avanca(), Texto(tipo + " - ", true),
         Quebrado(LarguraTipo, ColunaTipo,
                  RetornaDescCB(Campo(estabelecimento, "Co_Tipo_Estabelecimento"), 1)),
         NovaLinha(), Texto("Código da Atividade Ecônomica do Estabelecimento(CNAE-Fiscal): ")});
    const QString atividade = TextoCampo(estabelecimento, "Co_Atividade_Economica").trimmed();
    if (!atividade.isEmpty())
        ExecutaLeiaute(
            form, {Avanca(), Texto(Mascarado(atividade, FormatoImpressao::Atividade) + " - ", true),
                   Quebrado(LarguraAtividade, ColunaAtividade, DescAtividadeEconomica(atividade))});

    const Marca substituto = MarcaTriestado(estabelecimento, "In_Substituto");
    const Marca substituido = MarcaTriestado(estabelecimento, "In_Substituido");
    const QString regime = "Regime Especial de Substituição Tributária Substituto: ";
    QString substituicao;
    bool segundoCaso = false;
    // A single Sim is enough to print both answers: the other mark then shows as Não even when it
    // is Nula. Without a Sim, both marks must be Nao. Nula with Nula, or Nula with Nao in either
    // order, leaves the text empty and the line is skipped.
    if (substituto == Marca::Sim && substituido == Marca::Sim) {
        substituicao = regime + "Sim" + "     Substituído: Sim";
    } else if (substituto == Marca::Sim) {
        substituicao = regime + "Sim" + "     Substituído: Não";
        segundoCaso = true;
    } else if (substituto == Marca::Nao && substituido == Marca::Nao) {
        substituicao = regime + "Não" + "     Substituído: Não";
    } else if (substituido == Marca::Sim) {
        substituicao = regime + "Não" + "     Substituído: Sim";
    }
    if (!substituicao.isEmpty())
        ExecutaLeiaute(form, {pasta && segundoCaso ? Avanca() : NovaLinha(), Texto(substituicao)});

    // Codes other than 1 and 2 give an empty text, but the steps around it still run, so the
    // period keeps its place in the sequence.
    const QString escrituracao = TextoCampo(estabelecimento, "In_Escrit_Eletronico").trimmed();
    const QString textoEscrituracao =
        escrituracao == "1"   ? "Escrituração por Processamento Eletrônico: Sim"
        : escrituracao == "2" ? "Escrituração por Processamento Eletrônico: Não"
                              : QString();
    // The period columns are joined to this year before the date mask is applied, so one year,
    // derived from the declaration's situation, serves both ends.
    const QString ano = AnoDaSituacao(TextoCampo(form.RsDeclaracao, "In_Situacao_Declaracao"));
    ExecutaLeiaute(
        form, {Avanca(), Texto(textoEscrituracao), Avanca(),
               Texto("Período:  " +
                     Mascarado(TextoCampo(estabelecimento, "Da_Periodo_Inicial").trimmed() + ano,
                               Mascara::Data) +
                     "  a  " +
                     Mascarado(TextoCampo(estabelecimento, "Da_Periodo_Final").trimmed() + ano,
                               Mascara::Data))});
}

FichaEmMontagem Cabecalho(FormImpressao &form, const QString &ficha) {
    FichaEmMontagem montagem;
    // The dictionary entry has to be loaded before Ident_Ficha receives it. It is returned so that
    // later pages can repeat the header without loading it again.
    Carrega_Config_Ficha(montagem, 2, ficha);
    Ident_Ficha(montagem, form, ficha);
    return montagem;
}

} // namespace

void ImprimeFicha28Pasta(FormImpressao &form) {
    try {
        Cabecalho(form, "28");
        if (form.CancelaImpressao)
            return;
        // The record and the suffix come from two places, so RsFichaPai and RegEstabelecimento
        // must be on the same establishment.
        Estabelecimento(form, form.RsFichaPai.Atual(), RegEstabelecimento.Nu_CNPJ_Estabelecimento,
                        true);
    } catch (...) {
        TrataErroImpressao(form);
    }
}

void ImprimeFicha28(FormImpressao &form) {
    try {
        const FichaEmMontagem montagem = Cabecalho(form, "28");
        if (form.CancelaImpressao)
            return;
        // The counter lives in form and may still hold a value from earlier printing, so it
        // restarts with the header.
        form.LinhasPagina = 0;
        for (RegistrosImpressao &rs = form.RsFicha; !rs.Fim(); rs.Proximo()) {
            if (form.CancelaImpressao)
                return;
            // Tested before a row is printed, so a full last page is not followed by a page with
            // only a header.
            if (form.LinhasPagina >= LimiteLinhas28) {
                Ident_Ficha(montagem, form, "28");
                form.LinhasPagina = 0;
            }
            Estabelecimento(form, rs.Atual(), TextoCampo(rs.Atual(), "Nu_CNPJ_Estabelecimento"),
                            false);
            form.impressora->NovaLinha();
            form.LinhasPagina += LinhasEstabelecimento;
        }
    } catch (...) {
        TrataErroImpressao(form);
    }
}

void ImprimeFicha29(FormImpressao &form) {
    if (form.CancelaImpressao)
        return;
    try {
        form.impressora->DefineTamanho(9);
        const FichaEmMontagem montagem = Cabecalho(form, "29");
        int saldos = 0;
        for (RegistrosImpressao &rs = form.RsFicha; !rs.Fim(); rs.Proximo()) {
            if (form.CancelaImpressao)
                return;
            if (saldos == SaldosPorPagina) {
                Ident_Ficha(montagem, form, "29");
                saldos = 0;
            }
            ++saldos;
            const QSqlRecord &saldo = rs.Atual();
            // Month and period index their lists with no shift. A null month or a blank period
            // reads as 0, which for the period is "Mensal"; numbers outside a list give an empty
            // name instead of an invalid access.
            const int mes = Campo(saldo, "in_mes").toInt();
            const int periodo = TextoCampo(saldo, "In_Periodo").trimmed().toInt();
            const QString nomeMes = mes >= 0 && mes < aMeses.size() ? aMeses[mes] : QString();
            const QString nomePeriodo =
                periodo >= 0 && periodo < NomesPeriodos.size() ? NomesPeriodos[periodo] : QString();
            // Only "1" means yes or creditor; a blank or any other code prints as Não and DEVEDOR.
            const bool movimento = TextoCampo(saldo, "In_Movimento").trimmed() == "1";
            const bool credor = TextoCampo(saldo, "In_Credor_Devedor").trimmed() == "1";
            ExecutaLeiaute(form,
                           {Tamanho(10),
                            Negrito(false),
                            Regua(),
                            Avanca(),
                            Texto("CNPJ do Estabelecimento: " +
                                  CnpjEstabelecimento(RegDeclaracao.Nu_CNPJ,
                                                      RegEstabelecimento.Nu_CNPJ_Estabelecimento)),
                            Desce(0.25),
                            Regua(),
                            Avanca(),
                            Texto("Mês: " + nomeMes, true),
                            Direita("Período: " + nomePeriodo),
                            Desce(0.25),
                            Regua(),
                            Avanca(),
                            Texto(movimento ? "Existe Movimento no Período: Sim"
                                            : "Existe Movimento no Período: Não",
                                  true),
                            Direita(credor ? "Credor/Devedor: CREDOR" : "Credor/Devedor: DEVEDOR"),
                            NovaLinha(),
                            Texto("Saldo Credor de Período Anterior", true),
                            Direita(ValorCampo(saldo, "Linha_01")),
                            Avanca(),
                            Texto("Débito", true),
                            Direita(ValorCampo(saldo, "Linha_02")),
                            Avanca(),
                            Texto("Crédito", true),
                            Direita(ValorCampo(saldo, "Linha_03")),
                            Avanca(),
                            Texto("Saldo Apurado", true),
                            Direita(ValorCampo(saldo, "Linha_04")),
                            Desce(0.5),
                            Em(3, {})});
        }
    } catch (...) {
        TrataErroImpressao(form);
    }
}

} // namespace zovi
