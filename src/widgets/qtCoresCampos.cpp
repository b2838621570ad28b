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
        paleta.setColor(QPalette::Base, *cor);
        paleta.setColor(QPalette::Window, *cor);
        // A list that takes no typing is drawn as a button.
        if (qobject_cast<QComboBox *>(campo))
            paleta.setColor(QPalette::Button, *cor);
        campo->setPalette(paleta);
    }
}

} // namespace zovi
