#include "printkit/windows/qtCaixaImpressao.h"

#include "printkit/arquivosPdf.h"

#include <QColor>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace zovi {

CaixaImpressao MontaCaixaImpressao(QDialog *janela, const QString &nome, const QString &titulo,
                                   double tamanhoRotulo) {
    janela->setObjectName(nome);
    janela->setWindowTitle(titulo);
    janela->setModal(true);
    janela->setAutoFillBackground(true);
    QPalette paleta = janela->palette();
    paleta.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    janela->setPalette(paleta);

    CaixaImpressao caixa;
    caixa.rotulo = new QLabel("Imprimindo...", janela);
    caixa.rotulo->setObjectName("Label1");
    caixa.rotulo->setFont(QFont("Arial", tamanhoRotulo, QFont::Bold));
    caixa.rotulo->setStyleSheet("color: #000080;");
    caixa.rotulo->setAlignment(Qt::AlignCenter);
    caixa.cancela = new QPushButton("&Cancelar", janela);
    caixa.cancela->setObjectName("CmdCancela");
    caixa.cancela->setFont(QFont("Arial", 9, QFont::Bold));
    caixa.cancela->setDefault(true);
    caixa.cancela->setCursor(Qt::ArrowCursor);
    auto *layout = new QVBoxLayout(janela);
    layout->addWidget(caixa.rotulo);
    layout->addWidget(caixa.cancela, 0, Qt::AlignHCenter);
    return caixa;
}

void InstalaEscolhaArquivoPdf() {
    DefineEscolhaArquivoPdf([](const QString &sugerido) {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                            QString::fromUtf8("Salvar impressão em PDF"), sugerido,
                                            QString::fromUtf8("Documentos PDF (*.pdf)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    });
}

} // namespace zovi
