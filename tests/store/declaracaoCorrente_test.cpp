/*
 * Tests how a DECLARACAO row becomes the global RegDeclaracao, and how that record is cleared,
 * saved and restored together with RegEstabelecimento and SeqEmpresaCorrente. Rows are inserted in
 * the test database, read back by key and handed to CarregaDeclaracaoCorrente, which fills
 * fixed-width texts and counters and looks up the names that belong to two codes. Because the
 * records are globals, the fixture resets them around each test. Failed loads are covered too:
 * they throw ErroZovi and leave the record partly filled.
 */
#include "support/baseTeste.h"
#include "support/linhasTeste.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"

#include <QSqlQuery>

using namespace zovi;

namespace {

// One-character flag columns that DeclaracaoCompleta fills in a single loop. The clearing test
// lists the matching record members again by hand, so a new flag has to be added in both places.
const QStringList Indicadores = {"In_Oper_Exterior",
                                 "In_Oper_Exterior_Pessoa",
                                 "In_Lucro_Inflacionario",
                                 "In_Lucro_Exploracao",
                                 "In_Lucro_Exterior",
                                 "In_Fundos_Clubes",
                                 "In_AtivRural",
                                 "In_Refis",
                                 "In_Paes",
                                 "In_RET",
                                 "In_Ativo_Exterior",
                                 "In_PisPasepCofinsRegimeCumulativo",
                                 "In_Metodo",
                                 "In_PisPasepCofinsDiferenciadas",
                                 "In_Combustiveis",
                                 "In_Produtos_Farmaceuticos",
                                 "In_Perfumaria",
                                 "In_Maquinas_Agricolas",
                                 "In_Pneumaticos",
                                 "In_Bebidas",
                                 "In_Embalagens",
                                 "In_AutoPecas",
                                 "In_ZF_Manaus",
                                 "In_Papel",
                                 "In_Isencao_Reducao",
                                 "In_FinorFinamFunres",
                                 "In_IPI",
                                 "In_IPI_Mensal"};

// A row with every column of the record filled.
QVariantMap DeclaracaoCompleta(const QString &cnpj) {
    // In_Declaracao is left out on purpose: the key comes from the insertion and reaches the tests
    // through Insere. The two looked-up names, No_Natureza_Juridica and No_Atividade, are absent
    // as well, since the load finds them by code.
    QVariantMap d = {{"Nu_CNPJ", cnpj},
                     {"In_Situacao_Declaracao", "0"},
                     {"In_Evento", "0"},
                     {"Da_Evento", "00000000"},
                     {"In_Desenquadramento", "0"},
                     {"Da_Desenquadramento", "00000000"},
                     {"In_Retificadora", "1"},
                     {"Nu_RecDecRetificada", "123456789012"},
                     {"Da_Periodo_Inicial", "0101"},
                     {"Da_Periodo_Final", "3112"},
                     {"In_Forma_Tributacao", "1"},
                     {"In_Forma_Apuracao", "2"},
                     {"In_Qualificacao_PJ", "1"},
                     {"In_Tipo_Entidade_Imunes_Isentas", "00"},
                     {"In_IPI_Meses", "111111111111"},
                     {"In_IPI_Muda_Mes", 0},
                     {"In_Trimestres_Real", "1111"},
                     {"In_Trimestres_Presumido", "0000"},
                     {"In_Trimestres_Arbitramento", "0000"},
                     {"In_Trimestres_Periodo", "1111"},
                     {"In_Periodos_Estimativa", "0000"},
                     {"In_Meses_Real", "111111111111"},
                     {"In_Meses_Presumido", "000000000000"},
                     {"In_Meses_Arbitramento", "000000000000"},
                     {"In_Meses_Periodo", "111111111111"},
                     {"In_Trimestres_Apuracao_IR_CSLL", "2222"},
                     {"In_Meses_Apuracao_IR_CSLL", "000000000000"},
                     {"No_Nome_Empresarial", "Empresa " + cnpj},
                     {"Co_Natureza_Juridica", "2062"},
                     {"Co_Atividade_Economica", "0111201"},
                     {"Co_UF_Logradouro", "SP"},
                     {"Pri_Trimestre_Periodo", 1},
                     {"Ult_Trimestre_Periodo", 4},
                     {"Pri_Mes_Periodo", 1},
                     {"Ult_Mes_Periodo", 12},
                     {"Pri_Trimestre_Arbitramento", 0},
                     {"In_Qtd_Trimestres_Periodo", 4},
                     {"In_Qtd_Meses_Periodo", 12}};
    // The flags get 1 because clearing sets them to 0; a row that already held 0 could not show
    // that clearing did anything.
    for (const auto &f : Indicadores)
        d[f] = "1";
    return d;
}

// Fixture for tests that share the global records. It clears them both before and after each test,
// so that neither values left by earlier tests nor its own leftovers can affect a result.
class DeclaracaoCorrente : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        // The base fixture goes first so that the database is ready. SeqEmpresaCorrente is reset
        // separately because it lies outside the two records.
        LimpaDeclaracaoEEstabelecimento();
        SeqEmpresaCorrente = 0;
    }
    void TearDown() override {
        // Undoes the set-up in reverse order, leaving the base fixture for last.
        LimpaDeclaracaoEEstabelecimento();
        SeqEmpresaCorrente = 0;
        teste::TesteComBase::TearDown();
    }

    qint64 Insere(const QVariantMap &linha) {
        return qint64(teste::InsereLinha("DECLARACAO", linha));
    }
    // Reads the whole row back and loads it into RegDeclaracao. A failed ASSERT leaves just this
    // helper, not the calling test, so after a missing row the test would go on with the record as
    // it was.
    void Carrega(qint64 chave) {
        QSqlQuery q = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {chave});
        ASSERT_TRUE(q.next());
        CarregaDeclaracaoCorrente(q.record());
    }
};

