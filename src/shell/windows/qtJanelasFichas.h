#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace zovi {

// Sheet windows by window name. Each subsystem registers the windows it owns; a name nobody
// registered opens a placeholder that names the sheet. The windows read FichaCorrente and
// ContextoAjudaFicha when they are created, and carry their help topic in "HelpContextID".
using CriadorJanelaFicha = std::function<QWidget *()>;

// Registers (or, with an empty creator, forgets) the window of that name.
void RegistraJanelaFicha(const QString &janela, CriadorJanelaFicha criador);
QWidget *CriaJanelaFicha(const QString &janela);

// Stands in for a sheet window whose subsystem is not there yet.
class JanelaFichaProvisoria : public QWidget {
    Q_OBJECT

public:
    explicit JanelaFichaProvisoria(const QString &janela, QWidget *parent = nullptr);
};

} // namespace zovi
