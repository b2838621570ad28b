/*
 * Connects a window's inputs to a row, checks an input when the focus leaves it, and handles the
 * keys and buttons around them. Bound inputs are filled from the row; Confirma collects them,
 * writes the row and shows it again. SaidaCampos watches FocusOut and runs the step registered for
 * that input, giving the focus back when the step refuses, while the flag devolvendo keeps one
 * step from starting another. TeclasCadastro sees keys ahead of each input's own filter. An
 * ErroZovi from a step, a write or a closing handler is shown by RelataErro.
 */
#include "widgets/qtVinculoCampos.h"

#include "platform/caixaMensagem.h"
#include "store/erros.h"
#include "store/estadoMontagem.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "store/textoErro.h"
#include "store/registroVinculado.h"
#include "widgets/qtComboCodigos.h"
#include "widgets/qtFiltroTeclas.h"
#include "widgets/qtMascaras.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace zovi {

namespace {

// A bound list keeps here a stored code that it does not hold (a municipality that the list
// of the state lacks): it shows none, and the code stays the field's value until another is
// chosen.
const char *const CodigoForaDaLista = "codigoForaDaLista";

// An input ready for typing as Tab makes it: its text selected, or, under a mask, the cursor at
// its start.
void ProntoParaDigitar(QLineEdit *campo) {
    if (campo->inputMask().isEmpty())
        campo->selectAll();
    else
        campo->home(false);
}

// Esc that no control of a list window took presses Cancelar while a record is edited.
class EscCancela : public QObject {
public:
    EscCancela(QWidget *janela, QPushButton *cancelar) : QObject(janela), cancelar(cancelar) {}

protected:
    bool eventFilter(QObject *, QEvent *evento) override {
        // A visible, enabled Cancelar is the sign that a record is being edited; otherwise Esc
        // goes on untouched.
        if (evento->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent *>(evento)->key() != Qt::Key_Escape || !cancelar->isVisible() ||
            !cancelar->isEnabled())
            return false;
        evento->accept();
        cancelar->click();
        return true;
    }

private:
    QPushButton *cancelar;
};

} // namespace

// The row is kept by reference and must outlive this object.
VinculoCampos::VinculoCampos(RegistroVinculado &registroVinculado, QObject *pai)
    : SaidaCampos(pai), registro(registroVinculado) {}

void VinculoCampos::Vincula(QLineEdit *campo, const QString &coluna) {
    ligacoes.append({campo, coluna});
    MostraCampo(ligacoes.last());
}

void VinculoCampos::Vincula(QComboBox *lista, const QString &coluna) {
    ligacoes.append({lista, coluna});
    MostraCampo(ligacoes.last());
}

void SaidaCampos::AoSair(QWidget *campo, std::function<bool()> passo) {
    passos.insert(campo, std::move(passo));
    campo->installEventFilter(this);
}

QString VinculoCampos::Texto(const QWidget *campo) {
    if (const auto *texto = qobject_cast<const QLineEdit *>(campo))
        return TextoSemMascara(texto);
    // A list with nothing chosen answers the code kept in its property, so Coleta writes an
    // unlisted code back instead of blanking the column.
    if (const auto *lista = qobject_cast<const QComboBox *>(campo))
        return lista->currentIndex() < 0 ? lista->property(CodigoForaDaLista).toString()
                                         : CodigoCombo(lista);
    return {};
}

void VinculoCampos::MostraCampo(const Ligacao &ligacao) {
    if (!ligacao.campo)
        return;
    const QVariant valor = registro.Valor(ligacao.coluna);
    const QString texto = valor.isNull() ? QString() : valor.toString();
    if (Texto(ligacao.campo) == texto)
        return;
    // The earlier state is put back rather than false, because a change handler may call Mostra
    // while an outer one is still running.
    const bool antes = mostrando;
    mostrando = true;
    // For a list, a code that is found clears the kept one; a code that is not found is kept, so
    // Texto still equals the column.
    if (auto *entrada = qobject_cast<QLineEdit *>(ligacao.campo.data()))
        entrada->setText(texto);
    else if (auto *lista = qobject_cast<QComboBox *>(ligacao.campo.data()))
        lista->setProperty(CodigoForaDaLista,
                           SelecionaCodigoCombo(lista, texto) ? QString() : texto);
    mostrando = antes;
}

void VinculoCampos::Mostra() {
    for (const auto &ligacao : ligacoes)
        MostraCampo(ligacao);
}

