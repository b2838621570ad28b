/*
 * Checks what the program verifies before it starts: regional settings, fonts, help index, screen
 * width, program folder and a single running instance. The tests alter a fake machine, reached
 * through a global pointer, and then call the check. A refusal shows up as a recorded critical
 * box, or another style where stated, followed by the exception FimDoPrograma; a mere warning
 * leaves just the box. The fixture starts from a machine that passes, so each test changes only
 * what it is about.
 */
#include "shell/apoioShell.h"

#include "platform/pastaPrograma.h"
#include "shell/ajuda.h"
#include "shell/inicio.h"
#include "shell/manutencaoBanco.h"
#include "store/bancoDados.h"
#include "store/estadoPrograma.h"
#include "store/fimPrograma.h"

#include <QDir>
#include <QFileInfo>

using namespace zovi;

namespace {

// These texts are compared whole, so a change to punctuation or spacing in the program's messages
// has to be repeated here.
const QString TextoMoeda =
    "Para o sistema funcionar corretamente, alterar em Configurações Regionais/Opções "
    "Regionais do Painel de Controle, na guia Moeda, o símbolo decimal para ',' e o símbolo de "
    "agrupamento de dígitos para '.'";
const QString TextoNumero =
    "Para o sistema funcionar corretamente, alterar em Configurações Regionais/Opções "
    "Regionais do Painel de Controle, na guia Número, o símbolo decimal para ',' , o número de "
    "dígitos decimais para 2, o símbolo de agrupamento de dígitos para '.' e o número de "
    "dígitos de grupo para 3.";
const QString TextoData =
    "Para o sistema funcionar corretamente, alterar em Configurações Regionais/Opções "
    "Regionais do Painel de Controle, na guia Data, o símbolo separador para '/' e o formato "
    "da Data para 'dd/mm/aaaa'.";

QString TextoFonte(const QString &fonte) {
    return "Para o sistema funcionar corretamente, desmarque a opção ''Mostrar somente as "
           "TrueTypes nos programas de meu computador'' ou, se for o caso, instale a fonte '" +
           fonte + "', a partir da opção 'Fontes' do 'Painel de Controle'.";
}

class Inicio : public teste::TesteComCaixa {
protected:
    void SetUp() override {
        teste::TesteComCaixa::SetUp();
        // The fake machine comes first because DefinePastaPrograma already asks it whether the
        // folder is on a network.
        DefineAmbienteMaquina(&ambiente);
        // Without the help index VerificaAmbiente ends the program, so even the tests about fonts
        // or regional settings need this copy.
        teste::CopiaAjuda(pasta.Caminho());
        DefinePastaPrograma(pasta.Caminho());
        // Uses DiretorioPrograma, which the line above has just set.
        ArquivoAjuda = CaminhoAjuda(DiretorioPrograma);
        MontaCredenciaisBanco();
    }
    void TearDown() override {
        // The global pointer refers to a member of this fixture and must be withdrawn before that
        // member is destroyed.
        DefineAmbienteMaquina(nullptr);
        // DefinePastaPrograma made the temporary folder the current one. Leaving it lets the
        // folder be removed, which Windows refuses for a current directory.
        QDir::setCurrent(QDir::tempPath());
        teste::TesteComCaixa::TearDown();
    }
    QStringList Textos() const { return teste::TextosExibidos(caixa); }

