// Against the shipped schema: a declaration's blank rows go into every grid table, and deleting
// its DECLARACAO row takes every row of every per-declaration table with it.
#include "support/baseTeste.h"
#include "support/declaracoesTeste.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/exclusaoDeclaracao.h"
#include "store/indiceFichas.h"
#include "store/linhasFicha.h"
#include "store/periodosFicha.h"
#include "store/tabelasDeclaracao.h"

#include <QSet>

using namespace zovi;

namespace {

// Fixture whose aTabelas holds the per-declaration table names by position, so the tests can walk
// from PrimeiraTabelaDeclaracao to UltimaTabelaDeclaracao.
class ExclusaoDeclaracao : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        ListaTabelasDeclaracao(aTabelas);
    }

    // Tells tables keyed directly by the declaration from those that hang off another record's
    // key.
    bool ComecaPelaDeclaracao(const QString &tabela) {
        return NomesColunas(tabela).value(0).compare("In_Declaracao", Qt::CaseInsensitive) == 0;
    }

    // Counts the declaration's rows where the table has its key. Elsewhere it counts the whole
    // table, so an expected zero only holds while no other declaration has rows there.
    int Linhas(const QString &tabela, qint64 chave) {
        if (ComecaPelaDeclaracao(tabela))
            return ValorUnico("SELECT count(*) FROM " + NomeTabela(tabela) +
                                  " WHERE In_Declaracao = ?",
                              {chave})
                .toInt();
        return ValorUnico("SELECT count(*) FROM " + NomeTabela(tabela)).toInt();
    }

    // Record lists of the declaration and their dependent rows.
    static void InsereListasDeRegistros(qint64 chave) {
        Executa("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao) VALUES (?)", {chave});
        // The key just generated is read back as the highest one, which holds as long as new keys
        // grow and nothing else inserts in between.
        const qint64 estabelecimento =
            ValorUnico("SELECT max(In_Seq_Estabelecimento) FROM IPI_ESTABELECIMENTOS").toInt();
        CriaCreditosDebitosIPI(estabelecimento);
        Executa("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes) VALUES (?, '01')",
                {estabelecimento});
        Executa("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao) VALUES (?)", {chave});
        InsereResultadoExercicioLE(
            ValorUnico("SELECT max(In_Seq_Empresa) FROM LE_LUCROS_EXTERIOR").toInt());
    }

    QStringList aTabelas;
};

// Follows the first referencing column of each table upwards until it arrives at DECLARACAO, as
// the cascade needs an unbroken chain of references.
TEST_F(ExclusaoDeclaracao, TodaTabelaDaDeclaracaoDependeDaLinhaDaDeclaracao) {
    for (int posicao = PrimeiraTabelaDeclaracao + 1; posicao <= UltimaTabelaDeclaracao; ++posicao) {
        QString tabela = aTabelas[posicao];
        QStringList caminho = {tabela};
        // The cap of five names, the starting table included, allows four steps up and ends the
        // walk on a circular reference.
        while (tabela != "DECLARACAO" && caminho.size() < 5) {
            const QString referencia =
                ValorUnico("SELECT No_Referencia FROM ESQUEMA_COLUNAS WHERE No_Tabela = ? AND "
                           "No_Referencia IS NOT NULL AND No_Referencia <> '' ORDER BY "
                           "Nu_Posicao",
                           {tabela})
                    .toString();
            // A reference is written as table and column joined by a dot; the part before the dot
            // is the parent, put in capitals to match the name the loop compares with.
            tabela = referencia.section('.', 0, 0).toUpper();
            caminho.append(tabela);
        }
        EXPECT_EQ(tabela, "DECLARACAO") << posicao << " " << qPrintable(caminho.join(" > "));
    }
}

