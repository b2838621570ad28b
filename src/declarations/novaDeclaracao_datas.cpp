#include "declarations/novaDeclaracao.h"

#include "platform/caixaMensagem.h"
#include "store/criticas.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"
#include "store/mensagens.h"
#include "store/nomesCodigos.h"
#include "store/regNova.h"
#include "store/textos.h"

namespace zovi {

namespace {

const QString InicioDoAno = "0101";
const QString FimDoAno = "31/12/";
constexpr int TamanhoData = 8;
constexpr int DisposicaoSemSeparador = 0;

// Day and month both typed: four digits.
bool DiaMesCompletos(const QString &ddmm) {
    return ddmm.size() == 4 && TipoCaracteres(ddmm) == ClasseCaracteres::Digitos;
}

bool Vazio(const QString &campo) {
    return AparaBrancos(campo).isEmpty();
}

// True when the second date (DDMMAAAA) is earlier than the first.
bool Anterior(const QString &primeira, const QString &segunda) {
    return ComparaDatas(primeira, segunda, TamanhoData, DisposicaoSemSeparador) == 1;
}

QString DiaMesAno(const QString &ddmm, const QString &ano) {
    return ddmm.left(2) + "/" + ddmm.mid(2, 2) + "/" + ano;
}

} // namespace

// The period end follows its label: DDMM from the label, then the period flags. A label that
// stays as it was still restores a period end that was emptied meanwhile.
void NovaDeclaracao::DefinePeriodoFinal(const QString &rotulo) {
    const QString fim = rotulo.mid(0, 2) + rotulo.mid(3, 2);
    if (rotulo == tela.rotuloPeriodoFinal && RegNova.Da_Periodo_Final == fim)
        return;
    tela.rotuloPeriodoFinal = rotulo;
    RegNova.Da_Periodo_Final = fim;
    AcertaPeriodo();
}

// Period start -------------------------------------------------------------------------------

void NovaDeclaracao::DigitaPeriodoInicial(const QString &valor) {
    tela.periodoInicial = valor;
    if (Vazio(valor)) {
        // Once accepted, the start cannot be emptied.
        if (!ultimoPeriodoInicial.isEmpty())
            tela.periodoInicial = ultimoPeriodoInicial;
        AtualizaBotaoOk();
        return;
    }
    if (DiaMesCompletos(valor)) {
        const QString ano = AnoDasDatas();
        const QString inicio = valor + ano;
        QString mensagem;
        if (!ValidaData(inicio))
            mensagem = "000030";
        else if (RegNova.Da_Desenquadramento != SemData &&
                 Anterior(inicio, RegNova.Da_Desenquadramento))
            mensagem = "000090";
        else if (Anterior(inicio, RegNova.Da_Periodo_Final.texto() + ano))
            mensagem = "000025";
        if (!mensagem.isEmpty()) {
            ExibeMensagem(mensagem, Caixa::Critico);
            tela.periodoInicial = ultimoPeriodoInicial;
            return;
        }
    }
    AtualizaBotaoOk();
}

bool NovaDeclaracao::SaiPeriodoInicial(DestinoFoco destino) {
    if (destino != DestinoFoco::Campo)
        return false;
    const QString texto = AparaBrancos(tela.periodoInicial);
    if (texto == ultimoPeriodoInicial)
        return false;
    bool mantemFoco = false;
    if (!texto.isEmpty()) {
        if (!DiaMesCompletos(texto) || !ValidaData(texto + AnoDasDatas())) {
            ExibeMensagem("000030", Caixa::Critico);
            tela.periodoInicial = ultimoPeriodoInicial;
            AtualizaBotaoOk();
            return true;
        }
        if (texto != InicioDoAno && texto != RegNova.Da_Periodo_Inicial.texto()) {
            ExibeMensagem("000050", Caixa::Informacao);
            mantemFoco = true;
        }
        RegNova.Da_Periodo_Inicial = texto;
        AcertaPeriodo();
        ultimoPeriodoInicial = texto;
        ExibeDadosNova(true);
    }
    AtualizaTelaNova();
    AtualizaBotaoOk();
    return mantemFoco;
}

// Event date ---------------------------------------------------------------------------------

void NovaDeclaracao::DigitaDataEvento(const QString &valor) {
    tela.dataEvento = valor;
    if (!DiaMesCompletos(valor))
        return;
    const QString evento = valor + AnoExercicio;
    QString mensagem;
    if (!ValidaData(evento))
        mensagem = "000020";
    else if (RegNova.Da_Desenquadramento != SemData &&
             Anterior(RegNova.Da_Desenquadramento, evento))
        mensagem = "000027";
    else if (Anterior(RegNova.Da_Periodo_Inicial.texto() + AnoExercicio, evento))
        mensagem = "000025";
    if (!mensagem.isEmpty()) {
        ExibeMensagem(mensagem, Caixa::Critico);
        tela.dataEvento = ultimaDataEvento;
        AtualizaBotaoOk();
        return;
    }
    AtualizaRegimeCumulativo();
    AtualizaBotaoOk();
}

bool NovaDeclaracao::SaiDataEvento(DestinoFoco destino) {
    if (destino == DestinoFoco::Cancela)
        return false;
    const QString texto = AparaBrancos(tela.dataEvento);
    const bool semDesenquadramento = Vazio(tela.dataDesenquadramento);
    if (texto.isEmpty() && semDesenquadramento) {
        DefinePeriodoFinal(FimDoAno + AnoExercicio);
        ultimaDataEvento.clear();
        RegNova.Da_Periodo_Final = "";
    }
    if (texto.isEmpty()) {
        RegNova.Da_Evento = SemData;
        return false;
    }
    if (DiaMesCompletos(texto) && ValidaData(texto + AnoExercicio)) {
        RegNova.Da_Evento = texto + AnoExercicio;
        if (semDesenquadramento)
            DefinePeriodoFinal(DiaMesAno(texto, AnoExercicio));
        ultimaDataEvento = texto;
        AtualizaBotaoOk();
        return false;
    }
    ExibeMensagem("000020", Caixa::Critico);
    tela.dataEvento = ultimaDataEvento;
    AtualizaBotaoOk();
    return true;
}

// Change of regime ---------------------------------------------------------------------------

void NovaDeclaracao::AlteraDesenquadramento(bool marcada) {
    tela.desenquadramento = marcada;
    if (marcada) {
        RegNova.In_Desenquadramento = "1";
        tela.dataDesenquadramentoVisivel = true;
        const QString nome = NomeFormaTributacao(RegNova.In_Forma_Tributacao.texto(), 1);
        ExibeMensagem(RegNova.In_Situacao_Declaracao == "1" ? "000100" : "000070",
                      Caixa::Informacao, {}, nome, nome);
    } else {
        tela.dataDesenquadramentoVisivel = false;
        LimpaTypeNova(10);
    }
    AtualizaBotaoOk();
}

void NovaDeclaracao::DigitaDataDesenquadramento(const QString &valor) {
    tela.dataDesenquadramento = valor;
    const QString ano = AnoDasDatas();
    if (!DiaMesCompletos(valor)) {
        // Until the date is complete the record holds what was typed, which keeps Ok off.
        QString digitos = valor;
        RemoveCaractere(digitos, " ");
        RegNova.Da_Desenquadramento = digitos + ano;
        AtualizaBotaoOk();
        return;
    }
    const QString data = valor + ano;
    QString mensagem;
    if (!ValidaData(data))
        mensagem = "000080";
    else if (RegNova.Da_Evento != SemData && Anterior(data, RegNova.Da_Evento))
        mensagem = "000120";
    else if (Anterior(RegNova.Da_Periodo_Inicial.texto() + ano, data))
        mensagem = "000090";
    if (!mensagem.isEmpty()) {
        ExibeMensagem(mensagem, Caixa::Critico);
        tela.dataDesenquadramento = ultimaDataDesenquadramento;
        AtualizaBotaoOk();
        return;
    }
    RegNova.Da_Desenquadramento = data;
    AtualizaBotaoOk();
}

bool NovaDeclaracao::SaiDataDesenquadramento(DestinoFoco destino) {
    if (destino == DestinoFoco::Cancela)
        return false;
    const QString texto = AparaBrancos(tela.dataDesenquadramento);
    const QString evento = AparaBrancos(tela.dataEvento);
    if (evento.isEmpty() && texto.isEmpty()) {
        DefinePeriodoFinal(FimDoAno +
                           (tela.opcaoAno == OpcaoAnoCalendario ? AnoCalendario : AnoExercicio));
        ultimaDataDesenquadramento.clear();
        RegNova.Da_Periodo_Final = "";
    }
    if (!evento.isEmpty() && texto.isEmpty()) {
        DefinePeriodoFinal(DiaMesAno(evento, AnoExercicio));
        ultimaDataDesenquadramento.clear();
    }
    if (texto.isEmpty()) {
        RegNova.Da_Desenquadramento = SemData;
        return false;
    }
    const QString ano = AnoDasDatas();
    if (DiaMesCompletos(texto) && ValidaData(texto + ano)) {
        RegNova.Da_Desenquadramento = texto + ano;
        if (RegNova.Da_Periodo_Final.texto() + ano != RegNova.Da_Desenquadramento.texto())
            ExibeMensagem("000095", Caixa::Informacao);
        DefinePeriodoFinal(DiaMesAno(texto, ano));
        ultimaDataDesenquadramento = texto;
        AtualizaBotaoOk();
        return false;
    }
    ExibeMensagem("000080", Caixa::Critico);
    tela.dataDesenquadramento = ultimaDataDesenquadramento;
    AtualizaBotaoOk();
    return true;
}

} // namespace zovi
