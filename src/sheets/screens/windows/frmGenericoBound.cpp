#include "sheets/screens/windows/frmGenericoBound.h"

#include "platform/caixaMensagem.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/screens/cabecalhoOperacao.h"
#include "shell/estadoComandos.h"
#include "store/ambiente.h"
#include "store/erros.h"
#include "store/estadoMontagem.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"
#include "store/mensagens.h"
#include "store/textoErro.h"
#include "widgets/qtFormularios.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zovi {

namespace {

constexpr double TwipsPorPolegada = 1440.0;
constexpr int PixelsPorCaractere = 8;
constexpr double LarguraOrdem = 650;
const QColor FundoJanela{0xC0, 0xC0, 0xC0};
const QString PaisPadrao = "BRASIL";

bool EhListaCodigos(int formato) {
    return formato >= FormatoBound::Situacao && formato <= FormatoBound::Pais;
}

// Sheets on which Enter in a blank cell being edited moves on to the next cell.
bool EnterAvancaEmBranco(const QString &ficha) {
    return ficha == "37" || ficha == "51" || ficha == "53";
}

// Below this the grid would show too little of any column.
constexpr int MinimoLarguraGrade = 200;

} // namespace

// The band titles over their columns, drawn above the grid's headings.
class FaixasBound : public QWidget {
public:
    FaixasBound(const ConfigBound &cfg, QTableView *grade, QWidget *pai)
        : QWidget(pai), cfg(cfg), grade(grade) {
        setFixedHeight(fontMetrics().height() + 6);
    }
    bool Tem() const { return !cfg.Faixas[0].titulo.isEmpty() || !cfg.Faixas[1].titulo.isEmpty(); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        const int x0 = grade->frameWidth() + grade->verticalHeader()->width();
        for (const FaixaTitulo &f : cfg.Faixas) {
            if (f.titulo.trimmed().isEmpty() || f.primeira < 0)
                continue;
            const int esquerda = x0 + grade->columnViewportPosition(f.primeira);
            const int direita =
                x0 + grade->columnViewportPosition(f.ultima) + grade->columnWidth(f.ultima);
            const QRect r(esquerda, 0, direita - esquerda - 1, height() - 1);
            p.fillRect(r, palette().button());
            p.drawRect(r);
            p.drawText(r, Qt::AlignCenter, f.titulo);
        }
    }

private:
    const ConfigBound &cfg;
    QTableView *grade;
};

// The total line of sheets 32 to 35: "TOTAL" under column k, the sum under the next-to-last.
class RodapeBound : public QWidget {
public:
    RodapeBound(const ConfigBound &cfg, QTableView *grade, QWidget *pai)
        : QWidget(pai), cfg(cfg), grade(grade) {
        setFixedHeight(grade->verticalHeader()->defaultSectionSize() + 2);
    }
    QString texto;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), FundoJanela);
        const int x0 = grade->frameWidth() + grade->verticalHeader()->width();
        const auto celula = [&](int coluna) {
            return QRect(x0 + grade->columnViewportPosition(coluna), 0,
                         grade->columnWidth(coluna) - 1, height() - 1);
        };
        QFont negrito = font();
        negrito.setBold(true);
        p.setFont(negrito);
        if (cfg.ColunaRotuloTotal >= 0) {
            const QRect r = celula(cfg.ColunaRotuloTotal);
            p.drawText(r.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, "TOTAL");
        }
        const QRect r = celula(cfg.ColunaTotal());
        p.fillRect(r, Qt::white);
        p.drawRect(r);
        p.drawText(r.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, texto);
    }

private:
    const ConfigBound &cfg;
    QTableView *grade;
};

