// Kill -9 campaign: an import, a restore, a change of characteristics or a compaction killed at a
// seeded random moment of its run, then the program's start-up. Every declaration must come out
// whole: the others as they were, the one the operation touched as it was or as the operation
// leaves it, listed once.
#include "declarations/exclusaoDeclaracoes.h"
#include "declarations/existenciaDeclaracao.h"
#include "delivery/copiaSeguranca.h"
#include "delivery/gravacaoDeclaracao.h"
#include "delivery/restauracaoCopia.h"
#include "import/importacaoDeclaracao.h"
#include "import/leituraEmCurso.h"
#include "platform/ambienteMaquina.h"
#include "platform/grupoTrabalho.h"
#include "platform/pastaPrograma.h"
#include "shell/arvoreFichas.h"
#include "shell/manutencaoBanco.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/exclusaoDeclaracao.h"
#include "store/fimPrograma.h"
#include "store/recuperacao.h"
#include "store/tabelasDeclaracao.h"
#include "support/alteracaoTeste.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"
#include "support/despejoDeclaracao.h"
#include "support/gravacaoSemTela.h"
#include "support/processoFilho.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>

#include <csignal>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <random>
#include <thread>

namespace zovi {
namespace {

enum class Operacao { ImportacaoNova, ImportacaoSubstituta, Restauracao, Alteracao, Compactacao };

const char *NomeOperacao(Operacao op) {
    switch (op) {
    case Operacao::ImportacaoNova:
        return "importacao-nova";
    case Operacao::ImportacaoSubstituta:
        return "importacao-substituta";
    case Operacao::Restauracao:
        return "restauracao";
    case Operacao::Alteracao:
        return "alteracao";
    case Operacao::Compactacao:
        return "compactacao";
    }
    return "";
}

const char *const VarPasta = "ZOVI_TESTE_FILHO_PASTA";
const char *const VarOperacao = "ZOVI_CAMPANHA_OPERACAO";
const char *const VarAtraso = "ZOVI_CAMPANHA_ATRASO_US"; // the kill's delay; -1 none
const char *const VarEntrada = "ZOVI_CAMPANHA_ENTRADA";  // the file or folder the child reads
const char *const VarExistente = "ZOVI_CAMPANHA_EXISTENTE";
// The campaign's size: trials per operation and the first seed.
const char *const VarEnsaios = "ZOVI_CAMPANHA_ENSAIOS";
const char *const VarSemente = "ZOVI_CAMPANHA_SEMENTE";
// CTest's run: 25 fixed seeds per operation; `make campanha` runs 100.
constexpr int EnsaiosPadrao = 25;
constexpr int EsperaFilhoMs = 120000;
constexpr int CasoSubstituicao = 9;

// In the child: SIGKILL after the delay, from a thread of its own, so that the moment counts
// from the operation's start and not from a pipe and the parent's wake-up.
void MataDepoisDe(qint64 atrasoUs) {
    if (atrasoUs < 0)
        return;
    std::thread([atrasoUs] {
        std::this_thread::sleep_for(std::chrono::microseconds(atrasoUs));
        ::kill(::getpid(), SIGKILL);
    }).detach();
}

// The child: one operation over the database of its folder, killed at the delay or run whole.
TEST(CampanhaFilho, DISABLED_ExecutaOperacao) {
    CaixaRoteirizada caixa; // the first button: Yes to the replacement questions
    DefineCaixa(&caixa);
    const auto op = Operacao(qEnvironmentVariableIntValue(VarOperacao));
    const QString entrada = qEnvironmentVariable(VarEntrada);
    // The running program holds its folder's lock until it dies.
    AmbienteSistema ambiente;
    ASSERT_NE(ambiente.ReservaInstancia(qEnvironmentVariable(VarPasta)), Reserva::OutraInstancia);
    std::function<void()> executa;
    if (op == Operacao::Compactacao) {
        // At start-up the compaction runs before the database is opened.
        DiretorioPrograma = qEnvironmentVariable(VarPasta);
        MontaCredenciaisBanco();
        executa = [] { CompactaBanco(Compactacao::Sempre); };
    } else {
        teste::AbreBancoDoFilho();
        teste::PreparaMotorPrograma();
    }
    if (op == Operacao::ImportacaoNova || op == Operacao::ImportacaoSubstituta) {
        DefinePainelImportacao(nullptr);
        executa = [entrada] {
            LeituraEmCurso leitura;
            leitura.CaminhoImportacao = entrada;
            LerDisquete(leitura);
        };
    } else if (op == Operacao::Restauracao) {
        const QList<ItemListaCopia> itens = MontaListaCopias(entrada);
        ASSERT_EQ(itens.size(), 1);
        executa = [item = itens[0]] { RecuperaCopiaSeguranca(item, 0, 1); };
    } else if (op == Operacao::Alteracao) {
        // As the new-declaration dialog replaces E by a declaration of its identity with RET:
        // the new row, the copy and the recalculation, all in one transaction.
        const qint64 e = qEnvironmentVariableIntValue(VarExistente);
        const QString ce = teste::CaracteristicasDeclaracao(e);
        executa = [=] {
            QVariantMap perfil = teste::PerfilCompleto(1);
            perfil["In_RET"] = "1";
            perfil["In_Isencao_Reducao"] = "0";
            Transacao transacao;
            const qint64 n = teste::CriaDeclaracaoNova(perfil, CasoSubstituicao);
            AlteraCaracteristicasDeclaracao(CasoSubstituicao, e, ce, n,
                                            teste::CaracteristicasDeclaracao(n));
            ConcluiAlteracaoCaracteristicas(CasoSubstituicao, false);
            transacao.Confirma();
        };
    }
    QElapsedTimer relogio;
    MataDepoisDe(qEnvironmentVariable(VarAtraso).toLongLong());
    relogio.start();
    executa();
    std::cout << "DURACAO " << relogio.nsecsElapsed() / 1000 << "\nFIM" << std::endl;
}

// The databases, files and dumps every trial starts from, made once per test program.
struct Preparo {
    QTemporaryDir raiz;
    QString arquivoDeclaracao; // the declaration file of E's identity, as E was
    QString pastaCopias;       // the backup of E as it was
    qint64 outra = 0;          // a declaration no operation touches
    qint64 existente = 0;      // E, changed since its file and its backup were written
    QVariantList identidade;   // E's CNPJ, situation and original/rectifying flag
    QStringList despejoOutra;
    QStringList despejoExistente;

