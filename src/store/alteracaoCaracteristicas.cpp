/*
 * Moves sheet data from one declaration to another after its characteristics change.
 * AlteraCaracteristicasDeclaracao compares the two characteristic strings, deletes rows that the
 * change makes useless, loads the new declaration so that its sheet index is built, and migrates
 * the index entries one by one. Markers in DECLARACAO record how far the change got, so their
 * order matters. Loading replaces shared state, namely the current declaration and IndiceFichas.
 * The deletion functions take a declaration key and open no transaction themselves, so they join
 * the caller's.
 */
#include "store/alteracaoCaracteristicas.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/exclusaoDeclaracao.h"
#include "store/imunesIsentas.h"
#include "store/indiceFichas.h"
#include "store/linhasFicha.h"
#include "store/marcadores.h"
#include "store/mensagens.h"
#include "store/migracaoFichas.h"
#include "store/regNova.h"

#include <QStringList>

#include <utility>

namespace zovi {

namespace {

// While this is empty, CarregaDeclaracaoPorChave leaves the index cleared and the migration loop
// has no sheet to visit.
std::function<void()> montagemIndice;

using C = ComparacaoCaracteristicas;

// Table name endings: "PAPEL" stands for PJ_CALCULO_PIS_PASEP_PAPEL and PJ_CALCULO_COFINS_PAPEL,
// so a spelling here must match the tables.
const QStringList Produtos = {"COMBUSTIVEIS", "FARMACEUTICOS", "PERFUMARIA", "MAQUINAS",
                              "PNEUMATICOS",  "AUTOPECAS",     "BEBIDAS",    "EMBALAGENS",
                              "ZF_MANAUS",    "PAPEL"};

// The product flags of the characteristic string, in the order in which their tables go.
struct ProdutoCaracteristica {
    // The place of the flag, as ComparacaoCaracteristicas::Difere counts it.
    int posicao;
    const char *produto;
};
// The positions do not rise along the list, so each must stay paired with its product: the third
// entry, PERFUMARIA, is at 29 and the fifth, PNEUMATICOS, at 27.
const ProdutoCaracteristica ProdutosPorPosicao[] = {
    {25, "COMBUSTIVEIS"}, {26, "FARMACEUTICOS"}, {29, "PERFUMARIA"}, {28, "MAQUINAS"},
    {27, "PNEUMATICOS"},  {32, "AUTOPECAS"},     {30, "BEBIDAS"},    {31, "EMBALAGENS"},
    {33, "ZF_MANAUS"},    {34, "PAPEL"}};

// Entity types of immune and exempt entities whose sheets differ from the others'.

void ExcluiTabelas(qint64 chave, const QStringList &tabelas) {
    // A placeholder can stand only for a value, so the table name is joined into the text and the
    // key is bound. Deleting where no row matches is no error, so lists may overlap:
    // PJ_RECEITAS_INCENTIVADAS can be cleared for LucroExploracao and again for IsencaoReducao.
    for (const QString &tabela : tabelas)
        ExecutaComando("DELETE FROM " + NomeTabela(tabela) + " WHERE In_Declaracao = ?", {chave});
}

// E's rows that the new characteristics no longer use, in a replacement.
void ExcluiFichasInaplicaveis(qint64 e, const C &c) {
    using namespace Caracteristica;
    if (c.Difere(LucroInflacionario))
        ExcluiTabelas(e, {"PJ_LUCRO_INFLACIONARIO"});
    if (c.Difere(LucroExploracao)) {
        ExcluiTabelas(e, {"PJ_LUCRO_EXPLORACAO", "PJ_CALCULO_ISENCAO_REDUCAO",
                          "PJ_RECEITAS_INCENTIVADAS", "PJ_ATIVIDADES_INCENTIVADAS"});
        // PJ_IR_LUCRO_PRESUMIDO goes only if Refis changed or was already "1". With Refis at "0"
        // on both sides, a change of LucroExploracao alone keeps it here.
        if (c.Difere(Refis) || c.Existente(Refis) == "1")
            ExcluiTabelas(e, {"PJ_IR_LUCRO_PRESUMIDO"});
    }
    if (c.Difere(IsencaoReducao))
        ExcluiTabelas(
            e, {"PJ_RECEITAS_INCENTIVADAS", "PJ_IR_LUCRO_PRESUMIDO", "PJ_ATIVIDADES_INCENTIVADAS"});
    if (c.Difere(RET))
        ExcluiTabelas(e, {"PJ_CALCULO_RET"});
    // A change of the general flag clears the tables of every product; otherwise only the products
    // whose own flag changed lose theirs. A difference at 32 alone deletes the two AUTOPECAS
    // tables.
    if (c.Difere(Diferenciadas)) {
        ExcluiFichasDiferenciadas(e);
    } else {
        for (const auto &produto : ProdutosPorPosicao)
            if (c.Difere(produto.posicao))
                ExcluiTabelas(e, {QString("PJ_CALCULO_PIS_PASEP_") + produto.produto,
                                  QString("PJ_CALCULO_COFINS_") + produto.produto});
    }
    if (c.Difere(FinorFinamFunres))
        ExcluiTabelas(e, {"PJ_APLICACOES_INCENTIVOS_FISCAIS"});
    if (c.Difere(OperExteriorPessoa))
        ExcluiTabelas(e, {"TC_RESUMO_ENTRADA_SAIDA_EXTERIOR"});
    if (c.Difere(LucroExterior))
        ExcluiTabelas(e, {"LE_LUCROS_EXTERIOR"});
    if (c.Difere(AtivoExterior))
        ExcluiTabelas(e, {"PJ_BENS_EXTERIOR"});
    if (c.Difere(FundosClubes))
        ExcluiTabelas(e, {"PJ_FUNDOS_CLUBES_INVESTIMENTO"});
    if (c.Difere(Refis)) {
        ExcluiTabelas(e, {"PJ_INFORMACOES_REFIS"});
        // Both flags must be "1" together on at least one side. If Refis goes from "0" to "1"
        // while LucroExploracao stays "1", the second test holds and the table is cleared; if
        // LucroExploracao stays "0", neither holds.
        const bool refisExploracaoAntes =
            c.Existente(Refis) == "1" && c.Existente(LucroExploracao) == "1";
        const bool refisExploracaoDepois = c.Nova(Refis) == "1" && c.Nova(LucroExploracao) == "1";
        if (refisExploracaoAntes || refisExploracaoDepois)
            ExcluiTabelas(e, {"PJ_IR_LUCRO_PRESUMIDO"});
    }
    if (c.Difere(Paes))
        ExcluiTabelas(e, {"PJ_INFORMACOES_PAES"});

    // A change between forms that count as equivalent keeps everything this block would delete.
    // The 2 passed for TipoEntidade is the width of the code, which has two characters, such as
    // "06".
    if (c.Difere(FormaTributacao) && !c.TrocaFormaEquivalente()) {
        if (c.TrocaImuneIsenta() && c.Cruza(TipoEntidade, 2, TiposEntidadeDeFundos)) {
            ExcluiFichasPisPasepCofins(e);
            ExcluiBalancoPatrimonial(e);
        }
        ExcluiFichasIRPJ(e);
        if (c.Cruza(FormaTributacao, 1, {"1", "4"})) {
            ExcluiBalancoPatrimonial(e);
            ExcluiTabelas(e, {"PJ_LUCROS_PREJUIZOS_ACUMULADOS"});
        }
        ExcluiInformacoesGerais(e);
        ExcluiFichasCSLL(e);
        // The rows of directors and of income tax withheld at source are deleted nowhere else in
        // this routine: that takes a change of form and of qualification together, besides the
        // test on "6" and "7".
        if (c.Difere(Qualificacao)) {
            ExcluiFichasPisPasepCofins(e);
            if (c.Cruza(FormaTributacao, 1, {"6", "7"})) {
                ExcluiDadosDirigentes(e);
                ExcluiDadosIRFonte(e);
            }
        }
    }

    // The branches go from the widest deletion to the narrowest, so the first that applies also
    // covers the later ones. AtivRural alone clears just PJ_CSLL_LUCRO_REAL among the CSLL tables.
    if (c.Difere(Qualificacao)) {
        ExcluiFichasIRPJ(e);
        if (c.AmbasEm(FormaTributacao, {"1", "4"}) && c.MudaGrupoQualificacao()) {
            ExcluiBalancoPatrimonial(e);
            ExcluiTabelas(e, {"PJ_LUCROS_PREJUIZOS_ACUMULADOS"});
        }
        ExcluiFichasCSLL(e);
        ExcluiFichasPisPasepCofins(e);
    } else if (c.Difere(FormaApuracao)) {
        ExcluiFichasIRPJ(e);
        ExcluiFichasCSLL(e);
    } else if (c.Difere(AtivRural)) {
        ExcluiFichasIRPJ(e);
        ExcluiTabelas(e, {"PJ_CSLL_LUCRO_REAL"});
    }

    // The four positions are compared as one piece, so a change in a single one, such as "1111" to
    // "1110", clears both groups.
    if (c.Difere(TrimestresApuracao, 4)) {
        ExcluiFichasIRPJ(e);
        ExcluiFichasCSLL(e);
    }

    // Immune and exempt entities: "11" and "12" count as one for the PIS/Pasep and Cofins.
    if (c.Existente(FormaTributacao) == "7") {
        const QString tipoAntigo = c.Existente(TipoEntidade, 2);
        const QString tipoNovo = c.Nova(TipoEntidade, 2);
        const bool antigoEspecial = EntidadeDeFundos(tipoAntigo);
        const bool novoEspecial = EntidadeDeFundos(tipoNovo);
        const QStringList isentas = {"11", "12"};
        // These tests have a direction: entering "06" deletes, but leaving it does not by that
        // test. From "06" to "11" the last test holds; from "11" to "12" it does not.
        if ((antigoEspecial && !novoEspecial) || (tipoNovo == "06" && tipoAntigo != "06") ||
            (isentas.contains(tipoNovo) && !isentas.contains(tipoAntigo)))
            ExcluiFichasPisPasepCofins(e);
        // Unlike the test above, this one works both ways: entering or leaving the special types,
        // or moving between two of them, clears the balance sheet.
        if (tipoAntigo != tipoNovo && (antigoEspecial || novoEspecial))
            ExcluiBalancoPatrimonial(e);
    }
}

// Both columns change in one statement, so an operation is never stored beside the key of another;
// 0 as the key means that no declaration is being replaced.
void DefineMarcadores(qint64 chave, int operacao, qint64 excluida) {
    ExecutaComando("UPDATE DECLARACAO SET In_Operacao = ?, In_Decla_Excluida = ? WHERE "
                   "In_Declaracao = ?",
                   {operacao, excluida, chave});
}

// After a failure: N goes with everything of it and E, if it was marked for N, is listed again.
// What cannot be undone now keeps N's marker, which the next start-up recovery resolves.
void DesfazAlteracao(qint64 nova) {
    // Kept over the clean-up so that RotinaCorrente has its value from the moment of the failure
    // when the error is passed on.
    const QString rotina = RotinaCorrente;
    try {
        // An ErroZovi from this deletion is dropped so that the remaining steps still run and the
        // caller receives the error that began the undoing.
        ExcluiDeclaracao(nova);
    } catch (const ErroZovi &) {
    }
    DesmarcaDeclaracaoExistente(nova);
    RotinaCorrente = rotina;
    LimpaDeclaracaoEEstabelecimento();
    IndiceFichas = {};
}

} // namespace

std::function<void()> DefineMontagemIndiceFichas(std::function<void()> montagem) {
    return std::exchange(montagemIndice, std::move(montagem));
}

// The record is loaded before the builder runs, because the index is built for the current
// declaration. A missing row throws before the current declaration or the index is touched.
void CarregaDeclaracaoPorChave(qint64 In_Declaracao) {
    QSqlQuery q = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {In_Declaracao});
    if (!q.next())
        throw ErroZovi(Erro::SemRegistroCorrente, "Nenhum registro atual.");
    CarregaDeclaracaoCorrente(q.record());
    // Cleared first so that no entry of the previous declaration remains, even when no builder is
    // installed.
    IndiceFichas = {};
    if (montagemIndice)
        montagemIndice();
}

