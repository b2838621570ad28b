#include "import/records/leituraRegistros.h"

#include "fileformat/arquivoDeclaracao.h"
#include "fileformat/leiauteFichas.h"
#include "fileformat/valoresControle.h"
#include "import/checks/criticaPerfil.h"
#include "import/errosImportacao.h"
#include "import/leituraEmCurso.h"
#include "import/records/chavesRegistros.h"
#include "store/consulta.h"
#include "store/criticas.h"
#include "store/indiceFichas.h"
#include "store/mensagens.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace zovi {

namespace {
// The type characters and CR LF around a record's body.
constexpr int MolduraRegistro = 5;

// The sheet's layout into RsDicLayout (SQLDicFichasDicLinhas keeps every layout read).
bool AbreLeiaute(LeituraEmCurso &leitura, const QString &ficha) {
    std::optional<LeiauteFicha> lido = SQLDicFichasDicLinhas(ficha);
    if (!lido)
        return false;
    leitura.RsDicLayout = std::move(*lido);
    return true;
}

bool TipoDeFicha(const QString &tipo) {
    if (tipo.size() < 3 || tipo[0] != 'R')
        return false;
    const QString numero = tipo.mid(1, 2);
    const int n = NumeroChave(numero);
    return TipoCaracteres(numero) == ClasseCaracteres::Digitos && n >= 1 && n <= 58;
}

QString CodigoFicha(int indice) {
    return std::as_const(IndiceFichas)[indice][IndiceFicha::Ficha];
}

// The row of the first sheet of the index whose code's first characters, as many as tamanho,
// are codigo; -1 when none.
int PrimeiraFichaDoCodigo(QStringView codigo, qsizetype tamanho) {
    const qsizetype n = codigo.size();
    for (int i = 0; i < LinhasIndiceFichas; ++i) {
        const QString &ficha = std::as_const(IndiceFichas)[i][IndiceFicha::Ficha];
        if (!ficha.isEmpty() && std::min(ficha.size(), tamanho) == n && ficha.startsWith(codigo))
            return i;
    }
    return -1;
}

// The rows of the index PrimeiraFichaDoCodigo found, by code and length, kept while the index
// keeps its generation (the index is the program's, not the store's: its generation drops them).
class FichasAchadas {
public:
    int Da(QStringView codigo, qsizetype tamanho) {
        if (geracao != TabelaIndiceFichas::geracao()) {
            achadas.clear();
            geracao = TabelaIndiceFichas::geracao();
        }
        const std::optional<quint64> chave = Chave(codigo, tamanho);
        if (!chave)
            return PrimeiraFichaDoCodigo(codigo, tamanho);
        auto it = achadas.constFind(*chave);
        if (it == achadas.constEnd())
            it = achadas.insert(*chave, PrimeiraFichaDoCodigo(codigo, tamanho));
        return *it;
    }

private:
    // A code of up to three characters (a record's are two or three) and the length as one
    // number: its characters, then its size and the length in the top bytes. A longer code, or
    // a length past a byte, is looked for each time.
    static std::optional<quint64> Chave(QStringView codigo, qsizetype tamanho) {
        constexpr qsizetype Caracteres = 3;
        if (codigo.size() > Caracteres || tamanho < 0 || tamanho > 0xff)
            return std::nullopt;
        quint64 chave = quint64(tamanho) << 56 | quint64(codigo.size()) << 48;
        for (qsizetype i = 0; i < codigo.size(); ++i)
            chave |= quint64(codigo[i].unicode()) << (16 * i);
        return chave;
    }

    std::optional<unsigned> geracao;
    QHash<quint64, int> achadas;
};
FichasAchadas Achadas;

// PrimeiraFichaDoCodigo with its layout opened (called for every record).
int IndiceDaFicha(LeituraEmCurso &leitura, QStringView codigo, qsizetype tamanho) {
    const int i = Achadas.Da(codigo, tamanho);
    if (i < 0)
        return IndiceFichaAusente;
    return AbreLeiaute(leitura, std::as_const(IndiceFichas)[i][IndiceFicha::Ficha])
               ? i
               : IndiceFichaAusente;
}
} // namespace

