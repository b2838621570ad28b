#include "widgets/qtCoresCampos.h"

#include "store/coresCampos.h"

#include <QComboBox>
#include <QPalette>
#include <QWidget>

namespace zovi {

namespace {

// The field's background open in the colour given, if any, and grey while it is disabled.
void Pinta(QWidget *campo, const std::optional<QColor> &cor) {
    QPalette paleta = campo->palette();
    // A list that takes no typing is drawn as a button.
    const bool lista = qobject_cast<QComboBox *>(campo);
    for (QPalette::ColorRole papel : {QPalette::Base, QPalette::Window, QPalette::Button}) {
        if (papel == QPalette::Button && !lista)
            continue;
        if (cor)
            paleta.setColor(papel, *cor);
        paleta.setColor(QPalette::Disabled, papel, CorCinza);
    }
    campo->setPalette(paleta);
}

} // namespace

void ColoreCamposFicha(QWidget *janela, const QString &estado, int caso, int escolha) {
    for (QWidget *campo : janela->findChildren<QWidget *>()) {
        const QVariant tag = campo->property("tag");
        if (!tag.isValid())
            continue;
        if (const std::optional<QColor> cor = CorCampoNoCaso(tag.toString(), estado, caso, escolha))
            Pinta(campo, cor);
    }
}

void CinzaQuandoFechado(QWidget *campo) {
    Pinta(campo, std::nullopt);
}

} // namespace zovi
