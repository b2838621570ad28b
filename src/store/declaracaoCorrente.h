#pragma once

#include "store/campoFixo.h"

#include <QSqlRecord>

#include <cstdint>

namespace zovi {

// The open declaration's DECLARACAO row, field by field; each field bears its column's name.
// The initial values are those of a cleared record (no declaration open).
struct TypeDeclaracao {
    qint64 In_Declaracao = 0; // 0: no declaration open
    CampoFixo<14> Nu_CNPJ;
    CampoFixo<1> In_Situacao_Declaracao;
    CampoFixo<1> In_Evento;
    CampoFixo<8> Da_Evento;
    CampoFixo<1> In_Desenquadramento = "0";
    CampoFixo<8> Da_Desenquadramento;
    CampoFixo<1> In_Retificadora = "0";
    CampoFixo<12> Nu_RecDecRetificada;
    CampoFixo<4> Da_Periodo_Inicial;
    CampoFixo<4> Da_Periodo_Final;
    CampoFixo<1> In_Forma_Tributacao;
    CampoFixo<1> In_Forma_Apuracao;
    CampoFixo<1> In_Qualificacao_PJ;
    CampoFixo<2> In_Tipo_Entidade_Imunes_Isentas;
    CampoFixo<1> In_Oper_Exterior = "0";
    CampoFixo<1> In_Oper_Exterior_Pessoa = "0";
    CampoFixo<1> In_Lucro_Inflacionario = "0";
    CampoFixo<1> In_Lucro_Exploracao = "0";
    CampoFixo<1> In_Lucro_Exterior = "0";
    CampoFixo<1> In_Fundos_Clubes = "0";
    CampoFixo<1> In_AtivRural = "0";
    CampoFixo<1> In_Refis = "0";
    CampoFixo<1> In_Paes = "0";
    CampoFixo<1> In_RET = "0";
    CampoFixo<1> In_Ativo_Exterior = "0";
    CampoFixo<1> In_PisPasepCofinsRegimeCumulativo = "0";
    CampoFixo<1> In_Metodo = "0";
    CampoFixo<1> In_PisPasepCofinsDiferenciadas = "0";
    CampoFixo<1> In_Combustiveis = "0";
    CampoFixo<1> In_Produtos_Farmaceuticos = "0";
    CampoFixo<1> In_Perfumaria = "0";
    CampoFixo<1> In_Maquinas_Agricolas = "0";
    CampoFixo<1> In_Pneumaticos = "0";
    CampoFixo<1> In_Bebidas = "0";
    CampoFixo<1> In_Embalagens = "0";
    CampoFixo<1> In_AutoPecas = "0";
    CampoFixo<1> In_ZF_Manaus = "0";
    CampoFixo<1> In_Papel = "0";
    CampoFixo<1> In_Isencao_Reducao = "0";
    CampoFixo<1> In_FinorFinamFunres = "0";
    CampoFixo<1> In_IPI = "0";
    CampoFixo<1> In_IPI_Mensal = "0";
    CampoFixo<12> In_IPI_Meses;
    int16_t In_IPI_Muda_Mes = 0;
    CampoFixo<4> In_Trimestres_Real;
    CampoFixo<4> In_Trimestres_Presumido;
    CampoFixo<4> In_Trimestres_Arbitramento;
    CampoFixo<4> In_Trimestres_Periodo;
    CampoFixo<4> In_Periodos_Estimativa;
    CampoFixo<12> In_Meses_Real;
    CampoFixo<12> In_Meses_Presumido;
    CampoFixo<12> In_Meses_Arbitramento;
    CampoFixo<12> In_Meses_Periodo;
    CampoFixo<4> In_Trimestres_Apuracao_IR_CSLL;
    CampoFixo<12> In_Meses_Apuracao_IR_CSLL;
    CampoFixo<115> No_Nome_Empresarial;
    CampoFixo<4> Co_Natureza_Juridica;
    CampoFixo<70> No_Natureza_Juridica; // looked up at load
    CampoFixo<7> Co_Atividade_Economica;
    CampoFixo<195> No_Atividade; // looked up at load
    CampoFixo<2> Co_UF_Logradouro;
    int16_t Pri_Trimestre_Periodo = 0;
    int16_t Ult_Trimestre_Periodo = 0;
    int16_t Pri_Mes_Periodo = 0;
    int16_t Ult_Mes_Periodo = 0;
    int16_t Pri_Trimestre_Arbitramento = 0;
    int16_t In_Qtd_Trimestres_Periodo = 0;
    int16_t In_Qtd_Meses_Periodo = 0;

    bool operator==(const TypeDeclaracao &) const = default;
};

// The current declaration and the copy kept around the modal menu operations.
inline TypeDeclaracao RegDeclaracao;
inline TypeDeclaracao RegDeclaracaoCopia;
// Kept copy of SeqEmpresaCorrente.
inline qint64 SeqEmpresaCopia = 0;

// Loads RegDeclaracao from a row over DECLARACAO (or a query returning its columns by name).
// A Null text loads as blanks; a Null or non-numeric number, a missing column or a failing
// name lookup throws ErroZovi, the fields before it keeping their new values.
void CarregaDeclaracaoCorrente(const QSqlRecord &registro);
void LimpaDeclaracaoCorrente();
// Clears the current declaration and the current establishment.
void LimpaDeclaracaoEEstabelecimento();

void SalvaCopiaDeclaracao();
void RestauraCopiaDeclaracao();
// Keeps the current declaration, establishment and foreign company; the next restore brings
// them back exactly.
void GuardaDeclaracaoCorrente();
void RecuperaDeclaracaoCorrente();

} // namespace zovi
