#include "delivery/windows/qtCaixaPastas.h"

#include "delivery/pastasUsadas.h"
#include "widgets/qtFormularios.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeView>

namespace zovi {

namespace {
// The folder the tree was opened onto, while it is kept in view.
constexpr char PastaAberta[] = "pastaAberta";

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
    // The folders above the one opened are listed and sorted in the background: rows come in
    // above it. It is kept in view until the user scrolls or opens another folder.
    const auto mantem = [arvore, modelo] {
        const QString aberta = arvore->property(PastaAberta).toString();
        const QModelIndex atual = arvore->currentIndex();
        if (!aberta.isEmpty() && atual.isValid() && modelo->filePath(atual) == aberta)
            arvore->scrollTo(atual, QAbstractItemView::PositionAtCenter);
    };
    QObject::connect(modelo, &QFileSystemModel::directoryLoaded, arvore, mantem);
    QObject::connect(modelo, &QAbstractItemModel::layoutChanged, arvore, mantem);
    QObject::connect(modelo, &QAbstractItemModel::rowsInserted, arvore, mantem);
    const auto solta = [arvore] { arvore->setProperty(PastaAberta, QString()); };
    QObject::connect(arvore->verticalScrollBar(), &QScrollBar::actionTriggered, arvore, solta);
    QObject::connect(arvore, &QTreeView::expanded, arvore, solta);
    QObject::connect(arvore, &QTreeView::collapsed, arvore, solta);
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
    arvore->setProperty(PastaAberta, pasta);
}

} // namespace zovi