// Cell editors: a list of names for the code-list columns, a line with the key filter for the
// others.
class DelegadoBound : public QStyledItemDelegate {
public:
    explicit DelegadoBound(frmGenericoBound *janela)
        : QStyledItemDelegate(janela), janela(janela) {}

    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &,
                          const QModelIndex &indice) const override {
        const ColunaBound &c = ConfigBoundAtual.Colunas.at(indice.column());
        EdicaoGridBound = true;
        if (EhListaCodigos(c.formato) && !c.lista.isEmpty()) {
            auto *lista = new QComboBox(pai);
            lista->setObjectName("ListaBound");
            for (const auto &[codigo, nome] : c.lista)
                lista->addItem(nome, codigo);
            return lista;
        }
        auto *linha = new QLineEdit(pai);
        linha->setObjectName("EditorBound");
        linha->setMaxLength(c.maxCaracteres > 0 ? c.maxCaracteres : 32767);
        linha->setAlignment(c.direita  ? Qt::AlignRight
                            : c.centro ? Qt::AlignHCenter
                                       : Qt::AlignLeft);
        // Only typed characters reach the cell: no paste from a menu, no drop.
        linha->setContextMenuPolicy(Qt::NoContextMenu);
        linha->setAcceptDrops(false);
        linha->installEventFilter(const_cast<DelegadoBound *>(this));
        return linha;
    }
    void destroyEditor(QWidget *editor, const QModelIndex &indice) const override {
        EdicaoGridBound = false;
        QStyledItemDelegate::destroyEditor(editor, indice);
    }
    void setEditorData(QWidget *editor, const QModelIndex &indice) const override {
        const QString texto = indice.data(Qt::EditRole).toString();
        if (auto *lista = qobject_cast<QComboBox *>(editor)) {
            lista->setCurrentIndex(lista->findData(texto));
            return;
        }
        auto *linha = static_cast<QLineEdit *>(editor);
        linha->setText(texto);
        linha->selectAll();
    }
    void setModelData(QWidget *editor, QAbstractItemModel *modelo,
                      const QModelIndex &indice) const override {
        QString texto;
        if (auto *lista = qobject_cast<QComboBox *>(editor))
            texto = lista->currentIndex() < 0 ? QString() : lista->currentData().toString();
        else
            texto = static_cast<QLineEdit *>(editor)->text();
        if (texto == indice.data(Qt::EditRole).toString())
            return;
        if (!modelo->setData(indice, texto)) {
            // A refused value: the cursor stays on the cell, which is edited again.
            QPersistentModelIndex volta(indice);
            QTimer::singleShot(0, janela, [j = janela, volta] {
                if (volta.isValid() && !MensagemAberta) {
                    j->Grid1->setCurrentIndex(volta);
                    j->Grid1->edit(volta);
                }
            });
        }
    }

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override {
        auto *linha = qobject_cast<QLineEdit *>(alvo);
        if (linha && evento->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(evento);
            if (FiltraTecla(linha, k))
                return true;
        }
        return QStyledItemDelegate::eventFilter(alvo, evento);
    }

private:
    // Bound_Filtra_Tecla on the editor; true swallows the key.
    bool FiltraTecla(QLineEdit *linha, QKeyEvent *k) const {
        const QModelIndex atual = janela->Grid1->currentIndex();
        if (k->key() == Qt::Key_Left && linha->cursorPosition() == 0 && !linha->hasSelectedText())
            return true;
        if (k->key() == Qt::Key_Right && linha->cursorPosition() == linha->text().size())
            return true;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            EnterAvancaEmBranco(ConfigBoundAtual.Sheet()) && linha->text().trimmed().isEmpty()) {
            QTimer::singleShot(0, janela, [g = janela->Grid1] {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QApplication::sendEvent(g, &tab);
            });
            return false;
        }
        if (k->modifiers() & Qt::ControlModifier &&
            (k->key() == Qt::Key_C || k->key() == Qt::Key_V))
            return true;
        const QString t = k->text();
        if (t.size() != 1 || !atual.isValid())
            return false;
        const QChar ch = t[0];
        if (ch.unicode() == 127)
            return true;
        if (ch.unicode() < 32) {
            if (ch.unicode() == 27)
                EdicaoGridBound = false;
            return false;
        }
        const bool primeira = janela->PrimeiraTeclaCelula;
        janela->PrimeiraTeclaCelula = false;
        QString texto = primeira ? QString() : linha->text();
        int cursor = primeira ? 0 : linha->cursorPosition();
        int inicio = primeira ? 0 : linha->selectionStart();
        int tamanho = primeira ? 0 : int(linha->selectedText().size());
        if (inicio < 0)
            inicio = 0;
        QString aceito;
        try {
            aceito = Bound_Filtra_Tecla(ConfigBoundAtual, atual.column(), ch, texto, cursor, inicio,
                                        tamanho);
        } catch (const ErroZovi &erro) {
            janela->Critico(TextoDoErro(erro.Numero, erro.Descricao));
            return true;
        }
        if (aceito.isEmpty())
            return true;
        if (aceito == QString(ch))
            return false;
        if (primeira)
            linha->clear();
        linha->insert(aceito);
        return true;
    }

    frmGenericoBound *janela;
};

