/*
 * Shows the import errors stored under one key in a modal dialog. The constructor reads the header
 * texts from lista and runs a bound query into a read-only grid. The print button opens the print
 * dialog on top of this one, and closing goes through done, which empties the grid before lista is
 * closed.
 */
#include "import/windows/frmErroImportacao.h"

#include "printkit/trabalhosImpressao.h"
#include "printkit/windows/frmImprimir.h"
#include "store/consulta.h"
#include "store/pendencias.h"
#include "widgets/qtFormularios.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace zovi {

namespace {
QLabel *Painel(QWidget *pai, const QString &nome) {
    auto *rotulo = new QLabel(pai);
    rotulo->setObjectName(nome);
    rotulo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    rotulo->setAlignment(Qt::AlignCenter);
    return rotulo;
}
} // namespace

frmErroImportacao::frmErroImportacao(qint64 chave, QWidget *parent)
    : QDialog(parent), lista(chave, 0) {
    setObjectName("frmErroImportacao");
    setWindowTitle(QString::fromUtf8("Relação de Pendências da Importação"));
    MolduraDialogo(this);
    setModal(true);
    PanCgcPend = Painel(this, "PanCgcPend");
    PanAnoPend = Painel(this, "PanAnoPend");
    PanTipopend = Painel(this, "PanTipopend");
    PanErro = Painel(this, "PanErro");
    PanCgcPend->setText(lista.CNPJ());
    PanAnoPend->setText(lista.Ano());
    PanTipopend->setText(lista.Tipo());
    PanErro->setText(lista.Total());

    // The dialog owns the model as its parent, since QTableView::setModel does not take ownership.
    modelo = new QSqlQueryModel(this);
    QSqlQuery consulta(BaseDados);
    consulta.prepare(ListaErrosImportacao::ConsultaGrade());
    // The values are bound by position, so their order must match the placeholders in the text
    // from ConsultaGrade().
    consulta.addBindValue(lista.Chave());
    consulta.addBindValue(ModuloImportacao);
    consulta.exec();
    modelo->setQuery(std::move(consulta));
    // The headings come after setQuery because the model refuses header data for a column it does
    // not have yet.
    const QStringList titulos = ListaErrosImportacao::TitulosGrade();
    for (int i = 0; i < titulos.size(); ++i)
        modelo->setHeaderData(i, Qt::Horizontal, titulos[i]);
    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName("TDBGrid1");
    TDBGrid1->setModel(modelo);
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Each column as wide as its heading and its values; the description takes the rest.
    TDBGrid1->resizeColumnsToContents();

    CmdImprimir = new QPushButton("&Imprimir", this);
    CmdImprimir->setObjectName("CmdImprimir");
    ComFechar = new QPushButton("&Fechar", this);
    ComFechar->setObjectName("ComFechar");
    // Neither is the default: Enter on the list prints nothing.
    for (QPushButton *botao : {CmdImprimir, ComFechar})
        botao->setAutoDefault(false);
    connect(CmdImprimir, &QPushButton::clicked, this, [this] {
        // TipoImpressao is state shared outside this class, so it is set before the print dialog
        // is built and the choice is already in place when that dialog opens.
        TipoImpressao = Impressao::ErrosImportacao;
        frmImprimir caixa(this);
        caixa.exec();
    });
    connect(ComFechar, &QPushButton::clicked, this, &QDialog::accept);

    auto *topo = new QHBoxLayout;
    topo->addWidget(PanCgcPend);
    topo->addWidget(PanAnoPend);
    topo->addWidget(PanTipopend);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(CmdImprimir);
    botoes->addWidget(ComFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(new QLabel("ERROS:", this));
    layout->addWidget(
        new QLabel("NO REGISTRO TIPO R01 -  IMPEDEM a importação da declaração.", this));
    layout->addWidget(
        new QLabel("NOS DEMAIS REGISTROS -  IMPEDEM a importação do registro indicado.", this));
    layout->addWidget(PanErro);
    layout->addWidget(TDBGrid1);
    layout->addLayout(botoes);
    resize(560, 420);
}

// Accept, Esc and the window's close button all end here, so the list is closed whichever way the
// user leaves. The model drops its query first, so that no result set is still open on the rows
// when lista.Fecha() runs.
void frmErroImportacao::done(int resultado) {
    modelo->clear();
    lista.Fecha();
    QDialog::done(resultado);
}

} // namespace zovi