    teste::PastaProgramaTemporaria pasta;
    teste::AmbienteFalso ambiente;
};

TEST_F(Inicio, MaquinaCorretaPassaSemCaixas) {
    VerificaAmbiente();
    EXPECT_TRUE(caixa.exibidas.isEmpty());
    EXPECT_EQ(ambiente.fontesConsultadas, QStringList({"Arial", "MS Sans Serif"}));
    // The environment check passes without leaving a compacted database in the program folder.
    EXPECT_FALSE(QFileInfo::exists(pasta.Caminho() + "/" + ArquivoBancoCompactado));
}

TEST_F(Inicio, MoedaENumeroErradosMostramDuasCaixasSemTestarFontes) {
    // One setting is wrong in each of two groups. Both boxes must appear in a single run, so the
    // user can correct everything at once, and the program ends before asking about fonts.
    ambiente.locais[ItemLocal::DecimalMoeda] = ".";
    ambiente.locais[ItemLocal::MilharNumero] = ",";
    EXPECT_THROW(VerificaAmbiente(), FimDoPrograma);
    EXPECT_EQ(Textos(), QStringList({TextoMoeda, TextoNumero}));
    for (const auto &c : caixa.exibidas)
        EXPECT_EQ(c.estilo, Caixa::Critico);
    EXPECT_TRUE(ambiente.fontesConsultadas.isEmpty());
}

// Puts one wrong or unusual value at a time on a machine that is otherwise correct. Values count
// up to their first null character: "2", null, "9" passes as "2", while "23" is refused. The
// currency digits are looser, since "25" passes there. In the date format the letter case of the
// year does not matter, but two digits or another order of the parts is refused.
TEST_F(Inicio, CadaGrupoRegionalRecusaComSeuTexto) {
    struct Caso {
        int item;
        QString valor;
        QStringList textos; // empty: the value passes
    };
    // Built from a character because a null inside a plain literal would end the string there.
    const QString nul(QChar(0));
    const Caso casos[] = {
        {ItemLocal::DecimalMoeda, ".", {TextoMoeda}},
        {ItemLocal::MilharMoeda, ",", {TextoMoeda}},
        {ItemLocal::AgrupamentoMoeda, "2;0", {TextoMoeda}},
        {ItemLocal::DigitosMoeda, "0", {TextoMoeda}},
        {ItemLocal::DigitosMoeda, "25", {}},
        {ItemLocal::DecimalNumero, ".", {TextoNumero}},
        {ItemLocal::AgrupamentoNumero, "3", {}},
        {ItemLocal::DigitosNumero, "3", {TextoNumero}},
        {ItemLocal::DigitosNumero, "23", {TextoNumero}},
        {ItemLocal::DigitosNumero, "2" + nul + "9", {}},
        {ItemLocal::DecimalNumero, "," + nul + "x", {}},
        {ItemLocal::SeparadorData, "-", {TextoData}},
        {ItemLocal::FormatoDataCurta, "dd/MM/yy", {TextoData}},
        {ItemLocal::FormatoDataCurta, "yyyy-MM-dd", {TextoData}},
        {ItemLocal::FormatoDataCurta, "dd/MM/YYYY", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QString("%1 = %2").arg(c.item).arg(c.valor).toStdString());
        // A new fake for each case keeps the wrong value of one from reaching the next.
        teste::AmbienteFalso maquina;
        maquina.locais[c.item] = c.valor;
        DefineAmbienteMaquina(&maquina);
        caixa.exibidas.clear();
        if (c.textos.isEmpty()) {
            EXPECT_NO_THROW(VerificaAmbiente());
        } else {
            EXPECT_THROW(VerificaAmbiente(), FimDoPrograma);
        }
        EXPECT_EQ(Textos(), c.textos);
    }
}

TEST_F(Inicio, TresGruposErradosNaOrdemMoedaNumeroData) {
    // Set in the reverse of the expected order, so the order of the boxes can come only from the
    // check itself.
    ambiente.locais[ItemLocal::SeparadorData] = ".";
    ambiente.locais[ItemLocal::DigitosNumero] = "0";
    ambiente.locais[ItemLocal::DigitosMoeda] = "0";
    EXPECT_THROW(VerificaAmbiente(), FimDoPrograma);
    EXPECT_EQ(Textos(), QStringList({TextoMoeda, TextoNumero, TextoData}));
}

// The search stops at the first missing font: with none installed there is one box, for Arial, and
// MS Sans Serif is not even asked about. The name is matched by exact case, so "arial" does not
// stand in for "Arial".
TEST_F(Inicio, FonteAusenteRecusaArialPrimeiro) {
    struct Caso {
        QStringList instaladas;
        QStringList textos;
        QStringList consultadas;
    };
    const Caso casos[] = {
        {{"MS Sans Serif"}, {TextoFonte("Arial")}, {"Arial"}},
        {{}, {TextoFonte("Arial")}, {"Arial"}},
        {{"Arial"}, {TextoFonte("MS Sans Serif")}, {"Arial", "MS Sans Serif"}},
        {{"arial", "MS Sans Serif"}, {TextoFonte("Arial")}, {"Arial"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.instaladas.join(",").toStdString());
        teste::AmbienteFalso maquina;
        maquina.fontes = c.instaladas;
        DefineAmbienteMaquina(&maquina);
        caixa.exibidas.clear();
        EXPECT_THROW(VerificaAmbiente(), FimDoPrograma);
        EXPECT_EQ(Textos(), c.textos);
        EXPECT_EQ(maquina.fontesConsultadas, c.consultadas);
    }
}

TEST_F(Inicio, SemIndiceDeAjudaOProgramaTermina) {
    QFile::remove(ArquivoAjuda);
    EXPECT_THROW(VerificaAmbiente(), FimDoPrograma);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto, "Arquivo do sistema, " + DiretorioPrograma +
                                           "/ajuda/indice.txt não encontrado. Sistema "
                                           "corrompido.\nReinstale o Programa ZOVI 2005");
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
}

// The box has the same critical style as a refusal; what sets it apart is that no exception
// follows.
TEST_F(Inicio, TelaEstreitaSoAvisaEContinua) {
    ambiente.largura = 640;
    EXPECT_NO_THROW(VerificaAmbiente());
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto,
              "É recomendável que o monitor de vídeo esteja configurado para: \r\n    Resolução "
              "de 800 x 600 pixels (fontes pequenas) e, no mínimo, com 256 cores.");
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
}

