#include "store/regNova.h"

namespace zovi {

namespace {
const QString SemData = "00000000";
const QString FimDoAno = "3112";

void LimpaFichasOpcionais(TypeNova &r) {
    for (auto *campo :
         {&r.In_Oper_Exterior, &r.In_Lucro_Inflacionario, &r.In_Lucro_Exploracao,
          &r.In_Lucro_Exterior, &r.In_Fundos_Clubes, &r.In_PisPasepCofinsDiferenciadas,
          &r.In_Ativo_Exterior, &r.In_Oper_Exterior_Pessoa, &r.In_Combustiveis,
          &r.In_Produtos_Farmaceuticos, &r.In_Pneumaticos, &r.In_Maquinas_Agricolas,
          &r.In_Perfumaria, &r.In_Bebidas, &r.In_Embalagens, &r.In_AutoPecas, &r.In_ZF_Manaus,
          &r.In_Papel, &r.In_FinorFinamFunres})
        *campo = "0";
}
} // namespace

void LimpaTypeNova(int grupo, const QString &dataEventoDigitada) {
    TypeNova &r = RegNova;
    switch (grupo) {
    case 1:
        r.Nu_CNPJ = "";
        r.In_Situacao_Declaracao = "0";
        r.In_Retificadora = "0";
        r.In_Refis = "0";
        r.In_Paes = "0";
        r.In_RET = "0";
        r.In_Isencao_Reducao = "0";
        r.Nu_RecDecRetificada = "";
        break;
    case 2:
        r.Da_Evento = SemData;
        r.In_Evento = "0";
        break;
    case 3:
        r.In_Forma_Tributacao = "0";
        break;
    case 4:
        r.In_PisPasepCofinsRegimeCumulativo = "0";
        r.In_AtivRural = "0";
        LimpaFichasOpcionais(r);
        r.In_Isencao_Reducao = "0";
        break;
    case 5:
        r.In_Qualificacao_PJ = "0";
        r.In_Forma_Apuracao = "0";
        r.In_Tipo_Entidade_Imunes_Isentas = "00";
        break;
    case 6:
        r.Da_Periodo_Inicial = "";
        r.Da_Periodo_Final = FimDoAno;
        break;
    case 7:
        r.In_IPI = "0";
        r.In_IPI_Mensal = "0";
        break;
    case 8:
        r.MesLimiteIPI = "00";
        break;
    case 9:
        r.In_Trimestres_Arbitramento = "0000";
        break;
    case 10:
        r.Da_Desenquadramento = SemData;
        r.In_Desenquadramento = "0";
        r.Da_Periodo_Final = dataEventoDigitada.trimmed().isEmpty() ? FimDoAno : dataEventoDigitada;
        break;
    case 11:
        r.In_Forma_Tributacao = "0";
        r.In_Qualificacao_PJ = "0";
        r.In_Tipo_Entidade_Imunes_Isentas = "00";
        r.In_Trimestres_Apuracao_IR_CSLL = "0000";
        break;
    case 12:
        r.In_Trimestres_Apuracao_IR_CSLL = "0000";
        break;
    case 13:
        r.In_RET = "0";
        break;
    default:
        break;
    }
}

} // namespace zovi