void AlteraCaracteristicasDeclaracao(int operacao, qint64 existente,
                                     const QString &caracteristicasExistente, qint64 nova,
                                     const QString &caracteristicasNova) {
    const AlteracaoDeclaracao alteracao{
        operacao, existente, nova,
        ComparacaoCaracteristicas(caracteristicasExistente, caracteristicasNova)};
    const C &c = alteracao.caracteristicas;
    const bool substituicao =
        operacao == OperacaoAlteracaoCaso7 || operacao == OperacaoAlteracaoCaso9;
    try {
        // An include's new row stays out of the lists until its copy is committed, under the
        // marker that the start-up recovery deletes, as a replacement's row does.
        if (!substituicao)
            DefineMarcadores(nova, OperacaoAlteracaoCaso7, 0);

        // Declared inside the try so that an exception destroys it, and rolls back, before the
        // handler runs. The marker above is written before it begins and so is not part of that
        // rollback.
        Transacao transacao;
        if (operacao != 2 && operacao != 4) {
            if (substituicao)
                DefineMarcadores(nova, OperacaoConcluida, 0);
            if (!c.Difere(Caracteristica::Retificadora))
                ExcluiFichasInaplicaveis(existente, c);
        }
        // Read while the old row still exists, since a replacement deletes it further down, and
        // before the sheets are migrated.
        IPIMesesAnterior =
            ValorUnico("SELECT In_IPI_Meses FROM DECLARACAO WHERE In_Declaracao = ?", {existente})
                .toString();
        // The two rows are marked for each other. If the old one cannot be marked, the throw
        // undoes the whole change instead of going on with one side marked.
        if (substituicao) {
            DefineMarcadores(nova, operacao, existente);
            if (!MarcaDeclaracaoExistente(existente, nova))
                throw ErroZovi(Erro::ErroBanco, "A declaração substituída não foi marcada.");
        }
        InsereGruposDeclaracao(nova);

        CarregaDeclaracaoPorChave(nova);
        // Entries fill the index from the front, so the first empty code ends it: with three
        // sheets listed, the loop migrates three and stops at the fourth entry.
        for (const auto &entrada : IndiceFichas) {
            if (entrada[IndiceFicha::Ficha].isEmpty())
                break;
            MigraDadosFicha(entrada, alteracao);
        }

        // Must follow the loop, since the migration takes its data from the old declaration's
        // rows.
        if (substituicao)
            ExcluiDeclaracao(existente);
        // The last write before the commit, so the normal marker becomes visible only together
        // with the complete copy.
        DefineMarcadores(nova, OperacaoNormal, 0);
        transacao.Confirma();
    } catch (...) {
        // The guard has rolled the transaction back by now.
        DesfazAlteracao(nova);
        throw;
    }
}

