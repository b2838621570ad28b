#pragma once

namespace zovi {

// The mouse pointer of the whole program: the hourglass while work runs, else the arrow.
void PonteiroAmpulheta();
void PonteiroPadrao();

} // namespace zovi
