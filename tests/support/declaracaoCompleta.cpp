/*
 * Makes declarations with as many sheets as a form of taxation allows, fills their typed lines and
 * has the program's own engine compute the rest. A profile map goes in, rows are created from it,
 * typed values are written by plain SQL updates, and building the sheets and recalculating then
 * supply the calculated lines. The dictionaries, the masks and IndiceFichas must be loaded first,
 * since they decide which sheets and lines are filled. The engine works on globals, the current
 * declaration, establishment and company, so these are set before a sheet is built and put back on
 * the first records afterwards.
 */
#include "support/declaracaoCompleta.h"

#include "support/alteracaoTeste.h"

#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gradeFicha.h"
#include "sheets/engine/gravacaoFicha.h"
#include "sheets/engine/marcasFichas.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "shell/arvoreFichas.h"
#include "shell/cargaPrincipal.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoMontagem.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/perfilFicha.h"
#include "store/tabelasDeclaracao.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace zovi::teste {

namespace {

// Per form of taxation: assessment, regime of each quarter and the quarter flags of each regime,
// as the new-declaration dialog derives them (the annual real profit under quarter 4 alone).
struct Tributacao {
    int forma;
    const char *apuracao;
    // One digit a quarter: 1 annual real profit, 2 quarterly real, 3 presumed, 4 arbitrated, 0
    // none. The three flag strings must agree with it: "3422" goes with presumed "1000",
    // arbitrated "0100" and real "0011".
    const char *regimes;
    const char *real, *presumido, *arbitramento;
};
// Entries stay in order of forma with no gaps, because PerfilCompleto finds form n at position n -
// 1.
const Tributacao Tributacoes[] = {
    {1, "1", "1111", "0001", "0000", "0000"}, {2, "2", "3333", "0000", "1111", "0000"},
    {3, "2", "4444", "0000", "0000", "1111"}, {4, "2", "2242", "1101", "0000", "0010"},
    {5, "2", "3343", "0000", "1101", "0010"}, {6, "1", "0000", "0000", "0000", "0000"},
    {7, "3", "0000", "0000", "0000", "0000"}, {8, "2", "3322", "0011", "1100", "0000"},
    {9, "2", "3422", "0011", "1000", "0100"},
};

// Months of each quarter's flag: "1010" gives "111000111000".
QString MesesDosTrimestres(const QString &trimestres) {
    QString meses;
    for (const QChar t : trimestres)
        meses += QString(3, t);
    return meses;
}

// The WHERE of a grid table's rows of the declaration, and its values.
QString FiltroDeclaracao(const QStringList &colunas, qint64 chave, const QString &ficha,
                         QVariantList &valores) {
    // Tables that hang from an establishment or a company are reached through their parent's rows;
    // the others are filtered by the declaration's key.
    QString filtro;
    if (colunas.contains("In_Seq_Estabelecimento"))
        filtro = "In_Seq_Estabelecimento IN (SELECT In_Seq_Estabelecimento FROM "
                 "IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?)";
    else if (colunas.contains("In_Seq_Empresa"))
        filtro = "In_Seq_Empresa IN (SELECT In_Seq_Empresa FROM LE_LUCROS_EXTERIOR WHERE "
                 "In_Declaracao = ?)";
    else
        filtro = "In_Declaracao = ?";
    // The values follow the order of the question marks, the key and then the sheet. A caller that
    // adds a condition at the end of the filter must append its value at the end too, as
    // PreencheDigitaveis does for In_Coluna.
    valores = {chave};
    if (colunas.contains("In_Ficha")) {
        filtro += " AND In_Ficha = ?";
        valores.append(ficha);
    }
    return " WHERE " + filtro;
}

// The value a typed line gets, as an SQL expression over the row's period.
QString ValorDigitado(const ColunaEsquema &campo, const QString &mascara, int item, int coluna,
                      const QString &periodo) {
    // The result is pasted into the SET clause, so texts come with their quotes. The masks are
    // looked at before the size, so that a masked field gets digits that fit it and not the
    // general 'Texto n'.
    if (campo.tipo == "Text") {
        if (mascara.startsWith("@@/@@/\\"))
            return "'0103'";
        if (mascara == "@@.@@@.@@@/@@@@-@@")
            return "'11222333000181'";
        if (campo.tamanho == 1)
            return "'1'";
        return QString("'Texto %1'").arg(item);
    }
    // Tested before the point, so a percentage whose mask also has a point still gets this
    // constant, the same in each period and column.
    if (mascara.contains('%'))
        return "125000"; // 12,5 %
    const QString inteiro =
        QString("(%1 + %2) * 10000").arg(item * 1000 + coluna * 100).arg(periodo);
    return mascara.contains('.') ? inteiro + " + 2500" : inteiro;
}

// Only updates, never inserts, so the declaration's rows must already exist. Which lines are
// typed, and in which columns, comes from DIC_LINHAS, and lines the dictionary does not mark for
// typing are left for the engine.
void PreencheDigitaveis(qint64 chave) {
    for (const QString &ficha : FichasDeGrade()) {
        const TypeConfigFicha config = ConfigDaFicha(ficha);
        const QString tabela = NomeTabela(config.No_Tabela);
        const QList<ColunaEsquema> esquema = ColunasTabela(tabela);
        QStringList colunas;
        for (const ColunaEsquema &c : esquema)
            colunas.append(c.nome);
        // A column name, not a value: within the UPDATE it is read from each row, so one statement
        // gives each month or quarter its own amounts. Tables without a period use 0.
        const QString periodo = colunas.contains("In_Mes")         ? "In_Mes"
                                : colunas.contains("In_Trimestre") ? "In_Trimestre"
                                                                   : "0";
        for (int n = 1; n <= 3; ++n) {
            // The dictionary has a typing flag and a mask for each of the three value columns; arg
            // puts n in both names, as in Co_Mascara_VCol2 and In_Captacao_Col2.
            QSqlQuery linhas = Executa(
                QString("SELECT Nu_item, Co_Mascara_VCol%1 FROM DIC_LINHAS WHERE Nu_Ficha = ? AND "
                        "Nu_item > 0 AND In_Tipo_Apresentacao IN (0, 1) AND In_Captacao_Col%1 = "
                        "'1'")
                    .arg(n),
                {ficha});
            QStringList atribuicoes;
            while (linhas.next()) {
                const int item = linhas.value(0).toInt();
                const QString nome = QString("Linha_%1").arg(item, 2, 10, QLatin1Char('0'));
                // Item 5 becomes Linha_05. The name is looked up in the table without regard to
                // case, both to learn the column's type and to drop items that have no column
                // there, which would make the UPDATE fail.
                for (const ColunaEsquema &c : esquema)
                    if (c.nome.compare(nome, Qt::CaseInsensitive) == 0)
                        atribuicoes.append(nome + " = " +
                                           ValorDigitado(c,
                                                         aMascaras.value(linhas.value(1).toInt()),
                                                         item, n, periodo));
            }
            // With nothing to assign, the statement would have an empty SET, which is not valid
            // SQL.
            if (atribuicoes.isEmpty())
                continue;
            QVariantList valores;
            QString filtro = FiltroDeclaracao(colunas, chave, ficha, valores);
            // With In_Coluna, each value column has a row of its own. Without it there is a single
            // set of Linha_ fields, so only column 1 is written; columns 2 and 3 would overwrite
            // it.
            if (colunas.contains("In_Coluna")) {
                filtro += " AND In_Coluna = ?";
                valores.append(n);
            } else if (n > 1) {
                continue;
            }
            ExecutaComando("UPDATE " + tabela + " SET " + atribuicoes.join(", ") + filtro, valores);
        }
        // Header options of the sheets that have them.
        for (const QString opcao : {"In_Forma_Calc", "In_PJ_Enquadrada", "In_Escrituracao"}) {
            if (!colunas.contains(opcao))
                continue;
            QVariantList valores;
            const QString filtro = FiltroDeclaracao(colunas, chave, ficha, valores);
            ExecutaComando("UPDATE " + tabela + " SET " + opcao + " = '1'" + filtro, valores);
        }
        // Runs after the general filling, so these three answers replace whatever the loop above
        // put in the same lines.
        if (ficha == "56A") {
            QVariantList valores;
            const QString filtro = FiltroDeclaracao(colunas, chave, ficha, valores);
            ExecutaComando("UPDATE " + tabela +
                               " SET Linha_16 = '1', Linha_17 = '0', Linha_18 = '1'" + filtro,
                           valores);
        }
    }
}

} // namespace

