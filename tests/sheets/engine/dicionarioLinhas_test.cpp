/*
 * Checks how the line dictionary becomes the lines of a built sheet. The first tests cover
 * Analisa_Mascara alone and compare the lines from LinhasDoDicionario with the rows of DIC_LINHAS.
 * The others create a declaration, build sheets with Monta_Ficha_Oculta and look at the shared
 * montagem: its lines, its grid, and its lists of typed, total and carried lines. Since a build
 * depends on the current declaration and database, a test that changes either one builds again
 * before looking.
 */
#include "apoioMotor.h"

#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/mascarasLinhas.h"
#include "store/consulta.h"
#include "store/erros.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace zovi::teste {
namespace {

class DicionarioLinhas : public TesteMotor {
protected:
    // Items are numbers from the dictionary, not indexes, so LinhaDoItem translates them first and
    // throws ErroZovi for an item the sheet lacks. Take the reference again after each build,
    // because the lines are rebuilt.
    const LinhaFicha &Linha(int item) { return montagem.LinhasFicha[montagem.LinhaDoItem(item)]; }
};

TEST_F(DicionarioLinhas, AnalisaMascaraTiraOsSeparadores) {
    struct Caso {
        QString mascara, limpa;
        int tamanho, decimais;
    };
    // The first mask loses its three commas, going from 18 characters to 15, and keeps the point
    // with two places after it. In a mask that starts with @ the point is a separator too, so
    // "@@.@@" comes out with length 4 and no decimals.
    const Caso casos[] = {
        {"###,###,###,##0.#0", "###########0.#0", 15, 2},
        {"##0.#000", "##0.#000", 8, 4},
        {"##0.#000 \\%", "##0.#000", 8, 4},
        {"@@.@@@.@@@/@@@@-@@", QString(14, '@'), 14, 0},
        {"@@.@@", "@@@@", 4, 0},
        // The year written into a day-and-month mask is not a position of the stored value.
        {"@@/@@/\\2\\0\\0\\4", "@@@@", 4, 0},
        {"###,##0", "#####0", 6, 0},
        {"", "", 0, 0},
    };
    for (const Caso &c : casos) {
        // The starting values are ones no case expects, so an output left unset fails even for the
        // empty mask.
        int tamanho = -1, decimais = -1;
        QString limpa = "x";
        Analisa_Mascara(c.mascara, tamanho, decimais, limpa);
        EXPECT_EQ(limpa, c.limpa) << c.mascara.toStdString();
        EXPECT_EQ(tamanho, c.tamanho) << c.mascara.toStdString();
        EXPECT_EQ(decimais, c.decimais) << c.mascara.toStdString();
    }
}

// The analysis as it was first written (a search of the separators' text per character), kept
// to show that the one of the engine gives the same clean mask, length and places.
void AnalisaPorBusca(const QString &mascara, int &tamanho, int &decimais, QString &limpa) {
    const QString separadores = ",. \\/%-";
    // An empty mask counts as numeric too, since it doesn't start with @.
    const bool numerica = !mascara.startsWith('@');
    // Clearing gives a Null text, which stays Null if no character is kept; the comparison below
    // checks that as well.
    limpa.clear();
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara[i];
        // A backslash drops itself and the character after it. At the end of the mask the extra
        // step only ends the loop.
        if (c == '\\')
            ++i;
        else if (!separadores.contains(c) || (c == '.' && numerica))
            limpa += c;
    }
    tamanho = int(limpa.size());
    const qsizetype ponto = limpa.indexOf('.');
    // Places are counted from the first point: "#.#.#0" has length 6 and its first point at index
    // 1, which gives 4.
    decimais = numerica && ponto >= 0 ? int(limpa.size() - ponto - 1) : 0;
}

