/*
 * Checks the reading of a declaration file back into the store, from one record up to a whole
 * import. The fixtures build on each other: the base one stores a declaration, has the writer make
 * its file and keeps the bytes in gravado, and the derived ones map one altered record, import the
 * whole file after edits, or pass hand-made rows to the cross checks. Expected values come from
 * the stored rows or from literals, and refusals are compared as rows of ERRO_PENDENCIA. The
 * reading state, the current declaration, the sheet index, the message box and the rule table are
 * shared, so a test that changes them must set or restore them itself. File positions count from
 * 1, byte array indexes from 0, hence the many corrections by one.
 */
#include "delivery/gravacaoDeclaracao.h"
#include "fileformat/leiauteFichas.h"
#include "fileformat/registrosFichas.h"
#include "fileformat/valoresControle.h"
#include "import/checks/criticaDominio.h"
#include "import/checks/criticasCruzadas.h"
#include "import/checks/regrasCruzadas.h"
#include "import/errosImportacao.h"
#include "import/importacaoDeclaracao.h"
#include "import/leituraEmCurso.h"
#include "import/records/chavesRegistros.h"
#include "import/records/importacaoRegistro.h"
#include "import/records/leituraFichaIPI.h"
#include "import/records/leituraFichasLista.h"
#include "import/records/leituraRegistros.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/mensagens.h"
#include "store/pendencias.h"
#include "support/declaracaoArquivoTeste.h"
#include "support/gravacaoSemTela.h"
#include "support/importacaoTeste.h"
#include "support/valoresRefeitos.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zovi {
namespace {

// The fixture declaration of the file writer, its file loaded for reading.
class LeituraRegistros : public teste::TesteImportacao {
protected:
    // The rows are shaped first and the file is written after them, because the tests compare what
    // is read with these same rows. An UPDATE placed after GravaArquivo would make file and tables
    // disagree. Boxes shown while writing are dropped, so that a test sees only those of its own
    // reading.
    void SetUp() override {
        TesteImportacao::SetUp();
        declaracao = teste::MontaDeclaracaoArquivo();
        // Codes of the shipped tables, which the domain checks look up.
        Executa("UPDATE DECLARACAO SET Co_Municipio = '0001'");
        Executa("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Co_Unidade_Medida = '10', "
                "Co_Natureza_CNC = '10100', Co_Moeda = '008'");
        Executa("UPDATE TC_REMETENTES_DESTINATARIO_DIVISAS SET Co_Pais = '004'");
        Executa("UPDATE LE_LUCROS_EXTERIOR SET Co_Pais = '004'");
        Executa("UPDATE PJ_DIRIGENTES_SOCIOS_TITULAR SET In_PF_PJ = '01'");
        // Values that the file keeps in another form: a code of format 4 is never empty, and
        // only sheet 06C has negative amounts of format 17.
        Executa("UPDATE PJ_ATIVIDADES_INCENTIVADAS SET Co_Projeto = '1'");
        // The bound value is an amount in ten-thousandths, so 45.6 is stored as 456000.
        Executa("UPDATE PJ_IR_LUCRO_REAL SET Linha_21 = ?", {teste::Valor("45.6")});
        GravaArquivo();
        caixa.exibidas.clear();
        // Set after the writing, so the writer does not see these values: one character for each
        // of the four quarters and the twelve months, all on.
        RegDeclaracao.In_Trimestres_Periodo = "1111";
        RegDeclaracao.In_Meses_Periodo = "111111111111";
        Recarrega();
    }

    // Writes the current declaration's file and keeps its bytes.
    void GravaArquivo() {
        teste::GravacaoSemTela dialogo;
        ASSERT_TRUE(GravarDisqueteOVN(dialogo));
        // The folder bears the file's name without its last four characters, so the name occurs
        // twice in the path. A failed ASSERT leaves only this method: the caller goes on with
        // gravado as it was.
        QFile arquivo(QDir(DiretorioPrograma)
                          .filePath(QString(PastaDeclaracoesGravadas) + "/" +
                                    NomeArquivoDeclaracao().chopped(4) + "/" +
                                    NomeArquivoDeclaracao()));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << arquivo.fileName().toStdString();
        gravado = arquivo.readAll();
    }

    // Puts the reading back to an unedited file, with no records counted, no keys kept and no
    // errors. It leaves PosicaoArquivo and the other flags of the reading alone, so a test sets
    // the position itself before it reads.
    void Recarrega() {
        leitura.ConteudoImportacao = gravado;
        leitura.FimArquivoImportacao = false;
        leitura.SequenciaRegistro = 0;
        Executa("DELETE FROM Chaves_TXT");
        Executa("DELETE FROM ERRO_PENDENCIA");
    }

    // Byte position of the first line that begins with the text.
    int Posicao(const QByteArray &inicio, int ocorrencia = 1) const {
        // Starts at -2 so that the first search begins at index 0; each later one begins just past
        // the line break found before, which moves on to the next occurrence.
        qsizetype p = -2;
        for (int i = 0; i < ocorrencia; ++i)
            p = leitura.ConteudoImportacao.indexOf("\r\n" + inicio, p + 2);
        // The match is at the line break, two bytes before the text, and positions count from 1: a
        // break at index 100 gives 103. A first line has no break before it, so text at the very
        // start of the content is not found. Not found is -1.
        return p < 0 ? -1 : int(p) + 3;
    }

    // Errors of the fixture's own declaration; an import stores its errors under another number.
    QStringList ErrosDaDeclaracao() const { return Erros(declaracao); }

