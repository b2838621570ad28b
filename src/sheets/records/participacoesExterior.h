#pragma once

#include "sheets/records/listaRegistros.h"

namespace zovi {

// Sheet 43, the companies abroad in which the declarant holds a participation
// (LE_LUCROS_EXTERIOR). Storing a new company creates its sheet-44 row.
class ParticipacoesExterior : public ListaRegistros {
public:
    ParticipacoesExterior();

    // The participation typed in the field: "430070" when above 100, none when accepted.
    static std::optional<QString> CriticaParticipacaoDigitada(Moeda participacao);
    // The type's name in the list ("Filial" ... "Coligada"); the code itself when unknown.
    static QString NomeTipoEmpresa(const QString &codigo);

protected:
    void VinculaLista(ControleDados &lista) override;
    QStringList ColunasGravadas() const override;
    QHash<QString, QVariant> ValoresIniciais() const override;
    std::optional<FalhaRegistro> Critica() override;
    void AntesDeGravar() override;
    void CompletaRegistro() override;
    void AposGravar(qint64 seq, bool inclusao) override;
};

} // namespace zovi
