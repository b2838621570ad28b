#include "delivery/windows/qtCaixaPastas.h"

#include "delivery/pastasUsadas.h"
#include "widgets/qtFormularios.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeView>

namespace zovi {

namespace {
// The folder the tree was opened onto, while it is kept in view.
constexpr char PastaAberta[] = "pastaAberta";
// The kernel's and the system's views of the machine: no place for a user's files.
const QStringList PastasSistema = {"/proc", "/sys", "/dev", "/run"};

// A typed folder: "~" stands for the user's home.
QString PastaDigitada(const QString &texto) {
    QString pasta = QDir::fromNativeSeparators(texto.trimmed());
    if (pasta == "~" || pasta.startsWith("~/"))
        pasta = QDir::homePath() + pasta.mid(1);
    return pasta.isEmpty() ? pasta : QDir::cleanPath(pasta);
}

// The folder in view: centred in height and, in a tree deeper than it is wide, its name at the
// left edge.
void CentraNaArvore(QTreeView *arvore, const QModelIndex &indice) {
    arvore->scrollTo(indice, QAbstractItemView::PositionAtCenter);
    const QRect lugar = arvore->visualRect(indice);
    if (lugar.left() < 0 || lugar.left() > arvore->viewport()->width() / 3) {
        QScrollBar *barra = arvore->horizontalScrollBar();
        barra->setValue(barra->value() + lugar.left() - arvore->indentation());
    }
}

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
    // As wide as the window lays it out, whatever the length of the folders it lists: a deep
    // folder would widen the window past the screen.
    caixa->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    caixa->setMinimumContentsLength(20);
    const auto abre = [muda](const QString &texto) {
        const QString pasta = PastaDigitada(texto);
        if (!pasta.isEmpty() && QFileInfo(pasta).isDir())
            muda(pasta);
    };
    // The keys come to the combo, which has the focus and hands them to its field itself.
    auto *enter = new EnterAbrePasta(caixa, abre);
    caixa->installEventFilter(enter);
    caixa->lineEdit()->installEventFilter(enter);
    QObject::connect(caixa, &QComboBox::activated, caixa,
                     [caixa, abre](int indice) { abre(caixa->itemText(indice)); });
}

void MostraPastaCaixa(QComboBox *caixa, const QString &pasta, const QStringList &proprias) {
    const QSignalBlocker bloqueio(caixa);
    caixa->clear();
    QStringList pastas = PastasSugeridas(pasta);
    for (const QString &propria : proprias)
        if (!pastas.contains(QDir::cleanPath(propria)))
            pastas.append(QDir::cleanPath(propria));
    caixa->addItems(pastas);
    caixa->setCurrentText(QDir::toNativeSeparators(pasta));
}

bool PastaDoSistema(const QString &pasta) {
    const QString limpa = QDir::cleanPath(pasta);
    for (const QString &sistema : PastasSistema)
        if (limpa == sistema || limpa.startsWith(sistema + '/'))
            return true;
    return false;
}

QFileSystemModel *PreparaArvorePastas(QTreeView *arvore) {
    auto *modelo = new QFileSystemModel(arvore);
    modelo->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    modelo->setRootPath("/");
    arvore->setModel(modelo);
    // The root's rows come in as it is listed: the system's folders among them are hidden.
    QObject::connect(modelo, &QAbstractItemModel::rowsInserted, arvore,
                     [arvore, modelo](const QModelIndex &pai, int primeira, int ultima) {
                         if (modelo->filePath(pai) != QDir::rootPath())
                             return;
                         for (int linha = primeira; linha <= ultima; ++linha)
                             if (PastaDoSistema(modelo->filePath(modelo->index(linha, 0, pai))))
                                 arvore->setRowHidden(linha, pai, true);
                     });
    for (int c = 1; c < modelo->columnCount(); ++c)
        arvore->hideColumn(c);
    arvore->setHeaderHidden(true);
    // The names column as wide as its deepest folder: the tree scrolls sideways to it.
    arvore->header()->setStretchLastSection(false);
    arvore->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The folders above the one opened are listed and sorted in the background: rows come in
    // and go above it, and the names column widens after them. It is kept in view until the
    // user scrolls or opens another folder.
    const auto mantem = [arvore, modelo] {
        const QString aberta = arvore->property(PastaAberta).toString();
        const QModelIndex atual = arvore->currentIndex();
        if (!aberta.isEmpty() && atual.isValid() && modelo->filePath(atual) == aberta)
            CentraNaArvore(arvore, atual);
    };
    QObject::connect(modelo, &QFileSystemModel::directoryLoaded, arvore, mantem);
    QObject::connect(modelo, &QAbstractItemModel::layoutChanged, arvore, mantem);
    QObject::connect(modelo, &QAbstractItemModel::rowsInserted, arvore, mantem);
    QObject::connect(modelo, &QAbstractItemModel::rowsRemoved, arvore, mantem);
    QObject::connect(arvore->header(), &QHeaderView::sectionResized, arvore, mantem);
    const auto solta = [arvore] { arvore->setProperty(PastaAberta, QString()); };
    QObject::connect(arvore->verticalScrollBar(), &QScrollBar::actionTriggered, arvore, solta);
    QObject::connect(arvore, &QTreeView::expanded, arvore, solta);
    QObject::connect(arvore, &QTreeView::collapsed, arvore, solta);
    return modelo;
}

void MostraPastaArvore(QTreeView *arvore, const QString &pasta) {
    auto *modelo = static_cast<QFileSystemModel *>(arvore->model());
    // The model lists a hidden folder once it has been made its root path, and keeps it so.
    if (!modelo->index(pasta).isValid() && QFileInfo(pasta).isDir())
        modelo->setRootPath(pasta);
    const QModelIndex indice = modelo->index(pasta);
    if (!indice.isValid())
        return;
    for (QModelIndex acima = indice.parent(); acima.isValid(); acima = acima.parent())
        arvore->expand(acima);
    if (arvore->currentIndex() != indice)
        arvore->setCurrentIndex(indice);
    CentraNaArvore(arvore, indice);
    arvore->setProperty(PastaAberta, pasta);
}

} // namespace zovi
