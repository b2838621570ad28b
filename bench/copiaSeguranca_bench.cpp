// Backup and restore of a declaration of 20,000 rows.
#include "delivery/copiaSeguranca.h"
#include "delivery/restauracaoCopia.h"
#include "platform/caixaMensagem.h"
#include "store/estadoPrograma.h"
#include "store/consulta.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace zovi {
namespace {

// Ten establishments of 1000 goods rows plus 10,000 transport rows make the 20,000 of the
// benchmark names; the establishments and the responsible's row come on top.
constexpr int EstabelecimentosCopia = 10;
constexpr int MercadoriasPorEstabelecimento = 1000;
constexpr int LinhasTransporte = 10000;

qint64 InsereLinhaCheia(const QString &tabela, const QVariantMap &fixos, int semente) {
    QStringList colunas, marcas;
    QVariantList valores;
    for (const ColunaEsquema &c : ColunasTabela(tabela)) {
        QVariant valor;
        // Amounts are negative multiples of the seed: seed 2 gives -246913578, seed 0 gives 0. The
        // factor is widened first because seed 9999 would pass the 32-bit range. Text is cut by
        // characters, so "Ação" in a column of size 2 becomes "Aç".
        if (fixos.contains(c.nome))
            valor = fixos.value(c.nome);
        else if (c.contador)
            continue;
        else if (c.tipo == "Currency")
            valor = qlonglong(-123456789) * semente;
        else if (c.tipo == "Text")
            valor = QString::fromUtf8("Ação").left(c.tamanho);
        else
            valor = semente % 100;
        colunas.append(c.nome);
        marcas.append("?");
        valores.append(valor);
    }
    return Executa("INSERT INTO " + NomeTabela(tabela) + " (" + colunas.join(", ") + ") VALUES (" +
                       marcas.join(", ") + ")",
                   valores)
        .lastInsertId()
        .toLongLong();
}

qint64 MontaDeclaracaoGrande() {
    const qint64 d =
        Executa("INSERT INTO DECLARACAO (Nu_CNPJ, In_Situacao_Declaracao, In_Retificadora, "
                "In_Evento, No_Nome_Empresarial) VALUES ('11222333000181', '0', '0', '0', "
                "'Empresa Grande')")
            .lastInsertId()
            .toInt();
    Executa("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES (?)", {d});
    for (int e = 0; e < EstabelecimentosCopia; ++e) {
        const qint64 seq = InsereLinhaCheia("IPI_ESTABELECIMENTOS", {{"In_Declaracao", d}}, e);
        // Odd rows go to sheet 33 and even ones to 35, 500 of each per establishment.
        for (int i = 0; i < MercadoriasPorEstabelecimento; ++i)
            InsereLinhaCheia("IPI_ENTRADAS_SAIDAS_MERC_INS",
                             {{"In_Seq_Estabelecimento", seq}, {"In_Ficha", i % 2 ? "33" : "35"}},
                             i);
    }
    // With 10,000 rows the remainder never takes effect and Seq_Campo runs from 0 to 9999 without
    // repeating; beyond 30,000 rows it would start again at 0.
    for (int i = 0; i < LinhasTransporte; ++i)
        InsereLinhaCheia("TRANSPORTE", {{"In_Declaracao", d}, {"Seq_Campo", i % 30000}}, i);
    return d;
}

// A program folder with the built database holding the big declaration; its backup folder.
struct AmbienteCopia {
    QTemporaryDir pasta, destino;
    CaixaRoteirizada caixa; // Yes to every question
    qint64 declaracao = 0;

