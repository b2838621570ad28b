#pragma once

#include <QList>
#include <QString>

namespace zovi {

class ControleDados;

// One node of a code tree of sheet 02: its key, the key of its parent ("" for a root) and
// its text.
struct NoArvore {
    QString chave;
    QString pai;
    QString texto;
    bool operator==(const NoArvore &) const = default;
};

// Legal natures: the groups (code "0000") as roots keyed "NJ" and the group, the natures under
// them keyed "NJGR", the group and their count, shown as code " - " name.
QList<NoArvore> NosNaturezaJuridica(const ControleDados &DaNatJur);
// Activities: groups "AEGR" and the group, classes "AECL", the class and their count under
// their group, activities "AECO", the class and their count under the class read last; an
// activity row of class "00" makes no node.
QList<NoArvore> NosAtividadeEconomica(const ControleDados &daAtEcon);

// Keys of the nodes that a choice takes.
inline bool ChaveNaturezaJuridicaEscolhivel(const QString &chave) {
    return chave.trimmed().size() > 4;
}
inline bool ChaveAtividadeEscolhivel(const QString &chave) {
    return !chave.startsWith("AECL") && !chave.startsWith("AEGR");
}

} // namespace zovi