frmGenericoBound::frmGenericoBound(QWidget *pai) : QWidget(pai) {
    setObjectName("frmGenericoBound");
    setProperty("ficha", FichaCorrente);
    setProperty("HelpContextID", ContextoAjudaFicha);
    setFocusPolicy(Qt::StrongFocus);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, FundoJanela);
    setPalette(fundo);
    setAutoFillBackground(true);
    EdicaoGridBound = false;

    lblCaption = new QLabel(this);
    lblCaption->setObjectName("lblCaption");
    QFont titulo("Arial");
    titulo.setPointSizeF(9.75);
    titulo.setBold(true);
    lblCaption->setFont(titulo);

    ID_Picture = new QFrame(this);
    ID_Picture->setObjectName("ID_Picture");
    ID_Picture->setFrameShape(QFrame::Box);
    auto *caixa = new QVBoxLayout(ID_Picture);
    caixa->setContentsMargins(6, 4, 6, 4);
    caixa->setSpacing(2);
    auto *linha1 = new QHBoxLayout;
    lblNuOrdem = new QLabel(ID_Picture);
    lblTipo = new QLabel(ID_Picture);
    lblProduto = new QLabel(ID_Picture);
    lblValor = new QLabel(ID_Picture);
    lblDescricao = new QLabel(ID_Picture);
    const std::pair<QLabel *, const char *> rotulos[] = {{lblNuOrdem, "lblNuOrdem"},
                                                         {lblTipo, "lblTipo"},
                                                         {lblProduto, "lblProduto"},
                                                         {lblValor, "lblValor"},
                                                         {lblDescricao, "lblDescricao"}};
    for (const auto &[l, n] : rotulos)
        l->setObjectName(n);
    caixa->addWidget(lblNuOrdem);
    linha1->addWidget(lblTipo);
    linha1->addSpacing(40);
    linha1->addWidget(lblProduto);
    linha1->addStretch(1);
    linha1->addWidget(lblValor);
    caixa->addLayout(linha1);
    caixa->addWidget(lblDescricao);
    ID_Picture->hide();

    Grid_Picture = new QWidget(this);
    Grid_Picture->setObjectName("Grid_Picture");
    Grid1 = new QTableView(Grid_Picture);
    Grid1->setObjectName("Grid1");
    QFont letra("Arial");
    letra.setPointSizeF(8.25);
    Grid1->setFont(letra);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    Grid1->setTabKeyNavigation(true);
    Grid1->verticalHeader()->setDefaultSectionSize(Twips(240));
    Grid1->verticalHeader()->setFixedWidth(Twips(240));
    Grid1->horizontalHeader()->setHighlightSections(false);
    Grid1->setItemDelegate(new DelegadoBound(this));
    Grid1->installEventFilter(this);
    Grid1->viewport()->installEventFilter(this);
    faixas = new FaixasBound(ConfigBoundAtual, Grid1, Grid_Picture);
    rodape = new RodapeBound(ConfigBoundAtual, Grid1, Grid_Picture);
    auto *layoutGrade = new QVBoxLayout(Grid_Picture);
    layoutGrade->setContentsMargins(0, 0, 0, 0);
    layoutGrade->setSpacing(0);
    layoutGrade->addWidget(faixas);
    layoutGrade->addWidget(Grid1, 1);
    layoutGrade->addWidget(rodape);

    CmdExcluir = new QPushButton("E&xcluir", this);
    CmdExcluir->setObjectName("CmdExcluir");
    connect(CmdExcluir, &QPushButton::pressed, this, [] { ControleMouseDown = "CmdExcluir"; });
    connect(CmdExcluir, &QPushButton::clicked, this, &frmGenericoBound::Bound_Exclui_Registro);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(lblCaption);
    layout->addWidget(ID_Picture, 0, Qt::AlignLeft);
    layout->addWidget(Grid_Picture, 1, Qt::AlignLeft);
    layout->addWidget(CmdExcluir, 0, Qt::AlignLeft);

    // The load: the sheet's layout and rows.
    try {
        // The sheet's entry, which the load reads.
        FichaEmMontagem montagem;
        DefineConfiguracaoLista([&montagem](GradeFicha *) { Configura_Ficha_Bound(montagem); });
        Configura_Ficha(montagem, nullptr);
        DefineConfiguracaoLista({});
        const ConfigBound &cfg = ConfigBoundAtual;
        static const QHash<QString, int> ajudas = {
            {"32", 7638}, {"33", 7639}, {"34", 7640}, {"35", 7641}};
        if (ajudas.contains(cfg.Sheet()))
            ContextoAjudaFicha = ajudas.value(cfg.Sheet());
        setProperty("HelpContextID", ContextoAjudaFicha);
        lblCaption->setText(cfg.Titulo);
        modelo = new ModeloBound(cfg, this);
        modelo->criticaCelula = [this](int l, int c, QString &t) {
            return Bound_Valida_Celula(l, c, t);
        };
        modelo->antesGravar = [this](ModeloBound::RegistroBound &r) {
            return Bound_Antes_Gravar(r);
        };
        modelo->depoisGravar = [this] {
            if (ConfigBoundAtual.Rodape)
                Bound_Mostra_Total();
        };
        Bound_Renumera_Ordem(cfg);
        modelo->Recarrega();
        Grid1->setModel(modelo);
        int largura = Grid1->verticalHeader()->width() + 2 * Grid1->frameWidth();
        for (int i = 0; i < cfg.Colunas.size(); ++i) {
            const ColunaBound &c = cfg.Colunas[i];
            Grid1->setColumnHidden(i, c.oculta);
            const int w = c.campo == "N" && c.somenteLeitura ? Twips(LarguraOrdem)
                                                             : c.largura * PixelsPorCaractere;
            Grid1->setColumnWidth(i, w);
            if (!c.oculta)
                largura += w;
        }
        largura += Grid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        larguraPlena = largura;
        DimensionaLargura();
        faixas->setVisible(faixas->Tem());
        // Under a band, a heading longer than its width gets a second line.
        if (faixas->Tem() && cfg.TituloExcede) {
            QHeaderView *cabecalho = Grid1->horizontalHeader();
            cabecalho->setDefaultAlignment(
                Qt::Alignment::fromInt(int(Qt::AlignCenter) | int(Qt::TextWordWrap)));
            cabecalho->setFixedHeight(2 * cabecalho->fontMetrics().height() + Twips(120));
        }
        rodape->setVisible(cfg.Rodape);
        connect(Grid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &frmGenericoBound::LinhaMudou);
        // The bands and the total line follow the columns when the grid scrolls sideways.
        connect(Grid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            faixas->update();
            rodape->update();
        });
        // The grid may be wider than the sheet area: the area follows the current cell.
        connect(Grid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex &atual) {
                    if (atual.isValid())
                        MostraNaRolagem(Grid1->viewport(), Grid1->visualRect(atual));
                });
        connect(Grid1, &QTableView::clicked, this, &frmGenericoBound::Bound_Valor_Padrao);
        connect(Grid1->horizontalHeader(), &QHeaderView::sectionResized, faixas,
                qOverload<>(&QWidget::update));
        CmdExcluir->setEnabled(modelo->Registros() > 0);
    } catch (const ErroZovi &erro) {
        DefineConfiguracaoLista({});
        Critico(TextoDoErro(erro.Numero, erro.Descricao));
    }
    connect(qApp, &QApplication::focusChanged, this, &frmGenericoBound::AoMudarFoco);
}

