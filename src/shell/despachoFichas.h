#pragma once

#include <QString>

#include <optional>

namespace zovi {

// The window that edits a sheet and the help topic set for it.
struct DespachoFicha {
    QString janela;           // "" when the sheet has no window
    std::optional<int> ajuda; // empty: ContextoAjudaFicha is kept as it was
};

// By the sheet code's first two characters and its variant.
DespachoFicha JanelaDaFicha(const QString &ficha);

inline const QString JanelaImpeditiva = "frmJanela_Impeditiva";

// Sheets 40, 42 and 44 list the rows of a record of sheet 39, 41 or 43: the notice shown in
// their place while the declaration has no such record; "" when the sheet can be shown.
QString AvisoFichaImpedida(const QString &ficha);
// Whether the sheet is one of those that the notice can stand in place of.
bool FichaImpedivel(const QString &ficha);

// Rows of a sheet's table for the current declaration (sheet 43: every row of the table).
int ContaRegistrosFicha(const QString &ficha, const QString &tabela);
// In_Seq_Ent_Sai of the sheet's first row by Nu_Ordem (sheet 43: In_Seq_Empresa of the first
// company); 0 when there is no row.
qint64 PrimeiroRegistroFicha(const QString &ficha, const QString &tabela);

} // namespace zovi
