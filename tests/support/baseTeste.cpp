#include "support/baseTeste.h"

#include "montabase/montabase.h"
#include "platform/grupoTrabalho.h"
#include "platform/pastaPrograma.h"
#include "store/bancoDados.h"
#include "store/dicionarioFichas.h"
#include "store/estadoPrograma.h"

#include <QDir>
#include <QFile>

namespace zovi::teste {

QString PastaBaseMontada() {
    static QTemporaryDir pasta;
    static bool montada = false;
    if (!montada) {
        montagem::MontaBase({ZOVI_DATA_DIR, ZOVI_SRC_DIR, pasta.path(), ZOVI_USUARIO_TESTE,
                             ZOVI_SENHA_TESTE});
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