    // Number of the fixture declaration, the key under which the expected rows are read.
    qint64 declaracao = 0;
    // The file as written, kept apart from the content being read so that Recarrega can undo a
    // test's edits. Some tests replace it, to import a file with other lines.
    QByteArray gravado;
};

// A value as stored, in a form that the file keeps: texts folded and in upper case, amounts in
// ten-thousandths, Null as the empty value of its type.
QString Normaliza(const QVariant &v, const ColunaEsquema &c) {
    // Trailing blanks are cut before the comparison, since a field of fixed width is padded in the
    // file. The character test is called for its effect on the text, not for its result.
    if (c.tipo == "Text" || c.tipo == "Memo") {
        QString t = v.toString().trimmed();
        TestaCaracterValido(t, 1);
        return t;
    }
    // Each side may hold a Boolean as a number or as a truth value, so both are brought to "1" or
    // "0".
    if (c.tipo == "Boolean")
        return v.toBool() ? "1" : "0";
    // A Null converts to 0, so an amount read as 0 equals one stored as Null.
    return QString::number(v.toLongLong());
}

// One record to read back: the beginning that finds its line in the file, and the table and
// condition that find the row it was written from. The condition must select exactly one row and
// takes the declaration as its first parameter.
struct CasoRegistro {
    const char *inicio;
    const char *tabela;
    const char *condicao;
    QVariantList valores;
};

// Reads each line as the import does, maps it to a new row and compares that row with the stored
// one column by column. The records are taken in file order but located one at a time, so a fault
// in one reader position does not hide the next record.
TEST_F(LeituraRegistros, ImportaRegistro_GivesBackTheRowsTheWriterWrote) {
    const QList<CasoRegistro> casos = {
        {"R02 ", "DECLARACAO", "In_Declaracao = ?", {}},
        {"R03 ", "REPRESENTANTE_RESPONSAVEL", "In_Declaracao = ?", {}},
        {"R11 01", "PJ_IR_MENSAL_ESTIMATIVA", "In_Declaracao = ? AND In_Mes = 1", {}},
        {"R11 02", "PJ_IR_MENSAL_ESTIMATIVA", "In_Declaracao = ? AND In_Mes = 2", {}},
        {"R12 01", "PJ_IR_LUCRO_REAL", "In_Declaracao = ? AND In_Trimestre = 1", {}},
        {"R37 ", "PJ_ATIVIDADES_INCENTIVADAS", "In_Declaracao = ?", {}},
        {"R39 ", "TC_ENTRADAS_SAIDAS_EXTERIOR", "In_Declaracao = ?", {}},
        {"R43 ", "LE_LUCROS_EXTERIOR", "In_Declaracao = ?", {}},
        {"R49 ", "PJ_DIRIGENTES_SOCIOS_TITULAR", "In_Declaracao = ?", {}},
    };
    for (const CasoRegistro &c : casos) {
        SCOPED_TRACE(c.inicio);
        leitura.PosicaoArquivo = Posicao(c.inicio);
        ASSERT_GT(leitura.PosicaoArquivo, 0);
        const QString registro = Obtem_Registro_TXT(leitura);
        ASSERT_TRUE(leitura.RegistroValido) << ErrosDaDeclaracao().join("\n").toStdString();
        int indice = Obtem_IndFicha(leitura, leitura.TipoRegistro);
        ASSERT_NE(indice, IndiceFichaAusente);
        const QString ficha = IndiceFichas[indice][IndiceFicha::Ficha];
        RegistroTabela linha = NovaLinhaImportada(c.tabela);
        // Characters 7 and 8 hold the column on sheets that have several. Other sheets carry
        // something else there, so a number outside 1 to 3 falls back to column 1.
        const int coluna = registro.mid(6, 2).toInt();
        Importa_Registro(leitura, ficha, registro, linha, coluna >= 1 && coluna <= 3 ? coluna : 1);
        EXPECT_TRUE(leitura.RegistroValido) << ErrosDaDeclaracao().join("\n").toStdString();
        const QList<RegistroTabela> gravadas = LeRegistros(c.tabela, c.condicao, {declaracao});
        ASSERT_EQ(gravadas.size(), 1);
        const RegistroTabela &gravada = gravadas[0];
        // Counts the columns really compared. The loop below skips many, and without this count a
        // row left wholly empty could pass.
        int escritas = 0;
        const int primeira = leitura.RsDicLayout->Nu_Pri_Cpo_Tabela;
        const int ultima = leitura.RsDicLayout->Nu_Ult_Cpo_Tabela;
        // Calculated lines come back as 0 (the recalculation fills them); names of codes are
        // copied from the code tables.
        QSet<int> calculadas;
        // Turns a layout order into a column index of the table: the distance from the first
        // layout field is added to the first table field. With first orders of 8 and 3, a
        // calculated line of order 10 is column 5.
        for (const LinhaLeiaute &l : leitura.RsDicLayout->linhas)
            if (QSet<int>{12, 13, 31}.contains(l.Co_Formato[0]))
                calculadas.insert(primeira + l.Nu_Ordem_Layout -
                                  leitura.RsDicLayout->Nu_Pri_Cpo_Layout);
        const QStringList nomesCopiados = {"No_Unidade_Medida", "No_Moeda", "No_PAIS", "Co_pais_N"};
        for (qsizetype i = 0; i < linha.valores.size(); ++i) {
            if (calculadas.contains(int(i)) ||
                nomesCopiados.contains(linha.colunas->at(i).nome, Qt::CaseInsensitive))
                continue;
            // A Null normally means that the file does not carry the column, as with keys of the
            // store. A Null text inside the layout's range is still compared, because the file
            // does carry it and the stored text must then be empty too.
            if (linha.valores[i].isNull() &&
                (linha.colunas->at(i).tipo != "Text" || i < primeira || i > ultima))
                continue;
            ++escritas;
            const ColunaEsquema &col = linha.colunas->at(i);
            EXPECT_EQ(Normaliza(linha.valores[i], col), Normaliza(gravada.valores[i], col))
                << col.nome.toStdString();
        }
        EXPECT_GT(escritas, 0);
        // The import keeps a key once its record is stored. Doing the same here shows that no
        // later record of the list, such as the R11 of month 2, is taken for a repetition of an
        // earlier one.
        GravaChaveTXT(leitura);
    }
    EXPECT_EQ(ErrosDaDeclaracao(), QStringList{});
}

TEST_F(LeituraRegistros, ObtemRegistro_RefusesAndStillFindsTheNextLine) {
    // The first R11 one character short: its length is refused, the next R11 is read.
    const int inicio = Posicao("R11 01");
    const int proximo = Posicao("R11 02");
    // The next line begins at index proximo - 1 and its break takes the two bytes before, so index
    // proximo - 4 is the last character of the first R11. With it gone, the next line stands one
    // position earlier, which is why proximo - 1 is expected below.
    leitura.ConteudoImportacao.remove(proximo - 4, 1);
    leitura.PosicaoArquivo = inicio;
    Obtem_Registro_TXT(leitura);
    EXPECT_FALSE(leitura.RegistroValido);
    EXPECT_EQ(leitura.PosicaoArquivo, proximo - 1);
    // An error row reads sequence, record type, layout order, message number and a last digit. The
    // order is empty here because the length belongs to the whole record and not to one field.
    EXPECT_EQ(ErrosDaDeclaracao(), QStringList{"00001|R11||900030|4"});
    const QString seguinte = Obtem_Registro_TXT(leitura);
    EXPECT_TRUE(seguinte.startsWith("R11 02"));
}

TEST_F(LeituraRegistros, ObtemRegistro_EmptyLinesAreSteppedOverAndCounted) {
    const int inicio = Posicao("R11 01");
    // Two line breaks at the start of the line make two empty lines before it. The reader still
    // returns the R11 from one call, and the sequence is 3, so later error rows name the line's
    // true place in the file.
    leitura.ConteudoImportacao.insert(inicio - 1, "\r\n\r\n");
    leitura.PosicaoArquivo = inicio;
    Obtem_Registro_TXT(leitura);
    EXPECT_TRUE(leitura.RegistroValido);
    EXPECT_EQ(leitura.SequenciaRegistro, 3);
}

// Each case overwrites one spot of the R11 line without changing its length, so that the length
// check passes and the fault meant is the one reported.
TEST_F(LeituraRegistros, ObtemRegistro_RecordFaults) {
    struct Caso {
        const char *nome;
        int coluna; // 1-based column of the R11 line replaced
        QByteArray texto;
        QStringList erros;
    };
    // The first two cases have no layout order in their error, as a forbidden character refuses
    // the line before its fields are told apart. The others name orders 03 to 07: month in columns
    // 5 and 6, column in 7 and 8, CNPJ from 9 to 22, then one character each in 23 and 24.
    const QList<Caso> casos = {
        {"asterisco", 30, "*", {"00001|R11||900007|2"}},
        {"colchete", 30, "[", {"00001|R11||900007|2"}},
        {"mes 13", 5, "13", {"00001|R11|03|900240|4"}},
        {"mes fora", 5, "00", {"00001|R11|03|900240|4"}},
        {"coluna 2", 7, "02", {"00001|R11|04|900240|4"}},
        {"outro CNPJ", 9, "99888777000100", {"00001|R11|05|900190|2"}},
        {"situacao", 23, "1", {"00001|R11|06|900200|2"}},
        {"retificadora", 24, "X", {"00001|R11|07|900240|2"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Recarrega();
        const int inicio = Posicao("R11 01");
        // Both the line position and the column count from 1, so each gives up one to make an
        // index.
        leitura.ConteudoImportacao.replace(inicio - 1 + c.coluna - 1, c.texto.size(), c.texto);
        leitura.PosicaoArquivo = inicio;
        // Recarrega does not reset this flag, and a case with another CNPJ could otherwise leave
        // it set for the cases after it.
        leitura.CNPJDivergente = false;
        Obtem_Registro_TXT(leitura);
        EXPECT_FALSE(leitura.RegistroValido);
        EXPECT_EQ(ErrosDaDeclaracao(), c.erros);
        Executa("DELETE FROM ERRO_PENDENCIA");
    }
}

// Reading alone does not claim a key: only GravaChaveTXT does. This is what lets a record refused
// by a later check be followed by a good one with the same key.
TEST_F(LeituraRegistros, ObtemRegistro_DuplicateKeyIsRefusedOnlyAfterTheFirstWasKept) {
    const int inicio = Posicao("R37 ");
    leitura.PosicaoArquivo = inicio;
    Obtem_Registro_TXT(leitura);
    ASSERT_TRUE(leitura.RegistroValido);
    leitura.PosicaoArquivo = inicio;
    Obtem_Registro_TXT(leitura);
    EXPECT_TRUE(leitura.RegistroValido); // the first was not stored
    GravaChaveTXT(leitura);
    leitura.PosicaoArquivo = inicio;
    Obtem_Registro_TXT(leitura);
    EXPECT_FALSE(leitura.RegistroValido);
    // The sequence is 3 because each of the three reads counts a line, even though the position
    // was set back to the same one.
    EXPECT_EQ(ErrosDaDeclaracao(), QStringList{"00003|R37||900015|4"});
}

TEST_F(LeituraRegistros, ObtemRegistro_UnknownTypesAndSheetsOutsideTheIndex) {
    // Sheet 07 is refused by the profile (no inflationary profit); sheet 50, which every
    // profile allows, is refused because the declaration lacks it.
    leitura.ConteudoImportacao =
        teste::Arquivo({"R07 0101", "R81 00", "R99 00", "Q01 00", "R50 0001"});
    leitura.PosicaoArquivo = 1;
    // The second line, R81, is the only one accepted, and it leaves no error. The sequence still
    // counts it, so the errors go from 00001 to 00003.
    for (bool valido : {false, true, false, false, false}) {
        Obtem_Registro_TXT(leitura);
        EXPECT_EQ(leitura.RegistroValido, valido) << leitura.TipoRegistro.toStdString();
    }
    EXPECT_EQ(ErrosDaDeclaracao(), (QStringList{"00001|R07|01|900020|4", "00003|R99|01|900010|4",
                                                "00004|Q01|01|900010|4", "00005|R50|01|900020|4"}));
}

// The sheet of a record type is looked up again whenever the index changes, however it is
// written: a cell, a row, the whole index.
TEST_F(LeituraRegistros, ObtemIndFicha_FollowsEveryChangeOfTheIndex) {
    // A full copy, since the index is shared by the program: the test writes over it in several
    // ways and must put it back at the end for the tests that follow.
    const auto indice = IndiceFichas;
    const int r11 = Obtem_IndFicha(leitura, "R11");
    ASSERT_NE(r11, IndiceFichaAusente);
    // Row 0 is overwritten further down to act as an earlier row of the same code, which proves
    // something only if R11 is found later than that.
    ASSERT_GT(r11, 0);
    EXPECT_EQ(Obtem_IndFicha(leitura, "R11"), r11);

    // A single cell is changed, and the lookup just before has already found this row. An answer
    // remembered from then would still give r11 here.
    IndiceFichas[r11][IndiceFicha::Ficha] = "";
    EXPECT_EQ(Obtem_IndFicha(leitura, "R11"), IndiceFichaAusente);
    IndiceFichas[r11][IndiceFicha::Ficha] = indice[r11][IndiceFicha::Ficha];
    EXPECT_EQ(Obtem_IndFicha(leitura, "R11"), r11);
    // An earlier row of the same code is the one found.
    IndiceFichas[0] = indice[r11];
    EXPECT_EQ(Obtem_IndFicha(leitura, "R11"), 0);
    // Clears row by row, through the elements, unlike the assignment of the whole index further
    // down. A change must be noticed by either way.
    for (auto &linha : IndiceFichas)
        linha = {};
    EXPECT_EQ(Obtem_IndFicha(leitura, "R11"), IndiceFichaAusente);
    IndiceFichas = indice;
    EXPECT_EQ(Obtem_IndFicha(leitura, "R11"), r11);
    IndiceFichas = {};
    EXPECT_EQ(Obtem_IndFicha(leitura, "R11"), IndiceFichaAusente);
    IndiceFichas = indice;
}

// Types whose codes share their characters but not their length, asked in turns, each find the
// first row of the index whose code, cut to the reader's length, is theirs.
TEST_F(LeituraRegistros, ObtemIndFicha_CodesAlikeButForTheirLengthAreTwoSheets) {
    // States the expected answer in the plainest form, a walk from row 0. The code must equal the
    // cut sheet code in full: "2" does not match "23", and the empty code of type "R" matches
    // nothing, because empty rows are passed over.
    const auto esperado = [](QStringView codigo, qsizetype tamanho) {
        for (int i = 0; i < LinhasIndiceFichas; ++i) {
            // Read through a const view, so that working out the expected row asks for no writable
            // access to the index between two lookups.
            const QString &ficha = std::as_const(IndiceFichas)[i][IndiceFicha::Ficha];
            if (!ficha.isEmpty() && QStringView(ficha).left(tamanho) == codigo)
                return i;
        }
        return int(IndiceFichaAusente);
    };
    // Neighbours in this list differ by length or by one character, so a lookup that compared only
    // part of the code would give the row of the type asked before.
    const QStringList tipos = {"R23", "R2",   "R23A", "R23", "R2A", "R",   "R23 ", "R11",
                               "R1",  "R23C", "R2",   "R01", "R0",  "Rz9", "R23AB"};
    // The second round asks for each type again after all the others have been asked, when
    // anything remembered comes from another type.
    for (int volta = 0; volta < 2; ++volta)
        for (const QString &tipo : tipos) {
            SCOPED_TRACE(tipo.toStdString());
            // The type begins with "R", which is skipped. "R23A" is asked as "23" by the first
            // reader and as "23A" by the second, so the two may find different rows.
            EXPECT_EQ(Obtem_IndFicha(leitura, tipo), esperado(QStringView(tipo).mid(1, 2), 2));
            EXPECT_EQ(Obtem_IndFicha_PIS_PASEP(leitura, tipo),
                      esperado(QStringView(tipo).mid(1, 3), 3));
        }
}

TEST_F(LeituraRegistros, ObtemRegistroPIS_ReadsTheFourCharacterType) {
    leitura.PosicaoArquivo = Posicao("R23C");
    const QString registro = Obtem_Registro_TXT_PIS_PASEP(leitura);
    EXPECT_TRUE(leitura.RegistroValido) << ErrosDaDeclaracao().join("\n").toStdString();
    EXPECT_EQ(leitura.TipoRegistroPIS, "R23C");
    // This reader stops on the line feed that ends the record. The test with the shortened R11
    // shows Obtem_Registro_TXT stopping on the first character of the next line instead, so the
    // two positions must not be mixed.
    EXPECT_EQ(leitura.ConteudoImportacao.at(leitura.PosicaoArquivo - 1), '\n');
    leitura.ConteudoImportacao = teste::Arquivo({"R23A0511222333000181000"});
    leitura.PosicaoArquivo = 1;
    Obtem_Registro_TXT_PIS_PASEP(leitura);
    EXPECT_FALSE(leitura.RegistroValido);
    // Sequence 2, because the content was exchanged but the same reading goes on, with the record
    // above already counted.
    EXPECT_EQ(ErrosDaDeclaracao(), QStringList{"00002|R23A|02|900240|4"});
}

// A row of sheet 12A with one field replaced, mapped by the layout.
class CamposRegistro : public LeituraRegistros {
protected:
    // Goes straight to the mapping without the record reader, so only field faults can arise. No
    // line is counted, which is why the errors of these tests begin with 00000. The altered row is
    // returned even when the record was refused.
    RegistroTabela Mapeia(const char *inicio, const char *tabela, int coluna,
                          const QByteArray &texto) {
        const int posicao = Posicao(inicio);
        // Takes 400 bytes, more than needed, and then cuts at the line break. Latin-1 gives one
        // character for each byte, so layout positions hold for the text as they do for the file.
        QString registro = QString::fromLatin1(leitura.ConteudoImportacao.mid(posicao - 1, 400));
        registro = registro.left(registro.indexOf('\r'));
        registro.replace(coluna - 1, texto.size(), QString::fromLatin1(texto));
        // The reader normally sets the record type that error rows carry; as it is passed over
        // here, the type must be set by hand.
        leitura.ChaveErro = registro.left(3);
        RegistroTabela linha = NovaLinhaImportada(tabela);
        // Needed for more than the row number: this lookup also loads the sheet's layout into the
        // reading, and the mapping works from that.
        int indice = Obtem_IndFicha(leitura, registro.left(3));
        Importa_Registro(leitura, IndiceFichas[indice][IndiceFicha::Ficha], registro, linha, 1);
        return linha;
    }
};

TEST_F(CamposRegistro, Amounts_AreExactAndFaultsAreNamedByTheirField) {
    // The first field of sheet 11 in format 17: twelve-odd digits in hundredths.
    const LeiauteFicha leiaute = *SQLDicFichasDicLinhas("11");
    const LinhaLeiaute *campo = nullptr;
    for (const LinhaLeiaute &l : leiaute.linhas)
        if (!campo && l.Co_Formato[0] == 17 && l.Nu_Ordem_Layout > leiaute.Nu_Pri_Cpo_Layout)
            campo = &l;
    ASSERT_NE(campo, nullptr);
    // Table column of the field, at the same distance from the first table field as its order is
    // from the first layout field.
    const int t = leiaute.Nu_Pri_Cpo_Tabela + campo->Nu_Ordem_Layout - leiaute.Nu_Pri_Cpo_Layout;
    const int w = campo->Nu_Tamanho;
    // The field is filled to its full width with zeros before 12345, which in hundredths is
    // 123.45. The store keeps ten-thousandths, so 1234500 is expected.
    RegistroTabela linha = Mapeia("R11 01", "PJ_IR_MENSAL_ESTIMATIVA", campo->Nu_Pos_Inicial,
                                  QByteArray(w - 5, '0') + "12345");
    EXPECT_TRUE(leitura.RegistroValido);
    EXPECT_EQ(linha.valores[t].toLongLong(), teste::Valor("123.45"));
    // One letter at the end refuses the whole amount: the column stays Null and does not take the
    // digits read up to there. The error names the layout order, padded to two digits, and not the
    // column of the table.
    linha = Mapeia("R11 01", "PJ_IR_MENSAL_ESTIMATIVA", campo->Nu_Pos_Inicial,
                   QByteArray(w - 5, '0') + "1234A");
    EXPECT_FALSE(leitura.RegistroValido);
    EXPECT_TRUE(linha.valores[t].isNull());
    EXPECT_EQ(ErrosDaDeclaracao(),
              QStringList{
                  QString("00000|R11|%1|900240|4").arg(campo->Nu_Ordem_Layout, 2, 10, QChar('0'))});
}

// A statement that fails in the middle of a record's fields (the store turned read-only after
// a field's box): Retry runs that field again, and the fields before it are not recorded
// again.
TEST_F(CamposRegistro, RetryAfterAFailedFieldRunsThatFieldOnly) {
    // A scripted box that also breaks the store. The box about a format without a rule makes the
    // store read-only, once, so that the next field's error row cannot be written. The Retry box
    // that follows makes it writable again before the answer goes back.
    class CaixaSoLeitura : public CaixaRoteirizada {
    public:
        int Mostra(const QString &texto, int estilo, const QString &titulo) override {
            if (texto.endsWith("sem tratamento.") && !falhou) {
                falhou = true;
                Executa("PRAGMA query_only = 1");
            } else if ((estilo & 0xF) == Caixa::RepeteCancela) {
                // The low four bits of the style hold the buttons, and the higher bits the icon,
                // so the mask tells a Retry and Cancel box whatever its icon is.
                Executa("PRAGMA query_only = 0");
            }
            return CaixaRoteirizada::Mostra(texto, estilo, titulo);
        }
        bool falhou = false;
    } caixaSoLeitura;

    const int posicao = Posicao("R11 01");
    QString registro = QString::fromLatin1(leitura.ConteudoImportacao.mid(posicao - 1, 400));
    registro = registro.left(registro.indexOf('\r'));
    // Called for the layout it loads, which the lines below then alter for this reading alone.
    Obtem_IndFicha(leitura, "R11");
    ASSERT_TRUE(leitura.RsDicLayout.has_value());
    QList<LinhaLeiaute *> campos;
    for (LinhaLeiaute &l : leitura.RsDicLayout->linhas)
        if (l.Co_Formato[0] == 17 && l.Nu_Ordem_Layout > leitura.RsDicLayout->Nu_Pri_Cpo_Layout)
            campos.append(&l);
    ASSERT_GE(campos.size(), 2);
    campos[0]->Co_Formato[0] = 99; // a format without a rule: its box follows its error row
    // The second amount field gets a letter, so it too must write an error row. That write is the
    // statement that fails while the store is read-only.
    registro.replace(campos[1]->Nu_Pos_Inicial - 1, 1, "A");

    // The record has been read: a repeat must not send the reading back to its start.
    leitura.PosicaoUltimoRegistro = posicao;
    // Start of the next line: the record's length plus the two bytes of its line break.
    const int32_t seguinte = posicao + int32_t(registro.size()) + 2;
    leitura.PosicaoArquivo = seguinte;
    DefineCaixa(&caixaSoLeitura);
    RegistroTabela linha = NovaLinhaImportada("PJ_IR_MENSAL_ESTIMATIVA");
    Importa_Registro(leitura, "11", registro, linha, 1);
    // The box is a local object known to the program by its address, so the fixture's box must be
    // back before the test ends. The store is made writable in any case, even if no Retry box
    // came.
    DefineCaixa(&caixa);
    Executa("PRAGMA query_only = 0");

    EXPECT_TRUE(caixaSoLeitura.falhou);
    EXPECT_FALSE(leitura.RegistroValido);
    const auto erro = [](const LinhaLeiaute *l) {
        return QString("00000|R11|%1|900240|4").arg(l->Nu_Ordem_Layout, 2, 10, QChar('0'));
    };
    // Each error occurs once. Had Retry begun again at the record's first field, the row of
    // campos[0] would be there twice.
    EXPECT_EQ(ErrosDaDeclaracao(), QStringList({erro(campos[0]), erro(campos[1])}));
    EXPECT_EQ(caixaSoLeitura.exibidas.size(), 2); // the format's box, the failure's box
    EXPECT_EQ(leitura.PosicaoArquivo, seguinte);
}

// The state code is looked up in a table. The quote must reach that lookup as part of the value:
// if it were spliced into the statement, the statement would fail and show a box, while the empty
// list of boxes shows a plain refusal.
TEST_F(CamposRegistro, QuoteInAStateCodeIsRefusedAsAValue) {
    const LeiauteFicha leiaute = *SQLDicFichasDicLinhas("02");
    int posicao = 0;
    for (const LinhaLeiaute &l : leiaute.linhas)
        if (l.Nu_Ordem_Layout == 14)
            posicao = l.Nu_Pos_Inicial;
    // An order missing from the layout would leave 0, and the replacement would then fall before
    // the start of the record.
    ASSERT_GT(posicao, 0);
    Mapeia("R02 ", "DECLARACAO", posicao, "S'");
    EXPECT_FALSE(leitura.RegistroValido);
    EXPECT_EQ(ErrosDaDeclaracao(), QStringList{"00000|R02|14|900240|4"});
    EXPECT_EQ(Caixas(), QStringList{});
}

// The first value has the letter O where a zero would stand. A check that converts text to a
// number must answer that it is refused, without an error box.
TEST_F(CamposRegistro, DominioNaoNumerico_IsRefusedNotAnError) {
    RegistroTabela linha = NovaLinhaImportada("PJ_DIRIGENTES_SOCIOS_TITULAR");
    EXPECT_FALSE(Critica_Dominio("49", "1O000", 12, linha));
    EXPECT_FALSE(Critica_Dominio("56A", "ABC", 21, linha));
    EXPECT_EQ(Caixas(), QStringList{});
}

TEST_F(CamposRegistro, Dominio_Table) {
    struct Caso {
        const char *ficha;
        int ordem;
        const char *texto;
        bool aceito;
    };
    // Pairs stand on either side of a limit: order 21 of sheet 56A takes 999999 but not 1000000,
    // and order 10 of sheet 43 takes 10000 but neither 10001 nor zero. The pair 11222333000180 and
    // 11222333000181 differs only in the last check digit. Sheet 99 has no rule, so its text is
    // accepted as it is.
    const QList<Caso> casos = {
        {"28", 10, " ", true},
        {"28", 10, "3", false},
        {"02", 7, "AB", false},
        {"02", 7, "1234", false},
        {"02", 7, "ABC", true},
        {"38B", 8, "1", false},
        {"38A", 8, "1", true},
        {"38A", 8, "2", false},
        {"50B", 7, "XYZ", true},
        {"56A", 21, "1000000", false},
        {"56A", 21, "999999", true},
        {"43", 10, "10000", true},
        {"43", 10, "10001", false},
        {"43", 10, "00000", false},
        {"39", 21, "00000", true},
        {"02", 14, "S'", false},
        {"02", 14, "SP", true},
        {"19", 9, "1", true},
        {"19", 9, "2", false},
        {"99", 1, "qualquer", true},
        // A plan without a sponsor is written with a CNPJ of zeros.
        {"19", 12, "00000000000000", true},
        {"19", 12, "11222333000180", false},
        {"19", 12, "11222333000181", true},
        // An operation without goods, as the writer writes it, in a normal declaration.
        {"39", 10, "00000000", true},
        {"41", 10, "00000000", true},
        {"39", 10, "00000001", false},
    };
    // The check receives the row because some rules also fill columns of it, as the country rule
    // does. One row serves all these cases, since only the answer is examined.
    RegistroTabela linha = NovaLinhaImportada("DECLARACAO");
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.ficha).arg(c.ordem).arg(c.texto).toStdString());
        EXPECT_EQ(Critica_Dominio(c.ficha, c.texto, c.ordem, linha), c.aceito);
    }
    EXPECT_EQ(Caixas(), QStringList{});
}

