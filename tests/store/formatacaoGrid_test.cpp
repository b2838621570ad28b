/*
 * Checks the text shown for a stored value in a grid, chosen by grid identifier and column. Some
 * texts come from the value alone, others from a code looked up in the data controls of the
 * window, and others again from the current declaration, establishment or sheet. Those last are
 * globals, so the fixture clears them after each test. The delegate test goes through a model and
 * must arrive at the same texts.
 */
#include "support/baseTeste.h"

#include "store/consulta.h"
#include "store/controleDados.h"
#include "store/declaracaoCorrente.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/formatacaoGrid.h"
#include "store/moeda.h"
#include "widgets/qtGradeFormatada.h"

#include <QStandardItemModel>

#include <QWidget>

using namespace zovi;

namespace {

class FormatacaoGrid : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        // The first eight digits complete a short establishment number: 000181 becomes
        // 11.222.333/0001-81.
        RegDeclaracao.Nu_CNPJ = "11222333000181";
        RegDeclaracao.In_Situacao_Declaracao = "0";
        Controle("DaGRID_CB_QUALIFICACAO_SOCIO", "select * from CB_QUALIFICACAO_SOCIO");
        Controle("DaGRID_CB_QUALIFICACAO_REPRE_LEGAL", "select * from CB_QUALIFICACAO_REPRE_LEGAL");
        Controle("daCB_PAIS", "select * from CB_PAIS");
        Controle("daTipoEstab", "select * from CB_TIPO_ESTABELECIMENTO");
        Controle("daAtEcon", "select * from CB_ATIVIDADE_ECONOMICA");
        Controle("DaCB_PAMES", "select * from CB_PAMES");
        Controle("DaGRD_PERIODO", "select * from CB_PERIODO");
        Controle("DaCB_CREDOR_DEVEDOR", "select * from CB_CREDOR_DEVEDOR");
    }
    void TearDown() override {
        LimpaDeclaracaoCorrente();
        LimpaEstabelecimentoCorrente();
        FichaCorrente.clear();
        teste::TesteComBase::TearDown();
    }

    // The window owns the control and deletes it. The object name is what ties a control to the
    // codes it resolves, and the source has to be set before Atualiza loads it.
    void Controle(const QString &nome, const QString &sql) {
        auto *controle = new ControleDados(&janela);
        controle->setObjectName(nome);
        controle->DefineFonte(sql);
        controle->Atualiza();
    }

    QString Primeiro(const QString &sql) { return ValorUnico(sql).toString(); }

    // Years for dates stored without one: situation 0 takes the first, so 0101 becomes 01/01/2004,
    // and situation 1 the second, so 3112 becomes 31/12/2005.
    teste::AnosDoPrograma anos{"2004", "2005"};
    QWidget janela;
};

// The text uses a decimal comma and must be a valid amount, since the parsed result is
// dereferenced directly.
QVariant Valor(const char *texto) {
    return QVariant::fromValue(*Moeda::DeTexto(texto));
}

