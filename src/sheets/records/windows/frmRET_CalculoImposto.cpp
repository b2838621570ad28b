/*
 * Edits the plans of the RET sheet, pairing each plan's own fields with a grid of calculated
 * values. The grid shows montagem, a sheet the window owns: the engine lays it out once, and the
 * plan's lines are then loaded into it or saved from it. Three resource boxes decide which parts
 * are open: a click stores the box in the record, VerificaCampo19 works out the consequences, and
 * Aplica puts them on screen. Browsing shows the stored plan of the current row, while editing
 * shows the record being typed, so most methods ask familia.Editando() first.
 */
#include "sheets/records/windows/frmRET_CalculoImposto.h"

#include "platform/caixaMensagem.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/records/planosRET.h"
#include "sheets/screens/windows/qtGradeValores.h"
#include "shell/estadoComandos.h"
#include "store/coresCampos.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "widgets/qtFormularios.h"
#include "widgets/qtVinculoCampos.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace zovi {

namespace {
constexpr int ColunasDesenho = 14;
// This width and the next are in twips, and go through Twips() before they are used as column
// widths.
constexpr double LarguraDescricaoEdicao = 8129.764;
constexpr double LarguraColunaValor = 1679.811;
// Record columns behind the three boxes; CaixaDe maps each name to its box.
const QString Fisica = "In_Pessoa_Fisica";
const QString Juridica = "In_Pessoa_Juridica";
const QString Imune = "In_Pessoa_Imune";
} // namespace

