#include "delivery/transmissaoDeclaracao.h"

#include "fileformat/valoresControle.h"
#include "platform/caixaMensagem.h"
#include "platform/transmissao.h"
#include "shell/lancadorDialogos.h"
#include "store/mascarasExibicao.h"

#include <QFile>
#include <QFileInfo>

namespace zovi {

namespace {
constexpr int PrimeiraVersaoAceita = 2006;
constexpr int UltimaVersaoAceita = 2010;
constexpr int VersaoAtual = 2005;
constexpr int RevisaoMinima = 5;

const QString RespostaRetificadora = QString::fromUtf8("Grave uma declaração retificadora e faça "
                                                       "a transmissão");
const QString RespostaNaoTransmitida =
    QString::fromUtf8("ERRO! A DECLARAÇÃO NÃO FOI TRANSMITIDA. Já foi entregue declaração "
                      "original para este CNPJ.");

// The number at the start of the text, as the original's Val reads it: 0 when none.
int NumeroInicial(const QString &texto) {
    const QString limpo = texto.trimmed();
    qsizetype fim = 0;
    while (fim < limpo.size() && limpo[fim].isDigit() && limpo[fim].unicode() < 128)
        ++fim;
    return fim == 0 ? 0 : limpo.left(std::min<qsizetype>(fim, 9)).toInt();
}

bool AvisoTolvex() {
    Lancador().frmTolvex();
    return false;
}

// Beside the reception number, the receipt number that a rectifying declaration will ask for,
// labelled so that the two are not taken for each other.
QString NumeroReciboParaRetificar(const QString &caminho) {
    constexpr int InicioControle = 101; // header columns 102-111
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    const QString controle = QString::fromLatin1(
        arquivo.read(InicioControle + TamanhoValorControle).mid(InicioControle));
    if (controle.size() != TamanhoValorControle)
        return {};
    return QString::fromUtf8("\r\nNúmero do recibo, exigido para retificar esta declaração: ") +
           FormataMascara(NumeroReciboDeclaracao(controle), Mascara::ReciboRetificada) + ".";
}
} // namespace

bool VersaoTransmissaoAceita(const QString &versao) {
    const int ano = NumeroInicial(versao.left(4));
    if (ano > UltimaVersaoAceita)
        return false;
    return (ano == VersaoAtual && NumeroInicial(versao.mid(4, 2)) >= RevisaoMinima) ||
           ano >= PrimeiraVersaoAceita;
}

QString PrimeiraVersaoTransmissao() {
    return QString("%1%2").arg(VersaoAtual).arg(RevisaoMinima, 2, 10, QLatin1Char('0'));
}

QString UltimaVersaoTransmissao() {
    return QString::number(UltimaVersaoAceita);
}

bool TransmiteDeclaracao(QString &caminho, const QString &rotulo) {
    const QString arquivo = Lancador().ArquivoConfiguracaoTransmissao();
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile())
        return AvisoTolvex();
    const ConfiguracaoTransmissao configuracao = LeConfiguracaoTransmissao(arquivo);
    if (!configuracao.recusa.isEmpty()) {
        MostraCaixa(configuracao.recusa, Caixa::Critico | Caixa::ModalSistema, TituloTransmissao);
        return false;
    }
    if (!VersaoTransmissaoAceita(configuracao.versao))
        return AvisoTolvex();
    // Only our own transmission module runs: the folder must exist, and nothing is loaded
    // from it nor the current folder changed.
    const QString pasta = configuracao.path.trimmed();
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        return AvisoTolvex();

    QString mensagem;
    const int32_t resultado = EnviarDeclaracao(pasta, caminho, mensagem);
    if (resultado == ResultadoEnvio::Enviada)
        mensagem += NumeroReciboParaRetificar(caminho);
    const QString inicio = rotulo + "\r\n\r\n";
    const int estilo = Caixa::ModalSistema;
    if (!QString::number(resultado).startsWith("19")) {
        MostraCaixa(inicio + mensagem, Caixa::Ok | estilo, TituloTransmissao);
        return resultado == ResultadoEnvio::Enviada;
    }
    if (MostraCaixa(inicio + mensagem, Caixa::SimNao | estilo, TituloTransmissao) == Caixa::RespSim)
        MostraCaixa(inicio + RespostaRetificadora, Caixa::Ok | estilo, TituloTransmissao);
    else
        MostraCaixa(inicio + RespostaNaoTransmitida, Caixa::Ok | estilo, TituloTransmissao);
    return false;
}

} // namespace zovi
