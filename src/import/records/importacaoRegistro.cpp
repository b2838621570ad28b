#include "import/records/importacaoRegistro.h"

#include "import/checks/criticaDominio.h"
#include "import/errosImportacao.h"
#include "import/leituraEmCurso.h"
#include "import/records/linhasImportadas.h"
#include "platform/caixaMensagem.h"
#include "store/consulta.h"
#include "store/criticas.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "store/moeda.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace zovi {

namespace {

const QSet<int> FormatosLidos = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                 14, 15, 16, 17, 20, 21, 22, 23, 30, 31, 32, 34, 40};

// Most fields are plain digits: their class is told without the general walk, and their number
// read with it while it cannot overflow (below 10^18). The answer is the number, or one of these
// (a number is never negative):
constexpr qint64 SemAlgarismos = -1;    // empty, or a character other than a digit
constexpr qint64 AlgarismosDemais = -2; // digits only, too many to read
qint64 LeAlgarismos(QStringView t) {
    constexpr qsizetype DigitosSeguros = 18;
    if (t.isEmpty())
        return SemAlgarismos;
    // One pass: the number is read as if every character were a digit, then kept only if so.
    bool algarismos = true;
    quint64 n = 0;
    for (const QChar c : t) {
        const unsigned digito = unsigned(c.unicode()) - unsigned(u'0');
        algarismos &= digito <= 9;
        n = n * 10 + digito;
    }
    if (!algarismos)
        return SemAlgarismos;
    return t.size() > DigitosSeguros ? AlgarismosDemais : qint64(n);
}

int ClasseDoCampo(const QString &t) {
    return LeAlgarismos(t) != SemAlgarismos ? ClasseCaracteres::Digitos : TipoCaracteres(t);
}

bool SoDigitos(const QString &t) {
    return ClasseDoCampo(t) == ClasseCaracteres::Digitos;
}
bool SoZeros(const QString &t) {
    return !t.isEmpty() && t.count('0') == t.size();
}

// The number of a field of digits; any other text as toLongLong reads it.
qint64 NumeroDoCampo(QStringView t) {
    if (const qint64 numero = LeAlgarismos(t); numero >= 0)
        return numero;
    return t.trimmed().toLongLong();
}

// The field's digits as an exact amount: divisor 100, 1000 or 10000; a leading minus negates
// the digits after it.
Moeda Quantia(QStringView t, qint64 divisor) {
    const bool negativo = t.startsWith(u'-');
    const Moeda valor =
        Moeda::DeBruto(NumeroDoCampo(negativo ? t.sliced(1) : t) * (Moeda::Escala / divisor));
    return negativo ? -valor : valor;
}

// An amount as the column stores it, in the column's own type (qlonglong, double or QString).
QVariant ValorDaColuna(Moeda valor, const ColunaEsquema &coluna) {
    const QString &tipo = coluna.tipo;
    if (tipo == QLatin1StringView("Currency"))
        return qlonglong(valor.Bruto());
    if (tipo == QLatin1StringView("Double") || tipo == QLatin1StringView("Single"))
        return valor.ParaDouble();
    if (tipo == QLatin1StringView("Text") || tipo == QLatin1StringView("Memo"))
        return QString::number(valor.ParaDouble(), 'f', 4);
    const qint64 bruto = valor.Bruto();
    const qint64 metade = Moeda::Escala / 2;
    return qlonglong((bruto >= 0 ? bruto + metade : bruto - metade) / Moeda::Escala);
}

// A text written into a money column: its number in whole units, as a currency column takes a
// text; the column itself keeps ten-thousandths.
QVariant TextoNaColuna(QVariant valor, const ColunaEsquema &coluna) {
    if (coluna.tipo != QLatin1StringView("Currency") || valor.typeId() != QMetaType::QString)
        return valor;
    bool numero = false;
    const qint64 n = valor.toString().trimmed().toLongLong(&numero);
    if (!numero)
        return valor;
    return ValorDaColuna(Moeda::DeBruto(n * Moeda::Escala), coluna);
}

// What a field gives after its checks: nothing written, a fault, or the value.
struct Resultado {
    bool falha = false;
    const char *codigo = "900240";
    bool escreve = true;
    // The value as written (set only by the formats that give one: most fields are amounts).
    std::optional<QVariant> valor;
    std::optional<Moeda> quantia; // an amount, converted by the column's type
};

