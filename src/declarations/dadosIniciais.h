#pragma once

#include "store/declaracaoCorrente.h"

#include <QString>
#include <QStringList>

namespace zovi {

// What sheet 01 shows of a declaration: the caption of each label lblTitulo(0) to (33), the
// frames shown and the box of the method of the non-cumulative PIS/Pasep and Cofins credits.
struct TextosDadosIniciais {
    static constexpr int QtdTextos = 34;
    QStringList aTexto = QStringList(QtdTextos);
    bool Frame2 = true;
    bool Frame3 = true;
    bool Frame4 = true;
    bool Frame6 = true;
    // Frame5 holds one of the labels 8, 12 and 23 at a time.
    bool Frame5 = false;
    int rotuloFrame5 = -1;
    bool caixaMetodo = false;
};

// The title of each label.
void Carrega_aTexto(QStringList &aTexto);
// Each entry completed or replaced from the declaration, and the frames set.
void Atualiza_aTexto(TextosDadosIniciais &textos, const TypeDeclaracao &declaracao);
// Both, and the method box with its two captions.
TextosDadosIniciais MontaTextosDadosIniciais(const TypeDeclaracao &declaracao);

// In_Metodo of the current declaration, stored at once: "1" to "3".
void GravaMetodo(const QString &metodo);

} // namespace zovi
