#include "printing/receipt/leitorRecibo.h"

#include "delivery/autenticacaoRecibo.h"
#include "delivery/registrosRecibo.h"
#include "delivery/valoresControle.h"
#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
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

// Entries the system keeps on a volume, which the user did not put there.
bool EntradaDoSistema(const QString &nome) {
    return nome.startsWith('.') || nome == "lost+found" || nome == "System Volume Information";
}

// Lines of a file ending in CR LF, as Latin-1 bytes.
QList<QByteArray> LinhasArquivo(const QString &caminho, bool &lido) {
    QFile arquivo(caminho);
    lido = arquivo.open(QIODevice::ReadOnly);
    if (!lido)
        return {};
    QList<QByteArray> linhas = arquivo.readAll().split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (QByteArray &linha : linhas)
        if (linha.endsWith('\r'))
            linha.chop(1);
    return linhas;
}

// The line's last 10 characters are the check value of the rest.
bool ConfereLinha(const QByteArray &linha, int32_t &acumulado, QByteArray &acumuladoTexto) {
    const qsizetype corpo = linha.size() - TamanhoValorControle;
    return corpo >= 0 &&
           CalcHash10(linha.left(corpo), acumulado, acumuladoTexto) == linha.mid(corpo);
}

// A line checked on its own (the receipt file's lines).
bool ConfereLinhaSolta(const QByteArray &linha, int tamanho) {
    int32_t acumulado = 0;
    QByteArray texto;
    return linha.size() == tamanho && ConfereLinha(linha, acumulado, texto);
}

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

void LimpaCamposRecibo() {
    NumeroReciboTransmissao.clear();
    NIAssinante.clear();
    DataRecepcao.clear();
    HoraRecepcao.clear();
    ComplementoRecepcao.clear();
    AgenteReceptor.clear();
    LoteRecepcao.clear();
}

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
    const QList<QByteArray> linhas = LinhasArquivo(caminho, lido);
    if (!lido || linhas.size() < 2)
        return ArquivoDanificado();
    const QByteArray &header = linhas.first();
    const QByteArray prefixo = QFileInfo(caminho).fileName().left(8).toLatin1();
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
        if (i >= 2 && linha.left(2).toUpper() == "R9") {
            textoR9 = acumuladoTexto;
            ++registros;
        }
        if (i == linhas.size() - 1) {
            if (!ConfereLinha(linha, acumulado, acumuladoTexto) ||
                linha.mid(InicioR9, TamanhoValorControle) != textoR9 ||
                registros != RegistrosRecibo)
                return ArquivoDanificado();
            break;
        }
        const QByteArray tipo = linha.left(3).toUpper();
        if (tipo == PrefixoProduto && controle != acumuladoTexto)
            return ArquivoDanificado();
        if (!ConfereLinha(linha, acumulado, acumuladoTexto))
            return ArquivoDanificado();
        const QString texto = QString::fromLatin1(linha);
        if (tipo == PrefixoProduto) {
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
    ValorControleHeader = QString::fromLatin1(controle);
    LimpaCamposRecibo();
    return true;
}

// The transmission library's receipt: three checked lines, authenticated.
bool LeArquivoRec(const QString &caminho) {
    bool lido = false;
    const QList<QByteArray> linhas = LinhasArquivo(caminho, lido);
    if (lido && (linhas.isEmpty() || linhas[0].isEmpty()))
        return true;
    if (!lido || linhas.size() < 3 || !ConfereLinhaSolta(linhas[0], 26) ||
        !ConfereLinhaSolta(linhas[1], 131) || !ConfereLinhaSolta(linhas[2], 58))
        return Danificado();
    const QString l2 = QString::fromLatin1(linhas[1]);
    DataRecepcao = l2.mid(16, 8);
    HoraRecepcao = l2.mid(24, 6);
    QString numero = l2.mid(59, 10);
    const QString indicador = l2.mid(71, 1);
    const QString codigo = l2.mid(72, 2);
    const QString subcodigo = l2.mid(74, 3);
    NIAssinante = l2.mid(77, 14);
    AgenteReceptor = "QUIVRA";
    LoteRecepcao.clear();
    if (indicador == "1" || codigo == "  ")
        ComplementoRecepcao.clear();
    else if (indicador == "2")
        ComplementoRecepcao = subcodigo == "999" ? codigo : codigo + subcodigo;
    else
        ComplementoRecepcao.clear();
    QString cnpj = RegReciboIdentificacao.Nu_CNPJ.texto();
    QString controle = ValorControleHeader;
    const auto n = [](const QString &texto, int inicio, int tamanho) {
        return texto.mid(inicio, tamanho).toInt();
    };
    if (!ValidaReciboTransmissao(numero, cnpj, controle, n(DataRecepcao, 0, 2),
                                 n(DataRecepcao, 2, 2), n(DataRecepcao, 4, 4),
                                 n(HoraRecepcao, 0, 2), n(HoraRecepcao, 2, 2),
                                 n(HoraRecepcao, 4, 2)))
        return Danificado();
    NumeroReciboTransmissao = l2.mid(59, 10) + "REC";
    return true;
}

// The receiving agent's complement: one coded line.
bool LeArquivoBin(const QString &caminho) {
    bool lido = false;
    const QList<QByteArray> linhas = LinhasArquivo(caminho, lido);
    if (lido && (linhas.isEmpty() || linhas[0].isEmpty()))
        return true;
    if (!lido || !ConfereLinhaSolta(linhas[0], 74))
        return Danificado();
    QString trecho = QString::fromLatin1(linhas[0].left(64));
    const QString linha = ConverteTrechoRecibo(trecho) + QString::fromLatin1(linhas[0].mid(64));
    AgenteReceptor = linha.mid(0, 8);
    LoteRecepcao = linha.mid(8, 28);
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
    if (dec.isEmpty() || (entradas.size() >= 2 && rec.isEmpty() && bin.isEmpty())) {
        ExibeMensagem("001125", Caixa::Critico, {}, unidade);
        return false;
    }
    const bool numero = dec.size() >= 14 && std::all_of(dec.begin(), dec.begin() + 14,
                                                        [](QChar c) { return c.isDigit(); });
    if (!numero || (origem == OrigemRecibo::PastaDeclaracao &&
                    !QFileInfo(QDir::cleanPath(pasta)).fileName().startsWith(dec.chopped(4)))) {
        ExibeMensagem("001205", Caixa::Critico);
        return false;
    }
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
    if (!rec.isEmpty())
        return LeArquivoRec(dir.filePath(rec));
    if (!bin.isEmpty())
        return LeArquivoBin(dir.filePath(bin));
    return true;
}

} // namespace zovi
