/*
 * Puts three yes-or-no questions under a grid with one value column and ties each to its own text
 * field in montagem. Resposta maps a button group to its field and returns a reference, so that
 * showing the answers and storing a click go through the same mapping. The answers are shown on
 * activation and on the first paint. Enter walks from one question to the next and ends in the
 * grid.
 */
#include "sheets/screens/windows/frmInformacoesReal.h"

#include "sheets/engine/estadoFicha.h"
#include "sheets/screens/windows/qtGradeValores.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace zovi {

namespace {

constexpr int ColunasDesenho = 3;
constexpr int HelpInformacoesReal = 7228;
constexpr int Nao = 0;

} // namespace

frmInformacoesReal::frmInformacoesReal(QWidget *pai)
    : JanelaOpcoesFicha("frmInformacoesReal", ColunasDesenho, 1, pai) {
    // Every grid key goes to the workers.
    filtraTeclasGrade = false;
    auto *faixa = new QGridLayout;
    // Builds one row, with the label on the left and the pair of options on the right. It returns
    // both because item 18 also needs its label, for the tooltip.
    auto item = [&](int linha, const QString &texto, const QString &nome) {
        auto *rotulo = new QLabel(texto, this);
        faixa->addWidget(rotulo, linha, 0);
        auto *par = new QHBoxLayout;
        // The option numbers 1 and 0 are also the digits that OpcaoClicada stores.
        QButtonGroup *grupo =
            CriaOpcoes(nome, {{1, "Sim"}, {0, QString::fromUtf8("Não")}}, par, this);
        par->addStretch(1);
        faixa->addLayout(par, linha, 1);
        return std::pair{rotulo, grupo};
    };
    optEscrituracao =
        item(0, QString::fromUtf8("16.Escrituração em Meio Magnético:"), "optEscrituracao").second;
    optAlteracao = item(1,
                        QString::fromUtf8("17.Alteração de Capital na Forma dos arts. 22 e 23 da "
                                          "Lei nº 9.249/95:"),
                        "optAlteracao")
                       .second;
    auto [rotulo18, grupo18] =
        item(2,
             QString::fromUtf8(" 18.Opção pela Escrit., no Ativo, da Base de Cálc. Negativa da "
                               "CSLL (MP 1.807/1999, art. 8º):"),
             "OptOpcao");
    // The visible label is abbreviated to save width, so the tooltip spells out more of it.
    rotulo18->setToolTip(QString::fromUtf8("18.Opção pela Escrituração, no Ativo, da Base de "
                                           "Cálculo Negativa da CSLL (MP 1.807/1999, art. 8º):"));
    OptOpcao = grupo18;
    // The band lies under the grid's lines.
    layoutJanela->insertLayout(layoutJanela->indexOf(Picture1) + 1, faixa);
    Carrega();
}

// A group other than the first two gets the field of item 18, so a further group would need its
// own test here.
QString &frmInformacoesReal::Resposta(QButtonGroup *grupo) {
    if (grupo == optEscrituracao)
        return montagem.Linha16Ficha56A;
    if (grupo == optAlteracao)
        return montagem.Linha17Ficha56A;
    return montagem.Linha18Ficha56A;
}

void frmInformacoesReal::MostraRespostas() {
    for (QButtonGroup *grupo : {optAlteracao, optEscrituracao, OptOpcao})
        Seleciona(grupo, Resposta(grupo), Nao);
}

void frmInformacoesReal::Ativada() {
    setProperty("HelpContextID", HelpInformacoesReal);
    MostraRespostas();
}

void frmInformacoesReal::PrimeiraPintura() {
    setFocus();
    MostraRespostas();
    // Twelve lines give 12 * 270 + 270 = 3510 twips.
    DimensionaGrade(montagem.RegConfigFicha.Nu_Max_Linhas * 270 + 270, 8175.119);
    Picture1->setFixedHeight(grade->height() + Twips(70));
    grade->VinculaArray(montagem.ArrayGrid.Linhas());
    grade->PrimeiraLinha();
    VoltaParaGrade(montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1,
                   montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1);
}

void frmInformacoesReal::OpcaoClicada(QButtonGroup *grupo, int indice) {
    // Writes through the reference into montagem: a click on Sim of item 17 leaves "1" in
    // Linha17Ficha56A.
    Resposta(grupo) = QString::number(indice);
}

// The next group must have a chosen option, as the focus goes to the button that OpcaoSelecionada
// returns.
void frmInformacoesReal::EnterNaOpcao(QButtonGroup *grupo) {
    // Item 16 leads to item 17, item 17 to item 18, item 18 to the grid.
    if (grupo == optEscrituracao)
        OpcaoSelecionada(optAlteracao)->setFocus();
    else if (grupo == optAlteracao)
        OpcaoSelecionada(OptOpcao)->setFocus();
    else
        VoltaParaGrade(montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1,
                       montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1);
}

void frmInformacoesReal::GradeFocada() {
    grade->DefineMarcaCelula(true);
}

} // namespace zovi
