#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace zovi {

// Edit states of a record-list family.
namespace EstadoEdicao {
inline const QString Grid = "GRID";
inline const QString Incluir = "INCLUIR";
inline const QString Alterar = "ALTERAR";
} // namespace EstadoEdicao

inline const QColor CorBranca{0xFF, 0xFF, 0xFF}; // typed in
inline const QColor CorCinza{0xC0, 0xC0, 0xC0};  // not typed in

// Choice 1: grey while browsing the grid, white while including or changing; 2 white; 3 grey.
// No colour for another choice.
std::optional<QColor> CorCampo(const QString &estado, int escolha);

// The colour that a layout case gives a field of the group tag, or none when the case leaves
// that group alone.
std::optional<QColor> CorCampoNoCaso(const QString &tag, const QString &estado, int caso,
                                     int escolha);

} // namespace zovi
