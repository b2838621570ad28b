#pragma once

#include <cstdint>

namespace zovi {

// In_Seq_Empresa of the foreign company chosen on sheet 43; 0 when a declaration is opened.
inline int32_t SeqEmpresaCorrente = 0;

} // namespace zovi
