// The sheet dictionary: one DIC_FICHAS row per sheet code, consistent with the folder tree, the
// sheet engine's period table, the sheet's table and its grid.
#include "montabase/fichas.h"

#include <QDir>
#include <QSet>
#include <QSqlQuery>

namespace zovi::montagem {

namespace {
// The record length required of sheet 01, which is held to this single number and skips the other
// layout rules.
constexpr int TamanhoR01 = 113;
// Lowest layout field number at which a sheet's data may begin; the fields before it belong to the
// record key.
constexpr int PrimeiroCampoDados = 7;
constexpr int PrefixoFaixaBalanco = 22; // band caption before the column caption of 45 and 46
// Period types reserved for sheets flagged criaLinhas. Any other sheet carrying one of them is
// rejected in ValidaPeriodo.
const QStringList PeriodosQueCriamLinhas = {"T", "A", "TA", "M"};

// Folder n must have number n and exactly the name NomesPastas[n - 1], with no gap, repeat or
// extra row.
void ValidaPastas(const ContextoMontagem &ctx) {
    QSqlQuery q(ctx.db);
    // The sort is needed because each row is compared with a running counter; the same rows in
    // another order would fail. The rowid serves to locate the row in error messages.
    q.exec("SELECT rowid, Nu_Pasta, No_Pasta FROM DIC_PASTAS ORDER BY Nu_Pasta");
    int esperada = 1;
    while (q.next()) {
        const QString origem = ctx.Origem("DIC_PASTAS", q.value(0).toLongLong());
        // The size test stands before the indexing, so a surplus row fails without reading past
        // the list. The message uses value(), which gives an empty string for such a row.
        if (q.value(1).toInt() != esperada || esperada > NomesPastas.size() ||
            q.value(2).toString() != NomesPastas[esperada - 1])
            throw ErroDados(origem + QString(": a pasta %1 é \"%2\"")
                                         .arg(esperada)
                                         .arg(NomesPastas.value(esperada - 1)));
        ++esperada;
    }
    // The counter ends one past the last accepted row, so missing folders at the end show up here.
    // A failed query yields no rows and is reported as folder 1 missing.
    if (esperada != NomesPastas.size() + 1)
        throw ErroDados(QString("DIC_PASTAS: falta a pasta %1").arg(esperada));
}

// Joins one dictionary row with the entry known for its code. Both are held by reference and must
// outlive the object. ValidaIdentificacao has to run before ValidaLeiaute, because it finds the
// table that the latter reads.
class Ficha {
public:
    Ficha(const LinhaDicFichas &linha, const FichaConhecida &conhecida)
        : linha(linha), f(conhecida) {}

    // An absent or non-numeric field reads as 0, so it passes wherever 0 is the expected value.
    int Inteiro(const QString &campo) const { return linha.campos.value(campo).toInt(); }
    QString Texto(const QString &campo) const { return linha.campos.value(campo).toString(); }
    [[noreturn]] void Falha(const QString &mensagem) const {
        throw ErroDados(linha.origem + ": ficha " + f.codigo + ": " + mensagem);
    }
    // The message is built before the call even when the condition holds, so the expressions
    // inside it must be valid in both cases.
    void Exige(bool condicao, const QString &mensagem) const {
        if (!condicao)
            Falha(mensagem);
    }

    void ValidaIdentificacao(const Esquema &esquema) const {
        const QString codigo = QString::fromLatin1(f.codigo);
        Exige(Inteiro("Nu_Pasta") == f.pasta,
              QString("Nu_Pasta deve ser %1 (%2)").arg(f.pasta).arg(NomesPastas[f.pasta - 1]));
        // The checks print the sheet number from characters 7 to 9 of the description.
        const QString descricao = Texto("No_Descricao");
        // For code 01 the text starts "Ficha 01 - ": characters 7 to 9 are "01 ", which trims to
        // "01" and matches. A code longer than three characters is compared here by its first
        // three.
        Exige(descricao.startsWith("Ficha " + codigo + " - ") &&
                  descricao.mid(6, 3).trimmed() == codigo.left(3),
              "No_Descricao deve começar por \"Ficha " + codigo + " - \"");
        Exige(!Texto("No_Descricao_Impressao").trimmed().isEmpty(), "No_Descricao_Impressao vazia");
        // The lookup result is kept for ValidaLeiaute. The next check throws on null, so the code
        // after it can use the pointer.
        tabela = esquema.Procura(Texto("No_Tabela"));
        Exige(tabela, "No_Tabela inexistente: " + Texto("No_Tabela"));
        if (f.colunas)
            Exige(tabela->Procura("Linha_01"), "a tabela de uma ficha de valores tem Linha_01");
    }

