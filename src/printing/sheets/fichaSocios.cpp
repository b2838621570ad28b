/*
 * Prints the partner sheets 49, 50A and 50B from one table instead of one routine each. Blocos
 * describes the lines of a block by sheet code, each with a function that reads its value from the
 * record; PassosBloco turns a block and a record into layout steps, and ImprimeFichaSocios runs
 * them for the records of the requested sheet. The printing loop keeps a count per page and
 * repeats the header when it passes the block's limit.
 */
#include "printing/sheets/fichaSocios.h"

#include "printing/descricoesImpressao.h"
#include "printing/paginaFicha.h"
#include "printing/sheets/leiauteImpressao.h"
#include "printkit/paginaImpressao.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "store/mascarasExibicao.h"

#include <QHash>

#include <functional>

namespace zovi {

namespace {

using namespace Leiaute;

// One line of a block: moved down, at a column, a label and the row's value after it, wrapped
// from a column, or at the right margin.
struct LinhaBloco {
    // Junto joins value and label in one text; the other three print the value as a step of its
    // own behind the label. Quebrado needs largura and colunaValor, Coluna only colunaValor.
    enum class Valor { Junto, Quebrado, Direita, Coluna };
    double desce; // 0: a step (a quarter line down, column 3)
    double coluna;
    QString rotulo;
    Valor modo;
    std::function<QString(const QSqlRecord &)> valor;
    double largura = 0;     // Quebrado
    double colunaValor = 0; // Quebrado, Coluna
};

// passo is added to the page count after each partner, and a new page starts once the count is
// above limite. Sheet 49 has 50 and 9: five partners make 45, the sixth makes 54, so the seventh
// opens a page. Sheet 50B has 49 and 5, which gives ten to a page. A block that gains or loses
// lines needs its passo looked at again.
struct BlocoSocios {
    int limite;
    int passo;
    QList<LinhaBloco> linhas;
};

QString Pessoa(const QSqlRecord &r) {
    return NumeroPessoa(TextoCampo(r, "Nu_CPF_CNPJ"));
}
QString Nome(const QSqlRecord &r) {
    return TextoCampo(r, "No_Nome_Empresarial");
}
QString Qualificacao(const QSqlRecord &r) {
    return DescQualificacaoSocio(TextoCampo(r, "In_Qualificacao_Socio"));
}
QString Pais(const QSqlRecord &r) {
    return DescPais(TextoCampo(r, "Co_pais"));
}
// The column name is captured by value, because the function is kept in the static table long
// after this call has ended.
std::function<QString(const QSqlRecord &)> Valor(const QString &coluna) {
    return [coluna](const QSqlRecord &r) { return ValorCampo(r, coluna); };
}
QString Ordem(const QSqlRecord &r) {
    return FormataMascara(Campo(r, "N"), "000");
}

using V = LinhaBloco::Valor;

const QHash<QString, BlocoSocios> &Blocos() {
    static const QHash<QString, BlocoSocios> blocos = {
        {"49",
         {50,
          9,
          {{0, 3, ".CPF/CNPJ: ", V::Coluna, Pessoa, 0, 16},
           {0.1, 6.6, "Nome Empresarial: ", V::Quebrado, Nome, 80, 23},
           {0.1, 6, " Qualificação: ", V::Junto, Qualificacao},
           {0.1, 6, " País: ", V::Junto, Pais},
           {0.1, 6, " Percentual S/Capital Total", V::Direita, Valor("Va_Percentual_Total")},
           {0.1, 6, " Percentual S/Capital Votante", V::Direita, Valor("Va_Percentual_Votante")},
           {0.1, 6, " CPF do Representante Legal: ", V::Junto,
            [](const QSqlRecord &r) {
                return Mascarado(TextoCampo(r, "Nu_CPF_Representante"), Mascara::CPF);
            }},
           {0.1, 6, " Qualificação do Representante legal: ", V::Junto,
            [](const QSqlRecord &r) {
                return DescQualificacaoRepre(TextoCampo(r, "In_Qualificacao_Repre"));
            }}}}},
        {"50A",
         {50,
          10,
          {{0, 3, ".CPF/CNPJ: ", V::Coluna, Pessoa, 0, 16},
           {0.1, 6.6, "Nome Empresarial: ", V::Quebrado, Nome, 80, 23},
           {0.1, 6.6, "Qualificação: ", V::Junto, Qualificacao},
           {0.1, 6.6, "País:  ", V::Junto, Pais},
           {0.1, 6.6, "Lucros / Dividendos", V::Direita, Valor("Va_Lucro")},
           {0.1, 6.6, "Juros sobre o Capital Próprio", V::Direita, Valor("Va_Juros_Capital")},
           {0.1, 6.6, "Demais Rendimentos", V::Direita, Valor("Va_Rendimentos")},
           {0.1, 6.6, "Imposto de Renda Retido na Fonte", V::Direita,
            Valor("Va_IR_Retido_Fonte")}}}},
        {"50B",
         {49,
          5,
          {{0, 3, ".CPF:", V::Coluna, Pessoa, 0, 11},
           {0.1, 6, " Nome: ", V::Quebrado, Nome, 85, 13},
           {0.1, 6, " Rendimentos:", V::Direita, Valor("Va_Rendimentos")},
           {0.1, 6, " Imposto de Renda Retido na Fonte:", V::Direita,
            Valor("Va_IR_Retido_Fonte")}}}},
    };
    return blocos;
}

QList<PassoLeiaute> PassosBloco(const BlocoSocios &bloco, const QSqlRecord &socio) {
    QList<PassoLeiaute> passos;
    for (const LinhaBloco &linha : bloco.linhas) {
        const QString valor = linha.valor(socio);
        // Zero marks the opening line and is an exact literal in the table, so comparing doubles
        // is sound here. Its position comes from Avanca.
        if (linha.desce == 0) {
            // The first line: the order number before the label, after a step.
            passos << Avanca() << Texto(Ordem(socio) + linha.rotulo, true);
        } else {
            // With Junto the text is complete and closes its row. Otherwise the flag leaves the
            // row open, so that the switch below can add the value to it.
            passos << Desce(linha.desce)
                   << Em(linha.coluna, linha.modo == V::Junto ? linha.rotulo + valor : linha.rotulo,
                         linha.modo != V::Junto);
        }
        switch (linha.modo) {
        case V::Junto:
            break;
        case V::Quebrado:
            passos << Quebrado(linha.largura, linha.colunaValor, valor);
            break;
        case V::Direita:
            passos << Direita(valor);
            break;
        case V::Coluna:
            passos << Em(linha.colunaValor, valor);
            break;
        }
    }
    passos << Vazia();
    return passos;
}

} // namespace

void ImprimeFichaSocios(FormImpressao &form, const QString &ficha) {
    try {
        FichaEmMontagem montagem;
        Carrega_Config_Ficha(montagem, 2, ficha);
        Ident_Ficha(montagem, form, ficha);
        if (form.CancelaImpressao)
            return;
        form.impressora->DefineTamanho(9);
        form.impressora->DefineNegrito(false);
        form.impressora->Y += 0.25;
        // A code without a block ends here, with the header already printed. The iterator stays
        // valid through the loop because the table is static and const.
        const auto bloco = Blocos().constFind(ficha);
        if (bloco == Blocos().constEnd())
            return;
        int contador = 0;
        for (RegistrosImpressao &rs = form.RsFicha; !rs.Fim(); rs.Proximo()) {
            if (form.CancelaImpressao)
                return;
            const QSqlRecord &socio = rs.Atual();
            // The record set can hold partners of other sheets. They are passed over before the
            // page test, so they neither count nor cause a header.
            if (TextoCampo(socio, "In_Ficha").trimmed() != ficha)
                continue;
            if (contador > bloco->limite) {
                // The size and weight are set again after the header, as they were for the first
                // page, so the blocks look the same on the pages that follow.
                Ident_Ficha(montagem, form, ficha);
                form.impressora->DefineTamanho(9);
                form.impressora->DefineNegrito(false);
                contador = 0;
            }
            ExecutaLeiaute(form, PassosBloco(*bloco, socio));
            contador += bloco->passo;
        }
    } catch (...) {
        TrataErroImpressao(form);
    }
}

} // namespace zovi
