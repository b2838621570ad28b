/*
 * Drives the window frmDadPJ as a user would and compares three things: what the fields show, what
 * the DECLARACAO row holds, and which boxes were shown. The fixture stores one declaration with
 * known codes; a test opens the window on it, types with Digita, leaves the field with Sai and
 * reads the row back. Leaving is where a field is checked: a good or empty value is stored, a
 * refused one gives way to the stored value and keeps the focus. Further tests cover closing the
 * window and choosing codes from the two trees, whose node lists are also checked without a
 * window.
 */
#include "apoioCadastro.h"
#include "support/digitacao.h"

#include "declarations/arvoresCodigos.h"
#include "declarations/windows/frmDadPJ.h"
#include "widgets/qtComboCodigos.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace zovi;
using teste::Digita;
using teste::Sai;

namespace {

// The message codes these tests ask CodigosMostrados about; the codes expected from it below are
// all in this list.
const QStringList CodigosFicha02 = {"020050", "020070", "999992"};

class FichaDadosCadastrais : public teste::TesteCadastro {
protected:
    // These values are what a refused entry must fall back to, so several tests repeat them in
    // masked form: 2062 shows as 206-2 and 0111202 as 01.11-2/02. Changing one here changes those
    // expectations too.
    void SetUp() override {
        TesteCadastro::SetUp();
        chave = CriaDeclaracao({{"In_Situacao_Declaracao", "0"},
                                {"No_Nome_Empresarial", "INDUSTRIA EXEMPLO LTDA"},
                                {"Co_Natureza_Juridica", "2062"},
                                {"Co_Atividade_Economica", "0111202"},
                                {"Co_UF_Logradouro", "RJ"},
                                {"Co_Municipio", "3174"},
                                {"Co_UF_Caixa_Postal", "RJ"}});
    }
    // Reads the table, not the window or RegDeclaracao, so it proves that a value was really
    // stored. A NULL column also comes back as an empty string, so a comparison with "" does not
    // tell the two apart.
    QString Gravado(const QString &coluna) const {
        return Coluna("DECLARACAO", coluna, chave).toString();
    }

