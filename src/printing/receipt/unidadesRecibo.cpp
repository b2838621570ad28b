/*
 * Finds the units a receipt can be read from and carries out the receipt dialog's Ok on one of
 * them. ExecutaReciboDisquete takes the first declaration by name and branches on ModoRecibo,
 * either transmitting it or passing its folder on to LerRecibo once the declaration is valid and a
 * .REC file exists.
 */
#include "printing/receipt/unidadesRecibo.h"

#include "delivery/gravacaoDeclaracao.h"
#include "delivery/transmissaoDeclaracao.h"
#include "fileformat/validacaoArquivo.h"
#include "platform/caixaMensagem.h"
#include "platform/unidades.h"
#include "printkit/leituraRecibo.h"
#include "shell/estadoComandos.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"

#include <QDir>
#include <QFileInfo>

namespace zovi {

namespace {
const QString TextoSemTransmissao =
    "O Recibo será impresso somente após a transmissão da declaração.";

// A name in the folder, matched in any case; "" when none.
QString ArquivoNaPasta(const QDir &pasta, const QString &nome) {
    // Compares the names itself, so the result does not depend on whether the file system
    // distinguishes case, and returns the name as it is stored.
    for (const QString &entrada : pasta.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entrada.compare(nome, Qt::CaseInsensitive) == 0)
            return entrada;
    return {};
}
} // namespace

QStringList UnidadesRecibo() {
    QStringList unidades = UnidadesDisquete();
    if (QDir(DiretorioPrograma).exists(PastaDeclaracoesGravadas))
        unidades.append(UnidadePrograma);
    return unidades;
}

QString PrimeiraUnidadeDisponivel() {
    for (const QString &unidade : {QString("A:"), QString("B:")}) {
        const QString pasta = PastaDaUnidade(unidade);
        // A unit must be both a folder and readable, so a mapped drive without a usable volume is
        // passed over.
        if (!pasta.isEmpty() && QFileInfo(pasta).isDir() && QFileInfo(pasta).isReadable())
            return unidade;
    }
    return UnidadePrograma;
}

void ExecutaReciboDisquete(const QString &unidade) {
    const QDir pasta(PastaDaUnidade(unidade));
    QString arquivo;
    const QStringList declaracoes =
        pasta.path().isEmpty()
            ? QStringList()
            : pasta.entryList({"*.dec", "*.DEC", "*.Dec"}, QDir::Files, QDir::Name);
    if (!declaracoes.isEmpty())
        arquivo = declaracoes.first();
    if (ModoRecibo == ModoReciboTolvex) {
        QString caminho = pasta.filePath(arquivo);
        TransmiteDeclaracao(caminho, {});
        return;
    }
    // Any mode other than the two known ones does nothing, without a message.
    if (ModoRecibo != ModoReciboRecibo)
        return;
    if (arquivo.isEmpty() || !ValidaArquivoDeclaracao(pasta.filePath(arquivo))) {
        ExibeMensagem("001200", Caixa::Critico);
        return;
    }
    // The receipt may carry the declaration's full name or its first 8 characters:
    // "12345678901234.dec" matches "12345678901234.REC" or "12345678.REC". A .BIN file alone does
    // not pass here.
    const QString rec = ArquivoNaPasta(pasta, arquivo.chopped(3) + "REC");
    const QString rec8 = ArquivoNaPasta(pasta, arquivo.left(8) + ".REC");
    if (rec.isEmpty() && rec8.isEmpty()) {
        MostraCaixa(TextoSemTransmissao, Caixa::Exclamacao, TituloAplicacao);
        return;
    }
    LerRecibo(pasta.path(), OrigemRecibo::Unidade);
}

} // namespace zovi
