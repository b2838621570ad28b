/*
 * Opens last year's database next to this year's and carries registration data, balance sheet
 * amounts and foreign assets over to a new declaration. LocalizaDeclaracaoAnoAnterior opens the
 * database and keeps the declaration's row, LeSaldosAnoAnterior reads the amounts, and the Copia
 * methods write what was read into this year's tables. The rows are held in memory, so copying no
 * longer needs the old database. Trouble with the old database ends in a message and in going on
 * without it, while errors in writing this year's data go to the caller.
 */
#include "declarations/anoAnterior.h"

#include "platform/arquivoLimitado.h"
#include "platform/caixaMensagem.h"
#include "platform/grupoTrabalho.h"
#include "store/bancoDados.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/mensagens.h"
#include "store/moeda.h"

#include <QFileInfo>
#include <QSettings>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zovi {

namespace {

// The name under which Qt registers the connection; opening, looking up and removing must all use
// the same one.
constexpr const char *ConexaoAnoAnterior = "BaseAnoAnterior";
const QString ChavePastaAnoAnterior = "AnoAnterior/Pasta";
const QString AvisoAnoAnterior = CodigoMensagem("000174");

// The last year's order of preference: special situation before normal, rectifying before
// original; the first row is last year's declaration.
const QString OrdemAnoAnterior = " order by In_Situacao_Declaracao DESC, In_Retificadora DESC";

constexpr int TrimestreBalanco = 4;
// The balance is read from the ColunaSaldoFinal row and written to the ColunaSaldoInicial row:
// last year's closing balance opens this year.
constexpr int ColunaSaldoInicial = 1;
constexpr int ColunaSaldoFinal = 2;
// How many line columns each side has: 58 means "Linha_01" to "Linha_58". The same columns are
// read from the old table and set in the new one.
constexpr int LinhasAtivo = 58;
constexpr int LinhasPassivo = 46;

// Each name is used both to read last year's row and to set this year's column, so it must exist
// under the same name on both sides.
const char *const ColunasCadastroDeclaracao[] = {"No_Nome_Empresarial",
                                                 "Co_Natureza_Juridica",
                                                 "Co_Atividade_Economica",
                                                 "No_Logradouro",
                                                 "Nu_Numero",
                                                 "No_Complemento",
                                                 "No_Bairro",
                                                 "Co_Municipio",
                                                 "Co_UF_Logradouro",
                                                 "Nu_CEP_UF_Logradouro",
                                                 "Nu_DDD_Logradouro",
                                                 "Nu_Telefone",
                                                 "Nu_DDD_Fax",
                                                 "Nu_Fax",
                                                 "Nu_Caixa_Postal",
                                                 "Co_UF_Caixa_Postal",
                                                 "Nu_CEP_Caixa_Postal",
                                                 "No_Email"};

const char *const ColunasCadastroRepresentante[] = {"No_Representante",
                                                    "Nu_CPF_Representante",
                                                    "Nu_DDD_Telefone_Representante",
                                                    "Nu_Telefone_Representante",
                                                    "Nu_Ramal_Representante",
                                                    "Nu_DDD_Fax_Representante",
                                                    "Nu_Fax_Representante",
                                                    "No_Email_Representante",
                                                    "No_Responsavel",
                                                    "Nu_CPF_Responsavel",
                                                    "Nu_CRC_Responsavel",
                                                    "Co_UF_CRC_Responsavel",
                                                    "Nu_DDD_Telefone_Responsavel",
                                                    "Nu_Telefone_Responsavel",
                                                    "Nu_Ramal_Responsavel",
                                                    "Nu_DDD_Fax_Responsavel",
                                                    "Nu_Fax_Responsavel",
                                                    "No_Email_Responsavel"};

// Sets the listed columns of one declaration's row of a table of this year's database.
template <size_t N>
void AtualizaColunas(const QString &tabela, const char *const (&colunas)[N],
                     const QSqlRecord &origem, const QString &condicao,
                     const QVariantList &valoresCondicao) {
    // Placeholders are bound by position, so the values follow the order of the columns and the
    // condition's values come last. Two columns and one key give "a = ?, b = ? WHERE key = ?" with
    // three values in that order.
    QStringList atribuicoes;
    QVariantList valores;
    for (const char *coluna : colunas) {
        atribuicoes.append(NomeColuna(tabela, coluna) + " = ?");
        valores.append(origem.value(coluna));
    }
    Executa("UPDATE " + NomeTabela(tabela) + " SET " + atribuicoes.join(", ") + " WHERE " +
                condicao,
            valores + valoresCondicao);
}

void AvisaAnoAnterior(const QString &caminho) {
    ExibeMensagem(AvisoAnoAnterior, Caixa::Ok | Caixa::Informacao, {}, caminho);
}

const QString ColunaBemAnoCalendario = "Va_AnoCalendario";

// The balance sheet's line columns, "Linha_01" to the last.
QStringList LinhasBalanco(int linhas) {
    // Numbers are padded to two digits: 7 gives "Linha_07" and 46 gives "Linha_46".
    QStringList colunas;
    for (int n = 1; n <= linhas; ++n)
        colunas.append(QString("Linha_%1").arg(n, 2, 10, QChar('0')));
    return colunas;
}

// Whether a value of last year's database is an amount a declaration holds: none, or a number
// (ten-thousandths as an integer, or a real as the store reads one) within the file's range.
bool QuantiaAceita(const QVariant &valor) {
    if (valor.isNull())
        return true;
    switch (valor.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        // An integer already counts ten-thousandths, so 15000 stands for 1.5.
        return ValorNaFaixa(Moeda::DeBruto(valor.toLongLong()));
    case QMetaType::Double: {
        const double reais = valor.toDouble();
        // The checks for a finite value and for size come first, so that infinities, NaN and huge
        // numbers never reach the conversion.
        return std::isfinite(reais) && std::abs(reais) < 1e15 &&
               ValorNaFaixa(Moeda::DeDouble(reais));
    }
    default:
        // Values of other types, text included, are refused even if they look like numbers.
        return false;
    }
}

// An empty list is accepted, as there is nothing in it to refuse. A single bad amount rejects the
// whole list.
bool QuantiasAceitas(const QList<QSqlRecord> &linhas, const QStringList &colunas) {
    return std::all_of(linhas.begin(), linhas.end(), [&](const QSqlRecord &linha) {
        return std::all_of(colunas.begin(), colunas.end(), [&](const QString &coluna) {
            return QuantiaAceita(linha.value(coluna));
        });
    });
}

} // namespace

