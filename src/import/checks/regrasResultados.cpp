// Cross checks of the result statements and the income-tax and social-contribution sheets.
#include "import/checks/regrasCruzadas.h"

#include "store/declaracaoCorrente.h"

namespace zovi {

namespace {

const TypeDeclaracao &D() {
    return RegDeclaracao;
}
bool Normal() {
    return D().In_Situacao_Declaracao == "0";
}
bool Qualificacao(const char *lista) {
    return NaLista(D().In_Qualificacao_PJ.texto(), lista);
}
bool Trimestral() {
    return D().In_Forma_Apuracao == "2";
}
// Characters 3 and 4 of the period's start (DDMM).
int MesInicial() {
    return D().Da_Periodo_Inicial.texto().mid(2, 2).toInt();
}
int Coluna(const LinhaCritica &x) {
    return x.Numero("In_Coluna");
}
bool Trimestre(const LinhaCritica &x, const char *lista) {
    return NaLista(x.Valor("In_Trimestre"), lista);
}
int Mes(const LinhaCritica &x) {
    return x.Numero("In_Mes");
}
QString FormaCalculo(const LinhaCritica &x) {
    return x.Valor("IN_FORMA_CALC").toString().trimmed();
}

using X = const LinhaCritica &;

} // namespace

void RegrasResultados(RegrasFichas &regras) {
    regras["04"] = {
        Regra("900570", 48,
              [](X x) {
                  return (D().In_Forma_Tributacao != "4" || D().In_Forma_Apuracao != "1") &&
                         x.NaoZero(41);
              }),
        Regra("900570", 59,
              [](X x) {
                  return (D().In_Forma_Tributacao != "4" || D().In_Forma_Apuracao != "1") &&
                         D().In_AtivRural == "1" && x.NaoZero(52);
              }),
    };
    regras["06"] = {
        Caminho("900230",
                [](X x, const QVariant &v, int ordem) {
                    return Qualificacao("1 4") && Coluna(x) == 1 && ordem == 17 && NaoZero(v);
                }),
    };
    regras["07"] = {
        Caminho("900580",
                [](X, const QVariant &v, int ordem) {
                    return Qualificacao("1 4") && D().In_AtivRural == "0" &&
                           OrdemNaLista(ordem, "23 24 25") && NaoZero(v);
                }),
    };
    regras["09"] = {
        Regra("900603", 49,
              [](X x) {
                  return Qualificacao("1 4") && Coluna(x) == 1 && D().In_AtivRural == "0" &&
                         x.NaoZero(42);
              }),
    };
    regras["11"] = {
        Regra("900640", 14, [](X x) { return x.NaoZero(6) && FormaCalculo(x) == "0"; }),
        Regra("900630", 14,
              [](X x) { return x.NaoZero(6) && FormaCalculo(x) == "1" && Mes(x) == MesInicial(); }),
        Regra("900640", 19, [](X x) { return x.NaoZero(11) && FormaCalculo(x) == "0"; }),
        Regra("900645", 20,
              [](X x) { return x.NaoZero(12) && Normal() && Mes(x) >= 0 && Mes(x) < 8; }),
    };
    regras["12"] = {
        Regra("900650", 24,
              [](X x) { return Trimestral() && Qualificacao("1 4") && x.NaoZero(17); }),
        // The alternative of the rule before it.
        Regra("900650", 25,
              [](X x) {
                  return !x.NaoZero(17) && Trimestral() && Qualificacao("1 4") && x.NaoZero(18);
              }),
        Regra("900650", 19,
              [](X x) { return Trimestral() && Qualificacao("2 3") && x.NaoZero(12); }),
        Regra("900650", 20,
              [](X x) { return Trimestral() && Qualificacao("2 3") && x.NaoZero(13); }),
        Regra("900655", 26, [](X x) { return x.NaoZero(19) && Normal() && Trimestre(x, "1 2"); }),
    };
    regras["14"] = {
        Regra("900624", 20,
              [](X x) {
                  return D().In_Isencao_Reducao == "0" &&
                         (D().In_Refis == "0" || D().In_Lucro_Exterior == "0") && x.NaoZero(13);
              }),
        Regra("900625", 21,
              [](X x) {
                  return D().In_Isencao_Reducao == "0" && D().In_Refis == "0" && x.NaoZero(14);
              }),
        Regra("900634", 20,
              [](X x) {
                  return D().In_Isencao_Reducao == "1" && D().In_Lucro_Exterior == "0" &&
                         x.NaoZero(13);
              }),
        Regra("900655", 37,
              [](X x) {
                  return Normal() && Trimestre(x, "1 2") && D().In_Isencao_Reducao == "0" &&
                         x.NaoZero(30);
              }),
        Regra("900655", 72,
              [](X x) {
                  return Normal() && Trimestre(x, "1 2") && D().In_Isencao_Reducao == "1" &&
                         x.NaoZero(65);
              }),
    };
    regras["15"] = {
        Regra("900655", 39, [](X x) { return x.NaoZero(32) && Normal() && Trimestre(x, "1 2"); }),
    };
    regras["16"] = {
        Regra("900635", 12,
              [](X x) { return x.NaoZero(4) && Normal() && Mes(x) >= 0 && Mes(x) < 10; }),
        Regra("900750", 13, [](X x) { return x.NaoZero(5) && x.Numero("IN_FORMA_CALC") == 0; }),
        Regra("900630", 13,
              [](X x) {
                  return x.NaoZero(5) && x.Numero("IN_FORMA_CALC") == 1 && Mes(x) == MesInicial();
              }),
        Regra("900645", 19,
              [](X x) { return x.NaoZero(11) && Normal() && Mes(x) >= 0 && Mes(x) < 8; }),
    };
    regras["17"] = {
        Regra("900250", 20, [](X x) { return Qualificacao("2") && x.NaoZero(13); }),
        Caminho("900230",
                [](X x, const QVariant &v, int ordem) {
                    if (!NaoZero(v))
                        return false;
                    if (Coluna(x) == 1)
                        return ordem == 38;
                    return Coluna(x) == 2 &&
                           OrdemNaLista(ordem, "39 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 "
                                               "60 61");
                }),
        Regra("900629", 39,
              [](X x) {
                  return (Qualificacao("2 3 4") ||
                          (Qualificacao("1") && D().In_AtivRural == "0")) &&
                         x.NaoZero(32);
              }),
        Regra("900620", 45, [](X x) { return Normal() && Trimestre(x, "1 2 3") && x.NaoZero(38); }),
        Regra("900620", 48, [](X x) { return Normal() && Trimestre(x, "1 2 3") && x.NaoZero(41); }),
        Regra("900655", 57, [](X x) { return Normal() && Trimestre(x, "1 2") && x.NaoZero(50); }),
        Regra("900770", 50, [](X x) { return Trimestral() && x.NaoZero(43); }),
        Regra("900770", 51, [](X x) { return Trimestral() && x.NaoZero(44); }),
    };
    const auto lucro = [] { return !NaLista(D().In_Forma_Tributacao.texto(), "6 7"); };
    const auto imune = [] { return NaLista(D().In_Forma_Tributacao.texto(), "6 7"); };
    regras["18"] = {
        Regra("900780", 14, [=](X x) { return lucro() && D().In_Refis == "0" && x.NaoZero(7); }),
        Regra("900780", 15, [=](X x) { return lucro() && D().In_Refis == "0" && x.NaoZero(8); }),
        Regra("900230", 14,
              [=](X x) {
                  return lucro() && D().In_Refis != "0" && D().In_Ativo_Exterior == "0" &&
                         x.NaoZero(7);
              }),
        Regra("900250", 24,
              [=](X x) { return lucro() && D().In_Forma_Tributacao == "3" && x.NaoZero(17); }),
        Regra("900620", 22,
              [=](X x) { return lucro() && Normal() && Trimestre(x, "1 2 3") && x.NaoZero(15); }),
        Regra("900655", 30,
              [=](X x) { return lucro() && Normal() && Trimestre(x, "1 2") && x.NaoZero(23); }),
        Regra("900775", 10,
              [=](X x) {
                  return imune() &&
                         NaLista(D().In_Tipo_Entidade_Imunes_Isentas.texto(),
                                 "00 01 02 03 04 05 07 08 09 10 12 99") &&
                         x.NaoZero(3);
              }),
        Regra("900770", 11, [=](X x) { return imune() && Trimestral() && x.NaoZero(4); }),
        Regra("900770", 12, [=](X x) { return imune() && Trimestral() && x.NaoZero(5); }),
    };
}

} // namespace zovi
