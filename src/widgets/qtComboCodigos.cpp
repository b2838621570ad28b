#include "widgets/qtComboCodigos.h"

#include "store/controleDados.h"

#include <QComboBox>

namespace zovi {

namespace {
const char *PropriedadeCodigo = "colunaCodigo";

ControleDados *ControleDoCombo(const QComboBox *combo) {
    return qobject_cast<ControleDados *>(combo->model());
}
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
