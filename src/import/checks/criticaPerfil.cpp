/*
 * Decides whether a record's sheet may appear in the declaration being imported, given that
 * declaration's own settings. The sheet number is cut from the record's key and picks one rule
 * from a table. The rule compares fields of the shared RegDeclaracao and, for some sheets, asks
 * the store whether related rows exist. Refusals go out as error rows while the rule runs and
 * leave a false answer for the caller. RegDeclaracao must therefore be filled before the first
 * check, and rows that a sheet depends on must be stored before that sheet's records arrive.
 */
#include "import/checks/criticaPerfil.h"

#include "import/checks/respostasGuardadas.h"
#include "import/errosImportacao.h"
#include "import/leituraEmCurso.h"
#include "import/records/leituraRegistros.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/formasTributacao.h"
#include "store/imunesIsentas.h"
#include "store/mensagens.h"

#include <array>
#include <functional>
#include <optional>

namespace zovi {

namespace {

// Exact text comparison. No list in this file holds an empty text, so a field left empty matches
// none of them and falls through to the next branch.
bool Em(const QString &valor, std::initializer_list<const char *> lista) {
    for (const char *v : lista)
        if (valor == QLatin1String(v))
            return true;
    return false;
}

bool EmN(int n, std::initializer_list<int> lista) {
    return std::find(lista.begin(), lista.end(), n) != lista.end();
}

// A question of whether the declaration has a row, asked of many records. Its text is made once;
// the table is checked against the database when the store is asked (ExisteLinhaGuardada).
class PerguntaLinha {
public:
    // The condition is appended after the declaration's test, so it must start with " AND", and
    // its placeholders are filled from extra in the same order. The text is built from
    // this->tabela, which works because tabela is declared before texto; swapping the two fields
    // would read an unbuilt string.
    PerguntaLinha(const char *tabela, const char *condicao = "")
        : tabela(QString::fromLatin1(tabela)),
          texto("SELECT 1 FROM " + this->tabela + " WHERE In_Declaracao = ?" +
                QString::fromLatin1(condicao) + " LIMIT 1") {}

    // A "yes" is kept while the import reads, and with comparados a "no" too
    // (ExisteLinhaGuardada).
    bool Existe(const QVariantList &extra = {},
                const std::optional<QList<ValorComparado>> &comparados = std::nullopt) const {
        // The declaration's key goes first because its placeholder is the first in the text. It is
        // read at each call, so the static questions below follow the current declaration.
        QVariantList valores;
        valores.reserve(1 + extra.size());
        valores.append(RegDeclaracao.In_Declaracao);
        valores.append(extra);
        if (comparados)
            return ExisteLinhaGuardada(tabela, texto, valores, *comparados);
        return ExisteLinhaGuardada(tabela, texto, valores);
    }

private:
    const QString tabela, texto;
};

// Tells whether the declaration has a row of the given sheet in the table of foreign operations;
// with tipo5, only rows of operation type "5" count.
bool OperacaoExterior(int ficha, bool tipo5) {
    // In_Ficha holds the sheet code as text ("39"); its value is compared as a number.
    static const PerguntaLinha qualquer("TC_ENTRADAS_SAIDAS_EXTERIOR",
                                        " AND CAST(In_Ficha AS INTEGER) = ?");
    static const PerguntaLinha doTipo5(
        "TC_ENTRADAS_SAIDAS_EXTERIOR",
        " AND CAST(In_Ficha AS INTEGER) = ? AND CO_Tipo_Operacao = '5'");
    // Asked for every operation of the sheet: the rows this import adds tell the answer.
    if (tipo5)
        return doTipo5.Existe({ficha}, QList<ValorComparado>{{"Co_Tipo_Operacao", QString("5")}});
    // A row whose code is the sheet's own text has that value, and the index finds it at once;
    // only without one are the other rows' codes read as numbers.
    static const PerguntaLinha doCodigo("TC_ENTRADAS_SAIDAS_EXTERIOR", " AND In_Ficha = ?");
    // The order matters for speed only: the second question covers the first. A code kept as "039"
    // is missed by the text "39" but found once it is read as a number.
    return doCodigo.Existe({QString::number(ficha)}) || qualquer.Existe({ficha});
}

// The state of one call: the answer and the error rows.
class Perfil {
public:
    Perfil(const QString &chave, int sequencia)
        : chave(chave), n(NumeroChave(QStringView(chave).mid(1, 2))), sequencia(sequencia) {}

