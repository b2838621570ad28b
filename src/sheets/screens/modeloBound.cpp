/*
 * Serves a table's rows to a Qt view and writes one edited row at a time back to the database.
 * Recarrega fills linhas with stored values; the first changed cell copies its row's texts into
 * buffer, and Texto then answers from the buffer for that row. GravaLinha converts the texts, lets
 * antesGravar change or stop the record, and runs one INSERT or UPDATE, while CancelaEdicao drops
 * the buffer instead. They share editada: -1 means nothing is pending, and a value equal to the
 * number of stored rows means a row is being added.
 */
#include "sheets/screens/modeloBound.h"

#include "store/consulta.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace zovi {

// cfg is kept by reference and must outlive the model. GravaLinha and Exclui find a stored row by
// the column flagged contador, so the configuration needs one; if several are flagged, the last
// one counts.
ModeloBound::ModeloBound(const ConfigBound &cfg, QObject *parent)
    : QAbstractTableModel(parent), cfg(cfg) {
    for (int i = 0; i < cfg.Colunas.size(); ++i)
        if (cfg.Colunas[i].contador) {
            contador = cfg.Colunas[i].campo;
            colunaContador = i;
        }
}

void ModeloBound::Recarrega() {
    beginResetModel();
    linhas.clear();
    editada = -1;
    buffer.clear();
    QSqlQuery q = Executa(Monta_RecordSource_Bound(cfg), cfg.ValoresChave);
    while (q.next()) {
        const QSqlRecord r = q.record();
        QVariantList valores;
        for (const auto &c : cfg.Colunas)
            valores.append(r.value(c.campo));
        linhas.append(valores);
    }
    endResetModel();
}

int ModeloBound::rowCount(const QModelIndex &pai) const {
    if (pai.isValid())
        return 0;
    // With 3 stored rows the count is 4 while new rows are allowed, and it stays 4 while one is
    // being added even if they are not.
    return int(linhas.size()) + (permiteNovas || Adicionando() ? 1 : 0);
}

int ModeloBound::columnCount(const QModelIndex &pai) const {
    return pai.isValid() ? 0 : int(cfg.Colunas.size());
}

QString ModeloBound::TextoDe(int coluna, const QVariant &armazenado) const {
    const ColunaBound &c = cfg.Colunas.at(coluna);
    if (armazenado.isNull())
        return QString();
    if (c.moeda)
        return Moeda::DeVariant(armazenado).TextoRegional();
    return armazenado.toString();
}

QString ModeloBound::Texto(int linha, int coluna) const {
    if (linha == editada)
        return buffer.value(coluna);
    if (linha < 0 || linha >= linhas.size())
        return {};
    return TextoDe(coluna, linhas[linha].value(coluna));
}

QVariant ModeloBound::Armazenado(int linha, int coluna) const {
    return linha >= 0 && linha < linhas.size() ? linhas[linha].value(coluna) : QVariant();
}

QVariant ModeloBound::data(const QModelIndex &indice, int papel) const {
    if (!indice.isValid())
        return {};
    const int col = indice.column();
    const ColunaBound &c = cfg.Colunas.at(col);
    switch (papel) {
    case Qt::EditRole:
        return Texto(indice.row(), col);
    case Qt::DisplayRole:
        return Bound_Formata_Celula(cfg, col, Texto(indice.row(), col));
    case Qt::TextAlignmentRole:
        return int(Qt::AlignVCenter | (c.direita  ? Qt::AlignRight
                                       : c.centro ? Qt::AlignHCenter
                                                  : Qt::AlignLeft));
    default:
        return {};
    }
}

bool ModeloBound::setData(const QModelIndex &indice, const QVariant &valor, int papel) {
    if (!indice.isValid() || papel != Qt::EditRole)
        return false;
    QString texto = valor.toString();
    // The check may rewrite texto, and the rewritten text is what enters the buffer. A refusal
    // leaves any pending edit as it was.
    if (criticaCelula && !criticaCelula(indice.row(), indice.column(), texto))
        return false;
    DefineTexto(indice.row(), indice.column(), texto);
    return true;
}

void ModeloBound::DefineTexto(int linha, int coluna, const QString &texto) {
    if (editada != linha) {
        // One pending row at a time: the window writes a row before another is edited.
        if (editada >= 0)
            CancelaEdicao();
        // The edit starts from the row's stored texts, read before the row counts as edited.
        QList<QString> textos;
        for (int c = 0; c < cfg.Colunas.size(); ++c)
            textos.append(Texto(linha, c));
        editada = linha;
        buffer = std::move(textos);
        if (EhLinhaNova(linha) && !permiteNovas) {
            editada = -1;
            return;
        }
    }
    buffer[coluna] = texto;
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}