void ExcluiFichasIRPJ(qint64 In_Declaracao) {
    ExcluiTabelas(In_Declaracao,
                  {"PJ_DESPESAS_CUSTOS", "PJ_DESPESAS_OPERACIONAIS", "PJ_DEMONSTRACAO_RESULTADO",
                   "PJ_LUCRO_INFLACIONARIO", "PJ_LUCRO_EXPLORACAO", "PJ_LUCRO_REAL",
                   "PJ_CALCULO_ISENCAO_REDUCAO", "PJ_IR_MENSAL_ESTIMATIVA", "PJ_IR_LUCRO_REAL",
                   "PJ_RECEITAS_INCENTIVADAS", "PJ_IR_LUCRO_PRESUMIDO", "PJ_IR_LUCRO_ARBITRADO",
                   "PJ_APLICACOES_INCENTIVOS_FISCAIS", "PJ_ATIVIDADES_INCENTIVADAS"});
}

void ExcluiFichasCSLL(qint64 In_Declaracao) {
    ExcluiTabelas(In_Declaracao, {"PJ_CSLL_MENSAL_ESTIMATIVA", "PJ_CSLL_LUCRO_REAL",
                                  "PJ_CSLL_PRESUMIDO_ARBITRADO"});
}

// Takes in the product tables too, so a caller needs no separate call to
// ExcluiFichasDiferenciadas.
void ExcluiFichasPisPasepCofins(qint64 In_Declaracao) {
    ExcluiTabelas(In_Declaracao,
                  {"PJ_APURACAO_PIS_PASEP", "PJ_CALCULO_PIS_PASEP_NAO_CUMULATIVO",
                   "PJ_CALCULO_PIS_PASEP_CUMULATIVO", "PJ_APURACAO_COFINS",
                   "PJ_CALCULO_COFINS_NAO_CUMULATIVO", "PJ_CALCULO_COFINS_CUMULATIVO"});
    ExcluiFichasDiferenciadas(In_Declaracao);
}

