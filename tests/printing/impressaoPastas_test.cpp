#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/paginaGravada.h"
#include "printing/jobs/impressaoPastas.h"
#include "printing/jobs/impressorasFichas.h"
#include "printing/paginaFicha.h"
#include "shell/estadoComandos.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/tabelasDeclaracao.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace zovi;
using namespace zovi::teste;

namespace {

QSqlRecord LinhaDeclaracaoPastas(qint64 chave) {
    QSqlQuery consulta = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {chave});
    consulta.next();
    return consulta.record();
}

const QStringList Chaves = {"01",
                            "02",
                            "03",
                            "19",
                            "28",
                            "29",
                            "32",
                            "33",
                            "34",
                            "35",
                            "37",
                            "39",
                            "40",
                            "41",
                            "42",
                            "43",
                            "49",
                            "50",
                            "51",
                            "52",
                            "53",
                            "54",
                            "55",
                            ChaveImpressora::Estabelecimento,
                            ChaveImpressora::OperacaoTC39,
                            ChaveImpressora::OperacaoTC41,
                            ChaveImpressora::ContratantesTC40,
                            ChaveImpressora::ContratantesTC42,
                            ChaveImpressora::EmpresaExterior,
                            ChaveImpressora::CabecalhoFicha44,
                            ChaveImpressora::FichaEmBranco};

// The driver over a fully filled declaration, each sheet printer replaced by one that logs its
// key, the sheet and the rows it was given.
class ImpressaoPastas : public TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        PreparaMotorFichas();
        CarregaTabelasFichas();
        chave = CriaDeclaracaoCompleta(PerfilCompleto(1));
        impressora = std::make_unique<PaginaGravada>(pastaPdf.filePath("doc.pdf"));
        form.impressora = impressora.get();
        form.RsDeclaracao = LinhaDeclaracaoPastas(chave);
        for (const QString &k : Chaves)
            instaladas[k] =
                DefineImpressoraFicha(k, [this, k](FormImpressao &f, const QString &ficha) {
                    chamadas.append(k + ":" + ficha + ":" +
                                    QString::number(f.RsFicha.registros.size()));
                    ImprimeSoCabecalhoFicha(f, ficha);
                });
    }
    void TearDown() override {
        for (const QString &k : Chaves)
            DefineImpressoraFicha(k, instaladas.value(k));
        impressora->Aborta();
        ImpressaoFichaCorrente = false;
        IndiceFichas = {};
        LimpaDeclaracaoCorrente();
        TesteComBase::TearDown();
    }
    // The sheets whose title was printed, in order.
    QStringList Titulos() const {
        static const QRegularExpression titulo("^Ficha (\\w+) ");
        QStringList fichas;
        for (const Impresso &impresso : impressora->impressos)
            if (impresso.tamanho == 11 && impresso.negrito)
                if (const auto achado = titulo.match(impresso.texto); achado.hasMatch())
                    fichas.append(achado.captured(1));
        return fichas;
    }
    QStringList Indice() const {
        QStringList fichas;
        for (const auto &linha : IndiceFichas)
            if (!linha[IndiceFicha::Ficha].isEmpty())
                fichas.append(linha[IndiceFicha::Ficha]);
        return fichas;
    }

    qint64 chave = 0;
    QTemporaryDir pastaPdf;
    std::unique_ptr<PaginaGravada> impressora;
    FormImpressao form;
    QStringList chamadas;
    QHash<QString, ImpressoraFicha> instaladas;
};

// Every folder, asked for in lower case: the establishment sheets under each establishment,
// the operations with their counterparties, sheet 44 under each company; the children never
// on their own.
TEST_F(ImpressaoPastas, TodasAsPastasComOsPercursosDosPais) {
    Imprime_Pastas(form, "todas");
    const QStringList titulos = Titulos();
    QStringList filhas;
    for (const QString &ficha : Indice())
        if (ficha.left(2).toInt() >= 29 && ficha.left(2).toInt() <= 35)
            filhas.append(ficha);
    ASSERT_FALSE(filhas.isEmpty());
    QStringList estabelecimentos;
    for (const QString &ficha : titulos)
        if (ficha.left(2).toInt() >= 28 && ficha.left(2).toInt() <= 35)
            estabelecimentos.append(ficha);
    EXPECT_EQ(estabelecimentos, QStringList{"28"} + filhas + QStringList{"28"} + filhas);
    EXPECT_EQ(chamadas.count(ChaveImpressora::Estabelecimento + ":28:0"), 2);
    // Two companies, each followed by its sheet 44 (whose heading is the company's).
    EXPECT_EQ(chamadas.filter(ChaveImpressora::EmpresaExterior + ":43:").size(), 2);
    EXPECT_EQ(titulos.count("44"), 0);
    EXPECT_EQ(titulos.first(), "01");
    // Sheet 31 of an establishment follows its sheet 30 without a page header.
    EXPECT_EQ(form.PaginaImpressao, titulos.size() - titulos.count("31"));
    // Each operation of 39 with its 40 rows.
    const int operacoes39 =
        ValorUnico("SELECT count(*) FROM TC_ENTRADAS_SAIDAS_EXTERIOR WHERE In_Declaracao = ? AND "
                   "In_Ficha = '39'",
                   {chave})
            .toInt();
    ASSERT_GT(operacoes39, 0);
    EXPECT_EQ(chamadas.filter(ChaveImpressora::OperacaoTC39 + ":").size(), operacoes39);
    EXPECT_EQ(chamadas.filter(ChaveImpressora::ContratantesTC40 + ":").size(), operacoes39);
}

