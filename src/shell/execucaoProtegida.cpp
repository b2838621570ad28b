#include "shell/execucaoProtegida.h"

#include "platform/caixaMensagem.h"
#include "platform/ponteiro.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/fimPrograma.h"
#include "store/mensagens.h"

#include <QCoreApplication>

namespace zovi {

void ExecutaProtegido(const std::function<void()> &acao, const std::function<void()> &retomada) {
    try {
        acao();
    } catch (const FimDoPrograma &fim) {
        PonteiroPadrao();
        QCoreApplication::exit(fim.codigo);
    } catch (const ErroZovi &erro) {
        if (!retomada) {
            ReportaErroNaoTratado(erro);
            QCoreApplication::exit(1);
            return;
        }
        PonteiroPadrao();
        MensagemHabilitada = true;
        if (ExibeErro(erro.Numero, erro.Descricao) == ErroNaoReportado)
            ReportaErroNaoTratado(erro);
        retomada();
    }
}

void ReportaErroNaoTratado(const std::exception &erro) {
    PonteiroPadrao();
    const auto *erroZovi = dynamic_cast<const ErroZovi *>(&erro);
    MostraCaixa(erroZovi ? QString("Erro %1\n%2").arg(erroZovi->Numero).arg(erroZovi->Descricao)
                         : QString::fromLocal8Bit(erro.what()),
                Caixa::Critico, TituloAplicacao);
}

} // namespace zovi