    // The prepared program folder of an operation.
    QString Pasta(Operacao op) const {
        return raiz.filePath(op == Operacao::ImportacaoNova ? "semExistente" : "base");
    }
};

const char *const ArquivosPasta[] = {ArquivoBanco, ArquivoGrupoTrabalho, ArquivoConfiguracao};

void CopiaPasta(const QString &origem, const QString &destino) {
    QDir(destino).removeRecursively();
    QDir().mkpath(destino);
    for (const char *nome : ArquivosPasta)
        ASSERT_TRUE(QFile::copy(QDir(origem).filePath(nome), QDir(destino).filePath(nome))) << nome;
}

class CampanhaMorte : public teste::TesteComBase {
protected:
    static void TearDownTestSuite() { preparo.reset(); }

    void TearDown() override {
        LimpaDeclaracaoCorrente();
        DefineMontagemIndiceFichas({});
        TesteComBase::TearDown();
    }

    // The fixture: in the test's fresh database, a declaration of another identity and E, the
    // fully filled one, whose file and backup are written before it changes; then the folders
    // of each operation.
    void Prepara() {
        if (preparo)
            return;
        auto p = std::make_unique<Preparo>();
        teste::PreparaMotorPrograma();
        QVariantMap perfilOutra = teste::PerfilCompleto(2);
        perfilOutra["In_Retificadora"] = "1";
        p->outra = teste::CriaDeclaracaoCompleta(perfilOutra);
        p->existente = teste::CriaDeclaracaoCheiaImportavel();
        const qint64 e = p->existente;
        CarregaDeclaracaoPorChave(e);
        teste::DefineRegistrosCorrentes(e);

        teste::GravacaoSemTela dialogo;
        ASSERT_TRUE(GravarDisqueteOVN(dialogo));
        const QString nome = NomeArquivoDeclaracao();
        p->arquivoDeclaracao = p->raiz.filePath(nome);
        ASSERT_TRUE(QFile::copy(
            QDir(DiretorioPrograma)
                .filePath(PastaDeclaracoesGravadas + "/" + nome.section('.', 0, 0) + "/" + nome),
            p->arquivoDeclaracao));
        p->pastaCopias = p->raiz.filePath("copias");
        QDir().mkpath(p->pastaCopias);
        double livre = 1e12;
        GravaCopiaSeguranca(p->pastaCopias, RegistroDeclaracao(e), livre, 1);
        ASSERT_EQ(MontaListaCopias(p->pastaCopias).size(), 1);

        // E differs from its file and its backup, so that either outcome shows.
        Executa("UPDATE DECLARACAO SET No_Nome_Empresarial = 'EMPRESA ANTES DA OPERACAO' WHERE "
                "In_Declaracao = ?",
                {e});
        QSqlQuery q = Executa("SELECT Nu_CNPJ, In_Situacao_Declaracao, In_Retificadora FROM "
                              "DECLARACAO WHERE In_Declaracao = ?",
                              {e});
        ASSERT_TRUE(q.next());
        p->identidade = {q.value(0), q.value(1), q.value(2)};
        p->despejoOutra = teste::DespejoDeclaracao(p->outra);
        p->despejoExistente = teste::DespejoDeclaracao(e);
        LimpaDeclaracaoEEstabelecimento();

        const QString inicial = DiretorioPrograma;
        FechaBancoPrincipal();
        CopiaPasta(inicial, p->Pasta(Operacao::Restauracao));

        CopiaPasta(inicial, p->Pasta(Operacao::ImportacaoNova));
        teste::AbreBancoNaPasta(p->Pasta(Operacao::ImportacaoNova));
        ExcluiDeclaracao(e);

        FechaBancoPrincipal();
        preparo = std::move(p);
    }