// Joins each of the two prefixes with the ten products, which gives twenty tables.
void ExcluiFichasDiferenciadas(qint64 In_Declaracao) {
    QStringList tabelas;
    for (const QString prefixo : {"PJ_CALCULO_PIS_PASEP_", "PJ_CALCULO_COFINS_"})
        for (const QString &produto : Produtos)
            tabelas.append(prefixo + produto);
    ExcluiTabelas(In_Declaracao, tabelas);
}

void ExcluiBalancoPatrimonial(qint64 In_Declaracao) {
    ExcluiTabelas(In_Declaracao,
                  {"PJ_BALANCO_PATRIMONIAL_ATIVO", "PJ_BALANCO_PATRIMONIAL_PASSIVO"});
}

void ExcluiInformacoesGerais(qint64 In_Declaracao) {
    ExcluiTabelas(In_Declaracao,
                  {"PJ_INFORMACOES_GERAIS_PRESUMIDO", "PJ_INFORMACOES_GERAIS_LUCRO_REAL"});
}

void ExcluiDadosDirigentes(qint64 In_Declaracao) {
    ExcluiTabelas(In_Declaracao, {"PJ_DIRIGENTES_SOCIOS_TITULAR"});
}

void ExcluiDadosIRFonte(qint64 In_Declaracao) {
    ExcluiTabelas(In_Declaracao, {"PJ_IR_FONTE"});
}

} // namespace zovi
