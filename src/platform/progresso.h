#pragma once

#include <QString>

namespace zovi {

// A window that shows how far a long operation has come: a caption and a bar from 0 to 100.
class Progresso {
public:
    virtual ~Progresso() = default;
    virtual void DefineLegenda(const QString &legenda) = 0;
    virtual void DefineValor(int valor) = 0;
};

} // namespace zovi
