/*
 * Draws and edits a sheet's values in two table views side by side over one model: descriptions on
 * the left, amounts on the right, with one shared selection and one vertical scroll position. Keys
 * from the value view or its cell editor pass TrataTecla first, which hands them to the grid's key
 * and character workers. An edit that is committed ends in ConfirmaCelula, which writes the text
 * to montagem.ArrayGrid if it is accepted, and the model reads its cells from there. VinculaArray
 * has to run before the cursor is placed, since Posiciona does nothing without rows.
 */
#include "sheets/screens/windows/qtGradeValores.h"

#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/colunasPeriodo.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/screens/celulasGrade.h"
#include "sheets/screens/estadoGrade.h"
#include "sheets/screens/tecladoGrade.h"
#include "store/ambiente.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "store/periodosDeclaracao.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QTimer>

namespace zovi {

namespace {

constexpr int LarguraValorPadrao = 120;
constexpr int LarguraSimbolo = 28;
// The widest line number the column makes room for.
const QString LarguraNumeroLinha = "999";
// Sheet 47's rows that the cell style sets apart.
constexpr int DestaqueNegrito = 1;

// The key code of a key event as the workers take it; 0 for keys they do not know.
int CodigoTecla(const QKeyEvent *e) {
    const int k = e->key();
    // The keypad's minus shares its Qt key with the main one and differs by the modifier alone, so
    // it is told apart before the switch. The main minus gets 0 and goes on as a typed character.
    if (e->modifiers() & Qt::KeypadModifier && k == Qt::Key_Minus)
        return TeclaGrade::MenosNumerico;
    switch (k) {
    // Qt reports Shift+Tab as a key of its own. Both become Tab here, and Shift() puts the Shift
    // bit back.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return TeclaGrade::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TeclaGrade::Enter;
    case Qt::Key_Escape:
        return TeclaGrade::Esc;
    case Qt::Key_PageUp:
        return TeclaGrade::PageUp;
    case Qt::Key_PageDown:
        return TeclaGrade::PageDown;
    case Qt::Key_End:
        return TeclaGrade::End;
    case Qt::Key_Home:
        return TeclaGrade::Home;
    case Qt::Key_Left:
        return TeclaGrade::Esquerda;
    case Qt::Key_Up:
        return TeclaGrade::Acima;
    case Qt::Key_Right:
        return TeclaGrade::Direita;
    case Qt::Key_Down:
        return TeclaGrade::Abaixo;
    case Qt::Key_Insert:
        return TeclaGrade::Insert;
    case Qt::Key_Menu:
        return TeclaGrade::MenuContexto;
    default:
        break;
    }
    // The function keys are consecutive, so F3 gives TeclaGrade::F1 + 2. Keys above F12 get 0.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return TeclaGrade::F1 + (k - Qt::Key_F1);
    return 0;
}

// Builds the modifier mask that goes with CodigoTecla. Backtab counts as Shift whatever the
// event's modifiers say, or the workers would take it for a plain Tab.
int Shift(const QKeyEvent *e) {
    int s = 0;
    if (e->modifiers() & Qt::ShiftModifier || e->key() == Qt::Key_Backtab)
        s |= TeclaGrade::Shift;
    if (e->modifiers() & Qt::ControlModifier)
        s |= TeclaGrade::Ctrl;
    if (e->modifiers() & Qt::AltModifier)
        s |= TeclaGrade::Alt;
    return s;
}

} // namespace

// Model

ModeloGradeValores::ModeloGradeValores(FichaEmMontagem &montagem, int colunas, int colunasValor,
                                       QObject *pai)
    : QAbstractTableModel(pai), montagem(montagem), colunas(colunas), colunasValor(colunasValor),
      legendas(colunas) {}

// A table's cells have no children, hence 0 under a valid parent. The count is the one bound by
// Vincula, which can differ from the rows the array holds.
int ModeloGradeValores::rowCount(const QModelIndex &pai) const {
    return pai.isValid() ? 0 : linhas;
}

int ModeloGradeValores::columnCount(const QModelIndex &pai) const {
    return pai.isValid() ? 0 : colunas;
}

// Columns 0 and 1 are texts shown as they are; from column 2 on the cells are values, formatted
// and right aligned. The bounds are checked against the array itself, because the bound row count
// and the column count are kept apart from it.
QVariant ModeloGradeValores::data(const QModelIndex &indice, int papel) const {
    const int r = indice.row();
    const int c = indice.column();
    if (!indice.isValid() || r >= montagem.ArrayGrid.Linhas() || c >= montagem.ArrayGrid.Colunas())
        return {};
    switch (papel) {
    case Qt::DisplayRole: {
        // The format is applied to a copy, so the array keeps the raw text that the editor starts
        // from.
        QString valor = montagem.ArrayGrid(r, c);
        if (c >= 2)
            Grid_FormatText(montagem, colunasValor, c, valor, r);
        return valor;
    }
    case Qt::EditRole:
        return montagem.ArrayGrid(r, c);
    case Qt::ToolTipRole:
        return c == 0 ? montagem.ArrayGrid(r, 0).trimmed() : QVariant();
    case Qt::TextAlignmentRole:
        return c >= 2 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                      : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole: {
        // A colour function, once set, replaces the style of the totals altogether: when it gives
        // no colour the cell stays plain and MudaCor_Total is not asked. FontRole follows the same
        // rule, so such a grid has no bold rows.
        if (corCelula) {
            QColor cor;
            return corCelula(r, c, cor) ? QVariant(cor) : QVariant();
        }
        EstiloCelula estilo;
        if (MudaCor_Total(montagem, r, estilo))
            return estilo.corTexto;
        return {};
    }
    case Qt::FontRole: {
        EstiloCelula estilo;
        if (!corCelula && MudaCor_Total(montagem, r, estilo) &&
            estilo.destaque == DestaqueNegrito) {
            QFont fonte;
            fonte.setBold(true);
            return fonte;
        }
        return {};
    }
    default:
        return {};
    }
}

QVariant ModeloGradeValores::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (papel != Qt::DisplayRole)
        return {};
    // Rows are headed by their line's number, the one the messages name; headings have none.
    if (orientacao == Qt::Vertical) {
        // LinhasFicha may be shorter than the bound rows; a row past its end is treated like a
        // heading and gets an empty text.
        const int item = secao < montagem.LinhasFicha.size() ? montagem.LinhasFicha[secao].item : 0;
        return item > 0 ? QVariant(QString::number(item)) : QVariant(QString());
    }
    if (secao >= legendas.size())
        return {};
    return legendas[secao];
}

