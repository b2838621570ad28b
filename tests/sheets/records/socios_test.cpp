/*
 * Checks the records of partners and managers on sheets 49, 50A and 50B, which share the table
 * PJ_DIRIGENTES_SOCIOS_TITULAR and are told apart by In_Ficha. One SO_Rotinas object per sheet
 * takes a record from IniciaInclusao or IniciaAlteracao through its field values to Grava, which
 * either stores it or shows one coded message and leaves it open. The tests follow that path for
 * the rules of each sheet, the defaults stored for fields a sheet lacks, the numbering of rows and
 * the search for duplicate numbers. Some checks are also called alone, as for a single field just
 * typed.
 */
#include "apoioRegistros.h"

#include "sheets/records/socios.h"
#include "store/vinculosDados.h"

using namespace zovi;

namespace {

// These three numbers have valid check digits. The failing cases change the last digit, as in
// 11144477736 and 11444777000160, so that the check digit alone is wrong.
const QString CPF_A = "11144477735";
const QString CPF_B = "12345678909";
const QString CNPJ_Socio = "11444777000161";

class Socios : public teste::TesteRegistros {
protected:
    // Fills a partner of sheet 49 or 50A.
    static void Preenche(SO_Rotinas &so, const QString &pessoa, const QString &pais,
                         const QString &numero, const QString &nome, const QString &qualificacao) {
        so.DefineValor("In_PF_PJ", pessoa);
        so.DefineValor("Co_Pais", pais);
        so.DefineValor("Nu_CPF_CNPJ", numero);
        so.DefineValor("No_Nome_Empresarial", nome);
        so.DefineValor("In_Qualificacao_Socio", qualificacao);
    }
    // Begins and stores a partner who passes the checks of sheet 49 unless the number or share
    // given breaks one. The total must be readable as an amount, since it is dereferenced
    // unchecked. After a refusal the inclusion is still open, and the caller cancels it or begins
    // another.
    static bool IncluiSocio(SO_Rotinas &so, const QString &numero, const QString &total = "10") {
        so.IniciaInclusao();
        Preenche(so, "02", "105", numero, "FULANO", "01");
        so.DefineMoeda("Va_Percentual_Total", *Moeda::DeTexto(total));
        return so.Grava();
    }
    // Fills only what sheet 50B asks for: no country, person type, qualification or share.
    static bool IncluiDirigente(SO_Rotinas &so, const QString &cpf) {
        so.IniciaInclusao();
        so.DefineValor("Nu_CPF_CNPJ", cpf);
        so.DefineValor("No_Nome_Empresarial", "BELTRANO");
        so.DefineMoeda("Va_Rendimentos", Moeda::DeInteiro(1000));
        return so.Grava();
    }
    // The codes a qualification list offers for the record being edited.
    static QStringList Qualificacoes(const SO_Rotinas &so) {
        ControleDados lista;
        // The discriminator comes from the country and person type in the record, so both must be
        // set before the list is bound. Sorting the codes keeps the comparison free of the table's
        // row order.
        VinculaDataTabelaCodigos(lista, "CB_QUALIFICACAO_SOCIO", so.DiscriminadorQualificacao());
        QStringList codigos;
        for (int i = 0; i < lista.rowCount(); ++i)
            codigos.append(lista.record(i).value("In_Qualificacao_Socio").toString());
        codigos.sort();
        return codigos;
    }

