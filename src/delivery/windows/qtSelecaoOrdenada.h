#pragma once

#include <QList>
#include <QObject>

class QAbstractItemView;

namespace zovi {

// The rows chosen in a multi-selection list, in the order the user chose them (the order in
// which the original's grid kept its selection bookmarks).
class SelecaoOrdenada : public QObject {
    Q_OBJECT

public:
    // Follows the view's selection; call again after the view gets a new model.
    explicit SelecaoOrdenada(QAbstractItemView *lista);
    void Acompanha();

    const QList<int> &Linhas() const { return ordem; }
    // Every row chosen, or none when every row already is.
    void AlternaTodas();

signals:
    void Mudou();

private:
    void Atualiza();

    QAbstractItemView *lista;
    QList<int> ordem;
};

} // namespace zovi