// Every domain rule refuses a value outside its domain under the orders it covers (the first and
// the last of a range).
TEST_F(CamposRegistro, Dominio_EachRuleRefusesUnderItsOwnOrders) {
    struct Caso {
        const char *ficha;
        int ordem;
        const char *texto;
    };
    // Values are close to valid ones where the rule is about form: 12345678900 is a CPF with wrong
    // check digits (09 would be right), 11222333000182 a CNPJ with a wrong one (81 would be
    // right), and 32012004 a date on day 32.
    const QList<Caso> casos = {
        {"02", 8, "ZZZZ"},
        {"02", 9, "ZZZZZZZ"},
        {"02", 10, " "},
        {"02", 15, "12"},
        {"02", 16, "1234567"},
        {"02", 17, "A"},
        {"02", 21, "A"},
        {"02", 22, "ZZ"},
        {"02", 23, "1234567"},
        {"03", 7, " "},
        {"03", 8, "12345678900"},
        {"03", 9, "A"},
        {"03", 13, "A"},
        {"03", 15, " "},
        {"03", 16, "12345678900"},
        {"03", 18, "ZZ"},
        {"11", 8, "2"},
        {"16", 8, "2"},
        {"19", 8, "0"},
        {"19", 11, "2"},
        {"28", 7, "000299"},
        {"28", 8, "ZZ"},
        {"28", 9, "ZZZZZZZ"},
        {"28", 11, "3"},
        {"28", 12, "0000"},
        {"28", 13, "0000"},
        {"32", 8, "12345678900"},
        {"34", 8, "12345678900"},
        {"32", 10, "2"},
        {"34", 10, "2"},
        {"33", 8, "99999999"},
        {"35", 8, "99999999"},
        {"33", 10, " "},
        {"35", 10, " "},
        {"33", 12, "2"},
        {"35", 12, "2"},
        {"37", 7, "9"},
        {"37", 8, "9"},
        {"37", 10, "32012004"},
        {"37", 11, "32012004"},
        {"39", 7, "6"},
        {"39", 12, "ZZ"},
        {"39", 13, "2"},
        {"39", 14, "5"},
        {"39", 21, "ZZZZZ"},
        {"39", 22, "ZZZ"},
        {"40", 8, "ZZZ"},
        {"42", 8, "ZZZ"},
        {"40", 10, "4"},
        {"42", 10, "4"},
        {"41", 7, "6"},
        {"41", 10, "0901111"},
        {"41", 12, "ZZ"},
        {"41", 14, "5"},
        {"41", 21, "ZZZZZ"},
        {"41", 22, "ZZZ"},
        {"43", 7, " "},
        {"43", 8, "5"},
        {"43", 9, "ZZZ"},
        {"49", 9, "00000000000"},
        {"49", 13, "10001"},
        {"49", 15, "Z"},
        {"50A", 7, "ZZZ"},
        {"50A", 8, "03"},
        {"50A", 11, "ZZ"},
        {"51", 7, "11222333000182"},
        {"51", 13, "ZZZ"},
        {"52", 7, "7"},
        {"52", 8, "32012004"},
        {"53", 7, "11222333000182"},
        {"53", 9, "ZZZZ"},
        {"54", 7, "ZZ"},
        {"54", 8, "ZZZ"},
        {"55", 7, "11222333000182"},
        {"55", 11, "32012004"},
        {"55", 12, "32012004"},
        {"56A", 22, "1000000"},
        {"56A", 23, "2"},
        {"56A", 25, "2"},
        {"56B", 7, "3"},
        {"56B", 27, "1000000"},
        {"56B", 28, "1000000"},
    };
    // The rules can read the current declaration, so its CNPJ and situation are fixed here and the
    // refusals do not hang on what the fixture left.
    RegDeclaracao.Nu_CNPJ = "11222333000181";
    RegDeclaracao.In_Situacao_Declaracao = "0";
    RegistroTabela linha = NovaLinhaImportada("DECLARACAO");
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.ficha).arg(c.ordem).arg(c.texto).toStdString());
        EXPECT_FALSE(Critica_Dominio(c.ficha, c.texto, c.ordem, linha));
    }
    EXPECT_EQ(Caixas(), QStringList{});
}

