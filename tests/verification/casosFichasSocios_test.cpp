#include "verification/casosDeclaracaoCheia.h"

#include "verification/fichasSocios.h"

using namespace zovi;

namespace {

// Sheet 49 holds 50 partners of 1 % each, sheet 50A (or 50B) 50 more people, all in Brazil with
// a CPF of their own.
class CasosSocios : public teste::CasosDeclaracaoCheia {
protected:
    static QString Mudanca(const char *ficha, int n, const char *atribuicao) {
        return QString("UPDATE PJ_DIRIGENTES_SOCIOS_TITULAR SET %1 WHERE In_Declaracao = ? AND "
                       "In_Ficha = '%2' AND N = %3")
            .arg(atribuicao, ficha)
            .arg(n);
    }
    // The cases given as assignments to the row of order `n` of the sheet.
    std::vector<teste::CasoCodigo>
    Casos(const char *ficha, int n,
          std::initializer_list<std::pair<const char *, const char *>> atribuicoes) {
        std::vector<teste::CasoCodigo> casos;
        for (const auto &[atribuicao, achados] : atribuicoes)
            casos.push_back({Guarda(Mudanca(ficha, n, atribuicao)), achados});
        return casos;
    }
    // The findings of codes separated by blanks about the third row of the sheet.
    const char *Achados(const char *codigos, const char *ficha) {
        QStringList achados;
        for (const QString &codigo : QString(codigos).split(' ', Qt::SkipEmptyParts))
            achados << codigo + "|" + ficha + "|Linha 03|3";
        return Guarda(achados.join(';'));
    }
    // The number of the row of order `n` of the sheet, for a duplicate.
    static QString NumeroDe(const char *ficha, int n) {
        return QString("(SELECT Nu_CPF_CNPJ FROM PJ_DIRIGENTES_SOCIOS_TITULAR WHERE "
                       "In_Declaracao = ? AND In_Ficha = '%1' AND N = %2)")
            .arg(ficha)
            .arg(n);
    }
};

class CasosDirigentes : public CasosSocios {
protected:
    void SetUp() override { Prepara(teste::PerfilCompleto(6)); }
};

// The identification rules that sheets 49 and 50A share: a change to the third row and the
// code each sheet records for it.
struct IdentificacaoSocio {
    const char *atribuicao;
    const char *ficha49;
    const char *ficha50A;
};
const IdentificacaoSocio Identificacoes[] = {
    {"Nu_CPF_CNPJ = ''", "490010", "500010"},
    {"Nu_CPF_CNPJ = NULL, In_PF_PJ = '01'", "490020", "500020"},
    {"Nu_CPF_CNPJ = '12345678900'", "490030", "500030"},
    {"Nu_CPF_CNPJ = '77888999000182', In_PF_PJ = '01'", "490040", "500040"},
    {"Nu_CPF_CNPJ = '11222333000181', In_PF_PJ = '01'", "490060", "500060"},
    {"No_Nome_Empresarial = ''", "490080", "500080"},
    {"In_PF_PJ = '01', Nu_CPF_CNPJ = '77888999000181', No_Nome_Empresarial = ''", "490090",
     "500090"},
    {"No_Nome_Empresarial = 'AB'", "490100", "500100"},
    {"In_PF_PJ = '01', Nu_CPF_CNPJ = '77888999000181', No_Nome_Empresarial = 'AB'", "490110",
     "500110"},
    {"No_Nome_Empresarial = '123'", "490120", "500120"},
    {"In_PF_PJ = '01', Nu_CPF_CNPJ = '77888999000181', No_Nome_Empresarial = '123'", "490130",
     "500130"},
    {"In_Qualificacao_Socio = NULL", "490140", "500140"},
    // Abroad a person needs no number, the name is still checked.
    {"Co_Pais = '249', Nu_CPF_CNPJ = '', In_PF_PJ = '01', No_Nome_Empresarial = 'AB'",
     "490185 490100", "500100"},
    {"In_PF_PJ = '01', Nu_CPF_CNPJ = '77888999000181'", "", ""},
    {"Nu_CPF_CNPJ = '1234567890'", "", ""},
};

TEST_F(CasosSocios, Ficha49) {
    std::vector<teste::CasoCodigo> casos;
    for (const IdentificacaoSocio &i : Identificacoes)
        casos.push_back({Guarda(Mudanca("49", 3, i.atribuicao)), Achados(i.ficha49, "49")});
    for (const auto &c :
         Casos("49", 3,
               {
                   {"Va_Percentual_Total = 0", "490150|49|Linha 03|3"},
                   {"Va_Percentual_Total = 1000001", "490160|49|Linha 03|3;490220|49||0"},
                   {"Va_Percentual_Votante = 1000001", "490170|49|Linha 03|3;490230|49||0"},
                   {"Co_Pais = '249', Nu_CPF_CNPJ = ''", "490180|49|Linha 03|3"},
                   {"Co_Pais = '249', Nu_CPF_CNPJ = '', In_PF_PJ = '01'", "490185|49|Linha 03|3"},
                   {"Co_Pais = '249', Nu_CPF_CNPJ = '', "
                    "Nu_CPF_Representante = '12345678900'",
                    "490190|49|Linha 03|3"},
                   {"Nu_CPF_Representante = '00000100145', "
                    "In_Qualificacao_Repre = '0'",
                    "490200|49|Linha 03|3"},
                   {"Co_Pais = '249', Nu_CPF_CNPJ = '', "
                    "Nu_CPF_Representante = '00000100145', "
                    "In_Qualificacao_Repre = '05'",
                    ""},
                   // 49 partners of 1 % and one of 51 %: the total of 100 %.
                   {"Va_Percentual_Total = 510000, Va_Percentual_Votante = 510000", ""},
                   {"Va_Percentual_Total = 510001", "490220|49||0"},
                   {"Va_Percentual_Votante = 510001", "490230|49||0"},
               }))
        casos.push_back(c);
    casos.push_back(
        {Guarda("UPDATE PJ_DIRIGENTES_SOCIOS_TITULAR SET Nu_CPF_CNPJ = " + NumeroDe("49", 1) +
                " WHERE In_Declaracao = ? AND In_Ficha = '49' AND N = 4"),
         "490050|49|Linha 01|1;490050|49|Linha 04|4"});
    casos.push_back({"UPDATE PJ_DIRIGENTES_SOCIOS_TITULAR SET In_PF_PJ = '01', "
                     "Nu_CPF_CNPJ = '77888999000181' WHERE In_Declaracao = ? AND "
                     "In_Ficha = '49' AND N IN (2, 5)",
                     "490070|49|Linha 02|2;490070|49|Linha 05|5"});
    casos.push_back({"DELETE FROM PJ_DIRIGENTES_SOCIOS_TITULAR WHERE In_Declaracao = ? AND "
                     "In_Ficha = '49'",
                     "490210|49||0"});
    Confere(VerificaFicha49, casos);
}

TEST_F(CasosSocios, Ficha50A) {
    std::vector<teste::CasoCodigo> casos;
    for (const IdentificacaoSocio &i : Identificacoes)
        casos.push_back({Guarda(Mudanca("50A", 3, i.atribuicao)), Achados(i.ficha50A, "50A")});
    for (const auto &c : Casos("50A", 3,
                               {
                                   {"Va_Rendimentos = 0, Va_Juros_Capital = 0, Va_Lucro = 0",
                                    "500150|50A|Linha 03|3"},
                                   {"Va_Rendimentos = 0, Va_Juros_Capital = 1, Va_Lucro = 0", ""},
                                   {"Va_Rendimentos = 0, Va_Juros_Capital = 0, Va_Lucro = 1", ""},
                               }))
        casos.push_back(c);
    casos.push_back(
        {Guarda("UPDATE PJ_DIRIGENTES_SOCIOS_TITULAR SET Nu_CPF_CNPJ = " + NumeroDe("50A", 1) +
                " WHERE In_Declaracao = ? AND In_Ficha = '50A' AND N = 4"),
         "500050|50A|Linha 01|1;500050|50A|Linha 04|4"});
    casos.push_back({"UPDATE PJ_DIRIGENTES_SOCIOS_TITULAR SET In_PF_PJ = '01', "
                     "Nu_CPF_CNPJ = '77888999000181' WHERE In_Declaracao = ? AND "
                     "In_Ficha = '50A' AND N IN (2, 5)",
                     "500070|50A|Linha 02|2;500070|50A|Linha 05|5"});
    casos.push_back({"DELETE FROM PJ_DIRIGENTES_SOCIOS_TITULAR WHERE In_Declaracao = ? AND "
                     "In_Ficha = '50A'",
                     "500160|50A||0"});
    Confere(VerificaFicha50, casos);
}

TEST_F(CasosDirigentes, Ficha50B) {
    std::vector<teste::CasoCodigo> casos =
        Casos("50B", 3,
              {
                  {"Nu_CPF_CNPJ = ''", "501010|50B|Linha 03|3"},
                  {"Nu_CPF_CNPJ = '12345678900'", "501030|50B|Linha 03|3"},
                  {"No_Nome_Empresarial = ''", "501080|50B|Linha 03|3"},
                  {"No_Nome_Empresarial = 'AB'", "501100|50B|Linha 03|3"},
                  {"No_Nome_Empresarial = '123'", "501120|50B|Linha 03|3"},
                  {"Va_Rendimentos = 0", "501150|50B|Linha 03|3"},
              });
    casos.push_back(
        {Guarda("UPDATE PJ_DIRIGENTES_SOCIOS_TITULAR SET Nu_CPF_CNPJ = " + NumeroDe("50B", 1) +
                " WHERE In_Declaracao = ? AND In_Ficha = '50B' AND N = 4"),
         "501050|50B|Linha 01|1;501050|50B|Linha 04|4"});
    casos.push_back({"DELETE FROM PJ_DIRIGENTES_SOCIOS_TITULAR WHERE In_Declaracao = ? AND "
                     "In_Ficha = '50B'",
                     "501160|50B||0"});
    Confere(VerificaFicha50, casos);
}

} // namespace