frmGenericoBound::~frmGenericoBound() {
    // The area's resizes stop reaching the grid before it goes.
    delete vigiaArea;
    // The children go after this class's part: a focus change their removal causes must not
    // reach it.
    disconnect(qApp, &QApplication::focusChanged, this, &frmGenericoBound::AoMudarFoco);
    EdicaoGridBound = false;
}

// The grid as wide as its columns, or as the sheet area's visible part where that is narrower:
// then the grid scrolls its columns itself and keeps its own scroll bar in sight.
void frmGenericoBound::DimensionaLargura() {
    if (larguraPlena == 0)
        return;
    if (!areaVisivel)
        vigiaArea = VigiaAreaVisivel(this, areaVisivel, [this] { DimensionaLargura(); });
    const QMargins margens = layout()->contentsMargins();
    const int espaco =
        areaVisivel ? areaVisivel->width() - margens.left() - margens.right() : larguraPlena;
    Grid_Picture->setFixedWidth(std::min(larguraPlena, std::max(espaco, MinimoLarguraGrade)));
    if (ID_Picture->isVisibleTo(this))
        ID_Picture->setFixedWidth(Grid_Picture->width());
}

int frmGenericoBound::Twips(double twips) const {
    return int(twips * logicalDpiY() / TwipsPorPolegada + 0.5);
}