TEST_F(CamposRegistro, Dominio_NcmIsKnownByItsFirstSixCharacters) {
    // Pattern characters are plain text, never a wildcard.
    const QList<QPair<QString, bool>> casos = {
        {"09011110", true},  {"09011155", true},  {"99999999", false}, {"0901*110", false},
        {"0901?110", false}, {"090[1110", false}, {"0901111", false},
    };
    RegistroTabela linha = NovaLinhaImportada("DECLARACAO");
    for (const auto &[codigo, aceito] : casos) {
        SCOPED_TRACE(codigo.toStdString());
        EXPECT_EQ(Critica_Dominio("33", codigo, 8, linha), aceito);
    }
    EXPECT_EQ(Caixas(), QStringList{});
}

TEST_F(CamposRegistro, Dominio_EveryRuleRunsWithoutARunTimeError) {
    // Each rule's lookups reach existing tables and columns: no error box for any field.
    const QStringList fichas = {"02",  "03",  "11",  "16", "19", "28", "32",  "33", "34", "35",
                                "37",  "38A", "38B", "39", "40", "41", "42",  "43", "49", "50A",
                                "50B", "51",  "52",  "53", "54", "55", "56A", "56B"};
    RegistroTabela linha = NovaLinhaImportada("TC_ENTRADAS_SAIDAS_EXTERIOR");
    for (int i = 0; i < 20; ++i)
        caixa.Responde(Caixa::RespCancela); // an error box gives up instead of retrying
    // Runs 28 sheets by 30 orders by 4 texts, 3360 calls. The answers are ignored, as many of
    // these values are rightly refused. The short, zero, letter and blank texts are there to take
    // the rules down their different paths.
    for (const QString &ficha : fichas)
        for (int ordem = 1; ordem <= 30; ++ordem)
            for (const char *texto : {"1", "00000000", "ABC", "  "})
                Critica_Dominio(ficha, texto, ordem, linha);
    EXPECT_EQ(Caixas(), QStringList{});
}

TEST_F(CamposRegistro, Dominio_CountryFoundCopiesItsNumber) {
    RegistroTabela linha = NovaLinhaImportada("TC_REMETENTES_DESTINATARIO_DIVISAS");
    // A country without a number would make the comparison below one of two empty texts, which
    // would pass even if nothing were copied.
    const QString pais = ValorUnico("SELECT Co_Pais FROM CB_PAIS WHERE Co_Pais_N IS NOT NULL "
                                    "LIMIT 1")
                             .toString();
    ASSERT_FALSE(pais.isEmpty());
    EXPECT_TRUE(Critica_Dominio("40", pais, 8, linha));
    EXPECT_EQ(linha.Valor("Co_pais_N").toString(),
              ValorUnico("SELECT Co_Pais_N FROM CB_PAIS WHERE Co_Pais = ?", {pais}).toString());
}

TEST(ErrosImportacao, MessageWrapsFrom75Characters) {
    // Fifteen repeats give 75 characters, the last a blank. Cut to 74 the text ends in "abcd" and
    // fits one line; with "x" added it ends in "abcdx", has 75 and goes to two.
    const QString palavra = "abcd ";
    const QString de74 = (palavra.repeated(15)).left(74);
    const QString de75 = (palavra.repeated(15)).left(74) + "x";
    EXPECT_EQ(QuebraMensagemImportacao(de74).size(), 1);
    EXPECT_EQ(QuebraMensagemImportacao(de75).size(), 2);
    // A word of 90 characters has no blank to break at, so the result is the one fixed text
    // instead of pieces of the word.
    EXPECT_EQ(QuebraMensagemImportacao(QString(90, 'x')), QStringList{PalavraExcedeLinha});
}

} // namespace
} // namespace zovi

namespace zovi {
namespace {

// The fixture's file imported back in place of the fixture declaration, after edits of its
// lines (each edit: the line's beginning, the column from 1, the new text).
class LeituraFichas : public LeituraRegistros {
protected:
    // The base fixture has already written a file, but these updates come after it, so the file is
    // written a second time and gravado replaced. The content being read is still the first file,
    // which is why later tests copy gravado into it before they use Posicao.
    void SetUp() override {
        LeituraRegistros::SetUp();
        // An identification that the R01 checks accept.
        Executa("UPDATE DECLARACAO SET In_IPI_Mensal = '0', In_IPI_Muda_Mes = 0, "
                "Da_Desenquadramento = '00000000', In_PisPasepCofinsRegimeCumulativo = '1', "
                "In_Isencao_Reducao = '0', In_Oper_Exterior_Pessoa = '1' WHERE In_Declaracao = ?",
                {declaracao});
        // Rows that the cross checks accept: the municipality of its state, establishments
        // without movement, an export without adjustment faults nor financial fields, a partner
        // who is a physical person.
        Executa("UPDATE DECLARACAO SET Co_UF_Logradouro = 'RO'");
        Executa("UPDATE IPI_APURACAO_SALDO SET In_Movimento = '2'");
        Executa("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Va_Preco_Medio_Praticado = ?, "
                "Va_Preco_Medio_Apurado = ?, Va_Taxa_Juros_Minimo = 0, Co_Natureza_CNC = '', "
                "Co_Moeda = '000'",
                {teste::Valor("40"), teste::Valor("41")});
        Executa("UPDATE PJ_DIRIGENTES_SOCIOS_TITULAR SET In_PF_PJ = '02', "
                "In_Qualificacao_Socio = '01'");
        QSqlQuery q = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {declaracao});
        q.next();
        // The updates changed only the table. The current declaration in memory is loaded again
        // from its row, so that the writer does not work from the old values; next must come
        // first, as the record is that of the row the query stands on.
        CarregaDeclaracaoCorrente(q.record());
        GravaArquivo();
        caixa.exibidas.clear();
    }

