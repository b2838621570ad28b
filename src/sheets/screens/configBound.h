#pragma once

#include "store/moeda.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zovi {

struct FichaEmMontagem;

// True while a cell of the list-sheet grid is being edited; the main window's verification
// command clears it before it commits the sheet.
inline bool EdicaoGridBound = false;

// Format codes of the list-sheet columns (Format property of the table's fields).
namespace FormatoBound {
constexpr int Texto = 0;
constexpr int Valor = 1;
constexpr int Inteiro = 3;
constexpr int Percentual = 8;
constexpr int Data = 12;
constexpr int CPF = 18;
constexpr int CNPJ = 19;
constexpr int NCM = 25;
constexpr int Quantidade = 31;
constexpr int SimNao = 32;
constexpr int CpfOuCnpj = -1;
constexpr int Pais = -2;
constexpr int CondicaoPessoa = -3;
constexpr int BeneficioFiscal = -4;
constexpr int Projeto = -5;
constexpr int ReceitaIRRF = -6;
constexpr int Situacao = -7;
} // namespace FormatoBound

// Kind of a column for the key filter, from the first character of its display mask.
enum class TipoTeclaBound { Numerico, Digitos, SimNao, Texto };

// One grid column of a list sheet.
struct ColunaBound {
    QString campo;   // the bound field ("N" for the "Ordem" column)
    QString titulo;  // heading
    int largura = 0; // width in characters (the "Ordem" column: 0, it has its own width)
    bool direita = false;
    bool centro = false;
    bool oculta = false;
    bool contador = false; // filled by the database, never by the program
    bool somenteLeitura = false;
    int maxCaracteres = 0;
    int formato = FormatoBound::Texto;
    bool moeda = false;                   // the field holds an amount
    bool inteiro = false;                 // the field holds a whole number
    int faixa = 0;                        // title band 1 or 2, 0 for none
    QList<QPair<QString, QString>> lista; // code and name, for the list codes
};

// A title band over a group of columns.
struct FaixaTitulo {
    QString titulo;
    int primeira = -1; // first and last grid column under it
    int ultima = -1;
};

// The answer of a cell check.
struct CriticaCelula {
    bool aceita = true;
    QString valor;  // the value to store (a "0" for an empty amount...)
    QString codigo; // message code of a refusal, warning or notice; "" for none
    enum Tipo { Nenhum, Recusa, Aviso, Informa } tipo = Nenhum;
};

// The list sheet being shown (one at a time): its table, its columns and its rules.
struct ConfigBound {
    QString FichaBound; // the sheet code
    QString TabelaBound;
    QString Titulo;
    int MaxLinhasBound = -1; // -1: no limit
    bool TemColunaOrdem = false;
    bool TemPaisN = false;
    // Brazil is among its countries, and an empty country takes it (sheet 51's holdings); the
    // other sheets list foreign countries alone.
    bool ComBrasil = false;
    QStringList MascarasBound;
    QList<ColunaBound> Colunas;
    FaixaTitulo Faixas[2];
    bool TituloExcede = false; // a heading longer than its Caption width
    bool Rodape = false;       // the total line of sheets 32 to 35
    int ColunaRotuloTotal = -1;
    QString AnoDeclaracaoBound;
    // The folder and node of the sheet in the tree of sheets when it was built.
    int PastaBound = 0;
    int NoBound = 0;

    // The key fields of the selection and their values, and the order of the rows.
    QStringList CamposChave;
    QVariantList ValoresChave;
    QString Ordem;

    int Formato(int coluna) const { return Colunas.value(coluna).formato; }
    int ColunaDoCampo(const QString &campo) const;
    // The next-to-last column, whose amounts the total line adds.
    int ColunaTotal() const { return int(Colunas.size()) - 2; }
    QString Sheet() const { return FichaBound.left(2); }
    // The sheet lists the counterparties of an operation (sheets 40 and 42).
    bool DeOperacao() const;
};

inline ConfigBound ConfigBoundAtual;