void frmGenericoBound::Critico(const QString &texto) {
    MensagemAberta = true;
    MostraCaixa(texto, Caixa::Critico, TituloAplicacao);
    MensagemAberta = false;
}

void frmGenericoBound::FocaGrade() {
    if (isVisible())
        Grid1->setFocus();
}

QString frmGenericoBound::TextoTotal() const {
    return rodape->texto;
}

bool frmGenericoBound::event(QEvent *evento) {
    // Shown in the sheet area, the grid takes the area's width.
    if (evento->type() == QEvent::Show)
        DimensionaLargura();
    if (evento->type() == QEvent::WindowActivate || evento->type() == QEvent::Show) {
        if (!MontagemOculta && modelo) {
            EdicaoGridBound = false;
            Bound_Ativa_Form();
        }
    }
    return QWidget::event(evento);
}

void frmGenericoBound::Bound_Ativa_Form() {
    const ConfigBound &cfg = ConfigBoundAtual;
    if (PrimeiraAtivacaoBound) {
        static const QHash<QString, int> alturas = {{"32", 6690}, {"33", 6690}, {"34", 6690},
                                                    {"35", 6690}, {"37", 5450}, {"53", 6450},
                                                    {"51", 6600}, {"55", 6600}};
        if (cfg.DeOperacao()) {
            TC_MontaCabecalhoOperacao(OperacaoEscolhida(cfg.Sheet()));
            lblNuOrdem->setText(aCabecalhoOperacao[4]);
            lblTipo->setText(aCabecalhoOperacao[1]);
            lblValor->setText(aCabecalhoOperacao[2]);
            lblProduto->setText(aCabecalhoOperacao[0]);
            lblProduto->setVisible(!aCabecalhoOperacao[0].trimmed().isEmpty());
            lblDescricao->setText(aCabecalhoOperacao[3]);
            ID_Picture->setFixedWidth(Grid_Picture->width());
            ID_Picture->show();
            Grid1->setMinimumHeight(Twips(5000));
        } else {
            Grid1->setMinimumHeight(Twips(alturas.value(cfg.Sheet(), 6600)) -
                                    (cfg.Rodape ? rodape->height() : 0));
        }
        if (cfg.Rodape)
            Bound_Mostra_Total();
        PrimeiraAtivacaoBound = false;
        QTimer::singleShot(0, this, [this] {
            if (!MontagemOculta && Grid1->isVisible()) {
                Grid1->setFocus();
                if (!Grid1->currentIndex().isValid())
                    for (int c = 0; c < modelo->columnCount(); ++c)
                        if (!Grid1->isColumnHidden(c) &&
                            !ConfigBoundAtual.Colunas[c].somenteLeitura) {
                            Grid1->setCurrentIndex(modelo->index(0, c));
                            break;
                        }
            }
        });
    }
}

void frmGenericoBound::Bound_Mostra_Total() {
    try {
        total = Bound_Soma_Total(ConfigBoundAtual);
    } catch (const ErroZovi &erro) {
        Critico(TextoDoErro(erro.Numero, erro.Descricao));
        total = Moeda();
    }
    rodape->texto = total.EhZero() ? QString()
                                   : FormataMascara(QVariant::fromValue(total),
                                                    ConfigBoundAtual.MascarasBound.value(4));
    rodape->update();
}

void frmGenericoBound::Bound_Atualiza_Titulos() {
    const ConfigBound &cfg = ConfigBoundAtual;
    faixas->update();
    CmdExcluir->setEnabled(modelo->Registros() > 0);
    if (cfg.MaxLinhasBound != -1) {
        if (modelo->Registros() < cfg.MaxLinhasBound) {
            modelo->DefinePermiteNovas(true);
        } else if (!modelo->Adicionando()) {
            const QModelIndex atual = Grid1->currentIndex();
            if (atual.isValid() && modelo->EhLinhaNova(atual.row())) {
                // At the limit the new-row line sends the cursor back to the last row.
                voltando = true;
                Grid1->setCurrentIndex(modelo->index(modelo->Registros() - 1, atual.column()));
                voltando = false;
            }
            modelo->DefinePermiteNovas(false);
        }
    }
    SelecionaNoPasta(cfg.PastaBound, cfg.NoBound);
}

