#pragma once

#include <exception>

namespace zovi {

// Thrown where the program must end after telling the user why; main() catches it and exits.
class FimDoPrograma : public std::exception {
public:
    explicit FimDoPrograma(int codigo = 1) : codigo(codigo) {}
    const char *what() const noexcept override { return "fim do programa"; }
    int codigo;
};

} // namespace zovi
