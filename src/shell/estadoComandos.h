#pragma once

#include "store/estadoMontagem.h"

#include <QList>
#include <QStringList>
#include <QString>

namespace zovi {

// Flags through which the main window's commands and the dialogs they run talk to each other.
inline bool DeclaracaoCriada = false; // the new-declaration dialog created or opened one
inline bool AbrirConfirmado = false;  // the open dialog loaded the chosen declaration
inline bool GravarPelaBarra = false;  // the write command runs from the toolbar
inline QString ControleMouseDown;     // the control that started the latest action
inline QString ModoRecibo;            // "Tolvex" or "Recibo" for the receipt dialog
inline bool ImpressaoFichaCorrente = false;
inline bool ImpressaoDeclaracaoCompleta = false;
inline bool ImpressaoConfirmada = false;
// Keys of the declarations to print, the last element not used.
inline QList<long> aDeclaracoesImpressao;
// Folder names (No_Pasta) to print in folder order; empty when whole declarations print.
inline QStringList aPastasImpressao;

inline const QString ModoReciboTolvex = "Tolvex";
inline const QString ModoReciboRecibo = "Recibo";

// Edit state of the record-list sheets and of sheet 52: "" or "GRID" while browsing,
// "INCLUIR" or "ALTERAR" while a record is being included or changed.
inline QString ModoIPI28;
inline QString ModoIPI29;
inline QString ModoRET;
inline QString ModoTC;
inline QString ModoLE;
inline QString ModoBE;
inline QString ModoSO;
inline QString ModoDS;

// True while one of those sheets is including or changing a record.
bool RegistroEmEdicao();

} // namespace zovi
