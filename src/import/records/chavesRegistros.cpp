#include "import/records/chavesRegistros.h"

#include "import/errosImportacao.h"
#include "import/leituraEmCurso.h"
#include "import/records/leituraRegistros.h"
#include "store/avisosMudanca.h"
#include "store/consulta.h"
#include "store/criticas.h"
#include "store/declaracaoCorrente.h"
#include "store/estabelecimentoCorrente.h"
#include "store/formasTributacao.h"
#include "store/mensagens.h"
#include "store/perfilFicha.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <charconv>

namespace zovi {

namespace {

// Every key GravaChaveTXT has written since ExcluiChavesTXT emptied the table, by declaration,
// whole and (for R28, the only records looked up so) by its first eight characters: while they
// are complete, a key missing here is missing from Chaves_TXT too, and needs no lookup. Rows taken
// out of the table again may stay here; they only cost the lookup.
struct ChavesEscritas {
    QSet<QString> chaves, inicios;
};
QHash<qint64, ChavesEscritas> ChavesGravadas;

// The store's notice of a write to Chaves_TXT not made here, or of a change to the connection,
// leaves ChavesGravadas incomplete (every key is then looked up) until the table is emptied.
class AvisosChaves final : public OuvinteMudancas {
public:
    void Mudou(const Mudanca &mudanca) override {
        if (propria || !completas)
            return;
        if (mudanca.alcance == Mudanca::Alcance::Conexao || mudanca.tabela == u"CHAVES_TXT") {
            completas = false;
            ChavesGravadas.clear();
        }
    }
    // Runs a write of Chaves_TXT that ChavesGravadas keeps in step with.
    template <class Escrita> void Propria(Escrita escreve) {
        struct Marca {
            bool &propria;
            ~Marca() { propria = false; }
        } marca{propria};
        propria = true;
        escreve();
    }

    bool completas = false;

private:
    bool propria = false;
};
AvisosChaves Avisos;
// The most keys a declaration has had in a run: a run makes its sets that big at once (a set that
// grows hashes every key again).
qsizetype ChavesDaUltima = 0;

// The keys GravaChaveTXT has kept while a GravacaoChavesAdiada lives, in the order they came, and
// how many of them (the first ones) are in the table.
bool Adiando = false;
QList<std::pair<qint64, QString>> Guardadas;
qsizetype Escritas = 0;

// Writes the held keys as one step of its own: a failure leaves none of them written, and held
// for a repeat.
void EscreveRetidas() {
    if (Escritas >= Guardadas.size())
        return;
    Transacao passo;
    InsercaoEmLote lote(QStringLiteral("Chaves_TXT"),
                        {QStringLiteral("In_Declaracao"), QStringLiteral("Co_Chave")});
    for (qsizetype i = Escritas; i < Guardadas.size(); ++i) {
        ValorEmLote *valores = lote.NovaLinha();
        valores[0] = Guardadas[i].first;
        valores[1] = Guardadas[i].second;
    }
    Avisos.Propria([&] { lote.Conclui(); });
    passo.Confirma();
    Escritas = Guardadas.size();
}

bool Entre(int n, int de, int ate) {
    return n >= de && n <= ate;
}

// Whether n is one of the numbers (a chain of comparisons the compiler keeps in place: the key
// checks run for every record).
template <int... numeros> bool Em(int n) {
    return ((n == numeros) || ...);
}

// Character q (from 1) of a flag string; "0" outside it.
QString Caractere(const QString &flags, int q) {
    return q >= 1 && q <= flags.size() ? flags.mid(q - 1, 1) : QString("0");
}

class CriticaChave {
public:
    // The key's parts are views of the record (this runs for every record).
    CriticaChave(LeituraEmCurso &leitura, const QString &registro) : leitura(leitura), r(registro) {
        // The error rows' key is made anew only for a record of another type.
        if (r.size() < 3 || leitura.ChaveErro.size() != 3 ||
            QStringView(leitura.ChaveErro) != QStringView(r).left(3))
            leitura.ChaveErro = r.left(3);
        n = NumeroChave(QStringView(r).mid(1, 2));
        letra = QStringView(r).mid(3, 1).trimmed();
        p = QStringView(r).mid(4, 2);
        pv = NumeroChave(p);
        c = QStringView(r).mid(6, 2);
        cv = NumeroChave(c);
    }

