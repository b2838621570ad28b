#include "shell/execucaoProtegida.h"

#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/fimPrograma.h"

#include <QCoreApplication>

namespace zovi {

void ExecutaProtegido(const std::function<void()> &acao) {
    try {
        acao();
    } catch (const FimDoPrograma &fim) {
        PonteiroPadrao();
        QCoreApplication::exit(fim.codigo);
    } catch (const ErroZovi &erro) {
        PonteiroPadrao();
        MostraCaixa(QString("Erro %1\n%2").arg(erro.Numero).arg(erro.Descricao), Caixa::Critico,
                    TituloAplicacao);
        QCoreApplication::exit(1);
    }
}

} // namespace zovi
