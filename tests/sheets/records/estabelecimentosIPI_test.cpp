/*
 * Drives the establishment and monthly balance records through the calls their windows would make:
 * start an inclusion or change, fill fields by name, save, then compare the message codes shown
 * and the rows stored. The fixtures build on each other: the first loads the declaration and the
 * establishments, the second stores one branch, makes it the current establishment and then loads
 * the balances. The boxes shown pile up in caixa, so a test clears them before counting those of a
 * later step. Checks called directly give back an optional refusal, where empty means accepted.
 */
#include "apoioRegistros.h"

#include "sheets/records/estabelecimentosIPI.h"
#include "sheets/records/saldosIPI.h"
#include "store/linhasFicha.h"

using namespace zovi;

namespace {

// The last six digits of a CNPJ: four for the branch and two check digits, 0001 being the head
// office. The check digits also depend on the eight-digit root, so these values hold only for the
// declarant's root 11222333; another root would need new digits here.
const QString Matriz = "000181";
const QString Filial = "000262";
const QString OutraFilial = "000343";

class Estabelecimentos : public teste::TesteRegistros {
protected:
    // The activity is written before CarregaCorrente so that the loaded declaration already
    // carries 0111201. Branches use 0111202 by default, which lets a test tell a value taken from
    // the declaration from one that was filled in.
    void SetUp() override {
        TesteRegistros::SetUp();
        Executa("UPDATE DECLARACAO SET Co_Atividade_Economica = '0111201' WHERE In_Declaracao = ?",
                {declaracao});
        CarregaCorrente(declaracao);
        ipi.Carrega();
    }
    // Fills the six fields of a record already started with IniciaInclusao. Dates are day then
    // month without a year, so "0103" is 1 March and "3006" is 30 June.
    void Preenche(const QString &cnpj, const QString &inicio, const QString &fim,
                  const QString &atividade = "0111202") {
        ipi.DefineValor("Nu_CNPJ_Estabelecimento", cnpj);
        ipi.DefineValor("Co_Tipo_Estabelecimento", "01");
        ipi.DefineValor("Co_Atividade_Economica", atividade);
        ipi.DefineValor("In_Escrit_Eletronico", "1");
        ipi.DefineValor("Da_Periodo_Inicial", inicio);
        ipi.DefineValor("Da_Periodo_Final", fim);
    }
    // Stores a branch and returns its key. The check is an EXPECT because an ASSERT cannot be used
    // in a function that returns a value; after a refusal the helper therefore goes on, and the
    // codes shown are printed with the failure. The default full year leaves no box behind, which
    // the deletion test relies on.
    qint64 Inclui(const QString &cnpj, const QString &inicio = "0101",
                  const QString &fim = "3112") {
        ipi.IniciaInclusao();
        Preenche(cnpj, inicio, fim);
        EXPECT_TRUE(ipi.Grava()) << Caixas().join(",").toStdString();
        return ipi.SeqGravado();
    }
    // The table name is joined into the text because SQL cannot bind a name as a parameter; only
    // the key is bound. Pass fixed table names.
    static int ContaDe(const QString &tabela, qint64 seq) {
        return ValorUnico("SELECT count(*) FROM " + tabela + " WHERE In_Seq_Estabelecimento = ?",
                          {seq})
            .toInt();
    }

