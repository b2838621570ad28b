#pragma once

#include "sheets/engine/estadoFicha.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace zovi {

class QtGradeValores;

// What the generic grid sheet windows share: the caption, the grid in its box, the build on
// load, the save on focus loss and close, the first-paint protocol and the refresh after an
// off-screen build. Each window adds its sizing, its rules and cursor at first paint and its
// handling of a horizontal scroll.
class JanelaGradeFicha : public QWidget {
    Q_OBJECT
public:
    // colunas: the grid columns of the window's design; colunasValor: value columns per period;
    // tituloDiscriminacao: the two-column windows' title band over the fixed split.
    JanelaGradeFicha(const QString &nome, int colunas, int colunasValor, bool tituloDiscriminacao,
                     QWidget *pai = nullptr);
    ~JanelaGradeFicha() override;

    QtGradeValores *Grade() const { return grade; }
    // The sheet the window shows.
    FichaEmMontagem &Montagem() { return montagem; }

protected:
    // Builds the sheet into the grid (load).
    void Carrega();
    // The window's own part of the first paint: sizing, rules, cursor.
    virtual void PrimeiraPintura() = 0;
    // The leftmost column of the value split changed.
    virtual void ColunaEsquerdaMudou() {}
    // Saves the sheet (focus lost, close).
    virtual void Grava();
    // Grava; a failure is reported, and Repetir saves again.
    enum Gravacao { GravadaDePrimeira, GravadaAoRepetir, NaoGravada };
    Gravacao GravaOuPerguntaDeNovo();

    // Runs the sheet's line rules for the period of a grid column, shown in column `coluna`.
    void RodaRegras(int periodo, int coluna);
    // Quarter and month of the leftmost value column.
    int TrimestreEsquerda() const;
    int MesEsquerda() const;
    int Twips(double twips) const;
    double ParaTwips(int pixels) const;
    // Sizes the description column (and the fixed split) and the grid's box. A short sheet (up
    // to 26 lines) gets at least the height that shows all its lines, whatever the font, and
    // the horizontal bar's height beside them while the window is too narrow for its columns.
    void DimensionaGrade(double alturaTwips, double larguraDescricaoTwips);

    void paintEvent(QPaintEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void keyReleaseEvent(QKeyEvent *evento) override;

    // The sheet on screen, the window's own.
    FichaEmMontagem montagem;
    QtGradeValores *grade;
    QLabel *lblCaption;
    QFrame *Picture1;
    QFrame *Picture2 = nullptr;
    QLabel *LblTitulo = nullptr;
    QVBoxLayout *layoutJanela;
    bool primeiraPintura = true;
    // A horizontal scroll that the grid announced before it began.
    bool rolando = false;

private:
    // The description column, the grid's and the title band's widths for the window's width.
    void DimensionaLargura();
    // The grid's box and the frame around it as high as their lines need with the bar as it is.
    void AjustaAlturaABarra();
    void ExecutaPrimeiraPintura();
    void AoMudarFoco(QWidget *antigo, QWidget *novo);
    bool pinturaPendente = false;
    // The grid's height as DimensionaGrade set it, and whether it counted a horizontal bar
    // then: a bar that comes afterwards adds its height. 0 when the grid scrolls its lines
    // anyway.
    int alturaDimensionada = 0;
    bool barraDimensionada = false;
    // The description column's width DimensionaGrade was given; 0 before it ran.
    double descricaoTwips = 0;
    // The visible part of the scroll area that holds the window, if one does, and the watch on
    // its resizes.
    QPointer<QWidget> areaVisivel;
    QObject *vigiaArea = nullptr;
    // The tree's node the window was opened from.
    int pastaDaFicha;
    int noDaFicha;
};

} // namespace zovi
