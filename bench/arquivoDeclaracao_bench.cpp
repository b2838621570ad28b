// Writing and validating the declaration file of a fully filled real-profit declaration.
#include "delivery/gravacaoDeclaracao.h"
#include "fileformat/validacaoArquivo.h"
#include "platform/caixaMensagem.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/moeda.h"
#include "support/gravacaoSemTela.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace zovi {
namespace {

// One row with every column filled: amounts that differ by column and fit the narrowest field
// (a percentage of five digits), texts as long as their columns.
qint64 InsereLinha(const QString &tabela, const QVariantMap &fixos, int semente) {
    QStringList colunas, marcas;
    QVariantList valores;
    // The amounts count on from the seed: with seed 0 the first Currency column gets 10 + 1 % 80 =
    // 11 and the second 12, before 2500 is added to the raw value. The remainder keeps that number
    // between 10 and 89.
    int k = semente;
    for (const ColunaEsquema &c : ColunasTabela(tabela)) {
        QVariant valor;
        // A fixed value wins over the column's type, even for a counter. Other counters are left
        // out of the statement so that the database numbers them, and a text column of size 0
        // still gets one character.
        if (fixos.contains(c.nome))
            valor = fixos.value(c.nome);
        else if (c.contador)
            continue;
        else if (c.tipo == "Currency")
            valor = qlonglong(Moeda::DeInteiro(10 + ++k % 80).Bruto() + 2500);
        else if (c.tipo == "Text" || c.tipo == "Memo")
            valor = QString(std::max(c.tamanho, 1), '1');
        else
            valor = 1;
        // The three lists grow together, so the nth mark is bound to the nth value; a skipped
        // counter adds to none of them.
        colunas.append(c.nome);
        marcas.append("?");
        valores.append(valor);
    }
    // The id of the new row is returned because callers store it as the parent key of the rows
    // beneath it.
    return Executa("INSERT INTO " + NomeTabela(tabela) + " (" + colunas.join(", ") + ") VALUES (" +
                       marcas.join(", ") + ")",
                   valores)
        .lastInsertId()
        .toLongLong();
}

struct Ficha {
    QString codigo;
    QString tabela;
    int colunas;
};

Ficha LeFicha(const QString &codigo) {
    QSqlQuery q =
        Executa("SELECT No_Tabela, Nu_Qtd_Colunas FROM DIC_FICHAS WHERE Nu_Ficha = ?", {codigo});
    q.next();
    return {codigo, q.value(0).toString(), q.value(1).toInt()};
}

bool TemColuna(const QString &tabela, const QString &coluna) {
    for (const ColunaEsquema &c : ColunasTabela(tabela))
        if (c.nome == coluna)
            return true;
    return false;
}

// Rows of a value sheet for every period and value column.
void PreencheFichaValores(qint64 d, const Ficha &f) {
    // The period column decides the row count: a monthly table with 2 value columns gets 12 * 2 =
    // 24 rows, a quarterly one 4 * 2 = 8. A dictionary count of 0 still fills column 1.
    const bool mensal = TemColuna(f.tabela, "In_Mes");
    for (int periodo = 1; periodo <= (mensal ? 12 : 4); ++periodo)
        for (int coluna = 1; coluna <= std::max(f.colunas, 1); ++coluna) {
            QVariantMap fixos = {{"In_Declaracao", d},
                                 {mensal ? "In_Mes" : "In_Trimestre", periodo},
                                 {"In_Coluna", coluna}};
            if (TemColuna(f.tabela, "In_Ficha"))
                fixos.insert("In_Ficha", f.codigo);
            // Neighbouring periods start 10 apart: period 3, column 2 gives seed 32, so its first
            // Currency amount is built from 10 + 33 % 80 = 43.
            InsereLinha(f.tabela, fixos, periodo * 10 + coluna);
        }
}

const char *const FichasValores[] = {
    "04A", "05A", "06A", "07",  "08",  "09A", "10",  "11",  "12A", "16",  "17",  "20",
    "21",  "22A", "23A", "23B", "23C", "23D", "23E", "23F", "23G", "23H", "23I", "23J",
    "24",  "25",  "26A", "27A", "27B", "27C", "27D", "27E", "27F", "27G", "27H", "27I",
    "27J", "36",  "38A", "45A", "46A", "47",  "48",  "56A", "57",  "58"};
const char *const FichasListas[] = {"37", "49", "50A", "50B", "51", "53", "54", "55"};
// Each establishment gets this many rows on four sheets, so the ten together hold 10 * 4 * 50 =
// 2000 of them.
constexpr int LinhasPorLista = 50;
constexpr int Estabelecimentos = 10;

// Parents are inserted before their children, whose key is the id just returned. The sheet codes
// are gathered along the way, and their order becomes the order of IndiceFichas.
qint64 MontaDeclaracaoCompleta() {
    AnoCalendario = "2004";
    AnoExercicio = "2005";
    ReservaHeader = "   ";
    const qint64 d = Executa("INSERT INTO DECLARACAO (Nu_CNPJ, In_Situacao_Declaracao, "
                             "In_Retificadora, In_Evento, Da_Periodo_Inicial, Da_Periodo_Final, "
                             "In_Forma_Tributacao, In_Forma_Apuracao, In_Qualificacao_PJ, "
                             "No_Nome_Empresarial, Co_UF_Logradouro) VALUES ('11222333000181', "
                             "'0', '0', '0', '0101', '3112', '1', '2', '1', 'Empresa Completa', "
                             "'SP')")
                         .lastInsertId()
                         .toInt();
    InsereLinha("REPRESENTANTE_RESPONSAVEL", {{"In_Declaracao", d}}, 0);
    QStringList codigos = {"01", "02", "03"};
    for (const char *codigo : FichasValores) {
        PreencheFichaValores(d, LeFicha(codigo));
        codigos.append(codigo);
    }
    for (int e = 0; e < Estabelecimentos; ++e) {
        // The suffix is padded to six digits and differs per establishment: "000001" for the
        // first, "000010" for the tenth.
        const qint64 seq = InsereLinha(
            "IPI_ESTABELECIMENTOS",
            {{"In_Declaracao", d},
             {"Nu_CNPJ_Estabelecimento", QString::number(e + 1).rightJustified(6, QChar('0'))}},
            e);
        for (int mes = 1; mes <= 12; ++mes)
            InsereLinha("IPI_APURACAO_SALDO",
                        {{"In_Seq_Estabelecimento", seq}, {"In_Mes", mes}, {"In_Periodo", 1}}, mes);
        // Two sheets, four quarters and three columns make 24 rows per establishment. The seed t *
        // c may repeat, as for quarter 1, column 2 and quarter 2, column 1, but the key columns
        // still tell the rows apart.
        for (const char *ficha : {"30", "31"})
            for (int t = 1; t <= 4; ++t)
                for (int c = 1; c <= 3; ++c)
                    InsereLinha("IPI_CREDITOS_DEBITOS",
                                {{"In_Seq_Estabelecimento", seq},
                                 {"In_Ficha", ficha},
                                 {"In_Trimestre", t},
                                 {"In_Coluna", c}},
                                t * c);
        for (const char *ficha : {"32", "33", "34", "35"})
            for (int i = 0; i < LinhasPorLista; ++i)
                InsereLinha(LeFicha(ficha).tabela,
                            {{"In_Seq_Estabelecimento", seq}, {"In_Ficha", ficha}}, i);
    }
    codigos.append({"28", "29", "30", "31", "32", "33", "34", "35"});
    for (const char *ficha : {"39", "41"}) {
        // Sheet 39 is paired with 40 and 41 with 42: each operation row gets one child row filed
        // under the paired code.
        const QString filha = QString(ficha) == "39" ? "40" : "42";
        for (int i = 0; i < LinhasPorLista; ++i) {
            const qint64 seq = InsereLinha("TC_ENTRADAS_SAIDAS_EXTERIOR",
                                           {{"In_Declaracao", d}, {"In_Ficha", ficha}}, i);
            InsereLinha("TC_REMETENTES_DESTINATARIO_DIVISAS",
                        {{"In_Seq_Ent_Sai", seq}, {"In_Ficha", filha}}, i);
        }
        codigos.append({ficha, filha});
    }
    for (int i = 0; i < LinhasPorLista; ++i) {
        const qint64 seq = InsereLinha("LE_LUCROS_EXTERIOR", {{"In_Declaracao", d}}, i);
        InsereLinha("LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO", {{"In_Seq_Empresa", seq}}, i);
    }
    codigos.append({"43", "44"});
    for (const char *codigo : FichasListas) {
        const Ficha f = LeFicha(codigo);
        for (int i = 0; i < LinhasPorLista; ++i) {
            QVariantMap fixos = {{"In_Declaracao", d}};
            if (TemColuna(f.tabela, "In_Ficha"))
                fixos.insert("In_Ficha", f.codigo);
            InsereLinha(f.tabela, fixos, i);
        }
        codigos.append(codigo);
    }
    int i = 0;
    for (const QString &codigo : codigos) {
        IndiceFichas[i][IndiceFicha::Ficha] = codigo;
        IndiceFichas[i][IndiceFicha::Tabela] = LeFicha(codigo).tabela;
        ++i;
    }
    // The row is read back rather than rebuilt, so the current declaration also has the columns
    // the INSERT did not name.
    QSqlQuery q = Executa("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?", {d});
    q.next();
    CarregaDeclaracaoCorrente(q.record());
    return d;
}

void BM_GravaEValidaDeclaracaoCompleta(benchmark::State &state) {
    QTemporaryDir pasta;
    // Work is done on a copy, which leaves the built database as it was for other runs.
    QFile::copy(ZOVI_BASE_MONTADA, QDir(pasta.path()).filePath("ZOVI2005.mdb"));
    DiretorioPrograma = pasta.path();
    {
        // The enclosing block makes everything that uses the connection go out of scope before
        // removeDatabase, which Qt requires.
        BaseDados = QSqlDatabase::addDatabase("QSQLITE", "bench");
        BaseDados.setDatabaseName(QDir(pasta.path()).filePath("ZOVI2005.mdb"));
        BaseDados.open();
        CaixaRoteirizada caixa;
        DefineCaixa(&caixa);
        {
            // One transaction spares SQLite a commit per row, and it ends before the timed loop.
            Transacao t;
            MontaDeclaracaoCompleta();
            t.Confirma();
        }
        teste::GravacaoSemTela dialogo("C:");
        // The file lies in a folder named after the part before the first dot: "abc.dec" would be
        // in "abc".
        const QString nome = NomeArquivoDeclaracao();
        const QString caminho =
            QDir(pasta.path())
                .filePath("Declaracoes Gravadas/" + nome.section('.', 0, 0) + "/" + nome);
        for (auto _ : state) {
            // Emptied per pass, so that the last message belongs to the pass that failed.
            caixa.exibidas.clear();
            if (!GravarDisqueteOVN(dialogo) || !ValidaArquivoDeclaracao(caminho)) {
                const QString texto =
                    caixa.exibidas.isEmpty() ? QString("no message") : caixa.exibidas.last().texto;
                state.SkipWithError(
                    ("the file was not written or did not validate: " + texto.toStdString())
                        .c_str());
                // SkipWithError only marks the run as failed; the loop has to be left by hand.
                break;
            }
        }
        state.counters["bytes"] = double(QFileInfo(caminho).size());
        // The message box is local to this block, so the global pointer to it is cleared before it
        // dies.
        DefineCaixa(nullptr);
        EsqueceEsquema();
        BaseDados.close();
        BaseDados = QSqlDatabase();
    }
    QSqlDatabase::removeDatabase("bench");
}
BENCHMARK(BM_GravaEValidaDeclaracaoCompleta)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zovi
