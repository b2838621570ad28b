/*
 * Prints the foreign trade operations and the persons involved in them, each in two variants: the
 * functions ending in Pasta serve the folder, the others the current sheet. Both operation
 * functions share BlocoOperacao, and both person functions share NomePessoa and LinhasPessoa.
 * form.LinhasPagina ties them together: each block adds its estimated lines, the loops test it to
 * open a new page, and it keeps its value between calls. Exceptions raised inside the try blocks
 * go to TrataErroImpressao, and form.CancelaImpressao is read before each record of a loop.
 */
#include "printing/sheets/fichasComercioExterior.h"

#include "printing/descricoesImpressao.h"
#include "printing/paginaFicha.h"
#include "printing/sheets/leiauteImpressao.h"
#include "printkit/paginaImpressao.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "store/mascarasExibicao.h"
#include "store/moeda.h"
#include "store/nomesCodigos.h"
#include "store/perfilFicha.h"

namespace zovi {

namespace {

using namespace Leiaute;

constexpr double ColunaOperacao = 5;
constexpr int LarguraDescricao = 85;
constexpr int ColunaDescricao = 15;
constexpr int ColunaDescricaoCorrente = 13;
// The loop prints while the count is below this number, whereas the two person limits are exceeded
// before a page ends.
constexpr int LimiteOperacoes = 54;
constexpr int LimitePessoasPasta = 39;
constexpr int LimitePessoas = 54;
constexpr int LinhasPessoaPasta = 4;
constexpr int LinhasPessoaCorrente = 5;
// Added to what the description took, so an operation with a long description uses up more of the
// page. Exports count one line more than imports, for the question on Arbitramento.
constexpr int LinhasMetodoExportacao = 7;
constexpr int LinhasMetodoImportacao = 6;
constexpr int LinhasFinanceira = 6;
constexpr int LinhasNaoEspecificada = 3;
// CB_METODO's In_Entr_Saida.
constexpr int MetodosExportacao = 1;
constexpr int MetodosImportacao = 2;

// A blank code or 0 means that no method was chosen and gives an empty text without a lookup.
// entradaSaida selects the export or the import list.
QString Metodo(int entradaSaida, const QString &codigo) {
    const QString numero = codigo.trimmed();
    return numero.isEmpty() || numero == "0" ? QString() : NomeMetodo(entradaSaida, numero);
}

// A line of the block: a quarter line down, at column 5.
QList<PassoLeiaute> Linha(const QString &texto, bool aberto = false) {
    // With aberto the line stays open, so that the caller can add a Direita text to it.
    return {Avanca(), Em(ColunaOperacao, texto, aberto)};
}

// The block of one operation, from column 3 of the line in progress.
void BlocoOperacao(FormImpressao &form, const QString &ficha, const QSqlRecord &operacao) {
    const QString tipo = TextoCampo(operacao, "Co_Tipo_Operacao").trimmed();
    const QString ordem = TextoCampo(operacao, "Nu_Ordem") + "." +
                          NomeDoCodigo([&ficha, &tipo] { return NomeTipoOperacao(ficha, tipo); });
    // Type 4 shows no total, so its title ends the line; the other types leave it open for the
    // total at the right.
    if (tipo == "4") {
        ExecutaLeiaute(form, {Em(3, ordem)});
    } else {
        ExecutaLeiaute(form, {Em(3, ordem, true),
                              Direita("Total da Operação: " + ValorCampo(operacao, "Va_Total"))});
    }
    // Prepared here because its place depends on the type: at the right of the practised price for
    // types 1 to 3, on a line of its own for 4 and 5.
    const QString ajuste = "Valor do Ajuste: " + ValorCampo(operacao, "Va_Ajuste");
    if (tipo == "1" || tipo == "2" || tipo == "3") {
        // The result is kept because the description may wrap: if it counts 2, an import adds 2 +
        // 6 = 8 to the page and an export 2 + 7 = 9.
        int linhas = ExecutaLeiaute(form, Linha("Descrição: ", true)
                                              << Quebrado(LarguraDescricao, ColunaDescricao,
                                                          TextoCampo(operacao, "No_Descricao")));
        if (tipo == "1") {
            const QVariant quantidade = Campo(operacao, "Qt_produto_NCM");
            // A null or zero quantity leaves the label with nothing after it instead of printing a
            // zero.
            const bool semQuantidade = quantidade.isNull() || quantidade.toLongLong() == 0;
            ExecutaLeiaute(
                form,
                Linha("Código NCM: " +
                          Mascarado(TextoCampo(operacao, "Co_Produto_NCM"), Mascara::NCM),
                      true)
                    << Direita("Quantidade: " + (semQuantidade
                                                     ? QString()
                                                     : NumeroCampo(operacao, "Qt_produto_NCM",
                                                                   FormatoImpressao::Valor)))
                    << Linha("Unidade de Medida: " + TextoCampo(operacao, "No_Unidade_Medida")));
        }
        const QString metodo = TextoCampo(operacao, "In_Metodo_Ajuste");
        const QString parametro =
            "Preço Parâmetro: " + ValorCampo(operacao, "Va_Preco_Medio_Praticado");
        // The sheet code, not the operation, tells exports from imports. Exports also answer the
        // question on Arbitramento and take their method from the other list.
        if (!OperacaoDeExportacao(ficha)) {
            ExecutaLeiaute(form, Linha("Método: " + Metodo(MetodosImportacao, metodo), true)
                                     << Direita(B(8) + parametro));
            linhas += LinhasMetodoImportacao;
        } else {
            ExecutaLeiaute(
                form, Linha("Operação Sujeita a Arbitramento (Art.14 da IN OVN nº 243/2002): " +
                            QString(MarcaCampo(operacao, "In_Op_Sujeita_Ajuste") ? "Sim" : "Não"))
                          << Linha("Método: " + Metodo(MetodosExportacao, metodo), true)
                          << Direita(parametro));
            linhas += LinhasMetodoExportacao;
        }
        // ImprimeOperacoesTC tests this count before the next operation, and
        // ImprimeContratantesTCPasta starts from whatever it holds.
        form.LinhasPagina += linhas;
        ExecutaLeiaute(
            form, Linha("Preço Praticado: " + ValorCampo(operacao, "Va_Preco_Medio_Apurado"), true)
                      << Direita(ajuste));
    } else if (tipo == "4") {
        ExecutaLeiaute(form,
                       Linha(ajuste)
                           << Linha("Juros: " + ValorCampo(operacao, "Va_Juros"))
                           << Linha("Taxa Juros Mínima: " + ValorCampo(operacao,
                                                                       "Va_Taxa_Juros_Minimo",
                                                                       FormatoImpressao::Taxa),
                                    true)
                           << Direita("Taxa Juros Máxima: " + ValorCampo(operacao,
                                                                         "Va_Taxa_Juros_Maximo",
                                                                         FormatoImpressao::Taxa))
                           << Linha("Código CNC: " + TextoCampo(operacao, "Co_Natureza_CNC"), true)
                           << Direita("Moeda: " + TextoCampo(operacao, "No_Moeda")));
        form.LinhasPagina += LinhasFinanceira;
    } else if (tipo == "5") {
        ExecutaLeiaute(form, Linha(ajuste));
        form.LinhasPagina += LinhasNaoEspecificada;
    }
}

// The lines of one person; `intervalo` is the space before each line after the first.
QList<PassoLeiaute> LinhasPessoa(const QSqlRecord &pessoa, double intervalo) {
    // The space comes before each line and none follows the last, so the caller decides the
    // distance to the next person. The numbers 2 and 3 choose the list in which RetornaDescCB
    // looks up the code.
    return {Desce(intervalo),
            Em(ColunaOperacao, "País: " + RetornaDescCB(Campo(pessoa, "Co_pais"), 2)),
            Desce(intervalo),
            Em(ColunaOperacao, "Valor da Operação: " + ValorCampo(pessoa, "Va_Operacao")),
            Desce(intervalo),
            Em(ColunaOperacao, "Condição da Pessoa Envolvida na Operação: " +
                                   RetornaDescCB(Campo(pessoa, "In_Condicao_Pessoa"), 3))};
}

QString NomePessoa(const QSqlRecord &pessoa) {
    return TextoCampo(pessoa, "N") +
           ".Nome da Pessoa Jurídica/Física: " + TextoCampo(pessoa, "No_Empresa");
}

// Bold, the sheet's dictionary entry and its header; the entry, for the headers of later pages.
FichaEmMontagem Cabecalho(FormImpressao &form, const QString &ficha) {
    // Bold has to be on before Ident_Ficha prints the header; callers turn it off again for their
    // own lines.
    form.impressora->DefineNegrito(true);
    FichaEmMontagem montagem;
    Carrega_Config_Ficha(montagem, 2, ficha);
    Ident_Ficha(montagem, form, ficha);
    return montagem;
}

} // namespace

// Prints a single operation, the one on which RsFichaPai stands. The caller must have placed it on
// a record, and it is not moved here.
void ImprimeOperacoesTCPasta(FormImpressao &form, const QString &ficha) {
    try {
        Cabecalho(form, ficha);
        if (form.CancelaImpressao)
            return;
        ExecutaLeiaute(form, {Tamanho(9), Negrito(false), Avanca()});
        BlocoOperacao(form, ficha, form.RsFichaPai.Atual());
        // Counted after the block, so an exception while printing leaves the sequence as it was.
        ++form.SeqOperacaoImpressa;
    } catch (...) {
        TrataErroImpressao(form);
    }
}

void ImprimeOperacoesTC(FormImpressao &form, const QString &ficha) {
    try {
        const FichaEmMontagem montagem = Cabecalho(form, ficha);
        if (form.CancelaImpressao)
            return;
        RegistrosImpressao &rs = form.RsFicha;
        while (!rs.Fim()) {
            if (form.CancelaImpressao)
                return;
            // Each pass either prints one operation or opens a page. A count of 53 still admits a
            // whole block; if that adds 8, the next pass finds 61 and goes to the other branch.
            if (form.LinhasPagina < LimiteOperacoes) {
                ExecutaLeiaute(form, {Vazia(), Tamanho(9), Negrito(false)});
                ++form.SeqOperacaoImpressa;
                // Brings the position back to the left margin, since the block begins on the line
                // in progress.
                form.impressora->X = MargemImpressao;
                BlocoOperacao(form, ficha, rs.Atual());
                rs.Proximo();
            } else {
                Ident_Ficha(montagem, form, ficha);
                // The record has not advanced, so the reset is what lets the next pass print it;
                // without it the loop would print headers without end.
                form.LinhasPagina = 0;
            }
        }
    } catch (...) {
        TrataErroImpressao(form);
    }
}

void ImprimeContratantesTCPasta(FormImpressao &form, const QString &ficha) {
    try {
        RegistrosImpressao &rs = form.RsFicha;
        // Leaves before anything is printed, so an operation without persons gets no title.
        if (rs.Vazio())
            return;
        FichaEmMontagem montagem;
        Carrega_Config_Ficha(montagem, 2, ficha);
        // The title goes on the page in progress, below what is already there; the full sheet
        // header is used only when the persons overflow to another page.
        ExecutaLeiaute(form, {Tamanho(11), Negrito(true), Vazia()});
        if (form.CancelaImpressao)
            return;
        ExecutaLeiaute(form,
                       {Regua(), Avanca(), Texto(montagem.RegConfigFicha.No_Descricao_Impressao),
                        Desce(0.25), Regua(), Desce(0.15)});
        for (; !rs.Fim(); rs.Proximo()) {
            if (form.CancelaImpressao)
                return;
            // LinhasPagina is not reset on entry, so the lines already used on this page count
            // too. On a fresh page ten persons of 4 lines reach 40, above 39, and the eleventh
            // opens the next.
            if (form.LinhasPagina > LimitePessoasPasta) {
                Ident_Ficha(montagem, form, ficha);
                form.LinhasPagina = 0;
            }
            const QSqlRecord &pessoa = rs.Atual();
            ExecutaLeiaute(
                form,
                QList<PassoLeiaute>{Tamanho(9), Negrito(false), Avanca(), Texto(NomePessoa(pessoa))}
                    << LinhasPessoa(pessoa, 0.15) << Desce(0.25));
            form.LinhasPagina += LinhasPessoaPasta;
        }
    } catch (...) {
        TrataErroImpressao(form);
    }
}

// The five texts describe the operation: 4 stands on the first line, 1 and 0 share the second with
// 2 at its right, and 3 is the description.
void ImprimeContratantesTC(FormImpressao &form, const QString &ficha,
                           const std::array<QString, 5> &cabecalhoOperacao) {
    try {
        const FichaEmMontagem montagem = Cabecalho(form, ficha);
        ExecutaLeiaute(form, {Tamanho(9), Negrito(false), Vazia()});
        if (form.CancelaImpressao)
            return;
        const QString &tipo = cabecalhoOperacao[1];
        ExecutaLeiaute(form, {Avanca(), Texto(cabecalhoOperacao[4]), Avanca(),
                              Texto(tipo + B(10) + cabecalhoOperacao[0], true),
                              Direita(cabecalhoOperacao[2] + " ")});
        // Financial operations have no description. The upper-case copy makes the test indifferent
        // to case, while the two unspecified types below are compared exactly and lose only the
        // label.
        if (!tipo.toUpper().endsWith("FINANCEIRAS")) {
            if (tipo != "Exportações: Não Especificadas" &&
                tipo != "Importações: Não Especificadas")
                ExecutaLeiaute(form, {Avanca(), Texto("Descrição:", true)});
            const QString &descricao = cabecalhoOperacao[3];
            // Keeps what follows the first colon, so "Descrição: Peças" gives "Peças". Without a
            // colon indexOf returns -1 and mid(0) keeps the whole text.
            const qsizetype doisPontos = descricao.indexOf(':');
            ExecutaLeiaute(form, {Quebrado(LarguraDescricao, ColunaDescricaoCorrente,
                                           descricao.mid(doisPontos + 1).trimmed()),
                                  Desce(0.25)});
        }
        for (RegistrosImpressao &rs = form.RsFicha; !rs.Fim(); rs.Proximo()) {
            if (form.CancelaImpressao)
                return;
            // Starting from 0, eleven persons of 5 lines reach 55, above 54, so the twelfth opens
            // a new page.
            if (form.LinhasPagina > LimitePessoas) {
                Ident_Ficha(montagem, form, ficha);
                // Read again because the header may leave the printing cancelled; the person is
                // then not printed.
                if (form.CancelaImpressao)
                    return;
                form.LinhasPagina = 0;
            }
            const QSqlRecord &pessoa = rs.Atual();
            ExecutaLeiaute(form, QList<PassoLeiaute>{Tamanho(9), Negrito(false), NovaLinha(),
                                                     Texto(NomePessoa(pessoa))}
                                     << LinhasPessoa(pessoa, 0.25));
            form.LinhasPagina += LinhasPessoaCorrente;
        }
    } catch (...) {
        TrataErroImpressao(form);
    }
}

} // namespace zovi
