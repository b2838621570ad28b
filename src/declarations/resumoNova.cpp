/*
 * Builds the multi-line text that sums up a declaration and stores it in aNovaResumo, for the new
 * declaration and for an existing one. Resumo reads the answers by column name from a
 * CodigosDeclaracao, so the same code serves RegNova and a stored row. Texto runs LinhasComuns,
 * then LinhasImuneIsenta or LinhasTributada according to the form of taxation, and joins what they
 * appended to linhas. The order of the appends is the order on the page, and some branches append
 * blank lines to hold a place.
 */
#include "declarations/resumoNova.h"

#include "declarations/perfilDeclaracao.h"
#include "store/consultaCampo.h"
#include "store/descricoes.h"
#include "store/estadoPrograma.h"
#include "store/formasTributacao.h"
#include "store/imunesIsentas.h"
#include "store/mascarasExibicao.h"
#include "store/nomesCodigos.h"
#include "store/regNova.h"

#include <QSqlRecord>
#include <QStringList>

namespace zovi {

namespace {

const QString FimDeLinha = "\r\n";
// Ends in a slash because the year is appended right behind it; the year comes from ano, not from
// the date field.
const QString MascaraDiaMes = "@@/@@/";
// Must equal the number of product lines Diferenciadas appends when its answer is "1".
constexpr int LinhasProdutos = 7;
// Entity types of immune and exempt entities that answer the funds item in place of the
// differentiated PIS/Pasep-Cofins regimes.

QString SimNao(const QString &codigo) {
    // Any code other than "1" or "0", a blank one included, gives an empty text, so the label
    // stands with nothing after it.
    return codigo == "1" ? "SIM" : (codigo == "0" ? "NÃO" : QString());
}

// Serves one call of Texto: linhas is not cleared, so a second call would repeat the lines.
class Resumo {
public:
    Resumo(const CodigosDeclaracao &c, bool nova) : c(c), nova(nova) {
        forma = c["In_Forma_Tributacao"];
        // Situation "1" takes the exercise year and any other code the calendar year; LinhasComuns
        // puts it on both ends of the period.
        ano = c["In_Situacao_Declaracao"] == "1" ? AnoExercicio : AnoCalendario;
    }

    QString Texto() {
        LinhasComuns();
        if (ImuneOuIsenta(forma))
            LinhasImuneIsenta();
        else
            LinhasTributada();
        // join puts CR LF between lines only, so one more closes the last line.
        return linhas.join(FimDeLinha) + FimDeLinha;
    }

private:
    // Appends four lines in every case, which keeps what follows at a fixed position.
    void LinhasComuns() {
        const QString ret = c["In_RET"];
        // This code has its own values: "0" drops the label altogether, "1" is SIM and "2" is NÃO.
        // SimNao would read "0" as NÃO and "2" as blank.
        const QString r = ret == "0"
                              ? QString()
                              : QString("RET: ") + (ret == "1" ? "SIM" : (ret == "2" ? "NÃO" : ""));
        const QString n =
            c["In_Retificadora"] == "1"
                ? "  Nº " + FormataMascara(c["Nu_RecDecRetificada"], Mascara::ReciboRetificada)
                : QString();
        const QString cinco(5, ' ');
        linhas << "Refis: " + SimNao(c["In_Refis"]) + cinco + "Paes: " + SimNao(c["In_Paes"]) +
                      cinco + r + cinco + "Retificadora: " + SimNao(c["In_Retificadora"]) + n;
        if (c["In_Situacao_Declaracao"] == "1")
            linhas << "Evento: " + NomeSituacaoEspecial(c["In_Evento"]) +
                          (nova ? "       Data do Evento: " : "        Data do Evento: ") +
                          FormataMascara(c["Da_Evento"], Mascara::Data);
        else
            linhas << QString();
        linhas << "Período:  " + FormataMascara(c["Da_Periodo_Inicial"], MascaraDiaMes) + ano +
                      " a " + FormataMascara(c["Da_Periodo_Final"], MascaraDiaMes) + ano;
        linhas << BuscaCampoTabela("CB_FORMA_TRIBUTACAO", {{"In_Tributacao", forma}},
                                   "No_Tributacao");
    }

    void LinhasTributada() {
        linhas << BuscaCampoTabela(
            "CB_Qualificacao", {{"In_Qualificacao", c["In_Qualificacao_PJ"]}}, "No_Qualificacao");
        // Forms other than "4" and "5" get a blank line here, while the two conditions below
        // append nothing when they fail. Form "4" thus shows the quarters and then the Apuração
        // line, "5" the quarters alone, and "1" a blank line and then Apuração.
        linhas << (forma == "4" || forma == "5"
                       ? TextoTrimestresArbitramento(c["In_Trimestres_Arbitramento"])
                       : QString());
        if (forma == "1" || forma == "4")
            linhas << "Apuração do IRPJ e da CSLL: " + Apuracao();
        if (forma == "8" || forma == "9")
            linhas << TextoApuracaoTrimestral(c["In_Trimestres_Apuracao_IR_CSLL"]);
        const QString regime = c["In_PisPasepCofinsRegimeCumulativo"];
        linhas << (regime == "1"   ? "Apuração do PIS/Pasep - Regime Cumulativo"
                   : regime == "2" ? "Apuração do PIS/Pasep - Regime Não-Cumulativo"
                                   : QString());
        Diferenciadas();
        LinhaIPI();
        linhas << Item("5", "In_Fundos_Clubes") << Item("7", "In_Ativo_Exterior");
        linhas << "Operações com Exterior: " + SimNao(c["In_Oper_Exterior"]);
        linhas << "      Op. com P.Vinculada/P.Interposta/País com Trib. Favorecida: " +
                      SimNao(c["In_Oper_Exterior_Pessoa"]);
        // Items 4 and 8 also pass the Refis answer as the related code; the others leave it empty.
        linhas << Item("4", "In_Lucro_Exterior", c["In_Refis"])
               << Item("8", "In_Isencao_Reducao", c["In_Refis"]) << Item("3", "In_Lucro_Exploracao")
               << Item("2", "In_Lucro_Inflacionario") << Item("9", "In_AtivRural")
               << Item("10", "In_FinorFinamFunres");
    }

