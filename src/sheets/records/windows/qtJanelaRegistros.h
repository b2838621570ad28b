#pragma once

#include "widgets/qtGradeLista.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zovi {

class ListaRegistros;
struct FalhaRegistro;
class SaidaCampos;

// The window of a record-list sheet, over its family: the title, the entry panel (Picture3)
// whose inputs show the current row or the record being edited, the list grid (PicGrid) and the
// buttons Incluir, Alterar, Excluir, swapped for Ok and Cancelar while a record is edited. The
// windows of the families add their inputs, grid columns and particular rules.
class JanelaRegistros : public QWidget {
    Q_OBJECT

public:
    // The window owns its family.
    JanelaRegistros(std::unique_ptr<ListaRegistros> familia, const QString &titulo,
                    const QString &idGrade, QWidget *parent = nullptr);
    ~JanelaRegistros() override;

    QLabel *lblTituloForm = nullptr;
    QWidget *Picture3 = nullptr;
    QWidget *PicGrid = nullptr;
    QTableView *grade = nullptr;
    QWidget *panInclAltExc = nullptr, *pancmdOkCancel = nullptr;
    QPushButton *cmdIncluir = nullptr, *cmdAlterar = nullptr, *cmdExcluir = nullptr,
                *cmdOk = nullptr, *cmdCancelar = nullptr;

    // The input bound to a column; null when none is.
    QWidget *CampoDaColuna(const QString &coluna) const;
    int LinhaCorrente() const;

protected:
    // How an input holds its column: free text, digits, an amount (two decimals, with or
    // without a sign), a number typed with separators and kept as typed, or a code chosen in a
    // list.
    enum class Entrada { Texto, Digitos, Valor, ValorComSinal, Numero };

    // The window's construction, in this order: the inputs put on the panel's layout and bound,
    // the grid's columns, then Conclui (key rules, load, first row shown).
    QGridLayout *LayoutPainel() const { return painel; }
    QLineEdit *CriaCampo(const QString &nome, const QString &coluna, Entrada entrada,
                         int tamanho = 0);
    QComboBox *CriaLista(const QString &nome, const QString &coluna);
    // Puts inputs on the panel, each under its caption, porLinha to a row in the order given,
    // which Tab then follows.
    void ColocaCampos(const QList<QPair<QString, QWidget *>> &campos, int porLinha);
    void DefineColunasGrade(const QList<ModeloGradeLista::Coluna> &colunas);
    void Conclui();

    // The text of a grid cell; by default FormataColunaGrid with the window's grid id.
    virtual QString TextoCelula(int coluna, const QVariant &valor) const;
    // The input that takes the focus when an edit begins.
    virtual QWidget *PrimeiroCampo() const = 0;
    // After an edit began (the buffer holds its values) and after it ended (stored or not).
    virtual void AoIniciarEdicao() {}
    virtual void AoTerminarEdicao() {}
    // Last step of Cancelar, once the window is back to browsing.
    virtual void AoCancelar() {}
    // The current row changed while browsing.
    virtual void AoMudarLinha() {}
    // The list's columns by the width the list is laid out at; run at each of its resizes.
    virtual void AcertaColunasDaLista() {}
    // At Ok, after the inputs were collected: what the window holds beyond its bound inputs.
    virtual void ColetaPropria() {}
    // A check refused the Ok: by default its input shows the record's value and takes the focus.
    virtual void AoRecusar(const FalhaRegistro &falha);

    // Every input shows the record being edited, else the current row, else nothing.
    void MostraRegistro();
    void MostraCampo(QWidget *campo);
    // What the inputs hold goes into the record being edited.
    void Coleta();
    void Coleta(QWidget *campo);
    void SelecionaLinha(int linha);
    // The buttons of browsing by the row count and the family's limit.
    void AtualizaBotoes();
    int Twips(double twips) const;

    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

    std::unique_ptr<ListaRegistros> dono;
    ListaRegistros &familia;
    SaidaCampos *saida = nullptr;
    QString idGrade;

private:
    struct Ligacao {
        QWidget *campo;
        QString coluna;
        Entrada entrada;
    };
    const Ligacao *LigacaoDoCampo(const QWidget *campo) const;
    void MontaJanela(const QString &titulo);
    void Liga(QPushButton *botao, void (JanelaRegistros::*acao)());
    void cmdIncluir_Click();
    void cmdAlterar_Click();
    void cmdOk_Click();
    void cmdCancelar_Click();
    void cmdExcluir_Click();
    void IniciaEdicao();
    void VoltaAGrade();
    void FocoNaGrade();

    QGridLayout *painel = nullptr;
    QList<Ligacao> ligacoes;
    bool primeiraAtivacao = true;
};

} // namespace zovi