void frmGenericoBound::LinhaMudou(const QModelIndex &atual, const QModelIndex &anterior) {
    if (voltando)
        return;
    PrimeiraTeclaCelula = true;
    if (anterior.isValid() && atual.row() != anterior.row() &&
        modelo->LinhaEditada() == anterior.row()) {
        ModeloBound::Gravacao g;
        try {
            g = MensagemAberta ? ModeloBound::Gravacao::Recusada : modelo->GravaLinha();
        } catch (const ErroZovi &erro) {
            Critico(TextoDoErro(erro.Numero, erro.Descricao));
            g = ModeloBound::Gravacao::Recusada;
        }
        if (g == ModeloBound::Gravacao::Recusada) {
            QPersistentModelIndex volta(anterior);
            QTimer::singleShot(0, this, [this, volta] {
                voltando = true;
                if (volta.isValid())
                    Grid1->setCurrentIndex(volta);
                voltando = false;
            });
            return;
        }
    }
    Bound_Atualiza_Titulos();
}

bool frmGenericoBound::Bound_Valida_Celula(int linha, int coluna, QString &texto) {
    EdicaoGridBound = false;
    CelulaInvalida = false;
    const ConfigBound &cfg = ConfigBoundAtual;
    CriticaCelula r;
    try {
        const int ct = cfg.ColunaTotal();
        const auto atual = Moeda::DeTexto(modelo->Texto(linha, ct).trimmed());
        r = zovi::Bound_Valida_Celula(cfg, coluna, texto,
                                      Moeda::DeVariant(modelo->Armazenado(linha, ct)),
                                      atual.value_or(Moeda()));
    } catch (const ErroZovi &erro) {
        // A check that could not be made refuses the value.
        CelulaInvalida = true;
        Critico(TextoDoErro(erro.Numero, erro.Descricao));
        return false;
    }
    if (r.aceita) {
        texto = r.valor;
        CelulaInvalida = false;
        MensagemAberta = false;
        if (r.tipo != CriticaCelula::Nenhum) {
            MensagemAberta = true;
            MostraCaixa(TextoMensagem(r.codigo),
                        r.tipo == CriticaCelula::Aviso ? Caixa::Exclamacao : Caixa::Informacao,
                        TituloAplicacao);
            MensagemAberta = false;
            FocaGrade();
        }
        return true;
    }
    CelulaInvalida = true;
    if (r.codigo.isEmpty())
        return false;
    QString mensagem = TextoMensagem(r.codigo);
    const int colOrdem = cfg.ColunaDoCampo("N");
    if (r.codigo == "001450" && cfg.TemColunaOrdem && colOrdem >= 0) {
        const QString n = modelo->Texto(linha, colOrdem).trimmed();
        if (!n.isEmpty()) // Bound_Mensagem_Linha
            mensagem = TextoForaDoLimite(n);
    }
    Critico(mensagem);
    return false;
}

ModeloBound::AntesGravar frmGenericoBound::Bound_Antes_Gravar(ModeloBound::RegistroBound &r) {
    const ConfigBound &cfg = ConfigBoundAtual;
    if (CelulaInvalida)
        return ModeloBound::AntesGravar::Cancela;
    // A step that fails stops the write (a row never goes in with a key or number missing): its
    // error goes to the write's caller, and the row stays pending.
    if (r.nova && cfg.MaxLinhasBound != -1 && modelo->Registros() >= cfg.MaxLinhasBound)
        return ModeloBound::AntesGravar::Descarta;
    if (r.nova)
        for (int i = 0; i < cfg.CamposChave.size(); ++i) // Bound_Preenche_Chaves
            r.campos.insert(cfg.CamposChave[i], cfg.ValoresChave[i]);
    if (r.nova && cfg.TemColunaOrdem) // Bound_Numera_Nova_Linha
        r.campos.insert("N", Bound_Conta_Linhas(cfg) + 1);
    if (cfg.DeOperacao() && cfg.TemPaisN) // Bound_Preenche_Pais_N
        r.campos.insert("Co_Pais_N", PaisNumerico(r.campos.value("Co_Pais").toString()));
    if (r.nova && Bound_Linha_Vazia(cfg, r.textos))
        return ModeloBound::AntesGravar::Descarta;
    const int ct = cfg.ColunaTotal();
    if (cfg.Rodape && ct >= 0) {
        const int linha = modelo->LinhaEditada();
        const Moeda armazenado = Moeda::DeVariant(modelo->Armazenado(linha, ct));
        const Moeda novo = Moeda::DeVariant(r.campos.value(cfg.Colunas[ct].campo));
        if (Bound_Total_Excede(cfg, armazenado, novo)) {
            modelo->DefineTexto(
                linha, ct,
                modelo->Armazenado(linha, ct).isNull() ? QString() : armazenado.TextoRegional());
            Critico(TextoCapacidadeTotal);
            FocaGrade();
            return ModeloBound::AntesGravar::Cancela;
        }
    }
    CelulaInvalida = false;
    MensagemAberta = false;
    return ModeloBound::AntesGravar::Grava;
}

