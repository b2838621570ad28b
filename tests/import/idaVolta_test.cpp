// The fully filled declaration written to its file and imported back into a fresh database.
#include "delivery/gravacaoDeclaracao.h"
#include "delivery/validacaoArquivo.h"
#include "import/estadoLeitura.h"
#include "import/importacaoDeclaracao.h"
#include "shell/arvoreFichas.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/estadoPrograma.h"
#include "store/pendencias.h"
#include "store/tabelasDeclaracao.h"
#include "support/baseTeste.h"
#include "support/declaracaoCompleta.h"
#include "support/declaracaoVerificacao.h"
#include "support/despejoDeclaracao.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>

namespace zovi {
namespace {

class DialogoTeste : public DialogoGravacao, public Progresso {
public:
    QString UnidadeEscolhida() const override { return "C: [Disco local]"; }
    void MostraDestino(const QString &) override {}
    Progresso &ProgressoGravacao() override { return *this; }
    void DefineLegenda(const QString &) override {}
    void DefineValor(int) override {}
};

// Columns whose value the file does not carry, each with its reason.
struct ColunaForaDoArquivo {
    const char *coluna;
    const char *motivo;
};
const ColunaForaDoArquivo ForaDoArquivo[] = {
    {"DECLARACAO.In_IPI_Meses", "R01 carries no months of the excise tax; the import leaves zeros"},
    {"DECLARACAO.In_Trimestres_Real", "annual real profit: R01 carries the fourth quarter only"},
    {"PJ_INFORMACOES_GERAIS_LUCRO_REAL.Linha_14", "a flag line the fixture fills with an amount"},
    {"PJ_INFORMACOES_GERAIS_LUCRO_REAL.Linha_15", "a flag line the fixture fills with an amount"},
};

// Import errors the fixture's data draws ("record|field|code" and how many), each refusing its
// record and with it the record's children; their tables are left out of the comparison.
struct ErroEsperado {
    const char *erro;
    int vezes;
    const char *motivo;
};
const ErroEsperado ErrosEsperados[] = {
    {"R28|09|900805", 1,
     "the head office has no activity code: written as zeros, it differs from the declaration's"},
    {"R29|01|900795", 12, "children of the refused head office"},
    {"R29|09|900240", 102, "In_Movimento \"S\" where the file takes a digit"},
    {"R30|01|900795", 3, "children of the refused head office"},
    {"R31|01|900795", 3, "children of the refused head office"},
    {"R32|01|900795", 2, "children of the refused head office"},
    {"R33|01|900795", 2, "children of the refused head office"},
    {"R34|01|900795", 2, "children of the refused head office"},
    {"R35|01|900795", 2, "children of the refused head office"},
    {"R39|10|900240", 50, "operations written with a blank field 10"},
    {"R40|01|900705", 100, "children of the refused operations"},
    {"R41|10|900240", 50, "operations written with a blank field 10"},
    {"R42|01|900745", 99, "children of the refused operations"},
    {"R43|09|900240", 50, "companies abroad refused on field 9"},
    {"R44|01|900747", 50, "children of the refused companies"},
    {"R49|11|900965", 33, "partners refused on field 11"},
    {"R50|11|900965", 33, "partners refused on field 11"},
    {"R54|07|900240", 50, "assets abroad refused on fields 7 and 8"},
    {"R54|08|900240", 50, "assets abroad refused on fields 7 and 8"},
};
const char *const TabelasRecusadas[] = {"IPI_ESTABELECIMENTOS",
                                        "IPI_APURACAO_SALDO",
                                        "IPI_CREDITOS_DEBITOS",
                                        "IPI_REMETENTE_DESTINATARIO_MERC_INS",
                                        "IPI_ENTRADAS_SAIDAS_MERC_INS",
                                        "TC_ENTRADAS_SAIDAS_EXTERIOR",
                                        "TC_REMETENTES_DESTINATARIO_DIVISAS",
                                        "LE_LUCROS_EXTERIOR",
                                        "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO",
                                        "PJ_DIRIGENTES_SOCIOS_TITULAR",
                                        "PJ_BENS_EXTERIOR"};

// The dump without the refused tables' rows, in upper case: the import reads texts in upper
// case.
QStringList Comparavel(const QStringList &despejo) {
    QStringList linhas;
    for (const QString &linha : despejo) {
        bool recusada = false;
        for (const char *t : TabelasRecusadas)
            recusada = recusada || linha.startsWith(QString(t) + "{") ||
                       (linha.startsWith(t) && !linha.mid(qstrlen(t), 1).contains('_'));
        if (!recusada)
            linhas.append(linha.toUpper());
    }
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

class IdaVolta : public teste::TesteComBase {
protected:
    void SetUp() override {
        TesteComBase::SetUp();
        montagemAnterior = DefineMontagemIndiceFichas(MontaArvoreFichas);
        teste::PreparaMotorFichas();
        CarregaTabelasFichas();
    }
    void TearDown() override {
        DefineMontagemIndiceFichas(montagemAnterior);
        DefinePainelImportacao(nullptr);
        LimpaDeclaracaoCorrente();
        TesteComBase::TearDown();
    }

    // Recomputes the current declaration as the import does at its end.
    static void Recalcula(qint32 chave) {
        RecalculandoDeclaracao = true;
        int gravar = 0;
        Recalcula_Declaracao(gravar);
        Atualiza_Lucro_Liquido_LE(chave);
        RecalculandoDeclaracao = false;
    }

    // Closes the database and opens a fresh copy in another program folder.
    void AbreBaseNova() {
        LimpaDeclaracaoCorrente();
        FechaBancoPrincipal();
        DiretorioPrograma = outraPasta.Caminho();
        MontaCredenciaisBanco();
        AbreBancoPrincipal();
        CarregaDicionarios();
        teste::PreparaMotorFichas();
        CarregaTabelasFichas();
    }

    // "line|record|field|code|kind" of every import error row of the database.
    static QStringList ErrosImportacao() {
        QSqlQuery q = Executa("SELECT CO_SEQUENCIA, Co_Chave, No_Descricao, Nu_Mensagem, "
                              "In_Mensagem FROM ERRO_PENDENCIA WHERE In_Modulo = ? ORDER BY "
                              "CO_SEQUENCIA, Co_Chave, No_Descricao",
                              {ModuloImportacao});
        QStringList linhas;
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < 5; ++i)
                campos.append(q.value(i).toString());
            linhas.append(campos.join('|'));
        }
        return linhas;
    }

