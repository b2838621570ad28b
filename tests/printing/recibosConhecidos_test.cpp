/*
 * Runs one receipt worked by hand for each tax profile through the whole path: database rows,
 * declaration file, receipt read back, printed page. LeReciboConhecido turns a text file into a
 * ReciboConhecido; AplicaPerfil and GravaLinhas put its profile and rows into the database, and
 * both must come before GravaDeclaracaoRecibo writes the declaration. LeRecibo then loads receipt
 * records that are shared state: the element check and ImprimeRecibo are not handed them as
 * arguments, so reading has to precede both. The test cases and the expected file names come from
 * the same table of profiles.
 */
#include "fileformat/registrosRecibo.h"
#include "printing/receipt/impressaoRecibo.h"
#include "printing/receipt/leitorRecibo.h"
#include "shell/cargaPrincipal.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/moeda.h"
#include "support/baseTeste.h"
#include "support/declaracaoArquivoTeste.h"
#include "support/declaracoesFormas.h"
#include "support/linhasTeste.h"
#include "support/paginaGravada.h"
#include "support/reciboTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace zovi;
using namespace zovi::teste;

namespace {

// A receipt known by hand: a profile of the round-trip table, a few lines of the tables that the
// receipt reads, and the elements and printed texts they must give. Elements not named are
// "0,00".
struct ReciboConhecido {
    // One field of one database row. Entries with the same tabela, periodo and coluna are joined
    // into a single row by GravaLinhas.
    struct Linha {
        QString tabela;
        int periodo = 0; // In_Trimestre, In_Mes, or N for a table without periods
        int coluna = 1;
        QString campo;
        QString valor;
    };
    // Values laid over those of the profile in the table; where both name a column, these win.
    QVariantMap perfil;
    QList<Linha> linhas;
    QList<ElementoReciboConhecido> esperados;
    QList<TextoImpressoConhecido> impressos;
};

QString PastaRecibos() {
    return QString(ZOVI_TESTS_DIR) + "/printing/recibosConhecidos";
}

// Sorts the file's lines by their key. A "perfil" line without exactly two parts, or a "linha"
// without four, falls through to LeLinhaRecibo like an expectation, and the test fails if that
// refuses it. Reading goes on after a bad line, so one run reports them all.
ReciboConhecido LeReciboConhecido(const QString &nome) {
    ReciboConhecido r;
    for (const LinhaConhecida &l : LeLinhasConhecidas(PastaRecibos() + "/" + nome + ".txt")) {
        const QStringList &partes = l.partes;
        if (l.chave == "perfil" && partes.size() == 2) {
            r.perfil[partes[0]] = partes[1];
        } else if (l.chave == "linha" && partes.size() == 4) {
            // The second part is period or period/column: "3/2" gives period 3, column 2, while
            // "3" alone gives column 1.
            const QStringList periodo = partes[1].split('/');
            r.linhas.append({partes[0], periodo[0].toInt(),
                             periodo.size() > 1 ? periodo[1].toInt() : 1, partes[2], partes[3]});
        } else if (!LeLinhaRecibo(l.chave, l.resto, l.conta, l.numero, r.esperados, r.impressos)) {
            ADD_FAILURE() << nome.toStdString() << ":" << l.numero << ": linha sem sentido";
        }
    }
    return r;
}

class RecibosConhecidos : public TesteComBase, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        PreencheMeses();
        // This key selects the row or rows touched by the UPDATE, DELETE and insert statements
        // below.
        declaracao = MontaDeclaracaoArquivo();
    }

    // The profile's characteristics on the small declaration, then the file's own.
    void AplicaPerfil(const ReciboConhecido &r) {
        QVariantMap perfil;
        for (const DeclaracaoForma &forma : DeclaracoesFormas())
            if (forma.nome.toStdString() == GetParam())
                perfil = PerfilForma(forma);
        ASSERT_FALSE(perfil.isEmpty()) << "perfil fora da tabela";
        for (auto it = r.perfil.begin(); it != r.perfil.end(); ++it)
            perfil[it.key()] = it.value();
        // Profile entries that are not columns of DECLARACAO are passed over. In_Declaracao is
        // kept out so that the row does not lose the key by which the other steps find it.
        const QStringList colunas = NomesColunas("DECLARACAO");
        for (auto it = perfil.begin(); it != perfil.end(); ++it)
            if (colunas.contains(it.key()) && it.key() != "In_Declaracao")
                ExecutaComando("UPDATE DECLARACAO SET " + it.key() + " = ? WHERE In_Declaracao = ?",
                               {it.value(), declaracao});
        // The current declaration is loaded from a record, so the row is selected again once the
        // updates are done; a record taken earlier would hold the old values.
        QSqlQuery q = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {declaracao});
        ASSERT_TRUE(q.next());
        CarregaDeclaracaoCorrente(q.record());
    }

    // The small declaration's own rows of the receipt's tables give way to the file's.
    void GravaLinhas(const ReciboConhecido &r) {
        // Only these three tables are emptied for the declaration; a line for another table is
        // inserted beside whatever rows it already has.
        for (const char *tabela :
             {"PJ_IR_MENSAL_ESTIMATIVA", "PJ_IR_LUCRO_REAL", "PJ_CALCULO_PIS_PASEP_PERFUMARIA"})
            ExecutaComando(QString("DELETE FROM ") + tabela + " WHERE In_Declaracao = ?",
                           {declaracao});
        // Gathers the fields by row before inserting, since the file gives one field per line. The
        // map sorts by key, so ordem keeps the rows in the order in which the file first names
        // them.
        QMap<std::tuple<QString, int, int>, QVariantMap> linhas;
        QList<std::tuple<QString, int, int>> ordem;
        for (const auto &l : r.linhas) {
            const auto chave = std::make_tuple(l.tabela, l.periodo, l.coluna);
            if (!linhas.contains(chave))
                ordem.append(chave);
            // A text that does not parse as an amount is stored as a default Moeda. A field
            // repeated for the same row keeps its last value.
            linhas[chave][l.campo] = Moeda::DeTexto(l.valor).value_or(Moeda()).ParaVariant();
        }
        for (const auto &chave : ordem) {
            const auto &[tabela, periodo, coluna] = chave;
            const QStringList colunas = NomesColunas(tabela);
            QVariantMap valores = linhas[chave];
            valores["In_Declaracao"] = declaracao;
            // The period goes to the first of these columns that the table has, and the break
            // leaves the others unset. A table with none of them drops the period.
            for (const char *campo : {"In_Trimestre", "In_Mes", "N"})
                if (colunas.contains(campo)) {
                    valores[campo] = periodo;
                    break;
                }
            if (colunas.contains("In_Coluna"))
                valores["In_Coluna"] = coluna;
            InsereLinha(tabela, valores);
        }
    }

    QStringList Imprime() {
        PaginaGravada impressora(pdfs.filePath("recibo.pdf"));
        ImprimeRecibo(impressora);
        QStringList textos;
        // Blanks at both ends are cut, so the known texts are compared without the padding used
        // for alignment. The texts are copied before Aborta ends the document.
        for (const QString &t : impressora.Textos())
            textos.append(t.trimmed());
        impressora.Aborta();
        return textos;
    }

    qint64 declaracao = 0;
    QTemporaryDir pdfs;
};

