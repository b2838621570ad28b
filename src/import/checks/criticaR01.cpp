#include "import/checks/criticaR01.h"

#include "fileformat/leiauteFichas.h"
#include "import/errosImportacao.h"
#include "import/leituraEmCurso.h"
#include "store/consulta.h"
#include "store/criticas.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/formasTributacao.h"
#include "store/imunesIsentas.h"
#include "store/mensagens.h"

#include <functional>

namespace zovi {

namespace {

// First column (from 1) and width of each layout order of R01.
struct PosicaoCampo {
    int coluna;
    int largura;
};

PosicaoCampo Posicao(int ordem) {
    switch (ordem) {
    case 1:
        return {1, 3};
    case 2:
        return {4, 1};
    case 3:
        return {5, 4};
    case 4:
        return {9, 14};
    case 5:
        return {23, 1};
    case 6:
        return {24, 1};
    case 7:
        return {25, 12};
    case 8:
        return {37, 1};
    case 9:
        return {38, 4};
    case 10:
        return {42, 4};
    case 11:
        return {46, 4};
    case 31:
        return {69, 4};
    case 32:
        return {73, 4};
    case 33:
        return {77, 1};
    case 34:
        return {78, 1};
    case 35:
        return {79, 2};
    case 46:
        return {91, 2};
    case 47:
        return {93, 1};
    case 48:
        return {94, 8};
    case 49:
        return {102, 10};
    default:
        if (ordem >= 12 && ordem <= 30)
            return {ordem + 38, 1};
        if (ordem >= 36 && ordem <= 45)
            return {ordem + 45, 1};
        return {1, 0};
    }
}

bool Digitos(const QString &t) {
    return TipoCaracteres(t) == ClasseCaracteres::Digitos;
}
bool UmDigitoEntre(const QString &t, int de, int ate) {
    return t.size() == 1 && Digitos(t) && t.toInt() >= de && t.toInt() <= ate;
}
bool ZeroOuUm(const QString &t) {
    return t == "0" || t == "1";
}
bool Em(const QString &t, std::initializer_list<const char *> lista) {
    for (const char *v : lista)
        if (t == QLatin1String(v))
            return true;
    return false;
}

QString AnoR01() {
    return CampoR01(5) == "1" ? AnoExercicio : AnoCalendario;
}

bool DataComAno(const QString &diaMes) {
    return Digitos(diaMes) && ValidaData(diaMes + AnoR01());
}

// Form of the fields, a row per layout order.
struct RegraForma {
    int de;
    int ate;
    std::function<bool(const QString &)> aceita;
};

const QList<RegraForma> &RegrasForma() {
    static const QList<RegraForma> regras = {
        {2, 2, [](const QString &t) { return t == " "; }},
        {3, 3, [](const QString &) { return RegR01.mid(3, 5).trimmed() == "0000"; }},
        {4, 4,
         [](const QString &t) { return Digitos(t) && ValidaCNPJ(t) && t.mid(8, 4) == "0001"; }},
        {5, 6, ZeroOuUm},
        {7, 7, Digitos},
        {8, 8, [](const QString &t) { return UmDigitoEntre(t, 0, 6); }},
        {9, 9, [](const QString &t) { return t == "0000" || DataComAno(t); }},
        {10, 11, DataComAno},
        {12, 13, [](const QString &t) { return UmDigitoEntre(t, 0, 1); }},
        {14, 14,
         [](const QString &t) {
             return Em(t, {"0", "1", "2"});
         }},
        {15, 25, ZeroOuUm},
        {26, 26,
         [](const QString &t) {
             return Em(t, {"0", "1", "2"});
         }},
        {28, 28, [](const QString &t) { return UmDigitoEntre(t, 1, 9); }},
        {29, 29, [](const QString &t) { return UmDigitoEntre(t, 0, 4); }},
        {30, 30, [](const QString &t) { return UmDigitoEntre(t, 0, 3); }},
        {31, 31,
         [](const QString &t) {
             return Digitos(t) &&
                    std::all_of(t.begin(), t.end(), [](QChar c) { return c == '0' || c == '1'; });
         }},
        {32, 32,
         [](const QString &t) {
             return Digitos(t) &&
                    std::all_of(t.begin(), t.end(), [](QChar c) { return c >= '0' && c <= '4'; });
         }},
        {33, 33, ZeroOuUm},
        {34, 34, [](const QString &t) { return t.trimmed() == "0"; }},
        {35, 35, [](const QString &t) { return t.trimmed() == "00"; }},
        {36, 45, ZeroOuUm},
        {46, 46,
         [](const QString &t) {
             return t.size() == 2 && Digitos(t) && (t.toInt() <= 12 || t.toInt() == 99);
         }},
        {47, 47, ZeroOuUm},
        {48, 48,
         [](const QString &t) {
             if (t == "00000000")
                 return true;
             const QString ano = t.mid(4, 4);
             return Digitos(t) && ValidaData(t) &&
                    (ano.toInt() == AnoCalendario.toInt() || ano.toInt() == AnoExercicio.toInt());
         }},
    };
    return regras;
}

// The quarter of a DDMM date's month.
int Trimestre(const QString &diaMes) {
    const int mes = diaMes.mid(2, 2).toInt();
    return mes < 1 ? 1 : (mes - 1) / 3 + 1;
}

// What phase 2 reads: the R01 fields by name.
struct Campos {
    QString sit, ret, recibo, evento, dataEvento, inicial, final_, ft, qpj, fa, arb, apur, te,
        desenq, dataDesenq, refis;
    int q1 = 1, q2 = 4;

