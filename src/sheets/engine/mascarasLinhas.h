#pragma once

#include "store/mascarasExibicao.h"

#include <QString>

namespace zovi {

struct ColunaLinha;

// The masks of the sheets' lines: a mask code's text, and a display mask's analysis.

// The mask without the separators ",. \/%-" (a numeric mask, not starting with "@", keeps its
// decimal point) and without the fixed characters written after "\\", its length and its
// decimal places.
void Analisa_Mascara(const QString &mascara, int &tamanho, int &decimais, QString &limpa);

// The DIC_MASCARA text of a mask code; a code without one throws ErroZovi 9.
const QString &MascaraDoCodigo(int codigo);

// A display mask with what Analisa_Mascara finds in it: made once for each text, kept for the
// run (the same one for the same text).
struct MascaraAnalisada {
    QString texto;
    int tamanho = 0;
    int decimais = 0;
    QString limpa;
    const MascaraLida *lida = nullptr; // LidaDaMascara's of the text
};
const MascaraAnalisada &AnaliseDaMascara(const QString &mascara);
// Gives the column the display mask with its analysis.
void DefineExibicao(ColunaLinha &c, const MascaraAnalisada &m);

} // namespace zovi
