/*
 * Turns a declaration row into display texts and puts each on the label of that name, passing over
 * a label the window does not have.
 */
#include "widgets/qtDescricoes.h"

#include "store/descricoes.h"

#include <QLabel>

namespace zovi {

void PreencheDadosConfirmacao(QWidget *janela, const QSqlRecord &declaracao) {
    const DadosConfirmacao dados = TextosConfirmacao(declaracao);
    const std::pair<const char *, QString> rotulos[] = {{"lblNome", dados.nome},
                                                        {"lblCGC", dados.cnpj},
                                                        {"lblAnoCalendario", dados.anoCalendario},
                                                        {"lblTipo", dados.tipo}};
    for (const auto &[nome, texto] : rotulos) {
        if (auto *rotulo = janela->findChild<QLabel *>(nome)) {
            rotulo->setText(texto);
            // Draws the new text at once instead of at the next return to the event loop.
            rotulo->repaint();
        }
    }
}

} // namespace zovi
