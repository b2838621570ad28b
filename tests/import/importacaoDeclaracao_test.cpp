#include "fileformat/estadoLeitura.h"
#include "import/dialogoImportacao.h"
#include "import/errosImportacao.h"
#include "import/importacaoDeclaracao.h"
#include "import/records/leituraRegistros.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/marcadores.h"
#include "store/mensagens.h"
#include "support/declaracoesTeste.h"
#include "support/importacaoTeste.h"
#include "support/linhasTeste.h"

#include <QSqlQuery>

namespace zovi {
namespace {

using teste::Arquivo;
using teste::HeaderTeste;
using teste::R01Teste;

QString Texto(const char *codigo) {
    return MontaTextoMensagem(TextoMensagem(codigo));
}

const QByteArray TrailerImportacao = "T9" + QByteArray(100, '0');

class Importacao : public teste::TesteImportacao {};

TEST_F(Importacao, LerDisquete_RefusesBadFilesBeforeAnyRow) {
    QByteArray curto = HeaderTeste();
    curto.chop(1);
    QByteArray outroAno = HeaderTeste();
    outroAno.replace(8, 4, "2004");
    const QByteArray r02 = "R02 0000" + QByteArray(333, '0');
    struct Caso {
        const char *nome;
        QByteArray arquivo;
        QStringList caixas;
    };
    const QList<Caso> casos = {
        {"sigla", Arquivo({"XOVI    2005", R01Teste(), TrailerImportacao}), {Texto("900001")}},
        {"header curto", Arquivo({curto, R01Teste(), TrailerImportacao}), {Texto("900003")}},
        {"outro ano",
         Arquivo({outroAno, R01Teste(), TrailerImportacao}),
         {QString::fromUtf8("Header - Ano de Lançamento do VRQ Inválido")}},
        {"dois headers",
         Arquivo({HeaderTeste(), HeaderTeste(), TrailerImportacao}),
         {Texto("900012")}},
        {"sem R01",
         Arquivo({HeaderTeste(), r02, TrailerImportacao}),
         {Texto("900002"), Texto("900006")}},
        {"vazio", QByteArray(), {Texto("900001")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        caixa.exibidas.clear();
        Importa(c.arquivo);
        EXPECT_EQ(Caixas(), c.caixas);
        EXPECT_EQ(ContaDeclaracoes(), 0);
    }
}

TEST_F(Importacao, LerDisquete_MissingFileShowsItsMessage) {
    CaminhoImportacao = DiretorioPrograma + "/nao-existe.dec";
    LerDisquete();
    EXPECT_EQ(Caixas(), QStringList{Texto("991100")});
}

TEST_F(Importacao, LerDisquete_CreatesTheDeclarationFromR01AndFinalisesIt) {
    QList<int> operacaoNoRecalculo;
    DefineRecalculoDeclaracao([&](int &) {
        operacaoNoRecalculo.append(
            ValorUnico("SELECT In_Operacao FROM DECLARACAO WHERE In_Declaracao = ?",
                       {RegDeclaracao.In_Declaracao})
                .toInt());
    });
    Importa(Arquivo({HeaderTeste(), R01Teste(), TrailerImportacao}));
    DefineRecalculoDeclaracao({});
    EXPECT_EQ(Caixas(), QStringList{Texto("900005")});
    ASSERT_EQ(ContaDeclaracoes(), 1);
    EXPECT_EQ(operacaoNoRecalculo, QList<int>{OperacaoImportacao});
    QSqlQuery q = Executa("SELECT In_Declaracao, In_Operacao, In_Decla_Excluida, In_Importacao, "
                          "Nu_CNPJ, In_Forma_Tributacao, In_Forma_Apuracao, In_Trimestres_Real, "
                          "Da_Evento, Nu_RecDecRetificada, In_PisPasepCofinsRegimeCumulativo "
                          "FROM DECLARACAO");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), IdDeclaracaoImportada);
    EXPECT_EQ(q.value(1).toInt(), OperacaoNormal);
    EXPECT_EQ(q.value(2).toInt(), 0);
    EXPECT_EQ(q.value(3).toString(), "1");
    EXPECT_EQ(q.value(4).toString(), "11222333000181");
    EXPECT_EQ(q.value(5).toString(), "1");
    EXPECT_EQ(q.value(6).toString(), "2");
    EXPECT_EQ(q.value(7).toString(), "1111");
    EXPECT_EQ(q.value(8).toString(), "00000000");
    EXPECT_EQ(q.value(9).toString().trimmed(), "");
    EXPECT_EQ(q.value(10).toString(), "2");
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?",
                         {IdDeclaracaoImportada})
                  .toInt(),
              1);
    EXPECT_FALSE(ImportacaoRejeitada);
}