void frmGenericoBound::PreencheBrasil(int linha) {
    const int coluna = 9;
    for (const auto &[codigo, nome] : ConfigBoundAtual.Colunas.value(coluna).lista)
        if (nome == PaisPadrao) {
            modelo->setData(modelo->index(linha, coluna), codigo);
            return;
        }
}

void frmGenericoBound::Bound_Valor_Padrao(const QModelIndex &indice) {
    const ConfigBound &cfg = ConfigBoundAtual;
    if (!indice.isValid() || cfg.Formato(indice.column()) != FormatoBound::Pais)
        return;
    if (cfg.ComBrasil && indice.column() == 9 &&
        modelo->Texto(indice.row(), indice.column()).trimmed().isEmpty())
        PreencheBrasil(indice.row());
}

bool frmGenericoBound::Bound_Trata_Tecla(QKeyEvent *k) {
    const ConfigBound &cfg = ConfigBoundAtual;
    if (k->key() == Qt::Key_Insert && k->modifiers() & Qt::ShiftModifier)
        return true;
    if (k->key() >= Qt::Key_F2 && k->key() <= Qt::Key_F12)
        return true;
    const QModelIndex atual = Grid1->currentIndex();
    if (!atual.isValid()) {
        if (modelo->rowCount() > 0)
            Grid1->setCurrentIndex(modelo->index(std::max(modelo->Registros() - 1, 0), 0));
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        // Esc outside a cell edit drops the row's pending changes (a new row disappears).
        EdicaoGridBound = false;
        CelulaInvalida = false;
        modelo->CancelaEdicao();
        return false;
    }
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return false;
    const int f = cfg.Formato(atual.column());
    if (f == FormatoBound::SimNao) {
        // The flag is confirmed and the cursor moves on.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(Grid1, &tab);
        return true;
    }
    if (f <= FormatoBound::Pais && f >= FormatoBound::ReceitaIRRF) {
        if (f == FormatoBound::Pais && cfg.ComBrasil &&
            modelo->Texto(atual.row(), atual.column()).trimmed().isEmpty())
            PreencheBrasil(atual.row());
        Grid1->edit(atual);
        if (auto *lista = Grid1->findChild<QComboBox *>("ListaBound"))
            lista->showPopup();
        return true;
    }
    return false;
}

bool frmGenericoBound::eventFilter(QObject *alvo, QEvent *evento) {
    if (alvo == Grid1 && evento->type() == QEvent::KeyPress) {
        try {
            if (Bound_Trata_Tecla(static_cast<QKeyEvent *>(evento)))
                return true;
        } catch (const ErroZovi &erro) {
            Critico(TextoDoErro(erro.Numero, erro.Descricao));
            return true;
        }
    }
    if (alvo == Grid1->viewport() &&
        (evento->type() == QEvent::MouseButtonPress ||
         evento->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent *>(evento)->button() == Qt::RightButton) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(Grid1, &esc);
        return true;
    }
    return QWidget::eventFilter(alvo, evento);
}

void frmGenericoBound::keyReleaseEvent(QKeyEvent *evento) {
    if (evento->key() == Qt::Key_Menu) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(Grid1, &esc);
        return;
    }
    QWidget::keyReleaseEvent(evento);
}