struct ContextoCampo {
    const DominioFicha &dominio;
    const QString &campo;
    int ordem;
    int ultimo; // Nu_Ult_Cpo_LayOut
    RegistroTabela &destino;
    const QString &chave; // the record's type, as its error rows name it
};

// A text of its own with the characters of one that may view the record (Null stays Null).
QString Copia(const QString &texto) {
    return texto.isNull() ? QString() : QString(texto.constData(), texto.size());
}

bool Dominio(const ContextoCampo &x, const QString &texto) {
    return x.dominio.Critica(texto, x.ordem, x.destino);
}

bool NegativoPermitido(const ContextoCampo &x) {
    return x.chave == "R06" && RegDeclaracao.In_Qualificacao_PJ == "3";
}

Resultado LeCampo(int formato, const ContextoCampo &x) {
    const QString &t = x.campo;
    // The field's class of characters and its trimmed text, each found once and only when a
    // format asks for it (this runs for every field of every record).
    std::optional<int> classe;
    std::optional<qint64> numeroLido; // that of a field of digits
    const auto classeDoCampo = [&] {
        if (!classe) {
            const qint64 lido = LeAlgarismos(t);
            if (lido >= 0)
                numeroLido = lido;
            classe = lido != SemAlgarismos ? ClasseCaracteres::Digitos : TipoCaracteres(t);
        }
        return *classe;
    };
    const auto digitos = [&] { return classeDoCampo() == ClasseCaracteres::Digitos; };
    const auto brancos = [&] { return classeDoCampo() == ClasseCaracteres::Brancos; };
    const auto negativo = [&] { return classeDoCampo() == ClasseCaracteres::NegativoDigitos; };
    // The field, and its trimmed text, view the record's characters: a text kept as the value is
    // copied out of them.
    std::optional<QString> aparadoLido;
    const auto aparado = [&]() -> const QString & {
        if (!aparadoLido) {
            const QStringView vista = QStringView(t).trimmed();
            aparadoLido = QString::fromRawData(vista.data(), vista.size());
        }
        return *aparadoLido;
    };
    Resultado r;
    const auto falha = [&](const char *codigo = "900240") {
        r.falha = true;
        r.codigo = codigo;
        return r;
    };
    const auto digitosOuBrancos = [&] { return SoDigitos(aparado()) || brancos(); };
    const auto quantia = [&](qint64 divisor) -> Resultado && {
        r.quantia = numeroLido ? Moeda::DeBruto(*numeroLido * (Moeda::Escala / divisor))
                               : Quantia(t, divisor);
        return std::move(r);
    };
    switch (formato) {
    case 0:
        r.valor.emplace();
        return r;
    case 1:
        if (!brancos()) {
            if (x.ordem == x.ultimo + 1) {
                r.escreve = false;
                return r;
            }
            return falha();
        }
        if (!Dominio(x, t))
            return falha();
        r.valor = Copia(t);
        return r;
    case 2:
        if (!Dominio(x, t))
            return falha();
        r.valor = Copia(aparado().toUpper());
        return r;
    case 3:
        if (!digitosOuBrancos() || !Dominio(x, t))
            return falha();
        r.valor = Copia(aparado());
        return r;
    case 4:
        if (!digitos() || !Dominio(x, t))
            return falha();
        r.valor = Copia(aparado().toUpper());
        return r;
    case 5:
    case 14:
        if (!(digitos() || brancos()) || !Dominio(x, t))
            return falha();
        r.valor = SoZeros(t) ? QString() : Copia(aparado());
        return r;
    case 6:
    case 7:
    case 8:
        if (!digitosOuBrancos() || !Dominio(x, aparado()))
            return falha();
        r.valor = Copia(aparado());
        return r;
    case 10:
        if (negativo()) {
            if (!NegativoPermitido(x))
                return falha("900245");
            return quantia(100);
        }
        if (!digitos() || !Dominio(x, t))
            return falha();
        return quantia(100);
    case 11:
        if (!(digitos() || negativo()) || !Dominio(x, t))
            return falha();
        return quantia(100);
    case 12:
    case 31:
        if (!digitos())
            return falha();
        r.quantia = Moeda::DeBruto(0);
        return r;
    case 13:
        if (!(digitos() || negativo()))
            return falha();
        r.quantia = Moeda::DeBruto(0);
        return r;
    case 15:
    case 17:
    case 32:
        if (!digitos() || !Dominio(x, t))
            return falha();
        return quantia(100);
    case 16:
        if (!digitos() || !Dominio(x, t))
            return falha();
        return quantia(10000);
    case 34:
    case 40:
        if (!digitos() || !Dominio(x, t))
            return falha();
        return quantia(1000);
    case 20:
        if (!SoZeros(t))
            return falha("900230");
        if (!Dominio(x, t))
            return falha();
        r.valor = Copia(t);
        return r;
    case 21:
        if (!digitos() || !Dominio(x, t))
            return falha();
        r.valor = SoZeros(t) ? QString() : Copia(t);
        return r;
    case 22:
        if (!digitos() || !Dominio(x, t))
            return falha();
        r.valor = t.toLongLong() != 0;
        return r;
    case 23:
        if (!digitos() || !Dominio(x, t))
            return falha();
        r.valor = Copia(t);
        return r;
    case 30:
        r.escreve = false;
        return r;
    default:
        return falha();
    }
}

