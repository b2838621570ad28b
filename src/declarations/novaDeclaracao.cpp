#include "declarations/novaDeclaracao.h"

#include "declarations/existenciaDeclaracao.h"
#include "platform/caixaMensagem.h"
#include "shell/estadoComandos.h"
#include "store/consulta.h"
#include "store/criticas.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/formasTributacao.h"
#include "store/imunesIsentas.h"
#include "store/mascarasExibicao.h"
#include "store/mensagens.h"
#include "store/periodosDeclaracao.h"
#include "store/regNova.h"
#include "store/textos.h"
#include "store/vinculosDados.h"

namespace zovi {

namespace {

const QString FilialMatriz = "0001";
const QString ReciboZerado = "000000000000";
constexpr int TamanhoRecibo = 12;
constexpr int PesoMaximoRecibo = 9;
constexpr int QtdGrupos = 13;
constexpr int MinimoTrimestresForma8 = 2;
constexpr int MinimoTrimestresForma9 = 3;
constexpr int MinimoTrimestresArbitramento = 2;

} // namespace

NovaDeclaracao::NovaDeclaracao() {
    for (int grupo = 1; grupo <= 11; ++grupo)
        LimpaTypeNova(grupo);
    tela.legendaAno = {AnoCalendario, AnoExercicio};
    tela.rotuloAnoEvento = "/" + AnoExercicio;
    tela.legendaDesenquadramento = "Desenquadramento em " + AnoDasDatas();
    CarregaFormaTributacao();
    VinculaDataTabelaCodigos(listaSituacaoEspecial, "CB_SITUACAO");
    ultimoPeriodoInicial.clear();
    ultimaDataEvento.clear();
    ultimaDataDesenquadramento.clear();
}

QString NovaDeclaracao::AnoDasDatas() const {
    return RegNova.In_Situacao_Declaracao == "1" ? AnoExercicio : AnoCalendario;
}

// The head office's CNPJ: the 8 typed base digits, "0001" and the 2 typed check digits.
QString NovaDeclaracao::CNPJDoCampo() const {
    const QString campo = tela.cnpj.leftJustified(10, QLatin1Char(' '));
    return AparaBrancos(campo.left(8)) + FilialMatriz + AparaBrancos(campo.mid(8, 2));
}

QString DigitosCNPJMatriz(const QString &digitos) {
    constexpr int Base = 8;
    constexpr int Valor = 10;
    const QString ramo = digitos.mid(Base, FilialMatriz.size());
    if (digitos.size() <= Valor || !FilialMatriz.startsWith(ramo))
        return digitos.left(Valor);
    if (digitos.size() <= Base + FilialMatriz.size())
        return digitos.left(Valor);
    return digitos.left(Base) + digitos.mid(Base + FilialMatriz.size(), Valor - Base);
}

// Identity ----------------------------------------------------------------------------------

void NovaDeclaracao::DigitaCNPJ(const QString &valor) {
    tela.cnpj = valor;
    AtualizaBotaoOk();
}

bool NovaDeclaracao::SaiCNPJ(DestinoFoco destino) {
    if (destino == DestinoFoco::Cancela || AparaBrancos(tela.cnpj).isEmpty())
        return false;
    const QString cnpj = CNPJDoCampo();
    if (AparaBrancos(tela.cnpj).size() == 10 && ValidaCNPJ(cnpj)) {
        RegNova.Nu_CNPJ = cnpj;
        AtualizaBotaoOk();
        return false;
    }
    ExibeMensagem("000010", Caixa::Critico);
    tela.cnpj = AparaBrancos(RegNova.Nu_CNPJ.texto().left(8) + RegNova.Nu_CNPJ.texto().mid(12, 2));
    AtualizaBotaoOk();
    return true;
}

void NovaDeclaracao::SelecionaAno(int opcao) {
    ExibeDadosNova(false);
    ultimoPeriodoInicial.clear();
    ultimaDataEvento.clear();
    ultimaDataDesenquadramento.clear();

    tela.opcaoAno = opcao;
    RegNova.In_Situacao_Declaracao = QString::number(opcao);
    tela.ipi = false;
    RegNova.In_IPI = "0";
    const QString ano = AnoDasDatas();
    tela.legendaDesenquadramento = "Desenquadramento em " + ano;

    for (int grupo = 2; grupo <= 11; ++grupo)
        LimpaTypeNova(grupo);
    tela.periodoInicial.clear();

    DefinePeriodoFinal(FormataMascara(RegNova.Da_Periodo_Final.texto(), "@@/@@/") + ano);
    tela.rotuloAno = "/" + ano + "  a";
    tela.rotuloAnoDesenquadramento = "/" + ano;

    AtualizaRegimeCumulativo();
    AtualizaSituacaoEspecial();
    AtualizaBotaoOk();
}

void NovaDeclaracao::AtualizaSituacaoEspecial() {
    tela.situacaoEspecialVisivel = false;
    tela.desenquadramentoVisivel = false;
    tela.situacaoEspecial = "0";
    tela.dataEventoVisivel = false;
    if (RegNova.In_Situacao_Declaracao == "1") {
        CarregaSituacaoEspecial();
        tela.situacaoEspecialVisivel = true;
    }
}

void NovaDeclaracao::AlteraSituacaoEspecial(const QString &codigo) {
    tela.situacaoEspecial = codigo;
    RegNova.In_Evento = codigo;
    tela.dataEventoVisivel = codigo != "0";
    AtualizaBotaoOk();
}

void NovaDeclaracao::AlteraRetificadora(bool marcada) {
    tela.retificadora = marcada;
    if (marcada) {
        RegNova.In_Retificadora = "1";
        tela.reciboHabilitado = true;
    } else {
        RegNova.In_Retificadora = "0";
        tela.recibo.clear();
        RegNova.Nu_RecDecRetificada = "";
        tela.reciboHabilitado = false;
    }
    AtualizaBotaoOk();
}

void NovaDeclaracao::DigitaRecibo(const QString &valor) {
    tela.recibo = valor;
    if (AparaBrancos(valor).isEmpty()) {
        RegNova.Nu_RecDecRetificada = "";
        AtualizaBotaoOk();
    }
}

bool NovaDeclaracao::SaiRecibo(DestinoFoco destino) {
    if (destino == DestinoFoco::Cancela)
        return false;
    const QString recibo = AparaBrancos(tela.recibo);
    bool mantemFoco = false;
    if (recibo.isEmpty()) {
        RegNova.Nu_RecDecRetificada = "";
    } else if (recibo.size() == TamanhoRecibo && recibo != ReciboZerado &&
               TipoCaracteres(recibo) == ClasseCaracteres::Digitos &&
               VerificaDigitoModulo11(recibo, 11, PesoMaximoRecibo) &&
               VerificaDigitoModulo11(recibo, 12, PesoMaximoRecibo)) {
        RegNova.Nu_RecDecRetificada = recibo;
    } else {
        ExibeMensagem("000055", Caixa::Critico);
        RegNova.Nu_RecDecRetificada = "";
        tela.recibo.clear();
        mantemFoco = true;
    }
    AtualizaBotaoOk();
    return mantemFoco;
}

// Cancel, Ok and unload -----------------------------------------------------------------------

void NovaDeclaracao::PressionaCancela() {
    const QString cnpj = RegNova.Nu_CNPJ.texto();
    tela.cnpj = AparaBrancos(cnpj.left(8) + cnpj.mid(12, 2));
    const auto quatroPrimeiros = [](const CampoFixo<8> &data) {
        return data == SemData ? QString() : data.texto().left(4);
    };
    tela.dataEvento = quatroPrimeiros(RegNova.Da_Evento);
    tela.dataDesenquadramento = quatroPrimeiros(RegNova.Da_Desenquadramento);
}

void NovaDeclaracao::Cancela() {
    DeclaracaoCriada = false;
}

bool NovaDeclaracao::BotaoOk() {
    if (RegNova.In_Situacao_Declaracao == "0") {
        RegNova.Da_Evento = SemData;
        RegNova.In_Evento = "0";
    }
    const QString campo = tela.cnpj.leftJustified(10, QLatin1Char(' '));
    RegNova.Nu_CNPJ = campo.left(8) + FilialMatriz + campo.mid(8, 2);
    if (!CriticasNovaBotaoOK())
        return false;
    return TestaExistenciaDeclaracao();
}

void NovaDeclaracao::Descarrega() {
    if (!DeclaracaoCriada || aNovaResumo[ResumoResposta] == RespostaAbrir)
        return;
    RegDeclaracao.Nu_CNPJ = RegNova.Nu_CNPJ.texto();
    RegDeclaracao.In_Situacao_Declaracao = RegNova.In_Situacao_Declaracao.texto();
    RegDeclaracao.In_Retificadora = RegNova.In_Retificadora.texto();
}

// Public operations --------------------------------------------------------------------------

void NovaDeclaracao::LimpaTypeNova(int grupo) {
    if (grupo < 1 || grupo > QtdGrupos)
        return;
    zovi::LimpaTypeNova(grupo, grupo == 10 ? AparaBrancos(tela.dataEvento) : QString());
    const QString ano = AnoDasDatas();
    switch (grupo) {
    case 2:
        tela.dataEvento.clear();
        tela.situacaoEspecial = "0";
        tela.dataEventoVisivel = false;
        break;
    case 3:
        tela.formaTributacao = "0";
        break;
    case 4:
        tela.regime = OpcaoNenhuma;
        tela.rural = false;
        tela.ficha.fill(false);
        tela.isencao = false;
        break;
    case 5:
        tela.qualificacao = "0";
        tela.apuracao = "0";
        break;
    case 6:
        ultimoPeriodoInicial.clear();
        AcertaPeriodo();
        tela.rotuloAno = "/" + ano + "  a";
        break;
    case 7:
        tela.ipi = false;
        break;
    case 8:
        tela.mesLimiteIPI = "00";
        tela.mesLimiteIPIHabilitado = false;
        break;
    case 9:
        tela.arbitramento.fill(false);
        break;
    case 10:
        tela.desenquadramento = false;
        tela.dataDesenquadramento.clear();
        tela.dataDesenquadramentoVisivel = false;
        DefinePeriodoFinal(FormataMascara(RegNova.Da_Periodo_Final.texto(), "@@/@@/") + ano);
        tela.rotuloAnoDesenquadramento = "/" + ano;
        break;
    case 11:
        tela.formaTributacao = "0";
        tela.qualificacao = "0";
        tela.apuracao = "0";
        for (QString &codigo : tela.apuracaoTrimestre)
            codigo.clear();
        tela.qualificacaoVisivel = false;
        tela.apuracaoVisivel = false;
        tela.arbitramentoVisivel = false;
        tela.apuracaoTrimestralVisivel = false;
        tela.desenquadramentoVisivel = false;
        break;
    case 12:
        for (QString &codigo : tela.apuracaoTrimestre)
            codigo.clear();
        break;
    case 13:
        tela.ret = OpcaoNenhuma;
        break;
    default:
        break;
    }
}

void NovaDeclaracao::ExibeDadosNova(bool exibe) {
    tela.dadosVisiveis = exibe;
}

void NovaDeclaracao::AtualizaBotaoOk() {
    tela.okHabilitado = false;
    const bool especial = RegNova.In_Situacao_Declaracao == "1";
    if (especial && AparaBrancos(tela.dataEvento).size() != 4)
        return;
    if (tela.desenquadramento && AparaBrancos(tela.dataDesenquadramento).size() != 4)
        return;
    if (!ValidaCNPJ(CNPJDoCampo()))
        return;
    if (especial && tela.opcaoAno == OpcaoAnoExercicio) {
        if (RegNova.In_Evento == "0" || RegNova.Da_Evento.semBrancos().size() != 8 ||
            RegNova.Da_Evento == SemData)
            return;
    } else if (!(RegNova.In_Situacao_Declaracao == "0" && tela.opcaoAno == OpcaoAnoCalendario)) {
        return;
    }
    tela.okHabilitado = TestaCamposPorFormaTributacao();
}

void NovaDeclaracao::CalculaPeriodos() {
    CalculaPeriodosDeclaracao(RegNova.Da_Periodo_Inicial, RegNova.Da_Periodo_Final,
                              tela.ipi ? "1" : "0", "0");
}

void NovaDeclaracao::AcertaPeriodo() {
    CalculaPeriodos();
    const QString periodo = RegNova.In_Trimestres_Periodo.texto();
    const bool arbitrado = RegNova.In_Forma_Tributacao == "3";
    bool desmarcou = false;
    for (int q = 0; q < QtdTrimestres; ++q) {
        // Unticking a box clears its quarter, as its click does.
        if (tela.arbitramento[q]) {
            tela.arbitramento[q] = false;
            RegNova.In_Trimestres_Arbitramento.defineCaracter(q, QLatin1Char('0'));
            desmarcou = true;
        }
        tela.trimestreArbitramentoVisivel[q] = periodo[q] != QLatin1Char('0');
        if (arbitrado)
            RegNova.In_Trimestres_Arbitramento.defineCaracter(q, periodo[q]);
    }
    if (desmarcou)
        CalculaPeriodos();

    for (int q = 0; q < QtdTrimestres; ++q) {
        tela.trimestreVisivel[q] = periodo[q] != QLatin1Char('0');
        tela.apuracaoTrimestre[q].clear();
        RegNova.In_Trimestres_Apuracao_IR_CSLL.defineCaracter(q, QLatin1Char('0'));
    }
    // The quarters' choices depend on the period: offer them anew for the new one.
    const QString forma = RegNova.In_Forma_Tributacao.texto();
    if (forma == "8" || forma == "9")
        CarregaApuraIRCSLL();

    CarregaMesesIPI();
    tela.mesLimiteIPI = "00";
    RegNova.MesLimiteIPI = "00";
}

bool NovaDeclaracao::CriticasNovaBotaoOK() {
    const QString forma = RegNova.In_Forma_Tributacao.texto();
    const qint64 trimestres = ValorTexto(RegNova.In_Qtd_Trimestres_Periodo.texto());

    if (RegNova.In_RET == "1") {
        if (QStringList{"2", "5", "6", "8", "9"}.contains(forma)) {
            ExibeMensagem("000161", Caixa::Critico);
            return false;
        }
        if (QStringList{"1", "3", "4"}.contains(forma) && RegNova.In_Qualificacao_PJ == "1") {
            ExibeMensagem("000162", Caixa::Critico);
            return false;
        }
    }
    if ((forma == "9" && trimestres < MinimoTrimestresForma9) ||
        (forma == "8" && trimestres < MinimoTrimestresForma8)) {
        ExibeMensagem("000141", Caixa::Critico);
        return false;
    }
    if (forma == "8" || forma == "9") {
        const QString codigos = RegNova.In_Trimestres_Apuracao_IR_CSLL.texto();
        const QVariant combinacao = ValorUnico(
            "SELECT 1 FROM CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL WHERE In_Refis = ? AND "
            "In_Forma_Tributacao = ? AND In_Situacao = ? AND Trimestre1 = ? AND Trimestre2 = ? "
            "AND Trimestre3 = ? AND Trimestre4 = ?",
            {RegNova.In_Refis.texto(), forma, RegNova.In_Situacao_Declaracao.texto(),
             codigos.mid(0, 1), codigos.mid(1, 1), codigos.mid(2, 1), codigos.mid(3, 1)});
        if (!combinacao.isValid()) {
            ExibeMensagem("000168", Caixa::Critico);
            return false;
        }
    }
    if ((forma == "4" || forma == "5") && trimestres < MinimoTrimestresArbitramento) {
        ExibeMensagem("000130", Caixa::Critico);
        return false;
    }
    CalculaPeriodos();
    return true;
}

bool NovaDeclaracao::RETAplicavel() const {
    const QString qualificacao = RegNova.In_Qualificacao_PJ.texto();
    const QString entidade = RegNova.In_Tipo_Entidade_Imunes_Isentas.texto();
    return (qualificacao == "2" || qualificacao == "3" || EntidadeComRET(entidade)) &&
           RegNova.In_Situacao_Declaracao == "0";
}

bool NovaDeclaracao::RegimeCumulativoAplicavel() const {
    const QString forma = RegNova.In_Forma_Tributacao.texto();
    if (forma == "6")
        return false;
    if (forma == "7") {
        const QString &entidade = RegNova.In_Tipo_Entidade_Imunes_Isentas;
        return entidade != "00" && !EntidadeDeFundos(entidade);
    }
    return RegNova.In_Qualificacao_PJ == "1" && ComLucroReal(forma);
}

} // namespace zovi