TEST_F(Inicio, LarguraDaTelaArredondadaAoPixel) {
    // Rounds to the nearest pixel instead of cutting: 799.5 gives 800, the recommended width, and
    // 799.4 gives 799.
    ambiente.largura = 799.5;
    EXPECT_EQ(LarguraTelaPixels(), 800);
    ambiente.largura = 799.4;
    EXPECT_EQ(LarguraTelaPixels(), 799);
}

TEST_F(Inicio, CadaFalhaDaReservaDaPastaTemSuaCaixa) {
    struct Caso {
        Reserva reserva;
        QString texto; // empty: no box, the start goes on
        int estilo;
        QString titulo;
        bool aposQueda;
    };
    // Another instance is reported with a style and title of its own, an unwritable folder with
    // the usual ones. The two successful reservations show no box and differ in the return value,
    // which is true after a crash.
    const Caso casos[] = {
        {Reserva::OutraInstancia, "Já existe uma seção aberta para o aplicativo. ", 4160,
         "ZOVI 2005 - Quintarel.", false},
        {Reserva::PastaSemGravacao,
         "Não é possível gravar na pasta do programa, " + pasta.Caminho() +
             " .\nVerifique se a pasta permite gravação e se há espaço livre no disco.",
         Caixa::Critico, TituloAplicacao, false},
        {Reserva::Reservada, {}, 0, {}, false},
        {Reserva::ReservadaAposQueda, {}, 0, {}, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        caixa.exibidas.clear();
        ambiente.reserva = c.reserva;
        if (c.texto.isEmpty()) {
            EXPECT_EQ(VerificaInstanciaUnica(), c.aposQueda);
            EXPECT_TRUE(caixa.exibidas.isEmpty());
            // The remaining checks read the recorded box, and a successful reservation has none.
            continue;
        }
        EXPECT_THROW(VerificaInstanciaUnica(), FimDoPrograma);
        ASSERT_EQ(caixa.exibidas.size(), 1);
        EXPECT_EQ(caixa.exibidas[0].texto, c.texto);
        EXPECT_EQ(caixa.exibidas[0].estilo, c.estilo);
        EXPECT_EQ(caixa.exibidas[0].titulo, c.titulo);
    }
}

TEST_F(Inicio, PastaEmRedeRecusadaAntesDeTudo) {
    ambiente.emRede = true;
    // The folder is passed with a final slash but the message shows it without one, so the slash
    // is removed before the refusal is written.
    EXPECT_THROW(DefinePastaPrograma("/mnt/servidor/zovi/"), FimDoPrograma);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_EQ(caixa.exibidas[0].texto,
              "O programa ZOVI 2005 não pode ser executado a partir do diretório "
              "/mnt/servidor/zovi .\nInstale novamente o programa num diretório válido.");
    EXPECT_EQ(caixa.exibidas[0].estilo, Caixa::Critico);
}

TEST_F(Inicio, PastaDoProgramaVaiSemBarraFinalETornaSeACorrente) {
    DefinePastaPrograma(pasta.Caminho() + "/");
    EXPECT_EQ(DiretorioPrograma, pasta.Caminho());
    // The system reports the current directory with links resolved, and the temporary folder may
    // be reached through one, so the expected path is resolved too.
    EXPECT_EQ(QDir::currentPath(), QDir(pasta.Caminho()).canonicalPath());
}

} // namespace
