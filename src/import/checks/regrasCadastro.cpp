// Cross checks of the registration record, the partners and managers, the successors and the
// general information of the presumed profit.
#include "import/checks/regrasCruzadas.h"
#include "import/checks/respostasGuardadas.h"

#include "store/criticas.h"
#include "store/declaracaoCorrente.h"
#include "store/formasTributacao.h"
#include "store/moeda.h"

namespace zovi {

namespace {

const TypeDeclaracao &D() {
    return RegDeclaracao;
}
QString Tributacao() {
    return D().In_Forma_Tributacao.texto();
}
QString Evento() {
    return D().In_Evento.texto();
}
bool EventoFusaoIncorporacao() {
    return Evento() == "2" || Evento() == "3";
}
bool EventoCisaoTotalParcial() {
    return Evento() == "5" || Evento() == "6";
}

using X = const LinhaCritica &;

bool CPFValido(const QString &texto) {
    return ValidaCPF(texto);
}
bool CNPJValido(const QString &texto) {
    return ValidaCNPJ(texto);
}

// The rules of one sheet, each a condition on the row at one field.
struct Linha {
    const char *codigo;
    int campo;
    bool (*quebra)(X);
    const char *tipo = "4";
};

QList<RegraCruzada> Tabela(std::initializer_list<Linha> linhas) {
    QList<RegraCruzada> regras;
    for (const Linha &l : linhas)
        regras.append(Regra(l.codigo, l.campo, l.quebra, l.tipo));
    return regras;
}

// Partners, holders and managers.
QString Numero(X x) {
    return x.Texto("Nu_CPF_CNPJ");
}
QString Pais(X x) {
    return x.Texto("Co_pais");
}
bool Fisica(X x) {
    return x.Igual("In_PF_PJ", "02");
}
bool SemPais(X x) {
    return x.Vazio("Co_pais") || x.Igual("Co_pais", "000");
}
bool PaisDesconhecido(X x) {
    return !SemPais(x) && !Existe("SELECT 1 FROM CB_PAIS WHERE CO_PAIS = ?", {x.Valor("Co_pais")});
}
bool DaDeclarante(X x) {
    return Numero(x) == D().Nu_CNPJ.texto().trimmed();
}
// Another person of the sheet that an earlier record of the import saved with the number.
// Asked for every person read: the numbers of the sheet are read once and grow with its rows.
bool Repetido(X x, const char *ficha) {
    return ExisteValorGuardado(
        "PJ_DIRIGENTES_SOCIOS_TITULAR",
        "SELECT Nu_CPF_CNPJ FROM PJ_DIRIGENTES_SOCIOS_TITULAR WHERE In_Declaracao = ? AND "
        "In_Ficha = ?",
        {{"In_Declaracao", D().In_Declaracao}, {"In_Ficha", QString(ficha)}},
        "SELECT 1 FROM PJ_DIRIGENTES_SOCIOS_TITULAR WHERE In_Declaracao = ? AND In_Ficha = ? AND "
        "Nu_CPF_CNPJ = ?",
        {"Nu_CPF_CNPJ", x.Valor("Nu_CPF_CNPJ")});
}

// The qualifications allowed by country and kind of person (sheet 49, then sheet 50A).
bool QualificacaoPermitida(X x, bool ficha49) {
    const bool brasil = Pais(x) == "105";
    const char *lista = brasil
                            ? (Fisica(x) ? (ficha49 ? "01 02 09" : "01 02 09 10 11 12") : "03 04")
                            : (Fisica(x) ? "05 06" : "07 08");
    const QString qualificacao = x.Texto("In_Qualificacao_Socio");
    for (QLatin1StringView item : QLatin1StringView(lista).tokenize(u' '))
        if (item == qualificacao)
            return true;
    return false;
}

// Sheet 49, step 3: the faults of the number, which spare it the repetition lookup.
bool CPF49Invalido(X x) {
    return x.Preenchido("Nu_CPF_CNPJ") && Fisica(x) && Numero(x).size() == 11 &&
           !CPFValido(x.Valor("Nu_CPF_CNPJ").toString());
}
bool CNPJ49Invalido(X x) {
    return x.Preenchido("Nu_CPF_CNPJ") && !Fisica(x) && Numero(x).size() == 14 &&
           !CNPJValido(x.Valor("Nu_CPF_CNPJ").toString());
}
bool Representante(X x) {
    return x.Preenchido("Nu_CPF_Representante");
}

const QList<RegraCruzada> &Regras49() {
    static const QList<RegraCruzada> regras = Tabela({
        {"900920", 7, [](X x) { return SemPais(x) || PaisDesconhecido(x); }},
        {"900900", 9, [](X x) { return x.Vazio("Nu_CPF_CNPJ") && Pais(x) == "105"; }},
        {"900980", 9,
         [](X x) {
             return x.Vazio("Nu_CPF_CNPJ") && Pais(x) != "105" && x.Vazio("Nu_CPF_Representante");
         }},
        {"900915", 9, CPF49Invalido},
        {"900910", 9, CNPJ49Invalido},
        {"901000", 9,
         [](X x) {
             return x.Preenchido("Nu_CPF_CNPJ") && !Fisica(x) && Numero(x).size() == 14 &&
                    DaDeclarante(x);
         }},
        {"900990", 9,
         [](X x) {
             return x.Preenchido("Nu_CPF_CNPJ") && !CPF49Invalido(x) && !CNPJ49Invalido(x) &&
                    Repetido(x, "49");
         }},
        {"900900", 10, [](X x) { return x.Vazio("No_Nome_Empresarial"); }},
        {"900900", 11, [](X x) { return x.Vazio("In_Qualificacao_Socio"); }},
        {"900965", 11,
         [](X x) {
             return x.Preenchido("In_Qualificacao_Socio") && !QualificacaoPermitida(x, true);
         }},
        {"900900", 12, [](X x) { return x.ColunaZero("Va_Percentual_Total"); }},
        {"900915", 14,
         [](X x) {
             return Representante(x) && !CPFValido(x.Valor("Nu_CPF_Representante").toString());
         }},
        {"900900", 15,
         [](X x) { return Representante(x) && x.Igual("In_Qualificacao_Repre", "0"); }},
        {"900975", 15,
         [](X x) {
             return Representante(x) && !x.Igual("In_Qualificacao_Repre", "0") &&
                    x.Igual("In_PF_PJ", "01") && !x.Igual("In_Qualificacao_Repre", "1") &&
                    !x.Igual("In_Qualificacao_Repre", "6");
         }},
    });
    return regras;
}

// Sheet 50 of the partners (50A), step 3.
bool CPF50Invalido(X x) {
    return x.Preenchido("Nu_CPF_CNPJ") && Fisica(x) &&
           (Numero(x).size() != 11 || !CPFValido(x.Valor("Nu_CPF_CNPJ").toString()));
}
bool CNPJ50Invalido(X x) {
    return x.Preenchido("Nu_CPF_CNPJ") && !Fisica(x) &&
           (Numero(x).size() != 14 || !CNPJValido(x.Valor("Nu_CPF_CNPJ").toString()));
}
bool DoRepresentante(X x) {
    return x.Preenchido("Nu_CPF_CNPJ") && !Fisica(x) &&
           Numero(x) == x.Texto("Nu_CPF_Representante");
}
bool Numero50Valido(X x) {
    return x.Preenchido("Nu_CPF_CNPJ") && !CPF50Invalido(x) && !CNPJ50Invalido(x) &&
           !DoRepresentante(x);
}
// Sheet 50 of the managers (50B): a CPF at field 7.
bool CPFDirigenteInvalido(X x) {
    return x.Preenchido("Nu_CPF_CNPJ") &&
           (Numero(x).size() != 11 || !CPFValido(x.Valor("Nu_CPF_CNPJ").toString()));
}
bool Imunes() {
    return ImuneOuIsenta(Tributacao());
}

const QList<RegraCruzada> &Regras50() {
    // The rule set follows the declaration's taxation, not the sheet's letter.
    static const QList<RegraCruzada> regras = Tabela({
        {"900920", 7, [](X x) { return !Imunes() && SemPais(x); }},
        {"900240", 7, [](X x) { return !Imunes() && PaisDesconhecido(x); }},
        {"900900", 9, [](X x) { return !Imunes() && x.Vazio("Nu_CPF_CNPJ") && Pais(x) == "105"; }},
        {"900915", 9, [](X x) { return !Imunes() && CPF50Invalido(x); }},
        {"900910", 9, [](X x) { return !Imunes() && CNPJ50Invalido(x); }},
        {"901000", 9, [](X x) { return !Imunes() && DoRepresentante(x); }},
        {"900990", 9, [](X x) { return !Imunes() && Numero50Valido(x) && Repetido(x, "50A"); }},
        {"901000", 9, [](X x) { return !Imunes() && Numero50Valido(x) && DaDeclarante(x); }},
        {"900900", 10, [](X x) { return !Imunes() && x.Vazio("No_Nome_Empresarial"); }},
        {"900900", 11,
         [](X x) {
             return !Imunes() && !x.Valor("In_Qualificacao_Socio").isNull() &&
                    x.Texto("In_Qualificacao_Socio").toInt() == 0;
         },
         "2"},
        {"900965", 11,
         [](X x) {
             return !Imunes() && x.Texto("In_Qualificacao_Socio").toInt() != 0 &&
                    !QualificacaoPermitida(x, false);
         }},
        {"900900", 7, [](X x) { return Imunes() && x.Vazio("Nu_CPF_CNPJ"); }},
        {"900915", 7, [](X x) { return Imunes() && CPFDirigenteInvalido(x); }},
        {"900990", 7,
         [](X x) {
             return Imunes() && x.Preenchido("Nu_CPF_CNPJ") && !CPFDirigenteInvalido(x) &&
                    Repetido(x, "50B");
         }},
        {"901000", 7,
         [](X x) {
             return Imunes() && x.Preenchido("Nu_CPF_CNPJ") && !CPFDirigenteInvalido(x) &&
                    DaDeclarante(x);
         }},
        {"900900", 8, [](X x) { return Imunes() && x.Vazio("No_Nome_Empresarial"); }},
    });
    return regras;
}

// Successors.
QString Sucessora(X x) {
    return x.Texto("Nu_CNPJ_Sucessora");
}
bool SucessoraInvalida(X x) {
    return x.Vazio("Nu_CNPJ_Sucessora") || !CNPJValido(x.Valor("Nu_CNPJ_Sucessora").toString()) ||
           Sucessora(x).mid(8, 4) != "0001";
}
bool HaSucessora() {
    return Existe("SELECT 1 FROM PJ_DADOS_SUCESSORAS WHERE In_Declaracao = ?", {D().In_Declaracao});
}

const QList<RegraCruzada> &Regras52() {
    static const QList<RegraCruzada> regras = Tabela({
        {"900240", 9, SucessoraInvalida},
        {"901010", 9,
         [](X x) {
             return !SucessoraInvalida(x) && Sucessora(x) == D().Nu_CNPJ.texto().trimmed();
         }},
        // One successor only in a merger or an incorporation.
        {"901020", 9, [](X) { return EventoFusaoIncorporacao() && HaSucessora(); }},
        {"900950", 9,
         [](X x) {
             return EventoCisaoTotalParcial() &&
                    Existe("SELECT 1 FROM PJ_DADOS_SUCESSORAS WHERE In_Declaracao = ? AND "
                           "Nu_CNPJ_Sucessora = ?",
                           {D().In_Declaracao, x.Valor("Nu_CNPJ_Sucessora")});
         }},
        {"900900", 10,
         [](X x) {
             return !x.Valor("No_Empresarial").isNull() && x.Texto("No_Empresarial").size() < 3;
         }},
        {"900240", 11,
         [](X x) {
             const QVariant v = x.Valor("Va_Percentual_Patrimonio_Liquido");
             return !EventoFusaoIncorporacao() && !v.isNull() &&
                    (v.toLongLong() == 0 || Moeda::DeVariant(v) > Moeda::DeInteiro(100));
         }},
        {"900230", 11,
         [](X x) {
             return EventoFusaoIncorporacao() &&
                    x.ColunaNaoZero("Va_Percentual_Patrimonio_Liquido");
         }},
    });
    return regras;
}

// Sheet 56B.
bool Escrituracao(X x, const char *codigo) {
    return x.Igual("In_Escrituracao", codigo);
}
int Coluna(X x) {
    return x.Numero("In_Coluna");
}
bool EscrituracaoForaDaLista(X x) {
    return !NaLista(x.Valor("In_Escrituracao"), "0 1 2");
}
bool LivroOuContabil(X x) {
    return Escrituracao(x, "1") || Escrituracao(x, "2");
}

QList<RegraCruzada> Regras56B() {
    QList<RegraCruzada> regras = {
        Linhas(
            "900725", {3, 4, 5, 6, 7, 10, 11, 12, 13}, 8,
            [](X x) {
                return NaLista(Tributacao(), "2 3 5") && Coluna(x) == 2 && D().In_Refis == "1";
            },
            "4"),
        Regra(
            "900715", 8,
            [](X x) {
                return Tributacao() == "3" && !x.Valor("In_Escrituracao").isNull() &&
                       !Escrituracao(x, "0");
            },
            "4"),
    };
    // The bookkeeping findings record without refusing: the record keeps what the other rules
    // decided.
    QList<RegraCruzada> escrituracao = Tabela({
        {"900240", 8,
         [](X x) {
             return Coluna(x) == 1 && !x.Valor("In_Escrituracao").isNull() && !Escrituracao(x, "0");
         }},
        {"900240", 8,
         [](X x) {
             if (Coluna(x) != 2 || x.Valor("In_Escrituracao").isNull())
                 return false;
             if (EscrituracaoForaDaLista(x))
                 return true;
             if (NaLista(Tributacao(), "2 5"))
                 return !LivroOuContabil(x);
             return !Escrituracao(x, "0");
         }},
    });
    for (RegraCruzada &r : escrituracao)
        r.recusa = false;
    return regras + escrituracao;
}

} // namespace

void RegrasCadastro(RegrasFichas &regras) {
    regras["02"] = Tabela({
        {"900555", 14,
         [](X x) {
             // A Null column counts as empty here.
             const QString municipio = x.Texto("Co_Municipio");
             const QString uf = x.Texto("Co_UF_Logradouro");
             return !municipio.isEmpty() && !uf.isEmpty() &&
                    !Existe("SELECT 1 FROM CB_MUNICIPIO WHERE Co_Municipio = ? AND Co_UF = ?",
                            {x.Valor("Co_Municipio"), x.Valor("Co_UF_Logradouro")});
         },
         "2"},
    });
    regras["49"] = Regras49();
    regras["50"] = Regras50();
    regras["52"] = Regras52();
    regras["56B"] = Regras56B();
}

} // namespace zovi
