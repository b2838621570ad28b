// Backup file, its writer and the restore.
#include "declarations/exclusaoDeclaracoes.h"
#include "delivery/campoCopia.h"
#include "delivery/copiaSeguranca.h"
#include "delivery/execucaoSeguranca.h"
#include "delivery/restauracaoCopia.h"
#include "platform/bibliotecaVerificacao.h"
#include "platform/escritaSegura.h"
#include "platform/progresso.h"
#include "store/consulta.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/exclusaoDeclaracao.h"
#include "store/marcadores.h"
#include "store/mensagens.h"
#include "support/baseTeste.h"
#include "support/declaracaoArquivoTeste.h"
#include "support/declaracaoCopiaTeste.h"
#include "support/declaracoesTeste.h"
#include "support/espacoLimitado.h"
#include "support/janelaSegurancaMuda.h"
#include "support/arquivosTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <limits>

#include <sys/stat.h>

namespace zovi {
namespace {

using teste::EscreveArquivo;
using teste::LeArquivo;
using JanelaMuda = teste::JanelaSegurancaMuda;

const QString Cnpj = "11222333000181";

// Presses Cancel when the bar reaches a value.
class ProgressoCancelando : public Progresso {
public:
    explicit ProgressoCancelando(int valor, bool *cancela) : valor(valor), cancela(cancela) {}
    void DefineLegenda(const QString &) override {}
    void DefineValor(int v) override {
        if (v >= valor)
            *cancela = true;
    }

private:
    int valor;
    bool *cancela;
};

QSqlRecord Declaracao(qint64 chave) {
    return RegistroDeclaracao(chave);
}

// The rows of one side that the other lacks, for a readable failure.
std::string Diferencas(const QStringList &a, const QStringList &b) {
    QStringList so;
    for (const QString &x : a)
        if (!b.contains(x))
            so.append("- " + x);
    for (const QString &x : b)
        if (!a.contains(x))
            so.append("+ " + x);
    return so.join('\n').toStdString();
}
#define EXPECT_MESMAS_LINHAS(a, b) EXPECT_TRUE((a) == (b)) << Diferencas(a, b)

TEST(CampoCopia, CodificaCadaTipoNaSuaLargura) {
    const ColunaEsquema dbl{"V", "Double"}, moeda{"M", "Currency"}, inteiro{"I", "Integer"},
        longo{"L", "Long"}, logico{"B", "Boolean"}, texto{"T", "Text", 5}, byte{"Y", "Byte"};
    struct Caso {
        ColunaEsquema coluna;
        QVariant valor;
        QByteArray campo;
    } casos[] = {
        {dbl, 1234.5678, "000000000012345678"},
        {dbl, -0.5, "-00000000000005000"},
        {moeda, 12345678LL, "000000000012345678"},
        {moeda, -5000LL, "-00000000000005000"},
        {moeda, QVariant(), "000000000000000000"},
        {inteiro, 3, "000030000"},
        {inteiro, -2, "-00020000"},
        {longo, 42, "0000000042"},
        {longo, -5, "-000000005"},
        {longo, 3000000000LL, "3000000000"}, // a key past 2^31
        {logico, QVariant(), "0"},
        {logico, 1, "1"},
        {texto, QVariant(), "     "},
        {texto, QString::fromUtf8("Ação"), QByteArray("A\xe7\xe3o ")},
        {byte, 7, "007"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo.toStdString());
        EXPECT_EQ(CodificaCampoCopia(c.coluna, c.valor), c.campo);
        const auto lido = DecodificaCampoCopia(c.coluna, c.campo);
        ASSERT_TRUE(lido.has_value());
        if (c.valor.isValid() && c.coluna.tipo != "Double")
            EXPECT_EQ(lido->toString(), c.valor.toString());
    }
}

TEST(CampoCopia, RecusaValorQueNaoCabe) {
    const ColunaEsquema texto{"T", "Text", 4}, inteiro{"I", "Integer"}, longo{"L", "Long"},
        memo{"X", "Memo"}, moeda{"M", "Currency"};
    const std::pair<ColunaEsquema, QVariant> casos[] = {
        {texto, "Longo"},
        {texto, QString::fromUtf8("€")},
        {texto, "a\rb"},
        {texto, "a\nb"},
        {texto, QString("a") + QChar(26)},
        {inteiro, 100000},
        {inteiro, -10000},
        {longo, 10000000000LL},
        {longo, -1000000000LL},
        {moeda, 1000000000000000000LL},
        {memo, "texto"},
    };
    for (const auto &[coluna, valor] : casos)
        EXPECT_THROW(CodificaCampoCopia(coluna, valor), ValorForaDoCampo)
            << valor.toString().toStdString();
}

TEST(CampoCopia, RecusaCampoMalFormado) {
    const ColunaEsquema inteiro{"I", "Integer"}, longo{"L", "Long"}, logico{"B", "Boolean"};
    EXPECT_FALSE(DecodificaCampoCopia(inteiro, "00003000a"));
    EXPECT_FALSE(DecodificaCampoCopia(inteiro, "0000 0000"));
    EXPECT_FALSE(DecodificaCampoCopia(inteiro, "--0000000"));
    EXPECT_FALSE(DecodificaCampoCopia(inteiro, "00030000"));
    EXPECT_FALSE(DecodificaCampoCopia(longo, "99999999999"));
    EXPECT_FALSE(DecodificaCampoCopia(longo, "--00000001"));
    EXPECT_FALSE(DecodificaCampoCopia(logico, "2"));
}

class CopiaSeguranca : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        QtdDeclaracoesSeguranca = 0;
        AnoExercicio = "2005";
        VersaoBase = "ZOVI2005100";
        SegurancaInterrompida = GravacaoCopiaCancelada = RecuperacaoCancelada = false;
        EspacoLivreDestino = 1e12;
    }

    // Writes the declaration's backup and gives its path ("" when none was written).
    QString Grava(qint64 chave, Progresso *progresso = nullptr) {
        double livre = 1e12;
        const int antes = QtdDeclaracoesSeguranca;
        GravaCopiaSeguranca(destino.path(), Declaracao(chave), livre, 1, progresso);
        if (QtdDeclaracoesSeguranca == antes)
            return {};
        QStringList nomes = QDir(destino.filePath(Cnpj.left(8))).entryList(QDir::Files, QDir::Time);
        return nomes.isEmpty() ? QString() : destino.filePath(Cnpj.left(8) + "/" + nomes.first());
    }

    ItemListaCopia Item(const QString &caminho) {
        for (const ItemListaCopia &item : MontaListaCopias(destino.path()))
            if (item.caminho == caminho)
                return item;
        ADD_FAILURE() << "não listada: " << caminho.toStdString();
        return {};
    }

    QStringList Marcadas() {
        return teste::DespejaTabela("DECLARACAO", {"In_Operacao", "In_Decla_Excluida"})
            .filter(QRegularExpression("^(?!0\\|0$)"));
    }

    QTemporaryDir destino;
};

