#include "import/checks/criticasCruzadas.h"

#include "fileformat/leiauteFichas.h"
#include "import/checks/regrasCruzadas.h"
#include "import/errosImportacao.h"
#include "import/leituraEmCurso.h"
#include "import/records/linhasImportadas.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"

namespace zovi {

void Criticas_Cruzadas(LeituraEmCurso &leitura, const QString &ficha, RegistroTabela &linha,
                       const QString &tabela) {
    RotinaCorrente = QStringLiteral("(Criticas_Cruzadas)");
    // The key of the error rows, made at the first finding (most rows have none).
    QString chave;
    const LinhaCritica x{ficha, linha,
                         tabela.isEmpty() ? nullptr : PosicoesNomeadasDaTabela(tabela),
                         leitura.RsDicLayout ? &*leitura.RsDicLayout : nullptr};
    // Each rule, and each finding's row, is a step: a repeat after an error runs that step
    // again; giving up ends the call (and the import).
    for (const RegraCruzada &regra : RegrasDaFicha(ficha)) {
        const auto achados = RepeteComTratamento([&] { return regra.achados(x); });
        if (!achados)
            return;
        if (!achados->isEmpty() && chave.isEmpty())
            chave = "R" + ficha.left(2);
        for (int campo : *achados) {
            if (!RepeteComTratamento([&] {
                    grava_erro(regra.tipo, leitura.SequenciaRegistro, chave, campo, regra.codigo);
                }))
                return;
            if (regra.recusa)
                leitura.RegistroValido = false;
        }
    }
}

} // namespace zovi
