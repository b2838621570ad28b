#include "fileformat/registrosFichas.h"

#include "fileformat/arquivoDeclaracao.h"
#include "fileformat/leiauteFichas.h"
#include "fileformat/registrosListas.h"
#include "platform/caixaMensagem.h"
#include "store/avisosMudanca.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "store/moeda.h"
#include "store/perfilFicha.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>

namespace zovi {

namespace {
// The kind of a column's values, told by its type.
enum class Natureza { Moeda, Real, Texto, Inteira };

// One field of a sheet record: a layout line with a format for the record's value column.
struct PassoCampo {
    int formato = 0; // 0: the line writes nothing but the zero before it
    int largura = 0;
    int posicao = 0;          // the table column it takes
    bool zeroAntes = false;   // sheet 38B writes a "0" before its line 9
    int zerosDepois = 0;      // sheet 36 fills the place of the line it skips
    bool linha8De56B = false; // written as "0" for value column 1, or 2 by the taxation form
};

// The columns a record key takes by name, -1 when the table has none.
struct PosicoesChave {
    qsizetype trimestre = -1, coluna = -1, mes = -1, periodo = -1;
};

// The layouts read from the dictionary of the open database, which does not change while the
// program runs.
// A sheet's layout, with what its records need to know of the sheet told once.
struct FichaGravada {
    LeiauteFicha leiaute;
    QString codigo;           // the sheet code in upper case
    int numero = 0;           // the number of its first two characters
    ChaveArquivo chave = ChaveArquivo::Nenhuma; // its records' key, as its profile tells
    bool comSinal = false;    // sheet 06C keeps the sign of its amounts
    bool e28 = false, e36 = false, e38B = false, e50A = false, e50B = false, e56B = false;
    // The fields of a record of value column 1 to 3 (index 0 for any other), the layout walked
    // once.
    std::array<QList<PassoCampo>, 4> passos{};
    // What the records need of the column list of the rows being written (its names and types),
    // told once for it.
    mutable QList<ColunaEsquema> colunasDasNaturezas{};
    mutable QList<Natureza> naturezas{};
    mutable PosicoesChave posicoes{};
};
// The sheets' layouts as their records are written, built from the dictionary's layouts; each
// held by the writing that asked for it while it lasts.
Guardados<QString, std::shared_ptr<FichaGravada>> FichasGravadas{{"DIC_FICHAS", "DIC_LINHAS"}};

// Field type numbers of the original's database, named in the unknown-format message.
int NumeroTipoCampo(const QString &tipo) {
    static const QHash<QString, int> numeros = {{"Boolean", 1}, {"Byte", 2},     {"Integer", 3},
                                                {"Long", 4},    {"Currency", 5}, {"Single", 6},
                                                {"Double", 7},  {"Text", 10},    {"Memo", 12}};
    return numeros.value(tipo, 0);
}

// Whole numbers from 0 to 99, the usual case, in two digits; any other value by its text, in
// at least two digits (months and periods kept as text stand as they are).
void AcrescentaDoisDigitos(QString &saida, const QVariant &valor) {
    if (valor.typeId() == QMetaType::LongLong || valor.typeId() == QMetaType::Int) {
        const qlonglong n = valor.toLongLong();
        if (n >= 0 && n <= 99) {
            saida += QChar(char16_t(u'0' + n / 10));
            saida += QChar(char16_t(u'0' + n % 10));
            return;
        }
    }
    saida += QString::number(valor.toString().trimmed().toInt()).rightJustified(2, u'0');
}

QString Ajusta(const QString &texto, int largura) {
    return texto.left(largura).leftJustified(largura, ' ');
}

void AcrescentaRepetido(QString &saida, QLatin1Char c, int w) {
    if (w > 0)
        saida.resize(saida.size() + w, QChar(c));
}

// Appends the whole number in w digits with leading zeros; a negative number keeps its sign in
// front, one character more.
void AcrescentaDigitos(QString &saida, qint64 n, int w) {
    char digitos[20];
    const quint64 absoluto = n < 0 ? 0 - quint64(n) : quint64(n);
    const char *const fim = std::to_chars(std::begin(digitos), std::end(digitos), absoluto).ptr;
    const int quantos = int(fim - digitos);
    const int zeros = std::max(w - quantos, 0);
    // The field's room made at once, then filled where it stands.
    const qsizetype inicio = saida.size();
    saida.resize(inicio + (n < 0 ? 1 : 0) + zeros + quantos);
    QChar *c = saida.data() + inicio;
    if (n < 0)
        *c++ = u'-';
    c = std::fill_n(c, zeros, QChar(u'0'));
    std::transform(std::cbegin(digitos), fim, c, [](char d) { return QChar(char16_t(d)); });
}

// A signed field: "-" and w - 1 digits for a negative number.
void AcrescentaComSinal(QString &saida, qint64 n, int w) {
    AcrescentaDigitos(saida, n, n < 0 ? w - 1 : w);
}

// The amount times the factor (100, 1000 or 10000), rounded half away from zero.
qint64 Escalado(Moeda valor, qint64 fator) {
    const qint64 divisor = Moeda::Escala / fator;
    const qint64 bruto = valor.Bruto();
    const qint64 metade = divisor / 2;
    return divisor == 1 ? bruto : (bruto >= 0 ? bruto + metade : bruto - metade) / divisor;
}

// Null, or a text of blanks (numbers are never blank).
bool Vazio(const QVariant &v) {
    return v.isNull() ||
           (v.typeId() == QMetaType::QString && QStringView(v.toString()).trimmed().isEmpty());
}

// The kind of a column type.
Natureza NaturezaDoTipo(const QString &tipo) {
    if (tipo == QLatin1String("Currency"))
        return Natureza::Moeda;
    if (tipo == QLatin1String("Double") || tipo == QLatin1String("Single"))
        return Natureza::Real;
    if (tipo == QLatin1String("Text") || tipo == QLatin1String("Memo"))
        return Natureza::Texto;
    return Natureza::Inteira;
}

Moeda ComoMoeda(const QVariant &v, Natureza natureza) {
    switch (natureza) {
    case Natureza::Moeda:
        return Moeda::DeBruto(v.toLongLong());
    case Natureza::Real:
        return Moeda::DeDouble(v.toDouble());
    case Natureza::Texto: {
        const QString texto = v.toString().trimmed();
        if (auto m = Moeda::DeTextoPonto(texto))
            return *m;
        if (auto m = Moeda::DeTexto(texto))
            return *m;
        throw ErroZovi(Erro::TiposIncompativeis, "Valor não numérico: " + texto);
    }
    case Natureza::Inteira:
        break;
    }
    return Moeda::DeInteiro(v.toLongLong());
}

// A value in w digits: numbers rounded to whole numbers; a text that is no number as it is.
void AcrescentaNumero(QString &saida, const QVariant &v, Natureza natureza, int w) {
    if (natureza == Natureza::Texto) {
        const QString texto = v.toString().trimmed();
        bool numero = false;
        const qlonglong n = texto.toLongLong(&numero);
        if (numero)
            AcrescentaDigitos(saida, n, w);
        else
            saida += texto;
        return;
    }
    AcrescentaDigitos(saida, Escalado(ComoMoeda(v, natureza), 1), w);
}

struct Contexto {
    const FichaGravada &ficha;
    const RegistroTabela &registro;
    int posicao;
    const ColunaEsquema &coluna;
    Natureza natureza; // of the column's type
    const QVariant &v;
    int w;
};

// Appends the field of one layout line by its format code; False for a code without
// treatment. Nothing is appended when the value raises an error.
bool FormaCampo(int formato, const Contexto &x, QString &saida) {
    const QVariant &v = x.v;
    const int w = x.w;
    const Natureza natureza = x.natureza;
    const QLatin1Char branco(' '), zero('0');
    switch (formato) {
    case 1:
        AcrescentaRepetido(saida, branco, w);
        return true;
    case 2:
    case 3:
    case 6:
    case 7:
    case 8: {
        if (Vazio(v)) {
            AcrescentaRepetido(saida, branco, w);
            return true;
        }
        const QString texto = v.toString().trimmed();
        if (formato == 2 && texto.size() > w)
            throw ErroZovi(Erro::ChamadaInvalida, "O campo " + x.coluna.nome + " da ficha " +
                                                      x.ficha.codigo + " tem mais de " +
                                                      QString::number(w) + " caracteres.");
        // Format 3 right-aligns; none of them cuts a longer text.
        if (formato == 3)
            AcrescentaRepetido(saida, branco, w - int(texto.size()));
        saida += texto;
        if (formato != 3)
            AcrescentaRepetido(saida, branco, w - int(texto.size()));
        return true;
    }
    case 4:
    case 5:
    case 14:
        if (Vazio(v))
            AcrescentaRepetido(saida, zero, w);
        else
            AcrescentaNumero(saida, v, natureza, w);
        return true;
    case 9:
    case 30:
        return true;
    case 10:
        if (Vazio(v))
            AcrescentaRepetido(saida, zero, w);
        else if (x.ficha.comSinal)
            AcrescentaComSinal(saida, Escalado(ComoMoeda(v, natureza), 100), w);
        else
            AcrescentaDigitos(saida, Escalado(ComoMoeda(v, natureza), 100), w);
        return true;
    case 11:
    case 12:
    case 13:
    case 15:
    case 17:
    case 32:
    case 33:
    case 16:
    case 31: {
        if (Vazio(v)) {
            AcrescentaRepetido(saida, zero, w);
            return true;
        }
        const qint64 fator = formato == 16 || formato == 31 ? 10000 : 100;
        AcrescentaComSinal(saida, Escalado(ComoMoeda(v, natureza), fator), w);
        return true;
    }
    case 34:
    case 40:
        if (Vazio(v))
            AcrescentaRepetido(saida, zero, w);
        else
            AcrescentaDigitos(saida, Escalado(ComoMoeda(v, natureza), 1000), w);
        return true;
    case 20:
        AcrescentaRepetido(saida, zero, w);
        return true;
    case 21: {
        const QString texto = Vazio(v) ? QString() : v.toString().trimmed();
        bool numero = false;
        const qlonglong n = texto.toLongLong(&numero);
        if (texto.isEmpty() || (numero && n == 0)) {
            AcrescentaRepetido(saida, zero, w);
        } else {
            AcrescentaRepetido(saida, branco, w - int(texto.size()));
            saida += texto;
        }
        return true;
    }
    case 22: {
        if (x.ficha.e28 && x.posicao == 5) {
            const bool substituto = x.registro.Valor(5).toBool();
            const bool substituido = x.registro.Valor(6).toBool();
            saida += QLatin1Char(substituto && substituido ? '3'
                                 : substituto              ? '1'
                                 : substituido             ? '2'
                                                           : '0');
            return true;
        }
        const int numero = x.ficha.numero;
        if (((numero == 32 || numero == 34) && x.posicao == 5) ||
            ((numero == 33 || numero == 35) && x.posicao == 7))
            saida += QLatin1Char(v.toString().trimmed() == "S" ? '1' : '0');
        else
            saida += QLatin1Char(v.toBool() ? '1' : '0');
        return true;
    }
    case 23:
        saida += v.toString();
        return true;
    default:
        return false;
    }
}

bool Entre(int n, int de, int ate) {
    return n >= de && n <= ate;
}

// The fields of a record of value column c, in layout order. Which table column a line takes
// depends on the sheet only, never on the row.
QList<PassoCampo> MontaPassos(const FichaGravada &ficha, int c) {
    const LeiauteFicha &leiaute = ficha.leiaute;
    QList<PassoCampo> passos;
    int p = leiaute.Nu_Pri_Cpo_Tabela;
    int ultimaTomada = p;
    const QList<LinhaLeiaute> &linhas = leiaute.linhas;
    qsizetype i = 0;
    while (i < linhas.size() && linhas[i].Nu_Ordem_Layout != leiaute.Nu_Pri_Cpo_Layout)
        ++i;
    for (; i < linhas.size(); ++i) {
        const LinhaLeiaute &linha = linhas[i];
        const int ordem = linha.Nu_Ordem_Layout;
        PassoCampo passo;
        passo.formato = c >= 1 && c <= 3 ? linha.Co_Formato[c - 1] : 0;
        passo.largura = linha.Nu_Tamanho;
        passo.zeroAntes = ficha.e38B && ordem == 9;
        if (passo.formato == 0) {
            if (passo.zeroAntes)
                passos.append(passo);
            continue;
        }
        if (p <= leiaute.Nu_Ult_Cpo_Tabela)
            ultimaTomada = p;
        passo.posicao = ultimaTomada;
        if (ficha.e36 && ((c == 1 && ordem % 2 == 1 && Entre(ordem, 11, 19)) ||
                          (c == 2 && ordem % 2 == 0 && Entre(ordem, 10, 18)))) {
            passo.zerosDepois = c == 1 ? 14 : 5;
            ++i;
        }
        passo.linha8De56B = ficha.e56B && ordem == 8 && (c == 1 || c == 2);
        passos.append(passo);
        if (passo.formato == 22 && ficha.e28 && p == 5)
            ++p;
        if (ficha.e50A && p == 7)
            p = 12;
        else if (ficha.e50B && p == 6)
            p = 14;
        else
            ++p;
    }
    return passos;
}

std::shared_ptr<FichaGravada> LeiauteDaFicha(const QString &ficha) {
    auto &gravadas = FichasGravadas.Itens();
    auto it = gravadas.constFind(ficha);
    if (it != gravadas.constEnd())
        return *it;
    const std::optional<LeiauteFicha> leiaute = SQLDicFichasDicLinhas(ficha);
    if (!leiaute)
        return nullptr;
    FichaGravada gravada{*leiaute, ficha.toUpper()};
    const QString &codigo = gravada.codigo;
    gravada.numero = QStringView(codigo).left(2).toInt();
    gravada.chave = PerfilDaFicha(codigo).chave;
    gravada.comSinal = codigo == "06C";
    gravada.e28 = codigo == "28";
    gravada.e36 = codigo == "36";
    gravada.e38B = codigo == "38B";
    gravada.e50A = codigo == "50A";
    gravada.e50B = codigo == "50B";
    gravada.e56B = codigo == "56B";
    for (int c = 0; c < int(gravada.passos.size()); ++c)
        gravada.passos[c] = MontaPassos(gravada, c);
    return *gravadas.insert(ficha, std::make_shared<FichaGravada>(std::move(gravada)));
}

// Sheets 49, 50A and 50B share their table: by name, then each by its own amount, largest first.
const QString OrdemSocios = "No_Nome_Empresarial, CASE In_Ficha WHEN '49' THEN "
                            "Va_Percentual_Total WHEN '50A' THEN Va_Lucro ELSE Va_Rendimentos "
                            "END DESC";

// What every record key ends with: the declaration's CNPJ, situation and rectification flag,
// then the suffix. The same for every record of a sheet.
QString FimDaChave(const QString &sufixo) {
    return RegDeclaracao.Nu_CNPJ.texto() + RegDeclaracao.In_Situacao_Declaracao.texto() +
           RegDeclaracao.In_Retificadora.texto() + sufixo;
}

// Appends the record key (Monta_CHAVE_OVN) of the sheet, whose records are keyed in the form
// given, ending with fim (FimDaChave); False, nothing appended, for a sheet without one.
bool AcrescentaChave(QString &saida, const QString &ficha, ChaveArquivo forma,
                     const RegistroTabela &registro, const PosicoesChave &posicoes,
                     const QString &fim, int sequencia) {
    static const QString rotina = QStringLiteral("(Monta_CHAVE_OVN)");
    RotinaCorrente = rotina;
    const auto trimestre = [&](bool sempre) {
        if (sempre || RegDeclaracao.In_Forma_Apuracao.texto() != QLatin1String("1"))
            AcrescentaDoisDigitos(saida, registro.Em(posicoes.trimestre));
        else
            saida += QLatin1String("00");
    };
    const auto coluna = [&] { AcrescentaDoisDigitos(saida, registro.Em(posicoes.coluna)); };
    const auto mes = [&] { AcrescentaDoisDigitos(saida, registro.Em(posicoes.mes)); };
    if (forma == ChaveArquivo::Nenhuma)
        return false;
    saida += QLatin1Char('R');
    saida += QStringView(ficha).left(2);
    switch (forma) {
    case ChaveArquivo::Cabecalho:
        saida += QLatin1String(" 0000");
        break;
    case ChaveArquivo::Trimestre:
    case ChaveArquivo::TrimestreSempre:
        saida += QLatin1Char(' ');
        trimestre(forma == ChaveArquivo::TrimestreSempre);
        coluna();
        break;
    case ChaveArquivo::Mes:
        saida += QLatin1Char(' ');
        mes();
        coluna();
        break;
    case ChaveArquivo::MesComLetra:
        saida += QStringView(ficha).mid(2, 1);
        mes();
        coluna();
        break;
    case ChaveArquivo::MesPeriodo:
        saida += QLatin1Char(' ');
        mes();
        AcrescentaDoisDigitos(saida, registro.Em(posicoes.periodo));
        break;
    case ChaveArquivo::Coluna:
        saida += QLatin1String(" 00");
        coluna();
        break;
    case ChaveArquivo::Unica:
        saida += QLatin1String(" 0001");
        break;
    case ChaveArquivo::Sequencia:
        saida += QLatin1Char(' ');
        AcrescentaDigitos(saida, sequencia, 4);
        break;
    case ChaveArquivo::Nenhuma:
        break;
    }
    saida += fim;
    return true;
}
} // namespace

namespace {
PosicoesChave PosicoesDaChave(const QList<ColunaEsquema> &colunas) {
    return {PosicaoNaTabela(colunas, QStringLiteral("In_Trimestre")),
            PosicaoNaTabela(colunas, QStringLiteral("In_Coluna")),
            PosicaoNaTabela(colunas, QStringLiteral("In_Mes")),
            PosicaoNaTabela(colunas, QStringLiteral("In_Periodo"))};
}
} // namespace

QString Monta_CHAVE_OVN(const QString &ficha, const RegistroTabela &registro, const QString &sufixo,
                        int sequencia) {
    QString chave;
    AcrescentaChave(chave, ficha, PerfilDaFicha(ficha.toUpper()).chave, registro,
                    PosicoesDaChave(*registro.colunas), FimDaChave(sufixo), sequencia);
    return chave;
}

namespace {
const QString RotinaRegistro = QStringLiteral("(Monta_REG_OVN)");

// Two column lists alike in what a record takes of them: the names and the types, in order.
bool MesmosNomesETipos(const QList<ColunaEsquema> &a, const QList<ColunaEsquema> &b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].nome != b[i].nome || a[i].tipo != b[i].tipo)
            return false;
    return true;
}

