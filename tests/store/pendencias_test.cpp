#include "support/baseTeste.h"
#include "support/linhasTeste.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/pendencias.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace zovi;

namespace {

class Pendencias : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        LimpaDeclaracaoCorrente();
        RegDeclaracao.In_Declaracao =
            qint64(teste::InsereLinha("DECLARACAO", {{"Nu_CNPJ", "11222333000181"}}));
        ParametroFiscal = QString(QtdParametrosFiscais, '0');
        EntradaDicFichas primeira, segunda;
        primeira[ValorFicha::Nu_Ficha] = "01";
        primeira[ValorFicha::No_Descricao] = "Ficha 01 - Dados Iniciais";
        primeira[ValorFicha::No_Pasta] = "Cadastro";
        segunda[ValorFicha::Nu_Ficha] = "04AR";
        segunda[ValorFicha::No_Descricao] = "Ficha 04AR - Custo dos Bens";
        segunda[ValorFicha::No_Pasta] = "IRPJ";
        aDicFichas = {primeira, segunda};
        UltDicFichas = 1;
    }
    void TearDown() override {
        LimpaDeclaracaoCorrente();
        aDicFichas.clear();
        UltDicFichas = -1;
        ParametroFiscal = QString(QtdParametrosFiscais, '0');
        teste::TesteComBase::TearDown();
    }

    void Mensagem(const QString &codigo, const QString &texto, const QString &tipo = "2",
                  int linha = 0, int parametro = 0) {
        ExecutaComando("INSERT OR REPLACE INTO CB_MENSAGENS "
                       "(CO_MENSAGEM, No_Mensagem, In_Mensagem, IN_LINHA, nu_parametro) "
                       "VALUES (?, ?, ?, ?, ?)",
                       {codigo, texto, tipo, linha, parametro});
    }
    // The last recorded row.
    QSqlRecord Ultima() {
        QSqlQuery q = Executa("SELECT * FROM ERRO_PENDENCIA ORDER BY rowid DESC LIMIT 1");
        EXPECT_TRUE(q.next());
        return q.record();
    }
};

TEST_F(Pendencias, CodigoSemTextoGravaAviso) {
    GravaPendencia(" 987654", "04AR", "3", 12);
    QSqlRecord r = Ultima();
    EXPECT_EQ(r.value("No_Mensagem").toString(), "*** Falta descrição da mensagem.*** "
                                                 " 987654");
    EXPECT_EQ(r.value("Nu_Mensagem").toString(), "987654");
    EXPECT_EQ(r.value("In_Mensagem").toString(), "4");
    EXPECT_EQ(r.value("Co_Linha").toInt(), 12);
    EXPECT_EQ(r.value("CO_SEQUENCIA").toString(), "3");
    EXPECT_EQ(r.value("In_Declaracao").toInt(), RegDeclaracao.In_Declaracao);
    EXPECT_EQ(r.value("In_Modulo").toInt(), ModuloVerificacao);

    GravaPendencia("987654", "04AR");
    EXPECT_EQ(Ultima().value("Co_Linha").toInt(), 0);
    EXPECT_EQ(Ultima().value("CO_SEQUENCIA").toString(), "");
}

TEST_F(Pendencias, TipoGravadoEhErroOuAviso) {
    struct Caso {
        const char *tipo;
        QVariant gravado;
    } casos[] = {{"2", "2"}, {"3", "2"}, {"4", "4"}, {"5", "4"}, {"7", QVariant()}};
    for (const auto &c : casos) {
        Mensagem("981001", "Texto", c.tipo);
        GravaPendencia("981001", "04AR");
        const QVariant gravado = Ultima().value("In_Mensagem");
        if (c.gravado.isValid())
            EXPECT_EQ(gravado.toString(), c.gravado.toString()) << c.tipo;
        else
            EXPECT_TRUE(gravado.isNull() || gravado.toString().isEmpty()) << c.tipo;
    }
}

