/*
 * Records the writes made on an SQLite connection and times the same writes replayed bare, as a
 * floor to compare the program with. GravadorEscritas listens to the connection's profile trace
 * and keeps the changing statements with their bound values and row counts until Encerra.
 * MedeSoleira restores the starting state, replays them in one transaction, in rounds with and
 * without disk syncs, and returns the medians; a replay that changes a different number of rows
 * sets the error. The starting state must therefore be copied, as CopiaBanco does, before the
 * recording begins.
 */
#include "soleiraEscritas.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace zovi::bench {

namespace {

// Compares without regard to case after skipping blanks, so a statement opening with a comment or
// WITH matches no verb.
bool ComecaCom(const char *sql, const char *verbo) {
    while (*sql == ' ' || *sql == '\n' || *sql == '\t' || *sql == '\r')
        ++sql;
    return strncasecmp(sql, verbo, std::strlen(verbo)) == 0;
}

// The table a statement writes, by the name it gives it; empty when it names none.
std::string TabelaEscrita(const std::string &sql) {
    // The quote or bracket before the name is left out: INSERT OR REPLACE INTO "FICHA" gives
    // FICHA. The letter case stays as written.
    static const QRegularExpression nome(
        R"(^\s*(?:UPDATE|INSERT(?:\s+OR\s+\w+)?\s+INTO|REPLACE\s+INTO|DELETE\s+FROM)\s+["\[]?(\w+))",
        QRegularExpression::CaseInsensitiveOption);
    const auto achado = nome.match(QString::fromStdString(sql));
    return achado.hasMatch() ? achado.captured(1).toStdString() : std::string();
}

bool Altera(const char *sql) {
    return ComecaCom(sql, "INSERT") || ComecaCom(sql, "UPDATE") || ComecaCom(sql, "DELETE") ||
           ComecaCom(sql, "REPLACE");
}

// The literal sqlite3_expanded_sql put in place of a parameter, from `j` on.
ValorGravado LeLiteral(const std::string &e, size_t &j) {
    if (e.compare(j, 4, "NULL") == 0) {
        j += 4;
        return std::monostate{};
    }
    if (e[j] == '\'') {
        std::string texto;
        for (++j; j < e.size(); ++j) {
            if (e[j] == '\'') {
                // A doubled quote stands for one quote inside the text, so 'a''b' reads as a'b; a
                // single one ends it.
                if (j + 1 < e.size() && e[j + 1] == '\'') {
                    texto += '\'';
                    ++j;
                    continue;
                }
                ++j;
                break;
            }
            texto += e[j];
        }
        return texto;
    }
    if ((e[j] == 'x' || e[j] == 'X') && j + 1 < e.size() && e[j + 1] == '\'') {
        BytesGravados b;
        // Starts past the x and its quote and takes two hex digits per byte: x'0aff' gives the
        // bytes 0a and ff.
        for (j += 2; j + 1 < e.size() && e[j] != '\''; j += 2)
            b.bytes += char(std::strtol(e.substr(j, 2).c_str(), nullptr, 16));
        ++j;
        return b;
    }
    const size_t inicio = j;
    bool real = false;
    // strchr also finds the string's terminator, so a zero byte is ruled out separately.
    while (j < e.size() && std::strchr("+-0123456789.eE", e[j]) && e[j] != '\0') {
        real = real || e[j] == '.' || e[j] == 'e' || e[j] == 'E';
        ++j;
    }
    const std::string numero = e.substr(inicio, j - inicio);
    // The type is kept as well as the value: 12 is bound again as an integer and 12.0 as a real.
    if (real)
        return std::strtod(numero.c_str(), nullptr);
    return sqlite3_int64(std::strtoll(numero.c_str(), nullptr, 10));
}

// The bound values of a statement, read back from its expanded text beside its own.
std::vector<std::pair<int, ValorGravado>> ValoresLigados(const std::string &s,
                                                         const std::string &e) {
    std::vector<std::pair<int, ValorGravado>> valores;
    size_t i = 0, j = 0;
    int ultimo = 0;
    char aspas = 0;
    while (i < s.size() && j < e.size()) {
        const char c = s[i];
        // A question mark inside quotes is plain text. A doubled quote closes and reopens at once,
        // so it needs no case of its own.
        if (aspas) {
            if (c == aspas)
                aspas = 0;
        } else if (c == '\'' || c == '"') {
            aspas = c;
        } else if (c == '?') {
            size_t k = i + 1;
            int numero = 0;
            while (k < s.size() && s[k] >= '0' && s[k] <= '9')
                numero = numero * 10 + (s[k++] - '0');
            // SQLite's numbering: a bare ? takes one more than the largest number so far, so "?3,
            // ?" means 3 and 4.
            const int indice = k == i + 1 ? ultimo + 1 : numero;
            ultimo = std::max(ultimo, indice);
            i = k;
            valores.emplace_back(indice, LeLiteral(e, j));
            continue;
        }
        ++i;
        ++j;
    }
    return valores;
}

