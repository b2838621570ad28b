#include "store/qtMascaras.h"

#include "store/mascarasExibicao.h"
#include "store/textos.h"

#include <QLineEdit>

namespace zovi {

void MascaraCnpjCpf(const QString &texto, QLineEdit *campo) {
    const QString aparado = AparaBrancos(texto);
    if (aparado.size() == 14) {
        campo->setInputMask(MascaraEntrada::CNPJ);
        campo->setText(texto);
    } else if (aparado.size() == 11) {
        campo->setInputMask(MascaraEntrada::CPF);
        campo->setText(aparado.left(11));
    }
}

QString TextoSemMascara(const QLineEdit *campo) {
    QString texto = campo->text();
    if (!campo->inputMask().isEmpty())
        for (const char *separador : {".", "/", "-"})
            RemoveCaractere(texto, separador);
    return texto;
}

} // namespace zovi