// The natures and key positions of the sheet's records told for the column list of the rows
// about to be written, when it is another than the one they were told for.
void ConfereColunas(const FichaGravada *gravada, const QList<ColunaEsquema> &colunas) {
    if (MesmosNomesETipos(gravada->colunasDasNaturezas, colunas))
        return;
    gravada->naturezas.clear();
    for (const ColunaEsquema &coluna : colunas)
        gravada->naturezas.append(NaturezaDoTipo(coluna.tipo));
    gravada->posicoes = PosicoesDaChave(colunas);
    gravada->colunasDasNaturezas = colunas;
}

// Monta_REG_OVN by the sheet's layout already found, its natures told for the row's column list
// (ConfereColunas), the key ending with fimChave (FimDaChave).
QString MontaRegistro(const FichaGravada *gravada, const QString &ficha,
                      const RegistroTabela &registro, const QString &fimChave, int sequencia,
                      QString espaco) {
    const LeiauteFicha *leiaute = &gravada->leiaute;
    const QList<ColunaEsquema> &colunas = *registro.colunas;
    // Rows without a value column take value column 1.
    const qsizetype campoColuna = gravada->posicoes.coluna;
    const int c = campoColuna < 0 ? 1 : registro.Em(campoColuna).toInt();
    // The record takes over the room of the earlier text (its characters are not kept).
    QString registroTexto = std::move(espaco);
    registroTexto.resize(0);
    registroTexto.reserve(leiaute->Nu_Tamanho_Registro);
    AcrescentaChave(registroTexto, ficha, gravada->chave, registro, gravada->posicoes, fimChave,
                    sequencia);
    for (const PassoCampo &passo : gravada->passos[c >= 1 && c <= 3 ? c : 0]) {
        if (passo.zeroAntes)
            registroTexto += QLatin1Char('0');
        if (passo.formato == 0)
            continue;
        const int posicao = passo.posicao;
        if (posicao >= colunas.size()) {
            TrataErroImportacao(ErroZovi(Erro::CampoNaoEncontrado,
                                         "A tabela " + leiaute->No_Tabela + " não tem a coluna " +
                                             QString::number(posicao) + "."));
            return QString();
        }
        const ColunaEsquema &coluna = colunas[posicao];
        const QVariant &valor = registro.Em(posicao);
        const Natureza natureza = gravada->naturezas.at(posicao);
        const Contexto contexto{*gravada, registro, posicao,      coluna,
                                natureza, valor,    passo.largura};
        const qsizetype inicio = registroTexto.size();
        const auto conhecido = RepeteComTratamento([&] {
            registroTexto.truncate(inicio);
            return FormaCampo(passo.formato, contexto, registroTexto);
        });
        if (!conhecido)
            return QString();
        if (!*conhecido) {
            MostraCaixa(" Campo: " + coluna.nome + "  Tipo: " +
                            QString::number(NumeroTipoCampo(coluna.tipo)) + "  sem tratamento.",
                        Caixa::Critico, TituloAplicacao);
            return QString();
        }
        AcrescentaRepetido(registroTexto, QLatin1Char('0'), passo.zerosDepois);
        if (passo.linha8De56B && (c == 1 || (RegDeclaracao.In_Forma_Tributacao != "2" &&
                                             RegDeclaracao.In_Forma_Tributacao != "5"))) {
            registroTexto.truncate(inicio);
            registroTexto += QLatin1Char('0');
        }
    }
    return registroTexto;
}
} // namespace