QString PastaAnoAnterior() {
    const auto config =
        AbreConfiguracao(DiretorioComBarra(DiretorioPrograma) + ArquivoConfiguracao);
    // A configuration that can't be opened and a blank setting both lead to the default folder.
    const QString pasta =
        config ? config->value(ChavePastaAnoAnterior).toString().trimmed() : QString();
    return DiretorioSemBarra(pasta.isEmpty() ? PastaAnoAnteriorPadrao : pasta);
}

// Gives 1 for an existing file and 0 otherwise; a folder of that name counts as 0.
qint16 ExisteArquivoNaPasta(const QString &pasta, const QString &arquivo) {
    const QFileInfo info(DiretorioComBarra(pasta) + arquivo);
    return info.exists() && !info.isDir() ? 1 : 0;
}

BancoAnoAnterior::~BancoAnoAnterior() {
    Fecha();
}

// Returns -1 when the database is open and 0 when it is not, so test against 0. An earlier
// connection is closed first because the name can be registered only once.
int BancoAnoAnterior::AbreBancoAnoAnterior() {
    Fecha();
    const QString pastaAnterior = PastaAnoAnterior();
    const QString grupo = DiretorioComBarra(pastaAnterior) + ArquivoGrupoAnoAnterior;
    // Without its workgroup file last year's database is only left aside: this year's program
    // goes on.
    if (!QFileInfo(grupo).isFile()) {
        AvisaAnoAnterior(grupo);
        return 0;
    }
    Workspace espaco;
    const QString arquivo = DiretorioComBarra(pastaAnterior) + ArquivoBancoAnoAnterior;
    if (CriaWorkspace(pastaAnterior, QString("/") + ArquivoGrupoAnoAnterior, UsuarioGrupoTrabalho,
                      SenhaGrupoTrabalho, espaco) != 0 ||
        !AbreConexao(ConexaoAnoAnterior, arquivo, true)) {
        // BaseAnoAnterior is not set yet at this point, so Fecha would do nothing; the half-made
        // connection has to be removed by name here.
        QSqlDatabase::removeDatabase(ConexaoAnoAnterior);
        AvisaAnoAnterior(arquivo);
        return 0;
    }
    // The false argument fetches the registered connection without trying to open it again.
    BaseAnoAnterior = QSqlDatabase::database(ConexaoAnoAnterior, false);
    // Remembers the folder actually opened, since the setting is read anew each time and could
    // change meanwhile.
    pasta = pastaAnterior;
    return -1;
}

