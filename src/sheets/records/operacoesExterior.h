#pragma once

#include "sheets/records/listaRegistros.h"

#include <QSet>

namespace zovi {

// Sheets 39 (exports, currency in) and 41 (imports, currency out): the operations with foreign
// parties of one sheet (TC_ENTRADAS_SAIDAS_EXTERIOR by In_Ficha), numbered by type, total and
// interest. The operation type decides which columns are open; at most one operation of type 5
// per sheet; 50 operations per sheet.
class OperacoesExterior : public ListaRegistros {
public:
    explicit OperacoesExterior(const QString &ficha);

    int Limite() const override;

    // The panel reset: texts empty, amounts 0, codes "0", the box unchecked. Skipped once after
    // PulaLimpeza (a change keeps the values it opened with).
    void LimpaCampos();
    void PulaLimpeza() { pulaLimpeza = true; }
    // Resets the columns that the type does not use.
    void InibeCampos(int tipo);
    // The panel reset as the type chosen needs (LimpaCampos, InibeCampos, the arbitration
    // rule), then its open columns. Nothing while browsing.
    QSet<QString> LiberaCampos();
    // The columns the user may type now: the type's, and the adjustment's where it applies.
    QSet<QString> CamposAbertos() const;
    // The adjustment of the transfer price applies: the box checked on sheet 39, goods,
    // services and rights on sheet 41.
    bool AplicaAjuste() const;
    // The arbitration rule: where the adjustment does not apply, its method, prices and value
    // are reset.
    void RegraArbitramento();
    int Tipo() const;

    // The NCM and CNC codes when their fields are left, in a normal declaration: the message
    // and its style (critical refuses the field, warning keeps it).
    struct Aviso {
        QString codigo;
        int estilo;
    };
    std::optional<Aviso> CriticaNCM(const QString &ncm) const;
    std::optional<Aviso> CriticaCNC(const QString &cnc) const;

protected:
    void VinculaLista(ControleDados &lista) override;
    QStringList ColunasGravadas() const override;
    QHash<QString, QVariant> ValoresIniciais() const override;
    QHash<QString, QVariant> ValoresDaInclusao() const override;
    std::optional<FalhaRegistro> Critica() override;
    void AntesDeGravar() override;
    void CompletaRegistro() override;
    QString ColunaOrdem() const override { return "Nu_Ordem"; }

private:
    QString Codigo(const char *numero) const { return Ficha() + numero; }
    bool NCMComPrefixo(const QString &ncm) const;
    bool CNCExiste(const QString &cnc) const;
    void Zera(const QStringList &colunas);

    bool pulaLimpeza = false;
};

} // namespace zovi
