#include "verification/fichasCadastrais.h"

#include "sheets/records/socios.h"
#include "store/consulta.h"
#include "store/criticas.h"
#include "store/declaracaoCorrente.h"
#include "store/formasTributacao.h"
#include "store/moeda.h"
#include "store/pendencias.h"
#include "store/tabelasDeclaracao.h"
#include "verification/validacoesTexto.h"
#include "verification/verificacao.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace zovi {

namespace {
constexpr int FichaSucessoras = 52;
const QString SemData = "00000000";

// A column read trimmed; Null reads as the empty text.
QString Texto(const QSqlRecord &registro, const QString &campo) {
    const QVariant valor = registro.value(campo);
    return valor.isNull() ? QString() : valor.toString().trimmed();
}

// 0315 for 15 March: month and day of a DDMM... date; 0 for the empty text.
int MesDia(const QString &data) {
    return (data.mid(2, 2) + data.left(2)).toInt();
}

bool SoAlgarismos(const QString &texto) {
    return TipoCaracteres(texto) == ClasseCaracteres::Digitos;
}

bool RegraTelefone(const QString &t) {
    return (t.size() >= 1 && t.size() <= 5) || t.size() > 8 || (!t.isEmpty() && !SoAlgarismos(t));
}
bool RegraDDD(const QString &t) {
    return t.size() == 1;
}
bool RegraEmail(const QString &t) {
    return !t.isEmpty() && (t.size() < 5 || !t.contains('@') || !t.contains('.'));
}
// 0: a good name; 1 empty; 2 one or two characters; 3 digits only once its blanks are removed.
int RegraNome(const QString &nome) {
    if (nome.isEmpty())
        return 1;
    if (nome.size() <= 2)
        return 2;
    QString semBrancos = nome;
    semBrancos.remove(' ');
    return SoAlgarismos(semBrancos) ? 3 : 0;
}
bool CPFValido(const QString &cpf) {
    return cpf.size() == 11 && SoAlgarismos(cpf) && cpf != "00000000000" && ValidaDigitosCPF(cpf);
}
// The first code whose condition holds.
void PrimeiraDe(std::initializer_list<std::pair<bool, const char *>> casos, const QString &ficha) {
    for (const auto &[condicao, codigo] : casos)
        if (condicao) {
            GravaPendencia(codigo, ficha);
            return;
        }
}
bool ExisteCodigo(const QString &tabela, const QString &coluna, const QVariant &valor) {
    return ValorUnico("SELECT 1 FROM " + tabela + " WHERE " + coluna + " = ? LIMIT 1", {valor})
        .isValid();
}

QSqlRecord LinhaDeclaracao() {
    QSqlQuery q =
        Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {RegDeclaracao.In_Declaracao});
    return q.next() ? q.record() : QSqlRecord();
}

const QStringList AtividadesFinanceiras = {
    "6521800", "6522600", "6523400", "6524201", "6524202", "6524203", "6531500",
    "6532300", "6533100", "6534001", "6534002", "6534003", "6535800", "6540400",
    "6559503", "6559504", "6592700", "6593501", "6599402", "6599403", "6599407",
    "6611701", "6612501", "6612599", "6613300", "6622200", "6711304", "6712101",
    "6712102", "6712103", "6712104", "6712105", "6719901", "6719902"};
} // namespace

QString ValidaDataPeriodo(const QString &data) {
    const QString dia = data.left(2);
    const QString mes = data.mid(2, 2);
    const bool valida = dia >= "01" && dia <= "31" && mes >= "01" && mes <= "12" &&
                        dia.size() == 2 && mes.size() == 2 &&
                        !(QStringList{"04", "06", "09", "11"}.contains(mes) && dia > "30") &&
                        !(mes == "02" && dia > "29");
    return valida ? QString() : " Data inválida.";
}