TEST_F(CopiaSeguranca, ArquivoTemCabecalhoCadeiaEFimDoFormato) {
    const qint64 d = teste::MontaDeclaracaoCopia();
    const QString caminho = Grava(d);
    ASSERT_FALSE(caminho.isEmpty());
    EXPECT_EQ(QFileInfo(caminho).fileName(), "ZOVI2005COPSEG00");
    const QByteArray bytes = LeArquivo(caminho);

    const QByteArray cabecalho = bytes.left(bytes.indexOf("\r\n"));
    EXPECT_EQ(cabecalho.size(), 40);
    EXPECT_TRUE(cabecalho.startsWith("00ZOVI2005COPSEG01"));
    EXPECT_EQ(cabecalho.mid(18, 11), VersaoBase.toLatin1());
    // The chain over every line with zeros in columns 30-40 is the number written there.
    QByteArray zerado = bytes;
    zerado.replace(29, 11, "00000000000");
    int32_t crc = 0;
    for (const QByteArray &linha : LinhasCopia(zerado)) {
        const bool fim = linha.startsWith("99");
        crc = Crc32(linha + (fim ? QByteArray(1, 26) : QByteArray("\r\n")), crc);
    }
    EXPECT_EQ(cabecalho.mid(29, 11).trimmed().toLongLong(), crc);
    EXPECT_EQ(cabecalho.mid(29, 1), crc < 0 ? "-" : " ");
    EXPECT_EQ(bytes.right(19), QByteArray("99ZOVI2005COPSEG01") + char(26));
    EXPECT_TRUE(VerificaIntegridadeCopia(caminho));

    // Every balance line follows its establishment's line.
    QByteArray numeros;
    for (const QByteArray &linha : LinhasCopia(bytes))
        numeros += linha.left(2) + " ";
    EXPECT_TRUE(
        numeros.contains("69 70 70 71 71 72 72 73 73 69 70 70 71 71 72 72 73 73 69 70 71 72 73 74"))
        << numeros.constData();
}

// Also for a database used over many years, whose keys are past 2^31.
TEST_F(CopiaSeguranca, IdaEVoltaDeDeclaracaoCompletaTrazCadaLinha) {
    for (const qint64 ultimaChave : {qint64(0), (qint64(1) << 31) + 5}) {
        SCOPED_TRACE(ultimaChave);
        if (ultimaChave)
            teste::ProximaChaveDeclaracaoApos(ultimaChave);
        const qint64 d = teste::MontaDeclaracaoCopia();
        ASSERT_GT(d, ultimaChave);
        const QStringList antes = teste::ConteudoDeclaracao(d);
        ASSERT_GT(antes.size(), 74);
        const QString caminho = Grava(d);
        ASSERT_FALSE(caminho.isEmpty());
        ExcluiDeclaracao(d);

        JanelaMuda janela;
        ExecutaRecuperacaoCopias({Item(caminho)}, janela);
        const QVariant nova = ValorUnico("SELECT In_Declaracao FROM DECLARACAO");
        ASSERT_TRUE(nova.isValid());
        EXPECT_NE(nova.toLongLong(), d);
        EXPECT_MESMAS_LINHAS(antes, teste::ConteudoDeclaracao(nova.toLongLong()));
        EXPECT_TRUE(Marcadas().isEmpty());
        EXPECT_EQ(caixa.exibidas.last().texto,
                  QString::fromUtf8("Declaração recuperada com sucesso."));
        ExcluiDeclaracao(nova.toLongLong());
    }
}

TEST_F(CopiaSeguranca, MesmaDeclaracaoReusaONomeEOutraDaMesmaRaizTomaOSeguinte) {
    const qint64 d = teste::MontaDeclaracaoCopia();
    const QString primeiro = Grava(d);
    caixa.Responde(Caixa::RespSim);
    const QString segundo = Grava(d);
    EXPECT_EQ(segundo, primeiro);
    ASSERT_EQ(caixa.exibidas.size(), 1); // the run, not the writer, tells its end
    EXPECT_TRUE(caixa.exibidas[0].texto.contains("Comércio Exemplo Ação Ltda"))
        << caixa.exibidas[0].texto.toStdString();
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::SimNaoCancela + Caixa::Pergunta);

    Executa("UPDATE DECLARACAO SET In_Retificadora = '1' WHERE In_Declaracao = ?", {d});
    EXPECT_EQ(QFileInfo(Grava(d)).fileName(), "ZOVI2005COPSEG01");

    // No keeps the old file and writes nothing; Cancel stops the run.
    caixa.Responde(Caixa::RespNao);
    EXPECT_EQ(Grava(d), QString());
    EXPECT_FALSE(SegurancaInterrompida);
    caixa.Responde(Caixa::RespCancela);
    Grava(d);
    EXPECT_TRUE(SegurancaInterrompida);
}

TEST_F(CopiaSeguranca, CancelarOuFalharGuardaACopiaAntiga) {
    const qint64 d = teste::MontaDeclaracaoCopia();
    const QString caminho = Grava(d);
    const QByteArray antiga = LeArquivo(caminho);
    Executa("UPDATE TRANSPORTE SET Va_Transporte = 1 WHERE In_Declaracao = ?", {d});

    caixa.Responde(Caixa::RespSim);
    ProgressoCancelando cancela(10, &GravacaoCopiaCancelada);
    EXPECT_EQ(Grava(d, &cancela), QString());
    EXPECT_EQ(caixa.exibidas.last().texto,
              QString::fromUtf8("Gravação da cópia de segurança atual cancelada."));
    EXPECT_EQ(LeArquivo(caminho), antiga);

    // A value that does not fit stops the copy, naming table and column: a child row's too,
    // which is read before its parent's line is written.
    const struct {
        QString tabela, coluna;
    } foraDoCampo[] = {{"DECLARACAO", "No_Nome_Empresarial"},
                       {"IPI_ENTRADAS_SAIDAS_MERC_INS", "NO_MERCADORIA_INSUMO"}};
    for (const auto &c : foraDoCampo) {
        SCOPED_TRACE(c.tabela.toStdString());
        const QString altera = "UPDATE " + c.tabela + " SET " + c.coluna + " = ?";
        const QVariant valor = ValorUnico("SELECT " + c.coluna + " FROM " + c.tabela);
        Executa(altera, {"Linha\nquebrada"});
        caixa.Responde(Caixa::RespSim);
        EXPECT_EQ(Grava(d), QString());
        EXPECT_EQ(caixa.exibidas.last().texto,
                  "O valor do campo " + c.tabela + "." + c.coluna +
                      QString::fromUtf8(" não cabe na cópia de segurança.\nCópia de segurança "
                                        "não gravada."));
        EXPECT_EQ(LeArquivo(caminho), antiga);
        EXPECT_EQ(QDir(QFileInfo(caminho).path()).entryList(QDir::Files).size(), 1);
        Executa(altera, {valor});
    }
}

TEST_F(CopiaSeguranca, CemNomesOcupadosNaoSobrescreveNada) {
    const qint64 d = teste::MontaDeclaracaoCopia();
    for (int i = 0; i < 100; ++i)
        EscreveArquivo(
            destino.filePath(QString("11222333/ZOVI2005COPSEG%1").arg(i, 2, 10, QChar('0'))),
            "outro");
    EXPECT_EQ(Grava(d), QString());
    EXPECT_TRUE(caixa.exibidas.last().texto.contains("já estão em uso"));
    EXPECT_EQ(LeArquivo(destino.filePath("11222333/ZOVI2005COPSEG42")), "outro");
}