// A value cell in a row past the end of LinhasFicha has no line to consult and is editable.
// DefineTextoEditor asks these flags before it opens an editor.
Qt::ItemFlags ModeloGradeValores::flags(const QModelIndex &indice) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int r = indice.row();
    const int c = indice.column();
    // A value cell is editable when its line takes typing in the cell's own period.
    if (c >= 2 && (r >= montagem.LinhasFicha.size() ||
                   CaptacaoDigitada(EstadoDaCelula(montagem, r, c).captacao)))
        f |= Qt::ItemIsEditable;
    return f;
}

// Binds the first n rows of the array. The reset makes the views drop their current cell and any
// open editor. The texts are saved afterwards, so that RenovaAlteradas has a state to compare
// with.
void ModeloGradeValores::Vincula(int n) {
    beginResetModel();
    linhas = n;
    endResetModel();
    GuardaTextos();
}

// A column out of range is ignored. The signal also makes the grid level its two headers again, as
// a new caption can need another height.
void ModeloGradeValores::Legenda(int coluna, const QString &texto) {
    if (coluna < 0 || coluna >= legendas.size())
        return;
    legendas[coluna] = texto;
    emit headerDataChanged(Qt::Horizontal, coluna, coluna);
}

// Announces the whole table as changed and takes a new copy of the texts. With no rows there is no
// last cell to name, so no signal goes out.
void ModeloGradeValores::Renova() {
    GuardaTextos();
    if (linhas > 0)
        emit dataChanged(index(0, 0), index(linhas - 1, colunas - 1));
}

// Compares the array with the copy of its texts and signals the cells that differ, one by one,
// which spares repainting the whole sheet after each edit. If the dimensions have changed since
// the copy was made, cells can't be matched and everything is renewed.
void ModeloGradeValores::RenovaAlteradas() {
    if (!TextosGuardados()) {
        Renova();
        return;
    }
    for (int r = 0; r < linhasTextos; ++r) {
        for (int c = 0; c < colunasTextos; ++c) {
            const QString &atual = std::as_const(montagem.ArrayGrid)(r, c);
            // The copy is one flat list, row after row: with 14 columns, cell (2, 3) is at 2 * 14
            // + 3 = 31.
            QString &guardado = textos[r * colunasTextos + c];
            if (atual == guardado)
                continue;
            // The copy is updated before the signal, so a slot that comes back here finds this
            // cell already settled.
            guardado = atual;
            const QModelIndex celula = index(r, c);
            emit dataChanged(celula, celula);
        }
    }
}

// The copy covers the part that both the bound size and the array have, so neither index can run
// past the array. TextosGuardados repeats the same two minimums to tell whether the copy still
// fits.
void ModeloGradeValores::GuardaTextos() {
    linhasTextos = std::min(linhas, montagem.ArrayGrid.Linhas());
    colunasTextos = std::min(colunas, montagem.ArrayGrid.Colunas());
    // One factor is widened first, so that the product is not computed in int.
    textos.resize(qsizetype(linhasTextos) * colunasTextos);
    for (int r = 0; r < linhasTextos; ++r)
        for (int c = 0; c < colunasTextos; ++c)
            textos[r * colunasTextos + c] = std::as_const(montagem.ArrayGrid)(r, c);
}

bool ModeloGradeValores::TextosGuardados() const {
    return linhasTextos == std::min(linhas, montagem.ArrayGrid.Linhas()) &&
           colunasTextos == std::min(colunas, montagem.ArrayGrid.Colunas());
}

// Editor

DelegadoGradeValores::DelegadoGradeValores(QtGradeValores &grade)
    : QStyledItemDelegate(&grade), grade(grade) {}

// The new field is remembered in editor, by which the grid knows that an edit is open and reads or
// changes its text.
QWidget *DelegadoGradeValores::createEditor(QWidget *pai, const QStyleOptionViewItem &,
                                            const QModelIndex &) const {
    auto *campo = new QLineEdit(pai);
    campo->setObjectName("EditorCelula");
    campo->setFrame(false);
    campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only typed characters reach the cell: no paste from a menu, no drop.
    campo->setContextMenuPolicy(Qt::NoContextMenu);
    campo->setAcceptDrops(false);
    editor = campo;
    return campo;
}

// Starts from the raw text without its outer spaces. All of it is selected, so the first character
// typed replaces the old value.
void DelegadoGradeValores::setEditorData(QWidget *w, const QModelIndex &indice) const {
    auto *campo = static_cast<QLineEdit *>(w);
    campo->setText(indice.data(Qt::EditRole).toString().trimmed());
    campo->selectAll();
}

// Does not write through the model: ConfirmaCelula validates the text and stores it in the array
// if accepted. The text is a local copy because the confirmation may change it.
void DelegadoGradeValores::setModelData(QWidget *w, QAbstractItemModel *,
                                        const QModelIndex &indice) const {
    QString texto = static_cast<QLineEdit *>(w)->text();
    grade.ConfirmaCelula(indice, texto);
}

