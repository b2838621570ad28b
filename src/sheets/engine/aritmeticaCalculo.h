#pragma once

#include "store/moeda.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace zovi {

// Products and quotients of the calculation routines. Each is brought back to an amount once,
// at the end, to four places with a half going to the even neighbour; in between it is held
// exactly, so that a rate such as 0.0165 gives the cents the rule gives on paper. A result
// beyond the range of an amount throws ErroZovi 6, a zero divisor ErroZovi 11.

// A rate with up to four decimal places, as ten-thousandths: Taxa(165) is 0.0165.
constexpr Moeda Taxa(int64_t decimilesimos) {
    return Moeda::DeBruto(decimilesimos);
}

Moeda Produto(std::initializer_list<Moeda> fatores);
Moeda ProdutoQuociente(std::initializer_list<Moeda> fatores, Moeda divisor);
// The sum of the products of the pairs.
Moeda SomaDeProdutos(std::initializer_list<std::pair<Moeda, Moeda>> parcelas);

} // namespace zovi