// The file written by the real writer, its receipt read back: every amount element as worked
// by hand; then the printout's amounts and texts.
TEST_P(RecibosConhecidos, GravaLeEImprime) {
    const ReciboConhecido r = LeReciboConhecido(QString::fromStdString(GetParam()));
    // Without this a file with no expected elements would pass with nothing compared.
    ASSERT_FALSE(r.esperados.isEmpty());
    AplicaPerfil(r);
    GravaLinhas(r);
    const QString arquivo = GravaDeclaracaoRecibo();
    ASSERT_FALSE(arquivo.isEmpty());
    // Drops messages left by the writing, so that the one shown if the reading fails is the
    // reader's own.
    caixa.exibidas.clear();
    ASSERT_TRUE(LeRecibo(QFileInfo(arquivo).path(), OrigemRecibo::PastaDeclaracao))
        << (caixa.exibidas.isEmpty() ? "" : caixa.exibidas[0].texto.toStdString());

    // Each difference is a failure of its own and does not stop the test, so the printed texts are
    // checked even when elements differ.
    for (const QString &diferenca : ConfereElementosRecibo(r.esperados))
        ADD_FAILURE() << GetParam() << " " << diferenca.toStdString();
    for (const QString &diferenca : ConfereTextosImpressos(r.impressos, Imprime()))
        ADD_FAILURE() << GetParam() << " " << diferenca.toStdString();
}

std::vector<std::string> Perfis() {
    std::vector<std::string> nomes;
    for (const DeclaracaoForma &d : DeclaracoesFormas())
        nomes.push_back(d.nome.toStdString());
    return nomes;
}

// One file for each profile of the round-trip table, and no file left over.
TEST(RecibosConhecidosArquivos, UmPorPerfil) {
    QStringList arquivos = QDir(PastaRecibos()).entryList({"*.txt"}, QDir::Files, QDir::Name);
    QStringList perfis;
    for (const std::string &nome : Perfis())
        perfis.append(QString::fromStdString(nome) + ".txt");
    // The directory listing comes sorted by name and the table has its own order; the lists can
    // only be equal once both are sorted.
    perfis.sort();
    EXPECT_EQ(arquivos, perfis);
}

// The profile name becomes the suffix of the test name, so names must be unique and hold only
// letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(FormasDeTributacao, RecibosConhecidos, ::testing::ValuesIn(Perfis()),
                         [](const auto &info) { return info.param; });

} // namespace
