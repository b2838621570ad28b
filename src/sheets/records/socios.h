#pragma once

#include "sheets/records/listaRegistros.h"

#include <QSet>
#include <QString>

namespace zovi {

// Sheets 49 (partners or owner), 50A (earnings of managers, partners or owner) and 50B
// (earnings of managers): one table, PJ_DIRIGENTES_SOCIOS_TITULAR, told apart by In_Ficha, and
// one family told apart by its window's tag ("SO01", "SO02", "SO03").
class SO_Rotinas : public ListaRegistros {
public:
    explicit SO_Rotinas(const QString &etiqueta);

    static inline const QString Etiqueta49 = "SO01";
    static inline const QString Etiqueta50A = "SO02";
    static inline const QString Etiqueta50B = "SO03";
    // In_PF_PJ of a legal and of a natural person.
    static inline const QString PessoaJuridica = "01";
    static inline const QString PessoaFisica = "02";

    const QString &Etiqueta() const { return etiqueta; }

    // True when no other row of this sheet of the declaration holds the number (trimmed); an
    // empty number is unique.
    bool SO_CPFCNPJUnico(const QString &numero) const;

    // The field checks, when the input is left: the message of a refusal, none when accepted.
    std::optional<QString> CriticaCPFCNPJDigitado(const QString &numero) const;
    static std::optional<QString> CriticaCPFRepresentante(const QString &cpf);
    // Sheet 49's shares: above 100 refused.
    static std::optional<QString> CriticaPercentualDigitado(const QString &coluna, Moeda valor);

    // A change of the country or of the person type while editing: the qualifications go back
    // to none; a new person type also empties the CPF/CNPJ.
    void MudaPais(const QString &codigo);
    void MudaPessoa(const QString &codigo);

    // The filters of the qualification lists by country and person type (none: every row).
    std::optional<QString> DiscriminadorQualificacao() const;
    std::optional<QString> DiscriminadorRepresentante() const;
    // The digits the CPF/CNPJ takes for the person type: 11, 14, or 0 when none is chosen.
    int TamanhoCPFCNPJ() const;

protected:
    void VinculaLista(ControleDados &lista) override;
    QStringList ColunasGravadas() const override;
    QHash<QString, QVariant> ValoresIniciais() const override;
    QHash<QString, QVariant> ValoresDaInclusao() const override;
    std::optional<FalhaRegistro> Critica() override;
    QString ColunaOrdem() const override { return "N"; }

private:
    std::optional<FalhaRegistro> CriticaSocio(const QString &prefixo);
    std::optional<FalhaRegistro> CriticaDirigente();

    QString etiqueta;
};

// The numbers that occur in two or more rows of a sheet (sheets 49, 50A, 50B: index 49 or 50
// with the sheet code; sheet 52: index 52, the successors' CNPJ) of the current declaration,
// compared trimmed; read in one query, so that a walk over the sheet's rows asks each row's
// number of it.
class SO_Duplicados {
public:
    SO_Duplicados(int indice, const QString &ficha);
    // True when the number, trimmed, is one of them; false for an empty number.
    bool Contem(const QString &valor) const;

private:
    QSet<QString> numeros;
};

} // namespace zovi
