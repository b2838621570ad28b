/*
 * Reads a backup file into memory and decides whether it can be accepted. LeArquivoCopia makes the
 * cheap checks first (kind of file, size, header), then loads the rest and has ConfereCadeiaCopia
 * verify the line structure and the control number. The first check that fails sets the refusal,
 * which TextoRecusaCopia turns into a message for the user.
 */
#include "delivery/arquivoCopia.h"

#include "delivery/copiaSeguranca.h"
#include "store/mensagens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace zovi {

bool ConfereCadeiaCopia(const QByteArray &conteudo) {
    // The first end mark must also be the last byte, so one in the middle refuses the content.
    // Empty content gives -1 on both sides, passes here and falls at the header test.
    if (conteudo.indexOf(FimArquivoCopia) != conteudo.size() - 1)
        return false;
    // The lines are walked in place: the file may be large, and is not copied.
    const QByteArray fim = QByteArray("\r\n") + LinhaFimCopia + FimArquivoCopia;
    if (conteudo.indexOf("\r\n") != TamanhoCabecalhoCopia ||
        !conteudo.startsWith(TagCabecalhoCopia) || !conteudo.endsWith(fim))
        return false;
    // Each line after the header needs two bytes or more. With breaks at 100 and 103 the line
    // starts at 102 and holds one byte, so it is refused; a break at 104 would pass.
    for (qsizetype inicio = TamanhoCabecalhoCopia + 2, cr = conteudo.indexOf("\r\n", inicio);
         cr >= 0; inicio = cr + 2, cr = conteudo.indexOf("\r\n", inicio))
        if (cr - inicio < 2)
            return false;
    // Stricter than toLongLong, which would also take "+12".
    static const QRegularExpression numero("^-?[0-9]+$");
    const QByteArray campo = conteudo.mid(InicioControleCopia, TamanhoCampoCopia).trimmed();
    if (!numero.match(QString::fromLatin1(campo)).hasMatch())
        return false;
    bool ok = false;
    // Digits alone can still exceed 64 bits; ok is then false.
    const qint64 gravado = campo.toLongLong(&ok);
    if (!ok)
        return false;
    return gravado == ControleCopia(conteudo);
}

ArquivoCopia LeArquivoCopia(const QString &caminho) {
    ArquivoCopia lido;
    // A refused result carries no bytes, but keeps the size and the system's reason for the
    // message.
    const auto recusa = [&](ArquivoCopia::Recusa motivo) {
        lido.recusa = motivo;
        lido.conteudo.clear();
        return lido;
    };
    // A device or a pipe may never end, or never answer the opening. What is not there (a
    // medium taken out) cannot be opened.
    if (const QFileInfo info(caminho); info.exists() && !info.isFile())
        return recusa(ArquivoCopia::Recusa::NaoRegular);
    QFile arquivo(caminho);
    const auto ilegivel = [&] {
        lido.motivo = arquivo.errorString();
        return recusa(ArquivoCopia::Recusa::Ilegivel);
    };
    if (!arquivo.open(QIODevice::ReadOnly))
        return ilegivel();
    lido.tamanho = arquivo.size();
    if (lido.tamanho == 0)
        return recusa(ArquivoCopia::Recusa::Vazio);
    // Checked before the buffer is allocated, so the limit also bounds the memory used.
    if (lido.tamanho > TamanhoMaximoCopia)
        return recusa(ArquivoCopia::Recusa::GrandeDemais);
    // The header, then the rest up to the size weighed, whatever a file still growing gives.
    const QByteArray cabecalho = arquivo.read(qint64(sizeof(TagCabecalhoCopia)) - 1);
    if (arquivo.error() != QFileDevice::NoError)
        return ilegivel();
    // A file shorter than the tag ends here too, as read() returns just what there is.
    if (cabecalho != TagCabecalhoCopia)
        return recusa(ArquivoCopia::Recusa::SemCabecalho);
    lido.conteudo = cabecalho;
    // Sized up front so the rest is read straight in behind the header, without a second buffer.
    lido.conteudo.resize(lido.tamanho);
    const qint64 resto =
        arquivo.read(lido.conteudo.data() + cabecalho.size(), lido.tamanho - cabecalho.size());
    if (resto < 0 || arquivo.error() != QFileDevice::NoError)
        return ilegivel();
    // A file that shrank meanwhile gives fewer bytes: with a size of 500, a header of 20 and 400
    // read, 420 remain and the unfilled tail is dropped.
    lido.conteudo.truncate(cabecalho.size() + resto);
    if (!ConfereCadeiaCopia(lido.conteudo))
        return recusa(ArquivoCopia::Recusa::Danificada);
    return lido;
}

QString TextoRecusaCopia(const QString &caminho, const ArquivoCopia &arquivo) {
    const QString nome = QDir::toNativeSeparators(caminho);
    switch (arquivo.recusa) {
    case ArquivoCopia::Recusa::Nenhuma:
        return {};
    case ArquivoCopia::Recusa::NaoRegular:
        return MontaTextoMensagem(TextoMensagem("001271"), nome);
    case ArquivoCopia::Recusa::Vazio:
        return MontaTextoMensagem(TextoMensagem("001272"), nome);
    case ArquivoCopia::Recusa::GrandeDemais:
        // The size is shown with Brazilian grouping, 1234567 as "1.234.567".
        return MontaTextoMensagem(
            TextoMensagem("001270"), nome,
            QLocale(QLocale::Portuguese, QLocale::Brazil).toString(arquivo.tamanho));
    case ArquivoCopia::Recusa::SemCabecalho:
        return MontaTextoMensagem(TextoMensagem("001273"), nome);
    case ArquivoCopia::Recusa::Danificada:
        return MontaTextoMensagem(TextoMensagem("001274"), nome);
    case ArquivoCopia::Recusa::Ilegivel:
        return MontaTextoMensagem(TextoMensagem("001275"), nome, arquivo.motivo);
    }
    return {};
}

} // namespace zovi
