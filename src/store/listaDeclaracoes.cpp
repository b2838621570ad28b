#include "store/listaDeclaracoes.h"

#include "store/controleDados.h"
#include "store/descricoes.h"
#include "store/mascarasExibicao.h"
#include "store/nomesCodigos.h"
#include "store/textos.h"

namespace zovi {

namespace {

struct ColunaLista {
    const char *titulo;
    const char *campo;
};
const ColunaLista Colunas[] = {
    {"CNPJ", "Nu_CNPJ"},         {"Nome Empresarial", "No_Nome_Empresarial"},
    {"Tipo", "In_Retificadora"}, {"Ano-calendário", "In_Situacao_Declaracao"},
    {"Situação", "In_Evento"},   {"Data", "Da_Evento"},
};

bool SoDigitos(const QString &texto) {
    return !texto.isEmpty() &&
           std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

QString FormataCelulaLista(int coluna, const QVariant &valor) {
    const QString texto = valor.toString();
    switch (coluna) {
    case ModeloListaDeclaracoes::CNPJ:
        return FormataMascara(texto, Mascara::CNPJ);
    case ModeloListaDeclaracoes::Tipo:
        return TipoDeclaracao(texto);
    case ModeloListaDeclaracoes::Ano:
        return AnoDaSituacao(texto);
    case ModeloListaDeclaracoes::Situacao:
        return NomeSituacaoEspecial(texto.trimmed());
    case ModeloListaDeclaracoes::Data: {
        const QString aparado = texto.trimmed();
        if (aparado.isEmpty())
            return texto;
        if (SoDigitos(aparado) && ValorTexto(aparado) == 0)
            return {};
        return FormataMascara(texto, Mascara::Data);
    }
    default:
        return texto;
    }
}

ModeloListaDeclaracoes::ModeloListaDeclaracoes(ControleDados *controle, QObject *pai)
    : QAbstractTableModel(pai), fonte(controle) {
    connect(fonte, &QAbstractItemModel::modelAboutToBeReset, this,
            &ModeloListaDeclaracoes::beginResetModel);
    connect(fonte, &QAbstractItemModel::modelReset, this, &ModeloListaDeclaracoes::endResetModel);
}

QSqlRecord ModeloListaDeclaracoes::Registro(int linha) const {
    return fonte ? fonte->record(linha) : QSqlRecord();
}

int ModeloListaDeclaracoes::rowCount(const QModelIndex &pai) const {
    return pai.isValid() || !fonte ? 0 : fonte->rowCount();
}

int ModeloListaDeclaracoes::columnCount(const QModelIndex &pai) const {
    return pai.isValid() ? 0 : QtdColunas;
}

QVariant ModeloListaDeclaracoes::data(const QModelIndex &indice, int papel) const {
    if (papel != Qt::DisplayRole || !indice.isValid() || !fonte)
        return {};
    const QVariant valor = fonte->record(indice.row()).value(Colunas[indice.column()].campo);
    return FormataCelulaLista(indice.column(), valor);
}

QVariant ModeloListaDeclaracoes::headerData(int secao, Qt::Orientation orientacao,
                                            int papel) const {
    if (papel != Qt::DisplayRole || orientacao != Qt::Horizontal || secao < 0 ||
        secao >= QtdColunas)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    return QString(Colunas[secao].titulo);
}

} // namespace zovi
