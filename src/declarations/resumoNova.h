#pragma once

#include <QString>

#include <array>

class QSqlRecord;

namespace zovi {

class CodigosDeclaracao;

// Everything the comparison dialog shows and answers, by element.
inline std::array<QString, 9> aNovaResumo;
namespace ElementoResumo {
constexpr int Nova = 0;             // summary of the new declaration: title line, then body
constexpr int Existente = 1;        // summary of the stored declaration
constexpr int MensagemSuperior = 2; // message code
constexpr int Painel = 3;           // button panel shown, always "1"
constexpr int MensagemInferior = 4; // message code
constexpr int Resposta = 5;         // Tag of the button that closed the dialog; "0" while open
constexpr int Identificacao = 6;    // CNPJ and year of the new declaration
constexpr int BotaoMeio = 8;        // "&Incluir" or "A&lterar"
} // namespace ElementoResumo

// Answers of the comparison dialog (the Tags of its buttons).
namespace RespostaResumo {
inline const QString Cancelar = "2";
inline const QString Abrir = "3";
inline const QString IncluirAlterar = "4";
} // namespace RespostaResumo

// The lines of a declaration's summary, each ending in CR LF. The new and the stored
// declaration differ only in the blanks before "Data do Evento".
QString TextoResumoDeclaracao(const CodigosDeclaracao &codigos, bool nova);

// Elements 0 and 6 from RegNova.
void Guarda_aNovaResumo0();
// Element 1 from a DECLARACAO row.
void Guarda_aNovaResumo1(const QSqlRecord &registro);

} // namespace zovi
