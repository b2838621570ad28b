/*
 * Tests the functions that bind a data control to a query: code tables, lists of declarations,
 * tables of the current declaration and tables filtered by one column. A test binds the shared
 * control, often several times in a row, and reads back a column or the row count. Some results
 * depend on global state as well as on the arguments, namely the current sheet, the calendar year
 * and the current declaration, so the tests set these before binding. One test also puts the list
 * model on top of the control to check what its cells show.
 */
#include "support/baseTeste.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/listaDeclaracoes.h"
#include "store/vinculosDados.h"

using namespace zovi;

namespace {

class VinculosDados : public teste::TesteComBase {
protected:
    void TearDown() override {
        // FichaCorrente is global and changes the list of partner qualifications, so it must not
        // reach the next test.
        FichaCorrente.clear();
        teste::TesteComBase::TearDown();
    }

    // Returns one column as text in row order, so an expected list checks the sorting together
    // with the contents.
    static QStringList Coluna(const ControleDados &controle, const QString &coluna) {
        QStringList valores;
        for (int linha = 0; linha < controle.rowCount(); ++linha)
            valores.append(controle.record(linha).value(coluna).toString());
        return valores;
    }

    // Every row gets the same CNPJ, event 7 and an event date of zeros, so rows differ just by the
    // arguments. The return value is the new row's key.
    static qint64 Declaracao(const QString &nome, int operacao, qint64 excluida,
                             const QString &retificadora = "0") {
        return Executa("INSERT INTO DECLARACAO (Nu_CNPJ, No_Nome_Empresarial, In_Operacao, "
                       "In_Decla_Excluida, In_Retificadora, In_Situacao_Declaracao, In_Evento, "
                       "Da_Evento) VALUES ('11222333000181', ?, ?, ?, ?, '0', '7', '00000000')",
                       {nome, operacao, excluida, retificadora})
            .lastInsertId()
            .toLongLong();
    }

