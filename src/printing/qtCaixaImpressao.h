#pragma once

#include <QString>

class QDialog;
class QLabel;
class QPushButton;

namespace zovi {

// The grey box of a print run: "Imprimindo..." over a "&Cancelar" button.
struct CaixaImpressao {
    QLabel *rotulo = nullptr;
    QPushButton *cancela = nullptr;
};

// Lays the box out on the dialog, with its name, title and the label's point size.
CaixaImpressao MontaCaixaImpressao(QDialog *janela, const QString &nome, const QString &titulo,
                                   double tamanhoRotulo);

} // namespace zovi
