/*
 * Drives the window frmDadRepre over one stored row of REPRESENTANTE_RESPONSAVEL. Index 0 of the
 * paired fields belongs to the representative and index 1 to the responsible person. A test types
 * in a field, leaves it, then compares the field, the column, the focus and the boxes shown. The
 * two CPFs share the check on leaving, but just the representative's gives a notice when replaced,
 * and the CRC number is stored later than the other fields.
 */
#include "apoioCadastro.h"
#include "support/digitacao.h"

#include "declarations/windows/frmDadRepre.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace zovi;
using teste::Digita;
using teste::Sai;

namespace {

const QStringList CodigosFicha03 = {"030040", "030055", "999992"};
// Both have correct check digits, as has the 52998224725 typed below. They differ from each other
// so that a test can tell if one field was saved in the other's column.
const QString CPFRepresentante = "11144477735";
const QString CPFResponsavel = "10000000280";

class FichaRepresentante : public teste::TesteCadastro {
protected:
    // The declaration comes first because the row inserted next refers to its key.
    // Nu_CRC_Responsavel is left out, so it reads as empty until a test stores it.
    void SetUp() override {
        TesteCadastro::SetUp();
        chave = CriaDeclaracao({{"In_Situacao_Declaracao", "0"}});
        Executa("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, No_Representante, "
                "Nu_CPF_Representante, No_Responsavel, Nu_CPF_Responsavel, "
                "Co_UF_CRC_Responsavel) VALUES (?, 'JOSE', ?, 'MARIA', ?, 'MG')",
                {chave, CPFRepresentante, CPFResponsavel});
    }
    // Reads the stored row rather than the window; a NULL column comes back as an empty string.
    QString Gravado(const QString &coluna) const {
        return Coluna("REPRESENTANTE_RESPONSAVEL", coluna, chave).toString();
    }

    qint64 chave = 0;
};

TEST_F(FichaRepresentante, CarregaORegistro) {
    frmDadRepre janela;
    EXPECT_EQ(janela.lblTituloForm->text(),
              QString("Ficha 03 - Dados do Representante e do Responsável"));
    EXPECT_EQ(janela.TDBTNome[0]->text(), "JOSE");
    EXPECT_EQ(janela.tdbmCPF[0]->text(), "111.444.777-35");
    EXPECT_EQ(janela.tdbmCPF[1]->text(), "100.000.002-80");
    EXPECT_EQ(janela.TDBMUF_CRC_Responsavel->text(), "MG");
    EXPECT_FALSE(MensagemHabilitada);
}

TEST_F(FichaRepresentante, CPFInvalidoVoltaAoGravado) {
    // Pairs each field index with its column and the number that must survive there.
    struct Caso {
        int indice;
        QString coluna, gravado;
    } casos[] = {{0, "Nu_CPF_Representante", CPFRepresentante},
                 {1, "Nu_CPF_Responsavel", CPFResponsavel}};
    frmDadRepre janela;
    Ativa(janela);
    for (const auto &c : casos) {
        caixa.exibidas.clear();
        // Differs from the valid 11144477735 in its last check digit alone, so it is complete but
        // refused.
        Digita(janela.tdbmCPF[c.indice], "11144477736");
        Sai(janela.tdbmCPF[c.indice]);
        EXPECT_EQ(CodigosMostrados(CodigosFicha03), QStringList{"030040"}) << c.indice;
        EXPECT_EQ(caixa.exibidas.value(0).estilo, Caixa::Critico);
        // The mask's dots and hyphen are taken out to compare with the plain digits of the column.
        EXPECT_EQ(janela.tdbmCPF[c.indice]->text().remove('.').remove('-'), c.gravado);
        EXPECT_TRUE(janela.tdbmCPF[c.indice]->hasFocus()) << c.indice;
        EXPECT_EQ(Gravado(c.coluna), c.gravado);
    }
}

// After a refused CPF the field takes a new one typed at once, without selecting it first.
TEST_F(FichaRepresentante, CPFRecusadoAceitaANovaDigitacao) {
    frmDadRepre janela;
    Ativa(janela);
    Digita(janela.tdbmCPF[0], "11144477736");
    Sai(janela.tdbmCPF[0]);
    ASSERT_EQ(CodigosMostrados(CodigosFicha03), QStringList{"030040"});
    ASSERT_TRUE(janela.tdbmCPF[0]->hasFocus());
    // Typed with keyClicks and not with Digita, so that the test itself does nothing to the
    // restored text first. The new digits must replace it, not be added to it or be blocked by a
    // full mask.
    QTest::keyClicks(janela.tdbmCPF[0], "52998224725");
    EXPECT_EQ(janela.tdbmCPF[0]->text(), "529.982.247-25");
}

// Enter in a field goes where Tab goes.
TEST_F(FichaRepresentante, EnterAvancaComoTab) {
    frmDadRepre janela;
    Ativa(janela);
    for (QLineEdit *campo : {janela.TDBTNome[0], janela.tdbmCPF[0], janela.TDBTEMail[0],
                             janela.TDBTNome[1], janela.TDBTCRC}) {
        SCOPED_TRACE(campo->objectName().toStdString());
        campo->setFocus();
        // Tab is pressed first to learn the next field from the window itself, so the test needs
        // no list of the tab order. The focus then goes back and Enter has to reach the same
        // widget.
        QTest::keyClick(campo, Qt::Key_Tab);
        QWidget *proximo = QApplication::focusWidget();
        // If Tab had not moved the focus, the comparison below would pass without proving
        // anything.
        ASSERT_NE(proximo, campo);
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), proximo);
    }
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

