/*
 * Keeps each month's calculation basis in step with a grid of monthly estimates. Two radio buttons
 * mirror montagem.aFormaCalculoMensal for the month of the current cell: moving the cell updates
 * the buttons, and clicking a button stores the basis, after a question where one applies, and
 * recalculates the column when the basis is switched. The event filter moves the focus between
 * grid and buttons by keyboard. The handlers share mudandoColuna, set while code is changing the
 * buttons, and primeiraPintura, which holds them back during the first paint.
 */
#include "sheets/screens/windows/frmGenericoEstimativa.h"

#include "platform/caixaMensagem.h"
#include "sheets/engine/colunasPeriodo.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/screens/navegacaoGrade.h"
#include "sheets/screens/windows/qtGradeValores.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoMontagem.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "store/perfilFicha.h"
#include "store/transportes.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace zovi {

namespace {

constexpr int ColunasDesenho = 14;
constexpr int LinhasCabecalho = 6;
constexpr int LinhasLimite = 11;
const QString ReceitaBruta = "0";
const QString Balanco = "1";
// The window serves both estimates: the income tax's (sheet 11) and the CSLL's (sheet 16).
bool DoImpostoDeRenda() {
    return ColunasDoCodigo(FichaCorrente).estimativa == Estimativa::ImpostoDeRenda;
}

// The transported field that carries the month's basis: 6 on sheet 11, 4 on sheet 16.
int CampoForma() {
    return DoImpostoDeRenda() ? 6 : 4;
}

bool SituacaoNormal() {
    return RegDeclaracao.In_Situacao_Declaracao.texto() == "0";
}

} // namespace

frmGenericoEstimativa::frmGenericoEstimativa(QWidget *pai)
    : JanelaGradeFicha("frmGenericoEstimativa", ColunasDesenho, 1, false, pai) {
    lblForma = new QLabel(this);
    lblForma->setObjectName("lblForma");
    QFont arial("Arial");
    arial.setPointSizeF(8.25);
    lblForma->setFont(arial);
    QPalette azul = lblForma->palette();
    azul.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    lblForma->setPalette(azul);
    grupo = new QButtonGroup(this);
    const char *textos[2] = {"Com Base na &Receita Bruta e Acréscimos",
                             "Com Base em &Balanço ou Balancete de Suspensão ou Redução"};
    auto *opcoes = new QVBoxLayout;
    opcoes->addWidget(lblForma);
    for (int i = 0; i < 2; ++i) {
        Optbaserecbruta[i] = new QRadioButton(QString::fromUtf8(textos[i]), this);
        Optbaserecbruta[i]->setObjectName(QString("Optbaserecbruta%1").arg(i));
        Optbaserecbruta[i]->installEventFilter(this);
        grupo->addButton(Optbaserecbruta[i], i);
        opcoes->addWidget(Optbaserecbruta[i]);
    }
    Optbaserecbruta[0]->setChecked(true);
    layoutJanela->insertLayout(1, opcoes);
    // idClicked comes from a click, not from setChecked, so MostraBaseDoMes and the reverts after
    // a cancelled question do not run the handler.
    connect(grupo, &QButtonGroup::idClicked, this, &frmGenericoEstimativa::Optbaserecbruta_Click);
    grade->Valores()->installEventFilter(this);
    // Lets the grid hand the focus to an option by name and index. The result is false for another
    // name or when FocaOpcao cannot set the focus.
    grade->focaControle = [this](const QString &nome, int indice) {
        return nome == "Optbaserecbruta" && FocaOpcao(indice);
    };
    // The options follow the month of the current cell.
    connect(grade, &QtGradeValores::ColunaCorrenteMudou, this, [this] {
        if (MontagemOculta || primeiraPintura)
            return;
        mudandoColuna = true;
        MostraBaseDoMes();
        mudandoColuna = false;
    });

    montagem.UltimaColunaRegras = RegrasPendentes;
    grade->DefineLinhasCabecalho(LinhasCabecalho);
    Carrega();
    lblForma->setText(QString::fromUtf8("FORMA DE DETERMINAÇÃO DA BASE DE CÁLCULO") +
                      (DoImpostoDeRenda() ? " DO IMPOSTO DE RENDA" : " DA CSLL"));
}

