#pragma once

#include "store/campoFixo.h"
#include "store/controleDados.h"

#include <QString>

#include <array>

namespace zovi {

// Where the focus goes when a field of the new-declaration dialog is left: the Cancel button
// and the help button skip the field's check.
enum class DestinoFoco { Campo, Cancela, Ajuda };

constexpr int QtdFichasOpcionais = 19;
constexpr int QtdTrimestres = 4;

// Year options of the dialog (their index is In_Situacao_Declaracao).
constexpr int OpcaoAnoCalendario = 0;
constexpr int OpcaoAnoExercicio = 1;

// Answers of the RET and regime options: none chosen, the first or the second option.
constexpr int OpcaoNenhuma = 0;

// Sizes of the new-declaration window, in twips.
namespace TamanhoNova {
constexpr int Topo = 900;
constexpr int AlturaPequena = 3420;
constexpr int AlturaGrande = 8010;
constexpr int TopoBotoesPequena = 2040;
constexpr int TopoBotoesGrande = 6810;
constexpr int LarguraQualificacao = 6585;
constexpr int LarguraQualificacaoTrimestral = 4935;
} // namespace TamanhoNova

// What the new-declaration dialog shows. The masked fields hold their typed digits by
// position, a blank where none was typed; a list holds the code of its chosen row ("" none).
struct TelaNova {
    bool dadosVisiveis = false;
    bool okHabilitado = false;

    QString cnpj;                 // 8 base digits and 2 check digits
    QString periodoInicial;       // DDMM
    QString dataEvento;           // DDMM
    QString dataDesenquadramento; // DDMM
    QString recibo;               // 12 digits

    std::array<QString, 2> legendaAno;
    int opcaoAno = OpcaoAnoCalendario;
    QString rotuloAno;          // after the period start: "/2004  a"
    QString rotuloPeriodoFinal; // last day of the period, DD/MM/AAAA
    QString rotuloAnoEvento;    // "/2005"
    QString rotuloAnoDesenquadramento;
    QString legendaDesenquadramento;

    bool situacaoEspecialVisivel = false;
    QString situacaoEspecial = "0";
    bool dataEventoVisivel = false;

    bool retificadora = false;
    bool reciboHabilitado = false;
    bool refis = false;
    bool paes = false;

    QString formaTributacao = "0";
    bool qualificacaoVisivel = false;
    bool qualificacaoPorEntidade = false; // entity types of forms 6 and 7
    QString tituloQualificacao;
    int larguraQualificacao = TamanhoNova::LarguraQualificacaoTrimestral;
    QString qualificacao = "0";
    bool apuracaoVisivel = false;
    QString tituloApuracao;
    QString apuracao = "0";
    bool arbitramentoVisivel = false;
    std::array<bool, QtdTrimestres> trimestreArbitramentoVisivel{};
    std::array<bool, QtdTrimestres> arbitramento{};
    bool apuracaoTrimestralVisivel = false;
    std::array<bool, QtdTrimestres> trimestreVisivel{};
    std::array<QString, QtdTrimestres> apuracaoTrimestre;
    bool desenquadramentoVisivel = false;
    bool desenquadramento = false;
    bool dataDesenquadramentoVisivel = false;

    bool retHabilitado = false;
    int ret = OpcaoNenhuma; // 1 "Sim", 2 "Não"
    bool regimeHabilitado = false;
    int regime = OpcaoNenhuma; // 1 cumulative, 2 non-cumulative
    // Optional-sheet boxes 1 to 19 (element 0 unused).
    std::array<bool, QtdFichasOpcionais + 1> fichaHabilitada{};
    std::array<bool, QtdFichasOpcionais + 1> ficha{};
    bool ipiHabilitado = false;
    bool ipi = false;
    bool ruralHabilitado = false;
    bool rural = false;
    bool isencaoHabilitada = false;
    bool isencao = false;
    QString mesLimiteIPI = "00";
    bool mesLimiteIPIHabilitado = false;
};

// The CNPJ field holds the 8 base digits and the 2 check digits around the fixed "0001". The
// digits typed or pasted in sequence give that value: 10 or fewer as they come; a whole CNPJ of
// the head office (14 digits with "0001" after the base) has its branch skipped, while its
// digits are still arriving too.
QString DigitosCNPJMatriz(const QString &digitos);

// The rules of the new-declaration dialog over RegNova: every accepted field goes into the
// record at once; the dialog forwards each user action here and redraws from Tela(). The
// operations that leave a field answer true when the field keeps the focus.
class NovaDeclaracao {
public:
    // The dialog's load: RegNova cleared, the form-of-taxation and special-situation lists
    // loaded. Needs the program's database and the two years.
    NovaDeclaracao();

