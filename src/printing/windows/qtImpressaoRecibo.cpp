/*
 * Links receipt reading to printing: the installed reader opens the print box only when LeRecibo
 * succeeds, with TipoImpressao set before the box is built.
 */
#include "printing/windows/qtImpressaoRecibo.h"

#include "printing/receipt/leitorRecibo.h"
#include "printkit/leituraRecibo.h"
#include "printkit/trabalhosImpressao.h"
#include "printkit/windows/frmImprimir.h"

#include <QApplication>

namespace zovi {

void InstalaImpressaoRecibo() {
    DefineLeitorRecibo([](const QString &pasta, OrigemRecibo origem) {
        if (!LeRecibo(pasta, origem))
            return;
        TipoImpressao = Impressao::Recibo;
        frmImprimir caixa(QApplication::activeWindow());
        caixa.exec();
    });
}

} // namespace zovi