void VerificaFicha01() {
    const QString f = "01";
    const QSqlRecord d = LinhaDeclaracao();
    const auto t = [&d](const char *campo) { return Texto(d, campo); };
    const QString evento = t("Da_Evento");
    const QString inicio = t("Da_Periodo_Inicial");
    const QString fim = t("Da_Periodo_Final");
    const QString forma = t("In_Forma_Tributacao");
    const QString desenquadramento = t("Da_Desenquadramento");
    const QString situacao = t("In_Situacao_Declaracao");
    const bool desenquadrou = t("In_Desenquadramento") == "1";

    if (!ValidaCNPJTexto(t("Nu_CNPJ")).isEmpty())
        GravaPendencia("000010", f);
    if (evento != SemData) {
        if (!ValidaDataTexto(evento).isEmpty())
            GravaPendencia("000020", f);
        if (MesDia(inicio) > MesDia(evento))
            GravaPendencia("000025", f);
        if (ImuneOuIsenta(forma) && desenquadrou && desenquadramento != SemData &&
            MesDia(desenquadramento) > MesDia(evento))
            GravaPendencia("000027", f);
    }
    const bool inicioValido = ValidaDataPeriodo(inicio).isEmpty();
    if (inicioValido && !inicio.isEmpty() && inicio != "0101")
        GravaPendencia("000050", f);
    if (!inicioValido || inicio.isEmpty())
        GravaPendencia("000030", f);
    if (!ValidaDataPeriodo(fim).isEmpty())
        GravaPendencia("000030", f);
    if (MesDia(fim) < MesDia(inicio))
        GravaPendencia("000025", f);
    if (desenquadrou) {
        const bool dataInvalida = !ValidaDataTexto(desenquadramento).isEmpty();
        if (situacao == "0" && dataInvalida)
            GravaPendencia("000080", f);
        // 000110 is the notice about assets abroad; the invalid leaving date of a
        // special-situation declaration has a code of its own.
        if (situacao == "1" && dataInvalida)
            GravaPendencia("000115", f);
        if (situacao == "1" && MesDia(evento) <= MesDia(desenquadramento))
            GravaPendencia("000120", f);
        if (MesDia(inicio) > MesDia(desenquadramento))
            GravaPendencia("000090", f);
    }
    if ((forma == "4" || forma == "5") && t("In_Trimestres_Arbitramento") == "1111")
        GravaPendencia("000140", f);
    if (situacao == "0" && t("In_PisPasepCofinsRegimeCumulativo") == "2" && t("In_Metodo") == "0")
        GravaPendencia("000300", f);
}

