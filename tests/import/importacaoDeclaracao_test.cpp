/*
 * Feeds LerDisquete, and in places the import dialog, with small hand-built files and with one
 * fully filled declaration, then checks the message boxes, the error rows and the rows left in
 * DECLARACAO. Answers to the boxes are queued before the import that asks for them, and results
 * are read back from leitura, caixa and the database. While a replacement is under way the old row
 * is marked OperacaoSubstituida and the new one OperacaoImportacao, each holding the other's key
 * in In_Decla_Excluida. A finished import deletes the old row; RemoveImportacoesInacabadas deletes
 * an unfinished new one and gives the old one back. The recalculation and the record readers are
 * plugged in from outside the fixture, so a test that sets one puts back an empty one.
 */
#include "delivery/gravacaoDeclaracao.h"
#include "fileformat/validacaoArquivo.h"
#include "fileformat/valoresControle.h"
#include "import/dialogoImportacao.h"
#include "import/errosImportacao.h"
#include "import/importacaoDeclaracao.h"
#include "import/leituraEmCurso.h"
#include "import/records/leituraRegistros.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/marcadores.h"
#include "store/mensagens.h"
#include "store/tabelasDeclaracao.h"
#include "support/idaVoltaTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"
#include "support/declaracoesTeste.h"
#include "support/despejoDeclaracao.h"
#include "support/gravacaoSemTela.h"
#include "support/importacaoTeste.h"
#include "support/linhasTeste.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <functional>

