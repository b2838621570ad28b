/*
 * Shows rows of DECLARACAO in a view as a table whose raw values come from a bound control and are
 * turned into text only when a cell is asked for. One constant table ties each shown column to its
 * title and its database field; from it come the field list a control selects, the position of
 * each field in the control's rows, and the headers. When the control resets, the positions are
 * looked up again before the views hear that the reset is over.
 */
#include "store/listaDeclaracoes.h"

#include "store/consulta.h"
#include "store/controleDados.h"
#include "store/descricoes.h"
#include "store/mascarasExibicao.h"
#include "store/nomesCodigos.h"
#include "store/textos.h"

#include <QSqlQuery>

namespace zovi {

namespace {

struct ColunaLista {
    const char *titulo;
    const char *campo;
};
// The order must be that of ModeloListaDeclaracoes::Coluna, since the enum value indexes this
// table and posicoes and also picks the cell's format.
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

QString ColunasListaDeclaracoes() {
    // The key comes first though no column shows it, because Registro looks it up in the control's
    // row.
    QStringList campos = {"In_Declaracao"};
    for (const ColunaLista &c : Colunas)
        campos.append(c.campo);
    return campos.join(", ");
}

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
        // A date of zeros, such as "00000000", shows as nothing; the digit test comes first so
        // that text with other characters goes to the pattern instead of being judged by its
        // numeric value.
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
    LocalizaColunas();
    connect(fonte, &QAbstractItemModel::modelAboutToBeReset, this,
            &ModeloListaDeclaracoes::beginResetModel);
    connect(fonte, &QAbstractItemModel::modelReset, this, [this] {
        // The new positions must be in place before endResetModel, when views read the cells
        // again.
        LocalizaColunas();
        endResetModel();
    });
}

void ModeloListaDeclaracoes::LocalizaColunas() {
    const QSqlRecord campos = fonte ? fonte->record() : QSqlRecord();
    // A field the control did not select gets -1, and data then formats an invalid value for it.
    for (int c = 0; c < QtdColunas; ++c)
        posicoes[size_t(c)] = campos.indexOf(Colunas[c].campo);
}

QSqlRecord ModeloListaDeclaracoes::Registro(int linha) const {
    if (!fonte || linha < 0 || linha >= fonte->rowCount())
        return {};
    QSqlQuery q = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?",
                          {fonte->record(linha).value("In_Declaracao")});
    return q.next() ? q.record() : QSqlRecord();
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
    const int posicao = posicoes[size_t(indice.column())];
    const QVariant valor =
        posicao < 0 ? QVariant() : fonte->data(fonte->index(indice.row(), posicao));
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
