/*
 * Tests the dictionary of forms, symbols and masks that is read from the DIC_ tables into global
 * lists and then queried by code. CarregaDicionarios loads it all and ends the program on failure,
 * while the separate loaders let a test fill one part. UltDicFichas holds the last valid index of
 * aDicFichas, so the two must change together, as the tests that build entries by hand do. One
 * fixture starts from emptied tables, the other from the rows that come with the database.
 */
#include "support/baseTeste.h"
#include "support/linhasTeste.h"

#include "store/consulta.h"
#include "store/dicionarioFichas.h"
#include "store/erros.h"
#include "store/fimPrograma.h"

using namespace zovi;

namespace {

class DicionarioFichas : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        // Removes the rows that the base fixture supplies, so that counts and positions depend on
        // what each test inserts.
        for (const char *tabela : {"DIC_FICHAS", "DIC_PASTAS", "DIC_SIMBOLO", "DIC_MASCARA"})
            teste::EsvaziaTabela(tabela);
        teste::InsereLinha("DIC_PASTAS", {{"Nu_Pasta", 1}, {"No_Pasta", "Cadastro"}});
        teste::InsereLinha("DIC_PASTAS", {{"Nu_Pasta", 2}, {"No_Pasta", "IRPJ"}});
    }
    void TearDown() override {
        // The lists are globals and would outlive the test. An index of -1 marks the dictionary as
        // empty.
        aDicFichas.clear();
        UltDicFichas = -1;
        aSimbolos.clear();
        aMascaras.clear();
        teste::TesteComBase::TearDown();
    }

    // Inserts one form. The column heading is always null here, which lets a test check how null
    // texts are loaded.
    void Ficha(const QString &codigo, int pasta, const QVariant &descricao,
               const QVariant &impressao, const QString &tabela = "PJ_TABELA") {
        teste::InsereLinha("DIC_FICHAS", {{"Nu_Ficha", codigo},
                                          {"Nu_Pasta", pasta},
                                          {"In_Mensal_Trimestral_Anual", "T"},
                                          {"No_Descricao", descricao},
                                          {"No_Descricao_Impressao", impressao},
                                          {"Nu_Max_Colunas", 9},
                                          {"Ds_Cabec_Col1", QVariant()},
                                          {"No_Tabela", tabela},
                                          {"Nu_Qtd_Colunas", 2}});
    }
};

TEST_F(DicionarioFichas, TextosNulosDaoVazioMasDescricaoNulaFicaNula) {
    Ficha("01", 1, "Ficha 01 - Dados Iniciais", "Impressa");
    Ficha("04A", 2, QVariant(), QVariant(), "PJ_CUSTOS");
    CarregaDicionarioFichas();

    ASSERT_EQ(UltDicFichas, 1);
    // Null texts load as empty, non-null strings, with No_Descricao as the exception: it stays
    // null and callers have to allow for that.
    const QVariant impressao = ConsultaDicionarioFicha("04A", ValorFicha::No_Descricao_Impressao);
    EXPECT_FALSE(impressao.isNull());
    EXPECT_EQ(impressao.toString(), "");
    EXPECT_TRUE(ConsultaDicionarioFicha("04A", ValorFicha::No_Descricao).isNull());
    EXPECT_EQ(ConsultaDicionarioFicha("04A", ValorFicha::Ds_Cabec_Col1).toString(), "");
    EXPECT_FALSE(ConsultaDicionarioFicha("04A", ValorFicha::Ds_Cabec_Col1).isNull());
    EXPECT_EQ(ConsultaDicionarioFicha("04A", ValorFicha::No_Pasta).toString(), "IRPJ");
    EXPECT_EQ(ConsultaDicionarioFicha("04A", ValorFicha::No_Tabela).toString(), "PJ_CUSTOS");
    EXPECT_EQ(ConsultaDicionarioFicha("04A", ValorFicha::Nu_Max_Colunas).toInt(), 9);
}