// "Continue with the other declarations?": Yes goes on with the run, No stops it; neither
// copies this declaration or asks for it again.
TEST_F(CopiaSeguranca, DiscoCheioPergunta001230) {
    const qint64 d = teste::MontaDeclaracaoCopia();
    for (const auto &[resposta, interrompida] :
         {std::pair{Caixa::RespSim, false}, std::pair{Caixa::RespNao, true}}) {
        SegurancaInterrompida = false;
        double livre = 100;
        caixa.Responde(resposta);
        GravaCopiaSeguranca(destino.path(), Declaracao(d), livre, 2);
        EXPECT_EQ(QtdDeclaracoesSeguranca, 0);
        EXPECT_TRUE(caixa.exibidas.last().texto.startsWith(QString::fromUtf8("Não há espaço")));
        EXPECT_EQ(caixa.exibidas.last().estilo, Caixa::SimNao + Caixa::Critico);
        EXPECT_EQ(SegurancaInterrompida, interrompida) << resposta;
        EXPECT_EQ(ErroSegurancaRepetir, 0);
    }
}

// A file that cannot be read when its turn comes (the medium taken out): "001110" with Retry,
// which has the run restore it again, or Cancel, which leaves it out.
TEST_F(CopiaSeguranca, CopiaIlegivelPerguntaRepetirOuCancelar) {
    const qint64 d = teste::MontaDeclaracaoCopia();
    const QString caminho = Grava(d);
    const ItemListaCopia item = Item(caminho);
    ExcluiDeclaracao(d);
    const QString guardada = caminho + ".fora";
    ASSERT_TRUE(QFile::rename(caminho, guardada));

    caixa.exibidas.clear();
    caixa.Responde(Caixa::RespRepete);
    RecuperaCopiaSeguranca(item, 0, 1);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, MontaTextoMensagem(TextoMensagem("001110")));
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::RepeteCancela + Caixa::Pergunta);
    EXPECT_EQ(ErroSegurancaRepetir, Erro::DiscoNaoPronto);

    caixa.Responde(Caixa::RespCancela);
    RecuperaCopiaSeguranca(item, 0, 1);
    EXPECT_EQ(ErroSegurancaRepetir, 0);
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO"), 0);

    // The medium back, the retry restores the file.
    ASSERT_TRUE(QFile::rename(guardada, caminho));
    RecuperaCopiaSeguranca(item, 0, 1);
    EXPECT_EQ(ErroSegurancaRepetir, 0);
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO"), 1);
}

TEST_F(CopiaSeguranca, RestaurarDeNovoPergunta001330ESimDeixaUmaDeclaracao) {
    const qint64 d = teste::MontaDeclaracaoCopia();
    const QStringList antes = teste::ConteudoDeclaracao(d);
    const ItemListaCopia item = Item(Grava(d));

    caixa.Responde(Caixa::RespNao);
    RecuperaCopiaSeguranca(item, 0, 1);
    EXPECT_EQ(teste::DespejaTabela("DECLARACAO", {"In_Declaracao"}),
              QStringList{QString::number(d)});

    caixa.Responde(Caixa::RespSim);
    RecuperaCopiaSeguranca(item, 0, 1);
    const QString pergunta = caixa.exibidas[caixa.exibidas.size() - 2].texto;
    EXPECT_TRUE(pergunta.startsWith(QString::fromUtf8("Esta declaração já existe")))
        << pergunta.toStdString();
    const QStringList chaves = teste::DespejaTabela("DECLARACAO", {"In_Declaracao"});
    ASSERT_EQ(chaves.size(), 1);
    EXPECT_NE(chaves[0].toInt(), d);
    EXPECT_MESMAS_LINHAS(antes, teste::ConteudoDeclaracao(chaves[0].toInt()));
    EXPECT_TRUE(Marcadas().isEmpty());
}

// The declaration a restore replaces is found by its whole key, past 2^32 too: Yes leaves the
// restored declaration in its place, and the declaration whose key is the low half of it
// untouched.
TEST_F(CopiaSeguranca, SubstituicaoPelaChaveInteiraDaDeclaracao) {
    teste::ProximaChaveDeclaracaoApos((qint64(1) << 32) + 5);
    const qint64 d = teste::MontaDeclaracaoCopia();
    const qint64 outra = d & 0xFFFFFFFF;
    Executa("INSERT INTO DECLARACAO (In_Declaracao, Nu_CNPJ) VALUES (?, '99888777000166')",
            {outra});
    const QStringList antes = teste::ConteudoDeclaracao(d);
    const ItemListaCopia item = Item(Grava(d));

    caixa.Responde(Caixa::RespSim);
    RecuperaCopiaSeguranca(item, 0, 1);
    ASSERT_FALSE(caixa.exibidas.isEmpty());
    EXPECT_TRUE(
        caixa.exibidas.last().texto.startsWith(QString::fromUtf8("Esta declaração já existe")))
        << caixa.exibidas.last().texto.toStdString();
    const QStringList declaracoes =
        teste::DespejaTabela("DECLARACAO", {"In_Declaracao", "Nu_CNPJ"});
    ASSERT_EQ(declaracoes.size(), 2) << declaracoes.join(' ').toStdString();
    EXPECT_TRUE(declaracoes.contains(QString::number(outra) + "|99888777000166"));
    const qint64 nova =
        ValorUnico("SELECT In_Declaracao FROM DECLARACAO WHERE Nu_CNPJ = ?", {Cnpj}).toLongLong();
    EXPECT_GT(nova, d);
    EXPECT_MESMAS_LINHAS(antes, teste::ConteudoDeclaracao(nova));
    EXPECT_TRUE(Marcadas().isEmpty());
}

// The end of a restore is one commit: when the replaced declaration cannot be deleted, the data
// hold the reading's markers, which the start finishes, not a restored one half made normal.
TEST_F(CopiaSeguranca, FalhaAoExcluirASubstituidaDeixaTudoComoAntes) {
    const qint64 d = teste::MontaDeclaracaoCopia();
    const ItemListaCopia item = Item(Grava(d));
    const QList<int> contagem = teste::ContagemTabelas();
    const QStringList chavesAntes = teste::DespejaTabela("DECLARACAO", {"In_Declaracao"});
    Executa("CREATE TEMP TRIGGER Recusa BEFORE DELETE ON DECLARACAO "
            "BEGIN SELECT RAISE(ABORT, 'recusada'); END");

    caixa.Responde(Caixa::RespSim);
    QtdDeclaracoesSeguranca = 0;
    RecuperaCopiaSeguranca(item, 0, 1);
    // Right after the failure: nothing restored, nothing marked, the old declaration whole.
    EXPECT_EQ(QtdDeclaracoesSeguranca, 0);
    EXPECT_EQ(teste::DespejaTabela("DECLARACAO", {"In_Declaracao"}), chavesAntes);
    EXPECT_TRUE(Marcadas().isEmpty());
    EXPECT_EQ(teste::ContagemTabelas(), contagem);
    Executa("DROP TRIGGER Recusa");
}

