#include "gravaEImporta.h"

#include "support/gravacaoSemTela.h"

#include "delivery/gravacaoDeclaracao.h"
#include "fileformat/estadoLeitura.h"
#include "import/importacaoDeclaracao.h"
#include "platform/pastaPrograma.h"
#include "store/estadoPrograma.h"

#include <QDir>

namespace zovi::bench {

bool GravaEImporta(teste::GravacaoSemTela &dialogo) {
    const bool gravado = GravarDisqueteOVN(dialogo);
    const QString arquivo = NomeArquivoDeclaracao();
    CaminhoImportacao =
        QDir(DiretorioPrograma)
            .filePath(PastaDeclaracoesGravadas + "/" + arquivo.section('.', 0, 0) + "/" + arquivo);
    if (gravado)
        LerDisquete();
    return gravado;
}

} // namespace zovi::bench