TEST_F(DicionarioFichas, CodigoDesconhecidoDaEntradaZeroEFichaSemPastaFicaDeFora) {
    Ficha("01", 1, "Ficha 01 - Dados Iniciais", "");
    // Folder 7 does not exist, so this form is dropped during the load: three rows inserted, last
    // index 1.
    Ficha("99", 7, "Ficha sem pasta", "");
    Ficha("02", 1, "Ficha 02 - Dados Cadastrais", "");
    CarregaDicionarioFichas();

    EXPECT_EQ(UltDicFichas, 1);
    EXPECT_EQ(ConsultaDicionarioFicha("02", ValorFicha::No_Descricao).toString(),
              "Ficha 02 - Dados Cadastrais");
    // An unknown code is not an error: the answer comes from entry zero, here form 01, so callers
    // cannot tell a miss from a hit by the value alone.
    for (const char *codigo : {"99", "XX", ""})
        EXPECT_EQ(ConsultaDicionarioFicha(codigo, ValorFicha::No_Descricao).toString(),
                  "Ficha 01 - Dados Iniciais")
            << codigo;
}

TEST_F(DicionarioFichas, CodigoRepetidoValeOPrimeiro) {
    EntradaDicFichas primeira, segunda;
    primeira[ValorFicha::Nu_Ficha] = segunda[ValorFicha::Nu_Ficha] = "20";
    primeira[ValorFicha::No_Tabela] = "PRIMEIRA";
    segunda[ValorFicha::No_Tabela] = "SEGUNDA";
    aDicFichas = {segunda, primeira, segunda};
    // Entry zero gets another code so that the first match lies at index 1. PRIMEIRA can then come
    // neither from the fallback to entry zero nor from the later duplicate.
    aDicFichas[0][ValorFicha::Nu_Ficha] = "01";
    UltDicFichas = 2;
    EXPECT_EQ(ConsultaDicionarioFicha("20", ValorFicha::No_Tabela).toString(), "PRIMEIRA");
    EXPECT_EQ(ConfigDaFicha("20").No_Tabela, "PRIMEIRA");
}

TEST_F(DicionarioFichas, ConfiguracaoDaFichaTrazOsTrintaValoresEmOrdem) {
    Ficha("01", 1, "Ficha 01 - Dados Iniciais", "");
    CarregaDicionarioFichas();
    // Each position gets its own value, a text for 0 to 4 and 22 to 25 and 100 plus the index
    // elsewhere. A member read from the wrong position shows at once: Nu_Max_Colunas must be 105,
    // from position 5.
    for (int i = 0; i < QtdValoresFicha; ++i)
        aDicFichas[0][i] =
            i < 5 || (i >= 22 && i <= 25) ? QVariant(QString("v%1").arg(i)) : QVariant(100 + i);
    const TypeConfigFicha c = ConfigDaFicha("01");
    EXPECT_EQ(c.Nu_Ficha, "v0");
    EXPECT_EQ(c.No_Pasta, "v4");
    EXPECT_EQ(c.Nu_Max_Colunas, 105);
    EXPECT_EQ(c.Nu_Pri_Lin_Foco_col1, 111);
    EXPECT_EQ(c.Nu_Pri_Col_Captacaocol3, 117);
    EXPECT_EQ(c.Ds_Cabec_Col1, "v22");
    EXPECT_EQ(c.No_Tabela, "v25");
    EXPECT_EQ(c.Nu_Tamanho_Registro, 126);
    EXPECT_EQ(c.Nu_Qtd_Colunas, 129);
}

TEST_F(DicionarioFichas, NumerosECodigosLidosComoOValorOsDaQualquerQueSejaOTipo) {
    // Numbers as SQLite gives them (integers) or as a variant of another kind holds them, and
    // codes stored as texts or as numbers.
    struct Caso {
        QVariant codigo;
        QVariant numero;
    };
    const Caso casos[] = {
        {"20", QVariant(qlonglong(12))},
        {"20", QVariant(-3)},
        {"20", QVariant("7")},
        {"20", QVariant()},
        {"20", QVariant(QMetaType(QMetaType::LongLong))},
        {20, QVariant(qlonglong(0))},
        {QVariant(qlonglong(20)), QVariant(2.0)},
    };
    for (const Caso &c : casos) {
        EntradaDicFichas outra, entrada;
        outra[ValorFicha::Nu_Ficha] = "21";
        entrada[ValorFicha::Nu_Ficha] = c.codigo;
        entrada[ValorFicha::Nu_Max_Colunas] = c.numero;
        // The form sought sits second because entry zero is what a failed match would return; a
        // code stored as the number 20 must still match the text \"20\".
        aDicFichas = {outra, entrada};
        UltDicFichas = 1;
        // A null number gives 0 in the configuration, while the query by code returns the variant
        // as it was stored.
        EXPECT_EQ(ConfigDaFicha("20").Nu_Max_Colunas, c.numero.toInt()) << c.numero.typeName();
        EXPECT_EQ(ConsultaDicionarioFicha("20", ValorFicha::Nu_Max_Colunas), c.numero);
    }
}