// A database that another program holds, or that cannot be written, stops the restore with the
// program's own message, SQLite's text below it; nothing of the declarations changes.
TEST_F(CopiaSeguranca, BancoEmUsoOuSomenteLeituraParaComAMensagemDoPrograma) {
    const qint64 d = teste::MontaDeclaracaoCopia();
    const ItemListaCopia item = Item(Grava(d));
    const QString arquivo = BaseDados.databaseName();
    struct Caso {
        const char *nome;
        std::function<void()> prende, solta;
        QString mensagem, detalhe;
    };
    const Caso casos[] = {
        {"held by another program",
         [&] {
             QSqlDatabase outro = QSqlDatabase::addDatabase("QSQLITE", "outro programa");
             outro.setDatabaseName(arquivo);
             ASSERT_TRUE(outro.open());
             ASSERT_TRUE(QSqlQuery(outro).exec("BEGIN IMMEDIATE"));
         },
         [] {
             QSqlDatabase::database("outro programa", false).close();
             QSqlDatabase::removeDatabase("outro programa");
         },
         MontaTextoMensagem(TextoMensagem("993260"), "").trimmed(), "database is locked"},
        {"read-only", [] { Executa("PRAGMA query_only = ON"); },
         [] { Executa("PRAGMA query_only = OFF"); }, MontaTextoMensagem(TextoMensagem("991070")),
         "attempt to write a readonly database"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QList<int> contagem = teste::ContagemTabelas();
        const QStringList declaracoes = teste::DespejaTabela("DECLARACAO", {"In_Declaracao"});
        caixa.exibidas.clear();
        caixa.Responde(Caixa::RespSim);
        c.prende();
        QtdDeclaracoesSeguranca = 0;
        RecuperaCopiaSeguranca(item, 0, 1);
        c.solta();
        EXPECT_EQ(QtdDeclaracoesSeguranca, 0);
        ASSERT_FALSE(caixa.exibidas.isEmpty());
        const QString texto = caixa.exibidas.last().texto;
        EXPECT_TRUE(texto.startsWith(c.mensagem)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(c.detalhe)) << texto.toStdString();
        EXPECT_EQ(teste::ContagemTabelas(), contagem);
        EXPECT_EQ(teste::DespejaTabela("DECLARACAO", {"In_Declaracao"}), declaracoes);
        EXPECT_TRUE(Marcadas().isEmpty());
    }
}

TEST_F(CopiaSeguranca, CancelarNoMeioDaRestauracaoDesfazTudo) {
    const qint64 d = teste::MontaDeclaracaoCopia();
    const ItemListaCopia item = Item(Grava(d));
    const QList<int> contagem = teste::ContagemTabelas();

    caixa.Responde(Caixa::RespSim);
    ProgressoCancelando cancela(30, &RecuperacaoCancelada);
    RecuperaCopiaSeguranca(item, 0, 1, &cancela);
    EXPECT_EQ(caixa.exibidas.last().texto,
              QString::fromUtf8("Recuperação da cópia de segurança atual cancelada."));
    EXPECT_EQ(teste::ContagemTabelas(), contagem);
    EXPECT_TRUE(Marcadas().isEmpty());
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO WHERE " + FiltroDeclaracoesListadas), 1);
}

TEST_F(CopiaSeguranca, ListaMostraAsCopiasBoasDeCadaSubpastaDeOitoDigitos) {
    const qint64 d = teste::MontaDeclaracaoCopia();
    const QByteArray boa = LeArquivo(Grava(d));
    QByteArray adulterada = boa;
    adulterada[200] = adulterada[200] == 'A' ? 'B' : 'A';
    QByteArray curta = boa;
    curta.remove(32, 8);
    GravaControleCopia(curta);
    QByteArray sem26 = boa;
    sem26.chop(1);
    QByteArray semLinhas = boa.left(TamanhoCabecalhoCopia) + "\r\n" + LinhaFimCopia + char(26);
    GravaControleCopia(semLinhas);
    EscreveArquivo(destino.filePath("99888777/ZOVI2005COPSEG00"), boa);
    EscreveArquivo(destino.filePath("99888777/ZOVI2005COPSEG01"), adulterada);
    EscreveArquivo(destino.filePath("99888777/ZOVI2005COPSEG02"), curta);
    EscreveArquivo(destino.filePath("99888777/ZOVI2005COPSEG03"), sem26);
    EscreveArquivo(destino.filePath("99888777/ZOVI2005COPSEG04"), semLinhas);
    EscreveArquivo(destino.filePath("99888777/ZOVI2005COPSEG3"), boa);
    EscreveArquivo(destino.filePath("9988877/ZOVI2005COPSEG00"), boa);
    EscreveArquivo(destino.filePath("x9988877/ZOVI2005COPSEG00"), boa);

    QStringList listadas;
    for (const ItemListaCopia &item : MontaListaCopias(destino.path())) {
        listadas.append(QDir(destino.path()).relativeFilePath(item.caminho));
        EXPECT_EQ(item.cnpj, Cnpj);
        EXPECT_EQ(item.nome, QString::fromUtf8("Comércio Exemplo Ação Ltda"));
        EXPECT_EQ(item.versao, VersaoBase);
    }
    EXPECT_EQ(listadas, QStringList({"11222333/ZOVI2005COPSEG00", "99888777/ZOVI2005COPSEG00"}));
}

// The head of the box that names the files the restore's list leaves out.
const QString ListaRecusadas = QString::fromUtf8(
    "Os arquivos abaixo têm nome de cópia de segurança, mas não foram listados:\r\n\r\n");

// Whatever has a backup's name but is no backup is passed over, and one box names each with its
// reason. Nothing is read further than a backup can reach: a link to a device without end, a
// pipe, a sparse file of the format's 2 GB, one just past the largest backup with a backup's
// header. The good copy beside them is listed.
TEST_F(CopiaSeguranca, ListaPassaPorCimaDoQueNaoECopiaEDizPorque) {
    const qint64 d = teste::MontaDeclaracaoCopia();
    const QString boa = Grava(d);
    const QDir pasta(QFileInfo(boa).path());
    const QByteArray bytes = LeArquivo(boa);
    QByteArray danificada = bytes;
    danificada[200] = danificada[200] == 'A' ? 'B' : 'A';
    QByteArray semDeclaracao =
        bytes.left(TamanhoCabecalhoCopia) + "\r\n" + LinhaFimCopia + char(26);
    GravaControleCopia(semDeclaracao);
    const auto esparso = [](qint64 tamanho, const QByteArray &inicio) {
        return [=](const QString &caminho) {
            QFile arquivo(caminho); // holes: no disk is used
            return arquivo.open(QIODevice::WriteOnly) && arquivo.write(inicio) == inicio.size() &&
                   arquivo.resize(tamanho);
        };
    };
    const auto conteudo = [](const QByteArray &bytes) {
        return [=](const QString &caminho) {
            EscreveArquivo(caminho, bytes);
            return QFile::exists(caminho);
        };
    };
    const QString naoRegular = QString::fromUtf8(
        "O arquivo %1 não é um arquivo comum (é uma pasta, um dispositivo ou um atalho que não "
        "leva a um arquivo comum): não é uma cópia de segurança e não foi lido.");
    const QString grande = QString::fromUtf8("O arquivo %1 tem %2 bytes, mais do que uma cópia de "
                                             "segurança pode ter: não é uma cópia de segurança e "
                                             "não foi lido.");
    const QString danificado = QString::fromUtf8("O arquivo %1 está danificado ou incompleto: a "
                                                 "cópia de segurança não pode ser recuperada.");
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    const struct Caso {
        const char *nome;
        std::function<bool(const QString &)> cria;
        QString motivo; // "%1" the file
    } casos[] = {
        {"ZOVI2005COPSEG01", [](const QString &c) { return QFile::link("/dev/zero", c); },
         naoRegular},
        {"ZOVI2005COPSEG02",
         [](const QString &c) { return ::mkfifo(QFile::encodeName(c).constData(), 0600) == 0; },
         naoRegular},
        {"ZOVI2005COPSEG03", [&](const QString &c) { return pasta.mkdir(QFileInfo(c).fileName()); },
         naoRegular},
        {"ZOVI2005COPSEG04", esparso(std::numeric_limits<int32_t>::max(), {}),
         grande.arg("%1", "2.147.483.647")},
        {"ZOVI2005COPSEG05", esparso(TamanhoMaximoCopia + 1, bytes.left(TamanhoCabecalhoCopia)),
         grande.arg("%1", brasil.toString(TamanhoMaximoCopia + 1))},
        {"ZOVI2005COPSEG06", conteudo({}),
         QString::fromUtf8("O arquivo %1 está vazio (0 bytes): não é uma cópia de segurança.")},
        {"ZOVI2005COPSEG07", conteudo("Lista de compras\r\n"),
         QString::fromUtf8("O arquivo %1 não começa pelo cabeçalho de uma cópia de segurança: não "
                           "é uma cópia de segurança e não foi lido.")},
        {"ZOVI2005COPSEG08", conteudo(danificada), danificado},
        {"ZOVI2005COPSEG09", conteudo(semDeclaracao), danificado},
    };
    QStringList motivos;
    for (const Caso &c : casos) {
        const QString caminho = pasta.filePath(c.nome);
        ASSERT_TRUE(c.cria(caminho)) << c.nome;
        motivos.append(c.motivo.arg(QDir::toNativeSeparators(caminho)));
    }

    caixa.exibidas.clear();
    const QList<ItemListaCopia> itens = MontaListaCopias(destino.path());
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].caminho, boa);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, ListaRecusadas + motivos.join("\r\n"));
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Exclamacao);
}

