#pragma once

#include <QString>

namespace zovi {

class ControleDados;

// The code lists of sheet 02, in the order of their trees.
inline const QString sqlNatJur = "SELECT * FROM CB_NATUREZA_JURIDICA ORDER BY "
                                 "Id_Grupo_Natureza_Juridica, Co_Natureza_Juridica";
inline const QString sqlAtEcon =
    "SELECT * FROM CB_ATIVIDADE_ECONOMICA ORDER BY Co_Grupo, Co_Classe, Co_Atividade";
void VinculaNaturezaJuridica(ControleDados &DaNatJur);
void VinculaAtividadeEconomica(ControleDados &daAtEcon);

// A group's code in the two lists, never a code the user may choose.
inline const QString GrupoNaturezaJuridica = "0000";
inline const QString GrupoAtividadeEconomica = "0000000";

// Looks the code up in its list: found, its code and name go into RegDeclaracao; false for a
// group's code or a code the list lacks.
bool BuscaNaturezaJuridica(const ControleDados &DaNatJur, const QString &codigo);
bool BuscaAtividadeEconomica(const ControleDados &daAtEcon, const QString &codigo);

// The activity of the declaration set on its head-office establishments (branch "0001").
void AtualizaAtividadeSede();

} // namespace zovi
