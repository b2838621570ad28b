/*
 * Builds the SQLite database from the schema and the TSV files, then writes the account files
 * beside it. MontaBase drives it all: it creates the tables, loads the rows, runs the registered
 * checks and adds the help inside one transaction on a temporary file, which replaces the final
 * one only after success. While loading, the source file and line of each row are kept in the
 * context, keyed by table and rowid, so that checks can name the place of a bad row through
 * Origem. Failures travel as exceptions up to the caller.
 */
#include "montabase/montabase.h"

#include "montabase/ajudaFichas.h"
#include "platform/grupoTrabalho.h"
#include "platform/pastaPrograma.h"
#include "shell/ajuda.h"
#include "store/consulta.h"
#include "store/marcadores.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <filesystem>

namespace zovi::montagem {

namespace {
// The list is built on first use, so a RegistroValidacao constructed during the static
// initialisation of another source file finds it ready whatever the order.
QList<std::pair<QString, Validacao>> &Validacoes() {
    static QList<std::pair<QString, Validacao>> lista;
    return lista;
}

void ExecutaSql(QSqlDatabase &db, const QString &sql, const QString &origem) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw ErroDados(origem + ": " + q.lastError().text() + "\n" + sql);
}

// Stores the schema itself as rows, so the finished database describes its own tables and columns.
// The inserts name no columns, so the bound values must follow the order in the CREATE TABLE
// statements.
void CriaMetadados(QSqlDatabase &db, const Esquema &esquema) {
    ExecutaSql(db,
               "CREATE TABLE ESQUEMA_TABELAS (No_Tabela VARCHAR(64) PRIMARY KEY, In_Tipo "
               "VARCHAR(16), Nu_Posicao_Copia SMALLINT)",
               "esquema");
    ExecutaSql(db,
               "CREATE TABLE ESQUEMA_COLUNAS (No_Tabela VARCHAR(64), Nu_Posicao SMALLINT, "
               "No_Coluna VARCHAR(64), Tp_Coluna VARCHAR(16), Nu_Tamanho SMALLINT, In_Chave "
               "BOOLEAN, In_Contador BOOLEAN, No_Referencia VARCHAR(130), PRIMARY KEY "
               "(No_Tabela, Nu_Posicao))",
               "esquema");
    // Each statement is prepared once and run per row; after exec() the next addBindValue starts
    // again at the first placeholder.
    QSqlQuery qt(db), qc(db);
    qt.prepare("INSERT INTO ESQUEMA_TABELAS VALUES (?, ?, ?)");
    qc.prepare("INSERT INTO ESQUEMA_COLUNAS VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const auto &t : esquema.tabelas) {
        qt.addBindValue(t.nome);
        qt.addBindValue(t.tipo);
        // Position 0 means none and is stored as NULL.
        qt.addBindValue(t.posicaoCopia ? QVariant(t.posicaoCopia) : QVariant());
        if (!qt.exec())
            throw ErroDados(t.origem + ": " + qt.lastError().text());
        for (const auto &c : t.colunas) {
            for (const QVariant &v :
                 {QVariant(t.nome), QVariant(c.posicao), QVariant(c.nome), QVariant(c.tipo),
                  QVariant(c.tamanho), QVariant(int(c.chave)), QVariant(int(c.contador)),
                  QVariant(c.referencia)})
                qc.addBindValue(v);
            if (!qc.exec())
                throw ErroDados(c.origem + ": " + qc.lastError().text());
        }
    }
}

// The table a row file fills: its own name, else the nearest folder named after a table.
const Tabela *TabelaDoArquivo(const Esquema &esquema, const QString &pastaDados,
                              const QString &caminho) {
    const QFileInfo info(caminho);
    if (const Tabela *t = esquema.Procura(info.completeBaseName()))
        return t;
    // With the file name no table, climb from its folder: X/DIC_LINHAS/part/04A.tsv tries part,
    // then DIC_LINHAS. The data folder's own name is not tried.
    QDir pasta = info.dir();
    const QString raiz = QDir(pastaDados).absolutePath();
    while (pasta.absolutePath().startsWith(raiz) && pasta.absolutePath() != raiz) {
        if (const Tabela *t = esquema.Procura(pasta.dirName()))
            return t;
        pasta.cdUp();
    }
    return nullptr;
}

void CarregaArquivo(ContextoMontagem &ctx, const Tabela &t, const QString &caminho) {
    const ArquivoTsv tsv = LeTsv(caminho);
    QList<const Coluna *> colunas;
    for (const auto &nome : tsv.cabecalho) {
        const Coluna *c = t.Procura(nome);
        if (!c)
            throw ErroDados(caminho, 1, QString("coluna %1 não existe em %2").arg(nome, t.nome));
        colunas.append(c);
    }
    QStringList nomes;
    for (const auto *c : colunas)
        nomes.append(c->nome);
    const Coluna *colunaArquivo = nullptr;
    // The table may name a column that takes the file's base name, so 04A.tsv gives 04A on its
    // rows. If the header has that column, the values in the rows are used instead.
    if (!t.colunaArquivo.isEmpty() && tsv.Coluna(t.colunaArquivo) < 0) {
        colunaArquivo = t.Procura(t.colunaArquivo);
        nomes.append(colunaArquivo->nome);
    }
    QSqlQuery q(ctx.db);
    // Two columns A and B of table T give INSERT INTO T (A, B) VALUES (?, ?). The file name
    // column, when used, is last, so its value must be bound last.
    const QString sql = QString("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(t.nome, nomes.join(", "),
                                 QStringList(nomes.size(), "?").join(", "));
    if (!q.prepare(sql))
        throw ErroDados(caminho, 1, q.lastError().text());
    // The upper-case key has to match the one Origem looks up.
    auto &origens = ctx.origens[t.nome.toUpper()];
    for (const auto &linha : tsv.linhas) {
        try {
            // A null field is told apart from an empty one, and ConverteValor receives that
            // difference as its last argument.
            for (int i = 0; i < colunas.size(); ++i)
                q.addBindValue(
                    ConverteValor(*colunas[i], linha.campos[i], linha.campos[i].isNull()));
            if (colunaArquivo)
                q.addBindValue(ConverteValor(*colunaArquivo,
                                             QFileInfo(caminho).completeBaseName(), false));
        } catch (const ErroDados &) {
            // This error passes unchanged; other runtime errors get the file and line added below.
            throw;
        } catch (const std::runtime_error &e) {
            throw ErroDados(caminho, linha.numero, e.what());
        }
        if (!q.exec())
            throw ErroDados(caminho, linha.numero, q.lastError().text());
        // For SQLite the last insert id is the rowid, which the checks select later to find this
        // line again.
        origens.insert(q.lastInsertId().toLongLong(),
                       QString("%1:%2").arg(caminho).arg(linha.numero));
    }
}

void CarregaDados(ContextoMontagem &ctx) {
    QStringList arquivos;
    QDirIterator it(ctx.opcoes.pastaDados, {"*.tsv"}, QDir::Files, QDirIterator::Subdirectories);
    // The schema files were read by LeEsquema and are not rows. The final slash keeps a sibling
    // folder such as schema2 from being skipped too.
    const QString esquemas = QDir(ctx.opcoes.pastaDados).absoluteFilePath("schema") + "/";
    while (it.hasNext()) {
        const QString caminho = it.next();
        if (!QFileInfo(caminho).absoluteFilePath().startsWith(esquemas))
            arquivos.append(caminho);
    }
    // Directory iteration has no fixed order; sorting makes the load order, and the rowids that
    // follow from it, repeatable.
    arquivos.sort();
    for (const auto &caminho : arquivos) {
        const Tabela *t = TabelaDoArquivo(ctx.esquema, ctx.opcoes.pastaDados, caminho);
        if (!t)
            throw ErroDados(caminho, 1, "o arquivo não corresponde a nenhuma tabela do esquema");
        CarregaArquivo(ctx, *t, caminho);
    }
}
} // namespace

