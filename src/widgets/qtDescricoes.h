#pragma once

class QSqlRecord;
class QWidget;

namespace zovi {

// Fills the confirmation window's labels lblNome, lblCGC, lblAnoCalendario and lblTipo from a
// DECLARACAO row.
void PreencheDadosConfirmacao(QWidget *janela, const QSqlRecord &declaracao);

} // namespace zovi