QString Monta_REG_OVN(const QString &ficha, const RegistroTabela &registro, const QString &sufixo,
                      int sequencia, QString espaco) {
    RotinaCorrente = RotinaRegistro;
    const std::shared_ptr<FichaGravada> gravada = LeiauteDaFicha(ficha);
    if (gravada)
        ConfereColunas(gravada.get(), *registro.colunas);
    return gravada ? MontaRegistro(gravada.get(), ficha, registro, FimDaChave(sufixo), sequencia,
                                   std::move(espaco))
                   : QString();
}

bool Monta_FICHA_GERAL(const QString &ficha, const QList<RegistroTabela> &registros,
                       const QString &sufixo, int sequencia, int tamanho,
                       const std::function<bool(const RegistroTabela &)> &depois) {
    // The layout is found at the first row and kept for the others (the children that depois
    // writes between them lay out sheets of their own). The rows were read together: their one
    // column list is told at the first.
    // Each record is laid out in the room of the one before; their keys end alike.
    std::shared_ptr<FichaGravada> gravada;
    const QString fimChave = FimDaChave(sufixo);
    QString texto;
    for (const RegistroTabela &registro : registros) {
        RotinaCorrente = RotinaRegistro;
        if (!gravada) {
            if (!(gravada = LeiauteDaFicha(ficha)))
                return false;
            ConfereColunas(gravada.get(), *registro.colunas);
        }
        texto =
            MontaRegistro(gravada.get(), ficha, registro, fimChave, sequencia, std::move(texto));
        if (texto.isEmpty() || !Grava_Registro_OVN(texto, tamanho))
            return false;
        if (depois && !depois(registro))
            return false;
        ++sequencia;
    }
    return true;
}