TEST_F(Importacao, LerDisquete_CountsEmptyLinesAndFindsTheRecordAfterAShortOne) {
    const QByteArray desconhecido = "R99 " + QByteArray(20, '0');
    const QByteArray malformado = "X01 " + QByteArray(20, '0');
    const QByteArray fiscais = "R80 " + QByteArray(20, '0');
    QByteArray arquivo = Arquivo({HeaderTeste(), R01Teste()});
    arquivo += "\r\n\r\n";
    arquivo += Arquivo({desconhecido, malformado, fiscais, "R81 0", "R88 0", TrailerImportacao});
    Importa(arquivo);
    EXPECT_EQ(Erros(IdDeclaracaoImportada),
              (QStringList{"00005|R99|01|900010|4", "00006|X01|01|900240|4"}));
}

TEST_F(Importacao, LerDisquete_SecondR01AndHeaderAreSkippedWithAnError) {
    Importa(Arquivo({HeaderTeste(), R01Teste(), R01Teste({{4, "99888777000100"}}), HeaderTeste(),
                     TrailerImportacao}));
    EXPECT_EQ(Erros(IdDeclaracaoImportada),
              (QStringList{"00003|R01|01|900015|4", "00004|ZOVI2005|01|900015|4"}));
    EXPECT_EQ(ValorUnico("SELECT Nu_CNPJ FROM DECLARACAO").toString(), "11222333000181");
}

TEST_F(Importacao, LerDisquete_RefusedR01LeavesItsErrorsAndTheTemporaryRow) {
    Importa(Arquivo({HeaderTeste(), R01Teste({{4, "11222333000262"}}), TrailerImportacao}));
    EXPECT_TRUE(ImportacaoRejeitada);
    ASSERT_NE(DeclaracaoTemporaria, 0);
    EXPECT_EQ(Erros(DeclaracaoTemporaria), QStringList{"00002|R01|04|900240|2"});
    EXPECT_EQ(Caixas(), QStringList{Texto("900006")});
    EXPECT_EQ(ValorUnico("SELECT In_Operacao FROM DECLARACAO WHERE In_Declaracao = ?",
                         {DeclaracaoTemporaria})
                  .toInt(),
              OperacaoTemporaria);
}

TEST_F(Importacao, LerDisquete_ShortR01IsRecordedAndRefused) {
    QByteArray r01 = R01Teste();
    r01.chop(1);
    Importa(Arquivo({HeaderTeste(), r01, TrailerImportacao}));
    EXPECT_TRUE(ImportacaoRejeitada);
    EXPECT_EQ(Erros(DeclaracaoTemporaria), QStringList{"00002|R01||900030|4"});
}

TEST_F(Importacao, LerDisquete_AsteriskInR01ShowsTheCharacterMessage) {
    Importa(Arquivo({HeaderTeste(), R01Teste({{2, "*"}}), TrailerImportacao}));
    EXPECT_EQ(Caixas(), (QStringList{"R01 - " + Texto("900007"), Texto("900006")}));
}

TEST_F(Importacao, LerDisquete_EventDateTakesTheYear2005) {
    Importa(Arquivo({HeaderTeste(),
                     R01Teste({{5, "1"}, {8, "3"}, {9, "1506"}, {11, "1506"}, {26, "0"}}),
                     TrailerImportacao}));
    EXPECT_EQ(Caixas(), QStringList{Texto("900005")});
    EXPECT_EQ(ValorUnico("SELECT Da_Evento FROM DECLARACAO").toString(), "15062005");
}

class Substituicao : public teste::TesteImportacao {
protected:
    void SetUp() override {
        TesteImportacao::SetUp();
        antiga = teste::InsereDeclaracao(OperacaoNormal, 0, "11222333000181");
        Executa("UPDATE DECLARACAO SET In_Situacao_Declaracao = '0', In_Retificadora = '0' "
                "WHERE In_Declaracao = ?",
                {antiga});
        teste::InsereLinha("Chaves_TXT", {{"In_Declaracao", antiga}, {"Co_Chave", "R37"}});
    }

    QString Marcas(qint32 chave) const {
        QSqlQuery q = Executa("SELECT In_Operacao, In_Decla_Excluida FROM DECLARACAO WHERE "
                              "In_Declaracao = ?",
                              {chave});
        return q.next() ? q.value(0).toString() + "/" + q.value(1).toString() : QString("-");
    }

    qint32 antiga = 0;
};