QString BancoAnoAnterior::LocalizaDeclaracaoAnoAnterior(const QString &cnpj) {
    // Testing for the file first keeps a missing database silent: the empty result comes back
    // before AbreBancoAnoAnterior can show its message.
    if (ExisteArquivoNaPasta(PastaAnoAnterior(), ArquivoBancoAnoAnterior) != 1 ||
        AbreBancoAnoAnterior() == 0)
        return {};
    try {
        DeclaracaoAnoAnterior =
            Consulta("SELECT DECLARACAO.*, REPRESENTANTE_RESPONSAVEL.* FROM DECLARACAO "
                     "INNER JOIN REPRESENTANTE_RESPONSAVEL ON DECLARACAO.In_Declaracao = "
                     "REPRESENTANTE_RESPONSAVEL.In_Declaracao WHERE DECLARACAO.Nu_CNPJ = ?" +
                         OrdemAnoAnterior,
                     {cnpj});
    } catch (const ErroZovi &) {
        DesisteDoAnoAnterior();
        return {};
    }
    // No declaration for this CNPJ is an ordinary outcome, so the database is closed without a
    // message.
    if (DeclaracaoAnoAnterior.isEmpty()) {
        Fecha();
        return {};
    }
    // The connection stays open for the reading of balances. The caller gets the folder and passes
    // it to FechaBancoAnoAnterior when finished.
    return pasta;
}

// An empty folder, or one other than the folder opened, closes nothing.
void BancoAnoAnterior::FechaBancoAnoAnterior(const QString &pastaAnterior) {
    if (!pastaAnterior.isEmpty() && pastaAnterior == pasta)
        Fecha();
}

// Needs a row found earlier by LocalizaDeclaracaoAnoAnterior and throws without one. That joined
// row feeds both tables, and it is dropped at the end, so a second call throws as well.
void BancoAnoAnterior::CopiaDadosCadastraisAnoAnterior(qint64 In_Declaracao) {
    if (DeclaracaoAnoAnterior.isEmpty())
        throw ErroZovi(Erro::SemRegistroCorrente, "Nenhum registro atual. [DeclaracaoAnoAnterior]");
    const QSqlRecord anterior = DeclaracaoAnoAnterior.first();
    AtualizaColunas("DECLARACAO", ColunasCadastroDeclaracao, anterior, "In_Declaracao = ?",
                    {In_Declaracao});
    AtualizaColunas("REPRESENTANTE_RESPONSAVEL", ColunasCadastroRepresentante, anterior,
                    "In_Declaracao = ?", {In_Declaracao});
    // The current declaration is also held in memory, and these fields must match what was just
    // written. They are set after the updates, so a failed update leaves them as they were.
    RegDeclaracao.No_Nome_Empresarial = anterior.value("No_Nome_Empresarial");
    RegDeclaracao.Co_Natureza_Juridica = anterior.value("Co_Natureza_Juridica");
    RegDeclaracao.Co_Atividade_Economica = anterior.value("Co_Atividade_Economica");
    RegDeclaracao.Co_UF_Logradouro = anterior.value("Co_UF_Logradouro");
    DeclaracaoAnoAnterior.clear();
}

