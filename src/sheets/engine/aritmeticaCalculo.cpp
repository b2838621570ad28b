#include "sheets/engine/aritmeticaCalculo.h"

#include "store/erros.h"

#include <cmath>
#include <limits>

namespace zovi {

namespace {

using Inteiro = __int128;

[[noreturn]] void Estoura() {
    throw ErroZovi(Erro::Estouro, "Estouro");
}

Moeda DeInteiro(Inteiro bruto) {
    if (bruto > std::numeric_limits<int64_t>::max() || bruto < std::numeric_limits<int64_t>::min())
        Estoura();
    return Moeda::DeBruto(int64_t(bruto));
}

// The same product in long double, for factors whose exact product leaves 128 bits.
Moeda ProdutoAproximado(std::initializer_list<Moeda> fatores, const Moeda *divisor) {
    long double valor = 1;
    for (const Moeda f : fatores)
        valor *= static_cast<long double>(f.Bruto()) / Moeda::Escala;
    if (divisor)
        valor /= static_cast<long double>(divisor->Bruto()) / Moeda::Escala;
    const long double bruto = std::nearbyint(valor * Moeda::Escala);
    if (!(std::fabs(bruto) < 9.2e18L))
        Estoura();
    return Moeda::DeBruto(static_cast<int64_t>(bruto));
}

Moeda Calcula(std::initializer_list<Moeda> fatores, const Moeda *divisor) {
    if (divisor && divisor->EhZero())
        throw ErroZovi(Erro::DivisaoPorZero, "Divisão por zero");
    // The value is the product of the F / 10^4 [divided by D / 10^4]; in ten-thousandths,
    // 10^4 * product(F) / 10^4k [* 10^4 / D].
    Inteiro numerador = Moeda::Escala;
    Inteiro denominador = divisor ? Inteiro(divisor->Bruto()) : Inteiro(1);
    for (const Moeda f : fatores) {
        if (__builtin_mul_overflow(numerador, Inteiro(f.Bruto()), &numerador) ||
            __builtin_mul_overflow(denominador, Inteiro(Moeda::Escala), &denominador))
            return ProdutoAproximado(fatores, divisor);
    }
    if (divisor && __builtin_mul_overflow(numerador, Inteiro(Moeda::Escala), &numerador))
        return ProdutoAproximado(fatores, divisor);
    return DeInteiro(DivideParEmpate(numerador, denominador));
}

} // namespace

Moeda Produto(std::initializer_list<Moeda> fatores) {
    return Calcula(fatores, nullptr);
}

Moeda ProdutoQuociente(std::initializer_list<Moeda> fatores, Moeda divisor) {
    return Calcula(fatores, &divisor);
}

Moeda SomaDeProdutos(std::initializer_list<std::pair<Moeda, Moeda>> parcelas) {
    Inteiro soma = 0;
    for (const auto &[a, b] : parcelas)
        soma += Inteiro(a.Bruto()) * b.Bruto();
    return DeInteiro(DivideParEmpate(soma, Moeda::Escala));
}

} // namespace zovi