QString ContextoMontagem::Origem(const QString &tabela, qlonglong rowid) const {
    // A row with no recorded place gives just the table name, so a message still has something to
    // show.
    return origens.value(tabela.toUpper()).value(rowid, tabela);
}

RegistroValidacao::RegistroValidacao(const char *nome, Validacao validacao) {
    Validacoes().append({QString::fromLatin1(nome), std::move(validacao)});
}

void MontaBase(const OpcoesMontagem &opcoes) {
    // The schema is read before anything is written, so an error in it leaves the output folder
    // untouched.
    const Esquema esquema = LeEsquema(opcoes.pastaDados);
    QDir().mkpath(opcoes.pastaSaida);
    const QString destino = QDir(opcoes.pastaSaida).filePath(ArquivoBanco);
    const QString temporario = destino + ".novo";
    // A file left by an interrupted run would already hold tables, and creating them again would
    // fail.
    QFile::remove(temporario);

    const QString conexao = "montabase-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        // The handle lives in this inner block because Qt wants no QSqlDatabase copy left when the
        // connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", conexao);
        db.setDatabaseName(temporario);
        if (!db.open())
            throw ErroDados(temporario + ": " + db.lastError().text());
        try {
            ContextoMontagem ctx{opcoes, esquema, db, {}};
            ExecutaSql(db, "PRAGMA foreign_keys = ON", "pragma");
            db.transaction();
            CriaMetadados(db, esquema);
            for (const auto &t : esquema.tabelas)
                for (const auto &sql : ComandosCriacao(t))
                    ExecutaSql(db, sql, t.origem);
            for (const QString &indice : IndicesDeclaracao)
                ExecutaSql(db, indice, "IndicesDeclaracao");
            CarregaDados(ctx);
            // The checks see all loaded rows before the commit; one that throws abandons the whole
            // build.
            for (const auto &[nome, validacao] : Validacoes())
                validacao(ctx);
            MontaAjuda(db, QDir(opcoes.pastaDados).filePath("help"),
                       QDir(opcoes.pastaSaida).filePath(PastaAjuda));
            if (!db.commit())
                throw ErroDados(temporario + ": " + db.lastError().text());
            // VACUUM cannot run inside a transaction, so it waits for the commit.
            ExecutaSql(db, "VACUUM", "vacuum");
            // Built from the schema the program ships, it is described by it from now on.
            MarcaEsquemaDescrito(db);
            EsqueceEsquema(db);
            db.close();
        } catch (...) {
            db.rollback();
            EsqueceEsquema(db);
            db.close();
            // The handle is still in scope here, so it is emptied before the connection is
            // removed; the file is closed before it is deleted, as Windows requires.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(conexao);
            QFile::remove(temporario);
            throw;
        }
    }
    QSqlDatabase::removeDatabase(conexao);

    std::error_code erro;
    // The rename replaces an existing database, which stays in place until this point. The
    // error_code form reports failure without throwing, so the message can name the target.
    std::filesystem::rename(temporario.toStdString(), destino.toStdString(), erro);
    if (erro)
        throw ErroDados(destino + ": não foi possível substituir o arquivo");
    const ContaGrupoTrabalho conta{opcoes.usuario, opcoes.senha};
    QString motivo;
    // The second file is not attempted if the first fails. By now the new database is already in
    // place, and an error here does not bring back the old one.
    if (!GravaArquivoGrupoTrabalho(QDir(opcoes.pastaSaida).filePath(ArquivoGrupoTrabalho), conta,
                                   &motivo) ||
        !GravaConfiguracaoConta(QDir(opcoes.pastaSaida).filePath(ArquivoConfiguracao), conta,
                                &motivo))
        throw ErroDados(opcoes.pastaSaida + ": não foi possível gravar a conta: " + motivo);
}

} // namespace zovi::montagem
