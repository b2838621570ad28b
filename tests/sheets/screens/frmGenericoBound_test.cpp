/*
 * Tests the sheets whose grid is bound to a database table, from the layout built for a sheet's
 * code to the rows written back. Configura_Ficha_Bound fills the global ConfigBoundAtual from
 * FichaCorrente and the current records, and the window, its model and the free Bound functions
 * work from that configuration. An edit stays pending in the model until the cursor leaves the
 * row, the grid loses focus or GravaLinha is called, and only then reaches the table. The fixture
 * therefore inserts the parent records first, opens the window next and moves the cursor to force
 * a write. The last two tests kill a writing child process and check that no half-written row
 * remains.
 */
#include "sheets/records/apoioRegistros.h"
#include "support/bancoPreso.h"
#include "support/processoFilho.h"

#include "sheets/engine/estadoFicha.h"
#include "sheets/screens/cabecalhoOperacao.h"
#include "sheets/screens/configBound.h"
#include "sheets/screens/modeloBound.h"
#include "sheets/screens/windows/frmGenericoBound.h"
#include "store/ambiente.h"
#include "store/bancoDados.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"
#include "store/mensagens.h"
#include "store/moeda.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QScopeGuard>
#include <QTest>

#include <iostream>
#include <memory>

namespace zovi::teste {
namespace {

// Common ground for the bound sheets: it inserts records, opens the window for a sheet and edits
// cells through the model. The program keeps the chosen sheet, establishment and operations in
// globals, so TearDown puts back the ones these tests change most.
class TesteBound : public TesteRegistros {
protected:
    void TearDown() override {
        // The window goes first, while the configuration and the records it was built on are still
        // in place.
        janela.reset();
        ConfigBoundAtual = ConfigBound();
        RegEstabelecimento = {};
        SeqEntSai39 = SeqEntSai41 = 0;
        TesteRegistros::TearDown();
    }

    // Inserts an establishment and makes it the current one, returning its key. Entrada and the
    // layout of sheet 33 take the establishment from this global, so the call must come before
    // both.
    qint64 Estabelecimento() {
        Executa("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento) "
                "VALUES (?, '000100')",
                {declaracao});
        // The row just inserted is taken to be the one with the highest key.
        RegEstabelecimento.In_Seq_Estabelecimento =
            ValorUnico("SELECT max(In_Seq_Estabelecimento) FROM IPI_ESTABELECIMENTOS").toInt();
        return RegEstabelecimento.In_Seq_Estabelecimento;
    }
    // A row of sheet 33 (or 35) with its amount in reais.
    void Entrada(qint64 reais, qint64 centavos = 0, const QString &ficha = "33") {
        // Raw money counts ten-thousandths of a real, hence the factor 100: 50 centavos become
        // 5000 raw units, and 2500 with 50 is shown as 2.500,50. The row belongs to the current
        // establishment.
        Executa("INSERT INTO IPI_ENTRADAS_SAIDAS_MERC_INS (In_Seq_Estabelecimento, In_Ficha, "
                "CO_CLASSIFICACAO_FISCAL, NO_MERCADORIA_INSUMO, Va_Mercadoria_Insumo, "
                "IN_SUBSTITUICAO_TRIBUTARIA) VALUES (?, ?, '01012100', 'Cavalos', ?, 'N')",
                {RegEstabelecimento.In_Seq_Estabelecimento, ficha,
                 (Moeda::DeInteiro(reais) + Moeda::DeBruto(centavos * 100)).ParaVariant()});
    }
    // The date is given as eight digits, day first. N is left out, so the order numbers that tests
    // read later come from the program's own numbering.
    void Atividade(const QString &natureza, const QString &inicio) {
        Executa("INSERT INTO PJ_ATIVIDADES_INCENTIVADAS (In_Declaracao, Co_Beneficio_Fiscal, "
                "Co_Projeto, NO_NATUREZA_ATO, DA_INICIO_VIGENCIA) VALUES (?, '1', '1', ?, ?)",
                {declaracao, natureza, inicio});
    }

    // Opens the window for a sheet and refreshes `grade` and `modelo`. The sheet's code must be
    // set before the constructor runs, because the layout is chosen by it.
    void Abre(const QString &ficha) {
        FichaCorrente = ficha;
        janela = std::make_unique<frmGenericoBound>();
        janela->resize(1100, 700);
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
        QCoreApplication::processEvents();
        // A second round handles events that the first one posted.
        QCoreApplication::processEvents();
        grade = janela->Grid1;
        modelo = janela->Modelo();
        ASSERT_NE(modelo, nullptr);
    }
    // Looks in the layout configured last, so an index must not be carried over to another sheet.
    // A field without a column gives -1.
    int Coluna(const QString &campo) const { return ConfigBoundAtual.ColunaDoCampo(campo); }
    // Puts the cursor on a cell, as a click would.
    void Vai(int linha, int coluna) {
        // Moving to another row is what makes the model write the pending one, so tests use this
        // call to save as well as to navigate.
        grade->setCurrentIndex(modelo->index(linha, coluna));
        QCoreApplication::processEvents();
    }
    // Returns whether the model took the text; the row itself is still pending. The cursor moves
    // first, so a pending edit in another row is settled before this one begins.
    bool Edita(int linha, int coluna, const QString &texto) {
        Vai(linha, coluna);
        return modelo->setData(modelo->index(linha, coluna), texto);
    }
    // Returns the order numbers sorted, so a gap, a repeat or a half-done renumbering shows in one
    // comparison. The table name is joined into the text because SQL cannot bind a name as a
    // parameter.
    QStringList Ordens(const QString &tabela) {
        QStringList n;
        QSqlQuery q = Executa("SELECT N FROM " + NomeTabela(tabela) + " ORDER BY N");
        while (q.next())
            n.append(q.value(0).toString());
        return n;
    }