    // Each object keeps its own record in edit and its own last failure, so a test can work on
    // several sheets side by side.
    SO_Rotinas socios49{SO_Rotinas::Etiqueta49};
    SO_Rotinas socios50A{SO_Rotinas::Etiqueta50A};
    SO_Rotinas dirigentes{SO_Rotinas::Etiqueta50B};
};

TEST_F(Socios, QualificationsFollowCountryAndPersonType) {
    struct Caso {
        QString ficha, pessoa, pais;
        QStringList codigos;
    };
    // Code 00 is offered in each case. For country 105 the rest depends on the person type, and
    // sheet 50A adds 10 to 12 for individuals; country 250 has other pairs, 05 and 06 for
    // individuals, 07 and 08 for companies.
    const QList<Caso> casos = {
        {"49", "01", "105", {"00", "03", "04"}},
        {"49", "02", "105", {"00", "01", "02", "09"}},
        {"50A", "02", "105", {"00", "01", "02", "09", "10", "11", "12"}},
        {"49", "02", "250", {"00", "05", "06"}},
        {"49", "01", "250", {"00", "07", "08"}},
    };
    for (const Caso &c : casos) {
        FichaCorrente = c.ficha;
        SO_Rotinas &so = c.ficha == "49" ? socios49 : socios50A;
        so.IniciaInclusao();
        so.DefineValor("In_PF_PJ", c.pessoa);
        so.DefineValor("Co_Pais", c.pais);
        EXPECT_EQ(Qualificacoes(so), c.codigos) << c.ficha.toStdString() << c.pessoa.toStdString();
    }
    // Without a person type there is no filter: the list gives all 13 codes, 00 to 12, and the
    // representative's list has no discriminator either.
    socios49.DefineValor("In_PF_PJ", QString());
    EXPECT_EQ(Qualificacoes(socios49).size(), 13); // no person type: every row
    EXPECT_FALSE(socios49.DiscriminadorRepresentante());
    // Changing the person type also puts the qualification back to 00, since a code chosen for one
    // type may not be offered for the other. The number may then have 14 characters, the length of
    // a CNPJ.
    socios49.MudaPessoa("01");
    EXPECT_EQ(socios49.DiscriminadorRepresentante(), "01");
    EXPECT_EQ(socios49.Texto("In_Qualificacao_Socio"), "00");
    EXPECT_EQ(socios49.TamanhoCPFCNPJ(), 14);
}

TEST_F(Socios, ChecksOfSheet49) {
    struct Caso {
        QString pessoa, pais, numero, nome, qualificacao, total, representante, codigo;
    };
    // Each row breaks one rule and must give one code. The share fails at 0 and at 100,01, on both
    // sides of the accepted range. The row for 490200 has a valid representative but leaves that
    // person's qualification unfilled.
    const QList<Caso> casos = {
        {"02", "105", "11144477736", "FULANO", "01", "10", "", "490030"},
        {"01", "105", "11444777000160", "FULANO", "03", "10", "", "490040"},
        {"02", "105", "", "FULANO", "01", "10", "", "490010"},
        {"01", "105", "", "ACME", "03", "10", "", "490020"},
        {"01", "105", Declarante, "ACME", "03", "10", "", "490060"},
        {"01", "105", CNPJ_Socio, "", "03", "10", "", "490090"},
        {"02", "105", CPF_A, "FU", "01", "10", "", "490100"},
        {"02", "105", CPF_A, "123", "01", "10", "", "490120"},
        {"02", "105", CPF_A, "FULANO", "00", "10", "", "490140"},
        {"02", "105", CPF_A, "FULANO", "01", "0", "", "490150"},
        {"02", "105", CPF_A, "FULANO", "01", "100,01", "", "490160"},
        {"02", "250", "", "FULANO", "05", "10", "", "490180"},
        {"01", "250", "", "ACME", "07", "10", "", "490185"},
        {"02", "250", "", "FULANO", "05", "10", "11144477736", "490190"},
        {"02", "250", "", "FULANO", "05", "10", CPF_B, "490200"},
        {"", "105", CPF_A, "FULANO", "01", "10", "", "490025"},
    };
    socios49.Carrega();
    for (const Caso &c : casos) {
        caixa.exibidas.clear();
        // The refused record of the previous case is still open; beginning again drops it, so its
        // values don't reach this case.
        socios49.IniciaInclusao();
        Preenche(socios49, c.pessoa, c.pais, c.numero, c.nome, c.qualificacao);
        socios49.DefineMoeda("Va_Percentual_Total", *Moeda::DeTexto(c.total));
        socios49.DefineValor("Nu_CPF_Representante", c.representante);
        EXPECT_FALSE(socios49.Grava()) << c.codigo.toStdString();
        EXPECT_EQ(Caixas(), QStringList{c.codigo});
    }
    EXPECT_EQ(Conta("PJ_DIRIGENTES_SOCIOS_TITULAR"), 0);

    // Abroad, the representative's CPF is enough.
    socios49.IniciaInclusao();
    Preenche(socios49, "02", "250", "", "FULANO", "05");
    // Exactly 100 is accepted; the case above with 100,01 is the first step beyond it.
    socios49.DefineMoeda("Va_Percentual_Total", Moeda::DeInteiro(100));
    socios49.DefineValor("Nu_CPF_Representante", CPF_B);
    socios49.DefineValor("In_Qualificacao_Repre", "1");
    EXPECT_TRUE(socios49.Grava());
}

TEST_F(Socios, ANumberIsUniqueWithinItsSheetOnly) {
    socios49.Carrega();
    dirigentes.Carrega();
    ASSERT_TRUE(IncluiSocio(socios49, CPF_A));
    ASSERT_TRUE(IncluiDirigente(dirigentes, CPF_A)); // 50B is another sheet
    caixa.exibidas.clear();
    EXPECT_FALSE(IncluiSocio(socios49, CPF_A));
    EXPECT_EQ(Caixas(), QStringList{"490050"});
    // The check of the field alone finds the same duplicate as Grava, because the refused
    // inclusion is still being edited. It has to be cancelled before the stored row can be opened.
    EXPECT_EQ(socios49.CriticaCPFCNPJDigitado(CPF_A), "490050");
    socios49.Cancela();

    // Changing the row keeps its own number.
    socios49.IniciaAlteracao(0);
    EXPECT_FALSE(socios49.CriticaCPFCNPJDigitado(CPF_A));
    EXPECT_TRUE(socios49.Grava());
}

TEST_F(Socios, FieldChecksOfTheNumber) {
    socios49.Carrega();
    socios49.IniciaInclusao();
    socios49.DefineValor("In_PF_PJ", QString());
    EXPECT_EQ(socios49.CriticaCPFCNPJDigitado(CPF_A), "490025");
    // A blank number passes while typing, even with no person type; the missing number is reported
    // by Grava, as 490010 or 490020.
    EXPECT_FALSE(socios49.CriticaCPFCNPJDigitado(" "));
    socios49.DefineValor("In_PF_PJ", "01");
    // The person type decides the rule: the same valid CPF is refused once the partner is a
    // company.
    EXPECT_EQ(socios49.CriticaCPFCNPJDigitado(CPF_A), "490040");
    socios50A.IniciaInclusao();
    socios50A.DefineValor("In_PF_PJ", QString());
    EXPECT_EQ(socios50A.CriticaCPFCNPJDigitado(CPF_A), "500025");
    dirigentes.IniciaInclusao();
    EXPECT_EQ(dirigentes.CriticaCPFCNPJDigitado(CNPJ_Socio), "501030");
    // Ten digits: the representative's CPF has lost its last one.
    EXPECT_EQ(SO_Rotinas::CriticaCPFRepresentante("1114447773"), "490190");
    EXPECT_EQ(
        SO_Rotinas::CriticaPercentualDigitado("Va_Percentual_Votante", *Moeda::DeTexto("100,01")),
        "490170");
    // A zero share passes the field check, although Grava refuses a total of 0 with 490150.
    EXPECT_FALSE(SO_Rotinas::CriticaPercentualDigitado("Va_Percentual_Total", Moeda()));
}

TEST_F(Socios, ManagersOfSheet50B) {
    dirigentes.Carrega();
    caixa.exibidas.clear();
    // A manager must be an individual, so even a valid CNPJ gets the code of a wrong CPF.
    EXPECT_FALSE(IncluiDirigente(dirigentes, CNPJ_Socio));
    EXPECT_EQ(Caixas(), QStringList{"501030"});
    dirigentes.Cancela();
    ASSERT_TRUE(IncluiDirigente(dirigentes, CPF_B));
    // Fields that sheet 50B lacks are stored in three ways: country, person type and qualification
    // as NULL, the representative's CPF as empty text, the amounts and the representative's
    // qualification as 0. The income of 1000 is stored times 10000.
    EXPECT_EQ(teste::DespejaTabela("PJ_DIRIGENTES_SOCIOS_TITULAR",
                                   {"In_Ficha", "N", "Nu_CPF_CNPJ", "Co_Pais", "In_PF_PJ",
                                    "In_Qualificacao_Socio", "Nu_CPF_Representante",
                                    "Va_Percentual_Total", "Va_Percentual_Votante", "Va_Lucro",
                                    "Va_Juros_Capital", "In_Qualificacao_Repre", "Va_Rendimentos"}),
              QStringList{"50B|1|" + CPF_B + "|NULL|NULL|NULL||0|0|0|0|0|10000000"});
}

TEST_F(Socios, Sheet50AStoresNoShares) {
    socios50A.Carrega();
    socios50A.IniciaInclusao();
    // Qualification 10 is one that sheet 50A offers and sheet 49 doesn't. No share is set, and the
    // record is still stored, with zeros in the share columns.
    Preenche(socios50A, "02", "105", CPF_A, "FULANO", "10");
    ASSERT_TRUE(socios50A.Grava());
    EXPECT_EQ(teste::DespejaTabela("PJ_DIRIGENTES_SOCIOS_TITULAR",
                                   {"In_Ficha", "Va_Percentual_Total", "Va_Percentual_Votante",
                                    "In_Qualificacao_Repre", "Nu_CPF_Representante", "Va_Lucro"}),
              QStringList{"50A|0|0|0||0"});
}

TEST_F(Socios, RowsRenumberedByShare) {
    socios49.Carrega();
    ASSERT_TRUE(IncluiSocio(socios49, CPF_A, "10"));
    ASSERT_TRUE(IncluiSocio(socios49, CPF_B, "20"));
    // Storing numbers the rows again from the largest share down: the 20 of CPF_B comes first
    // although it was added last.
    EXPECT_EQ(teste::DespejaTabela("PJ_DIRIGENTES_SOCIOS_TITULAR", {"N", "Nu_CPF_CNPJ"}),
              (QStringList{"1|" + CPF_B, "2|" + CPF_A}));
    // Row 1 is the second in the new order, CPF_A with 10. Raising it to 30 puts it above the 20
    // of CPF_B, and the numbers change places.
    socios49.IniciaAlteracao(1);
    socios49.DefineMoeda("Va_Percentual_Total", Moeda::DeInteiro(30));
    ASSERT_TRUE(socios49.Grava());
    EXPECT_EQ(teste::DespejaTabela("PJ_DIRIGENTES_SOCIOS_TITULAR", {"N", "Nu_CPF_CNPJ"}),
              (QStringList{"1|" + CPF_A, "2|" + CPF_B}));
}

TEST_F(Socios, DuplicatesCountTrimmedNumbers) {
    const auto insere = [this](const QString &ficha, const QString &numero) {
        Executa("INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, Nu_CPF_CNPJ) "
                "VALUES (?, ?, ?)",
                {declaracao, ficha, numero});
    };
    // One row is not a duplicate. When the same digits are stored again without the blanks, both
    // rows count as one number, and the number searched for is trimmed as well.
    insere("49", " 12345678909 ");
    insere("50B", "11144477735");
    EXPECT_FALSE(SO_Duplicados(49, "49").Contem("12345678909"));
    insere("49", "12345678909");
    EXPECT_TRUE(SO_Duplicados(49, "49").Contem("12345678909"));
    EXPECT_TRUE(SO_Duplicados(49, "49").Contem(" 12345678909"));
    // Single rows on 50B and an empty number are not reported as duplicates.
    EXPECT_FALSE(SO_Duplicados(50, "50B").Contem("11144477735"));
    EXPECT_FALSE(SO_Duplicados(49, "49").Contem(""));
    insere("49", "1'2");
    insere("49", "1'2");
    EXPECT_TRUE(SO_Duplicados(49, "49").Contem("1'2")); // the quote is data

    // For sheet 52 the numbers come from the successor companies in PJ_DADOS_SUCESSORAS, under the
    // same rule: one row is no duplicate, two are.
    Executa("INSERT INTO PJ_DADOS_SUCESSORAS (In_Declaracao, Nu_CNPJ_Sucessora) VALUES (?, ?)",
            {declaracao, CNPJ_Socio});
    EXPECT_FALSE(SO_Duplicados(52, "52").Contem(CNPJ_Socio));
    Executa("INSERT INTO PJ_DADOS_SUCESSORAS (In_Declaracao, Nu_CNPJ_Sucessora) VALUES (?, ?)",
            {declaracao, CNPJ_Socio});
    EXPECT_TRUE(SO_Duplicados(52, "52").Contem(CNPJ_Socio));
}

// Each check of Ok on sheets 49 and 50A (which share the identification rules) and 50B: one bad
// value, its code and the column that takes the focus. Sheet 50A checks no shares and no
// representative (no code).
TEST_F(Socios, EachCheckOfOkNamesItsColumn) {
    // Numbers the sheets already hold, for the duplicates.
    for (const char *ficha : {"49", "50A", "50B"})
        for (const QString &numero : {CPF_B, CNPJ_Socio})
            Executa("INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, N, "
                    "Nu_CPF_CNPJ) VALUES (?, ?, 1, ?)",
                    {declaracao, ficha, numero});
    // Joins code and column so that one comparison checks both; with no failure the text is empty
    // and matches no case.
    const auto falha = [](const SO_Rotinas &so) {
        const auto &f = so.UltimaFalha();
        return f ? (f->codigo + "|" + f->campo).toStdString() : std::string();
    };
    // The rows with a bad company name use CNPJ_Socio, which the sheets already hold, and still
    // expect the name's code. They therefore also fix the order of the checks: the name is judged
    // before the duplicate. A null codigo50A marks a rule that sheet 50A doesn't have.
    struct Caso {
        QString pessoa, pais, numero, nome, qualificacao, total, votante, representante;
        const char *codigo49, *codigo50A, *campo;
    } casos[] = {
        {"", "105", CPF_A, "FULANO", "01", "10", "10", "", "490025", "500025", "Nu_CPF_CNPJ"},
        {"02", "105", "", "FULANO", "01", "10", "10", "", "490010", "500010", "Nu_CPF_CNPJ"},
        {"01", "105", "", "ACME", "03", "10", "10", "", "490020", "500020", "Nu_CPF_CNPJ"},
        {"02", "105", "11144477736", "FULANO", "01", "10", "10", "", "490030", "500030",
         "Nu_CPF_CNPJ"},
        {"01", "105", "11444777000160", "ACME", "03", "10", "10", "", "490040", "500040",
         "Nu_CPF_CNPJ"},
        {"02", "105", CPF_B, "FULANO", "01", "10", "10", "", "490050", "500050", "Nu_CPF_CNPJ"},
        {"01", "105", Declarante, "ACME", "03", "10", "10", "", "490060", "500060", "Nu_CPF_CNPJ"},
        {"01", "105", CNPJ_Socio, "ACME", "03", "10", "10", "", "490070", "500070", "Nu_CPF_CNPJ"},
        {"02", "105", CPF_A, "", "01", "10", "10", "", "490080", "500080", "No_Nome_Empresarial"},
        {"01", "105", CNPJ_Socio, " ", "03", "10", "10", "", "490090", "500090",
         "No_Nome_Empresarial"},
        {"02", "105", CPF_A, "FU", "01", "10", "10", "", "490100", "500100", "No_Nome_Empresarial"},
        {"01", "105", CNPJ_Socio, "AC", "03", "10", "10", "", "490110", "500110",
         "No_Nome_Empresarial"},
        {"02", "105", CPF_A, "123", "01", "10", "10", "", "490120", "500120",
         "No_Nome_Empresarial"},
        {"01", "105", CNPJ_Socio, "123", "03", "10", "10", "", "490130", "500130",
         "No_Nome_Empresarial"},
        {"02", "105", CPF_A, "FULANO", "00", "10", "10", "", "490140", "500140",
         "In_Qualificacao_Socio"},
        {"02", "105", CPF_A, "FULANO", "01", "0", "10", "", "490150", nullptr,
         "Va_Percentual_Total"},
        {"02", "105", CPF_A, "FULANO", "01", "100,01", "10", "", "490160", nullptr,
         "Va_Percentual_Total"},
        {"02", "105", CPF_A, "FULANO", "01", "10", "100,01", "", "490170", nullptr,
         "Va_Percentual_Votante"},
        {"02", "250", "", "FULANO", "05", "10", "10", "", "490180", nullptr,
         "Nu_CPF_Representante"},
        {"01", "250", "", "ACME", "07", "10", "10", "", "490185", nullptr, "Nu_CPF_Representante"},
        {"02", "250", "", "FULANO", "05", "10", "10", "11144477736", "490190", nullptr,
         "Nu_CPF_Representante"},
        {"02", "250", "", "FULANO", "05", "10", "10", CPF_A, "490200", nullptr,
         "In_Qualificacao_Repre"},
    };
    socios49.Carrega();
    socios50A.Carrega();
    for (const Caso &c : casos)
        for (const auto &[so, codigo] :
             {std::pair{&socios49, c.codigo49}, {&socios50A, c.codigo50A}}) {
            if (!codigo)
                continue;
            SCOPED_TRACE(codigo);
            // The global sheet number must agree with the object in use, since the same loop
            // switches between sheets 49 and 50A.
            FichaCorrente = so == &socios49 ? "49" : "50A";
            so->IniciaInclusao();
            Preenche(*so, c.pessoa, c.pais, c.numero, c.nome, c.qualificacao);
            // The shares are filled for sheet 50A too, although it doesn't check them, so both
            // sheets get the same record.
            so->DefineMoeda("Va_Percentual_Total", *Moeda::DeTexto(c.total));
            so->DefineMoeda("Va_Percentual_Votante", *Moeda::DeTexto(c.votante));
            so->DefineValor("Nu_CPF_Representante", c.representante);
            caixa.exibidas.clear();
            EXPECT_FALSE(so->Grava());
            EXPECT_EQ(falha(*so), std::string(codigo) + "|" + c.campo);
            EXPECT_EQ(Caixas(), QStringList{codigo});
            so->Cancela();
        }

    // Managers have a single person type, so wrong check digits and a CNPJ share the code 501030.
    // The last case is complete but for its number, CPF_B, which the sheet already holds.
    struct CasoDirigente {
        QString numero, nome;
        const char *codigo, *campo;
    } dirigentesCasos[] = {
        {"", "BELTRANO", "501010", "Nu_CPF_CNPJ"},
        {"11144477736", "BELTRANO", "501030", "Nu_CPF_CNPJ"},
        {CNPJ_Socio, "BELTRANO", "501030", "Nu_CPF_CNPJ"},
        {CPF_A, "", "501080", "No_Nome_Empresarial"},
        {CPF_A, "BE", "501100", "No_Nome_Empresarial"},
        {CPF_A, "123", "501120", "No_Nome_Empresarial"},
        {CPF_B, "BELTRANO", "501050", "Nu_CPF_CNPJ"},
    };
    dirigentes.Carrega();
    FichaCorrente = "50B";
    for (const CasoDirigente &c : dirigentesCasos) {
        SCOPED_TRACE(c.codigo);
        dirigentes.IniciaInclusao();
        dirigentes.DefineValor("Nu_CPF_CNPJ", c.numero);
        dirigentes.DefineValor("No_Nome_Empresarial", c.nome);
        dirigentes.DefineMoeda("Va_Rendimentos", Moeda::DeInteiro(1000));
        // Messages are cleared just before storing, so the single code expected below can come
        // only from this attempt.
        caixa.exibidas.clear();
        EXPECT_FALSE(dirigentes.Grava());
        EXPECT_EQ(falha(dirigentes), std::string(c.codigo) + "|" + c.campo);
        EXPECT_EQ(Caixas(), QStringList{c.codigo});
        dirigentes.Cancela();
    }
    // The six rows are the two numbers inserted for each of the three sheets; none of the refused
    // records was stored.
    EXPECT_EQ(Conta("PJ_DIRIGENTES_SOCIOS_TITULAR"), 6);
}

} // namespace