    // Column 0 removes the line.
    struct Edicao {
        QByteArray inicio;
        int coluna;
        QByteArray texto;
    };

    // Applies the edits in order, imports the result and leaves the new declaration's number in
    // nova. A second call in one test gives another number, and nova then means the later import.
    // The replacement question is checked and taken off the list, so Caixas shows only what came
    // after it.
    void ImportaGravado(const QList<Edicao> &edicoes = {}) {
        QByteArray bytes = gravado;
        for (const Edicao &e : edicoes) {
            // Posicao searches the content being read, so each edit is located in the bytes as the
            // edits before it left them. This matters once a line was removed and those after it
            // moved up.
            leitura.ConteudoImportacao = bytes;
            const int p = Posicao(e.inicio);
            ASSERT_GT(p, 0) << e.inicio.toStdString();
            if (e.coluna == 0)
                bytes.remove(p - 1, bytes.indexOf("\r\n", p - 1) - (p - 1) + 2);
            else
                bytes.replace(p - 1 + e.coluna - 1, e.texto.size(), e.texto);
        }
        // Answers the question about the declaration that already exists. It must be queued before
        // the import, which asks it while running.
        caixa.Responde(Caixa::RespSim);
        // As a file written with the edits would carry them, so that the records are read.
        Importa(teste::RefazValoresControle(bytes));
        nova = leitura.IdDeclaracaoImportada;
        ASSERT_FALSE(caixa.exibidas.isEmpty());
        EXPECT_TRUE(caixa.exibidas[0].texto.startsWith(QString::fromUtf8("Já existe")))
            << Caixas().join("\n").toStdString() << " " << leitura.DeclaracaoTemporaria << " "
            << Erros(leitura.DeclaracaoTemporaria).join("\n").toStdString();
        caixa.exibidas.removeFirst(); // the replacement question
        ASSERT_NE(nova, 0);
        ASSERT_NE(nova, declaracao);
    }

    QVariant Valor(const char *tabela, const char *coluna, const char *chave,
                   const QVariantList &valores) const {
        // The declaration is bound first because its mark stands first in the statement; the marks
        // of the key follow in the order of valores. Table, column and key become part of the
        // statement text, so only fixed names belong there.
        QVariantList v{nova};
        v.append(valores);
        return ValorUnico(
            QString("SELECT %1 FROM %2 WHERE In_Declaracao = ? AND %3").arg(coluna, tabela, chave),
            v);
    }

    // Number of the declaration made by the last import, 0 before there was one.
    qint64 nova = 0;
};

TEST_F(LeituraFichas, WrittenDeclarationImportsBackWithItsSheetValues) {
    ImportaGravado();
    // Sheets that the imported identification leaves out of the declaration (11, 23C, 37),
    // and the substitution flag "S" of sheets 32 and 34, which the reader refuses.
    const QStringList erros = Erros(nova);
    // The errors of the two expected kinds must add up to all of them, so an error of a third kind
    // fails the test without the full list being written here.
    EXPECT_EQ(erros.filter("|900020|").size() + erros.filter("|900240|").size(), erros.size())
        << erros.join("\n").toStdString();
    EXPECT_EQ(Caixas(), QStringList{MontaTextoMensagem(TextoMensagem("900005"))});
    const char *trimestre = "In_Trimestre = ? AND In_Coluna = 1";
    for (int t : {1, 2})
        EXPECT_EQ(Valor("PJ_IR_LUCRO_REAL", "Linha_01", trimestre, {t}).toLongLong(),
                  teste::Valor("1234.5"));
    EXPECT_EQ(Valor("PJ_IR_LUCRO_REAL", "Linha_01", trimestre, {3}).toLongLong(), 0);
    EXPECT_EQ(Valor("DECLARACAO", "No_Logradouro", "1 = 1", {}).toString().trimmed(),
              "RUA DAS FLORES");
    EXPECT_EQ(Valor("REPRESENTANTE_RESPONSAVEL", "Nu_CPF_Representante", "1 = 1", {}).toString(),
              "12345678909");
    EXPECT_EQ(RegDeclaracao.In_Declaracao, nova);
    // List sheets: new rows, numbered, children linked to the sequence their parent got.
    EXPECT_EQ(Valor("PJ_DIRIGENTES_SOCIOS_TITULAR", "N", "In_Ficha = '49'", {}).toInt(), 1);
    // The store gives the operation a new sequence on import. The counterparty is looked up by
    // that number, so the test fails if the child kept the number of the file or of the old
    // declaration.
    const QVariant operacao = Valor("TC_ENTRADAS_SAIDAS_EXTERIOR", "In_Seq_Ent_Sai", "1 = 1", {});
    EXPECT_EQ(
        Valor("TC_ENTRADAS_SAIDAS_EXTERIOR", "Qt_Remetentes_Destinatarios", "1 = 1", {}).toInt(),
        1);
    EXPECT_EQ(Valor("TC_ENTRADAS_SAIDAS_EXTERIOR", "Co_Produto_NCM", "1 = 1", {}).toString(),
              "09011110");
    EXPECT_EQ(ValorUnico("SELECT N || '/' || No_Empresa FROM TC_REMETENTES_DESTINATARIO_DIVISAS "
                         "WHERE In_Seq_Ent_Sai = ?",
                         {operacao})
                  .toString(),
              "1/IMPORTADORA ALFA");
    const QVariant empresa = Valor("LE_LUCROS_EXTERIOR", "In_Seq_Empresa", "1 = 1", {});
    EXPECT_EQ(ValorUnico("SELECT Linha_01 FROM LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO WHERE "
                         "In_Seq_Empresa = ?",
                         {empresa})
                  .toLongLong(),
              teste::Valor("800"));
    // Excise tax: each establishment with its children, numbered from 1 per establishment.
    QSqlQuery q = Executa("SELECT In_Seq_Estabelecimento, Nu_CNPJ_Estabelecimento, "
                          "In_Cria_IPI_Meses FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? "
                          "ORDER BY In_Seq_Estabelecimento",
                          {nova});
    QStringList estabelecimentos;
    while (q.next()) {
        const QVariant seq = q.value(0);
        estabelecimentos.append(q.value(1).toString() + " " + q.value(2).toString());
        // The fixture gives its two establishments different amounts, so rows attached to the
        // wrong parent would show.
        const QString base = q.value(1).toString() == "000262" ? "700" : "500";
        SCOPED_TRACE(base.toStdString());
        EXPECT_EQ(ValorUnico("SELECT group_concat(In_Periodo || ':' || Linha_04 || ':' || "
                             "In_Credor_Devedor, ' ') FROM IPI_APURACAO_SALDO WHERE "
                             "In_Seq_Estabelecimento = ?",
                             {seq})
                      .toString(),
                  QString("01:%1:1 02:%1:1").arg(-teste::Valor(base.toLatin1())));
        EXPECT_EQ(ValorUnico("SELECT group_concat(In_Ficha || '/' || In_Trimestre || '/' || "
                             "In_Coluna, ' ') FROM IPI_CREDITOS_DEBITOS WHERE "
                             "In_Seq_Estabelecimento = ? AND Linha_01 = ?",
                             {seq, teste::Valor(base.toLatin1())})
                      .toString(),
                  "30/4/2 31/4/2");
        EXPECT_EQ(ValorUnico("SELECT group_concat(In_Ficha || ':' || N, ' ') FROM "
                             "IPI_ENTRADAS_SAIDAS_MERC_INS WHERE "
                             "In_Seq_Estabelecimento = ?",
                             {seq})
                      .toString(),
                  "33:1 35:1");
    }
    EXPECT_EQ(estabelecimentos.size(), 2) << estabelecimentos.join(",").toStdString();
    for (const QString &e : estabelecimentos)
        EXPECT_TRUE(e.endsWith(" 111111111111")) << e.toStdString();
    // Every stored record keeps its key; the rows are updated, never added.
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM PJ_IR_LUCRO_REAL WHERE In_Declaracao = ? AND "
                         "In_Trimestre = 1 AND In_Coluna = 1",
                         {nova})
                  .toInt(),
              1);
}

// A record whose reading fails after it stored its rows (an operation and its counterparty,
// then the store not ready): Retry undoes those rows and reads the record once more, and the
// records after it keep their numbers.
TEST_F(LeituraFichas, RetryAfterAFailedRecordReadsItAgainWithoutItsFirstRows) {
    // Counts through the operations of the declaration, as the counterparties are tied to an
    // operation. The number nova is read at each call, so after the second import the same lambda
    // counts the rows of that import.
    const auto linhas = [this](const char *tabela) {
        return ValorUnico(QString("SELECT count(*) FROM %1 WHERE In_Seq_Ent_Sai IN (SELECT "
                                  "In_Seq_Ent_Sai FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE "
                                  "In_Declaracao = ?)")
                              .arg(tabela),
                          {nova})
            .toInt();
    };
    // The keys kept of the records, in their order.
    const auto chaves = [this] {
        // Row order is the order of storing, so the comparison at the end also shows a key that
        // was kept twice or moved.
        QStringList c;
        QSqlQuery q = Executa("SELECT Co_Chave FROM Chaves_TXT WHERE In_Declaracao = ? ORDER BY "
                              "rowid",
                              {nova});
        while (q.next())
            c.append(q.value(0).toString());
        return c;
    };
    // A first import without any failure gives the errors, keys and row counts that the import
    // with the failure must reach again.
    ImportaGravado();
    const QStringList erros = Erros(nova);
    const QStringList chavesLidas = chaves();
    ASSERT_FALSE(chavesLidas.isEmpty());
    const int operacoes = linhas("TC_ENTRADAS_SAIDAS_EXTERIOR");
    const int contrapartes = linhas("TC_REMETENTES_DESTINATARIO_DIVISAS");
    ASSERT_EQ(operacoes, 1);
    ASSERT_EQ(contrapartes, 1);

    int leituras = 0;
    // Takes the place of the R39 reader. It lets the real one store the operation and its
    // counterparties, and only then throws, on the first run alone: there are rows to undo at that
    // moment.
    DefineLeitorRegistro("R39", [&](LeituraEmCurso &leitura, int &indice) {
        LerFicha39_40(leitura, indice);
        if (++leituras == 1)
            throw ErroZovi(Erro::DiscoNaoPronto, QString::fromUtf8("Disco não pronto"));
    });
    caixa.exibidas.clear();
    ImportaGravado();
    // Puts the usual reader back. The replacement holds a reference to a local counter and must
    // not outlive this test.
    DefineLeitorRegistro("R39", {});
    EXPECT_EQ(leituras, 2);
    ASSERT_EQ(caixa.exibidas.size(), 2); // the failure's box (Retry), then the import's end
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::RepeteCancela | Caixa::Pergunta);
    EXPECT_EQ(Caixas().last(), MontaTextoMensagem(TextoMensagem("900005")));
    EXPECT_EQ(linhas("TC_ENTRADAS_SAIDAS_EXTERIOR"), operacoes);
    EXPECT_EQ(linhas("TC_REMETENTES_DESTINATARIO_DIVISAS"), contrapartes);
    EXPECT_EQ(Erros(nova), erros);
    // The undoing must cover the keys as well. A key left from the failed run would make the
    // second reading of the same R39 a repetition, and it would be refused.
    EXPECT_EQ(chaves(), chavesLidas);
}

