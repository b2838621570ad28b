#pragma once

#include <QString>

#include <optional>

namespace zovi {

// A check's answer where a blank input gives no verdict: true, false or empty.
using Veredito = std::optional<bool>;

// Modulus-11 check digit at position p (from 1), weights growing from 1 at p up to the
// maximum weight and back to 2; a character that is not a digit weighs as 0.
bool VerificaDigitoModulo11(const QString &texto, int posicao, int pesoMaximo);
// The digit that position p will take, computed over the characters before it, as the
// number-to-text form gives it: preceded by one blank.
QString CalculaDigitoModulo11(const QString &texto, int posicao, int pesoMaximo);

bool ValidaCPF(const QString &texto);
bool ValidaCNPJ(const QString &texto);
// CPF by trimmed length 11, CNPJ by 14, false for other lengths, no verdict for a blank text.
Veredito ValidaCPF_CNPJ(const QString &texto);

// A calendar date as DDMMAA (in the 1900s) or DDMMAAAA.
bool ValidaData(const QString &texto);

// Compares two dates as DDMMAA(AA) (layout 0) or DD/MM/AA(AA) (layout 1) of length 6 or 8:
// 0 equal, 1 when the second is earlier, 2 when it is later; empty on bad arguments.
std::optional<int> ComparaDatas(const QString &data1, const QString &data2, int tamanho,
                                int disposicao);

// Character class of a text.
namespace ClasseCaracteres {
constexpr int Nenhum = 0;          // empty text or a lone "-"
constexpr int Digitos = 1;         // digits only
constexpr int LetrasDigitos = 2;   // letters (blank included) and digits
constexpr int Letras = 3;          // letters only
constexpr int Outros = 4;          // at least one other character
constexpr int Brancos = 5;         // blanks only
constexpr int NegativoDigitos = 6; // a leading minus and digits
} // namespace ClasseCaracteres
int TipoCaracteres(const QString &texto);

int TamanhoSemBrancos(const QString &texto);

// True when the state code is a row of CB_UF.
bool ExisteUF(const QString &codigo);

} // namespace zovi