TEST_F(DeclaracaoCorrente, CarregaTextosComLarguraFixaENuloComoBrancos) {
    QVariantMap linha = DeclaracaoCompleta("11222333000181");
    // A null text must load as blanks over the full width of the field, here 115 characters.
    linha["No_Nome_Empresarial"] = QVariant();
    linha["Nu_RecDecRetificada"] = "12345";
    const qint64 chave = Insere(linha);
    Carrega(chave);

    EXPECT_EQ(RegDeclaracao.In_Declaracao, chave);
    EXPECT_EQ(RegDeclaracao.No_Nome_Empresarial.texto(), QString(115, ' '));
    // Five digits in a field of twelve are followed by seven blanks.
    EXPECT_EQ(RegDeclaracao.Nu_RecDecRetificada.texto(), "12345       ");
    EXPECT_EQ(RegDeclaracao.Nu_CNPJ.texto(), "11222333000181");
    EXPECT_EQ(RegDeclaracao.In_Trimestres_Apuracao_IR_CSLL.texto(), "2222");
    EXPECT_EQ(RegDeclaracao.In_Qtd_Meses_Periodo, 12);
    // This name was never part of the inserted row: it was looked up from code 2062 during the
    // load.
    EXPECT_EQ(RegDeclaracao.No_Natureza_Juridica.semBrancos(), "Sociedade Empresária Limitada");
    EXPECT_EQ(RegDeclaracao.No_Atividade.semBrancos(), "Cultivo de arroz");
}

TEST_F(DeclaracaoCorrente, CodigosAlinhadosAEsquerdaENomesBuscadosComOCodigoGuardado) {
    // This code is stored with a trailing blank, exactly as the record holds a three-character
    // code. It is found only if the lookup uses the padded value from the record and not the text
    // of the column or a trimmed one.
    teste::InsereLinha("CB_NATUREZA_JURIDICA", {{"Co_Natureza_Juridica", "206 "},
                                                {"No_Natureza_Juridica", "Natureza com branco"},
                                                {"Id_Grupo_Natureza_Juridica", "9"}});
    // Codes are moved to the left and then padded: \" 206\" becomes \"206 \" and finds the row
    // above, while \" 011120\" becomes \"011120 \" and finds nothing. Null and blank codes become
    // all blanks and give no name.
    struct Caso {
        QVariant natureza, atividade;
        QString codigoNatureza, nomeNatureza, codigoAtividade, nomeAtividade;
    } casos[] = {
        {" 206", "0111201", "206 ", "Natureza com branco", "0111201", "Cultivo de arroz"},
        {"2062", "9999999", "2062", "Sociedade Empresária Limitada", "9999999", ""},
        {QVariant(), "   ", "    ", "", "       ", ""},
        {"9998", " 011120", "9998", "", "011120 ", ""},
    };
    for (const auto &c : casos) {
        QVariantMap linha = DeclaracaoCompleta("11222333000181");
        linha["Co_Natureza_Juridica"] = c.natureza;
        linha["Co_Atividade_Economica"] = c.atividade;
        // The record is not cleared between cases, so a code without a name must also erase the
        // name found by the case before it. The first case finds \"Cultivo de arroz\" and the
        // second expects that name to be gone.
        Carrega(Insere(linha));
        const QString rotulo = c.natureza.toString() + "/" + c.atividade.toString();
        EXPECT_EQ(RegDeclaracao.Co_Natureza_Juridica.texto(), c.codigoNatureza)
            << rotulo.toStdString();
        EXPECT_EQ(RegDeclaracao.No_Natureza_Juridica.semBrancos(), c.nomeNatureza)
            << rotulo.toStdString();
        // The full width is kept even when no name was found.
        EXPECT_EQ(RegDeclaracao.No_Natureza_Juridica.texto().size(), 70);
        EXPECT_EQ(RegDeclaracao.Co_Atividade_Economica.texto(), c.codigoAtividade)
            << rotulo.toStdString();
        EXPECT_EQ(RegDeclaracao.No_Atividade.semBrancos(), c.nomeAtividade) << rotulo.toStdString();
        EXPECT_EQ(RegDeclaracao.No_Atividade.texto().size(), 195);
    }
}