void VinculoCampos::Mostra(QWidget *campo) {
    for (const auto &ligacao : ligacoes)
        if (ligacao.campo == campo)
            MostraCampo(ligacao);
}

void VinculoCampos::Coleta() {
    // An input already destroyed leaves a null pointer, and its column is not written.
    for (const auto &ligacao : ligacoes)
        if (ligacao.campo)
            registro.DefineValor(ligacao.coluna, Texto(ligacao.campo));
}

bool VinculoCampos::Confirma() {
    if (MensagemAberta)
        return false;
    Coleta();
    bool gravou = false;
    try {
        gravou = registro.Grava();
    } catch (const ErroZovi &erro) {
        RelataErro(erro);
    }
    // Runs after a failure too, so the inputs show the row as Grava left it.
    Mostra();
    return gravou;
}

void VinculoCampos::RelataErro(const ErroZovi &erro) {
    MostraCaixa(QString::number(erro.Numero) + "\r\n" + TextoDoErro(erro.Numero, erro.Descricao),
                Caixa::Critico, TituloAplicacao);
}

// The window must have no layout yet, since one is set here. The layouts make the widgets
// descendants of the window, which owns them; the returned struct owns nothing. Both button panels
// share one row, and neither is hidden here.
JanelaLista MontaJanelaLista(QWidget *janela, QLabel *titulo, QWidget *painel, QTableView *grade) {
    JanelaLista j;
    const auto painelBotoes = [janela](const char *nome) {
        auto *p = new QWidget(janela);
        p->setObjectName(nome);
        new QHBoxLayout(p);
        return p;
    };
    // Enter on a focused button presses it, as Space does.
    const auto botao = [](QWidget *p, const char *texto, const char *nome) {
        auto *botao = new QPushButton(texto, p);
        botao->setObjectName(nome);
        botao->setAutoDefault(true);
        p->layout()->addWidget(botao);
        return botao;
    };
    j.panInclAltExc = painelBotoes("panInclAltExc");
    j.cmdIncluir = botao(j.panInclAltExc, "&Incluir", "cmdIncluir");
    j.cmdAlterar = botao(j.panInclAltExc, "Al&terar", "cmdAlterar");
    j.cmdExcluir = botao(j.panInclAltExc, "E&xcluir", "cmdExcluir");
    j.pancmdOkCancel = painelBotoes("pancmdOkCancel");
    j.cmdOk = botao(j.pancmdOkCancel, "&Ok", "cmdOk");
    j.cmdCancelar = botao(j.pancmdOkCancel, "&Cancelar", "cmdCancelar");
    // The filter sits on the window, which gets an Esc only after the focused control has ignored
    // it.
    janela->installEventFilter(new EscCancela(janela, j.cmdCancelar));

    j.PicGrid = new QWidget(janela);
    j.PicGrid->setObjectName("PicGrid");
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->horizontalHeader()->setStretchLastSection(true);
    grade->verticalHeader()->hide();
    auto *layoutGrade = new QVBoxLayout(j.PicGrid);
    layoutGrade->setContentsMargins(0, 0, 0, 0);
    layoutGrade->addWidget(grade);

    auto *layout = new QVBoxLayout(janela);
    layout->addWidget(titulo);
    layout->addWidget(painel);
    auto *linhaBotoes = new QHBoxLayout;
    linhaBotoes->addStretch();
    linhaBotoes->addWidget(j.panInclAltExc);
    linhaBotoes->addWidget(j.pancmdOkCancel);
    layout->addLayout(linhaBotoes);
    layout->addWidget(j.PicGrid, 1);
    return j;
}

void ExecutaRelatandoErro(const std::function<void()> &acao) {
    try {
        acao();
    } catch (const ErroZovi &erro) {
        VinculoCampos::RelataErro(erro);
    }
}

bool SaidaCampos::Sai(QWidget *campo) {
    const auto passo = passos.constFind(campo);
    if (passo == passos.constEnd())
        return true;
    // While a step runs (it may show a box or move the focus) no other step starts.
    devolvendo = true;
    // Stays true when the step throws, so after a reported error the focus is free to go.
    bool aceito = true;
    try {
        aceito = (*passo)();
    } catch (const ErroZovi &erro) {
        VinculoCampos::RelataErro(erro);
    }
    if (aceito) {
        if (recusado == campo)
            recusado = nullptr;
    } else {
        // Marked even when the focus cannot be given back; LiberaFoco compares the mark with the
        // focused input.
        recusado = campo;
        // Not while the verification or the print of the sheet runs over the window.
        if (campo->isEnabled() && campo->isVisible() && !MensagemAberta && !MontagemOculta)
            campo->setFocus(Qt::OtherFocusReason);
    }
    devolvendo = false;
    return aceito;
}