// Starts from PerfilDeclaracao and overwrites what depends on the form, which must be from 1 to 9
// because it indexes Tributacoes unchecked. For forms 6 and 7 the qualificacao passed in has no
// effect: it is replaced by "0" further down.
QVariantMap PerfilCompleto(int formaTributacao, const QString &qualificacao, bool rural) {
    QVariantMap p = PerfilDeclaracao();
    const Tributacao &t = Tributacoes[formaTributacao - 1];
    p["In_Forma_Tributacao"] = QString::number(t.forma);
    p["In_Forma_Apuracao"] = t.apuracao;
    p["In_Qualificacao_PJ"] = qualificacao;
    p["In_AtivRural"] = rural ? "1" : "0";
    p["In_Trimestres_Apuracao_IR_CSLL"] = t.regimes;
    p["In_Trimestres_Real"] = t.real;
    p["In_Trimestres_Presumido"] = t.presumido;
    p["In_Trimestres_Arbitramento"] = t.arbitramento;
    // Annual real profit is flagged under quarter 4 alone, which by itself would give only the
    // last three months, "000000000111"; the twelve ones stand for the whole year. In form 4 the
    // quarters "1101" give "111111000111".
    const QString real =
        t.forma == 1 || t.forma >= 6 ? QString("111111111111") : MesesDosTrimestres(t.real);
    p["In_Meses_Real"] = real;
    p["In_Meses_Presumido"] = MesesDosTrimestres(t.presumido);
    p["In_Meses_Arbitramento"] = MesesDosTrimestres(t.arbitramento);
    // Quarters count from 1: "0010" gives 3. When no quarter is arbitrated, indexOf returns -1 and
    // the result is 0.
    p["Pri_Trimestre_Arbitramento"] = int(QString(t.arbitramento).indexOf('1')) + 1;
    // The excise tax assessed by period, not monthly: no limit month, so no months.
    p["In_IPI_Mensal"] = "0";
    p["In_IPI_Meses"] = "000000000000";
    // Immune and exempt entities have no qualification; the exempt closed pension entity keeps
    // the balance sheets of variant D.
    if (t.forma == 6 || t.forma == 7) {
        p["In_Qualificacao_PJ"] = "0";
        p["In_Tipo_Entidade_Imunes_Isentas"] = t.forma == 6 ? "01" : "06";
    }
    // Switched on whatever the form is. A test that needs one of them off changes the returned
    // map, as PerfisCompletos does with In_Refis.
    for (const char *marca : {"In_Lucro_Inflacionario",
                              "In_Lucro_Exploracao",
                              "In_Isencao_Reducao",
                              "In_Lucro_Exterior",
                              "In_Oper_Exterior",
                              "In_Oper_Exterior_Pessoa",
                              "In_Refis",
                              "In_Paes",
                              "In_PisPasepCofinsDiferenciadas",
                              "In_Combustiveis",
                              "In_Produtos_Farmaceuticos",
                              "In_Perfumaria",
                              "In_Maquinas_Agricolas",
                              "In_Pneumaticos",
                              "In_Bebidas",
                              "In_Embalagens",
                              "In_AutoPecas",
                              "In_ZF_Manaus",
                              "In_Papel",
                              "In_IPI",
                              "In_FinorFinamFunres",
                              "In_RET",
                              "In_Ativo_Exterior",
                              "In_Fundos_Clubes"})
        p[marca] = "1";
    p["In_PisPasepCofinsRegimeCumulativo"] = "2";
    return p;
}