TEST_F(Pendencias, TextoRecebeLinhaOrdinalEQuebras) {
    struct Caso {
        QString texto;
        QVariant linha, ordinal;
        QString gravado;
    } casos[] = {
        {"Linha #1 inválida.", 5, {}, "Linha 05 inválida."},
        {"Linha #1 inválida.", 150, {}, "Linha 150 inválida."},
        {"Linha #1 inválida.", 2005, {}, "Linha 2005 inválida."},
        {"Linha #1 do #1 trimestre.", 5, "3", "Linha 05 do 3º trimestre."},
        {"No #1 trimestre.", {}, "3", "No 3º trimestre."},
        {"No #1 trimestre.", 0, "", "No #1 trimestre."},
        {"Valor errado.##Corrija.", {}, {}, "Valor errado.\r\nCorrija."},
    };
    for (const auto &c : casos) {
        Mensagem("981002", c.texto);
        GravaPendencia("981002", "04AR", {}, c.linha, {}, c.ordinal);
        EXPECT_EQ(Ultima().value("No_Mensagem").toString(), c.gravado) << c.texto.toStdString();
    }
}

TEST_F(Pendencias, LinhaESequenciaPelaLinhaDaMensagemOuDada) {
    struct Caso {
        int linhaPadrao;
        QVariant sequencia, linha;
        int coLinha;
        QString rotulo;
    } casos[] = {
        {7, {}, {}, 7, "Linha 07"},
        {7, "3", {}, 7, "3 - Linha 07"},
        {7, "3", 12, 12, "3 - Linha 07"},
        {0, "3", 12, 12, "3 - Linha 12"},
        {0, "3", {}, 0, "3"},
        {-1, "3", {}, -1, ""},
        {-1, "3", 150, 150, "3 - Linha 150"},
        {0, {}, "", 0, ""},
    };
    for (const auto &c : casos) {
        Mensagem("981003", "Texto", "4", c.linhaPadrao);
        GravaPendencia("981003", "04AR", c.sequencia, c.linha);
        const QSqlRecord r = Ultima();
        const std::string rotulo = QString("%1/%2/%3")
                                       .arg(c.linhaPadrao)
                                       .arg(c.sequencia.toString(), c.linha.toString())
                                       .toStdString();
        EXPECT_EQ(r.value("Co_Linha").toInt(), c.coLinha) << rotulo;
        EXPECT_EQ(r.value("CO_SEQUENCIA").toString(), c.rotulo) << rotulo;
    }
}

TEST_F(Pendencias, FichaColunaEEstabelecimento) {
    Mensagem("981004", "Texto");
    GravaPendencia("981004", "04AR", {}, {}, 3, {}, "000181");
    QSqlRecord r = Ultima();
    EXPECT_EQ(r.value("Co_Ficha").toString(), "04A");
    EXPECT_EQ(r.value("No_Descricao").toString(), "Ficha 04AR - Custo dos Bens");
    EXPECT_EQ(r.value("No_Pasta").toString(), "IRPJ");
    EXPECT_EQ(r.value("Co_Coluna").toInt(), 3);
    EXPECT_EQ(r.value("CO_ESTABELECIMENTO").toString(), "000181");

    GravaPendencia("981004", "77", {}, {}, {}, {}, "");
    r = Ultima();
    EXPECT_EQ(r.value("Co_Ficha").toString(), "01");
    EXPECT_EQ(r.value("No_Pasta").toString(), "Cadastro");
    EXPECT_EQ(r.value("Co_Coluna").toInt(), 0);
    EXPECT_TRUE(r.value("CO_ESTABELECIMENTO").isNull());
}

TEST_F(Pendencias, ParametroDaMensagemMarcaSuaPosicao) {
    Mensagem("981005", "Texto", "2", 0, 12);
    GravaPendencia("981005", "04AR");
    GravaPendencia("981005", "04AR");
    QString esperado(QtdParametrosFiscais, '0');
    esperado[11] = '1';
    EXPECT_EQ(ParametroFiscal, esperado);
}

TEST(FormataNumeroLinha, DoisTresOuQuatroDigitos) {
    struct Caso {
        long numero;
        const char *texto;
    } casos[] = {{7, "07"},      {0, "00"},      {99, "99"},    {100, "100"},    {999, "999"},
                 {1000, "1000"}, {1234, "1234"}, {-5, "-0005"}, {12345, "12345"}};
    for (const auto &c : casos)
        EXPECT_EQ(FormataNumeroLinha(c.numero), c.texto) << c.numero;
}

} // namespace
