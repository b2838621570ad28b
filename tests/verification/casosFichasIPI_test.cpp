/*
 * Damages a filled declaration in one way per case and states which findings VerificaFichasIPI
 * must then record for IPI sheets 28 to 35. Tests fill sheet, column and assignment into SQL
 * templates first and let Caso put in the head office last; statement and expected findings are
 * queued in casos and run by Confere at the end of the test. Expected text gives code, sheet,
 * place and line between bars, with semicolons between findings. The cases are independent, so the
 * results hold only if one change is gone before the next is made.
 */
#include "verification/casosDeclaracaoCheia.h"

#include "verification/fichasIPI.h"

using namespace zovi;

namespace {

// Ten establishments, each with whole-month balances, credits and debits above their IPI column
// and two rows on each of sheets 32 to 35; the cases spoil the head office (branch 0001-81).
class CasosIPI : public teste::CasosDeclaracaoCheia {
protected:
    // `modelo` with %1 replaced by the head office's sequence.
    const char *Sede(const QString &modelo) {
        // The subselect brings its own ? for the declaration, so a template gains one placeholder
        // for every %1 in it. The copy of modelo is needed because QString::replace changes the
        // string in place.
        return Guarda(QString(modelo).replace(
            "%1", "(SELECT min(In_Seq_Estabelecimento) FROM IPI_ESTABELECIMENTOS WHERE "
                  "In_Declaracao = ?)"));
    }
    // Only %1 is replaced here, so a template must arrive with its other markers already filled.
    void Caso(const QString &modelo, const char *achados) {
        casos.push_back({Sede(modelo), achados});
    }
    // GoogleTest builds a new fixture object for each test, so this list starts empty and no case
    // carries over from another test.
    std::vector<teste::CasoCodigo> casos;
};

TEST_F(CasosIPI, Ficha28) {
    const QString e = "UPDATE IPI_ESTABELECIMENTOS SET %2 WHERE In_Seq_Estabelecimento = %1";
    // Uses replace, not arg: arg fills the lowest marker first, which would be %1, and that one
    // must last until Sede.
    const auto caso = [&](const char *atribuicao, const char *achados) {
        Caso(QString(e).replace("%2", atribuicao), achados);
    };
    caso("Nu_CNPJ_Estabelecimento = ''", "280030|28||0| / -");
    // Wrong check digits (82 for 81) and a number one digit short share a code. The place shows
    // the first four digits, a dash and whatever follows, so 00018 becomes 0001-8.
    caso("Nu_CNPJ_Estabelecimento = '000182'", "280010|28||0| / 0001-82");
    caso("Nu_CNPJ_Estabelecimento = '00018'", "280010|28||0| / 0001-8");
    // The head office takes the number of another establishment. Both rows then carry 0010-72 and
    // both are reported, hence the same finding twice.
    caso("Nu_CNPJ_Estabelecimento = (SELECT max(Nu_CNPJ_Estabelecimento) FROM "
         "IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?)",
         "280040|28||0| / 0010-72;280040|28||0| / 0010-72");
    caso("Co_Tipo_Estabelecimento = ''", "280050|28||0| / 0001-81");
    caso("Co_Tipo_Estabelecimento = '99'", "280060|28||0| / 0001-81");
    // This code fails here but passes further down once the establishment type is 06, so 280085
    // depends on activity and type together.
    caso("Co_Atividade_Economica = '0111301'", "280085|28||0| / 0001-81");
    caso("Co_Atividade_Economica = '1220401'", "280085|28||0| / 0001-81");
    caso("Co_Atividade_Economica = '3811400'", "280085|28||0| / 0001-81");
    caso("Co_Atividade_Economica = '3701100'", "");
    caso("Co_Atividade_Economica = '1011201'", "");
    caso("Co_Atividade_Economica = '0111301', Co_Tipo_Estabelecimento = '06'", "");
    caso("In_Escrit_Eletronico = '0'", "280095|28||0| / 0001-81");
    // A start other than 1 January with a balance in January: 290060 as well.
    caso("Da_Periodo_Inicial = ''",
         "280090|28||0| / 0001-81;280110|28||0| / 0001-81;290060|29||0| / 0001-81");
    // Dates are written day then month: 3102 is 31 February, which does not exist. It is not 1
    // January either, so the January balance is reported too.
    caso("Da_Periodo_Inicial = '3102'", "280100|28||0| / 0001-81;290060|29||0| / 0001-81");
    caso("Da_Periodo_Final = '3102'", "280100|28||0| / 0001-81");
    // Day zero is an impossible date and also raises 280110, as the missing start does; 31
    // February above does not.
    caso("Da_Periodo_Inicial = '0001'",
         "280100|28||0| / 0001-81;280110|28||0| / 0001-81;290060|29||0| / 0001-81");
    caso("Da_Periodo_Final = ''",
         "280120|28||0| / 0001-81;280130|28||0| / 0001-81;280150|28||0| / 0001-81");
    // As an end date, day zero of January also falls before the start of the period, which adds
    // 280150.
    caso("Da_Periodo_Final = '0001'",
         "280100|28||0| / 0001-81;280130|28||0| / 0001-81;280150|28||0| / 0001-81");
    // Day 32 of December raises 280140 besides the impossible date; 31 February as the end raises
    // only the latter.
    caso("Da_Periodo_Final = '3212'", "280100|28||0| / 0001-81;280140|28||0| / 0001-81");
    // Both dates exist, but the period would start on 1 June and end on 31 May, the day before.
    caso("Da_Periodo_Inicial = '0106', Da_Periodo_Final = '3105'",
         "280150|28||0| / 0001-81;290060|29||0| / 0001-81");
    // Rows that hang on an establishment go first: their subselects find them through
    // IPI_ESTABELECIMENTOS and would match nothing once it was emptied. The finding has no branch
    // ending because no establishment is left to name.
    casos.push_back({"DELETE FROM IPI_APURACAO_SALDO WHERE In_Seq_Estabelecimento IN (SELECT "
                     "In_Seq_Estabelecimento FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?);"
                     "DELETE FROM IPI_CREDITOS_DEBITOS WHERE In_Seq_Estabelecimento IN (SELECT "
                     "In_Seq_Estabelecimento FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?);"
                     "DELETE FROM IPI_REMETENTE_DESTINATARIO_MERC_INS WHERE "
                     "In_Seq_Estabelecimento IN (SELECT In_Seq_Estabelecimento FROM "
                     "IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?);"
                     "DELETE FROM IPI_ENTRADAS_SAIDAS_MERC_INS WHERE In_Seq_Estabelecimento IN "
                     "(SELECT In_Seq_Estabelecimento FROM IPI_ESTABELECIMENTOS WHERE "
                     "In_Declaracao = ?);"
                     "DELETE FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?",
                     "280160|28||0"});
    Confere(VerificaFichasIPI, casos);
}

TEST_F(CasosIPI, Ficha29) {
    const QString saldo = "UPDATE IPI_APURACAO_SALDO SET %2 WHERE In_Seq_Estabelecimento = %1 "
                          "AND In_Mes = '03'";
    // March is marked as having movement while its amounts stay as filled; the next case shows
    // that a credit of 1 is enough to clear this.
    Caso(QString(saldo).replace("%2", "In_Movimento = '1'"),
         "290010|29|Março - Mensal|0| / 0001-81");
    // A movement with a credit, the credit sheet's balance line along with it.
    Caso(QString(saldo).replace("%2", "In_Movimento = '1', Linha_03 = 1") +
             ";UPDATE IPI_CREDITOS_DEBITOS SET Linha_18 = Linha_18 + 1 WHERE "
             "In_Seq_Estabelecimento = %1 AND In_Ficha = '30' AND In_Coluna = 3",
         "");
    // With every month gone only 290040 is expected; the code for a missing month, 290050, needs
    // other months to be present, as in the next case.
    Caso("DELETE FROM IPI_APURACAO_SALDO WHERE In_Seq_Estabelecimento = %1",
         "290040|29||0| / 0001-81");
    Caso("DELETE FROM IPI_APURACAO_SALDO WHERE In_Seq_Estabelecimento = %1 AND In_Mes = '05'",
         "290050|29||0| / 0001-81");
    // Opened on 15 January with a balance carried into its first month.
    Caso("UPDATE IPI_ESTABELECIMENTOS SET Da_Periodo_Inicial = '1501' WHERE "
         "In_Seq_Estabelecimento = %1",
         "290060|29||0| / 0001-81");
    // The same late start passes once Linha_01 of January is zero, so 290060 needs both the start
    // and the carried balance. The template holds %1 twice and so ends up with two placeholders.
    Caso("UPDATE IPI_ESTABELECIMENTOS SET Da_Periodo_Inicial = '1501' WHERE "
         "In_Seq_Estabelecimento = %1;UPDATE IPI_APURACAO_SALDO SET Linha_01 = 0 WHERE "
         "In_Seq_Estabelecimento = %1 AND In_Mes = '01'",
         "");
    // March assessed by month and by ten days.
    const QString dezena = "INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, "
                           "In_Periodo, In_Movimento, Linha_01, Linha_02, Linha_03) VALUES (%1, "
                           "'03', '0%2', '2', 0, 0, 0)";
    // The whole-month row of March stays beside the new periods 01, 02 and 03. The clash is one
    // finding for the month, not one per row, and its place names no period.
    Caso(QString(dezena).replace("%2", "1") + ";" + QString(dezena).replace("%2", "2") + ";" +
             QString(dezena).replace("%2", "3"),
         "290070|29|Março|0| / 0001-81");
    Confere(VerificaFichasIPI, casos);
}

TEST_F(CasosIPI, Fichas30e31) {
    const QString coluna = "UPDATE IPI_CREDITOS_DEBITOS SET %2 WHERE In_Seq_Estabelecimento = "
                           "%1 AND In_Ficha = '%3' AND In_Coluna = %4";
    // Every marker except %1 is filled here. The update touches a single column of the sheet, so
    // the others keep their filled amounts for comparison.
    const auto caso = [&](const char *ficha, int c, const char *atribuicao, const char *achados) {
        Caso(QString(coluna)
                 .replace("%2", atribuicao)
                 .replace("%3", ficha)
                 .replace("%4", QString::number(c)),
             achados);
    };
    const QString saldo =
        "UPDATE IPI_APURACAO_SALDO SET %2 = 1 WHERE In_Seq_Estabelecimento = %1 AND In_Mes = '03'";
    // Changes the balance sheet only. Linha_03 must agree with the credit sheet, which is why the
    // clean movement case in Ficha29 also raises Linha_18 of column 3 by the same 1.
    Caso(QString(saldo).replace("%2", "Linha_03"), "300010|30||0| / 0001-81");
    Caso(QString(saldo).replace("%2", "Linha_02"), "310010|31||0| / 0001-81");
    // The IPI column above the first on a line they share; line 6 (30) or 7 (31) they do not.
    caso("30", 3, "Linha_05 = 100000000000", "300020|30||0| / 0001-81");
    caso("30", 3, "Linha_06 = 100000000000", "");
    // Against the first column, whatever the second holds; equal is not above.
    const QString tres = "UPDATE IPI_CREDITOS_DEBITOS SET Linha_05 = CASE In_Coluna WHEN 1 THEN "
                         "%2 WHEN 2 THEN %3 ELSE 100000000000 END WHERE "
                         "In_Seq_Estabelecimento = %1 AND In_Ficha = '30'";
    // The third column holds 100000000000 against 0 in the first, so it is reported although the
    // second holds twice as much.
    Caso(QString(tres).replace("%2", "0").replace("%3", "200000000000"), "300020|30||0| / 0001-81");
    Caso(QString(tres).replace("%2", "100000000000").replace("%3", "0"), "");
    caso("31", 3, "Linha_05 = 100000000000", "310020|31||0| / 0001-81");
    caso("31", 3, "Linha_07 = 100000000000", "");
    caso("30", 1, "Linha_01 = 10000000000000000",
         "001450|30|Coluna Com Créditos - Linha 06|6| / 0001-81");
    caso("31", 2, "Linha_01 = 10000000000000000",
         "001450|31|Coluna Sem Débitos - Linha 06|6| / 0001-81");
    // No credits (or debits) with senders or goods behind them.
    const QString sem = "UPDATE IPI_CREDITOS_DEBITOS SET Linha_01 = 0, Linha_02 = 0, Linha_07 = 0, "
                        "Linha_08 = 0 WHERE In_Seq_Estabelecimento = %1 AND In_Ficha = '%3';"
                        "DELETE FROM %2 WHERE In_Seq_Estabelecimento = %1 AND In_Ficha = '%4'";
    const auto semCreditos = [&](const char *ficha, const char *tabela, const char *lista,
                                 const char *achados) {
        // The update names no column, so the four lines become zero in all columns of the sheet,
        // while only one of its two list sheets is emptied.
        Caso(QString(sem).replace("%2", tabela).replace("%3", ficha).replace("%4", lista), achados);
    };
    // With sheet 33 emptied, sheet 32 still has rows and 300030 is the result; emptying 32 instead
    // gives 300040. The emptied list is not reported itself, unlike in Fichas32a35, where the
    // credits remain.
    semCreditos("30", "IPI_ENTRADAS_SAIDAS_MERC_INS", "33", "300030|30||0| / 0001-81");
    semCreditos("30", "IPI_REMETENTE_DESTINATARIO_MERC_INS", "32", "300040|30||0| / 0001-81");
    semCreditos("31", "IPI_ENTRADAS_SAIDAS_MERC_INS", "35", "310030|31||0| / 0001-81");
    semCreditos("31", "IPI_REMETENTE_DESTINATARIO_MERC_INS", "34", "310040|31||0| / 0001-81");
    Confere(VerificaFichasIPI, casos);
}

// A change to a row of a list sheet of the head office (%4 the sheet) and the code each sheet
// of the pair records about that row; a null change empties the sheet.
struct CasoListaIPI {
    // Text after SET. It may hold %1 and %4 itself, since the markers are replaced after it has
    // been joined to the statement.
    const char *atribuicao;
    // Row number N, also printed as the line of the finding. The format puts a fixed 0 before it,
    // so it must have one digit; it is ignored when the sheet is emptied.
    int n;
    // Same order as the pair of sheets given to lista; an empty code means that no finding is
    // expected.
    const char *codigos[2];
};

TEST_F(CasosIPI, Fichas32a35) {
    const auto lista = [&](const char *tabela, const char *const fichas[2],
                           std::initializer_list<CasoListaIPI> tabelaCasos) {
        for (int i = 0; i < 2; ++i)
            for (const CasoListaIPI &c : tabelaCasos) {
                const QString codigo = c.codigos[i];
                const QString achado =
                    codigo.isEmpty() ? QString()
                    : c.atribuicao
                        ? QString("%1|%2|Linha 0%3|%3| / 0001-81").arg(codigo, fichas[i]).arg(c.n)
                        : QString("%1|%2||0| / 0001-81").arg(codigo, fichas[i]);
                const QString mudanca =
                    c.atribuicao ? "UPDATE %2 SET " + QString(c.atribuicao) +
                                       " WHERE In_Seq_Estabelecimento = %1 AND In_Ficha = '%4' "
                                       "AND N = " +
                                       QString::number(c.n)
                                 : "DELETE FROM %2 WHERE In_Seq_Estabelecimento = %1 AND "
                                   "In_Ficha = '%4'";
                // Replacing %4 after the join also reaches the subselect of the duplicate case,
                // which must read row 1 of the same sheet. Guarda is needed because achado ends
                // with this pass of the loop.
                Caso(QString(mudanca).replace("%2", tabela).replace("%4", fichas[i]),
                     Guarda(achado));
            }
    };
    const char *remetentes[2] = {"32", "34"};
    // An eleven-digit number with wrong check digits, one of twelve digits and a fourteen-digit
    // one ending in 82 for 81 share a code. When row 2 repeats row 1 only row 2 is reported,
    // unlike repeated establishments, where both are. A missing number, zero amount or null flag
    // makes a row incomplete.
    lista("IPI_REMETENTE_DESTINATARIO_MERC_INS", remetentes,
          {
              {"Nu_CNPJ_CPF = '12345678900'", 1, {"320020", "340020"}},
              {"Nu_CNPJ_CPF = '123456789012'", 1, {"320020", "340020"}},
              {"Nu_CNPJ_CPF = '77888999000182'", 2, {"320020", "340020"}},
              {"Nu_CNPJ_CPF = '77888999000181'", 2, {"", ""}},
              {"Nu_CNPJ_CPF = (SELECT Nu_CNPJ_CPF FROM IPI_REMETENTE_DESTINATARIO_MERC_INS "
               "WHERE In_Seq_Estabelecimento = %1 AND In_Ficha = '%4' AND N = 1)",
               2,
               {"320030", "340030"}},
              {"Nu_CNPJ_CPF = ''", 1, {"320040", "340040"}},
              {"Va_Remet_Desti_Mercad_Insumos = 0", 2, {"320040", "340040"}},
              {"IN_SUBSTITUICAO_TRIBUTARIA = NULL", 1, {"320040", "340040"}},
              {nullptr, 0, {"320050", "340050"}},
          });
    const char *mercadorias[2] = {"33", "35"};
    // An eight-digit classification can still be refused, with a code apart from that of an empty
    // one, which counts as an incomplete row like a missing name, zero amount or null flag.
    lista("IPI_ENTRADAS_SAIDAS_MERC_INS", mercadorias,
          {
              {"CO_CLASSIFICACAO_FISCAL = '99999999'", 2, {"330020", "350020"}},
              {"CO_CLASSIFICACAO_FISCAL = ''", 1, {"330030", "350030"}},
              {"NO_MERCADORIA_INSUMO = ''", 2, {"330030", "350030"}},
              {"Va_Mercadoria_Insumo = 0", 1, {"330030", "350030"}},
              {"IN_SUBSTITUICAO_TRIBUTARIA = NULL", 2, {"330030", "350030"}},
              {nullptr, 0, {"330040", "350040"}},
          });
    Confere(VerificaFichasIPI, casos);
}

} // namespace