bool Grava_R01(int tamanho) {
    const QList<RegistroTabela> linhas =
        LeRegistros("DECLARACAO", "In_Declaracao = ?", {RegDeclaracao.In_Declaracao});
    if (linhas.isEmpty())
        throw ErroZovi(Erro::SemRegistroCorrente, "Declaração não encontrada.");
    // The fields by the names the table spells, found without making a text of each name.
    const auto valor = [&](const char *nome) {
        return linhas.front().Valor(QLatin1StringView(nome));
    };
    const auto campo = [&](const char *nome, int largura) {
        return Ajusta(valor(nome).toString(), largura);
    };
    const bool formaEspecial = valor("In_Forma_Tributacao").toString() == "8" ||
                               valor("In_Forma_Tributacao").toString() == "9";
    const QString ipiMensal = campo("In_IPI_Mensal", 1);
    const qsizetype ultimoMes = valor("In_IPI_Meses").toString().left(12).lastIndexOf('1');
    QString r01 = "R01 0000" + campo("Nu_CNPJ", 14) + campo("In_Situacao_Declaracao", 1) +
                  campo("In_Retificadora", 1) +
                  (valor("In_Retificadora").toString() == "0" ? QString(12, '0')
                                                              : campo("Nu_RecDecRetificada", 12)) +
                  campo("In_Evento", 1) +
                  (valor("In_Situacao_Declaracao").toString() == "0"
                       ? QString("0000")
                       : Ajusta(valor("Da_Evento").toString().left(4), 4)) +
                  campo("Da_Periodo_Inicial", 4) + campo("Da_Periodo_Final", 4);
    for (const char *nome :
         {"In_Refis", "In_Paes", "In_RET", "In_PisPasepCofinsDiferenciadas", "In_Combustiveis",
          "In_Pneumaticos", "In_Maquinas_Agricolas", "In_Produtos_Farmaceuticos", "In_Perfumaria",
          "In_Bebidas", "In_Embalagens", "In_AutoPecas", "In_ZF_Manaus", "In_Papel",
          "In_PisPasepCofinsRegimeCumulativo"})
        r01 += campo(nome, 1);
    // The method of the non-cumulative credits goes with that regime alone. A method kept from
    // the declaration a new one copied, or from a regime changed since, is not written: the
    // file would be refused for it, and sheet 01 no longer offers it to be undone.
    r01 += valor("In_PisPasepCofinsRegimeCumulativo").toString() == "2" ? campo("In_Metodo", 1)
                                                                          : QString("0");
    r01 += campo("In_Forma_Tributacao", 1) + campo("In_Qualificacao_PJ", 1);
    r01 += formaEspecial ? QString("0") : campo("In_Forma_Apuracao", 1);
    r01 += formaEspecial ? QString("0000") : campo("In_Trimestres_Arbitramento", 4);
    r01 += formaEspecial ? campo("In_Trimestres_Apuracao_IR_CSLL", 4) : QString("0000");
    r01 +=
        campo("In_IPI", 1) + ipiMensal +
        (ipiMensal != "0" ? QString::number(ultimoMes + 1).rightJustified(2, '0') : QString("00"));
    for (const char *nome :
         {"In_Fundos_Clubes", "In_Ativo_Exterior", "In_Oper_Exterior", "In_Oper_Exterior_Pessoa",
          "In_Lucro_Exterior", "In_Lucro_Inflacionario", "In_Lucro_Exploracao",
          "In_Isencao_Reducao", "In_AtivRural", "In_FinorFinamFunres"})
        r01 += campo(nome, 1);
    r01 += campo("In_Tipo_Entidade_Imunes_Isentas", 2) + campo("In_Desenquadramento", 1) +
           campo("Da_Desenquadramento", 8);
    return Grava_Registro_OVN(r01, tamanho);
}

