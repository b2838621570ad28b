/*
 * Runs the start-up checks in sequence, ahead of the main window. PreparaPrograma is the whole
 * path: it settles the program folder, reserves the instance, sets the help path, checks the
 * settings file, builds the database credentials and hands over to VerificaAmbiente. The steps
 * share the globals DiretorioPrograma and ArquivoAjuda, which must be set before the checks that
 * read them. A refused check shows its box and throws FimDoPrograma, so the steps after it do not
 * run; a narrow screen only brings a warning.
 */
#include "shell/inicio.h"

#include "platform/ambienteMaquina.h"
#include "platform/arquivoLimitado.h"
#include "platform/caixaMensagem.h"
#include "platform/grupoTrabalho.h"
#include "platform/pastaPrograma.h"
#include "platform/ponteiro.h"
#include "shell/ajuda.h"
#include "shell/manutencaoBanco.h"
#include "store/bancoDados.h"
#include "store/estadoPrograma.h"
#include "store/fimPrograma.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace zovi {

namespace {
constexpr int LarguraTelaMinima = 800;

const QString TituloInstancia = "ZOVI 2005 - Quintarel.";

const QString TextoMoeda =
    "Para o sistema funcionar corretamente, alterar em Configurações Regionais/Opções "
    "Regionais do Painel de Controle, na guia Moeda, o símbolo decimal para ',' e o símbolo de "
    "agrupamento de dígitos para '.'";
const QString TextoNumero =
    "Para o sistema funcionar corretamente, alterar em Configurações Regionais/Opções "
    "Regionais do Painel de Controle, na guia Número, o símbolo decimal para ',' , o número de "
    "dígitos decimais para 2, o símbolo de agrupamento de dígitos para '.' e o número de "
    "dígitos de grupo para 3.";
const QString TextoData =
    "Para o sistema funcionar corretamente, alterar em Configurações Regionais/Opções "
    "Regionais do Painel de Controle, na guia Data, o símbolo separador para '/' e o formato "
    "da Data para 'dd/mm/aaaa'.";

// The normal pointer is restored before the box and stays afterwards, so a caller that goes on
// working must set the hourglass again.
void Avisa(const QString &texto, int estilo = Caixa::Critico,
           const QString &titulo = TituloAplicacao) {
    PonteiroPadrao();
    MostraCaixa(texto, estilo, titulo);
}

// It always leaves by throwing, which is why the switch cases and branches that call it need no
// break or return.
[[noreturn]] void Recusa(const QString &texto, int estilo = Caixa::Critico,
                         const QString &titulo = TituloAplicacao) {
    Avisa(texto, estilo, titulo);
    throw FimDoPrograma();
}

// A locale value as the system's query gives it: cut at its first NUL.
QString ValorLocal(int item) {
    return AmbienteAtual().InfoLocal(item).section(QChar(0), 0, 0);
}

// Grouping and digit count are compared by their first character, so a grouping of "3;0" passes
// and "2;0" fails.
bool MoedaCorreta() {
    return ValorLocal(ItemLocal::DecimalMoeda) == "," &&
           ValorLocal(ItemLocal::MilharMoeda) == "." &&
           ValorLocal(ItemLocal::AgrupamentoMoeda).startsWith('3') &&
           ValorLocal(ItemLocal::DigitosMoeda).startsWith('2');
}

// Stricter than the currency check on one point: the digit count must be exactly "2", while the
// grouping is still matched by its first character.
bool NumeroCorreto() {
    return ValorLocal(ItemLocal::DecimalNumero) == "," &&
           ValorLocal(ItemLocal::MilharNumero) == "." &&
           ValorLocal(ItemLocal::AgrupamentoNumero).startsWith('3') &&
           ValorLocal(ItemLocal::DigitosNumero) == "2";
}

// Upper-casing makes the comparison ignore case: "dd/MM/yyyy" passes, but "d/M/yyyy" becomes
// "D/M/YYYY" and fails.
bool DataCorreta() {
    return ValorLocal(ItemLocal::SeparadorData) == "/" &&
           ValorLocal(ItemLocal::FormatoDataCurta).toUpper() == "DD/MM/YYYY";
}

// All three groups are checked, each failing one with its own box, before the program ends.
void VerificaConfiguracoesRegionais() {
    bool correto = true;
    const std::pair<bool (*)(), const QString *> grupos[] = {
        {MoedaCorreta, &TextoMoeda}, {NumeroCorreto, &TextoNumero}, {DataCorreta, &TextoData}};
    for (const auto &[verifica, texto] : grupos) {
        if (!verifica()) {
            Avisa(*texto);
            correto = false;
        }
    }
    if (!correto)
        throw FimDoPrograma();
}

// The first missing font ends the program, so a machine lacking both is told only about Arial.
void VerificaFontes() {
    for (const char *fonte : {"Arial", "MS Sans Serif"})
        if (!AmbienteAtual().FonteInstalada(fonte))
            Recusa("Para o sistema funcionar corretamente, desmarque a opção ''Mostrar somente "
                   "as TrueTypes nos programas de meu computador'' ou, se for o caso, instale a "
                   "fonte '" +
                   QString(fonte) + "', a partir da opção 'Fontes' do 'Painel de Controle'.");
}

[[noreturn]] void RecusaArquivoSistema(const QString &arquivo, const QString &falta) {
    Recusa("Arquivo do sistema, " + arquivo + " " + falta + ". Sistema corrompido.\n" +
           "Reinstale o Programa ZOVI 2005");
}

void VerificaArquivoAjuda() {
    if (!QFileInfo(ArquivoAjuda).isFile())
        RecusaArquivoSistema(ArquivoAjuda, "não encontrado");
}

// The setting holds the database account: without it the database cannot be opened, which is
// not the database's fault.
void VerificaArquivoConfiguracao() {
    const QString arquivo = DiretorioComBarra(DiretorioPrograma) + ArquivoConfiguracao;
    const ArquivoLimitado lido = LeArquivoLimitado(arquivo, LimiteArquivoConfiguracao);
    if (lido.estado == ArquivoLimitado::Estado::Ausente)
        RecusaArquivoSistema(arquivo, "não encontrado");
    // A file that is there but was not read gets its own text, built from the read result, instead
    // of being reported as missing.
    if (lido.estado != ArquivoLimitado::Estado::Lido)
        Recusa(TextoArquivoNaoLido(arquivo, lido) + "\nReinstale o Programa ZOVI 2005");
    // Both user and password must be present; MontaCredenciaisBanco runs only after this has
    // passed.
    const ContaGrupoTrabalho conta = LeConfiguracaoConta(DiretorioPrograma);
    if (conta.usuario.isEmpty() || conta.senha.isEmpty())
        RecusaArquivoSistema(arquivo, "sem a conta do banco de dados");
}

void VerificaTela() {
    if (LarguraTelaPixels() < LarguraTelaMinima) {
        Avisa("É recomendável que o monitor de vídeo esteja configurado para: \r\n    Resolução "
              "de 800 x 600 pixels (fontes pequenas) e, no mínimo, com 256 cores.");
        // The warning left the normal pointer showing, and the database repair and compaction are
        // still to come.
        PonteiroAmpulheta();
    }
}
} // namespace