namespace zovi {
namespace {

using teste::ArquivoConferido;
using teste::HeaderTeste;
using teste::R01Teste;

// Expected texts are built from the program's own messages, so the tests pin which message appears
// and not its wording.
QString Texto(const char *codigo) {
    return MontaTextoMensagem(TextoMensagem(codigo));
}

// The same trailer serves files with and without control values; what differs is the helper that
// joins the lines, ArquivoConferido or teste::Arquivo.
const QByteArray TrailerImportacao = "T9" + QByteArray(100, '0');

class Importacao : public teste::TesteImportacao {};

TEST_F(Importacao, LerDisquete_RefusesBadFilesBeforeAnyRow) {
    QByteArray curto = HeaderTeste();
    curto.chop(1);
    QByteArray outroAno = HeaderTeste();
    // The year takes bytes 8 to 11 of the header, after the four letters and four blanks, so this
    // changes nothing else and the file can be refused for its year alone.
    outroAno.replace(8, 4, "2004");
    const QByteArray r02 = "R02 0000" + QByteArray(333, '0');
    struct Caso {
        const char *nome;
        QByteArray arquivo;
        QStringList caixas;
    };
    // The "sigla" header as given is also far too short, yet the box expected is not the one of
    // "header curto": the opening letters are checked before the length. An empty file fails that
    // same first check. Where the R01 is missing, two boxes are expected, the cause and then the
    // refusal.
    const QList<Caso> casos = {
        {"sigla",
         ArquivoConferido({"XOVI    2005", R01Teste(), TrailerImportacao}),
         {Texto("900001")}},
        {"header curto",
         ArquivoConferido({curto, R01Teste(), TrailerImportacao}),
         {Texto("900003")}},
        {"outro ano",
         ArquivoConferido({outroAno, R01Teste(), TrailerImportacao}),
         {QString::fromUtf8("Header - Ano de Lançamento do VRQ Inválido")}},
        {"dois headers",
         ArquivoConferido({HeaderTeste(), HeaderTeste(), TrailerImportacao}),
         {Texto("900012")}},
        {"sem R01",
         ArquivoConferido({HeaderTeste(), r02, TrailerImportacao}),
         {Texto("900002"), Texto("900006")}},
        {"vazio", QByteArray(), {Texto("900001")}},
        {"sem valores de controle",
         teste::Arquivo({HeaderTeste(), R01Teste(), TrailerImportacao}),
         {Texto("900004")}},
    };
    // The cases share one database, so the boxes are cleared before each, and a row left by one
    // case would also fail the count of those after it.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        caixa.exibidas.clear();
        Importa(c.arquivo);
        EXPECT_EQ(Caixas(), c.caixas);
        EXPECT_EQ(ContaDeclaracoes(), 0);
    }
}

// A file larger than any declaration file is refused as damaged, however it begins, and nothing
// of it is kept: it is not read (read whole, a file of gigabytes would take the memory).
TEST_F(Importacao, LerDisquete_RefusesAFileLargerThanAnyDeclaration) {
    const QString caminho = DiretorioPrograma + "/enorme.dec";
    {
        // The inner block closes the file, which writes out its buffer, before LerDisquete opens
        // the same path.
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        // The beginning is a well-formed file, which leaves the size as the reason for the
        // refusal. One byte over the limit is the smallest size that must be refused.
        arquivo.write(ArquivoConferido({HeaderTeste(), R01Teste(), TrailerImportacao}));
        // Sparse: the disk holds the beginning alone.
        ASSERT_TRUE(arquivo.resize(TamanhoMaximoArquivoDeclaracao + 1));
    }
    leitura.CaminhoImportacao = caminho;
    LerDisquete(leitura);
    QFile::remove(caminho);
    EXPECT_EQ(Caixas(), QStringList{Texto("900004")});
    EXPECT_EQ(ContaDeclaracoes(), 0);
    // An empty buffer shows that the size was tested before the content was kept.
    EXPECT_TRUE(leitura.ConteudoImportacao.isEmpty());
}

TEST_F(Importacao, LerDisquete_MissingFileShowsItsMessage) {
    leitura.CaminhoImportacao = DiretorioPrograma + "/nao-existe.dec";
    LerDisquete(leitura);
    EXPECT_EQ(Caixas(), QStringList{Texto("991100")});
}

TEST_F(Importacao, LerDisquete_CreatesTheDeclarationFromR01AndFinalisesIt) {
    QList<int> operacaoNoRecalculo;
    // The hook notes In_Operacao at the moment of the recalculation. It looks the row up through
    // RegDeclaracao, so the test also needs the new declaration to be the current one by then.
    DefineRecalculoDeclaracao([&](int &) {
        operacaoNoRecalculo.append(
            ValorUnico("SELECT In_Operacao FROM DECLARACAO WHERE In_Declaracao = ?",
                       {RegDeclaracao.In_Declaracao})
                .toInt());
    });
    Importa(ArquivoConferido({HeaderTeste(), R01Teste(), TrailerImportacao}));
    // The hook refers to a local list of this test and must be unplugged before the list goes out
    // of scope.
    DefineRecalculoDeclaracao({});
    EXPECT_EQ(Caixas(), QStringList{Texto("900005")});
    ASSERT_EQ(ContaDeclaracoes(), 1);
    // One element means that the recalculation ran once, with the row still marked as being
    // imported; the change to OperacaoNormal checked below therefore comes after it.
    EXPECT_EQ(operacaoNoRecalculo, QList<int>{OperacaoImportacao});
    QSqlQuery q = Executa("SELECT In_Declaracao, In_Operacao, In_Decla_Excluida, In_Importacao, "
                          "Nu_CNPJ, In_Forma_Tributacao, In_Forma_Apuracao, In_Trimestres_Real, "
                          "Da_Evento, Nu_RecDecRetificada, In_PisPasepCofinsRegimeCumulativo "
                          "FROM DECLARACAO");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), leitura.IdDeclaracaoImportada);
    EXPECT_EQ(q.value(1).toInt(), OperacaoNormal);
    EXPECT_EQ(q.value(2).toInt(), 0);
    EXPECT_EQ(q.value(3).toString(), "1");
    EXPECT_EQ(q.value(4).toString(), "11222333000181");
    EXPECT_EQ(q.value(5).toString(), "1");
    EXPECT_EQ(q.value(6).toString(), "2");
    EXPECT_EQ(q.value(7).toString(), "1111");
    EXPECT_EQ(q.value(8).toString(), "00000000");
    // Trimmed, so that an empty column and one filled with blanks both pass.
    EXPECT_EQ(q.value(9).toString().trimmed(), "");
    EXPECT_EQ(q.value(10).toString(), "2");
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?",
                         {leitura.IdDeclaracaoImportada})
                  .toInt(),
              1);
    EXPECT_FALSE(leitura.ImportacaoRejeitada);
}