    EstabelecimentosIPI ipi;
};

// A branch active for part of the year is stored although a box appears: 280170 has the
// information style and does not stop Grava. The month string has one digit per month from
// January, so 1 March to 30 June sets the third to the sixth: 001111000000.
TEST_F(Estabelecimentos, ABranchActiveMarchToJuneIsNoticedAndStoresItsMonths) {
    ipi.IniciaInclusao();
    Preenche(Filial, "0103", "3006");
    ASSERT_TRUE(ipi.Grava());
    EXPECT_EQ(Caixas(), QStringList{"280170"});
    EXPECT_EQ(caixa.exibidas.value(0).estilo, Caixa::Informacao);
    EXPECT_EQ(teste::DespejaTabela("IPI_ESTABELECIMENTOS",
                                   {"Nu_CNPJ_Estabelecimento", "In_Cria_IPI_Meses"}),
              QStringList{Filial + "|001111000000"});
    // Six blank rows of sheets 30 and 31, quarter 4, columns 1 to 3.
    EXPECT_EQ(
        teste::DespejaTabela("IPI_CREDITOS_DEBITOS", {"In_Ficha", "In_Trimestre", "In_Coluna"}),
        (QStringList{"30|4|1", "30|4|2", "30|4|3", "31|4|1", "31|4|2", "31|4|3"}));
}

// Dates and activity are left empty on purpose. The CNPJ check accepts the head office, and after
// Grava the row must hold the declaration's own values.
TEST_F(Estabelecimentos, TheHeadOfficeStoresTheDeclarationsPeriodAndActivityWithoutNotice) {
    ipi.IniciaInclusao();
    Preenche(Matriz, "", "", "");
    EXPECT_FALSE(ipi.IPI_CriticaCNPJEstabelecimento(Matriz));
    ASSERT_TRUE(ipi.Grava());
    EXPECT_EQ(Caixas(), QStringList());
    // 0111201 can only come from the declaration, since it was set in SetUp and the field was left
    // empty. The period 0101 to 3112 covers the year, hence twelve ones.
    EXPECT_EQ(teste::DespejaTabela("IPI_ESTABELECIMENTOS",
                                   {"Da_Periodo_Inicial", "Da_Periodo_Final",
                                    "Co_Atividade_Economica", "In_Cria_IPI_Meses"}),
              QStringList{"0101|3112|0111201|111111111111"});
}

TEST_F(Estabelecimentos, ARepeatedBranchIsRefusedAndItsFieldEmptied) {
    Inclui(Filial);
    caixa.exibidas.clear();
    // The second inclusion is spelled out because Inclui expects Grava to succeed.
    ipi.IniciaInclusao();
    Preenche(Filial, "0101", "3112");
    EXPECT_FALSE(ipi.Grava());
    EXPECT_EQ(Caixas(), QStringList{"280040"});
    // Besides refusing, Grava empties the CNPJ in the record itself, so the repeated number cannot
    // be saved by a second try with the same fields.
    EXPECT_EQ(ipi.Texto("Nu_CNPJ_Estabelecimento"), "");
    EXPECT_EQ(Conta("IPI_ESTABELECIMENTOS"), 1);
}

TEST_F(Estabelecimentos, ChecksOfOkInOrder) {
    struct Caso {
        QString cnpj, tipo, atividade, escrituracao, inicio, fim, codigo;
    };
    // A row spoils one thing and leaves the rest valid, so the single code expected belongs to
    // that fault. 000299 has wrong check digits, 0000000 is an activity the lookup does not find,
    // 3102 is 31 February, and 0100 and 3013 have months 0 and 13. An empty start and an empty end
    // have codes of their own, 280090 and 280120, while an impossible date gives 280100 in either
    // field. The last row has two real dates in the wrong order, 1 June to 1 May.
    const QList<Caso> casos = {
        {"", "01", "0111202", "1", "0101", "3112", "280030"},
        {"000299", "01", "0111202", "1", "0101", "3112", "280010"},
        {Filial, "", "0111202", "1", "0101", "3112", "280050"},
        {Filial, "00", "0111202", "1", "0101", "3112", "280060"},
        {Filial, "01", "", "1", "0101", "3112", "280070"},
        {Filial, "01", "0000000", "1", "0101", "3112", "280080"},
        {Filial, "01", "0111202", "", "0101", "3112", "280095"},
        {Filial, "01", "0111202", "0", "0101", "3112", "280095"},
        {Filial, "01", "0111202", "1", "", "3112", "280090"},
        {Filial, "01", "0111202", "1", "3102", "3112", "280100"},
        {Filial, "01", "0111202", "1", "0100", "3112", "280100"},
        {Filial, "01", "0111202", "1", "0101", "", "280120"},
        {Filial, "01", "0111202", "1", "0101", "3013", "280100"},
        {Filial, "01", "0111202", "1", "0106", "0105", "280150"},
    };
    for (const Caso &c : casos) {
        caixa.exibidas.clear();
        // A refused record is still open, so each pass starts a new inclusion; otherwise fields of
        // the row before could remain.
        ipi.IniciaInclusao();
        ipi.DefineValor("Nu_CNPJ_Estabelecimento", c.cnpj);
        ipi.DefineValor("Co_Tipo_Estabelecimento", c.tipo);
        ipi.DefineValor("Co_Atividade_Economica", c.atividade);
        ipi.DefineValor("In_Escrit_Eletronico", c.escrituracao);
        ipi.DefineValor("Da_Periodo_Inicial", c.inicio);
        ipi.DefineValor("Da_Periodo_Final", c.fim);
        EXPECT_FALSE(ipi.Grava()) << c.codigo.toStdString();
        // Comparing the whole list also proves that a refusal shows one box and not several.
        EXPECT_EQ(Caixas(), QStringList{c.codigo});
    }
    EXPECT_EQ(Conta("IPI_ESTABELECIMENTOS"), 0);
}

TEST_F(Estabelecimentos, DatesOutsideTheDeclarationsPeriod) {
    // A declaration from 1 March to 30 October takes the place of the full-year one, so that real
    // dates can fall outside it.
    CriaDeclaracao({{"Nu_CNPJ", Declarante},
                    {"In_Situacao_Declaracao", "0"},
                    {"Da_Periodo_Inicial", "0103"},
                    {"Da_Periodo_Final", "3010"}});
    struct Caso {
        QString inicio, fim, codigo;
    };
    // The second row breaks two rules: 28 February lies before the declaration's start and also
    // before the branch's own start of 1 March. Only 280130 is expected, so the limits of the
    // declaration are checked ahead of the order of the two dates.
    for (const Caso &c : QList<Caso>{
             {"2802", "3010", "280110"}, {"0103", "2802", "280130"}, {"0103", "3011", "280140"}}) {
        caixa.exibidas.clear();
        ipi.IniciaInclusao();
        Preenche(Filial, c.inicio, c.fim);
        EXPECT_FALSE(ipi.Grava());
        EXPECT_EQ(Caixas(), QStringList{c.codigo});
    }
}

TEST_F(Estabelecimentos, DateFieldsWhileTypedAndWhenLeft) {
    CriaDeclaracao({{"Nu_CNPJ", Declarante},
                    {"In_Situacao_Declaracao", "0"},
                    {"Da_Periodo_Inicial", "0103"},
                    {"Da_Periodo_Final", "3010"}});
    ipi.IniciaInclusao();
    // The date checks read the CNPJ from the record to tell a branch from the head office, so it
    // has to be set before they are called.
    ipi.DefineValor("Nu_CNPJ_Estabelecimento", Filial);
    using R = EstabelecimentosIPI;
    // 31 December is after the declaration's end of 30 October, yet it passes here: the start is
    // compared with the declaration's start, not with its end.
    EXPECT_FALSE(ipi.IPI_CriticaDataInicial("3112", R::EnquantoDigita));
    EXPECT_EQ(ipi.IPI_CriticaDataInicial("0100", R::EnquantoDigita)->codigo, "280100");
    // The refusal's text is what the field should show next. An impossible date gives an empty
    // text that is present, which clears the field; this differs from having no text at all, as in
    // the inverted period below.
    EXPECT_EQ(ipi.IPI_CriticaDataInicial("0100", R::EnquantoDigita)->texto, QString());
    const auto antes = ipi.IPI_CriticaDataInicial("2802", R::EnquantoDigita);
    ASSERT_TRUE(antes);
    EXPECT_EQ(antes->codigo, "280110");
    // A real date outside the period is replaced by the limit it crossed: 0103 for the start, and
    // 3010 for an end of 30 November.
    EXPECT_EQ(antes->texto, "0103");
    EXPECT_FALSE(ipi.IPI_CriticaDataInicial("2802", R::AoSair)); // left: only the date itself
    EXPECT_EQ(ipi.IPI_CriticaDataFinal("2802", "0103", R::EnquantoDigita)->codigo, "280130");
    EXPECT_EQ(ipi.IPI_CriticaDataFinal("3011", "0103", R::EnquantoDigita)->texto, "3010");
    // 1 April and 1 May both lie within March to October, so only their order is wrong. No text
    // comes with the refusal, which leaves what was typed in place.
    const auto invertida = ipi.IPI_CriticaDataFinal("0104", "0105", R::EnquantoDigita);
    ASSERT_TRUE(invertida);
    EXPECT_EQ(invertida->codigo, "280150");
    EXPECT_FALSE(invertida->texto);
    // The head office's dates are not checked.
    ipi.DefineValor("Nu_CNPJ_Estabelecimento", Matriz);
    EXPECT_FALSE(ipi.IPI_CriticaDataInicial("0100", R::EnquantoDigita));
}

TEST_F(Estabelecimentos, AnInvalidCNPJGivesBackTheOneAcceptedLast) {
    ipi.IniciaInclusao();
    EXPECT_FALSE(ipi.IPI_CriticaCNPJEstabelecimento(Filial));
    EXPECT_EQ(ipi.Texto("Da_Periodo_Inicial"), "0101"); // empty dates take the declaration's
    // The record's field was not set in between, so the check itself remembers the last CNPJ it
    // accepted and offers it as the text to put back.
    const auto recusa = ipi.IPI_CriticaCNPJEstabelecimento("000299");
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->codigo, "280010");
    EXPECT_EQ(recusa->texto, Filial);
    // The root digits and the punctuation are escaped, which makes them fixed characters of the
    // input mask; only the four branch digits and the two check digits are typed.
    EXPECT_EQ(EstabelecimentosIPI::MascaraCNPJ(), "\\1\\1\\.\\2\\2\\2\\.\\3\\3\\3\\/9999\\-99");
}

