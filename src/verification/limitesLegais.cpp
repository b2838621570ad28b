/*
 * Runs the legal-limit checks of a declaration: it loads the sheet tables and carried values into
 * memory, then walks an ordered list of steps, each naming a sheet, the periods to visit and the
 * check to call. VerificaLimitesLegais drives the run, and ExecutaPasso positions sheet and period
 * in shared variables before calling a check. The reading functions take the period from those
 * variables, so a check works only on what the walk has positioned. References to loaded tables
 * hold until FechaTabelasLimites, which runs when the verification ends.
 */
#include "verification/limitesLegais.h"

#include "verification/limitesFichas05a18.h"
#include "verification/limitesFichas20a58.h"

#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/indiceFichas.h"
#include "store/pendencias.h"
#include "store/periodosDeclaracao.h"
#include "store/tabelasDeclaracao.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <map>

namespace zovi {

namespace {
const QString RotuloAno = "Ano da Declaração";
// Letters and products are matched by position: A is COMBUSTIVEIS and J is PAPEL. A change to one
// list needs the same change in the other.
const QString Letras = "ABCDEFGHIJ";
const QStringList Produtos = {"COMBUSTIVEIS", "FARMACEUTICOS", "PERFUMARIA", "MAQUINAS",
                              "PNEUMATICOS",  "AUTOPECAS",     "BEBIDAS",    "EMBALAGENS",
                              "ZF_MANAUS",    "PAPEL"};

// The loaded sheet tables and the carried values of the run.
struct EstadoRun {
    // Keyed by the codes of FichasCarregadas, such as "05" or "23A", and not by table name.
    std::map<QString, TabelaLimites> tabelas;
    // (sheet, line) -> Seq_Campo, from the map rows (period 0, column 0)
    std::map<std::pair<QString, int>, int> mapaTransporte;
    // (sheet, Seq_Campo, period, column) -> value
    std::map<std::tuple<QString, int, int, int>, Moeda> valoresTransporte;
};
// One run at a time is held here; opening the tables again replaces it whole.
EstadoRun Run;

// How many of Linha_01, Linha_02... follow one another in the fields from the first one.
int LinhasSeguidas(const QSqlRecord &campos, int primeira) {
    // Counting stops at the first gap: Linha_01, Linha_02, Linha_04 gives 2. A first position of
    // -1, meaning no Linha_01, gives 0.
    int n = 0;
    while (primeira >= 0 && primeira + n < campos.count() &&
           campos.fieldName(primeira + n)
                   .compare(QString("Linha_%1").arg(n + 1, 2, 10, QLatin1Char('0')),
                            Qt::CaseInsensitive) == 0)
        ++n;
    return n;
}

TabelaLimites CarregaTabela(const QString &tabela) {
    TabelaLimites resultado;
    resultado.tabela = tabela;
    const QStringList campos = NomesColunas(tabela);
    // The period column is looked for only ahead of the first Linha column. If neither a quarter
    // nor a month column is there, campoPeriodo stays empty and the table counts as having no
    // period.
    for (const QString &campo : campos) {
        if (campo.startsWith("Linha", Qt::CaseInsensitive))
            break;
        if (campo.compare("In_Trimestre", Qt::CaseInsensitive) == 0 ||
            campo.compare("In_Mes", Qt::CaseInsensitive) == 0) {
            resultado.campoPeriodo = campo;
            break;
        }
    }
    const ConsultaChaves consulta = MontaSQLChavesDeclaracao(tabela);
    QSqlQuery q = Executa(consulta.sql, consulta.valores);
    // The column positions come from the query's own record, before a row is read, so they are
    // known even when the declaration has no rows.
    const QSqlRecord lidos = q.record();
    resultado.primeiraLinha = lidos.indexOf("Linha_01");
    resultado.quantasLinhas = LinhasSeguidas(lidos, resultado.primeiraLinha);
    while (q.next()) {
        const QSqlRecord registro = q.record();
        // A table without a period column is stored under period 0, and one without In_Coluna
        // under column 0; readers must ask for those same keys.
        const int periodo =
            resultado.campoPeriodo.isEmpty() ? 0 : registro.value(resultado.campoPeriodo).toInt();
        const int coluna =
            registro.indexOf("In_Coluna") >= 0 ? registro.value("In_Coluna").toInt() : 0;
        // The first row of a period and column is the one a search finds.
        resultado.linhas.emplace(std::make_pair(periodo, coluna), registro);
    }
    return resultado;
}

void CarregaTransporte() {
    // The order by rowid matters because emplace keeps the first entry: among duplicates the
    // lowest rowid wins.
    QSqlQuery q = Executa("SELECT In_Ficha, Seq_Campo, In_Periodo, In_Coluna, Va_Transporte "
                          "FROM TRANSPORTE WHERE In_Declaracao = ? ORDER BY rowid",
                          {RegDeclaracao.In_Declaracao});
    while (q.next()) {
        const QString ficha = q.value(0).toString();
        const int periodo = q.value(2).toInt();
        const int coluna = q.value(3).toInt();
        if (periodo == 0 && coluna == 0 && !q.value(4).isNull()) {
            // The map row of a line: its Va_Transporte is the line number.
            const Moeda linha = Moeda::DeVariant(q.value(4));
            // Only whole numbers can name a line: 12.5 is cut to 12, differs from it and is
            // ignored.
            const int numero = int(linha.ParaDouble());
            if (linha == Moeda::DeInteiro(numero))
                Run.mapaTransporte.emplace(std::make_pair(ficha, numero), q.value(1).toInt());
            // Map rows must not go on to the step below, which would store the line number as a
            // carried amount.
            continue;
        }
        if (!q.value(4).isNull())
            Run.valoresTransporte.emplace(
                std::make_tuple(ficha, q.value(1).toInt(), periodo, coluna),
                Moeda::DeVariant(q.value(4)));
    }
}

// Returns a pointer into the loaded table, or null when the period and column have no row. It must
// not be kept beyond the closing of the tables.
const QSqlRecord *LinhaPeriodo(const TabelaLimites &tabela, int periodo, int coluna) {
    const auto it = tabela.linhas.find({periodo, coluna});
    return it == tabela.linhas.end() ? nullptr : &it->second;
}

// Monthly tables use MesVerificado and ignore the quarter argument, tables without a period use 0,
// and the rest use the given quarter or else TrimestreVerificado.
int PeriodoExaminado(const TabelaLimites &tabela, std::optional<int> trimestre) {
    if (tabela.campoPeriodo.compare("In_Mes", Qt::CaseInsensitive) == 0)
        return MesVerificado;
    if (tabela.campoPeriodo.isEmpty())
        return 0;
    return trimestre.value_or(TrimestreVerificado);
}

Moeda Soma(const QString &sql, const QVariantList &valores) {
    // SUM over no matching rows yields SQL null, which is turned into zero here.
    const QVariant total = ValorUnico(sql, valores);
    return total.isNull() ? Moeda() : Moeda::DeVariant(total);
}

bool SituacaoNormal() {
    return RegDeclaracao.In_Situacao_Declaracao == "0";
}

void RotulosDoPeriodo(const PassoLimite &passo, bool mensal) {
    if (passo.percurso == PercursoLimite::Trimestre4Ano)
        RotuloPeriodoVerificado = RotuloAno;
    else
        RotuloPeriodoVerificado =
            RotuloPeriodo(mensal ? Periodicidade::Mensal : Periodicidade::Trimestral);
    // The activity labels are built from RotuloPeriodoVerificado, so the period label has to be
    // set first.
    if (passo.atividades) {
        RotuloAtividadeGeral = MontaRotuloAtividadeGeral();
        RotuloAtividadeRural = MontaRotuloAtividadeRural();
    }
}

// The walk of one sheet: its position, then its checks once per period examined.
void ExecutaPasso(const PassoLimite &passo) {
    const TabelaLimites &tabela = TabelaFichaLimites(passo.ficha);
    // A sheet without loaded data is left before the shared position is touched.
    if (tabela.Vazia())
        return;
    // Such a step gets its own code as FichaVerificada and is called once. Its condicao and inicio
    // are not consulted, and positioning is left to the check, as LimitesFicha48 does.
    if (passo.percurso == PercursoLimite::SemPosicionar) {
        FichaVerificada = passo.ficha;
        if (passo.verifica)
            passo.verifica();
        return;
    }
    if (passo.condicao && !passo.condicao())
        return;
    PosicionaFicha(passo.ficha);
    // An empty code after positioning means the index does not list the sheet, so there is nothing
    // to examine.
    if (FichaVerificada.isEmpty())
        return;
    // Runs once per sheet, before the first period is positioned.
    if (passo.inicio)
        passo.inicio();
    const auto examina = [&](bool mensal) {
        // The labels are renewed for every period before the check, because the checks pass them
        // on with their findings.
        RotulosDoPeriodo(passo, mensal);
        if (passo.verifica)
            passo.verifica();
    };
    switch (passo.percurso) {
    case PercursoLimite::TrimestresRegraAnual:
    case PercursoLimite::Trimestres: {
        int primeiro = 1;
        // Annual assessment ("1") examines quarter 4 alone and quarterly assessment ("2") starts
        // at quarter 1. Another value starts at 0, so a row stored under period 0 would be
        // examined as well.
        if (passo.percurso == PercursoLimite::TrimestresRegraAnual)
            primeiro = RegDeclaracao.In_Forma_Apuracao == "1"   ? 4
                       : RegDeclaracao.In_Forma_Apuracao == "2" ? 1
                                                                : 0;
        // The shared variable is itself the loop counter, so the reading functions called by the
        // check see the current quarter without being told.
        for (TrimestreVerificado = primeiro; TrimestreVerificado <= 4; ++TrimestreVerificado)
            if (PosicionaTrimestre(tabela))
                examina(false);
        // The loop leaves the quarter at 5; it is set back to 4 so that later steps do not find a
        // period that cannot exist.
        TrimestreVerificado = 4;
        break;
    }
    case PercursoLimite::Meses:
    case PercursoLimite::TodosMeses:
        for (MesVerificado = 1; MesVerificado <= 12; ++MesVerificado)
            if (passo.percurso == PercursoLimite::TodosMeses || PosicionaMes(tabela))
                examina(true);
        // As with the quarters, this undoes the 13 left by the loop.
        MesVerificado = 12;
        break;
    case PercursoLimite::Trimestre4:
    case PercursoLimite::Trimestre4Ano:
        TrimestreVerificado = 4;
        if (PosicionaTrimestre(tabela))
            examina(false);
        break;
    // No label, month or quarter is set for this walk, so a check that needs a period supplies it,
    // as LimitesFicha47 does with the quarter.
    case PercursoLimite::SemPeriodo:
    case PercursoLimite::SemPosicionar:
        if (passo.verifica)
            passo.verifica();
        break;
    }
}

// The order of the list is the order in which the sheets are checked.
std::vector<PassoLimite> MontaPassosLimites() {
    using P = PercursoLimite;
    using S = SituacaoLimite;
    // Steps belong to the normal situation and carry no activity labels unless the call says
    // otherwise.
    const auto ficha = [](const QString &f, P p, S s = S::Normal, bool atividades = false) {
        PassoLimite passo;
        passo.ficha = f;
        passo.percurso = p;
        passo.situacao = s;
        passo.atividades = atividades;
        return passo;
    };
    std::vector<PassoLimite> passos = {
        ficha("16", P::Meses, S::Ambas),
        ficha("56", P::Trimestre4Ano, S::Ambas),
        ficha("05", P::TrimestresRegraAnual),
        ficha("06", P::TrimestresRegraAnual, S::Normal, true),
        ficha("07", P::TrimestresRegraAnual),
        ficha("08", P::TrimestresRegraAnual),
        ficha("09", P::TrimestresRegraAnual, S::Normal, true),
        ficha("10", P::TrimestresRegraAnual),
        ficha("11", P::Meses),
        ficha("12", P::TrimestresRegraAnual),
        ficha("13", P::TrimestresRegraAnual),
        ficha("14", P::Trimestres),
        ficha("15", P::Trimestres),
        ficha("17", P::Trimestres, S::Normal, true),
        ficha("18", P::Trimestres),
        ficha("22", P::Meses),
        ficha("20", P::Meses),
        ficha("21", P::Meses),
    };
    // Gives one step per product sheet, 23A to 23J, each walked through all twelve months.
    for (const QChar letra : Letras)
        passos.push_back(ficha(QString("23") + letra, P::TodosMeses));
    for (const char *f : {"24", "25", "26"})
        passos.push_back(ficha(f, P::Meses));
    for (const QChar letra : Letras)
        passos.push_back(ficha(QString("27") + letra, P::TodosMeses));
    passos.push_back(ficha("36", P::TrimestresRegraAnual));
    passos.push_back(ficha("38", P::Trimestre4));
    passos.push_back(ficha("45", P::Trimestre4Ano));
    passos.push_back(ficha("46", P::Trimestre4Ano));
    passos.push_back(ficha("47", P::SemPeriodo));
    passos.push_back(ficha("48", P::SemPosicionar));
    // The special situation tests only whether sheet 38 is empty.
    PassoLimite especial38 = ficha("38", P::Trimestre4, S::Especial);
    // Sheet 38 therefore has two steps of opposite situations, and only one of them applies to a
    // given declaration.
    passos.push_back(especial38);
    PassoLimite refis = ficha("57", P::Meses, S::Ambas);
    // The option is read when the step runs. The list is built once and kept, so a value taken
    // here would stay that of the first declaration.
    refis.condicao = [] { return RegDeclaracao.In_Refis == "1"; };
    passos.push_back(refis);
    PassoLimite paes = ficha("58", P::SemPeriodo, S::Ambas);
    paes.condicao = [] { return RegDeclaracao.In_Paes == "1"; };
    passos.push_back(paes);
    // The definitions come after the last push_back: the first function receives the steps one at
    // a time and the second needs the whole list.
    for (PassoLimite &passo : passos)
        DefineLimitesFichas05a18(passo);
    DefineLimitesFichas20a58(passos);
    return passos;
}

QString TabelaDaFicha(const QString &ficha) {
    // The letter selects the product: "23C" has index 2 and gives PJ_CALCULO_PIS_PASEP_PERFUMARIA,
    // and "27C" the matching COFINS table.
    if (ficha.size() == 3 && (ficha.startsWith("23") || ficha.startsWith("27"))) {
        const QString produto = Produtos.value(Letras.indexOf(ficha[2]));
        return (ficha.startsWith("23") ? "PJ_CALCULO_PIS_PASEP_" : "PJ_CALCULO_COFINS_") + produto;
    }
    // Two tables can stand behind sheet 56, and the printed number in the index decides which.
    // This call moves the shared sheet position while loading; the walk positions each sheet again
    // later.
    if (ficha == "56") {
        PosicionaFicha("56");
        return NumeroFichaVerificada == "56A" ? "PJ_INFORMACOES_GERAIS_LUCRO_REAL"
                                              : "PJ_INFORMACOES_GERAIS_PRESUMIDO";
    }
    return aTabelasFichas.at(size_t(ficha.toInt()));
}

// The sheet of every step must be listed here, or its table is empty when the step asks for it.
// Some sheets, such as 04, 50 and 34, have no step of their own but are still available through
// TabelaFichaLimites.
QStringList FichasCarregadas() {
    QStringList fichas;
    for (int f = 4; f <= 18; ++f)
        fichas << QString("%1").arg(f, 2, 10, QLatin1Char('0'));
    fichas << "50"
           << "22"
           << "20"
           << "21";
    for (const QChar letra : Letras)
        fichas << QString("23") + letra;
    fichas << "24"
           << "25"
           << "26";
    for (const QChar letra : Letras)
        fichas << QString("27") + letra;
    fichas << "34"
           << "36"
           << "38"
           << "45"
           << "46"
           << "47"
           << "48"
           << "53"
           << "55"
           << "56"
           << "57"
           << "58";
    return fichas;
}

// Whether the step is one of the open declaration's situation.
bool PassoLimiteAplicavel(const PassoLimite &passo) {
    // Steps marked Ambas fall through both tests and apply in every situation.
    if (passo.situacao == SituacaoLimite::Normal)
        return SituacaoNormal();
    if (passo.situacao == SituacaoLimite::Especial)
        return !SituacaoNormal();
    return true;
}

// Releases the run's tables on every exit.
struct GuardaTabelas {
    ~GuardaTabelas() { FechaTabelasLimites(); }
};
} // namespace

// An unknown sheet gives a shared empty table, so callers need no null check. The reference to a
// loaded table ends with the next opening or closing.
const TabelaLimites &TabelaFichaLimites(const QString &ficha) {
    static const TabelaLimites vazia;
    const auto it = Run.tabelas.find(ficha);
    return it == Run.tabelas.end() ? vazia : it->second;
}

// Built on the first call and kept for the whole program; the reference is writable, so a change
// to a step lasts into later runs.
std::vector<PassoLimite> &PassosLimites() {
    static std::vector<PassoLimite> passos = MontaPassosLimites();
    return passos;
}

void VerificaLimitesLegais(Progresso &progresso) {
    // The position and labels left by an earlier run are cleared before a table is loaded or a
    // check reads them.
    TrimestreVerificado = 0;
    MesVerificado = 0;
    FichaVerificada.clear();
    NumeroFichaVerificada.clear();
    RotuloPeriodoVerificado.clear();
    RotuloAtividadeGeral.clear();
    RotuloAtividadeRural.clear();
    // The normal situation is checked against the calendar year, the others against AnoExercicio.
    AnoVerificado = SituacaoNormal() ? AnoCalendario : AnoExercicio;

    // Created before the tables are opened, so they are also released if loading is interrupted by
    // an exception.
    GuardaTabelas guarda;
    // The bar by the tables read and the steps of the declaration's situation run.
    const int total = PartesLimitesLegais();
    int feitas = 0;
    // Integer division gives whole percentages: 20 of 80 parts is 25.
    const auto avanca = [&] { progresso.DefineValor(++feitas * 100 / total); };
    AbreTabelasLimites(avanca);
    for (const PassoLimite &passo : PassosLimites()) {
        if (!PassoLimiteAplicavel(passo))
            continue;
        ExecutaPasso(passo);
        // A step that ExecutaPasso leaves early still counts, since it was included in the total.
        avanca();
    }
}

int PartesLimitesLegais() {
    const auto &passos = PassosLimites();
    // The extra 1 stands for the carried values, loaded after the tables. The sum must match the
    // number of progress calls, or the bar would not end at 100.
    return int(FichasCarregadas().size()) + 1 +
           int(std::count_if(passos.begin(), passos.end(), PassoLimiteAplicavel));
}

void AbreTabelasLimites(const std::function<void()> &aposTabela) {
    // Starting from an empty state keeps rows of another declaration from surviving in sheets not
    // loaded this time.
    FechaTabelasLimites();
    for (const QString &ficha : FichasCarregadas()) {
        const QString tabela = TabelaDaFicha(ficha);
        // A sheet without a table name is left unloaded, but it still reports progress below
        // because it was counted.
        if (!tabela.isEmpty())
            Run.tabelas[ficha] = CarregaTabela(tabela);
        if (aposTabela)
            aposTabela();
    }
    CarregaTransporte();
    if (aposTabela)
        aposTabela();
}

void FechaTabelasLimites() {
    // Frees tables, map and carried values together; references and row pointers taken from them
    // are no longer valid.
    Run = EstadoRun();
}

// Selects the rows of the open declaration by the key columns at the head of the table. One that
// begins In_Declaracao, In_Seq_Empresa, Linha_01 gives "WHERE In_Declaracao = ? AND In_Seq_Empresa
// = ?", with two values in that order.
ConsultaChaves MontaSQLChavesDeclaracao(const QString &tabela) {
    ConsultaChaves consulta{"SELECT * FROM " + NomeTabela(tabela) + " WHERE", {}};
    for (const ColunaEsquema &coluna : ColunasTabela(tabela)) {
        // The list of values also tells whether a condition has been written, so AND is left out
        // before the first one.
        const QString e = consulta.valores.isEmpty() ? "" : " AND";
        if (coluna.nome.compare("In_Declaracao", Qt::CaseInsensitive) == 0) {
            consulta.sql += e + " In_Declaracao = ?";
            consulta.valores << RegDeclaracao.In_Declaracao;
        } else if (coluna.nome.compare("In_Seq_Estabelecimento", Qt::CaseInsensitive) == 0) {
            consulta.sql += e + " In_Seq_Estabelecimento = ?";
            consulta.valores << RegEstabelecimento.In_Seq_Estabelecimento;
        } else if (coluna.nome.compare("In_Seq_Empresa", Qt::CaseInsensitive) == 0) {
            consulta.sql += e + " In_Seq_Empresa = ?";
            consulta.valores << SeqEmpresaCorrente;
        } else {
            // The first column that is not one of the three keys ends the search; a key placed
            // after it is not used.
            break;
        }
    }
    // A table that starts with no key column has its " WHERE" of six characters removed, and all
    // its rows are read.
    if (consulta.sql.endsWith("WHERE"))
        consulta.sql.chop(6);
    return consulta;
}

namespace {
// The row of IndiceFichas that the code names (see PosicionaFicha); -1 when none.
int LinhaIndice(const QString &ficha) {
    // The first match wins, and an empty code marks the end of the filled rows.
    for (int i = 0; i < LinhasIndiceFichas; ++i) {
        const QString &codigo = IndiceFichas[size_t(i)][IndiceFicha::Ficha];
        if (codigo.isEmpty())
            break;
        // A code of three characters must match exactly, while one of two matches a variant too:
        // "45" finds 45B if that is the first entry starting with 45.
        if (ficha.size() > 2 ? codigo == ficha : codigo.startsWith(ficha))
            return i;
    }
    return -1;
}
QString NumeroImpresso(int linha) {
    // The printed number is cut from the description, three characters from index 6; trimming
    // removes the blank left by a number of only two.
    return IndiceFichas[size_t(linha)][IndiceFicha::Descricao].mid(6, 3).trimmed();
}
} // namespace

void PosicionaFicha(const QString &ficha) {
    const int linha = LinhaIndice(ficha);
    // Both variables are emptied when the sheet is not found, and callers test FichaVerificada to
    // learn that.
    FichaVerificada = linha < 0 ? QString() : IndiceFichas[size_t(linha)][IndiceFicha::Ficha];
    NumeroFichaVerificada = linha < 0 ? QString() : NumeroImpresso(linha);
}

QString Obtem_NumeroFicha(const QString &prefixo) {
    // Shortening to two characters forces the search by prefix. Unlike PosicionaFicha, this leaves
    // the shared position unchanged.
    const int linha = LinhaIndice(prefixo.left(2));
    return linha < 0 ? QString() : NumeroImpresso(linha);
}

bool PosicionaTrimestre(const TabelaLimites &tabela) {
    // A row in whichever column is enough for the quarter to exist.
    for (const auto &[chave, registro] : tabela.linhas)
        if (chave.first == TrimestreVerificado)
            return true;
    return false;
}

bool PosicionaMes(const TabelaLimites &tabela) {
    for (const auto &[chave, registro] : tabela.linhas)
        if (chave.first == MesVerificado)
            return true;
    return false;
}

Moeda LeValorLinha(const TabelaLimites &tabela, int linha, int coluna,
                   std::optional<int> trimestre) {
    // A missing row, a null and an empty text all come back as zero, so callers cannot tell a
    // blank line from a typed zero.
    const QSqlRecord *registro = LinhaPeriodo(tabela, PeriodoExaminado(tabela, trimestre), coluna);
    if (!registro)
        return {};
    const QVariant valor = tabela.Linha(*registro, linha);
    if (valor.isNull() || (valor.typeId() == QMetaType::QString && valor.toString().isEmpty()))
        return {};
    return Moeda::DeVariant(valor);
}

QVariant LeCampoPeriodo(const TabelaLimites &tabela, const QString &campo, int coluna,
                        const std::function<bool(const QSqlRecord &)> &condicao) {
    // Hands back the stored value unconverted, which lets a caller distinguish a blank from zero.
    // A missing row or a refused condition gives an empty text.
    const QSqlRecord *registro = LinhaPeriodo(tabela, PeriodoExaminado(tabela, {}), coluna);
    if (!registro || (condicao && !condicao(*registro)))
        return QString();
    return registro->value(campo);
}

Moeda SomaCampoDeclaracao(const QString &tabela, const QString &expressao, const QString &condicao,
                          const QVariantList &valores) {
    QString sql = "SELECT SUM(" + expressao + ") AS Total FROM " + NomeTabela(tabela) +
                  " WHERE In_Declaracao = ?";
    // The declaration is bound first, so valores must follow the order of the placeholders in
    // condicao.
    QVariantList todos = {RegDeclaracao.In_Declaracao};
    if (!condicao.isEmpty()) {
        sql += " AND " + condicao;
        todos += valores;
    }
    return Soma(sql, todos);
}

Moeda SomaCamposTabela(const QString &tabela, const QString &expressao, const QString &condicao,
                       const QVariantList &valores) {
    // Nothing restricts this sum to the open declaration; a caller that wants that must put it in
    // condicao.
    QString sql = "SELECT SUM(" + expressao + ") AS Total FROM " + NomeTabela(tabela);
    if (!condicao.isEmpty())
        sql += " WHERE " + condicao;
    return Soma(sql, condicao.isEmpty() ? QVariantList() : valores);
}

Moeda SomaLinhasPeriodo(const TabelaLimites &tabela, const std::vector<int> &linhas,
                        std::optional<int> coluna) {
    const int periodo = PeriodoExaminado(tabela, {});
    Moeda total;
    for (const auto &[chave, registro] : tabela.linhas) {
        // Without a column, the rows of all columns in the period are added.
        if (chave.first != periodo || (coluna && chave.second != *coluna))
            continue;
        Moeda soma;
        bool nula = false;
        for (const int linha : linhas) {
            const QVariant valor = tabela.Linha(registro, linha);
            // One null discards the row, as a SQL sum of the added fields would: lines of 100 and
            // null contribute 0, not 100.
            nula = nula || valor.isNull();
            soma += Moeda::DeVariant(valor);
        }
        if (!nula)
            total += soma;
    }
    return total;
}

Moeda LeValorTransporte(int linha, int coluna, int periodo) {
    // The lookup goes from line to field number, then from field, period and column to the amount.
    // It uses FichaVerificada, so the sheet must be positioned first; if either step finds nothing
    // the carried value is zero.
    const auto mapa = Run.mapaTransporte.find({FichaVerificada, linha});
    if (mapa == Run.mapaTransporte.end())
        return {};
    const auto valor =
        Run.valoresTransporte.find(std::make_tuple(FichaVerificada, mapa->second, periodo, coluna));
    return valor == Run.valoresTransporte.end() ? Moeda() : valor->second;
}

QString RotuloPeriodo(Periodicidade tipo) {
    if (tipo == Periodicidade::Trimestral) {
        const QString quarto = QString::number(TrimestreVerificado) + "° Trimestre";
        // Under annual assessment only sheet 15 names the quarter; the other sheets get an empty
        // label.
        if (RegDeclaracao.In_Forma_Apuracao == "1")
            return FichaVerificada == "15" ? quarto : QString();
        if (RegDeclaracao.In_Forma_Apuracao == "2") {
            // Forms of taxation 8 and 9 take the column title of the period in place of a text
            // such as "3° Trimestre".
            if (RegDeclaracao.In_Forma_Tributacao == "8" ||
                RegDeclaracao.In_Forma_Tributacao == "9")
                return TituloColunaPeriodo(TrimestreVerificado);
            return quarto;
        }
        return {};
    }
    if (tipo == Periodicidade::Mensal)
        return aMeses.value(MesVerificado).trimmed();
    return {};
}

namespace {
QString RotuloAtividade(const QString &nome) {
    // With rural activity a quarterly label becomes "2° Trimestre - Atividade Rural" and an annual
    // one just the activity name. Without it the quarter stands alone, or nothing in the annual
    // case.
    const bool rural = RegDeclaracao.In_AtivRural == "1";
    if (RegDeclaracao.In_Forma_Apuracao == "1")
        return rural ? nome : QString();
    if (RegDeclaracao.In_Forma_Apuracao == "2")
        return rural ? RotuloPeriodoVerificado + " - " + nome : RotuloPeriodoVerificado;
    return {};
}
void Marca(QString &parametros, int posicao) {
    // Positions count from 1, and one outside the text is ignored, so the parameter string keeps
    // its length.
    if (posicao > 0 && posicao <= parametros.size())
        parametros[posicao - 1] = QLatin1Char('1');
}
QDate Data(const QString &texto) {
    return QDate::fromString(texto, "ddMMyyyy");
}
} // namespace

QString MontaRotuloAtividadeGeral() {
    return RotuloAtividade("Atividade Geral");
}
QString MontaRotuloAtividadeRural() {
    return RotuloAtividade("Atividade Rural");
}

void MarcaParametroFiscal(int posicao) {
    Marca(ParametroFiscal, posicao);
}
void MarcaParametroValor(int posicao) {
    Marca(ParametroValor, posicao);
}

bool ArbitramentoAnterior() {
    // The first mark is the earliest quarter, so it alone decides: with "0100" the answer is true
    // in quarter 3 and false in quarter 2.
    const int posicao = RegDeclaracao.In_Trimestres_Arbitramento.texto().indexOf('1');
    return posicao >= 0 && posicao + 1 < TrimestreVerificado;
}

bool ComparaDatasOperador(const QString &data1, const QString &data2, const QString &operador) {
    // The texts start with the day, so comparing them directly would put 01022005 before 31012005;
    // as dates they fall in the right order. An unknown operator gives false.
    const QDate d1 = Data(data1);
    const QDate d2 = Data(data2);
    if (operador == "<")
        return d1 < d2;
    if (operador == ">")
        return d1 > d2;
    if (operador == "=")
        return d1 == d2;
    return false;
}

Moeda LimitePercentual(Moeda base, double taxa) {
    return Moeda::DeDouble(base.ParaDouble() * taxa);
}

bool AcimaDoLimite(Moeda valor, Moeda limite) {
    // A tolerance of one whole unit absorbs rounding: against a limit of 100, 101.00 still passes
    // and 101.01 is above.
    return valor > limite + Moeda::DeInteiro(1);
}
bool AbaixoDoLimite(Moeda valor, Moeda limite) {
    // The same tolerance downwards: 99.00 passes against 100 and 98.99 is below.
    return valor < limite - Moeda::DeInteiro(1);
}

} // namespace zovi
