#include "verification/fichasSocios.h"

#include "sheets/records/socios.h"
#include "store/consulta.h"
#include "store/criticas.h"
#include "store/declaracaoCorrente.h"
#include "store/moeda.h"
#include "store/pendencias.h"
#include "store/tabelasDeclaracao.h"
#include "verification/limitesLegais.h"
#include "verification/validacoesTexto.h"
#include "verification/verificacao.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace zovi {

namespace {
constexpr int FichaSocios = 49;
constexpr int FichaRendimentos = 50;
const QString Brasil = "105";

QString Texto(const QSqlRecord &registro, const QString &campo) {
    const QVariant valor = registro.value(campo);
    return valor.isNull() ? QString() : valor.toString().trimmed();
}
Moeda Valor(const QSqlRecord &registro, const QString &campo) {
    return Moeda::DeVariant(registro.value(campo));
}
bool Zero(Moeda valor) { return valor.ParaDouble() == 0; }

bool CPFValido(const QString &c) { return c.size() == 11 && ValidaCPF(c); }
bool CNPJValido(const QString &c) { return c.size() == 14 && ValidaCNPJ(c); }

QSqlQuery Registros(int indice, const QString &ficha) {
    return Executa("SELECT * FROM " + NomeTabela(aTabelasFichas.at(indice)) +
                       " WHERE In_Declaracao = ? AND In_Ficha = ? ORDER BY N",
                   {RegDeclaracao.In_Declaracao, ficha});
}

// The name checks of a person (codes 0080, 0100, 0120) or of a company (0090, 0110, 0130).
void VerificaNome(const QString &nome, const QString &prefixo, bool empresa,
                  const std::function<void(const QString &)> &grava) {
    if (nome.isEmpty())
        grava(prefixo + (empresa ? "0090" : "0080"));
    if (nome.size() == 1 || nome.size() == 2)
        grava(prefixo + (empresa ? "0110" : "0100"));
    if (!nome.isEmpty() && SomenteAlgarismos(nome))
        grava(prefixo + (empresa ? "0130" : "0120"));
}

// The identification of a partner (prefix "49") or of a beneficiary ("50"): number,
// duplicates and name; the number of a person or company in Brazil is required.
void VerificaIdentificacao(const QSqlRecord &r, const QString &prefixo,
                           const SO_Duplicados &duplicados,
                           const std::function<void(const QString &)> &grava) {
    const QString c = Texto(r, "Nu_CPF_CNPJ");
    const QString m = Texto(r, "No_Nome_Empresarial");
    const bool brasil = Texto(r, "Co_pais") == Brasil;
    if (!c.isEmpty()) {
        if (c.size() == 11 && !CPFValido(c))
            grava(prefixo + "0030");
        if (c.size() == 14 && !CNPJValido(c))
            grava(prefixo + "0040");
        if (CPFValido(c)) {
            if (duplicados.Contem(c))
                grava(prefixo + "0050");
            VerificaNome(m, prefixo, false, grava);
        } else if (CNPJValido(c)) {
            if (duplicados.Contem(c))
                grava(prefixo + "0070");
            if (c == RegDeclaracao.Nu_CNPJ.semBrancos())
                grava(prefixo + "0060");
            VerificaNome(m, prefixo, true, grava);
        }
    } else if (!brasil) {
        VerificaNome(m, prefixo, false, grava);
    } else {
        // Stored (or imported) without the number the window requires.
        grava(prefixo + (Texto(r, "In_PF_PJ") == SO_Rotinas::PessoaFisica ? "0010" : "0020"));
    }
}
} // namespace

void VerificaFicha49() {
    const QString f = CodigoFichaDeclaracao("49");
    if (f.isEmpty())
        return;
    QSqlQuery q = Registros(FichaSocios, "49");
    const SO_Duplicados duplicados(FichaSocios, "49");
    Moeda total;
    Moeda votante;
    bool algum = false;
    while (q.next()) {
        algum = true;
        const QSqlRecord r = q.record();
        const QVariant n = r.value("N");
        const auto grava = [&](const QString &codigo) { GravaPendencia(codigo, f, QString(), n); };
        const QString c = Texto(r, "Nu_CPF_CNPJ");
        const QString representante = Texto(r, "Nu_CPF_Representante");
        if (Texto(r, "Co_pais") != Brasil && representante.isEmpty() && c.isEmpty())
            grava(Texto(r, "In_PF_PJ") == SO_Rotinas::PessoaFisica ? "490180" : "490185");
        VerificaIdentificacao(r, "49", duplicados, grava);
        const Moeda percentual = Valor(r, "Va_Percentual_Total");
        const Moeda percentualVotante = Valor(r, "Va_Percentual_Votante");
        total += percentual;
        votante += percentualVotante;
        const Moeda cem = Moeda::DeInteiro(100);
        if (r.value("In_Qualificacao_Socio").isNull())
            grava("490140");
        if (Zero(percentual))
            grava("490150");
        if (percentual > cem)
            grava("490160");
        if (percentualVotante > cem)
            grava("490170");
        if (!representante.isEmpty()) {
            const QString qualificacao = Texto(r, "In_Qualificacao_Repre");
            if (!ValidaCPF(representante))
                grava("490190");
            else if (qualificacao.isEmpty() || qualificacao.toInt() == 0)
                grava("490200");
        }
    }
    if (!algum) {
        GravaPendencia("490210", f);
        return;
    }
    if (total > Moeda::DeInteiro(100))
        GravaPendencia("490220", f);
    if (votante > Moeda::DeInteiro(100))
        GravaPendencia("490230", f);
}

void VerificaFicha50() {
    const QString f = CodigoFichaDeclaracao("50");
    if (f.isEmpty())
        return;
    const QString numero = Obtem_NumeroFicha("50");
    const bool socios = numero == "50A";
    if (!socios && numero != "50B")
        return;
    QSqlQuery q = Registros(FichaRendimentos, f);
    const SO_Duplicados duplicados(FichaRendimentos, f);
    bool algum = false;
    while (q.next()) {
        algum = true;
        const QSqlRecord r = q.record();
        const QVariant n = r.value("N");
        const auto grava = [&](const QString &codigo) { GravaPendencia(codigo, f, QString(), n); };
        if (socios) {
            VerificaIdentificacao(r, "50", duplicados, grava);
            if (r.value("In_Qualificacao_Socio").isNull())
                grava("500140");
            if (Zero(Valor(r, "Va_Rendimentos")) && Zero(Valor(r, "Va_Juros_Capital")) &&
                Zero(Valor(r, "Va_Lucro")))
                grava("500150");
            continue;
        }
        const QString c = Texto(r, "Nu_CPF_CNPJ");
        const QString m = Texto(r, "No_Nome_Empresarial");
        // Managers are people in Brazil: the sheet keeps no country, and a CPF is required.
        if (c.isEmpty())
            grava("501010");
        if (c.size() == 11 && !ValidaCPF(c))
            grava("501030");
        if (duplicados.Contem(c))
            grava("501050");
        if (m.isEmpty())
            grava("501080");
        if (m.size() == 1 || m.size() == 2)
            grava("501100");
        if (!m.isEmpty() && SomenteAlgarismos(m))
            grava("501120");
        if (Zero(Valor(r, "Va_Rendimentos")))
            grava("501150");
    }
    if (!algum)
        GravaPendencia(socios ? "500160" : "501160", f);
}

} // namespace zovi
