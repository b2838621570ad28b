/*
 * Prints the companies held abroad (sheet 43), the heading of the sheet 44 that belongs to one of
 * them, and the assets of sheet 54. CabecalhoEmNegrito opens sheets 43 and 54, and BlocoEmpresa
 * prints a company for both modes of 43. Folder mode also stores the company's number in
 * SeqEmpresaCorrente, which ImprimeCabecFicha44 uses to look the company up, so it must be set
 * before that call. The list loops advance form.RsFicha from its current row to the end and keep a
 * line count to decide when to open a page.
 */
#include "printing/sheets/fichasExterior.h"

#include "printing/paginaFicha.h"
#include "printing/sheets/leiauteImpressao.h"
#include "printkit/paginaImpressao.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/descricoes.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"
#include "store/nomesCodigos.h"

namespace zovi {

namespace {

using namespace Leiaute;

// The count must pass 50: five companies of 9 make 45 and let a sixth print, six make 54, so the
// seventh opens a new page.
constexpr int LimiteLinhas43 = 50;
constexpr int LinhasEmpresa43 = 9;
// An asset adds its fixed 9 plus the lines of its description. With a description count of 1 each
// adds 10: after six assets 60 still lets a seventh print, after seven 70 passes 65 and the eighth
// opens a page.
constexpr int LimiteLinhas54 = 65;
constexpr int LinhasAtivo54 = 9;
constexpr int LarguraDescricao54 = 75;
constexpr int ColunaDescricao54 = 21;

// In_Tipo_Empresa "1" to "4"; blank counts as 0.
const QStringList TiposEmpresa = {"", "Filial", "Sucursal", "Controlada", "Coligada"};

QString TipoEmpresa(const QString &codigo) {
    // Text that is not a number also converts to 0 and gives the empty name. "3" gives
    // "Controlada"; "7" lies outside the list and gives an empty name too.
    const int numero = codigo.trimmed().toInt();
    return numero >= 0 && numero < TiposEmpresa.size() ? TiposEmpresa[numero] : QString();
}

// Prints one company in the font and at the position the caller has set. The steps are gathered in
// one list and run at the end because the type line is optional.
void BlocoEmpresa(FormImpressao &form, const QSqlRecord &empresa) {
    const QString tipo = TipoEmpresa(TextoCampo(empresa, "In_Tipo_Empresa"));
    QList<PassoLeiaute> passos = {Em(3, "Nome da Empresa: " + TextoCampo(empresa, "No_Empresa")),
                                  Avanca()};
    // Without a known type the label is dropped as well, but the Avanca step that follows still
    // runs.
    if (!tipo.isEmpty())
        passos << Em(3, "Tipo de Empresa: " + tipo);
    passos << Avanca() << Em(3, "País: " + TextoCampo(empresa, "No_PAIS")) << Avanca()
           << Em(3, "Participação ", true)
           << Direita(ValorCampo(empresa, "Va_Participacao", FormatoImpressao::Percentual) + "%");
    const QList<std::pair<QString, QString>> valores = {
        {"Ativo Total ", "Va_Ativo_Total"},
        {"Patrimônio Líquido ", "Va_Patrimonio_Liquido"},
        {"Lucros Disponibilizados ", "Va_Lucros_Disponibilizados"},
        {"Imposto de Renda Retido na Fonte ", "Va_IR_Fonte"}};
    // The pairs print in list order. LinhasEmpresa43 is a fixed number, so an added amount calls
    // for a larger value there or the page break comes too late.
    for (const auto &[rotulo, coluna] : valores)
        passos << Avanca() << Em(3, rotulo, true) << Direita(ValorCampo(empresa, coluna));
    ExecutaLeiaute(form, passos);
}

// Bold 11, the sheet's dictionary entry and its header; the entry, for the headers of later pages.
FichaEmMontagem CabecalhoEmNegrito(FormImpressao &form, const QString &ficha) {
    // This font is meant for the header; the callers set weight and size again before they print
    // their rows.
    form.impressora->DefineNegrito(true);
    form.impressora->DefineTamanho(11);
    FichaEmMontagem montagem;
    Carrega_Config_Ficha(montagem, 2, ficha);
    Ident_Ficha(montagem, form, ficha);
    return montagem;
}

} // namespace

void ImprimeFicha43Pasta(FormImpressao &form) {
    try {
        CabecalhoEmNegrito(form, "43");
        if (form.CancelaImpressao)
            return;
        ExecutaLeiaute(form, {Negrito(false), Tamanho(9), NovaLinha()});
        const QSqlRecord &empresa = form.RsFichaPai.Atual();
        BlocoEmpresa(form, empresa);
        // ImprimeCabecFicha44 filters by this number, so it has to be that of the company just
        // printed.
        SeqEmpresaCorrente = Campo(empresa, "In_Seq_Empresa").toLongLong();
        // Entry 44 is loaded only for its title. Ident_Ficha is not called for it, so the title is
        // printed below the company and not under a header of its own.
        FichaEmMontagem montagem;
        Carrega_Config_Ficha(montagem, 2, "44");
        ExecutaLeiaute(form, {Tamanho(10), Negrito(true), Vazia(), Vazia()});
        if (form.CancelaImpressao)
            return;
        ExecutaLeiaute(form,
                       {Regua(), Avanca(), Texto(montagem.RegConfigFicha.No_Descricao_Impressao),
                        Desce(0.25), Regua(), Negrito(false)});
    } catch (...) {
        TrataErroImpressao(form);
    }
}

void ImprimeFicha43(FormImpressao &form) {
    try {
        const FichaEmMontagem montagem = CabecalhoEmNegrito(form, "43");
        if (form.CancelaImpressao)
            return;
        PaginaImpressao &impressora = *form.impressora;
        // The same gap is added after the header of each later page, so first and following pages
        // start their rows alike.
        impressora.Y += 0.25;
        form.LinhasPagina = 0;
        for (RegistrosImpressao &rs = form.RsFicha; !rs.Fim(); rs.Proximo()) {
            if (form.CancelaImpressao)
                return;
            if (form.LinhasPagina > LimiteLinhas43) {
                Ident_Ficha(montagem, form, "43");
                impressora.Y += 0.25;
                form.LinhasPagina = 0;
            }
            // Set again for each row, so the font of a header printed by the page break does not
            // carry over into the block.
            ExecutaLeiaute(form, {Negrito(false), Tamanho(9)});
            impressora.X = MargemImpressao;
            BlocoEmpresa(form, rs.Atual());
            impressora.NovaLinha();
            form.LinhasPagina += LinhasEmpresa43;
        }
    } catch (...) {
        TrataErroImpressao(form);
    }
}

void ImprimeCabecFicha44(FormImpressao &form) {
    try {
        form.impressora->DefineNegrito(true);
        FichaEmMontagem montagem;
        Carrega_Config_Ficha(montagem, 2, "44");
        Ident_Ficha(montagem, form, "44");
        form.impressora->DefineNegrito(true);
        if (form.CancelaImpressao)
            return;
        // These stay empty when the query finds no company, and the heading then shows its labels
        // alone.
        QString nome, tipo, pais;
        // The number is looked up together with the declaration, so a company of another
        // declaration with the same number is not picked up. Only the first row found is used.
        QSqlQuery empresa = Executa("SELECT No_Empresa, In_Tipo_Empresa, No_PAIS FROM "
                                    "LE_Lucros_Exterior WHERE In_Declaracao = ? AND "
                                    "In_Seq_Empresa = ?",
                                    {RegDeclaracao.In_Declaracao, SeqEmpresaCorrente});
        if (empresa.next()) {
            nome = empresa.value(0).toString();
            // A type above "4" has no name: the heading prints it empty.
            tipo = TipoEmpresa(empresa.value(1).toString());
            pais = empresa.value(2).toString();
        }
        ExecutaLeiaute(form, {Negrito(false), Tamanho(9), NovaLinha(),
                              Texto("Nome da Empresa: " + nome), Avanca(),
                              Texto("Tipo de Empresa: " + tipo + B(30) + "Nome do País: " + pais),
                              Vazia(), Regua()});
    } catch (...) {
        TrataErroImpressao(form);
    }
}

void ImprimeFicha54(FormImpressao &form) {
    try {
        const FichaEmMontagem montagem = CabecalhoEmNegrito(form, "54");
        if (form.CancelaImpressao)
            return;
        int linhas = 0;
        for (RegistrosImpressao &rs = form.RsFicha; !rs.Fim(); rs.Proximo()) {
            // Checked before the asset is printed, so the count covers what is already on the page
            // and an asset's block is not split by this test.
            if (linhas > LimiteLinhas54) {
                Ident_Ficha(montagem, form, "54");
                if (form.CancelaImpressao)
                    return;
                linhas = 0;
            }
            const QSqlRecord &ativo = rs.Atual();
            const QString tipo = TextoCampo(ativo, "Co_Tipo_Bem");
            ExecutaLeiaute(form, {Negrito(false), Tamanho(9), Desce(0.4),
                                  Em(3, FormataMascara(Campo(ativo, "Nu_Ordem"), "0000") +
                                            ".Tipo de Ativo: " + tipo + " - " +
                                            NomeDoCodigo([&tipo] { return NomeTipoBem(tipo); })),
                                  Avanca(), Texto("     País: " + TextoCampo(ativo, "No_PAIS")),
                                  Avanca(), Texto("     Discriminação: ", true)});
            // The description runs in a call of its own so that the returned count is that of the
            // wrapped text alone. Its length varies from asset to asset, so a fixed number could
            // not stand for it in the page count.
            const int linhasDescricao =
                ExecutaLeiaute(form, {Quebrado(LarguraDescricao54, ColunaDescricao54,
                                               TextoCampo(ativo, "No_Descricao"))});
            ExecutaLeiaute(
                form,
                {Avanca(),
                 Texto("     Valor em " + DataPeriodoFormatada(RegDeclaracao.Da_Periodo_Inicial) +
                           " (R$):  ",
                       true),
                 Direita(ValorCampo(ativo, "Va_AnoAnterior")), Avanca(),
                 Texto("     Valor em " + DataPeriodoFormatada(RegDeclaracao.Da_Periodo_Final) +
                           " (R$):  ",
                       true),
                 Direita(ValorCampo(ativo, "Va_AnoCalendario")), Vazia()});
            linhas += linhasDescricao + LinhasAtivo54;
        }
    } catch (...) {
        TrataErroImpressao(form);
    }
}

} // namespace zovi
