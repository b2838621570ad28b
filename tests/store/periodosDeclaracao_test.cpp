#include "support/baseTeste.h"
#include "support/declaracoesTeste.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/periodosDeclaracao.h"
#include "store/regNova.h"

#include <QMap>

using namespace zovi;

namespace {

QString Campo(const QString &nome) {
    const TypeNova &r = RegNova;
    const QMap<QString, QString> campos = {
        {"Real", r.In_Trimestres_Real},
        {"Presumido", r.In_Trimestres_Presumido},
        {"Arbitramento", r.In_Trimestres_Arbitramento},
        {"Periodo", r.In_Trimestres_Periodo},
        {"Estimativa", r.In_Periodos_Estimativa},
        {"QtdTrimestres", r.In_Qtd_Trimestres_Periodo},
        {"MesesReal", r.In_Meses_Real},
        {"MesesPresumido", r.In_Meses_Presumido},
        {"MesesArbitramento", r.In_Meses_Arbitramento},
        {"MesesPeriodo", r.In_Meses_Periodo},
        {"QtdMeses", r.In_Qtd_Meses_Periodo},
        {"Codigos", r.In_Trimestres_Apuracao_IR_CSLL},
        {"MesesApuracao", r.In_Meses_Apuracao_IR_CSLL},
        {"Apuracao", r.In_Forma_Apuracao},
        {"Trimestres", QString("%1-%2").arg(r.Pri_Trimestre_Periodo).arg(r.Ult_Trimestre_Periodo)},
        {"Meses", QString("%1-%2").arg(r.Pri_Mes_Periodo).arg(r.Ult_Mes_Periodo)},
        {"PriArbitramento", QString::number(r.Pri_Trimestre_Arbitramento)},
        {"MudaMes", QString::number(r.In_IPI_Muda_Mes)},
    };
    EXPECT_TRUE(campos.contains(nome)) << qPrintable(nome);
    return campos.value(nome);
}

class PeriodosDeclaracao : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        teste::GaranteTabela("CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL",
                             "In_Refis TEXT, In_Forma_Tributacao TEXT, In_Situacao TEXT, "
                             "Trimestre1 TEXT, Trimestre2 TEXT, Trimestre3 TEXT, Trimestre4 TEXT, "
                             "Trimestres_Estimativa TEXT");
        Executa("DELETE FROM CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL");
        Executa("INSERT INTO CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL VALUES "
                "('0', '8', '0', '1', '3', '3', '3', '1000'), "
                "('1', '8', '0', '1', '3', '3', '3', '0110'), "
                "('0', '9', '0', '1', '1', '2', '4', '11')");
    }
};