TEST_F(LeituraFichas, RefusedPeriodRecordLeavesItsRowAndTheNextAreRead) {
    // An amount with a letter refuses the R12 of quarter 1, whose row keeps its blank values;
    // the records after it are read.
    const LeiauteFicha leiaute = *SQLDicFichasDicLinhas("12A");
    const LinhaLeiaute &campo = leiaute.linhas[1];
    // The field is filled with letters over its full width. One bad field refuses the whole
    // record, so Linha_01 of quarter 1 is 0 and not 1234.5, while quarter 2, on the next record,
    // has its amount.
    ImportaGravado({{"R12 01", campo.Nu_Pos_Inicial, QByteArray(campo.Nu_Tamanho, 'A')}});
    const char *trimestre = "In_Trimestre = ? AND In_Coluna = 1";
    EXPECT_EQ(Valor("PJ_IR_LUCRO_REAL", "Linha_01", trimestre, {1}).toLongLong(), 0);
    EXPECT_EQ(Valor("PJ_IR_LUCRO_REAL", "Linha_01", trimestre, {2}).toLongLong(),
              teste::Valor("1234.5"));
    const QStringList erros = Erros(nova).filter("|R12|");
    ASSERT_EQ(erros.size(), 1) << Erros(nova).join("\n").toStdString();
    EXPECT_TRUE(erros[0].endsWith("|900240|4")) << erros[0].toStdString();
    EXPECT_EQ(
        ValorUnico("SELECT count(*) FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?", {nova})
            .toInt(),
        2);
}

TEST_F(LeituraFichas, NcmOfZerosIsStoredEmptyAndACompanyWithoutResultGetsABlankRow) {
    // Posicao looks in the content being read, which still holds the file of the base fixture, so
    // the newer bytes must be put there first.
    leitura.ConteudoImportacao = gravado;
    const int linha39 = Posicao("R39 ");
    // Column of the code within its line: the distance between the two indexes, plus one. Found 30
    // bytes after the line's start, the code is in column 31.
    const int ncm = int(gravado.indexOf("09011110", linha39 - 1)) - (linha39 - 1) + 1;
    // The second edit removes the R44 altogether. The company of the R43 before it must still end
    // with one result row, holding blank amounts.
    ImportaGravado({{"R39 ", ncm, "00000000"}, {"R44 ", 0, {}}});
    EXPECT_TRUE(
        Valor("TC_ENTRADAS_SAIDAS_EXTERIOR", "Co_Produto_NCM", "1 = 1", {}).toString().isEmpty());
    const QVariant empresa = Valor("LE_LUCROS_EXTERIOR", "In_Seq_Empresa", "1 = 1", {});
    EXPECT_EQ(ValorUnico("SELECT count(*) FROM LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO WHERE "
                         "In_Seq_Empresa = ?",
                         {empresa})
                  .toInt(),
              1);
    EXPECT_EQ(Valor("LE_LUCROS_EXTERIOR", "Va_Lucro_Liquido_Per_Base", "1 = 1", {}).toLongLong(),
              0);
}

// An R44 refused by its cross checks leaves the company not stored: a later valid R44 of the
// same company is dropped and its sheet-44 row stays blank.
TEST_F(LeituraFichas, AValidR44AfterARefusedOneIsDropped) {
    leitura.ConteudoImportacao = gravado;
    const int p = Posicao("R44 ");
    ASSERT_GT(p, 0);
    // The line is taken with its line break, so that the copy put in after it is a complete line.
    // Both records have the same key, which is allowed here because the first is refused and its
    // key not kept.
    const QByteArray linha = gravado.mid(p - 1, gravado.indexOf("\r\n", p - 1) - (p - 1) + 2);
    QByteArray bytes = gravado;
    bytes.insert(p - 1 + linha.size(), linha);
    gravado = bytes;
    // The first R44 read fails a rule that refuses it; the second passes.
    int execucoes = 0;
    QList<RegraCruzada> &regras = RegrasCruzadas()["44"];
    // True means that the rule is broken. The rule is put at the head of the list, so it runs on
    // each R44 that reaches the cross checks, and the counter tells how many did.
    regras.prepend(Regra("900685", 8, [&](const LinhaCritica &) { return ++execucoes == 1; }));
    ImportaGravado();
    // The rule table is shared and the rule refers to a local counter, so it is taken out before
    // anything else of the sheet can be checked.
    regras.removeFirst();
    // One run only: the second R44 was dropped before the cross checks, not refused by them, which
    // is also why there is a single error of that type.
    EXPECT_EQ(execucoes, 1);
    EXPECT_EQ(Erros(nova).filter("|R44|").size(), 1) << Erros(nova).join("\n").toStdString();
    const QVariant empresa = Valor("LE_LUCROS_EXTERIOR", "In_Seq_Empresa", "1 = 1", {});
    EXPECT_EQ(ValorUnico("SELECT count(*) || '/' || total(Linha_01) FROM "
                         "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO WHERE In_Seq_Empresa = ?",
                         {empresa})
                  .toString(),
              "1/0.0");
    EXPECT_EQ(Valor("LE_LUCROS_EXTERIOR", "Va_Lucro_Liquido_Per_Base", "1 = 1", {}).toLongLong(),
              0);
}

TEST_F(LeituraFichas, FiveChildrenOfWhichOneFailsAreNumberedOneToFour) {
    leitura.ConteudoImportacao = gravado;
    const int p = Posicao("R40 ");
    const QByteArray linha = gravado.mid(p - 1, gravado.indexOf("\r\n", p - 1) - (p - 1) + 2);
    const int nome = int(linha.indexOf("IMPORTADORA ALFA")) + 1;
    ASSERT_GT(nome, 0);
    QByteArray filhos;
    // Each child its own sequence in columns 5 to 8, the third with a character the file refuses.
    int sequencia = 0;
    for (const char *n : {"A", "B", "*", "D", "E"}) {
        QByteArray l = linha;
        // The name has 16 characters, so the letter goes into the 17th, where a blank stood. The
        // query at the end reads the same place to tell the children apart.
        l.replace(nome - 1 + 16, 1, n);
        // Without a number of its own, each child after the first would be refused as a repeated
        // key.
        l.replace(4, 4, QByteArray::number(++sequencia).rightJustified(4, '0'));
        filhos += l;
    }
    QByteArray bytes = gravado;
    bytes.replace(p - 1, linha.size(), filhos);
    gravado = bytes;
    ImportaGravado();
    const QVariant operacao = Valor("TC_ENTRADAS_SAIDAS_EXTERIOR", "In_Seq_Ent_Sai", "1 = 1", {});
    EXPECT_EQ(ValorUnico("SELECT group_concat(N || substr(No_Empresa, 17, 1), ' ') FROM "
                         "TC_REMETENTES_DESTINATARIO_DIVISAS WHERE In_Seq_Ent_Sai = ?",
                         {operacao})
                  .toString(),
              "1A 2B 3D 4E");
    EXPECT_EQ(
        Valor("TC_ENTRADAS_SAIDAS_EXTERIOR", "Qt_Remetentes_Destinatarios", "1 = 1", {}).toInt(),
        4);
    EXPECT_EQ(Erros(nova).filter("|R40|").size(), 1) << Erros(nova).join("\n").toStdString();
}

// Partners numbered by the stored rows only; a CPF stored earlier is a repetition.
TEST_F(LeituraFichas, PartnersAreNumberedByTheStoredRowsAndARepeatedCpfIsRefused) {
    leitura.ConteudoImportacao = gravado;
    const int p = Posicao("R49 ");
    const QByteArray linha = gravado.mid(p - 1, gravado.indexOf("\r\n", p - 1) - (p - 1) + 2);
    const int cpf = int(linha.indexOf("12345678909")) + 1;
    ASSERT_GT(cpf, 0);
    const LeiauteFicha leiaute = *SQLDicFichasDicLinhas("49");
    int qualificacao = 0;
    // The position is taken from the layout, as the two digits of the qualification would be found
    // in many places of the line.
    for (const LinhaLeiaute &l : leiaute.linhas)
        if (l.Nu_Ordem_Layout == 11)
            qualificacao = l.Nu_Pos_Inicial;
    QByteArray socios;
    int sequencia = 0;
    // The second is a company's qualification, the third repeats the first.
    for (const auto &[numero, qualif] :
         QList<QPair<QByteArray, QByteArray>>{{"12345678909", "01"},
                                              {"98765432100", "03"},
                                              {"12345678909", "01"},
                                              {"11144477735", "01"}}) {
        QByteArray l = linha;
        l.replace(cpf - 1, 11, numero);
        l.replace(qualificacao - 1, 2, qualif);
        l.replace(4, 4, QByteArray::number(++sequencia).rightJustified(4, '0'));
        socios += l;
    }
    QByteArray bytes = gravado;
    bytes.replace(p - 1, linha.size(), socios);
    gravado = bytes;
    ImportaGravado();
    EXPECT_EQ(ValorUnico("SELECT group_concat(N || '/' || Nu_CPF_CNPJ, ' ') FROM "
                         "PJ_DIRIGENTES_SOCIOS_TITULAR WHERE In_Declaracao = ? AND "
                         "In_Ficha = '49' ORDER BY N",
                         {nova})
                  .toString(),
              "1/12345678909 2/11144477735");
    const QStringList erros = Erros(nova).filter("|R49|");
    ASSERT_EQ(erros.size(), 2) << Erros(nova).join("\n").toStdString();
    // Errors stand in file order: first the qualification, order 11, of the second line, then the
    // CPF, order 09, of the third.
    EXPECT_TRUE(erros[0].endsWith("|11|900965|4")) << erros[0].toStdString();
    EXPECT_TRUE(erros[1].endsWith("|09|900990|4")) << erros[1].toStdString();
}

