// The fully filled declaration written to its file and imported back into a fresh database.
#include "delivery/gravacaoDeclaracao.h"
#include "delivery/registrosRecibo.h"
#include "delivery/validacaoArquivo.h"
#include "delivery/valoresControle.h"
#include "import/estadoLeitura.h"
#include "import/importacaoDeclaracao.h"
#include "printing/receipt/leitorRecibo.h"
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
#include "support/reciboTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    {"TC_ENTRADAS_SAIDAS_EXTERIOR.Nu_Ordem",
     "the operations' order numbers: the records follow the writer's sort, and the sheet's "
     "window numbers them again when it opens"},
    {"PJ_BENS_EXTERIOR.Nu_Ordem",
     "the assets' order numbers: the records follow the writer's sort, and the sheet's window "
     "numbers them again when it opens"},
};

// The dump as the file carries its texts, its rows sorted: the writer writes letters without
// accents and in upper case.
QStringList Comparavel(QStringList despejo) {
    for (QString &linha : despejo)
        TestaCaracterValido(linha, 1);
    std::sort(despejo.begin(), despejo.end());
    return despejo;
}

// The records of a written file after its header, but R9, sorted: each without its check value
// and without its period or sequence (columns 5-8), which follows the order of the writer's sort.
QStringList Registros(const QString &caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QStringList registros;
    const QStringList linhas = QString::fromLatin1(arquivo.readAll()).split("\r\n");
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QString &l = linhas[i];
        if (l.size() > 18 && !(l.startsWith("R9") && !l.startsWith("R9 ")))
            registros.append(l.left(4) + "    " + l.mid(8, l.size() - 18));
    }
    std::sort(registros.begin(), registros.end());
    return registros;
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

    // The receipt reader takes the file, alone and with the transmission's receipt beside it.
    const QString pasta = QFileInfo(caminho).path();
    EXPECT_TRUE(LeRecibo(pasta, OrigemRecibo::PastaDeclaracao))
        << (caixa.exibidas.isEmpty() ? "" : caixa.exibidas.last().texto.toStdString());
    EXPECT_EQ(ValorControleHeader,
              QString::fromLatin1(teste::HeaderDeclaracao(caminho).mid(101, 10)));
    EXPECT_EQ(RegReciboIdentificacao.Nu_CNPJ.texto(), RegDeclaracao.Nu_CNPJ.texto());
    {
        QFile recibo(caminho.chopped(3) + "rec");
        ASSERT_TRUE(recibo.open(QIODevice::WriteOnly));
        recibo.write(
            teste::ReciboTransmissao(caminho, QDateTime(QDate(2005, 3, 15), QTime(10, 20, 30))));
    }
    EXPECT_TRUE(LeRecibo(pasta, OrigemRecibo::PastaDeclaracao))
        << (caixa.exibidas.isEmpty() ? "" : caixa.exibidas.last().texto.toStdString());
    EXPECT_TRUE(NumeroReciboTransmissao.endsWith("REC"));
    EXPECT_TRUE(caixa.exibidas.isEmpty());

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
    EXPECT_EQ(ErrosImportacao(), QStringList{});

    const QStringList depois = teste::DespejoDeclaracao(IdDeclaracaoImportada, semColunas);
    const QStringList diferencas = teste::DiferencasDespejo(Comparavel(antes), Comparavel(depois));
    EXPECT_TRUE(diferencas.isEmpty()) << diferencas.join('\n').toStdString();

    // Written again, the imported declaration gives the same records: as a set, since the writer
    // sorts some lists by texts that the file carries without accents, and without the header,
    // which says that it was imported, and R9, which holds the running check value.
    CarregaDeclaracaoPorChave(IdDeclaracaoImportada);
    teste::DefineRegistrosCorrentes(IdDeclaracaoImportada);
    ASSERT_TRUE(GravarDisqueteOVN(dialogo));
    const QString deNovo =
        QDir(DiretorioPrograma)
            .filePath(PastaDeclaracoesGravadas + "/" + nome.section('.', 0, 0) + "/" + nome);
    const QStringList registrosDiferentes =
        teste::DiferencasDespejo(Registros(caminho), Registros(deNovo));
    EXPECT_TRUE(registrosDiferentes.isEmpty()) << registrosDiferentes.join('\n').toStdString();
}

} // namespace
} // namespace zovi
