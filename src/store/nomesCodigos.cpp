#include "store/nomesCodigos.h"

#include "store/consulta.h"
#include "store/erros.h"
#include "store/textos.h"

#include <QStringList>

namespace zovi {

namespace {

QString LeNome(const QString &sql, const QVariantList &valores) {
    const QVariant nome = ValorUnico(sql, valores);
    if (!nome.isValid())
        throw ErroZovi(Erro::SemRegistroCorrente, "Nenhum registro atual. [" + sql + "]");
    return nome.toString().trimmed();
}

QString ColunaPorEscolha(int escolha, const QString &coluna1, const QString &coluna2) {
    if (escolha == 1)
        return coluna1;
    if (escolha == 2)
        return coluna2;
    throw ErroZovi(Erro::UsoInvalidoDeNull, "Uso inválido de Null");
}

const QStringList NomesEventos = {"Normal",
                                  "Extinção",
                                  "Fusão",
                                  "Incorporação/Incorporada",
                                  "Incorporação/Incorporadora",
                                  "Cisão Total",
                                  "Cisão Parcial",
                                  "Desenquadramento"};

} // namespace

QString NomePais(const QString &codigo) {
    return LeNome("SELECT No_PAIS FROM CB_Pais WHERE Co_Pais = ?", {codigo});
}

QString NomeTipoBem(const QString &codigo) {
    return LeNome("SELECT No_Tipo_Bem FROM CB_Tipo_Bem WHERE Co_Tipo_Bem = ?", {codigo});
}

QString NomeTipoOperacao(const QString &ficha, const QString &codigo) {
    const QString prefixo = ficha.startsWith("39") || ficha.startsWith("40")
                                ? QStringLiteral("Exportações: ")
                                : QStringLiteral("Importações: ");
    return prefixo +
           LeNome("SELECT No_Tipo_Operacao FROM CB_Tipo_Operacao WHERE Co_Tipo_Operacao = ?",
                  {codigo});
}

QString NomeFormaTributacao(const QString &codigo, int escolha) {
    const QString coluna = ColunaPorEscolha(escolha, "No_Tributacao", "No_Trib_ArqGer");
    return LeNome("SELECT " + coluna + " FROM CB_FORMA_TRIBUTACAO WHERE In_Tributacao = ?",
                  {codigo});
}

QString NomeSituacao(const QString &codigo, int escolha) {
    const QString coluna = ColunaPorEscolha(escolha, "No_Situacao", "No_Situacao_ArqGer");
    return LeNome("SELECT " + coluna + " FROM CB_SITUACAO WHERE In_Situacao = ?", {codigo});
}

QString NomeMetodo(int entradaSaida, const QString &codigo) {
    return LeNome("SELECT No_Metodo FROM CB_METODO WHERE In_Entr_Saida = ? AND Co_Metodo = ?",
                  {entradaSaida, codigo});
}

QString NomeSituacaoEspecial(const QString &evento) {
    return NomeEvento(ValorTexto(evento));
}

QString NomeEvento(qint64 numero) {
    return numero >= 0 && numero < NomesEventos.size() ? NomesEventos[numero] : QString();
}

} // namespace zovi
