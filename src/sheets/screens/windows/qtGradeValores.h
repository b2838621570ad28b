#pragma once

#include "sheets/screens/gradeValores.h"

#include <QAbstractTableModel>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

#include <functional>

class QLabel;

namespace zovi {

class QtGradeValores;

// A sheet's ArrayGrid as a table: descriptions and symbols as they are, value cells through
// Grid_FormatText, text colours through MudaCor_Total.
class ModeloGradeValores : public QAbstractTableModel {
    Q_OBJECT
public:
    ModeloGradeValores(FichaEmMontagem &montagem, int colunas, int colunasValor, QObject *pai);
    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;

    void Vincula(int linhas);
    void Legenda(int coluna, const QString &texto);
    // Every cell is to be drawn again (the lines' state may have changed).
    void Renova();
    // Only the cells whose ArrayGrid text differs from the one they were last drawn from.
    void RenovaAlteradas();

    // A window's own text colour of a cell, instead of MudaCor_Total: true when it sets one.
    std::function<bool(int linha, int coluna, QColor &cor)> corCelula;

private:
    // ArrayGrid's texts as the views were last told to draw them, row by row; taken again
    // whole by Renova and cell by cell by RenovaAlteradas.
    void GuardaTextos();
    bool TextosGuardados() const;

    FichaEmMontagem &montagem;
    int colunas;
    int colunasValor;
    int linhas = 0;
    QList<QString> legendas;
    QList<QString> textos;
    int linhasTextos = 0;
    int colunasTextos = 0;
};

// The cell editor: a plain line edit whose keys go to the grid's workers first; commits run the
// edit check.
class DelegadoGradeValores : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DelegadoGradeValores(QtGradeValores &grade);
    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &opcao,
                          const QModelIndex &indice) const override;
    void setEditorData(QWidget *editor, const QModelIndex &indice) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *modelo,
                      const QModelIndex &indice) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &indice) const override;

    QLineEdit *Editor() const { return editor; }
    void Fecha(bool confirma);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override;

private:
    QtGradeValores &grade;
    mutable QPointer<QLineEdit> editor;
};

// The value grid of the sheet windows: a fixed split (description, and the symbol in the
// windows with more than one value column) beside a split of value columns that scrolls
// horizontally, two views over one model and one selection, scrolling together vertically. Tab
// belongs to the workers, not to the focus chain.
class QtGradeValores : public QWidget, public GradeValores {
    Q_OBJECT
public:
    // montagem: the sheet the window holds; colunas: the columns of the window's design;
    // colunasFixas: 1 or 2; colunasValor: the window's value columns per period.
    QtGradeValores(FichaEmMontagem &montagem, int colunas, int colunasFixas, int colunasValor,
                   QWidget *pai = nullptr);

    QTableView *Valores() const { return valores; }
    QTableView *Fixa() const { return fixa; }
    ModeloGradeValores *Modelo() const { return modelo; }
    QLineEdit *Editor() const { return delegado->Editor(); }

    // Header height in text lines; width of a column in pixels.
    void DefineLinhasCabecalho(int linhas);
    void DefineLarguraColuna(int coluna, int largura);
    int AlturaLinha() const;
    int AlturaCabecalho() const;
    int AlturaLegenda() const;
    // The height that shows the first linhas rows whole, under the captions and the headers.
    int AlturaParaLinhas(int linhas) const;
    QString LegendaDaDivisao(int divisao) const;
    // The period captions over the value split when each period has several value columns:
    // one per period in view, spanning that period's visible columns (x from the split's left
    // edge); empty when the split has one caption.
    struct FaixaLegenda {
        int x = 0;
        int largura = 0;
        QString titulo;
    };
    QList<FaixaLegenda> FaixasLegenda() const;
    bool MarcaCelula() const { return marca; }

    // GradeFicha
    int QtdColunas() const override;
    void ConfiguraAparencia(const AparenciaGrade &aparencia) override;
    void ExibeColuna(int coluna, bool visivel) override;
    void LegendaColuna(int coluna, const QString &legenda) override;
    void LegendaDivisao(int divisao, const QString &legenda) override;
    void VinculaArray(int linhas) override;

    // GradeValores
    int PrimeiraLinhaExibida() const override;
    int LinhaCorrente() const override;
    int LinhasExibidas() const override;
    int ColunaCorrente() const override;
    int ColunaEsquerda() const override;
    int AlturaBarraHorizontal() const override;
    void MoveLinhas(int n) override;
    void PrimeiraLinha() override;
    void RolaLinhas(int n) override;
    void RolaColunas(int n) override;
    void DefineColunaCorrente(int coluna) override;
    void DefineDeslocamentoLinha(int o) override;
    void DefineColunaEsquerda(int coluna) override;
    bool Editando() const override;
    QString TextoEditor() const override;
    int CursorEditor() const override;
    int SelecaoEditor() const override;
    void DefineTextoEditor(const QString &texto, int cursor) override;
    void EncerraEdicao() override;
    void ReentraLinha() override;
    void Atualiza() override;
    void AtualizaAlteradas() override;
    void Foca() override;
    bool Habilitada() const override { return isEnabled(); }
    void DefineLinhaCorrente(int linha) override;
    void DefineMarcaCelula(bool marca) override;
    bool FocaControle(const QString &nome, int indice) override;
    void ProcessaEventos() override;
    void AvisaRecusa(const QString &motivo) override;
    // Puts the text into the cell character by character through the typing filter.
    void ColaTexto(const QString &texto);

    // Routes a key of the grid or of its editor: true when the workers took it.
    bool TrataTecla(QKeyEvent *evento);
    // The edit check of the cell being edited.
    bool ConfirmaCelula(const QModelIndex &indice, QString &texto);

    // The window's controls outside the grid that the moves may focus.
    std::function<bool(const QString &, int)> focaControle;

signals:
    // A horizontal scroll of the value split is about to begin.
    void RolagemIniciada();
    // The leftmost displayed column of the value split changed.
    void ColunaEsquerdaMudou(int divisao);
    // The current cell moved to another column.
    void ColunaCorrenteMudou();
    // The value split's horizontal bar came or went.
    void BarraHorizontalMudou();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void InsereCaractere(QChar caractere) override;

private:
    void Posiciona(int linha, int coluna);
    // The fixed split as wide as its line numbers and columns.
    void AjustaDivisaoFixa();
    // The splits show whole rows: the pixels short of one more row lie blank below them.
    void LinhasInteiras();
    // Both splits' headers of one height: the set number of text lines, else the higher need.
    void IgualaCabecalhos();
    void AoMudarCorrente(const QModelIndex &atual, const QModelIndex &anterior);
    void AoRolarHorizontal();

    ModeloGradeValores *modelo;
    QTableView *fixa;
    QTableView *valores;
    DelegadoGradeValores *delegado;
    QLabel *legendaFixa;
    QLabel *legendaValores;
    QWidget *sobra;
    int colunasFixas;
    int colunasValor;
    // Header height in text lines; 0 while the captions decide it.
    int linhasCabecalho = 0;
    bool marca = true;
    int esquerdaAnterior = -1;
    // The cell whose edit is being checked; the workers read it as the current cell.
    QModelIndex emConfirmacao;
    // A refused edit brings the cursor back to its cell once the move that committed it ended.
    QModelIndex retorno;
};

} // namespace zovi
