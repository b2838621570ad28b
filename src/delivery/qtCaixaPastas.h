#pragma once

#include <QString>

#include <functional>

class QComboBox;

namespace zovi {

// Makes the combo the typed half of a folder picker: editable, listing the suggested folders
// (removable media first). A folder typed or pasted there and confirmed with Enter, or chosen
// from the list, goes to `muda` when it exists; Enter there confirms nothing else.
void PreparaCaixaPastas(QComboBox *caixa, std::function<void(const QString &)> muda);

// Refills the list for the folder now shown and shows it in the field.
void MostraPastaCaixa(QComboBox *caixa, const QString &pasta);

} // namespace zovi