    std::function<void()> montagemAnterior;
    teste::PastaProgramaTemporaria outraPasta;
};

TEST_F(IdaVolta, DeclaracaoCheiaDaFormaUmVoltaIgual) {
    QSet<QString> semColunas;
    for (const ColunaForaDoArquivo &c : ForaDoArquivo)
        semColunas.insert(c.coluna);

    const qint32 chave = teste::CriaDeclaracaoCheiaImportavel();
    CarregaDeclaracaoPorChave(chave);
    teste::DefineRegistrosCorrentes(chave);
    Recalcula(chave);
    const QStringList antes = teste::DespejoDeclaracao(chave, semColunas);
    ASSERT_GT(antes.size(), 500);

    DialogoTeste dialogo;
    ASSERT_TRUE(GravarDisqueteOVN(dialogo))
        << (caixa.exibidas.isEmpty() ? "" : caixa.exibidas.last().texto.toStdString());
    const QString nome = NomeArquivoDeclaracao();
    const QString caminho =
        QDir(DiretorioPrograma)
            .filePath(PastaDeclaracoesGravadas + "/" + nome.section('.', 0, 0) + "/" + nome);
    caixa.exibidas.clear();
    EXPECT_TRUE(ValidaArquivoDeclaracao(caminho))
        << (caixa.exibidas.isEmpty() ? "" : caixa.exibidas.last().texto.toStdString());

    AbreBaseNova();
    AnoCalendario = "2004";
    AnoExercicio = "2005";
    DefinePainelImportacao(nullptr);
    caixa.exibidas.clear();
    CaminhoImportacao = caminho;
    LerDisquete();
    ASSERT_FALSE(ImportacaoRejeitada);
    ASSERT_EQ(caixa.exibidas.size(), 1);
    EXPECT_TRUE(caixa.exibidas[0].texto.startsWith(QString::fromUtf8("Importação concluída")));
    QMap<QString, int> erros, esperados;
    for (const QString &erro : ErrosImportacao())
        ++erros[erro.section('|', 1, 3)];
    for (const ErroEsperado &e : ErrosEsperados)
        esperados[e.erro] = e.vezes;
    EXPECT_EQ(erros, esperados);

    const QStringList depois = teste::DespejoDeclaracao(IdDeclaracaoImportada, semColunas);
    const QStringList diferencas = teste::DiferencasDespejo(Comparavel(antes), Comparavel(depois));
    EXPECT_TRUE(diferencas.isEmpty()) << diferencas.join('\n').toStdString();
}

} // namespace
} // namespace zovi
