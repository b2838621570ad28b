#pragma once

#include "app/navegacaoArvore.h"
#include "shell/arvoreFichas.h"
#include "store/ambiente.h"
#include "store/erros.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QFrame;
class QIcon;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace zovi {

// The main window: menus, toolbar, status panels, the folder panel and the area that holds the
// one open sheet window. Every dialog command runs under one protocol (leave editing, close the
// declaration's windows, disable the shell, run the dialog, rebuild the shell and reopen the
// declaration that is still current).
class MDIZovi : public QMainWindow, public AmbienteShell {
    Q_OBJECT

public:
    explicit MDIZovi(QWidget *parent = nullptr);
    ~MDIZovi() override;

    // Finishes the start-up: opens the database, checks its version, recovers interrupted
    // operations, loads the dictionaries and unloads the splash window.
    void Form_Load(QWidget *abertura = nullptr);

    // Shows the window within the screen: maximized on a small screen.
    void MostraNaTela();

    // Status panels.
    void MostraPaineisStatus();
    void LimpaPaineisStatus();
    void MostraDadosBarraStatus() override;
    // A passing notice at the right of the status bar (what was printed and where), cleared
    // after a while.
    void MostraAviso(const QString &texto) override;

    // The sheet window: at most one, shown in the central area.
    QWidget *JanelaFicha() const;
    void MostraJanelaFicha(QWidget *janela);
    void FechaFichasAbertas();
    // Removes the sheet windows without closing them: nothing of theirs is saved.
    void DescartaFichasAbertas();

    // Commits the edit in progress on the sheet window. A failed save is shown (the edit stays
    // in the grid) and gives false.
    bool Atualiza_Campos();
    void FechaAmbienteDeclaracao();
    void AbreAmbienteDeclaracao(int reabre);

    // Menu, toolbar and shell states.
    void HabilitaMenusPrincipais(bool habilita);
    void HabilitaBotoesBarra(bool habilita);
    void HabilitaAmbiente(bool habilita) override;
    void DevolveFocoPasta() override;
    void EstadoMenusSemDeclaracao(int declaracoes);
    void EstadoBotoesSemDeclaracao(int declaracoes);
    void EstadoMenusComDeclaracao();
    void EstadoBotoesComDeclaracao();

    // Menu items by name, toolbar buttons by number (2 to 14), top menus by name.
    QAction *Item(const QString &nome) const;
    QAction *Botao(int numero) const;
    QMenu *Menu(const QString &nome) const;
    // True when the item is enabled and so are the menus above it.
    bool ItemDisponivel(const QAction *item) const;

    // The commands.
    void mnuNova_Decla_Click();
    void mnuAbrir_Decla_Click();
    void mnuImportar_Decla_Click();
    void mnuFechar_Decla_Click();
    void mnuExcluir_Decla_Click();
    void mnuVerif_Pend_Click();
    void mnuGravar_Disq_Click();
    void mnuTrans_Internet_Click();
    void mnuImpr_Decla_Click();
    void mnuImpr_FichaCorrente_Click();
    void mnuImpr_Recibo_Click();
    void mnuConfig_Impr_Click();
    void mnuSair_Click();
    void mnuCopia_Seguranca_Click();
    void mnuRecup_Seguranca_Click();
    void mnuConteudo_Click();
    void mnuAcessoInternet_Click();
    void mnuSobre_Click();
    void Toolbar1_ButtonClick(int botao);
    void Toolbar1_ButtonMenuClick(int item);

    // Folder panel: one button and one tree of sheets per folder.
    QPushButton *cmdForms(int pasta) const { return botoesPastas[pasta]; }
    QTreeWidget *trvForms(int pasta) const { return arvores[pasta]; }
    // The node of that index (from 1, in the order the nodes were added), or null.
    QTreeWidgetItem *No(int pasta, int indice) const;
    // The folder whose tree is shown, -1 when none.
    int PastaVisivel() const;
    void AbrePasta(int pasta);
    void SelecionaFichaInicial(int modo);
    void AbreFichaSelecionada(int pasta);
    void RegistraCliqueNo(int pasta, QTreeWidgetItem *no);
    // A click on the node, or Enter or Space on it: the node chosen and its sheet opened.
    void EscolheNo(int pasta, QTreeWidgetItem *no);
    void TrataDuploCliqueNo(int pasta);
    void ExpandeGrupoPasta(const QString &texto, int pasta);
    void AtualizaNosFilhos(int pasta, int ultima, int modo) override;
    void AtualizaTextoNoFilho(const QString &entrada, const QString &texto) override;
    void SelecionaNoPasta(int pasta, int no) override;

protected:
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void MontaMenus();
    void MontaBarra();
    void MontaPaineis();
    void Timer1_Timer();

