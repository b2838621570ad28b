// A process killed in the middle of a marked operation, then the start-up recovery.
#include "support/baseTeste.h"
#include "support/declaracoesTeste.h"
#include "support/processoFilho.h"

#include "store/consulta.h"
#include "store/marcadores.h"
#include "store/recuperacao.h"

#include <functional>
#include <memory>

using namespace zovi;
using teste::DespejaTabela;

namespace {

constexpr qint64 Existente = 1;
constexpr qint64 Nova = 2;
constexpr int LinhasExistente = 3;
constexpr int LinhasNova = 5;

const char *const VarOperacaoProcesso = "ZOVI_TESTE_FILHO_OPERACAO";
const char *const VarParadaProcesso = "ZOVI_TESTE_FILHO_PARADA";

void InsereLinhas(qint64 chave, int quantas) {
    for (int seq = 1; seq <= quantas; ++seq)
        Executa("INSERT INTO TRANSPORTE (In_Declaracao, In_Ficha, Seq_Campo, In_Periodo, "
                "In_Coluna, Va_Transporte) VALUES (?, '09A', ?, 4, 1, ?)",
                {chave, seq, chave * 100 + seq});
}

// The steps of each operation, in the order in which the rows change. The restore and the
// import store their marks statement by statement; the change of characteristics works inside
// one transaction after storing its new row.
QList<std::function<void()>> PassosRestauracao() {
    QList<std::function<void()>> passos;
    passos << [] {
        Executa("INSERT INTO DECLARACAO (In_Declaracao, In_Operacao, In_Decla_Excluida, Nu_CNPJ) "
                "VALUES (?, ?, ?, '11222333000181')",
                {Nova, OperacaoImportacao, Existente});
    };
    passos << [] { MarcaDeclaracaoExistente(Existente, Nova); };
    passos << [] { Executa("INSERT INTO GRUPO_IRPJ (In_Declaracao) VALUES (?)", {Nova}); };
    for (int seq = 1; seq <= LinhasNova; ++seq)
        passos << [seq] {
            Executa("INSERT INTO TRANSPORTE (In_Declaracao, In_Ficha, Seq_Campo, In_Periodo, "
                    "In_Coluna, Va_Transporte) VALUES (?, '09A', ?, 4, 1, ?)",
                    {Nova, seq, Nova * 100 + seq});
        };
    passos << [] {
        Executa("UPDATE DECLARACAO SET In_Operacao = ? WHERE In_Declaracao = ?",
                {OperacaoConcluida, Nova});
    };
    passos << [] { Executa("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {Existente}); };
    passos << [] {
        Executa("UPDATE DECLARACAO SET In_Operacao = 0, In_Decla_Excluida = 0 WHERE "
                "In_Declaracao = ?",
                {Nova});
    };
    return passos;
}

QList<std::function<void()>> PassosAlteracao(std::unique_ptr<Transacao> &transacao) {
    QList<std::function<void()>> passos;
    passos << [] {
        Executa("INSERT INTO DECLARACAO (In_Declaracao, In_Operacao, In_Decla_Excluida, Nu_CNPJ) "
                "VALUES (?, ?, 0, '11222333000181')",
                {Nova, OperacaoAlteracaoCaso7});
    };
    passos << [&transacao] { transacao = std::make_unique<Transacao>(); };
    passos << [] {
        Executa("UPDATE DECLARACAO SET In_Operacao = ? WHERE In_Declaracao = ?",
                {OperacaoConcluida, Nova});
    };
    passos << [] {
        Executa("UPDATE DECLARACAO SET In_Operacao = ?, In_Decla_Excluida = ? WHERE "
                "In_Declaracao = ?",
                {OperacaoAlteracaoCaso7, Existente, Nova});
    };
    passos << [] { MarcaDeclaracaoExistente(Existente, Nova); };
    passos << [] { Executa("INSERT INTO GRUPO_IRPJ (In_Declaracao) VALUES (?)", {Nova}); };
    passos << [] { InsereLinhas(Nova, LinhasNova); };
    passos << [] { Executa("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {Existente}); };
    passos << [] {
        Executa("UPDATE DECLARACAO SET In_Operacao = 0, In_Decla_Excluida = 0 WHERE "
                "In_Declaracao = ?",
                {Nova});
    };
    passos << [&transacao] { transacao->Confirma(); };
    return passos;
}

// Runs in the child process: the operation up to the stop, then waits to be killed.
TEST(ProcessoFilho, DISABLED_ExecutaAteAParada) {
    teste::AbreBancoDoFilho();
    std::unique_ptr<Transacao> transacao;
    const auto passos = qEnvironmentVariable(VarOperacaoProcesso) == "alteracao"
                            ? PassosAlteracao(transacao)
                            : PassosRestauracao();
    const int parada = qEnvironmentVariableIntValue(VarParadaProcesso);
    for (int i = 0; i < parada && i < passos.size(); ++i)
        passos[i]();
    teste::ParaEEsperaAMorte();
}

class ProcessoInterrompido : public teste::TesteComBase {
protected:
    void SetUp() override {
        teste::TesteComBase::SetUp();
        teste::GaranteTabela("Chaves_TXT", "In_Declaracao INTEGER, Co_Chave TEXT");
        teste::GaranteTabela("TRANSPORTE",
                             "In_Declaracao INTEGER REFERENCES DECLARACAO (In_Declaracao) ON "
                             "DELETE CASCADE, In_Ficha TEXT, Seq_Campo INTEGER, In_Periodo "
                             "INTEGER, In_Coluna INTEGER, Va_Transporte INTEGER");
    }

    void PreparaExistente() {
        for (const QString tabela : {"TRANSPORTE", "GRUPO_IRPJ", "DECLARACAO"})
            Executa("DELETE FROM " + tabela);
        Executa("INSERT INTO DECLARACAO (In_Declaracao, In_Operacao, In_Decla_Excluida, Nu_CNPJ) "
                "VALUES (?, 0, 0, '11222333000181')",
                {Existente});
        Executa("INSERT INTO GRUPO_IRPJ (In_Declaracao) VALUES (?)", {Existente});
        InsereLinhas(Existente, LinhasExistente);
    }

    // Starts the child, lets it run `parada` steps and kills it there.
    void MataNoPasso(const QString &operacao, int parada) {
        teste::MataFilhoNoSinal(
            "ProcessoFilho.DISABLED_ExecutaAteAParada", pasta.Caminho(),
            {{VarOperacaoProcesso, operacao}, {VarParadaProcesso, QString::number(parada)}});
    }

    // Only complete listed declarations remain: E with its own rows, or N with all of its.
    void SoDeclaracoesCompletas(const QString &contexto) {
        SCOPED_TRACE(contexto.toStdString());
        const QStringList estados =
            DespejaTabela("DECLARACAO", {"In_Declaracao", "In_Operacao", "In_Decla_Excluida"});
        ASSERT_EQ(estados.size(), 1) << qPrintable(estados.join(' '));
        const qint64 resta = estados[0].section('|', 0, 0).toInt();
        EXPECT_EQ(estados[0], QString("%1|0|0").arg(resta));
        EXPECT_EQ(DespejaTabela("GRUPO_IRPJ"), QStringList({QString::number(resta)}));
        QStringList esperadas;
        const int linhas = resta == Existente ? LinhasExistente : LinhasNova;
        for (int seq = 1; seq <= linhas; ++seq)
            esperadas.append(QString("%1|%2").arg(resta).arg(resta * 100 + seq));
        EXPECT_EQ(DespejaTabela("TRANSPORTE", {"In_Declaracao", "Va_Transporte"}), esperadas);
    }
};

TEST_F(ProcessoInterrompido, RestauracaoMortaEmQualquerPassoTerminaInteira) {
    const int passos = static_cast<int>(PassosRestauracao().size());
    for (int parada = 0; parada <= passos; ++parada) {
        PreparaExistente();
        MataNoPasso("restauracao", parada);
        RecuperaOperacoesInterrompidas();
        SoDeclaracoesCompletas(QString("restauracao, passo %1").arg(parada));
    }
}

TEST_F(ProcessoInterrompido, AlteracaoMortaEmQualquerPassoTerminaInteira) {
    std::unique_ptr<Transacao> transacao;
    const int passos = static_cast<int>(PassosAlteracao(transacao).size());
    for (int parada = 0; parada <= passos; ++parada) {
        PreparaExistente();
        MataNoPasso("alteracao", parada);
        RecuperaOperacoesInterrompidas();
        SoDeclaracoesCompletas(QString("alteracao, passo %1").arg(parada));
    }
}

} // namespace