void VerificaFicha02() {
    const QString f = "02";
    const QSqlRecord d = LinhaDeclaracao();
    const auto t = [&d](const char *campo) { return Texto(d, campo); };
    const auto bruto = [&d](const char *campo) {
        return d.value(campo).isNull() ? QString() : d.value(campo).toString();
    };

    const int nome = RegraNome(t("No_Nome_Empresarial"));
    PrimeiraDe({{nome == 1, "020010"}, {nome == 2, "020020"}, {nome == 3, "020030"}}, f);

    const QString natureza = t("Co_Natureza_Juridica");
    PrimeiraDe({{natureza.isEmpty(), "020040"},
                {natureza == "0000" || !ExisteCodigo("CB_NATUREZA_JURIDICA", "CO_NATUREZA_JURIDICA",
                                                     bruto("Co_Natureza_Juridica")),
                 "020050"}},
               f);
    const QString atividade = t("Co_Atividade_Economica");
    const bool semAtividade = atividade.isEmpty() || atividade == "0000000";
    PrimeiraDe({{semAtividade, "020060"},
                {!semAtividade && !ExisteCodigo("CB_ATIVIDADE_ECONOMICA", "CO_ATIVIDADE",
                                                bruto("Co_Atividade_Economica")),
                 "020070"}},
               f);
    const QString forma = t("In_Forma_Tributacao");
    if ((forma == "2" || forma == "5") && AtividadesFinanceiras.contains(atividade))
        GravaPendencia("020080", f);
    PrimeiraDe({{atividade == "6591901" || atividade == "6591902", "020090"},
                {atividade == "6599401", "020100"}},
               f);
    if (t("No_Logradouro").isEmpty())
        GravaPendencia("020110", f);
    const QString municipio = t("Co_Municipio");
    PrimeiraDe({{municipio.isEmpty(), "020130"},
                {!municipio.isEmpty() &&
                     !ExisteCodigo("CB_Municipio", "CO_Municipio", bruto("Co_Municipio")),
                 "020135"}},
               f);
    if (t("Co_UF_Logradouro").isEmpty() ||
        !ExisteCodigo("CB_UF", "CO_UF", bruto("Co_UF_Logradouro")))
        GravaPendencia("020120", f);
    const QString cep = t("Nu_CEP_UF_Logradouro");
    PrimeiraDe({{cep.isEmpty(), "020150"},
                {cep.size() < 8 || cep.contains(' ') || !SoAlgarismos(cep), "020140"}},
               f);

    const QString caixa = t("Nu_Caixa_Postal");
    const QString ufCaixa = t("Co_UF_Caixa_Postal");
    const QString cepCaixa = t("Nu_CEP_Caixa_Postal");
    if (caixa.isEmpty() && (!cepCaixa.isEmpty() || !ufCaixa.isEmpty()))
        GravaPendencia("020220", f);
    if (ufCaixa.isEmpty() && (!cepCaixa.isEmpty() || !caixa.isEmpty()))
        GravaPendencia("020230", f);
    if (cepCaixa.isEmpty() && (!ufCaixa.isEmpty() || !caixa.isEmpty()))
        GravaPendencia("020240", f);
    if (!cepCaixa.isEmpty() &&
        (cepCaixa.size() < 8 || cepCaixa.contains(' ') || !SoAlgarismos(cepCaixa)))
        GravaPendencia("020250", f);

    const QString telefone = t("Nu_Telefone");
    const QString ddd = t("Nu_DDD_Logradouro");
    if (RegraTelefone(telefone))
        GravaPendencia("020170", f);
    if (RegraDDD(ddd))
        GravaPendencia("020175", f);
    PrimeiraDe({{telefone.isEmpty() && !ddd.isEmpty(), "020180"},
                {!telefone.isEmpty() && ddd.isEmpty(), "020160"}},
               f);
    const QString fax = t("Nu_Fax");
    const QString dddFax = t("Nu_DDD_Fax");
    if (RegraTelefone(fax))
        GravaPendencia("020200", f);
    if (RegraDDD(dddFax))
        GravaPendencia("020205", f);
    PrimeiraDe({{fax.isEmpty() && !dddFax.isEmpty(), "020210"},
                {!fax.isEmpty() && dddFax.isEmpty(), "020190"}},
               f);
    if (RegraEmail(t("No_Email")))
        GravaPendencia("020260", f);
}

void VerificaFicha03() {
    const QString f = "03";
    QSqlQuery q = Executa("SELECT * FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?",
                          {RegDeclaracao.In_Declaracao});
    if (!q.next()) {
        for (const char *codigo : {"030010", "030050", "030170", "030130"})
            GravaPendencia(codigo, f);
        return;
    }
    const QSqlRecord r = q.record();
    q.finish();
    const auto t = [&r](const char *campo) { return Texto(r, campo); };
    // Telephone and fax pairs: the codes of "number only"/"area code only", then the rules.
    const auto par = [&](const char *campoDDD, const char *campoNumero, const char *semNumero,
                         const char *semDDD) {
        const QString d = t(campoDDD);
        const QString n = t(campoNumero);
        PrimeiraDe(
            {{!d.isEmpty() && n.isEmpty(), semNumero}, {d.isEmpty() && !n.isEmpty(), semDDD}}, f);
    };
    const auto regraDDD = [&](const char *campo, const char *codigo) {
        if (RegraDDD(t(campo)))
            GravaPendencia(codigo, f);
    };
    const auto regraTelefone = [&](const char *campo, const char *codigo) {
        if (RegraTelefone(t(campo)))
            GravaPendencia(codigo, f);
    };

    const int representante = RegraNome(t("No_Representante"));
    PrimeiraDe({{representante == 1, "030010"},
                {representante == 2, "030020"},
                {representante == 3, "030030"}},
               f);
    const QString cpfRepresentante = t("Nu_CPF_Representante");
    PrimeiraDe({{cpfRepresentante.isEmpty(), "030050"}, {!CPFValido(cpfRepresentante), "030040"}},
               f);
    regraDDD("Nu_DDD_Telefone_Representante", "030065");
    par("Nu_DDD_Telefone_Representante", "Nu_Telefone_Representante", "030070", "030060");
    regraTelefone("Nu_Telefone_Representante", "030080");
    par("Nu_DDD_Fax_Representante", "Nu_Fax_Representante", "030110", "030090");
    regraDDD("Nu_DDD_Fax_Representante", "030105");
    regraTelefone("Nu_Fax_Representante", "030100");
    if (RegraEmail(t("No_Email_Representante")))
        GravaPendencia("030120", f);

    const int responsavel = RegraNome(t("No_Responsavel"));
    PrimeiraDe(
        {{responsavel == 1, "030130"}, {responsavel == 2, "030140"}, {responsavel == 3, "030150"}},
        f);
    const QString cpfResponsavel = t("Nu_CPF_Responsavel");
    PrimeiraDe({{cpfResponsavel.isEmpty(), "030170"}, {!CPFValido(cpfResponsavel), "030160"}}, f);
    const QString crc = t("Nu_CRC_Responsavel");
    const QString ufCrc = t("Co_UF_CRC_Responsavel");
    PrimeiraDe({{!crc.isEmpty() && ufCrc.size() != 2, "030180"},
                {crc.isEmpty() && !ufCrc.isEmpty(), "030190"}},
               f);
    regraDDD("Nu_DDD_Telefone_Responsavel", "030205");
    par("Nu_DDD_Telefone_Responsavel", "Nu_Telefone_Responsavel", "030210", "030200");
    regraTelefone("Nu_Telefone_Responsavel", "030220");
    par("Nu_DDD_Fax_Responsavel", "Nu_Fax_responsavel", "030250", "030230");
    regraTelefone("Nu_Fax_responsavel", "030240");
    regraDDD("Nu_DDD_Fax_Responsavel", "030245");
    if (RegraEmail(t("No_Email_Responsavel")))
        GravaPendencia("030260", f);
}

