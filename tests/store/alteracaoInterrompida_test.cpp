// A change of characteristics whose process is killed part way, then the start-up recovery.
#include "support/alteracaoTeste.h"
#include "support/baseTeste.h"
#include "support/declaracoesTeste.h"
#include "support/processoFilho.h"

#include "declarations/existenciaDeclaracao.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/recuperacao.h"
#include "store/regNova.h"

#include <iostream>

using namespace zovi;
using namespace zovi::teste;

namespace {

const char *const VarParada = "ZOVI_TESTE_ALTERACAO_PARADA";
const char *const VarOperacao = "ZOVI_TESTE_ALTERACAO_OPERACAO";
const char *const VarExistente = "ZOVI_TESTE_ALTERACAO_EXISTENTE";
const char *const VarNova = "ZOVI_TESTE_ALTERACAO_NOVA";

// Where the child stops to be killed: before the change (the new row just stored), inside its
// transaction (E's rows already deleted and both rows marked), after the commit (during the
// recalculation), or nowhere: it runs to the end while the parent kills it after a delay.
const QString Antes = "antes";
const QString Meio = "meio";
const QString Depois = "depois";
const QString Livre = "livre";

// Runs in the child process: the change of characteristics up to the stop, then waits.
TEST(AlteracaoFilho, DISABLED_AlteraAteAParada) {
    AbreBancoDoFilho();
    const QString parada = qEnvironmentVariable(VarParada);
    const int operacao = qEnvironmentVariableIntValue(VarOperacao);
    const qint64 e = qEnvironmentVariableIntValue(VarExistente);
    const qint64 n = qEnvironmentVariableIntValue(VarNova);
    if (parada == Antes)
        ParaEEsperaAMorte();
    DefineMontagemIndiceFichas([&] {
        MontaIndice(FichasDeTeste());
        if (parada == Meio)
            ParaEEsperaAMorte();
    });
    DefineRecalculoDeclaracao([&](int &) {
        if (parada == Depois)
            ParaEEsperaAMorte();
    });
    RegNova.In_Declaracao = n;
    RegNova.Da_Periodo_Inicial = "0101";
    RegNova.Da_Periodo_Final = "3112";
    std::cout << "COMECOU" << std::endl;
    AlteraCaracteristicasDeclaracao(operacao, e, CaracteristicasDeclaracao(e), n,
                                    CaracteristicasDeclaracao(n));
    ConcluiAlteracaoCaracteristicas(operacao, false);
    ParaEEsperaAMorte();
}

class AlteracaoInterrompida : public TesteComBase {
protected:
    void TearDown() override {
        LimpaDeclaracaoEEstabelecimento();
        TesteComBase::TearDown();
    }

    // E complete with its sheets and records, and the new row of the change stored.
    void Prepara(int operacao) {
        IndicesDeTeste indices(FichasDeTeste());
        ExecutaComando("DELETE FROM DECLARACAO");
        e = CriaDeclaracaoPreenchida(PerfilDeclaracao());
        CriaListas(e);
        despejoExistente = DespejaDeclaracao(e);
        gradesExistente.clear();
        for (const auto &entrada : IndiceFichas)
            if (entrada[IndiceFicha::Periodicidade] != "G" &&
                !entrada[IndiceFicha::Tabela].isEmpty()) {
                const QString &tabela = entrada[IndiceFicha::Tabela];
                gradesExistente[tabela] = LinhasDeclaracao(tabela, e, CamposZeradosNaCopia(tabela));
            }
        registrosNova = {ResultadoExteriorEmBranco()};
        for (const QString &registro : RegistrosDeclaracao(e))
            if (!registro.startsWith("PJ_DIRIGENTES_SOCIOS_TITULAR|50A|"))
                registrosNova.append(registro);
        std::sort(registrosNova.begin(), registrosNova.end());

        QVariantMap perfil = PerfilDeclaracao();
        perfil["In_Retificadora"] = operacao == 9 ? "0" : "1";
        perfil["In_RET"] = "1";
        n = CriaDeclaracaoNova(perfil, operacao);
        LimpaDeclaracaoEEstabelecimento();
    }

    // Starts the child and kills it at its stop, or a while after it began when it has none.
    void MataNaParada(int operacao, const QString &parada, int atrasoMs = 0) {
        MataFilhoNoSinal("AlteracaoFilho.DISABLED_AlteraAteAParada", pasta.Caminho(),
                         {{VarParada, parada},
                          {VarOperacao, QString::number(operacao)},
                          {VarExistente, QString::number(e)},
                          {VarNova, QString::number(n)}},
                         parada == Livre ? "COMECOU" : SinalParado, atrasoMs);
    }

    bool Existe(qint64 chave) {
        return ValorUnico("SELECT count(*) FROM DECLARACAO WHERE In_Declaracao = ?", {chave})
                   .toInt() == 1;
    }

    // E as it was, or N with everything the change carries over; both listed.
    void ExistenteIntacta() { EXPECT_EQ(DespejaDeclaracao(e), despejoExistente); }
    void NovaCompleta() {
        EXPECT_EQ(ValorUnico("SELECT In_Operacao || '|' || In_Decla_Excluida FROM DECLARACAO "
                             "WHERE In_Declaracao = ?",
                             {n})
                      .toString(),
                  "0|0");
        for (auto it = gradesExistente.begin(); it != gradesExistente.end(); ++it)
            EXPECT_EQ(LinhasDeclaracao(it.key(), n, CamposZeradosNaCopia(it.key())), it.value())
                << qPrintable(it.key());
        EXPECT_EQ(RegistrosDeclaracao(n), registrosNova);
    }

    // After the recovery: which of E and N are there, each complete.
    QString Resultado() {
        QString resultado;
        if (Existe(e)) {
            ExistenteIntacta();
            resultado += "E";
        }
        if (Existe(n)) {
            NovaCompleta();
            resultado += "N";
        }
        EXPECT_EQ(DespejaTabela("DECLARACAO", {"In_Operacao", "In_Decla_Excluida"}),
                  QStringList(resultado.size(), "0|0"));
        return resultado;
    }

    qint64 e = 0;
    qint64 n = 0;
    QStringList despejoExistente;
    QMap<QString, QStringList> gradesExistente;
    QStringList registrosNova;
};

TEST_F(AlteracaoInterrompida, RecuperacaoDeixaUmaDeclaracaoCompletaNuncaDuasNemNenhuma) {
    struct Caso {
        int operacao;
        QString parada;
        const char *resultado;
    };
    const Caso casos[] = {
        {9, Antes, "E"}, {9, Meio, "E"}, {9, Depois, "N"}, {3, Meio, "E"}, {3, Depois, "EN"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.operacao) + " " + c.parada.toStdString());
        Prepara(c.operacao);
        MataNaParada(c.operacao, c.parada);
        RecuperaOperacoesInterrompidas();
        EXPECT_EQ(Resultado(), c.resultado);
    }
}

TEST_F(AlteracaoInterrompida, SubstituicaoMortaEmQualquerMomentoTerminaInteira) {
    // Kills at growing delays after the change began: each outcome is E or N, complete.
    for (const int atraso : {1, 20, 60, 150, 400}) {
        SCOPED_TRACE(atraso);
        Prepara(9);
        MataNaParada(9, Livre, atraso);
        RecuperaOperacoesInterrompidas();
        const QString resultado = Resultado();
        EXPECT_TRUE(resultado == "E" || resultado == "N") << qPrintable(resultado);
    }
}

} // namespace
