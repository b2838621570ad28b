#pragma once

#include "printkit/paginaImpressao.h"

#include <QList>
#include <QString>

namespace zovi::teste {

// One text printed or one line drawn, at its cell position.
struct Impresso {
    int pagina = 0;
    double coluna = 0;
    double linha = 0;
    QString fonte;
    double tamanho = 0;
    bool negrito = false;
    QString texto; // empty for a line or box
    double colunaFim = 0, linhaFim = 0;
    bool caixa = false;
};

// A PDF document that also logs every print, for exact asserts.
class PaginaGravada : public PaginaImpressao {
public:
    explicit PaginaGravada(const QString &arquivoPdf) : PaginaImpressao(arquivoPdf) {}

    QList<Impresso> impressos;
    // The pages that a text passing the bottom opened, and the line that text went to on each.
    QList<int> paginasPassadas;
    QList<double> linhasPassadas;
    // The texts printed, in order.
    QStringList Textos() const;

protected:
    void AoImprimir(double coluna, double linha, const QString &texto) override;
    void AoTracar(double x1, double y1, double x2, double y2, bool caixa) override;
    void AoPassarDaPagina(int novaPagina) override {
        paginasPassadas.append(novaPagina);
        linhasPassadas.append(Y);
    }
};

} // namespace zovi::teste