void VerificaFicha52() {
    const QString f = CodigoFichaDeclaracao("52");
    if (f.isEmpty())
        return;
    const QString tabela = NomeTabela(aTabelasFichas.at(FichaSucessoras));
    QSqlQuery q = Executa("SELECT * FROM " + tabela + " WHERE In_Declaracao = ? ORDER BY N",
                          {RegDeclaracao.In_Declaracao});
    const QString evento = RegDeclaracao.In_Evento;
    const bool unicaSucessora = evento == "2" || evento == "3";
    const QString cnpjDeclarante = RegDeclaracao.Nu_CNPJ;
    const SO_Duplicados duplicados(FichaSucessoras, f);
    Moeda total;
    bool primeira = true;
    bool algumaLinha = false;
    while (q.next()) {
        algumaLinha = true;
        const QSqlRecord r = q.record();
        const QVariant n = r.value("N");
        const QString cnpj = Texto(r, "Nu_CNPJ_Sucessora");
        const QString nome = Texto(r, "No_Empresarial");
        const Moeda percentual = Moeda::DeVariant(r.value("Va_Percentual_Patrimonio_Liquido"));
        const auto grava = [&](const char *codigo) { GravaPendencia(codigo, f, QString(), n); };
        if (!unicaSucessora) {
            if (duplicados.Contem(cnpj))
                grava("520040");
            if (percentual.ParaDouble() == 0)
                grava("520080");
            total += percentual;
        } else if (!primeira) {
            grava("520040");
        }
        primeira = false;
        if (cnpj.isEmpty())
            grava("520010");
        if (!cnpj.isEmpty() && !ValidaCNPJ(cnpj))
            grava("520020");
        if (cnpj == cnpjDeclarante)
            grava("520030");
        if (nome.isEmpty())
            grava("520050");
        if (nome.size() == 1 || nome.size() == 2)
            grava("520060");
        if (!nome.isEmpty() && SomenteAlgarismos(nome))
            grava("520070");
    }
    if (!algumaLinha) {
        GravaPendencia("520100", f, QString(), 0);
        return;
    }
    if (unicaSucessora)
        return;
    const Moeda cem = Moeda::DeInteiro(100);
    if ((evento == "4" && total > cem) || (evento == "5" && total != cem) ||
        (evento == "6" && total >= cem))
        GravaPendencia(evento == "4"   ? "520110"
                       : evento == "5" ? "520120"
                                       : "520125",
                       f, QString(), 0);
}

} // namespace zovi
