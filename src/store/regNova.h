#pragma once

#include "store/campoFixo.h"

#include <QString>

namespace zovi {

// Identity and characteristics of the declaration about to be created (by the new-declaration
// dialog or by the import). Fields are written into the DECLARACAO columns of the same name.
struct TypeNova {
    qint64 In_Declaracao = 0;
    CampoFixo<14> Nu_CNPJ;
    CampoFixo<1> In_Situacao_Declaracao;
    CampoFixo<1> In_Retificadora;
    CampoFixo<12> Nu_RecDecRetificada;
    CampoFixo<1> In_Forma_Tributacao;
    CampoFixo<1> In_Forma_Apuracao;
    CampoFixo<1> In_Qualificacao_PJ;
    CampoFixo<2> In_Tipo_Entidade_Imunes_Isentas;
    // The 19 optional-sheet flags, in the order of their boxes.
    CampoFixo<1> In_Oper_Exterior;
    CampoFixo<1> In_Lucro_Inflacionario;
    CampoFixo<1> In_Lucro_Exploracao;
    CampoFixo<1> In_Lucro_Exterior;
    CampoFixo<1> In_Fundos_Clubes;
    CampoFixo<1> In_PisPasepCofinsDiferenciadas;
    CampoFixo<1> In_Ativo_Exterior;
    CampoFixo<1> In_Oper_Exterior_Pessoa;
    CampoFixo<1> In_Combustiveis;
    CampoFixo<1> In_Produtos_Farmaceuticos;
    CampoFixo<1> In_Pneumaticos;
    CampoFixo<1> In_Maquinas_Agricolas;
    CampoFixo<1> In_Perfumaria;
    CampoFixo<1> In_Bebidas;
    CampoFixo<1> In_Embalagens;
    CampoFixo<1> In_AutoPecas;
    CampoFixo<1> In_ZF_Manaus;
    CampoFixo<1> In_Papel;
    CampoFixo<1> In_FinorFinamFunres;
    CampoFixo<1> In_AtivRural;
    CampoFixo<4> Da_Periodo_Inicial;  // DDMM
    CampoFixo<4> Da_Periodo_Final;    // DDMM
    CampoFixo<8> Da_Evento;           // DDMMAAAA, "00000000" none
    CampoFixo<8> Da_Desenquadramento; // DDMMAAAA, "00000000" none
    CampoFixo<1> In_Evento;
    CampoFixo<1> In_Desenquadramento;
    CampoFixo<1> In_Refis;
    CampoFixo<1> In_Paes;
    CampoFixo<1> In_RET;
    CampoFixo<1> In_PisPasepCofinsRegimeCumulativo;
    CampoFixo<1> In_Isencao_Reducao;
    CampoFixo<1> In_IPI;
    CampoFixo<1> In_IPI_Mensal;
    CampoFixo<2> MesLimiteIPI;
    qint16 In_IPI_Muda_Mes = 0;
    CampoFixo<4> In_Trimestres_Real;
    CampoFixo<4> In_Trimestres_Presumido;
    CampoFixo<4> In_Trimestres_Arbitramento;
    CampoFixo<4> In_Trimestres_Periodo;
    CampoFixo<4> In_Periodos_Estimativa;
    CampoFixo<1> In_Qtd_Trimestres_Periodo;
    CampoFixo<12> In_Meses_Real;
    CampoFixo<12> In_Meses_Presumido;
    CampoFixo<12> In_Meses_Arbitramento;
    CampoFixo<12> In_Meses_Periodo;
    CampoFixo<2> In_Qtd_Meses_Periodo;
    CampoFixo<4> In_Trimestres_Apuracao_IR_CSLL;
    CampoFixo<12> In_Meses_Apuracao_IR_CSLL;
    qint16 Pri_Trimestre_Periodo = 0;
    qint16 Ult_Trimestre_Periodo = 0;
    qint16 Pri_Mes_Periodo = 0;
    qint16 Ult_Mes_Periodo = 0;
    qint16 Pri_Trimestre_Arbitramento = 0;
};

inline TypeNova RegNova;

// Clears one group (1 to 13) of RegNova's fields; any other code does nothing. Only the record:
// the dialog resets its own controls and, after group 6, recomputes the period. Group 10 puts
// the period end back to the event date typed in the dialog (DDMM), or to "3112" when none is.
void LimpaTypeNova(int grupo, const QString &dataEventoDigitada = QString());

} // namespace zovi