// The pointer is cleared if it still names this field; a newer editor opened in the meantime stays
// remembered.
void DelegadoGradeValores::destroyEditor(QWidget *w, const QModelIndex &indice) const {
    if (w == editor)
        editor = nullptr;
    QStyledItemDelegate::destroyEditor(w, indice);
}

// Closes the open editor, if there is one. Confirming emits commitData first, which brings the
// view to setModelData while the field still holds its text; closing without confirming drops what
// was typed. The local pointer is needed because the slots can clear editor between the two
// signals.
void DelegadoGradeValores::Fecha(bool confirma) {
    QLineEdit *campo = editor;
    if (!campo)
        return;
    if (confirma)
        emit commitData(campo);
    emit closeEditor(campo, confirma ? NoHint : RevertModelCache);
}

// The grid sees each key before the delegate does. What TrataTecla leaves goes to Qt's usual
// editor handling, which also commits and closes the field when it loses the focus.
bool DelegadoGradeValores::eventFilter(QObject *objeto, QEvent *evento) {
    if (objeto == editor) {
        if (evento->type() == QEvent::KeyPress &&
            grade.TrataTecla(static_cast<QKeyEvent *>(evento)))
            return true;
        // A coded box takes the focus for a moment: the edit goes on after it.
        if (evento->type() == QEvent::FocusOut && MensagemAberta)
            return false;
    }
    return QStyledItemDelegate::eventFilter(objeto, evento);
}

// With the cell mark off, the current cell is drawn like its neighbours, though it stays current.
void DelegadoGradeValores::initStyleOption(QStyleOptionViewItem *opcao,
                                           const QModelIndex &indice) const {
    QStyledItemDelegate::initStyleOption(opcao, indice);
    if (!grade.MarcaCelula())
        opcao->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
}

// The caption over the value split: one text, or one raised panel per period in view.
class LegendaValores : public QLabel {
public:
    LegendaValores(QtGradeValores *grade) : QLabel(grade), grade(grade) {}

protected:
    // The strips are worked out at each painting from the columns then in view, so scrolling or
    // resizing needs no more than an update. Without strips the label paints its own text.
    void paintEvent(QPaintEvent *evento) override {
        const QList<QtGradeValores::FaixaLegenda> faixas = grade->FaixasLegenda();
        if (faixas.isEmpty()) {
            QLabel::paintEvent(evento);
            return;
        }
        QPainter pintor(this);
        pintor.fillRect(rect(), palette().window());
        pintor.setFont(font());
        for (const auto &faixa : faixas) {
            QStyleOptionFrame opcao;
            opcao.initFrom(this);
            opcao.rect = QRect(faixa.x, 0, faixa.largura, height());
            opcao.lineWidth = 1;
            opcao.state |= QStyle::State_Raised;
            style()->drawPrimitive(QStyle::PE_Frame, &opcao, &pintor, this);
            // The title is cut with an ellipsis to the strip's width less 4 pixels, so a period
            // half scrolled out does not write over the next one.
            pintor.drawText(
                opcao.rect, Qt::AlignCenter,
                fontMetrics().elidedText(faixa.titulo, Qt::ElideRight, faixa.largura - 4));
        }
    }

private:
    QtGradeValores *grade;
};

// The fixed split. Its rows take the value split's scroll range and pixel offset: a split of its
// own height, header or bars would reach another first row, or align its last row elsewhere, at
// the end of the sheet.
class VistaFixa : public QTableView {
public:
    // Auto scroll is off because the current cell is shared: a move made in the value split must
    // not scroll this one by itself. Its vertical position comes from Acompanha.
    explicit VistaFixa(QWidget *pai) : QTableView(pai) { setAutoScroll(false); }

    void Segue(QTableView *vista) {
        guia = vista;
        Acompanha();
    }
    // Copies the guide's scroll range, value and pixel offset. It does nothing until Segue has
    // named a guide.
    void Acompanha() {
        if (!guia)
            return;
        QScrollBar *barra = verticalScrollBar();
        const QScrollBar *referencia = guia->verticalScrollBar();
        {
            // The signals are blocked so that the copied range and value do not make this view
            // scroll by its own reckoning; the header offset below does the move. The range goes
            // first, or the old one could clip the new value.
            const QSignalBlocker bloqueio(barra);
            barra->setRange(referencia->minimum(), referencia->maximum());
            barra->setValue(referencia->value());
        }
        const int deslocamento = guia->verticalHeader()->offset();
        if (verticalHeader()->offset() != deslocamento) {
            // Setting the offset moves the rows without painting them, hence the update, made just
            // when the offset has really changed.
            verticalHeader()->setOffset(deslocamento);
            viewport()->update();
        }
    }

protected:
    // The base class computes a range from this view's own height, which Acompanha then overwrites
    // with the guide's.
    void updateGeometries() override {
        QTableView::updateGeometries();
        Acompanha();
    }

private:
    QPointer<QTableView> guia;
};

