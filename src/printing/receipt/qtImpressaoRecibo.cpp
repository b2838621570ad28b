/*
 * Registers the handler that reads a receipt and, only when LeRecibo succeeds, selects the receipt
 * job and then runs the print box, which depends on that choice.
 */
#include "printing/receipt/qtImpressaoRecibo.h"

#include "printing/frmImprimir.h"
#include "printing/leituraRecibo.h"
#include "printing/receipt/leitorRecibo.h"
#include "printing/trabalhosImpressao.h"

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
