#pragma once

#include <QString>

#include <functional>

class QComboBox;
class QFileSystemModel;
class QTreeView;

namespace zovi {

// Makes the combo the typed half of a folder picker: editable, listing the suggested folders
// (removable media first). A folder typed or pasted there and confirmed with Enter, or chosen
// from the list, goes to `muda` when it exists; Enter there confirms nothing else.
void PreparaCaixaPastas(QComboBox *caixa, std::function<void(const QString &)> muda);

// Refills the list for the folder now shown and shows it in the field.
void MostraPastaCaixa(QComboBox *caixa, const QString &pasta);

// Makes the tree the browsed half of a folder picker: folders only, from the root, names only.
// Returns its model.
QFileSystemModel *PreparaArvorePastas(QTreeView *arvore);

// Opens the tree onto the folder: the folders above it expanded, it current and in view, and
// kept in view while the folders above it are still being listed.
void MostraPastaArvore(QTreeView *arvore, const QString &pasta);

} // namespace zovi
