#include "declarations/novaDeclaracao.h"

#include "platform/caixaMensagem.h"
#include "store/consulta.h"
#include "store/criticas.h"
#include "store/formasTributacao.h"
#include "store/imunesIsentas.h"
#include "store/mensagens.h"
#include "store/nomesCodigos.h"
#include "store/periodosDeclaracao.h"
#include "store/regNova.h"
#include "store/textos.h"
#include "store/vinculosDados.h"

namespace zovi {

namespace {

const QString TituloApuracaoIRPJCSLL = "Apuração do IRPJ e da CSLL";
const QString TituloApuracaoCSLL = "Apuração da CSLL";
const QString TituloQualificacaoPJ = "Qualificação da Pessoa Jurídica";
const QString TituloTipoEntidade = "Tipo de Entidade";

// Box 6 governs boxes 9 to 18; box 1 governs box 8.
constexpr int FichaOperExterior = 1;
constexpr int FichaLucroExploracao = 3;
constexpr int FichaLucroExterior = 4;
constexpr int FichaFundosClubes = 5;
constexpr int FichaDiferenciadas = 6;
constexpr int FichaAtivoExterior = 7;
constexpr int FichaOperExteriorPessoa = 8;
constexpr int PrimeiraFichaProduto = 9;
constexpr int UltimaFichaProduto = 18;
constexpr int FichaFinorFinamFunres = 19;

// "select * from T where C in (?, ...)" with the codes as its values.
void DefineFonteCodigos(ControleDados &lista, const QString &tabela, const QString &coluna,
                        const QStringList &codigos) {
    lista.DefineFonte("select * from " + tabela + " where " + coluna + " in (" +
                          ListaMarcadores(codigos.size()) + ")",
                      {codigos.begin(), codigos.end()}, tabela);
}

QString CodigoOuZero(const QString &codigo) {
    return codigo.isEmpty() || codigo == "0" || codigo == "00" ? QString("0") : codigo;
}

// The flag of optional-sheet box n (1 to 19), in the record's order.
CampoFixo<1> &FlagFicha(TypeNova &r, int caixa) {
    CampoFixo<1> *flags[QtdFichasOpcionais] = {
        &r.In_Oper_Exterior,    &r.In_Lucro_Inflacionario,
        &r.In_Lucro_Exploracao, &r.In_Lucro_Exterior,
        &r.In_Fundos_Clubes,    &r.In_PisPasepCofinsDiferenciadas,
        &r.In_Ativo_Exterior,   &r.In_Oper_Exterior_Pessoa,
        &r.In_Combustiveis,     &r.In_Produtos_Farmaceuticos,
        &r.In_Pneumaticos,      &r.In_Maquinas_Agricolas,
        &r.In_Perfumaria,       &r.In_Bebidas,
        &r.In_Embalagens,       &r.In_AutoPecas,
        &r.In_ZF_Manaus,        &r.In_Papel,
        &r.In_FinorFinamFunres};
    return *flags[caixa - 1];
}

} // namespace

// Form of taxation --------------------------------------------------------------------------

void NovaDeclaracao::AlteraFormaTributacao(const QString &codigo) {
    tela.formaTributacao = codigo;
    RegNova.In_Forma_Tributacao = codigo;
    if (codigo != "0")
        tela.larguraQualificacao = codigo == "8" || codigo == "9"
                                       ? TamanhoNova::LarguraQualificacaoTrimestral
                                       : TamanhoNova::LarguraQualificacao;
    else
        tela.desenquadramentoVisivel = false;
    AtualizaTelaNova();
    AtualizaBotaoOk();
}

void NovaDeclaracao::AtualizaTelaNova() {
    for (int grupo : {4, 5, 7, 9, 10, 12, 13})
        LimpaTypeNova(grupo);
    DesmarcaFichas();
    tela.fichaHabilitada.fill(false);
    tela.retHabilitado = false;
    tela.ipiHabilitado = false;
    tela.ruralHabilitado = false;
    tela.tituloApuracao = TituloApuracaoIRPJCSLL;

    const QString forma = RegNova.In_Forma_Tributacao.texto();
    if (forma != "0" && forma != "1")
        tela.okHabilitado = false;
    const bool comQualificacao = forma >= "1" && forma <= "9";
    if (comQualificacao)
        CarregaQualificacao();
    tela.qualificacaoVisivel = comQualificacao;
    tela.apuracaoVisivel = forma == "1" || forma == "4" || ImuneOuIsenta(forma);
    if (ImuneOuIsenta(forma))
        tela.tituloApuracao = TituloApuracaoCSLL;
    if (tela.apuracaoVisivel)
        CarregaApuracao();
    tela.arbitramentoVisivel = forma == "4" || forma == "5";
    tela.desenquadramentoVisivel = ImuneOuIsenta(forma);
    if (forma == "3")
        RegNova.In_Trimestres_Arbitramento = RegNova.In_Trimestres_Periodo.texto();
    if (forma == "8" || forma == "9") {
        CarregaApuraIRCSLL();
        tela.apuracaoTrimestralVisivel = true;
    } else if (forma != "0") {
        tela.apuracaoTrimestralVisivel = false;
    }
    AtualizaRegimeCumulativo();
}

void NovaDeclaracao::AtualizaRegimeCumulativo() {
    tela.regimeHabilitado = RegimeCumulativoAplicavel() && RegNova.In_Situacao_Declaracao == "0";
}

void NovaDeclaracao::AlteraApuracao(const QString &codigo) {
    tela.apuracao = codigo;
    RegNova.In_Forma_Apuracao = codigo;
    AtualizaBotaoOk();
}

void NovaDeclaracao::AlteraApuracaoTrimestre(int trimestre, const QString &codigo) {
    tela.apuracaoTrimestre[trimestre - 1] = codigo;
    RegNova.In_Trimestres_Apuracao_IR_CSLL.defineCaracter(trimestre - 1, CodigoOuZero(codigo)[0]);
    CalculaPeriodos();
    AtualizaBotaoOk();
}

void NovaDeclaracao::AlteraArbitramento(int trimestre, bool marcada) {
    const int q = trimestre - 1;
    tela.arbitramento[q] = marcada;
    RegNova.In_Trimestres_Arbitramento.defineCaracter(q, QLatin1Char(marcada ? '1' : '0'));
    // Arbitrating every quarter of the period is form 3, not 4 or 5.
    if (marcada && RegNova.In_Trimestres_Arbitramento.texto().count('1') ==
                       ValorTexto(RegNova.In_Qtd_Trimestres_Periodo.texto())) {
        ExibeMensagem("000140", Caixa::Critico);
        RegNova.In_Trimestres_Arbitramento.defineCaracter(q, QLatin1Char('0'));
        tela.arbitramento[q] = false;
    }
    CalculaPeriodos();
    AtualizaBotaoOk();
}

// Code lists ---------------------------------------------------------------------------------

void NovaDeclaracao::CarregaFormaTributacao() {
    VinculaDataTabelaCodigos(listaFormaTributacao, "CB_FORMA_TRIBUTACAO");
}

void NovaDeclaracao::CarregaSituacaoEspecial() {
    const QString forma = RegNova.In_Forma_Tributacao.texto();
    if ((forma >= "1" && forma <= "5") || forma == "7")
        listaSituacaoEspecial.DefineFonte("select * from CB_SITUACAO where In_Situacao <> ?", {"6"},
                                          "CB_SITUACAO");
    else
        listaSituacaoEspecial.DefineFonte("select * from CB_SITUACAO", {}, "CB_SITUACAO");
    listaSituacaoEspecial.Atualiza();
}

void NovaDeclaracao::CarregaApuracao() {
    const QString forma = RegNova.In_Forma_Tributacao.texto();
    const bool tributada = forma >= "1" && forma <= "5";
    DefineFonteCodigos(listaApuracao, "CB_Periodicidade", "In_Periodicidade",
                       tributada ? QStringList{"0", "1", "2"} : QStringList{"0", "1", "2", "3"});
    listaApuracao.Atualiza();
}

QStringList NovaDeclaracao::CodigosApuracaoTrimestre(int trimestre) const {
    const bool refis = RegNova.In_Refis == "1";
    const bool especial = RegNova.In_Situacao_Declaracao == "1";
    const QString periodo = RegNova.In_Trimestres_Periodo.texto();
    const auto noPeriodo = [&periodo](int q) { return periodo[q - 1] != QLatin1Char('0'); };
    // Under Refis real profit by estimate ("1") joins the quarterly real profit.
    const auto comRefis = [refis](QStringList codigos) {
        if (refis)
            codigos.insert(1, "1");
        return codigos;
    };

    if (RegNova.In_Forma_Tributacao == "8") {
        switch (trimestre) {
        case 1:
            return {"0", "3"};
        case 2:
            if (especial && !noPeriodo(3) && !noPeriodo(4))
                return comRefis({"0", "2"});
            if (especial && noPeriodo(3) && !noPeriodo(4))
                return comRefis({"0", "2", "3"});
            if (!noPeriodo(1))
                return {"0", "3"};
            return comRefis({"0", "2", "3"});
        case 3:
            if (especial && !noPeriodo(4))
                return comRefis({"0", "2"});
            if (noPeriodo(1) || noPeriodo(2))
                return comRefis({"0", "2", "3"});
            return {"0", "3"};
        default:
            return comRefis({"0", "2"});
        }
    }
    switch (trimestre) {
    case 1:
        return {"0", "3", "4"};
    case 2:
        if (!noPeriodo(1))
            return {"0", "3", "4"};
        return comRefis({"0", "2", "3", "4"});
    case 3:
        if (especial && !noPeriodo(4))
            return comRefis({"0", "2", "4"});
        return comRefis({"0", "2", "3", "4"});
    default:
        return comRefis({"0", "2", "4"});
    }
}

void NovaDeclaracao::CarregaApuraIRCSLL() {
    for (int q = 1; q <= QtdTrimestres; ++q) {
        DefineFonteCodigos(listaTrimestre[q - 1], "CB_Apuracao_Trimestral", "In_Apuracao_Trimestre",
                           CodigosApuracaoTrimestre(q));
        listaTrimestre[q - 1].Atualiza();
    }
}

void NovaDeclaracao::CarregaQualificacao() {
    const QString forma = RegNova.In_Forma_Tributacao.texto();
    const bool refis = RegNova.In_Refis == "1";
    if (ImuneOuIsenta(forma)) {
        tela.qualificacaoPorEntidade = true;
        tela.tituloQualificacao = TituloTipoEntidade;
        QString sql = "select * from CB_TIPO_ENTIDADE_IMUNES_ISENTAS where ";
        QVariantList valores;
        // Refis leaves out the pension funds and the savings and loan associations.
        if (refis) {
            for (const QString &entidade : TiposEntidadeDeFundos) {
                sql += "Co_Tipo_Entidade_Imunes_Isentas <> ? and ";
                valores.append(entidade);
            }
        }
        sql += "In_Forma_Tributacao = ? order by Nu_Ordem";
        valores.append(forma);
        listaTipoEntidade.DefineFonte(sql, valores, "CB_TIPO_ENTIDADE_IMUNES_ISENTAS");
        listaTipoEntidade.Atualiza();
        return;
    }
    tela.qualificacaoPorEntidade = false;
    tela.tituloQualificacao = TituloQualificacaoPJ;
    if (!refis && (forma == "1" || forma == "3" || forma == "4"))
        listaQualificacao.DefineFonte("select * from CB_Qualificacao", {}, "CB_Qualificacao");
    else if (refis || forma == "2" || forma == "5" || forma == "8" || forma == "9")
        DefineFonteCodigos(listaQualificacao, "CB_Qualificacao", "In_Qualificacao",
                           {"0", "1", "4"});
    if (!listaQualificacao.Fonte().isEmpty())
        listaQualificacao.Atualiza();
}

void NovaDeclaracao::CarregaMesesIPI() {
    listaMesesIPI.DefineFonte("select * from CB_PAMES where (CAST(In_Mes AS INTEGER) <= ? and "
                              "CAST(In_Mes AS INTEGER) >= ?) or In_Mes = ?",
                              {ValorTexto(RegNova.Da_Periodo_Final.texto().mid(2, 2)),
                               ValorTexto(RegNova.Da_Periodo_Inicial.texto().mid(2, 2)), "00"},
                              "CB_PAMES");
    listaMesesIPI.Atualiza();
}

// Completeness behind the Ok button ------------------------------------------------------------

bool NovaDeclaracao::TestaCamposPorFormaTributacao() const {
    const QString inicio = RegNova.Da_Periodo_Inicial.semBrancos();
    const QString ano = AnoDasDatas();
    if (inicio.size() != 4 || !ValidaData(inicio + ano) ||
        ComparaDatas(inicio + ano, RegNova.Da_Periodo_Final.texto() + ano, 8, 0) == 1)
        return false;

    const QString forma = RegNova.In_Forma_Tributacao.texto();
    const bool qualificada = RegNova.In_Qualificacao_PJ != "0";
    const bool arbitrada = RegNova.In_Trimestres_Arbitramento.texto().contains('1');
    const bool anualOuTrimestral = RegNova.In_Forma_Apuracao != "0";
    bool completa = false;
    if (forma == "1")
        completa = qualificada && anualOuTrimestral;
    else if (forma == "2" || forma == "3")
        completa = qualificada;
    else if (forma == "4")
        completa = qualificada && anualOuTrimestral && arbitrada;
    else if (forma == "5")
        completa = qualificada && arbitrada;
    else if (ImuneOuIsenta(forma))
        completa = RegNova.In_Tipo_Entidade_Imunes_Isentas != "00" && anualOuTrimestral &&
                   (RegNova.In_Desenquadramento == "0" ||
                    (RegNova.In_Desenquadramento == "1" &&
                     RegNova.Da_Desenquadramento.semBrancos().size() == 8 &&
                     RegNova.Da_Desenquadramento != SemData));
    else if (forma == "8" || forma == "9") {
        completa = qualificada;
        const QString periodo = RegNova.In_Trimestres_Periodo.texto();
        const QString codigos = RegNova.In_Trimestres_Apuracao_IR_CSLL.texto();
        for (int q = 0; q < QtdTrimestres; ++q)
            if (periodo[q] != QLatin1Char('0') && codigos[q] == QLatin1Char('0'))
                completa = false;
    }
    if (!completa)
        return false;

    if (RegNova.In_Retificadora == "1" && RegNova.Nu_RecDecRetificada.semBrancos().isEmpty())
        return false;
    const bool normal = RegNova.In_Situacao_Declaracao == "0";
    if (RegimeCumulativoAplicavel() && normal && RegNova.In_PisPasepCofinsRegimeCumulativo != "1" &&
        RegNova.In_PisPasepCofinsRegimeCumulativo != "2")
        return false;
    if (RegNova.In_PisPasepCofinsDiferenciadas == "1") {
        bool produto = false;
        for (int caixa = PrimeiraFichaProduto; caixa <= UltimaFichaProduto; ++caixa)
            produto = produto || FlagFicha(RegNova, caixa) == "1";
        if (!produto)
            return false;
    }
    if (RegNova.In_IPI == "1" && RegNova.In_IPI_Mensal != "0" &&
        !(RegNova.In_IPI_Mensal == "1" && RegNova.MesLimiteIPI != "00"))
        return false;
    if (RETAplicavel() && RegNova.In_RET != "1" && RegNova.In_RET != "2")
        return false;
    return true;
}

// Qualification and options -------------------------------------------------------------------

void NovaDeclaracao::DesmarcaFichas() {
    for (int caixa = 1; caixa <= QtdFichasOpcionais; ++caixa) {
        tela.ficha[caixa] = false;
        FlagFicha(RegNova, caixa) = "0";
    }
}

void NovaDeclaracao::DefineRET() {
    if (RETAplicavel()) {
        RegNova.In_RET = "0";
        tela.ret = OpcaoNenhuma;
        tela.retHabilitado = true;
    } else {
        LimpaTypeNova(13);
        tela.retHabilitado = false;
    }
}

void NovaDeclaracao::AlteraQualificacao(const QString &codigo) {
    const auto desabilitaOpcoes = [this] {
        for (int grupo : {4, 7, 8, 13})
            LimpaTypeNova(grupo);
        tela.ruralHabilitado = false;
    };
    desabilitaOpcoes();
    tela.isencaoHabilitada = false;
    tela.fichaHabilitada.fill(false);
    tela.ipiHabilitado = false;
    tela.qualificacao = codigo;

    if (CodigoOuZero(codigo) == "0") {
        RegNova.In_Qualificacao_PJ = "0";
        RegNova.In_Tipo_Entidade_Imunes_Isentas = "00";
        desabilitaOpcoes();
        AtualizaBotaoOk();
        return;
    }
    LimpaTypeNova(4);
    const QString forma = RegNova.In_Forma_Tributacao.texto();
    const bool normal = RegNova.In_Situacao_Declaracao == "0";
    auto &habilitada = tela.fichaHabilitada;
    const auto habilita = [&habilitada](std::initializer_list<int> caixas) {
        for (int caixa : caixas)
            habilitada[caixa] = true;
    };

    if (!ImuneOuIsenta(forma)) {
        RegNova.In_Qualificacao_PJ = codigo;
        RegNova.In_Tipo_Entidade_Imunes_Isentas = "00";
        habilita({FichaAtivoExterior});
        const bool geral = codigo == "1";
        habilitada[FichaDiferenciadas] = geral && normal;
        tela.ipiHabilitado = true;
        if (forma == "1" || forma == "4") {
            if (geral) {
                habilita({1, 2, 3, 4, 5, 7, FichaFinorFinamFunres});
                tela.ruralHabilitado = true;
            } else {
                habilita({1, 2, 4, 5, 7, FichaFinorFinamFunres});
            }
        } else if (forma == "3") {
            habilita({FichaOperExterior, FichaLucroExterior, FichaFundosClubes});
        } else if (forma == "2" || forma == "5") {
            habilita({FichaOperExterior, FichaFundosClubes});
            tela.isencaoHabilitada = RegNova.In_Refis == "1";
        } else if (forma == "8" || forma == "9") {
            habilita({FichaOperExterior, 2, FichaFundosClubes, FichaFinorFinamFunres});
            habilitada[FichaLucroExploracao] = geral;
            tela.ruralHabilitado = true;
        }
    } else {
        RegNova.In_Tipo_Entidade_Imunes_Isentas = codigo;
        RegNova.In_Qualificacao_PJ = "0";
        DesmarcaFichas();
        const bool foraDoRefis = EntidadeDeFundos(codigo);
        habilitada[FichaDiferenciadas] = !foraDoRefis && normal;
        habilitada[FichaFundosClubes] = foraDoRefis;
        habilitada[FichaAtivoExterior] = true;
        tela.ipiHabilitado = true;
        tela.ruralHabilitado = false;
        habilitada[FichaFinorFinamFunres] = false;
    }
    DefineRET();
    AtualizaRegimeCumulativo();
    habilitada[FichaLucroExterior] =
        !(ImuneOuIsenta(forma) || ((forma == "2" || forma == "5") && RegNova.In_Refis != "1"));
    AtualizaBotaoOk();
}

void NovaDeclaracao::AlteraFicha(int caixa, bool marcada) {
    tela.ficha[caixa] = marcada;
    FlagFicha(RegNova, caixa) = marcada ? "1" : "0";
    const auto governa = [this](int mestra, int primeira, int ultima) {
        if (!tela.fichaHabilitada[mestra])
            return;
        for (int dependente = primeira; dependente <= ultima; ++dependente) {
            tela.fichaHabilitada[dependente] = tela.ficha[mestra];
            if (!tela.ficha[mestra]) {
                tela.ficha[dependente] = false;
                FlagFicha(RegNova, dependente) = "0";
            }
        }
    };
    governa(FichaOperExterior, FichaOperExteriorPessoa, FichaOperExteriorPessoa);
    governa(FichaDiferenciadas, PrimeiraFichaProduto, UltimaFichaProduto);
    if (caixa == FichaAtivoExterior && marcada) {
        const QString nome = NomeFormaTributacao(RegNova.In_Forma_Tributacao.texto(), 1);
        ExibeMensagem("000110", Caixa::Informacao, {}, nome, nome);
    }
    AtualizaBotaoOk();
}

void NovaDeclaracao::AlteraRefis(bool marcada) {
    tela.refis = marcada;
    RegNova.In_Refis = marcada ? "1" : "0";
    LimpaTypeNova(11);
    AtualizaTelaNova();
    CarregaFormaTributacao();
    AtualizaBotaoOk();
}

void NovaDeclaracao::AlteraPaes(bool marcada) {
    tela.paes = marcada;
    RegNova.In_Paes = marcada ? "1" : "0";
    AtualizaBotaoOk();
}

void NovaDeclaracao::AlteraRET(int opcao) {
    tela.ret = opcao;
    RegNova.In_RET = QString::number(opcao);
    AtualizaBotaoOk();
}

void NovaDeclaracao::AlteraRegime(int opcao) {
    tela.regime = opcao;
    RegNova.In_PisPasepCofinsRegimeCumulativo = QString::number(opcao);
    AtualizaBotaoOk();
}

void NovaDeclaracao::AlteraIsencao(bool marcada) {
    tela.isencao = marcada;
    RegNova.In_Isencao_Reducao = marcada ? "1" : "0";
    AtualizaBotaoOk();
}

void NovaDeclaracao::AlteraRural(bool marcada) {
    tela.rural = marcada;
    RegNova.In_AtivRural = marcada ? "1" : "0";
    AtualizaBotaoOk();
}

void NovaDeclaracao::AlteraIPI(bool marcada) {
    tela.ipi = marcada;
    RegNova.In_IPI = marcada ? "1" : "0";
    if (!marcada)
        LimpaTypeNova(7);
    AtualizaBotaoOk();
}

} // namespace zovi
