/*
 * Spoils one data file at a time in a working copy of the data, runs the builder through Monta and
 * looks in the returned text for the place and the reason of the refusal; an empty text means the
 * data was accepted. Changed paths are kept in alterados, noted by Altera and Remove or by the
 * test itself, and Restaura uses that list to bring the copy back to the state of ZOVI_DATA_DIR.
 * The loops call Restaura before spoiling the next file, so that the error found belongs to the
 * case at hand.
 */
#include "support/copiaDados.h"

#include <QDir>
#include <QFile>

using namespace zovi;

namespace {

class ValidaDicionario : public teste::CopiaDados {
protected:
    // Puts back the data files that a case changed and drops the ones it added.
    void Restaura() {
        // QFile::copy does not overwrite, so the changed file has to go first. A path listed twice
        // is just removed and copied again.
        for (const auto &relativo : alterados) {
            QFile::remove(dados.filePath(relativo));
            const QString origem = QDir(ZOVI_DATA_DIR).filePath(relativo);
            // A file with no original was added by a case and stays removed.
            if (QFile::exists(origem)) {
                QFile::copy(origem, dados.filePath(relativo));
                // QFile::copy carries the original's permissions over; if that file is read-only,
                // the next case could not write to its copy.
                QFile(dados.filePath(relativo))
                    .setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            }
        }
        alterados.clear();
    }
    // The path is listed before the write, so Restaura also covers a write that stops halfway.
    void Altera(const QString &relativo, const QByteArray &conteudo) {
        alterados.append(relativo);
        Escreve(relativo, conteudo);
    }

