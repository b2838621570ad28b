/*
 * Loads a declaration's receipt records and the matching receipt into shared variables and reports
 * whether a receipt can be printed. LeRecibo sorts the folder's entries by extension and checks
 * their names, then LeDeclaracao verifies the declaration and fills the records. Only after that
 * can LeArquivoRec or LeArquivoBin run, because both compare the receipt with ValorControleHeader,
 * which LeDeclaracao sets. The two failure helpers show the message and return false, so callers
 * can return their result directly. Records are filled during the pass, so after a false result
 * they may be partly loaded.
 */
#include "printing/receipt/leitorRecibo.h"

#include "fileformat/autenticacaoRecibo.h"
#include "fileformat/reciboTransmissao.h"
#include "fileformat/registrosRecibo.h"
#include "fileformat/valoresControle.h"
#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "platform/unidades.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zovi {

namespace {
const QString TituloRecibo = "Imprimir Recibo";
const QString TextoReciboDanificado = "O arquivo de Complemento do Recibo está danificado.";
constexpr int MaxEntradas = 3;
constexpr int RegistrosRecibo = 5; // identity, REC001 to REC003 and R9
constexpr int InicioControle = 101;
constexpr int InicioR9 = 122;
constexpr int LarguraValor = 15;
const QByteArray PrefixoProduto = "ZOV";

// The line's last 10 characters are the check value of the rest.
bool ConfereLinha(const QByteArray &linha, int32_t &acumulado, QByteArray &acumuladoTexto) {
    // A line shorter than the check value gives a negative length and fails before the hash is
    // called. The running values are passed by reference from line to line, so lines must be
    // checked in file order, each exactly once.
    const qsizetype corpo = linha.size() - TamanhoValorControle;
    return corpo >= 0 &&
           CalcHash10(linha.left(corpo), acumulado, acumuladoTexto) == linha.mid(corpo);
}

// Cuts the next N characters, the width coming from the field's own type, and moves the position
// on. The order of the calls is therefore the record layout: leaving out or swapping one shifts
// each field after it. Past the end of the text, mid gives an empty string and the position still
// advances.
template <int N> void Corta(CampoFixo<N> &campo, const QString &texto, int &posicao) {
    campo = texto.mid(posicao, N);
    posicao += N;
}

void LeIdentificacao(const QString &t) {
    TypeReciboIdentificacao &r = RegReciboIdentificacao;
    int p = 0;
    Corta(r.Nu_CNPJ, t, p);
    Corta(r.In_Situacao_Declaracao, t, p);
    Corta(r.In_Evento, t, p);
    Corta(r.Da_Evento, t, p);
    Corta(r.In_Desenquadramento, t, p);
    Corta(r.Da_Desenquadramento, t, p);
    Corta(r.In_Retificadora, t, p);
    Corta(r.Nu_RecDecRetificada, t, p);
    Corta(r.Da_Periodo_Inicial, t, p);
    Corta(r.Da_Periodo_Final, t, p);
    Corta(r.In_Forma_Tributacao, t, p);
    Corta(r.In_Trimestres_Apuracao_IR_CSLL, t, p);
    Corta(r.In_Forma_Apuracao, t, p);
    Corta(r.In_Qualificacao_PJ, t, p);
    Corta(r.In_Tipo_Entidade_Imunes_Isentas, t, p);
    Corta(r.In_AtivRural, t, p);
    Corta(r.In_IPI, t, p);
    Corta(r.In_IPI_Mensal, t, p);
    Corta(r.In_IPI_Meses, t, p);
    Corta(r.No_Nome_Empresarial, t, p);
    Corta(r.In_Trimestres_Arbitramento, t, p);
    Corta(r.In_Fundos_Clubes, t, p);
    Corta(r.In_Oper_Exterior, t, p);
    Corta(r.In_Oper_Exterior_Pessoa, t, p);
    Corta(r.In_Lucro_Exterior, t, p);
    Corta(r.In_Isencao_Reducao, t, p);
    Corta(r.In_Lucro_Inflacionario, t, p);
    Corta(r.In_Lucro_Exploracao, t, p);
    Corta(r.In_FinorFinamFunres, t, p);
    Corta(r.In_PisPasepCofinsDiferenciadas, t, p);
    Corta(r.In_Refis, t, p);
    Corta(r.In_RET, t, p);
    Corta(r.In_Paes, t, p);
    Corta(r.In_Ativo_Exterior, t, p);
}

void LeValores(const QString &tipo, const QString &t) {
    TypeReciboValores &v = RegReciboValores;
    // Skips the six characters of "REC" and the record number; the values follow without
    // separators.
    int p = 6;
    if (tipo == "001") {
        for (auto &grupo : v.Trimestres)
            for (ValorRecibo &valor : grupo)
                Corta(valor, t, p);
    } else {
        for (auto &grupo : v.Meses)
            for (ValorRecibo &valor : grupo)
                Corta(valor, t, p);
        Corta(v.TotalIPI, t, p);
        Corta(v.BaseMulta, t, p);
        for (ValorRecibo &valor : v.RET)
            Corta(valor, t, p);
    }
    static_assert(LarguraValor == 15);
}

void LeRepresentante(const QString &t) {
    TypeReciboRepresentante &r = RegReciboRepresentante;
    int p = 6;
    Corta(r.No_Representante, t, p);
    Corta(r.Nu_CPF_Representante, t, p);
    Corta(r.Nu_DDD_Telefone_Representante, t, p);
    Corta(r.Nu_Telefone_Representante, t, p);
    Corta(r.Nu_Ramal_Representante, t, p);
    Corta(r.Nu_DDD_Fax_Representante, t, p);
    Corta(r.Nu_Fax_Representante, t, p);
    Corta(r.No_Email_Representante, t, p);
    r.No_Email_Representante = r.No_Email_Representante.texto().toLower();
}

// An empty NumeroReciboTransmissao is what marks a declaration without a receipt, so the fields of
// an earlier reading must not survive.
void LimpaCamposRecibo() {
    NumeroReciboTransmissao.clear();
    NIAssinante.clear();
    DataRecepcao.clear();
    HoraRecepcao.clear();
    ComplementoRecepcao.clear();
    AgenteReceptor.clear();
    LoteRecepcao.clear();
}

// For a bad receipt file: LeArquivoRec and LeArquivoBin fill fields before their last check, so
// these are cleared again here.
bool Danificado() {
    LimpaCamposRecibo();
    PonteiroPadrao();
    MostraCaixa(TextoReciboDanificado, Caixa::Informacao, TituloAplicacao);
    return false;
}

bool ArquivoDanificado() {
    PonteiroPadrao();
    ExibeMensagem("001115", Caixa::Critico);
    return false;
}

// Re-checks the declaration file and loads its receipt records.
bool LeDeclaracao(const QString &caminho) {
    bool lido = false;
    const QList<QByteArray> linhas = LinhasArquivoRecibo(caminho, lido);
    // The header and at least one more line are needed, since the last line carries the closing
    // check.
    if (!lido || linhas.size() < 2)
        return ArquivoDanificado();
    const QByteArray &header = linhas.first();
    // The first 8 characters of the file name enter the header's check value, so the name is
    // verified together with the content.
    const QByteArray prefixo = QFileInfo(caminho).fileName().left(8).toLatin1();
    // The size test comes first: 101 + 10 + 10 = 121 characters ensure that the control value and
    // the header's own check value at the end do not overlap.
    if (header.size() < InicioControle + TamanhoValorControle + TamanhoValorControle ||
        CalcHash10Header(prefixo, header.chopped(TamanhoValorControle)) !=
            header.right(TamanhoValorControle) ||
        header.left(12).toUpper() != "ZOVI    " + AnoExercicio.toLatin1())
        return ArquivoDanificado();
    const QByteArray controle = header.mid(InicioControle, TamanhoValorControle);

    int32_t acumulado = 0;
    QByteArray acumuladoTexto;
    QByteArray textoR9;
    int registros = 0;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QByteArray &linha = linhas[i];
        // Keeps the running check text as it stood before the R9 line was added; the last line
        // must repeat it from position 122. This has to happen before ConfereLinha takes in the R9
        // line.
        if (i >= 2 && linha.left(2).toUpper() == "R9") {
            textoR9 = acumuladoTexto;
            ++registros;
        }
        // The last line is only checked, never loaded as a record. The count must be exactly 5, so
        // a declaration lacking one of the receipt records is refused even when its check values
        // agree.
        if (i == linhas.size() - 1) {
            if (!ConfereLinha(linha, acumulado, acumuladoTexto) ||
                linha.mid(InicioR9, TamanhoValorControle) != textoR9 ||
                registros != RegistrosRecibo)
                return ArquivoDanificado();
            break;
        }
        const QByteArray tipo = linha.left(3).toUpper();
        // The header's control value must equal the running text of the lines before the identity
        // record. An identity record directly after the header fails, since the running text is
        // still empty there.
        if (tipo == PrefixoProduto && controle != acumuladoTexto)
            return ArquivoDanificado();
        if (!ConfereLinha(linha, acumulado, acumuladoTexto))
            return ArquivoDanificado();
        const QString texto = QString::fromLatin1(linha);
        if (tipo == PrefixoProduto) {
            // Positions in LeIdentificacao count from 0 within this 210-character cut, not from
            // the start of the line.
            LeIdentificacao(texto.mid(8, 210));
            ++registros;
        } else if (tipo == "REC") {
            const QString registro = texto.mid(3, 3);
            if (registro == "001" || registro == "002") {
                LeValores(registro, texto);
                ++registros;
            } else if (registro == "003") {
                LeRepresentante(texto);
                ++registros;
            }
        }
    }
    // Published only once the whole file has passed; the receipt readers compare against it.
    ValorControleHeader = QString::fromLatin1(controle);
    LimpaCamposRecibo();
    return true;
}