    int Executa() {
        if (n == 1)
            return 0;
        chave = ChaveDoNumero(n);
        if (chave == ChaveArquivo::Trimestre || chave == ChaveArquivo::TrimestreSempre)
            SecaoTrimestral();
        else if (chave == ChaveArquivo::Mes || chave == ChaveArquivo::MesComLetra)
            SecaoMensal();
        else if (chave == ChaveArquivo::MesPeriodo)
            SecaoEstabelecimento29();
        SecaoColuna();
        SecaoSubchave();
        SecaoIdentidade();
        SecaoEstabelecimento();
        return falhou ? -1 : 0;
    }

private:
    void Falha(int campo, const char *codigo = "900240", const QString &tipo = AvisoImportacao) {
        grava_erro(tipo, leitura.SequenciaRegistro, leitura.ChaveErro, campo,
                   CodigoMensagem(codigo));
        falhou = true;
    }

    QString FT() const { return RegDeclaracao.In_Forma_Tributacao.texto(); }

    // The record's characters from inicio, as a text over the record's own (no copy): it lives
    // only while the check runs.
    QString Trecho(qsizetype inicio, qsizetype tamanho) const {
        const QStringView trecho = QStringView(r).mid(inicio, tamanho);
        return QString::fromRawData(reinterpret_cast<const QChar *>(trecho.data()), trecho.size());
    }

    bool Letra(char16_t l) const { return letra.size() == 1 && letra[0] == l; }

    void SecaoTrimestral() {
        const TypeDeclaracao &d = RegDeclaracao;
        if (!letra.isEmpty())
            Falha(2);
        const bool semAno =
            n == 13 || n == 14 || n == 15 || (n == 18 && FT() != "6" && FT() != "7");
        static const QStringList lista = {"00", "01", "02", "03", "04"};
        int q = pv;
        if (!lista.contains(p) || (semAno && p == u"00" && n != 13 && n != 18)) {
            Falha(3);
            return;
        }
        // Quarter 00 on sheets 13 and 18, where only quarters are listed, counts as the fourth.
        if (semAno && p == u"00")
            q = 4;
        const QString periodo = Caractere(d.In_Trimestres_Periodo.texto(), q);
        const QString arbitrado = Caractere(d.In_Trimestres_Arbitramento.texto(), q);
        const bool gerais = Entre(n, 4, 10) || n == 12 || n == 17 || n == 36;
        const QString fa = d.In_Forma_Apuracao.texto();
        if (fa == "2") {
            if (q == 0)
                Falha(3, "900040");
            else if (periodo == "0")
                Falha(3, "900050");
            else if (FT() == "4" && gerais && arbitrado == "1")
                Falha(3, "900060");
            else if (FT() == "5" && (n == 13 || n == 14) && arbitrado == "1")
                Falha(3, "900060");
            else if ((FT() == "4" || FT() == "5") && n == 15 && arbitrado == "0")
                Falha(3, "900070");
            else if (FT() == "4" && n == 18 && arbitrado == "0")
                Falha(3, "900070");
        } else if (fa == "1") {
            if (gerais && q != 0)
                Falha(3, "900080");
            else if (n == 15 && q != 0 && arbitrado == "0")
                Falha(3, "900070");
            else if (n == 18 && FT() == "4") {
                if (q == 0)
                    Falha(3, "900097");
                else if (periodo == "0")
                    Falha(3, "900050");
                else if (arbitrado == "0")
                    Falha(3, "900070");
            } else if (n == 18 && ImuneOuIsenta(FT()) && q != 0)
                Falha(3, "900080");
        }
    }