TEST_F(PeriodosDeclaracao, CalculaPeriodosDoRegNova) {
    struct Caso {
        const char *nome;
        QString inicio, fim, forma, apuracao, arbitramento, codigos, refis = "0";
        QList<QPair<QString, QString>> esperados;
    };
    const QString doze(12, '1');
    const QString zeroMeses(12, '0');
    const Caso casos[] = {
        {"ano inteiro, real anual",
         "0101",
         "3112",
         "1",
         "1",
         "0000",
         "0000",
         "0",
         {{"Periodo", "1111"},
          {"MesesPeriodo", doze},
          {"QtdTrimestres", "4"},
          {"QtdMeses", "12"},
          {"Trimestres", "1-4"},
          {"Meses", "1-12"},
          {"Codigos", "1111"},
          {"MesesReal", doze},
          {"Real", "0001"},
          {"Presumido", "0000"},
          {"Arbitramento", "0000"},
          {"Estimativa", "0000"},
          {"MesesApuracao", zeroMeses}}},
        {"ano inteiro, real trimestral",
         "0101",
         "3112",
         "1",
         "2",
         "0000",
         "0000",
         "0",
         {{"Codigos", "2222"}, {"Real", "1111"}, {"MesesReal", doze}, {"Apuracao", "2"}}},
        {"presumido ate junho",
         "0101",
         "3006",
         "2",
         "1",
         "0000",
         "1144",
         "0",
         {{"Presumido", "1100"},
          {"MesesPresumido", "111111000000"},
          {"Codigos", "3344"},
          {"Apuracao", "2"},
          {"Trimestres", "1-2"},
          {"QtdMeses", "6 "}}},
        {"inicio em marco",
         "1503",
         "3112",
         "1",
         "2",
         "0000",
         "0000",
         "0",
         {{"Periodo", "1111"},
          {"MesesPeriodo", "001111111111"},
          {"QtdMeses", "10"},
          {"Meses", "3-12"},
          {"MesesReal", "001111111111"}}},
        {"real com arbitramento no segundo trimestre",
         "0101",
         "3112",
         "4",
         "2",
         "0100",
         "0000",
         "0",
         {{"Real", "1011"},
          {"Arbitramento", "0100"},
          {"PriArbitramento", "2"},
          {"Codigos", "2422"},
          {"MesesArbitramento", "000111000000"},
          {"MesesReal", "111000111111"}}},
        {"forma 8 com estimativa e presumido",
         "0101",
         "3112",
         "8",
         "0",
         "0000",
         "1333",
         "0",
         {{"Real", "0000"},
          {"Presumido", "0111"},
          {"MesesReal", "110000000000"},
          {"MesesPresumido", "000111111111"},
          {"Apuracao", "2"},
          {"Estimativa", "1000"},
          {"Codigos", "1333"}}},
        {"forma 8 com Refis usa a combinacao do Refis",
         "0101",
         "3112",
         "8",
         "0",
         "0000",
         "1333",
         "1",
         {{"Estimativa", "0110"}}},
        {"forma 9, combinacao ausente",
         "0101",
         "3112",
         "9",
         "0",
         "0000",
         "2343",
         "0",
         {{"Real", "1000"},
          {"Presumido", "0101"},
          {"Arbitramento", "0010"},
          {"PriArbitramento", "3"},
          {"MesesArbitramento", "000000111000"},
          {"MesesReal", "111000000000"},
          {"Estimativa", "0000"}}},
        {"forma 9, estimativa curta",
         "0101",
         "3112",
         "9",
         "0",
         "0000",
         "1124",
         "0",
         {{"Estimativa", "11  "}, {"MesesReal", "111111111000"}}},
        {"inicio em branco e fim em branco",
         "    ",
         "    ",
         "1",
         "2",
         "0000",
         "0000",
         "0",
         {{"Periodo", "0000"},
          {"MesesPeriodo", zeroMeses},
          {"QtdTrimestres", "0"},
          {"QtdMeses", "0 "},
          {"Trimestres", "0-0"},
          {"Meses", "0-0"}}},
        {"inicio em branco vale 0101",
         "",
         "3006",
         "1",
         "2",
         "0000",
         "0000",
         "0",
         {{"MesesPeriodo", "111111000000"}, {"Meses", "1-6"}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        RegNova = TypeNova();
        RegNova.In_Situacao_Declaracao = "0";
        RegNova.In_Forma_Tributacao = c.forma;
        RegNova.In_Forma_Apuracao = c.apuracao;
        RegNova.In_Trimestres_Arbitramento = c.arbitramento;
        RegNova.In_Trimestres_Apuracao_IR_CSLL = c.codigos;
        RegNova.In_Refis = c.refis;
        CalculaPeriodosDeclaracao(c.inicio, c.fim, "0", "0");
        for (const auto &[campo, valor] : c.esperados)
            EXPECT_EQ(Campo(campo), valor) << qPrintable(campo);
    }
}

TEST_F(PeriodosDeclaracao, MesDeMudancaDoIPISoComAsDuasCaixas) {
    const struct {
        const char *ipi, *limite;
        QString esperado;
    } casos[] = {{"1", "1", "5"}, {"1", "0", "0"}, {"0", "1", "0"}};
    for (const auto &c : casos) {
        RegNova = TypeNova();
        RegNova.In_Forma_Tributacao = "1";
        RegNova.MesLimiteIPI = "05";
        CalculaPeriodosDeclaracao("0101", "3112", c.ipi, c.limite);
        EXPECT_EQ(Campo("MudaMes"), c.esperado) << c.ipi << c.limite;
    }
}

} // namespace

namespace {

TEST(LeitoresDePeriodo, TrimestreEmEstimativa) {
    const struct {
        const char *estimativa;
        QList<int> esperados; // quarters 1 to 4
    } casos[] = {{"0011", {1, 1, 1, 0}},
                 {"1000", {1, 0, 0, 0}},
                 {"0000", {0, 0, 0, 0}},
                 {"0110", {1, 1, 0, 0}}};
    for (const auto &c : casos) {
        RegDeclaracao.In_Periodos_Estimativa = c.estimativa;
        for (qint16 q = 1; q <= 4; ++q)
            EXPECT_EQ(TrimestreEmEstimativa(q), c.esperados[q - 1]) << c.estimativa << " " << q;
    }
}

TEST(LeitoresDePeriodo, TituloDaColunaDoTrimestre) {
    const struct {
        const char *estimativa, *ficha;
        int trimestre;
        QString titulo;
    } casos[] = {{"0011", "11", 3, "2º Período"},
                 {"1100", "11", 2, "1º Período"},
                 {"0010", "11", 3, ""},
                 {"0010", "36", 3, " "},
                 {"0000", "11", 3, "3º Trimestre"},
                 {"0011", "11", 1, "1º Trimestre"}};
    for (const auto &c : casos) {
        RegDeclaracao.In_Periodos_Estimativa = c.estimativa;
        FichaCorrente = c.ficha;
        EXPECT_EQ(TituloColunaPeriodo(c.trimestre), c.titulo)
            << c.estimativa << " " << c.ficha << " " << c.trimestre;
    }
    FichaCorrente.clear();
}

} // namespace