// The transmission library's receipt: three checked lines, authenticated.
bool LeArquivoRec(const QString &caminho) {
    const ArquivoReciboTransmissao recibo = LeReciboTransmissao(caminho);
    // A receipt file without data is no error: the fields stay as LeDeclaracao cleared them, and
    // the receipt number stays empty.
    if (recibo.estado == ArquivoReciboTransmissao::Estado::SemDados)
        return true;
    if (recibo.estado != ArquivoReciboTransmissao::Estado::Lido)
        return Danificado();
    DataRecepcao = recibo.dataRecepcao;
    HoraRecepcao = recibo.horaRecepcao;
    NIAssinante = recibo.niAssinante;
    AgenteReceptor = "QUIVRA";
    LoteRecepcao.clear();
    // Subcode "999" adds nothing: code "12" with "999" gives "12", with "345" it gives "12345".
    // Two blanks as the code mean no complement.
    if (recibo.indicador == "2" && recibo.codigo != "  ")
        ComplementoRecepcao =
            recibo.subcodigo == "999" ? recibo.codigo : recibo.codigo + recibo.subcodigo;
    else
        ComplementoRecepcao.clear();
    // Ties the receipt to this declaration through its CNPJ and control value; the number is set
    // only after this passes.
    if (!ReciboConfere(recibo, RegReciboIdentificacao.Nu_CNPJ.texto(), ValorControleHeader))
        return Danificado();
    NumeroReciboTransmissao = recibo.numero + "REC";
    return true;
}