    qint64 chave = 0;
};

TEST_F(FichaDadosCadastrais, CarregaORegistroENomesDosCodigos) {
    // The window is not shown or activated here, so the checks below rest on the constructor alone
    // having loaded the fields.
    frmDadPJ janela;
    EXPECT_EQ(janela.lblTituloForm->text(), "Ficha 02 - Dados Cadastrais");
    EXPECT_EQ(janela.TDBTNome->text(), "INDUSTRIA EXEMPLO LTDA");
    EXPECT_EQ(janela.tdbmNatJur->text(), "206-2");
    EXPECT_EQ(janela.lblNatJur->text(), "Sociedade Empresária Limitada");
    EXPECT_EQ(janela.TDBMAtEcon->text(), "01.11-2/02");
    EXPECT_EQ(janela.lblAtEcon->text(), "Cultivo de milho");
    EXPECT_EQ(CodigoCombo(janela.cmbMunicipio), "3174");
    EXPECT_TRUE(janela.cmbMunicipio->isEnabled());
    // The flag is down while the window is open; the closing test further on expects it up again.
    EXPECT_FALSE(MensagemHabilitada);
}

TEST_F(FichaDadosCadastrais, MunicipioForaDaListaSobreviveAAberturaEAGravacao) {
    // Changed before the window is built, so that it loads a municipality code its list does not
    // contain.
    ExecutaComando("UPDATE DECLARACAO SET Co_Municipio = '9999' WHERE In_Declaracao = ?", {chave});
    frmDadPJ janela;
    Ativa(janela);
    // With no item selected there is no code to read from the combo. Storing that blank would wipe
    // 9999, which is why the row is read again both after another field is saved and after
    // closing.
    EXPECT_EQ(janela.cmbMunicipio->currentIndex(), -1) << "a lista não tem o código";
    Digita(janela.TDBTNome, "INDUSTRIA OUTRA LTDA");
    Sai(janela.TDBTNome);
    EXPECT_EQ(Gravado("No_Nome_Empresarial"), "INDUSTRIA OUTRA LTDA");
    EXPECT_EQ(Gravado("Co_Municipio"), "9999");
    janela.close();
    EXPECT_EQ(Gravado("Co_Municipio"), "9999");

    // Chosen from the list, another code replaces it.
    frmDadPJ outra;
    Ativa(outra);
    outra.cmbMunicipio->setFocus();
    // Selecting the item is not taken as stored yet: the column is compared after the combo has
    // been left.
    outra.cmbMunicipio->setCurrentIndex(0);
    const QString escolhido = CodigoCombo(outra.cmbMunicipio);
    Sai(outra.cmbMunicipio);
    EXPECT_EQ(Gravado("Co_Municipio"), escolhido);
}

TEST_F(FichaDadosCadastrais, OutraUFEsvaziaOMunicipioECarregaOsDela) {
    frmDadPJ janela;
    Ativa(janela);
    Digita(janela.TDBMUF_Logradouro, "sp");
    EXPECT_EQ(janela.TDBMUF_Logradouro->text(), "SP");
    // Both columns are checked before the field is left: typing a complete, known UF already
    // empties the old municipality, which belonged to RJ, and stores SP.
    EXPECT_EQ(Gravado("Co_Municipio"), "");
    EXPECT_EQ(Gravado("Co_UF_Logradouro"), "SP");
    EXPECT_EQ(janela.cmbMunicipio->count(), 645);
    EXPECT_EQ(janela.cmbMunicipio->currentIndex(), -1);
    EXPECT_TRUE(janela.cmbMunicipio->isEnabled());

    Sai(janela.TDBMUF_Logradouro);
    // Leaving the field must bring the record in memory into line and must not select a
    // municipality by itself.
    EXPECT_EQ(RegDeclaracao.Co_UF_Logradouro, "SP");
    EXPECT_EQ(janela.cmbMunicipio->currentIndex(), -1);
    janela.cmbMunicipio->setFocus();
    janela.cmbMunicipio->setCurrentIndex(0);
    const QString escolhido = CodigoCombo(janela.cmbMunicipio);
    Sai(janela.cmbMunicipio);
    EXPECT_EQ(Gravado("Co_Municipio"), escolhido);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

TEST_F(FichaDadosCadastrais, UFInexistenteVoltaAAnterior) {
    frmDadPJ janela;
    Ativa(janela);
    Digita(janela.TDBMUF_Logradouro, "XX");
    // No state has this code, so there is no list to choose from and the combo is disabled until
    // RJ returns.
    EXPECT_FALSE(janela.cmbMunicipio->isEnabled());
    Sai(janela.TDBMUF_Logradouro);
    EXPECT_EQ(CodigosMostrados(CodigosFicha02), QStringList{"999992"});
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
    EXPECT_EQ(janela.TDBMUF_Logradouro->text(), "RJ");
    EXPECT_TRUE(janela.TDBMUF_Logradouro->hasFocus());
    // With the cursor at the start, a new code can be typed at once over the restored one.
    EXPECT_EQ(janela.TDBMUF_Logradouro->cursorPosition(), 0);
    EXPECT_TRUE(janela.cmbMunicipio->isEnabled());
    EXPECT_EQ(Gravado("Co_UF_Logradouro"), "RJ");
}

TEST_F(FichaDadosCadastrais, UFVaziaAceitaSemMunicipio) {
    frmDadPJ janela;
    Ativa(janela);
    // Unlike XX, an empty UF is a valid answer: it is stored without a box, and the municipality
    // is emptied and disabled with it.
    Digita(janela.TDBMUF_Logradouro, "");
    EXPECT_FALSE(janela.cmbMunicipio->isEnabled());
    EXPECT_EQ(Gravado("Co_Municipio"), "");
    Sai(janela.TDBMUF_Logradouro);
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(Gravado("Co_UF_Logradouro"), "");
}

TEST_F(FichaDadosCadastrais, CodigosRecusados) {
    // One row per refused entry: the flag natureza picks the field, and the last two members give
    // the expected message and the text restored. All zeros is tried besides an unknown code
    // because the code lists use it for heading rows, as the queries in NosDasArvores show, and a
    // heading must not be accepted as a code.
    struct Caso {
        const char *digitado;
        bool natureza;
        QString codigo;
        QString mostrado;
    } casos[] = {
        {"0000", true, "020050", "206-2"},
        {"9999", true, "020050", "206-2"},
        {"0000000", false, "020070", "01.11-2/02"},
        {"9999999", false, "020070", "01.11-2/02"},
    };
    frmDadPJ janela;
    Ativa(janela);
    for (const auto &c : casos) {
        // Emptied for each row, as the check below expects exactly one code.
        caixa.exibidas.clear();
        QLineEdit *campo = c.natureza ? janela.tdbmNatJur : janela.TDBMAtEcon;
        Digita(campo, c.digitado);
        Sai(campo);
        EXPECT_EQ(CodigosMostrados(CodigosFicha02), QStringList{c.codigo}) << c.digitado;
        EXPECT_EQ(campo->text(), c.mostrado) << c.digitado;
        EXPECT_TRUE(campo->hasFocus()) << c.digitado;
    }
    // Checked once after the loop: none of the four refusals may have reached the table.
    EXPECT_EQ(Gravado("Co_Natureza_Juridica"), "2062");
    EXPECT_EQ(Gravado("Co_Atividade_Economica"), "0111202");
}

TEST_F(FichaDadosCadastrais, CodigoValidoOuVazioGravado) {
    frmDadPJ janela;
    Ativa(janela);
    Digita(janela.TDBMAtEcon, "0112000");
    Sai(janela.TDBMAtEcon);
    EXPECT_EQ(Gravado("Co_Atividade_Economica"), "0112000");
    EXPECT_EQ(janela.lblAtEcon->text(), "Cultivo de algodão herbáceo");
    EXPECT_EQ(RegDeclaracao.Co_Atividade_Economica, "0112000");

    // The description must go blank as soon as the code does, before the field is left, so that it
    // never describes a code no longer there.
    Digita(janela.tdbmNatJur, "");
    EXPECT_EQ(janela.lblNatJur->text(), "");
    Sai(janela.tdbmNatJur);
    EXPECT_EQ(Gravado("Co_Natureza_Juridica"), "");
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

TEST_F(FichaDadosCadastrais, CampoSimplesGravadoAoSair) {
    frmDadPJ janela;
    Ativa(janela);
    Digita(janela.TDBTLogradouro, "RUA DAS FLORES");
    Sai(janela.TDBTLogradouro);
    EXPECT_EQ(Gravado("No_Logradouro"), "RUA DAS FLORES");
    Digita(janela.TDBMCEP, "20040002");
    // The hyphen belongs to the mask: 20040-002 is shown, but 20040002 is what the column
    // receives.
    EXPECT_EQ(janela.TDBMCEP->text(), "20040-002");
    Sai(janela.TDBMCEP);
    EXPECT_EQ(Gravado("Nu_CEP_UF_Logradouro"), "20040002");
    // The letters are dropped while typing, so 12ab34 leaves 1234 with no message.
    Digita(janela.TDBTTel, "12ab34");
    EXPECT_EQ(janela.TDBTTel->text(), "1234");
}

// An empty masked field takes what is typed from its first position however the focus came to
// it, and Enter leaves it for the next field as Tab does.
TEST_F(FichaDadosCadastrais, CEPDigitadoDeQualquerFocoEEnterAvanca) {
    frmDadPJ janela;
    Ativa(janela);
    QLineEdit *cep = janela.TDBMCEP;
    // Three ways for the focus to arrive, each as a function so that one loop can type and check
    // the same thing after it. The Tab case relies on the CEP coming right after cmbMunicipio in
    // the tab order.
    const struct {
        const char *foco;
        std::function<void()> foca;
    } casos[] = {
        {"setFocus", [cep] { cep->setFocus(); }},
        {"Tab", [&janela] { QTest::keyClick(janela.cmbMunicipio, Qt::Key_Tab); }},
        {"clique no fim",
         [cep] {
             // Near the right edge the click falls behind the blanks of the mask, where a plain
             // line edit would leave the cursor.
             QTest::mouseClick(cep, Qt::LeftButton, {},
                               QPoint(cep->width() - 3, cep->height() / 2));
         }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.foco);
        // The focus must start elsewhere; otherwise setFocus on a field that already has it would
        // do nothing and the case would test no arrival.
        janela.cmbMunicipio->setFocus();
        cep->clear();
        c.foca();
        ASSERT_TRUE(cep->hasFocus());
        QTest::keyClicks(cep, "20040002");
        EXPECT_EQ(cep->text(), "20040-002");
        QTest::keyClick(cep, Qt::Key_Return);
        EXPECT_EQ(Gravado("Nu_CEP_UF_Logradouro"), "20040002");
        EXPECT_TRUE(janela.TDBTDDDTel->hasFocus());
        // Clears what this pass stored, so that the next pass cannot succeed on a value left from
        // this one.
        Executa("UPDATE DECLARACAO SET Nu_CEP_UF_Logradouro = NULL WHERE In_Declaracao = ?",
                {chave});
    }
    EXPECT_TRUE(caixa.exibidas.isEmpty());
}

TEST_F(FichaDadosCadastrais, FecharPoeAAtividadeSoNasSedes) {
    // The two numbers are the end of a CNPJ, establishment order plus check digits: 0001 is the
    // head office and 0002 a branch. Both start with an activity different from the declaration's,
    // so a copy can be seen.
    for (const char *estabelecimento : {"000181", "000262"})
        Executa("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                "Co_Atividade_Economica) VALUES (?, ?, '9999999')",
                {chave, estabelecimento});
    {
        frmDadPJ janela;
        Ativa(janela);
        janela.TDBMUF_Caixa_Postal->setFocus();
        // The invalid UF is still in the focused field when the window closes. Closing must drop
        // it silently: no box appears and RJ stays stored.
        janela.TDBMUF_Caixa_Postal->setText("ZZ");
        janela.close();
    }
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(Gravado("Co_UF_Caixa_Postal"), "RJ");
    // The head office has taken 0111202 from the declaration, while the branch keeps 9999999.
    EXPECT_EQ(teste::DespejaTabela("IPI_ESTABELECIMENTOS",
                                   {"Nu_CNPJ_Estabelecimento", "Co_Atividade_Economica"}),
              (QStringList{"000181|0111202", "000262|9999999"}));
    EXPECT_TRUE(MensagemHabilitada);
}

TEST_F(FichaDadosCadastrais, ArvoreDeNaturezaEscolheSoFolhas) {
    frmDadPJ janela;
    Ativa(janela);
    QTest::mouseClick(janela.cmdNatJur, Qt::LeftButton);
    ASSERT_TRUE(janela.trvNatJur->isVisible());
    EXPECT_TRUE(janela.trvNatJur->hasFocus());
    QTreeWidgetItem *grupo = janela.trvNatJur->topLevelItem(0);
    ASSERT_TRUE(grupo);
    EXPECT_EQ(grupo->text(0), "Administração Pública");
    // Making a group current must not touch the field, and a double click on it must not close the
    // tree, since a group is not a code. The signal is emitted directly, with no need for the
    // item's place on screen.
    janela.trvNatJur->setCurrentItem(grupo);
    EXPECT_EQ(janela.tdbmNatJur->text(), "206-2");
    emit janela.trvNatJur->itemDoubleClicked(grupo, 0);
    EXPECT_TRUE(janela.trvNatJur->isVisible());

    QTreeWidgetItem *folha = grupo->child(0);
    // Moving to a leaf is already the choice: field, description and column change at once. Return
    // afterwards just hides the tree and gives the focus back to the field.
    janela.trvNatJur->setCurrentItem(folha);
    EXPECT_EQ(janela.tdbmNatJur->text(), "101-5");
    EXPECT_EQ(janela.lblNatJur->text(), "Órgão Público do Poder Executivo Federal");
    EXPECT_EQ(Gravado("Co_Natureza_Juridica"), "1015");
    QTest::keyClick(janela.trvNatJur, Qt::Key_Return);
    EXPECT_FALSE(janela.trvNatJur->isVisible());
    EXPECT_TRUE(janela.tdbmNatJur->hasFocus());

    // The tree is built once: Escape hides it, the button shows it again as it was.
    QTest::mouseClick(janela.cmdNatJur, Qt::LeftButton);
    EXPECT_EQ(janela.trvNatJur->currentItem(), folha);
    QTest::keyClick(janela.trvNatJur, Qt::Key_Escape);
    EXPECT_FALSE(janela.trvNatJur->isVisible());
}

TEST_F(FichaDadosCadastrais, ArvoreDeAtividadeEscolheAtividade) {
    frmDadPJ janela;
    Ativa(janela);
    QTest::mouseClick(janela.cmdAtEcon, Qt::LeftButton);
    ASSERT_TRUE(janela.trvAtEcon->isVisible());
    QTreeWidgetItem *grupo = janela.trvAtEcon->topLevelItem(0);
    QTreeWidgetItem *classe = grupo->child(0);
    QTreeWidgetItem *atividade = classe->child(0);
    // The node's key travels in Qt::UserRole; the visible text of an activity holds its code and
    // name.
    EXPECT_EQ(grupo->data(0, Qt::UserRole).toString(), "AEGR011");
    EXPECT_EQ(classe->data(0, Qt::UserRole).toString(), "AECL011121");
    EXPECT_EQ(atividade->text(0), "0111201 - Cultivo de arroz");
    // A class is a heading as much as a group is, so the stored activity stays.
    janela.trvAtEcon->setCurrentItem(classe);
    EXPECT_EQ(Gravado("Co_Atividade_Economica"), "0111202");
    emit janela.trvAtEcon->itemDoubleClicked(atividade, 0); // the last selected node counts
    EXPECT_TRUE(janela.trvAtEcon->isVisible());
    janela.trvAtEcon->setCurrentItem(atividade);
    emit janela.trvAtEcon->itemDoubleClicked(atividade, 0);
    EXPECT_FALSE(janela.trvAtEcon->isVisible());
    EXPECT_EQ(janela.TDBMAtEcon->text(), "01.11-2/01");
    EXPECT_EQ(janela.lblAtEcon->text(), "Cultivo de arroz");
    EXPECT_EQ(Gravado("Co_Atividade_Economica"), "0111201");
}

TEST_F(FichaDadosCadastrais, NosDasArvores) {
    ControleDados lista;
    // The combination of codes tells the level of a row: zero activity with class 00 is a group,
    // zero activity with another class is a class heading, and the rest are activities. The row
    // 0111299 has an activity but class 00, so it has no class node to hang from and is left out
    // of the expected list.
    lista.DefineFonte(
        "SELECT '0000000' AS Co_Atividade, 'Grupo' AS No_Atividade, '011' AS Co_Grupo, "
        "'00' AS Co_Classe UNION ALL SELECT '0000000', 'Classe', '011', '01112' "
        "UNION ALL SELECT '0111201', 'Arroz', '011', '01112' "
        "UNION ALL SELECT '0111299', 'Sem classe', '011', '00' "
        "UNION ALL SELECT '0000000', 'Outra', '011', '01120' "
        "UNION ALL SELECT '0112000', 'Algodao', '011', '01120'");
    lista.Atualiza();
    // Each entry is key, parent key and text, with a parent listed before its children. A class
    // key is AECL, the class code and a running digit: 01112 gives AECL011121 and 01120 gives
    // AECL011202, so the digit does not restart.
    EXPECT_EQ(NosAtividadeEconomica(lista),
              (QList<NoArvore>{{"AEGR011", "", "Grupo"},
                               {"AECL011121", "AEGR011", "Classe"},
                               {"AECO011121", "AECL011121", "0111201 - Arroz"},
                               {"AECL011202", "AEGR011", "Outra"},
                               {"AECO011202", "AECL011202", "0112000 - Algodao"}}));

    lista.DefineFonte("SELECT '0000' AS Co_Natureza_Juridica, 'Grupo 1' AS No_Natureza_Juridica, "
                      "'1' AS Id_Grupo_Natureza_Juridica UNION ALL SELECT '1015', 'Orgao', '1' "
                      "UNION ALL SELECT '0000', 'Grupo 2', '2' "
                      "UNION ALL SELECT '2062', 'Limitada', '2'");
    lista.Atualiza();
    // Here code 0000 marks the group. The last digit of a leaf's key runs on across groups: the
    // first leaf is NJGR11, and the first one of group 2 is NJGR22, not NJGR21.
    EXPECT_EQ(NosNaturezaJuridica(lista), (QList<NoArvore>{{"NJ1", "", "Grupo 1"},
                                                           {"NJGR11", "NJ1", "1015 - Orgao"},
                                                           {"NJ2", "", "Grupo 2"},
                                                           {"NJGR22", "NJ2", "2062 - Limitada"}}));
}

} // namespace