Qt::ItemFlags ModeloBound::flags(const QModelIndex &indice) const {
    if (!indice.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const ColunaBound &c = cfg.Colunas.at(indice.column());
    if (!c.somenteLeitura && !c.oculta)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeloBound::headerData(int secao, Qt::Orientation o, int papel) const {
    if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao < cfg.Colunas.size())
        return cfg.Colunas[secao].titulo;
    if (o == Qt::Vertical && papel == Qt::DisplayRole)
        return EhLinhaNova(secao) && !Adicionando() ? QStringLiteral("*") : QString();
    return QAbstractTableModel::headerData(secao, o, papel);
}

void ModeloBound::DefinePermiteNovas(bool permite) {
    if (permite == permiteNovas)
        return;
    const int linha = int(linhas.size());
    // A row being added is already counted through Adicionando, so the flag can change here
    // without a line appearing or vanishing.
    if (Adicionando()) {
        permiteNovas = permite;
        return;
    }
    if (permite) {
        beginInsertRows({}, linha, linha);
        permiteNovas = true;
        endInsertRows();
    } else {
        beginRemoveRows({}, linha, linha);
        permiteNovas = false;
        endRemoveRows();
    }
}

QVariant ModeloBound::Tipado(int coluna, const QString &texto) const {
    const ColunaBound &c = cfg.Colunas.at(coluna);
    const QString t = texto.trimmed();
    if (c.moeda) {
        if (t.isEmpty())
            return QVariant();
        // An amount typed as ",50" is read as "0,50". Text that still does not parse is stored as
        // null, as an empty cell is.
        const auto m = Moeda::DeTexto(t.startsWith(',') ? "0" + t : t);
        return m ? m->ParaVariant() : QVariant();
    }
    if (c.inteiro)
        return t.isEmpty() ? QVariant() : QVariant(t.toLongLong());
    return texto;
}

ModeloBound::Gravacao ModeloBound::GravaLinha() {
    if (editada < 0)
        return Gravacao::SemAlteracao;
    RegistroBound r;
    r.nova = Adicionando();
    r.textos = QVariantList(buffer.begin(), buffer.end());
    for (int c = 0; c < cfg.Colunas.size(); ++c) {
        const ColunaBound &col = cfg.Colunas[c];
        // The counter is not taken from the edit texts. Hidden columns stay out of an UPDATE,
        // which keeps their stored values unless antesGravar adds them to the record.
        if (col.contador || (col.oculta && !r.nova) || col.campo == "N")
            continue;
        r.campos.insert(col.campo, Tipado(c, buffer[c]));
    }
    if (antesGravar) {
        switch (antesGravar(r)) {
        // Cancela leaves the edit pending, so the row can still be corrected and written later;
        // Descarta gives it up.
        case AntesGravar::Cancela:
            return Gravacao::Recusada;
        case AntesGravar::Descarta:
            CancelaEdicao();
            return Gravacao::Descartada;
        case AntesGravar::Grava:
            break;
        }
    }
    // One statement per row: a row is either written whole or not at all.
    QStringList nomes;
    QVariantList valores;
    for (auto it = r.campos.cbegin(); it != r.campos.cend(); ++it) {
        // Names and values are collected in one pass because a QHash promises no order: each
        // marker must receive the value of its own column.
        nomes.append(NomeColuna(cfg.TabelaBound, it.key()));
        valores.append(it.value());
    }
    const int linha = editada;
    QVariantList gravados;
    if (r.nova) {
        QSqlQuery q = Executa("INSERT INTO " + cfg.TabelaBound + " (" + nomes.join(", ") +
                                  ") VALUES (" + ListaMarcadores(nomes.size()) + ")",
                              valores);
        const QVariant chave = q.lastInsertId();
        // The row is read back so that linhas also holds what the database filled in, such as the
        // counter that a later UPDATE or DELETE needs.
        QSqlQuery l = Executa("SELECT * FROM " + cfg.TabelaBound + " WHERE rowid = ?", {chave});
        l.next();
        for (const auto &c : cfg.Colunas)
            gravados.append(l.record().value(c.campo));
        // The edit is cleared only after both statements have run, so an exception from either
        // leaves it pending.
        editada = -1;
        buffer.clear();
        beginInsertRows({}, linha + 1, linha + 1); // the new-row line moves down
        linhas.append(gravados);
        endInsertRows();
        // When new rows are not allowed, the total does not grow: with 3 stored rows it was 4
        // during the edit and is 4 again with the row stored. The extra line just announced is
        // therefore withdrawn.
        if (!permiteNovas) {
            beginRemoveRows({}, linha + 1, linha + 1);
            endRemoveRows();
        }
    } else {
        QStringList atribuicoes;
        for (const QString &n : nomes)
            atribuicoes.append(n + " = ?");
        // The counter goes last because its marker stands in the WHERE clause, after those of the
        // assignments.
        valores.append(linhas[linha].value(colunaContador));
        ExecutaComando("UPDATE " + cfg.TabelaBound + " SET " + atribuicoes.join(", ") + " WHERE " +
                           contador + " = ?",
                       valores);
        // Only fields that have a grid column are mirrored in linhas; others that antesGravar
        // added go to the database alone.
        for (int c = 0; c < cfg.Colunas.size(); ++c)
            if (r.campos.contains(cfg.Colunas[c].campo))
                linhas[linha][c] = r.campos.value(cfg.Colunas[c].campo);
        editada = -1;
        buffer.clear();
    }
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    if (depoisGravar)
        depoisGravar();
    return Gravacao::Gravada;
}

void ModeloBound::CancelaEdicao() {
    if (editada < 0)
        return;
    const int linha = editada;
    const bool nova = Adicionando();
    editada = -1;
    buffer.clear();
    // If new rows are not allowed, this line existed only through the pending edit and goes with
    // it. Otherwise it remains as the empty new-row line and is just repainted.
    if (nova && !permiteNovas) {
        beginRemoveRows({}, linha, linha);
        endRemoveRows();
        return;
    }
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}

void ModeloBound::Exclui(int linha) {
    if (linha < 0 || linha >= linhas.size())
        return;
    // Dropped before the deletion because removing a row would shift the rows that editada refers
    // to.
    if (editada >= 0)
        CancelaEdicao();
    ExecutaComando("DELETE FROM " + cfg.TabelaBound + " WHERE " + contador + " = ?",
                   {linhas[linha].value(colunaContador)});
    beginRemoveRows({}, linha, linha);
    linhas.removeAt(linha);
    endRemoveRows();
}

} // namespace zovi
