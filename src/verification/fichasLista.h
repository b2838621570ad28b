#pragma once

namespace zovi {

// Checks of the sheets made of records: special taxation plans (19), incentivised activities
// (37), participations abroad (43), associated companies (51), tax withheld at source (53),
// assets abroad (54) and investment funds (55).
void VerificaFicha19();
void VerificaFicha37();
void VerificaFicha43();
void VerificaFicha51();
void VerificaFicha53();
void VerificaFicha54();
void VerificaFicha55();

} // namespace zovi