TEST_F(DeclaracaoCorrente, NumeroNuloOuInvalidoLancaErroEMantemOsCamposAnteriores) {
    // In_IPI_Muda_Mes is a 16-bit counter: a null, a text that is no number and 40000, which is
    // above 32767, each raise a different error number.
    struct Caso {
        QVariant valor;
        long erro;
    } casos[] = {{QVariant(), Erro::UsoInvalidoDeNull},
                 {"x1", Erro::TiposIncompativeis},
                 {40000, Erro::Estouro}};
    for (const auto &c : casos) {
        // Starting from a cleared record is what makes the last check below meaningful; otherwise
        // In_Trimestres_Real could still hold the value of an earlier load.
        LimpaDeclaracaoCorrente();
        QVariantMap linha = DeclaracaoCompleta("99888777000100");
        linha["In_IPI_Muda_Mes"] = c.valor;
        const qint64 chave = Insere(linha);
        QSqlQuery q = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {chave});
        ASSERT_TRUE(q.next());
        try {
            CarregaDeclaracaoCorrente(q.record());
            // Reached only when the load does not throw, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "sem erro para " << c.valor.toString().toStdString();
        } catch (const ErroZovi &e) {
            EXPECT_EQ(e.Numero, c.erro);
        }
        // The load fills fields one by one and does not roll back. Those set before the failing
        // counter keep the new row's values, so a caller that catches the error is left with a
        // mixture of loaded and cleared fields.
        EXPECT_EQ(RegDeclaracao.Nu_CNPJ.texto(), "99888777000100");
        EXPECT_EQ(RegDeclaracao.In_IPI_Meses.texto(), "111111111111");
        EXPECT_EQ(RegDeclaracao.In_Trimestres_Real.texto(), "    "); // after the failing field
    }
}

TEST_F(DeclaracaoCorrente, ColunaAusenteLancaErro) {
    Insere(DeclaracaoCompleta("11222333000181"));
    // A query with just two columns gives a record that lacks the others, and the load must report
    // that instead of treating them as null.
    QSqlQuery q = Executa("SELECT In_Declaracao, Nu_CNPJ FROM DECLARACAO");
    ASSERT_TRUE(q.next());
    // The inner handler checks the error number and throws again, because EXPECT_THROW looks at
    // the type alone and has to see the exception leave the block.
    EXPECT_THROW(
        {
            try {
                CarregaDeclaracaoCorrente(q.record());
            } catch (const ErroZovi &e) {
                EXPECT_EQ(e.Numero, Erro::CampoNaoEncontrado);
                throw;
            }
        },
        ErroZovi);
}