void DefinePastaPrograma(const QString &pasta) {
    // Stored before the network check because the refusal quotes it; the current folder changes
    // only once the folder is accepted.
    DiretorioPrograma = DiretorioSemBarra(pasta);
    if (AmbienteAtual().PastaEmRede(DiretorioPrograma))
        Recusa("O programa ZOVI 2005 não pode ser executado a partir do diretório " +
               DiretorioPrograma + " .\nInstale novamente o programa num diretório válido.");
    QDir::setCurrent(DiretorioPrograma);
}

// Needs DiretorioPrograma already set. Only ReservadaAposQueda gives true, which PreparaPrograma
// turns into the full database check.
bool VerificaInstanciaUnica() {
    switch (AmbienteAtual().ReservaInstancia(DiretorioPrograma)) {
    case Reserva::OutraInstancia:
        Recusa("Já existe uma seção aberta para o aplicativo. ",
               Caixa::ModalSistema | Caixa::Informacao, TituloInstancia);
    case Reserva::PastaSemGravacao:
        Recusa("Não é possível gravar na pasta do programa, " + DiretorioPrograma +
               " .\nVerifique se a pasta permite gravação e se há espaço livre no disco.");
    case Reserva::ReservadaAposQueda:
        return true;
    case Reserva::Reservada:
        break;
    }
    return false;
}

void VerificaAmbiente(Verificacao verificacao, Progresso *progresso) {
    VerificaConfiguracoesRegionais();
    VerificaFontes();
    VerificaArquivoAjuda();
    VerificaTela();
    // Repair must precede compaction: it may recover a missing database from the compacted copy,
    // which CompactaBanco deletes as its first step.
    ReparaBanco(verificacao, progresso);
    CompactaBanco();
    PonteiroPadrao();
}

void PreparaPrograma(const QString &pastaExecutavel, Progresso *progresso) {
    DefinePastaPrograma(ResolvePastaPrograma(pastaExecutavel));
    // Reserving the instance this early turns a second run away before it can repair or compact a
    // database the first one is using.
    const bool aposQueda = VerificaInstanciaUnica();
    ArquivoAjuda = CaminhoAjuda(DiretorioPrograma);
    VerificaArquivoConfiguracao();
    MontaCredenciaisBanco();
    // A run that ended cleanly left a sound file: the full check is for the start after one
    // that did not.
    VerificaAmbiente(aposQueda ? Verificacao::Completa : Verificacao::Rapida, progresso);
}

// Rounds to the nearest pixel instead of truncating: a width of 799.5 gives 800 and passes the
// minimum without a warning.
int LarguraTelaPixels() {
    return static_cast<int>(std::lround(AmbienteAtual().LarguraTela()));
}

} // namespace zovi
