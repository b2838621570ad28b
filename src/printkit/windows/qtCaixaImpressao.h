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

// Installs the save dialog in which the user confirms or changes the name of a PDF printout
// (the replace question is the program's own, asked after it).
void InstalaEscolhaArquivoPdf();

} // namespace zovi