    // Runs the operation in a child over a fresh copy of its folder, killed after atrasoUs
    // (none when negative), then the start-up: repair, compaction, opening, recovery. False
    // when the start-up ended the program.
    bool Ensaia(Operacao op, qint64 atrasoUs, QByteArray &saida) {
        FechaBancoPrincipal();
        const QString ensaio = pasta.Caminho() + "/ensaio";
        CopiaPasta(preparo->Pasta(op), ensaio);
        QProcess filho;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(VarPasta, ensaio);
        ambiente.insert(VarOperacao, QString::number(int(op)));
        ambiente.insert(VarAtraso, QString::number(atrasoUs));
        ambiente.insert(VarEntrada, op == Operacao::Restauracao ? preparo->pastaCopias
                                                                : preparo->arquivoDeclaracao);
        ambiente.insert(VarExistente, QString::number(preparo->existente));
        filho.setProcessEnvironment(ambiente);
        filho.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=CampanhaFilho.DISABLED_ExecutaOperacao",
                     "--gtest_also_run_disabled_tests"});
        EXPECT_TRUE(filho.waitForStarted(EsperaFilhoMs));
        EXPECT_TRUE(filho.waitForFinished(EsperaFilhoMs));
        saida = filho.readAllStandardOutput();
        const bool morto = filho.exitStatus() == QProcess::CrashExit;
        EXPECT_TRUE(morto || (filho.exitCode() == 0 && saida.contains("FIM")))
            << saida.constData() << filho.readAllStandardError().constData();

        // The next start: the dead run's lock is taken over, then the database is checked.
        AmbienteSistema ambienteInicio;
        EXPECT_NE(ambienteInicio.ReservaInstancia(ensaio), Reserva::OutraInstancia);
        DiretorioPrograma = ensaio;
        MontaCredenciaisBanco();
        try {
            ReparaBanco();
            CompactaBanco();
            AbreBancoPrincipal();
        } catch (const FimDoPrograma &) {
            return false;
        }
        RecuperaOperacoesInterrompidas();
        return true;
    }

    // The declaration of E's identity, 0 when there is none; every row of it in `chaves`.
    QList<qint64> ChavesIdentidade() {
        QSqlQuery q = Executa("SELECT In_Declaracao FROM DECLARACAO WHERE Nu_CNPJ = ? AND "
                              "In_Situacao_Declaracao = ? AND In_Retificadora = ?",
                              preparo->identidade);
        QList<qint64> chaves;
        while (q.next())
            chaves.append(q.value(0).toInt());
        return chaves;
    }

