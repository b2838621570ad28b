#pragma once

#include "sheets/records/listaRegistros.h"

#include <QList>

namespace zovi {

// Sheet 28, the declarant's establishments that are industrial or equated to industrial for
// the excise tax (IPI_ESTABELECIMENTOS). A new establishment gets its blank rows of sheets 30
// and 31; a changed period takes its sheet-29 rows outside it away. Its rows of sheets 29 to
// 35 go with it when it is deleted (the tables' cascade).
class EstabelecimentosIPI : public ListaRegistros {
public:
    EstabelecimentosIPI();

    static constexpr int EnquantoDigita = 1;
    static constexpr int AoSair = 2;
    static inline const QString Matriz = "0001";

    // The CNPJ input's mask: the declarant's root as fixed characters, then the branch and the
    // check digits to type.
    static QString MascaraCNPJ();
    // The declarant's root followed by the six digits of the field.
    static QString CNPJCompleto(const QString &estabelecimento);
    // The head office is the declarant itself.
    static bool EhDeclarante(const QString &estabelecimento);
    // Type and activity texts: "Industrial / " or "Equiparados a Industrial / " and the type's
    // name; the activity's name. None for a heading ("00", "0000000") or an unknown code.
    static std::optional<QString> IPI_BuscaTipoEstabelecimento(const QString &codigo);
    static std::optional<QString> IPI_BuscaAtividadeEconomica(const QString &codigo);
    // The text cut to the width with "..." when it reaches it.
    static QString Abreviado(const QString &texto, int largura);
    // Twelve "0", "1" from the start's month to the end's (dates DDMM).
    static QString MesesDoPeriodo(const QString &inicio, const QString &fim);

    // A refused field: its message and the text the field gets back (none: it keeps its own).
    struct RecusaCampo {
        QString codigo;
        std::optional<QString> texto;
    };
    // The CNPJ field left: "280010" and the CNPJ last accepted when the full CNPJ is not valid;
    // once accepted, the head office takes the declaration's period and activity, a branch the
    // declaration's period where its dates are empty.
    std::optional<RecusaCampo> IPI_CriticaCNPJEstabelecimento(const QString &estabelecimento);
    const QString &CNPJAceito() const { return cnpjAceito; }
    // The date fields while typed (EnquantoDigita) or left (AoSair); only for a branch.
    std::optional<RecusaCampo> IPI_CriticaDataInicial(const QString &inicio, int quando) const;
    std::optional<RecusaCampo> IPI_CriticaDataFinal(const QString &fim, const QString &inicio,
                                                    int quando) const;

    // The nodes of the type and activity pickers, in the tables' order.
    struct No {
        QString chave;
        QString texto;
        QString pai; // "" for a root
    };
    static QList<No> IPI_MontaArvoreTipos();
    static QList<No> IPI_MontaArvoreAtividades();

    // Shows or hides sub-sheets 29 to 35 by the number of establishments.
    static void HabilitaSubFichas();

protected:
    void VinculaLista(ControleDados &lista) override;
    QStringList ColunasGravadas() const override;
    QHash<QString, QVariant> ValoresIniciais() const override;
    std::optional<FalhaRegistro> Critica() override;
    void AntesDeGravar() override;
    void CompletaRegistro() override;
    void AposGravar(qint64 seq, bool inclusao) override;
    QString CodigoExclusao() const override { return "280020"; }

private:
    QString Estabelecimento() const;
    QString cnpjAceito;
};

// Installs the tree of sheets under the establishment refresh of the store.
void InstalaArvoreEstabelecimentos();

} // namespace zovi
