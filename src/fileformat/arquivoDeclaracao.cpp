/*
 * Builds a declaration file in memory as fixed-layout text records and writes it to disk in one
 * go. AbreArquivoOVN leaves blank room for the header, Grava_Registro_OVN appends each further
 * record, and GravarHeader fills that room last, since it carries the check value accumulated over
 * the records. Fecha_Arquivo_OVN saves the bytes and drops them. Conteudo, CrcAcumulado,
 * PosicaoGravacao and QtdRegistros are shared by these functions, so only one file can be under
 * construction at a time.
 */
#include "fileformat/arquivoDeclaracao.h"

#include "fileformat/valoresControle.h"
#include "platform/bibliotecaVerificacao.h"
#include "platform/caixaMensagem.h"
#include "platform/escritaSegura.h"
#include "store/avisosMudanca.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/descricoes.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace zovi {

namespace {
// The bytes of the file under construction, line ends included; empty once the file is closed or
// dropped.
QByteArray Conteudo;
// The size of the last file built: the next one, mostly the same declaration again, is given
// that room at once instead of growing into it.
qsizetype TamanhoAnterior = 0;

// The record sizes of the dictionary, by connection and sheet.
Guardados<QString, QVariant> TamanhosDoDicionario{{"DIC_FICHAS"}};

const QByteArray FimRegistro = "\r\n";
constexpr int TamanhoListaFichas = 280;
constexpr int LarguraCodigoFicha = 4;
constexpr int LarguraQtdRegistros = 5;

// Writes the bytes from the 1-based position on, the file growing (with blanks) to hold them.
void GravaNaPosicao(int32_t posicao, QByteArrayView bytes) {
    const qsizetype inicio = posicao - 1;
    Q_ASSERT(inicio >= 0);
    // The position is 1-based: 3 bytes at position 5 fill indexes 4 to 6 and need a size of 7.
    // Bytes already there are overwritten, not moved.
    if (Conteudo.size() < inicio + bytes.size())
        Conteudo.resize(inicio + bytes.size(), ' ');
    std::copy(bytes.begin(), bytes.end(), Conteudo.begin() + inicio);
}

// Records other than R01 and the sheet records are not size-tested.
bool TestaTamanho(QByteArrayView texto) {
    // False beyond the end of the text, so a short record needs no length test of its own.
    const auto e = [&](qsizetype i, char c) { return i < texto.size() && texto[i] == c; };
    // A T9 record fails on its first letter; REC, R9, R80, R81 and R88 are ruled out one by one.
    // Any other record beginning with R must have the exact size its caller gives.
    return e(0, 'R') && !(e(1, 'E') && e(2, 'C')) && !e(1, '9') &&
           !(e(1, '8') && (e(2, '0') || e(2, '1') || e(2, '8')));
}

// The key columns 1 to 24 of the framing records.
QString ChaveEnquadramento(const QString &tipo) {
    // A tipo such as "R80 0000" takes the first 8 columns, which leaves 16 for the three fields
    // after it.
    return tipo + RegDeclaracao.Nu_CNPJ.texto() + RegDeclaracao.In_Situacao_Declaracao.texto() +
           RegDeclaracao.In_Retificadora.texto();
}

QString CpfRepresentante(qint64 declaracao) {
    const QVariant cpf = ValorUnico(
        "SELECT Nu_CPF_Representante FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?",
        {declaracao});
    // The exception leaves GravarHeader while the header text is still being put together, before
    // any byte of the file is touched.
    if (!cpf.isValid())
        throw ErroZovi(Erro::SemRegistroCorrente,
                       QString::fromUtf8("A declaração não tem os dados do representante da "
                                         "pessoa jurídica (Ficha 03)."));
    return cpf.toString();
}

QString Campo(const QVariant &valor, int largura) {
    // Cuts on the right or pads with blanks: at width 3, "ABCD" gives "ABC" and "A" gives "A" and
    // two blanks.
    return valor.toString().left(largura).leftJustified(largura, ' ');
}
} // namespace

