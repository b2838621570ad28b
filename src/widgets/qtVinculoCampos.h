#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace zovi {

class ErroZovi;
class RegistroVinculado;

// The steps that run when the focus leaves a window's inputs (their validation): a step that
// answers false keeps the focus in its input. A box or a menu taking the focus for a moment
// does not count as leaving.
class SaidaCampos : public QObject {
    Q_OBJECT
public:
    explicit SaidaCampos(QObject *pai = nullptr) : QObject(pai) {}

    void AoSair(QWidget *campo, std::function<bool()> passo);
    // Before a button acts: false when the focus stays in an input that has just refused to be
    // left, or that refuses now (the button got no focus, as a shortcut gives none).
    bool LiberaFoco();
    // Steps do not run while suspended (the window is closing).
    void Suspende(bool suspenso) { suspensa = suspenso; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool Sai(QWidget *campo);

    QHash<const QWidget *, std::function<bool()>> passos;
    QPointer<QWidget> recusado;
    bool devolvendo = false;
    bool suspensa = false;
};

// Binds a window's inputs to the columns of a bound row. The inputs show the row; a commit
// collects what they hold, writes the row through its validation step and shows it again.
class VinculoCampos : public SaidaCampos {
    Q_OBJECT
public:
    VinculoCampos(RegistroVinculado &registro, QObject *pai = nullptr);

    // A text input (a masked one keeps only the digits in the column) or a code list.
    void Vincula(QLineEdit *campo, const QString &coluna);
    void Vincula(QComboBox *lista, const QString &coluna);

    // Every input shows its column's value (pending edits included); inputs that already show
    // it are left alone.
    void Mostra();
    void Mostra(QWidget *campo);
    // True while Mostra is changing the inputs.
    bool Mostrando() const { return mostrando; }
    // The value that an input holds, as the column keeps it.
    static QString Texto(const QWidget *campo);
    // Takes what every input holds into the row's edits.
    void Coleta();

    // The commit: unless a message box is up, the inputs' values are written through the row's
    // validation step and the row is shown again. True when the row was written. A database
    // error is reported to the user and answers false.
    bool Confirma();

    // Reports a failed write with its number and description.
    static void RelataErro(const ErroZovi &erro);

    // The window's closing, once: no step runs any more, then its query-unload and unload
    // handlers run with their errors reported.
    void Encerra(const std::function<void()> &consultaSaida, const std::function<void()> &saida);
    bool Encerrado() const { return encerrado; }

private:
    struct Ligacao {
        QPointer<QWidget> campo;
        QString coluna;
    };
    void MostraCampo(const Ligacao &ligacao);

    RegistroVinculado &registro;
    QList<Ligacao> ligacoes;
    bool mostrando = false;
    bool encerrado = false;
};

// A list edited one record at a time: the title, the entry panel, the buttons Incluir, Alterar
// and Excluir on one panel and Ok and Cancelar on another that takes its place while a record is
// edited, and the grid (choosing whole rows) on its own panel below, taking the rest. Enter on a
// focused button presses it; Ok and Cancelar answer Alt+O and Alt+C, and Esc that no control
// takes presses Cancelar while a record is edited.
struct JanelaLista {
    QWidget *PicGrid;
    QWidget *panInclAltExc;
    QWidget *pancmdOkCancel;
    QPushButton *cmdIncluir, *cmdAlterar, *cmdExcluir, *cmdOk, *cmdCancelar;
};
JanelaLista MontaJanelaLista(QWidget *janela, QLabel *titulo, QWidget *painel, QTableView *grade);

// Runs a handler of a window: a database error is reported to the user instead of escaping
// into the event loop.
void ExecutaRelatandoErro(const std::function<void()> &acao);

// The kinds of characters the registration inputs take: any character, digits only, a mask
// ("9" a digit, "\" a fixed separator), or the two letters of a state in capitals.
void DefineCampoTexto(QLineEdit *campo, int tamanho);
void DefineCampoDigitos(QLineEdit *campo, int tamanho);
void DefineCampoMascara(QLineEdit *campo, const QString &mascara);
void DefineCampoSigla(QLineEdit *campo);

// The keys of a registration window, seen before its inputs: F2 to F12 are swallowed (Alt+F4
// passes), a paste key (Ctrl+V, Shift+Insert) runs aoColar first and then pastes as the context
// menu's Paste does, the context-menu key is swallowed; with enterTab, Enter moves on as Tab
// does. The record-list windows (janelaRegistros) swallow Ctrl+Break too and list their
// drop-down lists, check boxes and grid in listas: those take the same keys, and their right
// button and the context-menu key send Esc instead of opening a menu.
struct RegrasCadastro {
    std::function<void()> aoColar;
    bool enterTab = false;
    bool janelaRegistros = false;
    QList<QWidget *> listas;
};
// Each input also filters what is typed or pasted into it by its kind ("" none).
struct CampoFiltrado {
    QLineEdit *campo;
    QString tipo;
    bool separadores = false;
};
void InstalaTeclasCadastro(QWidget *janela, const QList<CampoFiltrado> &campos,
                           const RegrasCadastro &regras);

} // namespace zovi
