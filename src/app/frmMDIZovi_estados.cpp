// Enabling and disabling of the main window's menus, toolbar and folder panel.
#include "app/frmMDIZovi.h"

#include <QAction>
#include <QMenu>

namespace zovi {

namespace {
// Decides which menus, items and toolbar buttons can be used. Commands lock and release them in
// bulk, and the state methods then set single items by whether a declaration is open or stored.
// Locking a top menu leaves its items' own flags alone, so ItemDisponivel checks both. The names
// and numbers listed here must already be registered, since the lookups are used without a null
// test.
const QStringList MenusTopo = {"mnuDeclaracao", "mnuFerramentas", "mnuAjuda"};
// Items that follow the stored declarations while none is open.
const QStringList ItensComDeclaracoes = {"mnuAbrir_Decla", "mnuExcluir_Decla", "mnuGravar_Disq",
                                         "mnuImpr_Decla", "mnuCopia_Seguranca"};
// Items usable only with a declaration open.
const QStringList ItensDaDeclaracao = {"mnuFechar_Decla", "mnuVerif_Pend", "mnuImpr_FichaCorrente"};
const QList<int> BotoesBarra = {2, 3, 4, 5, 6, 8, 10, 12, 14};
// Button 3 is left out because it depends on the stored declarations, not on an open one.
const QList<int> BotoesDaDeclaracao = {4, 5, 6, 8};
} // namespace

QAction *MDIZovi::Item(const QString &nome) const {
    return itens.value(nome);
}

QAction *MDIZovi::Botao(int numero) const {
    return botoes.value(numero);
}

QMenu *MDIZovi::Menu(const QString &nome) const {
    return menus.value(nome);
}

bool MDIZovi::ItemDisponivel(const QAction *item) const {
    if (!item || !item->isEnabled())
        return false;
    // Climbs from the item's menu to the top one: an enabled item under a disabled mnuFerramentas
    // is not available.
    for (QMenu *menu = menuDoItem.value(item); menu; menu = menuDoItem.value(menu->menuAction()))
        if (!menu->menuAction()->isEnabled())
            return false;
    return true;
}

void MDIZovi::HabilitaMenusPrincipais(bool habilita) {
    for (const auto &nome : MenusTopo)
        menus.value(nome)->menuAction()->setEnabled(habilita);
}

void MDIZovi::HabilitaBotoesBarra(bool habilita) {
    for (int numero : BotoesBarra)
        botoes.value(numero)->setEnabled(habilita);
}

// Button 12 is spared, but the mnuAjuda menu is locked with the others.
void MDIZovi::HabilitaAmbiente(bool habilita) {
    HabilitaPastas(habilita);
    for (int numero : BotoesBarra)
        if (numero != 12) // help stays usable
            botoes.value(numero)->setEnabled(habilita);
    HabilitaMenusPrincipais(habilita);
}

void MDIZovi::EstadoMenusSemDeclaracao(int declaracoes) {
    for (const auto &nome : ItensComDeclaracoes)
        itens.value(nome)->setEnabled(declaracoes != 0);
    for (const auto &nome : ItensDaDeclaracao)
        itens.value(nome)->setEnabled(false);
}

void MDIZovi::EstadoBotoesSemDeclaracao(int declaracoes) {
    botoes.value(2)->setEnabled(true);
    botoes.value(3)->setEnabled(declaracoes != 0);
    for (int numero : BotoesDaDeclaracao)
        botoes.value(numero)->setEnabled(false);
    for (int numero : {10, 12, 14})
        botoes.value(numero)->setEnabled(true);
}

void MDIZovi::EstadoMenusComDeclaracao() {
    for (const auto &nome : ItensComDeclaracoes + ItensDaDeclaracao)
        itens.value(nome)->setEnabled(true);
}

// Buttons 2, 10, 12 and 14 keep the state they had, so RetomaAposErro enables the whole bar before
// calling this.
void MDIZovi::EstadoBotoesComDeclaracao() {
    botoes.value(3)->setEnabled(true);
    for (int numero : BotoesDaDeclaracao)
        botoes.value(numero)->setEnabled(true);
}

} // namespace zovi
