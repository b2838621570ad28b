// Cross checks of the special-regime sheet 19 and the monthly PIS/Pasep and Cofins sheets.
#include "import/checks/regrasCruzadas.h"

#include "store/declaracaoCorrente.h"

namespace zovi {

namespace {

const TypeDeclaracao &D() {
    return RegDeclaracao;
}
bool MesAbaixo(const LinhaCritica &x, int mes) {
    const int m = x.Numero("In_Mes");
    return m >= 0 && m < mes;
}
// Taxation "7" and one of the listed types of immune or exempt entity.
bool IsentaListada() {
    static const QStringList tipos = {"04", "05", "07", "08", "09", "10", "99"};
    return D().In_Forma_Tributacao == "7" &&
           tipos.contains(D().In_Tipo_Entidade_Imunes_Isentas.texto());
}
bool Aplica22e26() {
    return NaLista(D().In_Qualificacao_PJ.texto(), "1 4") || D().In_Forma_Tributacao == "6" ||
           IsentaListada();
}
bool Aplica23e27() {
    return D().In_Qualificacao_PJ == "1" || D().In_Forma_Tributacao == "6" || IsentaListada();
}

using X = const LinhaCritica &;

// A walk of a product part: the listed orders must be zero before the month.
RegraCruzada Produto(const char *codigo, const CampoFixo<1> TypeDeclaracao::*flag, int mes,
                     const char *ordens) {
    // The field's own tests first: they are the cheap ones and rule out most fields.
    return Caminho(codigo, [=, lista = OrdensListadas(ordens)](X x, const QVariant &v, int ordem) {
        return lista.Contem(ordem) && NaoZero(v) && MesAbaixo(x, mes) && D().*flag == "1" &&
               Aplica23e27();
    });
}

// Sheet 19: the kinds of sponsor and the quarter of a value's layout order (13 to 40, seven
// orders a quarter).
bool Fisica(X x) {
    return x.Valor("In_Pessoa_Fisica").toBool();
}
bool Juridica(X x) {
    return x.Valor("In_Pessoa_Juridica").toBool();
}
bool Imune(X x) {
    return x.Valor("In_Pessoa_Imune").toBool();
}
bool SemPatrocinador(X x) {
    return !Fisica(x) && !Juridica(x) && !Imune(x);
}
bool SemJuridica(X x) {
    return !Juridica(x) && (Fisica(x) || Imune(x));
}
bool ForaDoPeriodo(int trimestre) {
    return D().In_Trimestres_Periodo.texto().mid(trimestre - 1, 1) == "0";
}
int TrimestreDaOrdem(int ordem) {
    return (ordem - 13) / 7 + 1;
}
// The values of sheet 19 are walked from Linha_01 (field 8), paired with layout order 13.
constexpr int OrdemValores19 = 13;
constexpr int CampoValores19 = 8;

RegraCruzada Valores19(const char *codigo, std::function<bool(X, int ordem)> quebra) {
    return CaminhoDesde(
        codigo, OrdemValores19, CampoValores19,
        [quebra](X x, const QVariant &v, int ordem) { return NaoZero(v) && quebra(x, ordem); },
        "4");
}

// The first line of a quarter (01, 08, 15, 22) outside the period, when no legal entity sponsors.
RegraCruzada InicioTrimestre19(int trimestre) {
    const int linha = 1 + 7 * (trimestre - 1);
    return Regra(
        "900050", OrdemValores19 + linha - 1,
        [=](X x) { return SemJuridica(x) && x.NaoZero(linha) && ForaDoPeriodo(trimestre); }, "4");
}

} // namespace

void RegrasPisCofins(RegrasFichas &regras) {
    regras["19"] = {
        Regra("900850", 12,
              [](X x) { return x.Preenchido("Nu_CNPJ_Patrocinador") && SemPatrocinador(x); }, "4"),
        Regra("900860", 12,
              [](X x) {
                  return x.Preenchido("Nu_CNPJ_Patrocinador") && Fisica(x) && !Juridica(x) &&
                         !Imune(x);
              },
              "4"),
        Valores19("900850", [](X x, int ordem) { return SemPatrocinador(x) && ordem <= 40; }),
        Valores19("900870",
                  [](X x, int ordem) {
                      return SemJuridica(x) &&
                             OrdemNaLista(ordem, "14 15 16 17 18 19 21 22 23 24 25 26 28 29 30 31 "
                                                 "32 33 35 36 37 38 39 40");
                  }),
        InicioTrimestre19(1),
        InicioTrimestre19(2),
        InicioTrimestre19(3),
        InicioTrimestre19(4),
        Valores19("900050",
                  [](X x, int ordem) {
                      return Juridica(x) && ordem <= 40 && ForaDoPeriodo(TrimestreDaOrdem(ordem));
                  }),
    };
    // The field's own tests first, as in Produto.
    const auto inicioAno =
        Caminho("900615", [lista = OrdensListadas("23 24 28")](X x, const QVariant &v, int ordem) {
            return lista.Contem(ordem) && NaoZero(v) && MesAbaixo(x, 5);
        });
    regras["20"] = {inicioAno};
    regras["24"] = {inicioAno};
    regras["21"] = {Regra("900645", 51, [](X x) { return MesAbaixo(x, 8) && x.NaoZero(44); })};
    regras["22"] = {
        Regra("900645", 47, [](X x) { return Aplica22e26() && MesAbaixo(x, 8) && x.NaoZero(40); })};
    regras["25"] = {Regra("900645", 49, [](X x) { return MesAbaixo(x, 8) && x.NaoZero(42); })};
    regras["26"] = {
        Regra("900645", 45, [](X x) { return Aplica22e26() && MesAbaixo(x, 8) && x.NaoZero(38); })};
    using T = TypeDeclaracao;
    for (const char *folha : {"23", "27"}) {
        const QString f = folha;
        regras[f + "A"] = {Produto("900615", &T::In_Combustiveis, 5,
                                   "10 11 13 14 17 18 20 21 24 25 27 28 31 32 34 35 40")};
        regras[f + "B"] = {Produto("900615", &T::In_Produtos_Farmaceuticos, 5, "11 13 14")};
        regras[f + "C"] = {Produto("900615", &T::In_Perfumaria, 5, "10 12 13")};
        regras[f + "D"] = {Produto("900615", &T::In_Maquinas_Agricolas, 5, "10 12 13")};
        regras[f + "E"] = {Produto("900615", &T::In_Pneumaticos, 5, "10 12 13")};
        regras[f + "G"] = {
            Produto("900610", &T::In_Bebidas, 4, "09 12 16 19 23 26"),
            Produto("900615", &T::In_Bebidas, 5, "10 13 17 20 24 27 29 30 31 32 33 34 35 44"),
            Produto("900645", &T::In_Bebidas, 8, "36 37 38 39 40 41 42"),
        };
        regras[f + "H"] = {
            Produto("900615", &T::In_Embalagens, 5, "29 30 31 36"),
            Produto("900645", &T::In_Embalagens, 8, "17 18 19 20 21 22 23 24 25 26 27 28 32 33 34"),
        };
        // Parts F and I have no rules; they must not fall back on the sheet's number.
        regras[f + "F"] = {};
        regras[f + "I"] = {};
    }
    regras["23J"] = {Produto("900645", &T::In_Papel, 8, "10 12 13")};
    regras["27J"] = {};
}

} // namespace zovi