// Fourteen profiles: one for each form of taxation and five variants. The name in each tells which
// profile a test was on.
QList<PerfilTeste> PerfisCompletos() {
    QList<PerfilTeste> perfis;
    for (int forma = 1; forma <= 9; ++forma)
        perfis.append({QString("forma %1").arg(forma), PerfilCompleto(forma)});
    // The flags that PerfilCompleto leaves at "1" are turned off here, so that the sheets are also
    // tried with these two at "0".
    QVariantMap semRefis = PerfilCompleto(2);
    semRefis["In_Refis"] = "0";
    semRefis["In_Oper_Exterior_Pessoa"] = "0";
    perfis.append({"presumido sem Refis, operações com não vinculadas", semRefis});
    perfis.append({"real, instituição financeira", PerfilCompleto(1, "2")});
    perfis.append({"real, seguradora", PerfilCompleto(1, "3")});
    perfis.append({"real, atividade rural", PerfilCompleto(1, "1", true)});
    perfis.append({"real trimestral, atividade rural", PerfilCompleto(4, "1", true)});
    return perfis;
}

// The lists come before the filling, which can only update rows that are there. A single
// transaction spares SQLite a commit for each UPDATE. The current establishment and company are
// chosen last, once their rows are in the database.
qint64 CriaDeclaracaoCompleta(const QVariantMap &perfil) {
    const qint64 chave = CriaDeclaracaoComLinhas(perfil);
    Transacao transacao;
    CriaListas(chave);
    PreencheDigitaveis(chave);
    transacao.Confirma();
    DefineRegistrosCorrentes(chave);
    return chave;
}

