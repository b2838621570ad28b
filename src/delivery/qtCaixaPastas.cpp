#include "delivery/qtCaixaPastas.h"

#include "delivery/pastasUsadas.h"
#include "store/qtFormularios.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace zovi {

namespace {
// Enter in the field opens the folder typed instead of reaching the dialog's default button.
class EnterAbrePasta : public QObject {
public:
    EnterAbrePasta(QComboBox *caixa, std::function<void(const QString &)> abre)
        : QObject(caixa), caixa(caixa), abre(std::move(abre)) {}

    bool eventFilter(QObject *objeto, QEvent *evento) override {
        if (evento->type() == QEvent::KeyPress &&
            TeclaEnter(static_cast<QKeyEvent *>(evento)->key())) {
            abre(caixa->currentText());
            return true;
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QComboBox *caixa;
    std::function<void(const QString &)> abre;
};
} // namespace

void PreparaCaixaPastas(QComboBox *caixa, std::function<void(const QString &)> muda) {
    caixa->setEditable(true);
    caixa->setInsertPolicy(QComboBox::NoInsert);
    const auto abre = [muda](const QString &texto) {
        const QString pasta = QDir::cleanPath(QDir::fromNativeSeparators(texto.trimmed()));
        if (!pasta.isEmpty() && QFileInfo(pasta).isDir())
            muda(pasta);
    };
    caixa->lineEdit()->installEventFilter(new EnterAbrePasta(caixa, abre));
    QObject::connect(caixa, &QComboBox::activated, caixa,
                     [caixa, abre](int indice) { abre(caixa->itemText(indice)); });
}

void MostraPastaCaixa(QComboBox *caixa, const QString &pasta) {
    const QSignalBlocker bloqueio(caixa);
    caixa->clear();
    caixa->addItems(PastasSugeridas(pasta));
    caixa->setCurrentText(QDir::toNativeSeparators(pasta));
}

} // namespace zovi
