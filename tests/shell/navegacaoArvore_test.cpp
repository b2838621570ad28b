// The tree of sheets' navigation without any widget.
#include "shell/apoioShell.h"

#include "support/declaracoesTeste.h"
#include "support/linhasTeste.h"

#include "app/navegacaoArvore.h"
#include "shell/regrasPastas.h"
#include "store/dicionarioFichas.h"
#include "store/mensagens.h"

#include <gtest/gtest.h>

using namespace zovi;

namespace {

// Runs the navigation on its own, with the program's globals as its only surroundings. Nodes count
// from 1 within a folder, and aNosPasta holds the entries behind them.
class Navegacao : public teste::TesteComBase {
protected:
    // The navigation keeps much of its state in globals that outlive a test, so each test starts
    // with them cleared. The dictionary of sheets is loaded before any tree is built from it.
    void SetUp() override {
        TesteComBase::SetUp();
        CarregaDicionarioFichas();
        FichaCorrente.clear();
        NoPastaCorrente = PastaCorrente = NoAnterior = 0;
        SeqEntSai39 = SeqEntSai41 = SeqEmpresaCorrente = 0;
        GrupoExpandido.clear();
        CliqueNoPendente = false;
        MensagemAberta = false;
        NoLembrado.clear();
    }
    void TearDown() override {
        LimpaDeclaracaoEEstabelecimento();
        MensagemAberta = false;
        TesteComBase::TearDown();
    }

    // The declaration's folders, and one folder's tree shown as AbrePasta fills it.
    int Abre(const TypeDeclaracao &d, const QString &legenda) {
        RegDeclaracao = d;
        MontaArvoreFichas();
        const int pasta = PastaDaLegenda(legenda);
        navegacao.LimpaArvores();
        navegacao.MostraArvore(pasta);
        navegacao.PreencheNosPasta(pasta);
        NoPastaCorrente = 1;
        return pasta;
    }
    // Walks the nodes until No returns null, and gives 0 when no node leads to the sheet.
    // EntradaDoNo is needed because entries without a node make the two numberings differ.
    int NoDaFicha(int pasta, const QString &ficha) const {
        for (int i = 1; navegacao.No(pasta, i); ++i)
            if (aNosPasta[pasta].Ficha[navegacao.EntradaDoNo(pasta, i)] == ficha)
                return i;
        return 0;
    }
    // A click: the node registered, then the sheet it leads to.
    QString Clica(int pasta, int indice) {
        navegacao.RegistraCliqueNo(pasta, indice);
        return aNosPasta[pasta].Ficha[navegacao.EntradaParaAbrir(pasta)];
    }
    QStringList Expandidos(int pasta) const {
        QStringList textos;
        for (const NoNavegacao &no : navegacao.Nos(pasta))
            if (no.expandido)
                textos.append(no.texto);
        return textos;
    }
    // The declaration is inserted in the database, not only filled in memory, so that a test can
    // add rows that refer to its In_Declaracao.
    TypeDeclaracao Vinculada() {
        TypeDeclaracao d = teste::Declaracao(teste::InsereDeclaracao(), "1");
        d.In_Oper_Exterior = "1";
        d.In_Oper_Exterior_Pessoa = "1";
        d.In_Lucro_Exterior = "1";
        return d;
    }