TEST_F(Substituicao, No_LeavesEverythingButTheKeys) {
    const QStringList antes = teste::DespejaTabela("DECLARACAO");
    caixa.Responde(Caixa::RespNao);
    Importa(Arquivo({HeaderTeste(), R01Teste(), TrailerImportacao}));
    EXPECT_EQ(teste::DespejaTabela("DECLARACAO"), antes);
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM Chaves_TXT").toInt(), 0);
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM ERRO_PENDENCIA").toInt(), 0);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(caixa.exibidas[0].texto.startsWith(QString::fromUtf8("Já existe")));
}

TEST_F(Substituicao, Yes_ReplacesTheListedDeclaration) {
    caixa.Responde(Caixa::RespSim);
    Importa(Arquivo({HeaderTeste(), R01Teste(), TrailerImportacao}));
    EXPECT_EQ(Marcas(antiga), "-");
    EXPECT_EQ(Marcas(IdDeclaracaoImportada), "0/0");
    EXPECT_EQ(ContaDeclaracoes(), 1);
}

TEST_F(Substituicao, AFinishGivenUpKeepsTheRecordsForTheRepairAndUndoesItsOwnWrites) {
    // The recalculation writes and then fails; the user gives up on the error.
    DefineRecalculoDeclaracao([](int &) {
        Executa("UPDATE DECLARACAO SET Nu_CNPJ = '99888777000100' WHERE In_Declaracao = ?",
                {IdDeclaracaoImportada});
        throw ErroZovi(Erro::ErroBanco, "falha no recálculo");
    });
    caixa.Responde(Caixa::RespSim);
    caixa.Responde(Caixa::RespNao);
    Importa(Arquivo({HeaderTeste(), R01Teste(), TrailerImportacao}));
    DefineRecalculoDeclaracao({});
    const qint32 nova = IdDeclaracaoImportada;
    EXPECT_FALSE(Caixas().contains(Texto("900005")));
    EXPECT_EQ(Marcas(antiga), QString("%1/%2").arg(OperacaoSubstituida).arg(nova));
    EXPECT_EQ(Marcas(nova), QString("%1/%2").arg(OperacaoImportacao).arg(antiga));
    EXPECT_EQ(ValorUnico("SELECT Nu_CNPJ FROM DECLARACAO WHERE In_Declaracao = ?", {nova})
                  .toString(),
              "11222333000181");

    DialogoImportacao::RemoveImportacoesInacabadas();
    EXPECT_EQ(Marcas(nova), "-");
    EXPECT_EQ(Marcas(antiga), "0/0");
}

TEST_F(Substituicao, AnotherCnpjInR02StopsAndClosingTheDialogGivesTheOldOneBack) {
    // A reader of R02 as the sheet readers plug in: read and checked, nothing stored.
    DefineLeitorRegistro("R02", [](int &) { Obtem_Registro_TXT(); });
    caixa.Responde(Caixa::RespSim);
    QByteArray r02 = "R02 0000" + QByteArray(333, ' ');
    r02.replace(8, 16,
                "99888777000100"
                "00");
    Importa(Arquivo({HeaderTeste(), R01Teste(), r02, TrailerImportacao}));
    DefineLeitorRegistro("R02", {});
    EXPECT_TRUE(CNPJDivergente);
    EXPECT_EQ(Caixas().last(), Texto("900006"));
    const qint32 nova = IdDeclaracaoImportada;
    EXPECT_EQ(Marcas(antiga), QString("%1/%2").arg(OperacaoSubstituida).arg(nova));
    EXPECT_EQ(Marcas(nova), QString("%1/%2").arg(OperacaoImportacao).arg(antiga));
    EXPECT_EQ(Erros(nova), QStringList{"00003|R02|04|900190|2"});

    DialogoImportacao::RemoveImportacoesInacabadas();
    EXPECT_EQ(Marcas(nova), "-");
    EXPECT_EQ(Marcas(antiga), "0/0");
    EXPECT_EQ(teste::TabelasComLinhasDaDeclaracao(nova), QStringList{});
}

TEST_F(Substituicao, RowsBeingReplacedOrUnfinishedAreNotOffered) {
    for (int operacao : {OperacaoImportacao, OperacaoTemporaria, OperacaoSubstituida}) {
        SCOPED_TRACE(operacao);
        Executa("UPDATE DECLARACAO SET In_Operacao = ? WHERE In_Declaracao = ?",
                {operacao, antiga});
        caixa.exibidas.clear();
        Importa(Arquivo({HeaderTeste(), R01Teste(), TrailerImportacao}));
        EXPECT_EQ(Caixas(), QStringList{Texto("900005")});
        Executa("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {IdDeclaracaoImportada});
    }
}

} // namespace
} // namespace zovi