// The value split. With one cell selected at a time, the focus changes how the current cell
// alone is drawn: a focus change repaints that cell, not the split, for the cell editor takes
// the focus and gives it back at every edit.
class VistaValores : public QTableView {
public:
    VistaValores(QWidget *pai, VistaFixa *fixa) : QTableView(pai), fixa(fixa) {}

protected:
    // Only a vertical move concerns the fixed split; its columns do not scroll with the values.
    void scrollContentsBy(int dx, int dy) override {
        QTableView::scrollContentsBy(dx, dy);
        if (dy != 0)
            fixa->Acompanha();
    }
    void updateGeometries() override {
        QTableView::updateGeometries();
        fixa->Acompanha();
    }
    // Stands in for the base handler, so it repeats the parts the grid needs: a current cell when
    // the focus arrives without one, and input methods enabled on editable cells. After a mouse
    // click no cell is chosen here, since the click itself chooses one.
    void focusInEvent(QFocusEvent *evento) override {
        QModelIndex atual = currentIndex();
        if (!atual.isValid() && evento->reason() != Qt::MouseFocusReason) {
            atual = moveCursor(MoveNext, Qt::NoModifier);
            // NoUpdate makes the cell current without selecting it.
            if (atual.isValid())
                selectionModel()->setCurrentIndex(atual, QItemSelectionModel::NoUpdate);
        }
        setAttribute(Qt::WA_InputMethodEnabled,
                     atual.isValid() && (atual.flags() & Qt::ItemIsEditable));
        update(atual);
    }
    void focusOutEvent(QFocusEvent *) override { update(currentIndex()); }

private:
    VistaFixa *fixa;
};

// Grid

