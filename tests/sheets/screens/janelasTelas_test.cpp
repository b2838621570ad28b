#include "app/frmMDIZovi.h"
#include "app/qtLancadorPrograma.h"

#include "sheets/engine/atualizacaoFicha.h"
#include "sheets/engine/colunasPeriodo.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/gravacaoFicha.h"
#include "sheets/engine/marcasFichas.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "sheets/screens/janelasTelas.h"
#include "sheets/screens/lucroExterior.h"
#include "sheets/screens/navegacaoGrade.h"
#include "sheets/screens/windows/frmGenericoBound.h"
#include "sheets/screens/windows/frmGenericoDuasColunasMensal.h"
#include "sheets/screens/windows/frmGenericoEstimativa.h"
#include "sheets/screens/windows/frmGenericoUmaColuna.h"
#include "sheets/screens/windows/frmIncentivosFiscais.h"
#include "sheets/screens/windows/frmInformacoesPresuArbit.h"
#include "sheets/screens/windows/frmInformacoesReal.h"
#include "sheets/screens/windows/frmLE_Resultado.h"
#include "sheets/screens/windows/frmResumoEntradaSaida.h"
#include "sheets/screens/windows/qtGradeValores.h"
#include "sheets/screens/windows/qtJanelasTelas.h"
#include "shell/despachoFichas.h"
#include "shell/windows/qtJanelasFichas.h"
#include "shell/lancadorDialogos.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/ambiente.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/mensagens.h"
#include "store/moeda.h"
#include "store/perfilFicha.h"
#include "store/periodosDeclaracao.h"
#include "store/periodosFicha.h"
#include "store/transportes.h"
#include "support/bancoCheio.h"
#include "support/bancoPreso.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QButtonGroup>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTableView>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <memory>
#include <tuple>