// Recalcula_Declaracao is not given the key, so chave must already be the current declaration. The
// flag stays on through both steps, since the engine can see from it that a whole recalculation is
// under way.
void RecalculaDeclaracao(qint64 chave) {
    RecalculandoDeclaracao = true;
    int gravar = 0;
    Recalcula_Declaracao(gravar);
    Atualiza_Lucro_Liquido_LE(chave);
    RecalculandoDeclaracao = false;
}

// Takes the establishment and the company with the lowest sequence. With no establishment, the
// current one is left as it was; with no company, min gives null and SeqEmpresaCorrente becomes 0.
void DefineRegistrosCorrentes(qint64 chave) {
    QSqlQuery estabelecimento =
        Executa("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? "
                "ORDER BY In_Seq_Estabelecimento",
                {chave});
    if (estabelecimento.next())
        CarregaEstabelecimentoCorrente(estabelecimento.record());
    SeqEmpresaCorrente = ValorUnico("SELECT min(In_Seq_Empresa) FROM LE_LUCROS_EXTERIOR WHERE "
                                    "In_Declaracao = ?",
                                    {chave})
                             .toLongLong();
}

// Sheets with a grid format, in the order of the index, up to its first empty entry; sheet 19 is
// left out by name. With an index not yet built the list is empty, and the functions that walk it
// do nothing for any sheet.
QStringList FichasDeGrade() {
    QStringList fichas;
    for (const auto &entrada : IndiceFichas) {
        const QString &ficha = entrada[IndiceFicha::Ficha];
        if (ficha.isEmpty())
            break;
        if (FormatoGradeFicha(ficha) && ficha != "19")
            fichas.append(ficha);
    }
    return fichas;
}

// Sorted as in DefineRegistrosCorrentes, so the first record of the list is the one that function
// makes current.
QList<QSqlRecord> EstabelecimentosDaDeclaracao(qint64 chave) {
    QList<QSqlRecord> estabelecimentos;
    QSqlQuery q = Executa("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? "
                          "ORDER BY In_Seq_Estabelecimento",
                          {chave});
    while (q.next())
        estabelecimentos.append(q.record());
    return estabelecimentos;
}

