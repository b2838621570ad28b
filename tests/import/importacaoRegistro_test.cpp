#include "delivery/gravacaoDeclaracao.h"
#include "delivery/leiauteFichas.h"
#include "delivery/registrosFichas.h"
#include "delivery/valoresControle.h"
#include "import/checks/criticaDominio.h"
#include "import/errosImportacao.h"
#include "import/estadoLeitura.h"
#include "import/records/chavesRegistros.h"
#include "import/records/importacaoRegistro.h"
#include "import/records/leituraRegistros.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/mensagens.h"
#include "store/pendencias.h"
#include "support/declaracaoArquivoTeste.h"
#include "support/importacaoTeste.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlQuery>

namespace zovi {
namespace {

class DialogoTeste : public DialogoGravacao, public Progresso {
public:
    QString UnidadeEscolhida() const override { return "C: [Disco local]"; }
    void MostraDestino(const QString &) override {}
    Progresso &ProgressoGravacao() override { return *this; }
    void DefineLegenda(const QString &) override {}
    void DefineValor(int) override {}
};

// The fixture declaration of the file writer, its file loaded for reading.
class LeituraRegistros : public teste::TesteImportacao {
protected:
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
        Executa("UPDATE PJ_IR_LUCRO_REAL SET Linha_21 = ?", {teste::Valor("45.6")});
        DialogoTeste dialogo;
        ASSERT_TRUE(GravarDisqueteOVN(dialogo));
        QFile arquivo(QDir(DiretorioPrograma)
                          .filePath(QString(PastaDeclaracoesGravadas) + "/" +
                                    NomeArquivoDeclaracao().chopped(4) + "/" +
                                    NomeArquivoDeclaracao()));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << arquivo.fileName().toStdString();
        gravado = arquivo.readAll();
        caixa.exibidas.clear();
        RegDeclaracao.In_Trimestres_Periodo = "1111";
        RegDeclaracao.In_Meses_Periodo = "111111111111";
        Recarrega();
    }

    void Recarrega() {
        ConteudoImportacao = gravado;
        FimArquivoImportacao = false;
        SequenciaRegistro = 0;
        Executa("DELETE FROM Chaves_TXT");
        Executa("DELETE FROM ERRO_PENDENCIA");
    }

    // Byte position of the first line that begins with the text.
    int Posicao(const QByteArray &inicio, int ocorrencia = 1) const {
        qsizetype p = -2;
        for (int i = 0; i < ocorrencia; ++i)
            p = ConteudoImportacao.indexOf("\r\n" + inicio, p + 2);
        return p < 0 ? -1 : int(p) + 3;
    }

    QStringList ErrosDaDeclaracao() const { return Erros(declaracao); }