    // Every fault of the database after the start-up, one text each.
    QStringList Falhas(Operacao op, const QStringList &despejoNovo, QString &desfecho) {
        QStringList falhas;
        const auto linhas = teste::LinhasConsulta;
        const QStringList integridade = linhas("PRAGMA integrity_check");
        if (integridade != QStringList{"ok"})
            falhas << "integrity_check: " + integridade.mid(0, 3).join("; ");
        const QStringList chavesEstrangeiras = linhas("PRAGMA foreign_key_check");
        if (!chavesEstrangeiras.isEmpty())
            falhas << "foreign_key_check: " + chavesEstrangeiras.mid(0, 3).join("; ");
        const QStringList marcadas = linhas("SELECT In_Declaracao, In_Operacao, In_Decla_Excluida "
                                            "FROM DECLARACAO WHERE In_Operacao <> 0 OR "
                                            "In_Decla_Excluida <> 0");
        if (!marcadas.isEmpty())
            falhas << "marked rows: " + marcadas.join("; ");
        falhas << Orfas();

        if (teste::DespejoDeclaracao(preparo->outra) != preparo->despejoOutra)
            falhas << "the other declaration changed:\n" +
                          teste::DiferencasDespejo(preparo->despejoOutra,
                                                   teste::DespejoDeclaracao(preparo->outra))
                              .mid(0, 10)
                              .join('\n');
        const QList<qint64> chaves = ChavesIdentidade();
        const int total = ValorUnico("SELECT count(*) FROM DECLARACAO").toInt();
        if (total != 1 + chaves.size())
            falhas << QString("%1 declarations, %2 of the identity").arg(total).arg(chaves.size());
        if (chaves.isEmpty()) {
            desfecho = "nenhuma";
            if (op != Operacao::ImportacaoNova)
                falhas << "the declaration of the identity is gone";
        } else if (chaves.size() > 1) {
            desfecho = "varias";
            falhas << QString("%1 declarations of the identity").arg(chaves.size());
        } else {
            const QStringList despejo = teste::DespejoDeclaracao(chaves[0]);
            const bool antiga =
                op != Operacao::ImportacaoNova && despejo == preparo->despejoExistente;
            const bool nova = despejo == despejoNovo;
            desfecho = nova ? "nova" : antiga ? "antiga" : "partida";
            if (!antiga && !nova)
                falhas << "the declaration of the identity is neither the old nor the new one:\n" +
                              teste::DiferencasDespejo(despejoNovo, despejo).mid(0, 10).join('\n');
        }
        return falhas;
    }

    // Rows of a declaration's tables whose declaration or parent row is gone.
    QStringList Orfas() {
        QStringList tabelas;
        ListaTabelasDeclaracao(tabelas);
        QStringList falhas;
        const auto conta = [&](const QString &tabela, const QString &coluna,
                               const QString &tabelaPai) {
            const int orfas = ValorUnico("SELECT count(*) FROM " + tabela + " WHERE " + coluna +
                                         " NOT IN (SELECT " + coluna + " FROM " + tabelaPai + ")")
                                  .toInt();
            if (orfas > 0)
                falhas << QString("%1 rows of %2 without their %3").arg(orfas).arg(tabela, coluna);
        };
        for (int n = PrimeiraTabelaDeclaracao + 1; n <= UltimaTabelaDeclaracao; ++n) {
            const int pai = TabelaPaiCopia(n);
            conta(tabelas[n], pai ? ColunasTabela(tabelas[pai])[1].nome : "In_Declaracao",
                  pai ? tabelas[pai] : "DECLARACAO");
        }
        for (const char *trabalho : {"ERRO_PENDENCIA", "PARAMETROS_FISCAIS", "Chaves_TXT"})
            conta(NomeTabela(trabalho), "In_Declaracao", "DECLARACAO");
        return falhas;
    }