// Text and bytes are bound without a copy (SQLITE_STATIC), so `valor` must stay alive and
// unchanged until the statement has run.
void Liga(sqlite3_stmt *stmt, int indice, const ValorGravado &valor) {
    if (std::holds_alternative<sqlite3_int64>(valor))
        sqlite3_bind_int64(stmt, indice, std::get<sqlite3_int64>(valor));
    else if (std::holds_alternative<double>(valor))
        sqlite3_bind_double(stmt, indice, std::get<double>(valor));
    else if (std::holds_alternative<std::string>(valor)) {
        const std::string &t = std::get<std::string>(valor);
        sqlite3_bind_text(stmt, indice, t.data(), int(t.size()), SQLITE_STATIC);
    } else if (std::holds_alternative<BytesGravados>(valor)) {
        const std::string &b = std::get<BytesGravados>(valor).bytes;
        sqlite3_bind_blob(stmt, indice, b.data(), int(b.size()), SQLITE_STATIC);
    } else
        sqlite3_bind_null(stmt, indice);
}

bool Executa(sqlite3 *banco, const char *sql) {
    return sqlite3_exec(banco, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

// Rows the statements changed themselves. Those changed by triggers or foreign key actions appear
// in `alteracoes` only.
sqlite3_int64 EscritasGravadas::LinhasDiretas() const {
    sqlite3_int64 total = 0;
    for (const EscritaGravada &e : escritas)
        total += e.linhas;
    return total;
}

// The verb is matched as a prefix, so "INSERT" also counts INSERT OR REPLACE, while "REPLACE"
// counts just the statements that begin with it.
int EscritasGravadas::Contagem(const char *verbo) const {
    return int(std::count_if(escritas.begin(), escritas.end(), [verbo](const EscritaGravada &e) {
        return ComecaCom(e.sql.c_str(), verbo);
    }));
}

sqlite3_int64 EscritasGravadas::Linhas(const char *verbo) const {
    sqlite3_int64 total = 0;
    for (const EscritaGravada &e : escritas)
        if (ComecaCom(e.sql.c_str(), verbo))
            total += e.linhas;
    return total;
}

// The tables come in the order of their first write; the set only filters repeats.
std::vector<std::string> EscritasGravadas::Tabelas() const {
    std::set<std::string> vistas;
    std::vector<std::string> tabelas;
    for (const EscritaGravada &e : escritas)
        if (std::string tabela = TabelaEscrita(e.sql);
            !tabela.empty() && vistas.insert(tabela).second)
            tabelas.push_back(std::move(tabela));
    return tabelas;
}

EscritasGravadas EscritasGravadas::DaTabela(const std::string &tabela) const {
    EscritasGravadas da;
    for (const EscritaGravada &e : escritas)
        if (TabelaEscrita(e.sql) == tabela)
            da.escritas.push_back(e);
    // The recording has one total for the whole connection, which cannot be split by table, so the
    // direct rows stand in for it.
    da.alteracoes = da.LinhasDiretas();
    return da;
}

GravadorEscritas::GravadorEscritas(sqlite3 *banco)
    : banco(banco), inicio(sqlite3_total_changes64(banco)) {
    // A connection holds one trace callback, so this replaces an earlier one. It is given this
    // object's address, so the object must stay in place until Encerra.
    sqlite3_trace_v2(banco, SQLITE_TRACE_PROFILE, &GravadorEscritas::Rastreia, this);
}

GravadorEscritas::~GravadorEscritas() {
    Encerra();
}

// A second call changes nothing and returns the same recording, so the destructor may follow an
// explicit call. The connection must still be open at the first.
EscritasGravadas GravadorEscritas::Encerra() {
    if (ativo) {
        sqlite3_trace_v2(banco, 0, nullptr, nullptr);
        gravadas.alteracoes = sqlite3_total_changes64(banco) - inicio;
        ativo = false;
    }
    return gravadas;
}

// Called when a statement ends: its bound values are still in place.
int GravadorEscritas::Rastreia(unsigned tipo, void *contexto, void *p, void *) {
    auto *gravador = static_cast<GravadorEscritas *>(contexto);
    auto *stmt = static_cast<sqlite3_stmt *>(p);
    const char *sql = sqlite3_sql(stmt);
    // The trace reports reads as well; they are dropped here.
    if (tipo != SQLITE_TRACE_PROFILE || !sql || !Altera(sql))
        return 0;
    char *expandido = sqlite3_expanded_sql(stmt);
    // The expanded text is null when SQLite cannot build it; the write is then kept without
    // values. The string belongs to the caller, hence the free below.
    EscritaGravada escrita{sql, ValoresLigados(sql, expandido ? expandido : ""),
                           sqlite3_changes64(gravador->banco)};
    sqlite3_free(expandido);
    gravador->gravadas.escritas.push_back(std::move(escrita));
    return 0;
}

bool CopiaBanco(sqlite3 *origem, const QString &arquivo) {
    sqlite3 *destino = nullptr;
    bool copiado = false;
    if (sqlite3_open(arquivo.toUtf8().constData(), &destino) == SQLITE_OK) {
        sqlite3_backup *copia = sqlite3_backup_init(destino, "main", origem, "main");
        copiado = copia && sqlite3_backup_step(copia, -1) == SQLITE_DONE;
        // The finish stands first so that it runs even after a failed step. On a null handle it
        // returns SQLITE_OK, so `copiado` is still needed.
        copiado = sqlite3_backup_finish(copia) == SQLITE_OK && copiado;
    }
    // A failed open can leave a handle too, so the close is outside the test.
    sqlite3_close(destino);
    return copiado;
}

double Mediana(std::vector<double> valores) {
    if (valores.empty())
        return 0;
    std::sort(valores.begin(), valores.end());
    // With an even count this is the upper of the two middle values: 1, 2, 3, 4 gives 3.
    return valores[valores.size() / 2];
}

MedidaSoleira MedeSoleira(const EscritasGravadas &gravadas, const QString &estadoInicial,
                          const QString &arquivo) {
    constexpr int Rodadas = 5;
    MedidaSoleira medida;
    sqlite3 *inicial = nullptr, *banco = nullptr;
    sqlite3_open_v2(estadoInicial.toUtf8().constData(), &inicial, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open(arquivo.toUtf8().constData(), &banco);
    // The settings AbreConexao gives the program's connection.
    if (!Executa(banco, "PRAGMA foreign_keys = ON") ||
        !Executa(banco, "PRAGMA temp_store = MEMORY")) {
        medida.erro = "the floor's connection did not open";
    }
    std::vector<double> emDisco, semDescarga;
    // Rounds 0 to 4 wait for the disk and 5 to 9 do not; the first error ends them all.
    for (int rodada = 0; rodada < 2 * Rodadas && medida.erro.isEmpty(); ++rodada) {
        const bool descarga = rodada < Rodadas;
        Executa(banco, descarga ? "PRAGMA synchronous = EXTRA" : "PRAGMA synchronous = OFF");
        // The last round changed the rows, so each one starts again from the initial state.
        sqlite3_backup *copia = sqlite3_backup_init(banco, "main", inicial, "main");
        const bool copiado = copia && sqlite3_backup_step(copia, -1) == SQLITE_DONE;
        if (sqlite3_backup_finish(copia) != SQLITE_OK || !copiado) {
            medida.erro = "the floor's copy failed";
            break;
        }
        std::map<std::string, sqlite3_stmt *> preparadas;
        // One statement per distinct text, prepared before the clock starts. A text that does not
        // prepare leaves a null statement, whose step then fails the round.
        for (const EscritaGravada &e : gravadas.escritas)
            if (!preparadas.count(e.sql)) {
                sqlite3_stmt *stmt = nullptr;
                sqlite3_prepare_v3(banco, e.sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt,
                                   nullptr);
                preparadas[e.sql] = stmt;
            }
        // Read after the copy, so that the difference covers the replay alone.
        const sqlite3_int64 antes = sqlite3_total_changes64(banco);
        sqlite3_int64 diretas = 0;
        bool falhou = false;
        QElapsedTimer relogio;
        relogio.start();
        Executa(banco, "BEGIN");
        for (const EscritaGravada &e : gravadas.escritas) {
            sqlite3_stmt *stmt = preparadas[e.sql];
            for (const auto &[indice, valor] : e.valores)
                Liga(stmt, indice, valor);
            // After a failure the remaining steps are skipped by the short circuit.
            falhou = falhou || sqlite3_step(stmt) != SQLITE_DONE;
            diretas += sqlite3_changes64(banco);
            sqlite3_reset(stmt);
        }
        // The commit comes first in the expression so that the transaction is closed even after a
        // failed step. It falls within the measured time because it does the waiting for the disk.
        falhou = !Executa(banco, "COMMIT") || falhou;
        (descarga ? emDisco : semDescarga).push_back(relogio.nsecsElapsed() / 1e6);
        for (auto &[sql, stmt] : preparadas)
            sqlite3_finalize(stmt);
        if (falhou)
            medida.erro = QString("the floor's replay failed: ") + sqlite3_errmsg(banco);
        else if (diretas != gravadas.LinhasDiretas() ||
                 sqlite3_total_changes64(banco) - antes != gravadas.alteracoes)
            medida.erro = QString("the floor changed %1 rows (%2 in all), the program %3 (%4)")
                              .arg(diretas)
                              .arg(sqlite3_total_changes64(banco) - antes)
                              .arg(gravadas.LinhasDiretas())
                              .arg(gravadas.alteracoes);
    }
    sqlite3_close(banco);
    sqlite3_close(inicial);
    // After an error these cover the rounds that were timed, or are 0 when there were none, so
    // `erro` has to be looked at first.
    medida.emDiscoMs = Mediana(emDisco);
    medida.semDescargaMs = Mediana(semDescarga);
    return medida;
}

} // namespace zovi::bench
