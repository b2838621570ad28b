#include "paginaGravada.h"

namespace zovi::teste {

QStringList PaginaGravada::Textos() const {
    QStringList textos;
    for (const Impresso &impresso : impressos)
        if (!impresso.texto.isEmpty())
            textos.append(impresso.texto);
    return textos;
}

void PaginaGravada::AoImprimir(double coluna, double linha, const QString &texto) {
    impressos.append({Pagina(), coluna, linha, Fonte().family(), Fonte().pointSizeF(),
                      Fonte().bold(), texto});
}

void PaginaGravada::AoTracar(double x1, double y1, double x2, double y2, bool caixa) {
    Impresso traco{Pagina(), x1, y1, Fonte().family(), Fonte().pointSizeF(), Fonte().bold()};
    traco.colunaFim = x2;
    traco.linhaFim = y2;
    traco.caixa = caixa;
    impressos.append(traco);
}

} // namespace zovi::teste
