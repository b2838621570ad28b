#pragma once

#include "sheets/records/listaRegistros.h"

namespace zovi {

// Sheet 29, the excise-tax balance of the current establishment (IPI_APURACAO_SALDO) by month
// and part of a month. The rows belong to the declaration through their establishment.
class SaldosIPI : public ListaRegistros {
public:
    SaldosIPI();

    // Saldo Apurado = Débito - Saldo Credor Período Anterior - Crédito, with its side: "2"
    // Devedor above zero, "1" Credor below, "0" and no text at zero.
    struct Saldo {
        Moeda valor;
        QString codigo;
        QString texto;
        // Whether it fits the amounts of the declaration file.
        bool noLimite = true;
    };
    static Saldo IPI_CalculaSaldoApurado(Moeda anterior, Moeda debito, Moeda credito);

    // The half-months are offered only up to September of a normal declaration.
    static bool OfereceQuinzenas(const QString &mes);
    // The month codes of the current establishment's period.
    static QString MesInicial();
    static QString MesFinal();

    // The movement list chose "Não": debit, credit and balance 0, no side.
    void SemMovimento();

    int Limite() const override;

protected:
    void VinculaLista(ControleDados &lista) override;
    QStringList ColunasGravadas() const override;
    QHash<QString, QVariant> ValoresIniciais() const override;
    QHash<QString, QVariant> ValoresDaInclusao() const override;
    std::optional<FalhaRegistro> Critica() override;
    void CompletaRegistro() override;
    QString ColunaDeclaracao() const override { return {}; }
};

} // namespace zovi
