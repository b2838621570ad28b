#include "widgets/qtCoresCampos.h"

#include "store/coresCampos.h"

#include <QComboBox>
#include <QPalette>
#include <QWidget>

namespace zovi {

void ColoreCamposFicha(QWidget *janela, const QString &estado, int caso, int escolha) {
    for (QWidget *campo : janela->findChildren<QWidget *>()) {
        const QVariant tag = campo->property("tag");
        if (!tag.isValid())
            continue;
        const std::optional<QColor> cor = CorCampoNoCaso(tag.toString(), estado, caso, escolha);
        if (!cor)
            continue;
        QPalette paleta = campo->palette();
        // A list that takes no typing is drawn as a button.
        const bool lista = qobject_cast<QComboBox *>(campo);
        for (QPalette::ColorRole papel : {QPalette::Base, QPalette::Window, QPalette::Button}) {
            if (papel == QPalette::Button && !lista)
                continue;
            paleta.setColor(papel, *cor);
            // A field locked while the others take input reads grey, not white.
            paleta.setColor(QPalette::Disabled, papel, CorCinza);
        }
        campo->setPalette(paleta);
    }
}

} // namespace zovi