TEST_F(ExclusaoDeclaracao, LinhasEmBrancoDeCadaTabelaSaemComADeclaracao) {
    RegDeclaracao = TypeDeclaracao();
    RegDeclaracao.In_Declaracao = teste::InsereDeclaracao();
    RegDeclaracao.In_Forma_Tributacao = "1";
    RegDeclaracao.In_Forma_Apuracao = "2";
    RegDeclaracao.In_Qualificacao_PJ = "1";
    RegDeclaracao.In_PisPasepCofinsRegimeCumulativo = "1";
    // All four quarters and twelve months are open, so that no sheet goes without rows merely for
    // want of a period.
    RegDeclaracao.In_Trimestres_Real = "1111";
    RegDeclaracao.In_Trimestres_Periodo = "1111";
    RegDeclaracao.In_Meses_Periodo = "111111111111";

    // One sheet per grid table of the declaration, as a declaration has one variant of each.
    IndiceFichas = {};
    QSet<QString> tabelas;
    QSqlQuery q = Executa("SELECT Nu_Max_Colunas, Nu_Ficha, Nu_Pasta, No_Tabela, "
                          "In_Mensal_Trimestral_Anual FROM DIC_FICHAS ORDER BY Nu_Ficha");
    int linha = 0;
    while (q.next() && linha < LinhasIndiceFichas) {
        const QString tabela = q.value(3).toString().trimmed().toUpper();
        const QString tipo = q.value(4).toString().trimmed();
        const bool grade = tipo == "T" || tipo == "A" || tipo == "TA" || tipo == "M";
        // A sheet without value columns would create no rows and fail the check below. For a table
        // shared by several sheets, the first in Nu_Ficha order is kept.
        if (!grade || ColunasDeValor(q.value(0).toString()) == 0 || tabelas.contains(tabela) ||
            !aTabelas.contains(tabela))
            continue;
        tabelas.insert(tabela);
        // The slot number only advances for a sheet that is kept, so the index has no gaps: a
        // blank slot ends the walk in CriaGruposDeclaracao.
        IndiceFichas[linha++] = {q.value(0).toString(),
                                 q.value(1).toString().trimmed(),
                                 q.value(2).toString(),
                                 tabela,
                                 tipo,
                                 QString(),
                                 QString()};
    }
    ASSERT_GT(tabelas.size(), 40);

    CriaGruposDeclaracao();
    const qint64 chave = RegDeclaracao.In_Declaracao;
    // Each table must hold rows before the deletion, or the zero expected afterwards would prove
    // nothing.
    for (const QString &tabela : tabelas)
        EXPECT_GT(Linhas(tabela, chave), 0) << qPrintable(tabela);

    InsereListasDeRegistros(chave);

    Executa("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {chave});
    for (int posicao = PrimeiraTabelaDeclaracao; posicao <= UltimaTabelaDeclaracao; ++posicao)
        EXPECT_EQ(Linhas(aTabelas[posicao], chave), 0) << qPrintable(aTabelas[posicao]);
}

// Deleting a declaration leaves every table of the declarations as the cascade from its
// DECLARACAO row would, its work rows gone as well: the rows below its records go with them, and
// another declaration keeps all of its own.
TEST_F(ExclusaoDeclaracao, ExcluiDeclaracaoDeixaAsTabelasComoACascata) {
    const auto preenche = [](qint64 chave) {
        Executa("INSERT INTO TRANSPORTE (In_Declaracao, In_Ficha) VALUES (?, '01')", {chave});
        InsereListasDeRegistros(chave);
        Executa(
            "INSERT INTO TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha) VALUES (?, '41')",
            {chave});
        Executa("INSERT INTO TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, In_Ficha) "
                "VALUES (?, '41')",
                {ValorUnico("SELECT max(In_Seq_Ent_Sai) FROM TC_ENTRADAS_SAIDAS_EXTERIOR")});
    };
    const qint64 excluida = teste::InsereDeclaracao(), mantida = teste::InsereDeclaracao();
    for (const qint64 chave : {excluida, mantida})
        teste::InsereLinhasDeTrabalho(chave);
    // The declaration to be deleted is filled before and after the kept one, so its record keys
    // lie on both sides of the other's. A deletion by a range of keys instead of by owner would
    // take the kept rows too.
    preenche(excluida);
    preenche(mantida);
    preenche(excluida);

    QStringList tabelas = aTabelas;
    tabelas << "DECLARACAO"
            << "ERRO_PENDENCIA"
            << "PARAMETROS_FISCAIS"
            << "Chaves_TXT";
    tabelas.removeAll(QString());
    const auto despeja = [&] {
        QStringList linhas;
        for (const QString &tabela : tabelas)
            linhas << tabela << teste::DespejaTabela(tabela);
        return linhas;
    };
    QStringList esperado;
    {
        Transacao cascata; // not confirmed: undone when it ends
        // These three are cleared by hand, so the expected state doesn't depend on the cascade
        // reaching them.
        for (const char *tabela : {"ERRO_PENDENCIA", "PARAMETROS_FISCAIS", "Chaves_TXT"})
            Executa("DELETE FROM " + NomeTabela(tabela) + " WHERE In_Declaracao = ?", {excluida});
        Executa("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {excluida});
        esperado = despeja();
    }
    // Taken after the block has rolled back. Differing from the expected state, it shows both that
    // the rows are back and that ExcluiDeclaracao has something to remove.
    const QStringList antes = despeja();
    ASSERT_NE(antes, esperado);

    ExcluiDeclaracao(excluida);
    EXPECT_EQ(despeja(), esperado);
    EXPECT_EQ(teste::TabelasComLinhasDaDeclaracao(excluida), QStringList());
    // Rows left here belong to the kept declaration and show that the comparison above wasn't
    // between empty tables.
    for (const char *tabela :
         {"IPI_CREDITOS_DEBITOS", "IPI_APURACAO_SALDO", "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO",
          "TC_REMETENTES_DESTINATARIO_DIVISAS", "TRANSPORTE", "Chaves_TXT"})
        EXPECT_FALSE(teste::DespejaTabela(tabela).isEmpty()) << tabela;
}

} // namespace
