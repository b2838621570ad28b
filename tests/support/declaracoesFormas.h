#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <ostream>
#include <vector>

namespace zovi::teste {

// A declaration of the round trip through the declaration file: its form of taxation and the
// characteristics that choose its sheets.
struct DeclaracaoForma {
    QString nome;     // letters, digits and "_"
    int forma = 1;    // In_Forma_Tributacao
    QString apuracao; // In_Forma_Apuracao; empty: the form's own
    QString qualificacao = "1";
    bool rural = false;
    bool especial = false;   // special situation: incorporated (event 3) in 2005
    QString evento = "3112"; // day and month of the event, the last day of the period
    QString regimes; // In_Trimestres_Apuracao_IR_CSLL of forms 8 and 9; empty: the form's own
    bool retificadora = false;
};

// Forms of taxation 2 to 9, annual and quarterly where the form has both, normal and special
// situation (at the end and in the middle of the year), original and rectifying, qualifications
// 1 to 3, the immune and the exempt entity; form 1 beside them quarterly and as financial and
// insurance company.
QList<DeclaracaoForma> DeclaracoesFormas();

// PerfilCompleto of the form with the case's characteristics and every optional sheet that the
// file's R01 lets such a declaration have (RET for the financial, insurance and exempt
// entities), its periods derived as the new-declaration dialog derives them.
QVariantMap PerfilForma(const DeclaracaoForma &d);

// CriaDeclaracaoCheia over PerfilForma, left current: every typed line of its sheets filled,
// every list with several rows, codes from the code tables; recomputed when made.
qint64 CriaDeclaracaoForma(const DeclaracaoForma &d);

// A fully filled declaration that tests and benchmarks share, and what makes it.
struct FixturaCheia {
    QString nome; // letters, digits and "_"
    std::function<qint64()> cria;
};
inline void PrintTo(const FixturaCheia &fixtura, std::ostream *saida) {
    *saida << fixtura.nome.toStdString();
}

// Every one of them: the importable declaration, the verification's profiles (by their place:
// their names are sentences) and the declarations of the forms of taxation.
std::vector<FixturaCheia> FixturasCheias();

} // namespace zovi::teste
