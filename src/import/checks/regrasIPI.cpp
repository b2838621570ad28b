// Cross checks of the excise-tax sheets: the establishments and their balances, credits and
// debits.
#include "import/checks/regrasCruzadas.h"

#include "store/criticas.h"
#include "store/declaracaoCorrente.h"

namespace zovi {

namespace {

// Read when a rule runs, not when it is built, so the rules, built once, test against the
// declaration held at that moment.
const TypeDeclaracao &D() {
    return RegDeclaracao;
}

using X = const LinhaCritica &;

QString Estabelecimento(X x) {
    return x.Texto("Nu_CNPJ_Estabelecimento");
}
// The establishment whose code is the end of the declarant's CNPJ.
bool Matriz(X x) {
    // Takes characters 9 to 14 of the CNPJ: 12345678000195 gives 000195.
    return D().Nu_CNPJ.texto().trimmed().mid(8, 6) == Estabelecimento(x);
}
// A DDMM date as MMDD, so that texts compare as dates of one year.
QString MesDia(const QString &ddmm) {
    // For example 3101 becomes 0131 and 0102 becomes 0201, so 31 January sorts before 1 February,
    // which the DDMM texts would not do.
    return ddmm.mid(2, 2) + ddmm.left(2);
}
QString Data(X x, const char *coluna) {
    return x.Valor(coluna).toString();
}
int Coluna(X x) {
    return x.Numero("In_Coluna");
}
bool NaColuna(X x, int a, int b) {
    // A Null column number reads as -1 and so matches neither.
    return Coluna(x) == a || Coluna(x) == b;
}

} // namespace

void RegrasIPI(RegrasFichas &regras) {
    regras["28"] = {
        Regra("900016", 3,
              [](X x) {
                  // The sequence is the store's; a new row has none yet.
                  const QVariant seq = x.Valor("In_Seq_Estabelecimento");
                  // A sequence already stored for this declaration is a duplicate. The tests on
                  // the row come first, which spares the query when there is no sequence to look
                  // for.
                  return !seq.isNull() && x.Texto("In_Seq_Estabelecimento") != "0000" &&
                         Existe("SELECT 1 FROM IPI_ESTABELECIMENTOS WHERE "
                                "In_Seq_Estabelecimento = ? AND In_Declaracao = ?",
                                {seq, D().In_Declaracao});
              },
              "4"),
        Regra("900017", 7,
              [](X x) {
                  // Six zeros stand for no establishment here and are not looked up; otherwise the
                  // same number may not be stored twice in one declaration.
                  return x.Preenchido("Nu_CNPJ_Estabelecimento") && Estabelecimento(x) != "000000" &&
                         Existe("SELECT 1 FROM IPI_ESTABELECIMENTOS WHERE "
                                "Nu_CNPJ_Estabelecimento = ? AND In_Declaracao = ?",
                                {x.Valor("Nu_CNPJ_Estabelecimento"), D().In_Declaracao});
              },
              "4"),
        Regra("900806", 7,
              [](X x) {
                  // The row holds just the last six digits, so the declarant's first eight are put
                  // before them: 12345678 and 000195 are validated as 12345678000195.
                  return x.Preenchido("Nu_CNPJ_Estabelecimento") && Estabelecimento(x) != "000000" &&
                         !ValidaCNPJ(D().Nu_CNPJ.texto().left(8) +
                                     x.Valor("Nu_CNPJ_Estabelecimento").toString());
              },
              "4"),
        Regra("900806", 8,
              [](X x) {
                  // Null and "00" are left alone; any other text, a blank one included, must exist
                  // in the table of types.
                  return !x.Valor("Co_Tipo_Estabelecimento").isNull() &&
                         x.Valor("Co_Tipo_Estabelecimento").toString() != "00" &&
                         !Existe("SELECT 1 FROM CB_TIPO_ESTABELECIMENTO WHERE "
                                 "Co_Tipo_Estabelecimento = ?",
                                 {x.Valor("Co_Tipo_Estabelecimento")});
              },
              "4"),
        Regra("900804", 9,
              [](X x) {
                  return !x.Valor("Co_Atividade_Economica").isNull() &&
                         x.Valor("Co_Atividade_Economica").toString() != "0000000" &&
                         !Existe("SELECT 1 FROM CB_ATIVIDADE_ECONOMICA WHERE Co_Atividade = ?",
                                 {x.Valor("Co_Atividade_Economica")});
              },
              "4"),
        Regra("900805", 9,
              [](X x) {
                  // No code is exempt apart from Null: "0000000", passed over by the rule before,
                  // is compared here like any other.
                  return Matriz(x) && !x.Valor("Co_Atividade_Economica").isNull() &&
                         x.Valor("Co_Atividade_Economica").toString() !=
                             D().Co_Atividade_Economica.texto();
              },
              "4"),
        Regra("900807", 12,
              [](X x) {
                  // The dates are compared as texts, and a Null one becomes empty, so it differs
                  // from a filled date and breaks the rule.
                  return Matriz(x) && Data(x, "Da_Periodo_Inicial") != D().Da_Periodo_Inicial.texto();
              },
              "4"),
        Regra("900812", 12,
              [](X x) {
                  // Other establishments may start later than the declarant but not earlier: 1501
                  // against 0102 compares 0115 with 0201 and breaks. A Null date gives an empty
                  // text, which sorts before any filled one, and breaks too.
                  return !Matriz(x) && MesDia(Data(x, "Da_Periodo_Inicial")) <
                                           MesDia(D().Da_Periodo_Inicial.texto());
              },
              "4"),
        Regra("900809", 13,
              [](X x) {
                  return Matriz(x) && Data(x, "Da_Periodo_Final") != D().Da_Periodo_Final.texto();
              },
              "4"),
        Regra("900814", 13,
              [](X x) {
                  // The mirror of the starting date: ending earlier is accepted, ending later is
                  // not. A Null date sorts first and so passes.
                  return !Matriz(x) &&
                         MesDia(Data(x, "Da_Periodo_Final")) > MesDia(D().Da_Periodo_Final.texto());
              },
              "4"),
    };
    regras["29"] = {
        Regra("900835", 9,
              [](X x) {
                  if (x.Igual("In_Movimento", "1"))
                      return x.Zero(2) && x.Zero(3);
                  // Reached for any other value of In_Movimento, Null included: one non-zero line
                  // is enough to break the rule.
                  return x.NaoZero(2) || x.NaoZero(3);
              },
              "4"),
    };
    regras["30"] = {
        Regra("900800", 16, [](X x) { return NaColuna(x, 1, 3) && x.NaoZero(9); }, "4"),
        Linhas("900810", {13, 14, 15, 16, 17, 18}, 0, [](X x) { return NaColuna(x, 1, 2); }, "4"),
    };
    regras["31"] = {
        Linhas("900230", {7, 8, 9, 10, 11}, 0, [](X x) { return NaColuna(x, 1, 3); }, "4"),
        Linhas("900230", {13, 14, 15, 16, 17, 18, 19}, 0, [](X x) { return NaColuna(x, 1, 2); },
               "4"),
    };
}

} // namespace zovi