// Numbers lose their sign and are filled with zeros on the left, keeping the last digits if too
// long: at width 4, "-7" gives "0007", "123456" gives "3456" and an empty value "0000". Text that
// is no number, or too large for 64 bits, is treated as by Campo and keeps its first characters.
QString FormataN(const QString &valor, int largura) {
    const QString texto = valor.trimmed();
    bool numero = false;
    const qlonglong n = texto.isEmpty() ? 0 : texto.toLongLong(&numero);
    if (texto.isEmpty() || numero)
        return QString::number(n < 0 ? -n : n).rightJustified(largura, '0').right(largura);
    return Campo(valor, largura);
}

void AbreArquivoOVN() {
    // The blanks hold the header's place, so that the first record lands at
    // PosicaoPrimeiroRegistro. From here on PosicaoGravacao - 1 equals the size of Conteudo, which
    // Grava_Registro_OVN asserts.
    Conteudo = QByteArray(PosicaoPrimeiroRegistro - 1, ' ');
    Conteudo.reserve(std::max<qsizetype>(TamanhoAnterior, Conteudo.size()));
    CrcAcumulado = 0;
    PosicaoGravacao = PosicaoPrimeiroRegistro;
    QtdRegistros = 0;
}

namespace {
// Drops the file being built, its room remembered for the next one.
void DescartaArquivoOVN() {
    // The maximum matters when the file is dropped twice, by Fecha_Arquivo_OVN and then by the
    // destructor: the second time the size is 0 and must not replace the remembered one.
    TamanhoAnterior = std::max(TamanhoAnterior, Conteudo.size());
    Conteudo.clear();
}
} // namespace

ArquivoOVNEmMontagem::ArquivoOVNEmMontagem() {
    AbreArquivoOVN();
}

// Drops the bytes on every way out of the scope, so an exception or a refused record leaves no
// half-built file behind.
ArquivoOVNEmMontagem::~ArquivoOVNEmMontagem() {
    DescartaArquivoOVN();
}

// Returns the buffer itself, not a copy: it changes with each record and is empty after
// Fecha_Arquivo_OVN.
const QByteArray &ConteudoArquivoOVN() {
    return Conteudo;
}

// Tries again for as long as the user answers with retry, yes or ok; the bytes stay in memory
// between tries. Another answer gives up, and the file is dropped after a failure just as after a
// success.
bool Fecha_Arquivo_OVN() {
    for (;;) {
        QString motivo;
        if (GravaArquivoSeguro(ArquivoDeclaracao, Conteudo, &motivo)) {
            DescartaArquivoOVN();
            return true;
        }
        const int resposta = ExibeMensagem("001240", Caixa::RepeteCancela | Caixa::Critico, {},
                                           QDir::toNativeSeparators(ArquivoDeclaracao), motivo);
        if (resposta != Caixa::RespRepete && resposta != Caixa::RespSim &&
            resposta != Caixa::RespOk) {
            DescartaArquivoOVN();
            return false;
        }
    }
}

