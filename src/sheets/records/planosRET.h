#pragma once

#include "sheets/records/listaRegistros.h"

#include "sheets/engine/estadoFicha.h"

namespace zovi {

// In_Seq of the sheet-19 plan whose values the sheet's value grid shows.
inline qint64 SeqPlanoCorrente = 0;

// Sheet 19, the plans of the special taxation regime (PJ_CALCULO_RET), numbered by the
// sponsor's CNPJ. Seven lines per quarter, Linha_NN with NN = line + 7 (quarter - 1), shown in
// the grid of the sheet the window holds (its ArrayGrid), switched on and off by the resources
// ticked.
class PlanosRET : public ListaRegistros {
public:
    PlanosRET();

    // 200 plans after the sheet is opened, 50 after a plan is stored or deleted.
    int Limite() const override { return limite; }

    // What the lines by resources leave open.
    struct Recursos {
        bool grade = false;
        bool patrocinador = false;
    };
    // The lines on and off by the boxes ticked; with obterDados the sheet's totals are computed
    // again in every value column.
    static Recursos VerificaCampo19(FichaEmMontagem &montagem, bool fisica, bool juridica,
                                    bool imune, bool obterDados);
    // The boxes of the record being edited.
    Recursos VerificaCampo19(FichaEmMontagem &montagem, bool obterDados);

    // A line of the grid on, with its capture type (1 typed, 2 total, 3 formula, 4 transported),
    // formula and source; off. Nothing when it is so already.
    static void Habilita_Linha_Grid19(FichaEmMontagem &montagem, int tipo, int linha,
                                      const QString &formula, const QString &transporte);
    static void Desabilita_Linha_Grid19(FichaEmMontagem &montagem, int linha);

    // The plan SeqPlanoCorrente into the grid, its lines by its boxes; false when there is no
    // such plan (the grid is left as it was). A failure shows its description and number.
    static bool RET_CarregaLinhasPlano(FichaEmMontagem &montagem);
    // The grid's values into the record being edited.
    void RET_GravaLinhasPlano(FichaEmMontagem &montagem);

protected:
    void VinculaLista(ControleDados &lista) override;
    QStringList ColunasGravadas() const override;
    QHash<QString, QVariant> ValoresIniciais() const override;
    std::optional<FalhaRegistro> Critica() override;
    void AntesDeGravar() override;
    void CompletaRegistro() override;
    void AposGravar(qint64 seq, bool inclusao) override;
    QString ColunaOrdem() const override { return "N"; }
    QString CodigoExclusao() const override { return "190030"; }
    void AposCarregar() override;
    void AposExcluir() override;

private:
    int limite;
};

} // namespace zovi
