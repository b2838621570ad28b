#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QFileSystemModel;
class QTreeView;

namespace zovi {

// Makes the combo the typed half of a folder picker: editable, listing the suggested folders
// (removable media first). A folder typed or pasted there ("~" the user's home) and confirmed
// with Enter, or chosen from the list, goes to `muda` when it exists; Enter there confirms
// nothing else.
void PreparaCaixaPastas(QComboBox *caixa, std::function<void(const QString &)> muda);

// Refills the list for the folder now shown (the picker's own folders after the suggested
// ones) and shows it in the field.
void MostraPastaCaixa(QComboBox *caixa, const QString &pasta, const QStringList &proprias = {});

// True for the system's views of the machine (/proc, /sys, /dev, /run and what they hold): no
// place for a user's files, never shown by a picker's tree.
bool PastaDoSistema(const QString &pasta);

// Makes the tree the browsed half of a folder picker: folders only, from the root, names only,
// the system's folders hidden. Returns its model.
QFileSystemModel *PreparaArvorePastas(QTreeView *arvore);

// Opens the tree onto the folder: the folders above it expanded (hidden ones too, such as the
// per-user folder that holds the program's), it current and in view, and kept in view while
// the folders above it are still being listed.
void MostraPastaArvore(QTreeView *arvore, const QString &pasta);

} // namespace zovi