TEST_F(LeituraFichas, ChildrenOfARefusedEstablishmentAreEachRefused) {
    leitura.ConteudoImportacao = gravado;
    const int primeiro = Posicao("R28 ");
    const int segundo = Posicao("R28 ", 2);
    // The bytes from the first R28 up to the second hold the parent and its children, one line
    // break each; taking off the parent's own leaves the children.
    const int filhos = int(gravado.mid(primeiro - 1, segundo - primeiro).count("\r\n")) - 1;
    const int atividade = int(gravado.indexOf("0111202", primeiro - 1)) - (primeiro - 1) + 1;
    // The activity code is replaced by letters and refuses the parent. Its children have no
    // establishment to belong to, so each gets error 900795 of its own, and only the second
    // establishment is stored.
    ImportaGravado({{"R28 ", atividade, "ABCDEFG"}});
    const QStringList erros = Erros(nova);
    EXPECT_EQ(erros.filter("|900795|").size(), filhos) << erros.join("\n").toStdString();
    EXPECT_EQ(erros.filter("|R28|").size(), 1) << erros.join("\n").toStdString();
    EXPECT_EQ(
        ValorUnico("SELECT count(*) FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?", {nova})
            .toInt(),
        1);
}

// Two records of sheet 56A fill its one row, the second overwriting the first, with no
// duplicate-key error.
TEST_F(LeituraFichas, TwoRecordsOfSheet56AFillItsOneRow) {
    const LeiauteFicha leiaute = *SQLDicFichasDicLinhas("56A");
    // Has the writer's own routine build the record text, so the test does not depend on field
    // positions. The amounts are given as stored, in ten-thousandths.
    const auto registro = [&](qint64 linha01, qint64 linha02) {
        RegistroTabela linha = NovaLinhaImportada(leiaute.No_Tabela);
        DefineValorColuna(linha, "In_Declaracao", declaracao);
        DefineValorColuna(linha, "In_Trimestre", 4);
        DefineValorColuna(linha, "In_Coluna", 1);
        for (int nn = 1; nn <= 18; ++nn)
            DefineValorColuna(linha, QString("Linha_%1").arg(nn, 2, 10, QChar('0')), 0);
        DefineValorColuna(linha, "Linha_01", linha01);
        DefineValorColuna(linha, "Linha_02", linha02);
        const QString texto = Monta_REG_OVN("56A", linha, QString(), 1);
        EXPECT_FALSE(texto.isEmpty());
        // The record size of the layout includes the line break, so the text is filled up to two
        // characters less before the break is added. A line of another length would be refused.
        return texto.leftJustified(leiaute.Nu_Tamanho_Registro - 2, '0').toLatin1() + "\r\n";
    };
    const QByteArray registros =
        registro(teste::Valor("100"), teste::Valor("5")) + registro(teste::Valor("200"), 0);
    // The records go in just before the closing T9 line. If that were not found, the search would
    // give -1 and the sum 1, which the next check catches.
    const qsizetype trailer = gravado.indexOf("\r\nT9") + 2;
    ASSERT_GT(trailer, 2);
    gravado.insert(trailer, registros);
    ImportaGravado();
    EXPECT_EQ(Erros(nova).filter("|R56|"), QStringList{});
    EXPECT_EQ(Valor(leiaute.No_Tabela.toLatin1().constData(), "Linha_01 || '/' || Linha_02",
                    "In_Trimestre = 4 AND In_Coluna = 1", {})
                  .toString(),
              QString("%1/0").arg(teste::Valor("200")));
}

// A whole number of a digits field (the employees of sheet 56A) is stored in its money column
// as that many units, not as ten-thousandths.
TEST_F(LeituraFichas, DigitsFieldInAMoneyColumnKeepsItsUnits) {
    const LeiauteFicha leiaute = *SQLDicFichasDicLinhas("56A");
    RegistroTabela linha = NovaLinhaImportada(leiaute.No_Tabela);
    DefineValorColuna(linha, "In_Declaracao", declaracao);
    DefineValorColuna(linha, "In_Trimestre", 4);
    DefineValorColuna(linha, "In_Coluna", 1);
    for (int nn = 1; nn <= 15; ++nn)
        DefineValorColuna(linha, QString("Linha_%1").arg(nn, 2, 10, QChar('0')), 0);
    // 14104 is stored as 141040000 and must come back so. Taken over without scaling, it would be
    // read as 1.4104.
    DefineValorColuna(linha, "Linha_14", teste::Valor("14104"));
    DefineValorColuna(linha, "Linha_15", teste::Valor("37"));
    const QString texto = Monta_REG_OVN("56A", linha, QString(), 1);
    ASSERT_FALSE(texto.isEmpty());
    const qsizetype trailer = gravado.indexOf("\r\nT9") + 2;
    ASSERT_GT(trailer, 2);
    gravado.insert(trailer,
                   texto.leftJustified(leiaute.Nu_Tamanho_Registro - 2, '0').toLatin1() + "\r\n");
    ImportaGravado();
    EXPECT_EQ(Erros(nova).filter("|R56|"), QStringList{});
    EXPECT_EQ(Valor(leiaute.No_Tabela.toLatin1().constData(), "Linha_14 || '/' || Linha_15",
                    "In_Trimestre = 4 AND In_Coluna = 1", {})
                  .toString(),
              QString("%1/%2").arg(teste::Valor("14104")).arg(teste::Valor("37")));
}

// The balance of sheet 29 is debits less credits less the previous credit: its size, and "2"
// when due, "1" when a credit, "0" when none.
TEST_F(LeituraFichas, ExciseTaxBalanceByCase) {
    const LeiauteFicha leiaute = *SQLDicFichasDicLinhas("29");
    QHash<int, int> posicao;
    for (const LinhaLeiaute &l : leiaute.linhas)
        posicao[l.Nu_Ordem_Layout] = l.Nu_Pos_Inicial;
    // An amount as the file carries it, in hundredths over 14 digits: 100 becomes 00000000010000.
    const auto quantia = [](int reais) {
        return QByteArray::number(reais * 100).rightJustified(14, '0');
    };
    QByteArray bytes = gravado;
    // Set once, before the loop, and not again after each change: the replacements keep the
    // length, so positions found in the unedited content also hold in bytes.
    leitura.ConteudoImportacao = bytes;
    int ocorrencia = 0;
    // Lines 01 to 03, with movement: the first establishment's two periods, then the second's
    // first; its second period keeps the file's values.
    for (const int debitos : {500, 200, 350}) {
        const int p = Posicao("R29 ", ++ocorrencia) - 1;
        // Posicao answers -1 when the record is missing, which becomes -2 here.
        ASSERT_GE(p, 0);
        bytes.replace(p + posicao[9] - 1, 1, "1");
        bytes.replace(p + posicao[10] - 1, 14, quantia(100));
        bytes.replace(p + posicao[11] - 1, 14, quantia(debitos));
        bytes.replace(p + posicao[12] - 1, 14, quantia(250));
    }
    gravado = bytes;
    ImportaGravado();
    EXPECT_EQ(Erros(nova).filter("|R29|"), QStringList{});
    QStringList saldos = ValorUnico("SELECT group_concat(s.Linha_04 || ':' || "
                                    "s.In_Credor_Devedor, ' ') FROM IPI_APURACAO_SALDO s JOIN "
                                    "IPI_ESTABELECIMENTOS e ON e.In_Seq_Estabelecimento = "
                                    "s.In_Seq_Estabelecimento WHERE e.In_Declaracao = ?",
                                    {nova})
                             .toString()
                             .split(' ');
    ASSERT_EQ(saldos.size(), 4);
    // Signed as the sheet's Ok stores it: a creditor balance below zero.
    EXPECT_TRUE(saldos.removeOne(QString("%1:1").arg(-teste::Valor("150"))));
    EXPECT_TRUE(saldos.removeOne(QString("%1:2").arg(teste::Valor("150"))));
    EXPECT_TRUE(saldos.removeOne("0:0"));
    // The untouched record: a previous credit alone.
    EXPECT_TRUE(saldos.value(0).endsWith(":1")) << saldos.join(" ").toStdString();
}

TEST(LeituraFichaIPI, MonthsOfTheEstablishmentsPeriod) {
    // Each text is a day and a month: from 1 April to 30 September the months 4 to 9 are on. A
    // month begun in its middle counts too, as 15 December does in the last case.
    EXPECT_EQ(MesesEstabelecimentoIPI("0104", "3009"), "000111111000");
    EXPECT_EQ(MesesEstabelecimentoIPI("0101", "3112"), "111111111111");
    EXPECT_EQ(MesesEstabelecimentoIPI("1512", "3112"), "000000000001");
}

TEST_F(LeituraFichas, R02WhoseMappingFailsIsNotStoredAndReloadsTheDeclaration) {
    const LeiauteFicha leiaute = *SQLDicFichasDicLinhas("02");
    int posicao = 0;
    for (const LinhaLeiaute &l : leiaute.linhas)
        if (l.Nu_Ordem_Layout == 14)
            posicao = l.Nu_Pos_Inicial;
    ImportaGravado({{"R02 ", posicao, "S'"}});
    // The record is refused as the third line of the file. The street stays empty, so none of its
    // fields were stored, not just the faulty one. The R03 after it is read as usual.
    EXPECT_EQ(Erros(nova).filter("|R02|"), QStringList{"00003|R02|14|900240|4"});
    EXPECT_EQ(Caixas().filter("R02"), QStringList{});
    EXPECT_TRUE(Valor("DECLARACAO", "No_Logradouro", "1 = 1", {}).toString().trimmed().isEmpty());
    EXPECT_EQ(RegDeclaracao.In_Declaracao, nova);
    EXPECT_EQ(Valor("REPRESENTANTE_RESPONSAVEL", "Nu_CPF_Representante", "1 = 1", {}).toString(),
              "12345678909");
}

} // namespace
} // namespace zovi

