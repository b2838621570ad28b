#pragma once

#include "platform/grupoTrabalho.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zovi {

// The program folder (the database and every file kept beside it), without trailing "/".
inline QString DiretorioPrograma;

// The program's settings file, in the program folder.
inline QString ArquivoIniPrograma() {
    return DiretorioPrograma + '/' + ArquivoConfiguracao;
}

// "Edicao" while the user edits the open declaration, "Menu" while a menu operation runs.
inline QString ModoPrograma = "Menu";
inline const QString ModoEdicao = "Edicao";
inline const QString ModoMenu = "Menu";

// Read from HEADER when the main window loads.
inline QString AnoCalendario;
inline QString AnoExercicio;

inline const QString TituloAplicacao = "ZOVI 2005";

// Set when the main window loads.
inline QString VersaoPrograma;     // major, minor and revision run together: "110"
inline QString DataVersaoPrograma; // date of this version, shown in the about box
inline QString ReservaHeader;      // three blanks for the declaration file's header
inline QString VersaoBase;         // the database version this program requires
inline QStringList aMeses;         // month names right-aligned to nine, December at 0 and 12

// The sheet being edited and its help topic; the sheet windows read both when they load.
inline QString FichaCorrente;
inline int ContextoAjudaFicha = 0;
// In_Seq_Empresa of the foreign company chosen on sheet 43; 0 when a declaration is opened.
inline qint64 SeqEmpresaCorrente = 0;

// The notice the blocking window shows in place of a sheet that cannot be filled yet.
inline QString TextoJanelaImpeditiva;

// In_Seq_Ent_Sai of the operation of sheet 39 (41) under which sheet 40 (42) is shown; 0 when
// a declaration is opened.
inline qint64 SeqEntSai39 = 0;
inline qint64 SeqEntSai41 = 0;

// The operation chosen in the list of the sheet's pair: 39 and 40 act on SeqEntSai39, 41 and 42
// on SeqEntSai41.
inline qint64 &OperacaoEscolhida(const QString &ficha) {
    return ficha.startsWith(u"41") || ficha.startsWith(u"42") ? SeqEntSai41 : SeqEntSai39;
}

// The node of the tree of sheets that the next opening acts on, and the folder in use.
inline int NoPastaCorrente = 0;
inline int PastaCorrente = 0;

} // namespace zovi