// Builds the layout of FichaCorrente's list sheet into ConfigBoundAtual: the sheet's entry (read
// into the value), the mask list, the columns from the table and its field properties
// (DIC_CAMPOS), the code lists, the bands, the key values of the selection and the order.
void Configura_Ficha_Bound(FichaEmMontagem &montagem);

// The field properties, parsed: heading and width from Caption "Text[14]"; band marks from
// Description; the format code from Format (-10 to 99, else 0).
struct PropriedadesCampo {
    QString titulo;
    int largura = 0;
    QString textoFaixa[2];
    int faixa = 0;
    int formato = 0;
};
PropriedadesCampo LePropriedadesCampo(const QString &campo, const QString &caption,
                                      const QString &description, const QString &format);

// The mask reduced to its placeholders: "#", "9", "0" and "@", and "." unless it begins "@".
QString MascaraReduzida(const QString &mascara);

// The display mask of a cell: by the column's code, the list mask; for -1 by the length.
QString MascaraCelula(const ConfigBound &cfg, int coluna, const QString &valor);

// The text a cell shows (Bound_Formata_Celula): through its mask, "Sim"/"Não" for the flag,
// the name for a list code; while its column is edited, the reduced mask.
QString Bound_Formata_Celula(const ConfigBound &cfg, int coluna, const QString &valor,
                             bool editandoColuna = false);

// The SELECT of the sheet's rows: its key values bound, in the sheet's order.
QString Monta_RecordSource_Bound(const ConfigBound &cfg);

// The sum of the amounts of the next-to-last column over the sheet's rows; 0 when none.
Moeda Bound_Soma_Total(const ConfigBound &cfg);
// Whether replacing the stored amount by the new one takes the total past its capacity.
bool Bound_Total_Excede(const ConfigBound &cfg, Moeda armazenado, Moeda novo);
inline const QString TextoCapacidadeTotal = "Operação excede a capacidade de cálculo no Total.";
// Why a list sheet's row is not written when a command would close the sheet: a value of the
// row was refused by its checks.
inline const QString TextoLinhaRecusada =
    "A linha em edição tem um valor recusado: corrija-o, ou tecle Esc para desfazer a linha.";

// The checks of an edited cell by its column's format code. armazenado and atual are the
// row's stored amount of the total's column and the one it shows before this edit: the cell
// check weighs the total with what the row shows; the row check before the write weighs the
// new amount.
CriticaCelula Bound_Valida_Celula(const ConfigBound &cfg, int coluna, const QString &valor,
                                  Moeda armazenado = {}, Moeda atual = {});
bool Bound_Cabe_Na_Mascara(const ConfigBound &cfg, const QString &texto, int mascara);
// The NCM code exists in CB_PRODUTOS_NCM: by its first six digits (tamanho 6) or whole.
bool ExisteNCM(const ConfigBound &cfg, const QString &codigo, int tamanho);

// A new row is blank: every shown field empty ("0" for the benefit and project codes, "0000"
// for the income code). The values are by grid column.
bool Bound_Linha_Vazia(const ConfigBound &cfg, const QVariantList &valores);

// The numeric country code of a country, 0 when there is none.
int PaisNumerico(const QString &codigoPais);

// Renumbers N 1, 2, 3 ... in the sheet's order, in one transaction.
void Bound_Renumera_Ordem(const ConfigBound &cfg);
// Sheets 40 and 42: the number of rows stored on their operation of sheet 39 or 41.
void Bound_Grava_Qt_Remetentes(const ConfigBound &cfg);
// Rows of the sheet.
int Bound_Conta_Linhas(const ConfigBound &cfg);

// The key filter of a typed character (Bound_Filtra_Tecla): the character to type (a refused
// one becomes 0; "," or "." may become "0," as two characters), given the cell's text, the
// caret and the selection. Returns the characters to type; empty refuses.
QString Bound_Filtra_Tecla(const ConfigBound &cfg, int coluna, QChar caractere,
                           const QString &texto, int cursor, int inicioSelecao, int tamanhoSelecao);

} // namespace zovi