    // Writes the error row at once and turns the answer to false, but does not end the rule. A
    // rule that must stop here has to return by itself; otherwise one record can get a second
    // error row.
    bool Recusa(const char *codigo, int ordem = 1) {
        grava_erro(AvisoImportacao, sequencia, chave, ordem, CodigoMensagem(codigo));
        resposta = false;
        return false;
    }

    const QString chave;
    // Characters 1 and 2 of the key, counted from 0: a key with "39" after its first character
    // gives 39.
    const int n;
    const int sequencia; // the record's line, for the error rows
    // Starts as true and is never set back to true, so a later step of a rule cannot undo a
    // refusal.
    bool resposta = true;
};

// One rule: the sheet numbers it covers and its decision.
struct RegraPerfil {
    QList<int> fichas;
    std::function<void(Perfil &)> decide;
};

// These short readers look at the shared declaration each time they are called, so nothing is kept
// from one record to the next.
const TypeDeclaracao &D() {
    return RegDeclaracao;
}
QString FT() {
    return D().In_Forma_Tributacao.texto();
}
QString FA() {
    return D().In_Forma_Apuracao.texto();
}
QString QPJ() {
    return D().In_Qualificacao_PJ.texto();
}
QString TE() {
    return D().In_Tipo_Entidade_Imunes_Isentas.texto();
}

// Serves sheets 17 and 47 too. Under forms "1" and "4" only sheets 7, 8, 10 and 11 have further
// conditions; for example, form "1" with sheet 11 and assessment "2" is refused, while sheet 9
// passes. Sheet 47 is spared the 900025 refusal of forms "8" and "9".
void Fichas4a12(Perfil &p) {
    const int n = p.n;
    if (SemLucroReal(FT()))
        p.Recusa("900020");
    else if (Em(FT(), {"1", "4"})) {
        if (n == 7 && D().In_Lucro_Inflacionario == "0")
            p.Recusa("900020");
        else if ((n == 8 || n == 10) &&
                 (Em(QPJ(), {"0", "2", "3", "4"}) || D().In_Lucro_Exploracao == "0"))
            p.Recusa("900020");
        else if (n == 11 && FA() == "2")
            p.Recusa("900020");
    } else if (Em(FT(), {"8", "9"}) && n != 47)
        p.Recusa("900025");
}

// Both halves must hold: a qualification and a tax form with its own indicator. Form "2" with
// In_Refis "1", qualification "1" and In_Isencao_Reducao "1" passes. Form "8" gets 900025 when the
// halves hold and 900020 when they do not.
void Ficha13(Perfil &p) {
    // The tree of sheets' rule; forms 8 and 9 reach the sheet only to be refused.
    const bool qualificacao = (D().In_Refis == "1" && QPJ() == "1") || QPJ() == "4";
    const bool presumido = Em(FT(), {"2", "5"}) && D().In_Isencao_Reducao == "1";
    const bool especial = Em(FT(), {"8", "9"}) && D().In_Lucro_Exploracao == "1";
    if (!(qualificacao && (presumido || especial)))
        p.Recusa("900020");
    else if (Em(FT(), {"8", "9"}))
        p.Recusa("900025");
}

// The six sheets fall into two groups, and the declaration's settings decide which group is
// refused. With form "1", qualification "1" and real profit confirmed by ComLucroReal, regime "1"
// refuses sheet 20 and keeps 22, while regime "2" keeps 20 and refuses 22.
void Fichas20a26(Perfil &p) {
    const int n = p.n;
    const bool grupoA = EmN(n, {20, 21, 24, 25});
    const bool grupoB = n == 22 || n == 26;
    const QString pcrc = D().In_PisPasepCofinsRegimeCumulativo.texto();
    if (D().In_Situacao_Declaracao == "1") {
        p.Recusa("900020");
        return;
    }
    if (ComLucroReal(FT())) {
        if (QPJ() == "1") {
            if (pcrc == "1" && grupoA)
                p.Recusa("900020");
            else if (pcrc == "2" && Em(FT(), {"4", "8", "9"}))
                p.Recusa("900027");
            else if (pcrc == "2" && FT() == "1" && grupoB)
                p.Recusa("900020");
        } else if (Em(QPJ(), {"2", "3", "4"}) && grupoA)
            p.Recusa("900020");
    } else if (Em(FT(), {"2", "3", "5", "6"})) {
        if (grupoA)
            p.Recusa("900020");
    } else if (FT() == "7") {
        // Under form "7" exactly one of the two groups is refused, since every sheet that reaches
        // this rule belongs to one or the other.
        if (EntidadeDeFundos(TE()) || pcrc == "1") {
            if (grupoA)
                p.Recusa("900020");
        } else if (grupoB)
            p.Recusa("900020");
    }
}

// The letter after the sheet number chooses the indicator that must not be "0". A key with "23C"
// after its first character takes the third one, In_Perfumaria.
void Fichas23e27(Perfil &p) {
    if (D().In_Situacao_Declaracao == "1" || Em(QPJ(), {"2", "3", "4"})) {
        p.Recusa("900020");
        return;
    }
    const QString letra = p.chave.mid(3, 1);
    // Keeps the index below within the ten indicators, 0 for "A" to 9 for "J". A key with no
    // letter, or with another one, is accepted here.
    if (letra.isEmpty() || letra < "A" || letra > "J")
        return;
    const TypeDeclaracao &d = D();
    // The position is the letter's meaning, so the order must not change, and a new entry also
    // needs the upper limit "J" moved.
    const QString indicadores[] = {d.In_Combustiveis.texto(), d.In_Produtos_Farmaceuticos.texto(),
                                   d.In_Perfumaria.texto(),   d.In_Maquinas_Agricolas.texto(),
                                   d.In_Pneumaticos.texto(),  d.In_AutoPecas.texto(),
                                   d.In_Bebidas.texto(),      d.In_Embalagens.texto(),
                                   d.In_ZF_Manaus.texto(),    d.In_Papel.texto()};
    if (indicadores[letra[0].unicode() - 'A'] == "0")
        p.Recusa("900020");
}

// Sheets 53 and 56 meet only the first test, 51 also the last one, and 38 to 42 the block on
// foreign operations.
void Fichas38a56(Perfil &p) {
    const int n = p.n;
    if (ImuneOuIsenta(FT())) {
        p.Recusa("900020");
        return;
    }
    if (n >= 38 && n <= 42) {
        if (D().In_Oper_Exterior == "0") {
            p.Recusa("900020");
            return;
        }
        // Sheet 40 needs a stored row of sheet 39, and sheet 42 one of sheet 41. The rows are not
        // looked up when In_Oper_Exterior_Pessoa has already refused the record.
        if (n >= 39 && D().In_Oper_Exterior_Pessoa == "0")
            p.Recusa("900020");
        else if (n == 40 && !OperacaoExterior(39, false))
            p.Recusa("900705");
        else if (n == 42 && !OperacaoExterior(41, false))
            p.Recusa("900745");
        // Not an else of the tests above: a record of sheet 39 can be refused there with 900020
        // and here with 900035, giving two error rows. This one points to order 6 instead of the
        // default 1.
        if (n == 39 && OperacaoExterior(39, true))
            p.Recusa("900035", 6);
        else if (n == 41 && OperacaoExterior(41, true))
            p.Recusa("900045", 6);
    }
    if (n == 51 && Em(FT(), {"2", "5"}))
        p.Recusa("900020");
}

// The list is built on the first call and lives until the program ends. Critica_Perfil keeps
// pointers to its elements, so it must stay unchanged after that.
const QList<RegraPerfil> &RegrasPerfil() {
    static const QList<RegraPerfil> regras = {
        {{4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 47}, Fichas4a12},
        {{13}, Ficha13},
        {{14},
         [](Perfil &p) {
             if (Em(FT(), {"1", "3", "4", "6", "7"}))
                 p.Recusa("900020");
             else if (Em(FT(), {"8", "9"}))
                 p.Recusa("900025");
         }},
        {{15},
         [](Perfil &p) {
             if (Em(FT(), {"1", "2", "6", "7", "8"}))
                 p.Recusa("900020");
             else if (FT() == "9")
                 p.Recusa("900025");
         }},
        {{16},
         [](Perfil &p) {
             // Forms "1" and "4" lose the sheet only with assessment "2"; with "1", for instance,
             // no branch matches and the sheet is accepted.
             if (Em(FT(), {"1", "4"}) && FA() == "2")
                 p.Recusa("900020");
             else if (ImuneOuIsenta(FT()) && Em(FA(), {"2", "3"}))
                 p.Recusa("900020");
             else if (Em(FT(), {"8", "9"}))
                 p.Recusa("900025");
             else if (Em(FT(), {"2", "3", "5"}))
                 p.Recusa("900020");
         }},
        {{18},
         [](Perfil &p) {
             // An immune or exempt entity has sheet 18 (18B) only when free of the
             // assessment ("3"), as its tree of sheets shows.
             if (FT() == "1" || (ImuneOuIsenta(FT()) && FA() != "3"))
                 p.Recusa("900020");
             else if (Em(FT(), {"8", "9"}))
                 p.Recusa("900025");
         }},
        {{19},
         [](Perfil &p) {
             // An empty In_RET passes, because only "0" refuses; the qualification or the kind of
             // entity must still fit.
             if (D().In_Situacao_Declaracao == "1" ||
                 !((Em(QPJ(), {"2", "3"}) || EntidadeComRET(TE())) && D().In_RET != "0"))
                 p.Recusa("900020");
         }},
        {{20, 21, 22, 24, 25, 26}, Fichas20a26},
        {{23, 27}, Fichas23e27},
        {{28, 29, 30, 31, 32, 33, 34, 35},
         [](Perfil &p) {
             static const PerguntaLinha estabelecimentos("IPI_ESTABELECIMENTOS");
             // Sheet 28 needs only the indicator; sheets 29 to 35 also need a stored row of
             // IPI_ESTABELECIMENTOS for the declaration.
             if (D().In_IPI == "0")
                 p.Recusa("900020");
             else if (p.n >= 29 && !estabelecimentos.Existe())
                 p.Recusa("900795");
         }},
        {{36},
         [](Perfil &p) {
             if (D().In_FinorFinamFunres == "0" || SemLucroReal(FT()))
                 p.Recusa("900020");
             else if (Em(FT(), {"8", "9"}))
                 p.Recusa("900025");
         }},
        {{37},
         [](Perfil &p) {
             // Either path opens the sheet. Forms "8" and "9" can only come through the first, and
             // are then refused with 900025 rather than 900020.
             const bool real = ComLucroReal(FT()) && QPJ() == "1" && D().In_Lucro_Exploracao == "1";
             const bool refis =
                 D().In_Refis == "1" && Em(FT(), {"2", "5"}) && D().In_Isencao_Reducao == "1";
             if (!real && !refis)
                 p.Recusa("900020");
             else if (Em(FT(), {"8", "9"}))
                 p.Recusa("900025");
         }},
        {{38, 39, 40, 41, 42, 51, 53, 56}, Fichas38a56},
        {{43, 44},
         [](Perfil &p) {
             static const PerguntaLinha lucros("LE_LUCROS_EXTERIOR");
             // Forms "1", "3" and "4" need no indicator; the presumed-profit path needs both
             // In_Refis and In_Oper_Exterior at "1". Sheet 44 then also asks for a row in
             // LE_LUCROS_EXTERIOR.
             if (!(Em(FT(), {"1", "3", "4"}) ||
                   (D().In_Refis == "1" && ComLucroPresumido(FT()) && D().In_Oper_Exterior == "1")))
                 p.Recusa("900020");
             else if (p.n == 44 && !lucros.Existe())
                 p.Recusa("900747");
         }},
        {{45, 46},
         [](Perfil &p) {
             if (Em(FT(), {"2", "3", "5"}))
                 p.Recusa("900020");
         }},
        {{48},
         [](Perfil &p) {
             if (Em(FT(), {"1", "2", "3", "4", "5", "8", "9"}))
                 p.Recusa("900020");
         }},
        {{49},
         [](Perfil &p) {
             if (ImuneOuIsenta(FT()))
                 p.Recusa("900020");
         }},
        {{52},
         [](Perfil &p) {
             static const PerguntaLinha sucessoras("PJ_DADOS_SUCESSORAS");
             // Event "3" accepts the sheet only while PJ_DADOS_SUCESSORAS has no row for the
             // declaration; event "2" passes without asking the store.
             if (Em(D().In_Evento.texto(), {"0", "1", "4"}))
                 p.Recusa("900020");
             else if (D().In_Evento == "3" && sucessoras.Existe())
                 p.Recusa("900055");
         }},
        {{54},
         [](Perfil &p) {
             if (D().In_Ativo_Exterior == "0")
                 p.Recusa("900020");
         }},
        {{55},
         [](Perfil &p) {
             // Form "7" is let through only for the entities EntidadeDeFundos accepts, and
             // In_Fundos_Clubes at "0" refuses whatever the form.
             if (FT() == "6" || (FT() == "7" && !EntidadeDeFundos(TE())) ||
                 D().In_Fundos_Clubes == "0")
                 p.Recusa("900020");
         }},
        {{57},
         [](Perfil &p) {
             if (Em(QPJ(), {"2", "3"}) || EntidadeDeFundos(TE()) || D().In_Refis == "0")
                 p.Recusa("900020");
         }},
        {{58},
         [](Perfil &p) {
             if (D().In_Paes == "0")
                 p.Recusa("900020");
         }},
    };
    return regras;
}

} // namespace

// Returns false when the sheet's rule refused the record, with the error rows already written. A
// sheet that no rule names, such as 50, is accepted.
bool Critica_Perfil(const LeituraEmCurso &leitura, const QString &chave) {
    // Set on each call, before the rule runs, because other checks write their own name to the
    // same variable.
    RotinaCorrente = QStringLiteral("(Critica_Perfil)");
    // The first rule of each sheet number, found once (this runs for every record).
    constexpr int Fichas = 100;
    // The braces start every entry as null, which marks a sheet without a rule. Should a number
    // stand in two rules, the earlier one in the list wins.
    static const auto porFicha = [] {
        std::array<const RegraPerfil *, Fichas> regras{};
        for (const RegraPerfil &regra : RegrasPerfil())
            for (const int n : regra.fichas)
                if (n >= 0 && n < Fichas && !regras[n])
                    regras[n] = &regra;
        return regras;
    }();
    // Trimmed first because the rules read the key by position: one leading blank would shift the
    // sheet number and the letter.
    Perfil perfil(chave.trimmed(), leitura.SequenciaRegistro);
    // The range test comes before the indexing, so a number outside 0 to 99 never reaches the
    // array.
    if (perfil.n >= 0 && perfil.n < Fichas && porFicha[perfil.n])
        porFicha[perfil.n]->decide(perfil);
    return perfil.resposta;
}

} // namespace zovi
