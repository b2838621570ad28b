#include "sheets/records/bensExterior.h"

#include "shell/estadoComandos.h"
#include "store/consulta.h"
#include "store/consultaCampo.h"
#include "store/declaracaoCorrente.h"
#include "store/descricoes.h"
#include "store/nomesCodigos.h"
#include "store/textos.h"

namespace zovi {

namespace {

const QString FichaBens = "54";
const QString ClasseTipo = "0000";
constexpr int TamanhoNomeTipo = 35;
const QString Reticencias = "...";
constexpr int TamanhoDescricaoMinimo = 3;
const QString PrefixoClasse = "BE";
const QString PrefixoTipo = "BEGR";
constexpr int TamanhoChaveClasse = 4;

} // namespace

BensExterior::BensExterior()
    : ListaRegistros(ModoBE, FichaBens, "PJ_BENS_EXTERIOR", "In_Seq_Bens") {}

std::optional<BensExterior::TipoAtivo> BensExterior::BE_MostraTipoAtivo(const QString &codigo) {
    const QString c = AparaBrancos(codigo);
    if (c.isEmpty() || c == ClasseTipo)
        return std::nullopt;
    QSqlQuery tipo =
        Executa("SELECT Co_Tipo_Bem, No_Tipo_Bem FROM CB_TIPO_BEM WHERE Co_Tipo_Bem = ?", {c});
    if (!tipo.next())
        return std::nullopt;
    return TipoAtivo{tipo.value(0).toString(), tipo.value(1).toString()};
}

QString BensExterior::NomeTipoAbreviado(const QString &nome) {
    return nome.size() < TamanhoNomeTipo ? nome : nome.left(TamanhoNomeTipo) + Reticencias;
}

std::optional<QString> BensExterior::CriticaTipoDigitado(const QString &codigo) const {
    if (AparaBrancos(codigo).isEmpty() || BE_MostraTipoAtivo(codigo))
        return std::nullopt;
    return Codigo("0015");
}

QList<BensExterior::NoTipoAtivo> BensExterior::BE_MontaArvoreTipoAtivo() {
    QList<NoTipoAtivo> nos;
    QSqlQuery tipos = Executa("SELECT Co_Tipo_Classe, Co_Tipo_Bem, No_Tipo_Bem FROM CB_TIPO_BEM "
                              "ORDER BY Co_Tipo_Classe, Co_Tipo_Bem");
    int contador = 0;
    while (tipos.next()) {
        const QString classe = tipos.value(0).toString();
        const QString codigo = tipos.value(1).toString();
        const QString nome = tipos.value(2).toString();
        if (codigo == ClasseTipo)
            nos.append({PrefixoClasse + classe, nome, {}});
        else
            nos.append({PrefixoTipo + classe + QString::number(++contador), codigo + " - " + nome,
                        PrefixoClasse + classe});
    }
    return nos;
}

std::optional<BensExterior::TipoAtivo> BensExterior::TipoDoNo(const NoTipoAtivo &no) {
    if (no.chave.size() <= TamanhoChaveClasse)
        return std::nullopt;
    // "0101 - Prédio residencial": the code, then the name from the eighth character.
    return TipoAtivo{no.texto.left(4), no.texto.mid(7)};
}

std::optional<BensExterior::Totais> BensExterior::BE_TotalizaColunas() const {
    QSqlQuery soma = Executa("SELECT COUNT(*), SUM(Va_AnoAnterior), SUM(Va_AnoCalendario) "
                             "FROM PJ_BENS_EXTERIOR WHERE In_Declaracao = ?",
                             {RegDeclaracao.In_Declaracao});
    if (!soma.next() || soma.value(0).toInt() == 0)
        return std::nullopt;
    return Totais{Moeda::DeVariant(soma.value(1)), Moeda::DeVariant(soma.value(2))};
}

QString BensExterior::TituloValor(const QString &diaMes) {
    return "Valor em " + DataPeriodoFormatada(diaMes) + " (R$)";
}

void BensExterior::VinculaLista(ControleDados &lista) {
    lista.DefineFonte("select * from PJ_BENS_EXTERIOR WHERE in_declaracao = ? "
                      "order by Va_AnoCalendario desc, No_PAIS Asc, Co_Tipo_Bem Asc",
                      {RegDeclaracao.In_Declaracao}, "PJ_BENS_EXTERIOR");
    lista.Atualiza();
}

QStringList BensExterior::ColunasGravadas() const {
    return {"Co_Tipo_Bem",  "No_Tipo_Bem",    "Co_Pais",         "No_PAIS",
            "No_Descricao", "Va_AnoAnterior", "Va_AnoCalendario"};
}

QHash<QString, QVariant> BensExterior::ValoresIniciais() const {
    return {{"Va_AnoAnterior", Moeda().ParaVariant()}, {"Va_AnoCalendario", Moeda().ParaVariant()}};
}

QHash<QString, QVariant> BensExterior::ValoresDaInclusao() const {
    return {{"Nu_Ordem", Quantidade() + 1}};
}

QString BensExterior::Codigo(const char *numero) const {
    return Ficha() + numero;
}

std::optional<FalhaRegistro> BensExterior::Critica() {
    const QString tipo = AparaBrancos(Texto("Co_Tipo_Bem"));
    const QString pais = AparaBrancos(Texto("Co_Pais"));
    const QString descricao = AparaBrancos(Texto("No_Descricao"));
    if (tipo.isEmpty())
        return FalhaRegistro{Codigo("0010"), "Co_Tipo_Bem"};
    if (pais.isEmpty() || BuscaCampoTabela("CB_PAIS", {{"Co_Pais", pais}}, "Co_Pais").isEmpty())
        return FalhaRegistro{Codigo("0020"), "Co_Pais"};
    if (descricao.isEmpty())
        return FalhaRegistro{Codigo("0030"), "No_Descricao"};
    if (descricao.size() < TamanhoDescricaoMinimo)
        return FalhaRegistro{Codigo("0040"), "No_Descricao"};
    if (ValorMoeda("Va_AnoAnterior").EhZero() && ValorMoeda("Va_AnoCalendario").EhZero())
        return FalhaRegistro{Codigo("0050"), "Va_AnoAnterior"};
    if (!BE_MostraTipoAtivo(tipo))
        return FalhaRegistro{Codigo("0015"), "Co_Tipo_Bem"};
    return std::nullopt;
}

void BensExterior::CompletaRegistro() {
    DefineValor("No_PAIS", NomePais(AparaBrancos(Texto("Co_Pais"))));
    DefineValor("No_Tipo_Bem", NomeTipoAbreviado(BE_MostraTipoAtivo(Texto("Co_Tipo_Bem"))->nome));
}

} // namespace zovi
