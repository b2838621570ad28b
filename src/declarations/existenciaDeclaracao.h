#pragma once

#include <QString>

#include <array>

namespace zovi {

// What the new-declaration dialog and the comparison of declarations pass to each other:
// 0 and 1 the two summaries, 2 and 4 the message codes, 3 the button panel, 5 the answer
// (the code of the button that closed the comparison, "3" to open the stored one), 6 the new
// declaration's identification line, 8 the caption of the middle button.
inline std::array<QString, 9> aNovaResumo;
constexpr int ResumoResposta = 5;
inline const QString RespostaAbrir = "3";

// Looks up the stored declarations of RegNova's CNPJ and creates, includes, replaces or opens
// one as the user chooses. True when the new-declaration dialog is to close; DeclaracaoCriada
// then says whether a declaration became current.
bool TestaExistenciaDeclaracao();

} // namespace zovi