TEST_F(Estabelecimentos, AChangedPeriodTakesAwayTheBalancesOutsideIt) {
    const qint64 seq = Inclui(Filial);
    // One balance before, one inside and one after the new period of March to June, so that both
    // ends of the removal are tested. Only month 06 may remain.
    for (const char *mes : {"01", "06", "12"})
        Executa("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo, "
                "In_Movimento) VALUES (?, ?, '00', '1')",
                {seq, mes});
    ipi.IniciaAlteracao(0);
    ipi.DefineValor("Da_Periodo_Inicial", "0103");
    ipi.DefineValor("Da_Periodo_Final", "3006");
    ASSERT_TRUE(ipi.Grava());
    EXPECT_EQ(teste::DespejaTabela("IPI_APURACAO_SALDO", {"In_Mes"}), QStringList{"06"});
}

TEST_F(Estabelecimentos, DeletingAnEstablishmentTakesItsRowsOfSheets29To35) {
    const qint64 seq = Inclui(Filial);
    const qint64 outro = Inclui(OutraFilial);
    // Both branches get the same rows, so a deletion that forgot to filter by establishment would
    // show in the second one. Rows of IPI_CREDITOS_DEBITOS are not inserted here because saving
    // the branch already created them.
    for (qint64 s : {seq, outro}) {
        Executa("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo, "
                "In_Movimento) VALUES (?, '01', '00', '1')",
                {s});
        Executa("INSERT INTO IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, "
                "In_Ficha, Nu_CNPJ_CPF) VALUES (?, '32', '11222333000181')",
                {s});
    }
    // The answer must be set before Exclui, which asks 280020 while it runs. LinhaDoSeq turns the
    // stored key into the list row that Exclui takes.
    caixa.Responde(Caixa::RespSim);
    ASSERT_TRUE(ipi.Exclui(ipi.LinhaDoSeq(seq)));
    EXPECT_EQ(Caixas(), QStringList{"280020"});
    for (const char *tabela :
         {"IPI_APURACAO_SALDO", "IPI_CREDITOS_DEBITOS", "IPI_REMETENTE_DESTINATARIO_MERC_INS"}) {
        EXPECT_EQ(ContaDe(tabela, seq), 0) << tabela;
        EXPECT_GT(ContaDe(tabela, outro), 0) << tabela;
    }
}

