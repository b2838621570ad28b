#include "declarations/pesquisaDeclaracao.h"

#include "declarations/perfilDeclaracao.h"
#include "declarations/resumoNova.h"
#include "platform/ponteiro.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/regNova.h"
#include "store/textos.h"

#include <QSqlQuery>

namespace zovi {

namespace {

// Forms of taxation assessed by quarter whatever the dialog shows.
const QStringList FormasApuracaoTrimestral = {"2", "3", "5", "8", "9"};
const QString ApuracaoTrimestral = "2";
const QString SituacaoEspecial = "1";

// The rows whose column equals (or, with igual false, differs from) the value, as a filter
// on the text of the column does: a Null column is in neither set.
QList<QSqlRecord> FilterField(const QList<QSqlRecord> &linhas, const QString &coluna,
                              const QString &valor, bool igual) {
    QList<QSqlRecord> filtradas;
    for (const QSqlRecord &linha : linhas) {
        const QVariant v = linha.value(coluna);
        if (!v.isNull() && (v.toString() == valor) == igual)
            filtradas.append(linha);
    }
    return filtradas;
}

qint64 Chave(const QSqlRecord &registro) {
    return registro.value("In_Declaracao").toLongLong();
}

} // namespace

int PesquisaDeclaracoes::PesquisaDeclaracao() {
    PonteiroAmpulheta();
    DeclaracaoExistente = 0;
    rstDeclaracao.reset();
    rstOutrasDeclaracoes.clear();

    QList<QSqlRecord> linhas;
    QSqlQuery q = Executa("select * from Declaracao where nu_cnpj = ? order by "
                          "in_Situacao_Declaracao, in_Retificadora",
                          {RegNova.Nu_CNPJ.texto()});
    while (q.next())
        linhas.append(q.record());
    if (linhas.isEmpty()) {
        PonteiroPadrao();
        return CasoExistencia::Nenhuma;
    }

    const QString situacao = RegNova.In_Situacao_Declaracao;
    rstOutrasDeclaracoes = FilterField(linhas, "in_Situacao_declaracao", situacao, false);
    const QList<QSqlRecord> mesmaSituacao =
        FilterField(linhas, "in_Situacao_declaracao", situacao, true);
    if (mesmaSituacao.isEmpty()) {
        DeclaracaoExistente = Chave(rstOutrasDeclaracoes.value(0));
        PonteiroPadrao();
        return CasoExistencia::OutraSituacao;
    }

    const QString retificadora = RegNova.In_Retificadora;
    rstOutrasDeclaracoes = FilterField(mesmaSituacao, "In_Retificadora", retificadora, false);
    const QList<QSqlRecord> mesmaRetificadora =
        FilterField(mesmaSituacao, "In_Retificadora", retificadora, true);
    const QSqlRecord comparada =
        mesmaRetificadora.isEmpty() ? rstOutrasDeclaracoes.value(0) : mesmaRetificadora.first();

    int caso = ComparaPerfil(comparada);
    DeclaracaoExistente = Chave(comparada);
    rstDeclaracao = comparada;
    caso += mesmaRetificadora.isEmpty() ? CasoExistencia::OutraRetificadora
                                        : CasoExistencia::MesmaRetificadora;
    if (RegNova.Nu_CNPJ.texto() == RegDeclaracao.Nu_CNPJ.texto())
        caso += CasoExistencia::DeclaracaoAberta;
    PonteiroPadrao();
    return caso;
}

int PesquisaDeclaracoes::ComparaPerfil(const QSqlRecord &registro) {
    const QString existente = Perfil_Decla(registro);
    return existente == Perfil_Nova() ? 0 : CasoExistencia::PerfilDiferente;
}

QString PesquisaDeclaracoes::Perfil_Nova() {
    if (FormasApuracaoTrimestral.contains(RegNova.In_Forma_Tributacao.texto()))
        RegNova.In_Forma_Apuracao = ApuracaoTrimestral;
    const CodigosDeclaracao codigos = CodigosDeclaracao::DaNova();
    const QString perfil = PerfilDeclaracao(codigos);
    Guarda_aNovaResumo0();
    CaracteristicasNova =
        CaracteristicasDeclaracao(codigos, AparaBrancos(RegNova.Nu_RecDecRetificada));
    return perfil;
}

QString PesquisaDeclaracoes::Perfil_Decla(const QSqlRecord &registro) {
    const CodigosDeclaracao codigos = CodigosDeclaracao::DoRegistro(registro);
    const QString perfil = PerfilDeclaracao(codigos);

    // A special-situation declaration with excise tax keeps its establishments only while its
    // period and its excise-tax months stay as they were.
    ExcluiEstabelecimentosIPI = false;
    if (RegNova.In_Situacao_Declaracao == SituacaoEspecial && RegNova.In_IPI == "1")
        ExcluiEstabelecimentosIPI =
            codigos["Da_Periodo_Inicial"] != RegNova.Da_Periodo_Inicial.texto() ||
            codigos["Da_Periodo_Final"] != RegNova.Da_Periodo_Final.texto() ||
            codigos["In_IPI_Meses"] != MesesIPI(RegNova.MesLimiteIPI, RegNova.In_Meses_Periodo);

    Guarda_aNovaResumo1(registro);
    CaracteristicasExistente = CaracteristicasDeclaracao(codigos, codigos["Nu_RecDecRetificada"]);
    return perfil;
}

} // namespace zovi
