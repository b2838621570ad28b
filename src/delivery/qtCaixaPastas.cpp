#include "delivery/qtCaixaPastas.h"

#include "delivery/pastasUsadas.h"
#include "store/qtFormularios.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeView>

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

QFileSystemModel *PreparaArvorePastas(QTreeView *arvore) {
    auto *modelo = new QFileSystemModel(arvore);
    modelo->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    modelo->setRootPath("/");
    arvore->setModel(modelo);
    for (int c = 1; c < modelo->columnCount(); ++c)
        arvore->hideColumn(c);
    arvore->setHeaderHidden(true);
    // The folders above the current one are listed in the background: rows come in above it.
    QObject::connect(modelo, &QFileSystemModel::directoryLoaded, arvore,
                     [arvore, modelo](const QString &listada) {
                         const QModelIndex atual = arvore->currentIndex();
                         const QString acima = listada.endsWith('/') ? listada : listada + '/';
                         if (atual.isValid() && modelo->filePath(atual).startsWith(acima))
                             arvore->scrollTo(atual, QAbstractItemView::PositionAtCenter);
                     });
    return modelo;
}

void MostraPastaArvore(QTreeView *arvore, const QString &pasta) {
    auto *modelo = static_cast<QFileSystemModel *>(arvore->model());
    const QModelIndex indice = modelo->index(pasta);
    if (!indice.isValid())
        return;
    for (QModelIndex acima = indice.parent(); acima.isValid(); acima = acima.parent())
        arvore->expand(acima);
    if (arvore->currentIndex() != indice)
        arvore->setCurrentIndex(indice);
    arvore->scrollTo(indice, QAbstractItemView::PositionAtCenter);
}

} // namespace zovi