TEST_F(DicionarioLinhas, AnalisaMascaraComoABuscaDosSeparadores) {
    QStringList mascaras = aMascaras;
    // Without the dictionary's masks only the odd ones added below would be compared.
    ASSERT_GT(mascaras.size(), 10) << "as máscaras do dicionário";
    mascaras << ""
             << "."
             << "@"
             << "@.@"
             << "#.#.#0"
             << "##0,#0%"
             << "@@\\"
             << "##0\\"
             << "\\.##0.#0"
             << "#,##0.#0-"
             << "@@/@@/@@@@"
             << "@-@ @%@";
    mascaras << MascaraDataFicha07();
    for (const QString &mascara : std::as_const(mascaras)) {
        int tamanho = -1, decimais = -1, tamanhoBusca = -1, decimaisBusca = -1;
        QString limpa = "x", limpaBusca = "x";
        Analisa_Mascara(mascara, tamanho, decimais, limpa);
        AnalisaPorBusca(mascara, tamanhoBusca, decimaisBusca, limpaBusca);
        const std::string nome = mascara.toStdString();
        EXPECT_EQ(limpa, limpaBusca) << nome;
        EXPECT_EQ(limpa.isNull(), limpaBusca.isNull()) << nome;
        EXPECT_EQ(tamanho, tamanhoBusca) << nome;
        EXPECT_EQ(decimais, decimaisBusca) << nome;
    }
}

// Equal, and Null where the other is.
void MesmoTexto(const QString &lido, const QString &esperado, const char *campo) {
    EXPECT_EQ(lido, esperado) << campo;
    // QString treats a Null text and an empty one as equal, so the difference needs its own check.
    EXPECT_EQ(lido.isNull(), esperado.isNull()) << campo;
}

// Every line of the dictionary, of each sheet and presentation, as the driver's own query reads
// its row: codes through the symbol and mask tables, the display mask with its analysis.
TEST_F(DicionarioLinhas, LinhasLidasSaoAsDoDicionario) {
    QMap<QPair<QString, int>, QList<QSqlRecord>> registros;
    // The order matters, because the rows are paired with the engine's lines by index.
    QSqlQuery q = Executa("SELECT * FROM DIC_LINHAS ORDER BY Nu_Ficha, Nu_Linha_Corrida");
    while (q.next()) {
        const QSqlRecord r = q.record();
        const int tipo = r.value("In_Tipo_Apresentacao").toInt();
        // A row of type 0 belongs to both presentations and is filed twice; any other type goes
        // only to the presentation with its number.
        for (const int apresentacao : {ApresentacaoTela, ApresentacaoImpressao})
            if (tipo == 0 || tipo == apresentacao)
                registros[{r.value("Nu_Ficha").toString(), apresentacao}].append(r);
    }
    qsizetype comparadas = 0;
    for (auto it = registros.cbegin(); it != registros.cend(); ++it) {
        const QList<LinhaFicha> &lidas = LinhasDoDicionario(it.key().first, it.key().second);
        // Stops here on different sizes, as the loop below uses one index for both lists.
        ASSERT_EQ(lidas.size(), it.value().size()) << it.key().first.toStdString();
        for (qsizetype i = 0; i < lidas.size(); ++i) {
            const LinhaFicha &l = lidas[i];
            const QSqlRecord &r = it.value()[i];
            SCOPED_TRACE(QString("%1/%2 linha %3")
                             .arg(it.key().first)
                             .arg(it.key().second)
                             .arg(r.value("Nu_Linha_Corrida").toInt())
                             .toStdString());
            EXPECT_EQ(l.linhaCorrida, r.value("Nu_Linha_Corrida").toInt());
            EXPECT_EQ(l.item, r.value("Nu_item").toInt());
            MesmoTexto(l.descricao, r.value("No_Descricao").toString(), "descrição");
            MesmoTexto(l.simbolo, aSimbolos.at(r.value("Co_Simbolo").toInt()), "símbolo");
            for (int n = 1; n <= MaxColunasValor; ++n) {
                const ColunaLinha &c = l.Coluna(n);
                // Builds the field name for the column: with n = 2, "In_Captacao_Col%1" reads
                // In_Captacao_Col2.
                const auto campo = [&](const char *nome) { return r.value(QString(nome).arg(n)); };
                EXPECT_EQ(c.captacao, campo("In_Captacao_Col%1").toInt()) << n;
                MesmoTexto(c.tipoValor, campo("In_Valor_Col%1").toString(), "tipo");
                const QString exibicao = aMascaras.at(campo("Co_Mascara_VCol%1").toInt());
                MesmoTexto(c.mascaraExibicao, exibicao, "exibição");
                int tamanho = -1;
                int decimais = -1;
                QString limpa;
                Analisa_Mascara(exibicao, tamanho, decimais, limpa);
                MesmoTexto(c.mascaraLimpa, limpa, "limpa");
                EXPECT_EQ(c.tamanho, tamanho) << n;
                EXPECT_EQ(c.decimais, decimais) << n;
                // Compares addresses, not contents: the column must refer to the very object
                // LidaDaMascara returns for its display mask.
                EXPECT_EQ(&c.LidaExibicao(), &LidaDaMascara(exibicao)) << n;
                MesmoTexto(c.mascaraEntrada, aMascaras.at(campo("Co_Mascara_ICol%1").toInt()),
                           "entrada");
                MesmoTexto(c.formula, campo("Ds_Total_Col%1").toString(), "fórmula");
                MesmoTexto(c.transporte, campo("Ds_Transp_Col%1").toString(), "transporte");
            }
            ++comparadas;
        }
    }
    // Guards against passing with an empty or mostly unread dictionary.
    EXPECT_GT(comparadas, 5000) << "as duas apresentações de todas as fichas";
}