TEST_F(Importacao, LerDisquete_NumbersErrorRowsByLineAndFindsTheRecordAfterAShortOne) {
    const QByteArray desconhecido = "R99 " + QByteArray(20, '0');
    const QByteArray malformado = "X01 " + QByteArray(20, '0');
    const QByteArray fiscais = "R80 " + QByteArray(20, '0');
    // Short records: the type, one character and the check value.
    const QByteArray curto = "0" + QByteArray(TamanhoValorControle, '0');
    Importa(ArquivoConferido({HeaderTeste(), R01Teste(), desconhecido, malformado, fiscais,
                              "R81 " + curto, "R88 " + curto, TrailerImportacao}));
    EXPECT_EQ(Erros(leitura.IdDeclaracaoImportada),
              (QStringList{"00003|R99|01|900010|4", "00004|X01|01|900240|4"}));
}

TEST_F(Importacao, LerDisquete_SecondR01AndHeaderAreSkippedWithAnError) {
    // Two headers at the top of a file refuse it whole, but a header met after the R01 costs only
    // an error row and the import goes on. The second R01 carries another CNPJ so that the check
    // on DECLARACAO can tell that the first one was kept.
    Importa(ArquivoConferido({HeaderTeste(), R01Teste(), R01Teste({{4, "99888777000100"}}),
                              HeaderTeste(), TrailerImportacao}));
    EXPECT_EQ(Erros(leitura.IdDeclaracaoImportada),
              (QStringList{"00003|R01|01|900015|4", "00004|ZOVI2005|01|900015|4"}));
    EXPECT_EQ(ValorUnico("SELECT Nu_CNPJ FROM DECLARACAO").toString(), "11222333000181");
}

TEST_F(Importacao, LerDisquete_RefusedR01LeavesItsErrorsAndTheTemporaryRow) {
    // The check digits of 11222333000262 are right: the weighted sums are 104 and 119, with
    // remainders 5 and 9 by 11, giving 6 and 2. What differs from the accepted CNPJ is the branch
    // number, 0002 in place of 0001, so the refusal of field 04 does not come from a wrong digit.
    Importa(
        ArquivoConferido({HeaderTeste(), R01Teste({{4, "11222333000262"}}), TrailerImportacao}));
    EXPECT_TRUE(leitura.ImportacaoRejeitada);
    // A refused R01 yields no imported declaration, so its errors are stored under the key of the
    // temporary row, which has to outlive the import for them to be read.
    ASSERT_NE(leitura.DeclaracaoTemporaria, 0);
    EXPECT_EQ(Erros(leitura.DeclaracaoTemporaria), QStringList{"00002|R01|04|900240|2"});
    EXPECT_EQ(Caixas(), QStringList{Texto("900006")});
    EXPECT_EQ(ValorUnico("SELECT In_Operacao FROM DECLARACAO WHERE In_Declaracao = ?",
                         {leitura.DeclaracaoTemporaria})
                  .toInt(),
              OperacaoTemporaria);
}

TEST_F(Importacao, LerDisquete_ShortR01IsRecordedAndRefused) {
    QByteArray r01 = R01Teste();
    r01.chop(1);
    Importa(ArquivoConferido({HeaderTeste(), r01, TrailerImportacao}));
    EXPECT_TRUE(leitura.ImportacaoRejeitada);
    // The field column is empty because the error concerns the length of the whole record and not
    // one field.
    EXPECT_EQ(Erros(leitura.DeclaracaoTemporaria), QStringList{"00002|R01||900030|4"});
}

TEST_F(Importacao, LerDisquete_AsteriskInR01ShowsTheCharacterMessage) {
    Importa(ArquivoConferido({HeaderTeste(), R01Teste({{2, "*"}}), TrailerImportacao}));
    // The message about the character names its record in front; the general refusal follows in a
    // box of its own.
    EXPECT_EQ(Caixas(), (QStringList{"R01 - " + Texto("900007"), Texto("900006")}));
}