TEST_F(DicionarioFichas, SimbolosEMascarasPorCodigo) {
    // The code is the position in the list, and a null name becomes an empty string.
    for (const auto &[codigo, nome] : {std::pair<int, QVariant>{0, " "}, {1, "="}, {2, QVariant()}})
        teste::InsereLinha("DIC_SIMBOLO", {{"Co_Simbolo", codigo}, {"No_Simbolo", nome}});
    teste::InsereLinha("DIC_MASCARA", {{"Co_Mascara", 0}, {"No_Mascara", "@"}});
    teste::InsereLinha("DIC_MASCARA", {{"Co_Mascara", 1}, {"No_Mascara", "###,##0.#0"}});
    CarregaSimbolos();
    CarregaMascaras();
    EXPECT_EQ(aSimbolos, (QStringList{" ", "=", ""}));
    EXPECT_EQ(aMascaras, (QStringList{"@", "###,##0.#0"}));
}

TEST_F(DicionarioFichas, FalhaAoCarregarInformaOErroEEncerra) {
    // The order of the cases matters. The table dropped by the first is still gone in the second,
    // whose error comes earlier, while the symbols load.
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
        QString trecho;
    } casos[] = {
        // Checked first: the symbols before it load.
        {"tabela ausente", [] { ExecutaComando("DROP TABLE DIC_MASCARA"); }, "DIC_MASCARA"},
        {"código acima da linha",
         [] {
             teste::InsereLinha("DIC_SIMBOLO", {{"Co_Simbolo", 0}, {"No_Simbolo", " "}});
             // Two rows make room for codes 0 and 1, so code 5 is out of range and stops the load
             // instead of stretching the list.
             teste::InsereLinha("DIC_SIMBOLO", {{"Co_Simbolo", 5}, {"No_Simbolo", "="}});
         },
         "9 - Subscrito fora do intervalo"},
    };
    for (const auto &c : casos) {
        // Messages pile up in the recorded box, so they are cleared to let each case expect
        // exactly one.
        caixa.exibidas.clear();
        c.prepara();
        // The end of the program reaches the test as an exception, which lets the message be
        // examined afterwards.
        EXPECT_THROW(CarregaDicionarios(), FimDoPrograma) << c.nome;
        ASSERT_EQ(caixa.exibidas.size(), 1) << c.nome;
        EXPECT_TRUE(caixa.exibidas[0].texto.contains(c.trecho))
            << caixa.exibidas[0].texto.toStdString();
        EXPECT_EQ(caixa.exibidas[0].estilo, 16);
        EXPECT_EQ(caixa.exibidas[0].titulo, "ZOVI 2005");
    }
}

// Works on the dictionary rows as the base fixture provides them, so it checks the data as much as
// the loader.
class DicionarioEntregue : public teste::TesteComBase {
protected:
    void TearDown() override {
        aDicFichas.clear();
        UltDicFichas = -1;
        aSimbolos.clear();
        aMascaras.clear();
        teste::TesteComBase::TearDown();
    }
};

TEST_F(DicionarioEntregue, CarregaSemErroComPastaEmCadaFicha) {
    CarregaDicionarios();
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    // Equal counts mean that no form was dropped for lack of a folder.
    EXPECT_EQ(aDicFichas.size(), ValorUnico("SELECT count(*) FROM DIC_FICHAS").toInt());
    EXPECT_EQ(UltDicFichas, aDicFichas.size() - 1);
    EXPECT_EQ(aSimbolos.size(), ValorUnico("SELECT count(*) FROM DIC_SIMBOLO").toInt());
    EXPECT_EQ(aMascaras.size(), ValorUnico("SELECT count(*) FROM DIC_MASCARA").toInt());
    for (const auto &entrada : aDicFichas)
        EXPECT_FALSE(entrada[ValorFicha::No_Pasta].toString().isEmpty())
            << entrada[ValorFicha::Nu_Ficha].toString().toStdString();
}

} // namespace