    void SecaoMensal() {
        const TypeDeclaracao &d = RegDeclaracao;
        const bool comLetra = n == 23 || n == 27;
        if (comLetra ? !(letra.size() == 1 && letra[0] >= 'A' && letra[0] <= 'J')
                     : !letra.isEmpty())
            Falha(2);
        if (TipoCaracteres(Trecho(4, 2)) != ClasseCaracteres::Digitos || p.size() != 2 ||
            !Entre(pv, 1, 12)) {
            Falha(3);
            return;
        }
        const int inicio = NumeroChave(QStringView(d.Da_Periodo_Inicial.texto()).mid(2, 2));
        const int fim = NumeroChave(QStringView(d.Da_Periodo_Final.texto()).mid(2, 2));
        if (!Entre(pv, inicio, fim)) {
            Falha(3, "900095");
            return;
        }
        if ((n == 11 || n == 16) && d.In_Forma_Apuracao == "1" && FT() == "4" &&
            Caractere(d.In_Meses_Arbitramento.texto(), pv) == "1")
            Falha(3, "900100");
        else if (comLetra && ((Letra(u'F') && pv <= 4) || (Letra(u'G') && pv == 1) ||
                              (Letra(u'H') && pv <= 3) || (Letra(u'I') && pv <= 11) ||
                              (Letra(u'J') && pv <= 4)))
            Falha(3, "900085", ErroImportacao);
        else if (n == 24 && pv == 1)
            Falha(3, "900085", ErroImportacao);
        else if (n == 25 && pv == 1 && cv == 1)
            Falha(3, "900085", ErroImportacao);
        else if (n == 26 && d.In_PisPasepCofinsRegimeCumulativo == "2" &&
                 d.In_Situacao_Declaracao == "1" && pv > 1)
            Falha(3, "900105", ErroImportacao);
    }

    void SecaoEstabelecimento29() {
        if (!letra.isEmpty())
            Falha(2);
        if (!Entre(pv, 1, 12) || TipoCaracteres(Trecho(4, 2)) != ClasseCaracteres::Digitos)
            Falha(3);
        static const QStringList colunas = {"00", "01", "02", "03", "04", "05"};
        if (!colunas.contains(c)) {
            Falha(4);
            return;
        }
        const QString inicio = RegEstabelecimento.Da_Periodo_Inicial.texto();
        const QString fim = RegEstabelecimento.Da_Periodo_Final.texto();
        const int diaInicio = NumeroChave(QStringView(inicio).left(2));
        const int mesInicio = NumeroChave(QStringView(inicio).mid(2, 2));
        const int diaFim = NumeroChave(QStringView(fim).left(2));
        const int mesFim = NumeroChave(QStringView(fim).mid(2, 2));
        bool fora = false;
        if (Entre(cv, 1, 3)) {
            if (pv == mesInicio)
                fora = (diaInicio > 10 && cv == 1) || (diaInicio > 20 && cv <= 2);
            else if (pv == mesFim)
                fora = (diaFim < 11 && cv >= 2) || (diaFim < 21 && cv == 3);
            else
                fora = pv < mesInicio || pv > mesFim;
        } else if (cv == 4 || cv == 5) {
            if (pv == mesInicio)
                fora = diaInicio > 15 && cv == 4;
            else if (pv == mesFim)
                fora = diaFim < 16 && cv == 5;
            else
                fora = pv < mesInicio || pv > mesFim;
        }
        if (fora)
            Falha(4, "900120");
    }

