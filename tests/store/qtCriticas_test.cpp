#include "support/baseTeste.h"

#include "store/mascarasExibicao.h"
#include "widgets/qtCriticas.h"
#include "widgets/qtMascaras.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlField>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace zovi;

namespace {

class CriticasDeJanela : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        auto *layout = new QVBoxLayout(&janela);
        auto *titulo = new QLabel("Ficha 03", &janela);
        titulo->setObjectName("lblTituloForm");
        layout->addWidget(titulo);
        entrada = new QLineEdit(&janela);
        layout->addWidget(entrada);
        layout->addWidget(new QLineEdit(&janela));
        registro.append(QSqlField("Nu_CPF_Representante", QMetaType(QMetaType::QString)));
        registro.append(QSqlField("Nu_CPF_Responsavel", QMetaType(QMetaType::QString)));
        registro.setValue("Nu_CPF_Representante", "11144477735");
        registro.setValue("Nu_CPF_Responsavel", "10000000280");
    }

    QWidget janela;
    QLineEdit *entrada = nullptr;
    QSqlRecord registro;
};

TEST_F(CriticasDeJanela, CPFDoRepresentanteOuResponsavel) {
    struct Caso {
        QString digitado, tag;
        bool recusado;
        QString codigoMostrado; // "" when no box
        QString valorFinal;
    } casos[] = {
        {"", "CPF_REPRESENTANTE", false, "", ""},
        {"11144477736", "CPF_REPRESENTANTE", true, "030040", "11144477735"},
        {"11144477736", "CPF_RESPONSAVEL", true, "030040", "10000000280"},
        {"10000000280", "cpf_representante", false, "030055", "10000000280"},
        {"11144477735", "CPF_REPRESENTANTE", false, "", "11144477735"},
        {"11144477735", "CPF_RESPONSAVEL", false, "", "11144477735"},
    };
    for (const auto &c : casos) {
        caixa.exibidas.clear();
        entrada->setInputMask("");
        entrada->setText(c.digitado);
        if (!c.digitado.isEmpty())
            MascaraCnpjCpf(c.digitado, entrada);
        EXPECT_EQ(CriticaCPFRepreRespo(&janela, registro, entrada, c.tag), c.recusado)
            << c.digitado.toStdString();
        EXPECT_EQ(TextoSemMascara(entrada), c.valorFinal) << c.digitado.toStdString();
        if (c.codigoMostrado.isEmpty()) {
            EXPECT_TRUE(caixa.exibidas.isEmpty()) << c.digitado.toStdString();
            continue;
        }
        ASSERT_EQ(caixa.exibidas.size(), 1) << c.digitado.toStdString();
        const bool critico = c.codigoMostrado == "030040";
        EXPECT_EQ(caixa.exibidas[0].estilo, critico ? Caixa::Critico : Caixa::Informacao);
        EXPECT_EQ(caixa.exibidas[0].titulo, "ZOVI 2005");
        EXPECT_TRUE(caixa.exibidas[0].texto.startsWith(critico ? "CPF inválido"
                                                               : "O CPF do representante"));
    }
}

TEST_F(CriticasDeJanela, CPFRecusadoDevolveOFoco) {
    janela.show();
    QApplication::setActiveWindow(&janela);
    janela.findChildren<QLineEdit *>().last()->setFocus();
    entrada->setText("11144477736");
    EXPECT_TRUE(CriticaCPFRepreRespo(&janela, registro, entrada, "CPF_REPRESENTANTE"));
    EXPECT_TRUE(entrada->hasFocus());
}

TEST_F(CriticasDeJanela, AvisaRetificadoraSoQuandoMarcada) {
    QCheckBox caixaRetificadora("Declaração Retificadora");
    AvisaRetificadora(&caixaRetificadora, "Nova");
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    caixaRetificadora.setChecked(true);
    AvisaRetificadora(&caixaRetificadora, "Nova");
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Informacao);
    EXPECT_TRUE(caixa.exibidas[0].texto.startsWith("A declaração retificadora"));
    EXPECT_TRUE(caixaRetificadora.isChecked());
}

TEST(MascaraCnpjCpf, MascaraPeloTamanho) {
    QLineEdit campo;
    MascaraCnpjCpf("11222333000181", &campo);
    EXPECT_EQ(campo.text(), "11.222.333/0001-81");
    EXPECT_EQ(TextoSemMascara(&campo), "11222333000181");
    MascaraCnpjCpf(" 11144477735 ", &campo);
    EXPECT_EQ(campo.text(), "111.444.777-35");
    MascaraCnpjCpf("1114447773512", &campo); // 13 characters: untouched
    EXPECT_EQ(campo.text(), "111.444.777-35");
    EXPECT_EQ(campo.inputMask(), MascaraEntrada::CPF);
}

} // namespace