    // The protocol's steps 1 to 4, and 6 and 7. A sheet that cannot be saved stops the command
    // before its window closes: the failure is shown, the edit stays and IniciaComando is false.
    bool IniciaComando();
    void EncerraComando(bool restauraCopia, bool reabre);
    void ConfirmaEdicaoCelula();
    // The cell committed and the open sheet saved, in mode "Menu"; false, back in editing with
    // the failure shown, when the sheet cannot be saved.
    bool ConfirmaEGravaFicha();
    // Saves the open value-grid sheet before its window closes; false, with the failure shown,
    // when it cannot be saved.
    bool GravaFichaAntesDeFechar();
    void MostraFalhaGravacaoFicha(const ErroZovi &erro);
    // After an error that no handler of a command took: the shell usable again, with the open
    // sheet's declaration or with none.
    void RetomaAposErro();
    // Runs the work of a command, a folder or a node; an error no handler took is shown and
    // the shell taken back (RetomaAposErro).
    void ExecutaRetomando(const std::function<void()> &acao);
    // Atualiza_Campos without its message: the error of a failed save, if any.
    std::optional<ErroZovi> GravaEdicaoEmCurso();
    static void EnviaTecla(QWidget *destino, int tecla);
    void ImprimeFichaCorrente(bool declaracaoCompleta, bool pelaBarra);

    // Folder panel steps of the protocol.
    void MontaPastas();
    void MontaArvoreFichas();
    void LimpaArvores();
    void OcultaPainelPastas();
    void GuardaSelecaoArvore();
    void EsqueceSelecaoArvore();
    void HabilitaPastas(bool habilita);
    bool FiltraEventoPastas(QObject *objeto, QEvent *evento);

    // Folder panel and trees.
    void ArrumaPastas();
    int IndiceDoNo(int pasta, const QTreeWidgetItem *no) const;
    void SincronizaArvore(int pasta);
    void SincronizaArvores();
    void MostraJanelaDaFicha();
    void VoltaAoNoDaFichaAberta(int pasta);

    QHash<QString, QAction *> itens;
    QHash<QString, QMenu *> menus;
    QHash<const QAction *, QMenu *> menuDoItem;
    QHash<int, QAction *> botoes;
    QToolBar *Toolbar1 = nullptr;
    QFrame *panCnpj = nullptr;
    QFrame *panSituacao = nullptr;
    QFrame *panRazao = nullptr;
    QLabel *lblCnpj = nullptr;
    QLabel *lblSituacao = nullptr;
    QLabel *lblRazao = nullptr;
    QLabel *lblAviso = nullptr;
    QFrame *picTreeView = nullptr;
    QWidget *areaFichas = nullptr;
    QVBoxLayout *layoutFichas = nullptr;
    QTimer *Timer1 = nullptr;
    QList<QPointer<QWidget>> janelasFichas;
    QVBoxLayout *layoutPastas = nullptr;
    std::array<QPushButton *, QtdPastas> botoesPastas{};
    std::array<QTreeWidget *, QtdPastas> arvores{};
    // The tree of sheets' rules; the tree controls mirror it.
    NavegacaoArvore navegacao;
    std::array<QList<QTreeWidgetItem *>, QtdPastas> nos; // the model's nodes, by index from 1
    std::array<int, QtdPastas> geracaoArvore{};
};

// Why the main window stays open while a record of a record-list sheet is being included or
// changed.
inline const QString AvisoRegistroEmEdicao =
    QString::fromUtf8("Um registro está sendo incluído ou alterado: grave-o ou cancele-o antes "
                      "de fechar o programa.");

// The program's main window once the start-up has shown it.
MDIZovi *JanelaPrincipal();

// The program's icon, drawn as its menu entry's: every window shows it.
QIcon IconePrograma();

} // namespace zovi