// Sheets that belong to an establishment or a company are built once for each of them, and the
// rest once: with two establishments, depois is called twice for such a sheet. If the declaration
// has no such parent, the sheet is not built.
void MontaFichasDeGrade(qint64 chave,
                        const std::function<void(FichaEmMontagem &, const QString &)> &depois) {
    // Each sheet built into a value of its own, as its window builds it.
    const auto monta = [&depois](const QString &ficha) {
        // Lives only for this one build, so depois must take what it needs from it before
        // returning and keep no reference to it.
        FichaEmMontagem montagem;
        Monta_Ficha_Oculta(montagem, ficha, ApresentacaoTela);
        if (depois)
            depois(montagem, ficha);
    };
    const QList<QSqlRecord> estabelecimentos = EstabelecimentosDaDeclaracao(chave);
    QList<qint64> empresas;
    // The keys are read in full before the first build, so the loops do not step through an open
    // query while the engine uses the database.
    QSqlQuery q = Executa("SELECT In_Seq_Empresa FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ? "
                          "ORDER BY In_Seq_Empresa",
                          {chave});
    while (q.next())
        empresas.append(q.value(0).toLongLong());
    for (const QString &ficha : FichasDeGrade()) {
        const RegistroPai pai = PerfilDaFicha(ficha).pai;
        if (pai == RegistroPai::Estabelecimento) {
            for (const QSqlRecord &estabelecimento : estabelecimentos) {
                CarregaEstabelecimentoCorrente(estabelecimento);
                monta(ficha);
            }
        } else if (pai == RegistroPai::Empresa) {
            for (const qint64 empresa : empresas) {
                SeqEmpresaCorrente = empresa;
                monta(ficha);
            }
        } else {
            monta(ficha);
        }
    }
    // The loops leave the last establishment and company as the current ones; this goes back to
    // the first, as CriaDeclaracaoCompleta left them.
    DefineRegistrosCorrentes(chave);
}

// The order matters. The first pass computes lines from the typed values, the recalculation then
// works on those results with no old transports left, and the second pass builds the sheets again
// on the recalculated values.
void CompletaComoOPrograma(qint64 chave) {
    // The calculated lines as the windows compute them from what is typed in them.
    MontaFichasDeGrade(chave);
    // Then as the import leaves its declaration: the transports made afresh by its recalculation.
    ExecutaComando("DELETE FROM TRANSPORTE WHERE In_Declaracao = ?", {chave});
    RecalculaDeclaracao(chave);
    MontaFichasDeGrade(chave);
}

// CarregaDicionarios brings the masks that ValorDigitado chooses its values by, so this must run
// before a declaration is filled.
void PreparaMotorFichas() {
    CarregaDicionarios();
    PreencheMeses();
    DefineVersaoPrograma();
    VerificaVersaoBanco();
}

// These globals outlive the test's declaration, and the next test would start with its sheet,
// changes and parents. GridFicha is only set to null; the grid it pointed to is not deleted here.
void LimpaEstadoMotor() {
    aFichaAlterada.Limpa();
    FichaCorrente.clear();
    GravacaoAdiada.clear();
    GridFicha = nullptr;
    MontagemOculta = VerificandoPendencias = false;
    LimpaDeclaracaoEEstabelecimento();
    SeqEmpresaCorrente = 0;
}

// For tests that also need the sheet index: it names the shell's tree as the index's builder
// before the engine is prepared, and then loads the sheets' tables. The two years are left set
// when it returns.
void PreparaMotorPrograma() {
    DefineMontagemIndiceFichas(MontaArvoreFichas);
    PreparaMotorFichas();
    CarregaTabelasFichas();
    AnoCalendario = "2004";
    AnoExercicio = "2005";
}

namespace {
// Sequences of a copied declaration's rows are shifted by this much per copy; the original's
// must stay below it.
constexpr qint64 DeslocamentoCopia = 1'000'000;

// A CNPJ of the root with branch 0001 and its two check digits.
QString CnpjDaRaiz(int raiz) {
    // Root 10000007 gives the base 100000070001. Its weighted sum is 49, remainder 5, so the first
    // digit is 6; with that digit included the sum is 70, remainder 4, and the second is 7:
    // 10000007000167.
    QString numero = QString("%1").arg(raiz, 8, 10, QChar('0')) + "0001";
    for (const int tamanho : {12, 13}) {
        int soma = 0;
        // Weights run from 2 to 9 starting at the right and then begin again at 2. The second
        // round covers 13 digits because the first check digit has been appended by then.
        for (int i = 0; i < tamanho; ++i)
            soma += numero[tamanho - 1 - i].digitValue() * (2 + i % 8);
        // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit, so both become
        // 0.
        const int resto = soma % 11;
        numero += QString::number(resto < 2 ? 0 : 11 - resto);
    }
    return numero;
}
} // namespace

