#pragma once

#include <QList>
#include <QString>

namespace zovi {

// Message-box styles and results, as numbers: buttons 0 OK, 1 OK/Cancel, 3 Yes/No/Cancel,
// 4 Yes/No, 5 Retry/Cancel; icons 16, 32, 48, 64; 256 second button default; 4096 system modal.
namespace Caixa {
constexpr int Ok = 0;
constexpr int OkCancela = 1;
constexpr int SimNaoCancela = 3;
constexpr int SimNao = 4;
constexpr int RepeteCancela = 5;
constexpr int Critico = 16;
constexpr int Pergunta = 32;
constexpr int Exclamacao = 48;
constexpr int Informacao = 64;
constexpr int SegundoBotao = 256;
constexpr int ModalSistema = 4096;

constexpr int RespOk = 1;
constexpr int RespCancela = 2;
constexpr int RespRepete = 4;
constexpr int RespSim = 6;
constexpr int RespNao = 7;
} // namespace Caixa

// The one message box of the program. The GUI installs a Qt box; tests install a scripted one.
class CaixaMensagem {
public:
    virtual ~CaixaMensagem() = default;
    virtual int Mostra(const QString &texto, int estilo, const QString &titulo) = 0;
};

CaixaMensagem &CaixaAtual();
void DefineCaixa(CaixaMensagem *caixa);

// Shows a box through the installed implementation.
int MostraCaixa(const QString &texto, int estilo, const QString &titulo);

// Answers from a queue and records every box shown; with the queue empty it answers the
// first button of the style (OK, Yes or Retry).
class CaixaRoteirizada : public CaixaMensagem {
public:
    struct Exibida {
        QString texto;
        int estilo;
        QString titulo;
    };

    int Mostra(const QString &texto, int estilo, const QString &titulo) override;
    void Responde(int resposta) { respostas.append(resposta); }

    QList<int> respostas;
    QList<Exibida> exibidas;
};

int PrimeiroBotao(int estilo);

} // namespace zovi
