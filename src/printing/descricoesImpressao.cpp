#include "printing/descricoesImpressao.h"

#include "store/consulta.h"

namespace zovi {

namespace {
// The named column of the code's row. Table and column names are the program's own.
QString Nome(const QString &tabela, const QString &colunaCodigo, const QString &colunaNome,
             const QVariant &codigo) {
    return ValorUnico("SELECT " + colunaNome + " FROM " + tabela + " WHERE " + colunaCodigo +
                          " = ?",
                      {codigo.toString()})
        .toString();
}
} // namespace

QString RetornaDescCB(const QVariant &codigo, int tipo) {
    switch (tipo) {
    case 1: {
        QSqlQuery linha = Executa("SELECT Id_Grupo_Tipo, No_Tipo_Estabelecimento FROM "
                                  "CB_TIPO_ESTABELECIMENTO WHERE Co_Tipo_Estabelecimento = ?",
                                  {codigo.toString()});
        if (!linha.next())
            return {};
        const QString grupo = linha.value(0).toString();
        const QString prefixo = grupo == "1"   ? " Industrial / "
                                : grupo == "2" ? " Equiparados a Industrial / "
                                               : QString();
        return prefixo + linha.value(1).toString();
    }
    case 2:
        return Nome("CB_PAIS", "Co_Pais", "No_PAIS", codigo);
    case 3:
        return Nome("CB_CONDICAO_PESSOA", "Co_Condicao_Pessoa", "No_Condicao_Pessoa", codigo);
    default:
        return {};
    }
}

QString DescNaturezaJuridica(const QString &codigo) {
    return Nome("CB_Natureza_Juridica", "Co_Natureza_Juridica", "No_Natureza_Juridica", codigo);
}

QString DescPais(const QString &codigo) {
    return Nome("CB_Pais", "Co_Pais", "No_PAIS", codigo);
}

QString DescReceitaIRRF(const QString &codigo) {
    return Nome("CB_Receita_IRRF", "Co_Receita", "No_Receita", codigo);
}

QString DescQualificacaoRepre(const QString &codigo) {
    return Nome("CB_Qualificacao_Repre_Legal", "In_Qualificacao_Repre", "No_Qualificacao_Repre",
                codigo);
}

QString DescMunicipio(const QString &codigo) {
    return Nome("CB_Municipio", "Co_Municipio", "no_municipio", codigo);
}

QString DescAtividadeEconomica(const QString &codigo) {
    return Nome("CB_Atividade_Economica", "Co_Atividade", "No_Atividade", codigo);
}

QString DescQualificacaoSocio(const QString &codigo) {
    return Nome("CB_Qualificacao_Socio", "IN_Qualificacao_Socio", "No_Qualificacao_Socio",
                codigo);
}

} // namespace zovi
