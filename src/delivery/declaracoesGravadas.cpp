/*
 * Builds the list of declarations already written under a folder by scanning the disk.
 * CarregaDeclaracoesGravadas goes through the matching subfolders, hands each file to the
 * validator and turns the first line of an accepted one into a row of texts indexed by
 * ColunaGravada. While a row is filled, the file's own folder is searched for a receipt that
 * matches its CNPJ and control value. The rows are sorted at the end, and HaDeclaracoesGravadas
 * tells whether there were any.
 */
#include "delivery/declaracoesGravadas.h"

#include "fileformat/reciboTransmissao.h"
#include "fileformat/validacaoArquivo.h"
#include "store/descricoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace zovi {

namespace {
// Fields of the header line (0-based offset, width).
struct CampoHeader {
    int inicio, tamanho;
};
constexpr CampoHeader HeaderCNPJ{21, 14}, HeaderNome{39, 60}, HeaderRetificadora{20, 1},
    HeaderAno{12, 4}, HeaderEvento{112, 2}, HeaderDataEvento{141, 8}, HeaderControle{101, 10};

QString Campo(const QByteArray &header, CampoHeader campo) {
    // Latin-1 maps one byte to one character, so the offsets hold for accented names too. A header
    // that is too short gives a shorter or empty text.
    return QString::fromLatin1(header.mid(campo.inicio, campo.tamanho));
}

bool PastaDeDeclaracao(const QString &nome) {
    // There is no end anchor: any text may follow the five characters after the last hyphen.
    static const QRegularExpression padrao("^\\d{14}-ZOVI-2005-\\d{4}-.{5}",
                                           QRegularExpression::DotMatchesEverythingOption);
    return padrao.match(nome.toUpper()).hasMatch();
}

// The first two lines of the file, without their line ends.
QList<QByteArray> DuasPrimeirasLinhas(const QString &caminho) {
    QFile arquivo(caminho);
    QList<QByteArray> linhas;
    if (!arquivo.open(QIODevice::ReadOnly))
        return linhas;
    for (int i = 0; i < 2 && !arquivo.atEnd(); ++i) {
        QByteArray linha = arquivo.readLine();
        // Takes off CR and LF in one loop, so a line ended by either or both comes out the same.
        while (linha.endsWith('\n') || linha.endsWith('\r'))
            linha.chop(1);
        linhas.append(linha);
    }
    return linhas;
}

bool AntesNaLista(const QStringList &a, const QStringList &b) {
    using namespace ColunaGravada;
    // "Não" sorts before "Sim", which puts the untransmitted ones first.
    if (const int c = a[Transmitida].compare(b[Transmitida]))
        return c < 0;
    if (const int c = a[NomeEmpresarial].compare(b[NomeEmpresarial]))
        return c < 0;
    // The test is reversed for descending order: 2005 comes before 2004. The same reversal below
    // puts "Retificadora" before "Original".
    if (const int c = a[Ano].compare(b[Ano]))
        return c > 0;
    if (const int c = a[Tipo].compare(b[Tipo]))
        return c > 0;
    return a[Data].compare(b[Data]) < 0;
}
} // namespace

bool DeclaracaoTransmitida(const QString &caminho) {
    const QFileInfo info(caminho);
    const QString nome = info.fileName();
    // For ABCDEFGHIJ.TXT the two names are ABCDEFGHIJ.REC and ABCDEFGH.REC. The minimum is needed
    // because chopped must not be given more characters than the name has.
    const QString completo = nome.chopped(std::min<qsizetype>(3, nome.size())) + "REC";
    const QString curto = nome.left(8) + ".REC";
    const QList<QByteArray> inicio = DuasPrimeirasLinhas(caminho);
    if (inicio.isEmpty())
        return false;
    // A receipt counts only for the file it was given for: a file written again after its
    // transmission has another control value.
    const QString cnpj = Campo(inicio[0], HeaderCNPJ);
    const QString controle = Campo(inicio[0], HeaderControle);
    // The folder is listed and compared by name, so a receipt in another letter case is found on a
    // case-sensitive file system too.
    const QStringList entradas = info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System);
    return std::any_of(entradas.begin(), entradas.end(), [&](const QString &entrada) {
        return (entrada.compare(completo, Qt::CaseInsensitive) == 0 ||
                entrada.compare(curto, Qt::CaseInsensitive) == 0) &&
               ReciboConfere(LeReciboTransmissao(info.dir().filePath(entrada)), cnpj, controle);
    });
}

QStringList LeCabecalhoGravado(const QByteArray &header, const QString &caminho) {
    // Every column starts as an empty text; Versao_Banco stays so.
    QStringList linha(ColunaGravada::QtdColunas);
    using namespace ColunaGravada;
    linha[CNPJ] = Campo(header, HeaderCNPJ);
    linha[NomeEmpresarial] = Campo(header, HeaderNome).trimmed();
    linha[In_Retificadora] = Campo(header, HeaderRetificadora);
    // Derived from the column filled just above, so that one must come first.
    linha[Tipo] = TipoDeclaracao(linha[In_Retificadora]);
    linha[Ano] = Campo(header, HeaderAno);
    linha[Situacao] = Campo(header, HeaderEvento);
    linha[Data] = Campo(header, HeaderDataEvento);
    linha[ArquivoTexto] = caminho;
    linha[Transmitida] = DeclaracaoTransmitida(caminho) ? TransmitidaSim : TransmitidaNao;
    return linha;
}

QList<QStringList> CarregaDeclaracoesGravadas(const QString &pasta) {
    HaDeclaracoesGravadas = false;
    QList<QStringList> linhas;
    const QDir raiz(pasta);
    for (const QString &nome : raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!PastaDeDeclaracao(nome))
            continue;
        const QDir sub(raiz.filePath(nome));
        const QStringList arquivos =
            sub.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        // Only files are listed, so a folder holding just subfolders gets here too; rmdir refuses
        // it and it stays.
        if (arquivos.isEmpty()) {
            // Only a folder that holds nothing at all goes.
            raiz.rmdir(nome);
            continue;
        }
        for (const QString &arquivo : arquivos) {
            const QString caminho = sub.filePath(arquivo);
            if (!ValidaArquivoDeclaracao(caminho))
                continue;
            const QList<QByteArray> inicio = DuasPrimeirasLinhas(caminho);
            if (inicio.size() < 2 || inicio[1].isEmpty())
                continue;
            linhas.append(LeCabecalhoGravado(inicio[0], caminho));
            HaDeclaracoesGravadas = true;
        }
    }
    // Stable, so rows equal in all five keys keep the name order of the folder and file listings.
    std::stable_sort(linhas.begin(), linhas.end(), AntesNaLista);
    return linhas;
}

QString PastaDaDeclaracao(const QStringList &linha) {
    return QFileInfo(linha[ColunaGravada::ArquivoTexto]).path();
}

} // namespace zovi
