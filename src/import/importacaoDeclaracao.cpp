#include "import/importacaoDeclaracao.h"

#include "fileformat/validacaoArquivo.h"
#include "import/checks/criticaDominio.h"
#include "import/checks/respostasGuardadas.h"
#include "import/errosImportacao.h"
#include "import/leituraEmCurso.h"
#include "import/leituraR01.h"
#include "import/records/chavesRegistros.h"
#include "import/records/leituraFichaIPI.h"
#include "import/records/leituraFichasLista.h"
#include "import/records/leituraFichasPeriodo.h"
#include "import/records/leituraRegistros.h"
#include "import/records/linhasImportadas.h"
#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "store/consulta.h"
#include "store/criticas.h"
#include "store/declaracaoCorrente.h"
#include "store/descricoes.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/exclusaoDeclaracao.h"
#include "store/marcadores.h"
#include "store/mascarasExibicao.h"
#include "store/mensagens.h"
#include "store/perfilFicha.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <memory>
#include <optional>

namespace zovi {

namespace {

PainelImportacao *Painel = nullptr;
QHash<QString, LeitorRegistro> Leitores;
// The program's own readers, which an empty function given to DefineLeitorRegistro restores.
QHash<QString, LeitorRegistro> LeitoresPadrao;
bool InstalandoPadrao = false;
// The program's readers are installed at the first use of the table, and kept for the program.
bool LeitoresInstalados = false;

void GaranteLeitores() {
    if (LeitoresInstalados)
        return;
    LeitoresInstalados = true;
    InstalandoPadrao = true;
    InstalaLeitoresPeriodo();
    InstalaLeitoresLista();
    DefineLeitorRegistro("R28", LerFichaIPI);
    InstalandoPadrao = false;
}

constexpr int TamanhoRestoHeader = 245; // the header is 248 characters
constexpr int PosicaoSegundaLinha = 251;
constexpr int ProgressoFinalizacao = 90;
constexpr int ProgressoMaximo = 100;
inline const QString SiglaProduto = "ZOVI";
inline const QString ChaveHeaderRepetido = "ZOVI2005";
// The PIS/PASEP type of a record before it is read: four blanks.
inline const QString TipoPISVazio(4, u' ');

void Progride(int valor) {
    if (Painel)
        Painel->DefineValor(valor);
}

bool Entre(int n, int de, int ate) {
    return n >= de && n <= ate;
}

// The code of the parent record that a child record without it is refused with.
const char *CodigoSemPai(int n) {
    if (Entre(n, 29, 35))
        return "900795";
    if (n == 40)
        return "900705";
    if (n == 42)
        return "900745";
    return "900747";
}

// Runs the reader of the type, or skips the record when it has none.
void Le(LeituraEmCurso &leitura, const QString &tipo, int indice) {
    GaranteLeitores();
    const auto leitor = Leitores.constFind(tipo);
    if (leitor == Leitores.constEnd() || !*leitor) {
        LerDummy(leitura, indice);
        return;
    }
    (*leitor)(leitura, indice);
}

bool TemLeitor(const QString &tipo) {
    GaranteLeitores();
    const auto leitor = Leitores.constFind(tipo);
    return leitor != Leitores.constEnd() && *leitor;
}

void SaltaComErro(LeituraEmCurso &leitura, int indice, const QString &codigo) {
    LerDummy(leitura, indice);
    grava_erro(AvisoImportacao, leitura.SequenciaRegistro, leitura.TipoRegistro, 1, codigo);
}

// What the dispatch of one record asks of the loop (Repete: a failed record read again).
enum class Seguimento { Continua, Para, Termina, Repete };

Seguimento Despacha(LeituraEmCurso &leitura) {
    const QString tipo = leitura.TipoRegistro;
    const int n = NumeroChave(QStringView(tipo).mid(1, 2));
    // Digits after the R, as TipoCaracteres tells them: at least one, and nothing else.
    const QStringView numero = QStringView(tipo).mid(1, 2);
    const bool ficha =
        tipo.startsWith('R') && !numero.isEmpty() &&
        std::all_of(numero.begin(), numero.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (tipo == "ZOV") {
        if (!leitura.HeaderLido) {
            if (!LerHeader(leitura)) {
                leitura.ImportacaoRejeitada = false;
                return Seguimento::Para;
            }
            leitura.HeaderLido = true;
        } else {
            LerDummy(leitura, IndiceFichaAusente);
            grava_erro(AvisoImportacao, leitura.SequenciaRegistro, ChaveHeaderRepetido, 1,
                       "900015");
        }
        return Seguimento::Continua;
    }
    if (tipo == TipoRegistroTrailer) {
        ++leitura.SequenciaRegistro;
        return Seguimento::Termina;
    }
    if (tipo == "R01") {
        if (leitura.R01Lido) {
            SaltaComErro(leitura, IndiceFichaAusente, "900015");
            return Seguimento::Continua;
        }
        LerR01(leitura);
        if (leitura.ImportacaoRejeitada) {
            ExibeMensagem("900006", Caixa::Critico);
            return Seguimento::Para;
        }
        if (leitura.ImportacaoValida) {
            leitura.R01Lido = true;
            return Seguimento::Continua;
        }
        leitura.ImportacaoValida = true;
        leitura.HeaderLido = true;
        return Seguimento::Para;
    }
    if (tipo == "R23" || tipo == "R27") {
        leitura.TipoRegistroPIS = Obtem_Tipo_PIS_PASEP(leitura);
        int indice = Obtem_IndFicha_PIS_PASEP(leitura, leitura.TipoRegistroPIS);
        if (TemLeitor(tipo)) {
            Le(leitura, tipo, indice);
            // The four-character reader stops one byte short of the next line.
            if (leitura.PosicaoArquivo < PosicaoFimLeitura)
                ++leitura.PosicaoArquivo;
        } else {
            LerDummy(leitura, indice);
        }
        return Seguimento::Continua;
    }
    if (ficha && n >= 2 && n <= 58) {
        int indice = Obtem_IndFicha(leitura, tipo);
        if (!RegistrosProprios(n)) {
            SaltaComErro(leitura, indice,
                         indice == IndiceFichaAusente ? QString("900020")
                                                      : CodigoMensagem(CodigoSemPai(n)));
            return Seguimento::Continua;
        }
        Le(leitura, tipo, indice);
        if (n == 2 && leitura.CNPJDivergente) {
            ExibeMensagem("900006", Caixa::Critico);
            return Seguimento::Para;
        }
        return Seguimento::Continua;
    }
    if (tipo == "R80" || tipo == "R81" || tipo == "R88") {
        LerDummy(leitura, IndiceFichaAusente);
        return Seguimento::Continua;
    }
    const QString aparado = tipo.trimmed();
    const bool malformado = aparado.size() != 3 ||
                            TipoCaracteres(aparado.mid(1, 2)) != ClasseCaracteres::Digitos ||
                            (aparado[0] != 'R' && aparado[0] != 'T');
    SaltaComErro(leitura, IndiceFichaAusente, malformado ? QString("900240") : QString("900010"));
    return Seguimento::Continua;
}

// The reading state that the dispatch of one record changes, kept before it: a record that
// failed is read again from its start, as if it had never been read.
struct EstadoRegistro {
    explicit EstadoRegistro(const LeituraEmCurso &leitura)
        : posicao(leitura.PosicaoArquivo), tipo(leitura.TipoRegistro),
          sequencia(leitura.SequenciaRegistro), sequenciaPai(leitura.SequenciaPai),
          marcaEstabelecimento(leitura.MarcaEstabelecimento), ordens(leitura.OrdensFichas),
          headerLido(leitura.HeaderLido), r01Lido(leitura.R01Lido),
          valida(leitura.ImportacaoValida), rejeitada(leitura.ImportacaoRejeitada),
          cnpjDivergente(leitura.CNPJDivergente), temporaria(leitura.DeclaracaoTemporaria),
          importada(leitura.IdDeclaracaoImportada), substituida(leitura.IdDeclaracaoSubstituida) {}

    int32_t posicao;
    QString tipo;
    int sequencia;
    int sequenciaPai;
    QString marcaEstabelecimento;
    QHash<QString, int> ordens;
    bool headerLido, r01Lido, valida, rejeitada, cnpjDivergente;
    qint64 temporaria, importada, substituida;
    // Copies that share the fields' texts: cheaper than telling whether they changed.
    TypeDeclaracao declaracao = RegDeclaracao;
    TypeEstabelecimento estabelecimento = RegEstabelecimento;
    ChavesPorEscrever chaves = ChavesRetidas();

    void Restaura(LeituraEmCurso &leitura) const {
        leitura.PosicaoArquivo = posicao;
        leitura.TipoRegistro = tipo;
        leitura.SequenciaRegistro = sequencia;
        leitura.SequenciaPai = sequenciaPai;
        leitura.MarcaEstabelecimento = marcaEstabelecimento;
        leitura.OrdensFichas = ordens;
        leitura.HeaderLido = headerLido;
        leitura.R01Lido = r01Lido;
        leitura.ImportacaoValida = valida;
        leitura.ImportacaoRejeitada = rejeitada;
        leitura.CNPJDivergente = cnpjDivergente;
        leitura.DeclaracaoTemporaria = temporaria;
        leitura.IdDeclaracaoImportada = importada;
        leitura.IdDeclaracaoSubstituida = substituida;
        RegDeclaracao = declaracao;
        RegEstabelecimento = estabelecimento;
    }
};

// Commits the record phase; a failure is reported and the phase's work is lost, so that
// nothing is finished on it (a replaced declaration stays).
void ConfirmaFase(LeituraEmCurso &leitura, std::unique_ptr<Transacao> &transacao) {
    if (!transacao)
        return;
    try {
        transacao->Confirma();
    } catch (const ErroZovi &erro) {
        leitura.ImportacaoValida = false;
        ExibeErro(erro.Numero, erro.Descricao);
    }
    transacao.reset();
}

// The closing recalculation of the imported declaration, its net profit with it. False when a
// sheet could not be built or saved (its fault shown): nothing of the recalculation is kept.
bool RecalculaDeclaracaoImportada(const LeituraEmCurso &leitura) {
    // A sheet whose save fails loses only that save; the walk goes on to show every fault.
    Transacao recalculo(BaseDados, Transacao::Etapas::Isoladas);
    RecalculandoDeclaracao = true;
    int gravar = 0;
    if (!Recalcula_Declaracao(gravar))
        return false;
    Atualiza_Lucro_Liquido_LE(leitura.IdDeclaracaoImportada);
    RecalculandoDeclaracao = false;
    recalculo.Confirma();
    return true;
}

// The declaration the import replaces goes, the new one marked as done with it.
void ExcluiDeclaracaoSubstituida(const LeituraEmCurso &leitura) {
    if (leitura.IdDeclaracaoSubstituida == 0)
        return;
    ExecutaComando("UPDATE DECLARACAO SET In_Operacao = ? WHERE In_Declaracao = ?",
                   {OperacaoConcluida, leitura.IdDeclaracaoImportada});
    ExcluiDeclaracao(leitura.IdDeclaracaoSubstituida);
}

// The imported declaration is listed as any other.
void ListaDeclaracaoImportada(const LeituraEmCurso &leitura) {
    ExecutaComando(
        "UPDATE DECLARACAO SET In_Operacao = ?, In_Decla_Excluida = 0 WHERE In_Declaracao = ?",
        {OperacaoNormal, leitura.IdDeclaracaoImportada});
}

bool Finaliza(const LeituraEmCurso &leitura) {
    // Runs inside the record phase's transaction, as one step of it: the new row is recalculated
    // while still unlisted, then the markers change with it, all under the phase's one commit.
    // A failure undoes only this step and leaves the import as the record phase made it, for
    // the start-up repair; so does a sheet left as the file gave it (False): the declaration is
    // never listed with it.
    Transacao transacao;
    if (!RecalculaDeclaracaoImportada(leitura))
        return false;
    ExcluiDeclaracaoSubstituida(leitura);
    ListaDeclaracaoImportada(leitura);
    transacao.Confirma();
    return true;
}

} // namespace

void DefinePainelImportacao(PainelImportacao *painel) {
    Painel = painel;
}

void DefineLeitorRegistro(const QString &tipo, LeitorRegistro leitor) {
    if (InstalandoPadrao) {
        LeitoresPadrao.insert(tipo, leitor);
        Leitores.insert(tipo, std::move(leitor));
        return;
    }
    GaranteLeitores();
    if (leitor)
        Leitores.insert(tipo, std::move(leitor));
    else if (LeitoresPadrao.contains(tipo))
        Leitores.insert(tipo, LeitoresPadrao.value(tipo));
    else
        Leitores.remove(tipo);
}

void Atualiza_Pic() {
    RotinaCorrente = "(Atualiza_Pic)";
    if (!Painel)
        return;
    const TypeDeclaracao &d = RegDeclaracao;
    // A declaration not yet read shows no CNPJ, not the mask's empty separators.
    const QString cnpj = d.Nu_CNPJ.texto().trimmed();
    Painel->MostraDeclaracao(d.No_Nome_Empresarial.texto().trimmed(),
                             cnpj.isEmpty() ? QString() : FormataMascara(cnpj, Mascara::CNPJ),
                             AnoDaSituacao(d.In_Situacao_Declaracao.texto()),
                             TipoDeclaracao(d.In_Retificadora.texto()));
}

bool AbreArquivoImportacao(LeituraEmCurso &leitura, const QString &caminho) {
    std::optional<QByteArray> conteudo = LeArquivoDeclaracao(caminho);
    if (!conteudo)
        return false;
    leitura.ConteudoImportacao = std::move(*conteudo);
    leitura.ArquivoImportacaoAberto = true;
    leitura.FimArquivoImportacao = false;
    return true;
}

bool LerHeader(LeituraEmCurso &leitura) {
    const QString resto = LeRestoLinha(leitura, leitura.PosicaoArquivo + 3);
    leitura.PosicaoArquivo += 250;
    ++leitura.SequenciaRegistro;
    if (resto.size() != TamanhoRestoHeader) {
        ExibeMensagem("900003", Caixa::Critico);
        leitura.ImportacaoRejeitada = true;
    } else if (leitura.SequenciaRegistro != 1) {
        ExibeMensagem("900001", Caixa::Critico);
        leitura.ImportacaoRejeitada = true;
    } else if (resto.mid(5, 4) != AnoExercicio) {
        MostraCaixa(QString::fromUtf8("Header - Ano de Lançamento do VRQ Inválido"), Caixa::Critico,
                    TituloAplicacao);
        leitura.ImportacaoRejeitada = true;
    }
    return !leitura.ImportacaoRejeitada;
}

namespace {

void FechaArquivoImportacao(LeituraEmCurso &leitura) {
    leitura.ConteudoImportacao.clear();
    leitura.ArquivoImportacaoAberto = false;
}

// The reading state of a new import, the panel shown empty.
void PreparaImportacao(LeituraEmCurso &leitura) {
    leitura.PosicaoUltimoRegistro = 0;
    FechaArquivoImportacao(leitura);
    LimpaDeclaracaoCorrente();
    Atualiza_Pic();
    Progride(0);
    leitura.IdDeclaracaoImportada = 0;
    leitura.DeclaracaoTemporaria = 0;
    leitura.IdDeclaracaoSubstituida = 0;
    leitura.ImportacaoRejeitada = false;
    leitura.CNPJDivergente = false;
    leitura.HeaderLido = false;
    leitura.R01Lido = false;
    leitura.ImportacaoValida = true;
    leitura.SequenciaRegistro = 0;
    leitura.SequenciaPai = 0;
    leitura.MarcaEstabelecimento.clear();
    leitura.OrdensFichas.clear();
}

// The frame of a declaration file: the product's name, one header, a first record, and the
// content as the writer left it. A refusal shows its message and gives False.
bool ConfereMolduraArquivo(LeituraEmCurso &leitura) {
    leitura.PosicaoArquivo = 1;
    leitura.SiglaArquivo = QString::fromLatin1(LeBytes(leitura, 1, 8));
    if (leitura.SiglaArquivo.trimmed() != SiglaProduto) {
        leitura.ImportacaoRejeitada = true;
        ExibeMensagem("900001", Caixa::Critico);
        return false;
    }
    leitura.PosicaoArquivo = PosicaoSegundaLinha;
    if (Obtem_Tipo(leitura).trimmed() == "ZOV") {
        leitura.ImportacaoRejeitada = true;
        ExibeMensagem("900012", Caixa::Critico);
        return false;
    }
    leitura.PosicaoArquivo = 1;
    leitura.FimArquivoImportacao = false;
    leitura.TipoRegistro = QString::fromLatin1(LeBytes(leitura, 1, 3));
    if (leitura.FimArquivoImportacao) {
        ExibeMensagem("001111", Caixa::Critico);
        return false;
    }
    // A file cut short or changed anywhere after it was written is refused whole, before
    // anything is written: read as far as it goes, it would replace a declaration with part of
    // one.
    if (!ConfereConteudoDeclaracao(leitura.ConteudoImportacao)) {
        leitura.ImportacaoRejeitada = true;
        ExibeMensagem("900004", Caixa::Critico);
        return false;
    }
    return true;
}

// Opens CaminhoImportacao and checks its frame; False (the message shown, the file closed)
// when it is refused.
bool AbreEConfereArquivo(LeituraEmCurso &leitura) {
    const QFileInfo arquivo(leitura.CaminhoImportacao);
    if (!arquivo.isFile()) {
        ExibeMensagem("991100", Caixa::Critico);
        return false;
    }
    // Larger than any declaration file: refused unread.
    if (arquivo.size() > TamanhoMaximoArquivoDeclaracao) {
        leitura.ImportacaoRejeitada = true;
        ExibeMensagem("900004", Caixa::Critico);
        return false;
    }
    if (!AbreArquivoImportacao(leitura, leitura.CaminhoImportacao)) {
        ExibeMensagem("901101", Caixa::Critico);
        FechaArquivoImportacao(leitura);
        return false;
    }
    if (!ConfereMolduraArquivo(leitura)) {
        FechaArquivoImportacao(leitura);
        return false;
    }
    return true;
}

// The error rows of the current declaration's last import go; False when given up.
bool ExcluiErrosAnteriores() {
    return RepeteComTratamento([] { ExcluiErrosImportacao(RegDeclaracao.In_Declaracao); });
}

// The keys of the last import go with the record phase's first step, under its commit; False
// when given up.
bool ExcluiChavesAnteriores() {
    return RepeteComTratamento([] { ExcluiChavesTXT(); });
}

// Stops the record phase: the held keys written, the phase committed, the file closed.
void ParaFase(LeituraEmCurso &leitura, std::unique_ptr<Transacao> &fase) {
    EscreveChavesTXT();
    ConfirmaFase(leitura, fase);
    FechaArquivoImportacao(leitura);
    PonteiroPadrao();
}

// What is shown and reset before each record.
void PreparaRegistro(LeituraEmCurso &leitura) {
    PonteiroAmpulheta();
    leitura.RegistroValido = true;
    Progride(std::min(leitura.SequenciaRegistro / 4, ProgressoMaximo));
    leitura.TipoRegistroPIS = TipoPISVazio;
}

// Reads one record as one step of the record phase. A failed step is undone with the record's
// rows (the store's notice of the undo drops what the readers kept of the tables); on Retry the
// record is read again from its start (Repete), otherwise the reading stops.
Seguimento LeRegistroNaEtapa(LeituraEmCurso &leitura) {
    const EstadoRegistro antes(leitura);
    try {
        Transacao registro;
        const Seguimento seguimento = Despacha(leitura);
        registro.Confirma();
        return seguimento;
    } catch (const ErroZovi &erro) {
        RestauraChavesRetidas(antes.chaves);
        if (TrataErroImportacao(erro) != 1)
            return Seguimento::Para;
        antes.Restaura(leitura);
        return Seguimento::Repete;
    }
}

// Moves to the next record's type; False at the end of what is read.
bool PassaAoProximoRegistro(LeituraEmCurso &leitura) {
    leitura.PosicaoUltimoRegistro = leitura.PosicaoArquivo;
    if (leitura.PosicaoArquivo >= PosicaoFimLeitura)
        return false;
    leitura.TipoRegistro = Obtem_Tipo(leitura);
    if (leitura.SequenciaRegistro == 1 && leitura.TipoRegistro != "R01")
        leitura.TipoRegistro = TipoRegistroTrailer;
    PonteiroPadrao();
    return true;
}

// Reads the records up to the trailer and writes the held keys; False when the reading stopped
// before it (the phase is then committed and the file closed).
bool LeRegistrosDoArquivo(LeituraEmCurso &leitura, std::unique_ptr<Transacao> &fase) {
    // The checks keep the store's answers while the records are read, and only then.
    auto respostas = std::make_optional<LeituraComRespostasGuardadas>();
    auto chaves = std::make_optional<GravacaoChavesAdiada>();
    while (!leitura.FimArquivoImportacao) {
        PreparaRegistro(leitura);
        const Seguimento seguimento = LeRegistroNaEtapa(leitura);
        if (seguimento == Seguimento::Repete)
            continue;
        if (seguimento == Seguimento::Termina)
            break;
        if (seguimento == Seguimento::Para || !PassaAoProximoRegistro(leitura)) {
            ParaFase(leitura, fase);
            return false;
        }
    }
    respostas.reset();
    EscreveChavesTXT();
    chaves.reset();
    return true;
}

// A file read without a header or an R01 is not imported.
void ConfereHeaderER01(LeituraEmCurso &leitura) {
    RotinaCorrente = "(LerDisquete)";
    PonteiroPadrao();
    if (!leitura.HeaderLido) {
        leitura.ImportacaoRejeitada = true;
        ExibeMensagem("900001", Caixa::Critico);
        leitura.ImportacaoValida = false;
    }
    if (!leitura.R01Lido) {
        ExibeMensagem("900002", Caixa::Critico);
        leitura.ImportacaoValida = false;
    }
}

void MostraResultado(const LeituraEmCurso &leitura) {
    if (leitura.ImportacaoValida) {
        Progride(ProgressoMaximo);
        ExibeMensagem("900005", Caixa::Informacao);
    } else {
        ExibeMensagem("900006", Caixa::Critico);
    }
}

// A valid import is finished before the phase commits, so that the records, their
// recalculation and the markers reach the disk together. A finish given up after its error shows
// no end message; one that left a sheet unrecalculated ends as a failed import.
void ConcluiImportacao(LeituraEmCurso &leitura, std::unique_ptr<Transacao> &fase) {
    const bool valida = leitura.ImportacaoValida;
    const std::optional<bool> finalizada =
        valida ? RepeteComTratamento([&] { return Finaliza(leitura); }) : false;
    if (finalizada && !*finalizada)
        leitura.ImportacaoValida = false;
    ConfirmaFase(leitura, fase);
    if (valida && !finalizada.has_value())
        return;
    MostraResultado(leitura);
}

} // namespace

void LerDisquete(LeituraEmCurso &leitura) {
    OperacaoCorrente = QString::fromUtf8("Importação");
    RotinaCorrente = "(LerDisquete)";
    PreparaImportacao(leitura);
    if (!AbreEConfereArquivo(leitura))
        return;
    if (!ExcluiErrosAnteriores()) {
        FechaArquivoImportacao(leitura);
        return;
    }
    leitura.SequenciaRegistro = 0;
    // The record phase is one transaction, committed at its end and at every stop; each
    // record is a step of it that a failure undoes alone.
    auto fase = std::make_unique<Transacao>(BaseDados, Transacao::Etapas::Isoladas);
    if (!ExcluiChavesAnteriores()) {
        ParaFase(leitura, fase);
        return;
    }
    if (!LeRegistrosDoArquivo(leitura, fase))
        return;
    ConfereHeaderER01(leitura);
    Progride(ProgressoFinalizacao);
    FechaArquivoImportacao(leitura);
    ConcluiImportacao(leitura, fase);
}

} // namespace zovi