QList<QSqlRecord> BancoAnoAnterior::ConsultaBalancoAtivoAnoAnterior(const QString &cnpj) {
    return ConsultaBalanco("PJ_BALANCO_PATRIMONIAL_ATIVO", cnpj);
}

QList<QSqlRecord> BancoAnoAnterior::ConsultaBalancoPassivoAnoAnterior(const QString &cnpj) {
    return ConsultaBalanco("PJ_BALANCO_PATRIMONIAL_PASSIVO", cnpj);
}

QList<QSqlRecord> BancoAnoAnterior::ConsultaBensExteriorAnoAnterior(const QString &cnpj) {
    const QList<QSqlRecord> declaracoes = Consulta(
        "select In_Declaracao from Declaracao where nu_cnpj = ?" + OrdemAnoAnterior, {cnpj});
    // The first row is the preferred declaration, and only its assets are read. Without a
    // declaration the key is 0, and the query below finds nothing because it also filters by the
    // CNPJ.
    const qint64 chave = declaracoes.isEmpty() ? 0 : declaracoes.first().value(0).toLongLong();
    return Consulta("SELECT PJ_BENS_EXTERIOR.* FROM DECLARACAO INNER JOIN PJ_BENS_EXTERIOR ON "
                    "DECLARACAO.In_Declaracao = PJ_BENS_EXTERIOR.In_Declaracao WHERE "
                    "DECLARACAO.Nu_CNPJ = ? AND DECLARACAO.In_Declaracao = ?",
                    {cnpj, chave});
}

// All or nothing: the three lists are kept only if every query worked and every amount is
// acceptable.
void BancoAnoAnterior::LeSaldosAnoAnterior(const QString &cnpj) {
    bool lidos = true;
    try {
        AtivoAnoAnterior = ConsultaBalancoAtivoAnoAnterior(cnpj);
        PassivoAnoAnterior = ConsultaBalancoPassivoAnoAnterior(cnpj);
        BensAnoAnterior = ConsultaBensExteriorAnoAnterior(cnpj);
    } catch (const ErroZovi &) {
        lidos = false;
    }
    if (lidos && QuantiasAceitas(AtivoAnoAnterior, LinhasBalanco(LinhasAtivo)) &&
        QuantiasAceitas(PassivoAnoAnterior, LinhasBalanco(LinhasPassivo)) &&
        QuantiasAceitas(BensAnoAnterior, {ColunaBemAnoCalendario}))
        return;
    // If the second query fails, the first list is already filled. Emptying all three keeps the
    // later copies from carrying over part of a year.
    AtivoAnoAnterior.clear();
    PassivoAnoAnterior.clear();
    BensAnoAnterior.clear();
    DesisteDoAnoAnterior();
}

void BancoAnoAnterior::CopiaSaldosBalancoAnoAnterior(qint64 In_Declaracao) {
    const struct {
        const char *tabela;
        int linhas;
        // A reference to the member list, so the rows are not copied.
        const QList<QSqlRecord> &origem;
    } lados[] = {{"PJ_BALANCO_PATRIMONIAL_ATIVO", LinhasAtivo, AtivoAnoAnterior},
                 {"PJ_BALANCO_PATRIMONIAL_PASSIVO", LinhasPassivo, PassivoAnoAnterior}};
    for (const auto &lado : lados) {
        // A side without rows last year leaves this year's row untouched.
        if (lado.origem.isEmpty())
            continue;
        QStringList atribuicoes;
        QVariantList valores;
        for (const QString &coluna : LinhasBalanco(lado.linhas)) {
            atribuicoes.append(NomeColuna(lado.tabela, coluna) + " = ?");
            // The query sorts the preferred declaration first, so any further rows are ignored.
            valores.append(lado.origem.first().value(coluna));
        }
        // The blank opening row is there from the declaration's creation; without it the side
        // has nothing to receive the balance.
        Executa(QString("UPDATE ") + lado.tabela + " SET " + atribuicoes.join(", ") +
                    " WHERE In_Declaracao = ? AND In_Trimestre = ? AND In_Coluna = ?",
                valores + QVariantList{In_Declaracao, TrimestreBalanco, ColunaSaldoInicial});
    }
}

