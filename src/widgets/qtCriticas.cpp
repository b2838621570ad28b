/*
 * Two checks made while a form is being filled in. One shows a notice when a box is ticked; the
 * other validates a typed CPF against the stored row and answers through message boxes that bear
 * the text of the window's title label.
 */
#include "widgets/qtCriticas.h"

#include "platform/caixaMensagem.h"
#include "store/criticas.h"
#include "store/mensagens.h"
#include "widgets/qtMascaras.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>

namespace zovi {

namespace {
const QString TagCPFRepresentante = "CPF_REPRESENTANTE";

QString TituloDaJanela(const QWidget *janela) {
    const auto *rotulo = janela ? janela->findChild<const QLabel *>("lblTituloForm") : nullptr;
    return rotulo ? rotulo->text() : QString();
}
} // namespace

void AvisaRetificadora(const QAbstractButton *caixa, const QString &titulo) {
    if (caixa->isChecked())
        ExibeMensagem("000053", Caixa::Informacao, titulo);
}

bool CriticaCPFRepreRespo(QWidget *janela, const QSqlRecord &registro, QLineEdit *entrada,
                          const QString &tag) {
    const QString valor = TextoSemMascara(entrada);
    if (valor.isEmpty())
        return false;
    const bool representante = tag.toUpper() == TagCPFRepresentante;
    // The tag, compared without regard to case, picks the column: any tag other than the
    // representative's reads the responsible person's CPF.
    const QString gravado =
        registro.value(representante ? "Nu_CPF_Representante" : "Nu_CPF_Responsavel").toString();
    if (!ValidaCPF(valor)) {
        ExibeMensagem("030040", Caixa::Critico, TituloDaJanela(janela));
        entrada->setText(gravado);
        // A disabled field cannot take the focus, but its text is still put back and the caller
        // still gets true.
        if (entrada->isEnabled())
            entrada->setFocus();
        return true;
    }
    // A first entry into an empty field is no change.
    if (representante && !gravado.trimmed().isEmpty() && valor != gravado)
        ExibeMensagem("030055", Caixa::Informacao, TituloDaJanela(janela));
    return false;
}

} // namespace zovi
