#pragma once

#include "sheets/screens/modeloBound.h"

#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QTableView;

namespace zovi {

class FaixasBound;
class RodapeBound;

// The window of the list sheets (32 to 35, 37, 40, 42, 51, 53 and 55): the rows of the sheet's
// table in a grid laid out from the table's field properties, edited in place, written one row
// at a time when the user leaves a changed row or the grid, and deleted with Excluir.
class frmGenericoBound : public QWidget {
    Q_OBJECT

public:
    explicit frmGenericoBound(QWidget *pai = nullptr);
    ~frmGenericoBound() override;

    ModeloBound *Modelo() const { return modelo; }
    // The text of the total line's amount ("" when the total is 0 or the sheet has none).
    QString TextoTotal() const;
    // The verification command: ends the cell edit in progress (its check runs).
    void EncerraEdicao();
    // Ends the cell edit and writes the row being edited; false when its checks refused it. A
    // row refused, or that the database does not take (the error is thrown), stays pending as
    // typed.
    bool GravaLinhaPendente();

    QLabel *lblCaption;
    QTableView *Grid1;
    QPushButton *CmdExcluir;
    QFrame *ID_Picture;
    QLabel *lblNuOrdem;
    QLabel *lblTipo;
    QLabel *lblValor;
    QLabel *lblProduto;
    QLabel *lblDescricao;

    void Bound_Exclui_Registro();
    void Bound_Perde_Foco();

protected:
    bool event(QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void keyReleaseEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    friend class DelegadoBound;

    void Bound_Ativa_Form();
    void Bound_Mostra_Total();
    void Bound_Atualiza_Titulos();
    bool Bound_Trata_Tecla(QKeyEvent *evento);
    bool Bound_Valida_Celula(int linha, int coluna, QString &texto);
    ModeloBound::AntesGravar Bound_Antes_Gravar(ModeloBound::RegistroBound &registro);
    void Bound_Valor_Padrao(const QModelIndex &indice);
    void LinhaMudou(const QModelIndex &atual, const QModelIndex &anterior);
    void AoMudarFoco(QWidget *antigo, QWidget *novo);
    bool DentroDaGrade(QWidget *w) const;
    void Critico(const QString &texto);
    void FocaGrade();
    void PreencheBrasil(int linha);
    int Twips(double twips) const;
    void DimensionaLargura();

    ModeloBound *modelo = nullptr;
    FaixasBound *faixas;
    RodapeBound *rodape;
    QWidget *Grid_Picture;
    // The grid's width with every column whole; the sheet area's visible part, which a narrower
    // grid follows, and the filter that watches it.
    int larguraPlena = 0;
    QPointer<QWidget> areaVisivel;
    QObject *vigiaArea = nullptr;
    bool PrimeiraAtivacaoBound = true;
    bool CelulaInvalida = false;
    bool PrimeiraTeclaCelula = true;
    bool voltando = false; // the cursor goes back to a row that could not be left
    bool saindo = false;   // the grid is being left
    Moeda total;
};

} // namespace zovi