// A file under a backup's name larger than any backup is passed over with its box, unread; the
// good copy beside it is listed.
TEST_F(CopiaSeguranca, ArquivoMaiorQueQualquerCopiaNaoELido) {
    const qint64 d = teste::MontaDeclaracaoCopia();
    const QString boa = Grava(d);
    const QString enorme = destino.filePath("11222333/ZOVI2005COPSEG07");
    QFile esparso(enorme); // holes: no disk is used
    ASSERT_TRUE(esparso.open(QIODevice::WriteOnly));
    ASSERT_TRUE(esparso.resize(qint64(1) << 31));
    esparso.close();

    caixa.exibidas.clear();
    const QList<ItemListaCopia> itens = MontaListaCopias(destino.path());
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].caminho, boa);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto,
              ListaRecusadas + "O arquivo " + QDir::toNativeSeparators(enorme) +
                  " tem 2.147.483.648 bytes, mais do que uma cópia de segurança pode ter: não é "
                  "uma cópia de segurança e não foi lido.");
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Exclamacao);

    // Put in its place after the list was made, it is refused at the restore the same way.
    ExcluiDeclaracao(d);
    ASSERT_TRUE(QFile::remove(boa));
    ASSERT_TRUE(QFile::rename(enorme, boa));
    caixa.exibidas.clear();
    RecuperaCopiaSeguranca(itens[0], 0, 1);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(caixa.exibidas[0].texto.startsWith("O arquivo " + QDir::toNativeSeparators(boa)));
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO"), 0);
}

// A run of three whose second cannot be written (its file would pass the space left): its
// error, the run goes on, and the end says how many of how many were copied; the company folder
// made for the failed copy is not left behind.
TEST_F(CopiaSeguranca, FalhaNoMeioDaGravacaoDizQuantasForamCopiadas) {
    const qint64 primeira = teste::InsereDeclaracao(0, 0, Cnpj);
    const qint64 grande = teste::MontaDeclaracaoCopia();
    Executa("UPDATE DECLARACAO SET Nu_CNPJ = '44555666000181' WHERE In_Declaracao = ?", {grande});
    const qint64 ultima = teste::InsereDeclaracao(0, 0, "77888999000181");
    QByteArray pequeno, maior;
    ASSERT_TRUE(MontaTextoCopia(primeira, pequeno, nullptr));
    ASSERT_TRUE(MontaTextoCopia(grande, maior, nullptr));
    ASSERT_LT(pequeno.size() * 2, maior.size());

    const teste::ResultadoFilho filho = teste::ExecutaComEspacoLimitado(pequeno.size() * 2, [&] {
        caixa.Responde(Caixa::RespSim); // go on after the failure
        JanelaMuda janela;
        ExecutaGravacaoCopias(
            destino.path(), {Declaracao(primeira), Declaracao(grande), Declaracao(ultima)}, janela);
        QByteArray relato;
        for (const auto &exibida : caixa.exibidas)
            relato += QByteArray::number(exibida.estilo) + " " + exibida.texto.toUtf8() + '\x1e';
        return relato;
    });
    ASSERT_TRUE(filho.terminou && filho.codigo == 0) << filho.relato.constData();
    const QStringList caixas = QString::fromUtf8(filho.relato).split('\x1e', Qt::SkipEmptyParts);
    ASSERT_EQ(caixas.size(), 2) << filho.relato.constData();
    EXPECT_TRUE(caixas[0].contains(TextoErroSistema(EFBIG))) << caixas[0].toStdString();
    EXPECT_TRUE(caixas[0].endsWith("Deseja continuar com a gravação da cópia de segurança?"));
    EXPECT_EQ(caixas[1], QString::number(Caixa::Exclamacao) +
                             " Declarações copiadas com sucesso: 2 de 3 escolhidas.\r\nAs demais "
                             "não foram copiadas.");
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"11222333", "77888999"}));
}

