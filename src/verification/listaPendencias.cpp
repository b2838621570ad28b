#include "verification/listaPendencias.h"

#include "store/consulta.h"
#include "verification/verificacao.h"

#include <QSqlQuery>

namespace zovi {

namespace {
const QStringList Titulos = {"Identificação", "Definição", "Descrição "};
const QString PastaIPI = "IPI";

QString Definicao(const QString &tipo) {
    if (tipo == "2")
        return "ERRO";
    if (tipo == "4")
        return "AVISO";
    return tipo;
}
} // namespace

std::array<QString, 3> CelulasPendencia(const QSqlRecord &pendencia) {
    const QString pasta = pendencia.value("No_Pasta").toString();
    const QString descricao = pendencia.value("No_Descricao").toString();
    QString identificacao = pasta;
    if (pasta.trimmed() == PastaIPI)
        identificacao += pendencia.value("CO_ESTABELECIMENTO").toString();
    identificacao += "\n" + descricao;

    const QString sequencia = pendencia.value("CO_SEQUENCIA").toString();
    QString mensagem = pendencia.value("No_Mensagem").toString();
    if (!sequencia.isEmpty())
        mensagem = sequencia.trimmed() + "\n" + mensagem;
    return {identificacao, Definicao(pendencia.value("In_Mensagem").toString()), mensagem};
}

ModeloPendencias::ModeloPendencias(QObject *pai) : QAbstractTableModel(pai) {}

void ModeloPendencias::Atualiza() {
    beginResetModel();
    linhas.clear();
    if (!SQLPendencias.sql.isEmpty()) {
        QSqlQuery consulta = Executa(SQLPendencias.sql, SQLPendencias.valores);
        while (consulta.next())
            linhas.push_back(CelulasPendencia(consulta.record()));
    }
    endResetModel();
}

int ModeloPendencias::rowCount(const QModelIndex &pai) const {
    return pai.isValid() ? 0 : int(linhas.size());
}

int ModeloPendencias::columnCount(const QModelIndex &pai) const {
    return pai.isValid() ? 0 : int(Titulos.size());
}

QVariant ModeloPendencias::data(const QModelIndex &indice, int papel) const {
    if (!indice.isValid() || (papel != Qt::DisplayRole && papel != Qt::ToolTipRole))
        return {};
    return linhas[indice.row()][indice.column()];
}

QVariant ModeloPendencias::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao < Titulos.size())
        return Titulos[secao];
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

} // namespace zovi
