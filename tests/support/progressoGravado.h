#pragma once

#include "platform/progresso.h"

#include <QList>
#include <QStringList>

namespace zovi::teste {

// Records what a step shows on its progress window.
class ProgressoGravado : public Progresso {
public:
    void DefineLegenda(const QString &legenda) override { legendas.append(legenda); }
    void DefineValor(int valor) override { valores.append(valor); }
    QStringList legendas;
    QList<int> valores;
};

} // namespace zovi::teste