// The column's value in the row, to be written; a column outside the table is an error.
QVariant &Celula(RegistroTabela &destino, int indice) {
    if (indice < 0 || indice >= destino.colunas->size())
        throw ErroZovi(Erro::CampoNaoEncontrado, "Item não encontrado nesta coleção. [coluna " +
                                                     QString::number(indice) + "]");
    // A row read with fewer values grows Null up to the column, in one step.
    if (destino.valores.size() <= indice)
        destino.valores.resize(indice + 1);
    return destino.valores[indice];
}

void Escreve(RegistroTabela &destino, int indice, QVariant &&valor) {
    Celula(destino, indice) = std::move(valor);
}

// The sheet rules of the code-22 flags.
bool EscreveRegraFicha(QStringView ficha, int t, const QString &campo, RegistroTabela &destino) {
    if (ficha == u"28" && t == 5) {
        const QString d = campo.trimmed();
        if (d == "0" || d == "1" || d == "2" || d == "3") {
            const int n = d.toInt();
            Escreve(destino, t, (n & 1) != 0);
            Escreve(destino, t + 1, (n & 2) != 0);
        }
        return true;
    }
    // The IPI lists keep their tax-substitution flag as "S" or "N".
    if (destino.colunas->at(t).nome.compare(u"IN_SUBSTITUICAO_TRIBUTARIA", Qt::CaseInsensitive) ==
        0) {
        Escreve(destino, t, campo.trimmed() == "1" ? QString("S") : QString("N"));
        return true;
    }
    return false;
}

} // namespace

bool FormatoComLeitura(int formato) {
    return FormatosLidos.contains(formato);
}

RegistroTabela NovaLinhaImportada(const QString &tabela) {
    RegistroTabela linha{ColunasImportadas(tabela), {}};
    linha.valores.resize(linha.colunas->size());
    return linha;
}