TEST_F(DicionarioLinhas, Ficha56AMostraQuinzeLinhas) {
    Declaracao(PerfilDeclaracao());
    Monta_Ficha_Oculta(montagem, "56A", ApresentacaoTela);
    EXPECT_EQ(montagem.LinhasFicha.size(), 15);
    EXPECT_EQ(montagem.ArrayGrid.Linhas(), 15);
    // Lines count from 0, so 14 is the last of the 15, and grid column 0 holds the description.
    EXPECT_EQ(montagem.ArrayGrid(14, 0), montagem.LinhasFicha[14].descricao);
    EXPECT_THROW(montagem.LinhaDoItem(16), ErroZovi);
}

TEST_F(DicionarioLinhas, ListasEItensSaoRefeitosACadaMontagem) {
    Declaracao(PerfilDeclaracao());
    Monta_Ficha_Oculta(montagem, "04A", ApresentacaoTela);
    EXPECT_NO_THROW(montagem.LinhaDoItem(42));
    // The lists count value columns from 0 while Coluna counts from 1, so aListasLinhas[1] goes
    // with Coluna(2).
    EXPECT_TRUE(montagem.aListasLinhas[1].Digitaveis.Contem(montagem.LinhaDoItem(4)));
    Monta_Ficha_Oculta(montagem, "04B", ApresentacaoTela);
    EXPECT_THROW(montagem.LinhaDoItem(42), ErroZovi) << "item de outra ficha";
    // The list is expected to hold a single -1, which is no line index, rather than be empty or
    // keep lines of 04A.
    EXPECT_EQ(montagem.aListasLinhas[1].Digitaveis.Elementos(), QList<int>{-1});
    // A total line must be in three lists at once: totals, protected lines and formulas.
    for (const int linha : montagem.aListasLinhas[0].Totais) {
        EXPECT_TRUE(montagem.aListasLinhas[0].Protegidas.Contem(linha));
        EXPECT_TRUE(montagem.aListasLinhas[0].Formulas.Contem(linha));
    }
}

TEST_F(DicionarioLinhas, SituacaoEspecialDigitaOsTransportes) {
    Declaracao(PerfilDeclaracao());
    Monta_Ficha_Oculta(montagem, "06A", ApresentacaoTela);
    EXPECT_EQ(Linha(18).Coluna(1).captacao, CaptacaoTransporte);
    EXPECT_EQ(Linha(18).simbolo, "T");

    RegDeclaracao.In_Situacao_Declaracao = "1";
    Monta_Ficha_Oculta(montagem, "06A", ApresentacaoTela);
    const LinhaFicha &l = Linha(18);
    EXPECT_EQ(l.Coluna(1).captacao, CaptacaoDigitavel);
    EXPECT_EQ(l.simbolo, " ");
    EXPECT_TRUE(l.Coluna(1).transporte.isEmpty());
    EXPECT_TRUE(montagem.aListasLinhas[0].Digitaveis.Contem(montagem.LinhaDoItem(18)));
    EXPECT_FALSE(montagem.aListasLinhas[0].Transportadas.Contem(montagem.LinhaDoItem(18)));
    montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1 = 5;
    Ajusta_Situacao_Especial(montagem, 3);
    EXPECT_EQ(montagem.RegConfigFicha.Nu_Pri_Lin_Foco_col1, 3) << "o foco sobe para a linha";
    // Totals stay totals.
    for (const int linha : montagem.aListasLinhas[0].Totais)
        EXPECT_EQ(montagem.LinhasFicha[linha].Coluna(1).captacao, CaptacaoTotal);
}