TEST_F(Estabelecimentos, TypeAndActivityPickers) {
    const auto tipos = EstabelecimentosIPI::IPI_MontaArvoreTipos();
    ASSERT_GE(tipos.size(), 2);
    // The nodes come as a flat list with the parent ahead of its children, linked by the parent's
    // key in pai. A tree filled in this order finds each parent already there.
    EXPECT_EQ(tipos[0].chave, "TE1");
    EXPECT_EQ(tipos[0].texto, "Industrial");
    EXPECT_EQ(tipos[1].chave, "TEGR11");
    EXPECT_EQ(tipos[1].texto, "01 - Transformação");
    EXPECT_EQ(tipos[1].pai, "TE1");
    const auto atividades = EstabelecimentosIPI::IPI_MontaArvoreAtividades();
    ASSERT_GE(atividades.size(), 3);
    EXPECT_EQ(atividades[0].chave, "AEGR011");
    EXPECT_EQ(atividades[1].chave, "AECL011121");
    EXPECT_EQ(atividades[1].pai, "AEGR011");
    // The key of the activity has six digits after its prefix, while the full seven-digit code
    // appears only in the text, so the code cannot be read off the key.
    EXPECT_EQ(atividades[2].chave, "AECO011121");
    EXPECT_EQ(atividades[2].texto, "0111201 - Cultivo de arroz");
    EXPECT_EQ(atividades[2].pai, "AECL011121");
    // The result joins the group and the type's name with a slash. The name is read from the
    // table, so a new wording there does not break the test.
    EXPECT_EQ(EstabelecimentosIPI::IPI_BuscaTipoEstabelecimento("06"),
              std::optional<QString>(
                  "Equiparados a Industrial / " +
                  ValorUnico("SELECT No_Tipo_Estabelecimento FROM CB_TIPO_ESTABELECIMENTO WHERE "
                             "Co_Tipo_Estabelecimento = '06'")
                      .toString()));
    EXPECT_FALSE(EstabelecimentosIPI::IPI_BuscaAtividadeEconomica("0000000"));
    // A text of exactly the limit already gets the dots: 60 characters with a limit of 60 come
    // back as 63.
    EXPECT_EQ(EstabelecimentosIPI::Abreviado(QString(60, 'x'), 60), QString(60, 'x') + "...");
}

