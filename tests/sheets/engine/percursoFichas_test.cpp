#include "apoioMotor.h"

#include "sheets/engine/calculosTransportes.h"
#include "sheets/engine/marcasFichas.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/percursoFichas.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/consulta.h"
#include "store/estabelecimentoCorrente.h"
#include "store/transportes.h"
#include "store/indiceFichas.h"
#include "store/instrucaoSqlite.h"
#include "store/moeda.h"
#include "support/despejoDeclaracao.h"
#include "support/progressoGravado.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QFile>
#include <QMap>

#include <algorithm>

namespace zovi::teste {
namespace {

class PercursoFichasTeste : public TesteMotor {
protected:
    // The sheets a walk hands on, with the establishment or company each was built under.
    QStringList Percorre(PercursoFichas percurso) {
        QStringList fichas;
        PercorreFichas(percurso, [&fichas](FichaEmMontagem &, const QString &ficha) {
            QString texto = ficha;
            if (ficha == "30" || ficha == "31")
                texto += "/" + QString::number(RegEstabelecimento.In_Seq_Estabelecimento);
            if (ficha == "44")
                texto += "/" + QString::number(SeqEmpresaCorrente);
            fichas.append(texto);
        });
        return fichas;
    }
    QList<int> Sequencias(const QString &sql, qint64 chave) {
        QList<int> seqs;
        QSqlQuery q = Executa(sql, {chave});
        while (q.next())
            seqs.append(q.value(0).toInt());
        return seqs;
    }
};

TEST_F(PercursoFichasTeste, CadaPercursoComSuasFichas) {
    const qint64 chave = CriaDeclaracaoCompleta(PerfilCompleto(1));
    const QList<int> estabelecimentos = Sequencias(
        "SELECT In_Seq_Estabelecimento FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? "
        "ORDER BY 1",
        chave);
    const QList<int> empresas = Sequencias(
        "SELECT In_Seq_Empresa FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ? ORDER BY 1", chave);
    ASSERT_EQ(estabelecimentos.size(), 2);
    ASSERT_EQ(empresas.size(), 2);
    MontaIndice(
        {"01", "02", "04A", "19", "20", "24", "28", "30", "31", "37", "44", "47", "52", "57"});

    const QStringList verificacao = Percorre(PercursoFichas::Verificacao);
    EXPECT_EQ(verificacao, QStringList({"04A", "20", QString("44/%1").arg(empresas[0]),
                                        QString("44/%1").arg(empresas[1]), "47"}));

    const QStringList recalculo = Percorre(PercursoFichas::Recalculo);
    QStringList esperado = {"04A", "20", "24"};
    for (const QString ficha : {"30", "31"})
        for (const int seq : estabelecimentos)
            esperado.append(ficha + "/" + QString::number(seq));
    // Sheet 57, whose totals the import stores as zero, is rebuilt; it is not checked.
    esperado << QString("44/%1").arg(empresas[0]) << QString("44/%1").arg(empresas[1]) << "47"
             << "57";
    EXPECT_EQ(recalculo, esperado);
    // The establishment is cleared after its sheets; the last company stays current.
    EXPECT_EQ(RegEstabelecimento.In_Seq_Estabelecimento, 0);
    EXPECT_EQ(SeqEmpresaCorrente, empresas[1]);
    // The company without a result has no rows of sheet 44: its build says so.
    for (const auto &exibida : caixa.exibidas)
        EXPECT_EQ(exibida.texto, "Erro na rotina de criação de registros da ficha 44");
}

TEST_F(PercursoFichasTeste, FichaNaoMontadaNaoEGravadaNemCriticada) {
    Declaracao(PerfilDeclaracao());
    MontaIndice({"04A", "05A"});
    // A code that the off-screen build does not know, after a sheet that was built.
    IndiceFichas[1][IndiceFicha::Ficha] = "05X";
    EXPECT_EQ(Percorre(PercursoFichas::Recalculo), QStringList({"04A"}));
}

TEST_F(PercursoFichasTeste, FalhaNumaFichaEMostradaEOPercursoSegue) {
    Declaracao(PerfilDeclaracao());
    MontaIndice({"04A", "05A", "06A"});
    EscondeDoDicionario("05A");
    QStringList fichas, avancos;
    // The walk says that a sheet was left as it was stored.
    EXPECT_FALSE(PercorreFichas(
        PercursoFichas::Verificacao,
        [&fichas](FichaEmMontagem &, const QString &ficha) { fichas.append(ficha); },
        [&avancos](int feitas, int total) {
            avancos.append(QString::number(feitas) + "/" + QString::number(total));
        }));
    EXPECT_EQ(fichas, QStringList({"04A", "06A"}));
    QStringList falhas;
    for (const auto &exibida : caixa.exibidas)
        if (exibida.texto.startsWith("9 - "))
            falhas.append(exibida.texto);
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_TRUE(falhas[0].endsWith("(05A)")) << falhas[0].toStdString();
    EXPECT_EQ(avancos, QStringList({"1/3", "2/3", "3/3"}));
}

TEST_F(PercursoFichasTeste, SoFichasCadastraisNadaMontaEOProgressoVaiA100) {
    Declaracao(PerfilDeclaracao());
    MontaIndice({"01", "02", "03", "52"});
    ProgressoGravado progresso;
    EXPECT_TRUE(Executa_Calculos_Transportes(progresso));
    EXPECT_EQ(progresso.valores, QList<int>{100});
    EXPECT_TRUE(Percorre(PercursoFichas::Verificacao).isEmpty());
    int gravar = -1;
    Recalcula_Declaracao(gravar);
    EXPECT_TRUE(Percorre(PercursoFichas::Recalculo).isEmpty());
}

// The bar goes by the sheets of the walk done, in the index's order: sheets of lower numbers
// after higher ones never take it back.
TEST_F(PercursoFichasTeste, ProgressoDoCalculoPorFichasFeitas) {
    Declaracao(PerfilDeclaracao());
    MontaIndice({"04A", "09A", "13", "17", "16", "18A", "20", "22A", "26A", "48"});
    ProgressoGravado progresso;
    Executa_Calculos_Transportes(progresso);
    EXPECT_EQ(progresso.valores, QList<int>({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100}));
}

TEST_F(PercursoFichasTeste, RecalculoGravaAsFichasEAVerificacaoNaoMontaA24) {
    const qint64 chave = Declaracao(PerfilCompleto(1));
    MontaIndice({"02", "24"});
    // A build of sheet 24 saves its total of credits' basis: a figure stored apart from it stays
    // until one.
    const QString filtro = " WHERE In_Declaracao = ? AND In_Mes = 4 AND In_Coluna = 1";
    ExecutaComando("UPDATE PJ_APURACAO_COFINS SET Linha_14 = ?" + filtro,
                   {Moeda::DeInteiro(777).ParaVariant(), chave});
    const auto valor = [&](const QString &expressao) {
        return Moeda::DeVariant(
            ValorUnico("SELECT " + expressao + " FROM PJ_APURACAO_COFINS" + filtro, {chave}));
    };
    const QString soma = "Linha_01+Linha_02+Linha_03+Linha_04+Linha_05+Linha_06+Linha_07+Linha_08+"
                         "Linha_09+Linha_10+Linha_11+Linha_12-Linha_13";
    ASSERT_NE(valor(soma), Moeda::DeInteiro(777));
    ProgressoGravado progresso;
    Executa_Calculos_Transportes(progresso);
    EXPECT_EQ(aFichaAlterada[24], 0);
    EXPECT_EQ(valor("Linha_14"), Moeda::DeInteiro(777));
    int gravar = -1;
    RecalculandoDeclaracao = true;
    Recalcula_Declaracao(gravar);
    EXPECT_EQ(valor("Linha_14"), valor(soma));
    EXPECT_EQ(aFichaAlterada[24], 1);
    EXPECT_FALSE(RecalculandoDeclaracao);
}

TEST_F(PercursoFichasTeste, VerificacaoRefazA24DepoisDaFicha20) {
    const qint64 chave = Declaracao(PerfilCompleto(1));
    MontaIndice({"20", "24"});
    // Sheet 20 changed after sheet 24 was saved; the program may have started again since.
    ExecutaComando("UPDATE PJ_APURACAO_PIS_PASEP SET Linha_04 = ? WHERE In_Declaracao = ? AND "
                   "In_Mes = 4 AND In_Coluna = 1",
                   {Moeda::DeInteiro(25000).ParaVariant(), chave});
    QStringList tratadas;
    PercorreFichas(
        PercursoFichas::Verificacao,
        [&tratadas](FichaEmMontagem &, const QString &ficha) { tratadas.append(ficha); });
    // Rebuilt and saved (line 4 carried over below), but not handed on to be checked.
    EXPECT_EQ(tratadas, QStringList({"20"}));
    EXPECT_EQ(aFichaAlterada[20], 0);
    EXPECT_EQ(Moeda::DeVariant(ValorUnico("SELECT Linha_04 FROM PJ_APURACAO_COFINS WHERE "
                                          "In_Declaracao = ? AND In_Mes = 4 AND In_Coluna = 1",
                                          {chave})),
              Moeda::DeInteiro(25000));
}

TEST_F(PercursoFichasTeste, SegundoRecalculoNaoMudaNada) {
    // Presumed profit shows sheet 56B, whose closing date is a day and month with the year fixed.
    const qint64 chave = CriaDeclaracaoCompleta(PerfilCompleto(2));
    int gravar = -1;
    Recalcula_Declaracao(gravar);
    const QStringList antes = DespejaDeclaracao(chave);
    Recalcula_Declaracao(gravar);
    const QStringList depois = DespejaDeclaracao(chave);
    for (const QString &linha : antes)
        EXPECT_TRUE(depois.contains(linha)) << linha.toStdString();
    EXPECT_EQ(depois.size(), antes.size());
}

// Made ready at the opening, the first walk prepares no sheet's load and reads no dictionary
// line.
TEST_F(PercursoFichasTeste, AberturaPreparaOPercurso) {
    CriaDeclaracaoCompleta(PerfilCompleto(1));
    EsqueceEsquema(); // as in a fresh process: nothing kept
    sqlite3 *banco = ConexaoSqlite(BaseDados);
    const auto cargas = [banco] {
        QStringList textos;
        for (sqlite3_stmt *q = sqlite3_next_stmt(banco, nullptr); q;
             q = sqlite3_next_stmt(banco, q))
            if (const QString texto = sqlite3_sql(q); texto.startsWith("SELECT rowid, "))
                textos.append(texto);
        textos.sort();
        return textos;
    };
    PreparaFichasDoPercurso();
    const QStringList preparadas = cargas();
    EXPECT_GT(preparadas.size(), 30);
    int leiturasDicionario = 0;
    sqlite3_trace_v2(
        banco, SQLITE_TRACE_STMT,
        [](unsigned, void *contador, void *q, void *) {
            if (QString(sqlite3_sql(static_cast<sqlite3_stmt *>(q))).contains("FROM DIC_LINHAS"))
                ++*static_cast<int *>(contador);
            return 0;
        },
        &leiturasDicionario);
    int gravar = -1;
    Recalcula_Declaracao(gravar);
    sqlite3_trace_v2(banco, 0, nullptr, nullptr);
    EXPECT_EQ(leiturasDicionario, 0);
    QStringList novas = cargas();
    for (const QString &texto : preparadas)
        novas.removeOne(texto);
    EXPECT_TRUE(novas.isEmpty()) << novas.join('\n').toStdString();
}

TEST_F(PercursoFichasTeste, RecalculoSemSegundaGravacaoDeixaTodasAsTabelasIguais) {
    // Two copies of the same declaration: one recalculated by the walk, the other by the walk
    // that saved each built sheet (or wrote its transported values) once more after its build.
    for (const int forma : {1, 2, 9})
        for (const int gravar : {-1, 0}) {
            const qint64 atual = CriaDeclaracaoCompleta(PerfilCompleto(forma));
            const qint64 anterior = CriaDeclaracaoCompleta(PerfilCompleto(forma));
            CarregaDeclaracaoPorChave(atual);
            DefineRegistrosCorrentes(atual);
            RecalculandoDeclaracao = gravar == 0;
            int flag = gravar;
            Recalcula_Declaracao(flag);
            CarregaDeclaracaoPorChave(anterior);
            DefineRegistrosCorrentes(anterior);
            RecalculandoDeclaracao = gravar == 0;
            PercorreFichas(PercursoFichas::Recalculo,
                           [gravar](FichaEmMontagem &montagem, const QString &ficha) {
                               if (gravar == -1)
                                   Grava_Ficha(montagem, ficha);
                               else
                                   GravaTransportes(montagem.aTransportes, ficha);
                           });
            RecalculandoDeclaracao = false;
            const QStringList diferencas =
                DiferencasDespejo(DespejoDeclaracao(anterior), DespejoDeclaracao(atual));
            EXPECT_TRUE(diferencas.isEmpty()) << "forma " << forma << ", gravar " << gravar << ":\n"
                                              << diferencas.join('\n').toStdString();
        }
}

// Each sheet is built into a value of its own: its header option is the one its own rows hold,
// never one left by the sheet built before it. Sheet 38B has no option (its window shows none)
// and saves none, as its window does; built after another declaration's sheet 38A, it saved
// that sheet's.
TEST_F(PercursoFichasTeste, OpcaoDoCabecalhoNaoPassaDeUmaFichaAOutra) {
    QVariantMap naoVinculada = PerfilCompleto(2);
    naoVinculada["In_Oper_Exterior_Pessoa"] = "0";
    const struct {
        QVariantMap perfil;
        QString ficha, guardada, gravada;
    } casos[] = {{PerfilCompleto(2), "38A", "1", "'1'"}, {naoVinculada, "38B", "0", "NULL"}};
    for (const auto &caso : casos) {
        const qint64 chave = CriaDeclaracaoCompleta(caso.perfil);
        ExecutaComando("UPDATE TC_RESUMO_ENTRADA_SAIDA_EXTERIOR SET In_PJ_Enquadrada = ? "
                       "WHERE In_Declaracao = ?",
                       {caso.guardada, chave});
        CarregaDeclaracaoPorChave(chave);
        DefineRegistrosCorrentes(chave);
        int gravar = -1;
        Recalcula_Declaracao(gravar);
        EXPECT_EQ(ValorUnico("SELECT group_concat(In_Ficha || '=' || quote(In_PJ_Enquadrada)) FROM "
                             "TC_RESUMO_ENTRADA_SAIDA_EXTERIOR WHERE In_Declaracao = ?",
                             {chave})
                      .toString(),
                  caso.ficha + "=" + caso.gravada);
    }
}

// Every table of each fully filled declaration after the whole recalculation, both as the
// creation and as the import run it, as the walk left them when each save deleted the sheet's
// rows and wrote them all again. recalculoConhecido.txt keeps, for each profile (n as
// PerfisCompletos orders them) and mode, each table's count of dump lines and their SHA-1;
// setting ZOVI_GRAVA_RECALCULO to a file writes the figures there instead.
TEST_F(PercursoFichasTeste, RecalculoDeixaAsTabelasComoConhecidas) {
    QStringList tabelas = LinhasConsulta("SELECT name FROM sqlite_master WHERE type = 'table'");
    // The longest name first: a dump line starts with its table's name.
    std::sort(tabelas.begin(), tabelas.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QStringList figuras;
    const QList<PerfilTeste> perfis = PerfisCompletos();
    for (qsizetype p = 0; p < perfis.size(); ++p)
        for (const bool importacao : {false, true}) {
            const qint64 chave = CriaDeclaracaoCompleta(perfis[p].perfil);
            CarregaDeclaracaoPorChave(chave);
            DefineRegistrosCorrentes(chave);
            RecalculandoDeclaracao = importacao;
            int gravar = importacao ? 0 : -1;
            Recalcula_Declaracao(gravar);
            QMap<QString, QStringList> porTabela;
            for (const QString &linha : DespejoDeclaracao(chave)) {
                const auto tabela =
                    std::find_if(tabelas.begin(), tabelas.end(),
                                 [&](const QString &t) { return linha.startsWith(t); });
                porTabela[tabela == tabelas.end() ? QString("?") : *tabela].append(linha);
            }
            const QString caso = QString("perfil%1_%2")
                                     .arg(p + 1, 2, 10, QLatin1Char('0'))
                                     .arg(importacao ? "importacao" : "criacao");
            for (auto it = porTabela.cbegin(); it != porTabela.cend(); ++it)
                figuras.append(QString("%1 %2 %3 %4")
                                   .arg(caso, it.key())
                                   .arg(it->size())
                                   .arg(QCryptographicHash::hash(it->join('\n').toUtf8(),
                                                                 QCryptographicHash::Sha1)
                                            .toHex()));
        }
    const QString grava = qEnvironmentVariable("ZOVI_GRAVA_RECALCULO");
    if (!grava.isEmpty()) {
        QFile arquivo(grava);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write((figuras.join('\n') + '\n').toUtf8());
        return;
    }
    QFile arquivo(QString(ZOVI_TESTS_DIR) + "/sheets/engine/recalculoConhecido.txt");
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QStringList esperadas =
        QString::fromUtf8(arquivo.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(DiferencasDespejo(esperadas, figuras).isEmpty())
        << DiferencasDespejo(esperadas, figuras).join('\n').toStdString();
}

} // namespace
} // namespace zovi::teste