    void LinhasImuneIsenta() {
        const QString entidade = c["In_Tipo_Entidade_Imunes_Isentas"];
        linhas << "Tipo Entidade: " +
                      BuscaCampoTabela("CB_TIPO_ENTIDADE_IMUNES_ISENTAS",
                                       {{"Co_Tipo_Entidade_Imunes_Isentas", entidade}},
                                       "No_Tipo_Entidade_Imunes_Isentas");
        linhas << "Apuração da CSLL: " + Apuracao();
        QString desenquadramento = " Desenquadramento: " + SimNao(c["In_Desenquadramento"]);
        if (c["In_Desenquadramento"] == "1")
            desenquadramento +=
                "   Data:  " + FormataMascara(c["Da_Desenquadramento"], Mascara::Data);
        linhas << desenquadramento << QString();
        // The two branches differ in length: the funds item is one line, Diferenciadas always
        // eight.
        if (EntidadeDeFundos(entidade))
            linhas << Item("5", "In_Fundos_Clubes");
        else
            Diferenciadas();
        linhas << Item("7", "In_Ativo_Exterior");
        LinhaIPI();
    }

    QString Apuracao() const {
        const QString apuracao = c["In_Forma_Apuracao"];
        if (apuracao == "1")
            return "Anual";
        if (apuracao == "2")
            return "Trimestral";
        return apuracao == "3" ? "Desobrigada" : QString();
    }

    void Diferenciadas() {
        linhas << Item("6", "In_PisPasepCofinsDiferenciadas");
        // Without the differentiated regimes, seven blank lines replace the product lines. Item 6
        // plus seven makes eight lines either way, so the lines after them do not shift.
        if (c["In_PisPasepCofinsDiferenciadas"] != "1") {
            for (int i = 0; i < LinhasProdutos; ++i)
                linhas << QString();
            return;
        }
        const auto p = [&](const char *rotulo, const char *coluna) {
            return QString("      ") + rotulo + ": " + SimNao(c[coluna]);
        };
        linhas << p("Combustíveis", "In_Combustiveis")
               << p("Produtos Farmacêuticos", "In_Produtos_Farmaceuticos")
               << p("Máq. Agrícolas Autopropulsadas e Veíc. Automotores", "In_Maquinas_Agricolas")
               << p("Autopeças", "In_AutoPecas") + QString(10, ' ') +
                      p("Pneumáticos", "In_Pneumaticos") + QString(10, ' ') +
                      p("Bebidas", "In_Bebidas")
               << p("Prod. Perfumaria, de Toucador, Cosméticos e de Higiene Pessoal",
                    "In_Perfumaria")
               << p("Embalagens", "In_Embalagens") + QString(8, ' ') +
                      p("Prod. Fabric. na Z.F.M.", "In_ZF_Manaus")
               << p("Papel Imune", "In_Papel");
    }

    void LinhaIPI() {
        // Unlike SimNao, this prints NÃO for a blank answer too.
        linhas << "Ap. e Inf. de IPI no período: " + QString(c["In_IPI"] == "1" ? "SIM" : "NÃO");
    }

    // Adds the form of taxation and the qualification to each call, so the callers give just the
    // item number and the column that holds its answer.
    QString Item(const QString &item, const char *coluna, const QString &relacionado = {}) const {
        return TextoCaracteristicaDeclaracao(forma, c["In_Qualificacao_PJ"], item, c[coluna],
                                             relacionado);
    }

    // A reference, so the codes must outlive the Resumo. TextoResumoDeclaracao creates and uses
    // the Resumo in a single expression, while its argument is still alive.
    const CodigosDeclaracao &c;
    const bool nova;
    QString forma;
    QString ano;
    QStringList linhas;
};

} // namespace

QString TextoResumoDeclaracao(const CodigosDeclaracao &codigos, bool nova) {
    return Resumo(codigos, nova).Texto();
}

void Guarda_aNovaResumo0() {
    // The same test as in Resumo's constructor, so the year in the identification line agrees with
    // the period in the summary.
    const QString ano = RegNova.In_Situacao_Declaracao == "1" ? AnoExercicio : AnoCalendario;
    aNovaResumo[ResumoIdentificacao] = FormataMascara(RegNova.Nu_CNPJ.texto(), Mascara::CNPJ) +
                                       QString(10, ' ') + "Ano-calendário " + ano;
    aNovaResumo[ResumoNova] = TextoResumoDeclaracao(CodigosDeclaracao::DaNova(), true);
}

void Guarda_aNovaResumo1(const QSqlRecord &registro) {
    aNovaResumo[ResumoExistente] =
        TextoResumoDeclaracao(CodigosDeclaracao::DoRegistro(registro), false);
}

} // namespace zovi
