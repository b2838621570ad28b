/*
 * Reads, writes and checks masked text fields position by position and keeps their caret where
 * typing can go. PosicoesMascara parses the mask into typed and literal positions, and the other
 * helpers use that result to index the field's displayed text. DefineMascara sets the mask and
 * gives the field one event filter, which parses the current mask at each use, so a later change
 * of mask needs no new filter.
 */
#include "widgets/qtMascaras.h"

#include "store/mascarasExibicao.h"
#include "store/textos.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace zovi {

// The mask is set before the text, because a masked field fits what it is given into its mask. The
// length is taken after trimming, so 11 characters with blanks around them count as a CPF.
void MascaraCnpjCpf(const QString &texto, QLineEdit *campo) {
    const QString aparado = AparaBrancos(texto);
    if (aparado.size() == 14) {
        DefineMascara(campo, MascaraEntrada::CNPJ);
        campo->setText(texto);
    } else if (aparado.size() == 11) {
        DefineMascara(campo, MascaraEntrada::CPF);
        campo->setText(aparado.left(11));
    }
}

namespace {

// One position of an input mask: a typed character or a literal.
struct PosicaoMascara {
    bool entrada;
    QChar literal;
};

// A ";" ends the mask proper, the case marks and "!" take no position, and a backslash makes the
// next character a literal. So 99\/99;_ gives five positions, the third a literal "/".
QList<PosicaoMascara> PosicoesMascara(const QString &mascara) {
    static const QString CaracteresEntrada = "AaNnXx90DdHhBb#";
    QList<PosicaoMascara> posicoes;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara[i];
        if (c == QLatin1Char(';'))
            break;
        if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('!'))
            continue;
        if (c == QLatin1Char('\\') && i + 1 < mascara.size())
            posicoes.append({false, mascara[++i]});
        else
            posicoes.append({CaracteresEntrada.contains(c), c});
    }
    return posicoes;
}

} // namespace

QList<int> PosicoesDigitadas(const QString &mascara) {
    QList<int> digitadas;
    const QList<PosicaoMascara> posicoes = PosicoesMascara(mascara);
    for (qsizetype i = 0; i < posicoes.size(); ++i)
        if (posicoes[i].entrada)
            digitadas.append(int(i));
    return digitadas;
}

// Positions from the caret on count as free even when filled, and literals in the text cost
// nothing. With the mask 99/99 and the caret at 3, "1/2" needs two positions and finds two, while
// "123" needs three and does not fit. Without a mask only an empty text fits.
bool CabeNaMascara(const QLineEdit *campo, const QString &texto) {
    const QList<PosicaoMascara> posicoes = PosicoesMascara(campo->inputMask());
    QString literais;
    for (const PosicaoMascara &p : posicoes)
        if (!p.entrada)
            literais += p.literal;
    const int inicio = campo->hasSelectedText() ? campo->selectionStart() : campo->cursorPosition();
    qsizetype livres = 0;
    for (qsizetype i = inicio; i < posicoes.size(); ++i)
        livres += posicoes[i].entrada ? 1 : 0;
    qsizetype digitados = 0;
    for (const QChar c : texto)
        digitados += literais.contains(c) ? 0 : 1;
    return digitados <= livres;
}

QString ValorMascarado(const QLineEdit *campo) {
    // text() leaves out the blanks, which would shift the indexes; displayText keeps them, so
    // 99/99 showing "12/ 4" gives "12 4".
    const QString texto = campo->displayText();
    QString valor;
    for (int i : PosicoesDigitadas(campo->inputMask()))
        if (i < texto.size())
            valor += texto[i];
    return valor;
}

void DefineValorMascarado(QLineEdit *campo, const QString &valor) {
    // An equal value is not set again, so the caret stays where it is.
    if (ValorMascarado(campo) == valor)
        return;
    QString texto;
    qsizetype proximo = 0;
    // Missing characters become blanks and surplus ones are dropped: "12 4" under 99/99 is set as
    // "12/ 4".
    for (const PosicaoMascara &p : PosicoesMascara(campo->inputMask()))
        texto +=
            p.entrada ? (proximo < valor.size() ? valor[proximo++] : QLatin1Char(' ')) : p.literal;
    campo->setText(texto);
}

namespace {

constexpr char NomeCursorMascara[] = "CursorMascara";

// The first typed position still blank; -1 when every one holds a character.
int PrimeiraEmBranco(const QLineEdit *campo) {
    const QString texto = campo->displayText();
    for (int i : PosicoesDigitadas(campo->inputMask()))
        if (i < texto.size() && texto[i] == QLatin1Char(' '))
            return i;
    return -1;
}

// Keeps a masked field's caret where typing can go: a mask refuses what is typed at its end.
class CursorMascara : public QObject {
public:
    explicit CursorMascara(QLineEdit *campoMascarado)
        : QObject(campoMascarado), campo(campoMascarado) {
        setObjectName(NomeCursorMascara);
        campo->installEventFilter(this);
        // Reported after the field's own focus handling, which puts a Tab's caret on the first
        // typed position.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *atual) {
            if (atual == campo)
                VaiPara(PosicaoLivre(campo));
        });
        // A text set by the program leaves the caret at the end.
        connect(campo, &QLineEdit::textChanged, this, [this] {
            if (campo->cursorPosition() >= campo->displayText().size())
                VaiPara(PrimeiraEmBranco(campo));
        });
    }

protected:
    bool eventFilter(QObject *, QEvent *evento) override {
        if (evento->type() != QEvent::KeyPress)
            return false;
        const QString texto = static_cast<QKeyEvent *>(evento)->text();
        // Only the caret moves here; the key then goes on to the field, which inserts it there.
        // With a selection nothing moves, as typing replaces the selected text.
        if (!texto.isEmpty() && texto[0].isPrint() && !campo->hasSelectedText() && DepoisDaUltima())
            VaiPara(PrimeiraEmBranco(campo));
        return false;
    }

private:
    // No typed position at or after the caret.
    bool DepoisDaUltima() const {
        const QList<int> posicoes = PosicoesDigitadas(campo->inputMask());
        return !posicoes.isEmpty() && campo->cursorPosition() > posicoes.last();
    }
    void VaiPara(int posicao) {
        // A position of -1 means that no blank is left, and a field whose mask was removed still
        // has this filter; both leave the caret alone.
        if (posicao >= 0 && !campo->inputMask().isEmpty())
            campo->setCursorPosition(posicao);
    }

    QLineEdit *campo;
};

} // namespace

int PosicaoLivre(const QLineEdit *campo) {
    if (campo->inputMask().isEmpty())
        return -1;
    const int livre = PrimeiraEmBranco(campo);
    return livre >= 0 ? livre : PosicoesDigitadas(campo->inputMask()).value(0, -1);
}

void DefineMascara(QLineEdit *campo, const QString &mascara) {
    campo->setInputMask(mascara);
    // MascaraCnpjCpf may set a mask on the same field many times; the search by name keeps it to
    // one filter, which the field owns.
    if (!campo->findChild<QObject *>(NomeCursorMascara, Qt::FindDirectChildrenOnly))
        new CursorMascara(campo);
}

QString TextoSemMascara(const QLineEdit *campo) {
    QString texto = campo->text();
    if (!campo->inputMask().isEmpty())
        for (const char *separador : {".", "/", "-"})
            RemoveCaractere(texto, separador);
    return texto;
}

} // namespace zovi
