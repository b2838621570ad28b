#include "import/checks/criticasCruzadas.h"

#include "delivery/leiauteFichas.h"
#include "import/checks/regrasCruzadas.h"
#include "import/errosImportacao.h"
#include "import/estadoLeitura.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"

namespace zovi {

void Criticas_Cruzadas(const QString &ficha, RegistroTabela &linha) {
    RotinaCorrente = "(Criticas_Cruzadas)";
    const QString chave = "R" + ficha.left(2);
    const LinhaCritica x{ficha, linha};
    for (const RegraCruzada &regra : RegrasDaFicha(ficha)) {
        QList<int> achados;
        try {
            achados = regra.achados(x);
        } catch (const ErroZovi &erro) {
            // Yes or Retry goes on with the next rule; otherwise the import ends.
            const int32_t posicao = PosicaoArquivo;
            if (TrataErroImportacao(erro) != 1)
                return;
            PosicaoArquivo = posicao;
            continue;
        }
        for (int campo : achados) {
            grava_erro(regra.tipo, SequenciaRegistro, chave, campo, regra.codigo);
            if (regra.recusa)
                RegistroValido = false;
        }
    }
}

} // namespace zovi
