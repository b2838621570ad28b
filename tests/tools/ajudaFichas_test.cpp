#include "montabase/ajudaFichas.h"
#include "support/arquivosTeste.h"
#include "support/baseTeste.h"

#include "shell/despachoFichas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace zovi;
using namespace zovi::montagem;

namespace {

QString Ajuda() {
    return teste::PastaBaseMontada() + "/ajuda";
}

// The pages of the index by context number.
QHash<int, QString> Indice() {
    QHash<int, QString> paginas;
    for (const QString &linha : teste::LeTexto(Ajuda() + "/indice.txt").split('\n')) {
        if (linha.startsWith('#') || linha.trimmed().isEmpty())
            continue;
        paginas.insert(linha.section('\t', 0, 0).toInt(), linha.section('\t', 1).trimmed());
    }
    return paginas;
}

TEST(AjudaFichas, CadaFichaDoDicionarioTemPaginaEContextoNoIndice) {
    const QHash<int, QString> indice = Indice();
    EXPECT_EQ(indice.value(0), "inicio.html");
    EXPECT_EQ(indice.value(6000), "comandos.html#c6000");
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "ajuda-fichas");
    db.setDatabaseName(teste::PastaBaseMontada() + "/ZOVI2005.mdb");
    ASSERT_TRUE(db.open());
    {
        QSqlQuery q("SELECT Nu_Ficha, No_Descricao FROM DIC_FICHAS", db);
        int fichas = 0;
        while (q.next()) {
            ++fichas;
            const QString ficha = q.value(0).toString().trimmed();
            const QString pagina = teste::LeTexto(Ajuda() + "/fichas/" + ficha + ".html");
            EXPECT_TRUE(pagina.contains("<h1>" + q.value(1).toString().trimmed().toHtmlEscaped()))
                << ficha.toStdString();
            const auto contexto = JanelaDaFicha(ficha).ajuda;
            ASSERT_TRUE(contexto.has_value()) << ficha.toStdString();
            const QString pelaAjuda = indice.value(*contexto);
            ASSERT_FALSE(pelaAjuda.isEmpty()) << ficha.toStdString();
            EXPECT_TRUE(QFile::exists(Ajuda() + "/" + pelaAjuda)) << ficha.toStdString();
            // A shared number opens a variant that links to this one.
            if (pelaAjuda != "fichas/" + ficha + ".html")
                EXPECT_TRUE(
                    teste::LeTexto(Ajuda() + "/" + pelaAjuda).contains("\"" + ficha + ".html\""))
                    << ficha.toStdString();
        }
        EXPECT_GT(fichas, 100);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("ajuda-fichas");
    EXPECT_TRUE(teste::LeTexto(Ajuda() + "/fichas.html").contains("fichas/56B.html"));
}

TEST(AjudaFichas, PaginasDizemComoCadaLinhaSeObtem) {
    const QString f04A = teste::LeTexto(Ajuda() + "/fichas/04A.html");
    EXPECT_TRUE(f04A.contains("Total: soma das linhas 01 a 16, menos a linha 17."));
    EXPECT_TRUE(f04A.contains("Estoques no Início do Período de Apuração</td><td>Digitada."));
    EXPECT_TRUE(f04A.contains("Veja também: <a href=\"04AR.html\">"));
    const QString f09A = teste::LeTexto(Ajuda() + "/fichas/09A.html");
    EXPECT_TRUE(f09A.contains("Transportada da <a href=\"06A.html\">Ficha 06A</a>, linha 53."));
    EXPECT_TRUE(f09A.contains("soma das linhas 01 a 22, menos a soma das linhas 23 a 39"));
    EXPECT_TRUE(teste::LeTexto(Ajuda() + "/fichas/11.html").contains("mês a mês"));
    const QString f02 = teste::LeTexto(Ajuda() + "/fichas/02.html");
    EXPECT_TRUE(f02.contains("<h2>Campos do registro</h2>"));
    EXPECT_TRUE(f02.contains("<td>Nome Empresarial</td><td>115</td>"));
    EXPECT_TRUE(teste::LeTexto(Ajuda() + "/fichas/53.html").contains("<h2>Colunas da lista</h2>"));
}

// A sheet without periods is said to be filled the way its window fills it: only the record
// windows have Incluir and Alterar.
TEST(AjudaFichas, FichasSemPeriodoDizemComoSaoPreenchidas) {
    const QString botoes = "com os botões Incluir, Alterar e Excluir.";
    const QString lista = "a linha em branco ao fim da lista recebe um registro novo";
    const struct {
        const char *ficha;
        QString diz;
    } casos[] = {
        {"02", "Preenchida uma vez, nos dados cadastrais."},
        {"53", lista},
        {"33", lista},
        {"40",
         "A lista é a da operação escolhida na <a href=\"39.html\">Ficha 39 - Exportações</a>."},
        {"42", "operação escolhida na <a href=\"41.html\">"},
        {"30", "uma para cada estabelecimento industrial ou equiparado."},
        {"44", "uma para cada participação no exterior."},
        {"43", botoes},
        {"49", botoes},
        {"19", botoes + " Os valores do registro escolhido são digitados na grade."},
    };
    for (const auto &c : casos) {
        const QString pagina = teste::LeTexto(Ajuda() + "/fichas/" + c.ficha + ".html");
        EXPECT_TRUE(pagina.contains(c.diz)) << c.ficha;
        if (c.diz != botoes && !c.diz.startsWith(botoes))
            EXPECT_FALSE(pagina.contains("Incluir")) << c.ficha;
    }
    const QString f01 = teste::LeTexto(Ajuda() + "/fichas/01.html");
    EXPECT_TRUE(f01.contains("<p>Pasta Cadastro.</p>"));
}

TEST(AjudaFichas, FormulasEmPalavras) {
    const struct {
        const char *formula;
        const char *palavras;
    } casos[] = {
        {"01+02+03+04-05", "soma das linhas 01 a 04, menos a linha 05"},
        {"19+20+21-22", "soma das linhas 19 a 21, menos a linha 22"},
        {"40-42", "a linha 40, menos a linha 42"},
        {"01+03", "soma das linhas 01 e 03"},
        {"43-(44+45+46+47)", "a linha 43, menos a soma das linhas 44 a 47"},
        {"01*02", "L01 × L02"},
        {"05%15", "L05 × 15%"},
        {"#F07   I11", "regra de cálculo própria da ficha (F07, item 11)"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FormulaEmPalavras(c.formula), QString::fromUtf8(c.palavras)) << c.formula;
}

} // namespace
