/*
 * Checks which key codes the keyboard filters let through, with 0 standing for a refused key. The
 * filters by field type and for Insert change the code through a reference, while the filter of
 * special keys takes the shift state and returns the code to use. The cases are mostly tables of
 * input and expected code.
 */
#include "store/filtrosTeclas.h"

#include <gtest/gtest.h>

using namespace zovi;

namespace {

// The filter works on the by-value parameter, so a literal can be passed and the outcome comes
// back as the result.
int Filtrado(int codigo, const QString &tipo, bool separadores = false, bool menos = false) {
    FiltraTeclaPorTipo(codigo, tipo, separadores, menos);
    return codigo;
}

// With separators allowed, both '.' and ',' come out as a comma; without them both give 0.
// Carriage return is refused even with separators and minus allowed.
TEST(FiltrosTeclas, CampoNumerico) {
    struct Caso {
        char c;
        bool separadores, menos;
        int esperado;
    } casos[] = {
        {'7', false, false, '7'}, {'a', false, false, 0},  {' ', false, false, ' '},
        {'.', true, false, ','},  {',', true, false, ','}, {',', false, false, 0},
        {'.', false, false, 0},   {'-', false, false, 0},  {'-', false, true, '-'},
        {'\r', true, true, 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Filtrado(c.c, TipoCampo::Numerico, c.separadores, c.menos), c.esperado) << c.c;
}

// An accepted key keeps its code. Accented letters don't pass as one range: 0xC0 and 0xE7 are
// accepted while 0xC5 and 0xD1 aren't. Type "9", unlike the named types tested with it, lets '!'
// through.
TEST(FiltrosTeclas, TextoCodigoEmailEOutros) {
    struct Caso {
        int codigo;
        QString tipo;
        bool aceito;
    } casos[] = {
        {'A', TipoCampo::Texto, true},
        {0xE7 /* ç */, TipoCampo::Texto, true},
        {'!', TipoCampo::Texto, false},
        {'$', TipoCampo::Texto, false},
        {'%', TipoCampo::Texto, true},
        {'*', TipoCampo::Texto, false},
        {'[', TipoCampo::Texto, false},
        {'_', TipoCampo::Texto, false},
        {'{', TipoCampo::Texto, false},
        {0xBF, TipoCampo::Texto, false},
        {0xC0, TipoCampo::Texto, true},
        {0xC5, TipoCampo::Texto, false},
        {0xD1, TipoCampo::Texto, false},
        {0xFF, TipoCampo::Texto, false},
        {0x20AC, TipoCampo::Texto, false},
        {'\t', TipoCampo::Texto, false},
        {'a', TipoCampo::Codigo, true},
        {0xE7, TipoCampo::Codigo, false},
        {' ', TipoCampo::Codigo, true},
        {'-', TipoCampo::Codigo, false},
        {'@', TipoCampo::Email, true},
        {'_', TipoCampo::Email, true},
        {'!', TipoCampo::Email, false},
        {'!', "9", true},
        {Tecla::Retrocesso, TipoCampo::Numerico, true},
        {Tecla::Retrocesso, TipoCampo::Texto, true},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Filtrado(c.codigo, c.tipo), c.aceito ? c.codigo : 0)
            << c.codigo << " " << c.tipo.toStdString();
}

TEST(FiltrosTeclas, TeclaInsert) {
    int codigo = Tecla::Insert;
    FiltraTeclaInsert(codigo);
    EXPECT_EQ(codigo, 0);
    codigo = Tecla::F4;
    FiltraTeclaInsert(codigo);
    EXPECT_EQ(codigo, Tecla::F4);
}

// For V the modifiers must match exactly: Ctrl gives 0, but Ctrl with Shift passes. F4 passes with
// Alt and is refused alone.
TEST(FiltrosTeclas, TeclasEspeciais) {
    struct Caso {
        int codigo, shift, esperado;
    } casos[] = {
        {Tecla::F4, Tecla::Alt, Tecla::F4},
        {Tecla::F4, 0, 0},
        {Tecla::F1, 0, Tecla::F1},
        {Tecla::F12, Tecla::Shift, 0},
        {Tecla::F2, Tecla::Alt, 0},
        {Tecla::V, Tecla::Ctrl, 0},
        {Tecla::V, 0, Tecla::V},
        {Tecla::V, Tecla::Ctrl | Tecla::Shift, Tecla::V},
        {Tecla::Insert, Tecla::Shift, 0},
        {Tecla::Insert, 0, Tecla::Insert},
        {Tecla::Interrompe, Tecla::Ctrl, 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FiltraTeclasEspeciais(c.codigo, c.shift), c.esperado)
            << c.codigo << " " << c.shift;
}

} // namespace
