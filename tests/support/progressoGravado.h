#pragma once

#include "platform/progresso.h"

#include <QList>
#include <QStringList>

namespace zovi::teste {

// Records what a step shows on its progress window; passos holds both in their order, values as
// numbers and captions as texts.
class ProgressoGravado : public Progresso {
public:
    void DefineLegenda(const QString &legenda) override {
        legendas.append(legenda);
        passos.append(legenda);
    }
    void DefineValor(int valor) override {
        valores.append(valor);
        passos.append(QString::number(valor));
    }
    QStringList legendas;
    QList<int> valores;
    QStringList passos;
};

} // namespace zovi::teste