    // The seeded trials of one operation: its span measured by runs without a kill, whose
    // outcome is the complete new declaration; then kills spread over the span.
    void Campanha(Operacao op, QList<int> sementes) {
        Prepara();
        ASSERT_TRUE(preparo);
        // Two whole runs: the second, warm, gives the span; both end in the same declaration.
        QByteArray saida;
        qint64 duracao = 0;
        QStringList despejoNovo;
        for (int vez = 0; vez < 2; ++vez) {
            ASSERT_TRUE(Ensaia(op, -1, saida)) << caixa.exibidas.size();
            duracao = saida.mid(saida.indexOf("DURACAO ") + 8).split('\n').first().toLongLong();
            ASSERT_GT(duracao, 0) << saida.constData();
            const QList<qint64> chaves = ChavesIdentidade();
            ASSERT_EQ(chaves.size(), 1);
            const QStringList despejo = teste::DespejoDeclaracao(chaves[0]);
            if (vez > 0)
                ASSERT_EQ(despejo, despejoNovo);
            despejoNovo = despejo;
        }
        QString desfecho;
        const QStringList falhasInteira = Falhas(op, despejoNovo, desfecho);
        ASSERT_TRUE(falhasInteira.isEmpty()) << falhasInteira.join('\n').toStdString();
        if (op == Operacao::Compactacao)
            ASSERT_EQ(despejoNovo, preparo->despejoExistente);
        else
            ASSERT_NE(despejoNovo, preparo->despejoExistente);
        std::cout << NomeOperacao(op) << ": span " << duracao << " us" << std::endl;

        QMap<QString, int> desfechos;
        for (const int semente : sementes) {
            const qint64 atraso = AtrasoDaSemente(op, semente, duracao);
            const bool iniciou = Ensaia(op, atraso, saida);
            QStringList falhas;
            if (!iniciou)
                falhas << "the start-up ended the program: " +
                              (caixa.exibidas.isEmpty() ? QString() : caixa.exibidas.last().texto);
            else
                falhas = Falhas(op, despejoNovo, desfecho);
            ++desfechos[iniciou ? desfecho : "sem-inicio"];
            EXPECT_TRUE(falhas.isEmpty())
                << NomeOperacao(op) << " seed " << semente << " (kill after " << atraso << " us of "
                << duracao << "):\n"
                << falhas.join('\n').toStdString();
        }
        std::cout << NomeOperacao(op) << ":";
        for (auto it = desfechos.begin(); it != desfechos.end(); ++it) {
            std::cout << " " << it.key().toStdString() << " " << it.value();
            RecordProperty(it.key().toStdString(), it.value());
        }
        std::cout << std::endl;
    }

    // The kill's delay for a seed: a point of the span, drawn the same way for the same seed.
    static qint64 AtrasoDaSemente(Operacao op, int semente, qint64 duracao) {
        std::seed_seq sequencia{semente, int(op)};
        std::mt19937_64 gerador(sequencia);
        return std::uniform_int_distribution<qint64>(0, duracao)(gerador);
    }

    // The seeds of the campaign: ZOVI_CAMPANHA_ENSAIOS of them (25 unless set) from
    // ZOVI_CAMPANHA_SEMENTE (1 unless set).
    static QList<int> Sementes() {
        const int ensaios = qEnvironmentVariableIsSet(VarEnsaios)
                                ? qEnvironmentVariableIntValue(VarEnsaios)
                                : EnsaiosPadrao;
        const int primeira =
            qEnvironmentVariableIsSet(VarSemente) ? qEnvironmentVariableIntValue(VarSemente) : 1;
        QList<int> sementes;
        for (int i = 0; i < ensaios; ++i)
            sementes.append(primeira + i);
        return sementes;
    }

    static std::unique_ptr<Preparo> preparo;
};

std::unique_ptr<Preparo> CampanhaMorte::preparo;

TEST_F(CampanhaMorte, ImportacaoDeDeclaracaoNova) {
    Campanha(Operacao::ImportacaoNova, Sementes());
}

TEST_F(CampanhaMorte, ImportacaoQueSubstituiDeclaracaoListada) {
    Campanha(Operacao::ImportacaoSubstituta, Sementes());
}

TEST_F(CampanhaMorte, RestauracaoDeCopiaQueSubstitui) {
    Campanha(Operacao::Restauracao, Sementes());
}

TEST_F(CampanhaMorte, AlteracaoDeCaracteristicas) {
    Campanha(Operacao::Alteracao, Sementes());
}

TEST_F(CampanhaMorte, CompactacaoDoBanco) {
    Campanha(Operacao::Compactacao, Sementes());
}

} // namespace
} // namespace zovi