    std::unique_ptr<frmGenericoBound> janela;
    // The sheet entry the layout reads.
    FichaEmMontagem montagem;
    // Both pointers are borrowed from `janela` and are dead once it is reset, until Abre sets them
    // again.
    QTableView *grade = nullptr;
    ModeloBound *modelo = nullptr;
};

// The caption gives the title and, in brackets, the width: "Valor[14]" reads as Valor and 14. An
// empty caption falls back to the field's name. Format codes 120 and -11 are dropped to 0, while
// -7 and a quoted "12" are kept. In the description, [Titulo=T1] picks the band and [T1=...] gives
// its text; a bare [T2] picks none.
TEST(PropriedadesCampo, CaptionDescriptionEFormat) {
    struct Caso {
        QString caption, description, format;
        QString titulo;
        int largura, faixa, formato;
        QString faixa1;
    } casos[] = {
        {"Valor[14]", "", "1", "Valor", 14, 0, 1, ""},
        {"Valor", "", "", "Valor", 0, 0, 0, ""},
        {"", "", "\"12\"", "Campo", 0, 0, 12, ""},
        {"Nome", "", "120", "Nome", 0, 0, 0, ""},
        {"Nome", "", "-11", "Nome", 0, 0, 0, ""},
        {"Nome", "", "-7", "Nome", 0, 0, -7, ""},
        {"Início[10]", "[T1=Vigência][Titulo=T1]", "12", "Início", 10, 1, 12, "Vigência"},
        {"Fim[10]", "sem marca [T2]", "12", "Fim", 10, 0, 12, ""},
        {"Fim[10]", "antes [Titulo=T2]", "12", "Fim", 10, 2, 12, ""},
        {"Fim[10]", "x[T2=Datas][Titulo=T2]", "12", "Fim", 10, 2, 12, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE((c.caption + " " + c.description + " " + c.format).toStdString());
        const PropriedadesCampo p =
            LePropriedadesCampo("Campo", c.caption, c.description, c.format);
        EXPECT_EQ(p.titulo, c.titulo);
        EXPECT_EQ(p.largura, c.largura);
        EXPECT_EQ(p.faixa, c.faixa);
        EXPECT_EQ(p.formato, c.formato);
        // Index 0 holds the text of band 1, so a case that names only T2 leaves it empty.
        EXPECT_EQ(p.textoFaixa[0], c.faixa1);
    }
    // The grouping marks go and the decimal point stays, which leaves 12 + 1 + 2 = 15 characters,
    // the same limit the layout of sheet 33 gives its amount column.
    EXPECT_EQ(MascaraReduzida("###,###,###,##0.#0"), "###########0.#0");
    EXPECT_EQ(MascaraReduzida("@@.@@@.@@@/@@@@-@@"), "@@@@@@@@@@@@@@");
}

TEST_F(TesteBound, LeiauteDaFicha33PelasPropriedadesDosCampos) {
    Estabelecimento();
    FichaCorrente = "33";
    Configura_Ficha_Bound(montagem);
    // This refers to the global itself, so its contents change with the next
    // Configura_Ficha_Bound.
    const ConfigBound &cfg = ConfigBoundAtual;
    EXPECT_EQ(cfg.TabelaBound, "IPI_ENTRADAS_SAIDAS_MERC_INS");
    EXPECT_EQ(cfg.MaxLinhasBound, 50);
    ASSERT_TRUE(cfg.TemColunaOrdem);
    QStringList campos;
    for (const auto &c : cfg.Colunas)
        campos.append(c.campo);
    // The order column N stands right after the key fields, which moves the sheet's own fields to
    // index 4 and beyond. The fixed indexes below rely on this.
    EXPECT_EQ(campos, QStringList({"In_Seq_Estabelecimento", "In_Ficha", "In_Seq_Merc_Ins", "N",
                                   "CO_CLASSIFICACAO_FISCAL", "Co_Ex", "NO_MERCADORIA_INSUMO",
                                   "Va_Mercadoria_Insumo", "IN_SUBSTITUICAO_TRIBUTARIA"}));
    EXPECT_TRUE(cfg.Colunas[0].oculta && cfg.Colunas[2].oculta);
    EXPECT_EQ(cfg.Colunas[3].titulo, "Ordem");
    EXPECT_TRUE(cfg.Colunas[3].somenteLeitura);
    EXPECT_EQ(cfg.Colunas[4].formato, FormatoBound::NCM);
    EXPECT_EQ(cfg.Colunas[4].maxCaracteres, 8);
    EXPECT_EQ(cfg.Colunas[6].titulo, "Insumos/Mercadorias");
    EXPECT_EQ(cfg.Colunas[7].largura, 18);
    EXPECT_TRUE(cfg.Colunas[7].direita);
    EXPECT_EQ(cfg.Colunas[7].maxCaracteres, 15);
    EXPECT_TRUE(cfg.Rodape);
    // The label of the total sits in the column just left of the amount it sums.
    EXPECT_EQ(cfg.ColunaRotuloTotal, 6);
    EXPECT_EQ(cfg.ColunaTotal(), 7);
    EXPECT_EQ(Monta_RecordSource_Bound(cfg),
              "SELECT * FROM IPI_ENTRADAS_SAIDAS_MERC_INS WHERE In_Seq_Estabelecimento = ? AND "
              "In_Ficha = ? ORDER BY Va_Mercadoria_Insumo DESC");
    // The values must follow the order of the question marks in the query: the establishment
    // first, then the sheet. The sheet's code is part of the key, so one table can hold the rows
    // of several sheets.
    EXPECT_EQ(cfg.ValoresChave, QVariantList({RegEstabelecimento.In_Seq_Estabelecimento, "33"}));

    FichaCorrente = "35";
    Configura_Ficha_Bound(montagem);
    EXPECT_EQ(ConfigBoundAtual.Colunas[6].titulo, "Produtos/Mercadorias/Insumos");
}

// The same field can offer different codes on different sheets: country 105 is in the list of
// sheet 51 and left out of the one of sheet 40.
TEST_F(TesteBound, ListasDeCodigosPorFicha) {
    const auto temCodigo = [](const ColunaBound &c, const QString &codigo) {
        for (const auto &[cod, nome] : c.lista)
            if (cod == codigo)
                return true;
        return false;
    };
    FichaCorrente = "51";
    Configura_Ficha_Bound(montagem);
    // A copy is taken because configuring sheet 40 replaces the global layout.
    const ColunaBound pais51 = ConfigBoundAtual.Colunas[ConfigBoundAtual.ColunaDoCampo("Co_Pais")];
    EXPECT_TRUE(temCodigo(pais51, "105"));
    EXPECT_EQ(ConfigBoundAtual.ColunaDoCampo("Co_Pais"), 9);
    EXPECT_EQ(ConfigBoundAtual.MaxLinhasBound, 9999);
    EXPECT_FALSE(ConfigBoundAtual.Rodape);

    // The operation chosen on sheet 39 becomes the first key value of sheet 40, so it must be set
    // before the layout is built.
    SeqEntSai39 = 77;
    FichaCorrente = "40";
    Configura_Ficha_Bound(montagem);
    const ConfigBound &c40 = ConfigBoundAtual;
    EXPECT_FALSE(temCodigo(c40.Colunas[c40.ColunaDoCampo("Co_Pais")], "105"));
    // The table has the field but the grid shows no column for it; its value is derived from
    // Co_Pais when the row is written.
    EXPECT_TRUE(c40.TemPaisN);
    EXPECT_EQ(c40.ColunaDoCampo("Co_Pais_N"), -1) << "sem coluna";
    EXPECT_EQ(c40.ValoresChave, QVariantList({77, "40"}));
    // Sorted by name.
    const auto &lista = c40.Colunas[c40.ColunaDoCampo("Co_Pais")].lista;
    for (int i = 1; i < lista.size(); ++i)
        EXPECT_LE(lista[i - 1].second, lista[i].second);

    FichaCorrente = "53";
    Configura_Ficha_Bound(montagem);
    // Names in this list are held to 110 characters.
    for (const auto &[codigo, nome] :
         ConfigBoundAtual.Colunas[ConfigBoundAtual.ColunaDoCampo("Co_Receita_IRRF")].lista)
        EXPECT_LE(nome.size(), 110);
}

TEST_F(TesteBound, CriticaDasCelulasPorCodigoDeFormato) {
    Estabelecimento();
    FichaCorrente = "32";
    Configura_Ficha_Bound(montagem);
    // These are copies, since the global is configured three times in this test. The first three
    // share the layout of sheet 32 and differ only in the code, which isolates the rules that
    // depend on it.
    ConfigBound c32 = ConfigBoundAtual;
    ConfigBound c33 = c32; // the rules go by the sheet's code
    c33.FichaBound = "33";
    ConfigBound c34 = c32;
    c34.FichaBound = "34";
    const int cpfCnpj = c32.ColunaDoCampo("Nu_CNPJ_CPF");
    const int valor = c32.ColunaDoCampo("Va_Remet_Desti_Mercad_Insumos");
    const int flag = c32.ColunaDoCampo("IN_SUBSTITUICAO_TRIBUTARIA");
    FichaCorrente = "33";
    Configura_Ficha_Bound(montagem);
    const ConfigBound ncm33 = ConfigBoundAtual;
    // Only the year differs from the layout above, yet 99999999 is accepted for 2005 and refused
    // otherwise. The valid codes therefore depend on the year.
    ConfigBound ncm2005 = ncm33;
    ncm2005.AnoDeclaracaoBound = "2005";
    const int ncm = ncm33.ColunaDoCampo("CO_CLASSIFICACAO_FISCAL");
    FichaCorrente = "37";
    Configura_Ficha_Bound(montagem);
    const ConfigBound c37 = ConfigBoundAtual;
    const int inicio = c37.ColunaDoCampo("DA_INICIO_VIGENCIA");

    // A message does not imply refusal, nor the reverse. 01012199 and the date 31121959 are
    // accepted with a notice, while "x" in the flag column is refused without a code. A CNPJ or
    // CPF of zeros passes on sheet 32 with 11 or 14 digits, but not with 12.
    struct Caso {
        const ConfigBound *cfg;
        int coluna;
        QString valor;
        bool aceita;
        QString codigo;
        QString armazena = {};
    } casos[] = {
        {&c32, cpfCnpj, "00000000000", true, ""},
        {&c32, cpfCnpj, "00000000000000", true, ""},
        {&c33, cpfCnpj, "00000000000", false, "320020"},
        {&c34, cpfCnpj, "00000000000", true, ""},
        {&c32, cpfCnpj, "000000000000", false, "320020"},
        {&c34, cpfCnpj, "11222333000182", false, "340020"},
        {&c33, cpfCnpj, "11222333000181", true, ""},
        {&c33, cpfCnpj, "", true, ""},
        {&c32, valor, "", true, "", "0"},
        {&c32, valor, "-", true, "", "0"},
        {&c32, valor, ",5", true, "", "0,5"},
        {&c32, valor, "999999999999,99", true, "", "999999999999,99"},
        {&c32, valor, "1000000000000", false, "001450"},
        {&c32, flag, "s", true, ""},
        {&c32, flag, "x", false, ""},
        {&c32, flag, "", false, ""},
        {&ncm33, ncm, "1234567", false, "330020"},
        {&ncm2005, ncm, "1234567", false, "330020"},
        {&ncm2005, ncm, "99999999", true, ""},
        {&ncm33, ncm, "99999999", false, "330020"},
        {&ncm33, ncm, "01012100", true, ""},
        {&ncm33, ncm, "01012199", true, "330025"},
        {&c37, inicio, "31121959", true, "370130"},
        {&c37, inicio, "01011960", true, ""},
        {&c37, inicio, "31021999", false, "370120"},
        {&c37, inicio, "", true, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(
            (c.cfg->FichaBound + " " + c.cfg->Colunas[c.coluna].campo + " [" + c.valor + "]")
                .toStdString());
        const CriticaCelula r = Bound_Valida_Celula(*c.cfg, c.coluna, c.valor);
        EXPECT_EQ(r.aceita, c.aceita);
        EXPECT_EQ(r.codigo, c.codigo);
        // The stored text is compared only in the amount cases, where ",5" gains a leading zero
        // and an empty text becomes 0.
        if (!c.armazena.isEmpty())
            EXPECT_EQ(r.valor, c.armazena);
    }
    // The code is data, never SQL.
    EXPECT_FALSE(ExisteNCM(ncm33, "0101'100", 8));
    EXPECT_FALSE(ExisteNCM(ncm33, "0101'1' OR '1'='1", 6));
    // The filter answers with an empty text, so the keyboard cannot put a quote into a code.
    EXPECT_EQ(Bound_Filtra_Tecla(ncm33, ncm, '\'', "0101", 4, 4, 0), "");
}

// The filter returns the text to insert for a key, and an empty text swallows it. A comma in an
// empty amount becomes "0,", and a point becomes a comma. Amounts take 12 digits before the comma
// and 2 after it: with "123456789012,1" a 5 at the end fits, but with "123456789012,3" a 5 at
// position 3 would make a thirteenth whole digit. Only one minus is taken, and only where negative
// amounts are allowed.
TEST_F(TesteBound, TeclasPorTipoDeColuna) {
    Estabelecimento();
    FichaCorrente = "51";
    Configura_Ficha_Bound(montagem);
    const ConfigBound &cfg = ConfigBoundAtual;
    const int total = cfg.ColunaDoCampo("Va_Total");
    const int resultado = cfg.ColunaDoCampo("Va_Result_Patrimonial");
    const int cnpj = cfg.ColunaDoCampo("Nu_CNPJ");
    const int nome = cfg.ColunaDoCampo("No_Empresarial");
    ASSERT_EQ(resultado, 8);
    struct Caso {
        int coluna;
        QChar ch;
        QString texto;
        int cursor;
        QString esperado;
    } casos[] = {
        {total, ',', "", 0, "0,"},
        {total, '.', "12", 2, ","},
        {total, ',', "12,3", 4, ""},
        {total, '5', "123456789012", 12, ""},
        {total, '5', "123456789012,1", 14, "5"},
        {total, '5', "12,34", 5, ""},
        {total, '5', "123456789012,3", 3, ""},
        {total, 'a', "", 0, ""},
        {total, '-', "", 0, ""},
        {resultado, '-', "", 0, "-"},
        {resultado, '-', "-5", 2, ""},
        {cnpj, '7', "", 0, "7"},
        {cnpj, ',', "", 0, ""},
        {cnpj, 'x', "", 0, ""},
        {nome, 'x', "", 0, "x"},
        {nome, '-', "", 0, "-"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE((QString::number(c.coluna) + " " + c.ch + " [" + c.texto + "]").toStdString());
        EXPECT_EQ(Bound_Filtra_Tecla(cfg, c.coluna, c.ch, c.texto, c.cursor, c.cursor, 0),
                  c.esperado);
    }
}

// The rows are inserted as 100, 2500,50 and 30, so a grid in insertion order would fail the first
// check below. The total is 100 + 2500,50 + 30 = 2.630,50.
TEST_F(TesteBound, Ficha33MostraLinhasOrdemETotal) {
    Estabelecimento();
    Entrada(100);
    Entrada(2500, 50);
    Entrada(30);
    Abre("33");
    EXPECT_EQ(janela->lblCaption->text(), "Ficha 33 - Entradas de Insumos/Mercadorias");
    EXPECT_EQ(janela->property("HelpContextID").toInt(), 7639);
    EXPECT_EQ(modelo->Registros(), 3);
    EXPECT_EQ(modelo->rowCount(), 4) << "a linha de inclusão";
    const int ordem = Coluna("N");
    const int valor = Coluna("Va_Mercadoria_Insumo");
    EXPECT_FALSE(grade->isColumnHidden(ordem));
    EXPECT_EQ(modelo->headerData(ordem, Qt::Horizontal).toString(), "Ordem");
    EXPECT_TRUE(grade->isColumnHidden(Coluna("In_Ficha")));
    // In the sheet's order (value descending), numbered 1 to 3.
    EXPECT_EQ(modelo->index(0, valor).data().toString(), "2.500,50");
    EXPECT_EQ(modelo->index(0, ordem).data().toString(), "1");
    EXPECT_EQ(modelo->index(2, ordem).data().toString(), "3");
    // The cells show formatted text while the table keeps the plain codes 01012100 and N.
    EXPECT_EQ(modelo->index(0, Coluna("CO_CLASSIFICACAO_FISCAL")).data().toString(), "0101.21.00");
    EXPECT_EQ(modelo->index(0, Coluna("IN_SUBSTITUICAO_TRIBUTARIA")).data().toString(), "Não");
    EXPECT_EQ(janela->TextoTotal(), "2.630,50");
    // The layout's width counts characters, and each takes 8 pixels in the grid.
    EXPECT_EQ(grade->columnWidth(valor), 18 * 8);
}

// With no rows there is nothing to sum or delete, so the footer stays blank instead of showing
// zero and the delete button is off.
TEST_F(TesteBound, TotalZeroDeixaORodapeVazioEOrdemSoComN) {
    Estabelecimento();
    Abre("33");
    EXPECT_EQ(janela->TextoTotal(), "");
    EXPECT_FALSE(janela->CmdExcluir->isEnabled());
    janela.reset();
    // A table without N has no "Ordem" column.
    ExecutaComando("ALTER TABLE PJ_IR_FONTE DROP COLUMN N");
    // The column is also listed in the program's own table of columns, so it has to go from both
    // places.
    ExecutaComando(
        "DELETE FROM ESQUEMA_COLUNAS WHERE No_Tabela = 'PJ_IR_FONTE' AND No_Coluna = 'N'");
    Abre("53");
    EXPECT_FALSE(ConfigBoundAtual.TemColunaOrdem);
    for (int c = 0; c < modelo->columnCount(); ++c)
        EXPECT_NE(modelo->headerData(c, Qt::Horizontal).toString(), "Ordem");
}

TEST_F(TesteBound, CapacidadeDoTotal) {
    Estabelecimento();
    Entrada(999999999998, 99);
    Abre("33");
    const int valor = Coluna("Va_Mercadoria_Insumo");
    const int nome = Coluna("NO_MERCADORIA_INSUMO");
    // Exactly the capacity: written.
    ASSERT_TRUE(Edita(1, nome, "Milho"));
    ASSERT_TRUE(Edita(1, valor, "1"));
    // Leaving the new row is what triggers both the check of the total and the write.
    Vai(0, nome);
    EXPECT_EQ(modelo->Registros(), 2);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(Bound_Soma_Total(ConfigBoundAtual), Moeda::DeTexto("999.999.999.999,99").value());
    EXPECT_EQ(janela->TextoTotal(), "999.999.999.999,99");

    // One cent more: refused, the value shows its stored value again, the row stays.
    const int linhaMilho = modelo->index(0, nome).data().toString() == "Milho" ? 0 : 1;
    ASSERT_TRUE(Edita(linhaMilho, valor, "1,01"));
    // There are two stored rows, so 1 minus the index is always the other one. The row is looked
    // up by name, so the test does not depend on where the grid places it after the write.
    Vai(1 - linhaMilho, nome);
    QCoreApplication::processEvents();
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, "Operação excede a capacidade de cálculo no Total.");
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
    // The refused 1,01 gives way to the stored 1, and the cursor is brought back to that row
    // although it had been sent to the other.
    EXPECT_EQ(modelo->Texto(linhaMilho, valor), "1");
    EXPECT_EQ(grade->currentIndex().row(), linhaMilho);
    EXPECT_EQ(Bound_Soma_Total(ConfigBoundAtual), Moeda::DeTexto("999.999.999.999,99").value());
}

// A stored row changed in one cell keeps every other value it had.
TEST_F(TesteBound, LinhaGravadaAlteradaNumaCelulaGuardaAsOutras) {
    Estabelecimento();
    Entrada(100);
    Abre("33");
    ASSERT_TRUE(Edita(0, Coluna("Va_Mercadoria_Insumo"), "45"));
    // The pending row already has to carry the values that were not edited; otherwise the write
    // would blank them.
    EXPECT_EQ(modelo->Texto(0, Coluna("NO_MERCADORIA_INSUMO")), "Cavalos");
    ASSERT_EQ(modelo->GravaLinha(), ModeloBound::Gravacao::Gravada);
    QSqlQuery q = Executa("SELECT CO_CLASSIFICACAO_FISCAL, NO_MERCADORIA_INSUMO, "
                          "Va_Mercadoria_Insumo, IN_SUBSTITUICAO_TRIBUTARIA FROM "
                          "IPI_ENTRADAS_SAIDAS_MERC_INS");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "01012100");
    EXPECT_EQ(q.value(1).toString(), "Cavalos");
    EXPECT_EQ(Moeda::DeVariant(q.value(2)), Moeda::DeInteiro(45));
    EXPECT_EQ(q.value(3).toString(), "N");
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

// The key filter is the only way into a cell: the editor offers no menu to paste from (a
// pasted "12,345" would store a value finer than the column's cents).
TEST_F(TesteBound, EditorDaCelulaNaoColaPeloMenu) {
    Estabelecimento();
    Entrada(100);
    Entrada(50);
    Abre("33");
    const int valor = Coluna("Va_Mercadoria_Insumo");
    Vai(0, valor);
    // The grid creates the editor only when editing starts, so it can be looked up by name only
    // after this call.
    grade->edit(modelo->index(0, valor));
    auto *editor = grade->findChild<QLineEdit *>("EditorBound");
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    editor->selectAll();
    // With this text on the clipboard, a paste would replace the selected amount of 100.
    QApplication::clipboard()->setText("12,345");
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2),
                           editor->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(editor, &menu);
    // Nothing should open here. If a menu does, the test fails and still triggers its paste, so
    // that the last check also shows what would be stored; the menu is then closed so it does not
    // stay over later tests.
    if (auto *aberto = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        ADD_FAILURE() << "the cell's editor opened a menu";
        for (QAction *acao : aberto->actions())
            if (acao->text().startsWith("&Paste"))
                acao->trigger();
        aberto->close();
    }
    // Dropping text would be another way around the key filter.
    EXPECT_FALSE(editor->acceptDrops());
    QTest::keyClick(editor, Qt::Key_Return);
    Vai(1, valor);
    // Row 0 holds the 100 because the larger amount comes first. Had 12,345 been stored there, the
    // maximum would now be the 50 of the other row.
    EXPECT_EQ(Moeda::DeVariant(ValorUnico("SELECT max(Va_Mercadoria_Insumo) FROM "
                                          "IPI_ENTRADAS_SAIDAS_MERC_INS")),
              Moeda::DeInteiro(100));
}

TEST_F(TesteBound, LinhaNovaEmBrancoSomeSemMensagem) {
    Abre("53");
    const int receita = Coluna("Co_Receita_IRRF");
    Vai(0, receita);
    // Choosing the code "0000" starts a new row but does not count as data, so leaving the grid
    // drops the row silently.
    modelo->DefineTexto(0, receita, "0000");
    EXPECT_TRUE(modelo->Adicionando());
    Vai(0, Coluna("No_Fonte_Pagadora"));
    janela->Bound_Perde_Foco();
    EXPECT_FALSE(modelo->Alterada());
    EXPECT_EQ(modelo->Registros(), 0);
    EXPECT_EQ(Conta("PJ_IR_FONTE"), 0);
    EXPECT_TRUE(caixa.exibidas.isEmpty());

    // A row with data is written with its keys and number.
    ASSERT_TRUE(Edita(0, Coluna("No_Fonte_Pagadora"), "Banco"));
    janela->Bound_Perde_Foco();
    EXPECT_EQ(Conta("PJ_IR_FONTE"), 1);
    EXPECT_EQ(ValorUnico("SELECT In_Declaracao FROM PJ_IR_FONTE").toInt(), declaracao);
    EXPECT_EQ(Ordens("PJ_IR_FONTE"), QStringList({"1"}));
}

TEST_F(TesteBound, ErroAoGravarNaSaidaDaGradeEAvisadoELinhaFicaPendente) {
    // The trigger makes each insert fail with a known text, which must reach the user in the box.
    Executa("CREATE TRIGGER recusa BEFORE INSERT ON PJ_IR_FONTE BEGIN "
            "SELECT RAISE(ABORT, 'disco cheio'); END");
    ArvoreGravada arvore;
    // The node is set before the sheet opens, because the window returns to the node that was
    // current when it was built.
    PastaCorrente = 6;
    NoPastaCorrente = 9;
    Abre("53");
    const int fonte = Coluna("No_Fonte_Pagadora");
    ASSERT_TRUE(Edita(0, fonte, "Banco"));
    // The click that took the focus marks another node.
    PastaCorrente = 1;
    NoPastaCorrente = 2;
    // Selections made while opening are discarded, so what is checked below comes from the failed
    // write.
    arvore.selecoes.clear();
    janela->Bound_Perde_Foco();
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(caixa.exibidas[0].texto.contains("disco cheio"))
        << caixa.exibidas[0].texto.toStdString();
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
    // The row stays as typed, and is written when the grid is left again.
    EXPECT_TRUE(modelo->Alterada());
    EXPECT_EQ(modelo->Texto(0, fonte), "Banco");
    EXPECT_EQ(Conta("PJ_IR_FONTE"), 0);
    // The return to the sheet's node is checked only after pending events have run.
    QCoreApplication::processEvents();
    ASSERT_FALSE(arvore.selecoes.isEmpty());
    EXPECT_EQ(arvore.selecoes.last(), qMakePair(6, 9));
    Executa("DROP TRIGGER recusa");
    // Once the trigger is gone, the same pending row goes through without being typed again.
    janela->Bound_Perde_Foco();
    EXPECT_FALSE(modelo->Alterada());
    EXPECT_EQ(ValorUnico("SELECT No_Fonte_Pagadora FROM PJ_IR_FONTE").toString(), "Banco");

    // Esc drops a pending row.
    ASSERT_TRUE(Edita(1, fonte, "Outro"));
    // Row 1 is the new-row line now that row 0 is stored, so dropping the edit leaves it blank.
    QTest::keyClick(grade, Qt::Key_Escape);
    EXPECT_FALSE(modelo->Alterada());
    EXPECT_EQ(modelo->Texto(1, fonte), "");
}

// Another program holds the database when the sheet opens: the box says so in the program's
// words, and the grid stays empty.
TEST_F(TesteBound, BancoEmUsoAoAbrirEDitoNasPalavrasDoPrograma) {
    Estabelecimento();
    Entrada(10);
    BancoPreso preso;
    SemEsperaPeloBanco semEspera;
    // The lock is taken after the rows are inserted, since those inserts need the database as
    // well.
    preso.Prende();
    FichaCorrente = "33";
    janela = std::make_unique<frmGenericoBound>();
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
    QCoreApplication::processEvents();
    // The database is released before the checks; the box has already been shown by then.
    preso.Solta();
    ASSERT_EQ(caixa.exibidas.size(), 1);
    // Only the first 20 characters are compared, so the text after them may vary.
    EXPECT_TRUE(caixa.exibidas[0].texto.startsWith(TextoMensagem("993260").left(20)))
        << caixa.exibidas[0].texto.toStdString();
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
}

TEST_F(TesteBound, RenumeracaoTodaOuNada) {
    for (int i = 1; i <= 3; ++i)
        Atividade("Ato " + QString::number(i), "0101200" + QString::number(i));
    FichaCorrente = "37";
    Configura_Ficha_Bound(montagem);
    Bound_Renumera_Ordem(ConfigBoundAtual);
    // Moving the numbers to 11, 12 and 13 gives the next renumbering something to change in each
    // row.
    ExecutaComando("UPDATE PJ_ATIVIDADES_INCENTIVADAS SET N = N + 10");
    Executa("CREATE TRIGGER recusa BEFORE UPDATE OF N ON PJ_ATIVIDADES_INCENTIVADAS "
            "WHEN NEW.N = 3 BEGIN SELECT RAISE(ABORT, 'falha'); END");
    // The failure comes when a row is about to receive 3, by which time others may already hold 1
    // and 2. Finding 11, 12 and 13 afterwards shows that those changes were undone too.
    EXPECT_THROW(Bound_Renumera_Ordem(ConfigBoundAtual), ErroZovi);
    EXPECT_EQ(Ordens("PJ_ATIVIDADES_INCENTIVADAS"), QStringList({"11", "12", "13"}));
}

TEST_F(TesteBound, LimiteDeLinhas) {
    for (int i = 1; i <= 3; ++i)
        Atividade("Ato " + QString::number(i), "0101200" + QString::number(i));
    Abre("37");
    // The limit is lowered after opening, because building the layout sets it anew.
    ConfigBoundAtual.MaxLinhasBound = 3;
    const int natureza = Coluna("NO_NATUREZA_ATO");
    Vai(3, natureza); // the new-row line
    // At the limit the cursor is sent back to the last stored row and the new-row line disappears,
    // so the count falls from 4 to 3 and row 3 can no longer be edited.
    EXPECT_EQ(grade->currentIndex().row(), 2);
    EXPECT_EQ(modelo->rowCount(), 3);
    EXPECT_FALSE(modelo->setData(modelo->index(3, natureza), "Ato 4"));
    EXPECT_EQ(Conta("PJ_ATIVIDADES_INCENTIVADAS"), 3);
}

TEST_F(TesteBound, MudancaDeLinhaVoltaAoNoDaFichaNaArvore) {
    Atividade("Ato 1", "01012001");
    Atividade("Ato 2", "01012002");
    ArvoreGravada arvore;
    // Node 3, 7 is current while the window is built, and it is the one the change of row must
    // select, not the 1, 2 set afterwards.
    PastaCorrente = 3;
    NoPastaCorrente = 7;
    Abre("37");
    // The tree moved on since the sheet was built.
    PastaCorrente = 1;
    NoPastaCorrente = 2;
    arvore.selecoes.clear();
    Vai(0, Coluna("NO_NATUREZA_ATO"));
    Vai(1, Coluna("NO_NATUREZA_ATO"));
    DefineAmbienteShell(nullptr);
    ASSERT_FALSE(arvore.selecoes.isEmpty());
    EXPECT_EQ(arvore.selecoes.last(), qMakePair(3, 7));
}

TEST_F(TesteBound, TituloMaiorQueALarguraGanhaUmaLinhaSobAFaixa) {
    // Sheet 51 has a band and "Capital Total" over 8 characters; sheet 37 a band only.
    const auto alturaCabecalho = [this](const QString &ficha) {
        Abre(ficha);
        // The integer division turns the header's height into whole lines of text and drops the
        // margins.
        const int linhas =
            grade->horizontalHeader()->height() / grade->horizontalHeader()->fontMetrics().height();
        janela.reset();
        return linhas;
    };
    EXPECT_EQ(alturaCabecalho("37"), 1);
    // The window is already gone, but the global layout still describes the sheet opened last.
    EXPECT_FALSE(ConfigBoundAtual.TituloExcede);
    EXPECT_EQ(alturaCabecalho("51"), 2);
    EXPECT_TRUE(ConfigBoundAtual.TituloExcede);
}

// With five rows, the third is deleted: the remaining ones are renumbered 1 to 4 without a gap,
// and the cursor rests on number 2, the row before it.
TEST_F(TesteBound, ExcluirALinhaDoMeioRenumeraEFicaNaAnterior) {
    for (int i = 1; i <= 5; ++i)
        Atividade("Ato " + QString::number(i), "0101200" + QString::number(i));
    Abre("37");
    const int ordem = Coluna("N");
    const int natureza = Coluna("NO_NATUREZA_ATO");
    Vai(2, natureza);
    ASSERT_EQ(modelo->Texto(2, ordem), "3");
    const QString apagada = modelo->Texto(2, natureza);
    // No keeps the row.
    caixa.Responde(Caixa::RespNao);
    // The answer is queued before the click because the box opens and is answered inside it.
    janela->CmdExcluir->click();
    EXPECT_EQ(Conta("PJ_ATIVIDADES_INCENTIVADAS"), 5);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(Caixas(), QStringList({"001460"}));
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::SimNao + Caixa::Informacao);

    // The declined attempt must leave the cursor on the same row, since this second click deletes
    // without moving there again.
    caixa.Responde(Caixa::RespSim);
    janela->CmdExcluir->click();
    EXPECT_EQ(Conta("PJ_ATIVIDADES_INCENTIVADAS"), 4);
    EXPECT_EQ(Ordens("PJ_ATIVIDADES_INCENTIVADAS"), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(modelo->Texto(grade->currentIndex().row(), ordem), "2");
    for (int i = 0; i < modelo->Registros(); ++i)
        EXPECT_NE(modelo->Texto(i, natureza), apagada);
}

TEST_F(TesteBound, EnterNoPaisVazioDa51PreencheBrasil) {
    Abre("51");
    const int pais = Coluna("Co_Pais");
    ASSERT_EQ(pais, 9);
    Vai(0, pais);
    QTest::keyClick(grade, Qt::Key_Return);
    // The list is opened by events that Enter leaves pending.
    QCoreApplication::processEvents();
    EXPECT_EQ(modelo->Texto(0, pais), "105");
    // The model keeps the code 105 and shows the name that the list gives for it.
    EXPECT_EQ(modelo->index(0, pais).data().toString(), "BRASIL");
    auto *lista = grade->findChild<QComboBox *>("ListaBound");
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->currentText(), "BRASIL");
    // An open popup would stay over the windows of later tests.
    lista->hidePopup();
}

// Each sheet lists the counterparties of the operation chosen in its own pair's list: 40 of
// the export chosen in 39, 42 of the import chosen in 41, both chosen at once.
TEST_F(TesteBound, Fichas40E42MostramAOperacaoEGravamAContagem) {
    // Inserts an operation of type '2', which the header shows as Serviços, and returns its key.
    // The operations are inserted without any counterparties, so the count checked at the end
    // comes from the sheet.
    const auto operacao = [&](const QString &ficha, int ordem, const QString &descricao,
                              qint64 total) {
        Executa("INSERT INTO TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, Nu_Ordem, "
                "Co_Tipo_Operacao, No_Descricao, Va_Total) VALUES (?, ?, ?, '2', ?, ?)",
                {declaracao, ficha, ordem, descricao, Moeda::DeInteiro(total).ParaVariant()});
        return ValorUnico("SELECT max(In_Seq_Ent_Sai) FROM TC_ENTRADAS_SAIDAS_EXTERIOR")
            .toLongLong();
    };
    // Both are set before a sheet is opened, so each sheet has to pick its own operation; taking
    // the other would change the number, the type and the total shown.
    SeqEntSai39 = operacao("39", 2, "Consultoria", 5000);
    SeqEntSai41 = operacao("41", 3, "Licenças", 7000);
    const struct {
        QString ficha;
        qint64 operacao;
        QString ordem, tipo, valor, descricao;
    } casos[] = {
        {"40", SeqEntSai39, "Número de Ordem: 2", "Exportações: Serviços",
         "Total da Operação: 5.000,00", "Descrição: Consultoria"},
        {"42", SeqEntSai41, "Número de Ordem: 3", "Importações: Serviços",
         "Total da Operação: 7.000,00", "Descrição: Licenças"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ficha.toStdString());
        Abre(c.ficha);
        EXPECT_TRUE(janela->ID_Picture->isVisible());
        EXPECT_EQ(janela->lblNuOrdem->text(), c.ordem);
        EXPECT_EQ(janela->lblTipo->text(), c.tipo);
        EXPECT_EQ(janela->lblValor->text(), c.valor);
        EXPECT_FALSE(janela->lblProduto->isVisible());
        EXPECT_EQ(janela->lblDescricao->text(), c.descricao);

        ASSERT_TRUE(Edita(0, Coluna("No_Empresa"), "Cliente " + c.ficha));
        ASSERT_TRUE(Edita(0, Coluna("Co_Pais"), "056"));
        // Writes the pending row. Only the country code 056 was typed, so the numeric code found
        // in the table was filled in along the way.
        janela->Bound_Perde_Foco();
        EXPECT_EQ(ValorUnico("SELECT Co_Pais_N FROM TC_REMETENTES_DESTINATARIO_DIVISAS WHERE "
                             "In_Ficha = ?",
                             {c.ficha})
                      .toInt(),
                  PaisNumerico("056"));
        EXPECT_EQ(ValorUnico("SELECT In_Seq_Ent_Sai FROM TC_REMETENTES_DESTINATARIO_DIVISAS "
                             "WHERE In_Ficha = ?",
                             {c.ficha})
                      .toLongLong(),
                  c.operacao);
        // Closing the window comes before the check because the count stored in the operation is
        // read only once the sheet has been left.
        janela->close();
        janela.reset();
        EXPECT_EQ(ValorUnico("SELECT Qt_Remetentes_Destinatarios FROM "
                             "TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Seq_Ent_Sai = ?",
                             {c.operacao})
                      .toInt(),
                  1);
    }
}

// The child: writes rows of sheet 51 one after the other until it is killed.
TEST(ProcessoFilhoBound, DISABLED_GravaLinhasAteMorrer) {
    // The DISABLED_ prefix keeps this out of a normal run, where it would never end; the test
    // below starts it by name in its own process, with the declaration's key in the environment.
    AbreBancoDoFilho();
    CarregaDicionarioFichas();
    QSqlQuery d = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?",
                          {qEnvironmentVariableIntValue("ZOVI_TESTE_DECLARACAO")});
    d.next();
    CarregaDeclaracaoCorrente(d.record());
    FichaCorrente = "51";
    FichaEmMontagem montagem;
    Configura_Ficha_Bound(montagem);
    const ConfigBound &cfg = ConfigBoundAtual;
    ModeloBound modelo(cfg);
    modelo.Recarrega();
    const int nome = cfg.ColunaDoCampo("No_Empresarial");
    const int total = cfg.ColunaDoCampo("Va_Total");
    const int resultado = cfg.ColunaDoCampo("Va_Result_Patrimonial");
    const int cnpj = cfg.ColunaDoCampo("Nu_CNPJ");
    // No window is attached to the model here, so this hook supplies the key fields itself. Names
    // and values are parallel lists, and they tie each row to the declaration.
    modelo.antesGravar = [&](ModeloBound::RegistroBound &r) {
        for (int i = 0; i < cfg.CamposChave.size(); ++i)
            r.campos.insert(cfg.CamposChave[i], cfg.ValoresChave[i]);
        return ModeloBound::AntesGravar::Grava;
    };
    // Every third pass writes to the new-row line and the others rewrite a stored row, so both
    // inserts and updates can be interrupted. With 2 rows, pass 5 rewrites row 5 % 2 = 1 and pass
    // 6 adds row 2. The lower bound of 1 avoids a division by zero on an empty table.
    for (int i = 1;; ++i) {
        // Every row holds the same number in each field: a half row would show at once.
        const int linha = i % 3 == 0 ? modelo.Registros() : i % std::max(modelo.Registros(), 1);
        const QString n = QString::number(i);
        modelo.DefineTexto(linha, nome, "Empresa " + n);
        modelo.DefineTexto(linha, total, n);
        modelo.DefineTexto(linha, resultado, n);
        modelo.DefineTexto(linha, cnpj, n);
        modelo.GravaLinha();
        // The parent waits for this text before it kills the process, so dozens of writes have
        // been made by then. The flush sends it out at once.
        if (i == 50)
            std::cout << SinalParado.constData() << std::endl;
    }
}

TEST_F(TesteBound, ProcessoMortoAoGravarDeixaLinhasInteiras) {
    // The first row follows the child's pattern with the number 0, so the check below holds for it
    // too.
    Executa("INSERT INTO PJ_COLIGADAS_CONTROLADAS (In_Declaracao, Nu_CNPJ, No_Empresarial, "
            "Va_Total, Va_Result_Patrimonial) VALUES (?, '0', 'Empresa 0', 0, 0)",
            {declaracao});
    // Different delays after the signal let the kill fall at different points of the writing. The
    // table is not emptied between rounds, so each child goes on from the rows the last one left.
    for (int atraso : {0, 30, 120}) {
        MataFilhoNoSinal("ProcessoFilhoBound.DISABLED_GravaLinhasAteMorrer", pasta.Caminho(),
                         {{"ZOVI_TESTE_DECLARACAO", QString::number(declaracao)}}, SinalParado,
                         atraso);
        QSqlQuery q = Executa("SELECT Nu_CNPJ, No_Empresarial, Va_Total, Va_Result_Patrimonial "
                              "FROM PJ_COLIGADAS_CONTROLADAS");
        int linhas = 0;
        while (q.next()) {
            ++linhas;
            // The CNPJ gives the number that the other three fields must repeat. A row cut short
            // while going from 47 to 50 would mix the two.
            const QString n = q.value(0).toString();
            EXPECT_EQ(q.value(1).toString(), "Empresa " + n);
            EXPECT_EQ(Moeda::DeVariant(q.value(2)), Moeda::DeInteiro(n.toLongLong()));
            EXPECT_EQ(Moeda::DeVariant(q.value(3)), Moeda::DeInteiro(n.toLongLong()));
        }
        // More than the single row inserted at the start must be there, or the child wrote nothing
        // and the loop proved nothing.
        EXPECT_GT(linhas, 1);
        // SQLite answers "ok" when it finds no damage in the database's structure, which the
        // comparison of rows could not reveal.
        EXPECT_EQ(ValorUnico("PRAGMA integrity_check").toString(), "ok");
    }
}

} // namespace
} // namespace zovi::teste
