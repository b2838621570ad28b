/*
 * Shows the result grid of one company abroad under a band with its name, type and country. The
 * constructor builds the band with bare captions, loads the sheet and then completes the captions
 * from the company's record. The first painting sizes the grid by its row count, binds the array
 * and puts the cursor on the first input cell, and saving goes through Grava_Ficha_Corrente.
 */
#include "sheets/screens/windows/frmLE_Resultado.h"

#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gravacaoFicha.h"
#include "sheets/screens/lucroExterior.h"
#include "sheets/screens/windows/qtGradeValores.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"

#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace zovi {

namespace {

constexpr int ColunasDesenho = 14;
constexpr int LinhasLimite = 26;

} // namespace

frmLE_Resultado::frmLE_Resultado(QWidget *pai)
    : JanelaGradeFicha("frmLE_Resultado", ColunasDesenho, 1, false, pai) {
    // The company's band above the grid.
    auto *empresa = new QFrame(this);
    empresa->setObjectName("Picture2");
    auto *faixa = new QVBoxLayout(empresa);
    faixa->setContentsMargins(0, 0, 0, 0);
    QFont sans("MS Sans Serif");
    sans.setPointSizeF(8.25);
    sans.setBold(true);
    const char *rotulos[3] = {"Nome da Empresa:  ", "Tipo de Empresa:  ", "País:  "};
    for (int i = 0; i < 3; ++i) {
        lblEmpresa[i] = new QLabel(QString::fromUtf8(rotulos[i]), empresa);
        lblEmpresa[i]->setObjectName(QString("lblEmpresa%1").arg(i));
        lblEmpresa[i]->setFont(sans);
        QPalette azul = lblEmpresa[i]->palette();
        azul.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
        lblEmpresa[i]->setPalette(azul);
        faixa->addWidget(lblEmpresa[i]);
    }
    layoutJanela->insertWidget(1, empresa);
    Carrega();
    const EmpresaExterior dados =
        LeEmpresaExterior(RegDeclaracao.In_Declaracao, SeqEmpresaCorrente);
    lblEmpresa[0]->setText(lblEmpresa[0]->text() + dados.nome);
    lblEmpresa[1]->setText(lblEmpresa[1]->text() + NomeTipoEmpresa(dados.tipo));
    lblEmpresa[2]->setText(lblEmpresa[2]->text() + dados.pais);
}

// Heights are in twips and depend on the row count. Up to 26 rows the grid grows with them: 20
// rows and fewer than 3 columns give 20 * 290 + 180 = 5980. From 27 rows the row count no longer
// counts, and the width gives up the vertical scroll bar's share.
void frmLE_Resultado::TamanhoGrid_UmaCol() {
    const int linhas = montagem.RegConfigFicha.Nu_Max_Linhas;
    const double h = ParaTwips(grade->AlturaBarraHorizontal());
    const double w = ParaTwips(grade->Valores()->verticalScrollBar()->sizeHint().width());
    const bool umPeriodo = montagem.RegConfigFicha.Nu_Max_Colunas < 3;
    if (linhas > LinhasLimite) {
        DimensionaGrade(umPeriodo ? 7250 : h + 6975, 8205.1655 - w);
        Picture1->setFixedHeight(grade->height() + Twips(70));
    } else if (umPeriodo) {
        DimensionaGrade(linhas * 290 + 180, 8160.3784);
        // The picture is lower than the grid here, so the subtraction is held at zero for a very
        // small grid.
        Picture1->setFixedHeight(std::max(grade->height() - Twips(240), 0));
    } else {
        DimensionaGrade(h + linhas * 275 + 150, 8160.3784);
        Picture1->setFixedHeight(grade->height() + Twips(70));
    }
}

void frmLE_Resultado::PrimeiraPintura() {
    TamanhoGrid_UmaCol();
    setFocus();
    grade->Foca();
    // Binding resets the model and drops the current cell, so the cursor is placed after it.
    grade->VinculaArray(montagem.ArrayGrid.Linhas());
    grade->PrimeiraLinha();
    grade->DefineColunaCorrente(montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1);
    grade->DefineLinhaCorrente(montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1);
}

// The rows with the company's net profit, as a menu command saves them.
void frmLE_Resultado::Grava() {
    Grava_Ficha_Corrente();
}

} // namespace zovi