bool Grava_Registro_OVN(QString &texto, int tamanho) {
    // Records go one after the other from the end of the header's room: at the end of the bytes.
    Q_ASSERT(PosicaoGravacao - 1 == Conteudo.size());
    // A text the check accepts holds ASCII characters only: one byte each, folded straight into
    // the line's room at the end of the file's bytes, its check value and end after them; taken
    // back when the text or the size is refused.
    const qsizetype inicio = Conteudo.size();
    const qsizetype caracteres = texto.size();
    Conteudo.resize(inicio + caracteres + TamanhoValorControle + FimRegistro.size());
    if (!DobraParaGravacao(texto, Conteudo.data() + inicio)) {
        Conteudo.truncate(inicio);
        TestaCaracterValido(texto, 1);
        MostraCaixa(QString::fromUtf8("Registro referente a ficha < ") + texto.mid(1, 2) +
                        QString::fromUtf8(" > contem algum caracter inválido."),
                    Caixa::Critico, TituloGravacao);
        return false;
    }
    // This view and registro point into Conteudo, which must not change size while they are in
    // use.
    const QByteArrayView linha(Conteudo.constData() + inicio, caracteres);
    // The check value is worked out on a copy of the running one. CrcAcumulado, the position and
    // the count change only after the size test, so a refused record leaves all three as they
    // were.
    int32_t acumulado = CrcAcumulado;
    const QByteArray valor = CalcHash10(linha, acumulado);
    Q_ASSERT(valor.size() == TamanhoValorControle);
    // The caller's text gets the check value as well, even if the size is refused afterwards.
    texto += QLatin1String(valor);
    char *const fimTexto = Conteudo.data() + inicio + caracteres;
    // The inner copy runs first and returns the place just after the check value, where the line
    // end goes.
    std::copy(FimRegistro.cbegin(), FimRegistro.cend(),
              std::copy(valor.cbegin(), valor.cend(), fimTexto));
    const qsizetype tamanhoLinha = Conteudo.size() - inicio;
    // The record as it stands in the file, with its check value.
    const QByteArrayView registro(Conteudo.constData() + inicio, caracteres + valor.size());
    // The expected size covers the text, its check value and the two bytes of the line end.
    if (TestaTamanho(registro) && tamanhoLinha != tamanho) {
        // Copied before the truncate, because registro views the bytes about to be removed.
        const QString tipo = QString::fromLatin1(registro.first(3));
        Conteudo.truncate(inicio);
        MostraCaixa(QString::fromUtf8(" Registro ") + tipo +
                        QString::fromUtf8(" com tamanho inválido.") + "\r=>  " +
                        QString::number(tamanho) + " x " + QString::number(tamanhoLinha),
                    Caixa::Critico, TituloAplicacao);
        return false;
    }
    CrcAcumulado = acumulado;
    PosicaoGravacao += int32_t(tamanhoLinha);
    ++QtdRegistros;
    return true;
}

// Must run after the last record: one added later would be missing from the accumulated check
// value in the header. The header is counted in QtdRegistros but leaves CrcAcumulado and
// PosicaoGravacao alone.
bool GravarHeader(const QSqlRecord &d) {
    const QString situacao = d.value("In_Situacao_Declaracao").toString();
    const QString retificadora = d.value("In_Retificadora").toString();
    const QString ano = AnoDaSituacao(situacao);
    const QString evento = d.value("Da_Evento").toString().trimmed();
    const QString desenquadramento = d.value("In_Desenquadramento").toString().trimmed();
    const QString importacao = d.value("In_Importacao").toString().trimmed();
    // Fields are joined by width alone, so a change to one width moves all that follow. FormataN
    // restores leading zeros: a period start of "0101" with year "2014" is read as 1012014 and
    // written as "01012014". Any In_Retificadora other than "0" is written as "1" and brings the
    // receipt number, which is otherwise 10 blanks.
    QString header =
        Campo("ZOVI", 8) + Campo(AnoExercicio, 4) + Campo(ano, 4) +
        Campo("148" + d.value("In_Forma_Tributacao").toString(), 4) +
        (retificadora == "0" ? "0" : "1") + FormataN(d.value("Nu_CNPJ").toString(), 14) + "2" +
        "110" + Campo(d.value("No_Nome_Empresarial"), 60) + Campo(d.value("Co_UF_Logradouro"), 2) +
        QString::fromLatin1(Crc32Texto(CrcAcumulado)) + "1" +
        FormataN(d.value("In_Evento").toString(), 2) +
        FormataN(CpfRepresentante(d.value("In_Declaracao").toLongLong()), 11) +
        FormataN(d.value("Da_Periodo_Inicial").toString() + ano, 8) +
        FormataN(d.value("Da_Periodo_Final").toString() + ano, 8) +
        (evento.isEmpty() ? QString(8, '0') : FormataN(evento, 8)) +
        (desenquadramento.isEmpty() ? QString("0") : Campo(desenquadramento, 1)) +
        (importacao.isEmpty() ? QString("0") : Campo(importacao, 1)) +
        (retificadora != "0"
             ? FormataN(d.value("Nu_RecDecRetificada").toString().trimmed().left(10), 10)
             : QString(10, ' ')) +
        QString(74, ' ') + Campo(ReservaHeader, 3);
    if (!TestaCaracterValido(header, 1)) {
        MostraCaixa(QString::fromUtf8("Registro referente ao Header da Declaração contem algum "
                                      "caracter inválido."),
                    Caixa::Critico, TituloGravacao);
        return false;
    }
    const QByteArray bytes = header.toLatin1();
    // The fields before the CNPJ take 8+4+4+4+1 = 21 characters, so mid(21, 8) is the first eight
    // of its 14. The finished line has to fit the room left by AbreArquivoOVN, or it would run
    // over the first record.
    GravaNaPosicao(1, bytes + CalcHash10Header(bytes.mid(21, 8), bytes) + FimRegistro);
    ++QtdRegistros;
    return true;
}