TEST_F(Importacao, LerDisquete_EventDateTakesTheYear2005) {
    Importa(ArquivoConferido({HeaderTeste(),
                              R01Teste({{5, "1"}, {8, "3"}, {9, "1506"}, {11, "1506"}, {26, "0"}}),
                              TrailerImportacao}));
    EXPECT_EQ(Caixas(), QStringList{Texto("900005")});
    // The record brings day and month alone: "1506" is stored as "15062005". Without an event the
    // column holds eight zeros, as the test of the plain R01 shows.
    EXPECT_EQ(ValorUnico("SELECT Da_Evento FROM DECLARACAO").toString(), "15062005");
}

// Starts each test with a listed declaration that has the CNPJ of R01Teste, so that importing that
// R01 raises the question whether to replace it.
class Substituicao : public teste::TesteImportacao {
protected:
    void SetUp() override {
        TesteImportacao::SetUp();
        antiga = teste::InsereDeclaracao(OperacaoNormal, 0, "11222333000181");
        Executa("UPDATE DECLARACAO SET In_Situacao_Declaracao = '0', In_Retificadora = '0' "
                "WHERE In_Declaracao = ?",
                {antiga});
        // A key left from before lets the test of the refused replacement show that Chaves_TXT is
        // emptied even when the answer is No.
        teste::InsereLinha("Chaves_TXT", {{"In_Declaracao", antiga}, {"Co_Chave", "R37"}});
    }

    // Gives operation and linked key as "operation/key", or "-" when the row is gone, so a deleted
    // declaration is told from a hidden one. "0/0" is a normal declaration linked to no other.
    QString Marcas(qint64 chave) const {
        QSqlQuery q = Executa("SELECT In_Operacao, In_Decla_Excluida FROM DECLARACAO WHERE "
                              "In_Declaracao = ?",
                              {chave});
        return q.next() ? q.value(0).toString() + "/" + q.value(1).toString() : QString("-");
    }

    qint64 antiga = 0;
};

TEST_F(Substituicao, No_LeavesEverythingButTheKeys) {
    const QStringList antes = teste::DespejaTabela("DECLARACAO");
    caixa.Responde(Caixa::RespNao);
    Importa(ArquivoConferido({HeaderTeste(), R01Teste(), TrailerImportacao}));
    // The whole table is compared, so neither a mark on the old row nor a leftover new row would
    // pass.
    EXPECT_EQ(teste::DespejaTabela("DECLARACAO"), antes);
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM Chaves_TXT").toInt(), 0);
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM ERRO_PENDENCIA").toInt(), 0);
    // The question is the single box: after a No the import ends without a closing message.
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(caixa.exibidas[0].texto.startsWith(QString::fromUtf8("Já existe")));
}

TEST_F(Substituicao, Yes_ReplacesTheListedDeclaration) {
    caixa.Responde(Caixa::RespSim);
    Importa(ArquivoConferido({HeaderTeste(), R01Teste(), TrailerImportacao}));
    EXPECT_EQ(Marcas(antiga), "-");
    EXPECT_EQ(Marcas(leitura.IdDeclaracaoImportada), "0/0");
    EXPECT_EQ(ContaDeclaracoes(), 1);
}

TEST_F(Substituicao, AFinishGivenUpKeepsTheRecordsForTheRepairAndUndoesItsOwnWrites) {
    // The recalculation writes and then fails; the user gives up on the error.
    DefineRecalculoDeclaracao([&](int &) {
        // This write must be seen to disappear: it puts a CNPJ other than the R01's into the new
        // row just before the failure.
        Executa("UPDATE DECLARACAO SET Nu_CNPJ = '99888777000100' WHERE In_Declaracao = ?",
                {leitura.IdDeclaracaoImportada});
        throw ErroZovi(Erro::ErroBanco, "falha no recálculo");
    });
    caixa.Responde(Caixa::RespSim);
    // The first answer accepts the replacement, the second gives up at the error raised by the
    // recalculation. They are used in the order queued.
    caixa.Responde(Caixa::RespNao);
    Importa(ArquivoConferido({HeaderTeste(), R01Teste(), TrailerImportacao}));
    DefineRecalculoDeclaracao({});
    const qint64 nova = leitura.IdDeclaracaoImportada;
    EXPECT_FALSE(Caixas().contains(Texto("900005")));
    // Both rows must still point at each other, since the repair below needs the link to know
    // which declaration to give back.
    EXPECT_EQ(Marcas(antiga), QString("%1/%2").arg(OperacaoSubstituida).arg(nova));
    EXPECT_EQ(Marcas(nova), QString("%1/%2").arg(OperacaoImportacao).arg(antiga));
    // The R01's CNPJ is back, while the row itself remains: the writes of the finish are undone
    // apart from those of the records read before it.
    EXPECT_EQ(
        ValorUnico("SELECT Nu_CNPJ FROM DECLARACAO WHERE In_Declaracao = ?", {nova}).toString(),
        "11222333000181");

    DialogoImportacao::RemoveImportacoesInacabadas();
    EXPECT_EQ(Marcas(nova), "-");
    EXPECT_EQ(Marcas(antiga), "0/0");
}

