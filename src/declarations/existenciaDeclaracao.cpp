#include "declarations/existenciaDeclaracao.h"

#include "declarations/anoAnterior.h"
#include "declarations/criacaoDeclaracao.h"
#include "declarations/pesquisaDeclaracao.h"
#include "declarations/resumoNova.h"
#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/marcasFichas.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "shell/arvoreFichas.h"
#include "shell/estadoComandos.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"
#include "store/indiceFichas.h"
#include "store/marcadores.h"
#include "store/mascarasExibicao.h"
#include "store/mensagens.h"
#include "store/regNova.h"

#include <functional>

namespace zovi {

namespace {

// Gravar flags of the recalculation: every sheet saved, or only its transported values.
constexpr int GravaFichas = -1;
constexpr int GravaSoTransportes = 0;

class ComparacaoCancelada : public JanelaComparacao {
public:
    void Exibe() override { aNovaResumo[ResumoResposta] = RespostaCancelar; }
};
JanelaComparacao *janelaInstalada = nullptr;

const QString SituacaoNormal = "0";
const QString SituacaoEspecial = "1";
const QString PainelBotoes = "1";
const QString FalhaCriacao = CodigoMensagem("000176");

constexpr int OkCancela = Caixa::OkCancela | Caixa::Informacao;
constexpr int SimNaoCancela = Caixa::SimNaoCancela | Caixa::Informacao;
constexpr int SimNao = Caixa::SimNao | Caixa::Informacao;

// The questions of the comparison dialog: the upper and lower message and the middle button.
struct PerguntaResumo {
    QString superior;
    QString inferior;
    QString botao;
};
const PerguntaResumo MesmoPerfil = {CodigoMensagem("000180"), CodigoMensagem("000185"), "&Incluir"};
const PerguntaResumo OutroPerfil = {CodigoMensagem("000190"), CodigoMensagem("000200"), "&Incluir"};
const PerguntaResumo Substituicao = {CodigoMensagem("000190"), CodigoMensagem("000195"),
                                     "A&lterar"};

QString PerguntaComparacao(const PerguntaResumo &c) {
    aNovaResumo[ResumoMensagemSuperior] = c.superior;
    aNovaResumo[ResumoPainel] = PainelBotoes;
    aNovaResumo[ResumoMensagemInferior] = c.inferior;
    aNovaResumo[ResumoBotaoMeio] = c.botao;
    Comparacao().Exibe();
    return aNovaResumo[ResumoResposta];
}

void ReportaFalha(const ErroZovi &erro) {
    if (ExibeErro(erro.Numero, erro.Descricao) == ErroNaoReportado)
        ExibeMensagem(FalhaCriacao, Caixa::Ok | Caixa::Critico, {}, qlonglong(erro.Numero));
}

// Runs the steps that write a declaration as one transaction. On a failure nothing of them
// stays in the database, the current declaration and establishment and the sheet index are
// put back, and the failure is reported.
bool ExecutaGravacao(const std::function<void()> &passos) {
    const TypeDeclaracao declaracao = RegDeclaracao;
    const TypeEstabelecimento estabelecimento = RegEstabelecimento;
    const auto indice = IndiceFichas;
    try {
        Transacao transacao;
        PonteiroAmpulheta();
        passos();
        transacao.Confirma();
        PonteiroPadrao();
        return true;
    } catch (const ErroZovi &erro) {
        RegDeclaracao = declaracao;
        RegEstabelecimento = estabelecimento;
        IndiceFichas = indice;
        RegNova.In_Declaracao = 0;
        if (RegDeclaracao.In_Declaracao != 0) {
            try {
                MontaArvoreFichas();
            } catch (const ErroZovi &) {
                IndiceFichas = indice;
            }
        }
        PonteiroPadrao();
        ReportaFalha(erro);
        return false;
    }
}

// The dialog closes with the declaration current.
bool Encerra() {
    DeclaracaoCriada = true;
    return true;
}

// The dialog closes as by its Cancel.
bool Fecha() {
    DeclaracaoCriada = false;
    return true;
}

// Last year's declaration qualifies for the copy of its closing balances.
bool AnoAnteriorTemSaldos(const QSqlRecord &anterior) {
    const TypeNova &r = RegNova;
    if (r.In_Situacao_Declaracao != SituacaoNormal || r.Da_Periodo_Inicial != "0101" ||
        anterior.value("In_Situacao_Declaracao").toString() != SituacaoNormal ||
        anterior.value("Da_Periodo_Final").toString() != "3112" ||
        anterior.value("In_Forma_Tributacao").toString() != r.In_Forma_Tributacao.texto())
        return false;
    if (r.In_Forma_Tributacao == "1")
        return anterior.value("In_Qualificacao_PJ").toString() == r.In_Qualificacao_PJ.texto();
    if (r.In_Forma_Tributacao == "7")
        return r.In_Tipo_Entidade_Imunes_Isentas == "06" &&
               anterior.value("In_Tipo_Entidade_Imunes_Isentas").toString() == "06";
    return false;
}

bool Cria() {
    if (RegNova.In_Situacao_Declaracao == SituacaoEspecial &&
        ExibeMensagem("000170", OkCancela) == Caixa::RespCancela)
        return false;

    const QString cnpj = RegNova.Nu_CNPJ.texto();
    BancoAnoAnterior anoAnterior;
    const QString pasta = anoAnterior.LocalizaDeclaracaoAnoAnterior(cnpj);
    int resposta = Caixa::RespNao;
    if (!pasta.isEmpty()) {
        resposta = ExibeMensagem("000172", SimNaoCancela, {}, "na pasta " + pasta);
        if (resposta == Caixa::RespCancela) {
            anoAnterior.FechaBancoAnoAnterior(pasta);
            return false;
        }
    }

    const bool gravada = ExecutaGravacao([&] {
        CriaNovaDeclaracao(0, 0, Caixa::RespNao);
        CarregaFields(true);
        if (resposta == Caixa::RespSim)
            anoAnterior.CopiaDadosCadastraisAnoAnterior(RegNova.In_Declaracao);
        anoAnterior.FechaBancoAnoAnterior(pasta);
        // A second look only where the first one found last year's declaration.
        const QString pastaSaldos =
            pasta.isEmpty() ? QString() : anoAnterior.LocalizaDeclaracaoAnoAnterior(cnpj);
        if (!pastaSaldos.isEmpty() &&
            AnoAnteriorTemSaldos(anoAnterior.DeclaracaoAnoAnterior.first())) {
            anoAnterior.LeSaldosAnoAnterior(cnpj);
            if ((!anoAnterior.AtivoAnoAnterior.isEmpty() ||
                 !anoAnterior.BensAnoAnterior.isEmpty()) &&
                ExibeMensagem("000173", SimNao, {}, "na pasta " + pastaSaldos) == Caixa::RespSim) {
                anoAnterior.CopiaSaldosBalancoAnoAnterior(RegNova.In_Declaracao);
                if (!anoAnterior.BensAnoAnterior.isEmpty())
                    anoAnterior.CopiaBensExteriorAnoAnterior(RegNova.In_Declaracao);
            }
        }
        anoAnterior.FechaBancoAnoAnterior(pastaSaldos);
    });
    return gravada && Encerra();
}

bool CriaDeOutraSituacao(const PesquisaDeclaracoes &pesquisa) {
    const int resposta = RegNova.In_Situacao_Declaracao == SituacaoNormal
                             ? ExibeMensagem("000175", SimNaoCancela, {}, "na pasta")
                             : ExibeMensagem("000171", SimNaoCancela);
    if (resposta == Caixa::RespCancela)
        return false;
    const bool gravada = ExecutaGravacao([&] {
        CriaNovaDeclaracao(pesquisa.DeclaracaoExistente, 0, resposta);
        CarregaFields(true);
        if (resposta == Caixa::RespSim && pesquisa.DeclaracaoExistente != 0)
            Copia_Representante_Responsavel(pesquisa.DeclaracaoExistente);
    });
    return gravada && Encerra();
}

// Include (2 to 5) and replace (7, 9): the new row carries the stored declaration's data over;
// a replacement marks its row with its case until the stored declaration is gone.
bool IncluiOuSubstitui(const PesquisaDeclaracoes &pesquisa, int caso) {
    const bool substitui = caso == OperacaoAlteracaoCaso7 || caso == OperacaoAlteracaoCaso9;
    const bool gravada = ExecutaGravacao([&] {
        const qint64 existente = pesquisa.DeclaracaoExistente;
        CriaNovaDeclaracao(existente, substitui ? caso : 0, RespostaCopia);
        CarregaFields(false);
        Copia_Representante_Responsavel(existente);
        AlteraCaracteristicasDeclaracao(caso, existente, pesquisa.CaracteristicasExistente,
                                        RegNova.In_Declaracao, pesquisa.CaracteristicasNova);
        // The new row's sheets are the stored declaration's: so are the rebuilds they await.
        aFichaAlterada.HerdaDe(existente);
        ConcluiAlteracaoCaracteristicas(caso, pesquisa.ExcluiEstabelecimentosIPI);
    });
    return gravada && Encerra();
}

bool Abre(const PesquisaDeclaracoes &pesquisa) {
    const TypeDeclaracao anterior = RegDeclaracao;
    try {
        RegDeclaracao.In_Declaracao = pesquisa.DeclaracaoExistente;
        CarregaDeclaracaoCorrente(*pesquisa.rstDeclaracao);
    } catch (const ErroZovi &erro) {
        RegDeclaracao = anterior;
        ReportaFalha(erro);
        return false;
    }
    return Encerra();
}

bool ConfirmaExistente(const PesquisaDeclaracoes &pesquisa, bool abre) {
    const TypeNova &r = RegNova;
    const int resposta =
        ExibeMensagem("000160", OkCancela, {}, FormataMascara(r.Nu_CNPJ.texto(), Mascara::CNPJ),
                      r.In_Situacao_Declaracao == SituacaoNormal ? "Normal" : "Especial em 2005",
                      r.In_Retificadora == "0" ? "Original" : "Retificadora");
    if (resposta == Caixa::RespCancela)
        return false;
    return abre ? Abre(pesquisa) : Fecha();
}

// The comparison dialog's answer: the middle button runs the action, Abrir opens the stored
// declaration or, for the open declaration's CNPJ, only closes the dialog.
bool Compara(const PesquisaDeclaracoes &pesquisa, int caso, const PerguntaResumo &pergunta,
             bool abre) {
    const QString resposta = PerguntaComparacao(pergunta);
    if (resposta == RespostaIncluirAlterar)
        return IncluiOuSubstitui(pesquisa, caso);
    if (resposta == RespostaAbrir)
        return abre ? Abre(pesquisa) : Fecha();
    return false;
}

} // namespace

JanelaComparacao &Comparacao() {
    static ComparacaoCancelada cancelada;
    return janelaInstalada ? *janelaInstalada : cancelada;
}

void DefineJanelaComparacao(JanelaComparacao *janela) {
    janelaInstalada = janela;
}

void ConcluiAlteracaoCaracteristicas(int caso, bool excluiEstabelecimentosIPI) {
    if (RegDeclaracao.In_Situacao_Declaracao == "0") {
        // Equal profiles: the sheets are as they were, only the transported values are written.
        const bool mesmoPerfil = caso == 2 || caso == 4;
        RecalculandoDeclaracao = mesmoPerfil;
        int gravar = mesmoPerfil ? GravaSoTransportes : GravaFichas;
        Recalcula_Declaracao(gravar);
    } else if (RegDeclaracao.In_Situacao_Declaracao == "1" && RegDeclaracao.In_IPI == "1" &&
               excluiEstabelecimentosIPI) {
        ExecutaComando("DELETE FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?",
                       {RegNova.In_Declaracao});
    }
}

bool TestaExistenciaDeclaracao() {
    PesquisaDeclaracoes pesquisa;
    pesquisa.ExcluiEstabelecimentosIPI = false;
    int caso = 0;
    try {
        caso = pesquisa.PesquisaDeclaracao();
    } catch (const ErroZovi &erro) {
        PonteiroPadrao();
        ReportaFalha(erro);
        return false;
    }
    switch (caso) {
    case 0:
        return Cria();
    case 1:
        return CriaDeOutraSituacao(pesquisa);
    case 2:
        return Compara(pesquisa, caso, MesmoPerfil, false);
    case 3:
        return Compara(pesquisa, caso, OutroPerfil, false);
    case 4:
        return Compara(pesquisa, caso, MesmoPerfil, true);
    case 5:
        return Compara(pesquisa, caso, OutroPerfil, true);
    case 6:
        return ConfirmaExistente(pesquisa, false);
    case 7:
        return Compara(pesquisa, caso, Substituicao, false);
    case 8:
        return ConfirmaExistente(pesquisa, true);
    case 9:
        return Compara(pesquisa, caso, Substituicao, true);
    default:
        return false;
    }
}

} // namespace zovi