TEST_F(FichaRepresentante, NovoCPFDoRepresentanteAvisaUmaVez) {
    frmDadRepre janela;
    Ativa(janela);
    Digita(janela.tdbmCPF[0], "52998224725");
    Sai(janela.tdbmCPF[0]);
    EXPECT_EQ(CodigosMostrados(CodigosFicha03), QStringList{"030055"});
    // This is information and not a refusal: the new number is stored and the focus moves on,
    // unlike after 030040.
    EXPECT_EQ(caixa.exibidas.value(0).estilo, Caixa::Informacao);
    EXPECT_EQ(Gravado("Nu_CPF_Representante"), "52998224725");
    EXPECT_FALSE(janela.tdbmCPF[0]->hasFocus());

    caixa.exibidas.clear();
    // The same change in the responsible person's CPF is stored without a notice.
    Digita(janela.tdbmCPF[1], "52998224725");
    Sai(janela.tdbmCPF[1]);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(Gravado("Nu_CPF_Responsavel"), "52998224725");
}

// A first CPF in an empty field is no change: no notice, and what is typed next goes to the
// field the keyboard went to.
TEST_F(FichaRepresentante, PrimeiroCPFDoRepresentanteNaoAvisa) {
    for (const QVariant &vazio : {QVariant(), QVariant(QString())}) {
        SCOPED_TRACE(vazio.isNull() ? "NULL" : "''");
        // The column is emptied before the window is built, because the window loads it on
        // opening.
        Executa("UPDATE REPRESENTANTE_RESPONSAVEL SET Nu_CPF_Representante = ? WHERE "
                "In_Declaracao = ?",
                {vazio, chave});
        caixa.exibidas.clear();
        frmDadRepre janela;
        Ativa(janela);
        Digita(janela.tdbmCPF[0], "52998224725");
        Sai(janela.tdbmCPF[0]);
        EXPECT_TRUE(CodigosMostrados(CodigosFicha03).isEmpty());
        EXPECT_EQ(Gravado("Nu_CPF_Representante"), "52998224725");
        QWidget *seguinte = QApplication::focusWidget();
        ASSERT_NE(seguinte, janela.tdbmCPF[0]);
        // The next widget has to be a line edit for the typing below; the cast gives null for
        // another kind.
        auto *campo = qobject_cast<QLineEdit *>(seguinte);
        ASSERT_NE(campo, nullptr);
        // Selecting the text first makes 31 replace whatever the row had loaded there, so the
        // comparison shows where the keys went.
        campo->selectAll();
        QTest::keyClicks(campo, "31");
        EXPECT_EQ(campo->text(), "31");
    }
}

TEST_F(FichaRepresentante, UFDoCRC) {
    frmDadRepre janela;
    Ativa(janela);
    janela.TDBMUF_CRC_Responsavel->setFocus();
    Digita(janela.TDBMUF_CRC_Responsavel, "zz");
    EXPECT_EQ(janela.TDBMUF_CRC_Responsavel->text(), "ZZ");
    Sai(janela.TDBMUF_CRC_Responsavel);
    // The stored MG comes back and the field keeps the focus, though an empty UF, tried next, is
    // accepted and stored.
    EXPECT_EQ(CodigosMostrados(CodigosFicha03), QStringList{"999992"});
    EXPECT_EQ(janela.TDBMUF_CRC_Responsavel->text(), "MG");
    EXPECT_TRUE(janela.TDBMUF_CRC_Responsavel->hasFocus());

    caixa.exibidas.clear();
    Digita(janela.TDBMUF_CRC_Responsavel, "");
    Sai(janela.TDBMUF_CRC_Responsavel);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(Gravado("Co_UF_CRC_Responsavel"), "");
}

TEST_F(FichaRepresentante, CRCGravadoNoProximoCommitOuAoFechar) {
    {
        frmDadRepre janela;
        Ativa(janela);
        Digita(janela.TDBTCRC, "RJ-012345/O");
        Sai(janela.TDBTCRC);
        // Leaving the CRC field does not write it. The value waits in the window until another
        // field is saved: leaving the name below stores both columns.
        EXPECT_EQ(Gravado("Nu_CRC_Responsavel"), "");
        Digita(janela.TDBTNome[1], "MARIA SILVA");
        Sai(janela.TDBTNome[1]);
        EXPECT_EQ(Gravado("Nu_CRC_Responsavel"), "RJ-012345/O");
        EXPECT_EQ(Gravado("No_Responsavel"), "MARIA SILVA");

        // Here the CRC is followed by no other save, so closing has to write SP-1. The invalid ZZ,
        // still in the focused field, must be dropped without a box and without stopping that
        // write.
        Digita(janela.TDBTCRC, "SP-1");
        janela.TDBMUF_CRC_Responsavel->setFocus();
        janela.TDBMUF_CRC_Responsavel->setText("ZZ");
        janela.close();
    }
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(Gravado("Nu_CRC_Responsavel"), "SP-1");
    EXPECT_EQ(Gravado("Co_UF_CRC_Responsavel"), "MG");
}

} // namespace