// The receiving agent's complement: one coded line.
bool LeArquivoBin(const QString &caminho) {
    bool lido = false;
    const QList<QByteArray> linhas = LinhasArquivoRecibo(caminho, lido);
    // An empty file counts as no receipt, while one that cannot be read is reported as damaged.
    // This test also guards the linhas[0] below.
    if (lido && (linhas.isEmpty() || linhas[0].isEmpty()))
        return true;
    if (!lido || !ConfereLinhaRecibo(linhas[0], 74))
        return Danificado();
    // Only the first 64 characters are coded; the receipt number after them is plain. The offsets
    // below rely on the converted part keeping its length: 8 + 28 + 10 + 8 + 10 = 64.
    QString trecho = QString::fromLatin1(linhas[0].left(64));
    const QString linha = ConverteTrechoRecibo(trecho) + QString::fromLatin1(linhas[0].mid(64));
    AgenteReceptor = linha.mid(0, 8);
    LoteRecepcao = linha.mid(8, 28);
    // The separators are dropped to match the form used for .REC files: "05/03/2001" becomes
    // "05032001".
    DataRecepcao = linha.mid(36, 10).remove('/');
    HoraRecepcao = linha.mid(46, 8).remove(':');
    if (linha.mid(54, 10) != ValorControleHeader)
        return Danificado();
    NumeroReciboTransmissao = linha.mid(64, 10) + "BIN";
    return true;
}
} // namespace

