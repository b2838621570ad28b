#pragma once

#include "sheets/records/listaRegistros.h"

#include <QList>

namespace zovi {

// Sheet 54, the assets held abroad (PJ_BENS_EXTERIOR), numbered by end value, country and type.
class BensExterior : public ListaRegistros {
public:
    BensExterior();

    // An asset type of CB_TIPO_BEM.
    struct TipoAtivo {
        QString codigo;
        QString nome;
    };
    // The type of a code; none for an empty code, a class row ("0000") or an unknown code.
    static std::optional<TipoAtivo> BE_MostraTipoAtivo(const QString &codigo);
    // The type's name as the label shows and the row keeps it: whole below 35 characters,
    // else its first 35 followed by "...".
    static QString NomeTipoAbreviado(const QString &nome);
    // The type code typed in its field: "540015" when it names no type, none when accepted
    // (an empty code included).
    std::optional<QString> CriticaTipoDigitado(const QString &codigo) const;

    // The nodes of the type picker, classes first with their types under them: a class's key
    // is "BE" and its class code, a type's "BEGR", the class code and a running number.
    struct NoTipoAtivo {
        QString chave;
        QString texto;
        QString pai; // "" for a class
    };
    static QList<NoTipoAtivo> BE_MontaArvoreTipoAtivo();
    // A type node (key longer than four characters) gives its code and name.
    static std::optional<TipoAtivo> TipoDoNo(const NoTipoAtivo &no);

    // The column totals of every asset of the declaration; none when it has no asset.
    struct Totais {
        Moeda anterior;
        Moeda calendario;
    };
    std::optional<Totais> BE_TotalizaColunas() const;

    // "Valor em " and the period's date ("0101" gives 31/12 of the year before) and " (R$)".
    static QString TituloValor(const QString &diaMes);

protected:
    void VinculaLista(ControleDados &lista) override;
    QStringList ColunasGravadas() const override;
    QHash<QString, QVariant> ValoresIniciais() const override;
    QHash<QString, QVariant> ValoresDaInclusao() const override;
    std::optional<FalhaRegistro> Critica() override;
    void CompletaRegistro() override;
    QString ColunaOrdem() const override { return "Nu_Ordem"; }

private:
    QString Codigo(const char *numero) const;
};

} // namespace zovi
