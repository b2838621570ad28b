// The restore over any bytes: the check of the file, then the reading of what passes it. The
// check field of each input is set right first, so that mutations reach the line parser.
// After every input the database holds complete listed declarations only: either nothing
// changed, or one new declaration came in (alone or in place of the one it replaces).
#include "store/exclusaoDeclaracao.h"
#include "delivery/copiaSeguranca.h"
#include "delivery/restauracaoCopia.h"
#include "platform/caixaMensagem.h"
#include "store/estadoPrograma.h"
#include "store/consulta.h"
#include "store/tabelasDeclaracao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace zovi;

namespace {

struct Ambiente {
    std::unique_ptr<QCoreApplication> app;
    QTemporaryDir pasta, origem;
    CaixaRoteirizada caixa; // Yes to every question
    QStringList tabelas;
};
Ambiente *ambiente = nullptr;

void Falha(const char *motivo) {
    std::fprintf(stderr, "invariante violada: %s\n", motivo);
    std::abort();
}

QList<qint64> Contagens() {
    QList<qint64> contagens;
    for (int n = PrimeiraTabelaDeclaracao; n <= UltimaTabelaDeclaracao; ++n)
        contagens.append(ValorUnico("SELECT count(*) FROM " + ambiente->tabelas[n]).toLongLong());
    return contagens;
}

QSet<qint32> Chaves() {
    QSet<qint32> chaves;
    QSqlQuery q = Executa("SELECT In_Declaracao FROM DECLARACAO");
    while (q.next())
        chaves.insert(q.value(0).toInt());
    return chaves;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    ambiente = new Ambiente;
    ambiente->app = std::make_unique<QCoreApplication>(*argc, *argv);
    const QString banco = QDir(ambiente->pasta.path()).filePath("ZOVI2005.mdb");
    QFile::copy(ZOVI_BASE_MONTADA, banco);
    DiretorioPrograma = ambiente->pasta.path();
    AnoCalendario = "2004";
    AnoExercicio = "2005";
    VersaoBase = "ZOVI2005100";
    BaseDados = QSqlDatabase::addDatabase("QSQLITE", "fuzz");
    BaseDados.setDatabaseName(banco);
    if (!BaseDados.open())
        Falha("banco");
    Executa("PRAGMA foreign_keys = ON");
    Executa("PRAGMA synchronous = OFF"); // speed; the process is the only user
    DefineCaixa(&ambiente->caixa);
    ListaTabelasDeclaracao(ambiente->tabelas);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho) {
    QByteArray bytes(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    GravaControleCopia(bytes);
    const QString caminho = ambiente->origem.filePath("11222333/ZOVI2005COPSEG00");
    QDir().mkpath(QFileInfo(caminho).path());
    {
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::WriteOnly))
            Falha("arquivo");
        arquivo.write(bytes);
    }
    ambiente->caixa.exibidas.clear();

    const QList<qint64> antes = Contagens();
    const QSet<qint32> chavesAntes = Chaves();
    for (const ItemListaCopia &item : MontaListaCopias(ambiente->origem.path()))
        RecuperaCopiaSeguranca(item, 0, 1);

    if (ValorUnico("SELECT count(*) FROM DECLARACAO WHERE In_Operacao <> 0 OR "
                   "In_Decla_Excluida <> 0")
            .toInt() != 0)
        Falha("marcador");
    const QSet<qint32> chavesDepois = Chaves();
    if (chavesDepois == chavesAntes) {
        if (Contagens() != antes)
            Falha("linhas mudaram sem declaração nova");
        return 0;
    }
    const QSet<qint32> novas = chavesDepois - chavesAntes;
    const QSet<qint32> removidas = chavesAntes - chavesDepois;
    if (novas.size() != 1 || removidas.size() > 1)
        Falha("declarações");
    const qint32 nova = *novas.begin();
    // At most one declaration stays, which the next inputs of its CNPJ replace.
    if (removidas.isEmpty() && !chavesAntes.isEmpty())
        ExcluiDeclaracao(nova);
    return 0;
}
