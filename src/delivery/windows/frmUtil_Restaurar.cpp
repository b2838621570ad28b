/*
 * Lists the backups found under the chosen folder and restores the rows the user picks. A folder
 * change arrives from the base dialog in PastaMudou, which reads the list again and refills the
 * grid; Ok maps the selected rows back to lista and gives copies of those items to the progress
 * window. Row n of the grid and lista[n] must be the same backup, so both are refilled together
 * and the grid is not sorted here. An ErroZovi from reading or restoring ends in a message box and
 * leaves the dialog open.
 */
#include "delivery/windows/frmUtil_Restaurar.h"

#include "delivery/copiaSeguranca.h"
#include "delivery/execucaoSeguranca.h"
#include "delivery/pastasUsadas.h"
#include "delivery/windows/frmUtil_Conf_Backup_Restaura.h"
#include "platform/caixaMensagem.h"
#include "platform/progresso.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/listaDeclaracoes.h"
#include "store/textoErro.h"
#include "widgets/qtListaDeclaracoes.h"

#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace zovi {

namespace {
const QStringList Titulos = {"CNPJ",           "Nome Empresarial", "Tipo",
                             "Ano-calendário", "Situação",         "Data",
                             "Arquivo Texto",  "In_Retificadora",  "Versao_Banco"};
constexpr int ColunasVisiveis = 6;
// The list's reading shows its window once it looks like lasting longer than this.
constexpr int EsperaJanelaLista = 500;

// The window of the list's reading: the caption ("n de N") over the bar, no Cancel.
class ProgressoLista : public Progresso {
public:
    explicit ProgressoLista(QWidget *pai) : janela(pai) {
        janela.setWindowTitle(TituloRecuperacao);
        janela.setWindowModality(Qt::WindowModal);
        janela.setCancelButton(nullptr);
        // A QProgressDialog closes itself on reaching its maximum, so the range ends at the value
        // that stands for done.
        janela.setRange(0, ProgressoConcluido);
        janela.setMinimumDuration(EsperaJanelaLista);
    }
    void DefineLegenda(const QString &legenda) override { janela.setLabelText(legenda); }
    void DefineValor(int valor) override { janela.setValue(valor); }

private:
    QProgressDialog janela;
};

void MostraErro(const ErroZovi &erro) {
    MostraCaixa(TextoDoErroEm("frmUtil_Restaurar", erro.Numero, erro.Descricao), Caixa::Critico,
                TituloAplicacao);
}
} // namespace

frmUtil_Restaurar::frmUtil_Restaurar(QWidget *parent)
    : DialogoSeguranca(parent, "frmUtil_Restaurar", TituloRecuperacao,
                       "  Indicar  a  unidade e  a  pasta de origem    e  selecionar  as  "
                       "declarações  a  serem     recuperadas:",
                       "&Pasta Origem:", AjudaRecuperaCopia) {
    grade->setObjectName("grdGeraBkp_Restaura");
    modelo = new QStandardItemModel(0, int(Titulos.size()), this);
    modelo->setHorizontalHeaderLabels(Titulos);
    // The model goes in before columns are hidden, since the header has no sections without it,
    // and before MudaPasta, which fills it at once through PastaMudou.
    DefineModelo(modelo);
    for (int c = ColunasVisiveis; c < Titulos.size(); ++c)
        grade->hideColumn(c);
    LarguraColunasListaDeclaracoes(grade);
    lblEspaco->hide();
    MudaPasta(PastaInicial(UsoPasta::Recuperacao));
}

void frmUtil_Restaurar::PastaMudou(const QString &nova) {
    // Set before the reading, even if that fails: the base dialog compares it with the folder
    // asked for to decide whether PastaMudou still has to be called.
    pasta = nova;
    // A list that could not be read (the codes of its files are looked up in the database)
    // stays empty, until the folder is chosen again.
    lista.clear();
    listaPorReler = false;
    try {
        // Declared inside the try, so its window is gone before the catch shows the message box.
        ProgressoLista progresso(this);
        lista = MontaListaCopias(nova, &progresso);
    } catch (const ErroZovi &erro) {
        listaPorReler = true;
        MostraErro(erro);
    }
    // Removing the rows keeps the headers and the hidden columns, which the model's clear() would
    // drop.
    modelo->removeRows(0, modelo->rowCount());
    for (const ItemListaCopia &item : lista) {
        // Column 2 shows retificadora as formatted text; the hidden columns 6 to 8 hold the path,
        // retificadora and version unformatted.
        const QVariant valores[] = {item.cnpj,     item.nome,   item.retificadora,
                                    item.situacao, item.evento, item.dataEvento};
        QList<QStandardItem *> linha;
        for (int c = 0; c < ColunasVisiveis; ++c)
            linha.append(new QStandardItem(FormataCelulaLista(c, valores[c])));
        for (const QString &texto : {item.caminho, item.retificadora, item.versao})
            linha.append(new QStandardItem(texto));
        modelo->appendRow(linha);
    }
    grade->clearSelection();
    // The first row becomes current for the keyboard but not selected, so Ok stays disabled until
    // a row is picked.
    if (!lista.isEmpty())
        grade->selectionModel()->setCurrentIndex(modelo->index(0, 0),
                                                 QItemSelectionModel::NoUpdate);
    AtualizaBotoes();
}

void frmUtil_Restaurar::cmdOk_Click() {
    try {
        QList<ItemListaCopia> escolhidas;
        for (int linha : LinhasEscolhidas())
            if (linha < lista.size())
                escolhidas.append(lista[linha]);
        if (escolhidas.isEmpty())
            return;
        GuardaUltimaPasta(UsoPasta::Recuperacao, pasta);
        OperacaoSeguranca = OperacaoRecuperacao;
        // Cleared before the run because it is read after it: a value left by an earlier run would
        // close this dialog.
        SegurancaInterrompida = false;
        frmUtil_Conf_Backup_Restaura progresso(this, OperacaoRecuperacao,
                                               [escolhidas](JanelaSeguranca &janela) {
                                                   ExecutaRecuperacaoCopias(escolhidas, janela);
                                               });
        progresso.exec();
        progresso.LancaErroDaCorrida();
        if (SegurancaInterrompida)
            accept();
    } catch (const ErroZovi &erro) {
        MostraErro(erro);
    }
}

} // namespace zovi