namespace {
// LeBytes without a copy: the bytes stay in ConteudoImportacao.
QByteArrayView BytesEm(LeituraEmCurso &leitura, int posicao, int quantidade) {
    if (posicao < 1 || posicao - 1 + quantidade > leitura.ConteudoImportacao.size())
        leitura.FimArquivoImportacao = true;
    if (posicao < 1 || posicao > leitura.ConteudoImportacao.size())
        return {};
    const qsizetype inicio = posicao - 1;
    return QByteArrayView(
        leitura.ConteudoImportacao.constData() + inicio,
        std::min<qsizetype>(quantidade, leitura.ConteudoImportacao.size() - inicio));
}

// The length of the rest of the line from the position, up to its CR or LF; nullopt past the
// end of the file, which sets FimArquivoImportacao.
std::optional<qsizetype> TamanhoRestoLinha(LeituraEmCurso &leitura, int posicao) {
    if (posicao < 1 || posicao > leitura.ConteudoImportacao.size()) {
        leitura.FimArquivoImportacao = true;
        return std::nullopt;
    }
    const char *inicio = leitura.ConteudoImportacao.constData() + (posicao - 1);
    const size_t resto = size_t(leitura.ConteudoImportacao.size() - (posicao - 1));
    // The line ends at the first CR or LF, whichever comes first.
    const auto *cr = static_cast<const char *>(std::memchr(inicio, '\r', resto));
    const size_t ateCR = cr ? size_t(cr - inicio) : resto;
    const auto *lf = static_cast<const char *>(std::memchr(inicio, '\n', ateCR));
    return qsizetype(lf ? size_t(lf - inicio) : ateCR);
}
} // namespace

QByteArray LeBytes(LeituraEmCurso &leitura, int posicao, int quantidade) {
    return BytesEm(leitura, posicao, quantidade).toByteArray();
}

QString LeRestoLinha(LeituraEmCurso &leitura, int posicao) {
    const std::optional<qsizetype> tamanho = TamanhoRestoLinha(leitura, posicao);
    if (!tamanho)
        return QString();
    return QString::fromLatin1(leitura.ConteudoImportacao.constData() + (posicao - 1), *tamanho);
}

