#include "sheets/screens/janelasTelas.h"

#include "sheets/engine/colunasPeriodo.h"
#include "sheets/screens/windows/frmGenericoEstimativa.h"
#include "store/consulta.h"
#include "store/moeda.h"

#include <QApplication>
#include <QRadioButton>

namespace zovi::teste {
namespace {

// The basis of each month before the change, the key that moves from the month's option to
// the other one, and the question asked, by sheet.
struct MudancaDeBase {
    int mes;
    QString antes;
    Qt::Key tecla;
    const char *pergunta11;
    const char *pergunta16;
};

// December starts on the balance basis: its reduction line sums the months before it, so a
// change in any earlier month changes December too.
const QList<MudancaDeBase> Mudancas = {
    {1, "0", Qt::Key_Down, "110020", "160030"},  {2, "0", Qt::Key_Down, "110020", "160030"},
    {3, "0", Qt::Key_Down, "110020", "160030"},  {4, "0", Qt::Key_Down, "110020", "160030"},
    {5, "0", Qt::Key_Down, "110020", "160030"},  {6, "0", Qt::Key_Down, "110020", "160030"},
    {7, "0", Qt::Key_Down, "110020", "160030"},  {8, "0", Qt::Key_Down, "110020", "160030"},
    {9, "0", Qt::Key_Down, "110020", "160030"},  {10, "0", Qt::Key_Down, "110020", "160030"},
    {11, "0", Qt::Key_Down, "110020", "160030"}, {12, "1", Qt::Key_Up, "110010", "160020"},
};
const QString BasesIniciais = "000000000001";

struct Janela {
    const char *ficha;
    int largura;
    int altura;
};

class BaseEstimativa : public JanelasTelas, public ::testing::WithParamInterface<Janela> {
protected:
    QString Tabela() const {
        return QString(GetParam().ficha) == "11" ? "PJ_IR_MENSAL_ESTIMATIVA"
                                                 : "PJ_CSLL_MENSAL_ESTIMATIVA";
    }
    // Each month's base and basis stored, as the sheet's rows hold them.
    void GravaMeses(qint64 chave, const QString &bases) {
        for (int mes = 1; mes <= 12; ++mes)
            ExecutaComando("UPDATE " + Tabela() +
                               " SET Linha_01 = ?, In_Forma_Calc = ? WHERE In_Declaracao = ? "
                               "AND In_Mes = ?",
                           {Moeda::DeInteiro(100000 + 10000 * mes).ParaVariant(),
                            bases.mid(mes - 1, 1), chave, mes});
    }
    QString BasesGravadas(qint64 chave) {
        QString bases;
        QSqlQuery q = Executa("SELECT In_Forma_Calc FROM " + Tabela() +
                                  " WHERE In_Declaracao = ? ORDER BY In_Mes",
                              {chave});
        while (q.next())
            bases += q.value(0).toString();
        return bases;
    }
    QString BasesEmMemoria() const {
        QString bases;
        for (int mes = 1; mes <= 12; ++mes)
            bases += Montagem().aFormaCalculoMensal[mes];
        return bases;
    }
    void AbreJanela() {
        Abre(GetParam().ficha, "frmGenericoEstimativa", GetParam().largura, GetParam().altura);
    }
    // Every value cell as the grid shows it.
    QStringList Celulas() const {
        QStringList celulas;
        for (int r = 0; r < Montagem().ArrayGrid.Linhas(); ++r)
            for (int c = 2; c <= Montagem().RegConfigFicha.Nu_Max_Colunas; ++c)
                celulas.append(QString("%1/%2 %3").arg(r).arg(c).arg(Mostrado(r, c)));
        return celulas;
    }
};

TEST_P(BaseEstimativa, CadaMesMudaPeloTecladoSoOMesDaCelula) {
    const QString ficha = GetParam().ficha;
    const qint64 chave = Declaracao(PerfilCompleto(1));
    for (const MudancaDeBase &m : Mudancas) {
        SCOPED_TRACE(m.mes);
        GravaMeses(chave, BasesIniciais);
        AbreJanela();
        auto *estimativa = qobject_cast<frmGenericoEstimativa *>(janela.get());
        ASSERT_NE(estimativa, nullptr);

        // The cursor goes to the month by arrow, however few months the window shows.
        for (int k = 1; k < m.mes; ++k)
            Tecla(Qt::Key_Right);
        ASSERT_EQ(Mes_Da_Coluna(Montagem(), grade->ColunaCorrente(), ficha), m.mes);
        Tecla(Qt::Key_B, Qt::AltModifier);
        QRadioButton *opcao = estimativa->Optbaserecbruta[m.antes.toInt()];
        ASSERT_EQ(QApplication::focusWidget(), opcao)
            << QApplication::focusWidget()->objectName().toStdString() << " "
            << caixa.exibidas.size();
        ASSERT_TRUE(opcao->isChecked());

        caixa.exibidas.clear();
        caixa.Responde(Caixa::RespOk);
        QTest::keyClick(opcao, m.tecla);
        QCoreApplication::processEvents();
        ASSERT_EQ(caixa.exibidas.size(), 1);
        EXPECT_EQ(caixa.exibidas[0].texto,
                  Mensagem(ficha == "11" ? m.pergunta11 : m.pergunta16, aMeses[m.mes].trimmed()));
        QString esperadas = BasesIniciais;
        esperadas[m.mes - 1] = m.antes == "0" ? '1' : '0';
        EXPECT_EQ(BasesEmMemoria(), esperadas);

        // Back in the grid the cursor is still in the month.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(Mes_Da_Coluna(Montagem(), grade->ColunaCorrente(), ficha), m.mes);

        // What the grid shows is what the sheet built again from its saved rows shows.
        const QStringList naTela = Celulas();
        Fecha();
        EXPECT_EQ(BasesGravadas(chave), esperadas);
        AbreJanela();
        const QStringList refeitas = Celulas();
        for (qsizetype i = 0; i < naTela.size() && i < refeitas.size(); ++i)
            EXPECT_EQ(naTela[i], refeitas[i]);
        EXPECT_EQ(naTela.size(), refeitas.size());
        Fecha();
    }
}

// Back from the month's basis by Tab, the cursor stands on that month's base line: the amount
// typed next is the month's base.
TEST_P(BaseEstimativa, TabDaBaseVoltaALinhaDaBaseDoMes) {
    const QString ficha = GetParam().ficha;
    const qint64 chave = Declaracao(PerfilCompleto(1));
    GravaMeses(chave, BasesIniciais);
    AbreJanela();
    constexpr int Setembro = 9;
    for (int k = 1; k < Setembro; ++k)
        Tecla(Qt::Key_Right);
    const int coluna = grade->ColunaCorrente();
    ASSERT_EQ(Mes_Da_Coluna(Montagem(), coluna, ficha), Setembro);
    Tecla(Qt::Key_B, Qt::AltModifier);
    caixa.Responde(Caixa::RespOk);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCoreApplication::processEvents();
    ASSERT_EQ(Montagem().aFormaCalculoMensal[Setembro], "1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), grade->Valores());
    EXPECT_EQ(grade->LinhaCorrente(), Montagem().RegConfigFicha.Nu_Pri_Lin_Foco_col1);
    EXPECT_EQ(grade->ColunaCorrente(), coluna);

    Digita("360000");
    Tecla(Qt::Key_Return);
    Fecha();
    EXPECT_EQ(
        ValorUnico("SELECT Linha_01 FROM " + Tabela() + " WHERE In_Declaracao = ? AND In_Mes = ?",
                   {chave, Setembro})
            .toLongLong(),
        Moeda::DeInteiro(360000).ParaVariant().toLongLong());
}

INSTANTIATE_TEST_SUITE_P(JanelaLargaEEstreita, BaseEstimativa,
                         ::testing::Values(Janela{"11", 1366, 768}, Janela{"11", 700, 768},
                                           Janela{"16", 1366, 768}, Janela{"16", 700, 768}));

} // namespace
} // namespace zovi::teste