// A named folder prints its consecutive rows and stops at the next folder.
TEST_F(ImpressaoPastas, UmaPastaSoSuasFichas) {
    const QString pasta = IndiceFichas[0][IndiceFicha::NomePasta];
    QStringList daPasta;
    for (const auto &linha : IndiceFichas)
        if (linha[IndiceFicha::NomePasta] == pasta)
            daPasta.append(linha[IndiceFicha::Ficha]);
    Imprime_Pastas(form, pasta);
    const QStringList titulos = Titulos();
    ASSERT_FALSE(titulos.isEmpty());
    for (const QString &ficha : titulos)
        EXPECT_TRUE(daPasta.contains(ficha)) << ficha.toStdString();
    form.CancelaImpressao = true;
    impressora->impressos.clear();
    Imprime_Pastas(form, "TODAS");
    EXPECT_TRUE(impressora->impressos.isEmpty());
}

// The current sheet goes to its printer with the full code and its rows; a list sheet without
// rows to its blank template; the flag is cleared.
TEST_F(ImpressaoPastas, FichaCorrente) {
    const QStringList socios = Indice().filter(QRegularExpression("^50"));
    ASSERT_FALSE(socios.isEmpty());
    ImpressaoFichaCorrente = true;
    FichaCorrente = socios.last();
    Imprime_Ficha_Corrente(form);
    EXPECT_FALSE(ImpressaoFichaCorrente);
    ASSERT_EQ(chamadas.size(), 1);
    EXPECT_TRUE(chamadas[0].startsWith("50:" + FichaCorrente + ":")) << chamadas[0].toStdString();
    EXPECT_EQ(form.SQLFicha, "SELECT * FROM PJ_DIRIGENTES_SOCIOS_TITULAR WHERE In_Declaracao = ? "
                             "ORDER BY N");

    chamadas.clear();
    ExecutaComando("DELETE FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ?", {chave});
    FichaCorrente = "43";
    Imprime_Ficha_Corrente(form);
    EXPECT_EQ(chamadas, QStringList{ChaveImpressora::FichaEmBranco + ":43:0"});
}

// Sheet 43 without companies prints the templates of 43 and 44 in folder mode.
TEST_F(ImpressaoPastas, SemEmpresasModelosDe43E44) {
    ExecutaComando("DELETE FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ?", {chave});
    Imprime_Pastas(form, "TODAS");
    EXPECT_TRUE(chamadas.contains(ChaveImpressora::FichaEmBranco + ":43:0"));
    EXPECT_TRUE(chamadas.contains(ChaveImpressora::FichaEmBranco + ":44:0"));
    EXPECT_TRUE(chamadas.filter(ChaveImpressora::EmpresaExterior).isEmpty());
}

// An activity whose project and benefit codes are missing from their tables still prints;
// the names of known codes are joined.
TEST_F(ImpressaoPastas, AtividadesIncentivadasComCodigoAusente) {
    ExecutaComando("DELETE FROM PJ_ATIVIDADES_INCENTIVADAS WHERE In_Declaracao = ?", {chave});
    const QVariant projeto = ValorUnico("SELECT Co_Projeto FROM CB_PROJETO WHERE No_Projeto <> ''");
    const QVariant beneficio = ValorUnico(
        "SELECT Co_Beneficio_Fiscal FROM CB_BENEFICIO_FISCAL WHERE No_Beneficio_Fiscal <> ''");
    ExecutaComando("INSERT INTO PJ_ATIVIDADES_INCENTIVADAS (In_Declaracao, In_Seq_Atividade, "
                   "Co_Beneficio_Fiscal, Co_Projeto, N) VALUES (?, 1, ?, ?, 1), (?, 2, 'ZZ', "
                   "'ZZZ', 2)",
                   {chave, beneficio, projeto, chave});
    AbreRecordsetFicha(form, "", "", "37");
    ASSERT_EQ(form.RsFicha.registros.size(), 2);
    EXPECT_FALSE(form.RsFicha.Campo("No_Projeto").toString().isEmpty());
    form.RsFicha.Proximo();
    EXPECT_TRUE(form.RsFicha.Campo("No_Projeto").isNull());
}

// Only the index's tables go into a query, and the key is bound.
TEST_F(ImpressaoPastas, TabelaForaDoIndiceRecusada) {
    try {
        AbreRecordsetFicha(form, "DECLARACAO WHERE 1=1; --", "", "19");
        FAIL() << "aceitou a tabela";
    } catch (const ErroZovi &erro) {
        EXPECT_EQ(erro.Numero, Erro::ObjetoNaoEncontrado);
    }
}

} // namespace
