/*
 * Prints the plans of sheet 19 one after another, each as an identification, sponsor boxes and
 * seven rows of quarter values. ImprimeFicha19 walks the form's own record set, so it leaves that
 * set moved on, and turns each plan into layout steps for ExecutaLeiaute. A running line count,
 * checked only between plans, decides when Ident_Ficha is called again. Cancellation is tested for
 * each plan and after each header.
 */
#include "printing/sheets/fichaRet.h"

#include "printing/paginaFicha.h"
#include "printing/sheets/leiauteImpressao.h"
#include "printkit/paginaImpressao.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "store/mascarasExibicao.h"
#include "store/periodosFicha.h"

namespace zovi {

namespace {

using namespace Leiaute;

constexpr int LimiteLinhas = 60;
// Added for each plan on top of its identification lines. With one identification line a plan
// counts 21, so the count runs 21, 42, 63 and the fourth plan starts a new page.
constexpr int LinhasPlano = 20;
constexpr int LarguraIdentificacao = 90;
constexpr int ColunaIdentificacao = 6;
constexpr int LinhasValor = 7;
constexpr int Trimestres = 4;
constexpr int LarguraValor = 18;

// The labels are padded to the same 36 characters, because LinhaValores appends the amounts
// directly behind them.
const QStringList Rotulos = {
    "   01.Parc. do Result. Aplicações   ", "   02.(-)Compensações               ",
    "   03.Base de Cálculo               ", "   04.Cál. Imposto à Alíq. de 20%   ",
    "   05.Contrib. Patrocinadore(s)     ", "   06.limitador                     ",
    "   07.Imposto                       "};

// Both boxes take six characters, so a tick does not shift the labels after it.
QString Marca(bool marcada, const QString &rotulo) {
    return (marcada ? "( X ) " : "(   ) ") + rotulo + B(4);
}

// The quarters after the first take 17 characters at size 9, and the value columns 19 at size 8.
// In a fixed-pitch font these are nearly equal (153 against 152), which keeps the headings in step
// with the values.
QString CabecalhoTrimestres() {
    QString cabecalho = B(5) + QString("1º Trimestre").rightJustified(LarguraValor) + " ";
    for (int trimestre = 2; trimestre <= Trimestres; ++trimestre)
        cabecalho += QString("%1º Trimestre").arg(trimestre).rightJustified(16) + " ";
    return cabecalho;
}

// The line's label and its value in each quarter of the sheet; blanks in the others.
QString LinhaValores(const QSqlRecord &plano, int linha, const QString &trimestres,
                     bool comValores) {
    QString texto = Rotulos[linha - 1];
    if (!comValores)
        return texto;
    for (int trimestre = 1; trimestre <= Trimestres; ++trimestre) {
        const bool ultimo = trimestre == Trimestres;
        // A text shorter than four characters is no error: mid gives an empty string and the
        // quarter counts as absent. The blanks are as wide as a value with its separator, 19, or
        // 18 in the last quarter.
        if (trimestres.mid(trimestre - 1, 1) != "1") {
            texto += B(ultimo ? LarguraValor : LarguraValor + 1);
            continue;
        }
        const QString coluna =
            QString("Linha_%1").arg(linha + LinhasValor * (trimestre - 1), 2, 10, QLatin1Char('0'));
        texto += ValorCampo(plano, coluna).rightJustified(LarguraValor) + (ultimo ? "" : " ");
    }
    return texto;
}

} // namespace

void ImprimeFicha19(FormImpressao &form) {
    try {
        PaginaImpressao &impressora = *form.impressora;
        impressora.DefineNegrito(true);
        impressora.DefineTamanho(11);
        FichaEmMontagem montagem;
        Carrega_Config_Ficha(montagem, 2, "19");
        Ident_Ficha(montagem, form, "19");
        if (form.CancelaImpressao)
            return;
        const QString trimestres = TrimestresDaFicha("19");
        int linhas = 0;
        for (RegistrosImpressao &rs = form.RsFicha; !rs.Fim(); rs.Proximo()) {
            if (form.CancelaImpressao)
                return;
            if (linhas > LimiteLinhas) {
                Ident_Ficha(montagem, form, "19");
                if (form.CancelaImpressao)
                    return;
                linhas = 0;
            }
            const QSqlRecord &plano = rs.Atual();
            const bool fisica = MarcaCampo(plano, "In_Pessoa_Fisica");
            const bool juridica = MarcaCampo(plano, "In_Pessoa_Juridica");
            const bool imune = MarcaCampo(plano, "In_Pessoa_Imune");
            // Lines 02 to 07 apply to plans sponsored by legal entities; a plan with no sponsor
            // ticked shows them empty too.
            const bool mostraValores = juridica;
            const QString cnpj = TextoCampo(plano, "Nu_CNPJ_Patrocinador").trimmed();
            ExecutaLeiaute(form, {Tamanho(9), Negrito(false), Vazia(),
                                  Em(3, FormataMascara(Campo(plano, "N"), "00") +
                                            ".Identificação do Plano/Conjunto de Planos/FAPI:")});
            // Run apart from the other steps because its result, the number of lines the wrapped
            // text took, goes into the page count below.
            const int linhasIdentificacao =
                ExecutaLeiaute(form, {Quebrado(LarguraIdentificacao, ColunaIdentificacao,
                                               TextoCampo(plano, "No_Identificacao_Plano"))});
            QList<PassoLeiaute> passos = {
                Avanca(),
                Texto("   Número de Planos: " + TextoCampo(plano, "Nu_Planos")),
                Avanca(),
                Texto("   Plano/Conjunto de Planos/FAPI Patrocinado por: "),
                Avanca(),
                Texto("   " + Marca(fisica, "Pessoa(s) Física(s)") +
                      Marca(juridica, "Pessoa(s) Jurídica(s)") +
                      Marca(imune, "Pessoa(s) Jurídica(s) Imune(s)")),
                Avanca(),
                Texto("   CNPJ do Principal Patrocinador/FAPI: " +
                      (cnpj.isEmpty() ? QString() : Mascarado(cnpj, Mascara::CNPJ))),
                Desce(0.5),
                Avanca(),
                Texto("   Discriminação" + CabecalhoTrimestres()),
                Desce(0.25),
                Tamanho(8)};
            for (int linha = 1; linha <= LinhasValor; ++linha)
                passos << Avanca()
                       << Texto(
                              LinhaValores(plano, linha, trimestres, linha == 1 || mostraValores));
            passos << Vazia();
            ExecutaLeiaute(form, passos);
            linhas += linhasIdentificacao + LinhasPlano;
        }
    } catch (...) {
        TrataErroImpressao(form);
    }
}

} // namespace zovi
