/*
 * Filters what enters a line edit before the field itself handles it. eventFilter sorts the events
 * by kind, and text from the keyboard, a paste, the middle button or an input method goes through
 * FiltraTexto. Pastes continue through Insere, which checks the size before it touches the field.
 * Refused characters from keys and pastes end in AvisaRecusa, which beeps and emits Recusado. The
 * helpers at the end turn Qt keys and modifiers into the codes that the special-key rules compare.
 */
#include "widgets/qtFiltroTeclas.h"

#include "platform/caixaMensagem.h"
#include "store/ambiente.h"
#include "store/estadoPrograma.h"
#include "store/filtrosTeclas.h"
#include "store/mensagens.h"
#include "widgets/qtMascaras.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace zovi {

namespace {
const QString RecusaNegativo = QString::fromUtf8("Este campo não admite valor negativo.");
// A value longer than its field.
const QString CodigoTamanhoExcedido = CodigoMensagem("993163");

bool EhCaractereDigitado(const QString &texto) {
    // Control keys (Enter, Tab, Backspace, Ctrl+letter) keep their editing meaning.
    return !texto.isEmpty() && texto[0].unicode() >= 32 && texto[0].unicode() != 127;
}
} // namespace

// The field becomes the filter's parent, so the filter is destroyed with it and never outlives the
// pointer it keeps.
FiltroTeclas::FiltroTeclas(QLineEdit *campoFiltrado, const RegrasTeclas &regrasCampo)
    : QObject(campoFiltrado), campo(campoFiltrado), regras(regrasCampo) {
    // Dropped text would enter by a path that eventFilter does not handle.
    campo->setAcceptDrops(false);
    campo->installEventFilter(this);
}

QString FiltroTeclas::FiltraTexto(const QString &texto, bool *recusou) const {
    QString filtrado;
    bool lacuna = false; // refused characters were left out just before
    bool algum = false;
    for (QChar c : texto) {
        int codigo = c.unicode();
        // The call changes the code in place: 0 means the character is refused, and another value
        // takes its place in the result.
        FiltraTeclaPorTipo(codigo, regras.tipo, regras.separadores, regras.menos);
        if (codigo == 0) {
            lacuna = algum = true;
            continue;
        }
        // A blank after a gap, where the text already has one (or nothing yet), was the gap's.
        if (lacuna && codigo == ' ' && (filtrado.isEmpty() || filtrado.endsWith(' ')))
            continue;
        // A skipped blank leaves the gap open, so a whole run of blanks after refused characters
        // goes too. The first character kept closes it.
        lacuna = false;
        filtrado += QChar(codigo);
    }
    // A gap at the end leaves the blank before it hanging: "Ltda 公司" gives "Ltda", not "Ltda ".
    if (lacuna && filtrado.endsWith(' ') && texto.size() > 1)
        filtrado.chop(1);
    if (recusou)
        *recusou = algum;
    return filtrado;
}

void FiltroTeclas::AvisaRecusa(const QString &original) {
    QApplication::beep();
    // An amount without sign says why its minus went, as the value grids do.
    if (regras.tipo == TipoCampo::Numerico && !regras.menos && original.contains('-'))
        AvisoBarraStatus(RecusaNegativo);
    emit Recusado();
}

void FiltroTeclas::ColaFiltrado() {
    Insere(QApplication::clipboard()->text());
}

bool FiltroTeclas::CabeInteiro(const QString &texto) const {
    if (!campo->inputMask().isEmpty())
        return CabeNaMascara(campo, texto);
    // The insertion replaces the selection, so selected characters do not count. With a maximum of
    // 10 and 8 characters of which 3 are selected, 5 more fit (8 - 3 + 5 = 10) and 6 do not.
    return campo->text().size() - campo->selectedText().size() + texto.size() <= campo->maxLength();
}

void FiltroTeclas::RecusaExcesso() {
    // Amounts are sized by their range.
    const bool valor = regras.tipo == TipoCampo::Numerico && regras.separadores;
    const QString texto =
        valor ? TextoForaDoLimite() : MontaTextoMensagem(TextoMensagem(CodigoTamanhoExcedido));
    MensagemAberta = true;
    MostraCaixa(texto, Caixa::Critico, TituloAplicacao);
    MensagemAberta = false;
    campo->setFocus();
}

// The size is judged on the filtered text, so refused characters take up no room. A paste refused
// for its size ends there, without the beep or the signal. When nothing is left to insert, or the
// field is read-only, refused characters are still announced.
void FiltroTeclas::Insere(const QString &original) {
    bool recusou = false;
    const QString texto = FiltraTexto(original, &recusou);
    if (!texto.isEmpty() && !campo->isReadOnly()) {
        if (!CabeInteiro(texto)) {
            RecusaExcesso();
            return;
        }
        campo->insert(texto);
    }
    if (recusou)
        AvisaRecusa(original);
}

bool FiltroTeclas::TeclaEngolida(const QKeyEvent *evento) const {
    // A paste key pastes as the context menu's Paste does, through the filter.
    if (evento->matches(QKeySequence::Paste))
        return false;
    const int codigo = CodigoTecla(evento->key());
    const int shift = EstadoShift(evento->modifiers());
    // A key unknown to CodigoTecla gives 0 and passes. For the others, a 0 from
    // FiltraTeclasEspeciais means the key is swallowed. The Insert rule holds only for the key
    // without modifiers.
    return (regras.teclasEspeciais && codigo != 0 && FiltraTeclasEspeciais(codigo, shift) == 0) ||
           (regras.teclaInsert && codigo == Tecla::Insert && shift == 0);
}

