/*
 * Writes the declaration file without a screen and, if that succeeded, feeds the same file to the
 * importer, whose outcome stays in the reading object passed in.
 */
#include "gravaEImporta.h"

#include "support/gravacaoSemTela.h"

#include "delivery/gravacaoDeclaracao.h"
#include "import/importacaoDeclaracao.h"
#include "import/leituraEmCurso.h"
#include "platform/pastaPrograma.h"
#include "store/estadoPrograma.h"

#include <QDir>

namespace zovi::bench {

bool GravaEImporta(teste::GravacaoSemTela &dialogo, LeituraEmCurso &leitura) {
    const bool gravado = GravarDisqueteOVN(dialogo);
    const QString arquivo = NomeArquivoDeclaracao();
    // A file named "abc.dec" is looked for in a subfolder "abc".
    leitura.CaminhoImportacao =
        QDir(DiretorioPrograma)
            .filePath(PastaDeclaracoesGravadas + "/" + arquivo.section('.', 0, 0) + "/" + arquivo);
    if (gravado)
        LerDisquete(leitura);
    return gravado;
}

} // namespace zovi::bench
