#include "store/coresCampos.h"

#include <QStringList>

namespace zovi {

namespace {

struct GruposCaso {
    QStringList coloridos;
    QStringList cinza;
};

// Groups of fields that each layout case colours by the choice, and those it always greys.
const GruposCaso *GruposDoCaso(int caso) {
    static const GruposCaso casos[] = {
        {},
        {{"CPO1"}, {}},
        {{"CPO2"}, {"CPO3", "CPO4"}},
        {{"CPO2", "CPO3"}, {}},
        {{"CPO1", "CPO2", "CPO3", "CPO4", "CPO5"}, {}},
        {{"CPO2", "CPO4"}, {}},
        {{"CPO2"}, {"CPO4"}},
        {{"CPO5"}, {}},
        {{"CPO3", "CPO4"}, {}},
        {{"CPO4"}, {}},
        {{"CPO1", "CPO2", "CPO3", "CPO6", "CPO7"}, {}},
        {{"CPO2"}, {"CPO3"}},
        {{"CPO1", "CPO4"}, {}},
        {{"CPO1", "CPO2", "CPO6", "CPO7"}, {}},
        {{"CPO1", "CPO6"}, {}},
        {}, // every field whose tag begins with "CP"
        {{"CPO4"}, {}},
        {{"CPO8"}, {}},
        {{"CPO12"}, {}},
    };
    constexpr int UltimoCaso = 18;
    return caso >= 1 && caso <= UltimoCaso ? &casos[caso] : nullptr;
}

constexpr int CasoTodosOsCampos = 15;

} // namespace

std::optional<QColor> CorCampo(const QString &estado, int escolha) {
    switch (escolha) {
    case 1:
        return estado.toUpper() == EstadoEdicao::Grid ? CorCinza : CorBranca;
    case 2:
        return CorBranca;
    case 3:
        return CorCinza;
    default:
        return std::nullopt;
    }
}

std::optional<QColor> CorCampoNoCaso(const QString &tag, const QString &estado, int caso,
                                     int escolha) {
    const QString grupo = tag.toUpper();
    if (caso == CasoTodosOsCampos)
        return grupo.startsWith("CP") ? CorCampo(estado, escolha) : std::nullopt;
    const GruposCaso *grupos = GruposDoCaso(caso);
    if (!grupos)
        return std::nullopt;
    if (grupos->coloridos.contains(grupo))
        return CorCampo(estado, escolha);
    if (grupos->cinza.contains(grupo))
        return CorCinza;
    return std::nullopt;
}

} // namespace zovi
