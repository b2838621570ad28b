#include "support/baseTeste.h"
#include "support/declaracoesTeste.h"

#include "store/consulta.h"
#include "store/marcadores.h"
#include "store/recuperacao.h"

using namespace zovi;
using teste::DespejaTabela;

namespace {

struct Linha {
    qint64 chave;
    int operacao;
    qint64 excluida;
};

class Recuperacao : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        teste::GaranteTabela("Chaves_TXT", "In_Declaracao INTEGER, Co_Chave TEXT");
        teste::GaranteTabela("TRANSPORTE",
                             "In_Declaracao INTEGER REFERENCES DECLARACAO (In_Declaracao) ON "
                             "DELETE CASCADE, In_Ficha TEXT, Seq_Campo INTEGER, In_Periodo "
                             "INTEGER, In_Coluna INTEGER, Va_Transporte INTEGER");
    }

    // A declaration row with rows of its own in two per-declaration tables and in the work
    // tables.
    void Insere(const Linha &l) {
        Executa("INSERT INTO DECLARACAO (In_Declaracao, In_Operacao, In_Decla_Excluida, Nu_CNPJ) "
                "VALUES (?, ?, ?, '11222333000181')",
                {l.chave, l.operacao, l.excluida});
        Executa("INSERT INTO GRUPO_IRPJ (In_Declaracao) VALUES (?)", {l.chave});
        for (int seq = 1; seq <= 2; ++seq)
            Executa("INSERT INTO TRANSPORTE (In_Declaracao, In_Ficha, Seq_Campo, In_Periodo, "
                    "In_Coluna) VALUES (?, '09A', ?, 4, 1)",
                    {l.chave, seq});
        teste::InsereLinhasDeTrabalho(l.chave);
    }

    static QStringList Estados() {
        return DespejaTabela("DECLARACAO", {"In_Declaracao", "In_Operacao", "In_Decla_Excluida"});
    }

    // Every table as text, for comparing whole states.
    static QStringList Despejo() {
        QStringList tudo;
        for (const QString tabela : {"DECLARACAO", "GRUPO_IRPJ", "TRANSPORTE", "Chaves_TXT",
                                     "ERRO_PENDENCIA", "PARAMETROS_FISCAIS"})
            for (const QString &l : DespejaTabela(tabela))
                tudo.append(tabela + ":" + l);
        return tudo;
    }
};

TEST_F(Recuperacao, CadaRestoDeOperacaoViraDeclaracaoListadaOuSome) {
    struct Caso {
        const char *nome;
        QList<Linha> antes;
        QList<qint64> restam; // all of them end normal and listed
    };
    const Caso casos[] = {
        {"importacao interrompida", {{1, 1, 2}, {2, 999, 1}, {3, 0, 0}}, {2, 3}},
        {"alteracao 7 interrompida", {{1, 7, 2}, {2, 999, 1}}, {2}},
        {"alteracao 9 sem substituida", {{1, 9, 0}, {2, 0, 0}}, {2}},
        {"concluida com a substituida", {{1, 2, 2}, {2, 999, 1}, {3, 0, 0}}, {1, 3}},
        {"substituida sem substituta", {{1, 999, 77}, {2, 0, 0}}, {2}},
        {"temporaria", {{1, 0, 0}, {2, 3, 2}, {3, 0, 0}}, {1, 3}},
        {"concluida sem substituida", {{1, 2, 40}}, {1}},
        {"nova sem substituida", {{1, 1, 0}, {2, 0, 0}}, {2}},
        {"nada marcado", {{1, 0, 0}, {2, 0, 0}}, {1, 2}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString tabela : {"Chaves_TXT", "ERRO_PENDENCIA", "PARAMETROS_FISCAIS",
                                     "TRANSPORTE", "GRUPO_IRPJ", "DECLARACAO"})
            Executa("DELETE FROM " + tabela);
        for (const auto &l : c.antes)
            Insere(l);

        RecuperaOperacoesInterrompidas();

        QStringList estados, grupos, transportes;
        for (const qint64 k : c.restam) {
            estados.append(QString("%1|0|0").arg(k));
            grupos.append(QString::number(k));
            transportes << QString("%1|1").arg(k) << QString("%1|2").arg(k);
        }
        EXPECT_EQ(Estados(), estados);
        EXPECT_EQ(DespejaTabela("GRUPO_IRPJ"), grupos);
        EXPECT_EQ(DespejaTabela("TRANSPORTE", {"In_Declaracao", "Seq_Campo"}), transportes);
        // Every deleted declaration goes with everything of it, work tables included.
        for (const auto &l : c.antes)
            if (!c.restam.contains(l.chave))
                EXPECT_EQ(teste::TabelasComLinhasDaDeclaracao(l.chave), QStringList()) << l.chave;

        const QStringList depois = Despejo();
        RecuperaOperacoesInterrompidas();
        EXPECT_EQ(Despejo(), depois) << "a second run changes nothing";
    }
}

TEST_F(Recuperacao, SubstituidaCujaSubstitutaEstaNormalContinuaOculta) {
    Insere({1, 999, 2});
    Insere({2, 0, 0});
    const QStringList antes = Despejo();
    RecuperaOperacoesInterrompidas();
    EXPECT_EQ(Despejo(), antes);
}

TEST_F(Recuperacao, ExclusaoQueFalhaDeixaAsMarcasParaAProximaPartida) {
    Insere({1, 2, 2});
    Insere({2, 999, 1});
    Executa("CREATE TRIGGER trava BEFORE DELETE ON DECLARACAO BEGIN "
            "SELECT RAISE(ABORT, 'travada'); END");
    RecuperaOperacoesInterrompidas();
    EXPECT_EQ(Estados(), QStringList({"1|2|2", "2|999|1"}));
    EXPECT_TRUE(caixa.exibidas.isEmpty());

    Executa("DROP TRIGGER trava");
    RecuperaOperacoesInterrompidas();
    EXPECT_EQ(Estados(), QStringList({"1|0|0"}));
}

TEST_F(Recuperacao, DesmarcacaoQueFalhaNaoApagaANova) {
    Insere({1, 1, 2});
    Insere({2, 999, 1});
    const QStringList antes = Despejo();
    Executa("CREATE TRIGGER trava BEFORE UPDATE ON DECLARACAO WHEN OLD.In_Operacao = 999 BEGIN "
            "SELECT RAISE(ABORT, 'travada'); END");
    RecuperaOperacoesInterrompidas();
    EXPECT_EQ(Despejo(), antes) << "the existing declaration must not lose its partner";

    Executa("DROP TRIGGER trava");
    RecuperaOperacoesInterrompidas();
    EXPECT_EQ(Estados(), QStringList({"2|0|0"}));
}

TEST_F(Recuperacao, SelecaoIlegivelTerminaSemMudarNada) {
    Insere({1, 1, 0});
    Executa("ALTER TABLE DECLARACAO RENAME TO DECLARACAO_GUARDADA");
    EXPECT_NO_THROW(RecuperaOperacoesInterrompidas());
    Executa("ALTER TABLE DECLARACAO_GUARDADA RENAME TO DECLARACAO");
    EXPECT_EQ(Estados(), QStringList({"1|1|0"}));
}

} // namespace
