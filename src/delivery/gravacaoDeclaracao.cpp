#include "delivery/gravacaoDeclaracao.h"

#include "fileformat/arquivoDeclaracao.h"
#include "fileformat/registrosFichas.h"
#include "fileformat/registrosRecibo.h"
#include "platform/caixaMensagem.h"
#include "platform/escritaSegura.h"
#include "platform/unidades.h"
#include "store/consulta.h"
#include "store/consultaCampo.h"
#include "store/declaracaoCorrente.h"
#include "store/descricoes.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/mensagens.h"
#include "store/nomesCodigos.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlRecord>

#include <optional>

namespace zovi {

namespace {
const QString OperacaoGravacao = "Gravar Disquete para OVN";
const QString RotinaGravacao = "(GravarDisqueteOVN)";
const QString LegendaGravacao = QString::fromUtf8("Gravando Declaração para Entrega à OVN");
const QString LegendaVerificacao = QString::fromUtf8("Verificando pendências da declaração");
const QString TextoDestino = QString::fromUtf8("A declaração será gravada no arquivo:");
const QString AvisoRecibo =
    QString::fromUtf8("O Recibo será impresso somente após a transmissão da declaração.");
constexpr double PassoProgresso = 1.88;
constexpr int ProgressoTrailer = 90;
constexpr int ProgressoHeader = 92;
constexpr int ProgressoFim = 100;

// Where the file goes: the folder counted by the medium check, and the file's names.
struct Destino {
    QString pasta;     // the declaration's own folder, or the unit's folder
    QString nomePasta; // the own folder's name; empty on another unit
    QString nome;      // the file name as built
    QString recibo;    // its receipt file name
    bool unidadePrograma = false;
};

// Parts of a path read from the database must be plain names.
bool SoLetrasEDigitos(const QString &texto) {
    static const QRegularExpression padrao("^[A-Za-z0-9]*$");
    return padrao.match(texto).hasMatch();
}

std::optional<Destino> MontaDestino(DialogoGravacao &dialogo) {
    Destino destino;
    const QString unidade = dialogo.UnidadeEscolhida().trimmed().left(2).toUpper();
    destino.nome = NomeArquivoDeclaracao();
    if (destino.nome.isEmpty())
        return std::nullopt;
    destino.recibo = NomeArquivoRecibo(destino.nome);
    destino.unidadePrograma = unidade == UnidadePrograma.toUpper();
    if (destino.unidadePrograma) {
        const QString evento = RegDeclaracao.Da_Evento.semBrancos();
        destino.nomePasta = destino.nome.section('.', 0, 0);
        if (!evento.isEmpty() && evento != "00000000")
            destino.nomePasta += "-" + evento;
        const QDir gravadas(QDir(DiretorioPrograma).filePath(PastaDeclaracoesGravadas));
        destino.pasta = gravadas.filePath(destino.nomePasta);
        QDir().mkpath(destino.pasta);
        dialogo.MostraDestino(TextoDestino + "\r\n" + gravadas.path() + "\r\n/" +
                              destino.nomePasta + "\r\n/" + destino.nome + "\r\n");
    } else {
        destino.pasta = PastaDaUnidade(unidade);
        dialogo.MostraDestino(TextoDestino + "\r\n" + QDir(destino.pasta).filePath(destino.nome));
    }
    return destino;
}

bool MesmoNome(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

enum class Midia { Pronta, Encerra };

// The medium check: the destination must be empty or hold only this declaration's file (and
// its receipt), which the user agrees to replace. Sets ArquivoDeclaracao to the file's real
// name in the destination.
Midia VerificaMidia(DialogoGravacao &dialogo, Destino &destino) {
    bool confirmado = false;
    for (;;) {
        qint16 quantidade = 0;
        const qint16 situacao = ContaArquivosDiretorio(destino.pasta, quantidade);
        if (situacao > 1) {
            if (ExibeMensagem("001110", Caixa::RepeteCancela | Caixa::Pergunta) ==
                Caixa::RespRepete)
                continue;
            GravacaoCancelada = true;
            return Midia::Encerra;
        }
        // A writing killed before its rename left its temporary file: the writing removes it.
        quantidade -=
            qint16(TemporariosDeixados(QDir(destino.pasta),
                                       "(?i:" + QRegularExpression::escape(destino.nome) + ")")
                       .size());
        QString nomeReal = destino.nome;
        if (quantidade == 0 || confirmado) {
            const QStringList entradas = QDir(destino.pasta).entryList(QDir::Files | QDir::Hidden);
            for (const QString &entrada : entradas)
                if (MesmoNome(entrada, destino.nome))
                    nomeReal = entrada;
            ArquivoDeclaracao = QDir(destino.pasta).filePath(nomeReal);
            return Midia::Pronta;
        }
        const QStringList entradas =
            QDir(destino.pasta)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const auto contem = [&](const QString &nome) {
            return std::any_of(entradas.begin(), entradas.end(),
                               [&](const QString &e) { return MesmoNome(e, nome); });
        };
        const char *pergunta = nullptr;
        if (quantidade == 1 && contem(destino.nome))
            pergunta = "001130";
        else if (quantidade == 2 && contem(destino.nome) && contem(destino.recibo))
            pergunta = "001160";
        if (pergunta) {
            if (ExibeMensagem(pergunta, Caixa::SimNao | Caixa::Pergunta) != Caixa::RespSim)
                return Midia::Encerra;
            confirmado = true;
            continue;
        }
        const int resposta =
            destino.unidadePrograma
                ? ExibeMensagem("001170", Caixa::OkCancela | Caixa::Pergunta, {}, destino.nomePasta)
                : ExibeMensagem("001120", Caixa::OkCancela | Caixa::Pergunta);
        if (resposta == Caixa::RespCancela)
            return Midia::Encerra;
        if (destino.unidadePrograma && !QDir(destino.pasta).exists()) {
            const std::optional<Destino> novo = MontaDestino(dialogo);
            if (!novo)
                return Midia::Encerra;
            destino = *novo;
        }
        confirmado = false;
    }
}

void DefineProgresso(Progresso &progresso, int &atual, int valor) {
    if (valor > atual && valor <= ProgressoFim) {
        atual = valor;
        progresso.DefineValor(valor);
    }
}

// Builds the file in memory and writes it; False when a record stopped the writing.
bool GravaArquivo(const QSqlRecord &declaracao, Progresso &progresso) {
    // One read transaction: the file shows the declaration as it stood at one moment.
    Transacao leitura;
    const ArquivoOVNEmMontagem arquivo;
    LinhasDeclaracao linhas(RegDeclaracao.In_Declaracao);
    int atual = 0;
    QStringList fichas;
    for (const auto &linha : IndiceFichas) {
        const QString codigo = linha[IndiceFicha::Ficha].trimmed();
        if (codigo.isEmpty())
            break;
        fichas.append(codigo);
        if (!Grava_FICHA_OVN(codigo, linha[IndiceFicha::Tabela].trimmed(), linhas))
            return false;
        RotinaCorrente = RotinaGravacao;
        DefineProgresso(progresso, atual, int(codigo.left(2).toInt() * PassoProgresso));
    }
    if (!GravaParametrosFiscais(RegDeclaracao.In_Declaracao) || !GravaListaFichas(fichas) ||
        !GravaTrailer())
        return false;
    DefineProgresso(progresso, atual, ProgressoTrailer);
    if (!GravarHeader(declaracao))
        return false;
    DefineProgresso(progresso, atual, ProgressoHeader);
    RotinaCorrente = RotinaGravacao;
    if (!GravarRecibo())
        return false;
    DefineProgresso(progresso, atual, ProgressoFim);
    return Fecha_Arquivo_OVN();
}

bool TentaGravar(DialogoGravacao &dialogo) {
    std::optional<Destino> destino = MontaDestino(dialogo);
    if (!destino || VerificaMidia(dialogo, *destino) == Midia::Encerra)
        return false;
    // The same kept statement as the identity record's.
    const std::optional<QSqlRecord> declaracao = PrimeiraLinha(
        "SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {RegDeclaracao.In_Declaracao});
    if (!declaracao)
        throw ErroZovi(Erro::SemRegistroCorrente, QString::fromUtf8("Declaração não encontrada."));
    return GravaArquivo(*declaracao, dialogo.ProgressoGravacao());
}
} // namespace

QString NomeArquivoDeclaracao() {
    const TypeDeclaracao &d = RegDeclaracao;
    const QString cnpj = d.Nu_CNPJ.texto();
    const QString ano = AnoDaDeclaracao();
    const QString situacao = NomeSituacao(d.In_Evento.semBrancos(), 2).trimmed();
    const QString evento = d.Da_Evento.semBrancos();
    static const QRegularExpression quatorzeDigitos("^\\d{14}$"), quatroDigitos("^\\d{4}$");
    if (!quatorzeDigitos.match(cnpj).hasMatch() || !quatroDigitos.match(ano).hasMatch() ||
        !SoLetrasEDigitos(situacao) || !SoLetrasEDigitos(evento)) {
        MostraCaixa(QString::fromUtf8("O nome do arquivo da declaração não pode ser formado com "
                                      "o CNPJ, o ano, a situação e a data do evento gravados."),
                    Caixa::Critico, TituloGravacao);
        return QString();
    }
    return cnpj + "-ZOVI-2005-" + ano + "-" + (d.In_Retificadora == "1" ? "RETIF" : "ORIGI") +
           (d.In_Evento == "0" ? "" : "-") + situacao + ".dec";
}

QString NomeArquivoRecibo(const QString &nomeDeclaracao) {
    return nomeDeclaracao.left(nomeDeclaracao.size() - 3) + "rec";
}

bool GravarDisqueteOVN(DialogoGravacao &dialogo) {
    OperacaoCorrente = OperacaoGravacao;
    RotinaCorrente = RotinaGravacao;
    Progresso &progresso = dialogo.ProgressoGravacao();
    progresso.DefineLegenda(LegendaGravacao);
    progresso.DefineValor(0);
    bool gravado = false;
    for (;;) {
        try {
            gravado = TentaGravar(dialogo);
            break;
        } catch (const ErroZovi &erro) {
            const int resposta = ExibeErroOuTexto(erro.Numero, erro.Descricao);
            if (resposta != Caixa::RespRepete && resposta != Caixa::RespSim &&
                resposta != Caixa::RespOk)
                break;
        }
    }
    if (gravado)
        MostraCaixa(AvisoRecibo, Caixa::Informacao, TituloAplicacao);
    progresso.DefineLegenda(LegendaVerificacao);
    return gravado;
}

} // namespace zovi