bool GravaParametrosFiscais(qint64 declaracao) {
    QSqlQuery q = Executa("SELECT ParametroFiscal, ParametroValor FROM PARAMETROS_FISCAIS "
                          "WHERE In_Declaracao = ?",
                          {declaracao});
    // A declaration with no fiscal parameters gets neither record, which counts as success.
    if (!q.next())
        return true;
    QString r80 = ChaveEnquadramento("R80 0000") + q.value(0).toString();
    QString r81 = ChaveEnquadramento("R81 0000") + q.value(1).toString();
    return Grava_Registro_OVN(r80, TamanhoSemTeste) && Grava_Registro_OVN(r81, TamanhoSemTeste);
}

bool GravaListaFichas(const QStringList &fichas) {
    QString lista;
    for (const QString &ficha : fichas)
        lista += ficha.trimmed().leftJustified(LarguraCodigoFicha, ' ');
    QString r88 = ChaveEnquadramento("R88 0000") + Campo(lista, TamanhoListaFichas);
    return Grava_Registro_OVN(r88, TamanhoSemTeste);
}

bool GravaTrailer() {
    QString t9 = "T9" + RegDeclaracao.Nu_CNPJ.texto() +
                 Campo(AnoDaSituacao(RegDeclaracao.In_Situacao_Declaracao), 4) +
                 RegDeclaracao.In_Retificadora.texto() +
                 QString::number(QtdRegistros + 2).rightJustified(LarguraQtdRegistros, '0') +
                 QString(66, ' ');
    return Grava_Registro_OVN(t9, TamanhoSemTeste);
}

QVariant TamanhoNoDicionario(const QString &ficha) {
    QHash<QString, QVariant> &tamanhos = TamanhosDoDicionario.Itens();
    const QString chave = BaseDados.connectionName() + QLatin1Char('|') + ficha;
    auto it = tamanhos.constFind(chave);
    // A sheet absent from the dictionary is kept as an invalid value too, so it is looked up only
    // once. The connection name in the key keeps the sizes of different databases apart.
    if (it == tamanhos.constEnd())
        it = tamanhos.insert(chave, ValorUnico("SELECT DIC_FICHAS.Nu_Tamanho_Registro FROM "
                                               "DIC_FICHAS WHERE DIC_FICHAS.Nu_Ficha = ?",
                                               {ficha}));
    return *it;
}

int16_t TamanhoRegistro(const QString &ficha) {
    const QVariant tamanho = TamanhoNoDicionario(ficha);
    // A sheet without an entry gets TamanhoSemTeste. The size must fit 16 bits, at most 32767.
    return tamanho.isValid() ? static_cast<int16_t>(tamanho.toInt()) : TamanhoSemTeste;
}

bool ExisteArquivo(const QString &caminho) {
    // Also true for a folder; a link whose target is gone counts as missing.
    return !caminho.isEmpty() && QFileInfo::exists(caminho);
}

} // namespace zovi
