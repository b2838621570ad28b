#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>

#include <optional>

namespace zovi {

// Terms of the case code of the search: the stored declarations of RegNova's CNPJ against the
// new one. 0 none, 1 only of the other situation; from 2 on the sum of the terms.
namespace CasoExistencia {
constexpr int Nenhuma = 0;
constexpr int OutraSituacao = 1;
constexpr int OutraRetificadora = 4; // same situation, only the other original/rectifying
constexpr int MesmaRetificadora = 8; // same situation and same original/rectifying
constexpr int PerfilDiferente = 1;   // added when the profiles differ
constexpr int DeclaracaoAberta = -2; // added when the CNPJ is the open declaration's
} // namespace CasoExistencia

// The search that the new-declaration dialog runs on Ok, with what it leaves for the action
// that follows: the matched row, the two characteristic strings and the summaries (aNovaResumo).
class PesquisaDeclaracoes {
public:
    // The case code 0 to 9. Sees every row of the CNPJ, whatever its markers.
    int PesquisaDeclaracao();

    // 0 when the stored row's profile equals the new declaration's, else 1. Builds the stored
    // profile first and the new one second, with their summaries and characteristic strings.
    int ComparaPerfil(const QSqlRecord &registro);
    // The new declaration's profile; forms of taxation that assess by quarter get "2" in
    // RegNova.In_Forma_Apuracao first.
    QString Perfil_Nova();
    QString Perfil_Decla(const QSqlRecord &registro);

    qint64 DeclaracaoExistente = 0;          // key of the matched row; 0 when none
    std::optional<QSqlRecord> rstDeclaracao; // the matched row (cases 2 to 9)
    QList<QSqlRecord> rstOutrasDeclaracoes;  // the rows set aside by the search
    QString CaracteristicasNova;
    QString CaracteristicasExistente;
    // The new declaration's excise-tax establishments are dropped after an include or replace.
    bool ExcluiEstabelecimentosIPI = false;
};

} // namespace zovi