// A restore run tells its end as the backup's does: the success box when every chosen file was
// restored, else how many of how many, whichever file failed.
TEST_F(CopiaSeguranca, FimDaRecuperacaoDizQuantasForamRecuperadas) {
    for (const QString &cnpj : {Cnpj, QString("44555666000181"), QString("77888999000181")}) {
        double livre = 1e12;
        GravaCopiaSeguranca(destino.path(),
                            Declaracao(teste::InsereDeclaracaoComRepresentante(cnpj)), livre, 1);
    }
    const QList<ItemListaCopia> itens = MontaListaCopias(destino.path());
    ASSERT_EQ(itens.size(), 3);
    Executa("DELETE FROM DECLARACAO");
    const QString parte = QString::fromUtf8(
        "Declarações recuperadas com sucesso: 2 de 3 escolhidas.\r\nAs demais não foram "
        "recuperadas.");
    const struct {
        int falha; // the file damaged, -1 none
        QString fim;
        int estilo;
    } casos[] = {
        {-1, QString::fromUtf8("Declarações recuperadas com sucesso."), Caixa::Informacao},
        {1, parte, Caixa::Exclamacao},
        {2, parte, Caixa::Exclamacao},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.falha);
        const QByteArray bytes = c.falha < 0 ? QByteArray() : LeArquivo(itens[c.falha].caminho);
        if (c.falha >= 0)
            EscreveArquivo(itens[c.falha].caminho, bytes.left(bytes.size() / 2));
        caixa.exibidas.clear();
        JanelaMuda janela;
        ExecutaRecuperacaoCopias(itens, janela);
        EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO").toInt(), c.falha < 0 ? 3 : 2);
        ASSERT_FALSE(caixa.exibidas.isEmpty());
        EXPECT_EQ(caixa.exibidas.last().texto, c.fim);
        EXPECT_EQ(caixa.exibidas.last().estilo, c.estilo);
        if (c.falha >= 0)
            EscreveArquivo(itens[c.falha].caminho, bytes);
        Executa("DELETE FROM DECLARACAO");
    }
}

// The bar of a run of many goes over the whole run and never back, "n de N" in the caption: the
// backup's by declarations and rows up to the batch's syncs and renames; the restore list's by
// files; the restore's by the files' bytes, each one's lines and the replaced declaration's
// deletion within its part.
TEST_F(CopiaSeguranca, BarraDaCorridaSoAvancaComNDeN) {
    const qint64 grande = teste::MontaDeclaracaoCopia();
    const QList<QSqlRecord> declaracoes = {
        Declaracao(teste::InsereDeclaracaoComRepresentante("44555666000181")), Declaracao(grande),
        Declaracao(teste::InsereDeclaracaoComRepresentante("77888999000181"))};
    const auto legendas = [](const QString &inicio) {
        QStringList textos;
        for (int n = 1; n <= 3; ++n)
            textos.append(inicio + " " + QString::number(n) + " de 3");
        return textos;
    };
    const auto confere = [](const teste::ProgressoGravado &progresso, const QStringList &legendas) {
        QStringList valores;
        for (int v : progresso.valores)
            valores.append(QString::number(v));
        EXPECT_TRUE(std::is_sorted(progresso.valores.begin(), progresso.valores.end()))
            << valores.join(' ').toStdString();
        EXPECT_EQ(progresso.legendas, legendas);
        ASSERT_FALSE(progresso.valores.isEmpty());
        EXPECT_EQ(progresso.valores.last(), 100);
    };
    {
        SCOPED_TRACE("gravação");
        teste::JanelaSegurancaGravada janela;
        ExecutaGravacaoCopias(destino.path(), declaracoes, janela);
        ASSERT_EQ(QtdDeclaracoesSeguranca, 3);
        confere(janela.progresso,
                legendas(QString::fromUtf8("Gravando cópia de segurança da declaração")));
    }
    QList<ItemListaCopia> itens;
    {
        SCOPED_TRACE("lista");
        teste::ProgressoGravado progresso;
        itens = MontaListaCopias(destino.path(), &progresso);
        ASSERT_EQ(itens.size(), 3);
        confere(progresso, legendas(QString::fromUtf8("Lendo as cópias de segurança:")));
    }
    {
        SCOPED_TRACE("recuperação");
        teste::JanelaSegurancaGravada janela;
        ExecutaRecuperacaoCopias(itens, janela); // each one replaces its declaration
        ASSERT_EQ(QtdDeclaracoesSeguranca, 3);
        confere(janela.progresso,
                legendas(QString::fromUtf8("Recuperando cópia de segurança da declaração")));
    }
}

// A run's copies go in place at its end, those of one company folder before the next copy to it:
// two declarations of one company take two names, and no temporary file stays.
TEST_F(CopiaSeguranca, CorridaPoeAsCopiasNoLugarAoFimEUmaEmpresaTomaNomesSeguidos) {
    const qint64 original = teste::InsereDeclaracao(0, 0, Cnpj);
    const qint64 retificadora = teste::InsereDeclaracao(0, 0, Cnpj);
    Executa("UPDATE DECLARACAO SET In_Retificadora = '1' WHERE In_Declaracao = ?", {retificadora});
    const qint64 outra = teste::InsereDeclaracao(0, 0, "77888999000181");
    const auto arquivos = [&] {
        QStringList nomes;
        for (QDirIterator it(destino.path(), QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            nomes.append(QDir(destino.path()).relativeFilePath(it.next()));
        nomes.sort();
        return nomes;
    };
    class JanelaQueConta : public JanelaMuda {
    public:
        std::function<QStringList()> arquivos;
        QList<QStringList> vistos;
        void MostraDeclaracao(const DadosConfirmacao &) override {
            vistos.append(arquivos().filter(QRegularExpression("COPSEG[0-9]{2}$")));
        }
    } janela;
    janela.arquivos = arquivos;
    ExecutaGravacaoCopias(destino.path(),
                          {Declaracao(original), Declaracao(retificadora), Declaracao(outra)},
                          janela);
    const QList<QStringList> vistos = {
        {}, {}, {"11222333/ZOVI2005COPSEG00"}}; // the second waits for the run's end
    EXPECT_EQ(janela.vistos, vistos);
    EXPECT_EQ(arquivos(), QStringList({"11222333/ZOVI2005COPSEG00", "11222333/ZOVI2005COPSEG01",
                                       "77888999/ZOVI2005COPSEG00"}));
    EXPECT_EQ(QtdDeclaracoesSeguranca, 3);
    ASSERT_FALSE(caixa.exibidas.isEmpty());
    EXPECT_EQ(caixa.exibidas.last().texto, QString::fromUtf8("Declarações copiadas com sucesso."));
    const QList<QByteArray> linhas =
        LinhasCopia(LeArquivo(destino.filePath("11222333/ZOVI2005COPSEG01")));
    ASSERT_GT(linhas.size(), 1);
    EXPECT_EQ(LeLinhaDeclaracaoCopia(linhas[1])->value("In_Retificadora"), "1");
}

// A run whose folder sync fails after the rename: the copy is in place, but it is reported as
// the single copy's failure is, and not counted. The box shows the error's icon, also when it
// asks whether a run of more goes on.
TEST_F(CopiaSeguranca, CorridaComFalhaNaSincronizacaoDaPastaNaoContaACopia) {
    const qint64 d = teste::InsereDeclaracao(0, 0, Cnpj);
    const qint64 outra = teste::InsereDeclaracao(0, 0, "77888999000181");
    struct Restaura {
        ~Restaura() { DefineFalhaSincronizacaoPasta({}); }
    } restaura;
    DefineFalhaSincronizacaoPasta([](const QString &) { return EIO; });
    const struct {
        QList<QSqlRecord> declaracoes;
        int estilo;
    } casos[] = {{{Declaracao(d)}, Caixa::Critico},
                 {{Declaracao(d), Declaracao(outra)}, Caixa::SimNao + Caixa::Critico}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.declaracoes.size());
        QTemporaryDir pasta;
        caixa.exibidas.clear();
        JanelaMuda janela;
        ExecutaGravacaoCopias(pasta.path(), c.declaracoes, janela);
        EXPECT_EQ(QtdDeclaracoesSeguranca, 0);
        ASSERT_EQ(caixa.exibidas.size(), c.declaracoes.size());
        for (const auto &exibida : caixa.exibidas) {
            EXPECT_TRUE(exibida.texto.contains(TextoErroSistema(EIO)))
                << exibida.texto.toStdString();
            EXPECT_EQ(exibida.estilo, c.estilo);
        }
        EXPECT_TRUE(QFile::exists(QDir(pasta.path()).filePath("11222333/ZOVI2005COPSEG00")));
    }
}

// A file whose check value is right but whose lines the writer does not make.
TEST_F(CopiaSeguranca, LinhasForaDoFormatoDesfazemARestauracao) {
    const qint64 d = teste::MontaDeclaracaoCopia();
    const QString caminho = Grava(d);
    const QByteArray boa = LeArquivo(caminho);
    ExcluiDeclaracao(d);
    const QList<int> contagem = teste::ContagemTabelas();
    const ItemListaCopia item = Item(caminho);

    const auto comLinhas = [&](const std::function<void(QList<QByteArray> &)> &muda) {
        QList<QByteArray> linhas = LinhasCopia(boa);
        muda(linhas);
        QByteArray bytes = linhas.join("\r\n") + char(26);
        GravaControleCopia(bytes);
        return bytes;
    };
    const auto indice = [](const QList<QByteArray> &linhas, const char *numero) {
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].startsWith(numero))
                return i;
        return -1;
    };
    struct Caso {
        const char *nome;
        std::function<void(QList<QByteArray> &)> muda;
    } casos[] = {
        {"linha curta", [](auto &l) { l[2].chop(1); }},
        {"tabela desconhecida", [](auto &l) { l[2].replace(0, 2, "75"); }},
        {"filha antes do pai", [&](auto &l) { l.move(indice(l, "70"), 2); }},
        {"DECLARACAO depois", [](auto &l) { l.move(1, 3); }},
        {"DECLARACAO repetida", [](auto &l) { l.insert(2, l[1]); }},
        {"sem DECLARACAO", [](auto &l) { l.removeAt(1); }},
        {"sem representante e responsável", [&](auto &l) { l.removeAt(indice(l, "02")); }},
        {"letra em número", [&](auto &l) { l[indice(l, "74")][20] = 'x'; }},
        {"número de tabela com letra", [](auto &l) { l[2][1] = 'x'; }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EscreveArquivo(caminho, comLinhas(c.muda));
        ASSERT_TRUE(VerificaIntegridadeCopia(caminho));
        // Its chain is right, but the list leaves it out, as the restore does.
        caixa.exibidas.clear();
        EXPECT_TRUE(MontaListaCopias(destino.path()).isEmpty());
        RecuperaCopiaSeguranca(item, 0, 1);
        EXPECT_TRUE(
            caixa.exibidas.last().texto.startsWith(QString::fromUtf8("O arquivo %1 está danificado")
                                                       .arg(QDir::toNativeSeparators(caminho))))
            << caixa.exibidas.last().texto.toStdString();
        EXPECT_EQ(teste::ContagemTabelas(), contagem);
    }
}