TEST_F(DeclaracaoCorrente, LimparZeraChaveIndicadoresTextosEContadores) {
    // Loads a filled row first, so that the zeros and blanks expected below come from clearing and
    // not from an untouched record.
    Carrega(Insere(DeclaracaoCompleta("11222333000181")));
    LimpaDeclaracaoCorrente();

    const TypeDeclaracao &r = RegDeclaracao;
    EXPECT_EQ(r.In_Declaracao, 0);
    EXPECT_EQ(r.In_Desenquadramento.texto(), "0");
    EXPECT_EQ(r.In_Retificadora.texto(), "0");
    // Flags clear to the character 0, not to a blank. Pointers to members let one loop check them
    // without copying the fields.
    for (const CampoFixo<1> *f : {&r.In_Oper_Exterior,
                                  &r.In_Oper_Exterior_Pessoa,
                                  &r.In_Lucro_Inflacionario,
                                  &r.In_Lucro_Exploracao,
                                  &r.In_Lucro_Exterior,
                                  &r.In_Fundos_Clubes,
                                  &r.In_AtivRural,
                                  &r.In_Refis,
                                  &r.In_Paes,
                                  &r.In_RET,
                                  &r.In_Ativo_Exterior,
                                  &r.In_PisPasepCofinsRegimeCumulativo,
                                  &r.In_Metodo,
                                  &r.In_PisPasepCofinsDiferenciadas,
                                  &r.In_Combustiveis,
                                  &r.In_Produtos_Farmaceuticos,
                                  &r.In_Perfumaria,
                                  &r.In_Maquinas_Agricolas,
                                  &r.In_Pneumaticos,
                                  &r.In_Bebidas,
                                  &r.In_Embalagens,
                                  &r.In_AutoPecas,
                                  &r.In_ZF_Manaus,
                                  &r.In_Papel,
                                  &r.In_Isencao_Reducao,
                                  &r.In_FinorFinamFunres,
                                  &r.In_IPI,
                                  &r.In_IPI_Mensal})
        EXPECT_EQ(f->texto(), "0");
    // Texts that are not flags clear to blanks over their full width, so a cleared situation is a
    // blank and differs from situation 0.
    EXPECT_EQ(r.In_Situacao_Declaracao.texto(), " ");
    EXPECT_EQ(r.Nu_CNPJ.texto(), QString(14, ' '));
    EXPECT_EQ(r.In_Meses_Periodo.texto(), QString(12, ' '));
    EXPECT_EQ(r.No_Atividade.texto(), QString(195, ' '));
    for (int16_t contador : {r.In_IPI_Muda_Mes, r.Pri_Trimestre_Periodo, r.Ult_Trimestre_Periodo,
                             r.Pri_Mes_Periodo, r.Ult_Mes_Periodo, r.Pri_Trimestre_Arbitramento,
                             r.In_Qtd_Trimestres_Periodo, r.In_Qtd_Meses_Periodo})
        EXPECT_EQ(contador, 0);
}

TEST_F(DeclaracaoCorrente, GuardarCarregarOutraERecuperarDevolveTudoComoEra) {
    const qint64 primeira = Insere(DeclaracaoCompleta("11222333000181"));
    QVariantMap outra = DeclaracaoCompleta("99888777000100");
    // The second row differs in key, CNPJ, taxation form and name, so loading it is sure to change
    // the record.
    outra["In_Forma_Tributacao"] = "5";
    outra["No_Nome_Empresarial"] = "Outra";
    const qint64 segunda = Insere(outra);
    Carrega(primeira);
    // The establishment is filled by hand, including one cell deep in a two-dimensional array, to
    // show that saving covers nested values as well as simple members.
    RegEstabelecimento.In_Declaracao = primeira;
    RegEstabelecimento.In_Seq_Estabelecimento = 3;
    RegEstabelecimento.VaTransp[12][5] = Moeda::DeInteiro(9);
    SeqEmpresaCorrente = 7;
    // These must be copies: a reference would follow the global and the comparisons at the end
    // would compare it with itself.
    const TypeDeclaracao declaracao = RegDeclaracao;
    const TypeEstabelecimento estabelecimento = RegEstabelecimento;

    // Saving has to come before the other declaration is loaded. The next lines then change the
    // three saved items, the declaration, the establishment and the company number, so that the
    // restore has something to bring back in each.
    GuardaDeclaracaoCorrente();
    Carrega(segunda);
    LimpaEstabelecimentoCorrente();
    SeqEmpresaCorrente = 2;
    // Guards the test itself: if the second load had changed nothing, the equality after the
    // restore would prove nothing.
    ASSERT_FALSE(RegDeclaracao == declaracao);
    RecuperaDeclaracaoCorrente();

    EXPECT_TRUE(RegDeclaracao == declaracao);
    EXPECT_TRUE(RegEstabelecimento == estabelecimento);
    EXPECT_EQ(SeqEmpresaCorrente, 7);
}

TEST_F(DeclaracaoCorrente, LimparDeclaracaoEEstabelecimentoLimpaOsDois) {
    Carrega(Insere(DeclaracaoCompleta("11222333000181")));
    RegEstabelecimento.In_Seq_Estabelecimento = 4;
    RegEstabelecimento.DescricaoTipo = "Industrial / x";
    LimpaDeclaracaoEEstabelecimento();
    // Cleared records must equal freshly constructed ones, so the default member values and the
    // clearing functions have to be kept in step.
    EXPECT_TRUE(RegDeclaracao == TypeDeclaracao());
    EXPECT_TRUE(RegEstabelecimento == TypeEstabelecimento());
}

} // namespace
