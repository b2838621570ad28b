#pragma once

#include <QString>

namespace zovi {

class ControleDados;

// Makes the establishment at the row of the excise-tax grid's control current and keeps the
// tree of sheets in step with it; only for the family "IPI".
void AtualizaEstabelecimentoNaArvore(const QString &familia, const ControleDados &controle,
                                     int linha);

// What the establishment refresh needs of the tree of sheets; the main window installs it.
class ArvoreEstabelecimentos {
public:
    virtual ~ArvoreEstabelecimentos() = default;
    virtual int ContaRegistrosDeclaracao(const QString &tabela) = 0;
    virtual int HabilitaNosFilhos(const QString &pasta, const QString &entrada, int indicador) = 0;
    virtual void AtualizaTextoNoFilho(const QString &entrada, const QString &texto) = 0;
};
void DefineArvoreEstabelecimentos(ArvoreEstabelecimentos *arvore);

} // namespace zovi