TEST_F(Substituicao, AnotherCnpjInR02StopsAndClosingTheDialogGivesTheOldOneBack) {
    // A reader of R02 as the sheet readers plug in: read and checked, nothing stored.
    DefineLeitorRegistro("R02",
                         [&](LeituraEmCurso &leitura, int &) { Obtem_Registro_TXT(leitura); });
    caixa.Responde(Caixa::RespSim);
    QByteArray r02 = "R02 0000" + QByteArray(333, ' ');
    // Bytes 8 to 23 of the R02 take the 14 digits of the CNPJ and two more; the remaining fields
    // stay blank. The CNPJ differs from the R01's, which is what stops the import.
    r02.replace(8, 16,
                "99888777000100"
                "00");
    Importa(ArquivoConferido({HeaderTeste(), R01Teste(), r02, TrailerImportacao}));
    // The reader is unplugged before the checks, so a failed assertion cannot leave it active for
    // a later test.
    DefineLeitorRegistro("R02", {});
    EXPECT_TRUE(leitura.CNPJDivergente);
    EXPECT_EQ(Caixas().last(), Texto("900006"));
    const qint64 nova = leitura.IdDeclaracaoImportada;
    EXPECT_EQ(Marcas(antiga), QString("%1/%2").arg(OperacaoSubstituida).arg(nova));
    EXPECT_EQ(Marcas(nova), QString("%1/%2").arg(OperacaoImportacao).arg(antiga));
    EXPECT_EQ(Erros(nova), QStringList{"00003|R02|04|900190|2"});

    DialogoImportacao::RemoveImportacoesInacabadas();
    EXPECT_EQ(Marcas(nova), "-");
    EXPECT_EQ(Marcas(antiga), "0/0");
    // The repair has to clear every table of the stopped declaration, its error row included, and
    // not just DECLARACAO.
    EXPECT_EQ(teste::TabelasComLinhasDaDeclaracao(nova), QStringList{});
}