    const TelaNova &Tela() const { return tela; }

    ControleDados &ListaFormaTributacao() { return listaFormaTributacao; }
    ControleDados &ListaSituacaoEspecial() { return listaSituacaoEspecial; }
    ControleDados &ListaApuracao() { return listaApuracao; }
    ControleDados &ListaQualificacao() { return listaQualificacao; }
    ControleDados &ListaTipoEntidade() { return listaTipoEntidade; }
    ControleDados &ListaMesesIPI() { return listaMesesIPI; }
    ControleDados &ListaApuracaoTrimestre(int trimestre) { return listaTrimestre[trimestre - 1]; }

    // Identity.
    void DigitaCNPJ(const QString &valor);
    bool SaiCNPJ(DestinoFoco destino);
    void SelecionaAno(int opcao);
    void AlteraSituacaoEspecial(const QString &codigo);
    void AlteraRetificadora(bool marcada);
    void DigitaRecibo(const QString &valor);
    bool SaiRecibo(DestinoFoco destino);

    // Period, event and change-of-regime dates.
    void DigitaPeriodoInicial(const QString &valor);
    bool SaiPeriodoInicial(DestinoFoco destino);
    void DigitaDataEvento(const QString &valor);
    bool SaiDataEvento(DestinoFoco destino);
    void AlteraDesenquadramento(bool marcada);
    void DigitaDataDesenquadramento(const QString &valor);
    bool SaiDataDesenquadramento(DestinoFoco destino);

    // Form of taxation and its lists.
    void AlteraFormaTributacao(const QString &codigo);
    void AlteraApuracao(const QString &codigo);
    void AlteraApuracaoTrimestre(int trimestre, const QString &codigo);
    void AlteraArbitramento(int trimestre, bool marcada);

    // Qualification and options.
    void AlteraQualificacao(const QString &codigo);
    void AlteraRefis(bool marcada);
    void AlteraPaes(bool marcada);
    void AlteraRET(int opcao);
    void AlteraRegime(int opcao);
    void AlteraFicha(int caixa, bool marcada);
    void AlteraIsencao(bool marcada);
    void AlteraRural(bool marcada);
    void AlteraIPI(bool marcada);

    // A mouse button pressed on Cancel: the fields go back to what the record holds.
    void PressionaCancela();
    // Cancel: no declaration created.
    void Cancela();
    // Ok: completes the CNPJ, runs the checks and hands over to the search of stored
    // declarations. True when the dialog is to close.
    bool BotaoOk();
    // The dialog's unload.
    void Descarrega();

    // Public operations of the dialog.
    void LimpaTypeNova(int grupo);
    void ExibeDadosNova(bool exibe);
    void AtualizaBotaoOk();
    void AtualizaTelaNova();
    void AtualizaRegimeCumulativo();
    void AcertaPeriodo();
    void CarregaFormaTributacao();
    void CarregaSituacaoEspecial();
    void CarregaApuracao();
    void CarregaApuraIRCSLL();
    void CarregaQualificacao();
    void CarregaMesesIPI();
    bool TestaCamposPorFormaTributacao() const;
    // The Ok-time checks; true when all passed and the period flags were recomputed.
    bool CriticasNovaBotaoOK();

    // The codes offered by the assessment list of a quarter (forms 8 and 9).
    QStringList CodigosApuracaoTrimestre(int trimestre) const;

private:
    static inline const QString SemData = "00000000";

    QString AnoDasDatas() const;
    QString CNPJDoCampo() const;
    void DefinePeriodoFinal(const QString &rotulo);
    void AtualizaSituacaoEspecial();
    void DefineRET();
    bool RegimeCumulativoAplicavel() const;
    bool RETAplicavel() const;
    void DesmarcaFichas();
    void CalculaPeriodos();

    TelaNova tela;
    // Last accepted texts of the three date fields.
    QString ultimoPeriodoInicial;
    QString ultimaDataEvento;
    QString ultimaDataDesenquadramento;

    ControleDados listaFormaTributacao;
    ControleDados listaSituacaoEspecial;
    ControleDados listaApuracao;
    ControleDados listaQualificacao;
    ControleDados listaTipoEntidade;
    ControleDados listaMesesIPI;
    std::array<ControleDados, QtdTrimestres> listaTrimestre;
};

} // namespace zovi
