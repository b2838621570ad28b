#pragma once

#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"

#include <QString>

#include <array>

namespace zovi {

constexpr int QtdPastas = 7;
constexpr int QtdEntradasPasta = 101; // positions 1 to 100; position 0 is not used

// The entries of one folder, field by field, by position from 1. Sub-entries follow their
// parent, and a group's sub-entries run up to the next top-level entry.
struct TypeNoPasta {
    std::array<QString, QtdEntradasPasta> NoPai;     // Chave of the parent; "" at the top level
    std::array<QString, QtdEntradasPasta> Chave;     // the position, as text
    std::array<QString, QtdEntradasPasta> Titulo;    // caption of the node
    std::array<QString, QtdEntradasPasta> Filho;     // "1" sub-entry, "0" top level
    std::array<QString, QtdEntradasPasta> TemFilhos; // "1" for a group with sub-entries
    std::array<QString, QtdEntradasPasta> Ficha;     // sheet code; "" for a group
    std::array<bool, QtdEntradasPasta> Exibido{};    // gets a node when the tree is filled
    std::array<int, QtdEntradasPasta> IndiceNo{};    // index of its node, from 1
    std::array<QString, QtdEntradasPasta> TextoExibido;

    // Every field back to its initial value, in place: a cleared copy assigned over the arrays
    // costs more than the few entries a folder holds.
    void Limpa();
};

struct TypePasta {
    QString Legenda;
    int QtdEntradas = 0;
};

// The folders of the current declaration and their entries, rebuilt by MontaArvoreFichas.
inline std::array<TypePasta, QtdPastas> aPastas;
inline std::array<TypeNoPasta, QtdPastas> aNosPasta;
inline int UltimaPasta = 0;

// Selection state of the tree of sheets.
inline int NoAnterior = 0;            // the clicked node, before moving past group nodes
inline QString GrupoExpandido;        // top-level group the last click expanded
inline bool CliqueNoPendente = false; // from a node click until its sheet is opened
inline QString NoLembrado;            // selected node's text in capitals, kept for a reopening
inline int PastaLembrada = 0;         // the folder of that node
inline const QString NoDadosCadastrais = "Dados Cadastrais"; // marker: start at the first sheet

// Decides the folders and entries of the current declaration (RegDeclaracao).
void DefinePastasFichas();
// DefinePastasFichas, then IndiceFichas: one row per sheet in tree order, groups left out.
void MontaArvoreFichas();

// Rows of the table for the current declaration.
int ContaRegistrosDeclaracao(const QString &tabela);

// The first folder with that caption, -1 when none.
int PastaDaLegenda(const QString &legenda);
// The first entry of the folder with that caption, 0 when none.
int EntradaDoTitulo(int pasta, const QString &titulo);
// The nearest top-level entry at or before the entry: its group.
int GrupoDaEntrada(int pasta, int entrada);
// A node's key is "n" and its entry's Chave; the entry's position back from the key.
QString ChaveNo(int pasta, int entrada);
int EntradaDaChave(const QString &chaveNo);

// The stored establishment part of a CNPJ (branch number and check digits) as the tree shows
// it: "000191" gives "0001-91".
QString TextoEstabelecimento(const QString &estabelecimento);

// Shows (flag other than 0) or hides the sub-entries that follow the entry, and has the shell
// bring an open tree in line; false when the folder or the entry does not exist.
bool HabilitaNosFilhos(const QString &pasta, const QString &entrada, int flag);
// The last sub-entry walked (the entry itself when it has none) after marking them.
int MarcaSubEntradas(int pasta, int entrada, bool exibe);

} // namespace zovi
