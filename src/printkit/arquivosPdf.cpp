/*
 * Names PDF printouts and settles with the user where each is written. ConfirmaArquivoPdf builds a
 * suggestion, passes it through the installed chooser and then asks before replacing a file. The
 * chooser is one function shared by the whole program.
 */
#include "printkit/arquivosPdf.h"

#include "platform/caixaMensagem.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

namespace zovi {

namespace {
EscolhaArquivoPdf &Escolha() {
    static EscolhaArquivoPdf escolha;
    return escolha;
}
} // namespace

QString NomeArquivoPdf(const QString &documento, const QString &cnpj) {
    // "11.222.333/0001-81" becomes "11222333000181"; a CNPJ without digits also loses the hyphen,
    // giving "Recibo.pdf".
    QString digitos = cnpj;
    digitos.remove(QRegularExpression("[^0-9]"));
    return documento + (digitos.isEmpty() ? QString() : "-" + digitos) + ".pdf";
}

QString TituloDocumento(const QString &documento, const QString &cnpj) {
    return "ZOVI " + AnoExercicio + " - " + documento + " - CNPJ " +
           FormataMascara(cnpj.trimmed(), Mascara::CNPJ);
}

QString ConfirmaArquivoPdf(const QString &arquivoConfiguracao, const QString &documento,
                           const QString &cnpj) {
    // Just the folder of the configured file is used; its own name is ignored.
    const QString pasta =
        arquivoConfiguracao.isEmpty() ? QDir::homePath() : QFileInfo(arquivoConfiguracao).path();
    QString arquivo = QDir(pasta).filePath(NomeArquivoPdf(documento, cnpj));
    if (Escolha())
        arquivo = Escolha()(arquivo);
    if (arquivo.isEmpty())
        return {};
    // Tests the name the chooser returned, not the suggestion; an answer other than Sim cancels.
    if (QFileInfo::exists(arquivo) &&
        MostraCaixa(QString::fromUtf8("O arquivo \"%1\" já existe.\nDeseja substituí-lo?")
                        .arg(QDir::toNativeSeparators(arquivo)),
                    Caixa::SimNao | Caixa::Pergunta | Caixa::SegundoBotao,
                    TituloAplicacao) != Caixa::RespSim)
        return {};
    return arquivo;
}

EscolhaArquivoPdf DefineEscolhaArquivoPdf(EscolhaArquivoPdf escolha) {
    return std::exchange(Escolha(), std::move(escolha));
}

} // namespace zovi
