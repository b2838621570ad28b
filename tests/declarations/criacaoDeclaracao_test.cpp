// The DECLARACAO row written from the new-declaration record, its representative row and the
// copy of a stored declaration's registration columns.
#include "apoioDeclaracoes.h"

#include "declarations/criacaoDeclaracao.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/exclusaoDeclaracao.h"
#include "support/declaracoesTeste.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace zovi;

namespace {

// The tests call CriaNovaDeclaracao with the global RegNova that SetUp filled, then read the new
// key back from RegNova.In_Declaracao. The arguments (0, 0, 7) create a declaration without
// copying from a stored one.
class CriacaoDeclaracao : public teste::TesteCriacao {
protected:
    // A stored declaration with registration data in every column after the characteristics.
    qint64 GravadaComCadastro() {
        CriaNovaDeclaracao(0, 0, 7);
        // Kept in a local because the next creation overwrites RegNova.In_Declaracao. Callers also
        // refill RegNova before they create the second declaration.
        const qint64 chave = RegNova.In_Declaracao;
        // Method 2 and import flag 1 both differ from the 0 that a plain new row holds, so a later
        // check can tell a copied column from an untouched one.
        Executa("UPDATE DECLARACAO SET In_Metodo = '2', No_Nome_Empresarial = 'GRAVADA LTDA', "
                "No_Email = 'a@b.br', In_Importacao = '1', In_Decla_Excluida = 0 WHERE "
                "In_Declaracao = ?",
                {chave});
        Executa("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, No_Representante, "
                "Nu_CPF_Responsavel, No_Email_Responsavel) VALUES (?, 'FULANO', '12345678909', "
                "'r@b.br')",
                {chave});
        return chave;
    }
};

TEST_F(CriacaoDeclaracao, CriacaoSimplesDeixaOsMarcadoresEmZeroEORepresentanteVazio) {
    CriaNovaDeclaracao(0, 0, 7);
    CarregaFields(true);
    const qint64 chave = RegNova.In_Declaracao;
    EXPECT_EQ(RegDeclaracao.In_Declaracao, chave);
    EXPECT_EQ(Coluna(chave, "In_Operacao").toInt(), 0);
    EXPECT_EQ(Coluna(chave, "In_Decla_Excluida").toInt(), 0);
    EXPECT_EQ(Coluna(chave, "No_Nome_Empresarial").toString(), "");
    EXPECT_EQ(Coluna(chave, "In_Metodo").toString(), "0");
    // Expects exactly one row of nineteen columns, the key followed by eighteen NULLs. Adding a
    // column to this table means changing the count here.
    EXPECT_EQ(teste::DespejaTabela("REPRESENTANTE_RESPONSAVEL"),
              QStringList{QString::number(chave) + QString("|NULL").repeated(18)});
    EXPECT_EQ(RegDeclaracao.Nu_CNPJ.texto(), teste::CnpjTeste);
}

TEST_F(CriacaoDeclaracao, ChaveNovaEAQueOBancoDeuMesmoDepoisDeExcluirUmaMaior) {
    const qint64 primeira = teste::InsereDeclaracao();
    const qint64 maior = teste::InsereDeclaracao();
    // Removing the larger key exposes a key computed as the highest present plus one. With keys 1
    // and 2, deleting 2 would make that rule hand out 2 again, while the test demands something
    // greater than 2.
    Executa("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {maior});
    CriaNovaDeclaracao(0, 0, 7);
    CarregaFields(false);
    EXPECT_GT(RegNova.In_Declaracao, maior);
    EXPECT_EQ(RegDeclaracao.In_Declaracao, RegNova.In_Declaracao);
    EXPECT_EQ(Coluna(RegNova.In_Declaracao, "Nu_CNPJ").toString(), teste::CnpjTeste);
    EXPECT_NE(primeira, RegNova.In_Declaracao);
}

// A database used over many years has keys past 2^31: the declaration is created, opened and
// deleted with its whole key, none of it cut to 32 bits.
TEST_F(CriacaoDeclaracao, ChavePassadaDe2Elevado31CriadaAbertaEExcluida) {
    // The cast comes before the shift so that it is done in 64 bits. Ultima is 2147483653 and the
    // next key 2147483654, which would turn into -2147483642 if cut to a signed 32-bit value.
    constexpr qint64 Ultima = (qint64(1) << 31) + 5;
    teste::ProximaChaveDeclaracaoApos(Ultima);
    CriaNovaDeclaracao(0, 0, 7);
    CarregaFields(true);
    const qint64 chave = RegNova.In_Declaracao;
    EXPECT_EQ(chave, Ultima + 1);
    EXPECT_EQ(RegDeclaracao.In_Declaracao, chave);
    EXPECT_EQ(teste::DespejaTabela("REPRESENTANTE_RESPONSAVEL", {"In_Declaracao"}),
              QStringList{QString::number(chave)});
    // Emptied first, so that the values checked next can only come from the load by key and not
    // from the creation above.
    LimpaDeclaracaoCorrente();
    CarregaDeclaracaoPorChave(chave);
    EXPECT_EQ(RegDeclaracao.In_Declaracao, chave);
    EXPECT_EQ(RegDeclaracao.Nu_CNPJ.texto(), teste::CnpjTeste);
    ExcluiDeclaracao(chave);
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO").toInt(), 0);
    // Looks beyond DECLARACAO: the deletion must leave no row with this key in the dependent
    // tables either.
    EXPECT_EQ(teste::TabelasComLinhasDaDeclaracao(chave), QStringList());
}

// A month is marked when it lies inside the period and is not later than the limit. Limit 06 with
// a period from 0104 marks April to June, 000111000000; limit 12 with a period ending 3009 stops
// at September. Limit 00 marks nothing, and a limit with a leading blank, as in " 3", still counts
// as March.
TEST_F(CriacaoDeclaracao, MesesDoIPIAteOMesLimiteDentroDoPeriodo) {
    struct Caso {
        const char *limite;
        const char *inicio;
        const char *fim;
        const char *meses;
    } casos[] = {
        {"00", "0101", "3112", "000000000000"}, {"06", "0101", "3112", "111111000000"},
        {"06", "0104", "3112", "000111000000"}, {"12", "0101", "3009", "111111111000"},
        {" 3", "0101", "3112", "111000000000"},
    };
    for (const Caso &c : casos) {
        teste::PreencheNova();
        RegNova.Da_Periodo_Inicial = c.inicio;
        RegNova.Da_Periodo_Final = c.fim;
        RegNova.MesLimiteIPI = c.limite;
        CalculaPeriodosDeclaracao(c.inicio, c.fim, "0", "0");
        CriaNovaDeclaracao(0, 0, 7);
        EXPECT_EQ(Coluna(RegNova.In_Declaracao, "In_IPI_Meses").toString(), c.meses)
            << c.limite << " " << c.inicio << " " << c.fim;
    }
}

TEST_F(CriacaoDeclaracao, FlagsDePeriodoVemDaCalculadoraNaoDoRegistro) {
    // The record is made to contradict its own dates: no quarters, no months and last month 3,
    // with a start in April. The row must instead show April to December, which is quarters 0111,
    // first month 4, last month 12, nine months and three quarters.
    RegNova.In_Trimestres_Periodo = "0000";
    RegNova.In_Meses_Periodo = "000000000000";
    RegNova.Ult_Mes_Periodo = 3;
    RegNova.Da_Periodo_Inicial = "0104";
    CriaNovaDeclaracao(0, 0, 7);
    const qint64 chave = RegNova.In_Declaracao;
    EXPECT_EQ(Coluna(chave, "In_Trimestres_Periodo").toString(), "0111");
    EXPECT_EQ(Coluna(chave, "In_Meses_Periodo").toString(), "000111111111");
    EXPECT_EQ(Coluna(chave, "Pri_Mes_Periodo").toInt(), 4);
    EXPECT_EQ(Coluna(chave, "Ult_Mes_Periodo").toInt(), 12);
    EXPECT_EQ(Coluna(chave, "In_Qtd_Meses_Periodo").toInt(), 9);
    EXPECT_EQ(Coluna(chave, "In_Qtd_Trimestres_Periodo").toInt(), 3);
}

TEST_F(CriacaoDeclaracao, CopiaDaGravadaSoComSimEChaveSemMarcadoresNemImportacao) {
    const qint64 gravada = GravadaComCadastro();
    // A value that no new declaration should have, so that copying the marker along with the
    // registration data would show up as 77 instead of 0.
    Executa("UPDATE DECLARACAO SET In_Decla_Excluida = 77 WHERE In_Declaracao = ?", {gravada});
    // Copying needs both a stored key and the answer 6. The second case has the key but answers 7,
    // the third answers 6 but has key 0, and both must leave the name empty and the method at 0.
    struct Caso {
        qint64 chave;
        int resposta;
        bool copia;
    } casos[] = {{gravada, 6, true}, {gravada, 7, false}, {0, 6, false}};
    for (const Caso &c : casos) {
        teste::PreencheNova();
        RegNova.In_Retificadora = "1";
        CriaNovaDeclaracao(c.chave, 0, c.resposta);
        const qint64 nova = RegNova.In_Declaracao;
        EXPECT_EQ(Coluna(nova, "No_Nome_Empresarial").toString(), c.copia ? "GRAVADA LTDA" : "");
        EXPECT_EQ(Coluna(nova, "In_Metodo").toString(), c.copia ? "2" : "0");
        // A declaration made from an imported one is not an imported one; the characteristics,
        // the key and the markers are the new declaration's.
        EXPECT_EQ(Coluna(nova, "In_Importacao").toString(), "0");
        EXPECT_EQ(Coluna(nova, "In_Retificadora").toString(), "1");
        EXPECT_EQ(Coluna(nova, "In_Decla_Excluida").toInt(), 0);
        EXPECT_NE(nova, gravada);
    }
}

// The argument of CarregaFields decides whether the group rows are created. The first declaration
// stays in the database, so the count of 1 after the second call also shows that nothing was added
// for the first one afterwards.
TEST_F(CriacaoDeclaracao, SemTabelasNaoCriaGruposNemLinhas) {
    CriaNovaDeclaracao(0, 0, 7);
    CarregaFields(false);
    EXPECT_EQ(Linhas("GRUPO_INFO"), 0);
    EXPECT_EQ(Linhas("GRUPO_IRPJ"), 0);
    CriaNovaDeclaracao(0, 0, 7);
    CarregaFields(true);
    EXPECT_EQ(Linhas("GRUPO_INFO"), 1);
    EXPECT_EQ(Linhas("GRUPO_PISPASEP_COFINS"), 1);
}

TEST_F(CriacaoDeclaracao, RepresentanteCopiadoDaGravada) {
    const qint64 gravada = GravadaComCadastro();
    teste::PreencheNova();
    RegNova.In_Retificadora = "1";
    CriaNovaDeclaracao(gravada, 0, 6);
    CarregaFields(false);
    // Only the source key is passed, so the destination depends on the state left by the two calls
    // before it. Keep this order: create, load, then copy.
    Copia_Representante_Responsavel(gravada);
    const qint64 nova = RegNova.In_Declaracao;
    EXPECT_EQ(Coluna(nova, "No_Representante", "REPRESENTANTE_RESPONSAVEL").toString(), "FULANO");
    EXPECT_EQ(Coluna(nova, "Nu_CPF_Responsavel", "REPRESENTANTE_RESPONSAVEL").toString(),
              "12345678909");
    EXPECT_EQ(Coluna(nova, "No_Email_Responsavel", "REPRESENTANTE_RESPONSAVEL").toString(),
              "r@b.br");
}

} // namespace
