#include "platform/transmissao.h"

#include "platform/bibliotecaVerificacao.h"
#include "platform/escritaSegura.h"
#include "platform/grupoTrabalho.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace zovi {

namespace {
constexpr int TamanhoValorConfiguracao = 128;

// Fields of the declaration file's header (0-based offsets).
constexpr int InicioAno = 12, InicioRetificadora = 20, InicioCNPJ = 21, InicioControle = 101;
constexpr int TamanhoMinimoHeader = InicioControle + 10;

// The receipt's three lines without their check values.
constexpr int TamanhoLinha1 = 16, TamanhoLinha2 = 121, TamanhoLinha3 = 48;
const QByteArray IdentificacaoRecibo = "RECIBOZOVI200501";
// Reception without complement: indicator "1", code and subcode blank.
const QByteArray SituacaoRecepcao = "1     ";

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

// True when the queue already holds an original of that CNPJ and year.
bool OriginalNaFila(const QDir &fila, const Cabecalho &cabecalho) {
    for (const QFileInfo &info : fila.entryInfoList(QDir::Files)) {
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

QByteArray MontaRecibo(const Cabecalho &cabecalho, const QDateTime &momento,
                       const QByteArray &numero, const QString &nomeArquivo) {
    const QDate d = momento.date();
    const QTime t = momento.time();
    const QByteArray linha2 = cabecalho.cnpj + "01" + Digitos(d.day(), 2) + Digitos(d.month(), 2) +
                              Digitos(d.year(), 4) + Digitos(t.hour(), 2) + Digitos(t.minute(), 2) +
                              Digitos(t.second(), 2) + cabecalho.ano + cabecalho.retificadora +
                              cabecalho.controle + QByteArray(14, ' ') + numero + "  " +
                              SituacaoRecepcao + QByteArray(14, ' ');
    return LinhaComControle(IdentificacaoRecibo, TamanhoLinha1) +
           LinhaComControle(linha2, TamanhoLinha2) +
           LinhaComControle(nomeArquivo.toLatin1(), TamanhoLinha3);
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
} // namespace

QString ArquivoConfiguracaoTransmissao(const QString &pastaPrograma) {
    const QSettings config(QDir(pastaPrograma).filePath(ArquivoConfiguracao), QSettings::IniFormat);
    const QString arquivo = config.value("Transmissao/Configuracao").toString().trimmed();
    return arquivo.isEmpty() ? ConfiguracaoTransmissaoPadrao : arquivo;
}

ConfiguracaoTransmissao LeConfiguracaoTransmissao(const QString &arquivo) {
    const QSettings config(arquivo, QSettings::IniFormat);
    return {config.value("Tolvex/Path").toString().left(TamanhoValorConfiguracao),
            config.value("Tolvex/Versao").toString().left(TamanhoValorConfiguracao)};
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

    const QDir fila(QDir(pastaTransmissao).filePath(PastaFilaEntrega));
    const QString semFila = QString::fromUtf8("Não foi possível gravar a declaração na fila de "
                                              "entrega %1.")
                                .arg(QDir::toNativeSeparators(fila.path()));
    if (!QDir().mkpath(fila.path()))
        return Responde(ResultadoEnvio::FilaIndisponivel, semFila, mensagem);
    if (cabecalho.retificadora == "0" && OriginalNaFila(fila, cabecalho))
        return Responde(
            ResultadoEnvio::OriginalJaEntregue,
            QString::fromUtf8("Já foi entregue declaração original para o CNPJ %1 e o "
                              "ano %2.\r\nDeseja entregar uma declaração retificadora?")
                .arg(QString::fromLatin1(cabecalho.cnpj), QString::fromLatin1(cabecalho.ano)),
            mensagem);

    const QDateTime momento = QDateTime::currentDateTime();
    const QTime hora = momento.time();
    const MomentoRecepcao recepcao{momento.date().day(),  momento.date().month(),
                                   momento.date().year(), hora.hour(),
                                   hora.minute(),         hora.second()};
    const QByteArray numero = NumeroRecibo(cabecalho.cnpj, cabecalho.controle, recepcao);
    const QFileInfo info(arquivo);

    // Both files are whole on the disk before either takes its name; a receipt that cannot be
    // put in place takes the queued copy back out. A failure names the system's reason.
    const QString caminhoRecibo = info.filePath().chopped(3) + "rec";
    const QString semRecibo =
        QString::fromUtf8("Não foi possível gravar o recibo %1; a declaração não foi entregue.")
            .arg(QDir::toNativeSeparators(caminhoRecibo));
    const auto falha = [&](int32_t codigo, const QString &texto, const EscritaSegura &escrita) {
        return Responde(codigo, texto + "\r\n" + escrita.Motivo(), mensagem);
    };
    EscritaSegura recibo(caminhoRecibo);
    EscritaSegura copia(fila.filePath(QString::fromLatin1(numero) + "-" + info.fileName()));
    if (!recibo.Abre() || !recibo.Grava(MontaRecibo(cabecalho, momento, numero, info.fileName())) ||
        !recibo.Sincroniza())
        return falha(ResultadoEnvio::ReciboNaoGravado, semRecibo, recibo);
    if (!copia.Abre() || !copia.Grava(conteudo) || copia.Conclui() != EscritaSegura::Conclusao::Concluida)
        return falha(ResultadoEnvio::FilaIndisponivel, semFila, copia);
    if (recibo.Conclui() != EscritaSegura::Conclusao::Concluida) {
        QFile::remove(copia.Caminho());
        SincronizaPasta(fila.path());
        return falha(ResultadoEnvio::ReciboNaoGravado, semRecibo, recibo);
    }
    return Responde(ResultadoEnvio::Enviada,
                    QString::fromUtf8("Declaração recebida em %1 às %2.\r\nNúmero de recepção: %3.")
                        .arg(momento.toString("dd/MM/yyyy"), momento.toString("HH:mm:ss"),
                             NumeroFormatado(numero)),
                    mensagem);
}

} // namespace zovi