    void ValidaPeriodo() const {
        const QString tipo = Texto("In_Mensal_Trimestral_Anual");
        // A sheet that creates its rows must have exactly the known period type. For the others
        // the type is free, except for the four that would mark them as row-creating.
        if (f.criaLinhas)
            Exige(tipo == QLatin1String(f.periodo),
                  QString("In_Mensal_Trimestral_Anual deve ser \"%1\"").arg(f.periodo));
        else
            Exige(!PeriodosQueCriamLinhas.contains(tipo),
                  "as linhas desta ficha são criadas por outra rotina: o tipo de período não "
                  "pode ser T, A, TA nem M");
        // One leading column plus one per period and value column: with 4 periods and 2 value
        // columns, 1 + 4 * 2 = 9. A sheet without value columns must have 0.
        const int maxColunas = f.colunas ? 1 + PeriodosFicha(f) * f.colunas : 0;
        Exige(Inteiro("Nu_Max_Colunas") == maxColunas,
              QString("Nu_Max_Colunas deve ser %1").arg(maxColunas));
    }

    // The test works both ways: a heading is required for a column that exists and forbidden for
    // one that does not. With 2 value columns, heading 2 must be filled and heading 3 blank.
    void ValidaCabecalhos() const {
        for (int n = 2; n <= 3; ++n)
            Exige(Texto(QString("Ds_Cabec_Col%1").arg(n)).trimmed().isEmpty() == (f.colunas < n),
                  QString("Ds_Cabec_Col%1 preenchido exatamente quando a ficha tem %1 colunas")
                      .arg(n));
        const QString codigo = QString::fromLatin1(f.codigo);
        // Matching by prefix also takes in codes that add a suffix to 45 or 46. A text of exactly
        // 22 characters is all band and no title, so it fails; 23 is the least accepted.
        if (codigo.startsWith("45") || codigo.startsWith("46"))
            for (const char *campo : {"Ds_Cabec_Col1", "Ds_Cabec_Col2"})
                Exige(Texto(campo).size() > PrefixoFaixaBalanco,
                      QString("%1 leva a faixa de %2 caracteres antes do título")
                          .arg(campo)
                          .arg(PrefixoFaixaBalanco));
    }

    void ValidaGeometria() const {
        const int linhas = Inteiro("Nu_Max_Linhas");
        const int periodos = PeriodosFicha(f);
        if (f.colunas)
            Exige(linhas > 1, "Nu_Max_Linhas de uma ficha de valores deve passar de 1");
        for (int n = 1; n <= 3; ++n) {
            // Builds the field name by adding the column digit, as in "Nu_Pri_Lin_Foco_col2". This
            // works for a single digit, which the loop from 1 to 3 guarantees.
            const auto campo = [&](const char *nome) {
                return Inteiro(QString(nome) + char('0' + n));
            };
            const int priCol = campo("Nu_Pri_Col_Captacaocol");
            const int ultCol = campo("Nu_Ult_Col_Captacaocol");
            const int priLin = campo("Nu_Pri_Lin_Util_col");
            const int ultLin = campo("Nu_Ult_Lin_Util_col");
            const int foco = campo("Nu_Pri_Lin_Foco_col");
            // Unused value columns must be zero in all five fields, so leftovers from a wider
            // sheet are caught. A sheet without value columns goes through here three times.
            if (n > f.colunas) {
                Exige(priCol == 0 && ultCol == 0 && priLin == 0 && ultLin == 0 && foco == 0,
                      QString("a coluna de valor %1 não existe: seus campos são 0").arg(n));
                continue;
            }
            // Value columns repeat side by side in each period. With 2 of them and 4 periods,
            // column 1 runs from 2 to 2 + 2 * 3 = 8 and column 2 from 3 to 9, and that 9 agrees
            // with Nu_Max_Colunas.
            Exige(priCol == 1 + n && ultCol == 1 + n + f.colunas * (periodos - 1),
                  QString("coluna de valor %1: colunas da grade de %2 a %3")
                      .arg(n)
                      .arg(1 + n)
                      .arg(1 + n + f.colunas * (periodos - 1)));
            // Lines count from 0, so the last usable one must stay below Nu_Max_Linhas. It must
            // also be above 0, which rejects a row whose line fields were left at zero.
            Exige(0 <= priLin && priLin <= ultLin && ultLin < linhas && ultLin > 0,
                  QString("coluna de valor %1: linhas úteis fora da grade").arg(n));
            Exige(priLin <= foco && foco <= ultLin,
                  QString("coluna de valor %1: linha de foco fora das linhas úteis").arg(n));
        }
    }