int NumeroChave(QStringView texto) {
    // Nine digits cannot overflow an int.
    constexpr qsizetype DigitosSeguros = 9;
    if (texto.isEmpty() || texto.size() > DigitosSeguros)
        return texto.toInt();
    int n = 0;
    for (const QChar c : texto) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return texto.toInt();
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

int TamanhoRegistroLeiaute(const LeituraEmCurso &leitura, const QString &ficha) {
    if (leitura.RsDicLayout && !leitura.RsDicLayout->linhas.isEmpty() &&
        leitura.RsDicLayout->Nu_Ficha == ficha)
        return leitura.RsDicLayout->Nu_Tamanho_Registro;
    return TamanhoRegistro(ficha);
}

namespace {
// The type at the reading position.
QString TipoNaPosicao(LeituraEmCurso &leitura, int largura) {
    while (BytesEm(leitura, leitura.PosicaoArquivo, 2) == QByteArrayView("\r\n")) {
        leitura.PosicaoArquivo += 2;
        ++leitura.SequenciaRegistro;
    }
    const QByteArrayView tipo = BytesEm(leitura, leitura.PosicaoArquivo, largura);
    // Past the end of the file there is no record: the readers' loops over child records,
    // which end at the trailer, end there too.
    if (tipo.startsWith("T9") || tipo.size() < largura)
        return TipoRegistroTrailer;
    return QString::fromLatin1(tipo);
}

// The record at PosicaoArquivo whose type is largura bytes: the whole line, and its body after
// the type as a view of the same characters.
struct LinhaRegistro {
    QString registro;
    QString corpo;
};
LinhaRegistro LeLinhaRegistro(LeituraEmCurso &leitura, int largura) {
    const QByteArrayView tipo = BytesEm(leitura, leitura.PosicaoArquivo, largura);
    const std::optional<qsizetype> corpo =
        TamanhoRestoLinha(leitura, leitura.PosicaoArquivo + largura);
    // The body follows the type's bytes whenever it is there.
    LinhaRegistro linha;
    if (tipo.data())
        linha.registro = QString::fromLatin1(tipo.data(), tipo.size() + corpo.value_or(0));
    if (corpo)
        linha.corpo = QString::fromRawData(linha.registro.constData() + largura, *corpo);
    return linha;
}
} // namespace

QString Obtem_Tipo(LeituraEmCurso &leitura) {
    RotinaCorrente = QStringLiteral("(Obtem_Tipo)");
    return TipoNaPosicao(leitura, 3);
}

QString Obtem_Tipo_PIS_PASEP(LeituraEmCurso &leitura) {
    RotinaCorrente = QStringLiteral("(Obtem_Tipo_PIS_PASEP)");
    const QString tipo = TipoNaPosicao(leitura, 4);
    return tipo == TipoRegistroTrailer ? tipo : tipo.trimmed();
}

int Obtem_IndFicha(LeituraEmCurso &leitura, const QString &tipo) {
    RotinaCorrente = QStringLiteral("(Obtem_IndFicha)");
    if (!tipo.startsWith('R'))
        return IndiceFichaAusente;
    return IndiceDaFicha(leitura, QStringView(tipo).mid(1, 2), 2);
}

int Obtem_IndFicha_PIS_PASEP(LeituraEmCurso &leitura, const QString &tipo) {
    RotinaCorrente = QStringLiteral("(Obtem_IndFicha_PIS_PASEP)");
    if (!tipo.startsWith('R'))
        return IndiceFichaAusente;
    return IndiceDaFicha(leitura, QStringView(tipo).mid(1, 3), 3);
}

namespace {
// The steps shared by both readers after the sheet is known: length, key fields, duplicate.
void CriticaRegistro(LeituraEmCurso &leitura, const QString &registro, const QString &corpo,
                     int acrescimo, const QString &ficha, bool pis) {
    const QString chave = pis ? leitura.ChaveErroPIS : leitura.ChaveErro;
    if (corpo.size() + acrescimo != TamanhoRegistroLeiaute(leitura, ficha) - MolduraRegistro) {
        grava_erro(AvisoImportacao, leitura.SequenciaRegistro, chave, 0, "900030");
        leitura.RegistroValido = false;
        return;
    }
    if (CriticaChaveTXT(leitura, registro) != 0) {
        leitura.RegistroValido = false;
        return;
    }
    if (pis) {
        if (VerificaDuplicataTXT(leitura, registro.left(24) + QString(6, ' ')) != 0) {
            grava_erro(AvisoImportacao, leitura.SequenciaRegistro, chave, 0, "900015");
            leitura.RegistroValido = false;
        }
        return;
    }
    RegistraDuplicata(leitura, registro);
}
} // namespace

QString Obtem_Registro_TXT(LeituraEmCurso &leitura, int *indiceLido) {
    RotinaCorrente = QStringLiteral("(Obtem_Registro_TXT)");
    leitura.RegistroValido = true;
    leitura.TipoRegistro = Obtem_Tipo(leitura);
    const LinhaRegistro linha = LeLinhaRegistro(leitura, 3);
    const QString &registro = linha.registro, &corpo = linha.corpo;
    leitura.PosicaoArquivo += int(corpo.size()) + MolduraRegistro;
    ++leitura.SequenciaRegistro;
    // Records of one type come in a run: the key is set again only when it changes.
    if (registro.size() < 3 || QStringView(leitura.ChaveErro) != QStringView(registro).left(3))
        leitura.ChaveErro = registro.left(3);
    QString teste = corpo;
    if (!TestaCaracterValido(teste, 2)) {
        grava_erro(ErroImportacao, leitura.SequenciaRegistro, leitura.ChaveErro, 0, "900007");
        leitura.RegistroValido = false;
        return QString();
    }
    const int indice = Obtem_IndFicha(leitura, leitura.TipoRegistro);
    if (indiceLido)
        *indiceLido = indice;
    if (indice == IndiceFichaAusente) {
        leitura.RegistroValido = false;
        const QString tipo = leitura.TipoRegistro.toUpper();
        if (TipoDeFicha(leitura.TipoRegistro)) {
            // A sheet that the declaration lacks although its profile allows it is still
            // refused with a row, not silently.
            if (Critica_Perfil(leitura, registro.left(4).trimmed()))
                grava_erro(AvisoImportacao, leitura.SequenciaRegistro, leitura.ChaveErro, 1,
                           "900020");
            return registro;
        }
        if (tipo == "R80" || tipo == "R81") {
            leitura.RegistroValido = true;
            return registro;
        }
        grava_erro(AvisoImportacao, leitura.SequenciaRegistro, leitura.ChaveErro, 1, "900010");
        return registro;
    }
    CriticaRegistro(leitura, registro, corpo, 0, CodigoFicha(indice), false);
    return registro;
}

QString Obtem_Registro_TXT_PIS_PASEP(LeituraEmCurso &leitura) {
    RotinaCorrente = QStringLiteral("(Obtem_Registro_TXT_PIS_PASEP)");
    leitura.RegistroValido = true;
    leitura.TipoRegistroPIS = Obtem_Tipo_PIS_PASEP(leitura);
    const LinhaRegistro linha = LeLinhaRegistro(leitura, 4);
    const QString &registro = linha.registro, &corpo = linha.corpo;
    // One byte short of the next line; the driver adds it after the reader returns.
    leitura.PosicaoArquivo += int(corpo.size()) + MolduraRegistro;
    ++leitura.SequenciaRegistro;
    // Records of one type come in a run: the keys are set again only when they change.
    if (registro.size() < 3 || QStringView(leitura.ChaveErro) != QStringView(registro).left(3))
        leitura.ChaveErro = registro.left(3);
    if (registro.size() < 4 || QStringView(leitura.ChaveErroPIS) != QStringView(registro).left(4))
        leitura.ChaveErroPIS = registro.left(4);
    QString teste = corpo;
    if (!TestaCaracterValido(teste, 2)) {
        grava_erro(ErroImportacao, leitura.SequenciaRegistro, leitura.ChaveErroPIS, 0, "900007");
        leitura.RegistroValido = false;
        return QString();
    }
    const int indice = Obtem_IndFicha_PIS_PASEP(leitura, leitura.TipoRegistroPIS);
    if (indice == IndiceFichaAusente) {
        grava_erro(AvisoImportacao, leitura.SequenciaRegistro, leitura.ChaveErroPIS,
                   leitura.TipoRegistroPIS.startsWith('R') ? 2 : 1,
                   leitura.TipoRegistroPIS.startsWith('R') ? "900240" : "900010");
        leitura.RegistroValido = false;
        return registro;
    }
    CriticaRegistro(leitura, registro, corpo, 1, CodigoFicha(indice), true);
    return registro;
}

void LerDummy(LeituraEmCurso &leitura, int) {
    RotinaCorrente = "(LerDummy)";
    leitura.TipoRegistro = Obtem_Tipo(leitura);
    leitura.PosicaoArquivo +=
        int(TamanhoRestoLinha(leitura, leitura.PosicaoArquivo + 3).value_or(0)) + MolduraRegistro;
    ++leitura.SequenciaRegistro;
}

} // namespace zovi
