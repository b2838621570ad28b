#include "platform/caixaMensagem.h"

namespace zovi {

namespace {
// Without an installed box nothing can be asked: answer as if the first button was chosen.
class CaixaSilenciosa : public CaixaMensagem {
public:
    int Mostra(const QString &, int estilo, const QString &) override {
        return PrimeiroBotao(estilo);
    }
};

CaixaSilenciosa caixaPadrao;
CaixaMensagem *caixaInstalada = &caixaPadrao;
} // namespace

CaixaMensagem &CaixaAtual() { return *caixaInstalada; }

void DefineCaixa(CaixaMensagem *caixa) { caixaInstalada = caixa ? caixa : &caixaPadrao; }

int MostraCaixa(const QString &texto, int estilo, const QString &titulo) {
    return caixaInstalada->Mostra(texto, estilo, titulo);
}

int PrimeiroBotao(int estilo) {
    switch (estilo & 7) {
    case Caixa::SimNaoCancela:
    case Caixa::SimNao:
        return Caixa::RespSim;
    case Caixa::RepeteCancela:
        return Caixa::RespRepete;
    default:
        return Caixa::RespOk;
    }
}

int CaixaRoteirizada::Mostra(const QString &texto, int estilo, const QString &titulo) {
    exibidas.append({texto, estilo, titulo});
    return respostas.isEmpty() ? PrimeiroBotao(estilo) : respostas.takeFirst();
}

} // namespace zovi