    void ValidaLeiaute() const {
        const QString codigo = QString::fromLatin1(f.codigo);
        const int tamanho = Inteiro("Nu_Tamanho_Registro");
        if (codigo == "01") {
            Exige(tamanho == TamanhoR01,
                  QString("Nu_Tamanho_Registro de R01 é %1").arg(TamanhoR01));
            return;
        }
        const int pri = Inteiro("Nu_Pri_Cpo_Tabela");
        const int ult = Inteiro("Nu_Ult_Cpo_Tabela");
        // These are column ordinals from 0. Requiring more than 0 keeps the link column out of the
        // data, and the upper bound protects the indexing of colunas[ult] below.
        Exige(0 < pri && pri <= ult && ult < tabela->colunas.size(),
              "Nu_Pri_Cpo_Tabela e Nu_Ult_Cpo_Tabela fora da tabela");
        Exige(PrimeiroCampoDados <= Inteiro("Nu_Pri_Cpo_LayOut") &&
                  Inteiro("Nu_Pri_Cpo_LayOut") <= Inteiro("Nu_Ult_Cpo_LayOut"),
              "Nu_Pri_Cpo_LayOut e Nu_Ult_Cpo_LayOut: o primeiro campo de dados vem depois da "
              "chave");
        // The record must hold more than its key and its ending, leaving at least one character
        // for data.
        Exige(tamanho > TamanhoChave + TamanhoFimRegistro, "Nu_Tamanho_Registro pequeno demais");
        if (!f.colunas)
            return;
        // The layout of a value sheet consumes its line columns up to the last one.
        Exige(tabela->colunas[ult].nome.startsWith("Linha_"),
              "Nu_Ult_Cpo_Tabela deve ser uma coluna Linha_");
        // The range may begin at a column before the lines but may not skip Linha_01.
        // ValidaIdentificacao has already made sure that a value sheet's table has that column.
        Exige(pri <= tabela->Procura("Linha_01")->posicao, "Nu_Pri_Cpo_Tabela depois de Linha_01");
        Exige(Inteiro("Nu_Qtd_Colunas") == f.colunas,
              QString("Nu_Qtd_Colunas deve ser %1").arg(f.colunas));
    }

private:
    const LinhaDicFichas &linha;
    const FichaConhecida &f;
    // Null until ValidaIdentificacao fills it; mutable because that method is const.
    mutable const Tabela *tabela = nullptr;
};

// Checks both directions: each row must have a known code, used once, and each known code must
// have a row.
void ValidaDicFichas(const ContextoMontagem &ctx) {
    ValidaPastas(ctx);
    QSet<QString> vistas;
    const QList<LinhaDicFichas> linhas = LeDicFichas(ctx);
    if (!linhas.isEmpty() && linhas.first().campos.value("Nu_Ficha").toString() != "01")
        // An unknown code falls back to the first entry, which must be a harmless sheet.
        throw ErroDados(linhas.first().origem + ": a primeira ficha de DIC_FICHAS deve ser 01");
    for (const auto &linha : linhas) {
        const QString codigo = linha.campos.value("Nu_Ficha").toString();
        const FichaConhecida *conhecida = ProcuraFicha(codigo);
        if (!conhecida)
            throw ErroDados(linha.origem + ": código de ficha desconhecido: " + codigo);
        if (vistas.contains(codigo))
            throw ErroDados(linha.origem + ": ficha repetida: " + codigo);
        // Recorded for the repeat test above and for the search for missing sheets at the end.
        vistas.insert(codigo);
        const Ficha ficha(linha, *conhecida);
        // Must come first among these calls, since it sets the table that ValidaLeiaute
        // dereferences.
        ficha.ValidaIdentificacao(ctx.esquema);
        ficha.ValidaPeriodo();
        ficha.ValidaCabecalhos();
        ficha.ValidaGeometria();
        ficha.ValidaLeiaute();
    }
    // A missing sheet has no row to point to, so the message names the data file. An empty
    // dictionary passes the first-row test and is caught here.
    for (const auto &f : FichasConhecidas)
        if (!vistas.contains(QString::fromLatin1(f.codigo)))
            throw ErroDados(QDir(ctx.opcoes.pastaDados).filePath("dictionary/DIC_FICHAS.tsv") +
                            QString(": falta a ficha %1").arg(f.codigo));
}

RegistroValidacao dicFichas("DIC_FICHAS e DIC_PASTAS", ValidaDicFichas);
} // namespace

} // namespace zovi::montagem