frmRET_CalculoImposto::frmRET_CalculoImposto(QWidget *parent)
    : JanelaRegistros(std::make_unique<PlanosRET>(),
                      "Ficha 19 - Cálculo do Imposto de Renda pelo RET - Apuração por Plano ou "
                      "Conjunto de Planos e FAPI",
                      "RE01", parent),
      ret(static_cast<PlanosRET &>(familia)) {
    setObjectName("frmRET_CalculoImposto");
    ModoRET = EstadoEdicao::Grid;
    TDBTNo_Identificacao_Plano =
        CriaCampo("TDBTNo_Identificacao_Plano", "No_Identificacao_Plano", Entrada::Texto, 60);
    TDBNNu_Planos = CriaCampo("TDBNNu_Planos", "Nu_Planos", Entrada::Digitos, 4);
    chkIn_Pessoa_Fisica = new QCheckBox("Pessoas Físicas", Picture3);
    chkIn_Pessoa_Fisica->setObjectName("chkIn_Pessoa_Fisica");
    chkIn_Pessoa_Juridica = new QCheckBox("Pessoa(s) Jurídica(s)", Picture3);
    chkIn_Pessoa_Juridica->setObjectName("chkIn_Pessoa_Juridica");
    chkIn_Pessoa_Imune = new QCheckBox("Pessoa(s) Jurídica(s) Imune(s)", Picture3);
    chkIn_Pessoa_Imune->setObjectName("chkIn_Pessoa_Imune");
    Picture2 = new QFrame(Picture3);
    Picture2->setObjectName("Picture2");
    TDBMNu_CNPJ_Patrocinador =
        CriaCampo("TDBMNu_CNPJ_Patrocinador", "Nu_CNPJ_Patrocinador", Entrada::Digitos, 14);
    // Being inside Picture2, the field is enabled and disabled with the frame, which is how Aplica
    // locks it.
    TDBMNu_CNPJ_Patrocinador->setParent(Picture2);
    auto *patrocinador = new QVBoxLayout(Picture2);
    patrocinador->setContentsMargins(0, 0, 0, 0);
    patrocinador->addWidget(new QLabel("CNPJ do Principal Patrocinador/FAPI", Picture2));
    patrocinador->addWidget(TDBMNu_CNPJ_Patrocinador);

    Picture1 = new QFrame(Picture3);
    Picture1->setObjectName("Picture1");
    TDBGrid1 = new QtGradeValores(montagem, ColunasDesenho, 2, 1, Picture1);
    TDBGrid1->setObjectName("TDBGrid1");
    auto *valores = new QVBoxLayout(Picture1);
    valores->setContentsMargins(0, 0, 0, 0);
    valores->addWidget(TDBGrid1);
    // Lets the grid hand the focus to a control of this window by object name. The answer is false
    // when no such control exists or it is disabled, so the grid can tell that the focus did not
    // move.
    TDBGrid1->focaControle = [this](const QString &nome, int) {
        QWidget *alvo = findChild<QWidget *>(nome);
        if (!alvo || !alvo->isEnabled())
            return false;
        alvo->setFocus();
        return true;
    };

    QGridLayout *layout = LayoutPainel();
    layout->addWidget(new QLabel("Identificação do Plano/Conjunto de Planos/FAPI", Picture3), 0, 0);
    layout->addWidget(TDBTNo_Identificacao_Plano, 1, 0);
    layout->addWidget(new QLabel("Número de Planos", Picture3), 0, 1);
    layout->addWidget(TDBNNu_Planos, 1, 1);
    layout->addWidget(new QLabel("Plano/Conjunto de Planos/FAPI com Recursos de: ", Picture3), 2,
                      0);
    auto *caixas = new QHBoxLayout;
    caixas->addWidget(chkIn_Pessoa_Fisica);
    caixas->addWidget(chkIn_Pessoa_Juridica);
    caixas->addWidget(chkIn_Pessoa_Imune);
    layout->addLayout(caixas, 3, 0);
    layout->addWidget(Picture2, 2, 1, 2, 1);
    layout->addWidget(Picture1, 4, 0, 1, 2);

    grade->setObjectName("TDBGRET_CALCULO");
    DefineColunasGrade(
        {{"No_Identificacao_Plano", "Identificação do Plano/Conjunto de Planos/FAPI"},
         {"Nu_Planos", "Número de Planos"},
         {"In_Pessoa_Fisica", "Recursos de Pessoas Físicas"},
         {"In_Pessoa_Juridica", "Recursos de Pessoas Jurídicas"},
         {"In_Pessoa_Imune", "Recursos de Pessoas Jurídicas Imunes"},
         {"Nu_CNPJ_Patrocinador", "CNPJ do Principal Patrocinador/FAPI"}});

    connect(chkIn_Pessoa_Fisica, &QCheckBox::clicked, this,
            [this] { chkRecursos_Click(chkIn_Pessoa_Fisica); });
    connect(chkIn_Pessoa_Imune, &QCheckBox::clicked, this,
            [this] { chkRecursos_Click(chkIn_Pessoa_Imune); });
    connect(chkIn_Pessoa_Juridica, &QCheckBox::clicked, this,
            [this] { ExecutaRelatandoErro([this] { chkIn_Pessoa_Juridica_Click(); }); });

    // The sheet engine lays the grid out (no row of the sheet is loaded); the plan fills it.
    ExecutaRelatandoErro([this] { Configura_Ficha(montagem, TDBGrid1); });
    // The description starts at its full width; AoTerminarEdicao, at the end of this constructor,
    // narrows it for browsing.
    TDBGrid1->DefineLarguraColuna(0, Twips(LarguraDescricaoEdicao));
    // Resizing matters only during an edit, because the browsing width does not depend on the
    // width of the window.
    vigiaGrade = new AoRedimensionar(this, [this] {
        if (familia.Editando())
            AlargaDescricao();
    });
    TDBGrid1->installEventFilter(vigiaGrade);
    Conclui();
    // Puts the window in its browsing state. It must follow the engine's layout, since the
    // browsing width is worked out from the column count in montagem.
    AoTerminarEdicao();
}

QWidget *frmRET_CalculoImposto::PrimeiroCampo() const {
    return TDBTNo_Identificacao_Plano;
}

// A name other than the first two falls to the last box, so callers must pass one of the three
// constants.
QCheckBox *frmRET_CalculoImposto::CaixaDe(const QString &coluna) const {
    return coluna == Fisica     ? chkIn_Pessoa_Fisica
           : coluna == Juridica ? chkIn_Pessoa_Juridica
                                : chkIn_Pessoa_Imune;
}