// Heights are in twips. Twelve lines with three or more columns on sheet 11 give 12 * 322 + 422 =
// 4286 plus the horizontal scroll bar, and 200 more on sheet 16. Ten lines give 10 * 270 + 270 =
// 2970 with fewer than three columns and 10 * 322 + 644 = 3864 otherwise.
void frmGenericoEstimativa::TamanhoGrid_Estimativa() {
    const int linhas = montagem.RegConfigFicha.Nu_Max_Linhas;
    const double h = ParaTwips(grade->AlturaBarraHorizontal());
    double altura;
    if (linhas > LinhasLimite)
        altura = linhas * 322 + 422 + (DoImpostoDeRenda() ? 0 : 200) +
                 (montagem.RegConfigFicha.Nu_Max_Colunas >= 3 ? h : 0);
    else if (montagem.RegConfigFicha.Nu_Max_Colunas < 3)
        altura = linhas * 270 + 270;
    else
        altura = linhas * 322 + 644;
    DimensionaGrade(altura, 8175.119);
    Picture1->setFixedHeight(grade->height() + Twips(70));
}

// The caption is written only for a left column from 2 on whose month has an entry in aMeses;
// otherwise the heading stays as it is.
void frmGenericoEstimativa::LegendaMes() {
    const int l = grade->ColunaEsquerda();
    const int mes = MesEsquerda();
    if (l >= 2 && mes >= 0 && mes < aMeses.size())
        grade->LegendaColuna(l, aMeses[mes].trimmed());
}

// The clamp to 0..12 bounds the index that MostraBaseDoMes and the click handler use on
// aFormaCalculoMensal.
int frmGenericoEstimativa::MesCorrente() const {
    return std::clamp(Mes_Da_Coluna(montagem, grade->ColunaCorrente(), FichaCorrente), 0, 12);
}

// Only "1" selects the balance sheet; any other text, an empty one included, shows gross revenue.
void frmGenericoEstimativa::MostraBaseDoMes() {
    const QString &base = montagem.aFormaCalculoMensal[MesCorrente()];
    Optbaserecbruta[base == Balanco ? 1 : 0]->setChecked(true);
}

void frmGenericoEstimativa::PrimeiraPintura() {
    setFocus();
    grade->Foca();
    grade->VinculaArray(montagem.ArrayGrid.Linhas());
    grade->PrimeiraLinha();
    grade->DefineColunaCorrente(montagem.RegConfigFicha.Nu_Pri_Col_Captacaocol1);
    grade->DefineLinhaCorrente(montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1);
    TamanhoGrid_Estimativa();
    RodaRegras(MesEsquerda(), 2);
    // The ColunaCorrenteMudou handler returns early while primeiraPintura is set, so the options
    // get the starting cell's basis here.
    mudandoColuna = true;
    MostraBaseDoMes();
    mudandoColuna = false;
    LegendaMes();
}

void frmGenericoEstimativa::ColunaEsquerdaMudou() {
    mudandoColuna = true;
    // With column 0 or 1 at the left edge, options and caption stay as they are; the rules below
    // run all the same.
    if (grade->ColunaEsquerda() > 1) {
        MostraBaseDoMes();
        grade->DefineMarcaCelula(true);
        LegendaMes();
    }
    mudandoColuna = false;
    RodaRegras(MesEsquerda(), grade->ColunaEsquerda());
    grade->DefineMarcaCelula(true);
    grade->Foca();
    grade->Atualiza();
}

