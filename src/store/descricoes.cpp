#include "store/descricoes.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/formasTributacao.h"
#include "store/mascarasExibicao.h"
#include "store/textos.h"

#include <QSqlRecord>
#include <QStringList>

namespace zovi {

namespace {

const QString FimDeLinha = "\r\n";
const QString InicioDoAno = "0101";
const QString FimDoAno = "3112";
const QString Sim = "SIM";
const QString Nao = "NÃO";

QString LeCampo(const QString &sql, const QVariantList &valores) {
    QSqlQuery consulta = Executa(sql, valores);
    if (!consulta.next())
        throw ErroZovi(Erro::SemRegistroCorrente, "Nenhum registro atual. [" + sql + "]");
    return consulta.value(0).toString();
}

// The heading followed by the listed quarters: two blanks before the first, ",  " before the
// others, and " e" in place of the last comma and its blank.
QString ListaTrimestres(QString texto, const QStringList &trimestres) {
    qsizetype ultimaVirgula = -1;
    for (qsizetype i = 0; i < trimestres.size(); ++i) {
        if (i == 0) {
            texto += "  ";
        } else {
            ultimaVirgula = texto.size();
            texto += ",  ";
        }
        texto += trimestres[i];
    }
    if (ultimaVirgula >= 0)
        texto.replace(ultimaVirgula, 2, " e");
    return texto;
}

QString Trimestre(int numero) {
    return QString::number(numero) + "º Trimestre";
}

bool Entre(const QString &valor, const QStringList &lista) {
    return lista.contains(valor);
}

} // namespace

QString SimNao(const QString &indicador) {
    return indicador == "1" ? Sim : Nao;
}

QString AnoDaSituacao(const QString &situacao) {
    switch (ValorTexto(situacao.trimmed())) {
    case 0:
        return AnoCalendario;
    case 1:
        return AnoExercicio;
    default:
        return {};
    }
}

QString TipoDeclaracao(const QString &retificadora) {
    switch (ValorTexto(retificadora.trimmed())) {
    case 0:
        return "Original";
    case 1:
        return "Retificadora";
    default:
        return {};
    }
}

QString AnoDaDeclaracao() {
    return AnoDaSituacao(RegDeclaracao.In_Situacao_Declaracao);
}

QString DataPeriodoFormatada(const QString &diaMes) {
    const QString ano = AnoDaDeclaracao();
    if (diaMes == InicioDoAno && !ano.isEmpty())
        return FormataMascara(FimDoAno + QString::number(ano.toInt() - 1), Mascara::Data);
    return FormataMascara(diaMes + ano, Mascara::Data);
}

QString ResumoDeclaracao(const QString &cnpj, const QString &nome, const QString &situacao,
                         const QString &retificadora) {
    return QStringList{"Nome Empresarial: ", nome, "CNPJ: " + FormataMascara(cnpj, Mascara::CNPJ),
                       "Ano-calendário: " + AnoDaSituacao(situacao),
                       "Tipo: " + TipoDeclaracao(retificadora)}
        .join(FimDeLinha);
}

DadosConfirmacao TextosConfirmacao(const QSqlRecord &declaracao) {
    const auto texto = [&](const char *coluna) { return declaracao.value(coluna).toString(); };
    return {texto("No_Nome_Empresarial"), FormataMascara(texto("Nu_CNPJ"), Mascara::CNPJ),
            texto("In_Situacao_Declaracao") == "0" ? AnoCalendario : AnoExercicio,
            texto("In_Retificadora") == "0" ? "Original" : "Retificadora"};
}

QString TextoQualificacaoPJ(const QString &formaTributacao, const QString &qualificacao,
                            const QString &entidade, int modo) {
    constexpr int ModoCodigo = 1;
    const qint64 forma = ValorTexto(formaTributacao);
    if (forma >= 1 && forma <= 9 && forma != 6 && forma != 7) {
        if (modo == ModoCodigo)
            return LeCampo("SELECT In_Qualificacao FROM CB_Qualificacao WHERE No_Qualificacao = ?",
                           {qualificacao});
        return "Qualificação da Pessoa Jurídica:  " +
               LeCampo("SELECT No_Qualificacao FROM CB_Qualificacao WHERE In_Qualificacao = ?",
                       {qualificacao});
    }
    if (forma == 6 || forma == 7) {
        if (modo == ModoCodigo)
            return LeCampo("SELECT Co_Tipo_Entidade_Imunes_Isentas FROM "
                           "CB_TIPO_ENTIDADE_IMUNES_ISENTAS WHERE in_Forma_Tributacao = ? AND "
                           "No_Tipo_Entidade_Imunes_Isentas = ?",
                           {formaTributacao, entidade});
        return "Tipo de Entidade:  " +
               LeCampo("SELECT No_Tipo_Entidade_Imunes_Isentas FROM "
                       "CB_TIPO_ENTIDADE_IMUNES_ISENTAS WHERE in_Forma_Tributacao = ? AND "
                       "Co_Tipo_Entidade_Imunes_Isentas = ?",
                       {formaTributacao, entidade});
    }
    return {};
}

QString TextoApuracaoTrimestral(const QString &codigos) {
    static const QStringList Sufixos = {"", " Real-Estimativa", " Real-Trimestral", " Presumido",
                                        " Arbitrado"};
    QStringList trimestres;
    for (int j = 1; j <= 4; ++j) {
        const QString codigo = codigos.mid(j - 1, 1);
        if (codigo == "0" || codigo == "9")
            continue;
        const int numero = codigo.isEmpty() ? 0 : codigo[0].digitValue();
        trimestres.append(Trimestre(j) + (numero >= 1 && numero <= 4 ? Sufixos[numero] : ""));
    }
    return ListaTrimestres("Apuração do IRPJ e da CSLL por trimestre:", trimestres);
}

QString TextoTrimestresArbitramento(const QString &indicadores) {
    QStringList trimestres;
    for (int j = 1; j <= 4; ++j)
        if (indicadores.mid(j - 1, 1) != "0")
            trimestres.append(Trimestre(j));
    return ListaTrimestres("Trimestres de Arbitramento:", trimestres);
}

QString TextoCaracteristicaDeclaracao(const QString &formaTributacao, const QString &qualificacao,
                                      const QString &item, const QString &valor,
                                      const QString &relacionado) {
    const QString f = formaTributacao.trimmed();
    const QString q = qualificacao.trimmed();
    const bool tributadaReal = ComLucroReal(f);
    const bool refis = relacionado == "1";
    static const QStringList Itens = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    const int numero = int(Itens.indexOf(item)) + 1;
    QString rotulo;
    bool aplica = false;
    switch (numero) {
    case 1:
        rotulo = "Operações com Exterior:  ";
        aplica = true;
        break;
    case 2:
        rotulo = "Lucro Inflacionário:  ";
        aplica = tributadaReal;
        break;
    case 3:
        rotulo = "Lucro da Exploração:  ";
        aplica = tributadaReal && q == "1";
        break;
    case 4:
        rotulo = "Participações no Exterior:  ";
        aplica = Entre(f, {"1", "3", "4", "8", "9"}) || (Entre(f, {"2", "5"}) && refis);
        break;
    case 5:
        rotulo = "Administradora de Fundos e Clubes de Investimento:  ";
        aplica = true;
        break;
    case 6:
        rotulo = "Apuração de PIS/Pasep e Cofins a Alíquotas Diferenciadas e/ou por Unidade de "
                 "Produto:  ";
        aplica = ImuneOuIsenta(f) || Entre(q, {"1", "4"});
        break;
    case 7:
        rotulo = "Ativos no Exterior:  ";
        aplica = true;
        break;
    case 8:
        rotulo = "Isenção e Redução do Imposto:  ";
        aplica = Entre(f, {"2", "5"}) && refis;
        break;
    case 9:
        rotulo = "Atividade Rural:  ";
        aplica = tributadaReal && q == "1";
        break;
    case 10:
        rotulo = "Finor/Finam/Funres:  ";
        aplica = tributadaReal && q != "0";
        break;
    default:
        break;
    }
    if (!aplica)
        return {};
    QString texto = rotulo + SimNao(valor);
    if (numero == 1 && valor == "1")
        texto += FimDeLinha +
                 "          Operações com Pessoa Vinculada/Interposta Pessoa/País com Tributação "
                 "Favorecida:  " +
                 SimNao(relacionado);
    return texto;
}

} // namespace zovi