    AmbienteCopia() {
        QFile::copy(ZOVI_BASE_MONTADA, QDir(pasta.path()).filePath("ZOVI2005.mdb"));
        DiretorioPrograma = pasta.path();
        AnoExercicio = "2005";
        VersaoBase = "ZOVI2005100";
        BaseDados = QSqlDatabase::addDatabase("QSQLITE", "bench");
        BaseDados.setDatabaseName(QDir(pasta.path()).filePath("ZOVI2005.mdb"));
        BaseDados.open();
        Executa("PRAGMA foreign_keys = ON");
        DefineCaixa(&caixa);
        Transacao t;
        declaracao = MontaDeclaracaoGrande();
        t.Confirma();
    }
    // This body runs before the members are destroyed, so the database file is closed before its
    // temporary folder is deleted. BaseDados is reset because removeDatabase needs every handle to
    // the connection gone.
    ~AmbienteCopia() {
        DefineCaixa(nullptr);
        EsqueceEsquema();
        BaseDados.close();
        BaseDados = QSqlDatabase();
        QSqlDatabase::removeDatabase("bench");
    }
    // Takes the first declaration, which is enough as the environment creates just one. The record
    // is a copy and outlives the query.
    QSqlRecord Registro() {
        QSqlQuery q = Executa("SELECT * FROM DECLARACAO");
        q.next();
        return q.record();
    }
};

void BM_GravaCopiaSeguranca20000Linhas(benchmark::State &state) {
    AmbienteCopia ambiente;
    const QSqlRecord registro = ambiente.Registro();
    for (auto _ : state) {
        double livre = 1e12;
        GravaCopiaSeguranca(ambiente.destino.path(), registro, livre, 3);
    }
    // The folder is named by the first eight digits of the CNPJ inserted above, 11222333000181.
    state.counters["bytes"] =
        double(QFileInfo(ambiente.destino.filePath("11222333/ZOVI2005COPSEG00")).size());
}
BENCHMARK(BM_GravaCopiaSeguranca20000Linhas)->Unit(benchmark::kMillisecond);

void BM_RecuperaCopiaSeguranca20000Linhas(benchmark::State &state) {
    AmbienteCopia ambiente;
    double livre = 1e12;
    GravaCopiaSeguranca(ambiente.destino.path(), ambiente.Registro(), livre, 3);
    const QList<ItemListaCopia> itens = MontaListaCopias(ambiente.destino.path());
    // The destination was empty before the one backup, so any other count means there is nothing
    // definite to time.
    if (itens.size() != 1) {
        state.SkipWithError("the backup is not listed");
        return;
    }
    for (auto _ : state) {
        // Each restore replaces the declaration that the one before left.
        RecuperaCopiaSeguranca(itens.value(0), 1, 3);
    }
    // Counted in the database after the last restore: 10,000 and 10,000 when both tables came back
    // whole.
    state.counters["linhas"] =
        ValorUnico("SELECT count(*) FROM TRANSPORTE").toDouble() +
        ValorUnico("SELECT count(*) FROM IPI_ENTRADAS_SAIDAS_MERC_INS").toDouble();
}
BENCHMARK(BM_RecuperaCopiaSeguranca20000Linhas)->Unit(benchmark::kMillisecond);

// The same copy with a responsible's row twice after its 20,000 rows (check value made right):
// refused before anything is written, where the reading used to write every row before the
// second one failed.
void BM_RecusaCopiaComLinhaRepetida20000Linhas(benchmark::State &state) {
    AmbienteCopia ambiente;
    double livre = 1e12;
    GravaCopiaSeguranca(ambiente.destino.path(), ambiente.Registro(), livre, 3);
    const QString caminho = ambiente.destino.filePath("11222333/ZOVI2005COPSEG00");
    QFile arquivo(caminho);
    arquivo.open(QIODevice::ReadOnly);
    QList<QByteArray> linhas = LinhasCopia(arquivo.readAll());
    arquivo.close();
    QByteArray responsavel = "02";
    for (const CampoCopia &campo : TabelasCopia()[2].campos)
        responsavel += CodificaCampoCopia(campo, QVariant());
    // Inserting at size - 1 keeps the closing line last: with 5 lines the row goes to index 4, and
    // the second one to index 5 of the 6 there are then.
    linhas.insert(linhas.size() - 1, responsavel);
    linhas.insert(linhas.size() - 1, responsavel);
    QByteArray bytes = linhas.join("\r\n") + FimArquivoCopia;
    GravaControleCopia(bytes);
    // The list is made while the intact copy is still on disk; the altered bytes replace it only
    // afterwards, under the same item.
    const QList<ItemListaCopia> itens = MontaListaCopias(ambiente.destino.path());
    if (itens.size() != 1) {
        state.SkipWithError("the backup is not listed");
        return;
    }
    const ItemListaCopia item = itens.first();
    arquivo.open(QIODevice::WriteOnly);
    arquivo.write(bytes);
    arquivo.close();
    for (auto _ : state)
        RecuperaCopiaSeguranca(item, 1, 3);
    // Lines of the file, the two added ones included, not rows of the database.
    state.counters["linhas"] = double(linhas.size());
}
BENCHMARK(BM_RecusaCopiaComLinhaRepetida20000Linhas)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zovi