bool LeRecibo(const QString &pasta, OrigemRecibo origem) {
    RotinaCorrente = "(LerRecibo)";
    const QDir dir(pasta);
    // Folders, hidden and system entries are listed too, because anything extra counts towards the
    // limit below. Sorting by name makes the choice between files of the same extension
    // predictable.
    QStringList entradas = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    if (origem == OrigemRecibo::Unidade)
        entradas.removeIf(EntradaDoSistema);
    const QString unidade = pasta + "/";
    if (entradas.isEmpty()) {
        MostraCaixa(unidade + " não contém declaração.", Caixa::Critico, TituloRecibo);
        return false;
    }
    if (entradas.size() > MaxEntradas) {
        ExibeMensagem("001125", Caixa::Critico, {}, unidade);
        return false;
    }
    QString dec, rec, bin;
    for (const QString &nome : entradas) {
        if (!QFileInfo(dir.filePath(nome)).isFile())
            continue;
        const QString sufixo = QFileInfo(nome).suffix().toUpper();
        if (sufixo == "DEC" && dec.isEmpty())
            dec = nome;
        else if (sufixo == "REC" && rec.isEmpty())
            rec = nome;
        else if (sufixo == "BIN" && bin.isEmpty())
            bin = nome;
    }
    // A declaration alone is accepted, but a second entry requires at least one receipt file.
    if (dec.isEmpty() || (entradas.size() >= 2 && rec.isEmpty() && bin.isEmpty())) {
        ExibeMensagem("001125", Caixa::Critico, {}, unidade);
        return false;
    }
    const bool numero = dec.size() >= 14 && std::all_of(dec.begin(), dec.begin() + 14,
                                                        [](QChar c) { return c.isDigit(); });
    // The name must start with 14 digits. In a declaration's own folder, the folder name must also
    // begin with the file name without its extension.
    if (!numero || (origem == OrigemRecibo::PastaDeclaracao &&
                    !QFileInfo(QDir::cleanPath(pasta)).fileName().startsWith(dec.chopped(4)))) {
        ExibeMensagem("001205", Caixa::Critico);
        return false;
    }
    // For "12345678901234.DEC" both "12345678901234.REC" and "12345678.REC" are accepted. The name
    // of a .BIN file is not compared.
    if (entradas.size() >= 2 && !rec.isEmpty() &&
        rec.chopped(3).compare(dec.chopped(3), Qt::CaseInsensitive) != 0 &&
        rec.chopped(4).compare(dec.left(8), Qt::CaseInsensitive) != 0) {
        PonteiroPadrao();
        MostraCaixa(unidade + " contém arquivos e/ou pastas que não são de declaração.",
                    Caixa::Critico, TituloAplicacao);
        return false;
    }
    if (!LeDeclaracao(dir.filePath(dec)))
        return false;
    // A .REC file decides alone: when it is damaged or has no data, the .BIN beside it is not
    // tried.
    if (!rec.isEmpty())
        return LeArquivoRec(dir.filePath(rec));
    if (!bin.isEmpty())
        return LeArquivoBin(dir.filePath(bin));
    return true;
}

} // namespace zovi