// Ticks the boxes from the record being edited, or else from the current row of the list. With
// neither, the value stays an invalid QVariant, which reads as false and unticks the box.
void frmRET_CalculoImposto::MostraCaixas() {
    const int linha = LinhaCorrente();
    for (const QString &coluna : {Fisica, Juridica, Imune}) {
        QVariant valor;
        if (familia.Editando())
            valor = familia.Valor(coluna);
        else if (linha >= 0)
            valor = familia.Lista().record(linha).value(coluna);
        // The click handlers are not run by setChecked, which does not raise clicked; the blocker
        // silences the box's other signals as well.
        const QSignalBlocker bloqueio(CaixaDe(coluna));
        CaixaDe(coluna)->setChecked(valor.toBool());
    }
}

// Opens or locks the value grid and the sponsor's frame. A locked sponsor field is also emptied,
// so that no number remains in a field the user cannot reach.
void frmRET_CalculoImposto::Aplica(bool ativa, bool patrocinador) {
    Picture1->setEnabled(ativa);
    Picture2->setEnabled(patrocinador);
    if (!patrocinador)
        TDBMNu_CNPJ_Patrocinador->clear();
    TDBGrid1->Atualiza();
}

// During an edit the boxes are not passed on, so the record is what counts and a handler must
// store its box before calling this. While browsing, the ticks on screen are passed instead.
void frmRET_CalculoImposto::VerificaCampo19(bool ObterDados) {
    ExecutaRelatandoErro([this, ObterDados] {
        const PlanosRET::Recursos r =
            familia.Editando()
                ? ret.VerificaCampo19(montagem, ObterDados)
                : PlanosRET::VerificaCampo19(montagem, chkIn_Pessoa_Fisica->isChecked(),
                                             chkIn_Pessoa_Juridica->isChecked(),
                                             chkIn_Pessoa_Imune->isChecked(), ObterDados);
        Aplica(r.grade, r.patrocinador);
    });
}

// Serves the individuals and the immune entities only. The choice below treats whatever is not
// chkIn_Pessoa_Fisica as Imune, so the legal entities' box needs its own handler.
void frmRET_CalculoImposto::chkRecursos_Click(QCheckBox *caixa) {
    if (!familia.Editando())
        return;
    familia.DefineValor(caixa == chkIn_Pessoa_Fisica ? Fisica : Imune, caixa->isChecked() ? 1 : 0);
    VerificaCampo19(true);
}

// Legal entities: while a plan is changed, switching its lines on or off is confirmed once.
void frmRET_CalculoImposto::chkIn_Pessoa_Juridica_Click() {
    const QString agora = chkIn_Pessoa_Juridica->isChecked() ? "1" : "0";
    if (!familia.Editando()) {
        juridicaAnterior = agora;
        return;
    }
    // juridicaAnterior is the last state accepted, so the question is raised only by a real change
    // from it.
    if (agora != juridicaAnterior) {
        // An existing plan asks from the first switch. A new plan lets its first switch through
        // unasked, but the flag is set below, so the next switch asks.
        if (confirmaJuridica) {
            MensagemHabilitada = true;
            if (ExibeMensagem(agora == "0" ? "190010" : "190020",
                              Caixa::OkCancela | Caixa::Pergunta, {}, {}, {}, {}, {},
                              ModoRET) == Caixa::RespCancela) {
                // Cancelling reverses the click: a box just unticked has agora "0" and is ticked
                // again. The record and juridicaAnterior were not touched yet, so nothing else has
                // to be undone.
                const QSignalBlocker bloqueio(chkIn_Pessoa_Juridica);
                chkIn_Pessoa_Juridica->setChecked(agora == "0");
                return;
            }
        }
        confirmaJuridica = true;
        juridicaAnterior = agora;
    }
    familia.DefineValor(Juridica, agora.toInt());
    VerificaCampo19(true);
}

// The boxes are filled before anything is derived from them: juridicaAnterior is read from the box
// itself, so it would be stale if MostraCaixas came later.
void frmRET_CalculoImposto::AoIniciarEdicao() {
    MostraCaixas();
    for (QCheckBox *caixa : {chkIn_Pessoa_Fisica, chkIn_Pessoa_Juridica, chkIn_Pessoa_Imune})
        caixa->setEnabled(true);
    confirmaJuridica = familia.Alterando();
    juridicaAnterior = chkIn_Pessoa_Juridica->isChecked() ? "1" : "0";
    AlargaDescricao();
    VerificaCampo19(true);
}