// True means the key is finished with and the field must not see it. The swallowing rules come
// first, so a key they catch neither pastes nor types.
bool FiltroTeclas::TeclaPressionada(QKeyEvent *evento) {
    if (TeclaEngolida(evento))
        return true;
    if (evento->matches(QKeySequence::Paste)) {
        ColaFiltrado();
        return true;
    }
    if (!EhCaractereDigitado(evento->text()))
        return false;
    bool recusou = false;
    const QString filtrado = FiltraTexto(evento->text(), &recusou);
    // An unchanged character goes on to the field as an ordinary key press. A replaced one is
    // inserted here instead, since the event still carries the old character.
    if (filtrado == evento->text())
        return false;
    if (!filtrado.isEmpty())
        campo->insert(filtrado);
    if (recusou)
        AvisaRecusa(evento->text());
    return true;
}

bool FiltroTeclas::eventFilter(QObject *objeto, QEvent *evento) {
    // The input-method event sent again below comes back through this filter. The flag lets it
    // pass to the field instead of being filtered a second time.
    if (objeto != campo || reenviando)
        return false;
    switch (evento->type()) {
    case QEvent::ShortcutOverride:
        // A swallowed key must not reach the window's shortcuts either.
        if (TeclaEngolida(static_cast<QKeyEvent *>(evento))) {
            // An accepted override makes Qt deliver the key as a KeyPress instead of triggering a
            // shortcut, and the KeyPress case then swallows it.
            evento->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        return TeclaPressionada(static_cast<QKeyEvent *>(evento));
    case QEvent::MouseButtonRelease: {
        // The middle button pastes the selection of the window system.
        auto *mouse = static_cast<QMouseEvent *>(evento);
        QClipboard *areaTransferencia = QApplication::clipboard();
        if (mouse->button() != Qt::MiddleButton || !areaTransferencia->supportsSelection())
            return false;
        // Without a selection the paste goes in at the point clicked and replaces nothing.
        campo->deselect();
        campo->setCursorPosition(campo->cursorPositionAt(mouse->position().toPoint()));
        Insere(areaTransferencia->text(QClipboard::Selection));
        return true;
    }
    case QEvent::ContextMenu: {
        auto *menuEvento = static_cast<QContextMenuEvent *>(evento);
        QMenu *menu = campo->createStandardContextMenu();
        // The menu's paste action is the one wired to the field's own paste.
        for (QAction *acao : menu->actions())
            if (disconnect(acao, &QAction::triggered, campo, &QLineEdit::paste) |
                disconnect(acao, SIGNAL(triggered()), campo, SLOT(paste())))
                connect(acao, &QAction::triggered, this, &FiltroTeclas::ColaFiltrado);
        menu->exec(menuEvento->globalPos());
        // The standard menu belongs to the caller. exec returns only once it has closed, so it can
        // be deleted here.
        delete menu;
        return true;
    }
    case QEvent::InputMethod: {
        auto *metodo = static_cast<QInputMethodEvent *>(evento);
        const QString filtrado = FiltraTexto(metodo->commitString());
        if (filtrado == metodo->commitString())
            return false;
        // The replacement keeps the composition text, attributes and replacement range, so only
        // the committed characters differ. sendEvent returns after the field has handled it, which
        // is why a stack object and a plain flag are enough.
        QInputMethodEvent novo(metodo->preeditString(), metodo->attributes());
        novo.setCommitString(filtrado, metodo->replacementStart(), metodo->replacementLength());
        reenviando = true;
        QCoreApplication::sendEvent(campo, &novo);
        reenviando = false;
        return true;
    }
    default:
        return false;
    }
}

FiltroTeclas *InstalaFiltroTeclas(QLineEdit *campo, const RegrasTeclas &regras) {
    return new FiltroTeclas(campo, regras);
}

// Qt numbers the function keys in sequence, so F3 gives Tecla::F1 + 2. A result of 0 stands for a
// key without a code here, which the callers let pass.
int CodigoTecla(int teclaQt) {
    if (teclaQt >= Qt::Key_F1 && teclaQt <= Qt::Key_F12)
        return Tecla::F1 + (teclaQt - Qt::Key_F1);
    switch (teclaQt) {
    case Qt::Key_Insert:
        return Tecla::Insert;
    case Qt::Key_Cancel:
    case Qt::Key_Pause:
        return Tecla::Interrompe;
    case Qt::Key_Backspace:
        return Tecla::Retrocesso;
    default:
        // Letters and digits have the same codes.
        return (teclaQt >= Qt::Key_0 && teclaQt <= Qt::Key_9) ||
                       (teclaQt >= Qt::Key_A && teclaQt <= Qt::Key_Z)
                   ? teclaQt
                   : 0;
    }
}

int EstadoShift(Qt::KeyboardModifiers modificadores) {
    int estado = 0;
    if (modificadores & Qt::ShiftModifier)
        estado |= Tecla::Shift;
    if (modificadores & Qt::ControlModifier)
        estado |= Tecla::Ctrl;
    if (modificadores & Qt::AltModifier)
        estado |= Tecla::Alt;
    return estado;
}

} // namespace zovi