bool SaidaCampos::LiberaFoco() {
    QWidget *foco = QApplication::focusWidget();
    // An input that refused and has the focus back answers false without its step running again.
    if (recusado && foco == recusado)
        return false;
    if (foco && passos.contains(foco))
        return Sai(foco);
    return true;
}

bool SaidaCampos::eventFilter(QObject *objeto, QEvent *evento) {
    // The result is false on every path, so the input still does its own focus handling, after the
    // step has run.
    if (evento->type() != QEvent::FocusOut || suspensa || devolvendo || MensagemAberta)
        return false;
    // A box or a menu over the window takes the focus for a moment: the input is not left.
    const Qt::FocusReason razao = static_cast<QFocusEvent *>(evento)->reason();
    if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason)
        return false;
    auto *campo = qobject_cast<QWidget *>(objeto);
    if (!campo || !passos.contains(campo))
        return false;
    // The input Tab goes to already holds the focus. A box the step shows hands the focus back
    // to it on the window's reactivation, which selects nothing: it is made ready for typing
    // as Tab makes it, or what is typed next would be added to the text it holds.
    QPointer<QLineEdit> destino;
    if (razao == Qt::TabFocusReason || razao == Qt::BacktabFocusReason)
        destino = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // The step may have moved the focus or destroyed the target, hence the guarded pointer and the
    // last test. The window's own focusWidget is asked because the window may not be active at
    // that moment.
    if (Sai(campo) && destino && destino != campo && destino->window()->focusWidget() == destino)
        ProntoParaDigitar(destino);
    return false;
}

namespace {

// Two letters, typed in capitals whatever the keyboard gives.
class ValidadorSigla : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &texto, int &) const override {
        // The text is changed in place, so "sp" becomes "SP" before the test; accented capitals
        // lie outside A to Z and are refused. Empty text and a single letter are accepted too.
        texto = texto.toUpper();
        for (QChar c : texto)
            if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
                return Invalid;
        return texto.size() <= 2 ? Acceptable : Invalid;
    }
};

// One object filters the inputs and lists of the window. A key is tested in order: swallowed keys
// first, then paste, then Enter as Tab; whatever is left goes on unchanged.
class TeclasCadastro : public QObject {
public:
    TeclasCadastro(QObject *pai, RegrasCadastro regrasJanela)
        : QObject(pai), regras(std::move(regrasJanela)) {
        for (QWidget *lista : regras.listas)
            listas.append(lista);
    }

    // A list, check box or grid (or the grid's viewport) of the window.
    QWidget *Lista(QObject *objeto) const {
        for (const QPointer<QWidget> &lista : listas) {
            if (!lista)
                continue;
            // A scroll area gets mouse events on its viewport and keys on itself, so both count as
            // the same list.
            const auto *area = qobject_cast<const QAbstractScrollArea *>(lista.data());
            if (objeto == lista || (area && objeto == area->viewport()))
                return lista;
        }
        return nullptr;
    }

