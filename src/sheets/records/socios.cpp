/*
 * Serves three sheets of partners and directors, 49, 50A and 50B, from one table. The window's
 * label, kept in etiqueta from construction on, selects the sheet, and with it the columns stored,
 * the starting values, the order of the list and the checks. Checks on a single typed field and
 * checks on the whole record share the helpers for uniqueness, percentages and the
 * representative's CPF, so a change in one of these affects both. SO_Duplicados stands apart: it
 * queries the repeated numbers of a sheet once, when built, and then answers from memory.
 */
#include "sheets/records/socios.h"

#include "shell/estadoComandos.h"
#include "store/consulta.h"
#include "store/criticas.h"
#include "store/declaracaoCorrente.h"
#include "store/tabelasDeclaracao.h"
#include "store/textos.h"

#include <QSqlQuery>

namespace zovi {

namespace {

const QString TabelaSocios = "PJ_DIRIGENTES_SOCIOS_TITULAR";
const QString PaisBrasil = "105";
const QString Residente = "BRASIL";
const QString SemQualificacao = "00";
const QString SemQualificacaoRepresentante = "0";
constexpr int TamanhoNomeMinimo = 3;
constexpr int TamanhoCPF = 11;
constexpr int TamanhoCNPJ = 14;
// A position in aTabelasFichas, so it has to follow that list if its order changes. SO_Duplicados
// reads this table by a different column and without a sheet.
constexpr int IndiceSucessoras = 52;
const Moeda PercentualMaximo = Moeda::DeInteiro(100);
const QVariant Zero = Moeda().ParaVariant();

// A label that is neither of the first two is taken as 50B, so a further sheet needs a case of its
// own here.
QString FichaDaEtiqueta(const QString &etiqueta) {
    if (etiqueta == SO_Rotinas::Etiqueta49)
        return "49";
    return etiqueta == SO_Rotinas::Etiqueta50A ? "50A" : "50B";
}

// A missing choice comes in two forms, empty text or the code that stands for none, "00" for the
// partner's qualification and "0" for the representative's. Both count as no code.
bool SemCodigo(const QString &codigo, const QString &nenhum) {
    const QString c = AparaBrancos(codigo);
    return c.isEmpty() || c == nenhum;
}

} // namespace

// The base is built from the parameter and not from etiqueta, which has no value yet when the base
// constructor runs.
SO_Rotinas::SO_Rotinas(const QString &etiquetaJanela)
    : ListaRegistros(ModoSO, FichaDaEtiqueta(etiquetaJanela), TabelaSocios, "In_Seq_Dirigentes"),
      etiqueta(etiquetaJanela) {}

void SO_Rotinas::VinculaLista(ControleDados &lista) {
    // The largest comes first: by income on 50B, by total share on 49, and on 50A by the sum of
    // profit, interest on capital and income.
    QString ordem = "Va_Rendimentos desc";
    if (etiqueta == Etiqueta49)
        ordem = "Va_Percentual_Total desc";
    else if (etiqueta == Etiqueta50A)
        ordem = "(Va_Lucro + Va_Juros_Capital + Va_Rendimentos) desc";
    // Ties keep the order in which the rows were stored.
    lista.DefineFonte("select * from PJ_DIRIGENTES_SOCIOS_TITULAR WHERE in_declaracao = ? and "
                      "In_Ficha = ? order by " +
                          ordem + ", In_Seq_Dirigentes",
                      {RegDeclaracao.In_Declaracao, Ficha()}, TabelaSocios);
    lista.Atualiza();
}

// Each sheet writes just its own columns. The amounts and shares it does not use get their zeros
// from ValoresDaInclusao, so a column moved between sheets has to be changed in both places.
QStringList SO_Rotinas::ColunasGravadas() const {
    if (etiqueta == Etiqueta49)
        return {"Co_Pais",
                "In_PF_PJ",
                "Nu_CPF_CNPJ",
                "No_Nome_Empresarial",
                "In_Qualificacao_Socio",
                "Va_Percentual_Total",
                "Va_Percentual_Votante",
                "Nu_CPF_Representante",
                "In_Qualificacao_Repre"};
    if (etiqueta == Etiqueta50A)
        return {"Co_Pais",
                "In_PF_PJ",
                "Nu_CPF_CNPJ",
                "No_Nome_Empresarial",
                "In_Qualificacao_Socio",
                "Va_Lucro",
                "Va_Juros_Capital",
                "Va_Rendimentos",
                "Va_IR_Retido_Fonte"};
    return {"Nu_CPF_CNPJ", "No_Nome_Empresarial", "Va_Rendimentos", "Va_IR_Retido_Fonte"};
}

// On 49 and 50A a new record starts as a natural person from Brazil, so its number is checked as a
// CPF until the person type changes. 50B has neither column, and its number is checked as a CPF in
// every case.
QHash<QString, QVariant> SO_Rotinas::ValoresIniciais() const {
    if (etiqueta == Etiqueta49)
        return {{"Va_Percentual_Total", Zero}, {"Va_Percentual_Votante", Zero},
                {"Co_Pais", PaisBrasil},       {"In_PF_PJ", PessoaFisica},
                {"Nu_CPF_CNPJ", QString()},    {"Nu_CPF_Representante", QString()}};
    if (etiqueta == Etiqueta50A)
        return {{"Va_Lucro", Zero},        {"Va_Juros_Capital", Zero},
                {"Va_Rendimentos", Zero},  {"Va_IR_Retido_Fonte", Zero},
                {"Co_Pais", PaisBrasil},   {"In_PF_PJ", PessoaFisica},
                {"Nu_CPF_CNPJ", QString()}};
    return {{"Va_Rendimentos", Zero}, {"Va_IR_Retido_Fonte", Zero}, {"Nu_CPF_CNPJ", QString()}};
}

QHash<QString, QVariant> SO_Rotinas::ValoresDaInclusao() const {
    // N continues the count of the list: with 4 records the new one gets 5.
    QHash<QString, QVariant> valores = {{"In_Ficha", Ficha()}, {"N", Quantidade() + 1}};
    if (etiqueta == Etiqueta49) {
        for (const char *coluna :
             {"Va_Lucro", "Va_Juros_Capital", "Va_Rendimentos", "Va_IR_Retido_Fonte"})
            valores.insert(coluna, Zero);
        return valores;
    }
    // Sheets 50A and 50B have no shares: the voting share is 0 like the total one.
    valores.insert("Nu_CPF_Representante", QString(""));
    valores.insert("Va_Percentual_Total", Zero);
    valores.insert("Va_Percentual_Votante", Zero);
    valores.insert("In_Qualificacao_Repre", SemQualificacaoRepresentante);
    if (etiqueta == Etiqueta50B) {
        valores.insert("Va_Lucro", Zero);
        valores.insert("Va_Juros_Capital", Zero);
    }
    return valores;
}

// The number has to be unique within one declaration and one sheet, so the same person may appear
// on 49 and again on 50A. An empty number counts as unique, because partners from abroad may have
// none.
bool SO_Rotinas::SO_CPFCNPJUnico(const QString &numero) const {
    const QString n = AparaBrancos(numero);
    if (n.isEmpty())
        return true;
    // The record being edited is left out by its sequence number; otherwise a change that keeps
    // the number would clash with its own row.
    return !ValorUnico("SELECT In_Seq_Dirigentes FROM PJ_DIRIGENTES_SOCIOS_TITULAR WHERE "
                       "In_Declaracao = ? AND In_Ficha = ? AND trim(Nu_CPF_CNPJ) = ? AND "
                       "In_Seq_Dirigentes <> ? LIMIT 1",
                       {RegDeclaracao.In_Declaracao, Ficha(), n, SeqEditado()})
                .isValid();
}

// Check for the moment the number is typed. An empty field passes, as Critica decides whether it
// is required. Validity is tested before uniqueness, so the table is queried only for a valid
// number.
std::optional<QString> SO_Rotinas::CriticaCPFCNPJDigitado(const QString &numero) const {
    const QString n = AparaBrancos(numero);
    if (n.isEmpty())
        return std::nullopt;
    if (etiqueta == Etiqueta50B) {
        if (!ValidaCPF(n))
            return QString("501030");
        if (!SO_CPFCNPJUnico(n))
            return QString("501050");
        return std::nullopt;
    }
    // The message code is the prefix plus four digits: an invalid CPF gives 490030 on sheet 49 and
    // 500030 on 50A.
    const QString prefixo = etiqueta == Etiqueta49 ? "49" : "50";
    const QString pessoa = Texto("In_PF_PJ");
    // Without a person type there is no telling whether to check the number as a CPF or as a CNPJ,
    // so it is refused.
    if (pessoa != PessoaFisica && pessoa != PessoaJuridica)
        return prefixo + "0025";
    if (pessoa == PessoaFisica && !ValidaCPF(n))
        return prefixo + "0030";
    if (pessoa == PessoaJuridica && !ValidaCNPJ(n))
        return prefixo + "0040";
    // The number is already valid for its person type here, so 14 characters mean a CNPJ: on sheet
    // 49 a repeated CNPJ gives 490070 and a repeated CPF 490050.
    if (!SO_CPFCNPJUnico(n))
        return prefixo + (n.size() == TamanhoCNPJ ? "0070" : "0050");
    return std::nullopt;
}

std::optional<QString> SO_Rotinas::CriticaCPFRepresentante(const QString &cpf) {
    const QString n = AparaBrancos(cpf);
    // Empty passes, because CriticaSocio decides when a representative is required.
    if (n.isEmpty() || (n.size() == TamanhoCPF && ValidaCPF(n)))
        return std::nullopt;
    return QString("490190");
}

// Tests the upper bound alone, and exactly 100 passes. A total of zero is refused in CriticaSocio,
// while a voting share of zero is accepted.
std::optional<QString> SO_Rotinas::CriticaPercentualDigitado(const QString &coluna, Moeda valor) {
    if (valor <= PercentualMaximo)
        return std::nullopt;
    return QString(coluna == "Va_Percentual_Votante" ? "490170" : "490160");
}

// The list of qualifications depends on the country through DiscriminadorQualificacao, so a code
// chosen under the old country may not exist under the new one and is reset.
void SO_Rotinas::MudaPais(const QString &codigo) {
    DefineValor("Co_Pais", codigo);
    DefineValor("In_Qualificacao_Socio", SemQualificacao);
}

// The person type selects both qualification lists and decides whether the number is a CPF or a
// CNPJ, so the choices and the number made for the old type are dropped. The representative's
// qualification is a column of sheet 49 only.
void SO_Rotinas::MudaPessoa(const QString &codigo) {
    DefineValor("In_PF_PJ", codigo);
    DefineValor("In_Qualificacao_Socio", SemQualificacao);
    if (etiqueta == Etiqueta49)
        DefineValor("In_Qualificacao_Repre", SemQualificacaoRepresentante);
    DefineValor("Nu_CPF_CNPJ", QString());
}

// Builds the key of the qualification list: the person code alone for a partner from abroad, the
// same code after "BRASIL" for one from Brazil. There is no key until both person type and country
// are chosen.
std::optional<QString> SO_Rotinas::DiscriminadorQualificacao() const {
    const QString pessoa = Texto("In_PF_PJ");
    const QString pais = AparaBrancos(Texto("Co_Pais"));
    if ((pessoa != PessoaFisica && pessoa != PessoaJuridica) || pais.isEmpty())
        return std::nullopt;
    return pais == PaisBrasil ? Residente + pessoa : pessoa;
}

// The representative's list depends on the partner's person type alone; the country plays no part.
std::optional<QString> SO_Rotinas::DiscriminadorRepresentante() const {
    const QString pessoa = Texto("In_PF_PJ");
    if (pessoa != PessoaFisica && pessoa != PessoaJuridica)
        return std::nullopt;
    return pessoa;
}

int SO_Rotinas::TamanhoCPFCNPJ() const {
    const QString pessoa = Texto("In_PF_PJ");
    if (pessoa == PessoaFisica)
        return TamanhoCPF;
    // 0 means that no person type is chosen, so neither length applies.
    return pessoa == PessoaJuridica ? TamanhoCNPJ : 0;
}

std::optional<FalhaRegistro> SO_Rotinas::Critica() {
    if (etiqueta == Etiqueta50B)
        return CriticaDirigente();
    return CriticaSocio(etiqueta == Etiqueta49 ? "49" : "50");
}

// Sheets 49 and 50A: where two codes exist, the second is a legal person's.
std::optional<FalhaRegistro> SO_Rotinas::CriticaSocio(const QString &prefixo) {
    // Adds the sheet's prefix, so one rule serves both sheets: "0140" becomes 490140 on 49 and
    // 500140 on 50A.
    const auto falha = [&prefixo](const char *numero, const char *campo) {
        return FalhaRegistro{prefixo + numero, campo};
    };
    const QString pessoa = Texto("In_PF_PJ");
    const bool juridica = pessoa == PessoaJuridica;
    const bool fisica = pessoa == PessoaFisica;
    const QString numero = AparaBrancos(Texto("Nu_CPF_CNPJ"));
    const bool brasil = AparaBrancos(Texto("Co_Pais")) == PaisBrasil;
    const QString nome = AparaBrancos(Texto("No_Nome_Empresarial"));
    if (!numero.isEmpty() && !fisica && !juridica)
        return falha("0025", "Nu_CPF_CNPJ");
    if (!numero.isEmpty() && fisica && !ValidaCPF(numero))
        return falha("0030", "Nu_CPF_CNPJ");
    if (!numero.isEmpty() && juridica && !ValidaCNPJ(numero))
        return falha("0040", "Nu_CPF_CNPJ");
    // Only a partner from Brazil must have a number. One from abroad may leave it empty, and on
    // sheet 49 then needs a representative.
    if (numero.isEmpty() && brasil)
        return falha(juridica ? "0020" : "0010", "Nu_CPF_CNPJ");
    // The declarant cannot be its own partner: a legal person's number must differ from the CNPJ
    // of the declaration.
    if (juridica && numero == RegDeclaracao.Nu_CNPJ.semBrancos())
        return falha("0060", "Nu_CPF_CNPJ");
    if (nome.isEmpty())
        return falha(juridica ? "0090" : "0080", "No_Nome_Empresarial");
    if (nome.size() < TamanhoNomeMinimo)
        return falha(juridica ? "0110" : "0100", "No_Nome_Empresarial");
    if (TipoCaracteres(nome) == ClasseCaracteres::Digitos)
        return falha(juridica ? "0130" : "0120", "No_Nome_Empresarial");
    if (SemCodigo(Texto("In_Qualificacao_Socio"), SemQualificacao))
        return falha("0140", "In_Qualificacao_Socio");
    // Shares and representative exist on sheet 49 only; 50A goes straight on to the uniqueness
    // test.
    if (etiqueta == Etiqueta49) {
        const Moeda total = ValorMoeda("Va_Percentual_Total");
        if (total.EhZero())
            return falha("0150", "Va_Percentual_Total");
        if (CriticaPercentualDigitado("Va_Percentual_Total", total))
            return falha("0160", "Va_Percentual_Total");
        if (CriticaPercentualDigitado("Va_Percentual_Votante", ValorMoeda("Va_Percentual_Votante")))
            return falha("0170", "Va_Percentual_Votante");
        const QString representante = AparaBrancos(Texto("Nu_CPF_Representante"));
        // A partner from abroad has to be identified in one of two ways, by a number of its own or
        // by a representative's CPF.
        if (!brasil && numero.isEmpty() && representante.isEmpty())
            return falha(juridica ? "0185" : "0180", "Nu_CPF_Representante");
        if (CriticaCPFRepresentante(representante))
            return falha("0190", "Nu_CPF_Representante");
        // The representative's qualification is required only when a representative is given.
        if (!representante.isEmpty() &&
            SemCodigo(Texto("In_Qualificacao_Repre"), SemQualificacaoRepresentante))
            return falha("0200", "In_Qualificacao_Repre");
    }
    // Several partners from abroad without a number may stand on the same sheet, since an empty
    // number passes this test.
    if (!SO_CPFCNPJUnico(numero))
        return falha(juridica ? "0070" : "0050", "Nu_CPF_CNPJ");
    return std::nullopt;
}

// Sheet 50B has neither country nor person type, so unlike CriticaSocio it requires the number in
// every case and accepts only a CPF. Its codes are written out in full because they do not follow
// the prefix scheme of the other two sheets.
std::optional<FalhaRegistro> SO_Rotinas::CriticaDirigente() {
    const QString numero = AparaBrancos(Texto("Nu_CPF_CNPJ"));
    const QString nome = AparaBrancos(Texto("No_Nome_Empresarial"));
    if (numero.isEmpty())
        return FalhaRegistro{"501010", "Nu_CPF_CNPJ"};
    if (!ValidaCPF(numero))
        return FalhaRegistro{"501030", "Nu_CPF_CNPJ"};
    if (nome.isEmpty())
        return FalhaRegistro{"501080", "No_Nome_Empresarial"};
    if (nome.size() < TamanhoNomeMinimo)
        return FalhaRegistro{"501100", "No_Nome_Empresarial"};
    if (TipoCaracteres(nome) == ClasseCaracteres::Digitos)
        return FalhaRegistro{"501120", "No_Nome_Empresarial"};
    if (!SO_CPFCNPJUnico(numero))
        return FalhaRegistro{"501050", "Nu_CPF_CNPJ"};
    return std::nullopt;
}

// The numbers are read once, here: a record stored later is not reflected until a new object is
// built. For the successors' table the ficha argument is not used.
SO_Duplicados::SO_Duplicados(int indice, const QString &ficha) {
    const QString tabela = NomeTabela(aTabelasFichas.at(indice));
    const bool sucessoras = indice == IndiceSucessoras;
    const QString numero = sucessoras ? "trim(Nu_CNPJ_Sucessora)" : "trim(Nu_CPF_CNPJ)";
    // The bound values have to match the question marks of the query: the declaration alone for
    // the successors, the declaration and the sheet otherwise.
    QVariantList valores = {RegDeclaracao.In_Declaracao};
    if (!sucessoras)
        valores.append(ficha);
    // The number is trimmed in the selection, the filter and the grouping alike, so values that
    // differ only in outer spaces count as one. Three rows with the same number give a single
    // entry, and rows without a number are left out.
    QSqlQuery q = Executa("SELECT " + numero + " FROM " + tabela + " WHERE In_Declaracao = ?" +
                              (sucessoras ? "" : " AND In_Ficha = ?") + " AND " + numero +
                              " <> '' GROUP BY " + numero + " HAVING count(*) > 1",
                          valores);
    while (q.next())
        numeros.insert(q.value(0).toString());
}

bool SO_Duplicados::Contem(const QString &valor) const {
    const QString v = AparaBrancos(valor);
    // An empty value is never a duplicate, in line with the query, which skips empty numbers.
    return !v.isEmpty() && numeros.contains(v);
}

} // namespace zovi
