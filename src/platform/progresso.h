#pragma once

#include <QString>

#include <algorithm>

namespace zovi {

// A window that shows how far a long operation has come: a caption and a bar from 0 to 100.
class Progresso {
public:
    virtual ~Progresso() = default;
    virtual void DefineLegenda(const QString &legenda) = 0;
    virtual void DefineValor(int valor) = 0;
};

// One part of a run's bar: the part measures its own work (so much done of a total, or 0 to
// 100), which fills the window's bar between two of its values. Only a value past the last one
// shown reaches the window: a part done again (a retry) holds the bar where it was.
class ParteProgresso : public Progresso {
public:
    ParteProgresso(Progresso &barra, double inicio, double fim)
        : barra(barra), inicio(inicio), fim(fim) {}
    void DefineLegenda(const QString &legenda) override { barra.DefineLegenda(legenda); }
    void DefineValor(int valor) override { Avanca(valor, 100); }
    void Avanca(qint64 feito, qint64 total) {
        const double fracao = total > 0 ? std::clamp(double(feito) / double(total), 0.0, 1.0) : 1;
        const int valor = int(inicio + (fim - inicio) * fracao);
        if (valor > mostrado)
            barra.DefineValor(mostrado = valor);
    }

private:
    Progresso &barra;
    double inicio, fim;
    int mostrado = -1;
};

} // namespace zovi