void Importa_Registro(LeituraEmCurso &leitura, const QString &ficha, const QString &registro,
                      RegistroTabela &destino, int colunaValor) {
    RotinaCorrente = QStringLiteral("(Importa_Registro)");
    // Records of one type come in a run: the key is set again only when it changes.
    if (registro.size() < 3 || QStringView(leitura.ChaveErro) != QStringView(registro).left(3))
        leitura.ChaveErro = registro.left(3);
    leitura.RegistroValido = true;
    // The layout's first mapped field, then each field as a step of its own: a repeat after an
    // error runs only the field that failed, so the fields before it are not recorded twice.
    const auto inicio = RepeteComTratamento([&] {
        if (!leitura.RsDicLayout)
            throw ErroZovi(Erro::SemRegistroCorrente, "Nenhum registro atual.");
        const QList<LinhaLeiaute> &linhas = leitura.RsDicLayout->linhas;
        qsizetype i = 0;
        while (i < linhas.size() &&
               linhas[i].Nu_Ordem_Layout != leitura.RsDicLayout->Nu_Pri_Cpo_Layout)
            ++i;
        if (i == linhas.size())
            throw ErroZovi(Erro::SemRegistroCorrente, "Nenhum registro atual.");
        return i;
    });
    // Given up, the import ends; a half-mapped row must not be stored.
    if (!inicio) {
        leitura.RegistroValido = false;
        return;
    }
    const LeiauteFicha &leiaute = *leitura.RsDicLayout;
    const QList<LinhaLeiaute> &linhas = leiaute.linhas;
    const QString codigo = ficha.toUpper();
    const DominioFicha dominio(codigo);
    qsizetype i = *inicio;
    int t = leiaute.Nu_Pri_Cpo_Tabela;
    int p = linhas[i].Nu_Pos_Inicial;
    const int ultimoGravado = codigo == QLatin1StringView("56A")  ? 25
                              : codigo == QLatin1StringView("57") ? 24
                                                                  : leiaute.Nu_Ult_Cpo_Layout;
    const int c = codigo == QLatin1StringView("29") ? 1 : std::clamp(colunaValor, 1, 3);
    // The sheets whose fields map apart from the plain run, told once for the record.
    const bool ficha28 = codigo == QLatin1StringView("28"),
               ficha36 = codigo == QLatin1StringView("36"),
               ficha50A = codigo == QLatin1StringView("50A"),
               ficha50B = codigo == QLatin1StringView("50B");
    // Sheet 36 skips the fields of the other column: the row's column, as it was read.
    const int colunaDestino = ficha36 ? destino.Valor(QLatin1StringView("in_coluna")).toInt() : 0;
    // The field's text: a view of the record's characters (LeCampo copies out what it keeps).
    QString campo;
    for (; i < linhas.size(); ++i) {
        const LinhaLeiaute &linha = linhas[i];
        const int formato = linha.Co_Formato[c - 1];
        const int ordem = linha.Nu_Ordem_Layout;
        const qsizetype inicioCampo = p - 1;
        if (inicioCampo >= 0 && inicioCampo < registro.size() && linha.Nu_Tamanho > 0) {
            const qsizetype n =
                std::min<qsizetype>(linha.Nu_Tamanho, registro.size() - inicioCampo);
            campo = QString::fromRawData(registro.constData() + inicioCampo, n);
        } else {
            campo = registro.mid(inicioCampo, linha.Nu_Tamanho);
        }
        const auto feito = RepeteComTratamento([&] {
            const ContextoCampo x{
                dominio, campo, ordem, leiaute.Nu_Ult_Cpo_Layout, destino, leitura.ChaveErro};
            Resultado r = LeCampo(formato, x);
            if (r.falha) {
                grava_erro(AvisoImportacao, leitura.SequenciaRegistro, leitura.ChaveErro, ordem,
                           CodigoMensagem(r.codigo));
                leitura.RegistroValido = false;
                if (!FormatoComLeitura(formato))
                    MostraCaixa(" Registro: " + leitura.ChaveErro +
                                    "\n Campo Leiaute: " + QString::number(ordem) +
                                    "\n  Formato: " + QString::number(formato) +
                                    "\n  sem tratamento.",
                                Caixa::Critico, TituloAplicacao);
            } else if (r.escreve && formato != 9 && ordem >= leiaute.Nu_Pri_Cpo_Layout &&
                       ordem <= ultimoGravado) {
                // The sheet-28 rule holds for column 5 whatever its code.
                const bool regra = (ficha28 && t == 5) || formato == 22;
                if (!regra || !EscreveRegraFicha(codigo, t, campo, destino)) {
                    if (r.quantia)
                        Escreve(destino, t, ValorDaColuna(*r.quantia, destino.colunas->at(t)));
                    else
                        Escreve(destino, t,
                                TextoNaColuna(std::move(r.valor).value_or(QVariant()),
                                              destino.colunas->at(t)));
                }
            }
            return true;
        });
        if (!feito) {
            leitura.RegistroValido = false;
            return;
        }
        if (formato != 9)
            p += linha.Nu_Tamanho;
        if (ficha50A && t == 7)
            t += 5;
        else if (ficha50B && t == 6)
            t += 8;
        else if (ficha28 && t == 5)
            t += 2;
        else
            ++t;
        if (ficha36 && i + 1 < linhas.size() &&
            ((colunaDestino == 1 &&
              (ordem == 11 || ordem == 13 || ordem == 15 || ordem == 17 || ordem == 19)) ||
             (colunaDestino == 2 &&
              (ordem == 10 || ordem == 12 || ordem == 14 || ordem == 16 || ordem == 18)))) {
            ++i;
            p += colunaDestino == 1 ? 14 : 5;
        }
    }
}

} // namespace zovi