    // Replaces the first occurrence of a text in a data file.
    void Troca(const QString &relativo, const QByteArray &de, const QByteArray &para) {
        // An ASSERT leaves this method but not the calling test: when the text is absent the file
        // stays as it was and the caller goes on to build it.
        QFile f(dados.filePath(relativo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray conteudo = f.readAll();
        f.close();
        const int i = conteudo.indexOf(de);
        ASSERT_GE(i, 0) << de.data();
        // Replacing by position changes this one occurrence; replace(de, para) would change them
        // all.
        conteudo.replace(i, de.size(), para);
        Altera(relativo, conteudo);
    }
    void Remove(const QString &relativo, const QByteArray &inicio) {
        alterados.append(relativo);
        RemoveLinhas(relativo, inicio);
    }

    // Paths, relative to the data directory, changed since the last Restaura. A test that touches
    // a file directly has to add its path here.
    QStringList alterados;

    // Lines of sheet 48 (14 items, record of 24 + 14 x 14 + 12 characters, each field where
    // the previous one ends); one line can be changed by replacing its text.
    QByteArray LinhasFicha48(int linhas = 14) {
        QByteArray texto =
            "Nu_Linha_Corrida\tNu_item\tNo_Descricao\tIn_Captacao_Col1\tIn_Valor_Col1\t"
            "Co_Mascara_VCol1\tCo_Mascara_ICol1\tNu_Ordem_Layout\tNu_Tamanho\t"
            "Co_FormatoCol1\tNu_Pos_Inicial\tNu_Pos_Final\n";
        for (int i = 1; i <= linhas; ++i)
            texto += QString("%1\t%1\tLinha %1\t1\t1\t1\t1\t%2\t14\t11\t%3\t%4\n")
                         .arg(i)
                         .arg(i + 7)
                         .arg(11 + 14 * i)
                         .arg(24 + 14 * i)
                         .toUtf8();
        return texto;
    }
};

TEST_F(ValidaDicionario, DadosDoRepositorioPassam) {
    EXPECT_EQ(Monta(), "");
}

TEST_F(ValidaDicionario, FalhasDoEsquemaApontamArquivoELinha) {
    const QString colunas = "schema/declaration/columns.tsv";
    struct Caso {
        QString arquivo;
        QByteArray de, para;
        const char *local, *esperado;
    } casos[] = {
        {colunas, "TRANSPORTE\t5\tVa_Transporte", "TRANSPORTE\t5\tVa_Valor",
         "tables.tsv:75:", "Va_Transporte deve estar na posição 5"},
        {"schema/declaration/tables.tsv", "GRUPO_INFO\tdeclaration\t47",
         "GRUPO_INFO\tdeclaration\t46", "tables.tsv:", "backup_position 46 repetida"},
        {colunas, "PJ_IR_FONTE\t6\tVa_IRRF\tCurrency", "PJ_IR_FONTE\t6\tVa_IRRF\tDouble",
         "columns.tsv:", "Currency"},
        {colunas, "IPI_APURACAO_SALDO\t8\tIn_Credor_Devedor", "IPI_APURACAO_SALDO\t8\tIn_Coluna",
         "columns.tsv:", "In_Coluna deve vir antes de Linha_01"},
        // A table whose key_order names no In_Coluna, which would fail first.
        {colunas, "PJ_LUCRO_REAL\t2\tIn_Coluna\tInteger\t\t1",
         "PJ_LUCRO_REAL\t2\tLinha_00\tInteger\t\t1", "columns.tsv:", "esperada Linha_01"},
        {colunas,
         "IPI_APURACAO_SALDO\t0\tIn_Seq_Estabelecimento\tLong\t\t0\t0\tIPI_ESTABELECIMENTOS.In_Seq_"
         "Estabelecimento",
         "IPI_APURACAO_SALDO\t0\tIn_Seq_Estabelecimento\tLong\t\t0\t0\t",
         "columns.tsv:", "deve referenciar DECLARACAO ou o registro pai"},
        {"schema/control/columns.tsv", "IN_LINHA\tInteger\t\t0\t0\t\t0",
         "IN_LINHA\tInteger\t\t0\t0\t\t\"\"", "columns.tsv:", "só vale para texto"},
    };
    for (const auto &c : casos) {
        Restaura();
        Troca(c.arquivo, c.de, c.para);
        const std::string erro = Monta();
        EXPECT_NE(erro.find(c.local), std::string::npos) << c.esperado << ": " << erro;
        EXPECT_NE(erro.find(c.esperado), std::string::npos) << erro;
    }
}

// The expected 5, 7 and 17 are absolute lines of DIC_FICHAS.tsv, so an entry added above those
// sheets shifts them.
TEST_F(ValidaDicionario, FalhasDeDicFichasApontamALinhaDaFicha) {
    const QString fichas = "dictionary/DIC_FICHAS.tsv";
    struct Caso {
        QByteArray de, para;
        const char *local, *esperado;
    } casos[] = {
        {"04A\t2\tTA\tFicha 04A - Custo dos Bens e Serviços Vendidos\tFicha 04A - Custo dos Bens e "
         "Serviços Vendidos\t9\t",
         "04A\t2\tTA\tFicha 04A - Custo dos Bens e Serviços Vendidos\tFicha 04A - Custo dos Bens e "
         "Serviços Vendidos\t5\t",
         "DIC_FICHAS.tsv:5:", "Nu_Max_Colunas deve ser 9"},
        {"07\t2\tTA\tFicha 07 - ", "07\t2\tTA\tFicha 7 - ", "DIC_FICHAS.tsv:17:", "No_Descricao"},
        {"19\t4\tG\t", "19\t4\tT\t", "DIC_FICHAS.tsv:", "não pode ser T, A, TA nem M"},
        {"28\t6\t", "28\t7\t", "DIC_FICHAS.tsv:", "Nu_Pasta deve ser 6"},
        {"Valor\t\t\tPJ_DESPESAS_CUSTOS", "Valor\tOutro\t\tPJ_DESPESAS_CUSTOS",
         "DIC_FICHAS.tsv:7:", "Ds_Cabec_Col2"},
        {"\t0\t41\t0\t3\t9\t0\t41\t3\t", "\t0\t42\t0\t3\t9\t0\t41\t3\t",
         "DIC_FICHAS.tsv:5:", "linhas úteis fora da grade"},
    };
    for (const auto &c : casos) {
        Restaura();
        Troca(fichas, c.de, c.para);
        const std::string erro = Monta();
        EXPECT_NE(erro.find(c.local), std::string::npos) << c.esperado << ": " << erro;
        EXPECT_NE(erro.find(c.esperado), std::string::npos) << erro;
    }
    // Undoes the loop's last case, leaving the missing sheet as the one change.
    Restaura();
    Remove(fichas, "58\t");
    // The sheet's lines go with its entry (they refer to it).
    const QString linhas58 = "dictionary/DIC_LINHAS/58.tsv";
    // The file is removed without Altera or Remove, so its path is listed by hand for Restaura to
    // bring it back.
    alterados.append(linhas58);
    QFile::remove(dados.filePath(linhas58));
    EXPECT_NE(Monta().find("falta a ficha 58"), std::string::npos);
}

// The messages name the code or field at fault, so no place is expected. The line break in "\n5\t"
// ties the match to the start of a line; without it a code ending in 5, such as 15, could match.
TEST_F(ValidaDicionario, FalhasDeSimbolosMascarasECampos) {
    struct Caso {
        QString arquivo;
        QByteArray de, para;
        const char *esperado;
    } casos[] = {
        {"dictionary/DIC_MASCARA.tsv", "32\tSN", "32\tS/N", "a máscara 32"},
        {"dictionary/DIC_MASCARA.tsv", "\n5\t", "\n50\t", "Co_Mascara deve ser 5"},
        {"dictionary/DIC_SIMBOLO.tsv", "1\t=", "1\t+", "o símbolo 1"},
        {"dictionary/DIC_CAMPOS.tsv", "\tData_Encerramento\t", "\tData_Fim\t",
         "campo inexistente PJ_FUNDOS_CLUBES_INVESTIMENTO.Data_Fim"},
    };
    for (const auto &c : casos) {
        Restaura();
        Troca(c.arquivo, c.de, c.para);
        const std::string erro = Monta();
        EXPECT_NE(erro.find(c.esperado), std::string::npos) << erro;
    }
    Restaura();
    // The reverse of the loop's last case: there an entry names a field the table lacks, here a
    // field of the table has no entry.
    Remove("dictionary/DIC_CAMPOS.tsv", "PJ_FUNDOS_CLUBES_INVESTIMENTO\tData_Encerramento");
    EXPECT_NE(Monta().find("falta em DIC_CAMPOS o campo PJ_FUNDOS_CLUBES_INVESTIMENTO."
                           "Data_Encerramento"),
              std::string::npos);
}

TEST_F(ValidaDicionario, LinhasDaFichaConferemComSuaEntradaESuaTabela) {
    const QString arquivo = "dictionary/DIC_LINHAS/48.tsv";
    // The generated lines must pass unchanged, or the failures below could come from the generator
    // and not from the change.
    Altera(arquivo, LinhasFicha48());
    EXPECT_EQ(Monta(), "");

    struct Caso {
        QByteArray de, para;
        int linhas;
        const char *local, *esperado;
    } casos[] = {
        {"", "", 13, "DIC_FICHAS.tsv:", "DIC_LINHAS tem 13 linhas"},
        {"14\t14\tLinha 14", "14\t15\tLinha 14", 14, "48.tsv:15:", "não tem a coluna Linha_15"},
        {"\t21\t14\t11\t207\t220", "\t21\t13\t11\t207\t219", 14,
         "DIC_FICHAS.tsv:", "Nu_Tamanho_Registro é 232"},
        {"\t8\t14\t11", "\t9\t14\t11", 14, "DIC_FICHAS.tsv:", "Nu_Pri_Cpo_LayOut (8)"},
    };
    for (const auto &c : casos) {
        Restaura();
        QByteArray linhas = LinhasFicha48(c.linhas);
        // An empty `de` marks the case that differs just in its number of lines.
        if (!c.de.isEmpty())
            linhas.replace(c.de, c.para);
        Altera(arquivo, linhas);
        const std::string erro = Monta();
        EXPECT_NE(erro.find(c.local), std::string::npos) << c.esperado << ": " << erro;
        EXPECT_NE(erro.find(c.esperado), std::string::npos) << erro;
    }

    Restaura();
    Altera(arquivo, "Nu_Linha_Corrida\tNu_item\tCo_Simbolo\n1\t1\t9\n");
    EXPECT_NE(Monta().find("símbolo inexistente 9"), std::string::npos);
    Restaura();
    Altera("dictionary/DIC_LINHAS/99X.tsv", "Nu_Linha_Corrida\tNu_item\n1\t1\n");
    EXPECT_NE(Monta().find("99X.tsv:2:"), std::string::npos);
}

} // namespace