// Prepares one INSERT ... SELECT for each table and runs the whole set once per copy. Tables
// without the declaration's key are selected by sequence alone, so the original should be the only
// declaration with rows in them. Returns the new keys in the order made.
QList<qint64> CopiasDeclaracao(qint64 chave, int quantidade) {
    QStringList tabelas;
    ListaTabelasDeclaracao(tabelas);
    // Each table's columns as the copy writes them: the declaration's key, the sequences shifted
    // (its own counter and the parent's it refers to), the rest as it is; and the filter on the
    // original's rows.
    struct Copia {
        QString sql;
        // True when the statement selects by :original; otherwise it selects by the range of the
        // parent's sequence and has no such parameter to bind.
        bool pelaChave;
    };
    QList<Copia> copias;
    for (int n = PrimeiraTabelaDeclaracao; n <= UltimaTabelaDeclaracao; ++n) {
        const QString tabela = NomeTabela(tabelas[n]);
        QHash<QString, QString> referencias; // column -> parent column
        QSqlQuery fk = Executa("PRAGMA foreign_key_list(" + tabela + ")");
        while (fk.next())
            referencias.insert(fk.value("from").toString(), fk.value("to").toString());
        QStringList colunas, valores;
        QString filtro;
        bool pelaChave = false;
        for (const ColunaEsquema &c : ColunasTabela(tabela)) {
            colunas.append(c.nome);
            // In DECLARACAO the column is the table's own key; in another table it counts as the
            // key only when it is a foreign key.
            const bool chaveDeclaracao =
                c.nome.compare("In_Declaracao", Qt::CaseInsensitive) == 0 &&
                (n == PrimeiraTabelaDeclaracao || referencias.contains(c.nome));
            if (chaveDeclaracao) {
                valores.append(":nova");
                // Replaces a filter already set from another reference, while the one below is set
                // only if there is none, so the declaration's key wins whatever the order of the
                // columns.
                filtro = c.nome + " = :original";
                pelaChave = true;
            } else if (n == PrimeiraTabelaDeclaracao && c.nome == "Nu_CNPJ") {
                valores.append(":cnpj");
            } else if (c.contador || referencias.contains(c.nome)) {
                // Sequence 5 becomes 1000005 in the first copy and 2000005 in the second. Counters
                // and the columns that refer to them move by the same amount, so each copied child
                // finds its copied parent.
                valores.append(c.nome + " + :deslocamento");
                // Staying below the shift keeps the second copy from also picking up the rows that
                // the first one has just added.
                if (referencias.contains(c.nome) && filtro.isEmpty())
                    filtro = c.nome + " < " + QString::number(DeslocamentoCopia);
            } else {
                valores.append(c.nome);
            }
        }
        copias.append({"INSERT INTO " + tabela + " (" + colunas.join(", ") + ") SELECT " +
                           valores.join(", ") + " FROM " + tabela + " WHERE " + filtro,
                       pelaChave});
    }
    QList<qint64> chaves;
    Transacao transacao;
    const qint64 proxima = ValorUnico("SELECT max(In_Declaracao) FROM DECLARACAO").toLongLong() + 1;
    for (int i = 0; i < quantidade; ++i) {
        const qint64 nova = proxima + i;
        for (const Copia &c : copias) {
            // A value is bound only if the statement names it, because the number of values bound
            // must match its parameters.
            QSqlQuery q(BaseDados);
            q.prepare(c.sql);
            if (c.sql.contains(":nova"))
                q.bindValue(":nova", nova);
            if (c.pelaChave)
                q.bindValue(":original", chave);
            // The roots go up by seven, 10000007, 10000014 and so on, so each copy has a CNPJ
            // different from the other copies'.
            if (c.sql.contains(":cnpj"))
                q.bindValue(":cnpj", CnpjDaRaiz(10000000 + 7 * (i + 1)));
            if (c.sql.contains(":deslocamento"))
                q.bindValue(":deslocamento", DeslocamentoCopia * (i + 1));
            // Thrown before Confirma is reached, with the statement added to the message, since
            // the database's text alone may not tell which table failed.
            if (!q.exec())
                throw ErroZovi(NumeroErroBanco(q.lastError()), q.lastError().text() + "\n" + c.sql);
        }
        chaves.append(nova);
    }
    transacao.Confirma();
    return chaves;
}

} // namespace zovi::teste
