#pragma once

#include "store/campoFixo.h"
#include "store/moeda.h"

#include <QSqlRecord>

#include <array>
#include <cstdint>

namespace zovi {

class LinhaConsulta;

constexpr int QtdMesesTransporte = 12;
constexpr int QtdColunasTransporteEstabelecimento = 5;

// The excise-tax establishment under which the IPI sheets are filled, computed and printed.
// The initial values are those of a cleared record.
struct TypeEstabelecimento {
    qint64 In_Declaracao = 0;
    qint64 In_Seq_Estabelecimento = 0;
    CampoFixo<14> Nu_CNPJ_Estabelecimento;
    CampoFixo<2> Co_Tipo_Estabelecimento;
    QString DescricaoTipo;
    CampoFixo<7> Co_Atividade_Economica;
    CampoFixo<195> No_Atividade;
    bool In_Substituto = false;
    bool In_Substituido = false;
    bool In_Escrit_Eletronico = false;
    CampoFixo<4> Da_Periodo_Inicial;
    CampoFixo<4> Da_Periodo_Final;
    CampoFixo<12> In_Cria_IPI_Meses;
    // Values transported into the establishment's sheets, [month 1..12][column 1..5]; index 0
    // is not used.
    std::array<std::array<Moeda, QtdColunasTransporteEstabelecimento + 1>, QtdMesesTransporte + 1>
        VaTransp{};

    bool operator==(const TypeEstabelecimento &) const = default;
};

inline TypeEstabelecimento RegEstabelecimento;
inline TypeEstabelecimento RegEstabelecimentoCopia;

// Name of the IPI_ESTABELECIMENTOS column of a month and column: "VaTransp_011".."VaTransp_125".
QString ColunaVaTransp(int mes, int coluna);

// Loads the current establishment from a row over IPI_ESTABELECIMENTOS, all five value
// columns of every month, so that the record never mixes two establishments' values. A record
// without a row, or a row whose In_Declaracao is Null, changes nothing. A type code without
// its CB_TIPO_ESTABELECIMENTO row, a Null key or flag, or a failing query throws ErroZovi.
void CarregaEstabelecimentoCorrente(const QSqlRecord &registro);
// The columns of the same load read by position, in this order: "In_Declaracao, ...,
// VaTransp_125", for a query over IPI_ESTABELECIMENTOS that selects them first.
const QString &ColunasEstabelecimentoCorrente();
// The same load from a row of such a query, without building its record.
void CarregaEstabelecimentoCorrente(const LinhaConsulta &linha);
void LimpaEstabelecimentoCorrente();
void SalvaCopiaEstabelecimento();
void RestauraCopiaEstabelecimento();

} // namespace zovi
