// Restores and backups killed at any point, then the start-up recovery.
#include "declarations/exclusaoDeclaracoes.h"
#include "delivery/copiaSeguranca.h"
#include "delivery/execucaoSeguranca.h"
#include "delivery/restauracaoCopia.h"
#include "shell/cargaPrincipal.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/estadoPrograma.h"
#include "store/exclusaoDeclaracao.h"
#include "store/marcadores.h"
#include "store/recuperacao.h"
#include "store/tabelasDeclaracao.h"
#include "support/baseTeste.h"
#include "support/declaracaoCopiaTeste.h"
#include "support/declaracoesTeste.h"
#include "support/arquivosTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <iostream>
#include <utility>

namespace zovi {
namespace {

using teste::LeArquivo;

const char *const VarPasta = "ZOVI_TESTE_FILHO_PASTA";
const char *const VarOperacao = "ZOVI_TESTE_FILHO_OPERACAO";
const char *const VarArquivo = "ZOVI_TESTE_FILHO_ARQUIVO";
const char *const VarPasso = "ZOVI_TESTE_FILHO_PASSO"; // the step to stop at, -1 none
const char *const VarVezes = "ZOVI_TESTE_FILHO_VEZES"; // at its nth time
constexpr int QtdMortesAleatorias = 100;
constexpr int QtdGravacoesMortas = 10;

int passoParada = -1;
int vezesParada = 1;

[[noreturn]] void Espera(const char *aviso) {
    std::cout << aviso << std::endl;
    for (;;)
        QThread::sleep(1);
}

void ParaNoPasso(PassoRecuperacao passo) {
    if (int(passo) == passoParada && --vezesParada <= 0)
        Espera("PARADO");
}

// The child: the restore of a file over the declaration there, or backups in a loop.
TEST(CopiaFilho, DISABLED_ExecutaAteSerMorto) {
    CaixaRoteirizada caixa; // Yes to every question
    DefineCaixa(&caixa);
    DiretorioPrograma = qEnvironmentVariable(VarPasta);
    MontaCredenciaisBanco();
    AbreBancoPrincipal();
    AnoCalendario = "2004"; // the years of the program's start, which the restore's checks use
    AnoExercicio = "2005";
    VersaoBase = VersaoBaseDoPrograma(); // as the parent's copies have it
    const QString arquivo = qEnvironmentVariable(VarArquivo);
    if (qEnvironmentVariable(VarOperacao) == "gravacao") {
        const QVariant chave = ValorUnico("SELECT In_Declaracao FROM DECLARACAO");
        Executa("UPDATE TRANSPORTE SET Va_Transporte = Va_Transporte + 1");
        std::cout << "INICIO" << std::endl;
        // A single copy and a run's, whose file goes in place at the run's end, in turn.
        class JanelaMuda : public JanelaSeguranca {
        public:
            void DefineLegenda(const QString &) override {}
            void DefineValor(int) override {}
            void MostraDeclaracao(const DadosConfirmacao &) override {}
        } janela;
        const QString pasta = QFileInfo(arquivo).path() + "/..";
        for (bool corrida = false;; corrida = !corrida) {
            double livre = 1e12;
            if (corrida)
                ExecutaGravacaoCopias(pasta, {RegistroDeclaracao(chave.toInt())}, janela);
            else
                GravaCopiaSeguranca(pasta, RegistroDeclaracao(chave.toInt()), livre, 1);
        }
    }
    passoParada = qEnvironmentVariableIntValue(VarPasso);
    vezesParada = qEnvironmentVariableIntValue(VarVezes);
    AoPassoRecuperacao = ParaNoPasso;
    QList<ItemListaCopia> itens = MontaListaCopias(QFileInfo(arquivo).path() + "/..");
    ASSERT_EQ(itens.size(), 1);
    std::cout << "INICIO" << std::endl;
    QElapsedTimer relogio;
    relogio.start();
    RecuperaCopiaSeguranca(itens[0], 0, 1);
    std::cout << "DURACAO " << relogio.nsecsElapsed() / 1000 << std::endl;
    Espera("FIM");
}

class CopiaInterrompida : public teste::TesteComBase {
protected:
    void SetUp() override {
        // The copies carry the version of the program's database, which the child requires.
        versaoAntes = std::exchange(VersaoBase, VersaoBaseDoPrograma());
        teste::TesteComBase::SetUp();
        const qint64 d = teste::MontaDeclaracaoCopia();
        conteudoAntigo = teste::ConteudoDeclaracao(d);
        Grava(d, antiga.path());
        zovi::Executa("UPDATE TRANSPORTE SET Va_Transporte = -Va_Transporte");
        zovi::Executa("UPDATE IPI_APURACAO_SALDO SET Linha_01 = Linha_01 + 1");
        conteudoNovo = teste::ConteudoDeclaracao(d);
        ASSERT_NE(conteudoNovo, conteudoAntigo);
        Grava(d, nova.path());
        arquivoAntigo = antiga.filePath("11222333/ZOVI2005COPSEG00");
        arquivoNovo = nova.filePath("11222333/ZOVI2005COPSEG00");
        ASSERT_TRUE(QFile::exists(arquivoAntigo));
        ASSERT_TRUE(QFile::exists(arquivoNovo));
    }

