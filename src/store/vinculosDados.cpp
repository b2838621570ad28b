#include "store/vinculosDados.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/listaDeclaracoes.h"

namespace zovi {

namespace {

const QString OrdemDeclaracoes =
    " order by No_Nome_Empresarial , Nu_CNPJ, In_Retificadora, In_Situacao_Declaracao";
constexpr int OperacaoNormal = 0;
constexpr int SemExclusaoPendente = 0;

// Countries: the plain list leaves Brazil out, the list with a discriminator the blank row.
const QString PaisBrasil = "105";
const QString PaisEmBranco = "000";

// Partner qualifications by residence and kind of person ("BRASIL" for residents in Brazil,
// then "01" legal entity or "02" natural person).
const QString FichaSocios = "49";
const QStringList SocioPessoaFisicaResidente = {"01", "02", "09", "10", "11", "12", "00"};
const QStringList SocioPessoaFisicaResidenteFicha49 = {"01", "02", "09", "00"};
const QStringList SocioPessoaJuridicaResidente = {"03", "04", "00"};
const QStringList SocioPessoaFisicaExterior = {"05", "06", "00"};
const QStringList SocioPessoaJuridicaExterior = {"07", "08", "00"};
const QStringList RepresentantePessoaJuridica = {"1", "6", "0"};

struct Fonte {
    QString sql;
    QVariantList valores;
};

Fonte Lista(const QString &inicio, const QString &coluna, const QStringList &codigos,
            const QString &ordem) {
    return {inicio + " where " + coluna + " IN (" + ListaMarcadores(codigos.size()) +
                ") order by " + ordem,
            {codigos.begin(), codigos.end()}};
}

// Any discriminator not listed keeps the source as it was.
std::optional<Fonte> FonteQualificacaoSocio(const QString &inicio,
                                            const std::optional<QString> &discriminador) {
    const QString coluna = "In_Qualificacao_Socio";
    if (!discriminador)
        return Fonte{inicio, {}};
    const QString d = discriminador->toUpper();
    if (d == "BRASIL02")
        return Lista(inicio, coluna,
                     FichaCorrente == FichaSocios ? SocioPessoaFisicaResidenteFicha49
                                                  : SocioPessoaFisicaResidente,
                     "Nu_Ordem");
    if (d == "BRASIL01")
        return Lista(inicio, coluna, SocioPessoaJuridicaResidente, "Nu_Ordem");
    if (d == "02")
        return Lista(inicio, coluna, SocioPessoaFisicaExterior, "Nu_Ordem");
    if (d == "01")
        return Lista(inicio, coluna, SocioPessoaJuridicaExterior, "Nu_Ordem");
    return std::nullopt;
}

std::optional<Fonte> FonteQualificacaoRepresentante(const QString &inicio,
                                                    const std::optional<QString> &discriminador) {
    if (!discriminador)
        return Fonte{inicio, {}};
    const QString d = discriminador->toUpper();
    if (d == "02")
        return Fonte{inicio + " order by In_Qualificacao_Repre", {}};
    if (d == "01")
        return Lista(inicio, "In_Qualificacao_Repre", RepresentantePessoaJuridica,
                     "In_Qualificacao_Repre");
    return std::nullopt;
}

std::optional<Fonte> FonteTabelaCodigos(const QString &nome,
                                        const std::optional<QString> &discriminador) {
    const QString t = nome.toUpper();
    const QString inicio = "select * from " + nome;
    if (t == "CB_UF")
        return Fonte{"select Co_Uf from " + nome + " order by Co_Uf", {}};
    if (t == "CB_PAIS")
        return Fonte{inicio + " where Co_Pais <> ? order by No_PAIS",
                     {discriminador ? PaisEmBranco : PaisBrasil}};
    if (t == "CB_MOEDA")
        return Fonte{discriminador ? inicio + " order by No_Moeda" : inicio, {}};
    if (t == "CB_QUALIFICACAO_SOCIO")
        return FonteQualificacaoSocio(inicio, discriminador);
    if (t == "CB_QUALIFICACAO_REPRE_LEGAL")
        return FonteQualificacaoRepresentante(inicio, discriminador);
    if (t == "CB_MUNICIPIO")
        return Fonte{inicio + " where Co_Uf = ? order by No_Municipio",
                     {discriminador.value_or(QString())}};
    if (t == "CB_UNIDADE_MEDIDA")
        return Fonte{inicio + " order by No_Unidade_Medida", {}};
    if (t == "CB_TIPO_CONTRIBUINTE")
        return Fonte{inicio + " order by Co_Tipo_Contribuinte DESC", {}};
    if (t == "CB_SIM_NAO")
        return Fonte{inicio + " where No_SimNao <> ''", {}};
    return Fonte{inicio, {}};
}

} // namespace

void VinculaDataTabelaCodigos(ControleDados &controle, const QString &tabela,
                              const std::optional<QString> &discriminador) {
    const QString nome = NomeTabela(tabela);
    if (const std::optional<Fonte> fonte = FonteTabelaCodigos(nome, discriminador))
        controle.DefineFonte(fonte->sql, fonte->valores, nome);
    controle.Atualiza();
}

void VinculaDataTodasDeclaracoes(ControleDados &controle) {
    controle.DefineFonte("select * from DECLARACAO" + OrdemDeclaracoes, {}, "DECLARACAO");
    controle.Atualiza();
}

void VinculaDataDeclaracoesListadas(ControleDados &controle) {
    controle.DefineFonte("select " + ColunasListaDeclaracoes() +
                             " from DECLARACAO WHERE In_Operacao = ? and In_Decla_Excluida = ?" +
                             OrdemDeclaracoes,
                         {OperacaoNormal, SemExclusaoPendente}, "DECLARACAO");
    controle.Atualiza();
}

void VinculaDataTabelaDeclaracao(ControleDados &controle, const QString &tabela) {
    const QString nome = NomeTabela(tabela);
    controle.DefineFonte("select * from " + nome + " WHERE in_declaracao = ?",
                         {RegDeclaracao.In_Declaracao}, nome);
    controle.Atualiza();
}

void VinculaDataTabelaFiltrada(ControleDados &controle, const QString &tabela,
                               const QString &coluna, const QVariant &valor) {
    const QString nome = NomeTabela(tabela);
    controle.DefineFonte("select * from " + nome + " WHERE " + NomeColuna(nome, coluna) + " = ?",
                         {valor}, nome);
    controle.Atualiza();
}

} // namespace zovi