namespace zovi {
namespace {

// A row of a sheet given column by column, through the cross checks of the sheet.
class RegrasCruzadas : public LeituraRegistros {
protected:
    // Builds the row in memory and runs only the cross checks, with no file and no domain check.
    // Columns not given stay Null, which the rules let pass, so a case lists just what matters.
    // Errors of the case before are deleted first.
    QStringList Critica(const QString &ficha, const QList<QPair<QString, QVariant>> &colunas) {
        Executa("DELETE FROM ERRO_PENDENCIA");
        leitura.RsDicLayout = SQLDicFichasDicLinhas(ficha);
        EXPECT_TRUE(leitura.RsDicLayout.has_value());
        RegistroTabela linha = NovaLinhaImportada(leitura.RsDicLayout->No_Tabela);
        for (const auto &[coluna, valor] : colunas)
            DefineValorColuna(linha, coluna, valor);
        leitura.RegistroValido = true;
        // Any number would do; 7 makes the expected errors begin with 00007 and shows that the
        // checks take the sequence from the reading.
        leitura.SequenciaRegistro = 7;
        Criticas_Cruzadas(leitura, ficha, linha);
        QStringList erros = ErrosDaDeclaracao();
        // The two signs must agree: the checks may neither refuse a record without an error row
        // nor write one and leave the record valid.
        EXPECT_EQ(leitura.RegistroValido, erros.isEmpty());
        return erros;
    }
};

// One row for the cross checks and the errors it must give, in the order of the rules. An empty
// list means that the record is accepted.
struct CasoRegra {
    const char *nome;
    const char *situacao;
    const char *ficha;
    QList<QPair<QString, QVariant>> colunas;
    QStringList erros;
};

TEST_F(RegrasCruzadas, ResultAndIncomeTaxSheets) {
    const qint64 um = teste::Valor("1");
    // The order in an error is that of the layout: on sheet 12A Linha_17 is order 24 and Linha_18
    // order 25. With both filled one finding comes, under the first, because they belong to one
    // rule; Linha_17 with Linha_19 break two rules and give two rows.
    const QList<CasoRegra> casos = {
        {"12 quarterly, lines 17 and 18: one finding",
         "0",
         "12A",
         {{"In_Trimestre", 1}, {"In_Coluna", 1}, {"Linha_17", um}, {"Linha_18", um}},
         {"00007|R12|24|900650|2"}},
        {"12 line 18 alone",
         "0",
         "12A",
         {{"In_Trimestre", 4}, {"In_Coluna", 1}, {"Linha_17", 0}, {"Linha_18", um}},
         {"00007|R12|25|900650|2"}},
        {"two broken rules, two rows",
         "0",
         "12A",
         {{"In_Trimestre", 2}, {"In_Coluna", 1}, {"Linha_17", um}, {"Linha_19", um}},
         {"00007|R12|24|900650|2", "00007|R12|26|900655|2"}},
        {"16 line 04 in month 9",
         "0",
         "16",
         {{"In_Mes", 9}, {"Linha_04", um}},
         {"00007|R16|12|900635|2"}},
        {"16 line 04 in month 10", "0", "16", {{"In_Mes", 10}, {"Linha_04", um}}, {}},
        {"special situation: no period findings",
         "1",
         "16",
         {{"In_Mes", 3}, {"Linha_04", um}, {"Linha_11", um}},
         {}},
        {"special situation on 17",
         "1",
         "17",
         {{"In_Trimestre", 1}, {"In_Coluna", 3}, {"Linha_38", um}, {"Linha_50", um}},
         {}},
        {"17 normal, column 3: no walk finding",
         "0",
         "17",
         {{"In_Trimestre", 1}, {"In_Coluna", 3}, {"Linha_38", um}},
         {"00007|R17|45|900620|2"}},
        {"17 column 1: the walk finds order 38",
         "0",
         "17",
         {{"In_Trimestre", 4}, {"In_Coluna", 1}, {"Linha_31", um}},
         {"00007|R17|38|900230|2"}},
        {"Null passes every test", "0", "12A", {{"In_Trimestre", 1}, {"In_Coluna", 1}}, {}},
        {"sheet without rules", "0", "05A", {{"In_Trimestre", 1}, {"Linha_01", um}}, {}},
    };
    for (const CasoRegra &c : casos) {
        SCOPED_TRACE(c.nome);
        // The rules read the current declaration and Critica does not set it, so each case sets
        // these fields before the call.
        RegDeclaracao.In_Situacao_Declaracao = c.situacao;
        RegDeclaracao.In_Forma_Apuracao = "2";
        RegDeclaracao.In_Qualificacao_PJ = "1";
        EXPECT_EQ(Critica(c.ficha, c.colunas), c.erros);
    }
}

TEST_F(RegrasCruzadas, PisPasepAndCofinsSheets) {
    const qint64 um = teste::Valor("1");
    // Three lines that three different rules look at, under orders 9, 10 and 36. The month alone
    // then decides which are findings: all three in month 3, the last two in month 4, none in
    // month 8.
    const QList<QPair<QString, QVariant>> bebidas = {
        {"Linha_02", um}, {"Linha_03", um}, {"Linha_29", um}};
    const auto mes = [&](int m) {
        // Works on a copy, so that the month of one case is not carried into the next.
        auto colunas = bebidas;
        colunas.append({"In_Mes", m});
        return colunas;
    };
    QList<CasoRegra> casos = {
        {"23G month 3: all three walks",
         "1",
         "23G",
         mes(3),
         {"00007|R23|09|900610|2", "00007|R23|10|900615|2", "00007|R23|36|900645|2"}},
        {"23G month 4", "1", "23G", mes(4), {"00007|R23|10|900615|2", "00007|R23|36|900645|2"}},
        {"23G month 8", "1", "23G", mes(8), {}},
        {"qualification 4: not 23", "4", "23G", mes(3), {}},
        {"qualification 4: 22 applies",
         "4",
         "22A",
         {{"In_Mes", 7}, {"Linha_40", um}},
         {"00007|R22|47|900645|2"}},
    };
    // A rule of each other sheet: one line before the rule's month, found under its field.
    const auto linha = [&](const char *l, int m) {
        return QList<QPair<QString, QVariant>>{{l, um}, {"In_Mes", m}};
    };
    casos.append({
        {"20 line 16 in April", "1", "20", linha("Linha_16", 4), {"00007|R20|23|900615|2"}},
        {"20 line 16 in May", "1", "20", linha("Linha_16", 5), {}},
        {"24 line 21 in April", "1", "24", linha("Linha_21", 4), {"00007|R24|28|900615|2"}},
        {"21 line 44 in July", "1", "21", linha("Linha_44", 7), {"00007|R21|51|900645|2"}},
        {"25 line 42 in July", "1", "25", linha("Linha_42", 7), {"00007|R25|49|900645|2"}},
        {"26A line 38 in July", "1", "26A", linha("Linha_38", 7), {"00007|R26|45|900645|2"}},
        {"23A line 03 in April", "1", "23A", linha("Linha_03", 4), {"00007|R23|10|900615|2"}},
        {"23B line 04 in April", "1", "23B", linha("Linha_04", 4), {"00007|R23|11|900615|2"}},
        {"23C line 03 in April", "1", "23C", linha("Linha_03", 4), {"00007|R23|10|900615|2"}},
        {"23D line 05 in April", "1", "23D", linha("Linha_05", 4), {"00007|R23|12|900615|2"}},
        {"23E line 06 in April", "1", "23E", linha("Linha_06", 4), {"00007|R23|13|900615|2"}},
        {"23H line 22 in April", "1", "23H", linha("Linha_22", 4), {"00007|R23|29|900615|2"}},
        {"23H line 10 in July", "1", "23H", linha("Linha_10", 7), {"00007|R23|17|900645|2"}},
        {"23J line 03 in July", "1", "23J", linha("Linha_03", 7), {"00007|R23|10|900645|2"}},
        {"27A line 03 in April", "1", "27A", linha("Linha_03", 4), {"00007|R27|10|900615|2"}},
        {"27J has no rules", "1", "27J", linha("Linha_03", 7), {}},
    });
    for (const CasoRegra &c : casos) {
        SCOPED_TRACE(c.nome);
        RegDeclaracao.In_Qualificacao_PJ = c.situacao; // here the qualification
        RegDeclaracao.In_Forma_Tributacao = "1";
        RegDeclaracao.In_Bebidas = "1";
        // Pointers to members let one loop set the seven product fields. They are on for all
        // cases, as the beverages are, so the cases differ only in sheet, qualification, month and
        // lines.
        for (auto produto :
             {&TypeDeclaracao::In_Combustiveis, &TypeDeclaracao::In_Produtos_Farmaceuticos,
              &TypeDeclaracao::In_Perfumaria, &TypeDeclaracao::In_Maquinas_Agricolas,
              &TypeDeclaracao::In_Pneumaticos, &TypeDeclaracao::In_Embalagens,
              &TypeDeclaracao::In_Papel})
            RegDeclaracao.*produto = "1";
        EXPECT_EQ(Critica(c.ficha, c.colunas), c.erros);
    }
}

// The walks pair field j of the row with the layout line at their position: the table's
// columns must follow the layout's lines.
TEST_F(RegrasCruzadas, WalkedColumnsFollowTheLayout) {
    for (const char *ficha : {"06A", "06AR", "06B", "06C", "07",  "07R", "17",  "17R", "20",
                              "24",  "23A",  "23B", "23C", "23D", "23E", "23G", "23H", "23J",
                              "27A", "27B",  "27C", "27D", "27E", "27G", "27H"}) {
        SCOPED_TRACE(ficha);
        leitura.RsDicLayout = SQLDicFichasDicLinhas(ficha);
        ASSERT_TRUE(leitura.RsDicLayout.has_value());
        const RegistroTabela linha = NovaLinhaImportada(leitura.RsDicLayout->No_Tabela);
        const QString codigo = ficha;
        const LinhaCritica x{codigo, linha, nullptr, &*leitura.RsDicLayout};
        int j = leitura.RsDicLayout->Nu_Pri_Cpo_Tabela;
        int passos = 0;
        // The walk hands over each value with its layout order, while j counts the table's columns
        // beside it. With a first order of 8, order 9 must meet the column linha_02. A column
        // added or moved in the table would make a finding name the wrong field.
        x.Caminha([&](const QVariant &, int ordem) {
            EXPECT_EQ(
                linha.colunas->at(j).nome.toLower(),
                QString("linha_%1")
                    .arg(ordem - leitura.RsDicLayout->Nu_Pri_Cpo_Layout + 1, 2, 10, QChar('0')))
                << ordem;
            ++j;
            ++passos;
        });
        // A walk that visits nothing would make no comparison and pass, so at least one step is
        // required of each sheet.
        EXPECT_GT(passos, 0);
    }
}

} // namespace
} // namespace zovi