// Takes one value column's width off the description for each sheet column beyond two. With
// Nu_Max_Colunas at 5 that is 8129.764 - 3 x 1679.811 = 3090.331 twips. The max keeps a sheet of
// fewer than two columns from making the description wider than the edit width.
int frmRET_CalculoImposto::LarguraDescricaoNavegando() const {
    const int colunas = std::max(0, montagem.RegConfigFicha.Nu_Max_Colunas - 2);
    return Twips(LarguraDescricaoEdicao - colunas * LarguraColunaValor);
}

// While a plan is typed the description widens to its twips, as far as a value column, with the
// scroll bar, stays in sight beside it; never narrower than while browsing.
void frmRET_CalculoImposto::AlargaDescricao() {
    const QTableView *fixa = TDBGrid1->Fixa();
    const QTableView *valores = TDBGrid1->Valores();
    // What the fixed part needs besides the description: its other columns and its frame.
    const int outras = fixa->width() - fixa->columnWidth(0);
    // The first quarter's column from the start of the values, and the frame and scroll bar.
    const int coluna = valores->horizontalHeader()->sectionPosition(PrimeiraColunaValor) +
                       valores->columnWidth(PrimeiraColunaValor) + valores->width() -
                       valores->viewport()->width();
    const int navegando = LarguraDescricaoNavegando();
    const int livre = TDBGrid1->width() - outras - coluna;
    // If browsing takes 200 and the edit width is 540, then 300 free gives 300, 100 gives 200 and
    // 700 gives 540. The inner max keeps the upper limit from falling below the lower one, which
    // std::clamp does not allow.
    TDBGrid1->DefineLarguraColuna(
        0, std::clamp(livre, navegando, std::max(navegando, Twips(LarguraDescricaoEdicao))));
}

// Undoes what AoIniciarEdicao opened and widened, then lets AoMudarLinha show the stored plan
// again in place of what was typed.
void frmRET_CalculoImposto::AoTerminarEdicao() {
    for (QCheckBox *caixa : {chkIn_Pessoa_Fisica, chkIn_Pessoa_Juridica, chkIn_Pessoa_Imune})
        caixa->setEnabled(false);
    TDBGrid1->DefineLarguraColuna(0, LarguraDescricaoNavegando());
    TDBGrid1->DefineColunaEsquerda(2);
    AoMudarLinha();
}

// The value grid shows the plan of the current row, as stored.
void frmRET_CalculoImposto::AoMudarLinha() {
    // During an edit montagem holds the values being typed, and loading a stored plan would
    // overwrite them.
    if (familia.Editando())
        return;
    MostraCaixas();
    juridicaAnterior = chkIn_Pessoa_Juridica->isChecked() ? "1" : "0";
    const qint64 seq = familia.SeqDaLinha(LinhaCorrente());
    if (seq != 0) {
        // The current plan is set before the load, because the load is given the sheet to fill but
        // not which plan to read.
        SeqPlanoCorrente = seq;
        PlanosRET::RET_CarregaLinhasPlano(montagem);
        TDBGrid1->Atualiza();
    } else {
        // With no plan in the row the boxes are all unticked, and the grid and the sponsor's frame
        // follow from that.
        VerificaCampo19(true);
    }
}

void frmRET_CalculoImposto::ColetaPropria() {
    // The cell being typed goes in first.
    TDBGrid1->EncerraEdicao();
    // The lines are taken from montagem and not from the grid, hence the need to close the cell
    // editor beforehand.
    ExecutaRelatandoErro([this] { ret.RET_GravaLinhasPlano(montagem); });
}

// The grid goes before the sheet it shows, which is this class's member.
frmRET_CalculoImposto::~frmRET_CalculoImposto() {
    // The watcher goes first because its callback works on the grid. Both are deleted by hand
    // since Qt would destroy child widgets only after this class's members, montagem among them,
    // were gone.
    delete vigiaGrade;
    delete TDBGrid1;
}

} // namespace zovi
