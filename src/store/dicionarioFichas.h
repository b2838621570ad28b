#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>

namespace zovi {

// The values of a sheet's dictionary entry, in the field order of TypeConfigFicha.
namespace ValorFicha {
enum : int {
    Nu_Ficha,
    In_Mensal_Trimestral_Anual,
    No_Descricao,
    No_Descricao_Impressao,
    No_Pasta,
    Nu_Max_Colunas,
    Nu_Max_Linhas,
    Nu_Pri_Col_Captacaocol1,
    Nu_Ult_Col_Captacaocol1,
    Nu_Pri_Lin_Util_col1,
    Nu_Ult_Lin_Util_col1,
    Nu_Pri_Lin_Foco_col1,
    Nu_Pri_Col_Captacaocol2,
    Nu_Ult_Col_Captacaocol2,
    Nu_Pri_Lin_Util_col2,
    Nu_Ult_Lin_Util_col2,
    Nu_Pri_Lin_Foco_col2,
    Nu_Pri_Col_Captacaocol3,
    Nu_Ult_Col_Captacaocol3,
    Nu_Pri_Lin_Util_col3,
    Nu_Ult_Lin_Util_col3,
    Nu_Pri_Lin_Foco_col3,
    Ds_Cabec_Col1,
    Ds_Cabec_Col2,
    Ds_Cabec_Col3,
    No_Tabela,
    Nu_Tamanho_Registro,
    Nu_Pri_Cpo_Tabela,
    nu_ult_cpo_tabela,
    Nu_Qtd_Colunas,
};
} // namespace ValorFicha
constexpr int QtdValoresFicha = 30;

// One DIC_FICHAS row that has a folder: its column values as read (Null where the column is
// Null), the texts marked in TypeConfigFicha as "" when Null.
using EntradaDicFichas = std::array<QVariant, QtdValoresFicha>;

// A sheet's configuration record, filled from its dictionary entry value by value.
struct TypeConfigFicha {
    QString Nu_Ficha;
    QString In_Mensal_Trimestral_Anual;
    QString No_Descricao;
    QString No_Descricao_Impressao;
    QString No_Pasta;
    int Nu_Max_Colunas = 0;
    int Nu_Max_Linhas = 0;
    int Nu_Pri_Col_Captacaocol1 = 0;
    int Nu_Ult_Col_Captacaocol1 = 0;
    int Nu_Pri_Lin_Util_col1 = 0;
    int Nu_Ult_Lin_Util_col1 = 0;
    int Nu_Pri_Lin_Foco_col1 = 0;
    int Nu_Pri_Col_Captacaocol2 = 0;
    int Nu_Ult_Col_Captacaocol2 = 0;
    int Nu_Pri_Lin_Util_col2 = 0;
    int Nu_Ult_Lin_Util_col2 = 0;
    int Nu_Pri_Lin_Foco_col2 = 0;
    int Nu_Pri_Col_Captacaocol3 = 0;
    int Nu_Ult_Col_Captacaocol3 = 0;
    int Nu_Pri_Lin_Util_col3 = 0;
    int Nu_Ult_Lin_Util_col3 = 0;
    int Nu_Pri_Lin_Foco_col3 = 0;
    QString Ds_Cabec_Col1;
    QString Ds_Cabec_Col2;
    QString Ds_Cabec_Col3;
    QString No_Tabela;
    int Nu_Tamanho_Registro = 0;
    int Nu_Pri_Cpo_Tabela = 0;
    int nu_ult_cpo_tabela = 0;
    int Nu_Qtd_Colunas = 0;
};

// The sheet dictionary in memory, entries in the order of the stored rows; UltDicFichas is the
// number of the last entry.
inline QList<EntradaDicFichas> aDicFichas;
inline int16_t UltDicFichas = -1;
// DIC_SIMBOLO and DIC_MASCARA texts by code, from 0 ("" where the name is Null).
inline QStringList aSimbolos;
inline QStringList aMascaras;

// The three loaders; a missing table or column, or a code above its own row number (ErroZovi
// 9), throws ErroZovi.
void CarregaSimbolos();
void CarregaMascaras();
void CarregaDicionarioFichas();

// Loads symbols, masks and the sheet dictionary, in this order. When they cannot be loaded the
// error is reported and the program ends (FimDoPrograma).
void CarregaDicionarios();

// The value at that index of the first entry of the sheet code, or of entry 0 when no entry has
// the code. An index outside 0..29, or an empty dictionary, throws ErroZovi 9.
QVariant ConsultaDicionarioFicha(const QString &ficha, int indice);

// The sheet's entry as a configuration record (first entry of the code, else entry 0).
TypeConfigFicha ConfigDaFicha(const QString &ficha);

} // namespace zovi