    void Grava(qint64 d, const QString &pasta) {
        double livre = 1e12;
        GravaCopiaSeguranca(pasta, RegistroDeclaracao(d), livre, 1);
    }

    void TearDown() override {
        VersaoBase = versaoAntes;
        teste::TesteComBase::TearDown();
    }

    // Only the old declaration, complete and listed.
    void PreparaAntiga() {
        zovi::Executa("DELETE FROM DECLARACAO");
        const QList<ItemListaCopia> itens = MontaListaCopias(antiga.path());
        ASSERT_EQ(itens.size(), 1);
        RecuperaCopiaSeguranca(itens[0], 0, 1);
        ASSERT_EQ(teste::DespejaTabela("DECLARACAO", {"In_Operacao"}), QStringList{"0"});
    }

    // Starts the child, waits for its signal and kills it after the delay (µs), or at once.
    QByteArray MataFilho(const QString &operacao, const QString &arquivo, int passo, int vezes,
                         const QByteArray &sinal, qint64 atraso = 0) {
        QProcess filho;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(VarPasta, pasta.Caminho());
        ambiente.insert(VarOperacao, operacao);
        ambiente.insert(VarArquivo, arquivo);
        ambiente.insert(VarPasso, QString::number(passo));
        ambiente.insert(VarVezes, QString::number(vezes));
        filho.setProcessEnvironment(ambiente);
        filho.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=CopiaFilho.DISABLED_ExecutaAteSerMorto",
                     "--gtest_also_run_disabled_tests"});
        EXPECT_TRUE(filho.waitForStarted(10000));
        QByteArray saida;
        while (!saida.contains(sinal) && filho.waitForReadyRead(30000))
            saida += filho.readAllStandardOutput();
        EXPECT_TRUE(saida.contains(sinal))
            << saida.constData() << filho.readAllStandardError().constData();
        if (atraso > 0)
            QThread::usleep(atraso);
        filho.kill(); // SIGKILL
        EXPECT_TRUE(filho.waitForFinished(10000));
        return saida + filho.readAllStandardOutput();
    }

