#include "store/qtFormularios.h"

#include "store/mensagens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zovi {

namespace {
constexpr int TwipsPorPixel = 15;
}

void CentralizaFormulario(QWidget *formulario) {
    const QScreen *tela = formulario->screen() ? formulario->screen()
                                               : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    const QRect area = tela->availableGeometry();
    const QSize tamanho = formulario->frameGeometry().size();
    const PosicaoTwips p =
        PosicaoCentralizada(area.width() * TwipsPorPixel, area.height() * TwipsPorPixel,
                            tamanho.width() * TwipsPorPixel, tamanho.height() * TwipsPorPixel);
    formulario->move(area.left() + p.esquerda / TwipsPorPixel,
                     area.top() + p.topo / TwipsPorPixel);
}

} // namespace zovi