    NavegacaoArvore navegacao;
};

TEST_F(Navegacao, PastaSemGruposAbreAFichaDoNoClicado) {
    const int irpj = Abre(teste::Declaracao(7, "1"), PastaIRPJ);
    EXPECT_EQ(navegacao.Nos(irpj).size(), 5);
    EXPECT_EQ(navegacao.No(irpj, 1)->texto, "Custo dos Bens e Serviços Vendidos - F04A");
    EXPECT_EQ(Clica(irpj, 4), "09A");
    EXPECT_EQ(NoPastaCorrente, 4);
    EXPECT_EQ(NoAnterior, 4);
    EXPECT_EQ(PastaCorrente, irpj);
    EXPECT_FALSE(CliqueNoPendente);
    EXPECT_EQ(navegacao.Selecionado(irpj), 4);
    EXPECT_EQ(navegacao.TextoSelecionado(irpj), "LUCRO REAL - F09A");
}

TEST_F(Navegacao, GrupoDesceAteAPrimeiraFichaEExpandeOsSubgrupos) {
    const TypeDeclaracao d = Vinculada();
    // Inserted before the tree is opened, so that the click on the group can find it; its key is
    // expected in SeqEntSai39 below.
    const qint64 exportacao = teste::InsereLinha(
        "TC_ENTRADAS_SAIDAS_EXTERIOR",
        {{"In_Declaracao", d.In_Declaracao}, {"In_Ficha", "39"}, {"Nu_Ordem", 1}});
    const int info = Abre(d, PastaInformacoes);
    const int precos = navegacao.NoComTexto(info, GrupoPrecosTransferencia);
    ASSERT_GT(precos, 0);
    EXPECT_EQ(Clica(info, precos), "38A");
    // The selection moves on to the sheet's node, while NoAnterior keeps the group that was
    // clicked.
    EXPECT_EQ(navegacao.Selecionado(info), NoDaFicha(info, "38A"));
    EXPECT_EQ(NoAnterior, precos);
    for (const char *grupo :
         {"Preços de Transferência", "Operações com Exterior", "Exportações", "Importações"})
        EXPECT_TRUE(Expandidos(info).contains(grupo)) << grupo;
    EXPECT_EQ(SeqEntSai39, exportacao);
    EXPECT_EQ(GrupoExpandido, GrupoPrecosTransferencia);

    // Another group collapses this one.
    EXPECT_EQ(Clica(info, navegacao.NoComTexto(info, GrupoDemonstracoesFinanceiras)), "45A");
    EXPECT_FALSE(Expandidos(info).contains(GrupoPrecosTransferencia));
}

TEST_F(Navegacao, CliqueComCaixaAbertaNaoMudaASelecao) {
    const int irpj = Abre(teste::Declaracao(7, "1"), PastaIRPJ);
    // Node 2 is the state to keep. The second click, on node 4, comes with a message open and must
    // leave no trace, not even a pending click.
    Clica(irpj, 2);
    MensagemAberta = true;
    navegacao.RegistraCliqueNo(irpj, 4);
    EXPECT_EQ(NoPastaCorrente, 2);
    EXPECT_EQ(navegacao.Selecionado(irpj), 2);
    EXPECT_FALSE(CliqueNoPendente);
}

TEST_F(Navegacao, SubentradasDeEstabelecimentoAparecemESomem) {
    TypeDeclaracao d = teste::Declaracao(teste::InsereDeclaracao(), "1");
    d.In_IPI = "1";
    const int ipi = Abre(d, PastaIPI);
    // Without establishments the group's sub-entries get no node.
    navegacao.LimpaArvores();
    navegacao.MostraArvore(ipi);
    // The nodes are made from the marks on the entries, so the marks have to change before the
    // folder is filled again. Abre had already filled it, hence the clearing first.
    MarcaSubEntradas(ipi, 1, false);
    navegacao.PreencheNosPasta(ipi);
    EXPECT_EQ(navegacao.Nos(ipi).size(), 1);

    // MarcaSubEntradas returns the last entry of the group, which tells AtualizaNosFilhos how far
    // the change reaches.
    const int ultima = MarcaSubEntradas(ipi, 1, true);
    navegacao.AtualizaNosFilhos(ipi, ultima, 1);
    // The group's own node and the 10 that came with the establishment.
    EXPECT_EQ(navegacao.Nos(ipi).size(), 11);
    EXPECT_EQ(Expandidos(ipi), QStringList({GrupoEstabelecimentos, GrupoEstabelecimentoCorrente,
                                            "Informações", "Insumos e Mercadorias"}));
    // The six digits are the branch and its check digits, shown as 0001-91. The text has to change
    // both in the node and in the entry behind it.
    navegacao.AtualizaTextoNoFilho(GrupoEstabelecimentos, "000191");
    EXPECT_EQ(navegacao.No(ipi, 2)->texto, "0001-91");
    EXPECT_EQ(aNosPasta[ipi].TextoExibido[2], "0001-91");

    navegacao.AtualizaNosFilhos(ipi, MarcaSubEntradas(ipi, 1, false), 0);
    EXPECT_FALSE(navegacao.No(ipi, 1)->expandido);

    // A click pending when the sub-entries come is undone.
    NoPastaCorrente = 1;
    navegacao.RegistraCliqueNo(ipi, 3);
    // Set after the click is registered, so that the click cannot overwrite it. This is the node
    // that the undone click goes back to.
    NoAnterior = 1;
    navegacao.AtualizaNosFilhos(ipi, MarcaSubEntradas(ipi, 1, true), 1);
    EXPECT_FALSE(CliqueNoPendente);
    EXPECT_EQ(NoPastaCorrente, 1);
    EXPECT_EQ(navegacao.Selecionado(ipi), 1);
}

TEST_F(Navegacao, DuploCliqueSoExpandeNasPastasComGrupos) {
    const int cadastro = Abre(teste::Declaracao(7, "1"), PastaCadastro);
    // Expanded by hand first, so that the collapsed state checked below can only come from the
    // double click.
    navegacao.Expande(cadastro, 1, true);
    navegacao.Seleciona(cadastro, 1);
    navegacao.TrataDuploCliqueNo(cadastro);
    EXPECT_FALSE(navegacao.No(cadastro, 1)->expandido);

    const int info = Abre(Vinculada(), PastaInformacoes);
    const int operacoes = navegacao.NoComTexto(info, "Operações com Exterior");
    // The node right after the group is its first child. A double click on it must leave the group
    // above it expanded.
    navegacao.Seleciona(info, operacoes + 1);
    navegacao.TrataDuploCliqueNo(info);
    EXPECT_TRUE(navegacao.No(info, operacoes)->expandido);
}

TEST_F(Navegacao, NoLembradoVoltaOuCaiNoPrimeiro) {
    const int info = Abre(teste::Declaracao(7, "1"), PastaInformacoes);
    // The node is remembered by its text and not by its number. Its group has to be expanded as
    // well, or the restored node would stay hidden.
    NoLembrado = "LUCROS OU PREJUÍZOS ACUMULADOS - F47";
    NoPastaCorrente = navegacao.RestauraNoLembrado(info);
    EXPECT_EQ(aNosPasta[info].Ficha[navegacao.EntradaParaAbrir(info)], "47");
    EXPECT_TRUE(Expandidos(info).contains(GrupoDemonstracoesFinanceiras));
    // No node has this text, so the first one is taken.
    NoLembrado = "FICHA QUE SUMIU";
    EXPECT_EQ(navegacao.RestauraNoLembrado(info), 1);
}

TEST_F(Navegacao, FichaQueNaoFechaVoltaASerOSelecionado) {
    const int irpj = Abre(teste::Declaracao(7, "1"), PastaIRPJ);
    Clica(irpj, 5);
    // The click moved on to node 5 while sheet 05A stays open, so both the current node and the
    // selection go back to node 2, the one for that sheet.
    navegacao.VoltaAoNoDaFicha(irpj, "05A");
    EXPECT_EQ(NoPastaCorrente, 2);
    EXPECT_EQ(navegacao.Selecionado(irpj), 2);
}

} // namespace