TEST_F(DicionarioLinhas, AjustesDasCaracteristicas) {
    QVariantMap perfil = PerfilDeclaracao();
    perfil["In_Paes"] = "1";
    // One digit per month: the first six are on, so items 1 to 6 of sheet 58 are typed and items 7
    // to 12 don't apply.
    perfil["In_Meses_Periodo"] = "111111000000";
    Declaracao(perfil);

    Monta_Ficha_Oculta(montagem, "58", ApresentacaoTela);
    for (int item = 1; item <= 12; ++item) {
        const int esperado = item <= 6 ? CaptacaoDigitavel : CaptacaoNaoAplicavel;
        EXPECT_EQ(Linha(item).Coluna(1).captacao, esperado) << item;
    }
    EXPECT_EQ(montagem.ArrayGrid(montagem.LinhaDoItem(7), 1), " ");
    EXPECT_TRUE(montagem.ArrayGrid(montagem.LinhaDoItem(7), 2).isEmpty());

    Monta_Ficha_Oculta(montagem, "21", ApresentacaoTela);
    for (const int item : {10, 28, 34, 35})
        EXPECT_EQ(Linha(item).Coluna(2).captacao, CaptacaoNaoAplicavel) << item;
    // The formula has to go along with the capture type, leaving nothing to compute in a column
    // that doesn't apply.
    EXPECT_TRUE(Linha(35).Coluna(2).formula.isEmpty());
    EXPECT_EQ(Linha(14).Coluna(1).captacao, CaptacaoNaoAplicavel);

    Monta_Ficha_Oculta(montagem, "07", ApresentacaoTela);
    // The escaped year is part of what is shown but not of the stored value, so the clean mask
    // keeps only the four positions of day and month.
    for (const int item : {22, 33}) {
        const ColunaLinha &c = Linha(item).Coluna(1);
        EXPECT_EQ(c.mascaraExibicao, "@@/@@/\\2\\0\\0\\4");
        EXPECT_EQ(c.mascaraLimpa, "@@@@");
        EXPECT_EQ(c.tamanho, 4);
    }
    RegDeclaracao.In_Situacao_Declaracao = "1";
    Monta_Ficha_Oculta(montagem, "07", ApresentacaoTela);
    // With the special situation the year written into the entry mask goes from 2004 to 2005.
    EXPECT_EQ(Linha(22).Coluna(1).mascaraEntrada, "@@/@@/\\2\\0\\0\\5");
}

TEST_F(DicionarioLinhas, OutraBaseAbertaMontaComOSeuDicionario) {
    Declaracao(PerfilDeclaracao());
    Monta_Ficha_Oculta(montagem, "04A", ApresentacaoTela);
    // Makes sure the text isn't already there, or the last checks would prove nothing.
    ASSERT_NE(Linha(4).descricao, "Linha de outra base");

    // The lines read from the first database do not stand for those of the next one.
    PastaProgramaTemporaria outra;
    AbreBancoNaPasta(outra.Caminho());
    // The text is changed before the first build on this database, so lines kept from the earlier
    // one would show the old description.
    ExecutaComando("UPDATE DIC_LINHAS SET No_Descricao = ? WHERE Nu_Ficha = ? AND Nu_item = ?",
                   {"Linha de outra base", "04A", 4});
    Declaracao(PerfilDeclaracao());
    Monta_Ficha_Oculta(montagem, "04A", ApresentacaoTela);
    EXPECT_EQ(Linha(4).descricao, "Linha de outra base");
    // The grid has its own description text in column 0, so it is checked apart from LinhasFicha.
    EXPECT_EQ(montagem.ArrayGrid(montagem.LinhaDoItem(4), 0), "Linha de outra base");
}

} // namespace
} // namespace zovi::teste