class Saldos : public Estabelecimentos {
protected:
    // The order matters: the branch must be stored before its row can be read, and it must be the
    // current establishment before the balances are loaded. The boxes are cleared so that tests
    // start counting from none.
    void SetUp() override {
        Estabelecimentos::SetUp();
        seq = Inclui(Filial);
        caixa.exibidas.clear();
        QSqlQuery q =
            Executa("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Seq_Estabelecimento = ?", {seq});
        // A query stands before its first row after running, so without next() the record would
        // hold no values.
        q.next();
        CarregaEstabelecimentoCorrente(q.record());
        saldos.Carrega();
    }
    // Amounts are Brazilian text such as "1.000,00" and must be readable, since the optional that
    // DeTexto returns is dereferenced unchecked. The result of Grava is returned rather than
    // expected, so the same helper serves the refusals.
    bool Inclui29(const QString &mes, const QString &periodo, const QString &movimento,
                  const QString &anterior, const QString &debito, const QString &credito) {
        saldos.IniciaInclusao();
        saldos.DefineValor("In_Mes", mes);
        saldos.DefineValor("In_Periodo", periodo);
        saldos.DefineValor("In_Movimento", movimento);
        saldos.DefineMoeda("Linha_01", *Moeda::DeTexto(anterior));
        saldos.DefineMoeda("Linha_02", *Moeda::DeTexto(debito));
        saldos.DefineMoeda("Linha_03", *Moeda::DeTexto(credito));
        return saldos.Grava();
    }

    qint64 seq = 0;
    SaldosIPI saldos;
};