// The bytes of a backup with one field of its DECLARACAO line given another value (padded with
// blanks to its width), the check value made right again: what another program can make.
QByteArray ComCampoDeclaracao(const QByteArray &boa, const char *coluna, const QByteArray &valor) {
    const TabelaCopia declaracao = TabelasCopia()[1];
    QList<QByteArray> linhas = LinhasCopia(boa);
    qsizetype pos = 2;
    for (int i = 0; i < declaracao.colunas.size(); ++i) {
        const int largura = declaracao.campos[i].largura;
        if (declaracao.colunas[i].nome == QLatin1String(coluna))
            linhas[1].replace(pos, largura, valor.leftJustified(largura, ' ', true));
        pos += largura;
    }
    QByteArray bytes = linhas.join("\r\n") + char(26);
    GravaControleCopia(bytes);
    return bytes;
}

// The same with the first line of a table repeated after itself.
QByteArray ComLinhaRepetida(const QByteArray &boa, const char *numero) {
    QList<QByteArray> linhas = LinhasCopia(boa);
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].startsWith(numero)) {
            linhas.insert(i + 1, linhas[i]);
            break;
        }
    QByteArray bytes = linhas.join("\r\n") + char(26);
    GravaControleCopia(bytes);
    return bytes;
}

// A backup from outside whose chain is right but whose values no window accepts, or whose rows
// repeat a key, is neither listed nor restored, put in place before or after the list was made:
// one box names the file, the database is as it was. A CNPJ that is a path would otherwise send
// the next backup of the declaration out of the folder chosen.
TEST_F(CopiaSeguranca, CopiaComValorQueAsJanelasRecusamNaoEListadaNemRestaurada) {
    const qint64 d = teste::MontaDeclaracaoCopia();
    const QString caminho = Grava(d);
    const QByteArray boa = LeArquivo(caminho);
    ExcluiDeclaracao(d);
    const ItemListaCopia item = Item(caminho);
    const QList<int> contagem = teste::ContagemTabelas();
    QtdDeclaracoesSeguranca = 0;
    const QString danificado =
        QString::fromUtf8("O arquivo %1 está danificado ou incompleto: a cópia de segurança não "
                          "pode ser recuperada.")
            .arg(QDir::toNativeSeparators(caminho));

    const struct Caso {
        const char *nome;
        QByteArray bytes;
    } casos[] = {
        {"CNPJ relativo", ComCampoDeclaracao(boa, "Nu_CNPJ", "../../fora0001")},
        {"CNPJ absoluto", ComCampoDeclaracao(boa, "Nu_CNPJ", "/tmp/x_absol")},
        {"dígito do CNPJ", ComCampoDeclaracao(boa, "Nu_CNPJ", "11222333000182")},
        {"NUL no nome",
         ComCampoDeclaracao(boa, "No_Nome_Empresarial", QByteArray("Comercio\0Ltda", 13))},
        {"ESC no nome", ComCampoDeclaracao(boa, "No_Nome_Empresarial", "Comercio \x1b[2J Ltda")},
        {"DEL no nome", ComCampoDeclaracao(boa, "No_Nome_Empresarial", "Comercio \x7f Ltda")},
        {"situação", ComCampoDeclaracao(boa, "In_Situacao_Declaracao", "7")},
        {"retificadora", ComCampoDeclaracao(boa, "In_Retificadora", "x")},
        {"data do evento", ComCampoDeclaracao(boa, "Da_Evento", "30022005")},
        {"fim do período", ComCampoDeclaracao(boa, "Da_Periodo_Final", "3102")},
        {"evento", ComCampoDeclaracao(boa, "In_Evento", "9")},
        {"UF", ComCampoDeclaracao(boa, "Co_UF_Logradouro", "XX")},
        {"natureza jurídica de grupo", ComCampoDeclaracao(boa, "Co_Natureza_Juridica", "0000")},
        {"atividade", ComCampoDeclaracao(boa, "Co_Atividade_Economica", "9999999")},
        {"responsável repetido", ComLinhaRepetida(boa, "02")},
        {"linha de grade repetida", ComLinhaRepetida(boa, "12")},
        {"saldo de IPI repetido no estabelecimento", ComLinhaRepetida(boa, "71")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EscreveArquivo(caminho, c.bytes);
        caixa.exibidas.clear();
        EXPECT_TRUE(MontaListaCopias(destino.path()).isEmpty());
        ASSERT_EQ(caixa.exibidas.size(), 1);
        EXPECT_EQ(caixa.exibidas[0].texto, ListaRecusadas + danificado);

        caixa.exibidas.clear();
        RecuperaCopiaSeguranca(item, 0, 1);
        ASSERT_EQ(caixa.exibidas.size(), 1);
        EXPECT_EQ(caixa.exibidas[0].texto, danificado);
        EXPECT_EQ(teste::ContagemTabelas(), contagem);
        EXPECT_EQ(QtdDeclaracoesSeguranca, 0);
    }
    // The same file as written is restored.
    EscreveArquivo(caminho, boa);
    RecuperaCopiaSeguranca(item, 0, 1);
    EXPECT_EQ(QtdDeclaracoesSeguranca, 1);
}

// A declaration whose CNPJ is no CNPJ (restored before the restore checked it) names no
// folder: its copy is refused and nothing is made outside the folder chosen.
TEST_F(CopiaSeguranca, CNPJQueNaoEUmNomeDePastaNaoLevaACopiaParaForaDaPasta) {
    QTemporaryDir raiz;
    const QString pasta = QDir(raiz.path()).filePath("a/b");
    ASSERT_TRUE(QDir().mkpath(pasta));
    for (const QString &cnpj : {QString("../../fora0001"), QString("/tmp/x_absol"), QString(".."),
                                QString("11222333000182")}) {
        SCOPED_TRACE(cnpj.toStdString());
        const QString absoluta = cnpj.left(8);
        const bool absolutaExistia = cnpj.startsWith('/') && QFileInfo::exists(absoluta);
        const qint64 d = teste::InsereDeclaracao(0, 0, cnpj);
        caixa.exibidas.clear();
        double livre = 1e12;
        GravaCopiaSeguranca(pasta, Declaracao(d), livre, 1);
        EXPECT_EQ(QtdDeclaracoesSeguranca, 0);
        ASSERT_EQ(caixa.exibidas.size(), 1);
        EXPECT_EQ(caixa.exibidas[0].texto,
                  QString::fromUtf8("CNPJ inválido.\nCópia de segurança não gravada."));
        EXPECT_EQ(QDir(raiz.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList({"a"}));
        EXPECT_EQ(QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        if (cnpj.startsWith('/') && !absolutaExistia) {
            EXPECT_FALSE(QFileInfo::exists(absoluta));
            QDir(absoluta).removeRecursively(); // what the old writer made
        }
        ExcluiDeclaracao(d);
    }
}

// A file put in place of a listed copy after the list was made, that is no backup, has one box
// that names it, and the run goes on.
TEST_F(CopiaSeguranca, ArquivoTrocadoDepoisDaListaTemUmaCaixaSo) {
    const qint64 d = teste::MontaDeclaracaoCopia();
    const QString caminho = Grava(d);
    const ItemListaCopia item = Item(caminho);
    ExcluiDeclaracao(d);
    const QString nome = QDir::toNativeSeparators(caminho);
    const struct Caso {
        const char *nome;
        std::function<bool()> troca;
        QString inicio;
    } casos[] = {
        {"FIFO",
         [&] {
             return QFile::remove(caminho) &&
                    ::mkfifo(QFile::encodeName(caminho).constData(), 0600) == 0;
         },
         QString::fromUtf8("O arquivo %1 não é um arquivo comum").arg(nome)},
        {"vazio",
         [&] { return QFile::remove(caminho) && QFile(caminho).open(QIODevice::WriteOnly); },
         QString::fromUtf8("O arquivo %1 está vazio").arg(nome)},
        {"grande demais",
         [&] {
             return QFile::remove(caminho) && QFile(caminho).open(QIODevice::WriteOnly) &&
                    QFile(caminho).resize(TamanhoMaximoCopia + 1);
         },
         QString::fromUtf8("O arquivo %1 tem ").arg(nome)},
        {"adulterado",
         [&] {
             QByteArray bytes = LeArquivo(caminho);
             bytes[200] = bytes[200] == 'A' ? 'B' : 'A';
             return QFile::remove(caminho) && (EscreveArquivo(caminho, bytes), true);
         },
         QString::fromUtf8("O arquivo %1 está danificado").arg(nome)},
    };
    const QByteArray boa = LeArquivo(caminho);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(caminho);
        EscreveArquivo(caminho, boa);
        ASSERT_TRUE(c.troca());
        caixa.exibidas.clear();
        JanelaMuda janela;
        ExecutaRecuperacaoCopias({item, item}, janela);
        ASSERT_EQ(caixa.exibidas.size(), 2); // one for each of the two rows
        for (const auto &exibida : caixa.exibidas)
            EXPECT_TRUE(exibida.texto.startsWith(c.inicio)) << exibida.texto.toStdString();
        EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO"), 0);
    }
}

TEST_F(CopiaSeguranca, VersaoDiferenteNaoRestaura) {
    const qint64 d = teste::MontaDeclaracaoCopia();
    ItemListaCopia item = Item(Grava(d));
    item.versao = "ZOVI2004100";
    RecuperaCopiaSeguranca(item, 0, 1);
    EXPECT_TRUE(caixa.exibidas.last().texto.startsWith(
        QString::fromUtf8("A versão da base de dados gravada")));
    EXPECT_TRUE(RecuperacaoCancelada);
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM DECLARACAO"), 1);
}

} // namespace
} // namespace zovi