// An import that stopped keeps the declaration it replaces hidden until the dialog closes; the
// next import in the same dialog still finds that declaration and replaces it, so that closing
// the dialog leaves one declaration of the identity, not the old one given back beside the new.
TEST_F(Substituicao, AfterAStoppedImportTheNextOneInTheDialogReplacesTheSameDeclaration) {
    // The dialog's run reads in a state of its own: the reader tells what the R02 found.
    bool divergente = false;
    DefineLeitorRegistro("R02", [&](LeituraEmCurso &leitura, int &) {
        Obtem_Registro_TXT(leitura);
        divergente = leitura.CNPJDivergente;
    });
    QByteArray r02 = "R02 0000" + QByteArray(333, ' ');
    r02.replace(8, 16,
                "99888777000100"
                "00");
    const auto escreve = [](const QString &nome, const QByteArray &bytes) {
        QFile arquivo(QDir(DiretorioPrograma).filePath(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(bytes);
    };
    escreve("parada.dec", ArquivoConferido({HeaderTeste(), R01Teste(), r02, TrailerImportacao}));
    escreve("boa.dec", ArquivoConferido({HeaderTeste(), R01Teste(), TrailerImportacao}));
    // Importa of the dialog takes folder and file name, and does not fill the fixture's leitura;
    // hence the flag set by the reader above.
    DialogoImportacao dialogo([](qint64) {});
    caixa.Responde(Caixa::RespSim);
    dialogo.Importa(DiretorioPrograma, "parada.dec");
    DefineLeitorRegistro("R02", {});
    // Without a stopped first import the rest would merely test an ordinary replacement, so the
    // test ends here if the R02 was not found divergent.
    ASSERT_TRUE(divergente);

    caixa.exibidas.clear();
    caixa.Responde(Caixa::RespSim);
    dialogo.Importa(DiretorioPrograma, "boa.dec");
    ASSERT_FALSE(Caixas().isEmpty());
    // The question must come again although the old declaration is hidden as OperacaoSubstituida
    // at this point. Were it missed, the second import would finish as if there were nothing to
    // replace.
    EXPECT_TRUE(Caixas().first().startsWith(QString::fromUtf8("Já existe")))
        << Caixas().join(" / ").toStdString();
    EXPECT_EQ(Caixas().last(), Texto("900005"));
    EXPECT_EQ(Marcas(antiga), "-");

    // After a finished replacement the repair must find nothing to give back: a single row with
    // "0|0" remains.
    DialogoImportacao::RemoveImportacoesInacabadas();
    EXPECT_EQ(teste::DespejaTabela("DECLARACAO", {"In_Operacao", "In_Decla_Excluida"}),
              QStringList{"0|0"});
}

TEST_F(Substituicao, RowsBeingReplacedOrUnfinishedAreNotOffered) {
    for (int operacao : {OperacaoImportacao, OperacaoTemporaria, OperacaoSubstituida}) {
        SCOPED_TRACE(operacao);
        Executa("UPDATE DECLARACAO SET In_Operacao = ? WHERE In_Declaracao = ?",
                {operacao, antiga});
        caixa.exibidas.clear();
        Importa(ArquivoConferido({HeaderTeste(), R01Teste(), TrailerImportacao}));
        // The closing message alone means that no question was asked, though the row has the same
        // CNPJ as the file.
        EXPECT_EQ(Caixas(), QStringList{Texto("900005")});
        // The finished import is itself a listed declaration; left in place, it would raise the
        // question in the next round.
        Executa("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {leitura.IdDeclaracaoImportada});
    }
}

// A declaration file damaged after it was written is refused whole before the import writes
// anything: the declaration it would replace stays as it was. The fully filled declaration is
// stored and written to its file, which the cases damage.
class ArquivoDanificado : public teste::TesteImportacao {
protected:
    void SetUp() override {
        TesteImportacao::SetUp();
        teste::PreparaMotorFichas();
        CarregaTabelasFichas();
        chave = teste::CriaDeclaracaoCheiaImportavel();
        escrito = teste::GravaDeclaracaoRecalculada(chave);
        ASSERT_FALSE(escrito.isEmpty());
        LimpaDeclaracaoCorrente();
        // Cuts the file into lines that keep their CR LF, so that joining them gives back the same
        // bytes and their sizes add up to file positions. The loop counts on the last line ending
        // in CR LF too.
        for (qsizetype inicio = 0; inicio < escrito.size();) {
            const qsizetype fim = escrito.indexOf("\r\n", inicio) + 2;
            linhas.append(escrito.sliced(inicio, fim - inicio));
            inicio = fim;
        }
        // A record about half-way down, well inside the sheets.
        meio = linhas.size() / 2;
        caixa.exibidas.clear();
    }

    // Byte position of the first byte of line n (from 0).
    qsizetype InicioLinha(qsizetype n) const {
        qsizetype p = 0;
        for (qsizetype i = 0; i < n; ++i)
            p += linhas[i].size();
        return p;
    }
    // Gives the first line with this beginning, or -1. The test compares the results with
    // positions further up the file, which also rules out the -1.
    qsizetype Linha(const QByteArray &inicio) const {
        for (qsizetype n = 0; n < linhas.size(); ++n)
            if (linhas[n].startsWith(inicio))
                return n;
        return -1;
    }
    // The file with the byte at p changed as hard to see as can be: a digit into another digit.
    QByteArray Troca(qsizetype p) const {
        // A '4' becomes '5', while a '9' or anything that is not a digit becomes '0', so the byte
        // always changes and the length never does.
        QByteArray bytes = escrito;
        const char original = bytes[p];
        bytes[p] = original >= '0' && original <= '8' ? char(original + 1) : '0';
        if (bytes[p] == original)
            bytes[p] = '1';
        return bytes;
    }
    // The file with its lines changed by editar.
    QByteArray Linhas(const std::function<void(QList<QByteArray> &)> &editar) const {
        // Edits a copy, so each case starts from the undamaged lines.
        QList<QByteArray> l = linhas;
        editar(l);
        return l.join();
    }

    qint64 chave = 0;
    QByteArray escrito;
    QList<QByteArray> linhas; // each with its CR LF
    qsizetype meio = 0;
};

TEST_F(ArquivoDanificado, LerDisquete_RefusesTheDamagedFileAndLeavesTheDeclarationItReplaces) {
    const QStringList despejoAntes = teste::DespejoDeclaracao(chave);
    const QStringList marcasAntes = teste::DespejaTabela("DECLARACAO");
    ASSERT_GT(despejoAntes.size(), 1000);
    const qsizetype t9 = Linha("T9");
    // The cases touch the lines meio and meio + 1, and both have to be records before the trailer.
    ASSERT_GT(t9, meio + 1);
    const qsizetype recibo = Linha("REC001");
    ASSERT_GT(recibo, t9);
    const auto corte = [&](double fracao) {
        return escrito.left(qsizetype(escrito.size() * fracao));
    };
    const qsizetype linhaMeio = InicioLinha(meio);
    struct Caso {
        const char *nome;
        QByteArray arquivo;
    };
    // Cutting at the start of line t9 + 1 keeps the trailer whole and drops the receipt records
    // after it. Cutting at linhaMeio leaves only complete lines, so no broken line gives the loss
    // away.
    const QList<Caso> casos = {
        {"cortado a 10 %", corte(0.10)},
        {"cortado a 52 %", corte(0.52)},
        {"cortado a 75 %", corte(0.75)},
        {"cortado a 94 %", corte(0.94)},
        {"cortado no fim de uma linha", escrito.left(linhaMeio)},
        {"cortado depois do trailer", escrito.left(InicioLinha(t9 + 1))},
        {"sem o último CR LF", escrito.chopped(2)},
        {"algarismo trocado num registro", Troca(linhaMeio + 20)},
        {"byte trocado no header", Troca(150)},
        {"valor de controle trocado", Troca(InicioLinha(meio + 1) - 3)},
        {"byte trocado no recibo", Troca(InicioLinha(recibo) + 30)},
        {"CR trocado",
         [&] {
             QByteArray b = escrito;
             // The start of the next line less 2 is this line's CR; less 3, as in the control
             // value case, is the last byte before it.
             b[InicioLinha(meio + 1) - 2] = ' ';
             return b;
         }()},
        {"linha removida", Linhas([&](QList<QByteArray> &l) { l.removeAt(meio); })},
        {"trailer removido", Linhas([&](QList<QByteArray> &l) { l.removeAt(t9); })},
        {"linha duplicada", Linhas([&](QList<QByteArray> &l) { l.insert(meio, l[meio]); })},
        {"linhas trocadas", Linhas([&](QList<QByteArray> &l) { l.swapItemsAt(meio, meio + 1); })},
        {"linha em branco", Linhas([&](QList<QByteArray> &l) { l.insert(meio, "\r\n"); })},
        {"lixo no meio",
         Linhas([&](QList<QByteArray> &l) { l.insert(meio, "R99 LIXO 0123456789\r\n"); })},
        {"lixo no fim", escrito + "R99 LIXO 0123456789\r\n"},
        {"bytes nulos no fim", escrito + QByteArray(64, '\0')},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Guards the case itself: swapping two equal lines, for instance, would give the written
        // file back and test nothing.
        ASSERT_NE(c.arquivo, escrito);
        caixa.exibidas.clear();
        Importa(c.arquivo);
        EXPECT_EQ(Caixas(), QStringList{Texto("900004")});
        EXPECT_TRUE(leitura.ImportacaoRejeitada);
        // A zero key means that no row was created for the import; a refusal after that point
        // would leave one to clean up.
        EXPECT_EQ(leitura.IdDeclaracaoImportada, 0);
        // This compares the rows of all declarations, and the dump below the contents of the one
        // that could have been replaced.
        EXPECT_EQ(teste::DespejaTabela("DECLARACAO"), marcasAntes);
        EXPECT_EQ(teste::DiferencasDespejo(despejoAntes, teste::DespejoDeclaracao(chave)),
                  QStringList{});
        EXPECT_EQ(Erros(0), QStringList{});
    }

    // The file as written still replaces the declaration, whole.
    caixa.exibidas.clear();
    caixa.Responde(Caixa::RespSim);
    // Shows that the refusals above came from the damage: the same bytes undamaged are accepted
    // over the same declaration.
    Importa(escrito);
    ASSERT_EQ(caixa.exibidas.size(), 2);
    EXPECT_TRUE(caixa.exibidas[0].texto.startsWith(QString::fromUtf8("Já existe")));
    EXPECT_EQ(caixa.exibidas[1].texto, Texto("900005"));
    EXPECT_EQ(ContaDeclaracoes(), 1);
    ASSERT_NE(leitura.IdDeclaracaoImportada, chave);
    // Only the number of dumped lines is compared here; the round trip test compares the values.
    EXPECT_EQ(teste::DespejoDeclaracao(leitura.IdDeclaracaoImportada).size(), despejoAntes.size());
}

// A sheet whose save the closing recalculation cannot make (the database refuses its transported
// values) must not leave the import reported as done with that sheet as the file gave it: the
// finish fails, nothing of the new declaration is listed, and the declaration it replaces comes
// back whole once the dialog closes.
TEST_F(ArquivoDanificado, ASheetTheClosingRecalculationCannotSaveFailsTheFinish) {
    const QStringList despejoAntes = teste::DespejoDeclaracao(chave);
    // Takes a sheet that has transported values in this declaration, so that the recalculation of
    // the imported copy will have to insert there.
    const QString ficha =
        ValorUnico("SELECT min(In_Ficha) FROM TRANSPORTE WHERE In_Declaracao = ?", {chave})
            .toString();
    ASSERT_FALSE(ficha.isEmpty());
    // The trigger refuses inserts for that one sheet and spares the old declaration by its key.
    // Being TEMP, it belongs to this connection and is not stored in the database file. It is
    // created after SetUp has written the file, which it therefore cannot disturb.
    Executa(QString("CREATE TEMP TRIGGER recusa BEFORE INSERT ON TRANSPORTE WHEN "
                    "NEW.In_Declaracao <> %1 AND NEW.In_Ficha = '%2' "
                    "BEGIN SELECT RAISE(ABORT, 'transporte recusado'); END")
                .arg(chave)
                .arg(ficha));
    caixa.Responde(Caixa::RespSim); // replace the declaration
    Importa(escrito);
    Executa("DROP TRIGGER recusa");
    const qint64 nova = leitura.IdDeclaracaoImportada;
    ASSERT_NE(nova, 0);
    // The three boxes are the question, the error naming the sheet in parentheses and the refusal;
    // a closing success message would make the count or the last text fail.
    ASSERT_EQ(caixa.exibidas.size(), 3) << Caixas().join(" / ").toStdString();
    EXPECT_TRUE(caixa.exibidas[1].texto.endsWith("(" + ficha + ")"));
    EXPECT_EQ(caixa.exibidas[2].texto, Texto("900006"));
    // Still marked as being imported, the new row is not a listed declaration, and the repair can
    // recognise it.
    EXPECT_EQ(
        ValorUnico("SELECT In_Operacao FROM DECLARACAO WHERE In_Declaracao = ?", {nova}).toInt(),
        OperacaoImportacao);

    DialogoImportacao::RemoveImportacoesInacabadas();
    // One row is left, under the old key and back to normal operation; the dump compared next
    // shows that its contents came through unchanged.
    EXPECT_EQ(teste::DespejaTabela("DECLARACAO", {"In_Declaracao", "In_Operacao"}),
              QStringList{QString("%1|0").arg(chave)});
    EXPECT_EQ(teste::DiferencasDespejo(despejoAntes, teste::DespejoDeclaracao(chave)),
              QStringList{});
}

} // namespace
} // namespace zovi