TEST_F(Saldos, TheBalanceAndItsSide) {
    struct Caso {
        QString anterior, debito, credito, saldo, texto, codigo;
    };
    // The balance is debit minus credit minus the balance carried over: 1.000,00 - 200,00 - 300,00
    // = 500,00, a debtor with code 2. A negative result is a creditor with code 1, and exactly
    // zero has code 0 and no text.
    const QList<Caso> casos = {
        {"300,00", "1.000,00", "200,00", "500,00", "Devedor", "2"},
        {"0", "100,00", "400,00", "-300,00", "Credor", "1"},
        {"300,00", "500,00", "200,00", "0,00", "", "0"},
    };
    for (const Caso &c : casos) {
        const auto s = SaldosIPI::IPI_CalculaSaldoApurado(
            *Moeda::DeTexto(c.anterior), *Moeda::DeTexto(c.debito), *Moeda::DeTexto(c.credito));
        EXPECT_EQ(s.valor.Formata(2), c.saldo);
        EXPECT_EQ(s.texto, c.texto);
        EXPECT_EQ(s.codigo, c.codigo);
    }
    ASSERT_TRUE(Inclui29("01", "00", "1", "300,00", "1.000,00", "200,00"));
    ASSERT_TRUE(Inclui29("02", "00", "1", "0", "100,00", "400,00"));
    // Money is stored as an integer with four decimals: 500,00 becomes 5000000 and -300,00 becomes
    // -3000000.
    EXPECT_EQ(teste::DespejaTabela("IPI_APURACAO_SALDO", {"In_Seq_Estabelecimento", "In_Mes",
                                                          "Linha_04", "In_Credor_Devedor"}),
              (QStringList{QString::number(seq) + "|01|5000000|2",
                           QString::number(seq) + "|02|-3000000|1"}));
}

TEST_F(Saldos, BalancesThatDoNotFitTheFileAreRefused) {
    // -99.999.999.999,99 fits; one cent less does not.
    EXPECT_TRUE(
        SaldosIPI::IPI_CalculaSaldoApurado(Moeda(), Moeda(), *Moeda::DeTexto("99.999.999.999,99"))
            .noLimite);
    EXPECT_FALSE(
        SaldosIPI::IPI_CalculaSaldoApurado(Moeda(), Moeda(), *Moeda::DeTexto("100.000.000.000,00"))
            .noLimite);
    EXPECT_FALSE(Inclui29("01", "00", "1", "0", "1", "100.000.000.001,00"));
    EXPECT_EQ(Caixas(), QStringList{"001450"});
}

TEST_F(Saldos, MovementWithoutDebitOrCreditAndARepeatedMonthAreRefused) {
    // With movement "1" both amounts at zero are refused, and nothing is stored: the next
    // inclusion of the same month and period goes through.
    EXPECT_FALSE(Inclui29("01", "00", "1", "10,00", "0", "0"));
    EXPECT_EQ(Caixas(), QStringList{"290010"});
    // Without movement debit and credit are 0: the carried balance is a creditor balance.
    ASSERT_TRUE(Inclui29("01", "00", "2", "10,00", "5,00", "1,00"));
    // The 5,00 and 1,00 passed in are dropped for movement "2", leaving 0 - 0 - 10,00 = -10,00,
    // stored as -100000.
    EXPECT_EQ(teste::DespejaTabela("IPI_APURACAO_SALDO",
                                   {"Linha_01", "Linha_02", "Linha_04", "In_Credor_Devedor"}),
              QStringList{"100000|0|-100000|1"});
    caixa.exibidas.clear();
    EXPECT_FALSE(Inclui29("01", "00", "1", "0", "1,00", "0"));
    EXPECT_EQ(Caixas(), QStringList{"290020"});
    // Month 01 is accepted again because the period differs: a repetition means the same month and
    // the same period together.
    EXPECT_TRUE(Inclui29("01", "01", "1", "0", "1,00", "0"));
    // An empty choice is never stored.
    caixa.exibidas.clear();
    EXPECT_FALSE(Inclui29("03", "", "1", "0", "1,00", "0"));
    EXPECT_EQ(Caixas(), QStringList{"290030"});
}

TEST_F(Saldos, HalfMonthsOnlyUpToSeptemberOfANormalDeclaration) {
    EXPECT_TRUE(SaldosIPI::OfereceQuinzenas("09"));
    EXPECT_FALSE(SaldosIPI::OfereceQuinzenas("10"));
    // The offer is also enforced on saving: period "04" in October is refused even when the record
    // is filled without the window.
    EXPECT_FALSE(Inclui29("10", "04", "1", "0", "1,00", "0"));
    // The answer depends on the current declaration as well as on the month: with situation "1"
    // even January has no half months.
    CriaDeclaracao({{"Nu_CNPJ", Declarante}, {"In_Situacao_Declaracao", "1"}});
    EXPECT_FALSE(SaldosIPI::OfereceQuinzenas("01"));
}

} // namespace
