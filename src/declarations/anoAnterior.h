#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

namespace zovi {

// Last year's program keeps its declarations in a database of the same format, in a folder of
// its own: the setting "AnoAnterior/Pasta" of the program's setting file, else the default.
constexpr const char *ArquivoBancoAnoAnterior = "zovi2004.mdb";
constexpr const char *ArquivoGrupoAnoAnterior = "zovi2004.mdw";
inline const QString PastaAnoAnteriorPadrao = "/opt/programas-ovn/zovi2004";
QString PastaAnoAnterior();

// 1 when the folder holds a file (not a folder) of that name, else 0.
qint16 ExisteArquivoNaPasta(const QString &pasta, const QString &arquivo);

// Last year's database while one new declaration is created: searched, copied from and closed.
// It is opened read-only under the same workgroup account as this year's database; the copies
// write only into this year's.
class BancoAnoAnterior {
public:
    BancoAnoAnterior() = default;
    ~BancoAnoAnterior();
    BancoAnoAnterior(const BancoAnoAnterior &) = delete;
    BancoAnoAnterior &operator=(const BancoAnoAnterior &) = delete;

    // -1 when the database was opened, 0 otherwise. A workgroup file that is missing or
    // refuses the account, and a database that cannot be opened, are told to the user.
    int AbreBancoAnoAnterior();
    // Last year's folder when its database holds a declaration of the CNPJ (the database stays
    // open and DeclaracaoAnoAnterior holds its rows, last year's declaration first), else "".
    QString LocalizaDeclaracaoAnoAnterior(const QString &cnpj);
    // Closes the database when the folder is last year's; "" does nothing.
    void FechaBancoAnoAnterior(const QString &pasta);

    // Company, address and contact data, representative and responsible person of last
    // year's declaration into the new declaration and the current record.
    void CopiaDadosCadastraisAnoAnterior(qint64 In_Declaracao);

    // Closing balance (quarter 4, column 2) of the CNPJ's declarations, last year's first, and
    // the assets abroad of last year's declaration.
    QList<QSqlRecord> ConsultaBalancoAtivoAnoAnterior(const QString &cnpj);
    QList<QSqlRecord> ConsultaBalancoPassivoAnoAnterior(const QString &cnpj);
    QList<QSqlRecord> ConsultaBensExteriorAnoAnterior(const QString &cnpj);
    // The three above into AtivoAnoAnterior, PassivoAnoAnterior and BensAnoAnterior. A read that
    // fails, or an amount to copy that a declaration cannot hold, leaves the three empty: last
    // year's database is closed and the user told, as for one that does not open.
    void LeSaldosAnoAnterior(const QString &cnpj);

    // Last year's closing balance becomes the new declaration's opening balance (quarter 4,
    // column 1); each side only when its source has a row and its blank row exists.
    void CopiaSaldosBalancoAnoAnterior(qint64 In_Declaracao);
    // Last year's assets abroad, their calendar-year value as this year's previous-year value.
    void CopiaBensExteriorAnoAnterior(qint64 In_Declaracao);

    QList<QSqlRecord> DeclaracaoAnoAnterior;
    QList<QSqlRecord> AtivoAnoAnterior;
    QList<QSqlRecord> PassivoAnoAnterior;
    QList<QSqlRecord> BensAnoAnterior;

private:
    QList<QSqlRecord> Consulta(const QString &sql, const QVariantList &valores);
    QList<QSqlRecord> ConsultaBalanco(const QString &tabela, const QString &cnpj);
    void Fecha();
    // Closes last year's database and tells the user that nothing of it will be copied.
    void DesisteDoAnoAnterior();

    QSqlDatabase BaseAnoAnterior;
    QString pasta;
};

} // namespace zovi