    Campos() {
        sit = CampoR01(5);
        ret = CampoR01(6);
        recibo = CampoR01(7);
        evento = CampoR01(8);
        dataEvento = CampoR01(9);
        inicial = CampoR01(10);
        final_ = CampoR01(11);
        refis = CampoR01(12);
        ft = CampoR01(28);
        qpj = CampoR01(29);
        fa = CampoR01(30);
        arb = CampoR01(31);
        apur = CampoR01(32);
        te = CampoR01(46);
        desenq = CampoR01(47);
        dataDesenq = CampoR01(48);
        q1 = Trimestre(inicial);
        q2 = Trimestre(final_);
    }
    bool Dentro(int q) const { return q >= q1 && q <= q2; }
};

// One step of phase 2: its code, the order it is recorded under and its condition.
struct RegraConsistencia {
    const char *codigo;
    int ordem;
    std::function<bool(const Campos &)> encontra;
};

bool Forma(const Campos &c, std::initializer_list<const char *> formas) {
    return Em(c.ft, formas);
}

// The first quarter whose character of the flags breaks the rule, walking quarters 1 to 4.
bool AlgumTrimestre(const Campos &c, const std::function<bool(int q, QChar v)> &quebra) {
    for (int q = 1; q <= 4; ++q)
        if (quebra(q, c.arb.at(q - 1)))
            return true;
    return false;
}
bool AlgumCodigo(const Campos &c, const std::function<bool(int q, QChar v)> &quebra) {
    for (int q = 1; q <= 4; ++q)
        if (quebra(q, c.apur.at(q - 1)))
            return true;
    return false;
}

bool CombinacaoPermitida(const Campos &c) {
    return ValorUnico("SELECT 1 FROM CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL WHERE In_Refis = ? AND "
                      "In_Forma_Tributacao = ? AND In_Situacao = ? AND Trimestre1 = ? AND "
                      "Trimestre2 = ? AND Trimestre3 = ? AND Trimestre4 = ? LIMIT 1",
                      {c.refis, c.ft, c.sit, c.apur.mid(0, 1), c.apur.mid(1, 1), c.apur.mid(2, 1),
                       c.apur.mid(3, 1)})
        .isValid();
}

QString PCRC() {
    return RegDeclaracao.In_PisPasepCofinsRegimeCumulativo.texto();
}

// A product of the differentiated PIS/Pasep and Cofins rates (orders 16 to 25) marked while
// the declaration says it has none (order 15).
RegraConsistencia SubIndicadorSemIndicador(int ordem) {
    return {"900257", ordem,
            [ordem](const Campos &) { return CampoR01(15) == "0" && CampoR01(ordem) == "1"; }};
}

const QList<RegraConsistencia> &RegrasConsistencia() {
    static const QString doze = QString(12, '0');
    static const QList<RegraConsistencia> regras = {
        {"900255", 7, [](const Campos &c) { return c.ret == "0" && c.recibo.trimmed() != doze; }},
        {"900900", 7, [](const Campos &c) { return c.ret == "1" && c.recibo == doze; }},
        {"900240", 7,
         [](const Campos &c) {
             return c.ret == "1" && !(VerificaDigitoModulo11(c.recibo, 11, 9) &&
                                      VerificaDigitoModulo11(c.recibo, 12, 9));
         }},
        {"900250", 8, [](const Campos &c) { return c.sit == "0" && c.evento.trimmed() != "0"; }},
        {"900260", 8, [](const Campos &c) { return c.sit == "1" && c.evento == "0"; }},
        {"900270", 9, [](const Campos &c) { return c.sit == "0" && c.dataEvento != "0000"; }},
        {"900280", 9, [](const Campos &c) { return c.sit == "1" && c.dataEvento == "0000"; }},
        {"900290", 11,
         [](const Campos &c) {
             return (c.final_.mid(2, 2) + c.final_.left(2)).toInt() <
                    (c.inicial.mid(2, 2) + c.inicial.left(2)).toInt();
         }},
        {"900300", 11,
         [](const Campos &c) {
             return ImuneOuIsenta(c.ft) && c.desenq == "1" && c.dataDesenq != c.final_ + AnoR01();
         }},
        {"900310", 11,
         [](const Campos &c) { return c.desenq == "0" && c.sit == "0" && c.final_ != "3112"; }},
        {"900320", 11,
         [](const Campos &c) {
             return c.desenq == "0" && c.sit == "1" && c.final_ != c.dataEvento;
         }},
        {"900235", 14, [](const Campos &c) { return CampoR01(14) == "1" && c.sit == "1"; }},
        {"900325", 14,
         [](const Campos &c) {
             return CampoR01(14) == "1" && c.sit != "1" && c.qpj == "0" && !EntidadeComRET(c.te);
         }},
        {"900327", 14,
         [](const Campos &c) {
             return CampoR01(14) == "1" && c.sit != "1" && c.qpj != "0" && !Em(c.qpj, {"2", "3"});
         }},
        {"900235", 15, [](const Campos &c) { return CampoR01(15) == "1" && c.sit == "1"; }},
        {"900333", 15,
         [](const Campos &c) {
             return CampoR01(15) == "1" && c.sit == "0" && Em(c.qpj, {"2", "3", "4"});
         }},
        {"900345", 15,
         [](const Campos &c) {
             return CampoR01(15) == "1" && c.sit == "0" && c.qpj == "0" && EntidadeDeFundos(c.te);
         }},
        SubIndicadorSemIndicador(16),
        SubIndicadorSemIndicador(17),
        SubIndicadorSemIndicador(18),
        SubIndicadorSemIndicador(19),
        SubIndicadorSemIndicador(20),
        SubIndicadorSemIndicador(21),
        SubIndicadorSemIndicador(22),
        SubIndicadorSemIndicador(23),
        SubIndicadorSemIndicador(24),
        SubIndicadorSemIndicador(25),
        {"900235", 26, [](const Campos &c) { return c.sit == "1" && PCRC() != "0"; }},
        {"900338", 26,
         [](const Campos &c) {
             return c.sit != "1" &&
                    ((c.qpj == "1" && ComLucroReal(c.ft)) ||
                     (c.qpj == "0" && c.ft == "7" && !EntidadeDeFundos(c.te))) &&
                    PCRC() == "0";
         }},
        {"900342", 26,
         [](const Campos &c) {
             if (c.sit == "1" || PCRC() == "0")
                 return false;
             if (c.qpj == "1")
                 return !ComLucroReal(c.ft);
             if (c.qpj == "0")
                 return c.ft == "7" && EntidadeDeFundos(c.te);
             return true;
         }},
        {"900342", 27,
         [](const Campos &) { return RegDeclaracao.In_Metodo != "0" && PCRC() != "2"; }},
        {"900330", 29, [](const Campos &c) { return ImuneOuIsenta(c.ft) && c.qpj != "0"; }},
        {"900340", 29,
         [](const Campos &c) {
             return Forma(c, {"1", "2", "3", "4", "5", "8", "9"}) && c.qpj == "0";
         }},
        {"900350", 29,
         [](const Campos &c) {
             return ComLucroPresumido(c.ft) && Em(c.qpj, {"0", "2", "3"});
         }},
        {"900360", 30,
         [](const Campos &c) {
             return Forma(c, {"1", "4"}) && Em(c.fa, {"0", "3"});
         }},
        {"900370", 30,
         [](const Campos &c) {
             return Forma(c, {"2", "3", "5"}) && Em(c.fa, {"0", "1", "3"});
         }},
        {"900365", 30, [](const Campos &c) { return ImuneOuIsenta(c.ft) && c.fa == "0"; }},
        {"900375", 30,
         [](const Campos &c) {
             return Forma(c, {"8", "9"}) && Em(c.fa, {"1", "2", "3"});
         }},
        {"900380", 31,
         [](const Campos &c) {
             return Forma(c, {"4", "5"}) &&
                    AlgumTrimestre(c, [&](int q, QChar v) { return v == '1' && !c.Dentro(q); });
         }},
        {"900390", 31,
         [](const Campos &c) {
             const int n = c.q2 - c.q1 + 1;
             return Forma(c, {"4", "5"}) && n > 0 && c.arb.mid(c.q1 - 1, n) == QString(n, '0');
         }},
        {"900400", 31,
         [](const Campos &c) {
             const int n = c.q2 - c.q1 + 1;
             return Forma(c, {"4", "5"}) && n > 0 && c.arb.mid(c.q1 - 1, n) == QString(n, '1');
         }},
        {"900380", 31,
         [](const Campos &c) {
             return c.ft == "3" &&
                    AlgumTrimestre(c, [&](int q, QChar v) { return v == '1' && !c.Dentro(q); });
         }},
        {"900420", 31,
         [](const Campos &c) {
             return c.ft == "3" &&
                    AlgumTrimestre(c, [&](int q, QChar v) { return v == '0' && c.Dentro(q); });
         }},
        {"900430", 31,
         [](const Campos &c) {
             return Forma(c, {"1", "2", "6", "7", "8", "9"}) && c.arb != "0000";
         }},
        {"900445", 32,
         [](const Campos &c) {
             return Forma(c, {"1", "2", "3", "4", "5", "6", "7"}) && c.apur != "0000";
         }},
        {"900380", 32,
         [](const Campos &c) {
             return Forma(c, {"8", "9"}) &&
                    AlgumCodigo(c, [&](int q, QChar v) { return v != '0' && !c.Dentro(q); });
         }},
        {"900395", 32,
         [](const Campos &c) {
             return Forma(c, {"8", "9"}) &&
                    AlgumCodigo(c, [&](int q, QChar v) { return v == '0' && c.Dentro(q); });
         }},
        {"900397", 32,
         [](const Campos &c) {
             return Forma(c, {"8", "9"}) && !CombinacaoPermitida(c);
         }},
        {"900355", 36,
         [](const Campos &c) {
             return CampoR01(36) == "1" &&
                    (c.ft == "6" || (c.ft == "7" && !EntidadeDeFundos(c.te)));
         }},
        {"900330", 38, [](const Campos &c) { return CampoR01(38) == "1" && ImuneOuIsenta(c.ft); }},
        {"900335", 39, [](const Campos &) { return CampoR01(38) == "0" && CampoR01(39) == "1"; }},
        {"900500", 40,
         [](const Campos &c) {
             return CampoR01(40) == "1" &&
                    (ImuneOuIsenta(c.ft) || (Forma(c, {"2", "5"}) && c.refis == "0"));
         }},
        {"900510", 41, [](const Campos &c) { return CampoR01(41) == "1" && SemLucroReal(c.ft); }},
        {"900440", 42,
         [](const Campos &c) {
             return CampoR01(42) == "1" && (SemLucroReal(c.ft) || Em(c.qpj, {"2", "3", "4"}));
         }},
        {"900443", 43,
         [](const Campos &c) {
             return CampoR01(43) == "1" &&
                    (Forma(c, {"1", "3", "4", "6", "7", "8", "9"}) || c.refis == "0");
         }},
        {"900440", 44,
         [](const Campos &c) {
             return CampoR01(44) == "1" && (SemLucroReal(c.ft) || Em(c.qpj, {"2", "3", "4"}));
         }},
        {"900510", 45, [](const Campos &c) { return CampoR01(45) == "1" && SemLucroReal(c.ft); }},
        {"900450", 46,
         [](const Campos &c) {
             return c.ft == "6" &&
                    Em(c.te, {"00", "04", "05", "06", "07", "08", "09", "10", "11", "12"});
         }},
        {"900460", 46,
         [](const Campos &c) {
             return c.ft == "7" && c.refis == "0" && Em(c.te, {"00", "01", "02", "03"});
         }},
        {"900465", 46,
         [](const Campos &c) {
             return c.ft == "7" && c.refis == "1" &&
                    Em(c.te, {"00", "01", "02", "03", "06", "11", "12"});
         }},
        {"900470", 46,
         [](const Campos &c) {
             return Forma(c, {"1", "2", "3", "4", "5", "8", "9"}) && c.te != "00";
         }},
        {"900480", 47,
         [](const Campos &c) {
             return Forma(c, {"1", "2", "3", "4", "5", "8", "9"}) && c.desenq == "1";
         }},
        {"900490", 48,
         [](const Campos &c) { return c.desenq == "1" && c.dataDesenq == "00000000"; }},
        {"900495", 48,
         [](const Campos &c) {
             return c.desenq == "1" && c.dataDesenq != "00000000" && c.sit == "0" &&
                    c.dataDesenq.mid(4, 4) == AnoExercicio;
         }},
        {"900493", 48,
         [](const Campos &c) {
             return c.desenq == "1" && c.dataDesenq != "00000000" && c.sit == "1" &&
                    c.dataDesenq.mid(4, 4) == AnoCalendario;
         }},
        {"900505", 48,
         [](const Campos &c) {
             return c.desenq == "1" && c.dataDesenq != "00000000" && c.sit == "1" &&
                    c.dataDesenq.mid(4, 4) == AnoExercicio &&
                    ComparaDatas(c.dataEvento + "2005", c.dataDesenq, 8, 0) == 2;
         }},
        {"900497", 48,
         [](const Campos &c) { return c.desenq == "0" && c.dataDesenq != "00000000"; }},
    };
    return regras;
}

void Registra(LeituraEmCurso &leitura, int ordem, const QString &codigo) {
    grava_erro(ErroImportacao, leitura.SequenciaRegistro, "R01", ordem, codigo,
               leitura.DeclaracaoTemporaria);
    leitura.ImportacaoRejeitada = true;
}

} // namespace

QString CampoR01(int ordem) {
    const PosicaoCampo p = Posicao(ordem);
    return RegR01.mid(p.coluna - 1, p.largura);
}

void CriticaR01(LeituraEmCurso &leitura) {
    for (const RegraForma &regra : RegrasForma())
        for (int ordem = regra.de; ordem <= regra.ate; ++ordem) {
            const auto aceita = RepeteComTratamento([&] { return regra.aceita(CampoR01(ordem)); });
            if (!aceita)
                return;
            if (!*aceita)
                Registra(leitura, ordem, "900240");
        }
    if (leitura.ImportacaoRejeitada)
        return;
    const Campos campos;
    for (const RegraConsistencia &regra : RegrasConsistencia()) {
        const auto encontra = RepeteComTratamento([&] { return regra.encontra(campos); });
        if (!encontra)
            return;
        if (*encontra)
            Registra(leitura, regra.ordem, CodigoMensagem(regra.codigo));
    }
}

} // namespace zovi