namespace zovi::teste {
namespace {

TEST_F(JanelasTelas, FichasDeGradeAbremSuasJanelas) {
    Declaracao(PerfilCompleto(1));
    struct Caso {
        QString ficha;
        QString janela;
        int colunasValor;
    } casos[] = {
        {"09A", "frmGenericoUmaColuna", 1},
        {"47", "frmGenericoUmaColuna", 1},
        {"04A", "frmGenericoDuasColunas", 2},
        {"20", "frmGenericoDuasColunasMensal", 2},
    };
    for (const Caso &c : casos) {
        Abre(c.ficha, c.janela);
        EXPECT_EQ(Montagem().RegConfigFicha.Nu_Ficha, c.ficha);
        EXPECT_FALSE(grade->Modelo()
                         ->headerData(2, Qt::Horizontal, Qt::DisplayRole)
                         .toString()
                         .trimmed()
                         .isEmpty())
            << c.ficha.toStdString() << ": the value column has a heading";
        EXPECT_EQ(GridFicha, grade);
        EXPECT_EQ(janela->findChild<QLabel *>("lblCaption")->text(),
                  Montagem().RegConfigFicha.No_Descricao);
        EXPECT_FALSE(grade->Valores()->accessibleName().isEmpty());
        EXPECT_TRUE(Montagem().ListasDaColuna(1).Digitaveis.Contem(grade->LinhaCorrente()) ||
                    Montagem().ListasDaColuna(1).Calculadas.Contem(grade->LinhaCorrente()))
            << c.ficha.toStdString();
        Fecha();
    }
}

TEST_F(JanelasTelas, FichasDoIPIDoEstabelecimentoCorrente) {
    CriaDeclaracaoCompleta(PerfilCompleto(1));
    for (const QString &ficha : {QString("30"), QString("31")}) {
        Abre(ficha, "frmIPIGenericoTresColunas");
        EXPECT_EQ(Montagem().RegConfigFicha.Nu_Ficha, ficha);
        EXPECT_EQ(Montagem().QtdColunasValor, 3);
        EXPECT_EQ(grade->ColunaCorrente(), Montagem().RegConfigFicha.Nu_Pri_Col_Captacaocol1);
        const int r = grade->LinhaCorrente();
        EXPECT_TRUE(Montagem().ListasDaColuna(1).Digitaveis.Contem(r) ||
                    Montagem().ListasDaColuna(1).Calculadas.Contem(r))
            << r;
        // Tab walks value columns 1, 2 and 3 of the period.
        grade->DefineLinhaCorrente(Montagem().ListasDaColuna(1).Digitaveis.Elementos().last());
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(grade->ColunaCorrente(), Montagem().RegConfigFicha.Nu_Pri_Col_Captacaocol1 + 1);
        Fecha();
    }
}

TEST_F(JanelasTelas, ValorDigitadoAtualizaTotalGravaEVoltaNaReabertura) {
    const qint64 chave = Declaracao(PerfilCompleto(1));
    Abre("09A", "frmGenericoUmaColuna");
    ASSERT_EQ(Montagem().QtdColunasValor, 1);
    const int linha = grade->LinhaCorrente();
    ASSERT_TRUE(Montagem().ListasDaColuna(1).Digitaveis.Contem(linha));
    const int total = Montagem().ListasDaColuna(1).Totais.Elementos().last();
    ASSERT_GE(total, 0);
    // The column's recalculation: the last total sums the typed lines.
    DefineRecalculoColuna([this](const QString &, int coluna) {
        FichaEmMontagem &montagem = Montagem();
        Moeda soma;
        for (int j : montagem.ListasDaColuna(1).Digitaveis)
            soma += Moeda::DeTexto(montagem.ArrayGrid(j, coluna).trimmed()).value_or(Moeda());
        montagem.ArrayGrid(montagem.ListasDaColuna(1).Totais.Elementos().last(), coluna) =
            soma.TextoRegional();
        return QString("-1");
    });
    for (int j : Montagem().ListasDaColuna(1).Digitaveis)
        Montagem().ArrayGrid(j, 2) = "0";

    Digita("1234,5");
    ASSERT_NE(grade->Editor(), nullptr);
    EXPECT_EQ(grade->Editor()->text(), "1234,5");
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(grade->Editor(), nullptr);
    EXPECT_EQ(Montagem().ArrayGrid(linha, 2), "1234,5");
    EXPECT_EQ(Mostrado(linha, 2), "1.234,50 ");
    EXPECT_EQ(Mostrado(total, 2), "1.234,50 ") << "o total da coluna na tela";
    EXPECT_EQ(grade->LinhaCorrente(),
              Lista_Proximo(Montagem().ListasDaColuna(1).Digitaveis, linha));
    const int item = Montagem().LinhasFicha[linha].item;
    const QString tabela = Montagem().RegConfigFicha.No_Tabela;

    aFichaAlterada.Limpa();
    Fecha();
    const QString campo = QString("Linha_%1").arg(item, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(
        ValorUnico("SELECT " + campo + " FROM " + tabela + " WHERE In_Declaracao = ?", {chave})
            .toLongLong(),
        12345000);
    EXPECT_EQ(aFichaAlterada[10], 1) << "as dependentes da 09 ficam marcadas";

    Abre("09A", "frmGenericoUmaColuna");
    EXPECT_EQ(Mostrado(linha, 2), "1.234,50 ");
}

// Another program holds the database when the sheet opens: the box says so in the program's
// words, and the grid, whose values could not be read, is not shown and takes no typing. Opened
// again once the database is free, the sheet reads its values and shows them.
TEST_F(JanelasTelas, FichaQueNaoPodeSerLidaNaoRecebeDigitacao) {
    const qint64 chave = Declaracao(PerfilCompleto(1));
    const auto linhas = [chave] {
        return ValorUnico("SELECT group_concat(Linha_01) FROM PJ_LUCRO_REAL "
                          "WHERE In_Declaracao = ?",
                          {chave})
            .toString();
    };
    const QString antes = linhas();
    // The dictionary is read by the program's start; the sheet's rows, at each opening.
    Abre("09A", "frmGenericoUmaColuna");
    Fecha();
    {
        BancoPreso preso;
        SemEsperaPeloBanco semEspera;
        preso.Prende();
        Abre("09A", "frmGenericoUmaColuna");
        preso.Solta();
    }
    ASSERT_FALSE(caixa.exibidas.isEmpty());
    EXPECT_TRUE(caixa.exibidas[0].texto.startsWith(TextoMensagem("993260").left(20)))
        << caixa.exibidas[0].texto.toStdString();
    EXPECT_FALSE(grade->isEnabled());
    EXPECT_FALSE(grade->isVisible());
    Fecha();
    EXPECT_EQ(linhas(), antes);

    caixa.exibidas.clear();
    Abre("09A", "frmGenericoUmaColuna");
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_TRUE(grade->isEnabled());
    EXPECT_EQ(Montagem().FichaCarregada, "09A");
    EXPECT_TRUE(grade->isVisible());
}

TEST_F(JanelasTelas, ValorRecusadoVoltaEACelulaFicaCorrente) {
    Declaracao(PerfilCompleto(1));
    Abre("09A", "frmGenericoUmaColuna");
    const int linha = grade->LinhaCorrente();
    Montagem().ArrayGrid(linha, 2) = "7";
    DefineRecalculoColuna(TotalForaDaFaixa());
    Digita("5");
    Tecla(Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(Montagem().ArrayGrid(linha, 2), "7");
    EXPECT_EQ(grade->LinhaCorrente(), linha);
}

// With a window manager the window is activated again only after a box has gone, and the
// activation hands the focus to another control of it; the cell the box was about takes the
// keyboard back.
TEST_F(JanelasTelas, FocoVoltaACelulaDepoisDaCaixa) {
    Declaracao(PerfilCompleto(1));
    Abre("09A", "frmGenericoUmaColuna");
    const int linha = grade->LinhaCorrente();
    QPushButton outro("outro", janela.get());
    outro.show();
    class CaixaComAtivacaoTardia : public CaixaRoteirizada {
    public:
        QWidget *ativado = nullptr;
        int Mostra(const QString &texto, int estilo, const QString &titulo) override {
            QTimer::singleShot(0, ativado,
                               [this] { ativado->setFocus(Qt::ActiveWindowFocusReason); });
            return CaixaRoteirizada::Mostra(texto, estilo, titulo);
        }
    } tardia;
    tardia.ativado = &outro;
    DefineCaixa(&tardia);
    DefineRecalculoColuna(TotalForaDaFaixa());
    Digita("5");
    Tecla(Qt::Key_Tab);
    QCoreApplication::processEvents();
    DefineCaixa(&caixa);
    EXPECT_EQ(tardia.exibidas.size(), 1);
    EXPECT_TRUE(grade->Valores()->hasFocus());
    EXPECT_EQ(grade->LinhaCorrente(), linha);
    for (const char tecla : {'1', '2'}) // to whatever has the keyboard
        QTest::keyClick(QApplication::focusWidget(), tecla);
    ASSERT_NE(grade->Editor(), nullptr);
    EXPECT_EQ(grade->Editor()->text(), "12");
    Tecla(Qt::Key_Escape);
}

TEST_F(JanelasTelas, MenosPerguntaETeclasDeFuncaoNaJanela) {
    Declaracao(PerfilCompleto(1));
    Abre("09A", "frmGenericoUmaColuna");
    const int linha = grade->LinhaCorrente();
    Tecla(Qt::Key_F5);
    Tecla(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(grade->LinhaCorrente(), linha);
    EXPECT_EQ(grade->Editor(), nullptr);
    Digita("abc");
    EXPECT_EQ(grade->Editor(), nullptr) << "letras recusadas numa linha de valor";
    Digita(",");
    ASSERT_NE(grade->Editor(), nullptr);
    EXPECT_EQ(grade->Editor()->text(), "0,");
    EXPECT_EQ(grade->Editor()->cursorPosition(), 2);
    QApplication::clipboard()->setText("abc");
    Tecla(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grade->Editor()->text(), "0,") << "o colado passa pelo filtro";
    caixa.exibidas.clear();
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(grade->Editor(), nullptr);
}

// A paste goes through the typing filter and the cell's check: a clean amount is taken, an
// amount as shown loses its thousands separators. One the cell cannot take whole (letters, more
// places than the line has) is refused with the range message, never cut: the cell keeps its
// value, and an open editor its text.
TEST_F(JanelasTelas, ColarValorPassaPeloFiltroEPelaCritica) {
    Declaracao(PerfilCompleto(1));
    Abre("09A", "frmGenericoUmaColuna");
    const int linha = grade->LinhaCorrente();
    Montagem().ArrayGrid(linha, 2) = "7";
    const QString foraDoLimite = MontaTextoMensagem(
        TextoMensagem("001450"), QString::number(Montagem().LinhasFicha[linha].item));
    struct Caso {
        QString colado;
        QString editado; // "": refused
    } casos[] = {{"1234,56", "1234,56"},
                 {"1.234,56", "1234,56"},
                 {" 77 ", "77"},
                 {"x9y", ""},
                 {"98765432109876543210,99", ""},
                 {"987.654.321.098.765,00", ""},
                 {"12,345", ""}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.colado.toStdString());
        caixa.exibidas.clear();
        QApplication::clipboard()->setText(c.colado);
        Tecla(Qt::Key_V, Qt::ControlModifier);
        if (c.editado.isEmpty()) {
            EXPECT_EQ(grade->Editor(), nullptr);
            ASSERT_EQ(caixa.exibidas.size(), 1);
            EXPECT_EQ(caixa.exibidas[0].texto, foraDoLimite);
            EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
            EXPECT_EQ(Montagem().ArrayGrid(linha, 2), "7");
            continue;
        }
        ASSERT_NE(grade->Editor(), nullptr);
        EXPECT_EQ(grade->Editor()->text(), c.editado);
        EXPECT_TRUE(caixa.exibidas.isEmpty());
        Tecla(Qt::Key_Escape);
    }
    // Into an open editor: what the cell would then hold is what must fit.
    Digita("12345678901");
    ASSERT_NE(grade->Editor(), nullptr);
    const QString digitado = grade->Editor()->text();
    caixa.exibidas.clear();
    QApplication::clipboard()->setText("123456");
    Tecla(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(teste::TextosExibidos(caixa), QStringList{foraDoLimite});
    ASSERT_NE(grade->Editor(), nullptr);
    EXPECT_EQ(grade->Editor()->text(), digitado);
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(Montagem().ArrayGrid(linha, 2), "7");

    QApplication::clipboard()->setText("1234,56");
    Tecla(Qt::Key_V, Qt::ControlModifier);
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Montagem().ArrayGrid(linha, 2), "1234,56");
    EXPECT_EQ(Mostrado(linha, 2), "1.234,56 ");
}

// A minus on a line that takes no negatives is refused with the reason on the status bar.
TEST_F(JanelasTelas, MenosRecusadoDizPorQue) {
    Declaracao(PerfilCompleto(1));
    QPointer<MDIZovi> principal = new MDIZovi;
    Abre("09A", "frmGenericoUmaColuna");
    int semNegativo = -1;
    for (int j : Montagem().ListasDaColuna(1).Digitaveis)
        if (Montagem().LinhasFicha[j].Coluna(2).tipoValor.trimmed().toInt() < 2) {
            semNegativo = j;
            break;
        }
    ASSERT_GE(semNegativo, 0);
    grade->DefineLinhaCorrente(semNegativo);
    Digita("-500");
    ASSERT_NE(grade->Editor(), nullptr);
    EXPECT_EQ(grade->Editor()->text(), "500");
    EXPECT_EQ(principal->findChild<QLabel *>("lblAviso")->text(),
              QString::fromUtf8("Esta linha não admite valor negativo."));
    Tecla(Qt::Key_Escape);
    delete principal;
}

// A quarterly sheet with two value columns a quarter: each quarter's caption spans its own
// columns, wherever the split is scrolled.
TEST_F(JanelasTelas, LegendaDeCadaTrimestreSobreSuasColunas) {
    Declaracao(PerfilCompleto(5));
    Abre("04A", "frmGenericoDuasColunas");
    ASSERT_EQ(Montagem().TipoPeriodo, "T");
    for (int rolagem : {0, 1}) {
        grade->Valores()->horizontalScrollBar()->setValue(rolagem);
        QCoreApplication::processEvents();
        const auto faixas = grade->FaixasLegenda();
        ASSERT_GE(faixas.size(), 2);
        QTableView *v = grade->Valores();
        int conferidas = 0;
        for (int c = 2; c < grade->QtdColunas(); ++c) {
            const int meio = v->columnViewportPosition(c) + v->columnWidth(c) / 2;
            if (v->isColumnHidden(c) || meio < 0 || meio >= v->viewport()->width())
                continue;
            const int x = meio + v->frameWidth();
            QString titulo;
            for (const auto &f : faixas)
                if (x >= f.x && x < f.x + f.largura)
                    titulo = f.titulo;
            EXPECT_EQ(titulo, TituloColunaPeriodo(Trimestre_Da_Coluna(Montagem(), c))) << c;
            ++conferidas;
        }
        EXPECT_GE(conferidas, 3);
    }
}

// Each row is headed by its line's number, the one a message names, in a narrow column of the
// fixed split that neither the keys nor a click make current.
TEST_F(JanelasTelas, NumeroDaLinhaAoLadoDaDescricao) {
    Declaracao(PerfilCompleto(1));
    Abre("09A", "frmGenericoUmaColuna");
    QHeaderView *numeros = grade->Fixa()->verticalHeader();
    ASSERT_TRUE(numeros->isVisible());
    EXPECT_LT(numeros->width(), grade->Fixa()->columnWidth(0) / 4);
    // The caption over the descriptions spans the numbers too.
    EXPECT_EQ(grade->findChild<QLabel *>("LegendaDivisao0")->width(), grade->Fixa()->width());
    const auto numero = [numeros](int linha) {
        return numeros->model()->headerData(linha, Qt::Vertical).toString();
    };
    int numeradas = 0;
    for (int r = 0; r < Montagem().ArrayGrid.Linhas(); ++r) {
        const int item = Montagem().LinhasFicha[r].item;
        EXPECT_EQ(numero(r), item > 0 ? QString::number(item) : QString()) << r;
        numeradas += item > 0;
    }
    EXPECT_GT(numeradas, 10);

    // The third row typed on: the message names the number beside it.
    const int linha = Montagem().ListasDaColuna(1).Digitaveis.Elementos().value(2);
    grade->DefineLinhaCorrente(linha);
    QApplication::clipboard()->setText("98765432109876543210,99");
    Tecla(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(teste::TextosExibidos(caixa),
              QStringList{MontaTextoMensagem(TextoMensagem("001450"), numero(linha))});

    // Home, Left and a click on the next row's number leave the cursor where it was.
    const int coluna = grade->ColunaCorrente();
    Tecla(Qt::Key_Home);
    Tecla(Qt::Key_Left);
    EXPECT_EQ(grade->ColunaCorrente(), coluna);
    const int y = numeros->sectionViewportPosition(linha + 1) + numeros->sectionSize(linha + 1) / 2;
    QTest::mouseClick(numeros->viewport(), Qt::LeftButton, {}, QPoint(numeros->width() / 2, y));
    EXPECT_EQ(grade->LinhaCorrente(), linha);
    EXPECT_EQ(grade->ColunaCorrente(), coluna);
    EXPECT_TRUE(grade->Valores()->hasFocus());
}

TEST_F(JanelasTelas, DivisaoFixaFicaEnquantoOsValoresRolam) {
    Declaracao(PerfilCompleto(1));
    Abre("20", "frmGenericoDuasColunasMensal");
    ASSERT_GT(Montagem().RegConfigFicha.Nu_Max_Colunas, 5);
    const QString mesInicial = grade->LegendaDaDivisao(1);
    EXPECT_EQ(mesInicial, aMeses[Mes_Da_Coluna(Montagem(), 2, "20")]);
    const int xDescricao = grade->Fixa()->columnViewportPosition(0);
    const int larguraFixa = grade->Fixa()->width();
    grade->RolaColunas(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(grade->ColunaEsquerda(), 4);
    EXPECT_EQ(grade->Fixa()->columnViewportPosition(0), xDescricao);
    EXPECT_EQ(grade->Fixa()->width(), larguraFixa);
    EXPECT_FALSE(grade->Fixa()->isColumnHidden(0));

    // Vertical scrolling moves both splits together.
    grade->RolaLinhas(5);
    EXPECT_EQ(grade->Fixa()->verticalScrollBar()->value(),
              grade->Valores()->verticalScrollBar()->value());
}

TEST_F(JanelasTelas, RolagemManualAlinhaOsParesEALegendaSegueOMes) {
    Declaracao(PerfilCompleto(1));
    Abre("20", "frmGenericoDuasColunasMensal");
    ASSERT_GT(Montagem().RegConfigFicha.Nu_Max_Colunas, 6);
    // The user drags the bar one column: the pair of the next month comes whole into view.
    emit grade->RolagemIniciada();
    grade->RolaColunas(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(grade->ColunaEsquerda(), 4);
    EXPECT_EQ(grade->LegendaDaDivisao(1), aMeses[Mes_Da_Coluna(Montagem(), 4, "20")]);
    emit grade->RolagemIniciada();
    grade->RolaColunas(-1);
    QCoreApplication::processEvents();
    EXPECT_EQ(grade->ColunaEsquerda(), 2);
    EXPECT_EQ(grade->LegendaDaDivisao(1), aMeses[Mes_Da_Coluna(Montagem(), 2, "20")]);
}

// The line rules of the period in view run as the columns scroll, by the sheet's own period:
// 22A's line 40 takes input only after July.
TEST_F(JanelasTelas, RegrasDoPeriodoEmVistaAoRolar) {
    Declaracao(PerfilCompleto(1));
    // Narrow: the last months come to the left of the view.
    Abre("22A", "frmGenericoUmaColuna", 500);
    const int linha = Montagem().LinhaDoItem(40);
    QSet<bool> vistos;
    for (int coluna = PrimeiraColunaValor; coluna <= Montagem().RegConfigFicha.Nu_Max_Colunas;
         ++coluna) {
        emit grade->RolagemIniciada();
        grade->DefineColunaEsquerda(coluna);
        QCoreApplication::processEvents();
        const int mes = Mes_Da_Coluna(Montagem(), grade->ColunaEsquerda(), "22A");
        const bool digitavel = Montagem().ListasDaColuna(1).Digitaveis.Contem(linha);
        EXPECT_EQ(digitavel, mes > 7) << "mês " << mes << " coluna " << grade->ColunaEsquerda();
        vistos.insert(digitavel);
    }
    EXPECT_EQ(vistos.size(), 2) << "os meses em vista cobrem os dois lados de julho";
}

// Sheet 04A's rules by the quarter in view: its adjustment line 41 takes input only in an
// estimate quarter that an arbitrated one bears on (3 here, not 4; the sheet shows those two).
TEST_F(JanelasTelas, RegrasDoTrimestreEmVistaNaJanelaDeDuasColunas) {
    Declaracao(PerfilCompleto(9));
    RegDeclaracao.In_Trimestres_Apuracao_IR_CSLL = "4111";
    Abre("04A", "frmGenericoDuasColunas", 500);
    ASSERT_EQ(Montagem().TipoPeriodo, "T");
    const int linha = Montagem().LinhaDoItem(41);
    QMap<int, bool> digitavel;
    for (int coluna = PrimeiraColunaValor; coluna <= Montagem().RegConfigFicha.Nu_Max_Colunas;
         coluna += 2) {
        emit grade->RolagemIniciada();
        grade->DefineColunaEsquerda(coluna);
        QCoreApplication::processEvents();
        digitavel[Trimestre_Da_Coluna(Montagem(), grade->ColunaEsquerda())] =
            Montagem().ListasDaColuna(1).Digitaveis.Contem(linha);
    }
    ASSERT_EQ(digitavel.keys(), QList<int>({3, 4}));
    EXPECT_TRUE(digitavel[3]);
    EXPECT_FALSE(digitavel[4]);
}

// Two sheets filled in different quarters: building one of them while the other's window is
// open leaves that window its own quarters, for its columns and for the rows it saves.
TEST_F(JanelasTelas, OutraFichaMontadaNaoMudaOsTrimestresDaJanela) {
    const qint64 chave = Declaracao(PerfilCompleto(8));
    ASSERT_EQ(TrimestresDaFicha("14A"), "1100");
    ASSERT_EQ(TrimestresDaFicha("12A"), "0011");
    Abre("14A", "frmGenericoUmaColuna");
    ASSERT_EQ(Trimestre_Da_Coluna(Montagem(), 2), 1);
    FichaEmMontagem outra;
    Monta_Ficha_Oculta(outra, "12A", ApresentacaoTela);
    EXPECT_EQ(Trimestre_Da_Coluna(outra, 2), 3);
    EXPECT_EQ(Trimestre_Da_Coluna(Montagem(), 2), 1);
    EXPECT_EQ(Trimestre_Da_Coluna(Montagem(), 3), 2);

    grade->DefineColunaCorrente(2);
    const int linha = Montagem().ListasDaColuna(1).Digitaveis.Elementos().first();
    grade->DefineLinhaCorrente(linha);
    Digita("777");
    Tecla(Qt::Key_Tab);
    const int item = Montagem().LinhasFicha[linha].item;
    const QString tabela = Montagem().RegConfigFicha.No_Tabela;
    Fecha();
    const QString campo = QString("Linha_%1").arg(item, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(Moeda::DeVariant(ValorUnico("SELECT " + campo + " FROM " + tabela +
                                              " WHERE In_Declaracao = ? AND In_Ficha = '14A' AND "
                                              "In_Trimestre = 1",
                                          {chave})),
              Moeda::DeInteiro(777));
}

// Building another sheet while a window is open leaves the window its own transported values:
// its save, with nothing changed, writes none of the other sheet's.
TEST_F(JanelasTelas, OutraFichaMontadaNaoMudaOsTransportesDaJanela) {
    const qint64 chave = CriaDeclaracaoCompleta(PerfilCompleto(1));
    int falhas = 0;
    Recalcula_Declaracao(falhas);
    const auto transportes = [&] {
        QStringList linhas;
        QSqlQuery q = Executa("SELECT In_Ficha, Seq_Campo, In_Periodo, In_Coluna, Va_Transporte "
                              "FROM TRANSPORTE WHERE In_Declaracao = ? ORDER BY 1, 2, 3, 4",
                              {chave});
        while (q.next())
            linhas.append(QStringList{q.value(0).toString(), q.value(1).toString(),
                                      q.value(2).toString(), q.value(3).toString(),
                                      q.value(4).toString()}
                              .join('/'));
        return linhas;
    };
    const QStringList antes = transportes();
    ASSERT_FALSE(antes.filter(QRegularExpression("^09A/")).isEmpty());
    Abre("09A", "frmGenericoUmaColuna");
    FichaEmMontagem outra;
    Monta_Ficha_Oculta(outra, "12A", ApresentacaoTela);
    Grava_Ficha_Corrente();
    Fecha();
    EXPECT_EQ(transportes(), antes);
}

// A balance sheet of the two years, under quarterly assessment: the legend tells the years'
// balance, no quarter; each column tells its year.
TEST_F(JanelasTelas, FichaDoAnoSemTrimestreNaLegenda) {
    Declaracao(PerfilCompleto(5));
    ASSERT_EQ(RegDeclaracao.In_Forma_Apuracao, "2");
    Abre("45A", "frmGenericoDuasColunas");
    for (int c = 0; c < 2; ++c)
        EXPECT_FALSE(grade->LegendaDaDivisao(c).contains("Trimestre")) << c;
    EXPECT_EQ(grade->LegendaDaDivisao(1).trimmed(), "Último Balanço do Ano");
    const auto titulo = [&](int coluna) {
        return grade->Modelo()->headerData(coluna, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    EXPECT_EQ(titulo(2), "Imediatamente Anterior");
    EXPECT_EQ(titulo(3), "da Declaração");
}

TEST_F(JanelasTelas, ReconstroiAFichaAbertaDepoisDeMontagemOculta) {
    Declaracao(PerfilCompleto(1));
    Abre("09A", "frmGenericoUmaColuna");
    const int foco = Montagem().RegConfigFicha.Nu_Pri_Lin_Foco_col1;
    const int linhas = Montagem().ArrayGrid.Linhas();
    grade->MoveLinhas(5);
    FichaEmMontagem outra;
    Monta_Ficha_Oculta(outra, "20", ApresentacaoTela);
    ASSERT_EQ(outra.RegConfigFicha.Nu_Ficha, "20");
    Atualiza_Ficha_Corrente(GridFicha);
    EXPECT_EQ(Montagem().RegConfigFicha.Nu_Ficha, "09A");
    EXPECT_EQ(Montagem().ArrayGrid.Linhas(), linhas);
    EXPECT_EQ(grade->Modelo()->rowCount(), linhas);
    EXPECT_EQ(grade->LinhaCorrente(), foco);
    EXPECT_EQ(GridFicha, grade);
}

TEST_F(JanelasTelas, BaseDaEstimativaDoMes) {
    Declaracao(PerfilCompleto(1));
    RegDeclaracao.In_Situacao_Declaracao = "1";
    Abre("16", "frmGenericoEstimativa");
    auto *estimativa = qobject_cast<frmGenericoEstimativa *>(janela.get());
    ASSERT_NE(estimativa, nullptr);
    const int mes = Mes_Da_Coluna(Montagem(), grade->ColunaEsquerda(), "16");
    Montagem().aFormaCalculoMensal[mes] = "0";
    caixa.exibidas.clear();

    // In a special situation the change to balance sheet asks nothing.
    estimativa->Optbaserecbruta[1]->click();
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(Montagem().aFormaCalculoMensal[mes], "1");

    // Back to gross revenue asks, and Cancel keeps the balance sheet.
    caixa.Responde(Caixa::RespCancela);
    estimativa->Optbaserecbruta[0]->click();
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, Mensagem("160025", aMeses[mes].trimmed()));
    EXPECT_EQ(Montagem().aFormaCalculoMensal[mes], "1");
    EXPECT_TRUE(estimativa->Optbaserecbruta[1]->isChecked());

    caixa.Responde(Caixa::RespOk);
    estimativa->Optbaserecbruta[0]->click();
    EXPECT_EQ(Montagem().aFormaCalculoMensal[mes], "0");
    EXPECT_EQ(LeTransporteMemoria(
                  Montagem().aTransportes, "16", 4, int16_t(mes),
                  int16_t(Coluna_Valor_Da_Coluna(Montagem(), grade->ColunaEsquerda(), "M"))),
              "0");
    EXPECT_EQ(grade->LinhaCorrente(), Montagem().RegConfigFicha.Nu_Pri_Lin_Foco_col1);

    // Gross revenue chosen again asks nothing and stores 0 once more.
    caixa.exibidas.clear();
    GravaTransporteMemoria(
        Montagem().aTransportes, "16", 4, int16_t(mes),
        int16_t(Coluna_Valor_Da_Coluna(Montagem(), grade->ColunaEsquerda(), "M")), "5");
    estimativa->Optbaserecbruta[0]->click();
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(LeTransporteMemoria(
                  Montagem().aTransportes, "16", 4, int16_t(mes),
                  int16_t(Coluna_Valor_Da_Coluna(Montagem(), grade->ColunaEsquerda(), "M"))),
              "0");
}

TEST_F(JanelasTelas, ReceitaBrutaDa11GravaOItem6) {
    Declaracao(PerfilCompleto(1));
    Abre("11", "frmGenericoEstimativa");
    auto *estimativa = qobject_cast<frmGenericoEstimativa *>(janela.get());
    ASSERT_NE(estimativa, nullptr);
    const int mes = Mes_Da_Coluna(Montagem(), grade->ColunaEsquerda(), "11");
    const auto coluna = int16_t(Coluna_Valor_Da_Coluna(Montagem(), grade->ColunaEsquerda(), "M"));
    Montagem().aFormaCalculoMensal[mes] = "0";
    GravaTransporteMemoria(Montagem().aTransportes, "11", 6, int16_t(mes), coluna, "5");
    caixa.exibidas.clear();
    estimativa->Optbaserecbruta[0]->click();
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(LeTransporteMemoria(Montagem().aTransportes, "11", 6, int16_t(mes), coluna), "0");
}

// The stored one-character choice of a sheet's row in its table.
QString Escolha(const QString &tabela, const QString &campo, qint64 chave) {
    return ValorUnico("SELECT " + campo + " FROM " + tabela + " WHERE In_Declaracao = ?", {chave})
        .toString();
}

TEST_F(JanelasTelas, EscrituracaoDa56BEscolhidaGravadaERelida) {
    const qint64 chave = Declaracao(PerfilCompleto(2));
    Abre("56B", "frmInformacoesPresuArbit");
    auto *f = qobject_cast<frmInformacoesPresuArbit *>(janela.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Montagem().QtdColunasValor, 2);
    const QString tabela = Montagem().RegConfigFicha.No_Tabela;
    EXPECT_TRUE(f->PicEscrituracao->isVisible());
    // Every activation shows the stored choice again.
    Montagem().Escrituracao56B = "2";
    QEvent ativacao(QEvent::WindowActivate);
    QCoreApplication::sendEvent(f, &ativacao);
    EXPECT_TRUE(f->OptLivroContabil->button(1)->isChecked()) << "Contábil para o dígito 2";

    f->OptLivroContabil->button(0)->click();
    EXPECT_EQ(Montagem().Escrituracao56B, "1");
    // Enter on an option hands the focus to the grid, first row, first value column.
    f->OptLivroContabil->button(0)->setFocus();
    QTest::keyClick(f->OptLivroContabil->button(0), Qt::Key_Return);
    EXPECT_EQ(grade->LinhaCorrente(), 0);
    EXPECT_EQ(grade->ColunaCorrente(), 2);
    EXPECT_TRUE(grade->MarcaCelula());
    Fecha();
    EXPECT_EQ(Escolha(tabela, "In_Escrituracao", chave), "1");

    Abre("56B", "frmInformacoesPresuArbit");
    f = qobject_cast<frmInformacoesPresuArbit *>(janela.get());
    EXPECT_EQ(Montagem().Escrituracao56B, "1") << "a escolha volta com as linhas";
    EXPECT_TRUE(f->OptLivroContabil->button(0)->isChecked());
}

TEST_F(JanelasTelas, LucroArbitradoNaoMostraAEscrituracao) {
    Declaracao(PerfilCompleto(3));
    Abre("56B", "frmInformacoesPresuArbit");
    auto *f = qobject_cast<frmInformacoesPresuArbit *>(janela.get());
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->PicEscrituracao->isVisible());
    EXPECT_FALSE(f->PicEscrituracao->isEnabled());
    EXPECT_EQ(f->OptLivroContabil->checkedButton(), nullptr);
    // Shift+Tab at the top of the grid finds no option to reach.
    EXPECT_FALSE(grade->FocaControle("OptLivroContabil", 0));
}

TEST_F(JanelasTelas, RespostasDa56AEOCaminhoDoEnter) {
    const qint64 chave = Declaracao(PerfilCompleto(1));
    Abre("56A", "frmInformacoesReal");
    auto *f = qobject_cast<frmInformacoesReal *>(janela.get());
    ASSERT_NE(f, nullptr);
    const QString tabela = Montagem().RegConfigFicha.No_Tabela;
    Montagem().Linha16Ficha56A = "";
    Montagem().Linha17Ficha56A = "1";
    Montagem().Linha18Ficha56A = "0";
    QEvent ativacao(QEvent::WindowActivate);
    QCoreApplication::sendEvent(f, &ativacao);
    EXPECT_TRUE(f->optEscrituracao->button(0)->isChecked()) << "sem resposta mostra Não";
    EXPECT_TRUE(f->optAlteracao->button(1)->isChecked());
    EXPECT_TRUE(f->OptOpcao->button(0)->isChecked());
    EXPECT_EQ(f->property("HelpContextID").toInt(), 7228);

    f->optEscrituracao->button(1)->click();
    EXPECT_EQ(Montagem().Linha16Ficha56A, "1");
    f->OptOpcao->button(1)->click();
    EXPECT_EQ(Montagem().Linha18Ficha56A, "1");

    // Enter walks item 16, 17, 18 and then the grid; an option with the focus has no marquee.
    f->optEscrituracao->button(1)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(grade->MarcaCelula());
    QTest::keyClick(f->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f->focusWidget(), f->optAlteracao->button(1));
    QTest::keyClick(f->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f->focusWidget(), f->OptOpcao->button(1));
    // Keys that would leave the options are swallowed.
    QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(f->focusWidget(), f->OptOpcao->button(1));
    QTest::keyClick(f->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f->focusWidget(), grade->Valores());
    EXPECT_EQ(grade->ColunaCorrente(), Montagem().RegConfigFicha.Nu_Pri_Col_Captacaocol1);
    EXPECT_EQ(grade->LinhaCorrente(), Montagem().RegConfigFicha.Nu_Pri_Lin_Foco_col1);
    EXPECT_TRUE(grade->MarcaCelula());
    Fecha();
    EXPECT_EQ(Escolha(tabela, "linha_16", chave), "1");
    EXPECT_EQ(Escolha(tabela, "linha_17", chave), "1");
    EXPECT_EQ(Escolha(tabela, "Linha_18", chave), "1");
}

TEST_F(JanelasTelas, EnquadramentoDa38AEVoltaAoPrimeiroCampo) {
    const qint64 chave = Declaracao(PerfilCompleto(1));
    Abre("38A", "frmResumoEntradaSaida");
    const QString tabela = Montagem().RegConfigFicha.No_Tabela;
    auto *f = qobject_cast<frmResumoEntradaSaida *>(janela.get());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->optSimNao->button(0)->isChecked()) << "sem escolha mostra NÃO";
    EXPECT_EQ(grade->ColunaCorrente(), 2);
    EXPECT_EQ(grade->LinhaCorrente(), Montagem().RegConfigFicha.Nu_Pri_Lin_Foco_col1);

    f->optSimNao->button(1)->click();
    EXPECT_EQ(Montagem().PJEnquadrada38A, "1");
    // Leaving the grid for the options and coming back puts the cursor on the first input cell.
    const int foco = Montagem().RegConfigFicha.Nu_Pri_Lin_Foco_col1;
    grade->DefineLinhaCorrente(Montagem().ListasDaColuna(1).Digitaveis.Elementos().last());
    f->optSimNao->button(1)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(grade->MarcaCelula());
    grade->Valores()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(grade->LinhaCorrente(), foco);
    EXPECT_EQ(grade->ColunaCorrente(), Montagem().RegConfigFicha.Nu_Pri_Col_Captacaocol1);
    EXPECT_TRUE(grade->MarcaCelula());
    // Shift+Tab at the grid's top reaches the choice.
    EXPECT_TRUE(grade->FocaControle("optSimNao", 1));
    EXPECT_EQ(f->focusWidget(), f->optSimNao->button(1));
    Fecha();
    EXPECT_EQ(Escolha(tabela, "In_PJ_Enquadrada", chave), "1");
}

// Shift+Tab at the top of the first value column reaches the header option that the sheet's rows
// carry: the month's basis of 11, the framing of 38A, the bookkeeping of 56B.
TEST_F(JanelasTelas, ShiftTabNoTopoVaiAOpcaoDoCabecalho) {
    struct Caso {
        const char *ficha, *janela, *opcao;
        int forma;
    };
    for (const auto &c : {Caso{"11", "frmGenericoEstimativa", "Optbaserecbruta", 1},
                          Caso{"38A", "frmResumoEntradaSaida", "optSimNao", 1},
                          Caso{"56B", "frmInformacoesPresuArbit", "OptLivroContabil", 2}}) {
        SCOPED_TRACE(c.ficha);
        Declaracao(PerfilCompleto(c.forma));
        Abre(c.ficha, c.janela);
        grade->Valores()->setFocus();
        grade->DefineColunaCorrente(PrimeiraColunaValor);
        grade->DefineLinhaCorrente(0);
        QCoreApplication::processEvents();
        Tecla(Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget *foco = janela->focusWidget();
        ASSERT_NE(foco, nullptr);
        // An option of the group (its buttons are named after it in the estimate window).
        const auto *botao = qobject_cast<QAbstractButton *>(foco);
        const bool naOpcao =
            botao && ((botao->group() && botao->group()->objectName() == c.opcao) ||
                      botao->objectName().startsWith(c.opcao));
        EXPECT_TRUE(naOpcao) << "o foco ficou em " << foco->metaObject()->className() << " "
                             << foco->objectName().toStdString();
        Fecha();
    }
}

// Up at the top of the grid reaches the bookkeeping option of 56B; the month's basis of 11 is
// reached by Shift+Tab alone.
TEST_F(JanelasTelas, SetaAcimaNoTopoVaiAEscrituracao) {
    for (const auto &[ficha, classe, forma, naOpcao] :
         {std::tuple{"56B", "frmInformacoesPresuArbit", 2, true},
          std::tuple{"11", "frmGenericoEstimativa", 1, false}}) {
        SCOPED_TRACE(ficha);
        Declaracao(PerfilCompleto(forma));
        Abre(ficha, classe);
        grade->Valores()->setFocus();
        grade->DefineColunaCorrente(PrimeiraColunaValor);
        grade->DefineLinhaCorrente(Montagem().RegConfigFicha.Nu_Pri_Lin_Foco_col1);
        QCoreApplication::processEvents();
        Tecla(Qt::Key_Up);
        const auto *botao = qobject_cast<QAbstractButton *>(janela->focusWidget());
        EXPECT_EQ(botao && botao->group() && botao->group()->objectName() == "OptLivroContabil",
                  naOpcao);
        Fecha();
    }
}

TEST_F(JanelasTelas, Ficha44NomeiaAEmpresaEGravaOLucroLiquido) {
    const qint64 chave = CriaDeclaracaoCompleta(PerfilCompleto(1));
    ASSERT_GT(SeqEmpresaCorrente, 0);
    ExecutaComando("UPDATE LE_LUCROS_EXTERIOR SET In_Tipo_Empresa = '3' WHERE In_Declaracao = ? "
                   "AND In_Seq_Empresa = ?",
                   {chave, SeqEmpresaCorrente});
    Abre("44", "frmLE_Resultado");
    auto *f = qobject_cast<frmLE_Resultado *>(janela.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblEmpresa[1]->text(), "Tipo de Empresa:  Controlada");
    EXPECT_TRUE(f->lblEmpresa[0]->text().startsWith("Nome da Empresa:  "));

    Montagem().ArrayGrid(Montagem().LinhaDoItem(11), 2) = "1000";
    Montagem().ArrayGrid(Montagem().LinhaDoItem(14), 2) = "-250";
    Fecha();
    const auto lucro = [&] {
        return Moeda::DeVariant(ValorUnico("SELECT Va_Lucro_Liquido_Per_Base FROM "
                                           "LE_LUCROS_EXTERIOR WHERE In_Declaracao = ? AND "
                                           "In_Seq_Empresa = ?",
                                           {chave, SeqEmpresaCorrente}));
    };
    EXPECT_EQ(lucro(), Moeda::DeInteiro(750));

    // An empty cell counts as 0.
    Abre("44", "frmLE_Resultado");
    Montagem().ArrayGrid(Montagem().LinhaDoItem(11), 2) = "";
    Montagem().ArrayGrid(Montagem().LinhaDoItem(14), 2) = "12,34";
    Fecha();
    EXPECT_EQ(lucro(), Moeda::DeTexto("12,34").value());

    // A menu command saves the open sheet: the net profit goes with its rows.
    Abre("44", "frmLE_Resultado");
    Montagem().ArrayGrid(Montagem().LinhaDoItem(14), 2) = "99";
    const Moeda esperado = LucroLiquidoDaGrade(Montagem());
    ASSERT_NE(lucro(), esperado);
    Grava_Ficha_Corrente();
    EXPECT_EQ(lucro(), esperado);
    // A value that holds another sheet gives nothing for the company's.
    FichaEmMontagem outra;
    Monta_Ficha_Oculta(outra, "05A", ApresentacaoTela);
    GravaLucroLiquidoDaGrade(outra);
    EXPECT_EQ(lucro(), esperado);
    Fecha();
}

TEST_F(JanelasTelas, LucroLiquidoDeTodasAsEmpresasPeloResultadoGravado) {
    const qint64 chave = CriaDeclaracaoCompleta(PerfilCompleto(1));
    ASSERT_GT(SeqEmpresaCorrente, 0);
    const auto lucro = [&](qint64 empresa) {
        return Moeda::DeVariant(ValorUnico("SELECT Va_Lucro_Liquido_Per_Base FROM "
                                           "LE_LUCROS_EXTERIOR WHERE In_Seq_Empresa = ?",
                                           {empresa}));
    };
    const auto resultado = [&](const QVariant &l11, const QVariant &l14) {
        ExecutaComando("DELETE FROM LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO WHERE "
                       "In_Seq_Empresa = ?",
                       {SeqEmpresaCorrente});
        ExecutaComando("INSERT INTO LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa, "
                       "Linha_11, Linha_14) VALUES (?, ?, ?)",
                       {SeqEmpresaCorrente, l11, l14});
    };
    resultado(Moeda::DeInteiro(1000).ParaVariant(), Moeda::DeInteiro(-250).ParaVariant());
    Atualiza_Lucro_Liquido_LE(chave);
    EXPECT_EQ(lucro(SeqEmpresaCorrente), Moeda::DeInteiro(750));

    resultado(QVariant(), Moeda::DeInteiro(-250).ParaVariant());
    Atualiza_Lucro_Liquido_LE(chave);
    EXPECT_EQ(lucro(SeqEmpresaCorrente), Moeda::DeInteiro(-250)) << "vazio conta 0";

    // A company without its result row keeps its value.
    ExecutaComando("DELETE FROM LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO WHERE In_Seq_Empresa = ?",
                   {SeqEmpresaCorrente});
    Atualiza_Lucro_Liquido_LE(chave);
    EXPECT_EQ(lucro(SeqEmpresaCorrente), Moeda::DeInteiro(-250));
}

TEST(LucroExterior, NomeDoTipoDeEmpresa) {
    const std::pair<QString, QString> casos[] = {
        {"0", ""},         {"1", "Filial"}, {"2", "Sucursal"}, {"3", "Controlada"},
        {"4", "Coligada"}, {"5", ""},       {"", ""},          {"x", ""}};
    for (const auto &[tipo, nome] : casos)
        EXPECT_EQ(NomeTipoEmpresa(tipo), nome) << tipo.toStdString();
}

TEST(IncentivosFiscais, CoresDasCelulasFixas) {
    const QColor azul{0, 0, 255};
    const QColor preto{0, 0, 0};
    struct Caso {
        int linha;
        int coluna;
        QColor cor;
    } casos[] = {{2, 3, azul}, {9, 5, azul}, {1, 3, preto}, {10, 3, preto},
                 {7, 2, azul}, {9, 4, azul}, {2, 2, preto}, {8, 4, preto}};
    for (const Caso &c : casos) {
        QColor cor;
        ASSERT_TRUE(CorCelulaFicha36(c.linha, c.coluna, cor));
        EXPECT_EQ(cor, c.cor) << c.linha << " " << c.coluna;
    }
}

TEST_F(JanelasTelas, Ficha36AbreComOParDoPrimeiroPeriodo) {
    Declaracao(PerfilCompleto(1));
    Abre("36", "frmIncentivosFiscais");
    EXPECT_EQ(Montagem().QtdColunasValor, 2);
    EXPECT_EQ(grade->ColunaCorrente(), Montagem().RegConfigFicha.Nu_Pri_Col_Captacaocol1);
    EXPECT_EQ(grade->Modelo()->index(7, 2).data(Qt::ForegroundRole).value<QColor>(),
              QColor(0, 0, 255));
}

// The two-column sheets whose headings their windows design: 36 heads each period's pair as a
// percentage and a net value (by the sheet's quarterly headings under quarterly assessment),
// 56B its two years under "Ano".
TEST_F(JanelasTelas, CabecalhosDesenhadosSobreAsColunas) {
    const struct {
        int forma;
        QString ficha, janela, primeira, segunda, legenda;
    } casos[] = {
        {1, "36", "frmIncentivosFiscais", "Percentual %", "Valor Líquido do Incentivo", {}},
        {4, "36", "frmIncentivosFiscais", "Percentual (%)", "Valor Líquido do Incentivo", {}},
        {2, "56B", "frmInformacoesPresuArbit", "Imediatamente Anterior", "da Declaração", "Ano"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ficha.toStdString() + " " + std::to_string(c.forma));
        Declaracao(PerfilCompleto(c.forma));
        Abre(c.ficha, c.janela);
        const QAbstractItemModel *modelo = grade->Modelo();
        int pares = 0;
        for (int coluna = 2; coluna + 1 < modelo->columnCount(); coluna += 2) {
            if (grade->Valores()->isColumnHidden(coluna))
                continue;
            EXPECT_EQ(modelo->headerData(coluna, Qt::Horizontal).toString(), c.primeira);
            EXPECT_EQ(modelo->headerData(coluna + 1, Qt::Horizontal).toString(), c.segunda);
            ++pares;
        }
        EXPECT_GT(pares, 0);
        if (!c.legenda.isEmpty())
            EXPECT_EQ(grade->LegendaDaDivisao(1), c.legenda);
    }
}

// The grid sheets with their windows' names, but 19, 29 and the sheets of an establishment, of
// a foreign company and of the RET plans (they open under a record of their own).
QList<std::pair<QString, QString>> FichasDeGradeComJanela() {
    QList<std::pair<QString, QString>> fichas;
    QSqlQuery q = Executa("SELECT Nu_Ficha FROM DIC_FICHAS ORDER BY Nu_Ficha");
    while (q.next()) {
        const QString ficha = q.value(0).toString();
        const PerfilFicha perfil = PerfilDaFicha(ficha);
        const QString nome = JanelaDaFicha(ficha).janela;
        if (perfil.grade && perfil.pai == RegistroPai::Nenhum && perfil.numero != 19 &&
            perfil.numero != 29 && !nome.isEmpty() && nome != "frmGenericoBound")
            fichas.append({ficha, nome});
    }
    return fichas;
}

// Every grid sheet's window, under three forms of taxation: each value column in view has a
// heading, and a sheet of up to 26 lines shows them all under the headings (the test's font is
// larger than the windows' sizes in twips allow for).
TEST_F(JanelasTelas, CadaFichaCurtaMostraTodasAsLinhasSobCabecalhos) {
    for (const int forma : {1, 2, 4}) {
        Declaracao(PerfilCompleto(forma));
        for (const auto &[ficha, nome] : FichasDeGradeComJanela()) {
            SCOPED_TRACE(ficha.toStdString() + " " + std::to_string(forma));
            Abre(ficha, nome);
            const QAbstractItemModel *modelo = grade->Modelo();
            const QTableView *v = grade->Valores();
            int primeira = -1;
            for (int c = 2; c < modelo->columnCount(); ++c) {
                if (v->isColumnHidden(c))
                    continue;
                primeira = primeira < 0 ? c : primeira;
                EXPECT_FALSE(modelo->headerData(c, Qt::Horizontal).toString().trimmed().isEmpty())
                    << "column " << c;
            }
            ASSERT_GE(primeira, 2);
            if (Montagem().RegConfigFicha.Nu_Max_Linhas <= 26) {
                const QRect ultima = v->visualRect(modelo->index(modelo->rowCount() - 1, primeira));
                EXPECT_TRUE(ultima.isValid());
                EXPECT_LE(ultima.bottom(), v->viewport()->height());
            }
            Fecha();
        }
    }
}

// At 800 x 600 the sheet area beside the folder panel is about 456 pixels wide: each grid sheet
// still shows its widest value column whole (the grid scrolls by whole columns, so a column
// wider than its room would stay cut) and, when short, its last line above the horizontal bar.
TEST_F(JanelasTelas, NaTelaPequenaValoresInteirosEUltimaLinhaAVista) {
    for (const int forma : {1, 5}) {
        Declaracao(PerfilCompleto(forma));
        for (const auto &[ficha, nome] : FichasDeGradeComJanela()) {
            SCOPED_TRACE(ficha.toStdString() + " " + std::to_string(forma));
            Abre(ficha, nome, 456, 490);
            // A sheet whose rows cannot be read shows no grid.
            if (!grade->isVisible()) {
                Fecha();
                continue;
            }
            const QTableView *v = grade->Valores();
            int maisLarga = 0;
            for (int c = 2; c < v->model()->columnCount(); ++c)
                if (!v->isColumnHidden(c))
                    maisLarga = std::max(maisLarga, v->columnWidth(c));
            EXPECT_GE(v->viewport()->width(), maisLarga);
            if (Montagem().RegConfigFicha.Nu_Max_Linhas <= 26) {
                const int ultima = v->model()->rowCount() - 1;
                EXPECT_LE(v->rowViewportPosition(ultima) + v->rowHeight(ultima),
                          v->viewport()->height());
            }
            Fecha();
        }
    }
}

// A sheet area made wider once the sheet is open (the folder panel narrowed) widens the grid,
// whose months then show two at a time.
TEST_F(JanelasTelas, AreaMaisLargaAlargaAGrade) {
    Declaracao(PerfilCompleto(1));
    Abre("11", "frmGenericoEstimativa", 456, 490);
    const QTableView *v = grade->Valores();
    const int antes = v->viewport()->width();
    janela->resize(800, 490);
    QCoreApplication::processEvents();
    EXPECT_GE(v->viewport()->width(), antes + v->columnWidth(v->columnAt(0)));
    Fecha();
}

// The main window at 1366x768 with its folder panel, showing the sheet in its window.
struct JanelaPrincipal {
    std::unique_ptr<MDIZovi> principal = std::make_unique<MDIZovi>();
    QWidget *ficha = nullptr;
};
JanelaPrincipal NaJanelaPrincipal(const QString &ficha, const char *janela) {
    JanelaPrincipal j;
    j.principal->resize(1366, 768);
    j.principal->show();
    j.principal->findChild<QWidget *>("picTreeView")->show();
    FichaCorrente = ficha;
    j.ficha = CriaJanelaFicha(janela);
    j.principal->MostraJanelaFicha(j.ficha);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(j.principal.get()));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return j;
}

} // namespace
// A command started while the database is in use: the sheet keeps its window, the value typed
// and the cell the Enter that committed it moved from.
TEST_F(JanelasTelas, ComandoQueNaoGravaAFichaDeixaValorECelula) {
    Declaracao(PerfilCompleto(1));
    struct SemGravacao : LancadorVazio {
        void Grava_Ficha_Corrente() override {
            throw ErroZovi(Erro::BancoBloqueado, "database is locked");
        }
    } lancador;
    DefineLancador(&lancador);
    const auto devolve = qScopeGuard([] { DefineLancador(nullptr); });
    const JanelaPrincipal j = NaJanelaPrincipal("04A", "frmGenericoDuasColunas");
    grade = j.ficha->findChild<QtGradeValores *>();
    ASSERT_NE(grade, nullptr);
    const int linha = grade->LinhaCorrente();
    const int coluna = grade->ColunaCorrente();
    grade->Valores()->setFocus();
    // Typed and committed (the cursor moves on), then typed and left in the cell editor.
    for (const bool comEnter : {true, false}) {
        SCOPED_TRACE(comEnter ? "committed" : "in the editor");
        grade->DefineLinhaCorrente(linha);
        Digita("555");
        if (comEnter)
            Tecla(Qt::Key_Return);
        const int antes = grade->LinhaCorrente();
        caixa.exibidas.clear();
        ModoPrograma = ModoEdicao;
        j.principal->mnuAbrir_Decla_Click();
        ASSERT_EQ(caixa.exibidas.size(), 1);
        EXPECT_TRUE(caixa.exibidas[0].texto.contains("A alteração continua na ficha aberta"));
        EXPECT_EQ(j.principal->JanelaFicha(), j.ficha);
        EXPECT_EQ(Montagem().ArrayGrid(linha, coluna).trimmed(), "555");
        EXPECT_EQ(grade->LinhaCorrente(), antes);
        EXPECT_EQ(grade->ColunaCorrente(), coluna);
    }
    grade = nullptr;
}

// The focus leaves a sheet that cannot be saved (the click on another node of the tree took
// it): the error is shown, the value stays, and the tree goes back to the sheet's own node once
// the click is over.
TEST_F(JanelasTelas, FocoQueSaiDeFichaQueNaoGravaVoltaAoNoDaFicha) {
    Declaracao(PerfilCompleto(1));
    PastaCorrente = 1;
    NoPastaCorrente = 2;
    const JanelaPrincipal j = NaJanelaPrincipal("04A", "frmGenericoDuasColunas");
    ArvoreGravada arvore;
    PastaCorrente = NoPastaCorrente = 0;
    grade = j.ficha->findChild<QtGradeValores *>();
    ASSERT_NE(grade, nullptr);
    const int linha = grade->LinhaCorrente();
    const int coluna = grade->ColunaCorrente();
    j.principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(j.principal.get()));
    grade->Valores()->setFocus();
    Digita("555");
    Tecla(Qt::Key_Return);
    for (const char *acao : {"INSERT", "UPDATE", "DELETE"})
        Executa(QString("CREATE TEMP TRIGGER falha_%1 BEFORE %1 ON PJ_DESPESAS_CUSTOS "
                        "BEGIN SELECT RAISE(ABORT, 'database is locked'); END")
                    .arg(acao));
    const auto semGatilhos = qScopeGuard([] {
        for (const char *acao : {"INSERT", "UPDATE", "DELETE"})
            Executa(QString("DROP TRIGGER IF EXISTS temp.falha_%1").arg(acao));
    });
    caixa.exibidas.clear();
    ModoPrograma = ModoEdicao;
    auto *fora = new QLineEdit(j.principal.get());
    fora->show();
    fora->setFocus();
    // The trigger's abort is a constraint error, which the run-time messages leave unshown.
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_TRUE(arvore.selecoes.isEmpty());
    QCoreApplication::processEvents();
    ASSERT_FALSE(arvore.selecoes.isEmpty());
    EXPECT_EQ(arvore.selecoes.last(), qMakePair(1, 2));
    EXPECT_EQ(Montagem().ArrayGrid(linha, coluna).trimmed(), "555");
    grade = nullptr;
}

// The focus leaves a sheet with the disk full: the box offers Repetir. With room given back,
// Repetir saves the sheet; Cancelar leaves the table as it was. Either way the box took the click
// that moved the focus, and the tree goes back to the sheet's node.
TEST_F(JanelasTelas, FocoQueSaiComDiscoCheioRepeteAGravacao) {
    Declaracao(PerfilCompleto(1));
    PastaCorrente = 1;
    NoPastaCorrente = 2;
    const JanelaPrincipal j = NaJanelaPrincipal("04A", "frmGenericoDuasColunas");
    ArvoreGravada arvore;
    teste::CaixaDoDiscoCheio disco;
    DefineCaixa(&disco);
    const auto caixaDoTeste = qScopeGuard([this] { DefineCaixa(&caixa); });
    teste::BancoCheio cheio;
    teste::BancoCheio::PesaNasEscritas("PJ_DESPESAS_CUSTOS");
    grade = j.ficha->findChild<QtGradeValores *>();
    ASSERT_NE(grade, nullptr);
    const int linha = grade->LinhaCorrente();
    j.principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(j.principal.get()));
    auto *fora = new QLineEdit(j.principal.get());
    fora->show();
    for (const int resposta : {Caixa::RespCancela, Caixa::RespRepete}) {
        SCOPED_TRACE(resposta);
        const bool repete = resposta == Caixa::RespRepete;
        PastaCorrente = NoPastaCorrente = 0;
        arvore.selecoes.clear();
        disco.Repete(repete);
        grade->Valores()->setFocus();
        grade->DefineLinhaCorrente(linha);
        Digita(repete ? "777" : "555");
        Tecla(Qt::Key_Return);
        const QStringList antes = DespejaTabela("PJ_DESPESAS_CUSTOS");
        teste::BancoCheio::Enche();
        ModoPrograma = ModoEdicao;
        fora->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(disco.DiscoCheio(), 1);
        EXPECT_EQ(DespejaTabela("PJ_DESPESAS_CUSTOS") != antes, repete);
        ASSERT_FALSE(arvore.selecoes.isEmpty());
        EXPECT_EQ(arvore.selecoes.last(), qMakePair(1, 2));
    }
    grade = nullptr;
}

// A list sheet whose row the database does not take: no command that would close the sheet goes
// on, and the row stays as typed until it can be written.
TEST_F(JanelasTelas, ComandoQueNaoGravaALinhaDaListaDeixaALinha) {
    Declaracao(PerfilCompleto(1));
    // The program's saves, without its dialogs.
    struct SemDialogos : LancadorPrograma {
        QStringList dialogos;
        void frmAbrir_Decla() override { dialogos << "frmAbrir_Decla"; }
        int VerificaPendencias(Progresso &) override {
            dialogos << "VerificaPendencias";
            return 0;
        }
    } lancador;
    DefineLancador(&lancador);
    const auto devolve = qScopeGuard([] { DefineLancador(nullptr); });
    const JanelaPrincipal j = NaJanelaPrincipal("37", "frmGenericoBound");
    auto *lista = qobject_cast<frmGenericoBound *>(j.ficha);
    ASSERT_NE(lista, nullptr);
    ModeloBound *modelo = lista->Modelo();
    const int natureza = ConfigBoundAtual.ColunaDoCampo("NO_NATUREZA_ATO");
    // A row added: its order number is counted before it is written.
    ASSERT_EQ(modelo->Registros(), 0);
    lista->Grid1->setFocus();
    lista->Grid1->setCurrentIndex(modelo->index(0, natureza));
    ASSERT_TRUE(modelo->setData(modelo->index(0, natureza), "Portaria 123"));
    // Another program holds the database; the statements fail without waiting for it.
    teste::BancoPreso preso;
    preso.Prende();
    auto semEspera = std::make_unique<SemEsperaPeloBanco>();
    const int pasta = j.principal->PastaVisivel();
    struct Caso {
        const char *nome;
        std::function<void()> comando;
    };
    const Caso casos[] = {
        {"Abrir", [&j] { j.principal->mnuAbrir_Decla_Click(); }},
        {"Fechar", [&j] { j.principal->mnuFechar_Decla_Click(); }},
        {"outra pasta", [&j, pasta] { j.principal->AbrePasta(pasta == 0 ? 1 : 0); }},
        {"Verificar", [&j] { j.principal->mnuVerif_Pend_Click(); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        caixa.exibidas.clear();
        ModoPrograma = ModoEdicao;
        c.comando();
        EXPECT_TRUE(lancador.dialogos.isEmpty());
        ASSERT_EQ(j.principal->JanelaFicha(), j.ficha);
        ASSERT_EQ(caixa.exibidas.size(), 1);
        EXPECT_TRUE(caixa.exibidas[0].texto.contains("Não foi possível gravar a ficha 37"));
        EXPECT_TRUE(caixa.exibidas[0].texto.contains("database is locked"));
        EXPECT_TRUE(caixa.exibidas[0].texto.contains("A alteração continua na ficha aberta"));
        EXPECT_TRUE(modelo->Alterada());
        EXPECT_EQ(modelo->Texto(0, natureza), "Portaria 123");
    }
    // Once the database is free, the row is written and the sheet closes.
    preso.Solta();
    semEspera.reset();
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM PJ_ATIVIDADES_INCENTIVADAS").toInt(), 0);
    caixa.exibidas.clear();
    j.principal->mnuFechar_Decla_Click();
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(j.principal->JanelaFicha(), nullptr);
    EXPECT_EQ(ValorUnico("SELECT NO_NATUREZA_ATO FROM PJ_ATIVIDADES_INCENTIVADAS").toString(),
              "Portaria 123");
}

// A list sheet's row with a value its check refused: a command stops with the row as typed and
// the grid back with the keys, from which Esc, Esc drops the row and the command goes on.
TEST_F(JanelasTelas, ComandoComLinhaRecusadaDaListaDeixaALinha) {
    Declaracao(PerfilCompleto(1));
    struct SemDialogos : LancadorPrograma {
        QStringList dialogos;
        void frmAbrir_Decla() override { dialogos << "frmAbrir_Decla"; }
    } lancador;
    DefineLancador(&lancador);
    const auto devolve = qScopeGuard([] { DefineLancador(nullptr); });
    const JanelaPrincipal j = NaJanelaPrincipal("37", "frmGenericoBound");
    j.principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(j.principal.get()));
    auto *lista = qobject_cast<frmGenericoBound *>(j.ficha);
    ASSERT_NE(lista, nullptr);
    ModeloBound *modelo = lista->Modelo();
    const int natureza = ConfigBoundAtual.ColunaDoCampo("NO_NATUREZA_ATO");
    const int inicio = ConfigBoundAtual.ColunaDoCampo("DA_INICIO_VIGENCIA");
    lista->Grid1->setFocus();
    lista->Grid1->setCurrentIndex(modelo->index(0, natureza));
    ASSERT_TRUE(modelo->setData(modelo->index(0, natureza), "Lei 5"));
    lista->Grid1->setCurrentIndex(modelo->index(0, inicio));
    lista->Grid1->edit(modelo->index(0, inicio));
    auto *editor = lista->Grid1->findChild<QLineEdit *>("EditorBound");
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QTest::keyClicks(editor, "99999999");
    caixa.exibidas.clear();
    ModoPrograma = ModoEdicao;
    j.principal->mnuAbrir_Decla_Click();
    EXPECT_TRUE(lancador.dialogos.isEmpty());
    ASSERT_EQ(j.principal->JanelaFicha(), j.ficha);
    ASSERT_FALSE(caixa.exibidas.isEmpty());
    EXPECT_TRUE(caixa.exibidas.last().texto.contains("A linha em edição tem um valor recusado"))
        << TextosExibidos(caixa).join(" | ").toStdString();
    EXPECT_TRUE(modelo->Alterada());
    EXPECT_EQ(modelo->Texto(0, natureza), "Lei 5");
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM PJ_ATIVIDADES_INCENTIVADAS").toInt(), 0);
    QCoreApplication::processEvents();
    QWidget *foco = QApplication::focusWidget();
    ASSERT_TRUE(foco == lista->Grid1 || lista->Grid1->isAncestorOf(foco))
        << (foco ? foco->metaObject()->className() : "nenhum");
    // The first Esc leaves the cell's editor, if one is open; the next drops the row.
    for (int i = 0; i < 2 && modelo->Alterada(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(modelo->Alterada());
    caixa.exibidas.clear();
    j.principal->mnuAbrir_Decla_Click();
    EXPECT_EQ(lancador.dialogos, QStringList({"frmAbrir_Decla"}));
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

// Leaving the program with a row the database does not take: one question, and the user who
// leaves is not told again by the closing sheet.
TEST_F(JanelasTelas, SaidaSemGravarALinhaDaListaPerguntaUmaVez) {
    Declaracao(PerfilCompleto(1));
    LancadorPrograma lancador;
    DefineLancador(&lancador);
    const auto devolve = qScopeGuard([] { DefineLancador(nullptr); });
    JanelaPrincipal j = NaJanelaPrincipal("37", "frmGenericoBound");
    j.principal->setAttribute(Qt::WA_DeleteOnClose, false);
    QPointer<QWidget> ficha = j.ficha;
    auto *lista = qobject_cast<frmGenericoBound *>(j.ficha);
    ASSERT_NE(lista, nullptr);
    ModeloBound *modelo = lista->Modelo();
    const int natureza = ConfigBoundAtual.ColunaDoCampo("NO_NATUREZA_ATO");
    lista->Grid1->setFocus();
    lista->Grid1->setCurrentIndex(modelo->index(0, natureza));
    ASSERT_TRUE(modelo->setData(modelo->index(0, natureza), "Portaria 123"));
    // The row is the first one added.
    Executa("CREATE TEMP TRIGGER falha BEFORE INSERT ON PJ_ATIVIDADES_INCENTIVADAS "
            "BEGIN SELECT RAISE(ABORT, 'database is locked'); END");
    const auto semGatilho = qScopeGuard([] { Executa("DROP TRIGGER IF EXISTS temp.falha"); });
    caixa.exibidas.clear();
    caixa.Responde(Caixa::RespSim);
    ModoPrograma = ModoEdicao;
    EXPECT_TRUE(j.principal->close());
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(caixa.exibidas[0].texto.contains("Deseja sair do programa assim mesmo?"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ficha.isNull());
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM PJ_ATIVIDADES_INCENTIVADAS").toInt(), 0);
}

// Inside the main window at 1366x768, beside the folder panel, 12A shows its four quarters
// whole: the descriptions give up the few pixels the last one lacked.
TEST_F(JanelasTelas, QuatroTrimestresCabemNaJanelaPrincipal) {
    Declaracao(PerfilCompleto(5));
    const JanelaPrincipal j = NaJanelaPrincipal("12A", "frmGenericoUmaColuna");
    QtGradeValores *valores = j.ficha->findChild<QtGradeValores *>();
    ASSERT_EQ(valores->Montagem().TipoPeriodo, "T");
    QTableView *v = valores->Valores();
    int visiveis = 0;
    for (int c = 2; c < v->model()->columnCount(); ++c)
        if (!v->isColumnHidden(c)) {
            EXPECT_LE(v->columnViewportPosition(c) + v->columnWidth(c), v->viewport()->width())
                << c;
            ++visiveis;
        }
    EXPECT_EQ(visiveis, 4);
    EXPECT_FALSE(v->horizontalScrollBar()->isVisible());
}

// In the main window, the folder panel widened until the sheet area is as narrow as at 800 x 600:
// the open grid narrows with it, its widest value column still whole, and the area needs no
// sideways scroll; the panel narrowed again, the grid widens to show more months.
TEST_F(JanelasTelas, GradeSegueALarguraDaAreaDasFichas) {
    Declaracao(PerfilCompleto(1));
    const JanelaPrincipal j = NaJanelaPrincipal("11", "frmGenericoEstimativa");
    auto *divisor = j.principal->findChild<QSplitter *>("divisorPastas");
    auto *rolagem = j.principal->findChild<QScrollArea *>("rolagemFichas");
    QtGradeValores *g = j.ficha->findChild<QtGradeValores *>();
    ASSERT_TRUE(divisor && rolagem && g);
    const QTableView *v = g->Valores();
    const int larga = v->viewport()->width();
    const int total = divisor->width();
    divisor->setSizes({total - 456, 456});
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_LT(v->viewport()->width(), larga);
    EXPECT_GE(v->viewport()->width(), v->columnWidth(v->columnAt(0)));
    EXPECT_EQ(rolagem->horizontalScrollBar()->maximum(), 0);
    divisor->setSizes({340, total - 340});
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(v->viewport()->width(), larga);
}

// A list sheet wider than the sheet area (53 beside the folder panel at 1366x768): the current
// cell follows, so that a cell reached by Tab is never typed into out of sight.
TEST_F(JanelasTelas, AreaDasFichasSegueACelulaCorrenteDaLista) {
    Declaracao(PerfilCompleto(1));
    const JanelaPrincipal j = NaJanelaPrincipal("53", "frmGenericoBound");
    auto *rolagem = j.principal->findChild<QScrollArea *>("rolagemFichas");
    QTableView *grade = j.ficha->findChild<QTableView *>("Grid1");
    ASSERT_NE(grade, nullptr);
    int ultima = grade->model()->columnCount() - 1;
    while (grade->isColumnHidden(ultima))
        --ultima;
    // The grid does not fit: otherwise there is nothing to follow.
    const auto naArea = [&](int coluna) {
        const QRect celula = grade->visualRect(grade->model()->index(0, coluna));
        return QRect(grade->viewport()->mapTo(rolagem->viewport(), celula.topLeft()),
                     celula.size());
    };
    ASSERT_GT(naArea(ultima).right(), rolagem->viewport()->width());
    int primeira = 0;
    while (grade->isColumnHidden(primeira))
        ++primeira;
    grade->setFocus();
    for (const int coluna : {ultima, primeira}) {
        grade->setCurrentIndex(grade->model()->index(0, coluna));
        QCoreApplication::processEvents();
        EXPECT_TRUE(rolagem->viewport()->rect().contains(naArea(coluna)))
            << coluna << ": " << naArea(coluna).left() << ".." << naArea(coluna).right();
    }
}

// A list wider than the sheet area (53 at 1366x768; 40, under its operation's heading, in an
// area as narrow as at 800 x 600) is as wide as the area and scrolls its columns itself: its own
// scroll bar and its heading's right edge stay in sight, and the area needs no sideways scroll; a
// wider area gives it back its whole width.
namespace {
void ConfereListaNaArea(const JanelaPrincipal &j, bool maisLarga) {
    auto *divisor = j.principal->findChild<QSplitter *>("divisorPastas");
    auto *rolagem = j.principal->findChild<QScrollArea *>("rolagemFichas");
    auto *lista = qobject_cast<frmGenericoBound *>(j.ficha);
    ASSERT_TRUE(divisor && rolagem && lista);
    const auto direitaNaArea = [&](const QWidget *w) {
        return w->mapTo(rolagem->viewport(), QPoint(w->width(), 0)).x();
    };
    const auto confere = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(rolagem->horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(direitaNaArea(lista->Grid1), rolagem->viewport()->width());
        if (lista->ID_Picture->isVisible())
            EXPECT_LE(direitaNaArea(lista->ID_Picture), rolagem->viewport()->width());
    };
    confere();
    EXPECT_EQ(lista->Grid1->horizontalScrollBar()->maximum() > 0, maisLarga);
    const int total = divisor->width();
    divisor->setSizes({total - 456, 456});
    confere();
    EXPECT_GT(lista->Grid1->horizontalScrollBar()->maximum(), 0);
    divisor->setSizes({40, total - 40});
    confere();
    EXPECT_EQ(lista->Grid1->horizontalScrollBar()->maximum(), 0);
}
} // namespace

TEST_F(JanelasTelas, ListaMaisLargaQueAAreaRolaSuasColunas) {
    Declaracao(PerfilCompleto(1));
    ConfereListaNaArea(NaJanelaPrincipal("53", "frmGenericoBound"), true);
}

TEST_F(JanelasTelas, ListaSobOCabecalhoDaOperacaoRolaSuasColunas) {
    Declaracao(PerfilCompleto(1));
    // Sheet 40 lists the contractors of the export chosen on 39.
    SeqEntSai39 = ValorUnico("SELECT min(In_Seq_Ent_Sai) FROM TC_ENTRADAS_SAIDAS_EXTERIOR "
                             "WHERE In_Ficha = '39'")
                      .toLongLong();
    const JanelaPrincipal j = NaJanelaPrincipal("40", "frmGenericoBound");
    SeqEntSai39 = 0;
    ASSERT_TRUE(qobject_cast<frmGenericoBound *>(j.ficha)->ID_Picture->isVisible());
    ConfereListaNaArea(j, false);
}

} // namespace zovi::teste
