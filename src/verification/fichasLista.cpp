#include "verification/fichasLista.h"

#include "store/consulta.h"
#include "store/criticas.h"
#include "store/declaracaoCorrente.h"
#include "store/moeda.h"
#include "store/pendencias.h"
#include "store/tabelasDeclaracao.h"
#include "verification/limitesLegais.h"
#include "verification/validacoesTexto.h"
#include "verification/verificacao.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <map>

namespace zovi {

namespace {
QString Texto(const QSqlRecord &registro, const QString &campo) {
    const QVariant valor = registro.value(campo);
    return valor.isNull() ? QString() : valor.toString().trimmed();
}
bool Zero(const QSqlRecord &registro, const QString &campo) {
    return Moeda::DeVariant(registro.value(campo)).ParaDouble() == 0;
}
bool AcimaDeCem(const QSqlRecord &registro, const QString &campo) {
    return Moeda::DeVariant(registro.value(campo)) > Moeda::DeInteiro(100);
}
bool Verdadeiro(const QSqlRecord &registro, const QString &campo) {
    return registro.value(campo).toBool();
}
bool CNPJInvalido14(const QString &cnpj) { return cnpj.size() == 14 && !ValidaCNPJ(cnpj); }

QSqlQuery Registros(int ficha, const QString &ordem = "N") {
    return Executa("SELECT * FROM " + NomeTabela(aTabelasFichas.at(size_t(ficha))) +
                       " WHERE In_Declaracao = ? ORDER BY " + ordem,
                   {RegDeclaracao.In_Declaracao});
}
bool Normal() { return RegDeclaracao.In_Situacao_Declaracao == "0"; }

Moeda SomaDaDeclaracao(int ficha, const QString &coluna) {
    return SomaCamposTabela(aTabelasFichas.at(size_t(ficha)), coluna, "In_Declaracao = ?",
                            {RegDeclaracao.In_Declaracao});
}
bool Positiva(int ficha, const QString &coluna) {
    return SomaDaDeclaracao(ficha, coluna).ParaDouble() > 0;
}

bool ProjetoPermitido(const QString &beneficio, const QString &projeto) {
    static const std::map<QString, QStringList> permitidos = {
        {"1", {"1", "2", "3", "4", "7"}}, {"2", {"1", "2", "3", "4"}}, {"3", {"1"}},
        {"4", {"1", "3"}},                {"5", {"5"}},                {"6", {"3"}},
        {"7", {"6"}},                     {"8", {"8"}}};
    const auto it = permitidos.find(beneficio);
    return it == permitidos.end() || it->second.contains(projeto);
}

// Benefit cross-checks: a benefit without a sheet-37 record while the tax sheets use it.
void VerificaBeneficioSemAtividade(const QString &ficha) {
    const auto temBeneficio = [](const QString &condicao, const QVariantList &valores) {
        QVariantList todos = {RegDeclaracao.In_Declaracao};
        todos += valores;
        return ValorUnico("SELECT 1 FROM PJ_ATIVIDADES_INCENTIVADAS WHERE In_Declaracao = ? AND " +
                              condicao + " LIMIT 1",
                          todos)
            .isValid();
    };
    struct Linhas {
        const char *ficha10;
        const char *ficha14;
    };
    const Linhas linhas[] = {{"Linha_05", "Linha_27"}, {"Linha_10", "Linha_32"},
                             {"Linha_15", "Linha_37"}, {"Linha_20", "Linha_42"},
                             {"Linha_25", "Linha_47"}, {"Linha_30", "Linha_52"}};
    for (int b = 1; b <= 6; ++b) {
        if (temBeneficio("Co_Beneficio_Fiscal = ?", {QString::number(b)}))
            continue;
        const QString base = QString("3700%1").arg(b + 1);
        if (Positiva(10, linhas[b - 1].ficha10))
            GravaPendencia(base + "0", ficha);
        if (Positiva(14, linhas[b - 1].ficha14))
            GravaPendencia(base + "1", ficha);
    }
    const bool ficha14B = Obtem_NumeroFicha("14") == "14B";
    const bool ficha12A = Obtem_NumeroFicha("12") == "12A";
    if (!temBeneficio("Co_Beneficio_Fiscal = ?", {"7"})) {
        if (Obtem_NumeroFicha("09") == "09A" && Positiva(9, "Linha_25"))
            GravaPendencia("370080", ficha);
        if (ficha14B && Positiva(14, "Linha_21"))
            GravaPendencia("370081", ficha);
    }
    if (!temBeneficio("Co_Beneficio_Fiscal = ?", {"8"})) {
        if (ficha12A && Positiva(12, "Linha_11"))
            GravaPendencia("370090", ficha);
        if (ficha14B && Positiva(14, "Linha_59"))
            GravaPendencia("370091", ficha);
    }
    if (!temBeneficio("Co_Beneficio_Fiscal BETWEEN ? AND ?", {"1", "6"})) {
        if (ficha12A && Positiva(12, "Linha_10"))
            GravaPendencia("370100", ficha);
        if (ficha14B && Positiva(14, "Linha_58"))
            GravaPendencia("370101", ficha);
    }
}
} // namespace

void VerificaFicha19() {
    const QString f = CodigoFichaDeclaracao("19");
    if (f.isEmpty())
        return;
    QSqlQuery q = Registros(19);
    bool algum = false;
    bool planoZerado = false;
    while (q.next()) {
        algum = true;
        const QSqlRecord r = q.record();
        const QVariant n = r.value("N");
        const auto grava = [&](const char *codigo) { GravaPendencia(codigo, f, QString(), n); };
        const bool juridica = Verdadeiro(r, "In_Pessoa_Juridica");
        const bool imune = Verdadeiro(r, "In_Pessoa_Imune");
        const QString patrocinador = Texto(r, "Nu_CNPJ_Patrocinador");
        if ((imune || juridica) && (patrocinador.isEmpty() || !ValidaCNPJ(patrocinador)))
            grava("190040");
        if (Texto(r, "No_Identificacao_Plano").isEmpty())
            grava("190050");
        if (r.value("Nu_Planos").toInt() == 0)
            grava("190060");
        if (!imune && !juridica && !Verdadeiro(r, "In_Pessoa_Fisica"))
            grava("190070");
        if (Zero(r, "Linha_01") && Zero(r, "Linha_08") && Zero(r, "Linha_15") &&
            Zero(r, "Linha_22"))
            planoZerado = true;
    }
    if (!algum)
        GravaPendencia("190005", f);
    else if (planoZerado)
        GravaPendencia("190090", f);
}

void VerificaFicha37() {
    FichaEmVerificacao = Obtem_NumeroFicha("37");
    if (RegDeclaracao.In_Situacao_Declaracao == "1" || FichaEmVerificacao.isEmpty())
        return;
    const QString f = FichaEmVerificacao;
    const ConsultaChaves consulta = MontaSQLChavesDeclaracao(aTabelasFichas.at(37));
    QSqlQuery q = Executa(consulta.sql + " ORDER BY N", consulta.valores);
    while (q.next()) {
        const QSqlRecord r = q.record();
        const QVariant n = r.value("N");
        const QString beneficio = Texto(r, "Co_Beneficio_Fiscal");
        const QString projeto = Texto(r, "Co_Projeto");
        const QString natureza = Texto(r, "NO_NATUREZA_ATO");
        const QString inicio = Texto(r, "DA_INICIO_VIGENCIA");
        const QString fim = Texto(r, "DA_FIM_VIGENCIA");
        const bool falta = beneficio == "0" || projeto == "0" || natureza.isEmpty() ||
                           inicio.isEmpty() || fim.isEmpty();
        if (falta && ((beneficio != "7" && beneficio != "8") || natureza.isEmpty()))
            GravaPendencia("370010", f, QString(), n);
        if (!ProjetoPermitido(beneficio, projeto))
            GravaPendencia("370110", f, QString(), n);
        bool dataInvalida = false;
        if (!inicio.isEmpty() && !ValidaData(inicio)) {
            GravaPendencia("370120", f, "Coluna Início Vigência", n);
            dataInvalida = true;
        }
        if (!fim.isEmpty() && !ValidaData(fim)) {
            GravaPendencia("370120", f, "Coluna Fim Vigência", n);
            dataInvalida = true;
        }
        if (!dataInvalida && !inicio.isEmpty() && !fim.isEmpty() &&
            ComparaDatasOperador(inicio, fim, ">"))
            GravaPendencia("370140", f, QString(), n);
    }
    VerificaBeneficioSemAtividade(f);
}

void VerificaFicha43() {
    FichaEmVerificacao = Obtem_NumeroFicha("43");
    if (FichaEmVerificacao.isEmpty())
        return;
    const QString f = FichaEmVerificacao;
    const QString tabela = NomeTabela(aTabelasFichas.at(43));
    QSqlQuery q = Executa("SELECT * FROM " + tabela + " WHERE In_Declaracao = ? ORDER BY rowid",
                          {RegDeclaracao.In_Declaracao});
    // The company's results (sheet 44) are found by its sequence alone: each company's first.
    QHash<qint64, Moeda> disponiveis;
    QSqlQuery resultados =
        Executa("SELECT In_Seq_Empresa, Linha_11, Linha_14 FROM " +
                    NomeTabela(aTabelasFichas.at(44)) + " WHERE In_Seq_Empresa IN (SELECT " +
                    "In_Seq_Empresa FROM " + tabela + " WHERE In_Declaracao = ?) ORDER BY rowid",
                {RegDeclaracao.In_Declaracao});
    while (resultados.next())
        if (const qint64 empresa = resultados.value(0).toLongLong(); !disponiveis.contains(empresa))
            disponiveis.insert(empresa, Moeda::DeVariant(resultados.value(1)) +
                                            Moeda::DeVariant(resultados.value(2)));
    int posicao = 0;
    while (q.next()) {
        ++posicao;
        if (!Normal())
            break;
        const QSqlRecord r = q.record();
        const QString p = QString("%1").arg(posicao, 2, 10, QLatin1Char('0'));
        const QString nome = Texto(r, "No_Empresa");
        const QString tipo = Texto(r, "In_Tipo_Empresa");
        if (tipo == "1" || tipo == "2") {
            const auto disponivel = disponiveis.constFind(r.value("In_Seq_Empresa").toLongLong());
            if (disponivel != disponiveis.cend() &&
                Moeda::DeVariant(r.value("Va_Lucros_Disponibilizados")) < *disponivel)
                GravaPendencia("430090", f, "Empresa: " + nome);
        }
        if (nome.isEmpty())
            GravaPendencia("430020", f, p);
        if (nome.size() < 3)
            GravaPendencia("430025", f, p);
        if (tipo.isEmpty())
            GravaPendencia("430030", f, p);
        const QString pais = Texto(r, "No_PAIS");
        if (pais.isEmpty())
            GravaPendencia("430040", f, p);
        if (pais == "BRASIL")
            GravaPendencia("430045", f, "Linha " + p);
        if (Zero(r, "Va_Participacao"))
            GravaPendencia("430050", f, p);
        if (AcimaDeCem(r, "Va_Participacao"))
            GravaPendencia("430070", f, p);
    }
    if (posicao == 0) {
        GravaPendencia("430100", f);
        return;
    }
    if (Normal() && ValorUnico("SELECT 1 FROM " + tabela +
                                   " WHERE In_Declaracao = ? AND Va_Lucro_Liquido_Per_Base = 0 "
                                   "LIMIT 1",
                               {RegDeclaracao.In_Declaracao})
                        .isValid())
        GravaPendencia("430080", f);
}

void VerificaFicha51() {
    const QString f = CodigoFichaDeclaracao("51");
    if (f.isEmpty())
        return;
    QSqlQuery q = Registros(51);
    while (q.next()) {
        const QSqlRecord r = q.record();
        const QVariant n = r.value("N");
        const auto grava = [&](const char *codigo) { GravaPendencia(codigo, f, QString(), n); };
        const QString cnpj = Texto(r, "Nu_CNPJ");
        const QString pais = Texto(r, "Co_pais");
        if (CNPJInvalido14(cnpj))
            grava("510010");
        if (pais == "105" && cnpj.isEmpty())
            grava("510015");
        if (pais.toInt() == 0 || Zero(r, "Va_Result_Patrimonial") || Zero(r, "Va_Total") ||
            Texto(r, "No_Empresarial").isEmpty())
            grava("510020");
        if (AcimaDeCem(r, "Va_Percentual_Total"))
            grava("510030");
        if (AcimaDeCem(r, "Va_Percentual_Votante"))
            grava("510040");
        if (Zero(r, "Va_Percentual_Total"))
            grava("510050");
        if (Zero(r, "Va_Percentual_Votante"))
            grava("510060");
    }
}

void VerificaFicha53() {
    const QString f = CodigoFichaDeclaracao("53");
    if (f.isEmpty() || RegDeclaracao.In_Situacao_Declaracao == "1")
        return;
    QSqlQuery q = Registros(53);
    while (q.next()) {
        const QSqlRecord r = q.record();
        const QVariant n = r.value("N");
        const QString cnpj = Texto(r, "Nu_CNPJ");
        if (cnpj.isEmpty())
            GravaPendencia("530010", f, QString(), n);
        else if (CNPJInvalido14(cnpj))
            GravaPendencia("530020", f, QString(), n);
        if (Zero(r, "Va_IRRF") || Zero(r, "Va_Rendimento_Bruto") ||
            Texto(r, "Co_Receita_IRRF").toInt() == 0 || Texto(r, "No_Fonte_Pagadora").isEmpty())
            GravaPendencia("530030", f, QString(), n);
    }
}

void VerificaFicha54() {
    const QString f = CodigoFichaDeclaracao("54");
    if (f.isEmpty())
        return;
    const double total = SomaDaDeclaracao(54, "Va_AnoCalendario").ParaDouble();
    if (total > 0 && total < 10000)
        GravaPendencia("540060", f, QString(), 0);
    QSqlQuery q = Registros(54, "Nu_Ordem");
    bool algum = false;
    while (q.next()) {
        algum = true;
        const QSqlRecord r = q.record();
        const QVariant n = r.value("Nu_Ordem");
        const auto grava = [&](const char *codigo) { GravaPendencia(codigo, f, QString(), n); };
        if (Texto(r, "No_Tipo_Bem").isEmpty())
            grava("540010");
        if (Texto(r, "No_PAIS").isEmpty())
            grava("540020");
        const QString descricao = Texto(r, "No_Descricao");
        if (descricao.isEmpty())
            grava("540030");
        else if (descricao.size() < 3)
            grava("540040");
        if (Zero(r, "Va_AnoCalendario") && Zero(r, "Va_AnoAnterior"))
            grava("540050");
    }
    if (!algum)
        GravaPendencia("540055", f);
}

void VerificaFicha55() {
    const QString f = CodigoFichaDeclaracao("55");
    if (f.isEmpty())
        return;
    QSqlQuery q = Registros(55);
    bool algum = false;
    while (q.next()) {
        algum = true;
        if (!Normal())
            break;
        const QSqlRecord r = q.record();
        const QVariant n = r.value("N");
        const auto grava = [&](const char *codigo) { GravaPendencia(codigo, f, QString(), n); };
        const QString cnpj = Texto(r, "Nu_CNPJ_Fundo");
        if (cnpj.isEmpty())
            grava("550008");
        else if (CNPJInvalido14(cnpj))
            grava("550010");
        const QString abertura = Texto(r, "DA_ABERTURA");
        const QString encerramento = Texto(r, "DATA_ENCERRAMENTO");
        if (!abertura.isEmpty() && !ValidaData(abertura))
            grava("550020");
        if (!encerramento.isEmpty() && !ValidaData(encerramento))
            grava("550020");
        if (!abertura.isEmpty() && !encerramento.isEmpty() &&
            ComparaDatas(abertura, encerramento, 8, 0) == 1)
            grava("550040");
        if (abertura.isEmpty() || Zero(r, "Va_Patrimonio") || r.value("Nu_Quotas").toDouble() == 0 ||
            r.value("Nu_Quotista").toDouble() == 0)
            grava("550050");
    }
    if (!algum)
        GravaPendencia("550005", f);
}

} // namespace zovi
