#pragma once

#include "store/campoFixo.h"
#include "store/moeda.h"

#include <QString>

#include <array>

namespace zovi {

// The identity receipt record's fields (210 characters), in file order.
struct TypeReciboIdentificacao {
    CampoFixo<14> Nu_CNPJ;
    CampoFixo<1> In_Situacao_Declaracao;
    CampoFixo<1> In_Evento;
    CampoFixo<8> Da_Evento;
    CampoFixo<1> In_Desenquadramento;
    CampoFixo<8> Da_Desenquadramento;
    CampoFixo<1> In_Retificadora;
    CampoFixo<12> Nu_RecDecRetificada;
    CampoFixo<4> Da_Periodo_Inicial;
    CampoFixo<4> Da_Periodo_Final;
    CampoFixo<1> In_Forma_Tributacao;
    CampoFixo<4> In_Trimestres_Apuracao_IR_CSLL;
    CampoFixo<1> In_Forma_Apuracao;
    CampoFixo<1> In_Qualificacao_PJ;
    CampoFixo<2> In_Tipo_Entidade_Imunes_Isentas;
    CampoFixo<1> In_AtivRural;
    CampoFixo<1> In_IPI;
    CampoFixo<1> In_IPI_Mensal;
    CampoFixo<12> In_IPI_Meses;
    CampoFixo<115> No_Nome_Empresarial;
    CampoFixo<4> In_Trimestres_Arbitramento;
    CampoFixo<1> In_Fundos_Clubes;
    CampoFixo<1> In_Oper_Exterior;
    CampoFixo<1> In_Oper_Exterior_Pessoa;
    CampoFixo<1> In_Lucro_Exterior;
    CampoFixo<1> In_Isencao_Reducao;
    CampoFixo<1> In_Lucro_Inflacionario;
    CampoFixo<1> In_Lucro_Exploracao;
    CampoFixo<1> In_FinorFinamFunres;
    CampoFixo<1> In_PisPasepCofinsDiferenciadas;
    CampoFixo<1> In_Refis;
    CampoFixo<1> In_RET;
    CampoFixo<1> In_Paes;
    CampoFixo<1> In_Ativo_Exterior;

    QString Texto() const;
};

// The receipt amounts, 15 characters each.
using ValorRecibo = CampoFixo<15>;
struct TypeReciboValores {
    std::array<std::array<ValorRecibo, 4>, 10> Trimestres; // quarter groups 1 to 10
    std::array<std::array<ValorRecibo, 12>, 4> Meses;      // month groups 1 to 4
    ValorRecibo TotalIPI;
    ValorRecibo BaseMulta;
    std::array<ValorRecibo, 4> RET; // the special-regime group
};

struct TypeReciboRepresentante {
    CampoFixo<60> No_Representante;
    CampoFixo<11> Nu_CPF_Representante;
    CampoFixo<4> Nu_DDD_Telefone_Representante;
    CampoFixo<8> Nu_Telefone_Representante;
    CampoFixo<5> Nu_Ramal_Representante;
    CampoFixo<4> Nu_DDD_Fax_Representante;
    CampoFixo<8> Nu_Fax_Representante;
    CampoFixo<40> No_Email_Representante;
    CampoFixo<60> Reservado60;
};

// Filled by the writer from the declaration, and by the receipt reader from a written file.
inline TypeReciboIdentificacao RegReciboIdentificacao;
inline TypeReciboValores RegReciboValores;
inline TypeReciboRepresentante RegReciboRepresentante;

// The receipt records after the trailer: the identity record, REC001, REC002, REC003 and R9,
// chained on from the file's running value. False as soon as one is refused.
bool GravarRecibo();

// The base of the late-filing penalty of the current declaration, in the regional format
// without thousands separators and only the decimals it has ("1234,5", "0").
QString Calcula_Multa();

// A receipt amount: two decimals with the decimal comma; fifteen "0" for a negative amount.
QString Formata_Double_Rec(Moeda valor);

} // namespace zovi
