#pragma once

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <map>

namespace zovi {

// Dependency marks by two-digit sheet number (1 to 58): 1 = to be rebuilt before a sheet that
// depends on it is opened. Each declaration has its own, kept by its key for the whole run, and
// these are the open declaration's (RegDeclaracao): a mark set in one declaration is used up
// only by a sheet of that declaration.
constexpr int UltimaFichaMarcada = 58;
class MarcasFichas {
public:
    uint8_t &operator[](std::size_t ficha) { return DaAberta()[ficha]; }
    uint8_t &at(std::size_t ficha) { return DaAberta().at(ficha); }
    // The open declaration takes over the marks of the one its rows were copied from.
    void HerdaDe(qint64 origem);
    // Every declaration's marks dropped.
    void Limpa() { porDeclaracao.clear(); }

private:
    using Marcas = std::array<uint8_t, UltimaFichaMarcada + 1>;
    Marcas &DaAberta();
    std::map<qint64, Marcas> porDeclaracao;
};
inline MarcasFichas aFichaAlterada;

} // namespace zovi