void frmGenericoBound::Bound_Exclui_Registro() {
    ControleMouseDown = "CmdExcluir";
    const ConfigBound &cfg = ConfigBoundAtual;
    try {
        const QModelIndex atual = Grid1->currentIndex();
        if (!atual.isValid() || modelo->EhLinhaNova(atual.row())) {
            FocaGrade();
            return;
        }
        const int linha = atual.row();
        MensagemAberta = true;
        const int resposta = MostraCaixa(TextoMensagem(CodigoMensagem("001460")),
                                         Caixa::SimNao + Caixa::Informacao, TituloAplicacao);
        MensagemAberta = false;
        if (resposta == Caixa::RespSim) {
            const int colOrdem = cfg.ColunaDoCampo("N");
            const int d = colOrdem >= 0 ? modelo->Texto(linha, colOrdem).toInt() - 1 : 0;
            const int quantos = modelo->Registros();
            modelo->Exclui(linha);
            int destino = quantos - 1 == 0       ? 0
                          : linha == quantos - 1 ? quantos - 2
                          : linha == 0           ? 0
                                                 : linha - 1;
            if (cfg.Rodape)
                Bound_Mostra_Total();
            if (cfg.TemColunaOrdem) {
                Bound_Renumera_Ordem(cfg);
                modelo->Recarrega();
                destino = 0;
                if (d >= 1)
                    for (int i = 0; i < modelo->Registros(); ++i)
                        if (modelo->Texto(i, colOrdem).toInt() == d)
                            destino = i;
            }
            Grid1->setCurrentIndex(modelo->index(destino, std::max(atual.column(), 0)));
        }
    } catch (const ErroZovi &erro) {
        MensagemAberta = false;
        Critico(TextoDoErro(erro.Numero, erro.Descricao));
    }
    Grid1->viewport()->update();
    FocaGrade();
    Bound_Atualiza_Titulos();
}

void frmGenericoBound::EncerraEdicao() {
    if (QWidget *f = QApplication::focusWidget(); f && f != Grid1 && Grid1->isAncestorOf(f)) {
        // Closing the editor commits its value, which runs the cell check.
        Grid1->itemDelegate()->commitData(f);
        Grid1->itemDelegate()->closeEditor(f);
    }
    EdicaoGridBound = false;
}

bool frmGenericoBound::GravaLinhaPendente() {
    if (!modelo)
        return true;
    EncerraEdicao();
    return !modelo->Alterada() || modelo->GravaLinha() != ModeloBound::Gravacao::Recusada;
}

bool frmGenericoBound::DentroDaGrade(QWidget *w) const {
    return w && (w == Grid1 || Grid1->isAncestorOf(w) ||
                 (w->window() != window() && qobject_cast<QComboBox *>(w->parentWidget())));
}

void frmGenericoBound::AoMudarFoco(QWidget *antigo, QWidget *novo) {
    if (saindo || !modelo || !DentroDaGrade(antigo) || DentroDaGrade(novo) || MensagemAberta)
        return;
    // A drop-down list of the grid's editor keeps the focus inside the grid.
    if (novo && novo->window() != window() && novo->window()->inherits("QComboBoxPrivateContainer"))
        return;
    Bound_Perde_Foco();
}

void frmGenericoBound::Bound_Perde_Foco() {
    saindo = true;
    try {
        GravaLinhaPendente();
        if (ControleMouseDown == "mnuVerif_Pend_Click") {
            Bound_Grava_Qt_Remetentes(ConfigBoundAtual);
            if (ConfigBoundAtual.TemColunaOrdem) {
                Bound_Renumera_Ordem(ConfigBoundAtual);
                modelo->Recarrega();
            }
        }
    } catch (const ErroZovi &erro) {
        // The row that failed stays pending as typed, and is written when the user leaves it or
        // the grid again (a database another program holds is told by its own message).
        Critico(TextoDoErro(erro.Numero, erro.Descricao));
        VoltaAoNoAposClique(this, ConfigBoundAtual.PastaBound, ConfigBoundAtual.NoBound);
    }
    ControleMouseDown.clear();
    saindo = false;
}

void frmGenericoBound::closeEvent(QCloseEvent *evento) {
    EdicaoGridBound = false;
    if (modelo) {
        if (modelo->Alterada())
            Bound_Perde_Foco();
        try {
            Bound_Grava_Qt_Remetentes(ConfigBoundAtual);
        } catch (const ErroZovi &erro) {
            Critico(TextoDoErro(erro.Numero, erro.Descricao));
        }
    }
    QWidget::closeEvent(evento);
}

} // namespace zovi