    qint32 declaracao = 0;
    QByteArray gravado;
};

// A value as stored, in a form that the file keeps: texts folded and in upper case, amounts in
// ten-thousandths, Null as the empty value of its type.
QString Normaliza(const QVariant &v, const ColunaEsquema &c) {
    if (c.tipo == "Text" || c.tipo == "Memo") {
        QString t = v.toString().trimmed();
        TestaCaracterValido(t, 1);
        return t;
    }
    if (c.tipo == "Boolean")
        return v.toBool() ? "1" : "0";
    return QString::number(v.toLongLong());
}

struct CasoRegistro {
    const char *inicio;
    const char *tabela;
    const char *condicao;
    QVariantList valores;
};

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
        PosicaoArquivo = Posicao(c.inicio);
        ASSERT_GT(PosicaoArquivo, 0);
        const QString registro = Obtem_Registro_TXT();
        ASSERT_TRUE(RegistroValido) << ErrosDaDeclaracao().join("\n").toStdString();
        int indice = Obtem_IndFicha(TipoRegistro);
        ASSERT_NE(indice, IndiceFichaAusente);
        const QString ficha = IndiceFichas[indice][IndiceFicha::Ficha];
        RegistroTabela linha = NovaLinhaImportada(c.tabela);
        const int coluna = registro.mid(6, 2).toInt();
        Importa_Registro(ficha, registro, linha, coluna >= 1 && coluna <= 3 ? coluna : 1);
        EXPECT_TRUE(RegistroValido) << ErrosDaDeclaracao().join("\n").toStdString();
        const QList<RegistroTabela> gravadas = LeRegistros(c.tabela, c.condicao, {declaracao});
        ASSERT_EQ(gravadas.size(), 1);
        const RegistroTabela &gravada = gravadas[0];
        int escritas = 0;
        const int primeira = RsDicLayout->Nu_Pri_Cpo_Tabela;
        const int ultima = RsDicLayout->Nu_Ult_Cpo_Tabela;
        // Calculated lines come back as 0 (the recalculation fills them); names of codes are
        // copied from the code tables.
        QSet<int> calculadas;
        for (const LinhaLeiaute &l : RsDicLayout->linhas)
            if (QSet<int>{12, 13, 31}.contains(l.Co_Formato[0]))
                calculadas.insert(primeira + l.Nu_Ordem_Layout - RsDicLayout->Nu_Pri_Cpo_Layout);
        const QStringList nomesCopiados = {"No_Unidade_Medida", "No_Moeda", "No_PAIS", "Co_pais_N"};
        for (qsizetype i = 0; i < linha.valores.size(); ++i) {
            if (calculadas.contains(int(i)) ||
                nomesCopiados.contains(linha.colunas->at(i).nome, Qt::CaseInsensitive))
                continue;
            if (linha.valores[i].isNull() &&
                (linha.colunas->at(i).tipo != "Text" || i < primeira || i > ultima))
                continue;
            ++escritas;
            const ColunaEsquema &col = linha.colunas->at(i);
            EXPECT_EQ(Normaliza(linha.valores[i], col), Normaliza(gravada.valores[i], col))
                << col.nome.toStdString();
        }
        EXPECT_GT(escritas, 0);
        GravaChaveTXT();
    }
    EXPECT_EQ(ErrosDaDeclaracao(), QStringList{});
}

TEST_F(LeituraRegistros, ObtemRegistro_RefusesAndStillFindsTheNextLine) {
    // The first R11 one character short: its length is refused, the next R11 is read.
    const int inicio = Posicao("R11 01");
    const int proximo = Posicao("R11 02");
    ConteudoImportacao.remove(proximo - 4, 1);
    PosicaoArquivo = inicio;
    Obtem_Registro_TXT();
    EXPECT_FALSE(RegistroValido);
    EXPECT_EQ(PosicaoArquivo, proximo - 1);
    EXPECT_EQ(ErrosDaDeclaracao(), QStringList{"00001|R11||900030|4"});
    const QString seguinte = Obtem_Registro_TXT();
    EXPECT_TRUE(seguinte.startsWith("R11 02"));
}

TEST_F(LeituraRegistros, ObtemRegistro_EmptyLinesAreSteppedOverAndCounted) {
    const int inicio = Posicao("R11 01");
    ConteudoImportacao.insert(inicio - 1, "\r\n\r\n");
    PosicaoArquivo = inicio;
    Obtem_Registro_TXT();
    EXPECT_TRUE(RegistroValido);
    EXPECT_EQ(SequenciaRegistro, 3);
}

TEST_F(LeituraRegistros, ObtemRegistro_RecordFaults) {
    struct Caso {
        const char *nome;
        int coluna; // 1-based column of the R11 line replaced
        QByteArray texto;
        QStringList erros;
    };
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
        ConteudoImportacao.replace(inicio - 1 + c.coluna - 1, c.texto.size(), c.texto);
        PosicaoArquivo = inicio;
        CNPJDivergente = false;
        Obtem_Registro_TXT();
        EXPECT_FALSE(RegistroValido);
        EXPECT_EQ(ErrosDaDeclaracao(), c.erros);
        Executa("DELETE FROM ERRO_PENDENCIA");
    }
}

