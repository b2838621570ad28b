#include "platform/transmissao.h"

#include "platform/arquivoLimitado.h"
#include "platform/bibliotecaVerificacao.h"
#include "platform/escritaSegura.h"
#include "platform/grupoTrabalho.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>
#include <cstdio>

namespace zovi {

namespace {
constexpr int TamanhoValorConfiguracao = 128;

// Fields of the declaration file's header (0-based offsets).
constexpr int InicioAno = 12, InicioRetificadora = 20, InicioCNPJ = 21, InicioControle = 101;
constexpr int TamanhoMinimoHeader = InicioControle + 10;

// The receipt's three lines without their check values; the second begins after the first's check
// value and line end.
constexpr int TamanhoLinha1 = 16, TamanhoLinha2 = 121, TamanhoLinha3 = 48;
constexpr int InicioLinha2 = TamanhoLinha1 + 10 + 2;
const QByteArray IdentificacaoRecibo = "RECIBOZOVI200501";
// Reception without complement: indicator "1", code and subcode blank.
const QByteArray SituacaoRecepcao = "1     ";
// The three lines, each with its check value and CR LF.
constexpr qint64 TamanhoMaximoRecibo = TamanhoLinha1 + TamanhoLinha2 + TamanhoLinha3 + 3 * (10 + 2);

struct Cabecalho {
    QByteArray ano, retificadora, cnpj, controle;
};

QByteArray PrimeiraLinha(const QString &caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QByteArray linha = arquivo.readLine(4096);
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    return linha;
}

bool LeCabecalho(const QByteArray &linha, Cabecalho &cabecalho) {
    if (linha.size() < TamanhoMinimoHeader)
        return false;
    cabecalho = {linha.mid(InicioAno, 4), linha.mid(InicioRetificadora, 1),
                 linha.mid(InicioCNPJ, 14), linha.mid(InicioControle, 10)};
    for (char c : cabecalho.cnpj + cabecalho.ano)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// True when the queue already holds an original of that CNPJ and year. A copy that a crash left
// under its temporary name was never queued.
bool OriginalNaFila(const QDir &fila, const Cabecalho &cabecalho) {
    for (const QFileInfo &info : fila.entryInfoList(QDir::Files)) {
        if (NomeTemporarioEscrita(info.fileName()))
            continue;
        Cabecalho outro;
        if (LeCabecalho(PrimeiraLinha(info.filePath()), outro) && outro.retificadora == "0" &&
            outro.cnpj == cabecalho.cnpj && outro.ano == cabecalho.ano)
            return true;
    }
    return false;
}

QByteArray LinhaComControle(QByteArray texto, int tamanho) {
    texto = texto.leftJustified(tamanho, ' ', true);
    return texto + Crc32Texto(Crc32(texto, 0)) + "\r\n";
}

QByteArray Digitos(int valor, int largura) {
    return QByteArray::number(valor).rightJustified(largura, '0');
}

QByteArray MontaRecibo(const Cabecalho &cabecalho, const MomentoRecepcao &m,
                       const QByteArray &numero, const QString &nomeArquivo) {
    const QByteArray linha2 = cabecalho.cnpj + "01" + Digitos(m.dia, 2) + Digitos(m.mes, 2) +
                              Digitos(m.ano, 4) + Digitos(m.hora, 2) + Digitos(m.minuto, 2) +
                              Digitos(m.segundo, 2) + cabecalho.ano + cabecalho.retificadora +
                              cabecalho.controle + QByteArray(14, ' ') + numero + "  " +
                              SituacaoRecepcao + QByteArray(14, ' ');
    return LinhaComControle(IdentificacaoRecibo, TamanhoLinha1) +
           LinhaComControle(linha2, TamanhoLinha2) +
           LinhaComControle(nomeArquivo.toLatin1(), TamanhoLinha3);
}

// The moment that MontaRecibo wrote into the receipt.
MomentoRecepcao MomentoDoRecibo(const QByteArray &recibo) {
    const auto n = [&](int inicio, int tamanho) {
        return recibo.mid(InicioLinha2 + inicio, tamanho).toInt();
    };
    return {n(16, 2), n(18, 2), n(20, 4), n(24, 2), n(26, 2), n(28, 2)};
}

QString NomeNaFila(const QByteArray &numero, const QString &nomeArquivo) {
    return QString::fromLatin1(numero) + "-" + nomeArquivo;
}

// Every name NomeNaFila makes: the 10-digit receipt number, "-" and a file's name.
const QString PadraoNomeNaFila = "[0-9]{10}-.+";

// A copy cut short while it was written never took its name in the queue, and no later copy
// writes to that name (the receipt number changes with the moment): each transmission clears
// what the copies of earlier ones left, and nothing else. A file that stays goes next time.
void RemoveCopiasDeixadas(const QDir &fila) {
    for (const QString &deixado : TemporariosDeixados(fila, PadraoNomeNaFila))
        QFile::remove(deixado);
}

// What a transmission works on: the declaration file and where its copy and receipt go.
struct Envio {
    Cabecalho cabecalho;
    QByteArray conteudo;
    QString nomeArquivo;
    QString caminhoRecibo;
    QDir fila;
};

struct Recepcao {
    MomentoRecepcao momento;
    QByteArray numero;
};

// The receipt's temporary file that a transmission cut between its two renames left: this file's
// whole receipt, whose number names this very file in the queue. "" when there is none.
QString ReciboDeixado(const Envio &envio, Recepcao &recepcao) {
    for (const QString &temporario : TemporariosDeixados(envio.caminhoRecibo)) {
        const ArquivoLimitado lido = LeArquivoLimitado(temporario, TamanhoMaximoRecibo);
        if (lido.estado != ArquivoLimitado::Estado::Lido)
            continue;
        const QByteArray &recibo = lido.conteudo;
        const MomentoRecepcao momento = MomentoDoRecibo(recibo);
        const QByteArray numero =
            NumeroRecibo(envio.cabecalho.cnpj, envio.cabecalho.controle, momento);
        if (recibo != MontaRecibo(envio.cabecalho, momento, numero, envio.nomeArquivo))
            continue;
        const ArquivoLimitado copia = LeArquivoLimitado(
            envio.fila.filePath(NomeNaFila(numero, envio.nomeArquivo)), envio.conteudo.size());
        if (copia.estado != ArquivoLimitado::Estado::Lido || copia.conteudo != envio.conteudo)
            continue;
        recepcao = {momento, numero};
        return temporario;
    }
    return {};
}

int32_t Responde(int32_t codigo, const QString &texto, QString &mensagem) {
    mensagem = texto.left(TamanhoMensagemEnvio);
    return codigo;
}

QString NumeroFormatado(const QByteArray &numero) {
    QString texto;
    for (int i = 0; i < numero.size(); i += 2)
        texto += (i ? "." : "") + QString::fromLatin1(numero.mid(i, 2));
    return texto;
}

int32_t Recebida(const Recepcao &r, QString &mensagem) {
    const MomentoRecepcao &m = r.momento;
    const QDateTime momento(QDate(m.ano, m.mes, m.dia), QTime(m.hora, m.minuto, m.segundo));
    return Responde(ResultadoEnvio::Enviada,
                    QString::fromUtf8("Declaração recebida em %1 às %2.\r\nNúmero de recepção: %3.")
                        .arg(momento.toString("dd/MM/yyyy"), momento.toString("HH:mm:ss"),
                             NumeroFormatado(r.numero)),
                    mensagem);
}
} // namespace

QString ArquivoConfiguracaoTransmissao(const QString &pastaPrograma) {
    const auto config = AbreConfiguracao(QDir(pastaPrograma).filePath(ArquivoConfiguracao));
    const QString arquivo =
        config ? config->value("Transmissao/Configuracao").toString().trimmed() : QString();
    return arquivo.isEmpty() ? ConfiguracaoTransmissaoPadrao : arquivo;
}

ConfiguracaoTransmissao LeConfiguracaoTransmissao(const QString &arquivo) {
    ConfiguracaoTransmissao lida;
    const auto config = AbreConfiguracao(arquivo, &lida.recusa);
    if (!config)
        return lida;
    lida.path = config->value("Tolvex/Path").toString().left(TamanhoValorConfiguracao);
    lida.versao = config->value("Tolvex/Versao").toString().left(TamanhoValorConfiguracao);
    return lida;
}

int32_t EnviarDeclaracao(const QString &pastaTransmissao, const QString &arquivo,
                         QString &mensagem) {
    QFile origem(arquivo);
    if (!origem.open(QIODevice::ReadOnly))
        return Responde(ResultadoEnvio::ArquivoIlegivel,
                        QString::fromUtf8("Não foi possível ler o arquivo da declaração %1.")
                            .arg(QDir::toNativeSeparators(arquivo)),
                        mensagem);
    const QByteArray conteudo = origem.readAll();
    origem.close();
    Cabecalho cabecalho;
    if (!LeCabecalho(conteudo.left(conteudo.indexOf('\r')), cabecalho))
        return Responde(ResultadoEnvio::ArquivoInvalido,
                        QString::fromUtf8("O arquivo %1 não é uma declaração gravada para entrega.")
                            .arg(QFileInfo(arquivo).fileName()),
                        mensagem);

    const QFileInfo info(arquivo);
    const Envio envio{cabecalho, conteudo, info.fileName(), info.filePath().chopped(3) + "rec",
                      QDir(QDir(pastaTransmissao).filePath(PastaFilaEntrega))};
    const QDir &fila = envio.fila;
    const QString semFila = QString::fromUtf8("Não foi possível gravar a declaração na fila de "
                                              "entrega %1.")
                                .arg(QDir::toNativeSeparators(fila.path()));
    const QString semRecibo =
        QString::fromUtf8("Não foi possível gravar o recibo %1; a declaração não foi entregue.")
            .arg(QDir::toNativeSeparators(envio.caminhoRecibo));
    const QString reciboPendente =
        QString::fromUtf8("A declaração está na fila de entrega, mas o recibo %1 não pôde ser "
                          "gravado. Transmita a declaração novamente para receber o recibo.")
            .arg(QDir::toNativeSeparators(envio.caminhoRecibo));
    const auto falha = [&](int32_t codigo, const QString &texto, const QString &motivo) {
        return Responde(codigo, texto + "\r\n" + motivo, mensagem);
    };
    if (!QDir().mkpath(fila.path()))
        return Responde(ResultadoEnvio::FilaIndisponivel, semFila, mensagem);
    RemoveCopiasDeixadas(fila);

    // A transmission cut between its two renames: the queued copy stands, its receipt now takes
    // its name, once the queue's folder is synced.
    Recepcao recepcao;
    if (const QString deixado = ReciboDeixado(envio, recepcao); !deixado.isEmpty()) {
        QString motivo;
        if (!SincronizaPasta(fila.path(), &motivo))
            return falha(ResultadoEnvio::ReciboNaoGravado, reciboPendente, motivo);
        if (std::rename(QFile::encodeName(deixado).constData(),
                        QFile::encodeName(envio.caminhoRecibo).constData()) != 0)
            return falha(ResultadoEnvio::ReciboNaoGravado, reciboPendente, TextoErroSistema(errno));
        // Should a crash take the rename back, the temporary file is there for the next try.
        SincronizaPasta(info.path());
        return Recebida(recepcao, mensagem);
    }

    if (cabecalho.retificadora == "0" && OriginalNaFila(fila, cabecalho))
        return Responde(
            ResultadoEnvio::OriginalJaEntregue,
            QString::fromUtf8("Já foi entregue declaração original para o CNPJ %1 e o "
                              "ano %2.\r\nDeseja entregar uma declaração retificadora?")
                .arg(QString::fromLatin1(cabecalho.cnpj), QString::fromLatin1(cabecalho.ano)),
            mensagem);

    const QDateTime momento = QDateTime::currentDateTime();
    const QTime hora = momento.time();
    recepcao.momento = {momento.date().day(), momento.date().month(), momento.date().year(),
                        hora.hour(),          hora.minute(),          hora.second()};
    recepcao.numero = NumeroRecibo(cabecalho.cnpj, cabecalho.controle, recepcao.momento);

    // The receipt is whole on the disk, under a temporary name that outlives a crash, before the
    // copy takes its name in the queue; then the receipt takes its own. A crash between the two
    // renames leaves what ReciboDeixado finds.
    EscritaSegura recibo(envio.caminhoRecibo);
    EscritaSegura copia(fila.filePath(NomeNaFila(recepcao.numero, envio.nomeArquivo)));
    if (!recibo.Abre() ||
        !recibo.Grava(
            MontaRecibo(cabecalho, recepcao.momento, recepcao.numero, envio.nomeArquivo)) ||
        !recibo.Sincroniza())
        return falha(ResultadoEnvio::ReciboNaoGravado, semRecibo, recibo.Motivo());
    if (QString motivo; !SincronizaPasta(info.path(), &motivo))
        return falha(ResultadoEnvio::ReciboNaoGravado, semRecibo, motivo);
    if (!copia.Abre() || !copia.Grava(conteudo))
        return falha(ResultadoEnvio::FilaIndisponivel, semFila, copia.Motivo());
    switch (copia.Conclui()) {
    case EscritaSegura::Conclusao::Falhou:
        return falha(ResultadoEnvio::FilaIndisponivel, semFila, copia.Motivo());
    case EscritaSegura::Conclusao::EmLugarSemSincronizar:
        // The copy may not outlive a crash: its receipt waits for the next try.
        recibo.Conserva();
        return falha(ResultadoEnvio::ReciboNaoGravado, reciboPendente, copia.Motivo());
    case EscritaSegura::Conclusao::Concluida:
        break;
    }
    // A receipt that cannot take its name takes the queued copy back out. One in place stays,
    // with its copy, even when its folder's sync failed: a crash would bring back the temporary
    // name, for the next try.
    if (recibo.Conclui() == EscritaSegura::Conclusao::Falhou) {
        QFile::remove(copia.Caminho());
        SincronizaPasta(fila.path());
        return falha(ResultadoEnvio::ReciboNaoGravado, semRecibo, recibo.Motivo());
    }
    return Recebida(recepcao, mensagem);
}

} // namespace zovi
