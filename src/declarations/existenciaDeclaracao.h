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
constexpr int ResumoNova = 0;
constexpr int ResumoExistente = 1;
constexpr int ResumoMensagemSuperior = 2;
constexpr int ResumoPainel = 3;
constexpr int ResumoMensagemInferior = 4;
constexpr int ResumoIdentificacao = 6;
constexpr int ResumoBotaoMeio = 8;
inline const QString RespostaCancelar = "2";
inline const QString RespostaIncluirAlterar = "4";

// Looks up the stored declarations of RegNova's CNPJ and creates, includes, replaces or opens
// one as the user chooses. True when the new-declaration dialog is to close; DeclaracaoCriada
// then says whether a declaration became current. A failure on the way is reported, leaves the
// database and the current declaration as they were and keeps the dialog open.
bool TestaExistenciaDeclaracao();

// The end of an include or a replacement, on the new current declaration: a normal declaration
// is recomputed (with every sheet saved unless the profiles were equal, cases 2 and 4); a
// special one with IPI loses its establishments when the new-declaration dialog said so.
void ConcluiAlteracaoCaracteristicas(int caso, bool excluiEstabelecimentosIPI);

// The comparison dialog, shown modally over the new-declaration dialog: it reads aNovaResumo
// and leaves its answer in element 5. The GUI installs the window; with none installed the
// question is answered with Cancelar.
class JanelaComparacao {
public:
    virtual ~JanelaComparacao() = default;
    virtual void Exibe() = 0;
};
JanelaComparacao &Comparacao();
void DefineJanelaComparacao(JanelaComparacao *janela);

} // namespace zovi