    ControleDados controle;
};

TEST_F(VinculosDados, PaisesSemBrasilOuSemLinhaEmBranco) {
    VinculaDataTabelaCodigos(controle, "cb_pais");
    QStringList codigos = Coluna(controle, "Co_Pais");
    EXPECT_FALSE(codigos.contains("105"));
    EXPECT_TRUE(codigos.contains("000"));
    VinculaDataTabelaCodigos(controle, "CB_PAIS", "x");
    codigos = Coluna(controle, "Co_Pais");
    EXPECT_TRUE(codigos.contains("105"));
    EXPECT_FALSE(codigos.contains("000"));
    const QStringList nomes = Coluna(controle, "No_PAIS");
    EXPECT_TRUE(std::is_sorted(nomes.begin(), nomes.end()));
}

TEST_F(VinculosDados, QualificacoesDeSociosPorDiscriminador) {
    // The order of the cases matters: the last one expects the rows left by the case before it.
    // The sheet counts too, since "BRASIL02" on "50A" adds codes 10 to 12 to those given on "49".
    struct Caso {
        QString ficha;
        std::optional<QString> discriminador;
        QStringList esperados;
    } casos[] = {
        {"49", "brasil02", {"00", "01", "02", "09"}},
        {"50A", "BRASIL02", {"00", "01", "02", "09", "10", "11", "12"}},
        {"49", "BRASIL01", {"00", "03", "04"}},
        {"49", "02", {"00", "05", "06"}},
        {"49", "01", {"00", "07", "08"}},
        {"49", "03", {"00", "07", "08"}}, // an unlisted discriminator keeps the list
    };
    for (const auto &c : casos) {
        FichaCorrente = c.ficha;
        VinculaDataTabelaCodigos(controle, "CB_QUALIFICACAO_SOCIO", c.discriminador);
        EXPECT_EQ(Coluna(controle, "In_Qualificacao_Socio"), c.esperados)
            << c.discriminador.value_or("-").toStdString();
    }
    // Without a discriminator the whole table is bound. Its 13 rows match the codes 00 to 12 that
    // the cases above see in parts.
    VinculaDataTabelaCodigos(controle, "CB_QUALIFICACAO_SOCIO");
    EXPECT_EQ(controle.rowCount(), 13);
}

TEST_F(VinculosDados, QualificacoesDoRepresentante) {
    VinculaDataTabelaCodigos(controle, "CB_QUALIFICACAO_REPRE_LEGAL", "01");
    EXPECT_EQ(Coluna(controle, "In_Qualificacao_Repre"), (QStringList{"0", "1", "6"}));
    VinculaDataTabelaCodigos(controle, "CB_QUALIFICACAO_REPRE_LEGAL", "99");
    EXPECT_EQ(Coluna(controle, "In_Qualificacao_Repre"), (QStringList{"0", "1", "6"}));
    // This discriminator gives the longer list of seven rows, so the three rows seen before came
    // from a filter and not from the table's size.
    VinculaDataTabelaCodigos(controle, "CB_QUALIFICACAO_REPRE_LEGAL", "02");
    EXPECT_EQ(controle.rowCount(), 7);
}

TEST_F(VinculosDados, OutrasTabelasDeCodigos) {
    VinculaDataTabelaCodigos(controle, "CB_UF");
    EXPECT_EQ(controle.record().count(), 1);
    const QStringList ufs = Coluna(controle, "Co_Uf");
    EXPECT_TRUE(std::is_sorted(ufs.begin(), ufs.end()));
    VinculaDataTabelaCodigos(controle, "CB_MUNICIPIO", "DF");
    ASSERT_GT(controle.rowCount(), 0);
    const QStringList estados = Coluna(controle, "Co_UF");
    // Every row must be of DF, which the preceding assertion keeps from being true of an empty
    // list.
    EXPECT_EQ(estados.count("DF"), estados.size());
    // The quote is part of the value searched for, so no state matches and no row comes back.
    VinculaDataTabelaCodigos(controle, "CB_MUNICIPIO", "DF' OR '1'='1");
    EXPECT_EQ(controle.rowCount(), 0);
    VinculaDataTabelaCodigos(controle, "CB_SIM_NAO", "");
    EXPECT_EQ(Coluna(controle, "Co_SimNao"), (QStringList{"1", "2"}));
    VinculaDataTabelaCodigos(controle, "CB_TIPO_CONTRIBUINTE", "");
    const QStringList tipos = Coluna(controle, "Co_Tipo_Contribuinte");
    // Reverse iterators check for descending order.
    EXPECT_TRUE(std::is_sorted(tipos.rbegin(), tipos.rend()));
    EXPECT_THROW(VinculaDataTabelaCodigos(controle, "CB_UF; DROP TABLE CB_UF"), ErroZovi);
}

TEST_F(VinculosDados, DeclaracoesListadasETodas) {
    // The four rows separate the two lists: the first takes the rows with operation 0, the second
    // takes all. The two "B EMPRESA" rows differ in In_Retificadora, which sets their Tipo cell.
    const qint64 normal = Declaracao("B EMPRESA", 0, 0);
    const qint64 retificadora = Declaracao("B EMPRESA", 0, 0, "1");
    const qint64 importando = Declaracao("A EMPRESA", 1, 0);
    const qint64 aExcluir = Declaracao("C EMPRESA", 2, normal);
    VinculaDataDeclaracoesListadas(controle);
    EXPECT_EQ(Coluna(controle, "In_Declaracao"),
              (QStringList{QString::number(normal), QString::number(retificadora)}));
    // Sorted by name and not by key: "A EMPRESA" was inserted third and comes first.
    VinculaDataTodasDeclaracoes(controle);
    EXPECT_EQ(Coluna(controle, "In_Declaracao"),
              (QStringList{QString::number(importando), QString::number(normal),
                           QString::number(retificadora), QString::number(aExcluir)}));

    // The inserted rows carry no year, so the "2004" expected in the Ano column comes from this
    // global.
    AnoCalendario = "2004";
    VinculaDataDeclaracoesListadas(controle);
    ModeloListaDeclaracoes lista(&controle);
    ASSERT_EQ(lista.rowCount(), 2);
    const auto celula = [&](int linha, int coluna) {
        return lista.data(lista.index(linha, coluna)).toString();
    };
    EXPECT_EQ(celula(0, ModeloListaDeclaracoes::CNPJ), "11.222.333/0001-81");
    EXPECT_EQ(celula(0, ModeloListaDeclaracoes::NomeEmpresarial), "B EMPRESA");
    EXPECT_EQ(celula(0, ModeloListaDeclaracoes::Tipo), "Original");
    EXPECT_EQ(celula(1, ModeloListaDeclaracoes::Tipo), "Retificadora");
    EXPECT_EQ(celula(0, ModeloListaDeclaracoes::Ano), "2004");
    EXPECT_EQ(celula(0, ModeloListaDeclaracoes::Situacao), "Desenquadramento");
    // An event date of eight zeros is shown as an empty cell.
    EXPECT_EQ(celula(0, ModeloListaDeclaracoes::Data), "");
    EXPECT_EQ(lista.headerData(3, Qt::Horizontal).toString(), "Ano-calendário");
    // The list reads the shown columns and the key alone; a line's record is the whole row.
    EXPECT_EQ(controle.record().count(), 7);
    const QSqlRecord registro = lista.Registro(1);
    EXPECT_EQ(registro.value("In_Declaracao").toLongLong(), retificadora);
    EXPECT_EQ(registro.count(), ColunasTabela("DECLARACAO").size());
    EXPECT_EQ(registro.value("In_Operacao").toInt(), 0);
}

TEST_F(VinculosDados, TabelaDaDeclaracaoCorrente) {
    const qint64 a = Declaracao("A", 0, 0);
    const qint64 b = Declaracao("B", 0, 0);
    // One row for the first declaration and two for the second, so a count of two can come from
    // neither the other declaration nor the whole table.
    for (qint64 d : {a, b, b})
        ExecutaComando("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, "
                       "Nu_CNPJ_Estabelecimento) VALUES (?, '000181')",
                       {d});
    // The binding takes its key from this global. Setting the key is enough, with no need to load
    // the declaration.
    RegDeclaracao.In_Declaracao = int32_t(b);
    VinculaDataTabelaDeclaracao(controle, "IPI_ESTABELECIMENTOS");
    EXPECT_EQ(controle.rowCount(), 2);
    LimpaDeclaracaoCorrente();
}

TEST_F(VinculosDados, TabelaFiltrada) {
    // The filter value may be a number or a text, as the next call shows.
    VinculaDataTabelaFiltrada(controle, "CB_METODO", "In_Entr_Saida", 2);
    EXPECT_EQ(controle.rowCount(), 4);
    VinculaDataTabelaFiltrada(controle, "CB_METODO", "In_Entr_Saida", "1");
    EXPECT_EQ(Coluna(controle, "In_Entr_Saida"), QStringList(4, "1"));
    // Here the condition is slipped in through the column name, and the call must throw instead of
    // running it.
    EXPECT_THROW(VinculaDataTabelaFiltrada(controle, "CB_METODO", "1=1 OR In_Entr_Saida", 1),
                 ErroZovi);
}

} // namespace
