#pragma once

#include <QString>

namespace zovi {

// The program folder (the database and every file kept beside it), without trailing "/".
inline QString DiretorioPrograma;

// "Edicao" while the user edits the open declaration, "Menu" while a menu operation runs.
inline QString ModoPrograma = "Menu";
inline const QString ModoEdicao = "Edicao";
inline const QString ModoMenu = "Menu";

// Read from HEADER when the main window loads.
inline QString AnoCalendario;
inline QString AnoExercicio;

inline const QString TituloAplicacao = "ZOVI 2005";

} // namespace zovi