QtGradeValores::QtGradeValores(FichaEmMontagem &montagem, int colunas, int colunasFixas,
                               int colunasValor, QWidget *pai)
    : QWidget(pai), GradeValores(montagem),
      modelo(new ModeloGradeValores(montagem, colunas, colunasValor, this)),
      fixa(new VistaFixa(this)), valores(new VistaValores(this, static_cast<VistaFixa *>(fixa))),
      delegado(new DelegadoGradeValores(*this)), legendaFixa(new QLabel(this)),
      legendaValores(new LegendaValores(this)), sobra(new QWidget(this)),
      colunasFixas(colunasFixas), colunasValor(colunasValor) {
    setObjectName("GradeValores");
    fixa->setObjectName("DivisaoFixa");
    valores->setObjectName("TDBGrid1");
    valores->setAccessibleName("Valores da ficha");
    fixa->setAccessibleName(QString::fromUtf8("Discriminação da ficha"));
    legendaFixa->setObjectName("LegendaDivisao0");
    legendaValores->setObjectName("LegendaDivisao1");
    for (QLabel *l : {legendaFixa, legendaValores}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Raised);
        l->setAutoFillBackground(true);
    }
    legendaFixa->setText(QString::fromUtf8("Discriminação"));

    for (QTableView *v : {fixa, valores}) {
        // Setting the model gives each view a selection model of its own, so the shared one can be
        // put in place only after this loop.
        v->setModel(modelo);
        v->setTabKeyNavigation(false);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setSelectionBehavior(QAbstractItemView::SelectItems);
        v->setEditTriggers(QAbstractItemView::DoubleClicked);
        // Scrolling by item makes the bar's value a row number, on which PrimeiraLinhaExibida,
        // RolaLinhas and DefineDeslocamentoLinha rely. Horizontally it counts visible columns, as
        // DefineColunaEsquerda does.
        v->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        v->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
        v->verticalHeader()->hide();
        v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        v->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        v->horizontalHeader()->setDefaultAlignment(
            Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
        v->setWordWrap(false);
        v->setCornerButtonEnabled(false);
        // Both objects are needed: key presses arrive at the view, while mouse, wheel and resize
        // events arrive at its viewport.
        v->installEventFilter(this);
        v->viewport()->installEventFilter(this);
        v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // One selection model for both splits, so a row chosen in either is current in both.
    fixa->setSelectionModel(valores->selectionModel());
    fixa->setFocusPolicy(Qt::NoFocus);
    // The line numbers: a narrow column of the fixed split outside the grid's columns, so that
    // no key or click reaches it.
    QHeaderView *numeros = fixa->verticalHeader();
    numeros->setObjectName("NumerosLinhas");
    numeros->setSectionsClickable(false);
    numeros->setHighlightSections(false);
    numeros->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    numeros->show();
    // Takes back the double click trigger set in the loop: descriptions are not edited in place.
    fixa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    valores->setItemDelegate(delegado);
    fixa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixa->horizontalScrollBar()->setEnabled(false);
    valores->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Each column is shown in one split and hidden in the other. With 2 fixed columns, 0 and 1 are
    // on the left and the rest on the right.
    for (int c = 0; c < colunas; ++c) {
        fixa->setColumnHidden(c, c >= colunasFixas);
        valores->setColumnHidden(c, c < colunasFixas);
        valores->setColumnWidth(c, LarguraValorPadrao);
    }
    if (colunasFixas > 1)
        fixa->setColumnWidth(1, LarguraSimbolo);
    // Comes after the models and headers are set up, as it copies the value split's scroll state
    // at once.
    static_cast<VistaFixa *>(fixa)->Segue(valores);
    // Both headers as high as the higher one, whatever their captions.
    connect(modelo, &QAbstractItemModel::headerDataChanged, this,
            &QtGradeValores::IgualaCabecalhos);
    connect(modelo, &QAbstractItemModel::modelReset, this, &QtGradeValores::IgualaCabecalhos);
    connect(valores->horizontalHeader(), &QHeaderView::sectionResized, this,
            &QtGradeValores::IgualaCabecalhos);
    connect(valores->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &QtGradeValores::AoMudarCorrente);
    // The fixed split shows a bar only while the value split has one, so that rows stay level.
    connect(valores->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int maximo) {
                const auto politica = maximo > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
                // An unchanged policy ends here, so BarraHorizontalMudou goes out just when the
                // bar appears or disappears and the grid's height has to be reckoned again.
                if (valores->horizontalScrollBarPolicy() == politica)
                    return;
                fixa->setHorizontalScrollBarPolicy(politica);
                valores->setHorizontalScrollBarPolicy(politica);
                emit BarraHorizontalMudou();
            });
    // Qt emits this before the bar's value changes, so listeners hear of the scroll while the old
    // columns are still in place.
    connect(valores->horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { emit RolagemIniciada(); });
    connect(valores->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &QtGradeValores::AoRolarHorizontal);
    // The period captions follow the columns under them.
    connect(valores->horizontalScrollBar(), &QScrollBar::valueChanged, legendaValores,
            qOverload<>(&QWidget::update));
    connect(valores->horizontalHeader(), &QHeaderView::sectionResized, legendaValores,
            qOverload<>(&QWidget::update));

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(legendaFixa, 0, 0);
    layout->addWidget(legendaValores, 0, 1);
    layout->addWidget(fixa, 1, 0);
    layout->addWidget(valores, 1, 1);
    // The strip under both views starts empty; LinhasInteiras gives it the pixels that do not make
    // up a whole row.
    sobra->setFixedHeight(0);
    layout->addWidget(sobra, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    // Focus given to the grid goes to the value split, where the keys are handled.
    setFocusProxy(valores);
}

// With zero or less, the header height follows the captions again.
void QtGradeValores::DefineLinhasCabecalho(int linhas) {
    linhasCabecalho = linhas;
    IgualaCabecalhos();
}

// A set number of lines fixes the height: 3 lines with a spacing of 15 pixels give 3 * 15 + 6 =
// 51. Otherwise the higher size hint counts. Both headers get the same height because the rows
// below them would not be level otherwise.
void QtGradeValores::IgualaCabecalhos() {
    int altura = linhasCabecalho * fontMetrics().lineSpacing() + 6;
    if (linhasCabecalho <= 0) {
        altura = 0;
        for (QTableView *v : {fixa, valores})
            altura = std::max(altura, v->horizontalHeader()->sizeHint().height());
    }
    for (QTableView *v : {fixa, valores})
        v->horizontalHeader()->setFixedHeight(altura);
}

// The fixed split is exactly as wide as its columns, so a new width there means adding them up
// again; the value split just scrolls.
void QtGradeValores::DefineLarguraColuna(int coluna, int largura) {
    if (coluna < colunasFixas) {
        fixa->setColumnWidth(coluna, largura);
        AjustaDivisaoFixa();
    } else {
        valores->setColumnWidth(coluna, largura);
    }
}

// Sets the fixed split's width to the number column, the frame and the fixed columns. Numbers of
// 31 pixels, a frame of 1 on each side and columns of 300 and 28 give 31 + 2 + 300 + 28 = 361. The
// caption above takes the same width to stay over it.
void QtGradeValores::AjustaDivisaoFixa() {
    QHeaderView *numeros = fixa->verticalHeader();
    QStyleOptionHeader opcao;
    opcao.initFrom(numeros);
    const int margem = 2 * numeros->style()->pixelMetric(QStyle::PM_HeaderMargin, &opcao, numeros);
    numeros->setFixedWidth(numeros->fontMetrics().horizontalAdvance(LarguraNumeroLinha) + margem);
    int total =
        numeros->width() + (fixa->verticalScrollBar()->isVisible() ? 0 : 2 * fixa->frameWidth());
    for (int c = 0; c < colunasFixas; ++c)
        total += fixa->columnWidth(c);
    fixa->setFixedWidth(total);
    legendaFixa->setFixedWidth(total);
}

// Keeps a partly visible row from showing at the bottom. The present strip is added back to the
// viewport so that the result does not depend on it: with rows of 20 and a viewport of 205, the
// strip becomes 5; the viewport then shrinks to 200, and 200 + 5 gives 5 again, which ends the
// chain of resizes. A height of one row or less leaves no strip.
void QtGradeValores::LinhasInteiras() {
    const int linha = AlturaLinha();
    const int altura = valores->viewport()->height() + sobra->minimumHeight();
    const int resto = linha > 0 && altura > linha ? altura % linha : 0;
    if (resto != sobra->minimumHeight())
        sobra->setFixedHeight(resto);
}

int QtGradeValores::AlturaLinha() const {
    return valores->verticalHeader()->defaultSectionSize();
}

int QtGradeValores::AlturaCabecalho() const {
    return valores->horizontalHeader()->height();
}

int QtGradeValores::AlturaLegenda() const {
    return legendaValores->sizeHint().height();
}

// The reverse reckoning, from rows to the height of the whole grid: captions, header, rows, frame
// and the horizontal bar if there is something to scroll.
int QtGradeValores::AlturaParaLinhas(int linhas) const {
    const int legendas =
        std::max(legendaFixa->sizeHint().height(), legendaValores->sizeHint().height());
    return legendas + AlturaCabecalho() + linhas * AlturaLinha() + 2 * valores->frameWidth() +
           AlturaBarraHorizontal();
}

// One strip per period with at least one column in view, in the coordinates of the caption label.
// The list is empty when the sheet is neither quarterly nor monthly or has a single value column,
// and the label then shows its plain text.
QList<QtGradeValores::FaixaLegenda> QtGradeValores::FaixasLegenda() const {
    const Periodicidade tipo = Montagem().TipoPeriodo;
    const bool trimestral = tipo == Periodicidade::Trimestral;
    if (colunasValor < 2 || (!trimestral && tipo != Periodicidade::Mensal))
        return {};
    QList<FaixaLegenda> faixas;
    int periodoAnterior = -1;
    const int visivel = valores->viewport()->width();
    // Column positions are relative to the viewport, which starts inside the view's frame; the
    // label starts at the frame's outer edge.
    const int margem = valores->frameWidth();
    for (int c = colunasFixas; c < modelo->columnCount(); ++c) {
        if (valores->isColumnHidden(c))
            continue;
        // Columns cut by an edge count with their visible part; those wholly out of view are
        // skipped below.
        const int inicio = std::max(0, valores->columnViewportPosition(c));
        const int fim =
            std::min(visivel, valores->columnViewportPosition(c) + valores->columnWidth(c));
        if (fim <= inicio)
            continue;
        const int periodo = trimestral ? Trimestre_Da_Coluna(Montagem(), c)
                                       : Mes_Da_Coluna(Montagem(), c, FichaCorrente);
        if (!faixas.isEmpty() && periodo == periodoAnterior) {
            // Neighbouring columns of one period share a strip, stretched to this column's end.
            // With a frame of 1 and two columns of 120, the strip goes from 120 wide to 1 + 240 -
            // 1 = 240.
            faixas.last().largura = margem + fim - faixas.last().x;
            continue;
        }
        periodoAnterior = periodo;
        faixas.append(
            {margem + inicio, fim - inicio,
             trimestral ? TituloColunaPeriodo(periodo) : aMeses.value(periodo).trimmed()});
    }
    return faixas;
}

QString QtGradeValores::LegendaDaDivisao(int divisao) const {
    return (divisao == 0 ? legendaFixa : legendaValores)->text();
}

int QtGradeValores::QtdColunas() const {
    return modelo->columnCount();
}

// The font comes first, because the header height, the row height and the width of the number
// column are all measured with it.
void QtGradeValores::ConfiguraAparencia(const AparenciaGrade &aparencia) {
    QFont fonte(aparencia.fonte, aparencia.pontos);
    setFont(fonte);
    QPalette p = palette();
    p.setColor(QPalette::Base, aparencia.branco);
    p.setColor(QPalette::Window, aparencia.fundo);
    p.setColor(QPalette::Button, aparencia.fundo);
    p.setColor(QPalette::Text, aparencia.texto);
    p.setColor(QPalette::Highlight, aparencia.ciano);
    p.setColor(QPalette::HighlightedText, aparencia.texto);
    setPalette(p);
    for (QTableView *v : {fixa, valores}) {
        v->setPalette(p);
        v->setGridStyle(Qt::SolidLine);
        // Both splits need the same row height, since the fixed one takes over the other's pixel
        // offset.
        v->verticalHeader()->setDefaultSectionSize(QFontMetrics(fonte).height() + 4);
    }
    IgualaCabecalhos();
    QFont negrito = fonte;
    negrito.setBold(true);
    for (QLabel *l : {legendaFixa, legendaValores}) {
        l->setFont(negrito);
        l->setPalette(p);
    }
    AjustaDivisaoFixa();
}

// Requests for columns of the fixed split are ignored.
void QtGradeValores::ExibeColuna(int coluna, bool visivel) {
    if (coluna >= colunasFixas)
        valores->setColumnHidden(coluna, !visivel);
}

void QtGradeValores::LegendaColuna(int coluna, const QString &legenda) {
    modelo->Legenda(coluna, legenda);
}

void QtGradeValores::LegendaDivisao(int divisao, const QString &legenda) {
    (divisao == 0 ? legendaFixa : legendaValores)->setText(legenda);
}

// An open edit is dropped before the reset, as its text belongs to a cell of the former binding.
// The leftmost column is noted again so that the next scroll is compared with the new layout.
void QtGradeValores::VinculaArray(int linhas) {
    delegado->Fecha(false);
    modelo->Vincula(linhas);
    esquerdaAnterior = ColunaEsquerda();
}

int QtGradeValores::PrimeiraLinhaExibida() const {
    if (modelo->rowCount() == 0)
        return -1;
    return valores->verticalScrollBar()->value();
}

// While an edit is being confirmed, its cell counts as the current one even if the view has
// already moved on; the checks run by ConfirmaEdicao then ask about the right line. Gives -1 when
// there is no current cell.
int QtGradeValores::LinhaCorrente() const {
    const QModelIndex atual = emConfirmacao.isValid() ? emConfirmacao : valores->currentIndex();
    return atual.isValid() ? atual.row() : -1;
}

// Counts whole rows, with 1 as the least, so a page move still advances in a very low window.
int QtGradeValores::LinhasExibidas() const {
    const int altura = AlturaLinha();
    return altura > 0 ? std::max(1, valores->viewport()->height() / altura) : 1;
}

// Follows the same rule as LinhaCorrente, but without a current cell it gives the first input
// column, so callers get a column they can go to.
int QtGradeValores::ColunaCorrente() const {
    const QModelIndex atual = emConfirmacao.isValid() ? emConfirmacao : valores->currentIndex();
    return atual.isValid() ? atual.column() : Montagem().RegConfigFicha.Nu_Pri_Col_Captacaocol1;
}

// columnAt gives -1 when no column lies at the left edge; the first value column stands in for it.
int QtGradeValores::ColunaEsquerda() const {
    const int c = valores->columnAt(0);
    return c < 0 ? colunasFixas : c;
}

int QtGradeValores::AlturaBarraHorizontal() const {
    const QScrollBar *barra = valores->horizontalScrollBar();
    return barra->maximum() > 0 ? barra->height() : 0;
}

// The cursor moves of this class end here. Row and column are clamped, so a move past an edge
// stops at it, and the column stays out of the fixed split. At least one value column must exist,
// as std::clamp needs its low bound not above the high one.
void QtGradeValores::Posiciona(int linha, int coluna) {
    if (modelo->rowCount() == 0)
        return;
    linha = std::clamp(linha, 0, modelo->rowCount() - 1);
    coluna = std::clamp(coluna, colunasFixas, modelo->columnCount() - 1);
    const QModelIndex destino = modelo->index(linha, coluna);
    valores->setCurrentIndex(destino);
    valores->scrollTo(destino);
}

void QtGradeValores::MoveLinhas(int n) {
    const int r = valores->currentIndex().isValid() ? valores->currentIndex().row() : 0;
    Posiciona(r + n, ColunaCorrente());
}

void QtGradeValores::PrimeiraLinha() {
    valores->verticalScrollBar()->setValue(0);
    Posiciona(0, ColunaCorrente());
}

// Moves the view and leaves the current cell where it is; the bar itself stops at its ends.
void QtGradeValores::RolaLinhas(int n) {
    QScrollBar *barra = valores->verticalScrollBar();
    barra->setValue(barra->value() + n);
}

void QtGradeValores::RolaColunas(int n) {
    QScrollBar *barra = valores->horizontalScrollBar();
    barra->setValue(barra->value() + n);
}

void QtGradeValores::DefineColunaCorrente(int coluna) {
    const QModelIndex atual = valores->currentIndex();
    Posiciona(atual.isValid() ? atual.row() : 0, coluna);
}

// The offset counts from the first row in view: with row 12 at the top, an offset of 3 goes to row
// 15.
void QtGradeValores::DefineDeslocamentoLinha(int o) {
    Posiciona(std::max(0, PrimeiraLinhaExibida()) + o, ColunaCorrente());
}

// Hidden columns have no scroll position, so they are not counted. With columns 0 and 1 in the
// fixed split and none of the others hidden, column 5 is at position 3.
void QtGradeValores::DefineColunaEsquerda(int coluna) {
    int posicao = 0;
    for (int c = 0; c < coluna && c < modelo->columnCount(); ++c)
        if (!valores->isColumnHidden(c))
            ++posicao;
    valores->horizontalScrollBar()->setValue(posicao);
}

bool QtGradeValores::Editando() const {
    return delegado->Editor() != nullptr;
}

// Without an open editor this is the raw text of the current cell, or an empty text when the cell
// lies outside the array.
QString QtGradeValores::TextoEditor() const {
    if (QLineEdit *campo = delegado->Editor())
        return campo->text();
    const int r = LinhaCorrente();
    const int c = ColunaCorrente();
    const MatrizGrade &grid = Montagem().ArrayGrid;
    return r >= 0 && r < grid.Linhas() && c < grid.Colunas() ? grid(r, c) : QString();
}

// With a selection, the place that counts is its start, where a typed character would land after
// replacing it.
int QtGradeValores::CursorEditor() const {
    QLineEdit *campo = delegado->Editor();
    if (!campo)
        return 0;
    return campo->hasSelectedText() ? campo->selectionStart() : campo->cursorPosition();
}

int QtGradeValores::SelecaoEditor() const {
    QLineEdit *campo = delegado->Editor();
    return campo ? int(campo->selectedText().size()) : 0;
}

// Opens an editor on the current cell if none is open, and does nothing where the cell takes no
// typing. Opening loads and selects the old text, so the new text and the cursor have to be set
// after it.
void QtGradeValores::DefineTextoEditor(const QString &texto, int cursor) {
    if (!delegado->Editor()) {
        const QModelIndex atual = valores->currentIndex();
        if (!atual.isValid() || !(modelo->flags(atual) & Qt::ItemIsEditable))
            return;
        valores->edit(atual);
    }
    if (QLineEdit *campo = delegado->Editor()) {
        campo->setText(texto);
        campo->setCursorPosition(cursor);
        campo->setFocus();
    }
}

void QtGradeValores::EncerraEdicao() {
    delegado->Fecha(false);
}

// Despite moving nowhere, this commits the open edit, which runs ConfirmaCelula; EncerraEdicao
// throws the edit away.
void QtGradeValores::ReentraLinha() {
    delegado->Fecha(true);
}

void QtGradeValores::Atualiza() {
    modelo->Renova();
    fixa->viewport()->update();
    valores->viewport()->update();
}

void QtGradeValores::AtualizaAlteradas() {
    modelo->RenovaAlteradas();
}

void QtGradeValores::DefineLinhaCorrente(int linha) {
    Posiciona(linha, ColunaCorrente());
}

void QtGradeValores::Foca() {
    // With an editor open the view does not take the focus at once, since the field closes when it
    // loses it.
    if (!delegado->Editor())
        valores->setFocus();
    // A window manager activates the window again only once a box has gone, and that hands
    // the focus to another control: the cell (or its editor, if one is open by then) takes it
    // back after that.
    QTimer::singleShot(0, valores, [this] {
        // The window may have been hidden or closed before the timer fires.
        if (!valores->isVisible())
            return;
        QWidget *alvo = delegado->Editor() ? static_cast<QWidget *>(delegado->Editor()) : valores;
        alvo->activateWindow();
        alvo->setFocus(Qt::OtherFocusReason);
    });
}

// The delegate reads the mark when it draws, so a repaint is all that is needed.
void QtGradeValores::DefineMarcaCelula(bool m) {
    marca = m;
    valores->viewport()->update();
}

// Without a function to focus other controls, the answer is that nothing was focused.
bool QtGradeValores::FocaControle(const QString &nome, int indice) {
    return focaControle ? focaControle(nome, indice) : false;
}

void QtGradeValores::ProcessaEventos() {
    QCoreApplication::processEvents();
}

void QtGradeValores::AvisaRecusa(const QString &motivo) {
    QApplication::beep();
    AvisoBarraStatus(motivo);
}

void QtGradeValores::ColaTexto(const QString &texto) {
    // An amount copied as shown ("1.234,56") loses its thousands separators first; a paste that
    // does not fit the cell whole is refused, never cut.
    QString limpo = texto.trimmed();
    // "1.234,56" becomes "1234,56". Without a comma the points stay, because there they cannot be
    // told from a decimal point.
    if (limpo.contains(','))
        limpo.remove('.');
    if (!Grid_Paste(limpo, *this))
        return;
    for (const QChar ch : limpo) {
        // Stops at the first control character, so of two lines copied together only the first is
        // typed.
        if (ch.unicode() < 32)
            break;
        CaractereDigitado(ch);
    }
}

// In an open editor the character replaces the selection, if any. Otherwise it opens one holding
// just this character, with the cursor after it, as typing over a cell does.
void QtGradeValores::InsereCaractere(QChar caractere) {
    if (QLineEdit *campo = delegado->Editor()) {
        campo->insert(QString(caractere));
        return;
    }
    DefineTextoEditor(QString(caractere), 1);
}

// Returns true when the key is used up and must not reach the view or the editor. Keys known to
// the workers go to TeclaPressionada, printable characters to CaractereDigitado, and the rest are
// left to Qt.
bool QtGradeValores::TrataTecla(QKeyEvent *evento) {
    // A paste goes through the character filter as typing does; Shift+Insert stays swallowed.
    if (evento->matches(QKeySequence::Paste)) {
        if (evento->key() != Qt::Key_Insert)
            ColaTexto(QApplication::clipboard()->text());
        return true;
    }
    int tecla = CodigoTecla(evento);
    // The context menu key acts as Esc. It is posted, so it comes back through this method as a
    // key press of its own.
    if (tecla == TeclaGrade::MenuContexto) {
        QCoreApplication::postEvent(
            valores, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        return true;
    }
    if (tecla != 0) {
        // The worker can set the code to 0 to say it has used the key, so the original is kept for
        // the test on Tab.
        const int original = tecla;
        TeclaPressionada(tecla, Shift(evento));
        // Tab is never a move of the focus chain.
        if (tecla == 0 || original == TeclaGrade::Tab)
            return true;
    }
    const QString texto = evento->text();
    // Ctrl and Alt combinations, and keys that give no single character, are not typing.
    if (texto.size() != 1 || (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar ch = texto[0];
    // Backspace and Esc pass the filter and do their usual work in the editor.
    if (ch.unicode() < 32)
        return false;
    // The character is used up even if the filter turns it down, or the editor would insert it on
    // its own.
    CaractereDigitado(ch);
    return true;
}

// Runs the confirmation of an edited text and stores it if accepted. A cell outside the array is
// refused before anything is touched.
bool QtGradeValores::ConfirmaCelula(const QModelIndex &indice, QString &texto) {
    const int r = indice.row();
    const int c = indice.column();
    MatrizGrade &grid = Montagem().ArrayGrid;
    if (r >= grid.Linhas() || c >= grid.Colunas())
        return false;
    QString antigo = grid(r, c);
    // Makes LinhaCorrente and ColunaCorrente answer with the edited cell during the checks; it is
    // cleared right after, so that they follow the view again.
    emConfirmacao = indice;
    const bool aceito = ConfirmaEdicao(texto, antigo);
    emConfirmacao = QModelIndex();
    if (aceito) {
        grid(r, c) = texto;
    } else if (valores->currentIndex() != indice) {
        // The refused cell stays current.
        retorno = indice;
        // The view may still be in the middle of its move to another cell, so the return waits for
        // the event loop. retorno is cleared after Posiciona, which keeps AoMudarCorrente quiet
        // during the way back as well.
        QTimer::singleShot(0, this, [this] {
            if (retorno.isValid())
                Posiciona(retorno.row(), retorno.column());
            retorno = QModelIndex();
        });
    }
    // The confirmation can change other cells of the array, so each changed text is looked for,
    // not just this one.
    AtualizaAlteradas();
    return aceito;
}

// A change of column is announced at any time, but PosicaoMudou is held back while a refused cell
// waits to become current again: the position in between is not one the user has reached.
void QtGradeValores::AoMudarCorrente(const QModelIndex &atual, const QModelIndex &anterior) {
    if (atual.column() != anterior.column())
        emit ColunaCorrenteMudou();
    if (retorno.isValid())
        return;
    PosicaoMudou();
}

// The bar can change value without a new leftmost column; the signal goes out just when that
// column differs from the last one noted.
void QtGradeValores::AoRolarHorizontal() {
    const int esquerda = ColunaEsquerda();
    if (esquerda == esquerdaAnterior)
        return;
    esquerdaAnterior = esquerda;
    emit ColunaEsquerdaMudou(1);
}

bool QtGradeValores::eventFilter(QObject *objeto, QEvent *evento) {
    // No return here: the viewport still has to handle its own resize.
    if (objeto == valores->viewport() && evento->type() == QEvent::Resize)
        LinhasInteiras();
    if (objeto == valores && evento->type() == QEvent::KeyPress)
        return TrataTecla(static_cast<QKeyEvent *>(evento));
    // The wheel over the descriptions turns the one vertical scroll bar.
    if (objeto == fixa->viewport() && evento->type() == QEvent::Wheel) {
        QCoreApplication::sendEvent(valores->viewport(), evento);
        return true;
    }
    if ((objeto == valores->viewport() || objeto == fixa->viewport()) &&
        (evento->type() == QEvent::MouseButtonPress ||
         evento->type() == QEvent::MouseButtonRelease)) {
        auto *mouse = static_cast<QMouseEvent *>(evento);
        if (mouse->button() == Qt::RightButton) {
            if (evento->type() == QEvent::MouseButtonPress)
                QCoreApplication::postEvent(
                    valores, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            // The press has already posted Esc; the release is swallowed so that one click sends
            // one key.
            return true;
        }
        // A click in the fixed split chooses the row; the column stays a value column.
        if (objeto == fixa->viewport() && evento->type() == QEvent::MouseButtonPress) {
            // Below the last row rowAt gives -1: the current cell stays, and the value split takes
            // the focus all the same.
            const int linha = fixa->rowAt(mouse->position().toPoint().y());
            if (linha >= 0)
                Posiciona(linha, ColunaCorrente());
            valores->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace zovi
