/*
 * Builds, once, the SQL that takes a set of tables back to a saved state, so that going back can
 * be repeated cheaply. The constructor copies the rows from the state file into temporary tables
 * and prepares a DELETE and an UPDATE for each table; Restaura runs them, and the destructor drops
 * the copies.
 */
#include "restauracaoTabelas.h"

#include "store/consulta.h"

namespace zovi::bench {

RestauracaoTabelas::RestauracaoTabelas(const std::vector<std::string> &tabelas,
                                       const QString &estado) {
    ExecutaComando("ATTACH DATABASE ? AS estado_inicial", {estado});
    for (const std::string &t : tabelas) {
        const QString tabela = QString::fromStdString(t);
        QStringList colunas;
        PercorreConsulta("SELECT name FROM pragma_table_info(?)", {tabela},
                         [&colunas](const LinhaConsulta &linha) {
                             colunas.append('"' + linha.value(0).toString() + '"');
                         });
        const QString lista = colunas.join(", ");
        const QString copia = "temp.\"restaura_" + tabela + '"';
        // The original rowid is saved as a column, because the copy numbers its own rows.
        ExecutaComando("CREATE TABLE " + copia + " AS SELECT rowid AS linha_, " + lista +
                       " FROM estado_inicial.\"" + tabela + '"');
        comandos.append("DELETE FROM main.\"" + tabela + "\" WHERE rowid NOT IN (SELECT " +
                        "linha_ FROM " + copia + ')');
        // EXCEPT leaves the saved rows that differ from the present ones, so equal rows are
        // neither rewritten nor counted. With (1,a),(2,b) saved and (1,a),(2,x) present, row 2
        // alone is updated.
        comandos.append("UPDATE main.\"" + tabela + "\" AS t SET (" + lista + ") = (SELECT " +
                        lista + " FROM " + copia + " AS c WHERE c.linha_ = t.rowid) " +
                        "WHERE rowid IN (SELECT linha_ FROM (SELECT linha_, " + lista + " FROM " +
                        copia + " EXCEPT SELECT rowid, " + lista + " FROM main.\"" + tabela +
                        "\"))");
        copias.append(copia);
    }
    ExecutaComando("DETACH DATABASE estado_inicial");
}

RestauracaoTabelas::~RestauracaoTabelas() {
    for (const QString &copia : copias)
        ExecutaComando("DROP TABLE " + copia);
}

int RestauracaoTabelas::Restaura() {
    int linhas = 0;
    Transacao t;
    for (const QString &comando : comandos)
        linhas += ExecutaComando(comando);
    t.Confirma();
    return linhas;
}

} // namespace zovi::bench
