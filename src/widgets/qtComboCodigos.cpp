#include "widgets/qtComboCodigos.h"

#include "store/controleDados.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

namespace zovi {

namespace {
const char *PropriedadeCodigo = "colunaCodigo";
const char *PropriedadeBusca = "buscaPeloNome";

ControleDados *ControleDoCombo(const QComboBox *combo) {
    return qobject_cast<ControleDados *>(combo->model());
}

// The letters of a name typed into the list, closed or open: Qt searches them from the model's
// first column when no row is current, and that column holds the codes, so a list with nothing
// chosen yet found nothing. The search starts here from the names' column instead.
class BuscaPeloNome final : public QObject {
public:
    explicit BuscaPeloNome(QComboBox *combo) : QObject(combo), combo(combo) {
        combo->installEventFilter(this);
        combo->view()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override {
        if (evento->type() != QEvent::KeyPress)
            return false;
        const auto *tecla = static_cast<const QKeyEvent *>(evento);
        const QString texto = tecla->text();
        QAbstractItemView *lista = combo->view();
        const int linhas = combo->count();
        // Closed, the list's own row may be left from an earlier choice: the combo's tells.
        const bool escolhida =
            alvo == lista ? lista->currentIndex().isValid() : combo->currentIndex() >= 0;
        if (texto.trimmed().isEmpty() || !texto.front().isPrint() || linhas == 0 ||
            (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || escolhida)
            return false;
        // From the last row a new search goes on at the first.
        lista->setCurrentIndex(
            combo->model()->index(linhas - 1, combo->modelColumn(), combo->rootModelIndex()));
        if (alvo == lista)
            return false; // the open list searches on from there
        lista->keyboardSearch(texto);
        const QModelIndex achado = lista->currentIndex();
        if (!achado.data().toString().startsWith(texto, Qt::CaseInsensitive)) {
            lista->setCurrentIndex({});
            return true;
        }
        // As the combo's own search: the row becomes current and is activated.
        combo->setCurrentIndex(achado.row());
        emit combo->activated(achado.row());
        emit combo->textActivated(combo->currentText());
        return true;
    }

private:
    QComboBox *combo;
};
} // namespace

void VinculaComboCodigos(QComboBox *combo, ControleDados *controle, const QString &colunaLista,
                         const QString &colunaCodigo) {
    combo->setModel(controle);
    combo->setProperty(PropriedadeCodigo, colunaCodigo);
    const auto mostraColuna = [combo, controle, colunaLista] {
        combo->setModelColumn(std::max(0, controle->record().indexOf(colunaLista)));
    };
    mostraColuna();
    QObject::connect(controle, &QAbstractItemModel::modelReset, combo, mostraColuna);
    if (!combo->property(PropriedadeBusca).toBool()) {
        combo->setProperty(PropriedadeBusca, true);
        new BuscaPeloNome(combo);
    }
}

QString CodigoCombo(const QComboBox *combo) {
    const ControleDados *controle = ControleDoCombo(combo);
    if (!controle || combo->currentIndex() < 0)
        return {};
    return controle->record(combo->currentIndex())
        .value(combo->property(PropriedadeCodigo).toString())
        .toString();
}

bool SelecionaCodigoCombo(QComboBox *combo, const QString &codigo) {
    const ControleDados *controle = ControleDoCombo(combo);
    const int linha =
        controle ? controle->ProcuraLinha(combo->property(PropriedadeCodigo).toString(), codigo)
                 : -1;
    combo->setCurrentIndex(linha);
    return linha >= 0;
}

} // namespace zovi
