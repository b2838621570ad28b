/*
 * Maps window names to functions that create them. CriaJanelaFicha runs the creator registered for
 * a name, or builds a placeholder showing the current sheet's description. Registering a name
 * again replaces its creator, and the table starts with the blocking notice already in it.
 */
#include "shell/windows/qtJanelasFichas.h"

#include "shell/despachoFichas.h"
#include "shell/windows/frmJanela_Impeditiva.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

namespace zovi {

namespace {

// A local static is built on first use, so a registration finds the table ready however early it
// comes.
QHash<QString, CriadorJanelaFicha> &Criadores() {
    static QHash<QString, CriadorJanelaFicha> criadores = {
        {JanelaImpeditiva, [] { return new frmJanela_Impeditiva; }},
    };
    return criadores;
}

// The description of the current sheet in the index, or its code.
QString DescricaoFichaCorrente() {
    // Unused index rows have an empty sheet code, so without the check for emptiness an empty
    // FichaCorrente would match one of them.
    for (const auto &linha : IndiceFichas)
        if (!FichaCorrente.isEmpty() && linha[IndiceFicha::Ficha] == FichaCorrente)
            return linha[IndiceFicha::Descricao];
    return "Ficha " + FichaCorrente;
}

} // namespace

void RegistraJanelaFicha(const QString &janela, CriadorJanelaFicha criador) {
    if (criador)
        Criadores().insert(janela, std::move(criador));
    else
        Criadores().remove(janela);
}

QWidget *CriaJanelaFicha(const QString &janela) {
    if (const auto criador = Criadores().constFind(janela); criador != Criadores().constEnd())
        return (*criador)();
    // Made without a parent, so the caller has to give it one or delete it.
    return new JanelaFichaProvisoria(janela);
}

JanelaFichaProvisoria::JanelaFichaProvisoria(const QString &janela, QWidget *parent)
    : QWidget(parent) {
    setObjectName(janela);
    setProperty("ficha", FichaCorrente);
    setProperty("HelpContextID", ContextoAjudaFicha);
    setFocusPolicy(Qt::StrongFocus);
    auto *descricao = new QLabel(DescricaoFichaCorrente(), this);
    descricao->setObjectName("lblFicha");
    descricao->setAlignment(Qt::AlignCenter);
    descricao->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(descricao);
    layout->addStretch();
}

} // namespace zovi