TEST_F(LeituraRegistros, ObtemRegistro_DuplicateKeyIsRefusedOnlyAfterTheFirstWasKept) {
    const int inicio = Posicao("R37 ");
    PosicaoArquivo = inicio;
    Obtem_Registro_TXT();
    ASSERT_TRUE(RegistroValido);
    PosicaoArquivo = inicio;
    Obtem_Registro_TXT();
    EXPECT_TRUE(RegistroValido); // the first was not stored
    GravaChaveTXT();
    PosicaoArquivo = inicio;
    Obtem_Registro_TXT();
    EXPECT_FALSE(RegistroValido);
    EXPECT_EQ(ErrosDaDeclaracao(), QStringList{"00003|R37||900015|4"});
}

TEST_F(LeituraRegistros, ObtemRegistro_UnknownTypesAndSheetsOutsideTheIndex) {
    // Sheet 07 is refused by the profile (no inflationary profit); sheet 50, which every
    // profile allows, is refused because the declaration lacks it.
    ConteudoImportacao = teste::Arquivo({"R07 0101", "R81 00", "R99 00", "Q01 00", "R50 0001"});
    PosicaoArquivo = 1;
    for (bool valido : {false, true, false, false, false}) {
        Obtem_Registro_TXT();
        EXPECT_EQ(RegistroValido, valido) << TipoRegistro.toStdString();
    }
    EXPECT_EQ(ErrosDaDeclaracao(), (QStringList{"00001|R07|01|900020|4", "00003|R99|01|900010|4",
                                                "00004|Q01|01|900010|4", "00005|R50|01|900020|4"}));
}

TEST_F(LeituraRegistros, ObtemRegistroPIS_ReadsTheFourCharacterType) {
    PosicaoArquivo = Posicao("R23C");
    const QString registro = Obtem_Registro_TXT_PIS_PASEP();
    EXPECT_TRUE(RegistroValido) << ErrosDaDeclaracao().join("\n").toStdString();
    EXPECT_EQ(TipoRegistroPIS, "R23C");
    EXPECT_EQ(ConteudoImportacao.at(PosicaoArquivo - 1), '\n');
    ConteudoImportacao = teste::Arquivo({"R23A0511222333000181000"});
    PosicaoArquivo = 1;
    Obtem_Registro_TXT_PIS_PASEP();
    EXPECT_FALSE(RegistroValido);
    EXPECT_EQ(ErrosDaDeclaracao(), QStringList{"00002|R23A|02|900240|4"});
}

