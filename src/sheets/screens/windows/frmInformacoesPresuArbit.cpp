/*
 * Shows a grid of two value columns with a choice of bookkeeping above it. The choice is kept in
 * montagem.Escrituracao56B as the option's index plus one: clicks write it, and MostraEscrituracao
 * reads it back on activation and on the first paint. For arbitrated profit the strip with the
 * choice is hidden instead. The first paint sizes and binds the grid before the cursor goes into
 * it.
 */
#include "sheets/screens/windows/frmInformacoesPresuArbit.h"

#include "sheets/engine/estadoFicha.h"
#include "sheets/screens/windows/qtGradeValores.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>

namespace zovi {

namespace {

constexpr int ColunasDesenho = 4;
const QString LucroArbitrado = "3";

QString Forma() {
    return RegDeclaracao.In_Forma_Tributacao.texto();
}

} // namespace

frmInformacoesPresuArbit::frmInformacoesPresuArbit(QWidget *pai)
    : JanelaOpcoesFicha("frmInformacoesPresuArbit", ColunasDesenho, 2, pai) {
    // Label and options share this parent, so disabling and hiding it takes the whole strip away
    // at once.
    PicEscrituracao = new QWidget(this);
    PicEscrituracao->setObjectName("PicEscrituracao");
    auto *faixa = new QHBoxLayout(PicEscrituracao);
    faixa->setContentsMargins(0, 0, 0, 0);
    faixa->addWidget(new QLabel(QString::fromUtf8("Escrituração:"), PicEscrituracao));
    OptLivroContabil =
        CriaOpcoes("OptLivroContabil", {{0, "Livro Caixa"}, {1, QString::fromUtf8("Contábil")}},
                   faixa, PicEscrituracao);
    faixa->addStretch(1);
    layoutJanela->insertWidget(1, PicEscrituracao);

    // The design's headings over the two value columns: the year before and the declaration's.
    grade->LegendaDivisao(1, "Ano");
    grade->LegendaColuna(2, "Imediatamente Anterior");
    grade->LegendaColuna(3, QString::fromUtf8("da Declaração"));
    grade->DefineLinhasCabecalho(2);
    Carrega();
}

void frmInformacoesPresuArbit::MostraEscrituracao() {
    if (Forma() == LucroArbitrado) {
        // Under Lucro Arbitrado there is no bookkeeping to choose.
        PicEscrituracao->setEnabled(false);
        PicEscrituracao->hide();
        Seleciona(OptLivroContabil, {}, -1);
        return;
    }
    // Option d - 1 for a stored digit d; nothing chosen leaves the options as they are.
    bool ok = false;
    // The digit 1 selects option 0, Livro Caixa, and 2 selects option 1, Contábil. Empty text
    // fails toInt and 0 fails d > 0, so neither reaches Seleciona.
    const int d = montagem.Escrituracao56B.trimmed().toInt(&ok);
    if (ok && d > 0)
        Seleciona(OptLivroContabil, QString::number(d - 1), -1);
}

void frmInformacoesPresuArbit::Ativada() {
    setProperty("HelpContextID", ContextoAjudaFicha);
    MostraEscrituracao();
}

void frmInformacoesPresuArbit::PrimeiraPintura() {
    setFocus();
    MostraEscrituracao();
    // Ten lines give 10 * 270 + 270 = 2970 twips.
    DimensionaGrade(montagem.RegConfigFicha.Nu_Max_Linhas * 270 + 270, 8175.119);
    Picture1->setFixedHeight(grade->height() + Twips(70));
    grade->VinculaArray(montagem.ArrayGrid.Linhas());
    grade->PrimeiraLinha();
    VoltaParaGrade(montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1,
                   montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1);
}

void frmInformacoesPresuArbit::OpcaoClicada(QButtonGroup *, int indice) {
    // The inverse of the reading in MostraEscrituracao: Contábil, index 1, is stored as "2".
    montagem.Escrituracao56B = QString::number(indice + 1);
}

void frmInformacoesPresuArbit::EnterNaOpcao(QButtonGroup *) {
    VoltaParaGrade(2, 0);
}

void frmInformacoesPresuArbit::GradeFocada() {
    grade->DefineMarcaCelula(true);
}

} // namespace zovi
