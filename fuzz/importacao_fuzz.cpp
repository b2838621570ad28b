// The import over any bytes, written as a declaration file and imported through the dialog's
// rules into one database made at the start. Every box answers No or Cancel. After each input
// the database holds what a sound import leaves (ImportaEntradaFuzz), and is emptied again.
// The closing recalculation is swapped for nothing, for speed (it takes most of the time of an
// accepted file); ZOVI_FUZZ_RECALCULO=1 keeps it.
#include "import/importacaoDeclaracao.h"
#include "platform/grupoTrabalho.h"
#include "platform/pastaPrograma.h"
#include "shell/arvoreFichas.h"
#include "shell/cargaPrincipal.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/dicionarioFichas.h"
#include "store/estadoPrograma.h"
#include "store/tabelasDeclaracao.h"
#include "support/entradaFuzzImportacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace zovi;

namespace {

struct Ambiente {
    std::unique_ptr<QCoreApplication> app;
    QTemporaryDir programa, entradas;
};
Ambiente *ambiente = nullptr;

[[noreturn]] void Falha(const QString &motivo) {
    std::fprintf(stderr, "invariante violada: %s\n", motivo.toLocal8Bit().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    ambiente = new Ambiente;
    ambiente->app = std::make_unique<QCoreApplication>(*argc, *argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QDir montada = QFileInfo(ZOVI_BASE_MONTADA).dir();
    for (const char *nome : {ArquivoBanco, ArquivoGrupoTrabalho, ArquivoConfiguracao})
        if (!QFile::copy(montada.filePath(nome), QDir(ambiente->programa.path()).filePath(nome)))
            Falha(QString("cópia de ") + nome);

    // As the program's start does, without windows.
    DiretorioPrograma = ambiente->programa.path();
    MontaCredenciaisBanco();
    AbreBancoPrincipal();
    Executa("PRAGMA synchronous = OFF"); // speed; the process is the only user
    CarregaDicionarios();
    PreencheMeses();
    DefineVersaoPrograma();
    VerificaVersaoBanco();
    CarregaTabelasFichas();
    DefineMontagemIndiceFichas(MontaArvoreFichas);
    DefinePainelImportacao(nullptr);
    if (qEnvironmentVariableIntValue("ZOVI_FUZZ_RECALCULO") != 1)
        DefineRecalculoDeclaracao([](int &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho) {
    const QByteArray bytes(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    const QString falha = teste::ImportaEntradaFuzz(bytes, ambiente->entradas.path());
    if (!falha.isEmpty())
        Falha(falha);
    return 0;
}