    void SecaoColuna() {
        // The lists are made once: this runs for every record.
        static const QStringList uma = {"01"}, duas = {"01", "02"}, tres = {"01", "02", "03"};
        static const QStringList formasUma = {"1", "4", "8", "9"}, formasDuas = {"2", "3", "5"};
        const QStringList *permitidas = nullptr;
        int colunas = ColunasDoNumero(n);
        // Sheet 56 is 56A, of one column, or 56B, of two, by the form of taxation.
        if (n == 56)
            colunas = formasUma.contains(FT()) ? 1 : formasDuas.contains(FT()) ? 2 : 0;
        if (colunas == 1)
            permitidas = &uma;
        else if (colunas == 2)
            permitidas = &duas;
        else if (colunas == 3)
            permitidas = &tres;
        else
            return;
        if (!permitidas->contains(c)) {
            Falha(4);
            return;
        }
        if (c == u"02" && Em<4, 6, 9, 17>(n)) {
            const QString qpj = RegDeclaracao.In_Qualificacao_PJ.texto();
            if (qpj == "2" || qpj == "3")
                Falha(4, "900160", ErroImportacao);
            else if ((qpj == "1" || qpj == "4") && n != 4 && RegDeclaracao.In_AtivRural == "0")
                Falha(4, "900180", ErroImportacao);
        }
    }

    void SecaoSubchave() {
        // A key without a period has no letter.
        if (SemPeriodo() && !letra.isEmpty())
            Falha(2);
        const QStringView sequencia = QStringView(r).mid(4, 4);
        const auto faixa = [&](int maximo) {
            if (TipoCaracteres(Trecho(4, 4)) != ClasseCaracteres::Digitos ||
                !Entre(NumeroChave(sequencia), 1, maximo))
                Falha(3);
        };
        if (n == 2 || n == 3) {
            if (sequencia.trimmed() != u"0000")
                Falha(3);
        } else if (n == 19 || n == 28 || Entre(n, 49, 55))
            faixa(9999);
        else if (n == 32 || n == 34)
            faixa(100);
        else if (Em<33, 35, 39, 41, 43>(n))
            faixa(50);
        else if (n == 37)
            faixa(20);
        else if (n == 40 || n == 42)
            faixa(30);
        else if (chave == ChaveArquivo::Coluna || chave == ChaveArquivo::Unica) {
            if (p != u"00")
                Falha(3);
        }
    }

    void SecaoIdentidade() {
        if (chave == ChaveArquivo::Nenhuma)
            return;
        // The keys by sequence (and the header's) have one field fewer.
        const int k = chave == ChaveArquivo::Cabecalho || chave == ChaveArquivo::Sequencia ? 4 : 5;
        if (QStringView(r).mid(8, 14) != RegDeclaracao.Nu_CNPJ.texto()) {
            Falha(k, "900190", ErroImportacao);
            leitura.CNPJDivergente = true;
        }
        const QString situacao = Trecho(22, 1);
        if (TipoCaracteres(situacao) != ClasseCaracteres::Digitos)
            Falha(k + 1, "900240", ErroImportacao);
        else if (situacao != RegDeclaracao.In_Situacao_Declaracao.texto())
            Falha(k + 1, "900200", ErroImportacao);
        const QString retificadora = Trecho(23, 1);
        if (TipoCaracteres(retificadora) != ClasseCaracteres::Digitos)
            Falha(k + 2, "900240", ErroImportacao);
        else if (retificadora != RegDeclaracao.In_Retificadora.texto())
            Falha(k + 2, "900210", ErroImportacao);
    }

    void SecaoEstabelecimento() {
        if (!Entre(n, 29, 35))
            return;
        if (QStringView(r).mid(24, 6).trimmed() !=
            QStringView(leitura.MarcaEstabelecimento).trimmed())
            Falha(n <= 31 ? 8 : 7, "900795", ErroImportacao);
    }

    // The record's key has no period: the header's, by sequence, or by value column alone.
    bool SemPeriodo() const {
        return chave == ChaveArquivo::Cabecalho || chave == ChaveArquivo::Sequencia ||
               chave == ChaveArquivo::Coluna || chave == ChaveArquivo::Unica;
    }

