#include "widgets/qtCoresCampos.h"

#include "store/coresCampos.h"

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
        paleta.setColor(QPalette::Base, *cor);
        paleta.setColor(QPalette::Window, *cor);
        campo->setPalette(paleta);
    }
}

} // namespace zovi