// A row of sheet 12A with one field replaced, mapped by the layout.
class CamposRegistro : public LeituraRegistros {
protected:
    RegistroTabela Mapeia(const char *inicio, const char *tabela, int coluna,
                          const QByteArray &texto) {
        const int posicao = Posicao(inicio);
        QString registro = QString::fromLatin1(ConteudoImportacao.mid(posicao - 1, 400));
        registro = registro.left(registro.indexOf('\r'));
        registro.replace(coluna - 1, texto.size(), QString::fromLatin1(texto));
        ChaveErro = registro.left(3);
        RegistroTabela linha = NovaLinhaImportada(tabela);
        int indice = Obtem_IndFicha(registro.left(3));
        Importa_Registro(IndiceFichas[indice][IndiceFicha::Ficha], registro, linha, 1);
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
    const int t = leiaute.Nu_Pri_Cpo_Tabela + campo->Nu_Ordem_Layout - leiaute.Nu_Pri_Cpo_Layout;
    const int w = campo->Nu_Tamanho;
    RegistroTabela linha = Mapeia("R11 01", "PJ_IR_MENSAL_ESTIMATIVA", campo->Nu_Pos_Inicial,
                                  QByteArray(w - 5, '0') + "12345");
    EXPECT_TRUE(RegistroValido);
    EXPECT_EQ(linha.valores[t].toLongLong(), teste::Valor("123.45"));
    linha = Mapeia("R11 01", "PJ_IR_MENSAL_ESTIMATIVA", campo->Nu_Pos_Inicial,
                   QByteArray(w - 5, '0') + "1234A");
    EXPECT_FALSE(RegistroValido);
    EXPECT_TRUE(linha.valores[t].isNull());
    EXPECT_EQ(ErrosDaDeclaracao(),
              QStringList{
                  QString("00000|R11|%1|900240|4").arg(campo->Nu_Ordem_Layout, 2, 10, QChar('0'))});
}

TEST_F(CamposRegistro, QuoteInAStateCodeIsRefusedAsAValue) {
    const LeiauteFicha leiaute = *SQLDicFichasDicLinhas("02");
    int posicao = 0;
    for (const LinhaLeiaute &l : leiaute.linhas)
        if (l.Nu_Ordem_Layout == 14)
            posicao = l.Nu_Pos_Inicial;
    ASSERT_GT(posicao, 0);
    Mapeia("R02 ", "DECLARACAO", posicao, "S'");
    EXPECT_FALSE(RegistroValido);
    EXPECT_EQ(ErrosDaDeclaracao(), QStringList{"00000|R02|14|900240|4"});
    EXPECT_EQ(Caixas(), QStringList{});
}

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
    const QList<Caso> casos = {
        {"28", 10, " ", true},         {"28", 10, "3", false},      {"02", 7, "AB", false},
        {"02", 7, "1234", false},      {"02", 7, "ABC", true},      {"38B", 8, "1", false},
        {"38A", 8, "1", true},         {"38A", 8, "2", false},      {"50B", 7, "XYZ", true},
        {"56A", 21, "1000000", false}, {"56A", 21, "999999", true}, {"43", 10, "10000", true},
        {"43", 10, "10001", false},    {"43", 10, "00000", false},  {"39", 21, "00000", true},
        {"02", 14, "S'", false},       {"02", 14, "SP", true},      {"19", 9, "1", true},
        {"19", 9, "2", false},         {"99", 1, "qualquer", true},
    };
    RegistroTabela linha = NovaLinhaImportada("DECLARACAO");
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.ficha).arg(c.ordem).arg(c.texto).toStdString());
        EXPECT_EQ(Critica_Dominio(c.ficha, c.texto, c.ordem, linha), c.aceito);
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
    for (const QString &ficha : fichas)
        for (int ordem = 1; ordem <= 30; ++ordem)
            for (const char *texto : {"1", "00000000", "ABC", "  "})
                Critica_Dominio(ficha, texto, ordem, linha);
    EXPECT_EQ(Caixas(), QStringList{});
}

TEST_F(CamposRegistro, Dominio_CountryFoundCopiesItsNumber) {
    RegistroTabela linha = NovaLinhaImportada("TC_REMETENTES_DESTINATARIO_DIVISAS");
    const QString pais = ValorUnico("SELECT Co_Pais FROM CB_PAIS WHERE Co_Pais_N IS NOT NULL "
                                    "LIMIT 1")
                             .toString();
    ASSERT_FALSE(pais.isEmpty());
    EXPECT_TRUE(Critica_Dominio("40", pais, 8, linha));
    EXPECT_EQ(linha.Valor("Co_pais_N").toString(),
              ValorUnico("SELECT Co_Pais_N FROM CB_PAIS WHERE Co_Pais = ?", {pais}).toString());
}

TEST(ErrosImportacao, MessageWrapsFrom75Characters) {
    const QString palavra = "abcd ";
    const QString de74 = (palavra.repeated(15)).left(74);
    const QString de75 = (palavra.repeated(15)).left(74) + "x";
    EXPECT_EQ(QuebraMensagemImportacao(de74).size(), 1);
    EXPECT_EQ(QuebraMensagemImportacao(de75).size(), 2);
    EXPECT_EQ(QuebraMensagemImportacao(QString(90, 'x')), QStringList{PalavraExcedeLinha});
}

} // namespace
} // namespace zovi
