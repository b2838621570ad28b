#include "fileformat/arquivoDeclaracao.h"
#include "fileformat/linhasDeclaracao.h"
#include "fileformat/registrosFichas.h"
#include "store/consulta.h"
#include "support/baseTeste.h"
#include "support/declaracaoArquivoTeste.h"

namespace zovi {
namespace {

// The column's position as Qt compares names: the first spelled alike, else the first alike
// without regard to case.
qsizetype PosicaoEsperada(const QList<ColunaEsquema> &colunas, const QString &nome) {
    for (qsizetype i = 0; i < colunas.size(); ++i)
        if (colunas[i].nome == nome)
            return i;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        if (colunas[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TEST(PosicaoNaTabela, AgreesWithQtsComparisonOfNames) {
    const QString acao = QString::fromUtf8("A\u00e7\u00e3o"), acaoMaiuscula = acao.toUpper();
    QList<ColunaEsquema> colunas;
    for (const QString &nome :
         {QString("In_Declaracao"), QString("IN_FICHA"), QString("Linha_01"), QString("Linha_11"),
          QString("linha_21"), QString("Linha_21"), acaoMaiuscula, QString(), QString("A@"),
          QString("Linha_2"), QString("LINHA_02")})
        colunas.append(ColunaEsquema{nome});
    // Spelled as the schema, only in another case, in a case after another spelling of it,
    // names sharing their last character or their size, letters past ASCII, signs a bit
    // apart from letters, empty and absent names.
    const QString nomes[] = {"In_Declaracao",
                             "in_declaracao",
                             "In_Ficha",
                             "IN_FICHA",
                             "Linha_11",
                             "Linha_21",
                             "LINHA_21",
                             "linha_21",
                             "Linha_02",
                             "Linha_2",
                             "linha_2",
                             acao,
                             acaoMaiuscula,
                             "",
                             "A@",
                             "A`",
                             "a@",
                             "Linha_31",
                             "Linha_0",
                             "X"};
    for (const QString &nome : nomes) {
        const qsizetype esperada = PosicaoEsperada(colunas, nome);
        EXPECT_EQ(PosicaoNaTabela(colunas, nome), esperada) << nome.toStdString();
        // Every name here is Latin-1.
        const QByteArray latin1 = nome.toLatin1();
        EXPECT_EQ(PosicaoNaTabela(colunas, QLatin1StringView(latin1)), esperada)
            << nome.toStdString();
    }
    EXPECT_EQ(PosicaoNaTabela({}, QString("Linha_01")), -1);
    EXPECT_EQ(PosicaoNaTabela({}, QString()), -1);
}

class RegistroNoEspaco : public teste::TesteComBase {};

TEST_F(RegistroNoEspaco, ARecordLaidOutInAnEarlierTextsRoomIsTheSame) {
    // Earlier texts of every size, and one still held elsewhere, which stays as it was.
    teste::MontaDeclaracaoArquivo();
    const QList<RegistroTabela> linhas = LeRegistros("PJ_DIRIGENTES_SOCIOS_TITULAR", "1 = 1", {});
    ASSERT_FALSE(linhas.isEmpty());
    for (const RegistroTabela &linha : linhas) {
        const QString ficha = linha.Valor("In_Ficha").toString();
        const QString proprio = Monta_REG_OVN(ficha, linha, {}, 1);
        ASSERT_FALSE(proprio.isEmpty()) << ficha.toStdString();
        QString guardado = QString(2 * proprio.size(), u'x');
        const QString copia = guardado;
        QString curto = "R";
        curto.reserve(8);
        const QString espacos[] = {QString(), QString(""), curto, QString(3 * proprio.size(), u'y'),
                                   guardado};
        for (const QString &espaco : espacos)
            EXPECT_EQ(Monta_REG_OVN(ficha, linha, {}, 1, espaco), proprio) << ficha.toStdString();
        EXPECT_EQ(guardado, copia);
    }
}

} // namespace
} // namespace zovi