void BancoAnoAnterior::CopiaBensExteriorAnoAnterior(qint64 In_Declaracao) {
    // Last year's value at the end of its calendar year is this year's previous-year value;
    // this year's own value is left for the user.
    const QString anoAnterior = "Va_AnoAnterior";
    const QString &anoCalendario = ColunaBemAnoCalendario;
    // In_Declaracao takes the first place because its value is the new declaration's key, not the
    // one in the old row.
    QStringList colunas = {"In_Declaracao"};
    // The columns come from the table's schema. Counters are left out because the database numbers
    // new rows itself.
    for (const ColunaEsquema &coluna : ColunasTabela("PJ_BENS_EXTERIOR"))
        if (!coluna.contador && coluna.nome.compare("In_Declaracao", Qt::CaseInsensitive) != 0 &&
            coluna.nome.compare(anoCalendario, Qt::CaseInsensitive) != 0)
            colunas.append(coluna.nome);
    const QString sql = "INSERT INTO PJ_BENS_EXTERIOR (" + colunas.join(", ") + ") VALUES (" +
                        ListaMarcadores(colunas.size()) + ")";
    for (const QSqlRecord &bem : BensAnoAnterior) {
        QVariantList valores = {In_Declaracao};
        // Starts at 1 because position 0 already holds the new key. An asset with 500 in
        // Va_AnoCalendario is inserted with 500 in Va_AnoAnterior, and its own Va_AnoCalendario is
        // not part of the insert.
        for (qsizetype i = 1; i < colunas.size(); ++i)
            valores.append(bem.value(colunas[i].compare(anoAnterior, Qt::CaseInsensitive) == 0
                                         ? anoCalendario
                                         : colunas[i]));
        Executa(sql, valores);
    }
    // Emptied so that a second call can't insert the same assets again.
    BensAnoAnterior.clear();
}

// Runs on last year's connection and copies every row into memory, so the result stays usable
// after the database is closed.
QList<QSqlRecord> BancoAnoAnterior::Consulta(const QString &sql, const QVariantList &valores) {
    QList<QSqlRecord> linhas;
    QSqlQuery q = Executa(sql, valores, BaseAnoAnterior);
    while (q.next())
        linhas.append(q.record());
    return linhas;
}

// A table name can't be bound as a value, so it is joined into the text, while the CNPJ, quarter
// and column are bound.
QList<QSqlRecord> BancoAnoAnterior::ConsultaBalanco(const QString &tabela, const QString &cnpj) {
    return Consulta("SELECT " + tabela + ".* FROM DECLARACAO INNER JOIN " + tabela +
                        " ON DECLARACAO.In_Declaracao = " + tabela +
                        ".In_Declaracao WHERE DECLARACAO.Nu_CNPJ = ? and " + tabela +
                        ".In_Trimestre = ? and " + tabela + ".In_Coluna = ?" + OrdemAnoAnterior,
                    {cnpj, TrimestreBalanco, ColunaSaldoFinal});
}

void BancoAnoAnterior::DesisteDoAnoAnterior() {
    // The path must be built before Fecha, which clears the folder it comes from.
    const QString arquivo = DiretorioComBarra(pasta) + ArquivoBancoAnoAnterior;
    Fecha();
    AvisaAnoAnterior(arquivo);
}

// Does nothing when no database is open, so it can be called at any time. The lists of rows
// already read are left alone.
void BancoAnoAnterior::Fecha() {
    if (!BaseAnoAnterior.isValid())
        return;
    // Qt treats a connection as in use while a QSqlDatabase copy refers to it, so this handle is
    // dropped before the connection is closed by name.
    BaseAnoAnterior = QSqlDatabase();
    FechaConexao(ConexaoAnoAnterior);
    pasta.clear();
}

} // namespace zovi