    // After the recovery: one listed declaration of the CNPJ, the old or the new one in full,
    // no marker, no orphan.
    void UmaDeclaracaoInteira(const QString &contexto) {
        SCOPED_TRACE(contexto.toStdString());
        RecuperaOperacoesInterrompidas();
        const QStringList declaracoes = teste::DespejaTabela(
            "DECLARACAO", {"In_Declaracao", "In_Operacao", "In_Decla_Excluida", "Nu_CNPJ",
                           "In_Situacao_Declaracao", "In_Retificadora"});
        ASSERT_EQ(declaracoes.size(), 1) << qPrintable(declaracoes.join(' '));
        const qint64 chave = declaracoes[0].section('|', 0, 0).toInt();
        EXPECT_EQ(declaracoes[0].section('|', 1), "0|0|11222333000181|0|0");
        const QStringList conteudo = teste::ConteudoDeclaracao(chave);
        EXPECT_TRUE(conteudo == conteudoAntigo || conteudo == conteudoNovo);
        ++(conteudo == conteudoNovo ? terminaramNovas : terminaramAntigas);
        QStringList tabelas;
        ListaTabelasDeclaracao(tabelas);
        for (int n = 2; n <= UltimaTabelaDeclaracao; ++n) {
            const int pai = TabelaPaiCopia(n);
            const QString tabelaPai = pai ? tabelas[pai] : QString("DECLARACAO");
            const QString chavePai =
                pai ? ColunasTabela(tabelas[pai])[1].nome : QString("In_Declaracao");
            EXPECT_EQ(ValorUnico("SELECT count(*) FROM " + tabelas[n] + " WHERE " + chavePai +
                                 " NOT IN (SELECT " + chavePai + " FROM " + tabelaPai + ")")
                          .toInt(),
                      0)
                << tabelas[n].toStdString();
        }
    }

    int terminaramAntigas = 0, terminaramNovas = 0;
    QString versaoAntes;
    QTemporaryDir antiga, nova;
    QString arquivoAntigo, arquivoNovo;
    QStringList conteudoAntigo, conteudoNovo;
};

TEST_F(CopiaInterrompida, RestauracaoMortaEmQualquerPontoTerminaInteira) {
    // How long a whole restore takes in the child, to spread the kills over it.
    PreparaAntiga();
    const QByteArray saida = MataFilho("restauracao", arquivoNovo, -1, 0, "FIM");
    const qint64 duracao =
        saida.mid(saida.indexOf("DURACAO ") + 8).split('\n').first().toLongLong();
    ASSERT_GT(duracao, 0);
    UmaDeclaracaoInteira("inteira");

    struct Parada {
        PassoRecuperacao passo;
        int vezes;
    } paradas[] = {{PassoRecuperacao::LinhaGravada, 40},
                   {PassoRecuperacao::LeituraConfirmada, 1},
                   {PassoRecuperacao::Concluida, 1},
                   {PassoRecuperacao::SubstituidaExcluida, 1}};
    for (const Parada &p : paradas) {
        PreparaAntiga();
        MataFilho("restauracao", arquivoNovo, int(p.passo), p.vezes, "PARADO");
        UmaDeclaracaoInteira(QString("passo %1").arg(int(p.passo)));
    }
    for (int i = 0; i < QtdMortesAleatorias; ++i) {
        PreparaAntiga();
        const qint64 atraso = QRandomGenerator::global()->bounded(duracao + duracao / 10 + 1);
        MataFilho("restauracao", arquivoNovo, -1, 0, "INICIO", atraso + 1);
        UmaDeclaracaoInteira(QString("morta após %1 µs").arg(atraso));
    }
    RecordProperty("antigas", terminaramAntigas);
    RecordProperty("novas", terminaramNovas);
}

TEST_F(CopiaInterrompida, CopiaMortaNaGravacaoDeixaOArquivoAntigoInteiro) {
    PreparaAntiga();
    const QByteArray bytesAntigos = LeArquivo(arquivoAntigo);
    for (int i = 0; i < QtdGravacoesMortas; ++i) {
        MataFilho("gravacao", arquivoAntigo, -1, 0, "INICIO",
                  QRandomGenerator::global()->bounded(20000) + 1);
        const QByteArray bytes = LeArquivo(arquivoAntigo);
        EXPECT_TRUE(VerificaIntegridadeCopia(arquivoAntigo)) << i;
        EXPECT_TRUE(bytes == bytesAntigos || bytes.size() == bytesAntigos.size()) << i;
    }
}

} // namespace
} // namespace zovi