bool Grava_FICHA_OVN(const QString &ficha, const QString &tabela) {
    LinhasDeclaracao linhas(RegDeclaracao.In_Declaracao);
    return Grava_FICHA_OVN(ficha, tabela, linhas);
}

bool Grava_FICHA_OVN(const QString &ficha, const QString &tabela, LinhasDeclaracao &linhas) {
    RotinaCorrente = "(Grava_FICHA_OVN)";
    const QString codigo = ficha.trimmed();
    const QVariant tamanhoLido = TamanhoNoDicionario(codigo);
    if (!tamanhoLido.isValid()) {
        // The writing ends here; the user must know the file was not written, and why.
        MostraCaixa(QString::fromUtf8("A ficha < %1 > não consta do dicionário de fichas.\n\n"
                                      "A declaração não foi gravada.")
                        .arg(codigo),
                    Caixa::Critico, TituloGravacao);
        return false;
    }
    const int tamanho = tamanhoLido.toInt();
    const PerfilFicha perfil = PerfilDaFicha(codigo);
    if (!perfil.registrosProprios)
        return true;
    const int n = perfil.numero;
    if (n == 1)
        return Grava_R01(tamanho);

    const auto registros = [&](const QString &ordem, bool porFicha = false) {
        return linhas.DaFicha(codigo, {tabela, ordem, porFicha, {}, {}});
    };
    if (perfil.chave == ChaveArquivo::Cabecalho)
        return Monta_FICHA_GERAL(codigo, registros({}), {}, 0, tamanho);
    if (perfil.gravadaPelaGrade)
        return Monta_FICHA_GERAL(codigo, registros(perfil.periodo.ColunaPeriodo() + ", In_Coluna"),
                                 {}, 0, tamanho);
    // The list sheets' records are ordered and written each by a routine of its own.
    if (n == 19)
        return Monta_FICHA_RET(codigo, registros("In_Seq"), tamanho);
    if (n == 28)
        return Monta_FICHA_IPI(codigo, registros("Nu_CNPJ_Estabelecimento"), tamanho, linhas);
    if (n == 37)
        return Monta_Aplic_Fiscais(codigo,
                                   registros("Co_Beneficio_Fiscal, Co_Projeto, No_Natureza_Ato, "
                                             "Da_Inicio_Vigencia, Da_Fim_Vigencia"),
                                   1, tamanho);
    if (n == 39 || n == 41)
        return Monta_FICHA_TC(codigo,
                              registros("co_tipo_Operacao ASC, Va_Total DESC, Va_Juros DESC", true),
                              tamanho, linhas);
    if (n == 43)
        return Monta_FICHA_LE(codigo,
                              registros("No_Empresa, In_Tipo_Empresa, Co_Pais, Va_Participacao"),
                              tamanho, linhas);
    if (n == 49 || n == 50)
        return Monta_FICHA_GERAL(codigo, registros(OrdemSocios, true), {}, 1, tamanho);
    if (n == 51)
        return Monta_FICHA_GERAL(codigo,
                                 registros("Nu_CNPJ, No_Empresarial, Va_Total, "
                                           "Va_Percentual_Total, Va_Percentual_Votante, Co_Pais"),
                                 {}, 1, tamanho);
    if (n == 52)
        return Monta_FICHA_GERAL(codigo,
                                 registros("In_Declaracao, In_Seq_Sucessoras, In_Evento, "
                                           "Nu_CNPJ_Sucessora"),
                                 {}, 1, tamanho);
    if (n == 53)
        return Monta_FICHA_GERAL(codigo, registros("Nu_CNPJ, Co_Receita_IRRF, Va_Rendimento_Bruto"),
                                 {}, 1, tamanho);
    if (n == 54)
        return Monta_FICHA_BE(codigo, registros("Co_Tipo_Bem, no_Pais"), tamanho);
    if (n == 55)
        return Monta_FICHA_GERAL(codigo,
                                 registros("Nu_CNPJ_Fundo, Nu_Quotista, Nu_Quotas, "
                                           "Va_Patrimonio, Da_Abertura, Data_Encerramento"),
                                 {}, 1, tamanho);
    return true;
}

} // namespace zovi