    LeituraEmCurso &leitura;
    const QString &r;
    int n = 0;
    ChaveArquivo chave = ChaveArquivo::Nenhuma; // the key of the record's sheet number
    QStringView letra, p, c;
    int pv = 0, cv = 0;
    bool falhou = false;
};

} // namespace

int CriticaChaveTXT(LeituraEmCurso &leitura, const QString &registro) {
    RotinaCorrente = QStringLiteral("(CriticaChaveTXT)");
    const auto resultado =
        RepeteComTratamento([&] { return CriticaChave(leitura, registro).Executa(); });
    return resultado.value_or(-1);
}

namespace {

// VerificaDuplicataTXT on a key of its own: trimmed in place (this runs for every record), what
// an R28 looks up copied before.
int VerificaDuplicata(LeituraEmCurso &leitura, QString chave) {
    RotinaCorrente = QStringLiteral("(VerificaDuplicataTXT)");
    const QStringView vista = chave;
    const bool r28 = vista.size() >= 3 && vista[0] == u'R' && vista[1] == u'2' && vista[2] == u'8';
    const QString inicio = r28 ? chave.left(8) : QString();
    const QString estabelecimento = r28 ? chave.mid(24, 6) : QString();
    const QString aparada = std::move(chave).trimmed();
    const auto resposta = RepeteComTratamento([&] {
        const qint64 declaracao = RegDeclaracao.In_Declaracao;
        const auto gravadas = ChavesGravadas.constFind(declaracao);
        const bool nenhuma = gravadas == ChavesGravadas.constEnd();
        const bool completas = Avisos.completas;
        const bool mesma = !completas || (!nenhuma && gravadas->chaves.contains(aparada));
        const bool mesmoInicio =
            r28 && (!completas || (!nenhuma && gravadas->inicios.contains(inicio)));
        // A key held back is looked up in the table once written.
        if (mesma || mesmoInicio)
            EscreveRetidas();
        if (mesma && ValorUnico("SELECT 1 FROM Chaves_TXT WHERE Co_Chave = ? AND In_Declaracao = ?",
                                {aparada, declaracao})
                         .isValid())
            return 1;
        if (!r28)
            return 0;
        if (mesmoInicio &&
            ValorUnico("SELECT 1 FROM Chaves_TXT WHERE In_Declaracao = ? AND substr(Co_Chave, 1, "
                       "8) = ?",
                       {declaracao, inicio})
                .isValid())
            return 2;
        if (ValorUnico("SELECT 1 FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? AND "
                       "Nu_CNPJ_Estabelecimento = ?",
                       {declaracao, estabelecimento})
                .isValid())
            return 3;
        return 0;
    });
    const int r = resposta.value_or(1);
    leitura.ChaveRegistro = r == 0 ? aparada : QString();
    return r;
}

} // namespace

int VerificaDuplicataTXT(LeituraEmCurso &leitura, const QString &chave) {
    return VerificaDuplicata(leitura, chave);
}

QString ChaveDuplicataTXT(const LeituraEmCurso &leitura, const QString &registro) {
    const int n = NumeroChave(QStringView(registro).mid(1, 2));
    if (Entre(n, 28, 35))
        return registro.left(30);
    if (n == 19)
        return registro.left(24);
    // The record's start, then the parent's sequence (in decimals) and blanks: written straight
    // into one text (this runs for every record).
    const auto chave = [&](qsizetype inicio, bool comSequencia, qsizetype brancos) {
        char digitos[12];
        const char *fim =
            comSequencia
                ? std::to_chars(digitos, digitos + sizeof digitos, leitura.SequenciaPai).ptr
                : digitos;
        const QStringView comeco = QStringView(registro).left(inicio);
        QString texto(comeco.size() + (fim - digitos) + brancos, Qt::Uninitialized);
        QChar *p = std::copy_n(comeco.data(), comeco.size(), texto.data());
        for (const char *c = digitos; c != fim; ++c)
            *p++ = QChar(*c);
        std::fill_n(p, brancos, QChar(u' '));
        return texto;
    };
    if (n == 40 || n == 42 || n == 44)
        return chave(24, true, 2);
    if (n == 54)
        return chave(23, true, 4);
    return chave(24, false, 6);
}

void RegistraDuplicata(LeituraEmCurso &leitura, const QString &registro) {
    const int n = NumeroChave(QStringView(registro).mid(1, 2));
    if (n == 39 || n == 41 || n == 43)
        leitura.SequenciaPai = NumeroChave(QStringView(registro).mid(4, 4));
    else if (n == 54)
        leitura.SequenciaPai = NumeroChave(QStringView(registro).mid(4, 3));
    const int resposta = VerificaDuplicata(leitura, ChaveDuplicataTXT(leitura, registro));
    if (resposta == 0)
        return;
    leitura.RegistroValido = false;
    if (Entre(n, 28, 35)) {
        if (resposta == 2)
            grava_erro(AvisoImportacao, leitura.SequenciaRegistro, leitura.ChaveErro, 3, "900016");
        else if (resposta == 3)
            grava_erro(AvisoImportacao, leitura.SequenciaRegistro, leitura.ChaveErro, 7, "900017");
        else
            grava_erro(AvisoImportacao, leitura.SequenciaRegistro, leitura.ChaveErro, 0, "900015");
    } else if (n == 19) {
        grava_erro(AvisoImportacao, leitura.SequenciaRegistro, leitura.ChaveErro, 0, "900840");
    } else {
        grava_erro(AvisoImportacao, leitura.SequenciaRegistro, leitura.ChaveErro, 0, "900015");
    }
}

void GravaChaveTXT(const LeituraEmCurso &leitura) {
    RotinaCorrente = QStringLiteral("(GravaChaveTXT)");
    RepeteComTratamento([&] {
        // VerificaDuplicataTXT has trimmed the key already: the ends tell without a call.
        const QString &dada = leitura.ChaveRegistro;
        const QString chave = dada.isEmpty() || (!dada.front().isSpace() && !dada.back().isSpace())
                                  ? dada
                                  : dada.trimmed();
        const qint64 declaracao = RegDeclaracao.In_Declaracao;
        ChavesEscritas &gravadas = ChavesGravadas[declaracao];
        if (gravadas.chaves.isEmpty())
            gravadas.chaves.reserve(ChavesDaUltima);
        gravadas.chaves.insert(chave);
        if (chave.size() >= 3 && chave[0] == u'R' && chave[1] == u'2' && chave[2] == u'8')
            gravadas.inicios.insert(chave.left(8));
        if (!Adiando) {
            Avisos.Propria([&] {
                ExecutaComando("INSERT INTO Chaves_TXT (In_Declaracao, Co_Chave) VALUES (?, ?)",
                               {declaracao, chave});
            });
            return true;
        }
        Guardadas.append({declaracao, chave});
        return true;
    });
}

void ExcluiChavesTXT() {
    Avisos.Propria([] { Executa("DELETE FROM Chaves_TXT"); });
    Avisos.completas = true;
    for (const ChavesEscritas &gravadas : std::as_const(ChavesGravadas))
        ChavesDaUltima = std::max(ChavesDaUltima, gravadas.chaves.size());
    ChavesGravadas.clear();
    Guardadas.clear();
    Escritas = 0;
}

GravacaoChavesAdiada::GravacaoChavesAdiada() {
    Guardadas.clear();
    Escritas = 0;
    Adiando = true;
}

GravacaoChavesAdiada::~GravacaoChavesAdiada() {
    Adiando = false;
    Guardadas.clear();
    Escritas = 0;
}

void EscreveChavesTXT() {
    RotinaCorrente = QStringLiteral("(GravaChaveTXT)");
    RepeteComTratamento([] { EscreveRetidas(); });
}

ChavesPorEscrever ChavesRetidas() {
    return {Guardadas.size(), Escritas};
}

void RestauraChavesRetidas(const ChavesPorEscrever &chaves) {
    if (Guardadas.size() > chaves.guardadas)
        Guardadas.resize(chaves.guardadas);
    Escritas = std::min(chaves.escritas, Guardadas.size());
}

} // namespace zovi
