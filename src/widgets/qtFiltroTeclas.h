#pragma once

#include <QObject>
#include <QString>

class QKeyEvent;
class QLineEdit;

namespace zovi {

// What a field lets through: typed and pasted characters by the field's kind (no kind: all),
// and, for the record-list and special-sheet windows, the Insert key and the special keys (the
// paste keys pass: they paste as the context menu does).
struct RegrasTeclas {
    QString tipo;
    bool separadores = false;
    bool menos = false;
    bool teclaInsert = false;
    bool teclasEspeciais = false;
};

// Event filter over one input field. Typed characters, pasted text (keyboard, context menu or
// middle button) and input-method text pass through the same character filter; drops are
// refused. A paste goes in whole or not at all: one that the field's size or mask would cut is
// refused with the size message (the range message in an amount field) and the field keeps its
// value.
class FiltroTeclas : public QObject {
    Q_OBJECT
public:
    FiltroTeclas(QLineEdit *campo, const RegrasTeclas &regras);

    const RegrasTeclas &Regras() const { return regras; }
    void DefineRegras(const RegrasTeclas &novas) { regras = novas; }
    // The text with refused characters left out and the kind's replacements made; a pasted
    // text also loses the blanks that the refused characters leave ("Empresa 公司 Ltda" gives
    // "Empresa Ltda"). *recusou tells whether any character was refused.
    QString FiltraTexto(const QString &texto, bool *recusou = nullptr) const;

signals:
    // A typed or pasted character was refused; the user has heard a beep.
    void Recusado();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool TeclaEngolida(const QKeyEvent *evento) const;
    bool TeclaPressionada(QKeyEvent *evento);
    void ColaFiltrado();
    void Insere(const QString &texto);
    bool CabeInteiro(const QString &texto) const;
    void RecusaExcesso();
    void AvisaRecusa(const QString &original);

    QLineEdit *campo;
    RegrasTeclas regras;
    bool reenviando = false;
};

// Installs the filter on the field (the field owns it) and returns it.
FiltroTeclas *InstalaFiltroTeclas(QLineEdit *campo, const RegrasTeclas &regras);

// The key code of the original's key-down events for a Qt key, and its shift state.
int CodigoTecla(int teclaQt);
int EstadoShift(Qt::KeyboardModifiers modificadores);

} // namespace zovi
