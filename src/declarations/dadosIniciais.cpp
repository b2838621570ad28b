#include "declarations/dadosIniciais.h"

#include "store/consulta.h"
#include "store/descricoes.h"
#include "store/formasTributacao.h"
#include "store/imunesIsentas.h"
#include "store/mascarasExibicao.h"
#include "store/nomesCodigos.h"
#include "store/textos.h"

namespace zovi {

namespace {

const QString FimLinha = "\r\n";
const QString Sim = "SIM";
const QString Nao = "NÃO";

// "SIM" for a flag of value 1, "NÃO" for 0, nothing for any other value.
QString SimNaoDoValor(const QString &indicador) {
    switch (ValorTexto(indicador)) {
    case 1:
        return Sim;
    case 0:
        return Nao;
    default:
        return {};
    }
}

QString ComoData(const QString &texto) {
    return FormataMascara(texto, Mascara::Data);
}

QString ListaProdutos(const TypeDeclaracao &d) {
    const auto espacos = [](int n) { return QString(n, QLatin1Char(' ')); };
    return "Combustíveis: " + SimNaoDoValor(d.In_Combustiveis) + espacos(8) +
           "Prod. Farmacêuticos: " + SimNaoDoValor(d.In_Produtos_Farmaceuticos) + espacos(8) +
           "Máq. Agrícolas e Veíc. Automotores: " + SimNaoDoValor(d.In_Maquinas_Agricolas) +
           espacos(5) + "Autopeças: " + SimNaoDoValor(d.In_AutoPecas) + FimLinha +
           "Pneumáticos: " + SimNaoDoValor(d.In_Pneumaticos) + espacos(9) +
           "Bebidas: " + SimNaoDoValor(d.In_Bebidas) + espacos(32) +
           "Prod. Perfumaria/Toucador/Cosméticos: " + SimNaoDoValor(d.In_Perfumaria) + espacos(30) +
           "Embalagens: " + SimNaoDoValor(d.In_Embalagens) + espacos(11) +
           "Prod. Fabric. na Z.F.M.: " + SimNaoDoValor(d.In_ZF_Manaus) + espacos(7) +
           "Papel Imune: " + SimNaoDoValor(d.In_Papel);
}

// The month of the last "1" in the months of IPI, by its number in CB_PAMES.
QString MesLimiteIPI(const TypeDeclaracao &d) {
    const int mes = int(d.In_IPI_Meses.texto().lastIndexOf(QLatin1Char('1'))) + 1;
    const QVariant nome =
        ValorUnico("SELECT No_NoMes FROM CB_PAMES WHERE CAST(In_Mes AS INTEGER) = ?", {mes});
    return nome.isNull() ? QString() : nome.toString();
}

void MostraNoFrame5(TextosDadosIniciais &t, int rotulo) {
    t.Frame5 = true;
    t.rotuloFrame5 = rotulo;
}

} // namespace

void Carrega_aTexto(QStringList &aTexto) {
    aTexto = QStringList(TextosDadosIniciais::QtdTextos);
    aTexto[0] = "Ano-calendário:  ";
    aTexto[1] = "Situação Especial:  ";
    aTexto[2] = "Retificadora:  ";
    aTexto[3] = "Nº do Recibo da ZOVI a ser Retificada:  ";
    aTexto[4] = "Período:  ";
    aTexto[5] = "Forma de Tributação do Lucro:  ";
    aTexto[7] = "Apuração do IRPJ e da CSLL:  ";
    aTexto[8] = "Desenquadramento:  ";
    aTexto[9] = "Apuração de Resultados Provenientes da Atividade Rural:  ";
    aTexto[10] = "Apuração e Informações de IPI no Período:  ";
    aTexto[11] = "Mês em que Ultrapassou o Limite:  ";
    aTexto[12] = "Trimestres de Arbitramento:";
    aTexto[13] = "CNPJ:  ";
    aTexto[14] = "Data do Evento:  ";
    aTexto[16] = "Operações com Exterior:  ";
    aTexto[17] = "Operações com Pessoa Vinculada/Interposta Pessoa/País com Tributação "
                 "Favorecida:  ";
    aTexto[18] = "Lucro Inflacionário:  ";
    aTexto[19] = "Lucro da Exploração:  ";
    aTexto[20] = "Participações no Exterior:  ";
    aTexto[21] = "Administradora de Fundos e Clubes de Investimentos:  ";
    aTexto[22] = "Optante pelo Refis:  ";
    aTexto[23] = "Apuração do IRPJ e da CSLL por trimestre:  ";
    aTexto[24] = "Apuração de PIS/Pasep e Cofins a Alíquotas Diferenciadas e/ou por Unidade de "
                 "Produto:  ";
    aTexto[25] = "Isenção e Redução do Imposto:  ";
    aTexto[26] = "Optante pelo RET:  ";
    aTexto[27] = "Ativos no Exterior:  ";
    aTexto[32] = "Finor/Finam/Funres: ";
    aTexto[33] = "Optante pelo Paes: ";
}

void Atualiza_aTexto(TextosDadosIniciais &t, const TypeDeclaracao &d) {
    QStringList &a = t.aTexto;
    const QString forma = d.In_Forma_Tributacao;
    const QString qualificacao = d.In_Qualificacao_PJ;
    const QString entidade = d.In_Tipo_Entidade_Imunes_Isentas;
    const bool imune = ImuneOuIsenta(forma);
    const QString ano = AnoDaSituacao(d.In_Situacao_Declaracao);
    const bool especial = d.In_Situacao_Declaracao == "1";
    const auto item = [&](const char *numero, const QString &valor, const QString &relacionado,
                          const QString &q) {
        return TextoCaracteristicaDeclaracao(forma, q, numero, valor, relacionado);
    };
    t.Frame5 = false;
    t.rotuloFrame5 = -1;

    a[0] += ano;
    a[1] = especial ? a[1] + NomeSituacao(d.In_Evento, 1) : QString();
    a[2] += SimNaoDoValor(d.In_Retificadora);
    a[3] = d.In_Retificadora == "1"
               ? a[3] + FormataMascara(d.Nu_RecDecRetificada.texto(), Mascara::ReciboRetificada)
               : QString();
    a[4] += ComoData(d.Da_Periodo_Inicial.texto() + ano) + "    a    " +
            ComoData(d.Da_Periodo_Final.texto() + ano);
    a[5] += NomeFormaTributacao(forma, 1);
    a[6] = TextoQualificacaoPJ(forma, qualificacao, entidade, 0);

    const QString apuracao = d.In_Forma_Apuracao;
    if (apuracao != "0" && !QStringList{"2", "3", "5", "8", "9"}.contains(forma)) {
        if (imune)
            a[7] = "Apuração da CSLL:  ";
        if (apuracao == "1")
            a[7] += "Anual";
        else if (apuracao == "2")
            a[7] += "Trimestral";
        else if (apuracao == "3")
            a[7] += "Desobrigada";
    } else {
        a[7].clear();
    }

    if (imune) {
        a[8] += d.In_Desenquadramento == "1"
                    ? Sim + "              Data:  " + ComoData(d.Da_Desenquadramento)
                    : QString("NÃO ");
        MostraNoFrame5(t, 8);
    } else {
        a[8].clear();
    }
    if (!imune)
        a[9] = item("9", d.In_AtivRural, {}, qualificacao);
    a[10] += d.In_IPI == "1" ? Sim : Nao;
    a[11] = d.In_IPI == "1" && d.In_IPI_Mensal == "1" ? a[11] + MesLimiteIPI(d) : QString();
    if (forma == "4" || forma == "5") {
        a[12] = TextoTrimestresArbitramento(d.In_Trimestres_Arbitramento);
        MostraNoFrame5(t, 12);
    } else {
        a[12].clear();
    }
    a[13] += FormataMascara(d.Nu_CNPJ.texto(), Mascara::CNPJ);
    a[14] = especial ? a[14] + ComoData(d.Da_Evento) : QString();
    if (!imune) {
        a[16] += d.In_Oper_Exterior == "1" ? Sim : Nao;
        a[17] = d.In_Oper_Exterior == "1" ? a[17] + (d.In_Oper_Exterior_Pessoa == "1" ? Sim : Nao)
                                          : QString();
        a[18] = item("2", d.In_Lucro_Inflacionario, {}, qualificacao);
        a[19] = item("3", d.In_Lucro_Exploracao, {}, qualificacao);
        a[20] = item("4", d.In_Lucro_Exterior, d.In_Refis, qualificacao);
        a[21] = item("5", d.In_Fundos_Clubes, {}, qualificacao);
    } else if (EntidadeDeFundos(entidade)) {
        a[21] = item("5", d.In_Fundos_Clubes, {}, entidade);
    }
    a[22] += SimNaoDoValor(d.In_Refis);
    if (forma == "8" || forma == "9") {
        a[23] = TextoApuracaoTrimestral(d.In_Trimestres_Apuracao_IR_CSLL);
        MostraNoFrame5(t, 23);
    } else {
        a[23].clear();
    }
    if (!imune)
        a[24] = d.In_Situacao_Declaracao == "0"
                    ? item("6", d.In_PisPasepCofinsDiferenciadas, {}, qualificacao)
                    : QString();
    else
        a[24] = EntidadeDeFundos(entidade)
                    ? QString()
                    : item("6", d.In_PisPasepCofinsDiferenciadas, {}, qualificacao);
    if (!imune)
        a[25] = item("8", d.In_Isencao_Reducao, d.In_Refis, qualificacao);
    if (d.In_RET == "0")
        a[26].clear();
    else if (d.In_RET == "1")
        a[26] += Sim;
    else if (d.In_RET == "2")
        a[26] += Nao;
    a[27] += SimNaoDoValor(d.In_Ativo_Exterior);
    const bool produtos =
        imune ? !EntidadeDeFundos(entidade) : d.In_PisPasepCofinsDiferenciadas == "1";
    a[28] = produtos ? ListaProdutos(d) : QString();
    if (!imune) {
        const QString regime = d.In_PisPasepCofinsRegimeCumulativo;
        QString texto = FimLinha;
        if (regime == "1")
            texto = "Apuração do PIS/Pasep e Cofins - Regime Cumulativo";
        else if (regime == "2")
            texto = "Apuração do PIS/Pasep e Cofins - Regime Não-Cumulativo";
        a[29] = texto + FimLinha;
    } else {
        a[29].clear();
    }
    if (!imune)
        a[32] = item("10", d.In_FinorFinamFunres, {}, qualificacao);
    a[33] += SimNaoDoValor(d.In_Paes);

    if (!imune) {
        t.Frame2 = t.Frame3 = t.Frame4 = true;
        t.Frame6 = !a[24].isEmpty();
        t.Frame3 = !AparaBrancos(a[20] + a[25] + a[18] + a[19] + a[9] + a[32]).isEmpty();
    } else {
        t.Frame2 = t.Frame3 = false;
        t.Frame4 = EntidadeDeFundos(entidade);
    }
}

TextosDadosIniciais MontaTextosDadosIniciais(const TypeDeclaracao &d) {
    TextosDadosIniciais t;
    Carrega_aTexto(t.aTexto);
    Atualiza_aTexto(t, d);
    t.caixaMetodo = d.In_PisPasepCofinsRegimeCumulativo == "2" && d.In_Situacao_Declaracao == "0";
    if (t.caixaMetodo) {
        t.aTexto[30] = "Método de Determinação dos Créditos de PIS/Pasep e Cofins não-cumulativos";
        t.aTexto[31] = "Incidência Não-Cumulativa sobre Receita Parcial e/ou Receita de Exportação";
    }
    return t;
}

void GravaMetodo(const QString &metodo) {
    RegDeclaracao.In_Metodo = metodo;
    ExecutaComando("UPDATE DECLARACAO SET In_Metodo = ? WHERE In_Declaracao = ?",
                   {RegDeclaracao.In_Metodo.texto(), RegDeclaracao.In_Declaracao});
}

} // namespace zovi
