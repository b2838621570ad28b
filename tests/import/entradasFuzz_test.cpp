// The inputs that once broke the import under the fuzzer, and its seeds, imported again as the
// fuzz target does (as they stand, and with their check values made again); and the writer of
// those seeds.
#include "delivery/gravacaoDeclaracao.h"
#include "import/importacaoDeclaracao.h"
#include "import/leituraEmCurso.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/exclusaoDeclaracao.h"
#include "store/mensagens.h"
#include "store/tabelasDeclaracao.h"
#include "support/idaVoltaTeste.h"
#include "support/declaracaoArquivoTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"
#include "support/entradaFuzzImportacao.h"
#include "support/gravacaoSemTela.h"
#include "support/importacaoTeste.h"
#include "support/valoresRefeitos.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QSqlQuery>

#include <functional>

namespace zovi {
namespace {

class EntradasFuzz : public teste::TesteImportacao {
protected:
    void SetUp() override {
        TesteImportacao::SetUp();
        teste::PreparaMotorFichas();
        CarregaTabelasFichas();
    }
    void TearDown() override {
        DefinePainelImportacao(nullptr);
        TesteImportacao::TearDown();
    }
};

// Every file of the folder imported as the fuzz target imports it. The folder must hold inputs:
// one missing or emptied would otherwise pass without importing anything.
void ImportaPasta(const QString &pasta) {
    const QFileInfoList arquivos = QDir(pasta).entryInfoList({"*.dec"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(arquivos.isEmpty()) << pasta.toStdString() << " holds no input";
    for (const QFileInfo &arquivo : arquivos) {
        SCOPED_TRACE(arquivo.filePath().toStdString());
        QFile f(arquivo.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(teste::ImportaEntradaFuzz(f.readAll(), DiretorioPrograma).toStdString(), "");
    }
}

TEST_F(EntradasFuzz, AsEntradasQueFalharamDeixamABaseSa) {
    ImportaPasta(ZOVI_TESTS_DIR "/import/entradasFuzz");
}

// As the fuzz target runs them: without the closing recalculation.
TEST_F(EntradasFuzz, AsSementesDeixamABaseSa) {
    DefineRecalculoDeclaracao([](int &) {});
    ImportaPasta(ZOVI_FUZZ_DIR "/sementes-importacao");
    DefineRecalculoDeclaracao({});
    EXPECT_GT(QDir(ZOVI_FUZZ_DIR "/sementes-importacao").entryList({"*.dec"}).size(), 50);
}

// A file that ends among an establishment's child records, without its trailer: with its check
// values made for that end it is read to its end and finalised; with a last line cut short, a
// blank line or a cut type after it, it is refused whole.
TEST_F(EntradasFuzz, ArquivoQueAcabaNosFilhosDeUmEstabelecimento) {
    QFile semente(ZOVI_FUZZ_DIR "/sementes-importacao/forma1-R28.dec");
    ASSERT_TRUE(semente.open(QIODevice::ReadOnly));
    const QByteArray inteiro = semente.readAll();
    const QByteArray ateR29 = inteiro.left(inteiro.indexOf("\r\n", inteiro.indexOf("\nR29 ")));
    struct Caso {
        const char *nome;
        QByteArray arquivo;
        const char *mensagem;
    };
    const QList<Caso> casos = {
        {"sem trailer", teste::RefazValoresControle(ateR29 + "\r\n"), "900005"},
        {"linha sem CR LF", teste::RefazValoresControle(ateR29), "900004"},
        {"tipo cortado", teste::RefazValoresControle(ateR29 + "\r\nR2"), "900004"},
        {"linha em branco", teste::RefazValoresControle(ateR29 + "\r\n\r\n"), "900004"}};
    DefineRecalculoDeclaracao([](int &) {});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        caixa.exibidas.clear();
        Importa(c.arquivo);
        EXPECT_EQ(Caixas(), QStringList{MontaTextoMensagem(TextoMensagem(c.mensagem))});
        const bool concluida = QByteArray(c.mensagem) == "900005";
        EXPECT_EQ(ContaDeclaracoes(), concluida ? 1 : 0);
        if (concluida)
            ExcluiDeclaracao(leitura.IdDeclaracaoImportada);
        EXPECT_EQ(teste::ImportaEntradaFuzz(c.arquivo, DiretorioPrograma).toStdString(), "");
    }
    DefineRecalculoDeclaracao({});
}

// The record type that names a sheet's records: four characters for R23 and R27.
QByteArray TipoSemente(const QByteArray &linha) {
    const QByteArray tipo = linha.left(3);
    return tipo == "R23" || tipo == "R27" ? linha.left(4) : tipo;
}

// The file cut into one small file per record type: the header, R01 to R03, the first groups of
// the type (a parent record with its children) and the trailer.
QMap<QByteArray, QByteArray> CortaPorTipo(const QByteArray &arquivo) {
    constexpr int GruposPorTipo = 3;
    const QSet<QByteArray> filhos = {"R29", "R30", "R31", "R32", "R33",
                                     "R34", "R35", "R40", "R42", "R44"};
    QByteArray inicio, trailer;
    QList<QPair<QByteArray, QByteArray>> grupos; // type, lines
    for (const QByteArray &linha : arquivo.split('\n')) {
        if (linha.isEmpty())
            continue;
        const QByteArray tipo = TipoSemente(linha);
        if (tipo.startsWith("T9")) {
            trailer = linha + '\n';
            break;
        }
        if (tipo == "ZOV" || tipo == "R01" || tipo == "R02" || tipo == "R03")
            inicio += linha + '\n';
        else if (filhos.contains(tipo) && !grupos.isEmpty())
            grupos.last().second += linha + '\n';
        else
            grupos.append({tipo, linha + '\n'});
    }
    QMap<QByteArray, QByteArray> corpos;
    QMap<QByteArray, int> contagem;
    for (const auto &[tipo, linhas] : grupos)
        if (++contagem[tipo] <= GruposPorTipo)
            corpos[tipo] += linhas;
    QMap<QByteArray, QByteArray> cortes;
    for (auto it = corpos.cbegin(); it != corpos.cend(); ++it)
        cortes.insert(it.key(), inicio + it.value() + trailer);
    return cortes;
}

// Writes the fuzzer's seeds into the folder named by ZOVI_GRAVA_SEMENTES, from the files of real
// declarations recalculated and written by the program's writer: the small declaration and the
// fully filled form-1 one whole, and every profile whose R01 the import accepts cut into one
// file per record type (the first profile that has the type gives it).
TEST_F(EntradasFuzz, GravaSementes) {
    const QString destino = qEnvironmentVariable("ZOVI_GRAVA_SEMENTES");
    if (destino.isEmpty())
        GTEST_SKIP() << "ZOVI_GRAVA_SEMENTES names no folder";
    QDir().mkpath(destino);
    // Without RET and exemption, which the R01 checks refuse here.
    const auto importavel = [](int forma, bool rural) {
        QVariantMap perfil = teste::PerfilCompleto(forma, "1", rural);
        perfil["In_RET"] = "0";
        perfil["In_Isencao_Reducao"] = "0";
        return perfil;
    };
    struct Semente {
        QString nome;
        std::function<qint64()> cria;
        bool inteira;
        bool cortada;
    };
    const QList<Semente> sementes = {
        {"pequena", [] { return teste::MontaDeclaracaoArquivo(); }, true, false},
        {"forma1", [] { return teste::CriaDeclaracaoCheiaImportavel(); }, true, true},
        {"forma1-rural", [&] { return teste::CriaDeclaracaoCheia(importavel(1, true)); }, false,
         true},
        {"forma4", [&] { return teste::CriaDeclaracaoCheia(importavel(4, false)); }, false, true},
        {"forma8", [&] { return teste::CriaDeclaracaoCheia(importavel(8, false)); }, false, true},
        {"forma9", [&] { return teste::CriaDeclaracaoCheia(importavel(9, false)); }, false, true},
    };
    QSet<QByteArray> tipos;
    const auto grava = [&](const QString &nome, const QByteArray &bytes) {
        QFile arquivo(QDir(destino).filePath(nome + ".dec"));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(bytes);
    };
    for (const Semente &s : sementes) {
        SCOPED_TRACE(s.nome.toStdString());
        const qint64 chave = s.cria();
        const QByteArray bytes = teste::GravaDeclaracaoRecalculada(chave);
        ASSERT_FALSE(bytes.isEmpty());
        if (s.inteira)
            grava(s.nome, bytes);
        if (s.cortada) {
            const QMap<QByteArray, QByteArray> cortes = CortaPorTipo(bytes);
            for (auto it = cortes.cbegin(); it != cortes.cend(); ++it)
                if (!tipos.contains(it.key())) {
                    tipos.insert(it.key());
                    grava(s.nome + "-" + QString::fromLatin1(it.key()), it.value());
                }
        }
        LimpaDeclaracaoCorrente();
    }
}

} // namespace
} // namespace zovi