// Length picks the mask in SO01 column 1: 11 digits give 111.444.777-35, 14 give
// 11.222.333/0001-81, and 12 stay as stored. The column matters too, as column 7 leaves the same
// 14 digits bare. Codes made only of zeros turn blank in TCE01 columns 4 and 5, and grid XX01
// returns its value unchanged.
TEST_F(FormatacaoGrid, CelulasSemConsulta) {
    struct Caso {
        QString id;
        int coluna;
        QVariant valor;
        QString esperado;
    } casos[] = {
        {"RE01", 1, 7, "7"},
        {"RE01", 2, "0", "Não"},
        {"RE01", 3, 1, "Sim"},
        {"RE01", 5, "", ""},
        {"RE01", 5, "11222333000181", "11.222.333/0001-81"},
        {"SO01", 1, "11144477735", "111.444.777-35"},
        {"SO01", 1, "11222333000181", "11.222.333/0001-81"},
        {"SO01", 1, "111444777351", "111444777351"},
        {"SO01", 7, "11222333000181", "11222333000181"},
        {"SO02", 2, "11144477735", "111.444.777-35"},
        {"SO03", 1, "11144477735", "111.444.777-35"},
        {"DS01", 1, "11222333000181", "11.222.333/0001-81"},
        {"DS01", 1, "11144477735", "11144477735"},
        {"IPI01", 0, "000181", "11.222.333/0001-81"},
        {"IPI01", 6, "0101", "01/01/2004"},
        {"IPI02", 3, "", ""},
        {"IPI02", 4, Valor("1234,5"), "1.234,50"},
        {"IPI02", 8, QVariant(), ""},
        {"LE01", 3, 12.5, "12,50  %"},
        {"LE01", 4, Valor("-10"), "-10,00"},
        {"TCE01", 2, Valor("1"), "1,00"},
        {"TCE01", 4, "00000000", ""},
        {"TCI01", 4, "84713012", "8471.30.12"},
        {"TCI01", 4, "8471", "8471"},
        {"TCE01", 5, "00000", ""},
        {"TCE01", 5, "12345", "12345"},
        {"TCE01", 9, 1234567, "1.234.567"},
        {"BE01", 3, Valor("0,5"), "0,50"},
        {"BE01", 5, "x", "x"},
        {"XX01", 1, "x", "x"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FormataColunaGrid(c.id, c.coluna, c.valor, &janela), c.esperado)
            << c.id.toStdString() << " " << c.coluna;
}

TEST_F(FormatacaoGrid, CodigosPelosControlesDaJanela) {
    EXPECT_EQ(FormataColunaGrid("SO01", 3, "09", &janela), "Titular de Empresa Individual");
    EXPECT_EQ(FormataColunaGrid("SO02", 1, "105", &janela), "BRASIL");
    EXPECT_EQ(FormataColunaGrid("SO01", 8, "1", &janela), "Procurador");
    EXPECT_EQ(FormataColunaGrid("SO01", 4, "999", &janela), "999"); // no row
    EXPECT_EQ(FormataColunaGrid("SO01", 4, "105"), "105");          // no window
    EXPECT_EQ(FormataColunaGrid("IPI02", 1, "03", &janela), "MAR");
    // The code and its expected name are both read from the table, so the check holds whichever
    // row comes first.
    const QString periodo = Primeiro("select Co_Periodo from CB_PERIODO");
    EXPECT_EQ(FormataColunaGrid("IPI02", 2, periodo, &janela),
              Primeiro("select No_Periodo from CB_PERIODO where Co_Periodo = '" + periodo + "'"));

    const QString tipo = Primeiro("select Co_Tipo_Estabelecimento from CB_TIPO_ESTABELECIMENTO "
                                  "where Id_Grupo_Tipo = '1'");
    EXPECT_TRUE(FormataColunaGrid("IPI01", 1, tipo, &janela).startsWith(tipo + " - Industrial / "));
    const QString atividade = Primeiro("select Co_Atividade from CB_ATIVIDADE_ECONOMICA where "
                                       "length(Co_Atividade) = 7");
    const QString texto = FormataColunaGrid("IPI01", 2, atividade, &janela);
    // Thirteen characters cover the mask and the dash after it: seven digits such as 0111201
    // become 01.11-2/01, ten characters, followed by three for the separator.
    EXPECT_EQ(texto.left(13), atividade.mid(0, 2) + "." + atividade.mid(2, 2) + "-" +
                                  atividade.mid(4, 1) + "/" + atividade.mid(5, 2) + " - ");
}

TEST_F(FormatacaoGrid, EstabelecimentoCorrenteEAnoDaSituacao) {
    RegEstabelecimento.Nu_CNPJ_Estabelecimento = "000181";
    // The cell value is empty; the number shown comes from the current establishment, completed by
    // the declaration's.
    EXPECT_EQ(FormataColunaGrid("IPI02", 0, "", &janela), "11.222.333/0001-81");
    RegDeclaracao.In_Situacao_Declaracao = "1";
    EXPECT_EQ(FormataColunaGrid("IPI01", 7, "3112", &janela), "31/12/2005");
}

// The name depends on the current sheet: code 1 in TCE01 reads PVEx under sheet 39 but stays as
// stored under sheet 40.
TEST_F(FormatacaoGrid, MetodoPelaFichaCorrente) {
    FichaCorrente = "39";
    EXPECT_EQ(FormataColunaGrid("TCE01", 7, "1"), "PVEx - Preço de Venda nas Exportações");
    FichaCorrente = "41";
    EXPECT_EQ(FormataColunaGrid("TCI01", 7, "1"), "PIC - Preços Independentes Comparados");
    EXPECT_EQ(FormataColunaGrid("TCI01", 7, "9"), "9"); // no row: as stored
    FichaCorrente = "40";
    EXPECT_EQ(FormataColunaGrid("TCE01", 7, "1"), "1");
    EXPECT_EQ(FormataColunaGrid("TCE01", 7, ""), "");
}

} // namespace

namespace {

// initStyleOption is protected in Qt's delegate, so the subclass calls it to get the text that
// would be drawn, without painting anything.
class DelegadoExposto : public DelegadoGradeFormatada {
public:
    using DelegadoGradeFormatada::DelegadoGradeFormatada;
    QString Texto(const QModelIndex &indice) const {
        QStyleOptionViewItem opcao;
        initStyleOption(&opcao, indice);
        return opcao.text;
    }
};

TEST_F(FormatacaoGrid, DelegadoDesenhaOTextoFormatado) {
    QStandardItemModel modelo(1, 5);
    modelo.setData(modelo.index(0, 1), "11144477735");
    modelo.setData(modelo.index(0, 4), "105");
    DelegadoExposto delegado("SO01", &janela);
    EXPECT_EQ(delegado.Texto(modelo.index(0, 1)), "111.444.777-35");
    EXPECT_EQ(delegado.Texto(modelo.index(0, 4)), "BRASIL");
}

} // namespace
