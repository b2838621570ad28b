#pragma once

#include <QString>

struct sqlite3;

class QSqlError;

namespace zovi {

// The workgroup account of the program's database, read from the program's setting.
inline QString UsuarioGrupoTrabalho;
inline QString SenhaGrupoTrabalho;

// The workgroup workspace: the checked account under which the database is opened.
struct Workspace {
    QString Nome;
    QString Usuario;
    QString ArquivoSistema;
    bool Criado = false;
};
inline Workspace EspacoTrabalho;

void MontaCredenciaisBanco();

// 0 when the workspace was created; an error number otherwise. A workgroup file not read as a
// small file or without an account gives ArquivoSistemaIlegivel, with the sentence that names it
// in motivo (when given); an account it refuses, ContaInvalida. A missing workgroup file is
// reported to the user and ends the program (FimDoPrograma).
int CriaWorkspace(const QString &pasta, const QString &arquivoGrupo, const QString &usuario,
                  const QString &senha, Workspace &espaco, QString *motivo = nullptr);

// Opens the program's database in the workspace for the whole run; ends the program when the
// workspace cannot be created or the database cannot be opened. The message table is read into
// memory then.
void AbreBancoPrincipal();
void FechaBancoPrincipal();

// The start's refusal of a database that another program holds (SQLite's own text in detalhe):
// it is in use, not damaged, and nothing was changed.
QString TextoBancoEmUso(const QString &arquivo, const QString &detalhe);

// Folder names with and without one trailing "/" (paths keep their case).
QString DiretorioComBarra(const QString &caminho);
QString DiretorioSemBarra(const QString &caminho);

// Declarations the lists show (no unfinished operation, not marked for deletion).
int ContaDeclaracoes();

// How long a statement waits for a database another program holds before it fails.
constexpr int EsperaBancoEmUsoMs = 5000;

// While it lives, a statement on the program's database that another program holds fails at
// once instead of waiting for it: for what can do without the database (a failure's report, the
// menus after it).
class SemEsperaPeloBanco {
public:
    SemEsperaPeloBanco();
    ~SemEsperaPeloBanco();
    SemEsperaPeloBanco(const SemEsperaPeloBanco &) = delete;
    SemEsperaPeloBanco &operator=(const SemEsperaPeloBanco &) = delete;

private:
    sqlite3 *banco;
};

// Opens an SQLite file on a named connection with the program's pragmas; false when the file
// is missing or could not be opened (not a database, or held by another program past the wait),
// SQLite's error in erro (when given; none for a missing file). Used for the main database and
// for other databases read, which open read-only.
bool AbreConexao(const QString &nomeConexao, const QString &arquivo, bool somenteLeitura = false,
                 QSqlError *erro = nullptr);

// Closes a named connection and removes it, its kept statements finalized first: the one way a
// connection the store has run statements on is closed. The caller drops its own copies of the
// connection before.
void FechaConexao(const QString &nomeConexao);

} // namespace zovi