namespace zovi {
namespace {

// Writes the fuzz target's seeds, real backups, into the folder named by
// ZOVI_SEMENTES_COPIA (fuzz/sementes): the full test declaration, the declaration-file one and
// the smallest declaration, its DECLARACAO row and its blank representative row alone.
TEST_F(CopiaSeguranca, DISABLED_GravaSementesDoFuzz) {
    const QDir sementes(qEnvironmentVariable("ZOVI_SEMENTES_COPIA"));
    ASSERT_TRUE(sementes.exists());
    const auto grava = [&](qint64 chave, const QString &nome) {
        const QString caminho = Grava(chave);
        ASSERT_FALSE(caminho.isEmpty());
        QFile::remove(sementes.filePath(nome));
        ASSERT_TRUE(QFile::copy(caminho, sementes.filePath(nome)));
        ExcluiDeclaracao(chave);
    };
    grava(teste::MontaDeclaracaoCopia(), "completa");
    grava(teste::MontaDeclaracaoArquivo(), "arquivo");
    const qint64 so = teste::InsereDeclaracaoComRepresentante(Cnpj);
    Executa("UPDATE DECLARACAO SET In_Situacao_Declaracao = '0', In_Retificadora = '1', "
            "In_Evento = '0' WHERE In_Declaracao = ?",
            {so});
    grava(so, "so_declaracao");
}

} // namespace
} // namespace zovi

#undef EXPECT_MESMAS_LINHAS
