#include "support/baseTeste.h"

#include "montabase/montabase.h"
#include "platform/grupoTrabalho.h"
#include "platform/pastaPrograma.h"
#include "store/bancoDados.h"
#include "store/dicionarioFichas.h"
#include "store/estadoPrograma.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace zovi::teste {

namespace {

// A copy of what the build made from data/ (the database, workgroup file, setting and help), so
// that a test program, which runs one test a process, does not build it again; false when the
// build has not made it.
bool CopiaBaseDaConstrucao(const QString &destino) {
    const QDir origem(ZOVI_PASTA_CONSTRUCAO);
    for (const char *nome : {ArquivoBanco, ArquivoGrupoTrabalho, ArquivoConfiguracao})
        if (!QFile::exists(origem.filePath(nome)))
            return false;
    for (const char *nome : {ArquivoBanco, ArquivoGrupoTrabalho, ArquivoConfiguracao})
        if (!QFile::copy(origem.filePath(nome), QDir(destino).filePath(nome)))
            return false;
    const QDir ajuda(origem.filePath("ajuda"));
    for (QDirIterator it(ajuda.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString alvo = QDir(destino).filePath("ajuda/" + ajuda.relativeFilePath(it.next()));
        if (!QDir().mkpath(QFileInfo(alvo).path()) || !QFile::copy(it.filePath(), alvo))
            return false;
    }
    return true;
}

} // namespace

void AbreBancoNaPasta(const QString &pasta) {
    FechaBancoPrincipal();
    DiretorioPrograma = pasta;
    MontaCredenciaisBanco();
    AbreBancoPrincipal();
}

QString PastaBaseMontada() {
    static QTemporaryDir pasta;
    static bool montada = false;
    if (!montada) {
        if (!CopiaBaseDaConstrucao(pasta.path()))
            montagem::MontaBase(
                {ZOVI_DATA_DIR, ZOVI_SRC_DIR, pasta.path(), ZOVI_USUARIO_TESTE, ZOVI_SENHA_TESTE});
        montada = true;
    }
    return pasta.path();
}

PastaProgramaTemporaria::PastaProgramaTemporaria() {
    const QDir origem(PastaBaseMontada());
    for (const char *nome : {ArquivoBanco, ArquivoGrupoTrabalho, ArquivoConfiguracao})
        QFile::copy(origem.filePath(nome), QDir(pasta.path()).filePath(nome));
}

void TesteComBase::SetUp() {
    DefineCaixa(&caixa);
    DiretorioPrograma = pasta.Caminho();
    MontaCredenciaisBanco();
    AbreBancoPrincipal();
    // As at the program's start: symbols, masks and the sheets' dictionary.
    CarregaDicionarios();
}

void TesteComBase::TearDown() {
    FechaBancoPrincipal();
    DefineCaixa(nullptr);
    ModoPrograma = ModoMenu;
}

} // namespace zovi::teste