// Each branch asks and recalculates only when the stored basis is the opposite one. An empty basis
// is therefore replaced without a question, and a click on the basis already stored asks nothing
// and just returns the cursor to the base line.
void frmGenericoEstimativa::Optbaserecbruta_Click(int indice) {
    grade->ReentraLinha();
    if (ignoraClique) {
        ignoraClique = false;
        return;
    }
    if (primeiraPintura || mudandoColuna) {
        mudandoColuna = false;
        return;
    }
    grade->DefineMarcaCelula(false);
    // The basis is the current cell's month's; the question names it.
    const int coluna = grade->ColunaCorrente();
    const int mes = MesCorrente();
    const QString nomeMes = aMeses.value(mes).trimmed();
    const int pergunta = Caixa::OkCancela + Caixa::Pergunta;
    const bool ficha11 = DoImpostoDeRenda();
    if (indice == 0) {
        if (montagem.aFormaCalculoMensal[mes] == Balanco) {
            MensagemHabilitada = true;
            // The message depends on situation and sheet: on sheet 11 a normal declaration uses
            // 110010 and any other situation 110015.
            const QString codigo = SituacaoNormal() ? (ficha11 ? "110010" : "160020")
                                                    : (ficha11 ? "110015" : "160025");
            if (ExibeMensagem(codigo, pergunta, {}, nomeMes) == Caixa::RespCancela) {
                // Cancelling puts the mark back on the stored basis, which has not been changed
                // yet.
                Optbaserecbruta[1]->setChecked(true);
                return;
            }
            montagem.aFormaCalculoMensal[mes] = ReceitaBruta;
            grade->Atualiza();
            // The later months carry the month's figures, as after an edit of its column.
            Recalcula_Coluna_Editada(montagem, FichaCorrente, coluna);
        }
        montagem.aFormaCalculoMensal[mes] = ReceitaBruta;
        grade->DefineLinhaCorrente(montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1);
        GravaTransporteMemoria(
            montagem.aTransportes, FichaCorrente, int16_t(CampoForma()), int16_t(mes),
            int16_t(Coluna_Valor_Da_Coluna(montagem, coluna, Periodicidade::Mensal)), ReceitaBruta);
    } else {
        if (montagem.aFormaCalculoMensal[mes] == ReceitaBruta) {
            MensagemHabilitada = true;
            // Only a normal declaration is asked here; in any other situation the && skips
            // ExibeMensagem and the change goes ahead.
            if (SituacaoNormal() && ExibeMensagem(ficha11 ? "110020" : "160030", pergunta, {},
                                                  nomeMes) == Caixa::RespCancela) {
                Optbaserecbruta[0]->setChecked(true);
                return;
            }
            // Stored before the recalculation, which receives montagem and so finds the new basis
            // in it.
            montagem.aFormaCalculoMensal[mes] = Balanco;
            grade->Atualiza();
            Recalcula_Coluna_Editada(montagem, FichaCorrente, coluna);
        }
        montagem.aFormaCalculoMensal[mes] = Balanco;
        grade->DefineLinhaCorrente(montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1);
    }
    grade->Atualiza();
}

// The index is clamped to the two buttons. A hidden or disabled button gives false and leaves
// focus and cell mark untouched.
bool frmGenericoEstimativa::FocaOpcao(int indice) {
    QRadioButton *opcao = Optbaserecbruta[std::clamp(indice, 0, 1)];
    if (!opcao->isVisible() || !opcao->isEnabled())
        return false;
    opcao->setFocus();
    grade->DefineMarcaCelula(false);
    return true;
}

void frmGenericoEstimativa::FocaGrade() {
    // The cursor comes back to the base line of the month whose basis the options show.
    grade->Foca();
    grade->DefineLinhaCorrente(montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1);
    grade->DefineMarcaCelula(true);
}

bool frmGenericoEstimativa::eventFilter(QObject *objeto, QEvent *evento) {
    const bool atalho = evento->type() == QEvent::ShortcutOverride;
    if (evento->type() != QEvent::KeyPress && !atalho)
        return JanelaGradeFicha::eventFilter(objeto, evento);
    auto *tecla = static_cast<QKeyEvent *>(evento);
    const bool alt = tecla->modifiers() & Qt::AltModifier;
    if (objeto == grade->Valores()) {
        // Alt+R, Alt+B and Alt+I reach the month's basis; in the grid they are not the options'
        // own shortcuts, which would choose a basis at once.
        if (alt &&
            (tecla->key() == Qt::Key_R || tecla->key() == Qt::Key_B || tecla->key() == Qt::Key_I)) {
            // Accepting the ShortcutOverride makes Qt deliver the combination to the grid as a
            // KeyPress instead of firing the button's mnemonic; that second event then moves the
            // focus without choosing a basis.
            if (atalho)
                evento->accept();
            else
                FocaOpcao(montagem.aFormaCalculoMensal[MesCorrente()].toInt());
            return true;
        }
        return false;
    }
    // From here on the object is an option. Acting on the override as well would run FocaGrade for
    // Tab before its KeyPress arrives.
    if (atalho)
        return false;
    // F2 to F12 stop here, while F1 still goes on to the option.
    if (tecla->key() >= Qt::Key_F2 && tecla->key() <= Qt::Key_F12)
        return true;
    // Tab, Shift+Tab and Enter lead back to the grid; Shift+Enter and the remaining keys are left
    // to the button.
    if (tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab ||
        ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
         !(tecla->modifiers() & Qt::ShiftModifier))) {
        FocaGrade();
        return true;
    }
    return false;
}

} // namespace zovi