    static void EnviaEsc(QWidget *alvo) {
        // sendEvent delivers at once, so the event can live on the stack. It comes back through
        // this filter when the target is watched, and Esc passes; a widget that ignores it hands
        // it to its parent.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(alvo, &esc);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override {
        const QEvent::Type tipo = evento->type();
        const bool mouse = tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonRelease ||
                           tipo == QEvent::MouseButtonDblClick;
        // Only widgets in listas are held back here; an input that is not among them keeps its
        // context menu.
        if (QWidget *lista = mouse || tipo == QEvent::ContextMenu ? Lista(objeto) : nullptr) {
            if (tipo == QEvent::ContextMenu)
                return true;
            // The press sends Esc; the release and a double click are swallowed without another.
            if (static_cast<QMouseEvent *>(evento)->button() == Qt::RightButton) {
                if (tipo == QEvent::MouseButtonPress)
                    EnviaEsc(lista);
                return true;
            }
        }
        if (tipo != QEvent::KeyPress && tipo != QEvent::ShortcutOverride &&
            tipo != QEvent::KeyRelease)
            return false;
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        // Drops flags such as the keypad's, which would spoil the exact comparisons below.
        const Qt::KeyboardModifiers mods =
            tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const int k = tecla->key();
        const bool interrompe = regras.janelaRegistros && mods == Qt::ControlModifier &&
                                (k == Qt::Key_Pause || k == Qt::Key_Cancel);
        // Of the F4 combinations only plain Alt+F4 passes: Ctrl+F4 and Alt+Shift+F4 are swallowed.
        // F1 is outside the range.
        const bool engolida = (k >= Qt::Key_F2 && k <= Qt::Key_F12 &&
                               !(k == Qt::Key_F4 && mods == Qt::AltModifier)) ||
                              k == Qt::Key_Menu || interrompe;
        if (engolida) {
            // ShortcutOverride comes before the key press: accepting it stops Qt from firing a
            // shortcut for that key, and the press that follows is swallowed in turn.
            evento->accept();
            // Esc goes out on the release alone, as the same key also arrives here as a press. It
            // goes to whichever watched widget got the key, text inputs included.
            if (k == Qt::Key_Menu && regras.janelaRegistros && tipo == QEvent::KeyRelease)
                if (auto *alvo = qobject_cast<QWidget *>(objeto))
                    EnviaEsc(alvo);
            return true;
        }
        if (tipo != QEvent::KeyPress)
            return false;
        // Every paste key pastes as the context menu's Paste does, through the field's filter.
        if (tecla->matches(QKeySequence::Paste) && regras.aoColar) {
            regras.aoColar();
            return false;
        }
        // A grid keeps its Enter, while drop-down lists and check boxes move on like text inputs.
        // For a widget outside listas the cast gets null and answers null.
        const bool grade =
            tipo == QEvent::KeyPress && qobject_cast<QAbstractScrollArea *>(Lista(objeto));
        if (regras.enterTab && !grade && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
            if (auto *campo = qobject_cast<QWidget *>(objeto)) {
                // The focus moves with the Tab reason, so SaidaCampos treats it as a real Tab.
                // Enter itself ends here and presses no default button.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QApplication::sendEvent(campo, &tab);
            }
            return true;
        }
        return false;
    }

private:
    RegrasCadastro regras;
    QList<QPointer<QWidget>> listas; // they may go before the window
};

} // namespace

void DefineCampoTexto(QLineEdit *campo, int tamanho) {
    campo->setMaxLength(tamanho);
}

void DefineCampoDigitos(QLineEdit *campo, int tamanho) {
    campo->setMaxLength(tamanho);
    // With tamanho 4 the pattern is [0-9]{0,4}, so an empty field is accepted. The field owns the
    // validator.
    campo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString("[0-9]{0,%1}").arg(tamanho)), campo));
}

void DefineCampoMascara(QLineEdit *campo, const QString &mascara) {
    DefineMascara(campo, mascara);
}

void DefineCampoSigla(QLineEdit *campo) {
    campo->setMaxLength(2);
    campo->setValidator(new ValidadorSigla(campo));
}

void InstalaTeclasCadastro(QWidget *janela, const QList<CampoFiltrado> &campos,
                           const RegrasCadastro &regras) {
    // The filter keeps its own copy of the rules and is owned by the window. The pointers in
    // campos and listas are used unchecked, so none may be null.
    auto *teclas = new TeclasCadastro(janela, regras);
    for (const auto &c : campos) {
        if (!c.tipo.isEmpty())
            InstalaFiltroTeclas(c.campo, {c.tipo, c.separadores, false, false, false});
        // Installed last, so the window sees each key before the input's own filter.
        c.campo->installEventFilter(teclas);
    }
    for (QWidget *lista : regras.listas) {
        lista->installEventFilter(teclas);
        if (auto *area = qobject_cast<QAbstractScrollArea *>(lista))
            area->viewport()->installEventFilter(teclas);
    }
}

void VinculoCampos::Encerra(const std::function<void()> &consultaSaida,
                            const std::function<void()> &saida) {
    if (encerrado)
        return;
    // Suspended first, because closing the window takes the focus from its inputs and would start
    // their steps.
    Suspende(true);
    ExecutaRelatandoErro(consultaSaida);
    // Set between the two handlers: the first still sees Encerrado() false, the second sees it
    // true. An ErroZovi in the first is reported and does not keep the second from running.
    encerrado = true;
    ExecutaRelatandoErro(saida);
}

} // namespace zovi
